// The selection run: reads the entry file, holds "L" entries back, orders
// the rest heaviest first with "C" preferred, walks the list picking what
// still fits under the capacity, re-orders once with "R" preferred when no
// "C" is left, and prints the processed list, the picks and their total.
#ifndef PICKFILL_SELECTION_H_
#define PICKFILL_SELECTION_H_

#include <functional>
#include <istream>
#include <ostream>

#include "console_text.h"
#include "entrylist.h"

// Exit statuses of a selection run.
inline constexpr int kSelectionDone = 0;
inline constexpr int kSelectionFailed = 1;

// Messages written on standard output, each followed by a line end, when the
// run cannot go on; the run then waits for one non-blank character on `in`.
inline constexpr char kFileMissingMessage[] = "A megadott file-t nem talalom!";
inline constexpr char kFileUnusableMessage[] =
    "A megadott file-t nem tudom feldolgozni!";

// The message written on standard error, followed by a line end, when
// standard output takes no more: nothing more is written there and nothing
// is read.
inline constexpr char kOutputFailedMessage[] = "Hiba! A kimenet nem irhato.";

// The code page a list's names are written in, for a console to show them
// by: UTF-8 when every name is valid UTF-8, else the system's ANSI code
// page, as a Windows editor saves a file as "ANSI".
platform::CodePage NamesCodePage(const EntryList& entries);

// Called once the pairs are read, before the report is written, with the
// code page of the names read (NamesCodePage).
using NamesPageHook = std::function<void(platform::CodePage)>;

// Runs one selection over `file`, the opened entry file (a stream in a failed
// state stands for a file that could not be opened; one UTF-8 byte-order
// mark at its very start is skipped), writing the report to `out` and
// flushing it, total included. Reads only as much of `file` as the
// declared pairs take. A file whose reading fails (its buffer throws),
// in the header or among the pairs, cannot be used: kFileUnusableMessage.
// Reads `in` only on the failure paths. Every write to `out` is checked:
// once `out` has failed (turned bad), the run writes kOutputFailedMessage
// to `err`, reads nothing and returns kSelectionFailed. Returns
// kSelectionDone after the report, kSelectionFailed after a failure
// message. Calls `names_page`, when given, before the report. Never
// pauses and never ends the process.
int RunSelection(std::istream& file, std::istream& in, std::ostream& out,
                 std::ostream& err, const NamesPageHook& names_page = {});

#endif  // PICKFILL_SELECTION_H_
