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

TEST(HeapMenuCommandLineTest, ReadsArgumentsFromLeftToRight) {
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    OptionStyle style;
    Action action;
    Fault fault;
    std::string argument;
  } cases[] = {
      {"no argument", {}, OptionStyle::kPosix, Action::kRun, Fault::kNone, ""},
      {"-- alone", {"--"}, OptionStyle::kPosix, Action::kRun, Fault::kNone, ""},
      {"--help", {"--help"}, OptionStyle::kPosix, Action::kHelp, Fault::kNone,
       ""},
      {"-h", {"-h"}, OptionStyle::kPosix, Action::kHelp, Fault::kNone, ""},
      {"--version", {"--version"}, OptionStyle::kPosix, Action::kVersion,
       Fault::kNone, ""},
      {"version before help", {"--version", "-h"}, OptionStyle::kPosix,
       Action::kVersion, Fault::kNone, ""},
      {"help before an argument", {"--help", "x"}, OptionStyle::kPosix,
       Action::kHelp, Fault::kNone, ""},
      {"an argument", {"x"}, OptionStyle::kPosix, Action::kUsageError,
       Fault::kArgument, "x"},
      {"an argument before help", {"x", "--help"}, OptionStyle::kPosix,
       Action::kUsageError, Fault::kArgument, "x"},
      {"a number", {"5"}, OptionStyle::kPosix, Action::kUsageError,
       Fault::kArgument, "5"},
      {"an empty argument", {""}, OptionStyle::kPosix, Action::kUsageError,
       Fault::kArgument, ""},
      {"an unknown option", {"--bogus"}, OptionStyle::kPosix,
       Action::kUsageError, Fault::kUnknownOption, "--bogus"},
      {"a dash alone", {"-"}, OptionStyle::kPosix, Action::kUsageError,
       Fault::kUnknownOption, "-"},
      {"--help after --", {"--", "--help"}, OptionStyle::kPosix,
       Action::kUsageError, Fault::kArgument, "--help"},
      {"/? is an argument", {"/?"}, OptionStyle::kPosix, Action::kUsageError,
       Fault::kArgument, "/?"},
      {"/? on Windows", {"/?"}, OptionStyle::kWindows, Action::kHelp,
       Fault::kNone, ""},
      {"/? after -- on Windows", {"--", "/?"}, OptionStyle::kWindows,
       Action::kUsageError, Fault::kArgument, "/?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const HeapMenuCommandLine got = ReadHeapMenuArguments(c.arguments, c.style);
    EXPECT_EQ(c.action, got.action);
    EXPECT_EQ(c.fault, got.fault);
    EXPECT_EQ(c.argument, got.argument);
  }
}

TEST(HeapMenuCommandLineTest, AnswersOnTheRightStreamWithTheRightStatus) {
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string out_starts_with;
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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err.empty() ? c.out_starts_with : c.err);
    const HeapMenuCommandLine command =
        ReadHeapMenuArguments(c.arguments, OptionStyle::kPosix);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(c.status, AnswerHeapMenuCommandLine(command, out, err));
    EXPECT_EQ(0u, out.str().rfind(c.out_starts_with, 0)) << out.str();
    if (!out.str().empty()) {
      EXPECT_EQ('\n', out.str().back());
    }
    EXPECT_EQ(c.err, err.str());
  }
}

}  // namespace
