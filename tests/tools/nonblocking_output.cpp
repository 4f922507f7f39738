// Runs a program with its standard output a pipe whose write end is
// non-blocking, as a parent that set O_NONBLOCK on a pipe it shares leaves
// it, and reads that pipe slowly, so that the program finds it full again
// and again. The program must wait until the pipe takes more, not fail:
// status 0 and the same bytes as a run into an ordinary pipe, more of them
// than the pipe holds (else the run shows nothing). Prints the figures.
//
//   nonblocking_output [--input <file>] <program> [argument...]
//
// Standard input is /dev/null, standard error the tool's own. With
// --input, standard input is <file>, and in the non-blocking run a pipe
// non-blocking on the program's side too, into which the file's bytes come
// slowly, after a pause: the program must wait for them, not take the
// empty pipe for the end.
#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {

struct Outcome {
  int status = -1;  // the exit status, 128 + the signal, or -1
  std::string output;
};

bool SetNonBlocking(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// Writes `bytes` into `fd` after a pause, 64 bytes a millisecond, and
// closes it: the end of the program's input.
void Feed(int fd, const std::string& bytes) {
  const auto pause = std::chrono::milliseconds(1);
  std::this_thread::sleep_for(200 * pause);
  for (std::size_t at = 0; at < bytes.size(); at += 64) {
    const std::string piece = bytes.substr(at, 64);
    if (write(fd, piece.data(), piece.size()) !=
        static_cast<ssize_t>(piece.size())) {
      break;
    }
    std::this_thread::sleep_for(pause);
  }
  close(fd);
}

// Runs argv[0] with its standard output a new pipe, non-blocking on the
// program's side when asked, and reads all of it: at once, or after a
// pause and then 4 KiB a millisecond. Its standard input is `input` (none:
// /dev/null), or in a non-blocking run a pipe fed `input`'s bytes slowly.
Outcome Run(char* argv[], bool nonblocking, const char* input) {
  Outcome outcome;
  int ends[2];
  if (pipe(ends) != 0) return outcome;
  if (nonblocking && !SetNonBlocking(ends[1])) return outcome;
  int feed[2] = {-1, -1};
  if (nonblocking && input != nullptr &&
      (pipe(feed) != 0 || !SetNonBlocking(feed[0]))) {
    return outcome;
  }
  const pid_t child = fork();
  if (child < 0) return outcome;
  if (child == 0) {
    const int in = feed[0] >= 0
                       ? feed[0]
                       : open(input != nullptr ? input : "/dev/null", O_RDONLY);
    if (in < 0 || dup2(in, STDIN_FILENO) < 0 ||
        dup2(ends[1], STDOUT_FILENO) < 0) {
      _exit(126);
    }
    for (const int fd : {ends[0], ends[1], feed[0], feed[1], in}) {
      if (fd > STDERR_FILENO) close(fd);
    }
    signal(SIGPIPE, SIG_DFL);  // the tool's own is ignored
    execv(argv[0], argv);
    _exit(127);
  }
  close(ends[1]);
  std::thread feeder;
  if (feed[0] >= 0) {
    close(feed[0]);
    std::ifstream file(input, std::ios::binary);
    feeder = std::thread(Feed, feed[1],
                         std::string(std::istreambuf_iterator<char>(file),
                                     std::istreambuf_iterator<char>()));
  }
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
  if (feeder.joinable()) feeder.join();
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
  const char* input = nullptr;
  if (argc > 2 && std::strcmp(argv[1], "--input") == 0) {
    input = argv[2];
    argc -= 2;
    argv += 2;
  }
  if (argc < 2) {
    std::fputs(
        "usage: nonblocking_output [--input <file>] <program> [argument...]\n",
        stderr);
    return 2;
  }
  // A program that ends before it has read all its input must not end the
  // tool with it.
  signal(SIGPIPE, SIG_IGN);
  const Outcome reference = Run(argv + 1, false, input);
  const auto start = std::chrono::steady_clock::now();
  const Outcome waited = Run(argv + 1, true, input);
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
