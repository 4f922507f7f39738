// The list operations. Sorting makes exactly the exchanges of the exchange
// sort, on a compact copy of the weights, then moves each entry once to the
// place those exchanges give it; no step copies or allocates.
#include "entrylist.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// The number of leading positions an operation may look at.
std::size_t Covered(const EntryList& list, std::int32_t count) {
  if (count <= 0) return 0;
  const auto wanted = static_cast<std::size_t>(count);
  return wanted < list.size() ? wanted : list.size();
}

// Returns the first position from `from` on whose rank is above `bar`, or
// `end`. Most steps of the exchange sort exchange nothing, so this scan is
// where the time goes: four ranks are tested per branch.
std::size_t NextAbove(const std::uint64_t* ranks, std::size_t from,
                      std::size_t end, std::uint64_t bar) {
  std::size_t j = from;
  while (end - j >= 4 && !((ranks[j] > bar) | (ranks[j + 1] > bar) |
                           (ranks[j + 2] > bar) | (ranks[j + 3] > bar))) {
    j += 4;
  }
  while (j < end && ranks[j] <= bar) ++j;
  return j;
}

bool IsPosition(const EntryList& list, std::int32_t p) {
  return p >= 0 && static_cast<std::size_t>(p) < list.size();
}

}  // namespace

std::int32_t Search(const std::string& key, const EntryList& list,
                    std::int32_t count) {
  const std::size_t covered = Covered(list, count);
  for (std::size_t p = 0; p < covered; ++p) {
    if (NameEquals(list[p].name, key)) return static_cast<std::int32_t>(p);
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
  if (covered < 2) return list;

  // The exchanges run on compact arrays, so the n(n+1)/2 steps stream
  // through eight bytes per entry instead of whole entries, and each name is
  // compared with the key once instead of once per step. An entry's rank is
  // 2 * (weight + 2^31) + 1 when it is named as the key, else without the 1:
  // the entry at j is exchanged with the one held at i exactly when its rank
  // is above the held entry's rank with the key bit cleared.
  std::vector<std::uint64_t> rank(covered);
  std::vector<std::uint32_t> origin(covered);
  for (std::size_t p = 0; p < covered; ++p) {
    const auto biased = static_cast<std::uint64_t>(
        static_cast<std::int64_t>(list[p].weight) - INT32_MIN);
    rank[p] = 2 * biased + (NameEquals(list[p].name, key) ? 1 : 0);
    origin[p] = static_cast<std::uint32_t>(p);
  }

  // The entry at i is held aside while j runs on, and every exchange between
  // i and j swaps it with the entry at j. The step with j == i is left out:
  // it can only exchange an entry with itself.
  std::uint64_t* const ranks = rank.data();
  std::uint32_t* const origins = origin.data();
  for (std::size_t i = 0; i < covered; ++i) {
    std::uint64_t held_rank = ranks[i];
    std::uint32_t held_origin = origins[i];
    std::uint64_t bar = held_rank & ~std::uint64_t{1};
    std::size_t j = i + 1;
    while (true) {
      j = NextAbove(ranks, j, covered, bar);
      if (j == covered) break;
      std::swap(held_rank, ranks[j]);
      std::swap(held_origin, origins[j]);
      bar = held_rank & ~std::uint64_t{1};
      ++j;
    }
    ranks[i] = held_rank;
    origins[i] = held_origin;
  }

  // Moves every entry to its place by following the cycles of the
  // permutation; a position whose origin is itself is in place.
  for (std::size_t start = 0; start < covered; ++start) {
    if (origin[start] == start) continue;
    Entry held = std::move(list[start]);
    std::size_t p = start;
    while (origin[p] != start) {
      const std::size_t from = origin[p];
      list[p] = std::move(list[from]);
      origin[p] = static_cast<std::uint32_t>(p);
      p = from;
    }
    list[p] = std::move(held);
    origin[p] = static_cast<std::uint32_t>(p);
  }
  return list;
}

bool Checking(const EntryList& list) {
  static const std::string kPreferred = "C";
  for (const Entry& entry : list) {
    if (NameEquals(entry.name, kPreferred)) return true;
  }
  return false;
}
