// The entry file's tokens read from blocks of bytes, held against the
// standard formatted extraction they stand in for: the same tokens, the
// same numbers, the same failures, whatever the block size.
#include "tokens.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// What a sequence of reads gives: each read's outcome and value, up to and
// including the first that fails. `kinds` holds 'n' for a name and '#' for a
// number, one character a read.
std::string ReadAsStream(const std::string& text, const std::string& kinds) {
  std::istringstream in(text);
  std::string log;
  for (char kind : kinds) {
    if (kind == 'n') {
      std::string name;
      if (!(in >> name)) return log + "[no name]";
      log += "[" + name + "]";
    } else {
      std::int32_t number = 0;
      if (!(in >> number)) return log + "[no number]";
      log += "[" + std::to_string(number) + "]";
    }
  }
  return log;
}

std::string ReadAsTokens(const std::string& text, const std::string& kinds,
                         std::size_t block_size) {
  std::stringbuf source(text);
  TokenReader tokens(source, block_size);
  std::string log;
  for (char kind : kinds) {
    if (kind == 'n') {
      std::string name = "unchanged";
      if (!tokens.ReadName(name)) {
        return log + (name == "unchanged" ? "[no name]" : "[name changed]");
      }
      log += "[" + name + "]";
    } else {
      std::int32_t number = 12345;
      if (!tokens.ReadNumber(number)) {
        return log + (number == 12345 ? "[no number]" : "[number changed]");
      }
      log += "[" + std::to_string(number) + "]";
    }
  }
  return log;
}

const std::size_t kBlockSizes[] = {1, 2, 3, 7, 65536};

TEST(TokenReaderTest, ReadsAsTheFormattedExtractionDoes) {
  const struct {
    const char* name;
    std::string text;
    const char* kinds;
  } cases[] = {
      {"every kind of white space", " \t\n\v\f\rA\r\n12\f\vB \t-3", "n#n#"},
      {"bytes that are no white space", "\x85\xA0 \x01" "a\x7F" " 5", "n#n#"},
      {"a zero byte inside a name", std::string("A\0B 7", 5), "n#"},
      {"signs", "+5 -5 -0 +0", "####"},
      {"a sign twice", "--5", "#"},
      {"a sign alone", "+ 5", "#"},
      {"a minus at the end", "12 -", "##"},
      {"the limits", "2147483647 -2147483648", "##"},
      {"one past the largest", "2147483648", "#"},
      {"one past the smallest", "-2147483649", "#"},
      {"far too many digits", "99999999999999999999999999 1", "##"},
      {"leading zeros", "000000000000000000000000012 -0000000000008", "##"},
      {"letters right after digits", "12abc 4", "#n#"},
      {"a point after digits", "12.5", "#n"},
      {"letters where a number is due", "abc", "#"},
      {"nothing", "", "n"},
      {"only white space", " \n\t ", "#"},
      {"a long name", std::string(200, 'x') + " 1", "n#"},
      {"a name that ends the text", "A 1 B", "n#n#"},
  };
  for (const auto& c : cases) {
    for (std::size_t block_size : kBlockSizes) {
      SCOPED_TRACE(std::string(c.name) + ", blocks of " +
                   std::to_string(block_size));
      EXPECT_EQ(ReadAsStream(c.text, c.kinds),
                ReadAsTokens(c.text, c.kinds, block_size));
    }
  }
}

// Random texts of the bytes that matter, read as random sequences of names
// and numbers.
TEST(TokenReaderTest, RandomTextsReadAsTheFormattedExtractionDoes) {
  const std::string alphabet = std::string("0123456789+- \t\n\v\f\rAaZ\xEF\xBB", 23) +
                               std::string(1, '\0');
  std::mt19937 rng(20261216);
  for (int round = 0; round < 3000; ++round) {
    std::string text(rng() % 40, ' ');
    for (char& c : text) c = alphabet[rng() % alphabet.size()];
    std::string kinds(rng() % 12 + 1, 'n');
    for (char& k : kinds) k = rng() % 2 ? 'n' : '#';
    for (std::size_t block_size : kBlockSizes) {
      SCOPED_TRACE("text \"" + text + "\", reads " + kinds + ", blocks of " +
                   std::to_string(block_size));
      ASSERT_EQ(ReadAsStream(text, kinds),
                ReadAsTokens(text, kinds, block_size));
    }
  }
}

TEST(TokenReaderTest, ByteOrderMark) {
  const struct {
    const char* name;
    std::string text;
    bool accepted;
    const char* then;  // the reads that follow, as ReadAsStream logs them
  } cases[] = {
      {"a whole mark", "\xEF\xBB\xBF" "7 A", true, "[7][A]"},
      {"no mark", "7 A", true, "[7][A]"},
      {"no text", "", true, "[no number]"},
      {"the first byte only", "\xEF", false, ""},
      {"two bytes of it", "\xEF\xBB" "7", false, ""},
      {"a wrong third byte", "\xEF\xBB\xBE" "7", false, ""},
      {"a wrong second byte", "\xEF\xBC\xBF" "7", false, ""},
      {"a mark after a blank", " \xEF\xBB\xBF" "7", true, "[no number]"},
      {"a second mark", "\xEF\xBB\xBF\xEF\xBB\xBF" "7", true, "[no number]"},
  };
  for (const auto& c : cases) {
    for (std::size_t block_size : kBlockSizes) {
      SCOPED_TRACE(std::string(c.name) + ", blocks of " +
                   std::to_string(block_size));
      std::stringbuf source(c.text);
      TokenReader tokens(source, block_size);
      ASSERT_EQ(c.accepted, tokens.SkipByteOrderMark());
      if (!c.accepted) continue;
      std::string log;
      std::int32_t number = 0;
      std::string name;
      if (!tokens.ReadNumber(number)) {
        log = "[no number]";
      } else {
        log = "[" + std::to_string(number) + "]";
        if (tokens.ReadName(name)) log += "[" + name + "]";
      }
      EXPECT_EQ(c.then, log);
    }
  }
}

// A terminal's reads: each underflow gives the next of `reads`, an empty
// one standing for a Ctrl-D at the start of a line (an end of the input);
// a terminal asked again after such an end reads on.
class TerminalReads : public std::streambuf {
 public:
  explicit TerminalReads(std::vector<std::string> reads)
      : reads_(std::move(reads)) {}
  std::size_t asked() const { return asked_; }

 protected:
  int_type underflow() override {
    if (gptr() != egptr()) return traits_type::to_int_type(*gptr());
    if (asked_ == reads_.size()) return traits_type::eof();
    std::string& read = reads_[asked_++];
    if (read.empty()) return traits_type::eof();
    setg(&read[0], &read[0], &read[0] + read.size());
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::vector<std::string> reads_;
  std::size_t asked_ = 0;
};

// A list typed at a terminal ends at the first end of the input wherever it
// comes: later reads give nothing more and ask the terminal nothing.
TEST(TokenReaderTest, TheFirstEndOfTheInputIsTheEnd) {
  const struct {
    const char* name;
    std::vector<std::string> reads;  // what the terminal gives, in turn
    const char* kinds;               // the reads, as for ReadAsTokens
    const char* read;                // their log
    std::size_t asked;               // reads of the terminal
  } cases[] = {
      {"nothing typed", {"", "9 9"}, "##n#", "[no number]", 1},
      {"the count ended by Ctrl-D", {"1", "", " 10\n"}, "##", "[1][no number]",
       2},
      {"a whole line, then the end", {"1 10\n", "", "A 3\n"}, "##n#",
       "[1][10][no name]", 2},
      {"a line without its end, then the end", {"1 10", "", "A 3\n"}, "##n#",
       "[1][10][no name]", 2},
      {"mid-pair", {"1 10\n", "A", "", " 3\n"}, "##n#", "[1][10][A][no number]",
       3},
      {"after a pair", {"2 10\n", "A 3\n", "", "B 4\n"}, "##n#n#",
       "[2][10][A][3][no name]", 3},
  };
  for (const auto& c : cases) {
    for (std::size_t block_size : kBlockSizes) {
      SCOPED_TRACE(std::string(c.name) + ", blocks of " +
                   std::to_string(block_size));
      TerminalReads terminal(c.reads);
      TokenReader tokens(terminal, block_size);
      std::string log;
      for (const char* kind = c.kinds; *kind != '\0'; ++kind) {
        std::string name;
        std::int32_t number = 0;
        if (*kind == 'n' ? !tokens.ReadName(name)
                         : !tokens.ReadNumber(number)) {
          log += *kind == 'n' ? "[no name]" : "[no number]";
          // The reads after the end find it again.
          EXPECT_FALSE(tokens.ReadName(name));
          EXPECT_FALSE(tokens.ReadNumber(number));
          break;
        }
        log += "[" + (*kind == 'n' ? name : std::to_string(number)) + "]";
      }
      EXPECT_EQ(c.read, log);
      EXPECT_EQ(c.asked, terminal.asked());
      EXPECT_FALSE(tokens.failed());
    }
  }
}

}  // namespace
