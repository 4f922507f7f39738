// End-to-end tests of the pause after pickfill's report, with the built
// program at a real terminal: a pseudo-terminal whose other side the test
// reads and types into. The terminal keeps a new terminal's modes: lines
// are read whole and echoed, and a line end is written as CR LF.
//
// At a terminal (standard input and output both) the report is followed by
// the prompt, and the program waits until Enter is typed, then ends with
// status 0. With only one of the two a terminal it prints exactly the
// report and ends without reading anything. A failed run prints its message
// and waits for its character, but never pauses. The answers to --help,
// --version and a wrong command line neither pause nor wait. A terminal
// another program left non-blocking is waited at all the same.
//
// A list typed at the terminal (the file /dev/tty) ends at the first end of
// the input, one Ctrl-D at the start of a line, wherever in the list it
// comes; a Ctrl-D after other characters of a line only ends that line.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kPrompt[] = "A folytatashoz nyomja meg az Entert . . . ";
constexpr char kMissingMessage[] = "A megadott file-t nem talalom!";

// How long a run may take before it counts as hung: far more than it needs
// even on a loaded machine. A program that waits when it must not is only
// found after this long.
constexpr auto kHang = std::chrono::seconds(20);
// How long after the prompt the program must still be waiting.
constexpr auto kGrace = std::chrono::milliseconds(300);

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file),
                     std::istreambuf_iterator<char>());
}

// The bytes a terminal shows for `text`: every LF as CR LF.
std::string AsShown(const std::string& text) {
  std::string shown;
  for (const char c : text) {
    if (c == '\n') shown += '\r';
    shown += c;
  }
  return shown;
}

// The worked example's file and its report, from the golden case.
std::string WorkedExample() {
  return ReadFile(std::string(PICKFILL_CASES) + "/worked-example/3.txt");
}
std::string WorkedReport() {
  return ReadFile(std::string(PICKFILL_CASES) +
                  "/worked-example/expected.out");
}

// The bytes a terminal shows for `keys` typed at it: its echo of them. A
// Ctrl-D shows nothing; Enter, which it reads as a line feed, CR LF.
std::string Echo(const std::string& keys) {
  std::string shown;
  for (const char key : keys) {
    if (key == '\r') {
      shown += "\r\n";
    } else if (key != '\x04') {
      shown += key;
    }
  }
  return shown;
}

// A fresh directory to run in, removed with its files afterwards.
class ScratchDir {
 public:
  ScratchDir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
        "/pickfill-pause-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchDir() {
    if (path_.empty()) return;
    std::remove((path_ + "/3.txt").c_str());
    rmdir(path_.c_str());
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  void Write3Txt(const std::string& text) const {
    std::ofstream(path_ + "/3.txt", std::ios::binary) << text;
  }

 private:
  std::string path_;
};

// Which of the program's standard input and output is the terminal; the
// other is a pipe that the test holds open and writes nothing into.
enum class Attached { kBoth, kInputOnly, kOutputOnly };

// Whether the program's standard streams at the terminal are non-blocking,
// as a program that shared the terminal before may leave them.
enum class Blocking { kBlocking, kNonBlocking };

const struct {
  const char* name;
  Blocking blocking;
} kTerminalKinds[] = {
    {"a terminal", Blocking::kBlocking},
    {"a non-blocking terminal", Blocking::kNonBlocking},
};

// The program running in `dir` with `arguments`, attached to a
// pseudo-terminal. Kills and reaps it when the test ends before it did.
class TerminalRun {
 public:
  TerminalRun(const std::string& dir, Attached attached,
              std::vector<std::string> arguments = {},
              Blocking blocking = Blocking::kBlocking) {
    // execv's argument list, built before the fork.
    arguments.insert(arguments.begin(), PICKFILL_PROGRAM);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
      return;
    }
    const char* slave_name = ptsname(master_);
    int pipe_fds[2] = {-1, -1};
    if (slave_name == nullptr || pipe(pipe_fds) != 0) return;
    const std::string slave_path = slave_name;

    pid_ = fork();
    if (pid_ == 0) {
      // The child: a session of its own whose controlling terminal is the
      // slave side, then the program.
      setsid();
      const int slave = open(slave_path.c_str(), O_RDWR);
      if (slave < 0) _exit(126);
      const bool input_at_terminal = attached != Attached::kOutputOnly;
      const bool output_at_terminal = attached != Attached::kInputOnly;
      dup2(input_at_terminal ? slave : pipe_fds[0], STDIN_FILENO);
      dup2(output_at_terminal ? slave : pipe_fds[1], STDOUT_FILENO);
      dup2(output_at_terminal ? slave : pipe_fds[1], STDERR_FILENO);
      for (const int fd : {slave, master_, pipe_fds[0], pipe_fds[1]}) {
        if (fd > STDERR_FILENO) close(fd);
      }
      // The flag belongs to the terminal's one open file, which all three
      // streams at it share.
      const int flags = fcntl(STDIN_FILENO, F_GETFL);
      if (blocking == Blocking::kNonBlocking &&
          (flags < 0 ||
           fcntl(STDIN_FILENO, F_SETFL, flags | O_NONBLOCK) != 0)) {
        _exit(126);
      }
      if (chdir(dir.c_str()) != 0) _exit(126);
      execv(PICKFILL_PROGRAM, argv.data());
      _exit(127);
    }
    if (pid_ < 0) {
      close(pipe_fds[0]);
      close(pipe_fds[1]);
      return;
    }
    // The test reads what the program writes into the pipe, or writes
    // nothing into the pipe the program reads; the other end is the
    // program's.
    if (attached == Attached::kInputOnly) {
      pipe_ = pipe_fds[0];
      close(pipe_fds[1]);
    } else {
      pipe_ = pipe_fds[1];
      close(pipe_fds[0]);
    }
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    if (attached == Attached::kInputOnly) {
      fcntl(pipe_, F_SETFL, fcntl(pipe_, F_GETFL) | O_NONBLOCK);
    }
    output_pipe_ = attached == Attached::kInputOnly;
  }

  ~TerminalRun() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (pipe_ >= 0) close(pipe_);
  }
  TerminalRun(const TerminalRun&) = delete;
  TerminalRun& operator=(const TerminalRun&) = delete;

  bool started() const { return pid_ > 0; }

  // Everything read so far from the terminal and from the output pipe.
  const std::string& screen() const { return screen_; }
  const std::string& piped() const { return piped_; }

  // Reads until the terminal shows `tail` at its end, the program ends, or
  // kHang passes. True when `tail` is shown.
  bool ReadUntilShown(const std::string& tail) {
    const auto deadline = Clock::now() + kHang;
    while (!EndsWith(screen_, tail)) {
      if (exited_ || Clock::now() > deadline) return false;
      Pump(std::chrono::milliseconds(20));
    }
    return true;
  }

  // True when the program is still running after `grace`.
  bool StillRunningAfter(std::chrono::milliseconds grace) {
    return StillRunningAt(Clock::now() + grace);
  }

  // True when the program is still running at `until`.
  bool StillRunningAt(Clock::time_point until) {
    while (Clock::now() < until && !exited_) {
      Pump(std::chrono::milliseconds(20));
    }
    return !exited_;
  }

  // Types `keys` at the terminal.
  bool Type(const std::string& keys) {
    return write(master_, keys.data(), keys.size()) ==
           static_cast<ssize_t>(keys.size());
  }

  // Waits up to kHang for the program to end, reading all it writes.
  // Returns its exit status, or -1 when it did not end normally in time.
  int WaitForExit() {
    const auto deadline = Clock::now() + kHang;
    while (!exited_ && Clock::now() < deadline) {
      Pump(std::chrono::milliseconds(20));
    }
    if (!exited_) return -1;
    // What the program wrote before it ended is still there to read.
    Pump(std::chrono::milliseconds(0));
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  }

 private:
  static bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
  }

  // Reads whatever the terminal and the output pipe hold, waiting up to
  // `wait` for something, and notes when the program has ended.
  void Pump(std::chrono::milliseconds wait) {
    pollfd fds[2] = {{master_, POLLIN, 0}, {pipe_, POLLIN, 0}};
    const nfds_t count = output_pipe_ ? 2 : 1;
    poll(fds, count, static_cast<int>(wait.count()));
    Drain(master_, screen_);
    if (output_pipe_) Drain(pipe_, piped_);
    if (!exited_ && waitpid(pid_, &status_, WNOHANG) == pid_) {
      exited_ = true;
      Drain(master_, screen_);
      if (output_pipe_) Drain(pipe_, piped_);
    }
  }

  // Reads until nothing is left for now. Once the program has ended and
  // closed the terminal, reading it fails with EIO; that ends it too.
  static void Drain(int fd, std::string& into) {
    char buffer[4096];
    for (;;) {
      const ssize_t got = read(fd, buffer, sizeof buffer);
      if (got > 0) {
        into.append(buffer, static_cast<std::size_t>(got));
      } else if (got < 0 && errno == EINTR) {
        continue;
      } else {
        return;
      }
    }
  }

  pid_t pid_ = -1;
  int master_ = -1;
  int pipe_ = -1;
  bool output_pipe_ = false;
  bool exited_ = false;
  int status_ = 0;
  std::string screen_;
  std::string piped_;
};

TEST(PauseTest, AtATerminalPromptsAfterTheTotalAndWaitsForEnter) {
  for (const auto& kind : kTerminalKinds) {
    SCOPED_TRACE(kind.name);
    ScratchDir dir;
    ASSERT_FALSE(dir.path().empty());
    dir.Write3Txt(WorkedExample());
    TerminalRun run(dir.path(), Attached::kBoth, {}, kind.blocking);
    ASSERT_TRUE(run.started());

    const std::string report_and_prompt = AsShown(WorkedReport()) + kPrompt;
    ASSERT_TRUE(run.ReadUntilShown(kPrompt)) << run.screen();
    EXPECT_EQ(report_and_prompt, run.screen());
    ASSERT_TRUE(run.StillRunningAfter(kGrace))
        << "ended before Enter was typed";
    EXPECT_EQ(report_and_prompt, run.screen()) << "wrote more while waiting";

    ASSERT_TRUE(run.Type("\r"));  // the Enter key
    EXPECT_EQ(0, run.WaitForExit());
    // Only the terminal's echo of the line end follows the prompt.
    EXPECT_EQ(report_and_prompt + "\r\n", run.screen());
  }
}

TEST(PauseTest, WithOnlyOneSideATerminalPrintsTheReportAndEnds) {
  const struct {
    const char* name;
    Attached attached;
  } cases[] = {
      {"standard input a terminal, output a pipe", Attached::kInputOnly},
      {"standard output a terminal, input a pipe", Attached::kOutputOnly},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    ASSERT_FALSE(dir.path().empty());
    dir.Write3Txt(WorkedExample());
    TerminalRun run(dir.path(), c.attached);
    ASSERT_TRUE(run.started());
    // Nothing is typed: a program that waited would not end.
    EXPECT_EQ(0, run.WaitForExit()) << "did not end by itself";
    if (c.attached == Attached::kInputOnly) {
      EXPECT_EQ(WorkedReport(), run.piped());
      EXPECT_EQ("", run.screen());
    } else {
      EXPECT_EQ(AsShown(WorkedReport()), run.screen());
    }
  }
}

TEST(PauseTest, AFailedRunWaitsForItsCharacterButDoesNotPause) {
  for (const auto& kind : kTerminalKinds) {
    SCOPED_TRACE(kind.name);
    ScratchDir dir;  // holds no 3.txt
    ASSERT_FALSE(dir.path().empty());
    TerminalRun run(dir.path(), Attached::kBoth, {}, kind.blocking);
    ASSERT_TRUE(run.started());

    const std::string message = AsShown(std::string(kMissingMessage) + "\n");
    ASSERT_TRUE(run.ReadUntilShown(message)) << run.screen();
    ASSERT_TRUE(run.StillRunningAfter(kGrace))
        << "ended before a character was typed";
    ASSERT_TRUE(run.Type("x\r"));
    EXPECT_EQ(1, run.WaitForExit());
    // The message and the echo of the typed line, and no prompt.
    EXPECT_EQ(message + "x\r\n", run.screen());
  }
}

// What pickfill writes for `list` in 3.txt into a pipe, with standard input
// at its end: its report, or the message that ends a failed run.
std::string OutputFor(const std::string& list) {
  ScratchDir dir;
  dir.Write3Txt(list);
  const std::string command =
      "cd '" + dir.path() + "' && '" PICKFILL_PROGRAM "' </dev/null";
  std::string output;
  FILE* const pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "(not run)";
  char piece[4096];
  for (std::size_t got; (got = std::fread(piece, 1, sizeof piece, pipe)) > 0;) {
    output.append(piece, got);
  }
  pclose(pipe);
  return output;
}

TEST(PauseTest, ATypedListEndsAtOneEndOfInputWhereverItComes) {
  const struct {
    const char* name;
    const char* keys;  // typed at once; \x04 is Ctrl-D
    const char* list;  // the same list in a file
    int status;        // 1: the list cannot be used, and a character is due
  } cases[] = {
      {"an empty list", "\x04", "", 1},
      {"after the count", "1\r\x04", "1\n", 1},
      {"after the capacity", "1 10\r\x04", "1 10\n", 0},
      {"after the capacity, in its line", "1 10\x04\x04", "1 10", 0},
      {"mid-pair", "2 10\rA\r\x04", "2 10\nA\n", 0},
      {"mid-pair, in its line", "2 10\rA\x04\x04", "2 10\nA", 0},
      {"after a pair", "2 10\rA 3\r\x04", "2 10\nA 3\n", 0},
      {"after a pair, in its line", "2 10\rA 3\x04\x04", "2 10\nA 3", 0},
  };
  // All at once, so that they share one grace.
  std::vector<std::unique_ptr<ScratchDir>> dirs;
  std::vector<std::unique_ptr<TerminalRun>> runs;
  std::vector<std::string> shown;
  for (const auto& c : cases) {
    dirs.push_back(std::make_unique<ScratchDir>());
    runs.push_back(
        std::make_unique<TerminalRun>(dirs.back()->path(), Attached::kBoth,
                                      std::vector<std::string>{"/dev/tty"}));
    ASSERT_TRUE(runs.back()->started()) << c.name;
    ASSERT_TRUE(runs.back()->Type(c.keys)) << c.name;
    shown.push_back(Echo(c.keys) + AsShown(OutputFor(c.list)) +
                    (c.status == 0 ? kPrompt : ""));
  }
  for (std::size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    // Had the list needed another Ctrl-D, nothing would be shown.
    ASSERT_TRUE(runs[i]->ReadUntilShown(shown[i])) << runs[i]->screen();
    EXPECT_EQ(shown[i], runs[i]->screen());
  }
  // Had one Ctrl-D ended both a line and the list, the other would have
  // ended the wait that follows.
  const auto until = Clock::now() + kGrace;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_TRUE(runs[i]->StillRunningAt(until)) << "did not wait";
    ASSERT_TRUE(runs[i]->Type(cases[i].status == 0 ? "\r" : "x\r"));
    EXPECT_EQ(cases[i].status, runs[i]->WaitForExit());
  }
}

TEST(PauseTest, AnswersToTheCommandLineNeitherPauseNorWait) {
  const struct {
    const char* argument;
    int status;
    const char* shown_starts_with;
  } cases[] = {
      {"--help", 0, "Hasznalat: pickfill"},
      {"--version", 0, "pickfill "},
      {"--bogus", 2, "pickfill: ismeretlen kapcsolo: '--bogus'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    ScratchDir dir;
    ASSERT_FALSE(dir.path().empty());
    dir.Write3Txt(WorkedExample());
    TerminalRun run(dir.path(), Attached::kBoth, {c.argument});
    ASSERT_TRUE(run.started());
    // Nothing is typed: a program that paused or waited would not end.
    EXPECT_EQ(c.status, run.WaitForExit()) << "did not end by itself";
    EXPECT_EQ(0u, run.screen().rfind(c.shown_starts_with, 0)) << run.screen();
    EXPECT_EQ("\r\n", run.screen().substr(run.screen().size() - 2))
        << "wrote more after the answer's last line";
  }
}

}  // namespace
