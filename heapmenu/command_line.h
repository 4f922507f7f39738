// heapmenu's command line: the program takes no argument, only --help (also
// -h, and /? on Windows) or --version. Arguments are read from left to
// right: the first that asks for help or the version decides at once, and
// so does the first that cannot be taken; `--` ends the options, and any
// argument after it is one the program does not take.
#ifndef HEAPMENU_COMMAND_LINE_H_
#define HEAPMENU_COMMAND_LINE_H_

#include <ostream>
#include <string>
#include <vector>

#include "program_arguments.h"

// The exit status after a command line that cannot be taken.
inline constexpr int kHeapMenuUsageError = 2;

// What a command line asks for.
struct HeapMenuCommandLine {
  enum class Action {
    kRun,         // run the dialogue
    kHelp,        // print the usage text
    kVersion,     // print the version and the licence
    kUsageError,  // refuse `argument`
  };
  enum class Fault {
    kNone,
    kUnknownOption,  // an argument that starts with '-' and is no option
    kArgument,       // any other argument: the program takes none
  };

  Action action = Action::kRun;
  Fault fault = Fault::kNone;  // kUsageError: what is wrong
  std::string argument;        // kUsageError: the argument at fault
};

// Reads `arguments` (those after the program's name) by the conventions of
// `style`. Throws only std::bad_alloc.
HeapMenuCommandLine ReadHeapMenuArguments(
    const std::vector<std::string>& arguments,
    OptionStyle style = kNativeOptionStyle);

// Answers a command line that asks for no run: the usage text or the
// version on `out`, flushed (returns 0; when `out` takes no more, the
// output-failure message on `err`, returning kHeapMenuFailed, 1), or one
// line on `err` that names the
// argument at fault and points to --help (returns kHeapMenuUsageError),
// with no wait. Writes nothing and returns 0 for kRun.
int AnswerHeapMenuCommandLine(const HeapMenuCommandLine& command,
                              std::ostream& out, std::ostream& err);

#endif  // HEAPMENU_COMMAND_LINE_H_
