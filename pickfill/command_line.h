// pickfill's command line: `pickfill [--] [FILE]`, or --help (also -h, and
// /? on Windows) or --version. Arguments are read from left to right: the
// first that asks for help or the version decides at once, and so does the
// first that cannot be taken (an unknown option, or a second file); after
// `--` every argument is a file name. Without FILE the list is "3.txt" in
// the current folder.
#ifndef PICKFILL_COMMAND_LINE_H_
#define PICKFILL_COMMAND_LINE_H_

#include <fstream>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "program_arguments.h"

// The exit status after a command line that cannot be taken.
inline constexpr int kPickfillUsageError = 2;

// The list file read when the command line names none.
inline constexpr char kDefaultListFile[] = "3.txt";

// What a command line asks for.
struct PickfillCommandLine {
  enum class Action {
    kRun,         // run the selection over `file`
    kHelp,        // print the usage text
    kVersion,     // print the version and the licence
    kUsageError,  // refuse `argument`
  };
  enum class Fault {
    kNone,
    kUnknownOption,  // an argument that starts with '-' and is no option
    kSecondFile,     // a file name after the first
  };

  Action action = Action::kRun;
  std::string file = kDefaultListFile;  // kRun: the list file
  Fault fault = Fault::kNone;           // kUsageError: what is wrong
  std::string argument;                 // kUsageError: the argument at fault
};

// Whether pickfill waits for one character after a usage error, as after
// its file messages: on Windows a window that Explorer opened for the run
// (two files dropped at once) then stays until the message is read.
enum class UsageErrorWait { kNone, kOneCharacter };

#ifdef _WIN32
inline constexpr UsageErrorWait kNativeUsageErrorWait =
    UsageErrorWait::kOneCharacter;
#else
inline constexpr UsageErrorWait kNativeUsageErrorWait = UsageErrorWait::kNone;
#endif

// Reads `arguments` (those after the program's name) by the conventions of
// `style`. Throws only std::bad_alloc.
PickfillCommandLine ReadPickfillArguments(
    const std::vector<std::string>& arguments,
    OptionStyle style = kNativeOptionStyle);

// Answers a command line that asks for no run: the usage text or the
// version on `out`, flushed (returns 0; when `out` takes no more, the
// output-failure message on `err`, returning kSelectionFailed, 1), or one
// line on `err` that names the
// argument at fault and points to --help, then `wait`, which reads one
// character other than white space from `in` (returns kPickfillUsageError).
// Writes nothing and returns 0 for kRun. Never pauses.
int AnswerPickfillCommandLine(const PickfillCommandLine& command,
                              std::istream& in, std::ostream& out,
                              std::ostream& err,
                              UsageErrorWait wait = kNativeUsageErrorWait);

// Opens the list file `name` (UTF-8; see files.h) into `file`. A folder is
// no list: `file` is then left in a failed state without being opened, as
// for a name that does not exist, on every platform.
void OpenListFile(std::ifstream& file, const std::string& name);

#endif  // PICKFILL_COMMAND_LINE_H_
