// The standard streams' tests on Linux: when the installed locale is looked
// up at all, what a terminal is shown, the write calls standard error's
// lines take, and a wait that fails.
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "standard_stream.h"
#include "standard_stream_test.h"

namespace {

// While `on`, poll fails as one out of memory does. A second wait after a
// failed one would begin a loop that never ends: `unstick` then makes the
// descriptor ready, so that the test ends and says so.
struct FailingPoll {
  bool on = false;
  int calls = 0;
  std::function<void()> unstick;
};
FailingPoll failing_poll;

}  // namespace

// poll as the code under test reaches it: this binary is linked with
// --wrap=poll (platform/CMakeLists.txt).
extern "C" int __real_poll(pollfd* fds, nfds_t count, int timeout);
extern "C" int __wrap_poll(pollfd* fds, nfds_t count, int timeout) {
  if (!failing_poll.on) return __real_poll(fds, count, timeout);
  if (++failing_poll.calls > 1 && failing_poll.unstick) failing_poll.unstick();
  errno = ENOMEM;
  return -1;
}

PipedStandardInput::PipedStandardInput(const std::string& bytes) {
  int ends[2];
  if (pipe(ends) != 0) return;
  const bool written = write(ends[1], bytes.data(), bytes.size()) ==
                       static_cast<ssize_t>(bytes.size());
  close(ends[1]);
  saved_ = dup(0);
  ready_ = written && dup2(ends[0], 0) == 0;
  close(ends[0]);
}

PipedStandardInput::~PipedStandardInput() {
  if (saved_ < 0) return;
  dup2(saved_, 0);
  close(saved_);
}

namespace {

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

// A wait that fails (poll out of memory) is a failed write or read, as any
// failed one is, not a wait tried again for ever: standard output that is a
// full non-blocking pipe, standard input an empty one.
TEST(StandardStreamTest, AWaitThatFailsIsAFailedWriteOrRead) {
  int ends[2];
  ASSERT_EQ(0, pipe2(ends, O_NONBLOCK));
  const auto drain = [&ends] {
    char bytes[4096];
    while (read(ends[0], bytes, sizeof bytes) > 0) {
    }
  };
  {
    SCOPED_TRACE("standard output");
    // Full to the last byte: large pieces, then one byte at a time.
    const std::string piece(4096, 'x');
    for (std::size_t size : {piece.size(), std::size_t{1}}) {
      while (write(ends[1], piece.data(), size) > 0) {
      }
    }
    bool bad = false;
    {
      // What the test says goes to standard output too: not in here.
      const Redirect output(STDOUT_FILENO, ends[1]);
      failing_poll = {true, 0, drain};
      platform::StandardStream out(platform::StandardStream::Which::kOutput,
                                   platform::CodePage::kAnsi);
      out.stream() << "Feldolgozva 17\n" << std::flush;
      failing_poll.on = false;
      bad = out.stream().bad();
    }
    EXPECT_TRUE(bad);
    EXPECT_EQ(1, failing_poll.calls) << "waited again after a failed wait";
  }
  drain();
  {
    SCOPED_TRACE("standard input");
    const Redirect input(STDIN_FILENO, ends[0]);
    failing_poll = {true, 0, [&ends] {
                      if (write(ends[1], "5\n", 2) != 2) ADD_FAILURE() << "no answer";
                    }};
    platform::StandardInput in;
    int answer = 0;
    in.stream() >> answer;
    failing_poll.on = false;
    EXPECT_TRUE(in.stream().bad());
    EXPECT_EQ(1, failing_poll.calls) << "waited again after a failed wait";
  }
  close(ends[0]);
  close(ends[1]);
}

// Standard output or error is a pseudo-terminal for a scope, under the
// locale variables given; what the terminal got is read from its other end.
class Terminal {
 public:
  Terminal(const char* lc_all)
      : lc_all_("LC_ALL", lc_all),
        lc_ctype_("LC_CTYPE", nullptr),
        lang_("LANG", nullptr) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    screen_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
  }
  ~Terminal() {
    if (screen_ >= 0) close(screen_);
    if (master_ >= 0) close(master_);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  int screen() const { return screen_; }

  // What the terminal has been given so far.
  std::string Shown() const {
    std::string shown;
    char bytes[256];
    for (ssize_t got; (got = read(master_, bytes, sizeof bytes)) > 0;) {
      shown.append(bytes, static_cast<std::size_t>(got));
    }
    return shown;
  }

 private:
  Variable lc_all_;
  Variable lc_ctype_;
  Variable lang_;
  int master_ = -1;
  int screen_ = -1;
};

// The byte 0x80 at a terminal, alone above 127: heapmenu's Windows-1250
// text, where it is the euro sign, is shown as the character at a UTF-8
// terminal and as the byte at any other; a usage error's argument, where
// it is a C1 control, is shown as '?' at an 8-bit terminal and as it is at
// a UTF-8 one, which takes it for part of a letter.
TEST(StandardStreamTest, ByteHex80AloneIsShownAsTheTerminalsCodesetWants) {
  using platform::CodePage;
  using platform::StandardStream;
  const struct {
    const char* name;
    StandardStream::Which which;
    CodePage page;
    const char* lc_all;
    const char* written;
    const char* shown;
  } cases[] = {
      {"Windows-1250, UTF-8 terminal", StandardStream::Which::kOutput,
       CodePage::kWindows1250, "C.UTF-8", "ar: 5 \x80", "ar: 5 \xE2\x82\xAC"},
      {"Windows-1250, Latin-2 terminal", StandardStream::Which::kOutput,
       CodePage::kWindows1250, "hu_HU.ISO-8859-2", "5 \x80", "5 \x80"},
      {"usage error, Latin-2 terminal", StandardStream::Which::kError,
       CodePage::kUtf8, "hu_HU.ISO-8859-2", "kapcsolo: '-\x80'", "kapcsolo: '-?'"},
      {"usage error, UTF-8 terminal", StandardStream::Which::kError,
       CodePage::kUtf8, "C.UTF-8", "kapcsolo: '-\x80'", "kapcsolo: '-\x80'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Terminal terminal(c.lc_all);
    ASSERT_GE(terminal.screen(), 0);
    {
      const int fd = c.which == StandardStream::Which::kOutput ? STDOUT_FILENO
                                                              : STDERR_FILENO;
      const Redirect redirect(fd, terminal.screen());
      StandardStream stream(c.which, c.page);
      stream.stream() << c.written << std::flush;
    }
    EXPECT_EQ(c.shown, terminal.Shown());
  }
}

}  // namespace
