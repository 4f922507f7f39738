// Counts of marks before a position, in both ways of keeping the blocks'
// counts, held against a plain count on random rounds of marking and
// counting.
#include "position_marks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

TEST(PositionMarksTest, CountsTheMarksBeforeAPosition) {
  std::mt19937 rng(5);
  for (const auto blocks :
       {PositionMarks::Blocks::kSummedAgain, PositionMarks::Blocks::kTree}) {
    // Sizes around the ends of a word and of a block, and large ones.
    for (const std::size_t size :
         {1u, 63u, 64u, 65u, 1023u, 1024u, 1025u, 5000u, 70000u}) {
      SCOPED_TRACE((blocks == PositionMarks::Blocks::kTree ? "tree, size "
                                                           : "summed, size ") +
                   std::to_string(size));
      PositionMarks marks(size, blocks);
      std::vector<std::uint32_t> plain_before(size + 1, 0);
      std::vector<std::size_t> unmarked(size);
      std::iota(unmarked.begin(), unmarked.end(), 0);
      std::shuffle(unmarked.begin(), unmarked.end(), rng);
      std::vector<bool> marked(size, false);
      while (!unmarked.empty()) {
        // A round of marking, then a round of counting.
        const std::size_t round = std::min<std::size_t>(
            unmarked.size(), rng() % (size / 8 + 2) + 1);
        for (std::size_t k = 0; k < round; ++k) {
          marks.Mark(unmarked.back());
          marked[unmarked.back()] = true;
          unmarked.pop_back();
        }
        std::uint32_t count = 0;
        for (std::size_t p = 0; p < size; ++p) {
          plain_before[p] = count;
          count += marked[p] ? 1u : 0u;
        }
        for (int query = 0; query < 50; ++query) {
          const std::size_t p = rng() % size;
          ASSERT_EQ(plain_before[p], marks.CountBefore(p)) << "position " << p;
        }
        ASSERT_EQ(plain_before[size - 1], marks.CountBefore(size - 1));
        ASSERT_EQ(0u, marks.CountBefore(0));
      }
    }
  }
}

}  // namespace
