// The reads of an activity's fields that a map's open makes for every shape, counted in the
// heap blocks they take.
#include <gtest/gtest.h>

#include "core/catalog/CatalogItem.h"
#include "core/processmap/FlowActivity.h"
#include "core/project/ProjectDocument.h"
#include "testkit/HeapBlocks.h"

namespace {

using lvtest::HeapBlocksOf;

// The units are a list position: every read of them as one (each shape's, on a map's open)
// looked its code up in the catalog's list of units, which was made again, entry by entry,
// for each look-up. The list is made once: a look-up takes the one block of its copy.
TEST(ActivityFieldRead, UnitsReadAsAPositionMakeNoListOfTheirOwn) {
  if (!lvtest::kHeapBlocksCounted) GTEST_SKIP() << "the sanitizer's own operators serve every block";
  CProjectDocument project;
  CFlowDocument map;
  map.SetParent(&project);
  auto* activity = new CFlowActivity(&map);
  map.GetActivities()->Add(activity);
  activity->SetUnits(3);
  ASSERT_EQ(activity->GetProperty(u"units"), u"3");
  CCatalogItem* catalog = activity->GetCatalogItem();
  ASSERT_NE(catalog, nullptr);
  constexpr int kReads = 100;
  const auto lookUps = [&] {
    for (int i = 0; i < kReads; ++i) EXPECT_EQ(catalog->ListValueToIndex(u"units", u"3"), 3);
  };
  const long blocks = HeapBlocksOf(lookUps).first;
  EXPECT_LE(blocks, kReads) << blocks << " blocks for " << kReads << " look-ups";
}

}  // namespace
