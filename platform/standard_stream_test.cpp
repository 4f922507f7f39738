// Tests of what the locale variables say of a Linux terminal's character
// set: the codeset a locale names decides, installed or not; of when the
// installed locale is looked up at all; of the write calls standard
// error's lines take; of a Windows pipe that takes nothing for the
// moment; and of standard input from a pipe, read as the bytes it holds.
#include "standard_stream.h"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>
#include <vector>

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

#include <cstdint>

#include "console_text.h"
#else
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#endif

namespace {

TEST(NamedCodesetIsUtf8Test, TheFirstNonEmptyVariableDecides) {
  constexpr std::optional<bool> kUtf8 = true;
  constexpr std::optional<bool> kOther = false;
  constexpr std::optional<bool> kAskTheLibrary = std::nullopt;
  const struct {
    const char* lc_all;
    const char* lc_ctype;
    const char* lang;
    std::optional<bool> expected;
  } cases[] = {
      // A locale that is not installed still names its codeset.
      {nullptr, nullptr, "xx_XX.UTF-8", kUtf8},
      {nullptr, nullptr, "hu_HU.utf8", kUtf8},
      {nullptr, nullptr, "hu_HU.Utf8@euro", kUtf8},
      {nullptr, nullptr, "C.UTF-8", kUtf8},
      // The codeset alone, as ssh from a Mac sends it.
      {"", "UTF-8", "", kUtf8},
      {nullptr, "utf8", nullptr, kUtf8},
      {nullptr, nullptr, "hu_HU.ISO-8859-2", kOther},
      {nullptr, nullptr, "de_DE.UTF-16", kOther},
      {nullptr, nullptr, "en_US.UTF8X", kOther},
      {nullptr, nullptr, "en_US.UTF--8", kOther},
      {nullptr, nullptr, "en_US.UT-F8", kOther},
      // The classic locale and a language without a codeset name none.
      {nullptr, nullptr, "C", kAskTheLibrary},
      {"POSIX", nullptr, nullptr, kAskTheLibrary},
      {nullptr, nullptr, "hu_HU", kAskTheLibrary},
      {nullptr, nullptr, nullptr, kAskTheLibrary},
      {"", "", "", kAskTheLibrary},
      // The first non-empty one decides, even against the later ones.
      {"C", "UTF-8", "en_US.UTF-8", kAskTheLibrary},
      {"hu_HU.ISO-8859-2", "", "en_US.UTF-8", kOther},
      {"", "C.UTF-8", "C", kUtf8},
      {nullptr, "C", "en_US.UTF-8", kAskTheLibrary},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("LC_ALL=") + (c.lc_all ? c.lc_all : "(unset)") +
                 " LC_CTYPE=" + (c.lc_ctype ? c.lc_ctype : "(unset)") +
                 " LANG=" + (c.lang ? c.lang : "(unset)"));
    EXPECT_EQ(c.expected,
              platform::NamedCodesetIsUtf8(c.lc_all, c.lc_ctype, c.lang));
  }
}

// Descriptor 0 (and on Windows the standard input handle, which the C
// runtime sets with it) is a pipe holding `bytes`, whose writing end is
// closed, while the object lives; then the one before.
class PipedStandardInput {
 public:
  explicit PipedStandardInput(const std::string& bytes) {
#ifdef _WIN32
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    DWORD written = 0;
    if (CreatePipe(&read_end, &write_end, nullptr, 65536) == 0) return;
    WriteFile(write_end, bytes.data(), static_cast<DWORD>(bytes.size()),
              &written, nullptr);
    CloseHandle(write_end);
    // In text mode, as the C runtime starts a program's standard input.
    const int piped = _open_osfhandle(reinterpret_cast<std::intptr_t>(read_end),
                                      _O_RDONLY | _O_TEXT);
    saved_ = _dup(0);
    ready_ = written == bytes.size() && piped >= 0 && _dup2(piped, 0) == 0 &&
             GetStdHandle(STD_INPUT_HANDLE) ==
                 reinterpret_cast<HANDLE>(_get_osfhandle(0));
    _close(piped);
#else
    int ends[2];
    if (pipe(ends) != 0) return;
    const bool written = write(ends[1], bytes.data(), bytes.size()) ==
                         static_cast<ssize_t>(bytes.size());
    close(ends[1]);
    saved_ = dup(0);
    ready_ = written && dup2(ends[0], 0) == 0;
    close(ends[0]);
#endif
  }
  ~PipedStandardInput() {
    if (saved_ < 0) return;
#ifdef _WIN32
    _dup2(saved_, 0);
    _close(saved_);
#else
    dup2(saved_, 0);
    close(saved_);
#endif
  }
  PipedStandardInput(const PipedStandardInput&) = delete;
  PipedStandardInput& operator=(const PipedStandardInput&) = delete;

  bool ready() const { return ready_; }

 private:
  int saved_ = -1;
  bool ready_ = false;
};

// A pipe brings its bytes as they are on every platform: on Windows no
// CR LF becomes a line feed and no 0x1A, even at the start of a line, ends
// the input, as a console's Ctrl-Z does.
TEST(StandardInputTest, APipeIsReadAsTheBytesItHolds) {
  const std::string bytes("2\r\n\x1A\r\n5\x1A\r\r\n\n\0 x\x1A", 16);
  PipedStandardInput piped(bytes);
  ASSERT_TRUE(piped.ready());
  platform::StandardInput in;
  const std::string read((std::istreambuf_iterator<char>(in.stream())),
                         std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, read);
  EXPECT_FALSE(in.stream().bad());
}

#ifndef _WIN32
// Puts the standard descriptor `fd` on another file for a scope.
class Redirect {
 public:
  Redirect(int fd, int to) : fd_(fd), saved_(dup(fd)) { dup2(to, fd); }
  ~Redirect() {
    dup2(saved_, fd_);
    close(saved_);
  }
  Redirect(const Redirect&) = delete;
  Redirect& operator=(const Redirect&) = delete;

 private:
  int fd_;
  int saved_;
};

// Sets an environment variable for a scope; null unsets it.
class Variable {
 public:
  Variable(const char* name, const char* value) : name_(name) {
    const char* const old = std::getenv(name);
    if (old != nullptr) old_ = old;
    had_ = old != nullptr;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~Variable() {
    if (had_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  Variable(const Variable&) = delete;
  Variable& operator=(const Variable&) = delete;

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

// A terminal's locale named without a codeset (LANG=xx) leaves the codeset
// to the installed locale, which the C library finds in its files: here a
// locale xx whose LC_CTYPE is UTF-8, where LOCPATH points. Those files are
// read only for a write whose bytes the codeset decides (heapmenu's 0xF3),
// never for what goes out as it is (pickfill's report, ASCII messages).
TEST(StandardStreamTest, ATerminalsLocaleFilesAreReadOnlyForTextTheyDecide) {
  const char* const installed = "/usr/lib/locale/C.utf8/LC_CTYPE";
  std::ifstream ctype(installed, std::ios::binary);
  if (!ctype) GTEST_SKIP() << "no " << installed << " to copy";
  char root[] = "/tmp/standard_stream_test.XXXXXX";
  ASSERT_NE(nullptr, mkdtemp(root));
  const std::string folder = std::string(root) + "/xx";
  const std::string copy = folder + "/LC_CTYPE";
  ASSERT_EQ(0, mkdir(folder.c_str(), 0700));
  std::ofstream(copy, std::ios::binary) << ctype.rdbuf();

  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(0, grantpt(terminal));
  ASSERT_EQ(0, unlockpt(terminal));
  const int screen = open(ptsname(terminal), O_RDWR | O_NOCTTY);
  ASSERT_GE(screen, 0);
  const int watch = inotify_init1(IN_NONBLOCK);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, folder.c_str(), IN_OPEN), 0);
  // True when a file in the locale's folder was opened since the last call.
  const auto opened = [watch] {
    char events[4096];
    bool any = false;
    while (read(watch, events, sizeof events) > 0) any = true;
    return any;
  };

  bool read_for_bytes_as_they_are = true;
  bool read_for_o_acute = false;
  {
    const Variable lc_all("LC_ALL", nullptr);
    const Variable lc_ctype("LC_CTYPE", nullptr);
    const Variable lang("LANG", "xx");
    const Variable locpath("LOCPATH", root);
    const Redirect output(STDOUT_FILENO, screen);
    const Redirect error(STDERR_FILENO, screen);
    {
      using platform::CodePage;
      using platform::StandardStream;
      StandardStream out(StandardStream::Which::kOutput, CodePage::kAnsi);
      StandardStream err(StandardStream::Which::kError, CodePage::kUtf8);
      out.stream() << "Gy\xF6mb\xE9r 4\n" << std::flush;
      out.set_code_page(CodePage::kUtf8);
      out.stream() << "Gy\xC3\xB6mb\xC3\xA9r 4\n" << std::flush;
      err.stream() << "pickfill: ismeretlen kapcsolo: '-\xC3\xA1'.\n";
    }
    read_for_bytes_as_they_are = opened();
    {
      platform::StandardStream out(platform::StandardStream::Which::kOutput,
                                   platform::CodePage::kWindows1250);
      out.stream() << "A sorb\xF3l kikerult elem: 9\n" << std::flush;
    }
    read_for_o_acute = opened();
  }
  close(watch);
  close(screen);
  close(terminal);
  std::remove(copy.c_str());
  rmdir(folder.c_str());
  rmdir(root);
  EXPECT_FALSE(read_for_bytes_as_they_are);
  EXPECT_TRUE(read_for_o_acute) << "the check saw no file read at all";
}

// Standard error is made a socket that keeps each write call apart, so
// that the test sees the calls themselves, not just the bytes.
TEST(StandardStreamTest, EachLineOnStandardErrorIsOneWriteCall) {
  int ends[2];
  ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends));
  const int saved = dup(STDERR_FILENO);
  ASSERT_GE(saved, 0);
  ASSERT_EQ(STDERR_FILENO, dup2(ends[1], STDERR_FILENO));
  {
    platform::StandardStream err(platform::StandardStream::Which::kError,
                                 platform::CodePage::kUtf8);
    err.stream() << "heapmenu: ismeretlen kapcsolo: '"
                 << "-\xC3\x9B"
                    "2J"
                 << "'. A hasznalatot a heapmenu --help irja le.\n";
    err.stream() << "Hiba! A kimenet nem irhato." << '\n';
    err.stream() << "Hiba! Kezeletlen kivetel..\nKilepes...";
    err.stream() << "tail";  // held until the stream ends
  }
  ASSERT_EQ(STDERR_FILENO, dup2(saved, STDERR_FILENO));
  close(saved);
  close(ends[1]);
  std::vector<std::string> writes;
  char message[4096];
  for (ssize_t got; (got = recv(ends[0], message, sizeof message, 0)) > 0;) {
    writes.emplace_back(message, static_cast<std::size_t>(got));
  }
  close(ends[0]);
  EXPECT_EQ((std::vector<std::string>{
                "heapmenu: ismeretlen kapcsolo: '-\xC3\x9B"
                "2J'. A hasznalatot a "
                "heapmenu --help irja le.\n",
                "Hiba! A kimenet nem irhato.\n",
                "Hiba! Kezeletlen kivetel..\nKilepes...", "tail"}),
            writes);
}
#endif

#ifdef _WIN32
// What a thread read from a pipe until its end, a little at a time.
struct SlowReader {
  HANDLE pipe;
  std::string got;
};

DWORD WINAPI ReadSlowly(void* reader_pointer) {
  auto& reader = *static_cast<SlowReader*>(reader_pointer);
  Sleep(50);  // the writer finds the pipe full at once
  char piece[1024];
  DWORD size = 0;
  while (ReadFile(reader.pipe, piece, sizeof piece, &size, nullptr) &&
         size > 0) {
    reader.got.append(piece, size);
    Sleep(1);
  }
  return 0;
}

// A pipe in PIPE_NOWAIT mode, as a parent may leave standard output, takes
// nothing while it is full and says the write succeeded: the text is
// written once the reader makes room, as on Linux, not taken for failed.
TEST(StandardStreamTest, AFullNoWaitPipeIsWaitedFor) {
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  ASSERT_TRUE(CreatePipe(&read_end, &write_end, nullptr, 4096));
  DWORD mode = PIPE_NOWAIT;
  ASSERT_TRUE(SetNamedPipeHandleState(write_end, &mode, nullptr, nullptr));
  SlowReader reader{read_end, {}};
  const HANDLE thread =
      CreateThread(nullptr, 0, &ReadSlowly, &reader, 0, nullptr);
  ASSERT_NE(nullptr, thread);
  std::string text;
  for (int line = 0; text.size() < 100000; ++line) {
    text += "Feldolgozva " + std::to_string(line) + "\n";
  }
  const HANDLE saved = GetStdHandle(STD_OUTPUT_HANDLE);
  SetStdHandle(STD_OUTPUT_HANDLE, write_end);
  bool written = false;
  {
    platform::StandardStream out(platform::StandardStream::Which::kOutput,
                                 platform::CodePage::kAnsi);
    written = static_cast<bool>(out.stream() << text << std::flush);
  }
  SetStdHandle(STD_OUTPUT_HANDLE, saved);
  CloseHandle(write_end);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  CloseHandle(read_end);
  EXPECT_TRUE(written);
  EXPECT_EQ(platform::WithCrLf(text), reader.got);
}
#endif

}  // namespace
