// The entry file's tokens, read from blocks of the stream's bytes.
#include "tokens.h"

#include <algorithm>
#include <cstdint>
#include <ios>

namespace {

// White space as the classic locale's ctype<char> has it: blank, tab, line
// feed, vertical tab, form feed and carriage return.
bool IsSpace(char c) {
  // One bit for each byte up to the blank; the bytes above are never space.
  constexpr std::uint64_t kSpaces = (std::uint64_t{1} << ' ') |
                                    (std::uint64_t{1} << '\t') |
                                    (std::uint64_t{1} << '\n') |
                                    (std::uint64_t{1} << '\v') |
                                    (std::uint64_t{1} << '\f') |
                                    (std::uint64_t{1} << '\r');
  const auto byte = static_cast<unsigned char>(c);
  return byte <= ' ' && ((kSpaces >> byte) & 1) != 0;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

TokenReader::TokenReader(std::streambuf& source, std::size_t block_size)
    : source_(source), block_(std::max<std::size_t>(block_size, 1)) {}

bool TokenReader::Fill() {
  if (next_ != end_) return true;
  if (ended_) return false;
  // sgetn alone would not do: a std::filebuf asked for more than its buffer
  // holds reads until it has all of it, waiting on a pipe for bytes the
  // run may never need.
  using Traits = std::streambuf::traits_type;
  std::streamsize got = 0;
  try {
    if (!Traits::eq_int_type(source_.sgetc(), Traits::eof())) {
      const std::streamsize at_hand =
          std::max<std::streamsize>(source_.in_avail(), 1);
      got = source_.sgetn(
          block_.data(),
          std::min(at_hand, static_cast<std::streamsize>(block_.size())));
    }
  } catch (...) {
    // Whatever the source threw, the input cannot be read on.
    failed_ = true;
  }
  if (got <= 0) {
    ended_ = true;
    return false;
  }
  next_ = block_.data();
  end_ = next_ + got;
  return true;
}

bool TokenReader::SkipSpace() {
  for (;;) {
    const char* next = next_;
    const char* const end = end_;
    while (next != end && IsSpace(*next)) ++next;
    next_ = next;
    if (next != end) return true;
    if (!Fill()) return false;
  }
}

bool TokenReader::SkipByteOrderMark() {
  static constexpr char kMark[] = "\xEF\xBB\xBF";
  if (!Fill() || *next_ != kMark[0]) return true;
  for (const char* mark = kMark; *mark != '\0'; ++mark) {
    if (!Fill() || *next_ != *mark) return false;
    ++next_;
  }
  return true;
}

bool TokenReader::ReadName(std::string& name) {
  if (!SkipSpace()) return false;
  const char* const start = next_;
  const char* const end = end_;
  const char* next = start;
  while (next != end && !IsSpace(*next)) ++next;
  next_ = next;
  if (next != end) {
    name.assign(start, next);
    return true;
  }
  // The name goes on in the next block.
  std::string longer(start, next);
  while (Fill()) {
    const char* const piece = next_;
    while (next_ != end_ && !IsSpace(*next_)) ++next_;
    longer.append(piece, next_);
    if (next_ != end_) break;
  }
  name = std::move(longer);
  return true;
}

bool TokenReader::ReadNumber(std::int32_t& number) {
  if (!SkipSpace()) return false;
  bool negative = false;
  if (*next_ == '-' || *next_ == '+') {
    negative = *next_ == '-';
    ++next_;
  }
  // The magnitude, kept exact up to just past 2^31 (the largest a negative
  // number may have); later digits are only taken.
  constexpr std::uint64_t kLimit = std::uint64_t{1} << 31;
  std::uint64_t magnitude = 0;
  bool digits = false;
  for (;;) {
    const char* next = next_;
    const char* const end = end_;
    for (; next != end && IsDigit(*next); ++next) {
      if (magnitude <= kLimit) {
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(*next - '0');
      }
      digits = true;
    }
    next_ = next;
    if (next != end || !Fill()) break;
  }
  if (!digits || magnitude > (negative ? kLimit : kLimit - 1)) return false;
  if (!negative) {
    number = static_cast<std::int32_t>(magnitude);
  } else if (magnitude == 0) {
    number = 0;
  } else {
    // -2^31 is formed without a value that 32 bits cannot hold.
    number = -static_cast<std::int32_t>(magnitude - 1) - 1;
  }
  return true;
}
