// The layout's flat map by address, against std::unordered_map doing the same.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <unordered_map>
#include <vector>

#include "platform/html/layout/AddressMap.h"

namespace {

using html::layout::AddressMap;

// The entries as a sorted map, to compare with the model whatever the order of either.
template <typename Map>
std::map<const int*, int> Entries(const Map& map) {
  std::map<const int*, int> out;
  for (const auto& [key, value] : map) out[key] = value;
  return out;
}

// Adding, changing, erasing (by key, by iterator while iterating, by a predicate), finding
// and clearing, in a random mix over keys that come back after they were erased: what a
// page's mirror does as its texts change and its boxes are made again.
TEST(AddressMap, KeepsTheSameEntriesAsTheStandardMap) {
  std::vector<int> objects(3000);
  AddressMap<const int*, int> map;
  std::unordered_map<const int*, int> model;
  std::mt19937 random(7);
  auto any = [&] { return &objects[random() % objects.size()]; };
  for (int step = 0; step < 60000; ++step) {
    const int* key = any();
    switch (random() % 8) {
      case 0:
      case 1:
      case 2:
        map[key] = step;
        model[key] = step;
        break;
      case 3:
        map[key] += 1;
        model[key] += 1;
        break;
      case 4:
      case 5: ASSERT_EQ(map.erase(key), model.erase(key)); break;
      case 6: {
        auto it = map.find(key);
        auto m = model.find(key);
        ASSERT_EQ(it == map.end(), m == model.end());
        if (m != model.end()) {
          EXPECT_EQ(it->second, m->second);
        }
        ASSERT_EQ(map.count(key), model.count(key));
        break;
      }
      default:
        if (step % 97 == 0) {
          // Every entry of an odd value goes, as iteration meets it.
          for (auto it = map.begin(); it != map.end();) it = it->second % 2 ? map.erase(it) : std::next(it);
          std::erase_if(model, [](const auto& entry) { return entry.second % 2; });
        } else if (step % 89 == 0) {
          const int* below = &objects[objects.size() / 2];
          EXPECT_EQ(map.EraseIf([&](const auto& entry) { return entry.first < below; }),
                    std::erase_if(model, [&](const auto& entry) { return entry.first < below; }));
        } else if (step % 5001 == 0) {
          map.clear();
          model.clear();
        }
    }
    ASSERT_EQ(map.size(), model.size()) << "at step " << step;
  }
  EXPECT_EQ(Entries(map), Entries(model));
}

TEST(AddressMap, FindsNothingInAnEmptyOrClearedMapAndNeverANullKey) {
  int a = 0, b = 0;
  AddressMap<const int*, int> map;
  EXPECT_EQ(map.find(&a), map.end());
  EXPECT_EQ(map.count(nullptr), 0u);
  map.reserve(1000);
  EXPECT_EQ(map.begin(), map.end());
  map[&a] = 1;
  map[&b] = 2;
  EXPECT_EQ(map.count(nullptr), 0u);
  EXPECT_EQ(map.erase(nullptr), 0u);
  map.clear();
  EXPECT_TRUE(map.empty());
  EXPECT_EQ(map.find(&a), map.end());
  EXPECT_EQ(map.begin(), map.end());
  map[&b] = 3;
  EXPECT_EQ(Entries(map), (std::map<const int*, int>{{&b, 3}}));
}

}  // namespace
