#include "flush_buffer.h"

#include <cstddef>
#include <cstring>

namespace platform {

FlushBuffer::FlushBuffer(Sink& sink, Flushing flushing)
    : sink_(sink), flushing_(flushing) {
  if (flushing_ == Flushing::kAtLineEnds) {
    held_.reserve(kRoom);
    return;
  }
  held_.resize(kRoom);
  setp(held_.data(), held_.data() + held_.size());
}

std::string_view FlushBuffer::Held() const {
  if (flushing_ == Flushing::kAtLineEnds) {
    return std::string_view(held_.data(), held_.size());
  }
  return std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase()));
}

bool FlushBuffer::HandOver(std::string_view text) {
  bool written = false;
  try {
    written = sink_.Write(text);
  } catch (...) {
    // Taken for a failed write: a stream's sentry flushes from its
    // destructor, which would turn an exception into std::terminate.
  }
  if (!written) {
    failed_ = true;
    Drop();
  }
  return written;
}

bool FlushBuffer::Empty() {
  if (failed_) return false;
  const std::string_view held = Held();
  if (!held.empty() && !HandOver(held)) return false;
  if (flushing_ == Flushing::kOnFlush) {
    setp(held_.data(), held_.data() + held_.size());
  } else if (held_.capacity() > kRoom) {
    // The room a long line took is given back; frees, allocates nothing.
    std::vector<char>().swap(held_);
  } else {
    held_.clear();
  }
  return true;
}

int FlushBuffer::sync() { return Empty() ? 0 : -1; }

std::streamsize FlushBuffer::xsputn(const char* s, std::streamsize n) {
  if (failed_ || n <= 0) return 0;
  const auto size = static_cast<std::size_t>(n);
  if (flushing_ == Flushing::kAtLineEnds) {
    held_.insert(held_.end(), s, s + size);
    if (std::memchr(s, '\n', size) != nullptr && !Empty()) return 0;
    return n;
  }
  if (size > static_cast<std::size_t>(epptr() - pptr())) {
    if (!Empty()) return 0;
    if (size >= kRoom) return HandOver(std::string_view(s, size)) ? n : 0;
  }
  std::memcpy(pptr(), s, size);
  pbump(static_cast<int>(size));  // less than kRoom
  return n;
}

FlushBuffer::int_type FlushBuffer::overflow(int_type ch) {
  if (failed_) return traits_type::eof();
  if (traits_type::eq_int_type(ch, traits_type::eof())) {
    return traits_type::not_eof(ch);
  }
  const char c = traits_type::to_char_type(ch);
  return xsputn(&c, 1) == 1 ? ch : traits_type::eof();
}

// After a failure nothing is held any more, and every later write comes
// straight to overflow or xsputn, which refuse it.
void FlushBuffer::Drop() {
  setp(nullptr, nullptr);
  std::vector<char>().swap(held_);
}

}  // namespace platform
