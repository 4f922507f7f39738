// pickfill's command line: which arguments run the selection over which
// file, which ask for help or the version, and which are refused; what
// each answer writes and reads; and that a folder is no list file.
#include "command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Action = PickfillCommandLine::Action;
using Fault = PickfillCommandLine::Fault;

// What one table row expects. Only the fields that the action gives a meaning to are compared, so
// the helpers below fill the others with an empty name or kNone.
struct Expected {
  Action action;
  std::string file;      // kRun
  Fault fault;           // kUsageError
  std::string argument;  // kUsageError
};

Expected RunsOver(const std::string& file) {
  return {Action::kRun, file, Fault::kNone, ""};
}
Expected Help() { return {Action::kHelp, "", Fault::kNone, ""}; }
Expected Version() { return {Action::kVersion, "", Fault::kNone, ""}; }
Expected UnknownOption(const std::string& argument) {
  return {Action::kUsageError, "", Fault::kUnknownOption, argument};
}
Expected SecondFile(const std::string& argument) {
  return {Action::kUsageError, "", Fault::kSecondFile, argument};
}

// Parses and compares field by field, skipping fields the action does not use. For {"junius.txt",
// "--help"} the expected file is "", but it is not checked, so whatever the parser keeps there
// after meeting a file name is free to change.
void ExpectReads(const std::vector<std::string>& arguments, OptionStyle style,
                 const Expected& expected) {
  const PickfillCommandLine got = ReadPickfillArguments(arguments, style);
  EXPECT_EQ(expected.action, got.action);
  if (expected.action == Action::kRun) {
    EXPECT_EQ(expected.file, got.file);
  }
  if (expected.action == Action::kUsageError) {
    EXPECT_EQ(expected.fault, got.fault);
    EXPECT_EQ(expected.argument, got.argument);
  }
}

// The default name is spelled out in the first row instead of taken from kDefaultListFile, so
// changing that constant fails here. Rows with the same words in another order show that the
// earlier argument decides: "-h" then "--bogus" is help, "--bogus" then "--help" is an error. A
// "--" ends the options but does not restart the count of files, so "a.txt", "--", "b.txt" is
// still refused.
TEST(PickfillCommandLineTest, ReadsArgumentsFromLeftToRight) {
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    Expected expected;
  } cases[] = {
      {"no argument", {}, RunsOver("3.txt")},
      {"a file", {"junius.txt"}, RunsOver("junius.txt")},
      {"a path with blanks",
       {"Listak/julius lista.txt"},
       RunsOver("Listak/julius lista.txt")},
      {"an empty name", {""}, RunsOver("")},
      {"--help", {"--help"}, Help()},
      {"-h", {"-h"}, Help()},
      {"--version", {"--version"}, Version()},
      {"help after a file", {"junius.txt", "--help"}, Help()},
      {"the first of help and version", {"--version", "--help"}, Version()},
      {"help before a wrong option", {"-h", "--bogus"}, Help()},
      {"help before a second file", {"a.txt", "-h", "b.txt"}, Help()},
      {"an unknown option", {"--bogus"}, UnknownOption("--bogus")},
      {"a wrong option before help",
       {"--bogus", "--help"},
       UnknownOption("--bogus")},
      {"a dash alone", {"-"}, UnknownOption("-")},
      {"three dashes", {"---"}, UnknownOption("---")},
      {"a longer --help", {"--helpme"}, UnknownOption("--helpme")},
      {"one dash before help", {"-help"}, UnknownOption("-help")},
      {"capitals", {"--HELP"}, UnknownOption("--HELP")},
      {"an unknown option after a file", {"a.txt", "-x"}, UnknownOption("-x")},
      {"two files", {"a.txt", "b.txt"}, SecondFile("b.txt")},
      {"two files before help",
       {"a.txt", "b.txt", "--help"},
       SecondFile("b.txt")},
      {"an empty second name", {"a.txt", ""}, SecondFile("")},
      {"-- before a dash name", {"--", "-lista.txt"}, RunsOver("-lista.txt")},
      {"-- before --help", {"--", "--help"}, RunsOver("--help")},
      {"-- before --", {"--", "--"}, RunsOver("--")},
      {"-- after the file", {"a.txt", "--"}, RunsOver("a.txt")},
      {"-- then two files", {"--", "a.txt", "-b.txt"}, SecondFile("-b.txt")},
      {"a file, --, a second", {"a.txt", "--", "b.txt"}, SecondFile("b.txt")},
      {"/? is a name", {"/?"}, RunsOver("/?")},
      {"a slash path", {"/tmp/lista.txt"}, RunsOver("/tmp/lista.txt")},
  };
  for (const auto& c : cases) {
    // Names the row in a failure message. The EXPECT checks do not stop the test, so the rows
    // after a failing one still run.
    SCOPED_TRACE(c.name);
    ExpectReads(c.arguments, OptionStyle::kPosix, c.expected);
  }
}

// The style is passed in rather than taken from the platform, so these rows run everywhere. Only
// the exact word "/?" asks for help; "/h" stays a file name, and "--" turns even "/?" into one.
TEST(PickfillCommandLineTest, WindowsTakesSlashQuestionMarkForHelp) {
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    Expected expected;
  } cases[] = {
      {"/?", {"/?"}, Help()},
      {"/? after a file", {"a.txt", "/?"}, Help()},
      {"/? after --", {"--", "/?"}, RunsOver("/?")},
      {"/? after a second file", {"a.txt", "b.txt", "/?"}, SecondFile("b.txt")},
      {"other slash words are names", {"/h"}, RunsOver("/h")},
      {"a drive path",
       {"C:\\Listak\\junius.txt"},
       RunsOver("C:\\Listak\\junius.txt")},
      {"-? is no option", {"-?"}, UnknownOption("-?")},
      {"--help as everywhere", {"--help"}, Help()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectReads(c.arguments, OptionStyle::kWindows, c.expected);
  }
}

// Everything an answer can be seen to do. The input left over shows how much of it was read.
struct Answer {
  int status;
  std::string out;
  std::string err;
  std::string rest_of_input;
};

// Parses the arguments and answers them over string streams. The style is fixed to kPosix, so
// `wait` is the only part that varies by platform here, and the caller chooses it.
Answer AnswerOf(const std::vector<std::string>& arguments,
                UsageErrorWait wait) {
  const PickfillCommandLine command =
      ReadPickfillArguments(arguments, OptionStyle::kPosix);
  // The blanks and the newline before the x tell two kinds of reading apart: one that skips white
  // space takes the x and leaves " rest", while one that takes the very next character would leave
  // "\n x rest".
  std::istringstream in(" \n x rest");
  std::ostringstream out;
  std::ostringstream err;
  Answer answer;
  answer.status = AnswerPickfillCommandLine(command, in, out, err, wait);
  answer.out = out.str();
  answer.err = err.str();
  // The input holds no null character, so this takes all that is left, newline included. The
  // default delimiter would stop at the first newline.
  std::getline(in, answer.rest_of_input, '\0');
  return answer;
}

TEST(PickfillCommandLineTest, UsageErrorsNameTheArgumentOnOneLine) {
  // Control characters must come out as '?', so that the message stays on one line and sends no
  // terminal sequence. The two bytes C2 9B are one UTF-8 control character and give one '?', a
  // lone 9B is not valid UTF-8 and gives one too, while the two bytes of a letter, C3 B6, pass
  // unchanged. The literals are split after \x9B because the hex escape would otherwise take in
  // the 2 that follows.
  const struct {
    std::vector<std::string> arguments;
    std::string line;
  } cases[] = {
      {{"--bogus"},
       "pickfill: ismeretlen kapcsolo: '--bogus'. "
       "A hasznalatot a pickfill --help irja le.\n"},
      {{"a.txt", "b.txt"},
       "pickfill: csak egy file adhato meg, ez mar a masodik: 'b.txt'. "
       "A hasznalatot a pickfill --help irja le.\n"},
      {{"a.txt", "k\xC3\xB6rte\nlista.txt"},
       "pickfill: csak egy file adhato meg, ez mar a masodik: "
       "'k\xC3\xB6rte?lista.txt'. A hasznalatot a pickfill --help irja le.\n"},
      {{"-\x1B[2J"},
       "pickfill: ismeretlen kapcsolo: '-?[2J'. "
       "A hasznalatot a pickfill --help irja le.\n"},
      {{"-\xC2\x9B" "2J"},
       "pickfill: ismeretlen kapcsolo: '-?2J'. "
       "A hasznalatot a pickfill --help irja le.\n"},
      {{"a.txt", "\x9B" "2J.txt"},
       "pickfill: csak egy file adhato meg, ez mar a masodik: '?2J.txt'. "
       "A hasznalatot a pickfill --help irja le.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const Answer answer = AnswerOf(c.arguments, UsageErrorWait::kNone);
    EXPECT_EQ(kPickfillUsageError, answer.status);
    EXPECT_EQ("", answer.out);
    EXPECT_EQ(c.line, answer.err);
    EXPECT_EQ(" \n x rest", answer.rest_of_input) << "waited";
  }
}

// Passes the wait explicitly, so the Windows behaviour is tested on every platform.
TEST(PickfillCommandLineTest, OnWindowsAUsageErrorWaitsForOneCharacter) {
  const Answer answer =
      AnswerOf({"a.txt", "b.txt"}, UsageErrorWait::kOneCharacter);
  EXPECT_EQ(kPickfillUsageError, answer.status);
  EXPECT_NE("", answer.err);
  EXPECT_EQ(" rest", answer.rest_of_input);
}

TEST(PickfillCommandLineTest, HelpAndVersionGoToStandardOutputAndReadNothing) {
  const struct {
    const char* argument;
    const char* starts_with;
  } cases[] = {
      {"--help", "Hasznalat: pickfill [--] [FILE]\n"},
      {"--version", "pickfill "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    // Both values must give the same result, since the wait applies to usage errors alone.
    for (const UsageErrorWait wait :
         {UsageErrorWait::kNone, UsageErrorWait::kOneCharacter}) {
      const Answer answer = AnswerOf({c.argument}, wait);
      EXPECT_EQ(0, answer.status);
      // With a start position of 0, rfind can match only at the beginning, so this is a prefix
      // test; the text after the prefix may change freely.
      EXPECT_EQ(0u, answer.out.rfind(c.starts_with, 0)) << answer.out;
      EXPECT_EQ('\n', answer.out.back());
      EXPECT_EQ("", answer.err);
      EXPECT_EQ(" \n x rest", answer.rest_of_input);
    }
  }
}

// The status 0 is the same as after help, so a caller has to look at the action, not the status,
// to know that a run is wanted.
TEST(PickfillCommandLineTest, ARunIsNotAnswered) {
  const Answer answer = AnswerOf({"junius.txt"}, UsageErrorWait::kOneCharacter);
  EXPECT_EQ(0, answer.status);
  EXPECT_EQ("", answer.out);
  EXPECT_EQ("", answer.err);
  EXPECT_EQ(" \n x rest", answer.rest_of_input);
}

// A fresh folder with a list file and a folder in it, removed afterwards.
class ListFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() /
            ("pickfill-list-test-" + std::to_string(seed()));
    // Creates the outer folder and "lists" in one call, so it must come before the file is
    // written.
    std::filesystem::create_directories(path_ / "lists");
    // The temporary stream closes at the end of the statement, so the contents are written before
    // a test opens the file.
    std::ofstream(path_ / "junius.txt", std::ios::binary) << "0 5\n";
  }
  void TearDown() override {
    std::error_code ignored;
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // fail the test.
    std::filesystem::remove_all(path_, ignored);
  }
  // Gives the name in UTF-8, as OpenListFile takes it. An empty `relative` adds only a trailing
  // separator, which still names the folder.
  std::string Name(const char* relative) const {
    return (path_ / relative).u8string();
  }

 private:
  std::filesystem::path path_;
};

// On some platforms a plain open of a folder succeeds and only reading from it fails, so the
// folder rows check the opening itself.
TEST_F(ListFolder, AFolderIsNoListFile) {
  const struct {
    const char* name;
    bool opens;
  } cases[] = {
      {"junius.txt", true},
      {"lists", false},
      {"", false},  // the folder itself
      {"julius.txt", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new stream for each row, so no failed state carries over from the row before.
    std::ifstream file;
    OpenListFile(file, Name(c.name));
    EXPECT_EQ(c.opens, file.is_open());
    // Checked besides is_open because a stream that was never opened is closed but not failed; a
    // caller that tests the stream relies on the failed state.
    EXPECT_EQ(!c.opens, file.fail());
  }
}

}  // namespace
