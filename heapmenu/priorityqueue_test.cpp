// Tests of PriorityQueue: the exact slot layout step by step through a
// worked sequence, the refused capacities and operations, signed order and
// ties, and random sequences checked against std::priority_queue.
#include "priorityqueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <queue>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// The destructor frees the array, so a copied queue would free the same pointer a second time.
// Checking this at compile time makes a lost deletion stop the build.
static_assert(!std::is_copy_constructible_v<PriorityQueue>,
              "the queue owns its array and must not be copied");
static_assert(!std::is_copy_assignable_v<PriorityQueue>,
              "the queue owns its array and must not be assigned");

// Runs `operation` and describes what it gave the way a person would write
// it down: "" for nothing, the number, "true"/"false", or "throws Full" and
// the like for a refused operation. Lets tables compare results and thrown
// values in one column.
template <typename Operation>
std::string Outcome(Operation operation) {
  using Result = std::invoke_result_t<Operation>;
  // Only the queue's own exception type is turned into text. Anything else, such as
  // std::bad_alloc, passes through and fails the running test under its own name.
  try {
    // The bool branch must stand before the numeric one: std::to_string would take a bool as an
    // int and give "1" instead of "true". The discarded branches are not instantiated, so a void
    // operation never meets std::to_string.
    if constexpr (std::is_void_v<Result>) {
      operation();
      return "";
    } else if constexpr (std::is_same_v<Result, bool>) {
      return operation() ? "true" : "false";
    } else {
      return std::to_string(operation());
    }
  } catch (PriorityQueue::Exception e) {
    switch (e) {
      case PriorityQueue::InvalidSize:
        return "throws InvalidSize";
      case PriorityQueue::Full:
        return "throws Full";
      case PriorityQueue::Empty:
        return "throws Empty";
    }
    // Reached only by a value outside the three enumerators, which the enum's fixed underlying
    // type permits; a thrown 7 would read "throws 7".
    return "throws " + std::to_string(static_cast<std::int32_t>(e));
  }
}

// Copies the whole array, including slot 0 and the slots past the heap, where removed elements
// remain, so a comparison also catches stray writes outside the live part.
std::vector<std::int32_t> Slots(const PriorityQueue& queue) {
  const std::int32_t* const first = queue.slots();
  return std::vector<std::int32_t>(first, first + queue.slot_count());
}

enum class Op { kInsert, kMax, kDelMax, kIsEmpty };

// `element` matters to kInsert alone; table rows for the other operations pass 0. A refusal comes
// back as text and not as an exception, so a table can carry on after it.
std::string Apply(PriorityQueue& queue, Op op, std::int32_t element) {
  switch (op) {
    case Op::kInsert:
      return Outcome([&] { queue.insert(element); });
    case Op::kMax:
      return Outcome([&] { return queue.max(); });
    case Op::kDelMax:
      return Outcome([&] { return queue.delMax(); });
    case Op::kIsEmpty:
      return Outcome([&] { return queue.isEmpty(); });
  }
  return "unknown operation";
}

// Each row starts from the state the previous row left, so rows cannot be reordered or dropped
// singly. For "insert 5", the 5 lands in slot 4, passes the 2 in slot 2, then the 3 in slot 1,
// which gives 5, 3, 3, 2.
TEST(PriorityQueueTest, WorkedSequenceLeavesExactSlots) {
  const struct {
    const char* name;
    Op op;
    std::int32_t element;
    const char* result;
    std::vector<std::int32_t> slots;
    // The queue keeps count and nextFree as separate fields and updates them separately, so each
    // row states both.
    std::int32_t count;
    std::int32_t next_free;
  } steps[] = {
      {"insert 2", Op::kInsert, 2, "", {0, 2, 0, 0, 0, 0}, 1, 2},
      // Equal to its parent: stays in slot 3.
      {"insert 3", Op::kInsert, 3, "", {0, 3, 2, 0, 0, 0}, 2, 3},
      {"insert 3 again", Op::kInsert, 3, "", {0, 3, 2, 3, 0, 0}, 3, 4},
      {"insert 5", Op::kInsert, 5, "", {0, 5, 3, 3, 2, 0}, 4, 5},
      {"insert 7", Op::kInsert, 7, "", {0, 7, 5, 3, 2, 3}, 5, 6},
      {"insert 7 when full",
       Op::kInsert,
       7,
       "throws Full",
       {0, 7, 5, 3, 2, 3},
       5,
       6},
      {"max", Op::kMax, 0, "7", {0, 7, 5, 3, 2, 3}, 5, 6},
      // Larger left child, then an only child that is smaller.
      {"delMax 1", Op::kDelMax, 0, "7", {0, 5, 3, 3, 2, 7}, 4, 5},
      // Equal children: the right one is taken.
      {"delMax 2", Op::kDelMax, 0, "5", {0, 3, 3, 2, 5, 7}, 3, 4},
      // An only child that is larger.
      {"delMax 3", Op::kDelMax, 0, "3", {0, 3, 2, 3, 5, 7}, 2, 3},
      {"delMax 4", Op::kDelMax, 0, "3", {0, 2, 3, 3, 5, 7}, 1, 2},
      {"delMax 5", Op::kDelMax, 0, "2", {0, 2, 3, 3, 5, 7}, 0, 1},
      {"delMax when empty",
       Op::kDelMax,
       0,
       "throws Empty",
       {0, 2, 3, 3, 5, 7},
       0,
       1},
      {"max when empty", Op::kMax, 0, "throws Empty", {0, 2, 3, 3, 5, 7}, 0, 1},
      {"isEmpty", Op::kIsEmpty, 0, "true", {0, 2, 3, 3, 5, 7}, 0, 1},
      {"insert 4", Op::kInsert, 4, "", {0, 4, 3, 3, 5, 7}, 1, 2},
  };
  PriorityQueue queue(5);
  EXPECT_EQ(6, queue.slot_count());
  EXPECT_EQ((std::vector<std::int32_t>{0, 0, 0, 0, 0, 0}), Slots(queue));
  EXPECT_EQ(0, queue.element_count());
  EXPECT_EQ(1, queue.next_free());
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    // Apply changes the queue, so it runs before the state is read. It returns a std::string,
    // which makes this a comparison of text and not of pointers.
    EXPECT_EQ(step.result, Apply(queue, step.op, step.element));
    EXPECT_EQ(step.slots, Slots(queue));
    EXPECT_EQ(step.count, queue.element_count());
    EXPECT_EQ(step.next_free, queue.next_free());
  }
}

TEST(PriorityQueueTest, LargestCapacityIsWhatTheSlotCountAndSizeTypeHold) {
  // With a 64-bit size_t the int32_t slot count is the limit: 2147483646 + 1 slots is exactly
  // INT32_MAX. With a 32-bit one the byte count is: 4294967295 / 4 - 1 = 1073741822.
  if (sizeof(std::size_t) >= 8) {
    EXPECT_EQ(2147483646u, PriorityQueue::kMaxCapacity);
  } else {
    EXPECT_EQ(1073741822u, PriorityQueue::kMaxCapacity);
  }
}

TEST(PriorityQueueTest, CapacityOutsideTheRangeIsRefused) {
  const struct {
    const char* name;
    std::uint32_t capacity;
  } cases[] = {
      {"zero", 0},
      {"one above the largest", PriorityQueue::kMaxCapacity + 1},
      {"slot count would not fit 32 bits", 2147483647u},
      {"-2147483648 as unsigned", 2147483648u},
      {"-2 as unsigned", 4294967294u},
      {"-1 as unsigned, slot count would wrap to 0", 4294967295u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The queue is built inside the lambda so that the constructor throws within Outcome. A
    // capacity wrongly accepted would give "" here. Refusal comes before the allocation, so these
    // huge values request no memory.
    EXPECT_EQ("throws InvalidSize",
              Outcome([&] { PriorityQueue queue(c.capacity); }));
  }
}

TEST(PriorityQueueTest, FreshQueueIsEmptyAndRefusesToGiveElements) {
  PriorityQueue queue(3);
  EXPECT_EQ("true", Outcome([&] { return queue.isEmpty(); }));
  EXPECT_EQ("throws Empty", Outcome([&] { return queue.max(); }));
  EXPECT_EQ("throws Empty", Outcome([&] { return queue.delMax(); }));
  // Read after the refused calls, so this also shows that a failed delMax leaves the slots and the
  // free index as they were.
  EXPECT_EQ((std::vector<std::int32_t>{0, 0, 0, 0}), Slots(queue));
  EXPECT_EQ(1, queue.next_free());
}

TEST(PriorityQueueTest, CapacityOneHoldsOneElement) {
  PriorityQueue queue(1);
  EXPECT_EQ("", Outcome([&] { queue.insert(-4); }));
  EXPECT_EQ("throws Full", Outcome([&] { queue.insert(9); }));
  EXPECT_EQ((std::vector<std::int32_t>{0, -4}), Slots(queue));
  EXPECT_EQ("false", Outcome([&] { return queue.isEmpty(); }));
  // Here the root is also the last element: it is exchanged with itself and the sift-down finds no
  // child below bound 1, so -4 is still in slot 1 afterwards.
  EXPECT_EQ("-4", Outcome([&] { return queue.delMax(); }));
  EXPECT_EQ("throws Empty", Outcome([&] { return queue.delMax(); }));
  EXPECT_EQ((std::vector<std::int32_t>{0, -4}), Slots(queue));
  EXPECT_EQ(0, queue.element_count());
  EXPECT_EQ(1, queue.next_free());
}

// Slot 0 holds 0, which must never win over negative elements.
TEST(PriorityQueueTest, NegativeElementsCompareAsSigned) {
  PriorityQueue queue(2);
  // The smaller element goes in first, so -5 has to rise from slot 2 past -9 before it is the
  // maximum.
  queue.insert(-9);
  queue.insert(-5);
  EXPECT_EQ(-5, queue.max());
  EXPECT_EQ(-5, queue.delMax());
  EXPECT_EQ(-9, queue.delMax());
}

TEST(PriorityQueueTest, ExtremesOfTheRangeAreKept) {
  PriorityQueue queue(3);
  // An ordering done by subtraction would overflow between INT32_MIN and INT32_MAX; direct
  // comparison keeps them in order.
  queue.insert(INT32_MIN);
  queue.insert(INT32_MAX);
  queue.insert(0);
  EXPECT_EQ(INT32_MAX, queue.delMax());
  EXPECT_EQ(0, queue.delMax());
  EXPECT_EQ(INT32_MIN, queue.delMax());
}

// Random sequences over a narrow value range, so that ties are frequent,
// checked operation by operation against the standard library's heap; at
// the end the queue is drained and must leave its elements ascending.
TEST(PriorityQueueTest, AgreesWithStdPriorityQueueOnRandomSequences) {
  // The fixed seed makes a failing round repeatable with the same standard library. Another
  // library may map the same generator output to different values, because the distributions are
  // not fixed by the standard.
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<std::int32_t> capacity_of(1, 40);
  std::uniform_int_distribution<std::int32_t> value_of(-4, 4);
  // Of ten outcomes, five insert, three remove and two ask isEmpty. In 120 steps that is about 60
  // insertions against 36 removals, so small queues fill up while larger ones keep room.
  std::uniform_int_distribution<int> op_of(0, 9);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::int32_t capacity = capacity_of(rng);
    PriorityQueue queue(static_cast<std::uint32_t>(capacity));
    std::priority_queue<std::int32_t> expected;
    for (int step = 0; step < 120; ++step) {
      const int op = op_of(rng);
      if (op < 5) {
        const std::int32_t value = value_of(rng);
        // Worked out from the reference queue before the insertion, so the expected refusal does
        // not depend on the counters under test.
        const bool full =
            static_cast<std::int32_t>(expected.size()) == capacity;
        ASSERT_EQ(full ? "throws Full" : "",
                  Outcome([&] { queue.insert(value); }));
        if (!full) expected.push(value);
      } else if (op < 8) {
        if (expected.empty()) {
          ASSERT_EQ("throws Empty", Outcome([&] { return queue.delMax(); }));
        } else {
          // max comes first because delMax takes the element away; the reference is popped last
          // because both checks need its top.
          ASSERT_EQ(expected.top(), queue.max());
          ASSERT_EQ(expected.top(), queue.delMax());
          expected.pop();
        }
      } else {
        ASSERT_EQ(expected.empty(), queue.isEmpty());
      }
      const std::int32_t* const slot = queue.slots();
      ASSERT_EQ(static_cast<std::int32_t>(expected.size()),
                queue.element_count());
      ASSERT_EQ(queue.element_count() + 1, queue.next_free());
      ASSERT_EQ(0, slot[0]);
      // Starts at 2 because the root's computed parent is slot 0, whose 0 is no upper bound for
      // it. Slot 5, for instance, is checked against slot 2.
      for (std::int32_t i = 2; i < queue.next_free(); ++i) {
        ASSERT_LE(slot[i], slot[i / 2]) << "slot " << i;
      }
    }
    // Taken before the drain, which brings the element count down to 0.
    const std::int32_t left = queue.element_count();
    std::vector<std::int32_t> removed;
    while (!queue.isEmpty()) removed.push_back(queue.delMax());
    ASSERT_TRUE(std::is_sorted(removed.rbegin(), removed.rend()));
    const std::int32_t* const slot = queue.slots();
    const std::vector<std::int32_t> stored(slot + 1, slot + 1 + left);
    // Each delMax parks its element just past the shrunken heap, so the drain works as a heapsort:
    // from 1, 2 and 3, the 3 goes to slot 3, the 2 to slot 2, and the 1 stays in slot 1.
    EXPECT_EQ(std::vector<std::int32_t>(removed.rbegin(), removed.rend()),
              stored);
  }
}

}  // namespace
