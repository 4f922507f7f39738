// In-process tests of the selection run: the failure paths and their wait,
// an output that fails part way, and the whole run compared with the
// literal version on random files. The byte-exact reports of the
// documented runs live in the golden cases.
#include "selection.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "failing_input.h"
#include "failing_output.h"
#include "near_misses.h"
#include "reference.h"

// Under AddressSanitizer an allocation that fails ends the process instead
// of throwing std::bad_alloc, so the run that needs the exception is left
// out there; the native build runs it.
#if defined(__SANITIZE_ADDRESS__)
#define PICKFILL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PICKFILL_SANITIZED 1
#endif
#endif

namespace {

struct Outcome {
  int status;
  std::string out;
  std::string err;
  std::string rest_of_input;
};

// Runs the selection over `file` with `typed` as standard input.
Outcome RunOn(std::istream& file, const std::string& typed,
              const NamesPageHook& names_page = {}) {
  std::istringstream in(typed);
  std::ostringstream out;
  std::ostringstream err;
  Outcome outcome;
  outcome.status = RunSelection(file, in, out, err, names_page);
  outcome.out = out.str();
  outcome.err = err.str();
  std::getline(in, outcome.rest_of_input, '\0');
  return outcome;
}

// Runs the selection over `file_text` (or over a file that could not be
// opened) with `typed` as standard input.
Outcome RunOver(const std::string& file_text, const std::string& typed,
            bool file_opened = true) {
  std::istringstream file(file_text);
  if (!file_opened) file.setstate(std::ios::failbit);
  return RunOn(file, typed);
}

// The sizes of the pieces a list is read in: a byte, a few, all at once.
const std::size_t kPieces[] = {1, 3, 65536};

TEST(SelectionTest, MissingFileReportsAndWaitsForOneCharacter) {
  const Outcome o = RunOver("", " \n\t x rest\n", /*file_opened=*/false);
  EXPECT_EQ(kSelectionFailed, o.status);
  EXPECT_EQ("A megadott file-t nem talalom!\n", o.out);
  EXPECT_EQ(" rest\n", o.rest_of_input);
}

TEST(SelectionTest, MissingFileWithNoInputDoesNotWait) {
  const Outcome o = RunOver("", "", /*file_opened=*/false);
  EXPECT_EQ(kSelectionFailed, o.status);
  EXPECT_EQ("A megadott file-t nem talalom!\n", o.out);
}

TEST(SelectionTest, UnusableHeaderReportsAndWaits) {
  using namespace std::string_literals;  // files that hold NUL bytes
  const struct {
    const char* name;
    std::string file;
  } cases[] = {
      {"empty file", ""},
      {"blank file", " \n\t\n"},
      {"count missing its capacity", "3"},
      {"count not a number", "x 10 A 1"},
      {"capacity not a number", "1 x A 1"},
      {"count beyond 32 bits", "2147483648 10 A 1"},
      {"capacity beyond 32 bits", "1 -2147483649 A 1"},
      {"negative count", "-1 10 A 1"},
#if !PICKFILL_SANITIZED
      {"count too large for memory", "2147483647 10 A 1"},
#endif
      // Only one UTF-8 byte-order mark, at the very start, is skipped.
      {"a byte-order mark and nothing else", "\xEF\xBB\xBF"},
      {"two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF" "1 5 A 3"},
      {"a byte-order mark after a blank", " \xEF\xBB\xBF" "1 5 A 3"},
      {"the mark's first two bytes", "\xEF\xBB" "1 5 A 3"},
      {"the mark's first byte", "\xEF" "1 5 A 3"},
      // Three bytes are read either way: only their values tell.
      {"the mark's first two bytes, then another", "\xEF\xBB\xBE" "1 10\nA 3"},
      {"UTF-16, little-endian, with its mark",
       "\xFF\xFE" "1\0 \0" "5\0\n\0" "A\0 \0" "3\0\n\0"s},
      {"UTF-16, big-endian, with its mark",
       "\xFE\xFF" "\0" "1\0 \0" "5\0\n\0" "A\0 \0" "3\0\n"s},
      {"UTF-16 without a mark", "1\0 \0" "5\0\n\0" "A\0 \0" "3\0\n\0"s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome o = RunOver(c.file, "yz");
    EXPECT_EQ(kSelectionFailed, o.status);
    EXPECT_EQ("A megadott file-t nem tudom feldolgozni!\n", o.out);
    EXPECT_EQ("z", o.rest_of_input);
  }
}

// A list whose reading fails (the system's read fails: a disk or a network
// file system breaking off) cannot be used, wherever it fails: what was
// read may have been cut short, and no report is made of what is unknown.
// Pairs cut short are not a list with fewer pairs than declared.
TEST(SelectionTest, AListWhoseReadingFailsCannotBeUsed) {
  const struct {
    const char* name;
    const char* read;  // what is read before the failure
  } cases[] = {
      {"at the first byte", ""},
      {"after a byte-order mark", "\xEF\xBB\xBF"},
      {"inside the count", "2"},
      {"inside the capacity", "2 1"},
      {"before the first pair", "2 10\n"},
      {"between two pairs", "2 10\nA 3\n"},
      {"inside a name", "2 10\nA 3\nB"},
      {"between a name and its weight", "2 10\nA 3\nB "},
      {"inside the last weight", "2 10\nA 3\nB 4"},
  };
  for (const auto& c : cases) {
    for (std::size_t piece : kPieces) {
      SCOPED_TRACE(std::string(c.name) + ", read " + std::to_string(piece) +
                   " bytes at a time");
      FailingInput source(c.read, piece);
      std::istream file(&source);
      const Outcome o = RunOn(file, "yz");
      EXPECT_EQ(kSelectionFailed, o.status);
      EXPECT_EQ("A megadott file-t nem tudom feldolgozni!\n", o.out);
      EXPECT_EQ("", o.err);
      EXPECT_EQ("z", o.rest_of_input);
      EXPECT_EQ(1, source.failures());
    }
  }
}

// The run reads what the declared pairs take and no more, in whatever
// pieces the file gives (as a pipe gives what its writer has written):
// a read past them would wait on a pipe whose writer has more to say, or
// fail on a file whose end cannot be read.
TEST(SelectionTest, TheDeclaredPairsAreReadAndNoMore) {
  const struct {
    const char* name;
    const char* read;
    const char* report;
  } cases[] = {
      {"an empty list", "0 5\n", "\n\n\n0"},
      {"one pair", "1 5\nA 1\n", "Feldolgozva 5\n\n\nA 1\n\n1"},
      {"pairs on one line", "2 5 A 1 B 3 ", "Feldolgozva 5\nFeldolgozva 5\n"
                                            "\n\nB 3\nA 1\n\n4"},
  };
  for (const auto& c : cases) {
    for (std::size_t piece : kPieces) {
      SCOPED_TRACE(std::string(c.name) + ", read " + std::to_string(piece) +
                   " bytes at a time");
      FailingInput source(c.read, piece);
      std::istream file(&source);
      const Outcome o = RunOn(file, "");
      EXPECT_EQ(kSelectionDone, o.status);
      EXPECT_EQ(c.report, o.out);
      EXPECT_EQ(0, source.failures()) << "read past the declared pairs";
    }
  }
}

#ifndef _WIN32
// A list from a pipe whose writer stays open once the declared pairs are
// written: the run reports them and ends while the writer is still there.
// A run that waits for a full block or for the writer's end returns only
// when the writer leaves, a minute later, and the test tells so.
TEST(SelectionTest, AListFromAPipeIsReportedWhileItsWriterStaysOpen) {
  int ends[2];
  ASSERT_EQ(0, pipe(ends));
  const pid_t writer = fork();
  ASSERT_NE(-1, writer);
  if (writer == 0) {
    static const char kList[] = "1 5\nA 1\n";
    close(ends[0]);
    const bool written =
        write(ends[1], kList, sizeof kList - 1) == sizeof kList - 1;
    sleep(60);
    _exit(written ? 0 : 1);
  }
  close(ends[1]);
  std::ifstream file("/dev/fd/" + std::to_string(ends[0]), std::ios::binary);
  close(ends[0]);
  const Outcome o = RunOn(file, "");
  int writer_status = 0;
  EXPECT_EQ(0, waitpid(writer, &writer_status, WNOHANG))
      << "the run waited for the writer to leave";
  kill(writer, SIGKILL);
  waitpid(writer, &writer_status, 0);
  EXPECT_EQ(kSelectionDone, o.status);
  EXPECT_EQ("Feldolgozva 5\n\n\nA 1\n\n1", o.out);
}
#endif

// A console shows the names in the code page they were written in: the
// run tells it, from the names it has read, before the report is written.
TEST(SelectionTest, TheNamesReadDecideTheirCodePage) {
  using platform::CodePage;
  const struct {
    const char* name;
    const char* file;
    CodePage page;
  } cases[] = {
      {"ASCII names", "2 9\nA 1\nB 2\n", CodePage::kUtf8},
      {"UTF-8 names", "1 9\n\xC3\x81rv\xC3\xADzt\xC5\xB1r\xC5\x91 5\n",
       CodePage::kUtf8},
      {"a name in an 8-bit code page", "2 9\nA 1\nGy\xF6mb\xE9r 4\n",
       CodePage::kAnsi},
      {"a UTF-8 letter split by a blank", "2 9\n\xC3 1\n\xA9 2\n",
       CodePage::kAnsi},
      {"other bytes after the declared pairs", "1 9\nA 1\n\xF6 2\n",
       CodePage::kUtf8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::istringstream file(c.file);
    std::istringstream in("");
    std::ostringstream out;
    std::ostringstream err;
    int calls = 0;
    CodePage told = CodePage::kWindows1250;
    std::string written_before;
    EXPECT_EQ(kSelectionDone,
              RunSelection(file, in, out, err, [&](CodePage page) {
                ++calls;
                told = page;
                written_before = out.str();
              }));
    EXPECT_EQ(1, calls);
    EXPECT_EQ(c.page, told);
    EXPECT_EQ("", written_before) << "told after the report began";
  }
}

// A UTF-8 byte-order mark at the very start of the file is skipped: the
// file gives exactly the report it gives without the mark.
TEST(SelectionTest, ByteOrderMarkAtTheStartIsSkipped) {
  const struct {
    const char* name;
    const char* file;
  } cases[] = {
      {"right before the count", "3 10\nC 4\nA 6\nL 2\n"},
      {"before blank lines", "\n \n3 10\nC 4\nA 6\nL 2\n"},
      {"CR LF line ends", "3 10\r\nC 4\r\nA 6\r\nL 2\r\n"},
      {"an empty list", "0 5"},
      {"fewer pairs than declared", "4 9 A 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome plain = RunOver(c.file, "typed");
    const Outcome marked = RunOver(std::string("\xEF\xBB\xBF") + c.file, "typed");
    EXPECT_EQ(kSelectionDone, marked.status);
    EXPECT_EQ(plain.out, marked.out);
    EXPECT_EQ("typed", marked.rest_of_input);
  }
}

TEST(SelectionTest, SuccessfulRunReadsNothingTyped) {
  const Outcome o = RunOver("1 5 A 3", "typed");
  EXPECT_EQ(kSelectionDone, o.status);
  EXPECT_EQ("Feldolgozva 5\n\n\nA 3\n\n3", o.out);
  EXPECT_EQ("", o.err);
  EXPECT_EQ("typed", o.rest_of_input);
}

// Every line of the report and the total are flushed, and every flush is
// checked: once the output fails, the run writes nothing more there, says
// so on standard error, waits for nothing and fails. The worked example's
// report is 16 flushes: 8 list lines, 2 empty lines, 4 picks, 1 empty line
// and the total.
TEST(SelectionTest, AnOutputThatFailsEndsTheRunWithItsMessage) {
  const std::string kWorked = "8 17\nA 4\nL 3\nC 4\nB 6\nR 2\nX 2\nD 5\nH 20\n";
  const std::string kList = "Feldolgozva 17\n";
  const struct {
    const char* name;
    std::string file;  // "" with file_opened false: no file
    bool file_opened;
    int fail_at;
    std::string written;
  } cases[] = {
      {"the first line", kWorked, true, 1, ""},
      {"a middle line of the list", kWorked, true, 5,
       kList + kList + kList + kList},
      {"an empty line", kWorked, true, 10,
       kList + kList + kList + kList + kList + kList + kList + kList + "\n"},
      {"a picked line", kWorked, true, 12,
       kList + kList + kList + kList + kList + kList + kList + kList +
           "\n\nB 6\n"},
      {"the total", kWorked, true, 16,
       kList + kList + kList + kList + kList + kList + kList + kList +
           "\n\nB 6\nD 5\nC 4\nR 2\n\n"},
      {"the total of an empty list", "0 5", true, 4, "\n\n\n"},
      {"the message for a missing file", "", false, 1, ""},
      {"the message for an unusable file", "x", true, 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::istringstream file(c.file);
    if (!c.file_opened) file.setstate(std::ios::failbit);
    std::istringstream in("x typed");
    FailingOutput output(c.fail_at);
    std::ostream out(&output);
    std::ostringstream err;
    EXPECT_EQ(kSelectionFailed, RunSelection(file, in, out, err));
    EXPECT_EQ("Hiba! A kimenet nem irhato.\n", err.str());
    EXPECT_EQ(c.written, output.written());
    EXPECT_EQ(0u, output.offered_after_failure()) << "wrote after the failure";
    std::string rest;
    std::getline(in, rest, '\0');
    EXPECT_EQ("x typed", rest) << "read after the failure";
  }
}

TEST(SelectionTest, SumsBeyond32BitsAreExact) {
  const struct {
    const char* name;
    const char* file;
    const char* expected;
  } cases[] = {
      {"a weight that would wrap past the largest capacity does not fit",
       "2 2147483647 A 2147483647 B 1",
       "Feldolgozva 2147483647\nFeldolgozva 2147483647\n\n\n"
       "A 2147483647\n\n2147483647"},
      {"a total below the 32-bit range is printed exactly",
       "2 -1 A -2147483648 B -2147483648",
       "Feldolgozva -1\nFeldolgozva -1\n\n\n"
       "A -2147483648\nB -2147483648\n\n-4294967296"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome o = RunOver(c.file, "");
    EXPECT_EQ(kSelectionDone, o.status);
    EXPECT_EQ(c.expected, o.out);
  }
}

// Files in which an entry's name decides the report: held back as "L",
// preferred as "C" or "R", skipped as "Feldolgozva". The name stands at
// "%s"; taking it for the key would change which entries are picked, their
// order or the total. Every name one byte away from the key must give the
// literal version's report, which compares names as std::string.
TEST(SelectionTest, NamesOneByteFromAKeyAreOtherNames) {
  const struct {
    const char* key;
    const char* file;  // the name at %s
  } cases[] = {
      {"L", "2 9\n%s 5\nB 4\n"},         // held back behind B, or not
      {"C", "2 4\nA 3\n%s 3\n"},         // ahead of A at equal weight, or not
      {"R", "3 5\nC 9\nA 2\n%s 2\n"},   // ahead of A once no C is left
      {"Feldolgozva", "1 10\n%s 3\n"},  // skipped by the walk, or picked
  };
  for (const auto& c : cases) {
    const std::string file = c.file;
    const std::size_t at = file.find("%s");
    for (const std::string& near : NearMisses(c.key)) {
      const std::string text = file.substr(0, at) + near + file.substr(at + 2);
      SCOPED_TRACE(text);
      const Outcome o = RunOver(text, "");
      EXPECT_EQ(kSelectionDone, o.status);
      EXPECT_EQ(reference::Run(text), o.out);
    }
  }
}

// Random well-formed files, dense in ties and in the four names that carry
// a meaning, compared with the literal version of the run.
TEST(SelectionTest, MatchesTheLiteralVersionOnRandomFiles) {
  static const char* const kNames[] = {"A", "B", "C", "R", "L", "X",
                                       "Feldolgozva", "c"};
  std::mt19937 rng(20261216);
  std::uniform_int_distribution<int> name(0, 7);
  std::uniform_int_distribution<int> weight(-4, 12);
  std::uniform_int_distribution<int> capacity(-5, 40);
  for (int round = 0; round < 2000; ++round) {
    const auto declared = static_cast<unsigned>(rng() % 24);
    const auto pairs =
        declared == 0 ? 0u : static_cast<unsigned>(rng() % (declared + 1));
    std::string file =
        std::to_string(declared) + " " + std::to_string(capacity(rng)) + "\n";
    for (unsigned p = 0; p < pairs; ++p) {
      file += std::string(kNames[name(rng)]) + " " +
              std::to_string(weight(rng)) + "\n";
    }
    SCOPED_TRACE(file);
    const Outcome o = RunOver(file, "");
    ASSERT_EQ(kSelectionDone, o.status);
    ASSERT_EQ(reference::Run(file), o.out);
  }
}

}  // namespace
