// In-process tests of the dialogue for what the golden runs of the real
// program cannot show: how much input each way out leaves unread, that
// every prompt is on the screen before its answer is read, an output that
// fails part way, an input whose reading fails, the handler's branch for an
// unknown error value, and the report of a slot array that cannot be
// allocated.
#include "menu.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "failing_input.h"
#include "failing_output.h"
#include "priorityqueue.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define HEAPMENU_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define HEAPMENU_SANITIZED 1
#endif
#endif

// Sanitizers reserve far more address space than the limit the allocation
// test sets, so the test only runs without them.
#if (defined(__unix__) || defined(__APPLE__)) && GTEST_HAS_DEATH_TEST && \
    !HEAPMENU_SANITIZED
#include <sys/resource.h>
#define HEAPMENU_CAN_LIMIT_MEMORY 1
#endif

namespace {

constexpr char kGreeting[] =
    "\nPrioritasos (v. elsobbsegi) sor megvalositasa kupaccal\n"
    "\nKerem a sor elemeinek szamat: ";
constexpr char kMenuBlock[] =
    "\n1 - IsEmpty \n2 - Insert Item\n3 - Delete Maximum Item\n"
    "4 - Maximum Item \n5 - Exit \n\n";

// Everything still unread on `in`, whatever state the run left it in.
std::string Unread(std::istream& in) {
  in.clear();
  std::string rest;
  std::getline(in, rest, '\0');
  return rest;
}

struct Session {
  int status;
  std::string unread;
};

// Runs a whole session over `typed`; the dialogue itself is left to the
// golden cases.
Session RunSession(const std::string& typed) {
  std::istringstream in(typed);
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunHeapMenu(in, out, err);
  return Session{status, Unread(in)};
}

TEST(ReportQueueErrorTest, KnownErrorsWaitThenDropTheRestOfTheLine) {
  const struct {
    const char* name;
    PriorityQueue::Exception error;
    const char* message;
  } cases[] = {
      {"full", PriorityQueue::Full, "Hiba! A sor megtelt.. \n"},
      {"invalid size", PriorityQueue::InvalidSize,
       "Hiba! Ervenytelen meret. \n"},
      {"empty", PriorityQueue::Empty, "Hiba! A sorban nincs elem.. \n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Blank lines are skipped, "x" ends the wait, " rest\n" is dropped.
    std::istringstream in(" \n\n\t x rest\nnext line\n");
    std::ostringstream err;
    EXPECT_EQ(kHeapMenuDone, ReportQueueError(c.error, in, err));
    EXPECT_EQ(c.message, err.str());
    EXPECT_EQ("next line\n", Unread(in));
  }
}

TEST(ReportQueueErrorTest, UnknownValuesWaitAndFailWithoutTheReset) {
  const std::int32_t values[] = {3, 7, -1, INT32_MAX};
  for (const std::int32_t value : values) {
    SCOPED_TRACE(value);
    std::istringstream in("\n x rest\nnext line\n");
    std::ostringstream err;
    EXPECT_EQ(kHeapMenuFailed,
              ReportQueueError(static_cast<PriorityQueue::Exception>(value), in,
                               err));
    EXPECT_EQ("Hiba! Kezeletlen kivetel..\nKilepes...", err.str());
    EXPECT_EQ(" rest\nnext line\n", Unread(in));
  }
}

// What each way out leaves for whatever reads the console next: the wait
// takes one non-blank character, and the status-0 exits then drop the rest
// of that line even after a failed read.
TEST(RunHeapMenuTest, EachExitLeavesTheDocumentedInputUnread) {
  const struct {
    const char* name;
    const char* typed;
    int status;
    const char* unread;
  } cases[] = {
      {"size 0, blank lines before the key", "0\n\n  \n xyz rest\nnext\n",
       kHeapMenuDone, "next\n"},
      {"size unreadable: no wait, the line is dropped", "abc def\nnext\n",
       kHeapMenuDone, "next\n"},
      {"queue full", "1 2 7 2 8\n q tail\nnext\n", kHeapMenuDone, "next\n"},
      {"queue empty", "2\n3 w tail\nnext\n", kHeapMenuDone, "next\n"},
      {"invalid choice keeps the rest of its line", "2\n0\n x rest\nnext\n",
       kHeapMenuFailed, " rest\nnext\n"},
      {"unreadable choice is not consumed", "2\nabc x\nnext\n", kHeapMenuFailed,
       "abc x\nnext\n"},
      {"unreadable element is not consumed", "2\n2 abc x\nnext\n",
       kHeapMenuFailed, "abc x\nnext\n"},
      {"choice 5 reads nothing more", "2\n5 rest\nnext\n", kHeapMenuDone,
       " rest\nnext\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Session session = RunSession(c.typed);
    EXPECT_EQ(c.status, session.status);
    EXPECT_EQ(c.unread, session.unread);
  }
}

// An output buffer that shows what was written only when it is flushed, as
// a console behind a buffered stream does.
class ScreenBuf : public std::streambuf {
 public:
  ScreenBuf() { setp(buffer_, buffer_ + sizeof buffer_); }
  const std::string& screen() const { return screen_; }

 protected:
  int_type overflow(int_type ch) override {
    Show();
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(ch);
      pbump(1);
    }
    return traits_type::not_eof(ch);
  }
  int sync() override {
    Show();
    return 0;
  }

 private:
  void Show() {
    screen_.append(pbase(), pptr());
    setp(buffer_, buffer_ + sizeof buffer_);
  }

  char buffer_[4096];
  std::string screen_;
};

// An input buffer that hands out one typed line at a time and notes what
// the screen showed each time the reader had to wait for a new line.
class TypistBuf : public std::streambuf {
 public:
  TypistBuf(std::vector<std::string> lines, const ScreenBuf& screen)
      : lines_(std::move(lines)), screen_(screen) {}
  const std::vector<std::string>& seen() const { return seen_; }

 protected:
  int_type underflow() override {
    if (next_ == lines_.size()) return traits_type::eof();
    seen_.push_back(screen_.screen());
    current_ = lines_[next_++];
    setg(current_.data(), current_.data(), current_.data() + current_.size());
    return traits_type::to_int_type(current_[0]);
  }

 private:
  std::vector<std::string> lines_;
  const ScreenBuf& screen_;
  std::size_t next_ = 0;
  std::string current_;
  std::vector<std::string> seen_;
};

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Every flush is checked before the next read: once the output fails, the
// run writes nothing more there, says so on standard error, reads no
// further answer (no wait either) and fails. The worked run's flushes: 1
// to 3 the greeting's lines, 4 the size prompt, 5 the announcement, 6 and
// 7 the menu block, 8 the element prompt, 9 the success line with the next
// menu's first line end, and so on; 14 carries the line of choice 3.
TEST(RunHeapMenuTest, AnOutputThatFailsEndsTheRunWithItsMessage) {
  const char* const kWorked = "2\n2\n5\n2\n9\n3\n4\n1\n5\n";
  const struct {
    const char* name;
    const char* typed;
    int fail_at;
    const char* unread;
  } cases[] = {
      {"the greeting", kWorked, 1, kWorked},
      {"the size prompt", kWorked, 4, kWorked},
      {"the announcement", kWorked, 5,
       "\n2\n5\n2\n9\n3\n4\n1\n5\n"},
      {"the menu", kWorked, 7,
       "\n2\n5\n2\n9\n3\n4\n1\n5\n"},
      {"the element prompt", kWorked, 8,
       "\n5\n2\n9\n3\n4\n1\n5\n"},
      {"the removed element's line", kWorked, 14,
       "\n4\n1\n5\n"},
      {"the last menu, before the exit is typed", "1\n5\n", 7, "\n5\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::istringstream in(c.typed);
    FailingOutput output(c.fail_at);
    std::ostream out(&output);
    std::ostringstream err;
    EXPECT_EQ(kHeapMenuFailed, RunHeapMenu(in, out, err));
    EXPECT_EQ("Hiba! A kimenet nem irhato.\n", err.str());
    EXPECT_EQ(c.unread, Unread(in)) << "read after the failure";
    EXPECT_EQ(0u, output.offered_after_failure()) << "wrote after the failure";
    // What was written is the start of the whole run's output.
    std::istringstream again(c.typed);
    std::ostringstream whole;
    std::ostringstream whole_err;
    RunHeapMenu(again, whole, whole_err);
    EXPECT_LT(output.written().size(), whole.str().size());
    EXPECT_EQ(0u, whole.str().rfind(output.written(), 0));
  }
}

// A read that fails, wherever the dialogue reads, ends the run with its own
// message and status 1, after whatever message the run had to give; a
// failure after the last answer the run needs is never seen.
TEST(RunHeapMenuTest, AReadThatFailsEndsTheRunWithItsMessage) {
  constexpr char kFailed[] = "Hiba! A bemenet nem olvashato.\n";
  const struct {
    const char* name;
    const char* typed;  // what is read before the failure
    std::string err;
    int status;
  } cases[] = {
      {"at the size", "", kFailed, kHeapMenuFailed},
      {"inside the size's digits", "12", kFailed, kHeapMenuFailed},
      {"at the first choice", "2\n", kFailed, kHeapMenuFailed},
      {"at a later choice", "2\n1\n", kFailed, kHeapMenuFailed},
      {"at an element", "2\n2\n", kFailed, kHeapMenuFailed},
      {"inside an element's digits", "2\n2\n-7", kFailed, kHeapMenuFailed},
      {"at the wait after a queue error", "0\n",
       std::string("Hiba! Ervenytelen meret. \n") + kFailed, kHeapMenuFailed},
      {"in the rest of the line after the wait", "1\n3\n x",
       std::string("Hiba! A sorban nincs elem.. \n") + kFailed,
       kHeapMenuFailed},
      {"at the wait after an invalid choice", "2\n9\n",
       std::string("Hiba! Nincs ilyen lehetoseg.. \n") + kFailed,
       kHeapMenuFailed},
      {"after the exit's line end", "2\n5\n", "", kHeapMenuDone},
      {"after the line the wait drops", "0\nx\n", "Hiba! Ervenytelen meret. \n",
       kHeapMenuDone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FailingInput input(c.typed);
    std::istream in(&input);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(c.status, RunHeapMenu(in, out, err));
    EXPECT_EQ(c.err, err.str());
  }
}

// A queue error's wait reads nothing once the output has failed: the
// failure is told after the error's own message, and the status is 1.
TEST(ReportQueueErrorTest, AFailedOutputIsToldInsteadOfTheWait) {
  FailingOutput output(1);
  std::ostream out(&output);
  out << "A(z) 1 elemhelyu sor elkeszult!" << std::flush;
  ASSERT_TRUE(out.bad());
  std::istringstream in("x rest\n");
  in.tie(&out);
  std::ostringstream err;
  EXPECT_EQ(kHeapMenuFailed, ReportQueueError(PriorityQueue::Full, in, err));
  EXPECT_EQ("Hiba! A sor megtelt.. \nHiba! A kimenet nem irhato.\n",
            err.str());
  EXPECT_EQ("x rest\n", Unread(in));
}

// Prompts end without a line end, so only the tie between the input and
// the output puts them on the screen before the answer is read.
TEST(RunHeapMenuTest, EveryPromptIsOnTheScreenBeforeItsAnswerIsRead) {
  ScreenBuf screen;
  TypistBuf typist({"2\n", "2\n", "-5\n", "5\n"}, screen);
  std::istream in(&typist);
  std::ostream out(&screen);
  std::ostringstream err;
  EXPECT_EQ(kHeapMenuDone, RunHeapMenu(in, out, err));
  const char* const prompts[] = {
      "Kerem a sor elemeinek szamat: ",
      kMenuBlock,
      "Kerem az elhelyezendo elemet: ",
      kMenuBlock,
  };
  ASSERT_EQ(std::size(prompts), typist.seen().size());
  for (std::size_t i = 0; i < std::size(prompts); ++i) {
    SCOPED_TRACE("answer " + std::to_string(i + 1));
    EXPECT_TRUE(EndsWith(typist.seen()[i], prompts[i])) << "screen:\n"
                                                        << typist.seen()[i];
  }
  EXPECT_EQ(nullptr, in.tie()) << "the run must give the old tie back";
}

#if HEAPMENU_CAN_LIMIT_MEMORY
// The child lowers its address-space limit to 1 GiB, below the slot array
// of `places`, and runs a session that asks for it.
void RunWithoutMemoryForTheSlots(std::uint32_t places) {
  rlimit limit{};
  getrlimit(RLIMIT_AS, &limit);
  const rlim_t cap = rlim_t{1} << 30;
  if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > cap) {
    limit.rlim_cur = cap;
    setrlimit(RLIMIT_AS, &limit);
  }
  std::istringstream in(std::to_string(places) + "\n x rest\n");
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunHeapMenu(in, out, err);
  std::cerr << err.str() << "unread=" << Unread(in);
  // Anything on the output past the size prompt shows up as status 99.
  std::exit(out.str() == kGreeting ? status : 99);
}
#endif

TEST(RunHeapMenuDeathTest, SlotsThatCannotBeAllocatedAreReportedNotAborted) {
#if !HEAPMENU_CAN_LIMIT_MEMORY
  GTEST_SKIP() << "needs POSIX address-space limits, death tests and a "
                  "build without sanitizers";
#else
  EXPECT_EXIT(RunWithoutMemoryForTheSlots(PriorityQueue::kMaxCapacity),
              ::testing::ExitedWithCode(kHeapMenuFailed),
              "Hiba! Nincs eleg memoria\\.\\. \nunread= rest\n");
#endif
}

// 1,073,741,823 places need 4 GiB of slots, one byte more than the largest
// 32-bit size_t: there the size is refused before anything is allocated.
// With a wider size_t it is a size like any other, so a child whose address
// space cannot hold the slots reports the allocation instead.
TEST(RunHeapMenuDeathTest, SizeAboveThe32BitLargestDependsOnTheSizeType) {
  constexpr std::uint32_t kPlaces = 1073741823;
  if (sizeof(std::size_t) == 4) {
    std::istringstream in(std::to_string(kPlaces) + "\n x rest\nnext\n");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(kHeapMenuDone, RunHeapMenu(in, out, err));
    EXPECT_EQ(kGreeting, out.str());
    EXPECT_EQ("Hiba! Ervenytelen meret. \n", err.str());
    EXPECT_EQ("next\n", Unread(in));
    return;
  }
#if !HEAPMENU_CAN_LIMIT_MEMORY
  GTEST_SKIP() << "with a size_t of more than 32 bits the slots are "
                  "allocated; limiting that needs POSIX address-space "
                  "limits, death tests and a build without sanitizers";
#else
  EXPECT_EXIT(RunWithoutMemoryForTheSlots(kPlaces),
              ::testing::ExitedWithCode(kHeapMenuFailed),
              "Hiba! Nincs eleg memoria\\.\\. \nunread= rest\n");
#endif
}

}  // namespace
