// heapmenu's command line and its answers. The texts are Hungarian without
// accents, like the dialogue's; one text serves every platform, so it
// names both places to read on.
#include "command_line.h"

#include "menu.h"

#ifndef HEAPMENU_VERSION
#error "HEAPMENU_VERSION must be defined (the project's version number)"
#endif

namespace {

// Turns heapmenu's arguments into one decision and then writes the answer to it.
// ReadHeapMenuArguments does no output: it returns a command holding the action and, for a usage
// error, the fault and the argument. AnswerHeapMenuCommandLine takes that command, sends help or
// the version to `out` and a usage error to `err`, and returns the exit status. For a run it
// writes nothing and returns 0, so the caller must look at the action, not the status, to know
// whether to start the dialogue.
constexpr char kHelp[] =
    "Hasznalat: heapmenu\n"
    "           heapmenu --help | -h | --version\n"
    "\n"
    "Bemutat egy korlatos meretu, kupacban tarolt maximum-prioritasos sort:\n"
    "megkerdezi a helyek szamat, majd egy otpontos menuben elemet lehet\n"
    "betenni, a legnagyobbat megnezni vagy kivenni, amig az 5-os pontot nem\n"
    "valasztja.\n"
    "\n"
    "Kapcsolok:\n"
    "  -h, --help  ez a leiras (Windowson /? is)\n"
    "  --version   a verzio es a licenc\n"
    "\n"
    "Kilepesi allapot: 0 az 5-os pont es a jelentett sorhiba (megtelt, ures,\n"
    "ervenytelen meret) utan; 1 ervenytelen valasztas vagy elem,\n"
    "memoriahiany, illetve irhatatlan kimenet utan; 2 hibas parancssor\n"
    "eseten.\n"
    "\n"
    "Bovebben: man heapmenu, Windowson a README.txt.\n";

constexpr char kVersionPrefix[] = "heapmenu ";
constexpr char kCopyright[] =
    "Copyright (c) 2026 The pickfill-heapmenu authors\n"
    "Szabad szoftver, az MIT licenc szerint hasznalhato es terjesztheto.\n";

// The opening quote ends these two texts and the closing one starts kSeeHelp, so "-x" gives
// "heapmenu: ismeretlen kapcsolo: '-x'. A hasznalatot ...". The command line fuzz target checks
// the program name in front and the whole ending.
constexpr char kUnknownOption[] = "heapmenu: ismeretlen kapcsolo: '";
constexpr char kNoArgument[] = "heapmenu: nem var argumentumot: '";
constexpr char kSeeHelp[] = "'. A hasznalatot a heapmenu --help irja le.\n";

HeapMenuCommandLine UsageError(HeapMenuCommandLine::Fault fault,
                               const std::string& argument) {
  HeapMenuCommandLine command;
  command.action = HeapMenuCommandLine::Action::kUsageError;
  command.fault = fault;
  command.argument = argument;
  return command;
}

// Flushes the answer to --help or --version out: status 0, or, when
// standard output takes no more, kOutputFailedMessage on `err` and
// kHeapMenuFailed, as for a dialogue that cannot be written.
int Answered(std::ostream& out, std::ostream& err) {
  // A stream's failure state lasts, so this one test after the flush also catches a write that
  // failed earlier.
  if (out.flush().fail()) {
    err << kOutputFailedMessage << std::endl;
    return kHeapMenuFailed;
  }
  return 0;
}

}  // namespace

HeapMenuCommandLine ReadHeapMenuArguments(
    const std::vector<std::string>& arguments, OptionStyle style) {
  using Action = HeapMenuCommandLine::Action;
  using Fault = HeapMenuCommandLine::Fault;
  HeapMenuCommandLine command;
  bool options_ended = false;
  // The first argument that is not "--" settles the result: "--help -x" is help, "-x --help" an
  // unknown option.
  for (const std::string& argument : arguments) {
    if (!options_ended) {
      // Only the first "--" is skipped; after it even "--help" or a second "--" is refused as a
      // plain argument.
      if (argument == "--") {
        options_ended = true;
        continue;
      }
      if (argument == "--help" || argument == "-h" ||
          (style == OptionStyle::kWindows && argument == "/?")) {
        command.action = Action::kHelp;
        return command;
      }
      if (argument == "--version") {
        command.action = Action::kVersion;
        return command;
      }
      // A lone "-" counts as an unknown option, while an empty argument, or "/?" in the POSIX
      // style, falls through to kArgument.
      if (!argument.empty() && argument[0] == '-') {
        return UsageError(Fault::kUnknownOption, argument);
      }
    }
    return UsageError(Fault::kArgument, argument);
  }
  // Reached only with no arguments or a single "--".
  return command;
}

int AnswerHeapMenuCommandLine(const HeapMenuCommandLine& command,
                              std::ostream& out, std::ostream& err) {
  using Action = HeapMenuCommandLine::Action;
  switch (command.action) {
    case Action::kHelp:
      out << kHelp;
      return Answered(out, err);
    case Action::kVersion:
      out << kVersionPrefix << HEAPMENU_VERSION << '\n' << kCopyright;
      return Answered(out, err);
    case Action::kRun:  // nothing to answer: the dialogue goes on
      return 0;
    case Action::kUsageError:
      break;
  }
  err << (command.fault == HeapMenuCommandLine::Fault::kArgument
              ? kNoArgument
              : kUnknownOption)
      << ShownArgument(command.argument) << kSeeHelp << std::flush;
  return kHeapMenuUsageError;
}
