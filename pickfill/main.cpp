// pickfill: reads its command line, then runs the selection over the list
// file it names ("3.txt" in the current directory when it names none) and
// pauses so the report stays on the console; or answers --help, --version
// or a wrong command line. Standard output and error are checked streams
// (platform/standard_stream.h): a report that cannot be written ends the
// run with status 1 instead of passing for written. The waits read
// standard input as heapmenu reads it: a non-blocking input is waited for,
// and a read that fails ends the wait as the end of the input does.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <istream>
#include <memory>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "command_line.h"
#include "console_text.h"
#include "program_arguments.h"
#include "selection.h"
#include "standard_stream.h"

#ifndef _WIN32
#include <unistd.h>

#include <limits>
#endif

namespace {

using platform::CodePage;

#ifdef _WIN32
// The console's own pause command; its result does not change the outcome.
int Pause(std::istream&, std::ostream& out, std::ostream&) {
  out.flush();
  static_cast<void>(std::system("PAUSE"));
  return kSelectionDone;
}
#else
// There is no pause command here: at an interactive console, prompt after
// the total and wait for Enter; in scripts and pipes, write and read nothing.
int Pause(std::istream& in, std::ostream& out, std::ostream& err) {
  if (isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1) {
    if (!(out << "A folytatashoz nyomja meg az Entert . . . " << std::flush)) {
      err << kOutputFailedMessage << std::endl;
      return kSelectionFailed;
    }
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  return kSelectionDone;
}
#endif

// The list file's buffer: one read of the file fills it, so a large file
// goes in large reads; a pipe's read gives what the pipe holds.
constexpr std::size_t kListBufferSize = std::size_t{1} << 16;

// The line written on standard error when the run ends with an exception
// nothing else caught.
constexpr char kUnexpectedErrorMessage[] = "Hiba! Varatlan hiba tortent.\n";

int Run(const std::vector<std::string>& arguments) {
  // The report's names are the file's bytes (their code page is known once
  // the names are read), its own texts ASCII; standard error's texts are
  // ASCII, with the command line's arguments as UTF-8.
  platform::StandardStream out(platform::StandardStream::Which::kOutput,
                               CodePage::kAnsi);
  platform::StandardStream err(platform::StandardStream::Which::kError,
                               CodePage::kUtf8);
  // Tied, so that a message is out before its wait.
  platform::StandardInput in;
  in.stream().tie(&out.stream());
  const PickfillCommandLine command = ReadPickfillArguments(arguments);
  if (command.action != PickfillCommandLine::Action::kRun) {
    return AnswerPickfillCommandLine(command, in.stream(), out.stream(),
                                     err.stream());
  }
  // The buffer outlives the file; without it the file keeps its own.
  const std::unique_ptr<char[]> buffer(new (std::nothrow)
                                           char[kListBufferSize]);
  std::ifstream file;
  if (buffer) file.rdbuf()->pubsetbuf(buffer.get(), kListBufferSize);
  OpenListFile(file, command.file);
  // A console shows the names as the characters they stand for, in the
  // code page of the names read.
  NamesPageHook names_page;
  if (out.interactive()) {
    names_page = [&out](CodePage page) { out.set_code_page(page); };
  }
  int status =
      RunSelection(file, in.stream(), out.stream(), err.stream(), names_page);
  if (status == kSelectionDone) {
    status = Pause(in.stream(), out.stream(), err.stream());
  }
  return status;
}

// The run, with nothing let out: an exception that nothing else caught
// ends it with a line on standard error and status 1, never an abort. The
// line is written with the C library, which throws nothing.
template <typename Char>
int Main(int argc, Char* argv[]) {
  try {
    return Run(ProgramArguments(argc, argv));
  } catch (...) {
    std::fputs(kUnexpectedErrorMessage, stderr);
    return kSelectionFailed;
  }
}

}  // namespace

#ifdef _WIN32
// The command line as UTF-16, so that file names in any script arrive.
int wmain(int argc, wchar_t* argv[]) { return Main(argc, argv); }
#else
int main(int argc, char* argv[]) { return Main(argc, argv); }
#endif
