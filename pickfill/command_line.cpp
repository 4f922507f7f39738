// pickfill's command line and its answers. The texts are Hungarian without
// accents, like every other text of the program; one text serves every
// platform, so it names both places to read on.
#include "command_line.h"

#include "files.h"
#include "selection.h"

#ifndef PICKFILL_VERSION
#error "PICKFILL_VERSION must be defined (the project's version number)"
#endif

namespace {

// The options and exit statuses are spelled out here as plain text, so a change to the parser or
// to a returned status has to be repeated in it.
constexpr char kHelp[] =
    "Hasznalat: pickfill [--] [FILE]\n"
    "           pickfill --help | -h | --version\n"
    "\n"
    "Beolvassa a FILE listat (ha nincs megadva, a 3.txt-t az aktualis\n"
    "mappabol), kivalasztja a kapacitas ala befero teteleket, es kiirja a\n"
    "feldolgozott listat, a kivalasztott teteleket es az osszsulyukat.\n"
    "\n"
    "A lista egesz szamai es nevei szokozzel vagy sorvegekkel elvalasztva:\n"
    "  elemszam kapacitas\n"
    "  nev suly\n"
    "  nev suly ...\n"
    "Az L nevu tetelek hatra kerulnek; egyenlo sulynal C, majd R elonyt kap.\n"
    "\n"
    "Kapcsolok:\n"
    "  -h, --help  ez a leiras (Windowson /? is)\n"
    "  --version   a verzio es a licenc\n"
    "  --          utana minden argumentum file neve, kotojellel kezdodo is\n"
    "\n"
    "Kilepesi allapot: 0 a jelentes utan; 1, ha a file nem nyithato meg,\n"
    "nem dolgozhato fel vagy a kimenet nem irhato; 2 hibas parancssor\n"
    "eseten.\n"
    "\n"
    "Bovebben: man pickfill, Windowson a README.txt.\n";

constexpr char kVersionPrefix[] = "pickfill ";
constexpr char kCopyright[] =
    "Copyright (c) 2026 The pickfill-heapmenu authors\n"
    "Szabad szoftver, az MIT licenc szerint hasznalhato es terjesztheto.\n";

// This text and kSecondFile end with an opening quote that kSeeHelp closes after the argument, so
// the three have to be changed together.
constexpr char kUnknownOption[] = "pickfill: ismeretlen kapcsolo: '";
constexpr char kSecondFile[] =
    "pickfill: csak egy file adhato meg, ez mar a masodik: '";
constexpr char kSeeHelp[] = "'. A hasznalatot a pickfill --help irja le.\n";

// In the other style "/?" is not an option: it has no leading '-', so the parser takes it as a
// file name.
bool AsksForHelp(const std::string& argument, OptionStyle style) {
  return argument == "--help" || argument == "-h" ||
         (style == OptionStyle::kWindows && argument == "/?");
}

// Builds a fresh command, so a file name read before the fault is not carried into the result.
PickfillCommandLine UsageError(PickfillCommandLine::Fault fault,
                               const std::string& argument) {
  PickfillCommandLine command;
  command.action = PickfillCommandLine::Action::kUsageError;
  command.fault = fault;
  command.argument = argument;
  return command;
}

// Flushes the answer to --help or --version out: status 0, or, when
// standard output takes no more, kOutputFailedMessage on `err` and
// kSelectionFailed, as for a report that cannot be written.
int Answered(std::ostream& out, std::ostream& err) {
  // Flushing pushes buffered text out, so a full disk or closed pipe shows up now. The stream
  // keeps its failed state, so an error during the earlier writes is caught too.
  if (out.flush().fail()) {
    err << kOutputFailedMessage << std::endl;
    return kSelectionFailed;
  }
  return 0;
}

}  // namespace

// Reads from left to right, and the first argument that settles the outcome ends the reading:
// "a.txt --help" asks for help, but "a.txt b.txt --help" is already an error at b.txt. The
// program's own name must not be in the list, or it would count as the file.
PickfillCommandLine ReadPickfillArguments(
    const std::vector<std::string>& arguments, OptionStyle style) {
  using Action = PickfillCommandLine::Action;
  using Fault = PickfillCommandLine::Fault;
  PickfillCommandLine command;
  bool options_ended = false;
  // A separate flag, because an empty argument is accepted as the file name and command.file could
  // not show that one was given.
  bool file_given = false;
  for (const std::string& argument : arguments) {
    if (!options_ended) {
      if (argument == "--") {
        // Only the first "--" is consumed; a second one is taken as a file name.
        options_ended = true;
        continue;
      }
      if (AsksForHelp(argument, style)) {
        command.action = Action::kHelp;
        return command;
      }
      if (argument == "--version") {
        command.action = Action::kVersion;
        return command;
      }
      // "-" alone too: standard input is no list source.
      if (!argument.empty() && argument[0] == '-') {
        return UsageError(Fault::kUnknownOption, argument);
      }
    }
    if (file_given) return UsageError(Fault::kSecondFile, argument);
    command.file = argument;
    file_given = true;
  }
  return command;
}

// A run to be started and a help text written successfully both return 0, so the caller must look
// at command.action to tell them apart.
int AnswerPickfillCommandLine(const PickfillCommandLine& command,
                              std::istream& in, std::ostream& out,
                              std::ostream& err, UsageErrorWait wait) {
  using Action = PickfillCommandLine::Action;
  switch (command.action) {
    case Action::kHelp:
      out << kHelp;
      return Answered(out, err);
    case Action::kVersion:
      out << kVersionPrefix << PICKFILL_VERSION << '\n' << kCopyright;
      return Answered(out, err);
    case Action::kRun:  // nothing to answer: the run goes on
      return 0;
    case Action::kUsageError:
      break;
  }
  err << (command.fault == PickfillCommandLine::Fault::kSecondFile
              ? kSecondFile
              : kUnknownOption)
      << ShownArgument(command.argument) << kSeeHelp << std::flush;
  // The message is flushed before the wait so that it can be read meanwhile. The extraction skips
  // white space, so Enter alone does not end the wait; end of input does, and the status stays the
  // same.
  if (wait == UsageErrorWait::kOneCharacter) {
    char answer = 0;
    in >> answer;
  }
  return kPickfillUsageError;
}

// Folders are turned away first, since on some platforms opening one for reading succeeds and only
// the reads fail. Setting failbit lets the caller detect this through the stream's state, like a
// failed open.
void OpenListFile(std::ifstream& file, const std::string& name) {
  if (IsFolder(name)) {
    file.setstate(std::ios::failbit);
    return;
  }
  OpenForReading(file, name);
}
