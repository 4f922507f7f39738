// Runs a program with its standard output a pipe whose write end is
// non-blocking, as a parent that set O_NONBLOCK on a pipe it shares leaves
// it, and reads that pipe slowly, so that the program finds it full again
// and again. The program must wait until the pipe takes more, not fail:
// status 0 and the same bytes as a run into an ordinary pipe, more of them
// than the pipe holds (else the run shows nothing). Prints the figures.
//
//   nonblocking_output <program> [argument...]
//
// Standard input is /dev/null, standard error the tool's own.
#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

struct Outcome {
  int status = -1;  // the exit status, 128 + the signal, or -1
  std::string output;
};

// Runs argv[0] with its standard output a new pipe, non-blocking on the
// program's side when asked, and reads all of it: at once, or after a
// pause and then 4 KiB a millisecond.
Outcome Run(char* argv[], bool nonblocking) {
  Outcome outcome;
  int ends[2];
  if (pipe(ends) != 0) return outcome;
  if (nonblocking) {
    const int flags = fcntl(ends[1], F_GETFL);
    if (flags < 0 || fcntl(ends[1], F_SETFL, flags | O_NONBLOCK) != 0) {
      return outcome;
    }
  }
  const pid_t child = fork();
  if (child < 0) return outcome;
  if (child == 0) {
    const int null = open("/dev/null", O_RDONLY);
    if (null < 0 || dup2(null, STDIN_FILENO) < 0 ||
        dup2(ends[1], STDOUT_FILENO) < 0) {
      _exit(126);
    }
    close(ends[0]);
    close(ends[1]);
    execv(argv[0], argv);
    _exit(127);
  }
  close(ends[1]);
  const auto pause = std::chrono::milliseconds(1);
  if (nonblocking) std::this_thread::sleep_for(200 * pause);
  char piece[4096];
  for (;;) {
    const ssize_t got = read(ends[0], piece, sizeof piece);
    if (got > 0) {
      outcome.output.append(piece, static_cast<std::size_t>(got));
      if (nonblocking) std::this_thread::sleep_for(pause);
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  close(ends[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return outcome;
  }
  if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) outcome.status = 128 + WTERMSIG(status);
  return outcome;
}

// How many bytes a new pipe holds.
long PipeCapacity() {
#ifdef F_GETPIPE_SZ
  int ends[2];
  if (pipe(ends) == 0) {
    const long size = fcntl(ends[0], F_GETPIPE_SZ);
    close(ends[0]);
    close(ends[1]);
    if (size > 0) return size;
  }
#endif
  return 65536;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 2) {
    std::fputs("usage: nonblocking_output <program> [argument...]\n", stderr);
    return 2;
  }
  const Outcome reference = Run(argv + 1, false);
  const auto start = std::chrono::steady_clock::now();
  const Outcome waited = Run(argv + 1, true);
  const std::chrono::duration<double> took =
      std::chrono::steady_clock::now() - start;
  const long capacity = PipeCapacity();
  std::printf(
      "ordinary pipe: status %d, %zu bytes\n"
      "non-blocking pipe read slowly: status %d, %zu bytes in %.2f s\n"
      "pipe capacity: %ld bytes\n",
      reference.status, reference.output.size(), waited.status,
      waited.output.size(), took.count(), capacity);
  bool ok = true;
  if (reference.status != 0 || waited.status != 0) {
    std::puts("FAILED: both runs must end with status 0");
    ok = false;
  }
  if (reference.output.size() <= static_cast<std::size_t>(capacity)) {
    std::puts("FAILED: the output must be larger than the pipe holds");
    ok = false;
  }
  if (waited.output != reference.output) {
    std::puts("FAILED: the non-blocking pipe got other bytes");
    ok = false;
  }
  return ok ? 0 : 1;
}
