// A test helper for the standard streams' tests, which each platform's test
// file implements.
#ifndef PLATFORM_STANDARD_STREAM_TEST_H_
#define PLATFORM_STANDARD_STREAM_TEST_H_

#include <string>

// Descriptor 0 (and on Windows the standard input handle, which the C
// runtime sets with it) is a pipe holding `bytes`, whose writing end is
// closed, while the object lives; then the one before.
class PipedStandardInput {
 public:
  explicit PipedStandardInput(const std::string& bytes);
  ~PipedStandardInput();
  PipedStandardInput(const PipedStandardInput&) = delete;
  PipedStandardInput& operator=(const PipedStandardInput&) = delete;

  bool ready() const { return ready_; }

 private:
  int saved_ = -1;
  bool ready_ = false;
};

#endif  // PLATFORM_STANDARD_STREAM_TEST_H_
