// pickfill: runs the selection over "3.txt" in the current directory, then
// pauses so the report stays on the console.
#include <cstdlib>
#include <fstream>
#include <iostream>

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

int main() {
  std::ifstream file("3.txt");
  const int status = RunSelection(file, std::cin, std::cout);
  if (status == kSelectionDone) Pause();
  return status;
}
