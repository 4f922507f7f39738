// Files named by the user, on POSIX systems: a name's bytes are the file's
// name (files.h).
#include <sys/stat.h>

#include "files.h"

bool IsFolder(const std::string& name) {
  struct stat status {};
  return stat(name.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

void OpenForReading(std::ifstream& file, const std::string& name) {
  file.open(name, std::ios::in | std::ios::binary);
}
