// Standard output or standard error as a std::ostream of the program's own,
// for `main` to hand to a run. Every write is checked: a write that fails
// (a full disk, a closed output, a pipe closed on Windows) turns the
// stream bad at the flush that made it, and nothing more is written.
//
// To a file or a pipe the bytes go out exactly as written, one write call
// per flush; on Windows every LF is written as CR LF, as the C library's
// text mode writes it. At an interactive console the text is shown as the
// characters it stands for in its code page:
//   - Windows: converted to UTF-16 and written with WriteConsoleW, one call
//     per flush, with the same CR LF line ends; the console's own code page
//     is left as it is.
//   - Linux: Windows-1250 text is written as UTF-8 when the terminal's
//     locale (LC_ALL, LC_CTYPE, LANG) uses UTF-8; every other text, and
//     every text at another terminal, goes out as it is.
#ifndef PLATFORM_STANDARD_STREAM_H_
#define PLATFORM_STANDARD_STREAM_H_

#include <memory>
#include <ostream>

#include "console_text.h"
#include "flush_buffer.h"

namespace platform {

class StandardStream {
 public:
  enum class Which { kOutput, kError };

  // Writes to standard output or standard error; `page` is what the bytes
  // written mean, for a console. Standard error is flushed after every
  // output operation, as std::cerr is.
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
  class Device;

  std::unique_ptr<Device> device_;
  FlushBuffer buffer_;
  std::ostream stream_;
};

}  // namespace platform

#endif  // PLATFORM_STANDARD_STREAM_H_
