// Swim lanes: the manager's layout of departments and phases, shapes kept out of the
// headers and placed in their lanes, drags with and without Alt, the lane elements of the
// diagram XML and the merging of lanes in a paste.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "lv/diagram/DiagramXml.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLanes.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcltest;

namespace {

class FlowLanes : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    SetTwipsPerPixel(15, 15);
    TFlowCrossFunction::AltKeyReader() = [this] { return alt; };
    chart = NewChart();
  }
  void TearDown() override {
    other.reset();
    chart.reset();
    TFlowCrossFunction::AltKeyReader() = nullptr;
    VclTest::TearDown();
  }
  static std::unique_ptr<TFlowChart> NewChart() {
    auto made = std::make_unique<TFlowChart>(nullptr);
    made->Grid().SetSnap(false);
    return made;
  }
  TFlowCrossFunction& Lanes() { return chart->CrossFunction(); }
  // A plain shape: no shadow and a hairline pen, so that its extra space is nothing.
  static TFlowNode* Shape(TFlowChart& on, TRect bounds) {
    auto* node = new TFlowNode(&on, ntRectangle, bounds);
    node->GetShadow().SetVisible(false);
    node->UpdatePolygon();
    on.Items().Add(node);
    return node;
  }
  TFlowNode* Shape(TRect bounds) { return Shape(*chart, bounds); }
  static TFlowDepartment* Department(TFlowChart& on, int top = 0, int height = 2160) {
    auto* lane = new TFlowDepartment(&on);
    lane->SetTop(top);
    lane->SetHeight(height);
    on.Items().Add(lane);
    return lane;
  }
  TFlowDepartment* Department(int top = 0, int height = 2160) { return Department(*chart, top, height); }
  static TFlowPhase* Phase(TFlowChart& on, int left = 0, int width = 1440) {
    auto* lane = new TFlowPhase(&on);
    lane->SetLeft(left);
    lane->SetWidth(width);
    on.Items().Add(lane);
    return lane;
  }
  TFlowPhase* Phase(int left = 0, int width = 1440) { return Phase(*chart, left, width); }
  // Three departments of 2160 from the top of the page.
  std::vector<TFlowDepartment*> ThreeDepartments() {
    std::vector<TFlowDepartment*> made{Department(0)};
    made.push_back(Department(2160));
    made.push_back(Department(4320));
    return made;
  }
  static TRect Box(const TFlowNode* node) { return node->GetBoundsRect(); }
  static int Right(const TFlowNode* node) { return node->GetLeft() + node->GetWidth(); }

  bool alt = false;
  std::unique_ptr<TFlowChart> chart;
  std::unique_ptr<TFlowChart> other;
};

TEST_F(FlowLanes, LanesAreHeadersAtTheBack) {
  {
    TFlowDepartment department(chart.get());
    TFlowPhase phase(chart.get());
    EXPECT_EQ(Box(&department), TRect(0, 0, 0, 2160));
    EXPECT_EQ(Box(&phase), TRect(0, 0, 1440, 2160));
    EXPECT_EQ(department.Length(), 0);
    EXPECT_TRUE(department.CarryShapes());
  }
  TFlowDepartment* d = Department();
  TFlowPhase* p = Phase();
  struct {
    TFlowLane* lane;
    int layer, minWidth, minHeight;
  } cases[] = {{d, -2, 720, 720}, {p, -1, 720, 360}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.lane->Layer(), c.layer);
    EXPECT_EQ(c.lane->GetMinWidth(), c.minWidth);
    EXPECT_EQ(c.lane->GetMinHeight(), c.minHeight);
    EXPECT_FALSE(c.lane->Moveable);
    EXPECT_TRUE(c.lane->GetBackground().GetTransparent());
    EXPECT_FALSE(c.lane->GetShadow().Visible());
    EXPECT_FALSE(c.lane->CanLink());
    EXPECT_EQ(c.lane->GetNearestSite({0, 0}), TPoint(INT_MAX, INT_MAX));
    c.lane->SetLayer(0);
    EXPECT_EQ(c.lane->Layer(), c.layer);
    // Every stacking move sends the lane to the back; Offset leaves it where it is.
    TFlowNode* shape = Shape({3000, 3000, 3500, 3500});
    c.lane->BringToFront();
    EXPECT_LT(c.lane->ZOrder(), shape->ZOrder());
    const TRect before = Box(c.lane);
    c.lane->Offset(500, 500, true);
    EXPECT_EQ(Box(c.lane), before);
  }
  // A department's extra space covers its body.
  d->GetPen().SetWidth(30);
  EXPECT_EQ(d->GetExtraSpace().Right, 15 + 8640);
}

TEST_F(FlowLanes, WhichHandlesLanesTrack) {
  TFlowDepartment* d = Department();
  TFlowPhase* p = Phase();
  struct {
    bool x, y;
    THandleFlag handle;
    bool department, phase;
  } cases[] = {
      // clang-format off
      {true, true, hfBottomRight, true, true}, {true, true, hfMiddle, true, true},  {true, true, hfTopLeft, false, false},
      {true, false, hfBottom, true, false},    {true, false, hfRight, false, true}, {false, true, hfRight, true, false},
      // clang-format on
      {false, true, hfBottom, false, true},
      {false, false, hfNone, false, false},
  };
  for (const auto& c : cases) {
    d->SizeableX = p->SizeableX = c.x;
    d->SizeableY = p->SizeableY = c.y;
    EXPECT_EQ(d->CanTrack(c.handle), c.department) << c.handle << c.x << c.y;
    EXPECT_EQ(p->CanTrack(c.handle), c.phase) << c.handle << c.x << c.y;
  }
}

TEST_F(FlowLanes, TheFirstDepartmentAndTheFirstPhase) {
  TFlowNode* s = Shape({100, 100, 1000, 600});
  TFlowDepartment* d = Department(500, 2160);
  EXPECT_EQ(Box(d), TRect(0, 0, 1440, 2160));
  EXPECT_EQ(d->Length(), 8640);
  EXPECT_EQ(Box(s), TRect(1440, 100, 2340, 600));  // out of the header column
  EXPECT_EQ(Lanes().DepartmentFromItem(s), d);
  EXPECT_EQ(Lanes().TotalHeight(), 2160);

  TFlowPhase* p = Phase();
  EXPECT_EQ(Box(p), TRect(1440, 0, 2880, 360));
  EXPECT_EQ(p->Length(), 2160);
  EXPECT_EQ(d->GetTop(), 360);
  EXPECT_EQ(Box(s), TRect(1440, 460, 2340, 960));
  EXPECT_EQ(Lanes().PhaseFromItem(s), p);
  EXPECT_EQ(Lanes().PhaseHeight(), 360);
}

// The header column moves a map's columns right together, as far as the leftmost needs:
// the next column, clear of the header already, keeps its distance.
TEST_F(FlowLanes, TheFirstDepartmentMovesTheColumnsRightTogether) {
  TFlowNode* first = Shape({300, 100, 1740, 820});
  TFlowNode* second = Shape({2460, 100, 3900, 820});
  TFlowNode* below = Shape({2460, 1540, 3900, 2260});
  Department(0, 2880);
  EXPECT_EQ(Box(first), TRect(1440, 100, 2880, 820));
  EXPECT_EQ(Box(second), TRect(3600, 100, 5040, 820));
  EXPECT_EQ(Box(below), TRect(3600, 1540, 5040, 2260));
  // A second department moves nothing.
  Department(2880, 2160);
  EXPECT_EQ(Box(first), TRect(1440, 100, 2880, 820));
  EXPECT_EQ(Box(second), TRect(3600, 100, 5040, 820));
}

TEST_F(FlowLanes, TheFirstPhaseKeepsEveryShapeInItsDepartment) {
  auto lanes = ThreeDepartments();
  // Low in the first lane: 360 further down it would lie in the second, had the lanes not
  // moved down with it.
  TFlowNode* s = Shape({2000, 1900, 2500, 2100});
  ASSERT_EQ(Lanes().DepartmentFromItem(s), lanes[0]);
  Phase();
  EXPECT_EQ(lanes[0]->GetTop(), 360);
  EXPECT_EQ(s->GetTop(), 2260);
  EXPECT_EQ(Lanes().DepartmentFromItem(s), lanes[0]);
  EXPECT_EQ(lanes[2]->GetHeight(), 2160);  // nothing overshot the last lane
}

TEST_F(FlowLanes, ShapesJoinTheLaneTheirTopLiesIn) {
  auto lanes = ThreeDepartments();
  struct {
    int top;
    int lane;
  } cases[] = {{500, 0}, {2159, 0}, {2160, 1}, {3000, 1}, {4320, 2}, {0, 0}};
  for (const auto& c : cases) {
    TFlowNode* s = Shape({2000, c.top, 2500, c.top + 100});
    EXPECT_EQ(Lanes().DepartmentFromItem(s), lanes[static_cast<size_t>(c.lane)]) << c.top;
    s->Delete();
  }
  // A shape pushed out of the header row lands on the first lane's top and joins it.
  Phase();
  TFlowNode* s = Shape({2000, 0, 2500, 200});
  EXPECT_EQ(s->GetTop(), 360);
  EXPECT_EQ(Lanes().DepartmentFromItem(s), lanes[0]);
}

TEST_F(FlowLanes, LanesGrowAroundTheirShapes) {
  auto lanes = ThreeDepartments();
  // Below every lane: the last one takes it and reaches 360 past it.
  TFlowNode* low = Shape({2000, 7000, 2500, 7500});
  EXPECT_EQ(Lanes().DepartmentFromItem(low), lanes[2]);
  EXPECT_EQ(lanes[2]->GetTop() + lanes[2]->GetHeight(), 7500 + 360);
  EXPECT_EQ(Lanes().TotalHeight(), 7860);
  // Past the lanes' end: every lane grows to 360 beyond it.
  Shape({9500, 500, 11000, 900});
  for (TFlowDepartment* d : lanes) EXPECT_EQ(d->Length(), 11000 + 360 - 1440);
  // Too small lanes come back to 720 at the next layout.
  lanes[1]->SetWidth(300);
  lanes[1]->SetHeight(300);
  EXPECT_EQ(lanes[1]->GetHeight(), 720);
  Lanes().UpdateDepartments(lanes[1], TFlowCrossFunction::utLaneDragged);
  EXPECT_EQ(Lanes().DepartmentWidth(), 720);
  EXPECT_EQ(lanes[0]->GetWidth(), 720);
  EXPECT_EQ(lanes[2]->GetTop(), 2160 + 720);
}

TEST_F(FlowLanes, LongLanesComeBackWhenTheirShapesDoNotNeedThem) {
  TFlowDepartment* d = Department();
  TFlowNode* s = Shape({9000, 500, 11000, 900});
  EXPECT_EQ(d->Length(), 11000 + 360 - 1440);
  s->SetLeft(3000);
  EXPECT_EQ(d->Length(), 8640);
  EXPECT_EQ(Lanes().Length(), 8640);
}

TEST_F(FlowLanes, RemovingLanes) {
  auto lanes = ThreeDepartments();
  TFlowNode* s = Shape({2000, 3000, 2500, 3500});
  TFlowNode* low = Shape({3000, 4200, 3500, 4300});
  TFlowPhase* p = Phase();
  ASSERT_EQ(s->GetTop(), 3360);
  ASSERT_EQ(Lanes().DepartmentFromItem(low), lanes[1]);
  // The only phase goes: lanes and shapes move back up, each shape in its lane.
  p->Delete();
  EXPECT_EQ(lanes[0]->GetTop(), 0);
  EXPECT_EQ(s->GetTop(), 3000);
  EXPECT_EQ(low->GetTop(), 4200);
  EXPECT_EQ(Lanes().DepartmentFromItem(s), lanes[1]);
  EXPECT_EQ(Lanes().DepartmentFromItem(low), lanes[1]);
  low->Delete();
  EXPECT_EQ(Lanes().PhaseHeight(), 0);
  // A department goes: the others close up and its shapes find new lanes.
  lanes[1]->Delete();
  EXPECT_EQ(lanes[2]->GetTop(), 2160);
  EXPECT_EQ(Lanes().DepartmentFromItem(s), lanes[2]);
  // The last department takes every phase with it.
  Phase();
  Phase(2880);
  ASSERT_EQ(Lanes().Phases().GetCount(), 2);
  lanes[0]->Delete();
  lanes[2]->Delete();
  EXPECT_EQ(Lanes().Phases().GetCount(), 0);
  EXPECT_EQ(chart->Items().GetCount(), 1);
  EXPECT_EQ(Lanes().DepartmentWidth(), 1440);
  EXPECT_EQ(Lanes().Length(), 8640);
  // Clearing the chart leaves the sizes of an empty chart, however wide the lanes were.
  Department()->SetWidth(3000);
  Lanes().UpdateDepartments(Lanes().Department(0), TFlowCrossFunction::utLaneDragged);
  Phase();
  Shape({9000, 500, 12000, 900});
  ASSERT_EQ(Lanes().DepartmentWidth(), 3000);
  chart->Items().Clear();
  EXPECT_EQ(Lanes().Departments().GetCount() + Lanes().Phases().GetCount(), 0);
  EXPECT_EQ(Lanes().DepartmentWidth(), 1440);
  EXPECT_EQ(Lanes().Length(), 8640);
  EXPECT_EQ(Box(Department()), TRect(0, 0, 1440, 2160));
}

TEST_F(FlowLanes, DraggingADepartmentWithAndWithoutAlt) {
  auto lanes = ThreeDepartments();
  TFlowNode* high = Shape({2000, 500, 2500, 1000});
  TFlowNode* next = Shape({2000, 2500, 2500, 3000});
  TFlowDepartment* a = lanes[0];
  const auto drag = [&](TPoint from, TPoint to) {
    a->Track(hfBottom, from, tmBegin, false);
    a->Track(hfBottom, to, tmMove, false);
    a->Track(hfBottom, to, tmEnd, false);
  };
  // With Alt the lane stops 360 below its lowest shape, and the lanes below bring theirs.
  alt = true;
  drag({700, 2160}, {700, 600});
  EXPECT_EQ(a->GetHeight(), 1000 + 360);
  EXPECT_EQ(lanes[1]->GetTop(), 1360);
  EXPECT_EQ(next->GetTop(), 2500 - 800);
  EXPECT_EQ(Lanes().DepartmentFromItem(next), lanes[1]);
  // Without Alt the shapes stay and then belong to the lane they lie in.
  alt = false;
  high->SetTop(900);
  drag({700, 1360}, {700, 800});
  EXPECT_EQ(a->GetHeight(), 800);
  EXPECT_EQ(high->GetTop(), 900);
  EXPECT_EQ(Lanes().DepartmentFromItem(high), lanes[1]);
  EXPECT_EQ(next->GetTop(), 1700);
}

TEST_F(FlowLanes, DraggingAPhaseMovesTheOnesAfterIt) {
  Department();
  TFlowPhase* p1 = Phase();
  TFlowPhase* p2 = Phase(2880);
  TFlowPhase* p3 = Phase(4320);
  ASSERT_EQ(Lanes().Phase(2), p3);
  p1->Track(hfRight, {2880, 100}, tmBegin, false);
  p1->Track(hfRight, {8000, 100}, tmMove, false);
  p1->Track(hfRight, {8000, 100}, tmEnd, false);
  EXPECT_EQ(Box(p1), TRect(1440, 0, 8000, 360));
  EXPECT_EQ(Box(p2), TRect(8000, 0, 9440, 360));
  EXPECT_EQ(Box(p3), TRect(9440, 0, 10880, 360));
  // The last phase ends past the lanes: they grow to it.
  EXPECT_EQ(Lanes().Length(), 10880 - 1440);
  EXPECT_EQ(Lanes().Department(0)->Length(), 10880 - 1440);
}

TEST_F(FlowLanes, AltDragsCarryShapesAndRespectThem) {
  TFlowDepartment* d = Department();
  TFlowPhase* p = Phase();
  TFlowNode* s = Shape({2000, 1000, 2600, 1400});
  ASSERT_EQ(Lanes().PhaseFromItem(s), p);
  EXPECT_EQ(p->CarryMinWidth(), 2600 - 1440 + 360);
  // Narrowing the phase with Alt stops past its shape.
  ASSERT_EQ(Right(p), 1440 + 8640);
  alt = true;
  p->Track(hfRight, {10080, 100}, tmBegin, false);
  p->Track(hfRight, {1800, 100}, tmMove, false);
  EXPECT_EQ(p->GetWidth(), 2600 - 1440 + 360);
  p->Track(hfRight, {1800, 100}, tmEnd, false);
  // The last phase's end is the lanes' end.
  EXPECT_EQ(Lanes().Length(), 2600 + 360 - 1440);
  EXPECT_EQ(d->Length(), Lanes().Length());
  // Moving lanes with Alt held carries their shapes; the manager's own moves never do.
  d->SetTop(d->GetTop() + 100);
  EXPECT_EQ(s->GetTop(), 1100);
  p->SetLeft(p->GetLeft() + 50);
  EXPECT_EQ(s->GetLeft(), 2050);
  d->SetCarryShapes(false);
  d->SetTop(d->GetTop() + 100);
  EXPECT_EQ(s->GetTop(), 1100);
  // The department selects its shapes.
  d->SetShapeSelection(true);
  EXPECT_TRUE(s->GetSelected());
  d->SetShapeSelection(false);
  EXPECT_FALSE(s->GetSelected());
}

TEST_F(FlowLanes, WhatTheManagerPlacesAndForgets) {
  TFlowDepartment* d = Department();
  // Connectors, captions and lanes are never members.
  TFlowNode* a = Shape({2000, 100, 2500, 400});
  TFlowNode* b = Shape({4000, 100, 4500, 400});
  auto* link = new TFlowLink(chart.get(), ltLine, a, hfRight, b, hfLeft, true);
  chart->Items().Add(link);
  link->GetTextNode()->SetText("label");
  Lanes().DoItemChanged(link);
  Lanes().DoItemChanged(link->GetTextNode());
  EXPECT_EQ(d->Members().GetCount(), 2);
  // A node outside the chart is not placed.
  TFlowNode loose(chart.get(), ntRectangle, {100, 100, 300, 300});
  Lanes().DoItemChanged(&loose);
  EXPECT_FALSE(d->Members().Contains(&loose));
  EXPECT_EQ(loose.GetLeft(), 100);
  // A shape freed without Delete leaves its lane: no member outlives its item.
  delete b;
  EXPECT_EQ(d->Members().GetCount(), 1);
  // So does a lane freed the same way.
  delete d;
  EXPECT_EQ(Lanes().Departments().GetCount(), 0);
  EXPECT_EQ(Lanes().DepartmentFromItem(a), nullptr);
}

TEST_F(FlowLanes, PointsAndItemsFindTheirLanes) {
  auto lanes = ThreeDepartments();
  TFlowPhase* p1 = Phase();
  TFlowPhase* p2 = Phase(2880);
  struct {
    TPoint point;
    TFlowDepartment* department;
    TFlowPhase* phase;
  } cases[] = {{{0, 360}, lanes[0], nullptr},
               {{1440, 2520}, lanes[0], p1},
               {{2881, 2521}, lanes[1], p2},
               {{5000, 9000}, nullptr, nullptr},
               {{2880, 100}, nullptr, p1}};
  for (const auto& c : cases) {
    EXPECT_EQ(Lanes().DepartmentAtPoint(c.point), c.department) << c.point.X << "," << c.point.Y;
    EXPECT_EQ(Lanes().PhaseAtPoint(c.point), c.phase) << c.point.X << "," << c.point.Y;
  }
  // Shapes keep to the phase whose right edge lies right of their left.
  TFlowNode* s = Shape({2880, 1000, 3000, 1100});
  EXPECT_EQ(Lanes().PhaseFromItem(s), p2);
  s->SetLeft(9000);
  EXPECT_EQ(Lanes().PhaseFromItem(s), p2);  // right of every phase: the last
  EXPECT_EQ(Lanes().MinimumWorkspace(), TPoint(9120, 1100));
}

TEST_F(FlowLanes, InsertingBeforeAnItemNotListedAppends) {
  TFlowItems list(chart.get(), false, false);
  TFlowNode* a = Shape({0, 0, 10, 10});
  TFlowNode* b = Shape({0, 0, 10, 10});
  list.Insert(a, b, true);
  EXPECT_EQ(list.IndexOf(a), 0);
  list.Insert(b, a, true);
  EXPECT_EQ(list.IndexOf(b), 0);
}

// ---------------------------------------------------------------------------------------
// The diagram XML

TEST_F(FlowLanes, LanesRoundTripWithTheirMembers) {
  auto lanes = ThreeDepartments();
  Phase();
  Phase(2880);
  TFlowNode* s1 = Shape({2000, 1000, 2500, 1400});
  TFlowNode* s2 = Shape({3500, 5000, 4000, 5400});
  TFlowNode* s3 = Shape({3600, 5200, 4100, 5600});
  std::string saved;
  chart->Items().SaveToXml(saved, false);
  // Members come first, so the lanes find them when the diagram is read.
  EXPECT_NE(saved.find("<Department"), std::string::npos);
  EXPECT_NE(saved.find("<Phase"), std::string::npos);

  other = NewChart();
  ASSERT_TRUE(other->Items().LoadFromXml(saved, false));
  TFlowCrossFunction& read = other->CrossFunction();
  ASSERT_EQ(read.Departments().GetCount(), 3);
  ASSERT_EQ(read.Phases().GetCount(), 2);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Box(read.Department(i)), Box(lanes[static_cast<size_t>(i)]));
    EXPECT_EQ(read.Department(i)->Length(), lanes[static_cast<size_t>(i)]->Length());
  }
  for (TFlowNode* s : {s1, s2, s3}) {
    auto* copy = static_cast<TFlowNode*>(other->Items().GetItem(other->Items().IndexOfWithID(s->UniqueID())));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Box(copy), Box(s));
    EXPECT_EQ(read.DepartmentFromItem(copy)->GetTop(), Lanes().DepartmentFromItem(s)->GetTop());
    EXPECT_EQ(read.PhaseFromItem(copy)->GetLeft(), Lanes().PhaseFromItem(s)->GetLeft());
  }
  EXPECT_EQ(read.Length(), Lanes().Length());
  EXPECT_EQ(read.TotalHeight(), Lanes().TotalHeight());
  EXPECT_EQ(read.PhaseHeight(), 360);
  // The same document again, but for the counter, which the load advanced.
  std::string again;
  other->Items().SaveToXml(again, false);
  const auto items = [](const std::string& text) { return text.substr(text.find("<Department")); };
  EXPECT_EQ(items(again), items(saved));
}

// A diagram read writes as it was: the lanes, read before their shapes, take them all once
// every item is read, in the order stored (a shape moved into a lane after the others stays
// last), and measure them as stored (a lane grown for a shape made narrower since keeps its
// length).
TEST_F(FlowLanes, ADiagramReadBackWritesAsItWas) {
  Department(0, 2160);
  Department(2160, 2160);
  TFlowNode* first = Shape({2000, 200, 2500, 600});
  TFlowNode* far = Shape({9000, 300, 10500, 700});
  Shape({3000, 2400, 3500, 2800});
  far->SetWidth(1000);
  first->SetTop(2600);
  ASSERT_EQ(Lanes().DepartmentFromItem(first), Lanes().Department(1));
  std::string saved;
  chart->Items().SaveToXml(saved, false);
  other = NewChart();
  ASSERT_TRUE(other->Items().LoadFromXml(saved, false));
  std::string again;
  other->Items().SaveToXml(again, false);
  const auto items = [](const std::string& text) { return text.substr(text.find("<Department")); };
  EXPECT_EQ(items(again), items(saved));
}

TEST_F(FlowLanes, AHandWrittenDocument) {
  // Names in any case; a phase before any department is skipped; members that are not
  // shapes of the document are not taken, those that come after the lane are.
  const std::string text =
      "<?xml version=\"1.0\"?>\n"
      "<Diagram Version=\"2\" NextID=\"9\">\n"
      " <phase PageID=\"1\" Left=\"1440\" Width=\"1440\" Height=\"360\" Length=\"2160\"/>\n"
      " <Node PageID=\"2\" Type=\"1\" Left=\"2000\" Top=\"800\" Width=\"500\" Height=\"300\"/>\n"
      " <Connector PageID=\"3\"/>\n"
      " <DEPARTMENT PageID=\"4\" Left=\"0\" Top=\"0\" Width=\"1440\" Height=\"2160\" length=\"9000\">\n"
      "  <nodes><node nodeid=\"2\"/><Node NodeID=\"3\"/><Node NodeID=\"4\"/><Node NodeID=\"5\"/><Node "
      "NodeID=\"77\"/></nodes>\n"
      " </DEPARTMENT>\n"
      " <Node PageID=\"5\" Type=\"1\" Left=\"2000\" Top=\"1200\" Width=\"500\" Height=\"300\"/>\n"
      " <Phase PageID=\"6\" Left=\"1440\" Top=\"0\" Width=\"2000\" Height=\"360\" Length=\"2160\">\n"
      "  <Nodes><Node NodeID=\"2\"/></Nodes>\n"
      " </Phase>\n"
      "</Diagram>\n";
  ASSERT_TRUE(chart->Items().LoadFromXml(text, false));
  ASSERT_EQ(Lanes().Departments().GetCount(), 1);
  ASSERT_EQ(Lanes().Phases().GetCount(), 1);
  TFlowDepartment* d = Lanes().Department(0);
  EXPECT_EQ(d->Length(), 9000);
  EXPECT_EQ(Lanes().Length(), 9000);
  EXPECT_EQ(Lanes().Phase(0)->UniqueID(), 6);
  // After the load every shape is placed: the one listed and the one that came later.
  EXPECT_EQ(d->Members().GetCount(), 2);
  EXPECT_EQ(Lanes().PhaseFromItem(chart->Items().GetItem(chart->Items().IndexOfWithID(5))), Lanes().Phase(0));
  EXPECT_EQ(chart->Items().GetCount(), 5);
}

TEST_F(FlowLanes, NumbersFromAFileStayWithinInt) {
  const std::string text =
      "<Diagram NextID=\"5\">\n"
      " <Node PageID=\"1\" Type=\"1\" Left=\"2000\" Top=\"2147483000\" Width=\"500\" Height=\"300\"/>\n"
      " <Department PageID=\"2\" Top=\"2147483000\" Width=\"2147483000\" Height=\"2147483000\" "
      "Length=\"2147483647\"/>\n"
      " <Department PageID=\"3\" Top=\"-2147483000\" Width=\"-5\" Height=\"2147483647\" Length=\"-2147483648\"/>\n"
      " <Phase PageID=\"4\" Left=\"2147483000\" Width=\"2147483647\" Height=\"2147483647\" Length=\"2147483647\"/>\n"
      "</Diagram>\n";
  ASSERT_TRUE(chart->Items().LoadFromXml(text, false));
  EXPECT_EQ(Lanes().TotalHeight(), 1 << 28);  // lanes stay within 2^28 twips
  // A layout, a shape change and a drag over such lanes stay within int.
  Lanes().UpdateDepartments(Lanes().Department(0), TFlowCrossFunction::utLaneDragged);
  Lanes().UpdatePhases(Lanes().Phase(0), TFlowCrossFunction::utLaneDragged);
  TFlowNode* s = Shape({2000, 2000, 2500, 2500});
  s->SetTop(s->GetTop() + 10);
  alt = true;
  TFlowDepartment* d = Lanes().Department(0);
  d->Track(hfBottom, {10, 2000}, tmBegin, false);
  d->Track(hfBottom, {10, 1000}, tmMove, false);
  d->Track(hfBottom, {10, 1000}, tmEnd, false);
  EXPECT_GE(Lanes().Department(1)->GetTop(), Lanes().Department(0)->GetTop());
  EXPECT_EQ(d->GetExtraSpace().Right, d->Length() + d->GetPen().Width() / 2);
  std::string saved;
  chart->Items().SaveToXml(saved, false);
  other = NewChart();
  EXPECT_TRUE(other->Items().LoadFromXml(saved, false));
}

// ---------------------------------------------------------------------------------------
// Pastes

// A map of two departments, a phase, a shape in each department and a text-less note.
std::string CopiedMap(TFlowChart& source) {
  source.Grid().SetSnap(false);
  auto* d1 = new TFlowDepartment(&source);
  source.Items().Add(d1);
  auto* d2 = new TFlowDepartment(&source);
  d2->SetTop(2160);
  source.Items().Add(d2);
  auto* p = new TFlowPhase(&source);
  source.Items().Add(p);
  for (int top : {1000, 3000}) {
    auto* node = new TFlowNode(&source, ntRectangle, {2000, top, 2500, top + 300});
    node->GetShadow().SetVisible(false);
    source.Items().Add(node);
  }
  std::string copied;
  source.Items().SaveToXml(copied, true);
  return copied;
}

TEST_F(FlowLanes, APasteIntoAChartWithoutLanesAddsThemAtTheTop) {
  other = NewChart();
  const std::string copied = CopiedMap(*other);
  TFlowNode* free = Shape({5000, 500, 5500, 800});
  ASSERT_TRUE(chart->Items().LoadFromXml(copied, true));
  ASSERT_EQ(Lanes().Departments().GetCount(), 2);
  ASSERT_EQ(Lanes().Phases().GetCount(), 1);
  // The lanes and their shapes come as they were: the header row moved the departments
  // down, and the shapes with them; nothing of theirs moves by the paste offset.
  TFlowCrossFunction& source = other->CrossFunction();
  for (int i = 0; i < 2; ++i) EXPECT_EQ(Box(Lanes().Department(i)), Box(source.Department(i))) << i;
  EXPECT_EQ(Box(Lanes().Phase(0)), Box(source.Phase(0)));
  std::vector<int> tops;
  for (int i = 0; i < chart->Items().GetCount(); ++i) {
    auto* node = dynamic_cast<TFlowNode*>(chart->Items().GetItem(i));
    if (node && node != free && TFlowCrossFunction::IsMember(node)) {
      tops.push_back(node->GetTop());
      EXPECT_EQ(node->GetLeft(), 2000);
    }
  }
  EXPECT_EQ(tops, (std::vector<int>{1000, 3000}));
  EXPECT_EQ(Lanes().DepartmentFromItem(free), Lanes().Department(0));
  EXPECT_EQ(free->GetTop(), 860);  // moved down under the header row with its lane
  // The merged lanes are announced first, and the ids are new.
  EXPECT_EQ(Lanes().Department(0)->UniqueID() > 0, true);
}

TEST_F(FlowLanes, APasteIntoAChartWithLanesAddsThemBelowAndRight) {
  other = NewChart();
  const std::string copied = CopiedMap(*other);
  TFlowDepartment* mine = Department();
  Phase();
  ASSERT_EQ(mine->GetTop(), 360);
  ASSERT_TRUE(chart->Items().LoadFromXml(copied, true));
  ASSERT_EQ(Lanes().Departments().GetCount(), 3);
  EXPECT_EQ(Lanes().Department(0), mine);
  EXPECT_EQ(Lanes().Department(1)->GetTop(), 360 + 2160);
  EXPECT_EQ(Lanes().Department(2)->GetTop(), 360 + 2 * 2160);
  ASSERT_EQ(Lanes().Phases().GetCount(), 2);
  EXPECT_EQ(Lanes().Phase(1)->GetLeft(), Lanes().Phase(0)->GetLeft() + Lanes().Phase(0)->GetWidth());
  EXPECT_EQ(Lanes().Phase(0)->Length(), Lanes().TotalHeight());
  // Each pasted shape keeps its place in its own pasted lane.
  const int within[] = {1000 - 360, 3000 - 2520};
  for (int i = 1; i <= 2; ++i) {
    TFlowDepartment* d = Lanes().Department(i);
    ASSERT_EQ(d->Members().GetCount(), 1) << i;
    auto* node = static_cast<TFlowNode*>(d->Members().GetItem(0));
    EXPECT_EQ(node->GetTop() - d->GetTop(), within[i - 1]) << i;
    EXPECT_EQ(node->GetLeft(), 2000) << i;
  }
  // A second paste goes below those.
  ASSERT_TRUE(chart->Items().LoadFromXml(copied, true));
  EXPECT_EQ(Lanes().Departments().GetCount(), 5);
  EXPECT_EQ(Lanes().Department(4)->GetTop(), 360 + 4 * 2160);
}

}  // namespace

namespace {

// A chain of `depth` groups each holding the one before, the innermost holding a shape in
// the lanes' headers, as pasted text.
std::string NestedGroups(int depth) {
  std::string text = "<Diagram><Shape PageID='1' Type='1' Left='5' Top='5' Width='600' Height='400'></Shape>";
  for (int i = 2; i <= depth + 1; ++i)
    text += "<Group PageID='" + std::to_string(i) + "'><Nodes><Node NodeID='" + std::to_string(i - 1) +
            "'/></Nodes></Group>";
  return text + "</Diagram>";
}

// A chain of nested groups pasted into a map with departments and phases: the lanes move
// only the outermost group out of their headers, the groups fit themselves once each from
// the innermost out, and the change notices and messages of the paste stay in proportion
// to its items.
TEST_F(FlowLanes, NestedGroupsPastedIntoLanesAreFittedOnceEach) {
  ThreeDepartments();
  Phase(1440, 2880);
  Phase(4320, 2880);
  int notices = 0;
  chart->OnItemChanged = [&notices](TFlowChart*, TFlowItem*, TChangeType) { ++notices; };
  // Past the nesting a file may make, the chain goes on in a second one.
  for (const int depth : {8, 64, 72, 74}) {
    SCOPED_TRACE(depth);
    notices = 0;
    const int before = vcl::Application->PendingMessages();
    ASSERT_TRUE(chart->Items().LoadFromXml(NestedGroups(depth), /*paste=*/true));
    const int posted = vcl::Application->PendingMessages() - before;
    EXPECT_LE(notices, 8 * (depth + 1)) << "notices for " << depth + 1 << " items";
    EXPECT_LE(posted, 4 * (depth + 1)) << "messages for " << depth + 1 << " items";
    vcl::Application->ProcessMessages();
  }
}

}  // namespace
