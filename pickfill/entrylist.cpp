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
// Sorting leaves alone the leading entries that already stand where the
// exchange sort leaves them (each ranked at least as high as every entry
// after it), sorts the rest by rank (a counting sort when the ranks span a
// short range, a radix sort otherwise) and works out each group's queue
// from the counts of heavy entries between its entries, which marks on the
// heavy entries' positions give group by group (PositionMarks). Groups of
// entries that are all alike need no order. Then it gathers every entry
// that moves into its place once. That is O(n log n) steps at most, and
// close to linear for the lists a selection run sorts.
#include "entrylist.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "position_marks.h"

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

// The number of leading positions the exchange sort leaves as they are:
// every entry ranked at least as high as every entry after it. Pass i then
// exchanges the entry at i only with entries equal to it in both fields,
// which changes nothing that can be seen.
std::size_t SettledPrefix(const EntryList& list, std::size_t covered,
                          const std::string& key) {
  // From the back: the first position whose entry is ranked below one after
  // it ends the prefix.
  std::size_t settled = covered;
  std::uint64_t highest_after = 0;
  for (std::size_t p = covered; p-- > 0;) {
    const std::uint64_t rank = RankOf(list[p], key);
    if (rank < highest_after) {
      settled = p;
    } else {
      highest_after = rank;
    }
  }
  return settled;
}

// The positions from `first` to `covered` - 1 in the order of their ranks,
// highest first, and by position within a rank; `ends` holds where each
// group of one rank ends in `order`.
struct RankOrder {
  std::vector<std::uint32_t> order;
  std::vector<std::uint32_t> ends;
};

// Sorts by rank: a stable counting sort when the ranks span a short range,
// otherwise a stable radix sort of keys that hold the rank's complement
// above the position, 11 bits of the rank at a time, up to the highest
// digit in which the ranks differ.
RankOrder SortByRank(const EntryList& list, std::size_t first,
                     std::size_t covered, const std::string& key) {
  const std::size_t size = covered - first;
  RankOrder sorted;
  sorted.order.resize(size);
  if (size == 0) return sorted;
  std::vector<std::uint64_t> ranks(size);
  std::uint64_t lowest = RankOf(list[first], key);
  std::uint64_t highest = lowest;
  for (std::size_t k = 0; k < size; ++k) {
    ranks[k] = RankOf(list[first + k], key);
    lowest = std::min(lowest, ranks[k]);
    highest = std::max(highest, ranks[k]);
  }

  if (highest - lowest < std::max<std::uint64_t>(size, 1 << 16)) {
    // Bucket b holds the rank highest - b.
    std::vector<std::uint32_t> starts(
        static_cast<std::size_t>(highest - lowest) + 2, 0);
    for (std::uint64_t rank : ranks) {
      ++starts[static_cast<std::size_t>(highest - rank) + 1];
    }
    for (std::size_t b = 1; b < starts.size(); ++b) {
      if (starts[b] != 0) {
        starts[b] += starts[b - 1];
        sorted.ends.push_back(starts[b]);
      } else {
        starts[b] = starts[b - 1];
      }
    }
    for (std::size_t k = 0; k < size; ++k) {
      sorted.order[starts[static_cast<std::size_t>(highest - ranks[k])]++] =
          static_cast<std::uint32_t>(first + k);
    }
    return sorted;
  }

  constexpr unsigned kPositionBits = 31;
  constexpr std::uint64_t kLargestRank = (std::uint64_t{1} << 33) - 1;
  std::vector<std::uint64_t> keys(size);
  for (std::size_t k = 0; k < size; ++k) {
    keys[k] = ((kLargestRank - ranks[k]) << kPositionBits) | (first + k);
  }
  std::vector<std::uint64_t>().swap(ranks);
  constexpr unsigned kDigitBits = 11;
  constexpr std::size_t kBuckets = std::size_t{1} << kDigitBits;
  std::vector<std::uint64_t> moved(size);
  std::vector<std::uint32_t> starts(kBuckets);
  const std::uint64_t differing = highest ^ lowest;
  for (unsigned digit = 0; (differing >> digit) != 0; digit += kDigitBits) {
    const unsigned shift = kPositionBits + digit;
    std::fill(starts.begin(), starts.end(), 0);
    for (std::uint64_t k : keys) ++starts[(k >> shift) & (kBuckets - 1)];
    std::uint32_t next = 0;
    for (std::uint32_t& start : starts) {
      const std::uint32_t here = start;
      start = next;
      next += here;
    }
    for (std::uint64_t k : keys) moved[starts[(k >> shift) & (kBuckets - 1)]++] = k;
    keys.swap(moved);
  }
  for (std::size_t k = 0; k < size; ++k) {
    sorted.order[k] =
        static_cast<std::uint32_t>(keys[k] & ((std::uint64_t{1} << kPositionBits) - 1));
    if (k + 1 < size && (keys[k] >> kPositionBits) != (keys[k + 1] >> kPositionBits)) {
      sorted.ends.push_back(static_cast<std::uint32_t>(k + 1));
    }
  }
  sorted.ends.push_back(static_cast<std::uint32_t>(size));
  return sorted;
}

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

std::size_t LowestBit(std::size_t n) { return n & (~n + 1); }

// Free places 0 to size - 1, kept in a Fenwick tree: taking a place and
// finding the free place with a given number of free places before it each
// take logarithmic time.
class FreePlaces {
 public:
  explicit FreePlaces(std::size_t size) : tree_(size + 1) {
    for (std::size_t node = 1; node <= size; ++node) {
      tree_[node] = static_cast<std::uint32_t>(LowestBit(node));
    }
  }

  void Take(std::size_t place) {
    for (std::size_t node = place + 1; node < tree_.size();
         node += LowestBit(node)) {
      --tree_[node];
    }
  }

  // The free place with `before` free places before it; there must be one.
  std::size_t WithCountBefore(std::uint32_t before) const {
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
  std::vector<std::uint32_t> tree_;
};

// Adds `steps` to `front` modulo `size` (front <= size). Every count here
// lies below 2^31, where a 32-bit division is much the quicker.
std::size_t Turn(std::size_t front, std::size_t steps, std::size_t size) {
  if (steps >= size) {
    steps = static_cast<std::uint32_t>(steps) % static_cast<std::uint32_t>(size);
  }
  front += steps;
  return front >= size ? front - size : front;
}

// Rewrites `group`, the positions of one group's entries in the order of
// the argument, into the order the exchange sort leaves them in.
// `heavy_before[k]` is the number of entries ranked above the group that
// stand before group[k], and `heavier` the number of them in all.
//
// The group's entries met so far, read in the argument's order, form a
// queue that turns one step, its first entry to the back, for every heavy
// entry met; each entry joins at the back. The queue is kept as a list and
// the index `front` of the queue's first entry in it, so that turning moves
// only `front` and joining at the back is an insertion at `front`. Small
// groups insert into the list directly; a large one records where each
// entry was inserted and puts the list together from the last insertion
// back: each entry takes the free place that has as many free places before
// it as the index it was inserted at.
void OrderGroup(std::uint32_t* group, std::size_t size,
                const std::vector<std::uint32_t>& heavy_before,
                std::size_t heavier, std::vector<std::uint32_t>& list) {
  constexpr std::size_t kInsertDirectly = 512;
  list.clear();
  std::vector<std::uint32_t> inserted_at;
  if (size > kInsertDirectly) inserted_at.resize(size);
  std::size_t front = 0;
  for (std::size_t k = 0; k < size; ++k) {
    if (k > 0) front = Turn(front, heavy_before[k] - heavy_before[k - 1], k);
    if (size <= kInsertDirectly) {
      list.insert(list.begin() + static_cast<std::ptrdiff_t>(front), group[k]);
    } else {
      inserted_at[k] = static_cast<std::uint32_t>(front);
    }
    ++front;  // the entry just inserted
  }
  front = Turn(front == size ? 0 : front, heavier - heavy_before[size - 1],
               size);

  if (size > kInsertDirectly) {
    FreePlaces free(size);
    list.resize(size);
    for (std::size_t k = size; k-- > 0;) {
      const std::size_t place = free.WithCountBefore(inserted_at[k]);
      list[place] = group[k];
      free.Take(place);
    }
  }
  std::copy(list.begin() + static_cast<std::ptrdiff_t>(front), list.end(),
            group);
  std::copy(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(front),
            group + (size - front));
}

// Rewrites `sorted.order` into the order the exchange sort leaves the
// positions from `first` on in: every group of one rank whose entries
// differ is put into its own order (OrderGroup). The entries before `first`
// are ranked above all others and count as heavier for every group.
void Arrange(const EntryList& list, std::size_t first, RankOrder& sorted) {
  std::vector<std::uint32_t>& order = sorted.order;
  const std::vector<std::uint32_t>& ends = sorted.ends;
  std::vector<std::size_t> needy;
  for (std::size_t g = 0, start = 0; g < ends.size(); start = ends[g++]) {
    if (first + start > 0 && ends[g] - start > 1 &&
        !AllAlike(list, order.data() + start, ends[g] - start)) {
      needy.push_back(g);
    }
  }
  if (needy.empty()) return;

  // The heavy entries' positions are marked group by group. Summing the
  // blocks' counts again before each needy group costs little unless the
  // needy groups are many.
  const std::size_t size = order.size();
  PositionMarks heavy(size,
                      needy.size() * PositionMarks::BlocksFor(size) <= 16 * size
                          ? PositionMarks::Blocks::kSummedAgain
                          : PositionMarks::Blocks::kTree);
  std::vector<std::uint32_t> heavy_before;
  std::vector<std::uint32_t> scratch;
  std::size_t next_needy = 0;
  for (std::size_t g = 0, start = 0;; start = ends[g++]) {
    std::uint32_t* const group = order.data() + start;
    const std::size_t group_size = ends[g] - start;
    if (g == needy[next_needy]) {
      heavy_before.resize(group_size);
      for (std::size_t k = 0; k < group_size; ++k) {
        heavy_before[k] = static_cast<std::uint32_t>(first) +
                          heavy.CountBefore(group[k] - first);
      }
      OrderGroup(group, group_size, heavy_before, first + start, scratch);
      if (++next_needy == needy.size()) return;
    }
    for (std::size_t k = 0; k < group_size; ++k) heavy.Mark(group[k] - first);
  }
}

// Moves the entry at order[k] to first + k, for every k, in place. The
// permutation's cycles are listed first, following `order` alone (a
// cycle's first position marked by the top bit); then the entries move
// along them, the read of each entry started a few moves ahead, so that
// the reads of far-apart entries overlap instead of waiting for each
// other, and no second list is made.
void MoveIntoPlace(EntryList& list, std::size_t first,
                   std::vector<std::uint32_t>& order) {
  constexpr std::uint32_t kCycleStart = std::uint32_t{1} << 31;
  std::vector<std::uint32_t> cycles;
  cycles.reserve(order.size());
  // origin(p): the position whose entry goes to p; order is used up as the
  // cycles are listed, each position it names once.
  const auto origin = [&](std::uint32_t p) -> std::uint32_t& {
    return order[p - first];
  };
  for (std::size_t start = first; start < first + order.size(); ++start) {
    const auto s = static_cast<std::uint32_t>(start);
    if (origin(s) == s) continue;
    cycles.push_back(s | kCycleStart);
    std::uint32_t p = s;
    while (origin(p) != s) {
      const std::uint32_t from = origin(p);
      origin(p) = p;
      cycles.push_back(from);
      p = from;
    }
    origin(p) = p;
  }

  constexpr std::size_t kAhead = 16;
  const std::size_t size = cycles.size();
  for (std::size_t k = 0; k < size;) {
    const std::uint32_t start = cycles[k] & ~kCycleStart;
    Entry held = std::move(list[start]);
    std::uint32_t to = start;
    for (++k; k < size && (cycles[k] & kCycleStart) == 0; ++k) {
#if defined(__GNUC__)
      if (k + kAhead < size) {
        __builtin_prefetch(&list[cycles[k + kAhead] & ~kCycleStart]);
      }
#endif
      list[to] = std::move(list[cycles[k]]);
      to = cycles[k];
    }
    list[to] = std::move(held);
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
  const std::size_t first = SettledPrefix(list, covered, key);
  if (first == covered) return list;
  RankOrder sorted = SortByRank(list, first, covered, key);
  Arrange(list, first, sorted);

  MoveIntoPlace(list, first, sorted.order);
  return list;
}

bool Checking(const EntryList& list) {
  static const std::string kPreferred = "C";
  for (const Entry& entry : list) {
    if (NameEquals(entry.name, kPreferred)) return true;
  }
  return false;
}
