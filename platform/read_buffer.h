// An input stream buffer that tells a read that fails from the end of the
// input. std::cin on libstdc++ takes a failed read() for the end of the
// file; this buffer hands the istream it serves the difference: the end of
// the input ends the stream as usual (eof), a read that fails makes
// underflow throw ReadFailure, which the istream catches and takes as its
// bad state, so `in.bad()` tells a failure. Both are for good: once the
// source has ended or failed, it is never asked again, as a closed console
// input is not read again after its end.
#ifndef PLATFORM_READ_BUFFER_H_
#define PLATFORM_READ_BUFFER_H_

#include <cstddef>
#include <exception>
#include <streambuf>
#include <vector>

namespace platform {

// Where a ReadBuffer's bytes come from.
class Source {
 public:
  virtual ~Source() = default;

  // Reads at most `size` (more than 0) bytes into `data`: returns how many
  // it read, 0 at the end of the input, or -1 when reading failed.
  virtual std::ptrdiff_t Read(char* data, std::size_t size) = 0;
};

// What ReadBuffer's underflow throws when its source fails; an istream
// catches it and turns bad (or passes it on, if its exceptions say so).
class ReadFailure : public std::exception {};

class ReadBuffer : public std::streambuf {
 public:
  // Reads from `source`, which must outlive the buffer.
  explicit ReadBuffer(Source& source);
  ReadBuffer(const ReadBuffer&) = delete;
  ReadBuffer& operator=(const ReadBuffer&) = delete;

  // True once a read of the source has failed.
  bool failed() const { return state_ == State::kFailed; }

 protected:
  // Reads what the source has, up to the buffer's size. Returns eof at the
  // end of the input; throws ReadFailure when the source fails.
  int_type underflow() override;

 private:
  enum class State { kReading, kEnded, kFailed };

  Source& source_;
  std::vector<char> held_;
  State state_ = State::kReading;
};

}  // namespace platform

#endif  // PLATFORM_READ_BUFFER_H_
