// Tests of ReadBuffer: the bytes of the source as they come, its end as the
// stream's end, a failed read as the stream's bad state, and neither ever
// followed by another read of the source.
#include "read_buffer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <istream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Hands out its pieces one read at a time, then ends or fails; counts the
// reads asked for after that.
class ScriptedSource : public platform::Source {
 public:
  ScriptedSource(std::vector<std::string> pieces, bool fails)
      : pieces_(std::move(pieces)), fails_(fails) {}

  std::ptrdiff_t Read(char* data, std::size_t size) override {
    if (next_ == pieces_.size()) {
      ++reads_after_last_;
      return fails_ ? -1 : 0;
    }
    const std::string& piece = pieces_[next_++];
    EXPECT_LE(piece.size(), size);
    std::memcpy(data, piece.data(), piece.size());
    return static_cast<std::ptrdiff_t>(piece.size());
  }

  int reads_after_last() const { return reads_after_last_; }

 private:
  std::vector<std::string> pieces_;
  bool fails_;
  std::size_t next_ = 0;
  int reads_after_last_ = 0;
};

TEST(ReadBufferTest, TellsAFailedReadFromTheEnd) {
  const struct {
    const char* name;
    std::vector<std::string> pieces;
    bool fails;
    std::vector<int> numbers;  // the numbers read before the stream stops
    bool bad;
  } cases[] = {
      {"the end at once", {}, false, {}, false},
      {"a failure at once", {}, true, {}, true},
      {"numbers over several reads, then the end",
       {"12 3", "4\n-5", "\n"},
       false,
       {12, 34, -5},
       false},
      {"numbers, then a failure between two", {"7 8\n"}, true, {7, 8}, true},
      // The number is not whole until the next byte is known.
      {"a failure right after a number's digits", {"7 8"}, true, {7}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedSource source(c.pieces, c.fails);
    platform::ReadBuffer buffer(source);
    std::istream in(&buffer);
    std::vector<int> numbers;
    int number = 0;
    while (in >> number) numbers.push_back(number);
    EXPECT_EQ(c.numbers, numbers);
    EXPECT_EQ(c.bad, in.bad());
    EXPECT_EQ(c.bad, buffer.failed());
    // Neither the end nor a failure is read past, even after a clear.
    in.clear();
    in.ignore(100, '\n');
    EXPECT_EQ(1, source.reads_after_last());
    EXPECT_EQ(c.bad, in.bad());
  }
}

TEST(ReadBufferTest, AFailureLeavesAStreamWithExceptionsAsReadFailure) {
  ScriptedSource source({"1 "}, true);
  platform::ReadBuffer buffer(source);
  std::istream in(&buffer);
  in.exceptions(std::ios::badbit);
  int number = 0;
  in >> number;
  EXPECT_THROW(in >> number, platform::ReadFailure);
}

}  // namespace
