/*
 * Converts text between 8-bit code pages, UTF-16 and UTF-8, and writes line ends as CR LF. ToUtf16
 * picks a path by code page: a table lookup for each Windows-1250 byte, DecodeUtf8 followed by
 * AppendUtf16 for UTF-8, and the caller's decoder for ANSI text. ToUtf8 goes the other way,
 * joining surrogate pairs before AppendUtf8 encodes them. IsValidUtf8 and ToUtf16 share
 * DecodeUtf8, so they agree on what counts as valid. Nothing is kept between calls; the table is
 * constant.
 */
#include "console_text.h"

#include <cstddef>
#include <cstdint>

namespace platform {
namespace {

// Windows-1250's upper half, from 0x80 on. The unassigned bytes 0x81, 0x83,
// 0x88, 0x90 and 0x98 keep their own number.
constexpr char16_t kWindows1250High[128] = {
    // 0x80
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    // 0x90
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    // 0xA0
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    // 0xB0
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    // 0xC0
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    // 0xD0
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    // 0xE0
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    // 0xF0
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// ToUtf8 writes this for a surrogate without its partner, which UTF-8 has no valid form for.
constexpr char32_t kReplacement = 0xFFFD;

// Plain char may be signed: 0xF3 would then read as -13, pass for ASCII in the `< 0x80` tests and
// break the range checks.
unsigned char ByteAt(std::string_view bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]);
}

// Decodes the UTF-8 sequence that starts at `at` into `code_point` and
// returns its length, or returns 0 when no valid sequence starts there.
std::size_t DecodeUtf8(std::string_view bytes, std::size_t at,
                       char32_t& code_point) {
  // The read is unchecked, so callers keep `at` below bytes.size(). `code_point` is set only on
  // success.
  const unsigned char lead = ByteAt(bytes, at);
  if (lead < 0x80) {
    code_point = lead;
    return 1;
  }
  std::size_t length = 0;
  // The range the second byte must lie in: narrower than 0x80 to 0xBF after
  // the leads whose sequences could be overlong, surrogates or beyond
  // U+10FFFF.
  unsigned char second_low = 0x80;
  unsigned char second_high = 0xBF;
  char32_t value = 0;
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII; like stray
  // continuation bytes, they end in the final else.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0Fu;
    // E0 A0 80 is U+0800, the first code point that needs three bytes; ED 9F BF is U+D7FF, the
    // last before the surrogates.
    if (lead == 0xE0) second_low = 0xA0;
    if (lead == 0xED) second_high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07u;
    // F0 90 80 80 is U+10000 and F4 8F BF BF is U+10FFFF, the two ends of the four-byte range.
    if (lead == 0xF0) second_low = 0x90;
    if (lead == 0xF4) second_high = 0x8F;
  } else {
    return 0;
  }
  // Subtracting cannot wrap, since `at` is below the size, and it keeps the loop from reading past
  // the end.
  if (bytes.size() - at < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char next = ByteAt(bytes, at + k);
    const unsigned char low = k == 1 ? second_low : 0x80;
    const unsigned char high = k == 1 ? second_high : 0xBF;
    if (next < low || next > high) return 0;
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    value = (value << 6) | (next & 0x3Fu);
  }
  code_point = value;
  return length;
}

void AppendUtf16(char32_t code_point, std::u16string& text) {
  if (code_point < 0x10000) {
    text += static_cast<char16_t>(code_point);
    return;
  }
  // U+1F600 leaves 0xF600: its upper ten bits, 0x3D, give 0xD83D and its lower ten, 0x200, give
  // 0xDE00.
  const char32_t offset = code_point - 0x10000;
  text += static_cast<char16_t>(0xD800 + (offset >> 10));
  text += static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
}

void AppendUtf8(char32_t code_point, std::string& text) {
  const auto byte = [&text](char32_t value) {
    text += static_cast<char>(static_cast<unsigned char>(value));
  };
  if (code_point < 0x80) {
    byte(code_point);
  } else if (code_point < 0x800) {
    // U+00F3 becomes C3 B3: 0xF3 >> 6 is 3, and its low six bits are 0x33.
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

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  std::size_t at = 0;
  char32_t code_point = 0;
  while (at < bytes.size()) {
    const std::size_t length = DecodeUtf8(bytes, at, code_point);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::u16string ToUtf16(std::string_view bytes, CodePage page,
                       AnsiDecoder ansi) {
  std::u16string text;
  switch (page) {
    case CodePage::kWindows1250:
      text.reserve(bytes.size());
      for (std::size_t at = 0; at < bytes.size(); ++at) {
        const unsigned char byte = ByteAt(bytes, at);
        text += byte < 0x80 ? static_cast<char16_t>(byte)
                            : kWindows1250High[byte - 0x80];
      }
      return text;
    case CodePage::kUtf8:
      // Enough for any valid input: one to three bytes make one unit, and four bytes make two.
      text.reserve(bytes.size());
      for (std::size_t at = 0; at < bytes.size();) {
        char32_t code_point = 0;
        const std::size_t length = DecodeUtf8(bytes, at, code_point);
        if (length == 0) return ansi(bytes);
        at += length;
        AppendUtf16(code_point, text);
      }
      return text;
    case CodePage::kAnsi:
      break;
  }
  return ansi(bytes);
}

std::string ToUtf8(std::u16string_view text) {
  std::string bytes;
  // A lower bound, as each unit yields at least one byte; other than ASCII makes the string grow.
  bytes.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char16_t unit = text[at];
    char32_t code_point = unit;
    // The bounds test comes first, so a high surrogate at the very end is not paired with a unit
    // beyond the text.
    if (IsHighSurrogate(unit) && at + 1 < text.size() &&
        IsLowSurrogate(text[at + 1])) {
      code_point = 0x10000 + ((char32_t{unit} - 0xD800) << 10) +
                   (char32_t{text[at + 1]} - 0xDC00);
      // Skips the low half just used, which would otherwise come round again as a lone surrogate.
      ++at;
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      code_point = kReplacement;
    }
    AppendUtf8(code_point, bytes);
  }
  return bytes;
}

std::string WithCrLf(std::string_view bytes) {
  std::string text;
  // Leaves room for one LF in 16 bytes; text with shorter lines still works but may reallocate.
  text.reserve(bytes.size() + bytes.size() / 16);
  for (const char byte : bytes) {
    // The byte before is not looked at, so converting the same text twice adds a second CR.
    if (byte == '\n') text += '\r';
    text += byte;
  }
  return text;
}

}  // namespace platform
