// A bounded maximum-priority queue of signed 32-bit integers, kept as a
// 1-based binary heap in one array fixed when the queue is made. The menu
// program builds one per run with the capacity the user types; refused
// operations throw a bare PriorityQueue::Exception value so that the
// program's single handler can turn each into its message.
#ifndef HEAPMENU_PRIORITYQUEUE_H_
#define HEAPMENU_PRIORITYQUEUE_H_

#include <cstddef>
#include <cstdint>

class PriorityQueue {
 public:
  // Why an operation was refused. The fixed underlying type makes every
  // 32-bit value a valid Exception, so a handler can be handed (and tested
  // with) values beyond the three named ones without undefined behaviour.
  enum Exception : std::int32_t { InvalidSize = 0, Full = 1, Empty = 2 };

  // The largest capacity accepted: capacity + 1 slots must fit an int32_t,
  // and their size in bytes must fit size_t (the tighter bound on 32-bit
  // platforms). Computed from SIZE_MAX so that no platform switch is needed.
  static constexpr std::uint32_t kMaxCapacity =
      static_cast<std::uint32_t>((SIZE_MAX / sizeof(std::int32_t) - 1 <
                                  static_cast<std::size_t>(INT32_MAX - 1))
                                     ? SIZE_MAX / sizeof(std::int32_t) - 1
                                     : static_cast<std::size_t>(INT32_MAX - 1));

  // Makes an empty queue for `capacity` elements, every slot 0; the slots
  // take memory as they are first written. Throws
  // InvalidSize, before allocating, when capacity is 0 or above
  // kMaxCapacity (a negative int passed here arrives above it); lets
  // std::bad_alloc through when the slots cannot be allocated.
  explicit PriorityQueue(std::uint32_t capacity);

  // Releases the slot array. Throws nothing.
  ~PriorityQueue();

  // The queue is the only owner of its array, so it is never copied.
  PriorityQueue(const PriorityQueue&) = delete;
  PriorityQueue& operator=(const PriorityQueue&) = delete;

  // True when the queue holds no element. Throws nothing.
  bool isEmpty() const;

  // Adds `element`. Throws Full, changing nothing, when the queue is full.
  void insert(std::int32_t element);

  // Removes and returns the largest element, which stays stored in the slot
  // just past the remaining heap. Throws Empty, changing nothing, when the
  // queue is empty.
  std::int32_t delMax();

  // Returns the largest element without removing it. Throws Empty when the
  // queue is empty.
  std::int32_t max() const;

  // Read-only view of all slot_count() slots, slot 0 included, so that the
  // exact layout left by each operation can be checked. Throws nothing.
  const std::int32_t* slots() const { return heap; }
  // Number of slots: the capacity plus one. Throws nothing.
  std::int32_t slot_count() const { return slotCount; }
  // Number of elements stored. Throws nothing.
  std::int32_t element_count() const { return count; }
  // Index of the first free slot: 1 when empty, slot_count() when full.
  // Throws nothing.
  std::int32_t next_free() const { return nextFree; }

 private:
  // Sift-up: lets the element at `index` (1 <= index < slotCount) rise
  // while it is greater than its parent. Throws nothing.
  void Felbillegtet(std::int32_t index);

  // Sift-down, one level per call: moves the element at `index` below the
  // larger child among slots 1 to bound - 1 (the right one between equals)
  // while it is smaller. Throws nothing.
  void Lebillegtet(std::int32_t bound, std::int32_t index);

  std::int32_t* heap;
  std::int32_t slotCount;
  std::int32_t count;
  std::int32_t nextFree;
};

#endif  // HEAPMENU_PRIORITYQUEUE_H_
