#include "flush_buffer.h"

#include <climits>
#include <cstddef>
#include <cstring>

namespace platform {
namespace {

// Room for any line the programs write between two flushes; a longer text
// doubles it.
constexpr std::size_t kInitialSize = 4096;

}  // namespace

FlushBuffer::FlushBuffer(Sink& sink, Flushing flushing)
    : sink_(sink), flushing_(flushing) {
  if (flushing_ == Flushing::kAtLineEnds) {
    held_.reserve(kInitialSize);
    return;
  }
  held_.resize(kInitialSize);
  setp(held_.data(), held_.data() + held_.size());
}

std::string_view FlushBuffer::Held() const {
  if (flushing_ == Flushing::kAtLineEnds) {
    return std::string_view(held_.data(), held_.size());
  }
  return std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase()));
}

int FlushBuffer::sync() {
  if (failed_) return -1;
  const std::string_view held = Held();
  if (held.empty()) return 0;
  bool written = false;
  try {
    written = sink_.Write(held);
  } catch (...) {
    // Taken for a failed write: a stream's sentry flushes from its
    // destructor, which would turn an exception into std::terminate.
  }
  if (!written) {
    failed_ = true;
    Drop();
    return -1;
  }
  if (flushing_ == Flushing::kAtLineEnds) {
    held_.clear();
  } else {
    setp(held_.data(), held_.data() + held_.size());
  }
  return 0;
}

std::streamsize FlushBuffer::xsputn(const char* s, std::streamsize n) {
  if (flushing_ == Flushing::kOnFlush) return std::streambuf::xsputn(s, n);
  if (failed_ || n <= 0) return 0;
  const auto size = static_cast<std::size_t>(n);
  Append(s, size);
  if (std::memchr(s, '\n', size) != nullptr && sync() != 0) return 0;
  return n;
}

FlushBuffer::int_type FlushBuffer::overflow(int_type ch) {
  if (failed_) return traits_type::eof();
  if (traits_type::eq_int_type(ch, traits_type::eof())) {
    return traits_type::not_eof(ch);
  }
  const char c = traits_type::to_char_type(ch);
  if (flushing_ == Flushing::kAtLineEnds) {
    return xsputn(&c, 1) == 1 ? ch : traits_type::eof();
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
  *pptr() = c;
  pbump(1);
  return ch;
}

void FlushBuffer::Append(const char* s, std::size_t n) {
  held_.insert(held_.end(), s, s + n);
}

// After a failure nothing is held any more, and every later write comes
// straight to overflow or xsputn, which refuse it.
void FlushBuffer::Drop() {
  setp(nullptr, nullptr);
  std::vector<char>().swap(held_);
}

}  // namespace platform
