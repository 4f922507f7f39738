// Tests of what the locale variables say of a Linux terminal's character
// set: the codeset a locale names decides, installed or not; and of the
// write calls standard error's lines take.
#include "standard_stream.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>
#endif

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

#ifndef _WIN32
// Standard error is made a socket that keeps each write call apart, so
// that the test sees the calls themselves, not just the bytes.
TEST(StandardStreamTest, EachLineOnStandardErrorIsOneWriteCall) {
  int ends[2];
  ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends));
  const int saved = dup(STDERR_FILENO);
  ASSERT_GE(saved, 0);
  ASSERT_EQ(STDERR_FILENO, dup2(ends[1], STDERR_FILENO));
  {
    platform::StandardStream err(platform::StandardStream::Which::kError,
                                 platform::CodePage::kUtf8);
    err.stream() << "heapmenu: ismeretlen kapcsolo: '" << "-\xC3\x9B" "2J"
                 << "'. A hasznalatot a heapmenu --help irja le.\n";
    err.stream() << "Hiba! A kimenet nem irhato." << '\n';
    err.stream() << "Hiba! Kezeletlen kivetel..\nKilepes...";
    err.stream() << "tail";  // held until the stream ends
  }
  ASSERT_EQ(STDERR_FILENO, dup2(saved, STDERR_FILENO));
  close(saved);
  close(ends[1]);
  std::vector<std::string> writes;
  char message[4096];
  for (ssize_t got; (got = recv(ends[0], message, sizeof message, 0)) > 0;) {
    writes.emplace_back(message, static_cast<std::size_t>(got));
  }
  close(ends[0]);
  EXPECT_EQ((std::vector<std::string>{
                "heapmenu: ismeretlen kapcsolo: '-\xC3\x9B" "2J'. A hasznalatot a "
                "heapmenu --help irja le.\n",
                "Hiba! A kimenet nem irhato.\n",
                "Hiba! Kezeletlen kivetel..\nKilepes...", "tail"}),
            writes);
}
#endif

}  // namespace
