// The UTF-16 and UTF-8 conversions: known texts both ways, malformed UTF-8,
// and that no UTF-16 string, surrogates without partners included, changes
// on the way to UTF-8 and back; what is shown of it; and which bytes are
// valid UTF-8.
#include "utf8.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <string_view>

namespace {

TEST(Utf8Test, KnownTextsConvertBothWays) {
  const struct {
    const char* name;
    std::u16string utf16;
    std::string utf8;
  } cases[] = {
      {"empty", u"", ""},
      {"ASCII", u"3.txt", "3.txt"},
      {"two-byte letters", u"k\u00F6rte lista.txt", "k\xC3\xB6rte lista.txt"},
      {"Greek", u"\u03A6\u03AC\u03BA\u03B5\u03BB\u03BF\u03C2",
       "\xCE\xA6\xCE\xAC\xCE\xBA\xCE\xB5\xCE\xBB\xCE\xBF\xCF\x82"},
      {"three bytes", u"\u6587\uFFFD", "\xE6\x96\x87\xEF\xBF\xBD"},
      {"a surrogate pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
      {"the last code point", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
      {"a high surrogate alone", std::u16string(1, char16_t(0xD800)) + u"x",
       "\xED\xA0\x80x"},
      {"a low surrogate alone", std::u16string(1, char16_t(0xDFFF)),
       "\xED\xBF\xBF"},
      {"a pair in the wrong order",
       std::u16string{char16_t(0xDC00), char16_t(0xD800)},
       "\xED\xB0\x80\xED\xA0\x80"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.utf8, Utf8FromUtf16(c.utf16));
    EXPECT_EQ(c.utf16, Utf16FromUtf8(c.utf8));
  }
}

TEST(Utf8Test, MalformedBytesBecomeReplacementCharacters) {
  const std::u16string r(1, char16_t(0xFFFD));
  const struct {
    const char* name;
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"a continuation byte alone", "a\x80z", u"a" + r + u"z"},
      {"an overlong two-byte form", "\xC0\xAF", r + r},
      {"an overlong three-byte form", "\xE0\x80\xAF", r + r + r},
      {"a sequence cut short", "\xE6\x96", r + r},
      {"cut short by the end", "x\xF0\x9F\x98", u"x" + r + r + r},
      {"a lead byte followed by ASCII",
       "\xC3"
       "A",
       r + u"A"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
      {"a byte no sequence starts with", "\xF8\xFF", r + r},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.utf16, Utf16FromUtf8(c.utf8));
  }
}

TEST(Utf8Test, EveryUtf16StringSurvivesTheWayThereAndBack) {
  // Every single code unit, surrogates included.
  for (std::size_t unit = 0; unit <= 0xFFFF; ++unit) {
    const std::u16string text(1, static_cast<char16_t>(unit));
    ASSERT_EQ(text, Utf16FromUtf8(Utf8FromUtf16(text))) << "unit " << unit;
  }
  // Random strings from units that meet in tricky ways: surrogates of both
  // kinds next to each other and to the ends, and the edges of each range.
  const char16_t pool[] = {0x0000, 0x0041, 0x007F, 0x0080, 0x07FF,
                           0x0800, 0xD7FF, 0xD800, 0xDBFF, 0xDC00,
                           0xDFFF, 0xE000, 0xFFFD, 0xFFFF};
  std::mt19937 random(19);
  std::uniform_int_distribution<std::size_t> length(0, 8);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pool) - 1);
  for (int round = 0; round < 20000; ++round) {
    std::u16string text;
    for (std::size_t n = length(random); n > 0; --n) text += pool[pick(random)];
    ASSERT_EQ(text, Utf16FromUtf8(Utf8FromUtf16(text))) << "round " << round;
  }
}

// What a reader is shown of an argument: the same units, except that each
// surrogate without a partner becomes U+FFFD.
TEST(ShownUtf16FromUtf8Test, ShowsEachLoneSurrogateAsOneReplacement) {
  const char16_t pool[] = {0x0041, 0x009B, 0x00F6, 0x07FF, 0x0800, 0xD7FF,
                           0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xE000, 0xFFFD};
  std::mt19937 random(25);
  std::uniform_int_distribution<std::size_t> length(0, 8);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pool) - 1);
  for (int round = 0; round < 20000; ++round) {
    std::u16string text;
    for (std::size_t n = length(random); n > 0; --n) text += pool[pick(random)];
    std::u16string expected = text;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const char16_t unit = expected[i];
      if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < expected.size() &&
          expected[i + 1] >= 0xDC00 && expected[i + 1] <= 0xDFFF) {
        ++i;  // a pair
      } else if (unit >= 0xD800 && unit <= 0xDFFF) {
        expected[i] = 0xFFFD;
      }
    }
    ASSERT_EQ(expected, ShownUtf16FromUtf8(Utf8FromUtf16(text)))
        << "round " << round;
  }
}

TEST(IsValidUtf8Test, TellsUtf8FromOtherBytes) {
  const struct {
    const char* name;
    std::string bytes;
    bool valid;
  } cases[] = {
      {"empty", "", true},
      {"ASCII, NUL included", std::string("3 10\n\0A 3", 9), true},
      {"every length of sequence", "\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"
                                   "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
       true},
      {"the last byte before the surrogates", "\xED\x9F\xBF", true},
      {"a lead byte that starts nothing", "\xF5\x80\x80\x80", false},
      {"C1, an overlong lead", "\xC1\xBF", false},
      {"a missing continuation", "\xE2\x82", false},
      {"a continuation too many", "\xC3\xA9\xA9", false},
      {"an overlong four-byte form", "\xF0\x8F\xBF\xBF", false},
      {"the first surrogate", "\xED\xA0\x80", false},
      {"Windows-1250's o-acute alone", "\xF3", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.valid, IsValidUtf8(c.bytes));
  }
  // A sequence cut short where the text ends, though the bytes behind it in
  // memory would complete it.
  const std::string_view cut("\xC3\xA9", 1);
  EXPECT_FALSE(IsValidUtf8(cut));
}

}  // namespace
