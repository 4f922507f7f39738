// The list operations. Sorting makes exactly the exchanges of the exchange
// sort, on a compact copy of the weights, then moves each entry once to the
// place those exchanges give it; no step copies or allocates.
#include "entrylist.h"

#include <algorithm>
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

// Finds, for the exchange sort, the next position from a given one on whose
// rank is above a bar. The ranks still to be scanned never rise: an
// exchange leaves the held rank, which is at most the rank it replaces.
// So an upper bound per block of positions, kept in a max-tree, stays valid
// without updates, and long stretches that cannot exchange (a long list of
// equal entries, say) are skipped in logarithmic time instead of one by
// one. A bound found too high is lowered to the block's real maximum.
class NextAboveFinder {
 public:
  NextAboveFinder(const std::uint64_t* ranks, std::size_t size)
      : ranks_(ranks),
        size_(size),
        blocks_((size + kBlock - 1) / kBlock),
        leaves_(1) {
    while (leaves_ < blocks_) leaves_ *= 2;
    // Leaves past the last block stay 0, which is above no bar.
    bounds_.assign(2 * leaves_, 0);
    for (std::size_t b = 0; b < blocks_; ++b) {
      bounds_[leaves_ + b] = BlockMax(b);
    }
    for (std::size_t node = leaves_ - 1; node >= 1; --node) {
      bounds_[node] = std::max(bounds_[2 * node], bounds_[2 * node + 1]);
    }
  }

  // Returns the first position p >= from with ranks[p] > bar, or the size.
  std::size_t Find(std::size_t from, std::uint64_t bar) {
    if (from >= size_) return size_;
    // Nearby first, a few blocks by a plain scan: the next exchange is
    // usually close.
    const std::size_t block = from / kBlock + kNearBlocks - 1;
    const std::size_t block_end = std::min(size_, (block + 1) * kBlock);
    const std::size_t near = NextAbove(ranks_, from, block_end, bar);
    if (near < block_end) return near;
    // Then block by block where the bounds allow an exchange.
    std::size_t b = block + 1;
    while ((b = FirstBlockAbove(1, 0, leaves_, b, bar)) < blocks_) {
      const std::size_t start = b * kBlock;
      const std::size_t end = std::min(size_, start + kBlock);
      const std::size_t found = NextAbove(ranks_, start, end, bar);
      if (found < end) return found;
      Tighten(b);
      ++b;
    }
    return size_;
  }

 private:
  static constexpr std::size_t kBlock = 32;
  static constexpr std::size_t kNearBlocks = 4;

  std::uint64_t BlockMax(std::size_t b) const {
    const std::size_t end = std::min(size_, (b + 1) * kBlock);
    std::uint64_t max = 0;
    for (std::size_t p = b * kBlock; p < end; ++p) {
      max = std::max(max, ranks_[p]);
    }
    return max;
  }

  void Tighten(std::size_t b) {
    std::size_t node = leaves_ + b;
    bounds_[node] = BlockMax(b);
    for (node /= 2; node >= 1; node /= 2) {
      bounds_[node] = std::max(bounds_[2 * node], bounds_[2 * node + 1]);
    }
  }

  // The first block at or after `from_block` within the node's blocks
  // [low, high) whose bound is above the bar, or leaves_ when none is.
  std::size_t FirstBlockAbove(std::size_t node, std::size_t low,
                              std::size_t high, std::size_t from_block,
                              std::uint64_t bar) const {
    if (high <= from_block || bounds_[node] <= bar) return leaves_;
    if (high - low == 1) return low;
    const std::size_t middle = low + (high - low) / 2;
    const std::size_t left =
        FirstBlockAbove(2 * node, low, middle, from_block, bar);
    if (left != leaves_) return left;
    return FirstBlockAbove(2 * node + 1, middle, high, from_block, bar);
  }

  const std::uint64_t* ranks_;
  std::size_t size_;
  std::size_t blocks_;
  std::size_t leaves_;
  std::vector<std::uint64_t> bounds_;
};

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
  NextAboveFinder next_above(ranks, covered);
  for (std::size_t i = 0; i < covered; ++i) {
    std::uint64_t held_rank = ranks[i];
    std::uint32_t held_origin = origins[i];
    std::uint64_t bar = held_rank & ~std::uint64_t{1};
    std::size_t j = i + 1;
    while (true) {
      j = next_above.Find(j, bar);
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
