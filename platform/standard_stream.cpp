#include "standard_stream.h"

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "console_text.h"
#include "utf8.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdlib>  // _doserrno
#else
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#endif

namespace platform {

#ifdef _WIN32

namespace {

// The longest piece handed to one call whose length is a DWORD or an int;
// the texts written between two flushes are far shorter.
constexpr std::size_t kLargestPiece = 1u << 30;

// How long an empty PIPE_NOWAIT pipe on standard input is left before it is
// read again.
constexpr DWORD kNoDataPauseMilliseconds = 10;

std::u16string AnsiToUtf16(std::string_view bytes) {
  std::u16string text;
  while (!bytes.empty()) {
    const std::size_t piece_size =
        bytes.size() < kLargestPiece ? bytes.size() : kLargestPiece;
    const auto size = static_cast<int>(piece_size);
    const int length =
        MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
    if (length <= 0) break;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, wide.data(), length);
    text.append(wide.begin(), wide.end());
    bytes.remove_prefix(piece_size);
  }
  return text;
}

}  // namespace

// A standard handle: a console takes UTF-16 through WriteConsoleW, anything
// else the bytes through WriteFile; both with CR LF line ends.
class StandardStream::Device final : public Sink {
 public:
  Device(Which which, CodePage page)
      : handle_(GetStdHandle(which == Which::kOutput ? STD_OUTPUT_HANDLE
                                                     : STD_ERROR_HANDLE)),
        page_(page) {
    DWORD mode = 0;
    console_ = Usable() && GetConsoleMode(handle_, &mode) != 0;
  }

  bool interactive() const { return console_; }
  void set_code_page(CodePage page) { page_ = page; }

  bool Write(std::string_view bytes) override {
    if (!Usable()) return false;
    const std::string text = WithCrLf(bytes);
    if (!console_) return WriteBytes(text);
    const std::u16string shown = ToUtf16(text, page_, &AnsiToUtf16);
    return WriteCharacters(std::wstring(shown.begin(), shown.end()));
  }

 private:
  // A closed standard handle is null, or invalid.
  bool Usable() const {
    return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE;
  }

  bool WriteBytes(std::string_view text) const {
    std::size_t piece = kLargestPiece;
    while (!text.empty()) {
      const DWORD size =
          static_cast<DWORD>(text.size() < piece ? text.size() : piece);
      DWORD written = 0;
      if (WriteFile(handle_, text.data(), size, &written, nullptr) == 0) {
        return false;
      }
      if (written > 0) {
        text.remove_prefix(written);
        if (piece < kLargestPiece) piece *= 2;
        continue;
      }
      // Only a pipe in PIPE_NOWAIT mode takes nothing and says it
      // succeeded: it has no room, or (Wine) takes a piece only whole and
      // has less room than this one needs. Such a handle cannot be waited
      // on: it is tried again each millisecond, with half the piece, until
      // its reader has made room, as a full non-blocking pipe is waited for
      // on Linux. A pipe whose reader has gone fails the write instead.
      if (GetFileType(handle_) != FILE_TYPE_PIPE) return false;
      Sleep(1);
      if (size > 1) piece = size / 2;
    }
    return true;
  }

  bool WriteCharacters(std::wstring_view text) const {
    while (!text.empty()) {
      const DWORD size = static_cast<DWORD>(
          text.size() < kLargestPiece ? text.size() : kLargestPiece);
      DWORD written = 0;
      if (WriteConsoleW(handle_, text.data(), size, &written, nullptr) == 0 ||
          written == 0) {
        return false;
      }
      text.remove_prefix(written);
    }
    return true;
  }

  HANDLE handle_;
  CodePage page_;
  bool console_ = false;
};

// Standard input through the C runtime's descriptor 0: a console in the
// text mode it has, anything else switched to binary mode, so that a pipe
// or a file brings its bytes as they are. A pipe in PIPE_NOWAIT mode that
// holds nothing for the moment is waited for.
class StandardInput::Device final : public Source {
 public:
  Device() {
    const HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    console_ = handle != nullptr && handle != INVALID_HANDLE_VALUE &&
               GetConsoleMode(handle, &mode) != 0;
    if (!console_) _setmode(0, _O_BINARY);
  }

  std::ptrdiff_t Read(char* data, std::size_t size) override {
    const auto count =
        static_cast<unsigned>(size < kLargestPiece ? size : kLargestPiece);
    int got = _read(0, data, count);
    // Nothing tells when such a pipe fills, so it is looked at again after
    // a moment: short beside a person's typing, and the processor is free.
    while (got < 0 && _doserrno == ERROR_NO_DATA) {
      Sleep(kNoDataPauseMilliseconds);
      got = _read(0, data, count);
    }
    if (got < 0) return -1;
    // A console hands over one line at a time: one that starts with
    // Ctrl-Z is the end of the input, as Windows users type it.
    if (console_ && got > 0 && data[0] == '\x1A') return 0;
    return got;
  }

 private:
  bool console_ = false;
};

#else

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
// False when it cannot be waited for.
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

}  // namespace

// A file descriptor: the bytes as they are, except at a terminal, whose
// codeset decides two things: Windows-1250 text is written as UTF-8 at a
// UTF-8 terminal, and standard error's bytes 0x80 to 0x9F as '?' at any
// other, which may take them for C1 controls (0x9B for CSI), though in
// the UTF-8 of an argument they are parts of letters. The locale is looked
// up once, at the first write that needs it, so a run that writes nothing
// of the kind reads no locale file.
class StandardStream::Device final : public Sink {
 public:
  Device(Which which, CodePage page)
      : fd_(which == Which::kOutput ? STDOUT_FILENO : STDERR_FILENO),
        page_(page),
        error_(which == Which::kError),
        terminal_(isatty(fd_) == 1) {}

  bool interactive() const { return terminal_; }
  void set_code_page(CodePage page) { page_ = page; }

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
class StandardInput::Device final : public Source {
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

#endif

namespace {

char ToUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// True for "UTF-8" and "UTF8", in any case.
bool IsUtf8Codeset(std::string_view codeset) {
  constexpr std::string_view kUtf8 = "UTF-8";
  for (const char wanted : kUtf8) {
    // The hyphen may be left out.
    if (wanted == '-' && (codeset.empty() || codeset.front() != '-')) continue;
    if (codeset.empty() || ToUpper(codeset.front()) != wanted) return false;
    codeset.remove_prefix(1);
  }
  return codeset.empty();
}

}  // namespace

std::optional<bool> NamedCodesetIsUtf8(const char* lc_all, const char* lc_ctype,
                                       const char* lang) {
  std::string_view name;
  for (const char* value : {lc_all, lc_ctype, lang}) {
    if (value != nullptr && *value != '\0') {
      name = value;
      break;
    }
  }
  name = name.substr(0, name.find('@'));
  const std::size_t dot = name.find('.');
  if (dot != std::string_view::npos) return IsUtf8Codeset(name.substr(dot + 1));
  // A whole value that is a codeset, such as LC_CTYPE=UTF-8; any other
  // (C, POSIX, hu_HU) names a language or the classic locale only.
  if (IsUtf8Codeset(name)) return true;
  return std::nullopt;
}

StandardStream::StandardStream(Which which, CodePage page)
    : device_(std::make_unique<Device>(which, page)),
      buffer_(*device_, which == Which::kError
                            ? FlushBuffer::Flushing::kAtLineEnds
                            : FlushBuffer::Flushing::kOnFlush),
      stream_(&buffer_) {}

StandardStream::~StandardStream() { stream_.flush(); }

bool StandardStream::interactive() const { return device_->interactive(); }

void StandardStream::set_code_page(CodePage page) {
  device_->set_code_page(page);
}

StandardInput::StandardInput()
    : device_(std::make_unique<Device>()),
      buffer_(*device_),
      stream_(&buffer_) {}

StandardInput::~StandardInput() = default;

}  // namespace platform
