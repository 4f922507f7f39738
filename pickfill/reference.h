// A deliberately literal version of the list operations and the selection
// run: every operation takes whole lists by value and every exchange copies
// the list into and out of Replace. It is the yardstick the tests compare
// the real operations against and the baseline the benchmarks measure.
#ifndef PICKFILL_REFERENCE_H_
#define PICKFILL_REFERENCE_H_

#include <cstdint>
#include <string>

#include "entrylist.h"

namespace reference {

std::int32_t Search(std::string key, EntryList list, std::int32_t count);
EntryList Replace(EntryList list, std::int32_t i, std::int32_t j);
EntryList Sorting(EntryList list, std::int32_t count, std::string key);
bool Checking(EntryList list);

// The same exchange sequence as Sorting over the whole list, written out
// plainly and in place, for lists too long for the copying version.
EntryList PlainSorting(EntryList list, const std::string& key);

// The whole run over a well-formed entry file (two numbers, a declared count
// of 0 or more, at most that many pairs, sums within 32 bits); returns the
// report as written on standard output.
std::string Run(const std::string& file_text);

}  // namespace reference

#endif  // PICKFILL_REFERENCE_H_
