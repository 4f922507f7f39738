// Files named by the user, on Windows: a name is turned back into the
// UTF-16 that Windows uses, so that a file in any script opens, whatever
// the console's code page (files.h).
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "files.h"
#include "utf8.h"

namespace {

// wchar_t is a UTF-16 code unit on Windows.
std::wstring WideName(const std::string& name) {
  const std::u16string units = Utf16FromUtf8(name);
  return std::wstring(units.begin(), units.end());
}

}  // namespace

bool IsFolder(const std::string& name) {
  const DWORD attributes = GetFileAttributesW(WideName(name).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void OpenForReading(std::ifstream& file, const std::string& name) {
  file.open(WideName(name).c_str(), std::ios::in | std::ios::binary);
}
