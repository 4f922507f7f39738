// Throughput of PriorityQueue beside std::priority_queue<int> on the same
// work: a million random inserts into a queue made for them, then a million
// deletions of the maximum. Both sides pay for making their storage. Then
// the cost of a queue with far more places than elements.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <queue>
#include <random>
#include <utility>
#include <vector>

#ifdef __linux__
#include <unistd.h>

#include <fstream>
#endif

#include "priorityqueue.h"

namespace {

constexpr std::int32_t kElements = 1000000;

const std::vector<std::int32_t>& RandomElements() {
  static const std::vector<std::int32_t> elements = [] {
    std::mt19937 rng(12345);
    std::uniform_int_distribution<std::int32_t> any(INT32_MIN, INT32_MAX);
    std::vector<std::int32_t> v(static_cast<std::size_t>(kElements));
    for (std::int32_t& e : v) e = any(rng);
    return v;
  }();
  return elements;
}

void BM_PriorityQueue(benchmark::State& state) {
  const std::vector<std::int32_t>& elements = RandomElements();
  for (auto _ : state) {
    PriorityQueue queue(static_cast<std::uint32_t>(kElements));
    for (const std::int32_t e : elements) queue.insert(e);
    std::int64_t sum = 0;
    for (std::int32_t i = 0; i < kElements; ++i) sum += queue.delMax();
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 2 * kElements);
}
BENCHMARK(BM_PriorityQueue)->Unit(benchmark::kMillisecond);

void BM_StdPriorityQueue(benchmark::State& state) {
  const std::vector<std::int32_t>& elements = RandomElements();
  for (auto _ : state) {
    std::vector<int> storage;
    storage.reserve(static_cast<std::size_t>(kElements));
    std::priority_queue<int> queue(std::less<int>(), std::move(storage));
    for (const std::int32_t e : elements) queue.push(e);
    std::int64_t sum = 0;
    for (std::int32_t i = 0; i < kElements; ++i) {
      sum += queue.top();
      queue.pop();
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 2 * kElements);
}
BENCHMARK(BM_StdPriorityQueue)->Unit(benchmark::kMillisecond);

// Resident memory of this process in MiB, where the system tells it.
double ResidentMiB() {
#ifdef __linux__
  std::ifstream statm("/proc/self/statm");
  double size_pages = 0;
  double resident_pages = 0;
  if (statm >> size_pages >> resident_pages) {
    return resident_pages * static_cast<double>(sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
  }
#endif
  return 0;
}

// The largest queue a user can ask for on a 64-bit system: made, one
// insert, its maximum, released. Reports the resident memory while the
// queue holds its element, which should not grow with the places.
void BM_LargeQueueOneElement(benchmark::State& state) {
  const auto places = static_cast<std::uint32_t>(state.range(0));
  double resident = 0;
  for (auto _ : state) {
    PriorityQueue queue(places);
    queue.insert(42);
    benchmark::DoNotOptimize(queue.max());
    resident = ResidentMiB();
  }
  state.counters["resident_MiB"] = resident;
}
BENCHMARK(BM_LargeQueueOneElement)
    ->Arg(1000)
    ->Arg(std::min<std::int64_t>(2000000000, PriorityQueue::kMaxCapacity))
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
