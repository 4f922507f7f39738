// Starts a Windows program with a UTF-16 command line that no shell can
// type, for the tests of what a console shows of such an argument:
//
//   utf16_launcher PROGRAM [ARGUMENT...]
//
// In each ARGUMENT, \uXXXX (four hex digits) stands for that UTF-16 code
// unit, a surrogate without a partner included; every other character is
// itself. The program is started with CreateProcessW at the launcher's
// console, with the launcher's standard handles, and the launcher ends
// with its exit status; 125 when it cannot start it.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstddef>
#include <cstdio>
#include <string>

namespace {

constexpr int kCannotStart = 125;

int HexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

// `text` with each \uXXXX replaced by its code unit.
std::wstring Unescaped(const std::wstring& text) {
  std::wstring units;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\\' && i + 5 < text.size() && text[i + 1] == L'u') {
      int value = 0;
      bool hex = true;
      for (std::size_t k = 2; k < 6 && hex; ++k) {
        const int digit = HexDigit(text[i + k]);
        hex = digit >= 0;
        value = value * 16 + digit;
      }
      if (hex) {
        units += static_cast<wchar_t>(value);
        i += 5;
        continue;
      }
    }
    units += text[i];
  }
  return units;
}

// `argument` as one word of a command line, as the C runtime splits it:
// in quotes, a quote or the backslashes before a quote or the closing
// quote escaped with backslashes.
std::wstring Quoted(const std::wstring& argument) {
  std::wstring word = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"') backslashes = backslashes * 2 + 1;
    word.append(backslashes, L'\\');
    backslashes = 0;
    word += c;
  }
  word.append(backslashes * 2, L'\\');
  word += L'"';
  return word;
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
  if (argc < 2) {
    std::fputs("usage: utf16_launcher PROGRAM [ARGUMENT...]\n", stderr);
    return kCannotStart;
  }
  const std::wstring program = argv[1];
  std::wstring command_line = Quoted(program);
  for (int i = 2; i < argc; ++i) {
    command_line += L' ';
    command_line += Quoted(Unescaped(argv[i]));
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  if (CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr,
                     TRUE, 0, nullptr, nullptr, &startup, &process) == 0) {
    std::fprintf(stderr, "utf16_launcher: cannot start %ls (error %lu)\n",
                 program.c_str(), GetLastError());
    return kCannotStart;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = kCannotStart;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(status);
}
