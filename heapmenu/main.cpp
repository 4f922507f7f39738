// heapmenu: an interactive demonstration of a bounded maximum-priority
// queue at the console. The whole dialogue lives in RunHeapMenu; main only
// reads the command line (which asks for nothing but --help or --version),
// hands the dialogue the standard streams and ends the process with its
// status.
#include <iostream>
#include <string>
#include <vector>

#include "command_line.h"
#include "menu.h"
#include "program_arguments.h"

namespace {

int Run(const std::vector<std::string>& arguments) {
  const HeapMenuCommandLine command = ReadHeapMenuArguments(arguments);
  if (command.action != HeapMenuCommandLine::Action::kRun) {
    return AnswerHeapMenuCommandLine(command, std::cout, std::cerr);
  }
  return RunHeapMenu(std::cin, std::cout, std::cerr);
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
