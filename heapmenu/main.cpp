// heapmenu: an interactive demonstration of a bounded maximum-priority
// queue at the console. The whole dialogue lives in RunHeapMenu; main only
// reads the command line (which asks for nothing but --help or --version),
// hands the dialogue the checked standard streams
// (platform/standard_stream.h), standard input among them as a stream that
// tells a failed read from the end, and ends the process with its status;
// anything thrown that no run expects ends it with one line and status 1,
// never an abort. The
// dialogue's text is Windows-1250 (its one accented letter is the byte
// 0xF3), the messages on standard error ASCII, with the command line's
// arguments as UTF-8.
#include <cstdio>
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
  platform::StandardInput in;
  return RunHeapMenu(in.stream(), out.stream(), err.stream());
}

// The last word when something leaves Run (an allocation that fails before
// the dialogue starts, say): one line on standard error through the C
// library, which throws nothing, and the status of a failed run.
int UnexpectedFailure() {
  std::fputs("Hiba! Varatlan hiba tortent.\n", stderr);
  return kHeapMenuFailed;
}

}  // namespace

#ifdef _WIN32
// The command line as UTF-16, so that an argument in any script is shown
// as it was typed.
int wmain(int argc, wchar_t* argv[]) {
  try {
    return Run(ProgramArguments(argc, argv));
  } catch (...) {
    return UnexpectedFailure();
  }
}
#else
int main(int argc, char* argv[]) {
  try {
    return Run(ProgramArguments(argc, argv));
  } catch (...) {
    return UnexpectedFailure();
  }
}
#endif
