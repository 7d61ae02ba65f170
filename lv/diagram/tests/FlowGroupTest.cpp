// Groups: membership through SetGroup, the frame that follows the members, ungrouping
// and self-deletion, moves and sizes passed on, stacking, hits and the chart's selection,
// formats passed to members, and the "Group" element with crafted files.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "lv/diagram/DiagramXml.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowGroup.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowShape.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcltest;

namespace {

class FlowGroups : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    chart = std::make_unique<TFlowChart>(nullptr);
  }
  void TearDown() override {
    chart.reset();
    VclTest::TearDown();
  }
  TFlowNode* Node(TRect bounds) {
    auto* node = new TFlowShape(chart.get(), ntRectangle, bounds);
    node->UpdatePolygon();
    chart->Items().Add(node);
    return node;
  }
  // As the chart's grouping command makes it: members first, then the group joins.
  TFlowGroup* Group(std::vector<TFlowItem*> members) {
    auto* group = new TFlowGroup(chart.get());
    for (TFlowItem* member : members) group->Members().Add(member);
    chart->Items().Add(group);
    return group;
  }
  bool InChart(const void* item) const {
    for (int i = 0; i < chart->Items().GetCount(); ++i)
      if (chart->Items().GetItem(i) == item) return true;
    return false;
  }
  std::vector<TFlowItem*> Order() const {
    std::vector<TFlowItem*> order;
    for (int i = 0; i < chart->Items().GetCount(); ++i) order.push_back(chart->Items().GetItem(i));
    return order;
  }
  std::string Save() const {
    std::string text;
    chart->Items().SaveToXml(text, true);
    return text;
  }
  std::unique_ptr<TFlowChart> chart;
};

TEST_F(FlowGroups, MembersJoinLeaveAndMoveBetweenGroups) {
  TFlowNode* a = Node({100, 100, 500, 400});
  TFlowNode* b = Node({1000, 800, 1400, 1000});
  TFlowNode* empty = Node({});
  TFlowGroup* group = Group({a, b, empty});
  EXPECT_TRUE(group->IsGroup());
  EXPECT_EQ(a->Group(), group);
  EXPECT_EQ(group->Members().GetCount(), 3);
  EXPECT_EQ(group->GetBoundsRect(), (TRect{100, 100, 1400, 1000}));  // an empty member adds nothing
  EXPECT_FALSE(group->SizeableX || group->SizeableY || group->Editable());
  EXPECT_FALSE(group->GetBackground().GetTransparent());  // the group fill, not the frame's
  // Every position and size setter of a member moves the frame.
  b->SetLeft(2000);
  EXPECT_EQ(group->GetBoundsRect(), (TRect{100, 100, 2400, 1000}));
  a->SetHeight(1500);
  EXPECT_EQ(group->GetBoundsRect().Bottom, 1600);

  // SetGroup moves an item between member lists; a group never goes inside itself.
  TFlowNode* c = Node({3000, 0, 3100, 100});
  TFlowNode* d = Node({3200, 0, 3300, 100});
  TFlowGroup* other = Group({c, d});
  empty->SetGroup(other);
  EXPECT_EQ(group->Members().IndexOf(empty), -1);
  EXPECT_EQ(other->Members().IndexOf(empty), 2);
  TFlowGroup* outer = Group({other, group});
  EXPECT_EQ(other->Group(), outer);
  outer->SetGroup(other);
  outer->SetGroup(outer);
  other->Members().Add(outer);
  outer->Members().Add(outer);
  EXPECT_EQ(outer->Group(), nullptr);
  EXPECT_EQ(other->Members().IndexOf(outer), -1);
  EXPECT_EQ(outer->Members().GetCount(), 2);
  EXPECT_EQ(outer->GetBoundsRect(), (TRect{100, 0, 3300, 1600}));
  c->SetTop(-500);  // up the chain: the inner frame, then the outer
  EXPECT_EQ(other->GetBoundsRect().Top, -500);
  EXPECT_EQ(outer->GetBoundsRect().Top, -500);

  // Taking a from its group of two leaves a group of one: it ungroups b and goes, and so
  // does the outer group it leaves with one member.
  a->SetGroup(other);
  EXPECT_FALSE(InChart(group));
  EXPECT_FALSE(InChart(outer));
  EXPECT_EQ(b->Group(), nullptr);
  EXPECT_EQ(other->Group(), nullptr);
  EXPECT_EQ(other->Members().GetCount(), 4);
  EXPECT_EQ(a->Group(), other);

  // Moving an item from an inner group to the group around it: the inner group, left
  // with one member, goes; the outer one keeps the item and the other member.
  TFlowNode* w = Node({0, 0, 10, 10});
  TFlowNode* y = Node({20, 0, 30, 10});
  TFlowGroup* inner = Group({c, w});
  TFlowGroup* around = Group({inner, y});
  c->SetGroup(around);
  EXPECT_FALSE(InChart(inner));
  EXPECT_EQ(w->Group(), nullptr);
  EXPECT_EQ(c->Group(), around);
  EXPECT_EQ(around->Members().GetCount(), 2);
  EXPECT_EQ(around->Members().IndexOf(y), 0);
}

TEST_F(FlowGroups, UngroupingDeletionAndTheUpdateBracket) {
  TFlowNode* a = Node({0, 0, 100, 100});
  TFlowNode* b = Node({200, 0, 300, 100});
  TFlowNode* c = Node({400, 0, 500, 100});
  TFlowGroup* group = Group({a, b, c});
  chart->Items().Remove(c, true);  // a member freed leaves its group
  EXPECT_EQ(group->Members().GetCount(), 2);
  EXPECT_EQ(group->GetBoundsRect(), (TRect{0, 0, 300, 100}));

  // Inside a bracket the group outlives its members, and goes when the bracket closes.
  group->BeginUpdate();
  a->SetGroup(nullptr);
  b->SetGroup(nullptr);
  EXPECT_TRUE(InChart(group));
  EXPECT_EQ(group->Members().GetCount(), 0);
  group->EndUpdate();
  EXPECT_FALSE(InChart(group));
  EXPECT_TRUE(InChart(a) && InChart(b));

  // Deleting a group deletes its members, nested groups with theirs.
  TFlowNode* d = Node({0, 0, 10, 10});
  TFlowGroup* inner = Group({a, b});
  TFlowGroup* outer = Group({inner, d});
  TFlowNode* kept = Node({50, 50, 60, 60});
  outer->Delete();
  EXPECT_EQ(Order(), std::vector<TFlowItem*>{kept});

  // A group outside the chart frees nothing when deleted but lets its members go.
  TFlowNode loose(chart.get(), ntRectangle, {0, 0, 10, 10});
  {
    TFlowGroup free(chart.get());
    free.Members().Add(&loose);
    free.Members().Add(kept);
    EXPECT_EQ(loose.Group(), &free);
  }
  EXPECT_EQ(loose.Group(), nullptr);
  EXPECT_EQ(kept->Group(), nullptr);
}

// A shape that counts how often anything reads its bounds.
class TCountedShape : public TFlowShape {
 public:
  TCountedShape(TFlowChart* chart, TRect bounds, long& reads)
      : TFlowShape(chart, ntRectangle, bounds), m_reads(reads) {}
  TRect GetBoundsRect() const override {
    ++m_reads;
    return TFlowShape::GetBoundsRect();
  }

 private:
  long& m_reads;
};

// Clearing the chart takes a big group apart once, not refitting its frame after every
// member (which made closing a drawing quadratic); nested groups and a member list in the
// reverse of the chart's order included. The work is counted in reads of the bounds.
TEST_F(FlowGroups, ClearingTheChartReadsEachMembersBoundsAFewTimesOnly) {
  constexpr int kMembers = 600;
  long reads = 0;
  std::vector<TFlowItem*> members;
  for (int i = 0; i < kMembers; ++i) {
    auto* node = new TCountedShape(chart.get(), {i * 10, 0, i * 10 + 5, 5}, reads);
    node->UpdatePolygon();
    chart->Items().Add(node);
    members.push_back(node);
  }
  const std::vector<TFlowItem*> half(members.rbegin(), members.rbegin() + kMembers / 2);
  TFlowGroup* inner = Group(half);
  std::vector<TFlowItem*> rest(members.begin(), members.begin() + kMembers / 2);
  rest.push_back(inner);
  TFlowGroup* outer = Group(rest);
  EXPECT_EQ(outer->GetBoundsRect(), (TRect{0, 0, (kMembers - 1) * 10 + 5, 5}));
  reads = 0;
  chart->Items().Clear();
  EXPECT_EQ(chart->Items().GetCount(), 0);
  EXPECT_LT(reads, 4 * kMembers);
}

// A shape that counts the chart's notices that it left and its own end.
class TWatchedShape : public TFlowShape {
 public:
  struct TCounts {
    int removed = 0;
    int freed = 0;
  };
  TWatchedShape(TFlowChart* chart, TRect bounds, TCounts& counts)
      : TFlowShape(chart, ntRectangle, bounds), m_counts(counts) {}
  ~TWatchedShape() override { ++m_counts.freed; }
  void OnRemoved() override { ++m_counts.removed; }

 private:
  TCounts& m_counts;
};

// A chart that goes frees its items without taking each out of its lists and reporting it
// first (that bookkeeping cost a big chart's close more than the frees): connectors, groups
// stacked above and below their members and a selection all go, each item once.
TEST_F(FlowGroups, AChartsEndFreesEveryItemWithoutAReportEach) {
  constexpr int kShapes = 8;
  TWatchedShape::TCounts counts;
  std::vector<TFlowItem*> shapes;
  for (int i = 0; i < kShapes; ++i) {
    auto* shape = new TWatchedShape(chart.get(), {i * 1000, 0, i * 1000 + 500, 500}, counts);
    shape->UpdatePolygon();
    chart->Items().Add(shape);
    if (!shapes.empty())
      chart->Items().Add(
          new TFlowLink(chart.get(), ltLine, static_cast<TFlowNode*>(shapes.back()), hfRight, shape, hfLeft, false));
    shapes.push_back(shape);
  }
  Group({shapes[0], shapes[1]});
  TFlowGroup* below = Group({shapes[4], shapes[5], shapes[6]});
  below->SetZOrder(0);
  ASSERT_EQ(chart->Items().GetItem(0), below);
  Group({Group({shapes[2], shapes[3]}), shapes[7]});
  shapes[3]->SetSelected(true);
  chart->Selection().Add(below);
  chart.reset();
  EXPECT_EQ(counts.freed, kShapes);
  EXPECT_EQ(counts.removed, 0);
}

// A clear the user can undo still tells of every item that goes.
TEST_F(FlowGroups, AClearReportsEveryItem) {
  TWatchedShape::TCounts counts;
  for (int i = 0; i < 3; ++i)
    chart->Items().Add(new TWatchedShape(chart.get(), {i * 1000, 0, i * 1000 + 500, 500}, counts));
  int reported = 0;
  chart->OnItemRemoved = [&](TFlowChart*, TFlowItem*) { ++reported; };
  chart->Clear();
  EXPECT_EQ(counts.removed, 3);
  EXPECT_EQ(reported, 3);
  EXPECT_EQ(counts.freed, 3);
}

TEST_F(FlowGroups, MovesAndSizesReachTheMembers) {
  TFlowNode* a = Node({100, 100, 500, 400});
  TFlowNode* b = Node({1000, 800, 1400, 1000});
  auto* link = new TFlowLink(chart.get(), ltLine, TRect{100, 1200, 300, 1400}, false);
  chart->Items().Add(link);
  TFlowGroup* group = Group({a, b, link});
  group->Offset(200, 300, false);  // each member once, the frame after them
  EXPECT_EQ(a->GetBoundsRect(), (TRect{300, 400, 700, 700}));
  EXPECT_EQ(link->BeginPoint(), (TPoint{300, 1500}));
  EXPECT_EQ(group->GetBoundsRect().Left, 300);
  // The frame's setters carry the members along.
  group->SetLeft(1000);
  group->SetTop(0);
  EXPECT_EQ(a->GetBoundsRect(), (TRect{1000, 0, 1400, 300}));
  EXPECT_EQ(b->GetBoundsRect(), (TRect{1900, 700, 2300, 900}));
  EXPECT_EQ(group->GetBoundsRect().Left, 1000);
  EXPECT_EQ(group->GetBoundsRect().Top, 0);
  // Sizes scale the members from the diagram's origin; free connector ends too.
  const int width = group->GetWidth();
  group->SetWidth(width * 2);
  EXPECT_EQ(a->GetBoundsRect(), (TRect{2000, 0, 2800, 300}));
  EXPECT_EQ(b->GetLeft(), 3800);
  EXPECT_EQ(link->BeginPoint(), (TPoint{2000, 1100}));
  EXPECT_EQ(group->GetBoundsRect().Left, 2000);
  group->SetHeight(group->GetHeight());
  EXPECT_EQ(a->GetHeight(), 300);

  // A frame of no extent has no ratio: resizing it sets its own size only.
  TFlowNode* p = Node({700, 700, 700, 700});
  TFlowNode* q = Node({900, 900, 900, 900});
  TFlowGroup* flat = Group({p, q});
  ASSERT_EQ(flat->GetWidth(), 0);
  flat->SetWidth(500);
  flat->SetHeight(300);
  EXPECT_EQ(flat->GetWidth(), 500);
  EXPECT_EQ(flat->GetHeight(), 300);
  EXPECT_EQ(p->GetBoundsRect(), (TRect{700, 700, 700, 700}));
  EXPECT_EQ(q->GetLeft(), 900);
}

TEST_F(FlowGroups, FormatsTurnsAndTypesPassToMembers) {
  TFlowNode* node = Node({0, 0, 1000, 500});
  auto* link = new TFlowLink(chart.get(), ltLine, TRect{0, 600, 1000, 600}, true);
  chart->Items().Add(link);
  TFlowGroup* group = Group({node, link});
  group->SetType(ntEllipse);
  EXPECT_EQ(node->Type(), ntEllipse);
  EXPECT_EQ(group->Type(), ntRectangle);
  group->SetTextAngle(ta90);
  EXPECT_EQ(node->TextAngle(), ta90);
  ASSERT_NE(link->GetTextNode(), nullptr);
  EXPECT_EQ(link->GetTextNode()->TextAngle(), ta90);
  group->SetShapeAngle(180);
  EXPECT_EQ(node->ShapeAngle(), 180);
  group->GetPen().SetColor(vcl::clRed);
  group->GetPen().SetWidth(45);
  EXPECT_EQ(node->GetPen().Color(), vcl::clRed);
  EXPECT_EQ(link->Pen().Width(), 45);
  group->GetBackground().SetColor(0x112233);
  group->GetBackground().Brush().SetStyle(vcl::bsCross);
  EXPECT_EQ(node->GetBackground().Color(), 0x112233);
  EXPECT_EQ(node->GetBackground().Brush().Style(), vcl::bsCross);
  group->GetBackground().SetTransparent(true);
  EXPECT_TRUE(node->GetBackground().GetTransparent());
  // A quarter turn exchanges the node's extents; the frame follows.
  group->RotateShape(false);
  EXPECT_EQ(node->GetBoundsRect(), (TRect{250, -250, 750, 750}));
  EXPECT_EQ(group->GetBoundsRect().Top, -250);
  EXPECT_EQ(group->GetNearestSite({5, 5}), (TPoint{INT_MAX, INT_MAX}));
  EXPECT_FALSE(group->CanLink());
}

TEST_F(FlowGroups, TextAttributesReachEveryMemberAndReadBackTheCommonValue) {
  TFlowNode* a = Node({0, 0, 1000, 500});
  TFlowNode* b = Node({0, 600, 1000, 1100});
  a->SetText("One");
  b->SetText("Two");
  auto* link = new TFlowLink(chart.get(), ltLine, TRect{0, 1200, 1000, 1200}, true);
  chart->Items().Add(link);
  TFlowGroup* group = Group({a, b, link});
  TFlowAttributes& g = group->GetAttributes();
  ASSERT_NE(&g, &a->GetAttributes());
  g.SetHorizontalAlign(haCenter);
  g.SetVerticalAlign(vaBottom);
  g.SetNumbering(ns2Bullet);
  g.SetSpaceBefore(120);
  g.SetSpaceAfter(60);
  g.SetLineSpacing(ls2Double);
  g.SetRightIndent(200);
  g.SetLeftIndent(300);
  g.SetFirstIndent(100);
  for (TFlowNode* node : {a, b}) {
    TFlowAttributes& m = node->GetAttributes();
    EXPECT_EQ(m.GetHorizontalAlign(), haCenter);
    EXPECT_EQ(m.GetVerticalAlign(), vaBottom);
    EXPECT_EQ(m.GetNumbering(), ns2Bullet);
    EXPECT_EQ(m.GetLineSpacing(), ls2Double);
    EXPECT_EQ(m.GetSpaceBefore(), 120);
  }
  // Agreement reads the value; the connector after the first member is skipped.
  EXPECT_EQ(g.GetHorizontalAlign(), haCenter);
  EXPECT_EQ(g.GetVerticalAlign(), vaBottom);
  EXPECT_EQ(g.GetNumbering(), ns2Bullet);
  EXPECT_EQ(g.GetSpaceBefore(), 120);
  EXPECT_EQ(g.GetSpaceAfter(), 60);
  EXPECT_EQ(g.GetLineSpacing(), ls2Double);
  EXPECT_EQ(g.GetRightIndent(), 200);
  EXPECT_EQ(g.GetLeftIndent(), 300);
  EXPECT_EQ(g.GetFirstIndent(), 100);
  // One member differing makes each property indeterminate on its own.
  b->GetAttributes().SetHorizontalAlign(haLeft);
  b->GetAttributes().SetSpaceAfter(0);
  b->GetAttributes().SetLineSpacing(ls2Single);
  b->GetAttributes().SetNumbering(ns2None);
  b->GetAttributes().SetVerticalAlign(vaTop);
  EXPECT_EQ(g.GetHorizontalAlign(), haIndeterminate);
  EXPECT_EQ(g.GetSpaceAfter(), TFlowGroupAttributes::kIndeterminateMeasure);
  EXPECT_EQ(g.GetLineSpacing(), ls2Indeterminate);
  EXPECT_EQ(g.GetNumbering(), ns2Indeterminate);
  EXPECT_EQ(g.GetVerticalAlign(), vaIndeterminate);
  EXPECT_EQ(g.GetSpaceBefore(), 120);
  // The group's font reaches every member.
  vcl::TFont font;
  font.SetName(u"Verdana");
  font.SetSize(14);
  g.SetFont(font);
  EXPECT_EQ(a->GetAttributes().GetFont().Name(), u"Verdana");
  EXPECT_EQ(b->GetAttributes().GetFont().Size(), 14);
}

TEST_F(FlowGroups, GroupAttributesWithoutNodesToAskAreIndeterminate) {
  // A connector first, and attributes of a node that is no group.
  auto* link = new TFlowLink(chart.get(), ltLine, TRect{0, 0, 1000, 0}, true);
  chart->Items().Add(link);
  TFlowNode* node = Node({0, 600, 1000, 1100});
  TFlowGroup* group = Group({link, node});
  EXPECT_EQ(group->GetAttributes().GetHorizontalAlign(), haIndeterminate);
  EXPECT_EQ(group->GetAttributes().GetLeftIndent(), TFlowGroupAttributes::kIndeterminateMeasure);
  TFlowGroupAttributes loose(node);
  loose.SetLineSpacing(ls2Double);  // no group: nothing happens
  EXPECT_EQ(node->GetAttributes().GetLineSpacing(), ls2Single);
  EXPECT_EQ(loose.GetLineSpacing(), ls2Indeterminate);
  EXPECT_EQ(loose.GetRightIndent(), TFlowGroupAttributes::kIndeterminateMeasure);
  // SetAttributes copies into the group's own attributes, as a node's does.
  TFlowNode* other = Node({0, 2000, 1000, 2500});
  other->GetAttributes().SetVerticalAlign(vaMiddle);
  group->SetAttributes(other->GetAttributes());
  EXPECT_EQ(group->VerticalAlign(), vaMiddle);
}

TEST_F(FlowGroups, MembersStayJustBelowTheirGroup) {
  // Outside a chart's list the numbers are as computed: members 5 and 9 give the group 4
  // and both members 3.
  TFlowNode m1(chart.get(), ntRectangle, {0, 0, 10, 10});
  TFlowNode m2(chart.get(), ntRectangle, {0, 0, 10, 10});
  {
    TFlowGroup loose(chart.get());
    loose.Members().Add(&m1);
    loose.Members().Add(&m2);
    m1.SetZOrder(5);
    m2.SetZOrder(9);
    loose.SendBackward();
    EXPECT_EQ(loose.ZOrder(), 4);
    EXPECT_EQ(m1.ZOrder(), 3);
    EXPECT_EQ(m2.ZOrder(), 3);
  }
  // In the chart the list is renumbered after every step; the members still end up
  // directly below the group, in their order, whatever lay between.
  TFlowNode* a = Node({0, 0, 10, 10});
  TFlowNode* x = Node({0, 0, 10, 10});
  TFlowNode* b = Node({0, 0, 10, 10});
  TFlowGroup* g = Group({a, b});
  TFlowNode* y = Node({0, 0, 10, 10});
  using L = std::vector<TFlowItem*>;
  g->SendToBack();
  EXPECT_EQ(Order(), (L{a, b, g, x, y}));
  g->BringToFront();
  EXPECT_EQ(Order(), (L{x, y, a, b, g}));
  g->SendBackward();
  EXPECT_EQ(Order(), (L{x, a, b, g, y}));
  g->BringForward();
  EXPECT_EQ(Order(), (L{x, y, a, b, g}));
}

TEST_F(FlowGroups, HitsSelectionAndTracking) {
  chart->SetBounds(0, 0, 800, 600);
  TFlowNode* a = Node({1000, 1000, 2000, 2000});
  TFlowNode* b = Node({3000, 1000, 4000, 2000});
  TFlowGroup* group = Group({a, b});
  EXPECT_EQ(group->HitTest({1200, 1300}), 1);  // a member's body
  EXPECT_EQ(group->HitTest({2500, 1200}), 0);  // between them
  EXPECT_EQ(group->HitTest({2500, 1500}), 2);  // the frame's centre handle
  EXPECT_EQ(chart->Items().GetItemAtPoint({1200, 1300}, ifVisible), group);
  EXPECT_EQ(group->HandleTest({1200, 1300}), hfMiddle);
  EXPECT_EQ(group->HandleTest({2500, 1500}), hfDeadCenter);  // the frame's own handle
  group->Moveable = false;
  EXPECT_EQ(group->HandleTest({1200, 1300}), hfHit);
  group->Moveable = true;

  // Selecting a member deselects the group, which lets clicks through until none of its
  // members is selected.
  chart->SetSelected(group);
  chart->Selection().Add(a);
  EXPECT_FALSE(group->GetSelected());
  EXPECT_FALSE(group->WholeGroupHit());
  EXPECT_EQ(group->HitTest({1200, 1300}), 0);
  EXPECT_EQ(chart->Items().GetItemAtPoint({1200, 1300}, ifVisible), a);
  chart->Selection().Add(b);
  chart->Selection().Remove(a, false);
  EXPECT_FALSE(group->WholeGroupHit());
  chart->Selection().Remove(b, false);
  EXPECT_TRUE(group->WholeGroupHit());
  TFlowNode* c = Node({5000, 1000, 6000, 2000});
  group->Members().Add(c);
  chart->Selection().Add(c);
  EXPECT_FALSE(group->WholeGroupHit());
  delete c;  // a selected member destroyed gives the clicks back
  EXPECT_TRUE(group->WholeGroupHit());
  EXPECT_EQ(group->GetBoundsRect().Right, 4000);

  // Only moves by default; each flag frees its direction of sizing.
  const THandleFlag handles[] = {hfNone, hfMiddle, hfDeadCenter, hfTop, hfLeft, hfTopLeft};
  const bool none[] = {true, true, true, false, false, false};
  const bool acrossOnly[] = {true, true, true, false, true, false};
  const bool downOnly[] = {true, true, true, true, false, false};
  for (int i = 0; i < 6; ++i) {
    group->SizeableX = group->SizeableY = false;
    EXPECT_EQ(group->CanTrack(handles[i]), none[i]) << i;
    group->SizeableX = true;
    EXPECT_EQ(group->CanTrack(handles[i]), acrossOnly[i]) << i;
    group->SizeableX = false, group->SizeableY = true;
    EXPECT_EQ(group->CanTrack(handles[i]), downOnly[i]) << i;
    group->SizeableX = true;
    EXPECT_TRUE(group->CanTrack(handles[i])) << i;
  }
  // A drag moves the frame and every member with it.
  group->Track(hfMiddle, {1500, 1500}, tmBegin, false);
  group->Track(hfMiddle, {1600, 1700}, tmMove, false);
  group->Track(hfMiddle, {1600, 1700}, tmEnd, false);
  EXPECT_EQ(a->GetBoundsRect(), (TRect{1100, 1200, 2100, 2200}));
  EXPECT_EQ(b->GetLeft(), 3100);
  EXPECT_EQ(group->GetBoundsRect(), (TRect{1100, 1200, 4100, 2200}));
}

TEST_F(FlowGroups, TheGroupElementRoundTripsAndPastes) {
  TFlowNode* a = Node({100, 100, 500, 400});
  TFlowNode* b = Node({1000, 800, 1400, 1000});
  TFlowGroup* group = Group({b, a});
  group->ID = u"Team A";
  group->GetBackground().SetColor(0x0000FF);
  a->GetBackground().SetColor(0x00FF00);  // a member's own fill after the group's
  // The group comes before its members in the list: they are still written first.
  group->SendToBack();
  const std::string text = Save();
  TDiagramElement root;
  ASSERT_TRUE(ParseDiagramXml(text, root));
  ASSERT_EQ(root.Children.size(), 3u);
  EXPECT_EQ(root.Children[2]->Name, "Group");
  const TDiagramElement* nodes = root.Children[2]->Child("Nodes");
  ASSERT_NE(nodes, nullptr);
  ASSERT_EQ(nodes->Children.size(), 2u);
  EXPECT_EQ(nodes->Children[0]->GetInt("NodeID", 0), b->UniqueID());
  ASSERT_NE(root.Children[2]->Child("GroupBackground"), nullptr);
  EXPECT_EQ(root.Children[2]->Child("GroupBackground")->GetInt("Color", 0), 0x0000FF);

  TFlowChart other(nullptr);
  ASSERT_TRUE(other.Items().LoadFromXml(text, false));
  ASSERT_EQ(other.Items().GetCount(), 3);
  TFlowGroup* group2 = nullptr;
  for (int i = 0; i < 3; ++i)
    if (other.Items().GetItem(i)->IsGroup()) group2 = static_cast<TFlowGroup*>(other.Items().GetItem(i));
  ASSERT_NE(group2, nullptr);
  ASSERT_EQ(group2->Members().GetCount(), 2);
  auto* a2 = static_cast<TFlowNode*>(group2->Members().GetItem(1));
  EXPECT_EQ(a2->UniqueID(), a->UniqueID());
  EXPECT_EQ(a2->Group(), group2);
  EXPECT_EQ(group2->GetBoundsRect(), group->GetBoundsRect());
  EXPECT_EQ(group2->GetBackground().Color(), 0x0000FF);
  EXPECT_EQ(a2->GetBackground().Color(), 0x00FF00);  // the load kept the member's own fill
  EXPECT_EQ(group2->ID, u"Team A");
  std::string again;
  other.Items().SaveToXml(again, true);
  EXPECT_EQ(again.substr(again.find("<Shape")), text.substr(text.find("<Shape")));  // the counter moved on

  // A pasted group: members moved once by the offset, the frame after them, and only
  // the group selected.
  other.SetPasting(true, true);
  ASSERT_TRUE(other.Items().LoadFromXml(text, true));
  other.SetPasting(false, false);
  ASSERT_EQ(other.Items().GetCount(), 6);
  ASSERT_EQ(other.Selection().GetCount(), 1);
  auto* pasted = dynamic_cast<TFlowGroup*>(other.Selection().GetItem(0));
  ASSERT_NE(pasted, nullptr);
  const TRect frame = group->GetBoundsRect();
  EXPECT_EQ(pasted->GetBoundsRect(), (TRect{frame.Left + 180, frame.Top + 180, frame.Right + 180, frame.Bottom + 180}));
  EXPECT_NE(pasted->Members().GetItem(0)->UniqueID(), b->UniqueID());
}

// Crafted files: two groups listing the same item, a group of one, members that are
// missing or the group itself. Nothing read is taken over or freed while the load runs.
TEST_F(FlowGroups, CraftedGroupsLoadWithoutLosingWhatWasRead) {
  const std::string text =
      "<Diagram>"
      "<Shape PageID='1' Left='0' Top='0' Width='100' Height='100'/>"
      "<Shape PageID='2' Left='200' Top='0' Width='100' Height='100'/>"
      "<Shape PageID='3' Left='400' Top='0' Width='100' Height='100'/>"
      "<Group PageID='10'><Nodes><Node NodeID='1'/><Node NodeID='2'/><Node NodeID='2'/></Nodes></Group>"
      "<group PageID='11'><Nodes><Node NodeID='2'/><Node NodeID='3'/></Nodes></group>"
      "<Group PageID='12'><Nodes><Node NodeID='99'/><Node NodeID='12'/><Node NodeID='x'/><Node/></Nodes></Group>"
      "<Group PageID='13'><Nodes><Node NodeID='10'/><Node NodeID='11'/></Nodes></Group>"
      "</Diagram>";
  for (bool paste : {false, true}) {
    ASSERT_TRUE(chart->Items().LoadFromXml(text, paste));
    const int base = chart->Items().GetCount() - 7;
    const auto at = [&](int i) { return chart->Items().GetItem(base + i); };
    auto* first = static_cast<TFlowGroup*>(at(3));
    auto* second = static_cast<TFlowGroup*>(at(4));
    auto* empty = static_cast<TFlowGroup*>(at(5));
    auto* outer = static_cast<TFlowGroup*>(at(6));
    ASSERT_TRUE(first->IsGroup() && second->IsGroup() && empty->IsGroup() && outer->IsGroup());
    EXPECT_EQ(first->Members().GetCount(), 2);
    EXPECT_EQ(at(1)->Group(), first);  // kept by the group that took it first
    EXPECT_EQ(second->Members().GetCount(), 1);
    EXPECT_EQ(at(2)->Group(), second);
    EXPECT_EQ(empty->Members().GetCount(), 0);
    EXPECT_EQ(outer->Members().GetCount(), 2);
    EXPECT_EQ(second->Group(), outer);
    EXPECT_EQ(second->GetBoundsRect().Left, at(2)->GetBoundsRect().Left);
  }
  std::string saved;
  chart->Items().SaveToXml(saved, false);
  TDiagramElement root;
  ASSERT_TRUE(ParseDiagramXml(saved, root));
  for (const auto& element : root.Children) {  // also for the default fill of the empty group
    if (element->Name == "Group") {
      EXPECT_NE(element->Child("GroupBackground"), nullptr);
    }
  }
  TFlowChart other(nullptr);
  ASSERT_TRUE(other.Items().LoadFromXml(saved, false));
  EXPECT_EQ(other.Items().GetCount(), 14);
  chart->Items().Clear();  // groups of one and empty groups go with the rest
  EXPECT_EQ(chart->Items().GetCount(), 0);
}

TEST_F(FlowGroups, NestingFromAFileStaysBounded) {
  std::string text = "<Diagram><Shape PageID='1' Left='0' Top='0' Width='100' Height='100'/>";
  for (int id = 2; id <= 70; ++id) {
    text += "<Group PageID='";
    text += std::to_string(id);
    text += "'><Nodes><Node NodeID='";
    text += std::to_string(id - 1);
    text += "'/></Nodes></Group>";
  }
  text += "</Diagram>";
  ASSERT_TRUE(chart->Items().LoadFromXml(text, false));
  ASSERT_EQ(chart->Items().GetCount(), 70);
  const auto group = [&](int id) { return static_cast<TFlowGroup*>(chart->Items().GetItem(id - 1)); };
  EXPECT_EQ(group(65)->Members().GetCount(), 1);  // 64 groups deep
  EXPECT_EQ(group(66)->Members().GetCount(), 0);
  EXPECT_EQ(group(67)->Members().GetCount(), 1);
  // A move of the innermost item reaches every frame around it.
  static_cast<TFlowNode*>(chart->Items().GetItem(0))->SetLeft(500);
  EXPECT_EQ(group(65)->GetBoundsRect().Left, 500);
  std::string saved;
  chart->Items().SaveToXml(saved, false);
  TFlowChart other(nullptr);
  ASSERT_TRUE(other.Items().LoadFromXml(saved, false));
  EXPECT_EQ(static_cast<TFlowGroup*>(other.Items().GetItem(64))->Members().GetCount(), 1);
}

}  // namespace
