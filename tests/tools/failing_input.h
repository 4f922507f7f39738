// An input stream buffer for the tests of both programs' checked reads: it
// hands out a text and then fails, as a disk, a network file system or a
// folder given as input does.
#ifndef TESTS_TOOLS_FAILING_INPUT_H_
#define TESTS_TOOLS_FAILING_INPUT_H_

#include <exception>
#include <streambuf>
#include <string>
#include <utility>

// Hands out `text`, then fails every later read: its underflow throws, so
// the istream it serves turns bad, as over the programs' own standard input
// (platform/read_buffer.h).
class FailingInput : public std::streambuf {
 public:
  class Failure : public std::exception {};

  explicit FailingInput(std::string text) : text_(std::move(text)) {
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }

 protected:
  int_type underflow() override { throw Failure(); }

 private:
  std::string text_;
};

#endif  // TESTS_TOOLS_FAILING_INPUT_H_
