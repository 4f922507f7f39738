// The standard streams on Windows: the standard handles, and standard input
// through the C runtime's descriptor 0 (standard_device.h).
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstddef>
#include <cstdlib>  // _doserrno
#include <memory>
#include <string>
#include <string_view>

#include "console_text.h"
#include "standard_device.h"

namespace platform {
namespace {

// The longest piece handed to one call whose length is a DWORD or an int;
// the texts written between two flushes are far shorter.
constexpr std::size_t kLargestPiece = 1u << 30;

// The wait for a pipe in PIPE_NOWAIT mode that took or gave nothing:
// nothing tells when such a pipe has room or bytes again, so it can only be
// tried again. The pause before each try starts at 1 ms and doubles while
// the pipe stays as it was, up to 10 ms: short beside a person's typing or
// a reader's pace, and the processor is all but free (under Wine a full
// standard output costs about 2 % of one while its reader waits, where a
// try each millisecond cost 14 %: platform/nowait_wait_bench.sh).
class RetryPause {
 public:
  void Wait() {
    Sleep(next_);
    next_ = next_ * 2 < kLongest ? next_ * 2 : kLongest;
  }
  void Reset() { next_ = kFirst; }

 private:
  static constexpr DWORD kFirst = 1;
  static constexpr DWORD kLongest = 10;
  DWORD next_ = kFirst;
};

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

// A standard handle: a console takes UTF-16 through WriteConsoleW, anything
// else the bytes through WriteFile; both with CR LF line ends.
class HandleOutput final : public OutputDevice {
 public:
  HandleOutput(StandardStream::Which which, CodePage page)
      : handle_(GetStdHandle(which == StandardStream::Which::kOutput
                                 ? STD_OUTPUT_HANDLE
                                 : STD_ERROR_HANDLE)),
        page_(page) {
    DWORD mode = 0;
    console_ = Usable() && GetConsoleMode(handle_, &mode) != 0;
    pipe_ = Usable() && GetFileType(handle_) == FILE_TYPE_PIPE;
  }

  bool interactive() const override { return console_; }
  void set_code_page(CodePage page) override { page_ = page; }

  bool Write(std::string_view bytes) override {
    if (!Usable()) return false;
    if (!console_) return WriteBytes(WithCrLf(bytes));
    const std::u16string shown = ToUtf16(WithCrLf(bytes), page_, &AnsiToUtf16);
    return WriteCharacters(std::wstring(shown.begin(), shown.end()));
  }

 private:
  // A closed standard handle is null, or invalid.
  bool Usable() const {
    return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE;
  }

  bool WriteBytes(std::string_view text) const {
    std::size_t piece = kLargestPiece;
    RetryPause pause;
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
        pause.Reset();
        continue;
      }
      // Only a pipe in PIPE_NOWAIT mode takes nothing and says it
      // succeeded: it has no room, or (Wine) takes a piece only whole and
      // has less room than this one needs. It is tried again after a pause,
      // with half the piece, until its reader has made room, as a full
      // non-blocking pipe is waited for on Linux. A pipe whose reader has
      // gone fails the write instead.
      if (!pipe_) return false;
      pause.Wait();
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
  bool pipe_ = false;  // asked once: a handle's type does not change
};

// Standard input through the C runtime's descriptor 0: a console in the
// text mode it has, anything else switched to binary mode, so that a pipe
// or a file brings its bytes as they are. A pipe in PIPE_NOWAIT mode that
// holds nothing for the moment is waited for.
class DescriptorZeroInput final : public Source {
 public:
  DescriptorZeroInput() {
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
    RetryPause pause;
    while (got < 0 && _doserrno == ERROR_NO_DATA) {
      pause.Wait();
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

}  // namespace

std::unique_ptr<OutputDevice> OpenOutputDevice(StandardStream::Which which,
                                               CodePage page) {
  return std::make_unique<HandleOutput>(which, page);
}

std::unique_ptr<Source> OpenInputDevice() {
  return std::make_unique<DescriptorZeroInput>();
}

}  // namespace platform
