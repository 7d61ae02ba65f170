// The row a list keeps its items in: whatever mix of taking off the front, the middle and the
// back and putting in anywhere, it holds what a deque would, in the same order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include "lv/diagram/ItemRow.h"

namespace {

TFlowItem* Fake(int n) { return reinterpret_cast<TFlowItem*>(static_cast<uintptr_t>(n) * 8 + 8); }

TEST(ItemRow, KeepsTheOrderADequeKeeps) {
  std::mt19937 random(7);
  TItemRow row;
  std::deque<TFlowItem*> expected;
  for (int step = 0; step < 4000; ++step) {
    const unsigned what = random() % 8;
    if (expected.empty() || what < 3) {
      row.push_back(Fake(step));
      expected.push_back(Fake(step));
    } else if (what == 3) {
      const size_t at = random() % (expected.size() + 1);
      row.insert(row.begin() + static_cast<std::ptrdiff_t>(at), Fake(step));
      expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(at), Fake(step));
    } else if (what < 6) {
      row.erase(row.begin());  // as a clear takes them
      expected.pop_front();
    } else {
      const size_t at = random() % expected.size();
      row.erase(row.begin() + static_cast<std::ptrdiff_t>(at));
      expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(at));
    }
    ASSERT_EQ(row.size(), expected.size()) << step;
    ASSERT_EQ(row.empty(), expected.empty()) << step;
    if (!expected.empty()) ASSERT_EQ(row.front(), expected.front()) << step;
    ASSERT_TRUE(std::equal(row.begin(), row.end(), expected.begin(), expected.end())) << step;
    ASSERT_TRUE(std::equal(row.rbegin(), row.rend(), expected.rbegin(), expected.rend())) << step;
    for (size_t i = 0; i < expected.size(); i += 7) ASSERT_EQ(row[i], expected[i]) << step;
  }
}

}  // namespace
