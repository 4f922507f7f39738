// Runs a Windows program with its standard output a small pipe in
// PIPE_NOWAIT mode that nobody reads for a while, as a parent that set that
// mode on a pipe it shares and is busy elsewhere leaves it; then reads it
// all. For platform/nowait_wait_bench.sh, which measures what the program
// costs while it waits for room. Prints the bytes read and the exit status.
//
//   full_nowait_output <milliseconds> <input-file> <program> [argument...]
//
// The program's standard input is <input-file>. Exits with 0 once the
// program has ended, 2 for a wrong command line, 125 when the run could not
// be set up.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char* argv[]) {
  constexpr int kCannotSetUp = 125;
  if (argc < 4) {
    std::fputs("usage: full_nowait_output <milliseconds> <input-file> "
               "<program> [argument...]\n", stderr);
    return 2;
  }
  const auto idle = static_cast<DWORD>(std::strtoul(argv[1], nullptr, 10));
  std::string command;
  for (int i = 3; i < argc; ++i) {
    command += std::string(i > 3 ? " \"" : "\"") + argv[i] + '"';
  }
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  DWORD mode = PIPE_READMODE_BYTE | PIPE_NOWAIT;
  const HANDLE input = CreateFileA(argv[2], GENERIC_READ, FILE_SHARE_READ,
                                   &inherited, OPEN_EXISTING, 0, nullptr);
  if (input == INVALID_HANDLE_VALUE ||
      CreatePipe(&read_end, &write_end, &inherited, 1024) == 0 ||
      SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0) == 0 ||
      SetNamedPipeHandleState(write_end, &mode, nullptr, nullptr) == 0) {
    return kCannotSetUp;
  }
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = write_end;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  if (CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr,
                     nullptr, &startup, &process) == 0) {
    return kCannotSetUp;
  }
  CloseHandle(write_end);
  Sleep(idle);
  char piece[65536];
  DWORD got = 0;
  unsigned long long total = 0;
  while (ReadFile(read_end, piece, sizeof piece, &got, nullptr) != 0 && got > 0) {
    total += got;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  std::printf("read %llu bytes, status %lu\n", total,
              static_cast<unsigned long>(status));
  return 0;
}
