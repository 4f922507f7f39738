// Benchmarks of the exchange sort and of whole runs, beside the literal
// version that copies lists on every call and every exchange.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>

#include "entrylist.h"
#include "reference.h"
#include "selection.h"

namespace {

// A reproducible file of `pairs` pairs: single-letter names with "C", "L"
// and "R" among them, weights from 1 to 1000, capacity 5000.
std::string MakeFile(std::int64_t pairs) {
  static const char* const kNames[] = {"A", "B", "C", "D", "L", "R", "X"};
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
    benchmark::DoNotOptimize(RunSelection(file, in, out));
  }
}
BENCHMARK(BM_Run)->Arg(1000)->Arg(2000)->Arg(5000)->Arg(20000)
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
