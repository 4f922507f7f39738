// libFuzzer target for pickfill: the input bytes are the content of "3.txt"
// for one in-process selection run. Besides what the sanitizers catch, the
// report is checked against what the harness reads from the same bytes:
//   - the status is 0 or 1, and 1 exactly when the header cannot be used;
//   - the list section has exactly the declared count of lines: one
//     "Feldolgozva <weight>" for every entry read under that name (the walk
//     skips them, so they keep their weight) and "Feldolgozva <capacity>"
//     for every other position;
//   - every picked line is an entry of the file (or an unfilled position),
//     each taken at most once, and never one read as "Feldolgozva";
//   - the picked weights add up to the printed total, which never exceeds
//     the capacity once anything is picked, nor when the capacity is 0 or
//     more;
//   - on lists of up to kMaxDeclaredForOrdering entries, the ordering of
//     the list as read, with "C" and with "R" preferred, equals the plain
//     exchange sort's entry by entry;
//   - on small files the literal version accepts, the whole report equals
//     the literal version's byte for byte;
//   - a UTF-8 byte-order mark put before a file that does not start with
//     one changes nothing: the same status, output and reading of what is
//     typed (on every file whose header cannot be used, and on the small
//     files: the mark is read before the list, whatever its size). The run
//     skips one such mark at the start, so the harness reads the file after
//     a mark it starts with.
// A declared count above kMaxDeclared is rewritten in the bytes (after a
// leading mark) before the run, never cut in the program.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "entrylist.h"
#include "fuzz_check.h"
#include "reference.h"
#include "selection.h"

namespace {

// Bounds that keep the common input cheap, so that the fuzzer tries many:
// the run and the report's checks take lists of up to kMaxDeclared entries,
// the comparison with the plain exchange sort (quadratic, and two more
// orderings) those of up to kMaxDeclaredForOrdering, and the literal
// version (which copies the whole list on every step) and the byte-order
// mark's second run those of up to kMaxDeclaredForReference. The unit
// tests compare the ordering of lists of thousands of entries.
constexpr std::int32_t kMaxDeclared = 48;
constexpr std::int32_t kMaxDeclaredForOrdering = 32;
constexpr std::int32_t kMaxDeclaredForReference = 16;

const std::string kProcessed = "Feldolgozva";
const std::string kByteOrderMark = "\xEF\xBB\xBF";

// Returns the file text with a declared count above kMaxDeclared replaced by
// its remainder modulo kMaxDeclared + 1; every other byte stays.
std::string BoundedText(const std::string& text) {
  std::istringstream probe(text);
  std::int32_t declared = 0;
  if (!(probe >> declared) || declared <= kMaxDeclared) return text;
  // The extraction took exactly the token's bytes after the leading blanks.
  const std::size_t end =
      probe.eof() ? text.size() : static_cast<std::size_t>(probe.tellg());
  std::size_t start = 0;
  while (start < end &&
         std::string(" \t\n\v\f\r").find(text[start]) != std::string::npos) {
    ++start;
  }
  return text.substr(0, start) + std::to_string(declared % (kMaxDeclared + 1)) +
         text.substr(end);
}

// The file as the run reads it.
struct FileView {
  bool usable = false;
  std::int32_t declared = 0;
  std::int32_t capacity = 0;
  EntryList entries;           // the declared positions, filled in file order
  std::size_t pairs_read = 0;  // readable pairs, also past the declared count
};

FileView Read(const std::string& text) {
  FileView view;
  std::istringstream file(text);
  if (!(file >> view.declared >> view.capacity) || view.declared < 0) {
    return view;
  }
  view.usable = true;
  view.entries.resize(static_cast<std::size_t>(view.declared));
  std::string name;
  std::int32_t weight = 0;
  while (file >> name >> weight) {
    if (view.pairs_read < view.entries.size()) {
      view.entries[view.pairs_read] = Entry{name, weight};
    }
    ++view.pairs_read;
  }
  return view;
}

// True when the literal version's preconditions hold: at most the declared
// count of pairs, and no sum of weights that could leave 32 bits.
bool ReferenceApplies(const FileView& view) {
  if (view.declared > kMaxDeclaredForReference) return false;
  if (view.pairs_read > view.entries.size()) return false;
  std::int64_t magnitude = 0;
  for (const Entry& entry : view.entries) {
    magnitude += entry.weight < 0 ? -static_cast<std::int64_t>(entry.weight)
                                  : entry.weight;
  }
  return magnitude <= INT32_MAX;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> pieces;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find('\n', from);
    if (at == std::string::npos) break;
    pieces.push_back(text.substr(from, at - from));
    from = at + 1;
  }
  pieces.push_back(text.substr(from));
  return pieces;
}

// One selection run over `text`, with "x rest" typed.
struct Outcome {
  int status = 0;
  std::string report;
  std::string rest_of_input;
};

Outcome RunOver(const std::string& text) {
  std::istringstream file(text);
  std::istringstream in("x rest");
  std::ostringstream out;
  std::ostringstream err;
  Outcome outcome;
  outcome.status = RunSelection(file, in, out, err);
  outcome.report = out.str();
  fuzz::Require(err.str().empty(), "a run whose output takes everything "
                "writes nothing on standard error", err.str());
  std::getline(in, outcome.rest_of_input, '\0');
  return outcome;
}

void CheckOrdering(const EntryList& entries) {
  for (const char* key : {"C", "R"}) {
    const EntryList sorted =
        Sorting(entries, static_cast<std::int32_t>(entries.size()), key);
    const EntryList plain = reference::PlainSorting(entries, key);
    // Names compared as std::string, not with NameEquals, which the
    // ordering under test relies on too.
    const bool same = std::equal(
        sorted.begin(), sorted.end(), plain.begin(), plain.end(),
        [](const Entry& a, const Entry& b) {
          return a.name == b.name && a.weight == b.weight;
        });
    fuzz::Require(same, "the ordering equals the plain exchange sort's", [&] {
      std::string shown;
      for (const Entry& entry : sorted) {
        shown += entry.name + ' ' + std::to_string(entry.weight) + '\n';
      }
      return shown;
    });
  }
}

void CheckReport(const FileView& view, const std::string& report) {
  using fuzz::Require;
  const std::vector<std::string> pieces = SplitLines(report);
  const auto declared = static_cast<std::size_t>(view.declared);
  // list lines, two empty lines, picks, one empty line, the total.
  Require(pieces.size() >= declared + 4, "the report has all its sections",
          report);
  const std::size_t picks_end = pieces.size() - 2;
  Require(pieces[declared].empty() && pieces[declared + 1].empty(),
          "two empty lines follow exactly the declared count of list lines",
          report);
  Require(pieces[picks_end].empty(), "one empty line precedes the total",
          report);

  // Most list lines read "Feldolgozva <capacity>": the other lines, and the
  // lines of entries read under that name with another weight, are
  // compared as sorted lists. Both sides have the declared count of lines,
  // so the counts of "Feldolgozva <capacity>" agree as well.
  const std::string processed_line =
      kProcessed + ' ' + std::to_string(view.capacity);
  std::vector<std::string> listed;
  for (std::size_t p = 0; p < declared; ++p) {
    if (pieces[p] != processed_line) listed.push_back(pieces[p]);
  }
  std::vector<std::string> expected_listed;
  for (const Entry& entry : view.entries) {
    if (entry.name != kProcessed) continue;
    std::string line = kProcessed + ' ' + std::to_string(entry.weight);
    if (line != processed_line) expected_listed.push_back(std::move(line));
  }
  std::sort(listed.begin(), listed.end());
  std::sort(expected_listed.begin(), expected_listed.end());
  Require(listed == expected_listed,
          "every list line is \"Feldolgozva <capacity>\", or the weight of an "
          "entry read under that name",
          report);

  // Each picked line "<name> <weight>" (names hold no blanks) takes the
  // first entry of that name and weight that no earlier line took.
  std::vector<bool> taken(view.entries.size());
  std::int64_t sum = 0;
  const std::size_t picks_begin = declared + 2;
  for (std::size_t p = picks_begin; p < picks_end; ++p) {
    const std::string& line = pieces[p];
    const std::size_t blank = line.rfind(' ');
    bool found = false;
    for (std::size_t k = 0; blank != std::string::npos && !found &&
                            k < view.entries.size();
         ++k) {
      const Entry& entry = view.entries[k];
      if (!taken[k] && entry.name != kProcessed &&
          line.compare(0, blank, entry.name) == 0 &&
          line.compare(blank + 1, std::string::npos,
                       std::to_string(entry.weight)) == 0) {
        taken[k] = true;
        sum += entry.weight;
        found = true;
      }
    }
    Require(found,
            "every picked line is a distinct entry not read as processed",
            report);
  }
  Require(pieces.back() == std::to_string(sum),
          "the total is the sum of the picked weights", report);
  Require(picks_begin == picks_end || sum <= view.capacity,
          "a total of picks never exceeds the capacity", report);
  Require(view.capacity < 0 || sum <= view.capacity,
          "the total never exceeds a capacity of 0 or more", report);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using fuzz::Require;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const bool marked = bytes.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0;
  // The file as the run reads it, after the mark.
  const std::string body =
      BoundedText(marked ? bytes.substr(kByteOrderMark.size()) : bytes);
  const std::string text = marked ? kByteOrderMark + body : body;
  const FileView view = Read(body);

  const Outcome outcome = RunOver(text);
  const std::string& report = outcome.report;
  Require(outcome.status == kSelectionDone ||
              outcome.status == kSelectionFailed,
          "the status is 0 or 1", report);
  if (!marked && (!view.usable || view.declared <= kMaxDeclaredForReference)) {
    const Outcome with_mark = RunOver(kByteOrderMark + text);
    Require(with_mark.status == outcome.status &&
                with_mark.report == report &&
                with_mark.rest_of_input == outcome.rest_of_input,
            "a byte-order mark before the file changes nothing", [&] {
              return "status " + std::to_string(outcome.status) + "\n" +
                     report + "\n--- with the mark: status " +
                     std::to_string(with_mark.status) + "\n" +
                     with_mark.report;
            });
  }
  if (!view.usable) {
    Require(outcome.status == kSelectionFailed, "an unusable header fails",
            report);
    Require(report == std::string(kFileUnusableMessage) + "\n",
            "an unusable header prints only its message", report);
    Require(outcome.rest_of_input == " rest",
            "the failure waits for one character", outcome.rest_of_input);
    return 0;
  }
  Require(outcome.status == kSelectionDone, "a usable header gives a report",
          report);
  Require(outcome.rest_of_input == "x rest", "a report reads nothing typed",
          report);
  CheckReport(view, report);
  if (view.declared <= kMaxDeclaredForOrdering) CheckOrdering(view.entries);

  if (ReferenceApplies(view)) {
    const std::string literal = reference::Run(body);
    Require(report == literal, "the report equals the literal version's",
            [&] { return report + "\n--- the literal version's\n" + literal; });
  }
  return 0;
}
