// heapmenu: an interactive demonstration of a bounded maximum-priority
// queue at the console. The whole dialogue lives in RunHeapMenu; main only
// hands it the checked standard streams (platform/standard_stream.h) and
// ends the process with its status. The dialogue's text is Windows-1250
// (its one accented letter is the byte 0xF3), the messages on standard
// error ASCII.
#include <iostream>

#include "console_text.h"
#include "menu.h"
#include "standard_stream.h"

int main() {
  using platform::StandardStream;
  StandardStream out(StandardStream::Which::kOutput,
                     platform::CodePage::kWindows1250);
  StandardStream err(StandardStream::Which::kError, platform::CodePage::kUtf8);
  return RunHeapMenu(std::cin, out.stream(), err.stream());
}
