// The selection run over streams. The fit test and the total use 64-bit
// arithmetic, so no sum of 32-bit weights can wrap; every case that stays
// within 32 bits gives the same result as 32-bit arithmetic would.
#include "selection.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include "entrylist.h"
#include "tokens.h"
#include "utf8.h"

namespace {

const std::string kHeldBack = "L";
const std::string kFirstPreferred = "C";
const std::string kSecondPreferred = "R";
const std::string kProcessed = "Feldolgozva";

// Tells that standard output took no more.
int OutputFailed(std::ostream& err) {
  err << kOutputFailedMessage << std::endl;
  return kSelectionFailed;
}

// Writes the failure message and waits for one non-blank character; when
// the message could not be written, nobody waits to read it.
int Fail(const char* message, std::istream& in, std::ostream& out,
         std::ostream& err) {
  out << message << std::endl;
  if (!out) return OutputFailed(err);
  char answer = 0;
  in >> answer;
  return kSelectionFailed;
}

// Stores pairs into the existing positions, in file order, until the file
// ends, a pair cannot be read, or every position is filled.
void ReadPairs(TokenReader& file, EntryList& entries) {
  std::int32_t weight = 0;
  for (Entry& entry : entries) {
    std::string& name = entry.name;
    if (!file.ReadName(name)) return;
    if (!file.ReadNumber(weight)) {
      name.clear();  // the name of a pair that cannot be read is dropped
      return;
    }
    entry.weight = weight;
  }
}

// Moves entries named "L", at most half the list rounded up, behind the part
// the first ordering covers. Returns the size of that part.
//
// Each iteration finds the first "L" of the active part, as Search does.
// Positions before the last one found hold no "L", and an exchange changes
// only that position and one behind the active part, so each search starts
// where the last one found its entry: the pass reads each position about
// once instead of once per entry it moves.
std::int32_t HoldBack(EntryList& entries, std::int32_t active) {
  std::size_t from = 0;
  for (std::int32_t iteration = 0; iteration < active; ++iteration) {
    while (from < static_cast<std::size_t>(active) &&
           !NameEquals(entries[from].name, kHeldBack)) {
      ++from;
    }
    // A search that finds nothing changes nothing, so every later one
    // would find nothing too.
    if (from == static_cast<std::size_t>(active)) break;
    --active;
    entries = Replace(std::move(entries), static_cast<std::int32_t>(from),
                      active);
  }
  return active;
}

struct Picks {
  EntryList entries;
  std::int64_t total = 0;
};

// Walks the list from the top, picking every entry that still fits and
// marking every entry it reaches as processed. Right after the first step
// that leaves no "C", orders the whole list with "R" preferred and starts
// over from the top, once.
Picks Walk(EntryList& entries, std::int32_t capacity) {
  Picks picks;
  const auto length = static_cast<std::int32_t>(entries.size());
  // Names change only when an entry is processed, so the entries named "C"
  // can be counted down instead of searched for after every step; Checking
  // has the last word once the count reaches 0.
  std::size_t preferred_left = 0;
  for (const Entry& entry : entries) {
    if (NameEquals(entry.name, kFirstPreferred)) ++preferred_left;
  }
  bool first_phase = true;
  std::size_t k = 0;
  while (k < entries.size()) {
    Entry& entry = entries[k];
    ++k;
    if (NameEquals(entry.name, kProcessed)) continue;
    if (NameEquals(entry.name, kFirstPreferred)) --preferred_left;
    // A picked entry's name moves to the picks: it is not copied.
    if (entry.weight + picks.total <= capacity) {
      picks.entries.push_back(std::move(entry));
      picks.total += picks.entries.back().weight;
    }
    entry.weight = capacity;
    entry.name = kProcessed;
    if (first_phase && preferred_left == 0 && !Checking(entries)) {
      entries = Sorting(std::move(entries), length, kSecondPreferred);
      first_phase = false;
      k = 0;
    }
  }
  return picks;
}

// Writes a number in decimal ending just before `end`, with "-" before a
// negative one and nothing else, as the stream's number formatting writes
// it; returns where it starts. Room for 20 characters is needed.
char* FormatNumber(std::int64_t number, char* end) {
  // The magnitude as unsigned, so that the smallest value has one too.
  std::uint64_t magnitude = number < 0 ? 0 - static_cast<std::uint64_t>(number)
                                       : static_cast<std::uint64_t>(number);
  do {
    *--end = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (number < 0) *--end = '-';
  return end;
}

// Writes the report's lines, each as `out << ... << std::endl` would, with
// one flush at its end: an entry's name as the list holds it, then its
// weight and the line end put together beside it. Nothing is copied and
// nothing allocated (the stream's buffer hands a long name over in
// pieces), so no failure of memory can cut the report short. A failed
// write or flush makes `out` bad; nothing more is written then.
class ReportWriter {
 public:
  explicit ReportWriter(std::ostream& out) : out_(out) {}

  // One line for each entry: the name, a blank and the weight. False as
  // soon as a line cannot be written.
  bool Entries(const EntryList& entries) {
    for (const ::Entry& entry : entries) {
      char rest[kNumberRoom + 2];
      char* const end = rest + sizeof rest;
      end[-1] = '\n';
      char* const start = FormatNumber(entry.weight, end - 1) - 1;
      *start = ' ';
      if (!Put(entry.name.data(), entry.name.size()) || !Put(start, end) ||
          !Flush()) {
        return false;
      }
    }
    return true;
  }

  // An empty line; false when it cannot be written.
  bool LineEnd() { return Put("\n", 1) && Flush(); }

  // The total, with no line end, flushed all the same; false when it
  // cannot be written.
  bool Total(std::int64_t total) {
    char digits[kNumberRoom];
    char* const end = digits + kNumberRoom;
    return Put(FormatNumber(total, end), end) && Flush();
  }

 private:
  static constexpr std::size_t kNumberRoom = 20;

  // Hands text to the stream's buffer; a bad `out_` takes nothing more.
  bool Put(const char* data, std::size_t size) {
    if (!out_.good()) return false;
    if (out_.rdbuf()->sputn(data, static_cast<std::streamsize>(size)) !=
        static_cast<std::streamsize>(size)) {
      out_.setstate(std::ios::badbit);
      return false;
    }
    return true;
  }
  bool Put(const char* start, const char* end) {
    return Put(start, static_cast<std::size_t>(end - start));
  }

  bool Flush() {
    if (out_.rdbuf()->pubsync() == -1) {
      out_.setstate(std::ios::badbit);
      return false;
    }
    return true;
  }

  std::ostream& out_;
};

}  // namespace

platform::CodePage NamesCodePage(const EntryList& entries) {
  for (const Entry& entry : entries) {
    if (!IsValidUtf8(entry.name)) return platform::CodePage::kAnsi;
  }
  return platform::CodePage::kUtf8;
}

int RunSelection(std::istream& file, std::istream& in, std::ostream& out,
                 std::ostream& err, const NamesPageHook& names_page) {
  if (file.fail()) return Fail(kFileMissingMessage, in, out, err);

  TokenReader tokens(*file.rdbuf());
  std::int32_t declared = 0;
  std::int32_t capacity = 0;
  // A header cut short by a failed read may have lost digits.
  if (!tokens.SkipByteOrderMark() || !tokens.ReadNumber(declared) ||
      !tokens.ReadNumber(capacity) || declared < 0 || tokens.failed()) {
    return Fail(kFileUnusableMessage, in, out, err);
  }

  EntryList entries;
  Picks picks;
  // The list and what is made of it take memory; a list too large for it
  // cannot be used.
  try {
    entries.resize(static_cast<std::size_t>(declared));
    ReadPairs(tokens, entries);
    // Pairs cut short by a failed read are not a shorter list: the rest of
    // the file is unknown.
    if (tokens.failed()) return Fail(kFileUnusableMessage, in, out, err);
    if (names_page) names_page(NamesCodePage(entries));

    const std::int32_t active = HoldBack(entries, declared);
    entries = Sorting(std::move(entries), active, kFirstPreferred);
    picks = Walk(entries, capacity);
  } catch (const std::bad_alloc&) {
    return Fail(kFileUnusableMessage, in, out, err);
  } catch (const std::length_error&) {
    return Fail(kFileUnusableMessage, in, out, err);
  }

  // The total ends without a line end; it is flushed all the same, so that
  // the whole report is out, and known to be, when the run returns.
  ReportWriter report(out);
  if (!report.Entries(entries) || !report.LineEnd() || !report.LineEnd() ||
      !report.Entries(picks.entries) || !report.LineEnd() ||
      !report.Total(picks.total)) {
    return OutputFailed(err);
  }
  return kSelectionDone;
}
