// The standard streams as one platform reaches them: what each platform's
// file gives standard_stream.cpp. The build compiles one of them:
// standard_stream_posix.cpp (file descriptors) or standard_stream_windows.cpp
// (standard handles), so that neither holds the other's code.
#ifndef PLATFORM_STANDARD_DEVICE_H_
#define PLATFORM_STANDARD_DEVICE_H_

#include <memory>

#include "console_text.h"
#include "flush_buffer.h"
#include "read_buffer.h"
#include "standard_stream.h"

namespace platform {

// Standard output or standard error: the bytes as they are, or at an
// interactive console the characters they stand for (standard_stream.h).
class OutputDevice : public Sink {
 public:
  // True when it is an interactive console, where the code page decides
  // what is shown.
  virtual bool interactive() const = 0;
  // Changes what the bytes written from now on mean.
  virtual void set_code_page(CodePage page) = 0;
};

// Opens standard output or standard error; `page` is what the bytes written
// mean.
std::unique_ptr<OutputDevice> OpenOutputDevice(StandardStream::Which which,
                                               CodePage page);

// Opens standard input; on Windows a pipe or a file from now on as bytes.
std::unique_ptr<Source> OpenInputDevice();

}  // namespace platform

#endif  // PLATFORM_STANDARD_DEVICE_H_
