// Text as a console shows it. The programs write 8-bit bytes; a console
// shows characters. These pure functions say which characters the bytes
// stand for in the code page they were written in, as UTF-16 (what a
// Windows console takes, and what utf8.h's Utf8FromUtf16 turns into what a
// UTF-8 terminal takes), and write line ends as a Windows text-mode stream
// does. They touch no console and
// behave the same on every platform; only the system's ANSI code page is
// left to a decoder the caller hands in.
#ifndef PLATFORM_CONSOLE_TEXT_H_
#define PLATFORM_CONSOLE_TEXT_H_

#include <string>
#include <string_view>

namespace platform {

// The code page a program's bytes are written in.
enum class CodePage {
  // Windows-1250, Central European: heapmenu's 0xF3 is the letter o-acute.
  kWindows1250,
  // UTF-8. What is not valid UTF-8 in it (a byte of another code page, a
  // surrogate that a Windows argument held alone) is shown as U+FFFD, one
  // for each piece, and the rest as it is.
  kUtf8,
  // The system's ANSI code page, whatever it is: what a Windows editor
  // writes when it saves as "ANSI".
  kAnsi,
};

// Decodes bytes of the system's ANSI code page into UTF-16.
using AnsiDecoder = std::u16string (*)(std::string_view bytes);

// The characters `bytes` stand for in `page`, as UTF-16. `ansi` decodes
// kAnsi text; it is called for nothing else. Windows-1250's five
// unassigned bytes stand for the control characters of the same number, as
// Windows decodes them.
std::u16string ToUtf16(std::string_view bytes, CodePage page,
                       AnsiDecoder ansi);

// `bytes` with every LF written as CR LF, as a Windows text-mode stream
// writes it (an LF after a CR too).
std::string WithCrLf(std::string_view bytes);

}  // namespace platform

#endif  // PLATFORM_CONSOLE_TEXT_H_
