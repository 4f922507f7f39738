#include "flush_buffer.h"

#include <climits>
#include <cstddef>

namespace platform {
namespace {

// Room for any line the programs write between two flushes; a longer text
// doubles it.
constexpr std::size_t kInitialSize = 4096;

}  // namespace

FlushBuffer::FlushBuffer(Sink& sink) : sink_(sink), held_(kInitialSize) {
  setp(held_.data(), held_.data() + held_.size());
}

int FlushBuffer::sync() {
  if (failed_) return -1;
  const auto size = static_cast<std::size_t>(pptr() - pbase());
  if (size == 0) return 0;
  if (!sink_.Write(std::string_view(pbase(), size))) {
    failed_ = true;
    Drop();
    return -1;
  }
  setp(held_.data(), held_.data() + held_.size());
  return 0;
}

FlushBuffer::int_type FlushBuffer::overflow(int_type ch) {
  if (failed_) return traits_type::eof();
  if (traits_type::eq_int_type(ch, traits_type::eof())) {
    return traits_type::not_eof(ch);
  }
  std::size_t size = static_cast<std::size_t>(pptr() - pbase());
  held_.resize(held_.size() * 2);
  setp(held_.data(), held_.data() + held_.size());
  // pbump takes an int: a held text beyond INT_MAX bytes moves in steps.
  while (size > 0) {
    const std::size_t step = size < INT_MAX ? size : INT_MAX;
    pbump(static_cast<int>(step));
    size -= step;
  }
  *pptr() = traits_type::to_char_type(ch);
  pbump(1);
  return ch;
}

// After a failure nothing is held any more, and every later write comes
// straight to overflow, which refuses it.
void FlushBuffer::Drop() {
  setp(nullptr, nullptr);
  held_.clear();
  held_.shrink_to_fit();
}

}  // namespace platform
