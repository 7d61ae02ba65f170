#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "core/globaldata/GuidTable.h"

namespace {

GUID MakeGuid(std::mt19937_64& random) {
  GUID guid{};
  do {
    const uint64_t hi = random(), lo = random();
    guid.Data1 = static_cast<uint32_t>(hi >> 32);
    guid.Data2 = static_cast<uint16_t>(hi >> 16);
    guid.Data3 = static_cast<uint16_t>(hi);
    for (int i = 0; i < 8; ++i) guid.Data4[i] = static_cast<uint8_t>(lo >> (8 * i));
  } while (guid == GUID_NULL);
  return guid;
}

// Random adds and removes against a plain model (every item of a GUID in the order it was
// added), over few GUIDs (long runs in a small table, entries wrapping round its end, many
// items per GUID) and over many (growth, removal from the middle of runs).
TEST(GuidTableTest, FollowsAModelThroughAddsAndRemoves) {
  for (const std::size_t guidCount : {std::size_t{12}, std::size_t{3000}}) {
    std::mt19937_64 random(guidCount);
    std::vector<GUID> guids;
    for (std::size_t i = 0; i < guidCount; ++i) guids.push_back(MakeGuid(random));
    std::vector<int> items(guidCount * 3);
    std::vector<int> guidOf(items.size(), -1);  // the GUID an item was added with; -1 while out
    std::map<GUID, std::vector<int*>> model;
    CGuidTable<int> table;

    const auto check = [&] {
      for (const GUID& guid : guids) {
        const auto found = model.find(guid);
        const bool none = found == model.end() || found->second.empty();
        ASSERT_EQ(table.Find(guid), none ? nullptr : found->second.front());
        const std::vector<int*>* more = table.FindMore(guid);
        const std::vector<int*> expected =
            none ? std::vector<int*>{} : std::vector<int*>(found->second.begin() + 1, found->second.end());
        ASSERT_EQ(more ? *more : std::vector<int*>{}, expected);
        ASSERT_TRUE(more == nullptr || !more->empty());
      }
    };

    for (int step = 0; step < 20000; ++step) {
      const std::size_t item = random() % items.size();
      if (guidOf[item] < 0) {
        // Most GUIDs are carried once; a few items share one.
        const std::size_t guid = random() % 8 == 0 ? random() % 3 : random() % guidCount;
        table.Add(guids[guid], &items[item]);
        model[guids[guid]].push_back(&items[item]);
        guidOf[item] = static_cast<int>(guid);
      } else {
        const GUID& guid = guids[static_cast<std::size_t>(guidOf[item])];
        table.Remove(guid, &items[item]);
        std::erase(model[guid], &items[item]);
        guidOf[item] = -1;
      }
      if (step % 997 == 0) check();
    }
    check();

    // Removing what is not there changes nothing; Clear empties the table for reuse.
    int stranger = 0;
    table.Remove(guids[0], &stranger);
    table.Remove(MakeGuid(random), &stranger);
    check();
    table.Clear();
    EXPECT_EQ(table.Find(guids[0]), nullptr);
    table.Add(guids[0], &stranger);
    EXPECT_EQ(table.Find(guids[0]), &stranger);
  }
}

}  // namespace
