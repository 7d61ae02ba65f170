// The hit tests' first rejection and the quicker nearest site answer exactly what the
// plain tests answer: random nodes of every type, turned and mirrored, hollow or with a
// clear pen, selected, with markers; connectors of every kind with heads and captions;
// at several zoom levels and handle sizes and styles.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"
#include "lv/diagram/FlowShape.h"
#include "lv/diagram/tests/ChartTest.h"
#include "platform/vcl/ImgList.h"

namespace {

// A node's nearest site as the sites are defined: the handle centres, the first of the
// truncated distances strictly smaller winning.
TPoint PlainNearestSite(const TFlowNode& node, TPoint p) {
  TPoint best;
  // Minus one marks that no site has been taken yet, so the first handle is accepted whatever its
  // distance.
  long long bestDistance = -1;
  for (const THandleFlag site : {hfTop, hfRight, hfBottom, hfLeft, hfDeadCenter}) {
    const TRect r = node.GetHandleRect(site);
    // The sum is widened before halving, as two int edges could overflow; edges 100 and 191 give
    // 145.
    const TPoint at{static_cast<int>((static_cast<long long>(r.Left) + r.Right) / 2),
                    static_cast<int>((static_cast<long long>(r.Top) + r.Bottom) / 2)};
    const double dx = static_cast<double>(at.X) - p.X, dy = static_cast<double>(at.Y) - p.Y;
    // Truncation creates ties: 10.2 and 10.9 both become 10, and the site listed first is kept, so
    // the order of the list is part of the definition.
    const auto distance = static_cast<long long>(std::sqrt(dx * dx + dy * dy));
    if (bestDistance < 0 || distance < bestDistance) bestDistance = distance, best = at;
  }
  return best;
}

class HitShortcuts : public lvdiagram_test::ChartTest {
 protected:
  void TearDown() override {
    // The switch is shared beyond this fixture and a failed comparison leaves it off, so it is put
    // back here. The chart goes before the image list because it was handed a plain pointer to it.
    DiagramShortcuts() = true;
    chart.reset();
    images.reset();
    ChartTest::TearDown();
  }

  // What each test answers for the point, item by item, and what the walks answer.
  struct TAnswers {
    // The first three lists run parallel to the chart's items, and the defaulted comparison covers
    // them and the walks together.
    std::vector<int> hits;
    std::vector<int> handles;
    std::vector<TPoint> sites;
    std::vector<const TFlowItem*> walks;
    bool operator==(const TAnswers&) const = default;
  };

  // Works under whichever shortcut setting is current, so calling it twice for one point with the
  // switch flipped gives two comparable answers. Nodes are also checked against the plain
  // definition in both runs.
  TAnswers Answer(TPoint p) {
    TAnswers a;
    TFlowItems& items = chart->Items();
    for (int i = 0; i < items.GetCount(); ++i) {
      TFlowItem* item = items.GetItem(i);
      a.hits.push_back(item->HitTest(p));
      a.handles.push_back(item->HandleTest(p));
      a.sites.push_back(item->GetNearestSite(p));
      if (const auto* node = dynamic_cast<const TFlowNode*>(item)) {
        EXPECT_EQ(a.sites.back(), PlainNearestSite(*node, p));
      }
    }
    a.walks = {items.GetItemAtPoint(p, ifVisible),
               items.GetItemAtPoint(p, ifLinks),
               items.GetSiteAtPoint(p, hfMiddle, ifVisible),
               items.GetSiteAtPoint(p, hfTopLeft, 0),
               items.GetItemWithNearestSite(p, -1, ifVisible),
               items.GetItemWithNearestSite(p, 700, 0)};
    return a;
  }

  std::unique_ptr<vcl::TCustomImageList> images;
};

TEST_F(HitShortcuts, AnswerAsThePlainTestsDo) {
  // A fixed seed repeats the same items and points on each run, which lets a reported round and
  // point be reproduced.
  std::mt19937 random(56);
  // Yields 0 to n - 1; n must be positive.
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  images = std::make_unique<vcl::TCustomImageList>(nullptr);
  images->SetWidth(16);
  images->SetHeight(16);

  // Each round takes the entry at its index from the setting lists: round 4 has zoom 400, handle
  // size 600, edge-style handles and no images.
  for (int round = 0; round < 6; ++round) {
    chart->Items().Clear();
    chart->SetImages(round % 2 ? images.get() : nullptr);
    chart->SetZoom(std::vector<int>{100, 25, 250, 1, 400, 60}[static_cast<size_t>(round)]);
    chart->Handles().SetSize(std::vector<int>{90, 0, 150, 30, 600, 75}[static_cast<size_t>(round)]);
    chart->Handles().SetStyle(round % 3 == 1 ? hsEdges : hsSquares);
    chart->SetSelectionOptions(round == 2 ? static_cast<unsigned>(soIgnoreTransparent) : 0u);

    std::vector<TFlowNode*> nodes;
    for (int i = 0; i < 40; ++i) {
      const int x = pick(12'000) - 1000, y = pick(9000) - 500;
      // About one node in five gets zero width, and likewise height, so boxes shrunk to a line or
      // a point are tested.
      const int w = pick(5) == 0 ? 0 : 100 + pick(2400), h = pick(5) == 0 ? 0 : 100 + pick(1600);
      const auto type = static_cast<TNodeType>(pick(39));
      TFlowNode* node = pick(2) ? new TFlowShape(chart.get(), type, TRect{x, y, x + w, y + h})
                                : new TFlowNode(chart.get(), type, TRect{x, y, x + w, y + h});
      chart->Items().Add(node);
      node->SetShapeAngle(std::vector<int>{0, 90, 180, 270, 30}[static_cast<size_t>(pick(5))]);
      if (pick(3) == 0) node->SetShapeFlipHorizontal(true);
      if (pick(3) == 0) node->SetShapeFlipVertical(true);
      if (pick(2)) node->GetBackground().SetTransparent(true);
      if (pick(3) == 0) node->GetPen().SetStyle(vcl::psClear);
      node->GetPen().SetWidth(pick(4) == 0 ? 300 : 1 + pick(30));
      if (pick(4) == 0) node->SetSelected(true);
      if (pick(6) == 0) node->Moveable = false;
      if (pick(3) == 0) node->SetMarkerIndex(pick(5), pick(4));
      nodes.push_back(node);
    }
    for (int i = 0; i < 30; ++i) {
      const auto type = static_cast<TLinkType>(pick(7));
      TFlowLink* link;
      if (pick(4) == 0) {
        const int x = pick(12'000), y = pick(9000);
        // The second corner lies up to 1500 units to either side of the first, so the rectangle
        // may run backwards.
        link = new TFlowLink(chart.get(), type, TRect{x, y, x + pick(3000) - 1500, y + pick(3000) - 1500}, true);
      } else {
        static constexpr THandleFlag kSites[] = {hfTop, hfRight, hfBottom, hfLeft, hfDeadCenter};
        TFlowNode* a = nodes[static_cast<size_t>(pick(40))];
        TFlowNode* b = nodes[static_cast<size_t>(pick(40))];
        // Equal picks are skipped, so a round can have fewer than 30 links.
        if (a == b) continue;
        link = new TFlowLink(chart.get(), type, a, kSites[pick(5)], b, kSites[pick(5)], true);
      }
      chart->Items().Add(link);
      link->BeginArrow().SetType(static_cast<TFlowArrowType>(pick(10)));
      link->EndArrow().SetType(static_cast<TFlowArrowType>(pick(10)));
      link->EndArrow().SetSize(pick(6));
      link->Pen().SetWidth(pick(4) == 0 ? 200 : 1 + pick(20));
      if (pick(3) == 0) {
        link->GetTextNode()->SetText("Label");
        link->GetTextNode()->SetPosition(static_cast<TLinkTextPosition>(pick(3)));
      }
      if (pick(3) == 0) link->SetSelected(true);
      if (pick(6) == 0) link->Moveable = false;
    }

    // Points around and between the items, and on every edge of their boxes.
    std::vector<TPoint> points;
    for (int i = 0; i < chart->Items().GetCount(); ++i) {
      const TRect r = chart->Items().GetItem(i)->GetBoundsRect();
      // Offsets reach from 800 before the box to 800 past it; the added 1 makes the far end itself
      // reachable.
      for (int k = 0; k < 8; ++k)
        points.push_back({r.Left - 800 + pick(r.Width() + 1600 + 1), r.Top - 800 + pick(r.Height() + 1600 + 1)});
      // Takes both sides of each corner coordinate: with Left at 100 the points use 99 and 100,
      // which shows an off-by-one at an inclusive or exclusive edge.
      for (const int dx : {-1, 0})
        for (const int dy : {-1, 0}) {
          points.push_back({r.Left + dx, r.Top + dy});
          points.push_back({r.Right + dx, r.Bottom + dy});
        }
    }
    // Counted over pairs of point and item, so that the comparison cannot pass merely because
    // nothing was rejected or nothing was hit.
    int rejected = 0, hit = 0;
    for (const TPoint p : points) {
      DiagramShortcuts() = true;
      const TAnswers quick = Answer(p);
      for (const int h : quick.hits) hit += h != 0;
      for (int i = 0; i < chart->Items().GetCount(); ++i) {
        TFlowItem* item = chart->Items().GetItem(i);
        const auto* node = dynamic_cast<const TFlowNode*>(item);
        const auto* link = dynamic_cast<const TFlowLink*>(item);
        if ((node && !node->MayHit(p)) || (link && !link->MayHit(p))) ++rejected;
      }
      // The chart is unchanged between the two runs, so a difference comes from the switch alone.
      DiagramShortcuts() = false;
      ASSERT_EQ(quick, Answer(p)) << "round " << round << " at " << p.X << "," << p.Y;
    }
    // The rejection does reject, most items being far from most points, and the points
    // hit many items too.
    EXPECT_GT(rejected, static_cast<int>(points.size()) * chart->Items().GetCount() / 3) << round;
    EXPECT_GT(hit, static_cast<int>(points.size()) / 4) << round;
  }
}

}  // namespace
