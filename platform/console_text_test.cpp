// Tests of what a console is given for the programs' bytes: each code page's
// characters as UTF-16, U+FFFD for what is not UTF-8 in UTF-8 text, UTF-8
// for a Linux terminal, and Windows' CR LF line ends. The same on every
// build.
#include "console_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "utf8.h"

namespace {

using platform::CodePage;

// Stands for the system's ANSI code page: marks its text so that a test
// sees which decoder was used, and keeps each byte as one unit.
std::u16string FakeAnsi(std::string_view bytes) {
  std::u16string text = u"[ansi]";
  for (const char byte : bytes) {
    text += static_cast<char16_t>(static_cast<unsigned char>(byte));
  }
  return text;
}

// UTF-16 units shown as hex, so that a failure shows which unit differs.
std::string Units(const std::u16string& text) {
  std::string shown;
  static const char kHex[] = "0123456789ABCDEF";
  for (const char16_t unit : text) {
    if (!shown.empty()) shown += ' ';
    for (int shift = 12; shift >= 0; shift -= 4) {
      shown += kHex[(unit >> shift) & 0xF];
    }
  }
  return shown;
}

TEST(ToUtf16Test, EachCodePageGivesTheCharactersItsBytesStandFor) {
  const struct {
    const char* name;
    std::string bytes;
    CodePage page;
    std::u16string expected;
  } cases[] = {
      {"empty", "", CodePage::kWindows1250, u""},
      {"ASCII as Windows-1250", "A Sor ures! \n", CodePage::kWindows1250,
       u"A Sor ures! \n"},
      {"heapmenu's o-acute", "A sorb\xF3l kikerult elem: 9\r\n",
       CodePage::kWindows1250, u"A sorb\u00F3l kikerult elem: 9\r\n"},
      {"Hungarian letters of Windows-1250",
       "\xC1rv\xEDzt\xFBr\xF5 t\xFCk\xF6rf\xFAr\xF3g\xE9p",
       CodePage::kWindows1250,
       u"\u00C1rv\u00EDzt\u0171r\u0151 t\u00FCk\u00F6rf\u00FAr\u00F3g\u00E9p"},
      {"the rest of Windows-1250's upper half", "\x80\x8A\x9F\xA3\xA5\xD5\xFF",
       CodePage::kWindows1250, u"\u20AC\u0160\u017A\u0141\u0104\u0150\u02D9"},
      {"Windows-1250's unassigned bytes keep their number", "\x81\x83\x88\x90\x98",
       CodePage::kWindows1250, u"\u0081\u0083\u0088\u0090\u0098"},
      {"ASCII as UTF-8", "Feldolgozva 17\r\n", CodePage::kUtf8,
       u"Feldolgozva 17\r\n"},
      {"two-byte UTF-8", "\xC3\x81rv\xC3\xADzt\xC5\xB1r\xC5\x91 3",
       CodePage::kUtf8, u"\u00C1rv\u00EDzt\u0171r\u0151 3"},
      {"three-byte UTF-8, with a byte-order mark", "\xEF\xBB\xBF\xE2\x82\xAC",
       CodePage::kUtf8, u"\uFEFF\u20AC"},
      {"four-byte UTF-8 becomes a surrogate pair", "a\xF0\x9F\x98\x80z",
       CodePage::kUtf8, u"a\U0001F600z"},
      {"the largest code point", "\xF4\x8F\xBF\xBF", CodePage::kUtf8,
       u"\U0010FFFF"},
      {"heapmenu's byte is no UTF-8", "sorb\xF3l", CodePage::kUtf8,
       u"sorb\uFFFDl"},
      {"a stray continuation byte", "A \x80", CodePage::kUtf8, u"A \uFFFD"},
      {"a sequence cut short at the end", "A \xC3", CodePage::kUtf8,
       u"A \uFFFD"},
      {"a sequence cut short by ASCII is one piece", "\xE2\x82" "A",
       CodePage::kUtf8, u"\uFFFDA"},
      {"four bytes cut short are one piece", "x\xF0\x9F\x98" "y",
       CodePage::kUtf8, u"x\uFFFDy"},
      {"an overlong two-byte form", "\xC0\xAF", CodePage::kUtf8,
       u"\uFFFD\uFFFD"},
      {"an overlong three-byte form", "\xE0\x80\xAF", CodePage::kUtf8,
       u"\uFFFD\uFFFD\uFFFD"},
      {"a surrogate is one piece", "\xED\xA0\x80", CodePage::kUtf8,
       u"\uFFFD"},
      {"a Windows argument with a lone surrogate",
       "'k\xC3\xB6rte\xED\xA0\x80.txt'", CodePage::kUtf8,
       u"'k\u00F6rte\uFFFD.txt'"},
      {"two surrogates that would make a pair stay two",
       "\xED\xA0\xBD\xED\xB8\x80", CodePage::kUtf8, u"\uFFFD\uFFFD"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", CodePage::kUtf8,
       u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"one bad byte spoils nothing else", "\xC3\xA9 \xE9\n",
       CodePage::kUtf8, u"\u00E9 \uFFFD\n"},
      {"ANSI text, even when it is valid UTF-8", "\xC3\xA9", CodePage::kAnsi,
       u"[ansi]\u00C3\u00A9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Units(c.expected), Units(ToUtf16(c.bytes, c.page, &FakeAnsi)));
  }
}

// What a UTF-8 terminal gets for heapmenu's line.
TEST(ToUtf16Test, ShowsHeapmenusLineAtAUtf8Terminal) {
  EXPECT_EQ("A sorb\xC3\xB3l kikerult elem: 9\n",
            Utf8FromUtf16(platform::ToUtf16("A sorb\xF3l kikerult elem: 9\n",
                                            CodePage::kWindows1250,
                                            &FakeAnsi)));
}

TEST(WithCrLfTest, WritesEveryLineEndAsATextModeStreamDoes) {
  const struct {
    const char* name;
    std::string bytes;
    std::string expected;
  } cases[] = {
      {"empty", "", ""},
      {"no line end", "17", "17"},
      {"lines and an empty line", "B 6\n\n17", "B 6\r\n\r\n17"},
      {"a CR LF already there gets another CR", "A\r\n", "A\r\r\n"},
      {"a CR alone stays", "A\rB", "A\rB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, platform::WithCrLf(c.bytes));
  }
}

}  // namespace
