// Connectors: attaching and detaching, heads, the interior points of each kind, dragging
// and moving, visibility, the caption's place and the connector element.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "lv/diagram/DiagramXml.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"
#include "lv/diagram/PathOrthogonal.h"
#include "lv/diagram/tests/ChartTest.h"

using namespace vcltest;

namespace {

TPoint Mid(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

class FlowLinks : public lvdiagram_test::ChartTest {
 protected:
  TFlowLink* Free(TPoint from, TPoint to, TLinkType type = ltLine) {
    auto* link = new TFlowLink(chart.get(), type, TRect{from.X, from.Y, to.X, to.Y}, true);
    chart->Items().Add(link);
    link->UpdatePoints();
    return link;
  }
  TFlowLink* Between(TFlowNode* a, THandleFlag sa, TFlowNode* b, THandleFlag sb, TLinkType type = ltLine) {
    auto* link = new TFlowLink(chart.get(), type, a, sa, b, sb, true);
    chart->Items().Add(link);
    return link;
  }
  // Every segment of begin, interior points, end is horizontal or vertical.
  static bool Orthogonal(const TFlowLink& link) {
    std::vector<TPoint> line{link.BeginPoint()};
    for (int i = 0; i < link.Points().Count(); ++i) line.push_back(link.Points().Item(i));
    line.push_back(link.EndPoint());
    for (size_t i = 0; i + 1 < line.size(); ++i)
      if (line[i].X != line[i + 1].X && line[i].Y != line[i + 1].Y) return false;
    return true;
  }
};

TEST_F(FlowLinks, AttachingKeepsBothSidesInStepAndNodesLetGo) {
  TFlowNode* a = Node({0, 0, 1440, 900});
  TFlowNode* b = Node({3000, 0, 4440, 900});
  TFlowLink* link = Between(a, hfRight, b, hfLeft);
  EXPECT_EQ(link->BeginPoint(), Mid(a->GetHandleRect(hfRight)));
  EXPECT_EQ(link->EndPoint(), Mid(b->GetHandleRect(hfLeft)));
  EXPECT_EQ(a->Links().IndexOf(link), 0);
  EXPECT_EQ(b->Links().IndexOf(link), 0);

  link->AttachEndNode(a, hfTop, nullptr, true);  // both ends on one node: refused
  EXPECT_EQ(link->GetEndNode(), b);

  // Moving a node re-centres the end on its site.
  a->SetTop(500);
  EXPECT_EQ(link->BeginPoint(), Mid(a->GetHandleRect(hfRight)));

  // A node that goes away frees its end where it was, also while the other end is free.
  link->Unattach(b);
  EXPECT_EQ(link->GetEndNode(), nullptr);
  EXPECT_EQ(b->Links().GetCount(), 0);
  const TPoint begin = link->BeginPoint();
  chart->Items().Remove(a, true);
  EXPECT_EQ(link->GetBeginNode(), nullptr);
  EXPECT_EQ(link->BeginSite(), hfNone);
  EXPECT_EQ(link->BeginPoint(), begin);

  // Destroying a connector takes it off its nodes.
  TFlowLink* other = Between(b, hfTop, Node({0, 3000, 100, 3100}), hfBottom);
  chart->Items().Remove(other, true);
  EXPECT_EQ(b->Links().GetCount(), 0);
}

TEST_F(FlowLinks, NeighboursPlaceAConnectorInTheNodesListAndHandlesAttach) {
  TFlowNode* a = Node({0, 0, 1440, 900});
  TFlowNode* b = Node({3000, 0, 4440, 900});
  TFlowNode* c = Node({0, 3000, 1440, 3900});
  TFlowLink* toC = Between(a, hfBottom, c, hfTop);
  TFlowLink* toB = Between(a, hfRight, b, hfLeft);
  auto* added = new TFlowLink(chart.get(), ltOrthogonalTweaked, TRect{5000, 5000, 6000, 6000}, false);
  chart->Items().Add(added);
  added->AttachBeginNode(a, hfRight, b, true);
  EXPECT_EQ(a->Links().IndexOf(added), 1);  // just before the connector to b
  EXPECT_EQ(a->Links().IndexOf(toB), 2);
  EXPECT_EQ(a->Links().IndexOf(toC), 0);

  // The end under the mouse takes the node's site there; a tweaked route starts afresh.
  const TPoint site = Mid(b->GetHandleRect(hfBottom));
  added->SetEnd(site);
  added->AttachFromPoint(b, site);
  EXPECT_EQ(added->GetEndNode(), b);
  EXPECT_EQ(added->EndSite(), hfBottom);
  EXPECT_EQ(added->Type(), ltOrthogonal);
}

TEST_F(FlowLinks, AMissingNodeIsRefusedAndLeavesNothingBehind) {
  TFlowNode* a = Node({0, 0, 1440, 900});
  try {
    TFlowLink link(chart.get(), ltLine, a, hfRight, nullptr, hfLeft, true);
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Invalid end node");
  }
  EXPECT_EQ(a->Links().GetCount(), 0);
  EXPECT_THROW(TFlowLink(chart.get(), ltLine, nullptr, hfRight, a, hfLeft, true), std::invalid_argument);
}

// A head's box, found without its outline where it can be, is the box of its outline:
// every kind, size and pen, along the axes and aslant, near the origin and far out.
TEST_F(FlowLinks, AHeadsExtentIsTheBoxOfItsOutline) {
  const TPoint tips[] = {{0, 0}, {1000, 0}, {-7331, 2417}, {123456789, -98765431}, {2000000001, 5}};
  const TPoint runs[] = {{1000, 0}, {-1000, 0}, {0, 977}, {0, -1}, {613, -287}, {-3, 5}, {40000, 39999}};
  for (int type = atNone; type <= atMinusCircle; ++type)
    for (int size = 0; size <= 5; ++size)
      for (int pen : {0, 15, 45, 200})
        for (const TPoint tip : tips)
          for (const TPoint run : runs) {
            TArrowSettings arrow;
            arrow.SetType(static_cast<TFlowArrowType>(type));
            arrow.SetSize(size);
            const TPoint from{tip.X - run.X, tip.Y - run.Y};
            std::vector<TPoint> outline;
            TRect expected{}, extent{};
            const bool shaped = GetArrowPolygon(from, tip, arrow, pen, outline, nullptr) && !outline.empty();
            for (size_t i = 0; i < outline.size(); ++i) {
              const TPoint p = outline[i];
              expected = i == 0 ? TRect{p.X, p.Y, p.X, p.Y}
                                : TRect{std::min(expected.Left, p.X), std::min(expected.Top, p.Y),
                                        std::max(expected.Right, p.X), std::max(expected.Bottom, p.Y)};
            }
            SCOPED_TRACE(std::to_string(type) + " size " + std::to_string(size) + " pen " + std::to_string(pen) +
                         " tip " + std::to_string(tip.X) + "," + std::to_string(tip.Y) + " run " +
                         std::to_string(run.X) + "," + std::to_string(run.Y));
            ASSERT_EQ(GetArrowExtent(from, tip, arrow, pen, extent), shaped);
            if (shaped) {
              ASSERT_EQ(extent, expected);
            }
          }
}

TEST_F(FlowLinks, HeadsGrowWithThePenAndStopTheLine) {
  TArrowSettings arrow;
  arrow.SetType(atFilledArrow);
  arrow.SetSize(7);  // out of range: ignored
  EXPECT_EQ(arrow.Size(), 3);
  EXPECT_EQ(ArrowHeadLength(3, 15), 165);  // k = 0.75, raised to 1
  EXPECT_EQ(ArrowHeadLength(3, 45), 371);  // k = 2.25
  std::vector<TPoint> outline;
  TPoint base;
  ASSERT_TRUE(GetArrowPolygon({0, 0}, {1000, 0}, arrow, 15, outline, &base));
  EXPECT_EQ(base, (TPoint{835, 0}));
  EXPECT_EQ(outline, (std::vector<TPoint>{{835, 82}, {1000, 0}, {835, -82}}));
  EXPECT_FALSE(GetArrowPolygon({5, 5}, {5, 5}, arrow, 15, outline, &base));

  // Circles stay within a quarter twip of their arc.
  arrow.SetType(atEmptyCircle);
  ASSERT_TRUE(GetArrowPolygon({0, 0}, {1000, 0}, arrow, 15, outline, nullptr));
  for (const TPoint& p : outline) EXPECT_NEAR(std::hypot(p.X - 917.5, p.Y), 82.5, 1.25);

  // The heads are hit as heads.
  TFlowLink* link = Free({1000, 1000}, {3000, 1000});
  link->EndArrow().SetType(atFilledArrow);
  link->BeginArrow().SetType(atFilledDiamond);
  EXPECT_EQ(link->HitTest({2950, 1010}), 6);
  EXPECT_EQ(link->HitTest({1060, 1010}), 5);
  EXPECT_EQ(link->HitTest({2000, 1010}), 1);
  EXPECT_EQ(link->HitTest({2000, 1500}), 0);
}

TEST_F(FlowLinks, OrthogonalRoutesLeaveAndEnterByTheirSides) {
  TFlowLink* link = Free({1000, 1000}, {2000, 1500}, ltOrthogonal);
  ASSERT_GT(link->Points().Count(), 0);
  EXPECT_GT(link->Points().Item(0).X, 1000);  // leaves to the right
  EXPECT_EQ(link->BeginAspect(), 1);
  EXPECT_TRUE(Orthogonal(*link));

  // Attached at the begin node's top, free at the end: the end side follows the centres.
  TFlowNode* node = Node({1000, 3000, 2440, 3900});
  for (const int endY : {1000, 6000}) {
    auto* routed = new TFlowLink(chart.get(), ltOrthogonal, TRect{0, 0, 4000, endY}, false);
    chart->Items().Add(routed);
    routed->AttachBeginNode(node, hfTop, nullptr, true);
    EXPECT_TRUE(Orthogonal(*routed)) << endY;
    const TPoint last = routed->Points().Item(routed->Points().Count() - 1);
    EXPECT_EQ(last.X, 4000) << endY;
    EXPECT_EQ(last.Y > endY, endY < 3450) << endY;                  // above: entered from below
    EXPECT_LT(routed->Points().Item(0).Y, routed->BeginPoint().Y);  // leaves upward
  }

  // A dragged bend keeps its place; re-attaching routes afresh.
  link->SetSelected(true);
  const int bends = link->Points().Count();
  ASSERT_GE(bends, 2);
  const TPoint p = link->Points().Item(0), q = link->Points().Item(1);
  ASSERT_EQ(p.X, q.X);  // the segment after the first bend is vertical
  const TPoint at = Mid(link->GetHandleRect(static_cast<THandleFlag>(kBendHandle)));
  EXPECT_EQ(link->HandleTest(at), kBendHandle);
  link->Track(static_cast<THandleFlag>(kBendHandle), at, tmBegin, false);
  link->Track(static_cast<THandleFlag>(kBendHandle), {at.X + 100, at.Y + 70}, tmMove, false);
  EXPECT_EQ(link->Type(), ltOrthogonalTweaked);
  EXPECT_EQ(link->Points().Item(0), (TPoint{p.X + 100, p.Y}));  // x only
  EXPECT_EQ(link->Points().Item(1), (TPoint{q.X + 100, q.Y}));
}

// Square connectors dragged centre to centre: between shapes straight above one another or
// abreast one straight segment, whichever way the connector prefers to leave; between shapes
// apart, a route round the shapes between them.
TEST_F(FlowLinks, SquareRoutesRunStraightBetweenAlignedShapesAndRoundOthers) {
  const auto line = [](const TFlowLink& link) {
    std::vector<TPoint> points{link.EffectiveBegin()};
    for (int i = 0; i < link.Points().Count(); ++i) points.push_back(link.Points().Item(i));
    points.push_back(link.EffectiveEnd());
    return points;
  };
  const TRect upper{0, 0, 1440, 720}, lower{0, 1440, 1440, 2160}, beside{2160, 0, 3600, 720};
  for (const TLinkAspect aspect : {laHorizontal, laVertical})
    for (const TRect& other : {lower, beside}) {
      SCOPED_TRACE(testing::Message() << "aspect " << aspect << (other == lower ? ", below" : ", beside"));
      chart->Items().Clear();
      TFlowNode* a = Node(upper);
      TFlowNode* b = Node(other);
      auto* link = new TFlowLink(chart.get(), ltOrthogonal, TRect{}, false);
      link->SetAspect(aspect);
      chart->Items().Add(link);
      link->AttachBeginNode(a, hfDeadCenter, nullptr, true);
      link->AttachEndNode(b, hfDeadCenter, nullptr, true);
      const std::vector<TPoint> points = line(*link);
      for (const TPoint& p : points)
        EXPECT_TRUE(other == lower ? p.X == 720 : p.Y == 360) << "a bend at " << p.X << "," << p.Y;
    }

  chart->Items().Clear();
  const auto cell = [](int row, int column) {
    return TRect{column * 2160, row * 1440, column * 2160 + 1440, row * 1440 + 720};
  };
  std::vector<TRect> between;
  for (const auto& [row, column] : {std::pair{0, 1}, std::pair{0, 2}, std::pair{1, 1}, std::pair{1, 2}}) {
    Node(cell(row, column));
    between.push_back(cell(row, column));
  }
  TFlowLink* back = Between(Node(cell(0, 3)), hfDeadCenter, Node(cell(1, 0)), hfDeadCenter, ltOrthogonal);
  const std::vector<TPoint> points = line(*back);
  EXPECT_TRUE(Orthogonal(*back));
  for (const TRect& r : between)
    EXPECT_FALSE(PathCrosses(points, r)) << "runs through the shape at " << r.Left << "," << r.Top;
}

// Connectors joining the same two nodes at the same sites, either way round, are drawn
// apart: each end meets its node at its own point, routes stay square, a connector alone
// keeps its place, and one taken away gives the others their places back.
TEST_F(FlowLinks, ConnectorsOnTheSameTwoNodesAreDrawnApart) {
  struct Case {
    const char* what;
    TLinkType type;
    THandleFlag site;  // at both ends
  } const cases[] = {
      {"straight, centre to centre", ltLine, hfDeadCenter},
      {"straight, side to side", ltLine, hfRight},
      {"square, centre to centre", ltOrthogonal, hfDeadCenter},
      {"square, top to top", ltOrthogonal, hfTop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    chart->Items().Clear();
    TFlowNode* a = Node({0, 2000, 1440, 2900});
    TFlowNode* b = Node({3000, 2300, 4440, 3200});
    TFlowLink* there = Between(a, c.site, b, c.site == hfRight ? hfLeft : c.site, c.type);
    const TPoint alone[] = {there->EffectiveBegin(), there->EffectiveEnd()};
    TFlowLink* back = Between(b, c.site == hfRight ? hfLeft : c.site, a, c.site, c.type);
    TFlowLink* again = Between(a, c.site, b, c.site == hfRight ? hfLeft : c.site, c.type);
    const std::vector<TPoint> atA{there->EffectiveBegin(), back->EffectiveEnd(), again->EffectiveBegin()};
    const std::vector<TPoint> atB{there->EffectiveEnd(), back->EffectiveBegin(), again->EffectiveEnd()};
    for (const auto* ends : {&atA, &atB})
      for (size_t i = 0; i < ends->size(); ++i)
        for (size_t j = i + 1; j < ends->size(); ++j)
          EXPECT_GE(std::hypot((*ends)[i].X - (*ends)[j].X, (*ends)[i].Y - (*ends)[j].Y), 100)
              << i << " and " << j << " meet a node at " << (*ends)[i].X << "," << (*ends)[i].Y;
    if (c.type == ltOrthogonal)
      for (const TFlowLink* link : {there, back, again}) {
        std::vector<TPoint> line{link->EffectiveBegin()};
        for (int i = 0; i < link->Points().Count(); ++i) line.push_back(link->Points().Item(i));
        line.push_back(link->EffectiveEnd());
        for (size_t i = 0; i + 1 < line.size(); ++i)
          EXPECT_TRUE(line[i].X == line[i + 1].X || line[i].Y == line[i + 1].Y) << "a slanted segment";
      }
    TFlowLink* elsewhere = Between(a, hfBottom, b, hfBottom, c.type);
    EXPECT_EQ(elsewhere->EffectiveBegin(), Mid(a->GetHandleRect(hfBottom))) << "other sites are not moved";
    chart->Items().Remove(back, /*free=*/true);
    chart->Items().Remove(again, /*free=*/true);
    EXPECT_EQ(there->EffectiveBegin(), alone[0]);
    EXPECT_EQ(there->EffectiveEnd(), alone[1]);
  }
}

// A hub's connectors each go to a node of their own: changing one looks at the leaf's short
// list, not again at the hub's whole list (which made a layout of a hub's tree quadratic);
// twins on the hub are still drawn apart.
TEST_F(FlowLinks, ChangingAConnectorOfAHubWalksTheShorterList) {
  constexpr int kLeaves = 200;
  TFlowNode* hub = Node({0, 0, 1440, 900});
  std::vector<TFlowLink*> links;
  for (int i = 0; i < kLeaves; ++i) {
    TFlowNode* leaf = Node({3000, i * 1200, 4440, i * 1200 + 900});
    links.push_back(Between(hub, hfRight, leaf, hfLeft, ltLine));
  }
  const uint64_t before = TFlowLink::SpreadListVisits();
  for (TFlowLink* link : links) link->SetType(ltOrthogonal);
  EXPECT_LE(TFlowLink::SpreadListVisits() - before, uint64_t{8} * kLeaves);
  TFlowNode* last = static_cast<TFlowNode*>(links.back()->EndNode());
  TFlowLink* twin = Between(hub, hfRight, last, hfLeft, ltOrthogonal);
  EXPECT_NE(twin->EffectiveBegin(), links.back()->EffectiveBegin());
}

TEST_F(FlowLinks, LightningBoltsAndBlockArrows) {
  for (const auto& [length, amplitude] : {std::pair{1000, 36}, std::pair{2000, 60}}) {
    TFlowLink* bolt = Free({0, 0}, {length, 0}, ltLightningBolt);
    ASSERT_EQ(bolt->Points().Count(), 2);
    const TPoint m{length * 3 / 4, 0};
    const TPoint r = bolt->Points().Item(0);
    EXPECT_NEAR(std::hypot(r.X - m.X, r.Y - m.Y), amplitude, 1.5) << length;
    EXPECT_NEAR(bolt->Points().Item(1).X, 2 * m.X - r.X, 1) << length;
  }
  // Ends that meet behind the head leave a straight line, not a division by zero.
  TFlowLink* meeting = Free({0, 0}, {165, 0}, ltLightningBolt);
  meeting->Pen().SetWidth(15);
  meeting->EndArrow().SetType(atFilledArrow);
  EXPECT_EQ(meeting->Points().Count(), 0);

  TFlowLink* shortArrow = Free({0, 0}, {200, 0}, ltGoods);
  EXPECT_EQ(shortArrow->Points().Count(), 7);  // the head alone
  TFlowLink* goods = Free({0, 0}, {2000, 0}, ltGoods);
  ASSERT_EQ(goods->Points().Count(), 9);
  EXPECT_EQ(goods->Points().Item(0), goods->Points().Item(8));
  EXPECT_EQ(goods->Points().Item(3), (TPoint{1998 - 215, 180}));
  Free({0, 0}, {0, 0}, ltGoods);  // no length: nothing
}

TEST_F(FlowLinks, DraggingEndsOffTheirSitesDetachesThem) {
  TFlowNode* a = Node({1000, 1000, 2440, 1900});
  TFlowNode* b = Node({5000, 1000, 6440, 1900});
  TFlowLink* link = Between(a, hfTop, b, hfLeft);
  const TPoint start = link->BeginPoint();
  link->Track(hfBegin, start, tmBegin, false);
  link->Track(hfBegin, {start.X + 20, start.Y + 10}, tmMove, false);
  EXPECT_EQ(link->GetBeginNode(), a);  // still within the site
  link->Track(hfBegin, {start.X + 400, start.Y - 300}, tmMove, false);
  link->Track(hfBegin, {start.X + 400, start.Y - 300}, tmEnd, false);
  EXPECT_EQ(link->GetBeginNode(), nullptr);
  EXPECT_EQ(link->BeginPoint(), (TPoint{start.X + 400, start.Y - 300}));
  EXPECT_EQ(a->Links().GetCount(), 0);
  EXPECT_TRUE(link->Modified);

  // From the dead centre the end lands on the mouse.
  link->AttachBeginNode(a, hfDeadCenter, nullptr, true);
  const TPoint centre = link->BeginPoint();
  link->Track(hfBegin, centre, tmBegin, false);
  link->Track(hfBegin, {centre.X + 300, centre.Y + 5}, tmMove, false);
  EXPECT_EQ(link->GetBeginNode(), nullptr);
  EXPECT_EQ(link->BeginPoint(), (TPoint{centre.X + 300, centre.Y + 5}));
}

TEST_F(FlowLinks, MovingASelectionMovesOnlyFreeEnds) {
  TFlowNode* a = Node({1000, 1000, 2440, 1900});
  TFlowNode* b = Node({5000, 4000, 6440, 4900});
  TFlowLink* attached = Between(a, hfRight, b, hfLeft, ltOrthogonal);
  const TPoint begin = attached->BeginPoint(), end = attached->EndPoint();
  const TPoint bend = attached->Points().Item(0);
  attached->Offset(300, 300, false);
  EXPECT_EQ(attached->BeginPoint(), begin);
  EXPECT_EQ(attached->EndPoint(), end);
  EXPECT_EQ(attached->Points().Item(0), bend);

  TFlowLink* free = Free({300, 500}, {2000, 800}, ltCustom);
  free->Points().Add(TPoint{1000, 900});
  free->Offset(-500, 0, false);
  EXPECT_EQ(free->BeginPoint(), (TPoint{0, 500}));
  EXPECT_EQ(free->EndPoint(), (TPoint{1700, 800}));
  EXPECT_EQ(free->Points().Item(0), (TPoint{700, 900}));
}

TEST_F(FlowLinks, VisibilityCanFollowTheNodes) {
  TFlowNode* a = Node({0, 0, 1440, 900});
  TFlowNode* b = Node({3000, 0, 4440, 900});
  TFlowLink* link = Between(a, hfRight, b, hfLeft);
  a->SetVisible(false);
  EXPECT_TRUE(link->GetVisible());
  link->SetTrackVisible(true);
  EXPECT_FALSE(link->GetVisible());
  a->SetVisible(true);
  b->SetVisible(false);
  EXPECT_FALSE(link->GetVisible());
}

TEST_F(FlowLinks, CaptionsShowWithTextAndSitOnTheRoute) {
  TFlowLink* link = Free({0, 0}, {3000, 2000}, ltCustom);
  TFlowLinkText* caption = link->GetTextNode();
  ASSERT_NE(caption, nullptr);
  EXPECT_FALSE(link->GetHasText());
  caption->SetText("Yes");
  EXPECT_TRUE(link->GetHasText());
  // The caption fits its text about the route's middle; its lower left lies off the line.
  const TRect c = caption->GetBoundsRect();
  EXPECT_EQ(link->HitTest({c.Left + 10, c.Bottom - 10}), 1);
  caption->SetText("  ");
  EXPECT_FALSE(link->GetHasText());
  EXPECT_EQ(link->HitTest({2100, 1100}), 0);

  link->Points().Add(std::vector<TPoint>{{1000, 0}, {1000, 1000}, {3000, 1000}});
  link->UpdatePoints();
  EXPECT_EQ(Mid(caption->GetBoundsRect()), (TPoint{1000, 1000}));
  link->Points().Clear();
  link->Points().Add(std::vector<TPoint>{{1000, 0}, {1000, 2000}});
  link->UpdatePoints();
  EXPECT_EQ(Mid(caption->GetBoundsRect()), (TPoint{1000, 1000}));

  // Near the begin of a connector into a node's centre: beyond the outline, not inside.
  TFlowNode* node = Node({0, 0, 1440, 900});
  auto* centred = new TFlowLink(chart.get(), ltLine, TRect{0, 0, 5000, 450}, true);
  chart->Items().Add(centred);
  centred->AttachBeginNode(node, hfDeadCenter, nullptr, true);
  EXPECT_EQ(centred->EffectiveBegin(), (TPoint{1440, 450}));
  centred->GetTextNode()->SetPosition(tpBegin);
  EXPECT_GT(centred->GetTextNode()->GetBoundsRect().Left, 1440);
}

// A caption's place along the route is where its middle meets the route, whatever box it
// had before: one that sat above or left of the page's edge comes to the same place.
TEST_F(FlowLinks, ACaptionComesToTheSamePlaceFromAboveAndBelowThePagesEdge) {
  TFlowLink* link = Free({0, 0}, {3000, 200}, ltCustom);
  link->Points().Add(std::vector<TPoint>{{1000, 0}, {1000, 101}, {3000, 101}});
  TFlowLinkText* caption = link->GetTextNode();
  caption->SetText("Yes");
  std::vector<TFlowNode::TStoredBox> placed;
  for (const int from : {-2001, -2000, 0, 5001}) {
    caption->RestoreBox({from, from, 655, 417});
    link->UpdatePoints();
    placed.push_back(caption->StoredBox());
  }
  for (const TFlowNode::TStoredBox& box : placed) EXPECT_EQ(box, placed.back());
  EXPECT_EQ(placed.back().left + 655 / 2, 1000);
  EXPECT_EQ(placed.back().top + 417 / 2, 101);
}

// A connector's caption is made when first asked for: asked for late, after the chart's
// colour changed and the connector moved, it is the caption asked for at once and moved
// with it, in its colour, box, look and what it stores.
TEST_F(FlowLinks, ACaptionAskedForLateIsTheOneMadeWithItsConnector) {
  chart->SetColor(vcl::clYellow);
  TFlowLink* early = Free({0, 0}, {3000, 2000}, ltCustom);
  TFlowLinkText* first = early->GetTextNode();
  TFlowLink* late = Free({0, 0}, {3000, 2000}, ltCustom);
  chart->SetColor(vcl::clLime);
  for (TFlowLink* link : {early, late}) {
    link->Points().Add(std::vector<TPoint>{{1000, 0}, {1000, 1000}, {3000, 1000}});
    link->UpdatePoints();
  }
  TFlowLinkText* second = late->GetTextNode();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(second->Link(), late);
  EXPECT_EQ(second->GetBackground().Color(), vcl::clYellow);
  EXPECT_EQ(second->StoredBox(), first->StoredBox());
  EXPECT_FALSE(late->GetHasText());
  TDiagramElement a("Caption"), b("Caption");
  first->SaveToXml(a);
  second->SaveToXml(b);
  EXPECT_EQ(WriteDiagramXml(b), WriteDiagramXml(a));
  // A connector made without one has none to give.
  TFlowLink bare(chart.get(), ltLine, TRect{0, 0, 100, 100}, /*withCaption=*/false);
  EXPECT_EQ(bare.GetTextNode(), nullptr);
}

TEST_F(FlowLinks, ConnectorsRoundTripAndJoinTheirNodes) {
  TFlowNode* a = Node({0, 0, 1440, 900});
  TFlowNode* b = Node({3000, 0, 4440, 900});
  TFlowLink* link = Between(a, hfRight, b, hfBottom, ltOrthogonal);
  link->EndArrow().SetType(atFilledArrow);
  link->EndArrow().SetSize(5);
  link->GetTextNode()->SetText("Label");
  link->GetTextNode()->SetPosition(tpEnd);
  TFlowLink* plain = Free({100, 2000}, {900, 2500}, ltLine);
  plain->SetTrackVisible(false);
  std::string text;
  chart->Items().SaveToXml(text, true);

  TFlowChart other(nullptr);
  ASSERT_TRUE(other.Items().LoadFromXml(text, false));
  ASSERT_EQ(other.Items().GetCount(), 4);
  auto* a2 = dynamic_cast<TFlowNode*>(other.Items().GetItem(0));
  auto* b2 = dynamic_cast<TFlowNode*>(other.Items().GetItem(1));
  auto* link2 = dynamic_cast<TFlowLink*>(other.Items().GetItem(2));
  auto* plain2 = dynamic_cast<TFlowLink*>(other.Items().GetItem(3));
  ASSERT_TRUE(a2 && b2 && link2 && plain2);
  EXPECT_EQ(link2->GetBeginNode(), a2);
  EXPECT_EQ(link2->GetEndNode(), b2);
  EXPECT_EQ(link2->EndSite(), hfBottom);
  EXPECT_EQ(a2->Links().IndexOf(link2), 0);
  EXPECT_EQ(link2->EndArrow().Size(), 5);
  EXPECT_EQ(link2->GetTextNode()->Position(), tpEnd);
  EXPECT_TRUE(link2->GetHasText());
  EXPECT_FALSE(plain2->TrackVisible());
  EXPECT_EQ(plain2->EndPoint(), (TPoint{900, 2500}));
  EXPECT_EQ(text.find("<Caption", text.find("PageID=\"4\"")), std::string::npos);  // no text, no caption

  // Ordinals outside their enumerations read as defaults; a size outside 0 to 5 is ignored.
  TDiagramElement root;
  ASSERT_TRUE(
      ParseDiagramXml("<Connector Type=\"99\" Aspect=\"-3\"><Begin Site=\"40\" Type=\"12\" Size=\"9\" "
                      "Aspect=\"7\"/></Connector>",
                      root));
  TFlowLink read(chart.get(), ltNone, TRect{}, true);
  read.LoadFromXml(root);
  EXPECT_EQ(read.Type(), ltLine);
  EXPECT_EQ(read.Aspect(), laVertical);
  EXPECT_TRUE(read.TrackVisible());
  EXPECT_EQ(read.BeginSite(), hfNone);
  EXPECT_EQ(read.BeginArrow().Type(), atNone);
  EXPECT_EQ(read.BeginArrow().Size(), 3);
  EXPECT_EQ(read.BeginAspect(), 2);
}

}  // namespace
