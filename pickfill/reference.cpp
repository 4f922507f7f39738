/*
 * Orders entries by falling weight and fills a capacity from them, using whole-list copies. Run
 * reads the pairs, moves "L" entries behind an active part by way of Search and Replace, and sorts
 * that part with "C" preferred. It then walks the list from the top, and once Checking finds no
 * "C" left, sorts everything again with "R" preferred. The functions share no state; a changed
 * list exists only in the return value, so callers must assign it back.
 */
#include "reference.h"

#include <sstream>
#include <utility>

namespace reference {

std::int32_t Search(std::string key, EntryList list, std::int32_t count) {
  for (std::int32_t p = 0; p < count; ++p) {
    if (list[static_cast<std::size_t>(p)].name == key) return p;
  }
  return -1;
}

EntryList Replace(EntryList list, std::int32_t i, std::int32_t j) {
  Entry& at_i = list[static_cast<std::size_t>(i)];
  Entry& at_j = list[static_cast<std::size_t>(j)];
  const std::string name = at_i.name;
  const std::int32_t weight = at_i.weight;
  at_i.name = at_j.name;
  at_i.weight = at_j.weight;
  at_j.name = name;
  at_j.weight = weight;
  return list;
}

// Position i ends up with the heaviest entry from i on: weights 3, 5, 4 become 5, 3, 4 and then 5,
// 4, 3. On equal weights a later entry named key is exchanged even if the held one has that name
// too, so ties don't keep their order.
EntryList Sorting(EntryList list, std::int32_t count, std::string key) {
  for (std::int32_t i = 0; i < count; ++i) {
    for (std::int32_t j = i; j < count; ++j) {
      const Entry& at_i = list[static_cast<std::size_t>(i)];
      const Entry& at_j = list[static_cast<std::size_t>(j)];
      if (at_i.weight < at_j.weight) {
        list = reference::Replace(list, i, j);
      } else if (at_i.weight == at_j.weight && at_j.name == key) {
        list = reference::Replace(list, i, j);
      }
    }
  }
  return list;
}

// Indexes the list's array, not the vector: the fuzz build instruments the
// vector's operator[] (it is compiled along with the program's code), and
// its bounds check on every one of the n^2 steps took most of a fuzz run.
EntryList PlainSorting(EntryList list, const std::string& key) {
  Entry* const entry = list.data();
  const std::size_t size = list.size();
  for (std::size_t i = 0; i < size; ++i) {
    for (std::size_t j = i; j < size; ++j) {
      if (entry[i].weight < entry[j].weight ||
          (entry[i].weight == entry[j].weight && entry[j].name == key)) {
        std::swap(entry[i], entry[j]);
      }
    }
  }
  return list;
}

bool Checking(EntryList list) {
  for (const Entry& entry : list) {
    if (entry.name == "C") return true;
  }
  return false;
}

std::string Run(const std::string& file_text) {
  std::istringstream file(file_text);
  std::int32_t declared = 0;
  std::int32_t capacity = 0;
  file >> declared >> capacity;
  EntryList list(static_cast<std::size_t>(declared));
  EntryList picked;
  std::string name;
  std::int32_t weight = 0;
  std::int32_t next = 0;
  while (file >> name && file >> weight) {
    list[static_cast<std::size_t>(next)].name = name;
    list[static_cast<std::size_t>(next)].weight = weight;
    ++next;
  }

  std::int32_t active = static_cast<std::int32_t>(list.size());
  // The bound shrinks while iteration grows, so at most half the entries, rounded up, are moved:
  // of three "L", two.
  for (std::int32_t iteration = 0; iteration < active; ++iteration) {
    const std::int32_t position = reference::Search("L", list, active);
    if (position != -1) {
      --active;
      list = reference::Replace(list, position, active);
    }
  }
  list = reference::Sorting(list, active, "C");

  std::int32_t total = 0;
  bool first_phase = true;
  for (std::int32_t k = 0; k < static_cast<std::int32_t>(list.size()); ++k) {
    Entry& entry = list[static_cast<std::size_t>(k)];
    if (entry.name != "Feldolgozva") {
      // An entry that doesn't fit is passed over, not the end of picking: with capacity 10,
      // weights 7, 5, 3 give 7 and 3.
      if (entry.weight + total <= capacity) {
        picked.push_back(entry);
        total += entry.weight;
      }
      // Overwritten before Checking runs, or the last "C" would still be found.
      entry.weight = capacity;
      entry.name = "Feldolgozva";
      if (first_phase && !reference::Checking(list)) {
        list = reference::Sorting(list, static_cast<std::int32_t>(list.size()), "R");
        first_phase = false;
        // The loop's increment turns this into 0, the top of the reordered list.
        k = -1;
      }
    }
  }

  std::ostringstream out;
  for (const Entry& e : list) out << e.name << " " << e.weight << "\n";
  out << "\n\n";
  for (const Entry& e : picked) out << e.name << " " << e.weight << "\n";
  out << "\n" << total;
  return out.str();
}

}  // namespace reference
