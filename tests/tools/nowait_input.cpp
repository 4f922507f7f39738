// Runs a Windows program twice on the same input, for the test of a
// standard input in PIPE_NOWAIT mode: once with the input file as its
// standard input, once with an anonymous pipe whose reading end is in
// PIPE_NOWAIT mode, as a parent that set that mode on a pipe it shares
// leaves it, into which the file's bytes come after a pause, a few at a
// time. Such a pipe answers a read with ERROR_NO_DATA while it is empty;
// the program must wait for the bytes rather than take that for a failed
// read: the same standard output, standard error and exit status both
// times. Prints the figures.
//
//   nowait_input <program> <input-file>
//
// Exits with 0 when the runs agree, 1 when they do not, 2 for a wrong
// command line, 125 when a run could not be set up.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr int kCannotSetUp = 125;

struct Outcome {
  bool started = false;
  DWORD status = 0;
  std::string output;
  std::string error;
};

// A new empty file that a child may inherit, deleted once closed.
HANDLE TemporaryFile() {
  char folder[MAX_PATH];
  char path[MAX_PATH];
  if (GetTempPathA(MAX_PATH, folder) == 0 ||
      GetTempFileNameA(folder, "nwi", 0, path) == 0) {
    return INVALID_HANDLE_VALUE;
  }
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  return CreateFileA(path, GENERIC_READ | GENERIC_WRITE,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     &inherited, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                     nullptr);
}

std::string ReadBack(HANDLE file) {
  std::string bytes;
  if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) ==
      INVALID_SET_FILE_POINTER) {
    return bytes;
  }
  char piece[4096];
  DWORD got = 0;
  while (ReadFile(file, piece, sizeof piece, &got, nullptr) != 0 && got > 0) {
    bytes.append(piece, got);
  }
  return bytes;
}

// Writes `bytes` into `pipe` after a pause, 4 bytes every 20 ms.
void Feed(HANDLE pipe, const std::string& bytes) {
  Sleep(200);
  for (std::size_t at = 0; at < bytes.size(); at += 4) {
    const std::string piece = bytes.substr(at, 4);
    DWORD written = 0;
    if (WriteFile(pipe, piece.data(), static_cast<DWORD>(piece.size()),
                  &written, nullptr) == 0) {
      return;
    }
    Sleep(20);
  }
}

// Runs `program` with `input` as its standard input, and, when `feed` is
// not null, feeds `bytes` into it and closes it. Only `input` and the two
// output files are inherited.
Outcome Run(const std::string& program, HANDLE input, HANDLE feed,
            const std::string& bytes) {
  Outcome outcome;
  const HANDLE out = TemporaryFile();
  const HANDLE err = TemporaryFile();
  if (out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
      SetHandleInformation(input, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT)) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    std::string command = "\"" + program + "\"";
    if (CreateProcessA(program.c_str(), &command[0], nullptr, nullptr, TRUE, 0,
                       nullptr, nullptr, &startup, &process) != 0) {
      outcome.started = true;
      CloseHandle(input);
      input = INVALID_HANDLE_VALUE;
      if (feed != nullptr) {
        Feed(feed, bytes);
        CloseHandle(feed);
        feed = nullptr;
      }
      WaitForSingleObject(process.hProcess, 60000);
      GetExitCodeProcess(process.hProcess, &outcome.status);
      CloseHandle(process.hThread);
      CloseHandle(process.hProcess);
      outcome.output = ReadBack(out);
      outcome.error = ReadBack(err);
    }
  }
  for (const HANDLE handle : {input, feed, out, err}) {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
      CloseHandle(handle);
    }
  }
  return outcome;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fputs("usage: nowait_input <program> <input-file>\n", stderr);
    return 2;
  }
  const std::string program = argv[1];
  std::ifstream file(argv[2], std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)),
                          std::istreambuf_iterator<char>());

  const HANDLE input_file =
      CreateFileA(argv[2], GENERIC_READ, FILE_SHARE_READ, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (input_file == INVALID_HANDLE_VALUE) return kCannotSetUp;
  const Outcome reference = Run(program, input_file, nullptr, "");

  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (CreatePipe(&read_end, &write_end, nullptr, 0) == 0) return kCannotSetUp;
  DWORD mode = PIPE_READMODE_BYTE | PIPE_NOWAIT;
  DWORD state = 0;
  if (SetNamedPipeHandleState(read_end, &mode, nullptr, nullptr) == 0 ||
      GetNamedPipeHandleStateA(read_end, &state, nullptr, nullptr, nullptr,
                               nullptr, 0) == 0 ||
      (state & PIPE_NOWAIT) == 0) {
    std::puts("FAILED: the pipe's reading end is not in PIPE_NOWAIT mode");
    return kCannotSetUp;
  }
  const Outcome waited = Run(program, read_end, write_end, bytes);

  std::printf(
      "input file: status %lu, %zu bytes out, %zu bytes on standard error\n"
      "PIPE_NOWAIT pipe fed slowly: status %lu, %zu bytes out, %zu bytes on "
      "standard error\n",
      reference.status, reference.output.size(), reference.error.size(),
      waited.status, waited.output.size(), waited.error.size());
  if (!reference.started || !waited.started) {
    std::puts("FAILED: the program could not be started");
    return kCannotSetUp;
  }
  bool ok = true;
  if (waited.status != reference.status) {
    std::puts("FAILED: the exit statuses differ");
    ok = false;
  }
  if (waited.output != reference.output || waited.error != reference.error) {
    std::puts("FAILED: the outputs differ");
    std::fwrite(waited.error.data(), 1, waited.error.size(), stdout);
    ok = false;
  }
  return ok ? 0 : 1;
}
