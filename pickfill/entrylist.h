// The selection list and the four operations the selection run works
// through. Every operation leaves the caller's list alone: read-only
// operations take it by const reference, and Replace and Sorting take their
// own copy by value and hand the result back, so a caller that gives up its
// list passes it with std::move and assigns the result over it.
#ifndef PICKFILL_ENTRYLIST_H_
#define PICKFILL_ENTRYLIST_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// True when `name` has the same length and the same bytes as `key`. Written
// out so the comparison inlines into the loops that make it on every step.
inline bool NameEquals(const std::string& name, const std::string& key) {
  const std::size_t length = name.size();
  if (length != key.size()) return false;
  for (std::size_t b = 0; b < length; ++b) {
    if (name[b] != key[b]) return false;
  }
  return true;
}

// A (name, weight) pair. Names are raw bytes, compared exactly.
struct Entry {
  std::string name;
  std::int32_t weight = 0;
};

// A growable list of entries; positions run from 0 to size - 1.
using EntryList = std::vector<Entry>;

// Returns the lowest position p < count whose name equals key, or -1.
// A count of 0 or less looks at nothing; a count above the size covers the
// whole list.
std::int32_t Search(const std::string& key, const EntryList& list,
                    std::int32_t count);

// Returns the list with the entries at i and j exchanged, name and weight
// together. A position outside the list leaves the list unchanged.
EntryList Replace(EntryList list, std::int32_t i, std::int32_t j);

// Returns the list with positions 0 to count - 1 ordered heaviest first by
// an exchange sort: for every i and every j from i on, the entries at i and
// j change places when the weight at i is less than the weight at j, or when
// the weights are equal and the name at j equals key. Later positions are
// left where they are. The order among equal weights is not stable; it is
// exactly what that sequence of exchanges leaves.
EntryList Sorting(EntryList list, std::int32_t count, const std::string& key);

// Returns true when any entry of the whole list is named "C".
bool Checking(const EntryList& list);

#endif  // PICKFILL_ENTRYLIST_H_
