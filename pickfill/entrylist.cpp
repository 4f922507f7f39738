// The list operations. Sorting does its n(n+1)/2 steps in place on the list
// it owns: every exchange goes through Replace with the list moved in and
// out, so a step costs a few pointer moves and never copies or allocates.
#include "entrylist.h"

#include <cstddef>
#include <utility>

namespace {

// The number of leading positions an operation may look at.
std::size_t Covered(const EntryList& list, std::int32_t count) {
  if (count <= 0) return 0;
  const auto wanted = static_cast<std::size_t>(count);
  return wanted < list.size() ? wanted : list.size();
}

bool IsPosition(const EntryList& list, std::int32_t p) {
  return p >= 0 && static_cast<std::size_t>(p) < list.size();
}

}  // namespace

std::int32_t Search(const std::string& key, const EntryList& list,
                    std::int32_t count) {
  const std::size_t covered = Covered(list, count);
  for (std::size_t p = 0; p < covered; ++p) {
    if (list[p].name == key) return static_cast<std::int32_t>(p);
  }
  return -1;
}

EntryList Replace(EntryList list, std::int32_t i, std::int32_t j) {
  if (i != j && IsPosition(list, i) && IsPosition(list, j)) {
    std::swap(list[static_cast<std::size_t>(i)],
              list[static_cast<std::size_t>(j)]);
  }
  return list;
}

EntryList Sorting(EntryList list, std::int32_t count, const std::string& key) {
  const std::size_t covered = Covered(list, count);
  for (std::size_t i = 0; i < covered; ++i) {
    for (std::size_t j = i; j < covered; ++j) {
      const Entry& at_i = list[i];
      const Entry& at_j = list[j];
      if (at_i.weight < at_j.weight ||
          (at_i.weight == at_j.weight && at_j.name == key)) {
        list = Replace(std::move(list), static_cast<std::int32_t>(i),
                       static_cast<std::int32_t>(j));
      }
    }
  }
  return list;
}

bool Checking(const EntryList& list) {
  static const std::string kPreferred = "C";
  for (const Entry& entry : list) {
    if (entry.name == kPreferred) return true;
  }
  return false;
}
