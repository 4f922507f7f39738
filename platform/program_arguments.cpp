#include "program_arguments.h"

#include <cstddef>
#include <string>

#ifdef _WIN32
#include "utf8.h"
#endif

std::vector<std::string> ProgramArguments(int argc, char* argv[]) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return arguments;
}

#ifdef _WIN32
std::vector<std::string> ProgramArguments(int argc, wchar_t* argv[]) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    // wchar_t is a UTF-16 code unit on Windows.
    std::u16string units;
    for (const wchar_t* unit = argv[i]; *unit != L'\0'; ++unit) {
      units += static_cast<char16_t>(*unit);
    }
    arguments.push_back(Utf8FromUtf16(units));
  }
  return arguments;
}
#endif

std::string ShownArgument(const std::string& argument) {
  std::string shown = argument;
  for (char& c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = '?';
  }
  return shown;
}
