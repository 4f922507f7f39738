// pickfill: reads its command line, then runs the selection over the list
// file it names ("3.txt" in the current directory when it names none) and
// pauses so the report stays on the console; or answers --help, --version
// or a wrong command line.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "command_line.h"
#include "program_arguments.h"
#include "selection.h"

#ifdef _WIN32
namespace {
// The console's own pause command; its result does not change the outcome.
void Pause() {
  std::cout.flush();
  static_cast<void>(std::system("PAUSE"));
}
}  // namespace
#else
#include <unistd.h>

#include <limits>

namespace {
// There is no pause command here: at an interactive console, prompt after
// the total and wait for Enter; in scripts and pipes, write and read nothing.
void Pause() {
  std::cout.flush();
  if (isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1) {
    std::cout << "A folytatashoz nyomja meg az Entert . . . " << std::flush;
    std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
}
}  // namespace
#endif

namespace {

int Run(const std::vector<std::string>& arguments) {
  const PickfillCommandLine command = ReadPickfillArguments(arguments);
  if (command.action != PickfillCommandLine::Action::kRun) {
    return AnswerPickfillCommandLine(command, std::cin, std::cout, std::cerr);
  }
  std::ifstream file;
  OpenListFile(file, command.file);
  const int status = RunSelection(file, std::cin, std::cout);
  if (status == kSelectionDone) Pause();
  return status;
}

}  // namespace

#ifdef _WIN32
// The command line as UTF-16, so that file names in any script arrive.
int wmain(int argc, wchar_t* argv[]) {
  return Run(ProgramArguments(argc, argv));
}
#else
int main(int argc, char* argv[]) { return Run(ProgramArguments(argc, argv)); }
#endif
