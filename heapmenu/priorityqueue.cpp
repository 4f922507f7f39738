// The heap operations of PriorityQueue. Slot 0 holds no element but stays
// allocated and 0, because the sift-up compares the root with it before it
// notices that it has reached the root. Exchanges follow one fixed order
// (equal elements never pass each other upwards, the right child wins a tie
// downwards), so the slot layout after every operation is predictable.
#include "priorityqueue.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

PriorityQueue::PriorityQueue(std::uint32_t capacity)
    : heap(nullptr), slotCount(0), count(0), nextFree(1) {
  // Refused before the allocation: beyond kMaxCapacity the slot count or the
  // byte count would wrap, and the array would be shorter than the indices
  // used on it.
  if (capacity == 0 || capacity > kMaxCapacity) throw InvalidSize;
  slotCount = static_cast<std::int32_t>(capacity + 1);
  // A zeroing allocation: every slot, slot 0 included, reads 0 from the
  // start, and a large array takes its zeros from pages the system hands
  // out already zeroed. Nothing is written to it here, so the queue is
  // ready at once and only the slots in use become resident memory.
  heap = static_cast<std::int32_t*>(
      std::calloc(static_cast<std::size_t>(slotCount), sizeof(std::int32_t)));
  if (heap == nullptr) throw std::bad_alloc();
}

PriorityQueue::~PriorityQueue() { std::free(heap); }

bool PriorityQueue::isEmpty() const { return count == 0; }

void PriorityQueue::insert(std::int32_t element) {
  if (nextFree == slotCount) throw Full;
  heap[nextFree] = element;
  Felbillegtet(nextFree);
  ++nextFree;
  ++count;
}

std::int32_t PriorityQueue::delMax() {
  if (nextFree == 1) throw Empty;
  // Shrunk first: the sift-down takes nextFree as the end of the heap.
  --nextFree;
  std::swap(heap[1], heap[nextFree]);
  Lebillegtet(nextFree, 1);
  --count;
  return heap[nextFree];
}

std::int32_t PriorityQueue::max() const {
  if (count == 0) throw Empty;
  return heap[1];
}

void PriorityQueue::Felbillegtet(std::int32_t index) {
  std::int32_t i = index;
  for (;;) {
    const std::int32_t parent = i / 2;
    // The value test comes before the root test, so at the root slot 1 is
    // compared with slot 0; either way the loop ends there.
    if (heap[i] <= heap[parent] || i == 1) return;
    std::swap(heap[i], heap[parent]);
    i = parent;
  }
}

void PriorityQueue::Lebillegtet(std::int32_t bound, std::int32_t index) {
  // Child positions in 64 bits: near the largest capacity 2 * index + 1
  // would not fit an int32_t. Each is narrowed only once it is known to be
  // below bound, and so inside the array.
  const std::int64_t left = 2 * static_cast<std::int64_t>(index);
  const std::int64_t right = left + 1;
  if (right < bound) {
    const auto l = static_cast<std::int32_t>(left);
    const auto r = static_cast<std::int32_t>(right);
    const std::int32_t larger = heap[l] > heap[r] ? l : r;
    if (heap[index] < heap[larger]) {
      std::swap(heap[index], heap[larger]);
      Lebillegtet(nextFree, larger);
    }
  } else if (left < bound) {
    const auto l = static_cast<std::int32_t>(left);
    if (heap[index] < heap[l]) std::swap(heap[index], heap[l]);
  }
}
