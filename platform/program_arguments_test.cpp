// How an argument is shown in a message: on one line, with no control
// character (C0, DEL, C1) reaching the terminal, and every other byte as
// given.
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
      // C1: U+009B (CSI) in UTF-8, and the byte 0x9B alone.
      {"-\xC2\x9B" "2J", "-?2J"},
      {"-\x9B" "2J", "-?2J"},
      {"\xC2\x80\xC2\x9F\xC2\xA0", "??\xC2\xA0"},
      {"\x80\x9F\xA0\xFF", "??\xA0\xFF"},
      // 0x80 to 0x9F inside a character are no control.
      {"\xC3\x9B \xE2\x80\x9B \xF0\x9F\x98\x80",
       "\xC3\x9B \xE2\x80\x9B \xF0\x9F\x98\x80"},
      // A sequence cut short leaves its 0x9B alone.
      {"\xE2\x9B" "A", "\xE2?A"},
      {"\xC0\x9B", "\xC0?"},
      // A surrogate from a Windows command line stays as it is.
      {"k\xC3\xB6rte\xED\xA0\x80.txt", "k\xC3\xB6rte\xED\xA0\x80.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(c.shown, ShownArgument(c.argument));
  }
}

}  // namespace
