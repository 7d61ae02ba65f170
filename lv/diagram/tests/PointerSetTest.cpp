// The set a list knows its items by: whatever mix of putting in, taking out and asking, with
// addresses that crowd the same slots and runs that wrap round the end of the table, it
// answers as the standard library's hash set does.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_set>

#include "lv/diagram/PointerSet.h"

namespace {

const void* Address(uintptr_t n) { return reinterpret_cast<const void*>(n); }

TEST(PointerSet, AnswersAsAHashSetDoes) {
  struct TCase {
    const char* what;
    uintptr_t stride;  // between the addresses used
    int universe;      // how many different addresses
  };
  const TCase cases[] = {
      {"objects of a chart, aligned", 16, 3000},
      {"few addresses, taken out and put in again and again", 8, 40},
      {"neighbouring bytes", 1, 500},
  };
  for (const TCase& c : cases) {
    std::mt19937 random(11);
    TPointerSet set;
    std::unordered_set<const void*> expected;
    for (int step = 0; step < 40000; ++step) {
      const void* key = Address(0x10000 + c.stride * (random() % c.universe));
      switch (random() % 4) {
        case 0:
        case 1: ASSERT_EQ(set.insert(key), expected.insert(key).second) << c.what << " step " << step; break;
        case 2: ASSERT_EQ(set.erase(key), expected.erase(key) == 1) << c.what << " step " << step; break;
        default: ASSERT_EQ(set.contains(key), expected.contains(key)) << c.what << " step " << step;
      }
      ASSERT_EQ(set.size(), expected.size()) << c.what;
    }
    for (int n = 0; n < c.universe; ++n) {
      const void* key = Address(0x10000 + c.stride * n);
      EXPECT_EQ(set.contains(key), expected.contains(key)) << c.what << " " << n;
    }
  }
}

TEST(PointerSet, KeepsNoneAndEmptiesWhole) {
  TPointerSet set;
  EXPECT_FALSE(set.contains(nullptr));
  EXPECT_FALSE(set.insert(nullptr));
  EXPECT_FALSE(set.erase(Address(64)));
  set.reserve(1000);
  for (uintptr_t n = 1; n <= 1000; ++n) ASSERT_TRUE(set.insert(Address(n * 32)));
  for (uintptr_t n = 1; n <= 1000; ++n) ASSERT_TRUE(set.erase(Address(n * 32)));
  EXPECT_EQ(set.size(), 0u);
  for (uintptr_t n = 1; n <= 1000; ++n) ASSERT_FALSE(set.contains(Address(n * 32))) << n;
}

}  // namespace
