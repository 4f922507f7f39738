#include "program_arguments.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "utf8.h"

namespace {

// C0, DEL and C1.
bool IsControl(std::uint32_t code_point) {
  return code_point < 0x20 || (code_point >= 0x7F && code_point <= 0x9F);
}

}  // namespace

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
  std::string shown;
  shown.reserve(argument.size());
  for (std::size_t at = 0; at < argument.size();) {
    std::uint32_t code_point = 0;
    std::size_t length = Utf8SequenceAt(argument, at, code_point);
    if (length == 0) {
      // A byte outside UTF-8 stands for itself, as in an 8-bit code page,
      // where 0x80 to 0x9F are the C1 controls.
      code_point = static_cast<unsigned char>(argument[at]);
      length = 1;
    }
    if (IsControl(code_point)) {
      shown += '?';
    } else {
      shown.append(argument, at, length);
    }
    at += length;
  }
  return shown;
}
