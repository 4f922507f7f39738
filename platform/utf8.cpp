// UTF-16 to WTF-8 and back, by the code point ranges of RFC 3629; the only
// widening is that surrogate code points are allowed on their own. Text to
// show is decoded strictly, as the Unicode Standard recommends.
#include "utf8.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsHighSurrogate(std::uint32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(std::uint32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

void AppendUtf8(std::uint32_t code_point, std::string& out) {
  const auto byte = [&out](std::uint32_t value) {
    out += static_cast<char>(static_cast<unsigned char>(value));
  };
  if (code_point < 0x80) {
    byte(code_point);
  } else if (code_point < 0x800) {
    byte(0xC0 | (code_point >> 6));
    byte(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    byte(0xE0 | (code_point >> 12));
    byte(0x80 | ((code_point >> 6) & 0x3F));
    byte(0x80 | (code_point & 0x3F));
  } else {
    byte(0xF0 | (code_point >> 18));
    byte(0x80 | ((code_point >> 12) & 0x3F));
    byte(0x80 | ((code_point >> 6) & 0x3F));
    byte(0x80 | (code_point & 0x3F));
  }
}

void AppendUtf16(std::uint32_t code_point, std::u16string& out) {
  if (code_point < 0x10000) {
    out += static_cast<char16_t>(code_point);
  } else {
    code_point -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (code_point >> 10));
    out += static_cast<char16_t>(0xDC00 + (code_point & 0x3FF));
  }
}

// The sequence that starts at `at`: its length in bytes and whether it is
// well formed, with its code point when it is. A sequence that is not well
// formed is the longest start of one that could still be completed (at
// least its first byte): a lead byte that starts nothing, an overlong form,
// a code point above U+10FFFF, a sequence cut short. A surrogate code point
// is well formed here (WTF-8).
struct Sequence {
  std::size_t length;
  bool well_formed;
  std::uint32_t code_point;
};

Sequence SequenceAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {1, true, lead};
  // The sequence's length, and the range of its second byte: a narrower one
  // after E0 and F0 keeps out overlong forms, after F4 code points above
  // U+10FFFF.
  std::size_t length = 0;
  std::uint32_t value = 0;
  unsigned lowest = 0x80;
  unsigned highest = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0Fu;
    if (lead == 0xE0) lowest = 0xA0;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07u;
    if (lead == 0xF0) lowest = 0x90;
    if (lead == 0xF4) highest = 0x8F;
  } else {
    return {1, false, 0};
  }
  std::size_t taken = 1;
  for (; taken < length && at + taken < text.size(); ++taken) {
    const auto next = static_cast<unsigned char>(text[at + taken]);
    if (next < lowest || next > highest) break;
    value = (value << 6) | (next & 0x3Fu);
    lowest = 0x80;
    highest = 0xBF;
  }
  if (taken < length) return {taken, false, 0};
  return {length, true, value};
}

bool IsSurrogate(std::uint32_t code_point) {
  return code_point >= 0xD800 && code_point <= 0xDFFF;
}

}  // namespace

std::string Utf8FromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t unit = text[i];
    if (IsHighSurrogate(unit) && i + 1 < text.size() &&
        IsLowSurrogate(text[i + 1])) {
      unit = 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
      ++i;
    }
    AppendUtf8(unit, out);
  }
  return out;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const Sequence sequence = SequenceAt(text, i);
    if (!sequence.well_formed || IsSurrogate(sequence.code_point)) {
      return false;
    }
    i += sequence.length;
  }
  return true;
}

std::u16string Utf16FromUtf8(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Sequence sequence = SequenceAt(text, i);
    if (sequence.well_formed) {
      AppendUtf16(sequence.code_point, out);
      i += sequence.length;
    } else {
      out += kReplacement;
      ++i;
    }
  }
  return out;
}

std::u16string ShownUtf16FromUtf8(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Sequence sequence = SequenceAt(text, i);
    if (sequence.well_formed && !IsSurrogate(sequence.code_point)) {
      AppendUtf16(sequence.code_point, out);
    } else {
      out += kReplacement;
    }
    i += sequence.length;
  }
  return out;
}

std::size_t Utf8SequenceAt(std::string_view text, std::size_t at,
                           std::uint32_t& code_point) {
  const Sequence sequence = SequenceAt(text, at);
  if (!sequence.well_formed) return 0;
  code_point = sequence.code_point;
  return sequence.length;
}
