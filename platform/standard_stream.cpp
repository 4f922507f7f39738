// What the standard streams are on every platform; how each platform
// reaches them is its own file's (standard_device.h).
#include "standard_stream.h"

#include <initializer_list>
#include <optional>
#include <string_view>

#include "standard_device.h"

namespace platform {
namespace {

char ToUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// True for "UTF-8" and "UTF8", in any case.
bool IsUtf8Codeset(std::string_view codeset) {
  constexpr std::string_view kUtf8 = "UTF-8";
  for (const char wanted : kUtf8) {
    // The hyphen may be left out.
    if (wanted == '-' && (codeset.empty() || codeset.front() != '-')) continue;
    if (codeset.empty() || ToUpper(codeset.front()) != wanted) return false;
    codeset.remove_prefix(1);
  }
  return codeset.empty();
}

}  // namespace

std::optional<bool> NamedCodesetIsUtf8(const char* lc_all, const char* lc_ctype,
                                       const char* lang) {
  std::string_view name;
  for (const char* value : {lc_all, lc_ctype, lang}) {
    if (value != nullptr && *value != '\0') {
      name = value;
      break;
    }
  }
  name = name.substr(0, name.find('@'));
  const std::size_t dot = name.find('.');
  if (dot != std::string_view::npos) return IsUtf8Codeset(name.substr(dot + 1));
  // A whole value that is a codeset, such as LC_CTYPE=UTF-8; any other
  // (C, POSIX, hu_HU) names a language or the classic locale only.
  if (IsUtf8Codeset(name)) return true;
  return std::nullopt;
}

StandardStream::StandardStream(Which which, CodePage page)
    : device_(OpenOutputDevice(which, page)),
      buffer_(*device_, which == Which::kError
                            ? FlushBuffer::Flushing::kAtLineEnds
                            : FlushBuffer::Flushing::kOnFlush),
      stream_(&buffer_) {}

StandardStream::~StandardStream() { stream_.flush(); }

bool StandardStream::interactive() const { return device_->interactive(); }

void StandardStream::set_code_page(CodePage page) {
  device_->set_code_page(page);
}

StandardInput::StandardInput()
    : device_(OpenInputDevice()),
      buffer_(*device_),
      stream_(&buffer_) {}

StandardInput::~StandardInput() = default;

}  // namespace platform
