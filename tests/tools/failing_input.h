// An input stream buffer for the tests of both programs' reads that fail:
// it gives a text a few bytes at a time, as a pipe does, and then fails the
// way a std::filebuf does when the system's read fails (libstdc++'s
// underflow throws std::ios_base::failure), as a disk, a network file
// system or a folder given as input does.
#ifndef TESTS_TOOLS_FAILING_INPUT_H_
#define TESTS_TOOLS_FAILING_INPUT_H_

#include <algorithm>
#include <cstddef>
#include <ios>
#include <limits>
#include <streambuf>
#include <string>
#include <utility>

// Gives `text`, at most `piece` bytes an underflow (all at once unless
// given), and fails at the next underflow after it. Counts the underflows
// asked for after the text.
class FailingInput : public std::streambuf {
 public:
  explicit FailingInput(
      std::string text,
      std::size_t piece = std::numeric_limits<std::size_t>::max())
      : text_(std::move(text)), piece_(std::max<std::size_t>(piece, 1)) {}
  int failures() const { return failures_; }

 protected:
  int_type underflow() override {
    if (gptr() != egptr()) return traits_type::to_int_type(*gptr());
    if (given_ == text_.size()) {
      ++failures_;
      throw std::ios_base::failure("reading failed");
    }
    const std::size_t size = std::min(piece_, text_.size() - given_);
    char* const start = &text_[given_];
    setg(start, start, start + size);
    given_ += size;
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::string text_;
  std::size_t piece_;
  std::size_t given_ = 0;
  int failures_ = 0;
};

#endif  // TESTS_TOOLS_FAILING_INPUT_H_
