// Files named by the user, by their UTF-8 names on every platform. On
// Windows a name is turned back into the UTF-16 that Windows uses, so that
// a file in any script opens, whatever the console's code page; elsewhere
// the name's bytes are the file name.
#ifndef PLATFORM_FILES_H_
#define PLATFORM_FILES_H_

#include <fstream>
#include <string>

// True when `name` names an existing folder (a link to one included).
// Throws only std::bad_alloc.
bool IsFolder(const std::string& name);

// Opens the file `name` for reading into `file`, as std::ifstream::open
// does: on failure `file` is left in a failed state. The file is read as
// bytes on every platform (binary mode): on Windows too, 0x1A does not end
// it and CR LF stays two bytes. Throws only std::bad_alloc.
void OpenForReading(std::ifstream& file, const std::string& name);

#endif  // PLATFORM_FILES_H_
