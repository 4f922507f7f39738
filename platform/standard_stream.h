// The standard streams as streams of the program's own, for `main` to hand
// to a run.
//
// Standard output or standard error: every write is checked: a write that
// fails (a full disk, a closed output, a pipe closed on Windows) or throws
// (std::bad_alloc while converting) turns the stream bad at the flush that
// made it, and nothing more is written. An output that takes nothing for
// the moment (a non-blocking pipe that is full; on Windows a full pipe in
// PIPE_NOWAIT mode) is waited for until it takes more.
//
// To a file or a pipe the bytes go out exactly as written, one write call
// per flush; on Windows every LF is written as CR LF, as the C library's
// text mode writes it. At an interactive console the text is shown as the
// characters it stands for in its code page:
//   - Windows: converted to UTF-16 and written with WriteConsoleW, one call
//     per flush, with the same CR LF line ends; the console's own code page
//     is left as it is.
//   - Linux: Windows-1250 text is written as UTF-8 when the terminal's
//     locale (LC_ALL, LC_CTYPE, LANG: see NamedCodesetIsUtf8) uses UTF-8;
//     at a terminal whose locale does not, standard error's bytes 0x80 to
//     0x9F are written as '?', as the C1 controls they stand for there
//     (ShownArgument shows them so at a UTF-8 one); every other text goes
//     out as it is. The locale is looked up only when a write holds such
//     bytes.
//
// Standard input: a read that fails turns the stream bad, the end of the
// input ends it (eof) as std::cin's end does; see ReadBuffer. An input that
// has nothing for the moment (a non-blocking pipe or terminal on Linux, a
// PIPE_NOWAIT pipe on Windows) is waited for. A pipe or a file is read as
// the bytes it holds on every platform: on Windows too, no CR LF is joined
// and no 0x1A ends it. A Windows console is read as the C runtime reads it,
// and a line typed as Ctrl-Z then Enter is its end.
#ifndef PLATFORM_STANDARD_STREAM_H_
#define PLATFORM_STANDARD_STREAM_H_

#include <istream>
#include <memory>
#include <optional>
#include <ostream>

#include "console_text.h"
#include "flush_buffer.h"
#include "read_buffer.h"

namespace platform {

class OutputDevice;  // standard_device.h

class StandardStream {
 public:
  enum class Which { kOutput, kError };

  // Writes to standard output or standard error; `page` is what the bytes
  // written mean, for a console. Standard error is written at every line
  // end and every flush, each line in one write call however many pieces
  // it was written in, so that it cannot interleave mid-line with another
  // program's output on a shared terminal or log.
  StandardStream(Which which, CodePage page);
  // Flushes what is still held.
  ~StandardStream();
  StandardStream(const StandardStream&) = delete;
  StandardStream& operator=(const StandardStream&) = delete;

  std::ostream& stream() { return stream_; }

  // True when the stream is an interactive console, where the code page
  // decides what is shown.
  bool interactive() const;

  // Changes what the bytes written from now on mean.
  void set_code_page(CodePage page);

 private:
  std::unique_ptr<OutputDevice> device_;
  FlushBuffer buffer_;
  std::ostream stream_;
};

class StandardInput {
 public:
  // Reads standard input; on Windows a pipe or a file from now on as bytes.
  StandardInput();
  ~StandardInput();
  StandardInput(const StandardInput&) = delete;
  StandardInput& operator=(const StandardInput&) = delete;

  std::istream& stream() { return stream_; }

 private:
  std::unique_ptr<Source> device_;
  ReadBuffer buffer_;
  std::istream stream_;
};

// What the locale variables, as the C library takes them, say of a
// terminal's character set: the first of `lc_all`, `lc_ctype` and `lang`
// (LC_ALL, LC_CTYPE, LANG; null when unset) that is not empty decides.
// True when it names the UTF-8 codeset, "UTF-8" or "UTF8" in any case,
// after a dot or as the whole value (before an "@modifier"), whether or not
// such a locale is installed; false when it names another codeset; none
// when it names no codeset (C, POSIX, hu_HU) or all are empty: the locale
// the C library finds then decides.
std::optional<bool> NamedCodesetIsUtf8(const char* lc_all, const char* lc_ctype,
                                       const char* lang);

}  // namespace platform

#endif  // PLATFORM_STANDARD_STREAM_H_
