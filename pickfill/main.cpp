// pickfill: reads its command line, then runs the selection over the list
// file it names ("3.txt" in the current directory when it names none) and
// pauses so the report stays on the console; or answers --help, --version
// or a wrong command line. Standard output and error are checked streams
// (platform/standard_stream.h): a report that cannot be written ends the
// run with status 1 instead of passing for written.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <istream>
#include <iterator>
#include <new>
#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

#include "command_line.h"
#include "console_text.h"
#include "program_arguments.h"
#include "selection.h"
#include "standard_stream.h"
#include "utf8.h"

#ifndef _WIN32
#include <unistd.h>

#include <limits>
#endif

namespace {

using platform::CodePage;

#ifdef _WIN32
// The console's own pause command; its result does not change the outcome.
int Pause(std::ostream& out, std::ostream&) {
  out.flush();
  static_cast<void>(std::system("PAUSE"));
  return kSelectionDone;
}
#else
// There is no pause command here: at an interactive console, prompt after
// the total and wait for Enter; in scripts and pipes, write and read nothing.
int Pause(std::ostream& out, std::ostream& err) {
  if (isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1) {
    if (!(out << "A folytatashoz nyomja meg az Entert . . . " << std::flush)) {
      err << kOutputFailedMessage << std::endl;
      return kSelectionFailed;
    }
    std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  return kSelectionDone;
}
#endif

// Reads a text held in memory, where it is, without a copy.
class MemoryBuffer : public std::streambuf {
 public:
  explicit MemoryBuffer(std::string& text) {
    setg(text.data(), text.data(), text.data() + text.size());
  }
};

// Reads the whole of `file` into `bytes`. When it does not fit in memory,
// returns false with the file rewound to its start, to be read as it is.
bool ReadWhole(std::ifstream& file, std::string& bytes) {
  try {
    bytes.assign(std::istreambuf_iterator<char>(file),
                 std::istreambuf_iterator<char>());
    return true;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  std::string().swap(bytes);
  file.clear();
  file.seekg(0);
  return false;
}

// Ties standard input to `out` for the run, so that a message is out
// before its wait, and gives the old tie back.
class TieInput {
 public:
  explicit TieInput(std::ostream& out) : previous_(std::cin.tie(&out)) {}
  ~TieInput() { std::cin.tie(previous_); }
  TieInput(const TieInput&) = delete;
  TieInput& operator=(const TieInput&) = delete;

 private:
  std::ostream* const previous_;
};

int Run(const std::vector<std::string>& arguments) {
  // The report's names are the file's bytes (their code page is known once
  // the file is read), its own texts ASCII; standard error's texts are
  // ASCII, with the command line's arguments as UTF-8.
  platform::StandardStream out(platform::StandardStream::Which::kOutput,
                               CodePage::kAnsi);
  platform::StandardStream err(platform::StandardStream::Which::kError,
                               CodePage::kUtf8);
  const TieInput tie(out.stream());
  const PickfillCommandLine command = ReadPickfillArguments(arguments);
  if (command.action != PickfillCommandLine::Action::kRun) {
    return AnswerPickfillCommandLine(command, std::cin, out.stream(),
                                     err.stream());
  }
  std::ifstream file;
  OpenListFile(file, command.file);
  int status = kSelectionFailed;
  std::string bytes;
  // A console shows the names as the characters they stand for: UTF-8 when
  // the whole file is UTF-8, else the system's ANSI code page, as a
  // Windows editor saves it. The run reads the same bytes from memory.
  if (out.interactive() && file.is_open() && ReadWhole(file, bytes)) {
    out.set_code_page(IsValidUtf8(bytes) ? CodePage::kUtf8 : CodePage::kAnsi);
    MemoryBuffer memory(bytes);
    std::istream text(&memory);
    status = RunSelection(text, std::cin, out.stream(), err.stream());
  } else {
    status = RunSelection(file, std::cin, out.stream(), err.stream());
  }
  if (status == kSelectionDone) status = Pause(out.stream(), err.stream());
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
