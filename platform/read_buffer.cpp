#include "read_buffer.h"

#include <cstddef>

namespace platform {
namespace {

// As much as one read of a pipe or a file brings; a console brings a line.
constexpr std::size_t kSize = 4096;

}  // namespace

ReadBuffer::ReadBuffer(Source& source) : source_(source), held_(kSize) {
  setg(held_.data(), held_.data(), held_.data());
}

ReadBuffer::int_type ReadBuffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (state_ == State::kEnded) return traits_type::eof();
  if (state_ == State::kReading) {
    const std::ptrdiff_t got = source_.Read(held_.data(), held_.size());
    if (got == 0) {
      state_ = State::kEnded;
      return traits_type::eof();
    }
    if (got > 0 && static_cast<std::size_t>(got) <= held_.size()) {
      setg(held_.data(), held_.data(), held_.data() + got);
      return traits_type::to_int_type(*gptr());
    }
    state_ = State::kFailed;
  }
  throw ReadFailure();
}

}  // namespace platform
