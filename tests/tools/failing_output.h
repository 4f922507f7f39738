// An output stream buffer for the tests of both programs' checked writes:
// it takes what is written and fails at a chosen flush, as a full disk or
// a closed output does.
#ifndef TESTS_TOOLS_FAILING_OUTPUT_H_
#define TESTS_TOOLS_FAILING_OUTPUT_H_

#include <cstddef>
#include <streambuf>
#include <string>

// An output that takes what is written until its flush numbered `fail_at`
// (from 1, counting flushes that have something to write), which fails, as
// a full disk or a closed output does. Counts every byte offered after
// that.
class FailingOutput : public std::streambuf {
 public:
  explicit FailingOutput(int fail_at) : fail_at_(fail_at) {}
  const std::string& written() const { return written_; }
  std::size_t offered_after_failure() const { return late_; }

 protected:
  int_type overflow(int_type ch) override {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return 0;
    const char c = traits_type::to_char_type(ch);
    return xsputn(&c, 1) == 1 ? ch : traits_type::eof();
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    if (failed_) {
      late_ += static_cast<std::size_t>(n);
      return 0;
    }
    held_.append(s, static_cast<std::size_t>(n));
    return n;
  }
  int sync() override {
    if (failed_) return -1;
    if (held_.empty()) return 0;
    if (++flushes_ == fail_at_) {
      failed_ = true;
      return -1;
    }
    written_ += held_;
    held_.clear();
    return 0;
  }

 private:
  int fail_at_;
  int flushes_ = 0;
  bool failed_ = false;
  std::string held_;
  std::string written_;
  std::size_t late_ = 0;
};

#endif  // TESTS_TOOLS_FAILING_OUTPUT_H_
