// Benchmarks of the exchange sort and of whole runs: Sorting beside a plain
// loop that makes exactly the exchange sequence and nothing else, on the
// input shapes that matter, and beside the literal version that copies
// lists on every call and every exchange.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "entrylist.h"
#include "reference.h"
#include "selection.h"

namespace {

const char* const kNames[] = {"A", "B", "C", "D", "L", "R", "X"};

// A reproducible file of `pairs` pairs: single-letter names with "C", "L"
// and "R" among them, weights from 1 to 1000, capacity 5000.
std::string MakeFile(std::int64_t pairs) {
  std::mt19937 rng(static_cast<unsigned>(pairs));
  std::uniform_int_distribution<int> name(0, 6);
  std::uniform_int_distribution<int> weight(1, 1000);
  std::string file = std::to_string(pairs) + " 5000\n";
  for (std::int64_t p = 0; p < pairs; ++p) {
    file += std::string(kNames[name(rng)]) + " " + std::to_string(weight(rng)) +
            "\n";
  }
  return file;
}

EntryList MakeList(std::int64_t size) {
  std::istringstream file(MakeFile(size));
  std::int32_t declared = 0;
  std::int32_t capacity = 0;
  file >> declared >> capacity;
  EntryList list(static_cast<std::size_t>(declared));
  for (Entry& e : list) file >> e.name >> e.weight;
  return list;
}

// The input shapes the ordering is measured on, with the key "C".
enum Shape : std::int64_t {
  kMixed,           // weights 0 to 1000 at random, names from kNames
  kAscending,       // distinct weights, lightest first
  kAllPreferred,    // every entry "C", all of one weight
  kRandomDistinct,  // distinct weights in random order
  kDescending,      // distinct weights, heaviest first
  kFewPairs,        // a few pairs, then default entries: a large count
  kEqualStretches,  // long stretches of one weight, names other than "C"
};

const char* ShapeName(std::int64_t shape) {
  static const char* const kShapeNames[] = {
      "mixed",       "ascending",  "all C, one weight", "random distinct",
      "descending",  "few pairs",  "equal stretches"};
  return kShapeNames[shape];
}

EntryList MakeShape(std::int64_t shape, std::int64_t size) {
  const auto n = static_cast<std::size_t>(size);
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> name(0, 6);
  EntryList list(n);
  std::vector<std::int32_t> distinct(n);
  std::iota(distinct.begin(), distinct.end(), -static_cast<std::int32_t>(n / 2));
  switch (shape) {
    case kMixed:
      for (Entry& e : list) {
        e = {kNames[name(rng)], std::uniform_int_distribution<int>(0, 1000)(rng)};
      }
      break;
    case kAscending:
    case kRandomDistinct:
    case kDescending:
      if (shape == kRandomDistinct) std::shuffle(distinct.begin(), distinct.end(), rng);
      if (shape == kDescending) std::reverse(distinct.begin(), distinct.end());
      for (std::size_t p = 0; p < n; ++p) list[p] = {kNames[name(rng)], distinct[p]};
      break;
    case kAllPreferred:
      for (Entry& e : list) e = {"C", 7};
      break;
    case kFewPairs:
      list[0] = {"A", 5};
      list[1] = {"B", -3};
      list[2] = {"C", 9};
      break;
    case kEqualStretches:
      for (std::size_t p = 0; p < n; ++p) {
        list[p] = {p % 2 ? "A" : "B", static_cast<std::int32_t>(p / 1000)};
      }
      std::reverse(list.begin(), list.end());
      break;
  }
  return list;
}

// The yardstick: exactly the exchange sequence on ranks and origins in two
// arrays, four selects a step, no branches and no skipping. The held rank
// only ever rises, so the rank selects are a minimum and a maximum; the
// origins follow the exchange test through a mask. Written so, the compiler
// makes no branch of any select (a branch would be mispredicted on every
// other step of a shuffled list), and the loop takes about 2.3 cycles a
// step here, the fastest of the plain forms tried.
void PlainExchangeLoop(std::vector<std::uint64_t>& rank,
                       std::vector<std::uint32_t>& origin) {
  const std::size_t n = rank.size();
  for (std::size_t i = 0; i < n; ++i) {
    std::uint64_t held_rank = rank[i];
    std::uint32_t held_origin = origin[i];
    for (std::size_t j = i + 1; j < n; ++j) {
      const std::uint64_t r = rank[j];
      const std::uint32_t o = origin[j];
      // All ones when the entry at j is exchanged with the held one.
      const std::uint32_t take =
          0u - (r > (held_rank & ~std::uint64_t{1}) ? 1u : 0u);
      const std::uint32_t origin_change = (o ^ held_origin) & take;
      rank[j] = r < held_rank ? r : held_rank;
      held_rank = r < held_rank ? held_rank : r;
      origin[j] = o ^ origin_change;
      held_origin ^= origin_change;
    }
    rank[i] = held_rank;
    origin[i] = held_origin;
  }
}

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// Sorting and the plain loop on the same list, each timed on its own copy;
// reports both times and their ratio (Sorting / plain loop).
void BM_SortingAgainstPlainLoop(benchmark::State& state) {
  const EntryList list = MakeShape(state.range(0), state.range(1));
  const std::string key = "C";
  std::vector<std::uint64_t> rank(list.size());
  std::vector<std::uint32_t> origin(list.size());
  for (std::size_t p = 0; p < list.size(); ++p) {
    const auto biased = static_cast<std::uint64_t>(
        static_cast<std::int64_t>(list[p].weight) - INT32_MIN);
    rank[p] = 2 * biased + (list[p].name == key ? 1 : 0);
    origin[p] = static_cast<std::uint32_t>(p);
  }
  double sorting = 0;
  double plain = 0;
  for (auto _ : state) {
    EntryList copy = list;
    auto start = std::chrono::steady_clock::now();
    EntryList sorted = Sorting(std::move(copy),
                               static_cast<std::int32_t>(list.size()), key);
    const double sorting_once = Seconds(std::chrono::steady_clock::now() - start);
    benchmark::DoNotOptimize(sorted.data());

    std::vector<std::uint64_t> ranks = rank;
    std::vector<std::uint32_t> origins = origin;
    start = std::chrono::steady_clock::now();
    PlainExchangeLoop(ranks, origins);
    benchmark::DoNotOptimize(ranks.data());
    benchmark::DoNotOptimize(origins.data());
    const double plain_once = Seconds(std::chrono::steady_clock::now() - start);

    state.SetIterationTime(sorting_once + plain_once);
    sorting += sorting_once;
    plain += plain_once;

    for (std::size_t p = 0; p < list.size(); ++p) {
      const Entry& expected = list[origins[p]];
      if (sorted[p].name != expected.name ||
          sorted[p].weight != expected.weight) {
        state.SkipWithError("Sorting and the plain loop disagree");
        break;
      }
    }
  }
  const auto per_iteration = benchmark::Counter::kAvgIterations;
  state.counters["sorting_ms"] = benchmark::Counter(sorting * 1e3, per_iteration);
  state.counters["plain_ms"] = benchmark::Counter(plain * 1e3, per_iteration);
  state.counters["ratio"] = sorting / plain;
  state.SetLabel(ShapeName(state.range(0)));
}
BENCHMARK(BM_SortingAgainstPlainLoop)
    ->ArgNames({"shape", "size"})
    ->Args({kMixed, 20000})
    ->Args({kAscending, 20000})
    ->Args({kAllPreferred, 20000})
    ->Args({kRandomDistinct, 20000})
    ->Args({kDescending, 20000})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortingAgainstPlainLoop)
    ->ArgNames({"shape", "size"})
    ->Args({kRandomDistinct, 200000})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Shapes with nothing or next to nothing to exchange, far too long for the
// plain loop: Sorting alone.
void BM_SortingCheapShapes(benchmark::State& state) {
  const EntryList list = MakeShape(state.range(0), state.range(1));
  for (auto _ : state) {
    state.PauseTiming();
    EntryList copy = list;
    state.ResumeTiming();
    EntryList sorted = Sorting(std::move(copy),
                               static_cast<std::int32_t>(list.size()), "C");
    benchmark::DoNotOptimize(sorted.data());
  }
  state.SetLabel(ShapeName(state.range(0)));
}
BENCHMARK(BM_SortingCheapShapes)
    ->ArgNames({"shape", "size"})
    ->Args({kDescending, 1000000})
    ->Args({kAllPreferred, 1000000})
    ->Args({kFewPairs, 1000000})
    ->Args({kEqualStretches, 1000000})
    ->Unit(benchmark::kMillisecond);

void BM_Sorting(benchmark::State& state) {
  const EntryList list = MakeList(state.range(0));
  const std::string key = "C";
  for (auto _ : state) {
    EntryList sorted =
        Sorting(list, static_cast<std::int32_t>(list.size()), key);
    benchmark::DoNotOptimize(sorted.data());
  }
}
BENCHMARK(BM_Sorting)->Arg(1000)->Arg(2000)->Arg(5000)->Arg(20000)
    ->Unit(benchmark::kMillisecond);

void BM_ReferenceSorting(benchmark::State& state) {
  const EntryList list = MakeList(state.range(0));
  for (auto _ : state) {
    EntryList sorted =
        reference::Sorting(list, static_cast<std::int32_t>(list.size()), "C");
    benchmark::DoNotOptimize(sorted.data());
  }
}
BENCHMARK(BM_ReferenceSorting)->Arg(1000)->Arg(2000)
    ->Unit(benchmark::kMillisecond);

void BM_Run(benchmark::State& state) {
  const std::string text = MakeFile(state.range(0));
  for (auto _ : state) {
    std::istringstream file(text);
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    benchmark::DoNotOptimize(RunSelection(file, in, out, err));
  }
}
BENCHMARK(BM_Run)->Arg(1000)->Arg(2000)->Arg(5000)->Arg(20000)->Arg(200000)
    ->Unit(benchmark::kMillisecond);

void BM_ReferenceRun(benchmark::State& state) {
  const std::string text = MakeFile(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(reference::Run(text));
  }
}
BENCHMARK(BM_ReferenceRun)->Arg(1000)->Arg(2000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
