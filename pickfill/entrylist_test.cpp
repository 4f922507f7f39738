// Unit tests of the list operations: tables of cases from the worked
// examples and the edges, and a comparison with the literal reference
// version on random lists.
#include "entrylist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "near_misses.h"
#include "reference.h"

namespace {

// Expectations compare names as std::string, never through NameEquals, so
// that a fault in the comparison the operations rely on cannot hide behind
// the same comparison in the test.
std::string Show(const EntryList& list) {
  // Each entry adds its own closing blank, so {{"A", 1}, {"B", 2}} becomes "(A,1) (B,2) " and an
  // empty list becomes an empty string. Comparing these texts checks names, weights, order and
  // length at once, and a failure prints both lists readably.
  std::string text;
  for (const Entry& e : list) {
    text += "(" + e.name + "," + std::to_string(e.weight) + ") ";
  }
  return text;
}

// Compares the names as std::string for the same reason as Show. Both fields count: entries that
// share a name but differ in weight must not pass for each other in the permutation and tail
// checks below.
bool SameFields(const Entry& a, const Entry& b) {
  return a.name == b.name && a.weight == b.weight;
}

// "L" stands at positions 1, 3 and 4, so an answer of 3 or 4 would betray a search that doesn't
// stop at the lowest match. The count is an exclusive bound: with count 1 just position 0 is
// looked at, and the "L" at position 1 gives -1.
TEST(SearchTest, FindsTheLowestPositionBelowTheCount) {
  const EntryList list = {{"A", 1}, {"L", 2}, {"B", 3}, {"L", 4}, {"L", 5}};
  const struct {
    const char* name;
    std::string key;
    std::int32_t count;
    std::int32_t expected;
  } cases[] = {
      {"lowest of several matches", "L", 5, 1},
      {"first position", "A", 5, 0},
      {"no match", "X", 5, -1},
      {"count 0 looks at nothing", "A", 0, -1},
      {"negative count looks at nothing", "A", -3, -1},
      {"match at count is hidden", "L", 1, -1},
      {"count equal to size covers the last", "L", 5, 1},
      {"count above size covers the list", "B", 9, 2},
      {"lower-case key does not match", "l", 5, -1},
      {"longer key does not match", "LL", 5, -1},
      {"empty key matches no named entry", "", 5, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, Search(c.key, list, c.count));
  }
}

TEST(SearchTest, EmptyKeyMatchesOnlyAnEmptyName) {
  // The blank at position 1 is a name of one byte, so an empty key must pass over it and reach
  // position 2.
  EXPECT_EQ(2, Search("", EntryList{{"A", 0}, {" ", 0}, {"", 0}}, 3));
  EXPECT_EQ(-1, Search("L", EntryList{{"l", 0}, {"LL", 0}, {"L ", 0}}, 3));
}

// Only the exact bytes of a key count as that key: a name one byte away
// (same length with one byte changed, a byte more or less) is found by no
// search, is not preferred by the ordering, and is no "C" to Checking.
TEST(KeyNameTest, NamesOneByteAwayAreNotTheKey) {
  for (const std::string& key : KeyNames()) {
    for (const std::string& near : NearMisses(key)) {
      SCOPED_TRACE("key " + key + ", name " + near);
      // The near miss stands in front of the real key, so 1 shows both that it was passed over and
      // that the exact name was found; a false match would give 0.
      EXPECT_EQ(1, Search(key, {{near, 0}, {key, 0}}, 2));
      // At equal weights only a preferred name can move ahead, so the unchanged order shows that
      // the near miss got no preference.
      EXPECT_EQ(Show({{"A", 1}, {near, 1}}),
                Show(Sorting({{"A", 1}, {near, 1}}, 2, key)));
      if (key == "C") {
        EXPECT_FALSE(Checking({{"A", 1}, {near, 1}}));
      }
    }
    SCOPED_TRACE("key " + key + " itself");
    EXPECT_EQ(0, Search(key, {{key, 0}, {key, 0}}, 2));
    // The counterpart of the check on near misses: with the exact key in second place the two
    // entries do change places. Without it, an ordering that ignored the key altogether would pass
    // this test.
    EXPECT_EQ(Show({{key, 1}, {"A", 1}}),
              Show(Sorting({{"A", 1}, {key, 1}}, 2, key)));
  }
}

// The list is const and the outcome is read from the returned list. Valid positions run from 0 to
// size - 1, so for three entries position 3 is already outside, and one bad position is enough to
// leave both entries where they were.
TEST(ReplaceTest, ExchangesBothFieldsTogether) {
  const EntryList list = {{"A", 1}, {"B", 2}, {"C", 3}};
  const struct {
    const char* name;
    std::int32_t i;
    std::int32_t j;
    EntryList expected;
  } cases[] = {
      {"distinct positions", 0, 2, {{"C", 3}, {"B", 2}, {"A", 1}}},
      {"order of i and j does not matter", 2, 0, {{"C", 3}, {"B", 2}, {"A", 1}}},
      {"same position changes nothing", 1, 1, list},
      {"negative position changes nothing", -1, 0, list},
      {"position past the end changes nothing", 0, 3, list},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Show(c.expected), Show(Replace(list, c.i, c.j)));
  }
}

// The expected lists come from stepping i from the front and j over the later positions below
// count, exchanging when the entry at j is heavier, or equally heavy and named as the key. For A1
// B1 D5, D passes over B and changes places with A, giving D5 B1 A1: A now follows B although
// their weights are equal. A stable sort would give D5 A1 B1 and fail, so these rows must not be
// "tidied" into stable order.
TEST(SortingTest, FollowsTheExchangeSequence) {
  const struct {
    const char* name;
    EntryList list;
    std::int32_t count;
    std::string key;
    EntryList expected;
  } cases[] = {
      {"equal weights: the preferred entry jumps ahead, unstably",
       {{"A", 1}, {"B", 1}, {"C", 1}}, 3, "C",
       {{"C", 1}, {"B", 1}, {"A", 1}}},
      {"entries at count and above stay, however heavy",
       {{"A", 3}, {"C", 1}, {"B", 3}, {"C", 3}, {"E", -2}, {"D", 3}, {"L", 9}},
       6, "C",
       {{"C", 3}, {"B", 3}, {"A", 3}, {"D", 3}, {"C", 1}, {"E", -2}, {"L", 9}}},
      {"no key: a heavier entry moves equal weights past each other",
       {{"A", 1}, {"B", 1}, {"D", 5}}, 3, "C",
       {{"D", 5}, {"B", 1}, {"A", 1}}},
      {"all equal, none named as the key: order kept",
       {{"A", 2}, {"B", 2}, {"D", 2}}, 3, "C",
       {{"A", 2}, {"B", 2}, {"D", 2}}},
      {"the key decides only among equal weights",
       {{"C", 1}, {"A", 2}, {"B", 3}}, 3, "C",
       {{"B", 3}, {"A", 2}, {"C", 1}}},
      {"negative weights order below zero",
       {{"N", -5}, {"Z", 0}, {"P", 4}, {"M", -1}}, 4, "R",
       {{"P", 4}, {"Z", 0}, {"M", -1}, {"N", -5}}},
      {"count 0 leaves the list",
       {{"A", 1}, {"B", 2}}, 0, "C", {{"A", 1}, {"B", 2}}},
      {"negative count leaves the list",
       {{"A", 1}, {"B", 2}}, -4, "C", {{"A", 1}, {"B", 2}}},
      {"count above size covers the list",
       {{"A", 1}, {"B", 2}}, 7, "C", {{"B", 2}, {"A", 1}}},
      {"only the name at j is compared with the key",
       {{"R", 4}, {"A", 4}, {"R", 4}}, 3, "R",
       {{"R", 4}, {"R", 4}, {"A", 4}}},
      {"lower-case key name is not preferred",
       {{"A", 2}, {"c", 2}}, 2, "C", {{"A", 2}, {"c", 2}}},
      {"extremes of the weight range",
       {{"A", INT32_MIN}, {"B", INT32_MAX}, {"C", 0}}, 3, "C",
       {{"B", INT32_MAX}, {"C", 0}, {"A", INT32_MIN}}},
      {"equal weights, names that differ after the first byte, a heavier "
       "entry behind them",
       {{"AB", 1}, {"AC", 1}, {"D", 5}}, 3, "C",
       {{"D", 5}, {"AC", 1}, {"AB", 1}}},
      {"equal weights, long names that differ in the last byte",
       {{"Feldolgozva", 2}, {"Feldolgozvb", 2}, {"X", 3}}, 3, "R",
       {{"X", 3}, {"Feldolgozvb", 2}, {"Feldolgozva", 2}}},
      {"empty list", {}, 3, "C", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Show(c.expected), Show(Sorting(c.list, c.count, c.key)));
  }
}

// Long lists of the shapes that matter, checked entry by entry against the
// plain sort: long stretches that cannot exchange, exchanges on every step,
// many groups of equal weight whose entries differ, and large ones with
// many heavier entries between their entries.
TEST(SortingTest, LongListsMatchThePlainExchangeSort) {
  const auto numbered = [](std::size_t p) { return "E" + std::to_string(p); };
  const struct {
    const char* name;
    std::size_t size;
    // A plain function pointer, so the generators below must be lambdas without captures; all
    // variation comes from the position and the passed generator.
    Entry (*make)(std::size_t p, std::mt19937& rng);
  } cases[] = {
      {"long runs of equal entries with sparse heavier ones", 3000,
       [](std::size_t, std::mt19937& rng) {
         // A sparse "H" may also draw weight 0; it then ties with the unnamed entries around it
         // instead of passing them.
         return rng() % 97 == 0 ? Entry{"H", static_cast<std::int32_t>(rng() % 9)}
                                : Entry{"", 0};
       }},
      {"sparse preferred entries among equal weights", 3000,
       [](std::size_t p, std::mt19937& rng) {
         return Entry{rng() % 151 == 0 ? "C" : (p % 2 ? "A" : "B"), 4};
       }},
      {"ascending weights", 2000,
       [](std::size_t p, std::mt19937&) {
         // Weights run from -1000 to 999. Each exchange puts the lighter entry back at j, so the
         // rest stays ascending: 1 2 3 4 becomes 4 1 2 3 after the first pass, and the next pass
         // again exchanges at every step.
         return Entry{"A", static_cast<std::int32_t>(p) - 1000};
       }},
      {"few distinct weights, many names", 3000,
       [](std::size_t, std::mt19937& rng) {
         static const char* const kNames[] = {"A", "C", "R", "B"};
         // Braces evaluate their elements from left to right, so the name is drawn before the
         // weight and a seed gives the same list with every compiler.
         return Entry{kNames[rng() % 4], static_cast<std::int32_t>(rng() % 5) - 2};
       }},
      {"distinct weights in random order", 2000,
       [](std::size_t p, std::mt19937&) {
         // p * 1237 mod 2000 visits every weight once, scattered.
         return Entry{"A", static_cast<std::int32_t>(p * 1237 % 2000)};
       }},
      {"weights from a small range, several names each", 3000,
       [](std::size_t, std::mt19937& rng) {
         static const char* const kNames[] = {"A", "B", "C", "D", "R", "X"};
         return Entry{kNames[rng() % 6], static_cast<std::int32_t>(rng() % 60)};
       }},
      {"pairs of equal weights, lightest first", 2000,
       [](std::size_t p, std::mt19937&) {
         return Entry{p % 2 ? "A" : "B", static_cast<std::int32_t>(p / 2)};
       }},
      {"one large group among scattered heavier entries", 3000,
       [](std::size_t p, std::mt19937& rng) {
         return rng() % 5 == 0 ? Entry{"H", static_cast<std::int32_t>(p % 7) + 1}
                               : Entry{p % 3 ? "A" : "R", 0};
       }},
      {"descending with the extremes of the range", 2000,
       [](std::size_t p, std::mt19937&) {
         // The weights stay within 999 of the maximum in the first half and within 1999 of the
         // minimum in the second. The difference between two such weights doesn't fit in 32 bits,
         // so an ordering that subtracted weights to compare them would overflow here.
         return Entry{"C", p < 1000 ? INT32_MAX - static_cast<std::int32_t>(p)
                                    : INT32_MIN + static_cast<std::int32_t>(p)};
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Seeded anew for each case, so a list doesn't depend on the cases before it and adding or
    // removing a case leaves the others unchanged.
    std::mt19937 rng(7);
    EntryList list(c.size);
    for (std::size_t p = 0; p < c.size; ++p) {
      list[p] = c.make(p, rng);
      // "A" at position 5 becomes "AE5". Names equal to a key stay bare, because "CE5" would no
      // longer be preferred, and empty names stay empty so that the long runs remain truly
      // identical.
      if (list[p].name.empty() == false && list[p].name != "C" &&
          list[p].name != "R") {
        list[p].name += numbered(p);  // tells equal entries apart
      }
    }
    for (const char* key : {"C", "R"}) {
      const EntryList expected = reference::PlainSorting(list, key);
      const EntryList sorted =
          Sorting(list, static_cast<std::int32_t>(list.size()), key);
      // Must come before the loop, which indexes both lists by the expected size. The assertions
      // inside the loop end the test at the first difference instead of reporting thousands of
      // shifted positions.
      ASSERT_EQ(expected.size(), sorted.size());
      for (std::size_t p = 0; p < expected.size(); ++p) {
        ASSERT_EQ(expected[p].name, sorted[p].name)
            << "position " << p << " key " << key;
        ASSERT_EQ(expected[p].weight, sorted[p].weight)
            << "position " << p << " key " << key;
      }
    }
  }
}

// A large declared count with few pairs gives a long list of equal default
// entries; the exchange sort must get past them without looking at each
// pair of them (n^2/2 steps would take hours here).
TEST(SortingTest, SkipsLongStretchesThatCannotExchange) {
  const std::size_t size = 1000000;
  EntryList list(size);
  list[10] = {"C", -4};
  list[size - 2] = {"B", 7};
  list[size - 1] = {"C", 7};
  const EntryList sorted =
      Sorting(list, static_cast<std::int32_t>(size), "C");
  // Both entries of weight 7 start at the very end, "B" before "C"; the key puts "C" first. The
  // entry of weight -4 has to travel from position 10 to the last place, behind all the default
  // entries.
  EXPECT_EQ(Show({{"C", 7}, {"B", 7}}), Show({sorted[0], sorted[1]}));
  EXPECT_EQ(Show({{"C", -4}}), Show({sorted[size - 1]}));
  EXPECT_TRUE(std::all_of(sorted.begin() + 2, sorted.end() - 1,
                          [](const Entry& e) { return SameFields(e, Entry{}); }));
}

TEST(CheckingTest, LooksAtEveryEntryForC) {
  const struct {
    const char* name;
    EntryList list;
    bool expected;
  } cases[] = {
      {"empty list", {}, false},
      {"default entries", EntryList(3), false},
      {"C at the last position", {{"A", 1}, {"B", 2}, {"C", 3}}, true},
      {"C at the first position", {{"C", 1}, {"B", 2}}, true},
      {"lower-case c", {{"c", 1}}, false},
      {"two letters C", {{"CC", 1}}, false},
      {"C with a trailing blank byte", {{"C ", 1}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, Checking(c.list));
  }
}

// Random lists with many ties and the preferred names, so every branch of
// the exchange sort is taken, compared with the literal version.
class RandomListTest : public ::testing::TestWithParam<unsigned> {
 protected:
  EntryList RandomList(std::mt19937& rng, std::size_t size) {
    static const char* const kNames[] = {"A", "B", "C", "R", "L", "", "c"};
    // The bounds are the first and last index of kNames and must change with it.
    std::uniform_int_distribution<int> name(0, 6);
    // Seven possible weights mean that a list of eight or more entries is certain to hold a tie.
    std::uniform_int_distribution<std::int32_t> weight(-3, 3);
    EntryList list(size);
    for (Entry& e : list) {
      e.name = kNames[name(rng)];
      e.weight = weight(rng);
    }
    return list;
  }
};

TEST_P(RandomListTest, MatchesTheLiteralVersion) {
  std::mt19937 rng(GetParam());
  for (int round = 0; round < 50; ++round) {
    const EntryList list = RandomList(rng, rng() % 40);
    const auto size = static_cast<std::int32_t>(list.size());
    // Draws from 0 to size inclusive, so both an untouched list and a fully covered one occur.
    // Staying within the size also keeps the iterator offsets below valid.
    const std::int32_t count = size == 0 ? 0 : static_cast<std::int32_t>(rng() % static_cast<unsigned>(size + 1));
    for (const char* key : {"C", "R"}) {
      SCOPED_TRACE(Show(list) + " count " + std::to_string(count) + " key " + key);
      const EntryList sorted = Sorting(list, count, key);
      EXPECT_EQ(Show(reference::Sorting(list, count, key)), Show(sorted));
      EXPECT_EQ(reference::Search(key, list, count), Search(key, list, count));

      // Non-increasing weights, preferred entries first within a weight, the
      // same entries, and nothing at count or above moved.
      const auto covered = static_cast<std::ptrdiff_t>(count);
      for (std::ptrdiff_t p = 1; p < covered; ++p) {
        const Entry& before = sorted[static_cast<std::size_t>(p - 1)];
        const Entry& after = sorted[static_cast<std::size_t>(p)];
        EXPECT_GE(before.weight, after.weight);
        // Checking neighbours is enough: if each preferred entry that follows an equal weight
        // follows another preferred one, they all stand at the front of their group. C2 C2 A2
        // passes, A2 C2 fails.
        if (before.weight == after.weight && after.name == key) {
          EXPECT_EQ(key, before.name);
        }
      }
      // The order checks alone would accept a result that lost one entry and repeated another;
      // this one compares the covered entries as a multiset.
      EXPECT_TRUE(std::is_permutation(sorted.begin(), sorted.begin() + covered,
                                      list.begin(), SameFields));
      EXPECT_TRUE(std::equal(sorted.begin() + covered, sorted.end(),
                             list.begin() + covered, SameFields));
    }
    // Outside the key loop, since Checking takes neither key nor count.
    EXPECT_EQ(reference::Checking(list), Checking(list));
  }
}

// The end of the range is exclusive: seeds 1 to 20, with 50 lists each, make 1000 lists, each
// ordered under both keys.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomListTest, ::testing::Range(1u, 21u));

}  // namespace
