// The collection's walks from the top of the stack: the nearest site and the item at a
// point answer exactly what a plain walk answers, ties and far-away points included.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>

#include "lv/diagram/testkit/BoxItem.h"
#include "lv/diagram/tests/ChartTest.h"

namespace {

using lvdiagram_test::TBoxItem;

class Walks : public lvdiagram_test::ChartTest {};

// The plain walk: every item from the top, the first one at least as near as the best so
// far taking its place.
TFlowItem* PlainNearest(const TFlowItems& items, TPoint point, int maximum, int filter) {
  TFlowItem* nearest = nullptr;
  for (int i = items.GetCount() - 1; i >= 0; --i) {
    TFlowItem* item = items.GetItem(i);
    if ((filter & ifVisible) && !item->GetVisible()) continue;
    const TPoint site = item->GetNearestSite(point);
    const double dx = static_cast<double>(site.X) - point.X, dy = static_cast<double>(site.Y) - point.Y;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (maximum == -1 || d <= maximum) {
      nearest = item;
      maximum = static_cast<int>(std::min(d, static_cast<double>(INT_MAX - 1)));
    }
  }
  return nearest;
}

TEST_F(Walks, AnswerAsAPlainWalkDoes) {
  std::mt19937 random(55);
  // Boxes on a coarse grid so that many sites tie, some of them far out and some hidden.
  for (int i = 0; i < 3000; ++i) {
    const int scale = i % 10 == 0 ? 100'000'000 : 500;
    const int x = static_cast<int>(random() % 9) * scale, y = static_cast<int>(random() % 9) * scale;
    auto* box = new TBoxItem(chart.get(), {x, y, x + 100, y + 60});
    if (random() % 7 == 0) box->SetVisible(false);
    chart->Items().Add(box);
  }
  const TFlowItems& items = chart->Items();
  for (int q = 0; q < 250; ++q) {
    const int scale = q % 4 == 0 ? 100'000'000 : 500;
    const TPoint p{static_cast<int>(random() % 10) * scale - scale / 2, static_cast<int>(random() % 10) * scale};
    for (const int maximum : {-1, 0, 30, 2000, 300'000'000, INT_MAX}) {
      for (const int filter : {0, static_cast<int>(ifVisible)}) {
        ASSERT_EQ(items.GetItemWithNearestSite(p, maximum, filter), PlainNearest(items, p, maximum, filter))
            << p.X << "," << p.Y << " within " << maximum;
      }
    }
    TFlowItem* top = nullptr;
    for (int i = items.GetCount() - 1; i >= 0 && !top; --i)
      if (items.GetItem(i)->HitTest(p) != 0 && items.GetItem(i)->GetVisible()) top = items.GetItem(i);
    ASSERT_EQ(items.GetItemAtPoint(p, ifVisible), top);
  }
}

}  // namespace
