// How an argument is shown in a message: on one line, with no control
// character reaching the terminal, and every other byte as given.
#include "program_arguments.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ShownArgumentTest, ControlCharactersBecomeQuestionMarks) {
  const struct {
    std::string argument;
    std::string shown;
  } cases[] = {
      {"--bogus", "--bogus"},
      {"", ""},
      {"k\xC3\xB6rte lista.txt", "k\xC3\xB6rte lista.txt"},
      {"C:\\Lists\\junius.txt", "C:\\Lists\\junius.txt"},
      {"a\nb\rc\td", "a?b?c?d"},
      {std::string("\0\x1B[2J\x7F~", 7), "??[2J?~"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(c.shown, ShownArgument(c.argument));
  }
}

}  // namespace
