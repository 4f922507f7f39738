// Writes the entry file of pickfill's whole-run benchmark to standard
// output: a declared count, a capacity and that many pairs. Names are "C",
// "R" and "L" (2 % each) or 1 to 12 random lower-case letters; weights are 0
// to 4000; the capacity is half the sum of the weights. The same count and
// seed give the same bytes on every platform.
//
//   bench_pairs [pairs [seed]]      (default 1000000 pairs, seed 1)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// splitmix64: a small generator whose sequence is fixed by its definition,
// unlike the standard distributions.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }

  // A number from 0 to bound - 1 (bound is small, so the bias is nil for
  // any measurement).
  std::uint32_t Below(std::uint32_t bound) {
    return static_cast<std::uint32_t>(Next() % bound);
  }

 private:
  std::uint64_t state_;
};

}  // namespace

int main(int argc, char** argv) {
  const long pairs = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000000;
  const unsigned long long seed =
      argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  if (pairs < 0 || pairs > 2147483647L) {
    std::fprintf(stderr, "bench_pairs: pairs must be 0 to 2147483647\n");
    return 2;
  }
  Random random(seed);
  std::vector<std::string> names(static_cast<std::size_t>(pairs));
  std::vector<std::uint32_t> weights(static_cast<std::size_t>(pairs));
  std::uint64_t sum = 0;
  for (std::size_t p = 0; p < names.size(); ++p) {
    const std::uint32_t kind = random.Below(100);
    if (kind < 2) {
      names[p] = "C";
    } else if (kind < 4) {
      names[p] = "R";
    } else if (kind < 6) {
      names[p] = "L";
    } else {
      const std::uint32_t length = 1 + random.Below(12);
      for (std::uint32_t k = 0; k < length; ++k) {
        names[p] += static_cast<char>('a' + random.Below(26));
      }
    }
    weights[p] = random.Below(4001);
    sum += weights[p];
  }
  std::printf("%ld %llu\n", pairs, static_cast<unsigned long long>(sum / 2));
  for (std::size_t p = 0; p < names.size(); ++p) {
    std::printf("%s %u\n", names[p].c_str(), static_cast<unsigned>(weights[p]));
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
