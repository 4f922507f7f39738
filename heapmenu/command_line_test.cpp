// heapmenu's command line: no argument runs the dialogue; --help, -h (and
// /? on Windows) and --version are answered; every other argument is
// refused on one line of standard error, without a wait.
#include "command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Action = HeapMenuCommandLine::Action;
using Fault = HeapMenuCommandLine::Fault;

// The outcome of one parse, compared field by field with HeapMenuCommandLine. The argument alone
// can't tell a refusal from a run: {""} is refused with an empty argument, while {} runs with an
// empty one, so action and fault must be checked too.
struct Expected {
  Action action;
  Fault fault;
  std::string argument;
};

Expected RunsTheDialogue() { return {Action::kRun, Fault::kNone, ""}; }
Expected Help() { return {Action::kHelp, Fault::kNone, ""}; }
Expected Version() { return {Action::kVersion, Fault::kNone, ""}; }
// Expected for an argument that starts with '-' while options are still being read; a lone "-"
// counts as one.
Expected UnknownOption(const std::string& argument) {
  return {Action::kUsageError, Fault::kUnknownOption, argument};
}
// The refusal of an argument given to a program that takes none, not the case of an empty command
// line. After `--` even "--help" ends up here, because the leading dash no longer marks an option.
Expected NoArgument(const std::string& argument) {
  return {Action::kUsageError, Fault::kArgument, argument};
}

TEST(HeapMenuCommandLineTest, ReadsArgumentsFromLeftToRight) {
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    // Set in every row, so the Windows and POSIX readings of "/?" are both tested on whatever
    // platform runs the test.
    OptionStyle style;
    Expected expected;
  } cases[] = {
      {"no argument", {}, OptionStyle::kPosix, RunsTheDialogue()},
      {"-- alone", {"--"}, OptionStyle::kPosix, RunsTheDialogue()},
      {"--help", {"--help"}, OptionStyle::kPosix, Help()},
      {"-h", {"-h"}, OptionStyle::kPosix, Help()},
      {"--version", {"--version"}, OptionStyle::kPosix, Version()},
      {"version before help",
       {"--version", "-h"},
       OptionStyle::kPosix,
       Version()},
      {"help before an argument", {"--help", "x"}, OptionStyle::kPosix, Help()},
      {"an argument", {"x"}, OptionStyle::kPosix, NoArgument("x")},
      {"an argument before help",
       {"x", "--help"},
       OptionStyle::kPosix,
       NoArgument("x")},
      {"a number", {"5"}, OptionStyle::kPosix, NoArgument("5")},
      {"an empty argument", {""}, OptionStyle::kPosix, NoArgument("")},
      {"an unknown option",
       {"--bogus"},
       OptionStyle::kPosix,
       UnknownOption("--bogus")},
      {"a dash alone", {"-"}, OptionStyle::kPosix, UnknownOption("-")},
      {"--help after --",
       {"--", "--help"},
       OptionStyle::kPosix,
       NoArgument("--help")},
      {"/? is an argument", {"/?"}, OptionStyle::kPosix, NoArgument("/?")},
      {"/? on Windows", {"/?"}, OptionStyle::kWindows, Help()},
      {"/? after -- on Windows",
       {"--", "/?"},
       OptionStyle::kWindows,
       NoArgument("/?")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const HeapMenuCommandLine got = ReadHeapMenuArguments(c.arguments, c.style);
    EXPECT_EQ(c.expected.action, got.action);
    EXPECT_EQ(c.expected.fault, got.fault);
    EXPECT_EQ(c.expected.argument, got.argument);
  }
}

TEST(HeapMenuCommandLineTest, AnswersOnTheRightStreamWithTheRightStatus) {
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string out_starts_with;
    // Compared whole. Control characters in the quoted argument must come out as '?': the tab in
    // "-x\ty" gives "-x?y", the two bytes C2 9B are one UTF-8 character and give a single '?', and
    // a stray 9B byte gives one as well. The literals are split before "2J" because the hex escape
    // would otherwise take in the 2.
    std::string err;
  } cases[] = {
      {{"--help"}, 0, "Hasznalat: heapmenu\n", ""},
      {{"--version"}, 0, "heapmenu ", ""},
      {{}, 0, "", ""},
      {{"x"},
       kHeapMenuUsageError,
       "",
       "heapmenu: nem var argumentumot: 'x'. "
       "A hasznalatot a heapmenu --help irja le.\n"},
      {{"--", "--help"},
       kHeapMenuUsageError,
       "",
       "heapmenu: nem var argumentumot: '--help'. "
       "A hasznalatot a heapmenu --help irja le.\n"},
      {{"-x\ty"},
       kHeapMenuUsageError,
       "",
       "heapmenu: ismeretlen kapcsolo: '-x?y'. "
       "A hasznalatot a heapmenu --help irja le.\n"},
      {{"-\xC2\x9B" "2J"},
       kHeapMenuUsageError,
       "",
       "heapmenu: ismeretlen kapcsolo: '-?2J'. "
       "A hasznalatot a heapmenu --help irja le.\n"},
      {{"\x9B" "2J"},
       kHeapMenuUsageError,
       "",
       "heapmenu: nem var argumentumot: '?2J'. "
       "A hasznalatot a heapmenu --help irja le.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err.empty() ? c.out_starts_with : c.err);
    const HeapMenuCommandLine command =
        ReadHeapMenuArguments(c.arguments, OptionStyle::kPosix);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(c.status, AnswerHeapMenuCommandLine(command, out, err));
    // With a start position of 0, rfind can match only at the beginning: it returns 0 when the
    // output starts with the prefix and npos otherwise.
    EXPECT_EQ(0u, out.str().rfind(c.out_starts_with, 0)) << out.str();
    // back() on an empty string is undefined, and a run or a refusal may leave this stream empty.
    if (!out.str().empty()) {
      EXPECT_EQ('\n', out.str().back());
    }
    EXPECT_EQ(c.err, err.str());
  }
}

}  // namespace
