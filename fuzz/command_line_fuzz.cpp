// libFuzzer target for both programs' command lines: the input bytes are
// the arguments, one a line, as a golden case's `args` file holds them (a
// CR LF line end counts as LF; one final line end ends the last argument).
// Each command line is read by both programs, in both option styles, and
// answered; besides what the sanitizers catch, the checks are:
//   - reading is left to right: once a prefix of the arguments asks for
//     help, the version or a usage error, every longer prefix asks for the
//     same;
//   - the two option styles read alike unless an argument is "/?", and the
//     Windows style then asks for help only if one is;
//   - what heapmenu answers with help, the version or an unknown option,
//     pickfill answers the same way (heapmenu takes a subset);
//   - a run of pickfill reads "3.txt" or one of the arguments;
//   - help and the version are each one fixed text on standard output; a
//     usage error is one line on standard error that names the argument at
//     fault, which is one of the arguments, with status 2; a run writes
//     nothing; only pickfill's usage error on Windows reads what is typed,
//     and then exactly one character other than white space;
// and, with the bytes taken as UTF-16 units, the way to UTF-8 and back
// gives the same units.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

// The two programs' headers share a name: each is reached through its
// folder (the build puts the source tree on this target's include path).
#include "fuzz_check.h"
#include "heapmenu/command_line.h"
#include "pickfill/command_line.h"
#include "utf8.h"

namespace {

using fuzz::Require;

// More arguments than any real command line needs: the prefix check is
// quadratic.
constexpr std::size_t kMaxArguments = 64;

std::vector<std::string> Arguments(std::string bytes) {
  std::vector<std::string> arguments;
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      continue;
    }
    text += bytes[i];
  }
  if (text.empty()) return arguments;
  if (text.back() == '\n') text.pop_back();
  std::size_t from = 0;
  for (;;) {
    const std::size_t end = text.find('\n', from);
    arguments.push_back(text.substr(from, end - from));
    if (end == std::string::npos) break;
    from = end + 1;
  }
  return arguments;
}

std::string Shown(const std::vector<std::string>& arguments) {
  std::string shown;
  for (const std::string& argument : arguments) {
    shown += "[" + ShownArgument(argument) + "]\n";
  }
  return shown;
}

bool Contains(const std::vector<std::string>& arguments,
              const std::string& wanted) {
  for (const std::string& argument : arguments) {
    if (argument == wanted) return true;
  }
  return false;
}

bool SameAs(const PickfillCommandLine& a, const PickfillCommandLine& b) {
  return a.action == b.action && a.file == b.file && a.fault == b.fault &&
         a.argument == b.argument;
}
bool SameAs(const HeapMenuCommandLine& a, const HeapMenuCommandLine& b) {
  return a.action == b.action && a.fault == b.fault && a.argument == b.argument;
}

struct Answer {
  int status = 0;
  std::string out;
  std::string err;
  std::string rest_of_input;
};

constexpr char kTyped[] = " \n x rest";

Answer AnswerOf(const PickfillCommandLine& command, UsageErrorWait wait) {
  std::istringstream in(kTyped);
  std::ostringstream out;
  std::ostringstream err;
  Answer answer;
  answer.status = AnswerPickfillCommandLine(command, in, out, err, wait);
  answer.out = out.str();
  answer.err = err.str();
  std::getline(in, answer.rest_of_input, '\0');
  return answer;
}

Answer AnswerOf(const HeapMenuCommandLine& command) {
  std::ostringstream out;
  std::ostringstream err;
  Answer answer;
  answer.status = AnswerHeapMenuCommandLine(command, out, err);
  answer.out = out.str();
  answer.err = err.str();
  answer.rest_of_input = kTyped;
  return answer;
}

// The checks every answer passes, whichever program gave it. `fixed_help`
// and `fixed_version` are the answers to "--help" and "--version" alone.
template <typename Command>
void CheckAnswer(const char* program, const Command& command,
                 const Answer& answer, const Answer& fixed_help,
                 const Answer& fixed_version,
                 const std::vector<std::string>& arguments, bool waits) {
  using Action = typename Command::Action;
  const auto context = [&] {
    return std::string(program) + " on\n" + Shown(arguments) + "--- out\n" +
           answer.out + "--- err\n" + answer.err;
  };
  switch (command.action) {
    case Action::kRun:
      Require(answer.status == 0 && answer.out.empty() && answer.err.empty(),
              "a run is not answered", context);
      break;
    case Action::kHelp:
      Require(answer.status == 0 && answer.out == fixed_help.out &&
                  answer.err.empty(),
              "help is the one usage text on standard output", context);
      break;
    case Action::kVersion:
      Require(answer.status == 0 && answer.out == fixed_version.out &&
                  answer.err.empty(),
              "the version is one text on standard output", context);
      break;
    case Action::kUsageError: {
      Require(Contains(arguments, command.argument),
              "the argument at fault is one of the arguments", context);
      const std::string quoted = "'" + ShownArgument(command.argument) + "'";
      const std::string ending =
          "'. A hasznalatot a " + std::string(program) + " --help irja le.\n";
      const std::string& line = answer.err;
      bool one_line = !line.empty() && line.back() == '\n';
      for (std::size_t i = 0; one_line && i + 1 < line.size(); ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        one_line = byte >= 0x20 && byte != 0x7F;
      }
      Require(answer.status == 2 && answer.out.empty() && one_line &&
                  line.rfind(std::string(program) + ": ", 0) == 0 &&
                  line.size() >= ending.size() &&
                  line.compare(line.size() - ending.size(), ending.size(),
                               ending) == 0 &&
                  line.find(quoted) != std::string::npos,
              "a usage error is one line on standard error naming the "
              "argument, status 2",
              context);
      break;
    }
  }
  const bool waited = waits && command.action == Action::kUsageError;
  Require(answer.rest_of_input == (waited ? " rest" : kTyped),
          "only a usage error of a program that waits reads, one character",
          context);
}

template <typename Read, typename Same>
void CheckLeftToRight(const char* program,
                      const std::vector<std::string>& arguments,
                      OptionStyle style, Read read, Same same) {
  const auto whole = read(arguments, style);
  std::vector<std::string> prefix;
  bool decided = false;
  for (const std::string& argument : arguments) {
    prefix.push_back(argument);
    const auto got = read(prefix, style);
    if (decided) {
      Require(same(got, whole), "a decision is never taken back", [&] {
        return std::string(program) + " on\n" + Shown(arguments);
      });
    } else {
      decided = got.action != decltype(got.action)::kRun;
      if (decided) {
        Require(same(got, whole), "the first decision stands", [&] {
          return std::string(program) + " on\n" + Shown(arguments);
        });
      }
    }
  }
}

void CheckUtf16RoundTrip(const std::string& bytes) {
  std::u16string units;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    units += static_cast<char16_t>(
        static_cast<unsigned char>(bytes[i]) |
        (static_cast<unsigned>(static_cast<unsigned char>(bytes[i + 1])) << 8));
  }
  const std::string utf8 = Utf8FromUtf16(units);
  Require(Utf16FromUtf8(utf8) == units,
          "UTF-16 comes back unchanged from UTF-8", [&] { return utf8; });
  // Any bytes at all decode without harm; from valid UTF-8 the way back
  // gives the bytes.
  const std::u16string decoded = Utf16FromUtf8(bytes);
  Require(Utf16FromUtf8(Utf8FromUtf16(decoded)) == decoded,
          "decoded text survives the way there and back", bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CheckUtf16RoundTrip(bytes);
  const std::vector<std::string> arguments = Arguments(bytes);
  if (arguments.size() > kMaxArguments) return -1;

  const auto read_pickfill = [](const std::vector<std::string>& a,
                                OptionStyle style) {
    return ReadPickfillArguments(a, style);
  };
  const auto read_heapmenu = [](const std::vector<std::string>& a,
                                OptionStyle style) {
    return ReadHeapMenuArguments(a, style);
  };
  const auto same_pickfill = [](const PickfillCommandLine& a,
                                const PickfillCommandLine& b) {
    return SameAs(a, b);
  };
  const auto same_heapmenu = [](const HeapMenuCommandLine& a,
                                const HeapMenuCommandLine& b) {
    return SameAs(a, b);
  };

  const bool slash_question = Contains(arguments, "/?");
  for (const OptionStyle style : {OptionStyle::kPosix, OptionStyle::kWindows}) {
    CheckLeftToRight("pickfill", arguments, style, read_pickfill,
                     same_pickfill);
    CheckLeftToRight("heapmenu", arguments, style, read_heapmenu,
                     same_heapmenu);

    const PickfillCommandLine pickfill =
        ReadPickfillArguments(arguments, style);
    const HeapMenuCommandLine heapmenu =
        ReadHeapMenuArguments(arguments, style);
    const auto context = [&] { return Shown(arguments); };

    if (pickfill.action == PickfillCommandLine::Action::kRun) {
      Require(pickfill.file == kDefaultListFile ||
                  Contains(arguments, pickfill.file),
              "a run reads 3.txt or one of the arguments", context);
    }
    using HeapAction = HeapMenuCommandLine::Action;
    using PickAction = PickfillCommandLine::Action;
    if (heapmenu.action == HeapAction::kHelp) {
      Require(pickfill.action == PickAction::kHelp,
              "pickfill takes the help heapmenu takes", context);
    }
    if (heapmenu.action == HeapAction::kVersion) {
      Require(pickfill.action == PickAction::kVersion,
              "pickfill takes the version heapmenu takes", context);
    }
    if (heapmenu.fault == HeapMenuCommandLine::Fault::kUnknownOption) {
      Require(pickfill.fault == PickfillCommandLine::Fault::kUnknownOption &&
                  pickfill.argument == heapmenu.argument,
              "pickfill refuses the option heapmenu refuses", context);
    }

    // The answers.
    const PickfillCommandLine help_p = ReadPickfillArguments({"--help"}, style);
    const PickfillCommandLine version_p =
        ReadPickfillArguments({"--version"}, style);
    for (const UsageErrorWait wait :
         {UsageErrorWait::kNone, UsageErrorWait::kOneCharacter}) {
      CheckAnswer("pickfill", pickfill, AnswerOf(pickfill, wait),
                  AnswerOf(help_p, wait), AnswerOf(version_p, wait), arguments,
                  wait == UsageErrorWait::kOneCharacter);
    }
    const HeapMenuCommandLine help_h = ReadHeapMenuArguments({"--help"}, style);
    const HeapMenuCommandLine version_h =
        ReadHeapMenuArguments({"--version"}, style);
    CheckAnswer("heapmenu", heapmenu, AnswerOf(heapmenu), AnswerOf(help_h),
                AnswerOf(version_h), arguments, false);
  }

  // The styles differ in "/?" alone.
  const PickfillCommandLine posix_p =
      ReadPickfillArguments(arguments, OptionStyle::kPosix);
  const PickfillCommandLine windows_p =
      ReadPickfillArguments(arguments, OptionStyle::kWindows);
  const HeapMenuCommandLine posix_h =
      ReadHeapMenuArguments(arguments, OptionStyle::kPosix);
  const HeapMenuCommandLine windows_h =
      ReadHeapMenuArguments(arguments, OptionStyle::kWindows);
  if (!slash_question) {
    Require(SameAs(posix_p, windows_p) && SameAs(posix_h, windows_h),
            "without /? both styles read alike",
            [&] { return Shown(arguments); });
  } else {
    Require((SameAs(posix_p, windows_p) ||
             windows_p.action == PickfillCommandLine::Action::kHelp) &&
                (SameAs(posix_h, windows_h) ||
                 windows_h.action == HeapMenuCommandLine::Action::kHelp),
            "/? makes no difference but help",
            [&] { return Shown(arguments); });
  }
  return 0;
}
