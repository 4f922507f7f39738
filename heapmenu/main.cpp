// heapmenu: an interactive demonstration of a bounded maximum-priority
// queue at the console. The whole dialogue lives in RunHeapMenu; main only
// reads the command line (which asks for nothing but --help or --version),
// hands the dialogue the checked standard streams
// (platform/standard_stream.h) and ends the process with its status. The
// dialogue's text is Windows-1250 (its one accented letter is the byte
// 0xF3), the messages on standard error ASCII, with the command line's
// arguments as UTF-8.
#include <iostream>
#include <string>
#include <vector>

#include "command_line.h"
#include "console_text.h"
#include "menu.h"
#include "program_arguments.h"
#include "standard_stream.h"

namespace {

int Run(const std::vector<std::string>& arguments) {
  using platform::StandardStream;
  StandardStream out(StandardStream::Which::kOutput,
                     platform::CodePage::kWindows1250);
  StandardStream err(StandardStream::Which::kError, platform::CodePage::kUtf8);
  const HeapMenuCommandLine command = ReadHeapMenuArguments(arguments);
  if (command.action != HeapMenuCommandLine::Action::kRun) {
    return AnswerHeapMenuCommandLine(command, out.stream(), err.stream());
  }
  return RunHeapMenu(std::cin, out.stream(), err.stream());
}

}  // namespace

#ifdef _WIN32
// The command line as UTF-16, so that an argument in any script is shown
// as it was typed.
int wmain(int argc, wchar_t* argv[]) {
  return Run(ProgramArguments(argc, argv));
}
#else
int main(int argc, char* argv[]) { return Run(ProgramArguments(argc, argv)); }
#endif
