// Tests of what the locale variables say of a Linux terminal's character
// set: the codeset a locale names decides, installed or not.
#include "standard_stream.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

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

}  // namespace
