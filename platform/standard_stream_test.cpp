// Tests of the standard streams on every platform: what the locale
// variables say of a Linux terminal's character set (the codeset a locale
// names decides, installed or not), and standard input from a pipe, read as
// the bytes it holds. Each platform's own: standard_stream_posix_test.cpp,
// standard_stream_windows_test.cpp.
#include "standard_stream.h"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>

#include "standard_stream_test.h"

namespace {

TEST(NamedCodesetIsUtf8Test, TheFirstNonEmptyVariableDecides) {
  constexpr std::optional<bool> kUtf8 = true;
  constexpr std::optional<bool> kOther = false;
  constexpr std::optional<bool> kAskTheLibrary = std::nullopt;
  const struct {
    const char* lc_all;
    const char* lc_ctype;
    const char* lang;
    std::optional<bool> expected;
  } cases[] = {
      // A locale that is not installed still names its codeset.
      {nullptr, nullptr, "xx_XX.UTF-8", kUtf8},
      {nullptr, nullptr, "hu_HU.utf8", kUtf8},
      {nullptr, nullptr, "hu_HU.Utf8@euro", kUtf8},
      {nullptr, nullptr, "C.UTF-8", kUtf8},
      // The codeset alone, as ssh from a Mac sends it.
      {"", "UTF-8", "", kUtf8},
      {nullptr, "utf8", nullptr, kUtf8},
      {nullptr, nullptr, "hu_HU.ISO-8859-2", kOther},
      {nullptr, nullptr, "de_DE.UTF-16", kOther},
      {nullptr, nullptr, "en_US.UTF8X", kOther},
      {nullptr, nullptr, "en_US.UTF--8", kOther},
      {nullptr, nullptr, "en_US.UT-F8", kOther},
      // The classic locale and a language without a codeset name none.
      {nullptr, nullptr, "C", kAskTheLibrary},
      {"POSIX", nullptr, nullptr, kAskTheLibrary},
      {nullptr, nullptr, "hu_HU", kAskTheLibrary},
      {nullptr, nullptr, nullptr, kAskTheLibrary},
      {"", "", "", kAskTheLibrary},
      // The first non-empty one decides, even against the later ones.
      {"C", "UTF-8", "en_US.UTF-8", kAskTheLibrary},
      {"hu_HU.ISO-8859-2", "", "en_US.UTF-8", kOther},
      {"", "C.UTF-8", "C", kUtf8},
      {nullptr, "C", "en_US.UTF-8", kAskTheLibrary},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("LC_ALL=") + (c.lc_all ? c.lc_all : "(unset)") +
                 " LC_CTYPE=" + (c.lc_ctype ? c.lc_ctype : "(unset)") +
                 " LANG=" + (c.lang ? c.lang : "(unset)"));
    EXPECT_EQ(c.expected,
              platform::NamedCodesetIsUtf8(c.lc_all, c.lc_ctype, c.lang));
  }
}

// A pipe brings its bytes as they are on every platform: on Windows no
// CR LF becomes a line feed and no 0x1A, even at the start of a line, ends
// the input, as a console's Ctrl-Z does.
TEST(StandardInputTest, APipeIsReadAsTheBytesItHolds) {
  const std::string bytes("2\r\n\x1A\r\n5\x1A\r\r\n\n\0 x\x1A", 16);
  PipedStandardInput piped(bytes);
  ASSERT_TRUE(piped.ready());
  platform::StandardInput in;
  const std::string read((std::istreambuf_iterator<char>(in.stream())),
                         std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, read);
  EXPECT_FALSE(in.stream().bad());
}

}  // namespace
