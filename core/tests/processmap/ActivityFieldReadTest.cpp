// The reads of an activity's fields that a map's open makes for every shape, counted in the
// heap blocks they take.
#include <gtest/gtest.h>

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "core/processmap/FlowActivity.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/NumberUtil.h"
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
  ASSERT_EQ(catalog->ListValueToIndex(u"units", u"3"), 3);  // the list is made once, here
  constexpr int kReads = 100;
  const auto lookUps = [&] {
    for (int i = 0; i < kReads; ++i) EXPECT_EQ(catalog->ListValueToIndex(u"units", u"3"), 3);
  };
  const long blocks = HeapBlocksOf(lookUps).first;
  EXPECT_LE(blocks, kReads) << blocks << " blocks for " << kReads << " look-ups";
}

// A map's open reads every shape's units as a position (the data texts and the catalog copy
// each once): the read answers as the catalog's list does, code by code, known or not, and
// makes no list to find the code in.
TEST(ActivityFieldRead, UnitsPositionAsTheCatalogListGivesItWithNoListMade) {
  CProjectDocument project;
  CFlowDocument map;
  map.SetParent(&project);
  auto* activity = new CFlowActivity(&map);
  map.GetActivities()->Add(activity);
  CCatalogItem* catalog = activity->GetCatalogItem();
  ASSERT_NE(catalog, nullptr);
  for (const int code : {-1, 0, 1, 3, 6, 7, 100}) {
    activity->SetUnits(code);
    const std::u16string text = groundwork::BaseIntToStr(code, 10);
    EXPECT_EQ(activity->GetProperty(u"units"),
              groundwork::BaseIntToStr(catalog->ListValueToIndex(u"units", text.c_str()), 10))
        << code;
    EXPECT_EQ(activity->GetProperty(u"units", CDataItem::paoListValue), text);
  }
  if (!lvtest::kHeapBlocksCounted) GTEST_SKIP() << "the sanitizer's own operators serve every block";
  activity->SetUnits(3);
  constexpr int kReads = 100;
  const auto reads = [&] {
    for (int i = 0; i < kReads; ++i) EXPECT_EQ(activity->GetPropertyOfControlType(u"units", CONTROLTYPE_LIST), u"3");
  };
  // The blocks a read may take are the two of the catalog's look-up by its type's name; the
  // list's copy was a third.
  const long blocks = HeapBlocksOf(reads).first;
  EXPECT_LE(blocks, 2 * kReads) << blocks << " blocks for " << kReads << " reads";
}

}  // namespace
