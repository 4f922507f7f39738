// The list operations.
//
// Sorting gives exactly the arrangement the exchange sort's n(n+1)/2 steps
// leave, without taking them: a shuffled list takes about n^2/4 exchanges,
// yet the arrangement follows from three facts about them. An entry's rank
// is its weight, with an entry named as the key above the others of its
// weight. The entry at j is exchanged with the one held at i when its rank
// is higher, and also when both are named as the key at one weight; such
// entries are equal in both fields, so those exchanges change nothing that
// can be seen and are left out below.
//
// 1. Pass i (the steps with that i) leaves at i the first of the highest
//    ranked entries from i on. An entry ranked above every entry before it
//    in the pass moves on to the next such entry's place; no other entry
//    moves.
// 2. Take any rank v and call the entries ranked above it heavy. Pass i
//    moves a heavy entry to i from the first place at or after i that holds
//    one, and every other place keeps holding a heavy entry or not. So at
//    the start of pass i, the first place at or after i that holds a heavy
//    entry is the place of the argument's i-th heavy entry (from 0).
// 3. Entries of rank v (a group) therefore change their order only when the
//    first of them comes before that place: it moves there, behind the
//    group's entries in between. Reading the argument's places in order,
//    each place of a heavy entry turns the queue of the group's entries met
//    so far by one step, its first to the back; the queue ends in the
//    group's final order.
//
// Sorting ranks the entries, sorts them by rank and works out each group's
// queue from the counts of heavy entries between its entries: O(n log n)
// steps in all. Groups of entries that are all alike need no order. Then it
// moves every entry once to its place.
#include "entrylist.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The number of leading positions an operation may look at.
std::size_t Covered(const EntryList& list, std::int32_t count) {
  if (count <= 0) return 0;
  const auto wanted = static_cast<std::size_t>(count);
  return wanted < list.size() ? wanted : list.size();
}

// A rank orders entries as the exchange sort compares them: by weight, and
// among equal weights an entry named as the key above the others. It is
// 2 * (weight + 2^31), plus 1 for the key's name, and takes 33 bits.
std::uint64_t RankOf(const Entry& entry, const std::string& key) {
  const auto biased = static_cast<std::uint64_t>(
      static_cast<std::int64_t>(entry.weight) - INT32_MIN);
  return 2 * biased + (NameEquals(entry.name, key) ? 1 : 0);
}

// Sort keys put the highest rank first and, within a rank, the lowest
// position first, as plain integers: the rank's complement fills the top 33
// bits and the position (below 2^31) the low 31.
constexpr unsigned kPositionBits = 31;
constexpr std::uint64_t kLargestRank = (std::uint64_t{1} << 33) - 1;

std::uint64_t SortKey(std::uint64_t rank, std::size_t position) {
  return ((kLargestRank - rank) << kPositionBits) | position;
}

bool SameRank(std::uint64_t a, std::uint64_t b) {
  return (a >> kPositionBits) == (b >> kPositionBits);
}

std::uint32_t PositionOf(std::uint64_t sort_key) {
  return static_cast<std::uint32_t>(sort_key &
                                    ((std::uint64_t{1} << kPositionBits) - 1));
}

// Marks on the positions 0 to size - 1, kept in a Fenwick tree: marking,
// unmarking, counting the marks before a position and finding the mark with
// a given number of marks before it each take logarithmic time.
class Marks {
 public:
  // Every position marked.
  explicit Marks(std::size_t size) : tree_(size + 1) {
    for (std::size_t node = 1; node <= size; ++node) {
      tree_[node] = static_cast<std::uint32_t>(LowestBit(node));
    }
  }

  // The positions from `first` to `last` marked, and no others.
  Marks(std::size_t size, const std::uint32_t* first,
        const std::uint32_t* last)
      : tree_(size + 1) {
    for (; first != last; ++first) ++tree_[*first + std::size_t{1}];
    for (std::size_t node = 1; node <= size; ++node) {
      const std::size_t parent = node + LowestBit(node);
      if (parent <= size) tree_[parent] += tree_[node];
    }
  }

  void Mark(std::size_t p) {
    for (std::size_t node = p + 1; node < tree_.size();
         node += LowestBit(node)) {
      ++tree_[node];
    }
  }

  void Unmark(std::size_t p) {
    for (std::size_t node = p + 1; node < tree_.size();
         node += LowestBit(node)) {
      --tree_[node];
    }
  }

  std::uint32_t CountBefore(std::size_t p) const {
    std::uint32_t count = 0;
    for (std::size_t node = p; node > 0; node -= LowestBit(node)) {
      count += tree_[node];
    }
    return count;
  }

  // The marked position with `before` marks before it; there must be one.
  std::size_t FindWithCountBefore(std::uint32_t before) const {
    std::size_t step = 1;
    while (2 * step < tree_.size()) step *= 2;
    std::size_t node = 0;
    for (; step > 0; step /= 2) {
      if (node + step < tree_.size() && tree_[node + step] <= before) {
        node += step;
        before -= tree_[node];
      }
    }
    return node;
  }

 private:
  static std::size_t LowestBit(std::size_t n) { return n & (~n + 1); }

  std::vector<std::uint32_t> tree_;
};

// True when the entries at the given positions all have one name; being of
// one rank, they are then equal in both fields and may stand in any order.
bool AllAlike(const EntryList& list, const std::uint32_t* positions,
              std::size_t size) {
  for (std::size_t k = 1; k < size; ++k) {
    if (!NameEquals(list[positions[k]].name, list[positions[0]].name)) {
      return false;
    }
  }
  return true;
}

// Rewrites `group`, the positions of one group's entries in the order of
// the argument, into the order the exchange sort leaves them in. `heavy`
// marks the positions of the `heavier` entries ranked above the group.
//
// The group's entries met so far, read in the argument's order, form a
// queue that turns one step, its first entry to the back, for every heavy
// entry met; each entry joins at the back. The queue is kept as a list and
// the index `front` of the queue's first entry in it, so that turning moves
// only `front` and joining at the back is an insertion at `front`. The
// list those insertions build is then put together from the last one back:
// each entry takes the free place that has as many free places before it as
// the index it was inserted at.
void OrderGroup(std::uint32_t* group, std::size_t size, const Marks& heavy,
                std::size_t heavier) {
  std::vector<std::uint32_t> inserted_at(size);
  std::uint64_t front = 0;
  std::uint64_t heavy_met = 0;
  for (std::size_t k = 0; k < size; ++k) {
    const std::uint64_t heavy_before = heavy.CountBefore(group[k]);
    if (k > 0) front = (front + (heavy_before - heavy_met)) % k;
    heavy_met = heavy_before;
    inserted_at[k] = static_cast<std::uint32_t>(front);
    ++front;
  }
  front = (front + (heavier - heavy_met)) % size;

  Marks free(size);
  std::vector<std::uint32_t> list(size);
  for (std::size_t k = size; k-- > 0;) {
    const std::size_t place = free.FindWithCountBefore(inserted_at[k]);
    list[place] = group[k];
    free.Unmark(place);
  }
  for (std::size_t k = 0; k < size; ++k) {
    group[k] = list[static_cast<std::size_t>((front + k) % size)];
  }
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
  std::vector<std::uint64_t> order(covered);
  for (std::size_t p = 0; p < covered; ++p) {
    order[p] = SortKey(RankOf(list[p], key), p);
  }
  // Ranks that never rise leave nothing to exchange but equal entries.
  if (std::is_sorted(order.begin(), order.end())) return list;
  std::sort(order.begin(), order.end());

  // origin[p] is the position in the argument of the entry that ends at p:
  // the groups from the highest rank down, each in the order its entries
  // are left in. Counting the heavy entries before a position is only
  // needed for a group of entries that differ, so the marks are made when
  // the first such group is reached.
  std::vector<std::uint32_t> origin(covered);
  std::optional<Marks> heavy;
  for (std::size_t start = 0, end = 0; start < covered; start = end) {
    for (end = start; end < covered && SameRank(order[end], order[start]);
         ++end) {
      origin[end] = PositionOf(order[end]);
    }
    std::uint32_t* const group = origin.data() + start;
    const std::size_t size = end - start;
    if (start > 0 && !AllAlike(list, group, size)) {
      if (!heavy) heavy.emplace(covered, origin.data(), group);
      OrderGroup(group, size, *heavy, start);
    }
    if (heavy) {
      for (std::size_t k = 0; k < size; ++k) heavy->Mark(group[k]);
    }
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
