// Marks on the positions of a list, counted before a position: the count
// of the entries ranked above a group that stand before each of its
// entries, which the ordering needs for every entry it moves.
#ifndef PICKFILL_POSITION_MARKS_H_
#define PICKFILL_POSITION_MARKS_H_

#include <cstddef>
#include <cstdint>
#include <vector>

// Marks on the positions 0 to size - 1: one bit a position, the number of
// marks in each word of bits, and the number in each block of kBlockWords
// words. The counts before each block are either summed again when a count
// is asked for after marks were made (cheap while few rounds of counting
// alternate with rounds of marking) or kept in a Fenwick tree (logarithmic
// in the number of blocks for every mark and every count).
class PositionMarks {
 public:
  enum class Blocks { kSummedAgain, kTree };

  PositionMarks(std::size_t size, Blocks blocks)
      : words_((size + 63) / 64),
        word_counts_(words_.size()),
        blocks_((words_.size() + kBlockWords - 1) / kBlockWords + 1),
        summed_again_(blocks == Blocks::kSummedAgain) {}

  // The number of blocks, for weighing the two ways up.
  static std::size_t BlocksFor(std::size_t size) {
    return (size + 64 * kBlockWords - 1) / (64 * kBlockWords);
  }

  // Marks p, which must not be marked yet.
  void Mark(std::size_t p) {
    const std::size_t word = p / 64;
    words_[word] |= std::uint64_t{1} << (p % 64);
    ++word_counts_[word];
    const std::size_t block = word / kBlockWords;
    if (summed_again_) {
      ++blocks_[block + 1];
      stale_ = true;
    } else {
      for (std::size_t node = block + 1; node < blocks_.size();
           node += LowestBit(node)) {
        ++blocks_[node];
      }
    }
  }

  // The number of marks at positions before p.
  std::uint32_t CountBefore(std::size_t p) {
    const std::size_t word = p / 64;
    const std::size_t block = word / kBlockWords;
    std::uint32_t count = 0;
    if (summed_again_) {
      if (stale_) SumBlocks();
      count = before_block_[block];
    } else {
      for (std::size_t node = block; node > 0; node -= LowestBit(node)) {
        count += blocks_[node];
      }
    }
    for (std::size_t w = block * kBlockWords; w < word; ++w) {
      count += word_counts_[w];
    }
    const std::uint64_t below = (std::uint64_t{1} << (p % 64)) - 1;
    return count + PopCount(words_[word] & below);
  }

 private:
  static constexpr std::size_t kBlockWords = 16;

  static std::size_t LowestBit(std::size_t n) { return n & (~n + 1); }

  // The number of bits set, by adding neighbouring fields in parallel (the
  // machine's own instruction is not part of every x86-64).
  static std::uint32_t PopCount(std::uint64_t bits) {
    bits -= (bits >> 1) & 0x5555555555555555u;
    bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<std::uint32_t>((bits * 0x0101010101010101u) >> 56);
  }

  void SumBlocks() {
    before_block_.resize(blocks_.size());
    std::uint32_t sum = 0;
    for (std::size_t b = 0; b + 1 < blocks_.size(); ++b) {
      before_block_[b] = sum;
      sum += blocks_[b + 1];
    }
    stale_ = false;
  }

  std::vector<std::uint64_t> words_;
  std::vector<std::uint8_t> word_counts_;
  // Block b's count at b + 1; a Fenwick tree over them with Blocks::kTree.
  std::vector<std::uint32_t> blocks_;
  std::vector<std::uint32_t> before_block_;
  bool summed_again_;
  bool stale_ = true;
};

#endif  // PICKFILL_POSITION_MARKS_H_
