// The command line as both programs read it: the arguments after the
// program's name, each as its bytes. On Windows the command line comes as
// UTF-16 (wmain) and every argument is handed on as UTF-8 (see utf8.h), so
// a file name in any script reaches the program and can be opened again;
// elsewhere the arguments are the bytes the shell passed.
#ifndef PLATFORM_PROGRAM_ARGUMENTS_H_
#define PLATFORM_PROGRAM_ARGUMENTS_H_

#include <string>
#include <vector>

// The option conventions a command line follows. Both programs take
// --help, -h, --version and -- everywhere; a Windows console user also
// tries /? first, so Windows builds take that for --help too.
enum class OptionStyle { kPosix, kWindows };

#ifdef _WIN32
inline constexpr OptionStyle kNativeOptionStyle = OptionStyle::kWindows;
#else
inline constexpr OptionStyle kNativeOptionStyle = OptionStyle::kPosix;
#endif

// The arguments after argv[0], as given. Throws only std::bad_alloc.
std::vector<std::string> ProgramArguments(int argc, char* argv[]);

#ifdef _WIN32
// The arguments after argv[0] of wmain, each converted to UTF-8. Throws
// only std::bad_alloc.
std::vector<std::string> ProgramArguments(int argc, wchar_t* argv[]);
#endif

// Returns `argument` fit to show inside one line of a message: every
// control character becomes one '?', so that no argument can break the
// line or send the terminal a command; every other byte stays. The control
// characters are C0 (bytes 0x00 to 0x1F), DEL (0x7F) and C1: U+0080 to
// U+009F as UTF-8 (C2 80 to C2 9F), and the bytes 0x80 to 0x9F that are no
// part of a well-formed UTF-8 sequence (C1 in an 8-bit code page). A
// surrogate's sequence (WTF-8, from a Windows command line) is no control
// character. Throws only std::bad_alloc.
std::string ShownArgument(const std::string& argument);

#endif  // PLATFORM_PROGRAM_ARGUMENTS_H_
