// The standard streams on Linux and other POSIX systems: file descriptors
// 0, 1 and 2 (standard_device.h).
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console_text.h"
#include "standard_device.h"
#include "utf8.h"

namespace platform {
namespace {

// True when the locale the environment names for character types, as the C
// library finds it installed, uses UTF-8. The program's own locale is put
// back afterwards: the runs read and write numbers and names in the
// classic one.
bool InstalledLocaleUsesUtf8() {
  const char* const current = std::setlocale(LC_CTYPE, nullptr);
  const std::string previous = current != nullptr ? current : "C";
  bool utf8 = false;
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  }
  std::setlocale(LC_CTYPE, previous.c_str());
  return utf8;
}

// True when the terminal's locale uses UTF-8: the codeset its variables
// name, installed or not, else the installed locale's.
bool LocaleUsesUtf8() {
  const std::optional<bool> named = NamedCodesetIsUtf8(
      std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
  return named.has_value() ? *named : InstalledLocaleUsesUtf8();
}

// Waits until `fd` is ready for `events` (POLLIN or POLLOUT), for a
// non-blocking descriptor that had nothing to give or no room to take.
// False when it cannot be waited for (poll fails): the read or write that
// waits then fails as any failed one does.
bool WaitUntilReady(int fd, short events) {
  pollfd ready{fd, events, 0};
  for (;;) {
    const int count = poll(&ready, 1, -1);
    if (count > 0) return true;
    if (count < 0 && errno != EINTR) return false;
  }
}

// True for the errors of a non-blocking descriptor that is not ready.
bool WouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

bool HasByteAbove127(std::string_view bytes) {
  for (const char byte : bytes) {
    if (static_cast<unsigned char>(byte) > 127) return true;
  }
  return false;
}

// The bytes a C1 control takes in an 8-bit code page.
bool IsC1Byte(char byte) {
  const auto value = static_cast<unsigned char>(byte);
  return value >= 0x80 && value <= 0x9F;
}

bool HasC1Byte(std::string_view bytes) {
  for (const char byte : bytes) {
    if (IsC1Byte(byte)) return true;
  }
  return false;
}

// A file descriptor: the bytes as they are, except at a terminal, whose
// codeset decides two things: Windows-1250 text is written as UTF-8 at a
// UTF-8 terminal, and standard error's bytes 0x80 to 0x9F as '?' at any
// other, which may take them for C1 controls (0x9B for CSI), though in
// the UTF-8 of an argument they are parts of letters. The locale is looked
// up once, at the first write that needs it, so a run that writes nothing
// of the kind reads no locale file.
class DescriptorOutput final : public OutputDevice {
 public:
  DescriptorOutput(StandardStream::Which which, CodePage page)
      : fd_(which == StandardStream::Which::kOutput ? STDOUT_FILENO
                                                     : STDERR_FILENO),
        page_(page),
        error_(which == StandardStream::Which::kError),
        terminal_(isatty(fd_) == 1) {}

  bool interactive() const override { return terminal_; }
  void set_code_page(CodePage page) override { page_ = page; }

  bool Write(std::string_view bytes) override {
    std::string shown;
    if (terminal_ && page_ == CodePage::kWindows1250 &&
        HasByteAbove127(bytes) && Utf8Terminal()) {
      // Windows-1250 needs no ANSI decoder.
      shown = Utf8FromUtf16(ToUtf16(bytes, page_, nullptr));
      bytes = shown;
    } else if (terminal_ && error_ && HasC1Byte(bytes) && !Utf8Terminal()) {
      shown = bytes;
      for (char& byte : shown) {
        if (IsC1Byte(byte)) byte = '?';
      }
      bytes = shown;
    }
    while (!bytes.empty()) {
      const ssize_t written = write(fd_, bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR) continue;
      if (written < 0 && WouldBlock(errno) && WaitUntilReady(fd_, POLLOUT)) {
        continue;
      }
      if (written <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
  }

 private:
  bool Utf8Terminal() {
    if (!utf8_terminal_.has_value()) utf8_terminal_ = LocaleUsesUtf8();
    return *utf8_terminal_;
  }

  int fd_;
  CodePage page_;
  bool error_;
  bool terminal_;
  std::optional<bool> utf8_terminal_;  // none until a write needs it
};

// Descriptor 0, waited for when it is non-blocking and has nothing yet.
class DescriptorInput final : public Source {
 public:
  std::ptrdiff_t Read(char* data, std::size_t size) override {
    for (;;) {
      const ssize_t got = read(STDIN_FILENO, data, size);
      if (got >= 0) return got;
      if (errno == EINTR) continue;
      if (WouldBlock(errno) && WaitUntilReady(STDIN_FILENO, POLLIN)) continue;
      return -1;
    }
  }
};

}  // namespace

std::unique_ptr<OutputDevice> OpenOutputDevice(StandardStream::Which which,
                                               CodePage page) {
  return std::make_unique<DescriptorOutput>(which, page);
}

std::unique_ptr<Source> OpenInputDevice() {
  return std::make_unique<DescriptorInput>();
}

}  // namespace platform
