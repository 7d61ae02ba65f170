// The tree layout: measuring and placing in every direction, outline rows, connector
// sites and marks, cycles and shared children, and the drop feedback it paints.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "lv/diagram/TreeLayout.h"
#include "lv/diagram/tests/LayoutFixture.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/vcl/Graphics.h"

using lvlayout_test::LayoutFixture;

namespace {

// Lays out small charts with a tree layout and compares node positions, connector sites and marks
// with worked-out numbers, then checks random trees against geometric rules instead. The base
// fixture holds one layout, one root and two parallel lists: the child at an index hangs from the
// connector at the same index. Typically a test fills the chart, sets the root and options and
// calls Run, which moves nodes and rewrites connectors in place for the assertions to read. The
// derived fixture paints drop feedback over a finished layout into a recording surface and
// inspects the commands. Expected coordinates rest on margins and level spacing of 720 and sibling
// gaps of 360.
class TreeLayouts : public LayoutFixture {
 protected:
  // A root of 1000 x 500 with children of 800 x 400, 1200 x 600 and 800 x 400.
  void ThreeChildren() {
    // The root starts far from the margins, so finding it at the expected corner shows that the
    // layout moved it.
    root = Node(1000, 500, 9000, 9000);
    for (TPoint size : {TPoint{800, 400}, TPoint{1200, 600}, TPoint{800, 400}}) {
      // Appends to both lists, so a test that calls this twice has to empty them first or index 0
      // still means the earlier child.
      children.push_back(Node(size.X, size.Y));
      links.push_back(Link(root, children.back()));
    }
    layout.RootNode = root;
  }
  // RootNode must be set before this call, since a layout without a root leaves the chart as it
  // is.
  void Run(ELayoutDirection direction) {
    layout.LayoutDirection = direction;
    layout.Layout(chart.get());
  }
  TTreeLayout layout{nullptr};
  TFlowNode* root = nullptr;
  std::vector<TFlowNode*> children;
  std::vector<TFlowLink*> links;
};

// The numbers follow from the sizes. For ldHeadLeft the block is 400 + 600 + 400 + 2 * 360 = 2120
// high, so the root's top is 720 + (2120 - 500) / 2 = 1530 and the children's left is 720 + 1000 +
// 720 = 2440. For ldCenterLeftRight the left block holds two children, 1160 high, which puts the
// root's top at 720 + 330 = 1050.
TEST_F(TreeLayouts, PlacesThreeChildrenInEveryDirection) {
  struct TCase {
    ELayoutDirection direction;
    TPoint root;
    std::vector<TPoint> children;
    // One pair when the children share the same sites, otherwise one pair per child.
    std::vector<std::pair<THandleFlag, THandleFlag>> sites;
  } cases[] = {
      // A block 2120 high centred on the root, LevelSpacing beyond its right edge.
      {ldHeadLeft, {720, 1530}, {{2440, 720}, {2440, 1480}, {2440, 2440}}, {{hfRight, hfLeft}}},
      // Right-aligned against the root.
      {ldHeadRight, {2640, 1530}, {{1120, 720}, {720, 1480}, {1120, 2440}}, {{hfLeft, hfRight}}},
      {ldTopToBottom, {1980, 720}, {{720, 1940}, {1880, 1940}, {3440, 1940}}, {{hfBottom, hfTop}}},
      // Bottom-aligned above the root.
      {ldBottomToTop, {1980, 2040}, {{720, 920}, {1880, 720}, {3440, 920}}, {{hfTop, hfBottom}}},
      // The first and third child go left (head), the second right.
      {ldCenterLeftRight,
       {2240, 1050},
       {{720, 720}, {3960, 1000}, {720, 1480}},
       {{hfLeft, hfRight}, {hfRight, hfLeft}, {hfLeft, hfRight}}},
      {ldCenterTopBottom,
       {1200, 1840},
       {{720, 720}, {1100, 3060}, {1880, 720}},
       {{hfTop, hfBottom}, {hfBottom, hfTop}, {hfTop, hfBottom}}},
      {ldOutline, {720, 720}, {{1580, 1580}, {1580, 2340}, {1580, 3300}}, {{hfBottom, hfLeft}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.direction));
    chart->Items().Clear();
    children.clear();
    links.clear();
    ThreeChildren();
    // With outline rows on, children of a top-to-bottom tree can count as outline rows; this case
    // wants the plain row.
    layout.OutlineEnabled = c.direction != ldTopToBottom;  // no effect elsewhere
    Run(c.direction);
    EXPECT_EQ(TopLeft(root), c.root);
    EXPECT_EQ(root->GetWidth(), 1000);
    for (size_t i = 0; i < children.size(); ++i) {
      EXPECT_EQ(TopLeft(children[i]), c.children[i]) << i;
      const auto& sites = c.sites[c.sites.size() == 1 ? 0 : i];
      EXPECT_EQ(links[i]->BeginSite(), sites.first) << i;
      EXPECT_EQ(links[i]->EndSite(), sites.second) << i;
      EXPECT_EQ(links[i]->Type(), ltOrthogonal);
    }
  }
  // CalcArea gives the extent of the tree without margins: widest child, root and one level
  // spacing across, the block of children down. It is passed the direction explicitly, because the
  // layout itself was last run as ldOutline.
  int width = 0, height = 0;
  layout.CalcArea(root, width, height, ldHeadLeft);
  EXPECT_EQ(width, 1200 + 1000 + 720);
  EXPECT_EQ(height, 2120);
}

// In the first case a's outline is 400 + 360 + 600 = 1360 wide, because a1 is indented by half of
// a's width plus 360. That puts b at 720 + 1360 + 360 = 2440 and centres the root over a row of
// 2520, at 720 + 760 = 1480. In the second case b starts below a1, at 2340 + 300 + 360 = 3000.
TEST_F(TreeLayouts, OutlineRowsStartAtTheirLevel) {
  struct TCase {
    int startLevel;
    TPoint root, a, a1, b;
    THandleFlag rootToAEnd;
  } cases[] = {
      // The root's children stand in a row; each lists its subtree as an outline.
      {1, {1480, 720}, {720, 1940}, {1480, 2700}, {2440, 1940}, hfTop},
      // The whole tree is an outline, the root included.
      {0, {720, 720}, {1580, 1580}, {2340, 2340}, {1580, 3000}, hfLeft},
  };
  for (const TCase& c : cases) {
    chart->Items().Clear();
    TFlowNode* r = Node(1000, 500);
    TFlowNode* a = Node(800, 400);
    TFlowNode* a1 = Node(600, 300);
    TFlowNode* b = Node(800, 400);
    TFlowLink* ra = Link(r, a);
    TFlowLink* aa1 = Link(a, a1);
    Link(r, b);
    // The layout outlives each case, so its root has to be pointed at the new node before the next
    // run.
    layout.RootNode = r;
    layout.OutlineStartLevel = c.startLevel;
    Run(ldTopToBottom);
    EXPECT_EQ(TopLeft(r), c.root) << c.startLevel;
    EXPECT_EQ(TopLeft(a), c.a) << c.startLevel;
    EXPECT_EQ(TopLeft(a1), c.a1) << c.startLevel;
    EXPECT_EQ(TopLeft(b), c.b) << c.startLevel;
    EXPECT_EQ(ra->BeginSite(), hfBottom);
    EXPECT_EQ(ra->EndSite(), c.rootToAEnd);
    EXPECT_EQ(aa1->EndSite(), hfLeft);
    // Holds for both start levels, even though in the first case the connector enters a from the
    // top: being an outline row counts for more than the entry site.
    EXPECT_EQ(layout.GetNodePosition(a, nullptr), TTreeLayout::edOutline);
  }
}

// With lgTail the left side is empty, so the root sits at the margin and the child at 720 + 1000 +
// 720 = 2440. Without a hint the layout picks the head side and writes that choice into the child,
// which pushes the root to 720 + 800 + 720 = 2240. The lower child is centred on the root: 720 +
// (500 - 400) / 2 = 770.
TEST_F(TreeLayouts, ALoneChildOfACentreRootGoesToItsSide) {
  for (EGroupingHint hint : {lgTail, lgUnspecified}) {
    chart->Items().Clear();
    root = Node(1000, 500);
    TFlowNode* child = Node(800, 400);
    TFlowLink* link = Link(root, child);
    child->LayoutGroupingHint = hint;
    layout.RootNode = root;
    Run(ldCenterLeftRight);
    if (hint == lgTail) {
      EXPECT_EQ(TopLeft(root), (TPoint{720, 720}));
      EXPECT_EQ(TopLeft(child), (TPoint{2440, 770}));
      EXPECT_EQ(link->BeginSite(), hfRight);
      EXPECT_EQ(layout.GetNodePosition(root, child), TTreeLayout::edRight);
    } else {
      EXPECT_EQ(child->LayoutGroupingHint, lgHead);
      EXPECT_EQ(TopLeft(root), (TPoint{2240, 720}));
      EXPECT_EQ(TopLeft(child), (TPoint{720, 770}));
      EXPECT_EQ(link->BeginSite(), hfLeft);
      EXPECT_EQ(layout.GetNodePosition(root, child), TTreeLayout::edLeft);
    }
  }
}

TEST_F(TreeLayouts, ACentreRootWithOneSideMeasuresOnlyThatSide) {
  ThreeChildren();
  // The hints are set before the run because the layout would otherwise give children without one
  // a side of its own choosing.
  for (TFlowNode* child : children) child->LayoutGroupingHint = lgHead;
  Run(ldCenterLeftRight);
  int width = 0, height = 0;
  layout.CalcArea(root, width, height, ldCenterLeftRight);
  // Both level spacings are counted although the right side holds no child: 1200 + 1000 + 1440 =
  // 3640. The root's left edge uses only the left one, 720 + 1200 + 720 = 2640, and the children
  // end at 2640 - 720 = 1920.
  EXPECT_EQ(width, 1200 + 1000 + 2 * 720);
  EXPECT_EQ(height, 2120) << "the left block, taller than the root";
  EXPECT_EQ(TopLeft(root), (TPoint{2640, 1530}));
  for (TFlowNode* child : children) EXPECT_EQ(child->GetLeft() + child->GetWidth(), 1920);
}

// The mark at a connector's start tells the state of the node it leaves: minus for an expanded
// parent, plus for a collapsed one. Connectors leaving the root get none. Each arrow starts out
// filled, so the expected values can only come from the layout overwriting it.
TEST_F(TreeLayouts, ConnectorsCarryExpandMarksAndNoEndArrows) {
  root = Node(1000, 500, 5000, 5000);
  TFlowNode* open = Node(800, 400);
  TFlowNode* leaf = Node(800, 400);
  TFlowNode* closed = Node(800, 400);
  TFlowNode* hidden = Node(800, 400, 7000, 7000);
  TFlowLink* toOpen = Link(root, open);
  TFlowLink* toLeaf = Link(open, leaf);
  TFlowLink* toClosed = Link(root, closed);
  TFlowLink* toHidden = Link(closed, hidden);
  for (TFlowLink* link : {toOpen, toLeaf, toClosed, toHidden}) {
    link->EndArrow().SetType(atFilledArrow);
    link->BeginArrow().SetType(atFilledArrow);
  }
  closed->Collapse();
  hidden->SetVisible(false);
  layout.RootNode = root;
  Run(ldTopToBottom);
  EXPECT_EQ(toOpen->BeginArrow().Type(), atNone);
  EXPECT_EQ(toClosed->BeginArrow().Type(), atNone);
  EXPECT_EQ(toLeaf->BeginArrow().Type(), atMinusCircle);
  EXPECT_FALSE(toLeaf->BeginArrow().ForceVisible());
  EXPECT_EQ(toHidden->BeginArrow().Type(), atPlusCircle);
  // The plus mark is forced visible while its child is hidden; the minus mark above is not.
  EXPECT_TRUE(toHidden->BeginArrow().ForceVisible());
  for (TFlowLink* link : {toOpen, toLeaf, toClosed, toHidden}) EXPECT_EQ(link->EndArrow().Type(), atNone);
  // The hidden child is configured but neither measured nor moved.
  EXPECT_EQ(toHidden->Type(), ltOrthogonal);
  EXPECT_EQ(toHidden->BeginSite(), hfBottom);
  EXPECT_EQ(TopLeft(hidden), (TPoint{7000, 7000}));
}

TEST_F(TreeLayouts, ARootAloneGoesToTheMarginsAndKeepsItsSize) {
  root = Node(1000, 500, 5000, 5000);
  // The only child gets hidden, so the root is measured as if alone while its connector is still
  // given type and sites.
  TFlowNode* hidden = Node(800, 400);
  TFlowLink* link = Link(root, hidden);
  hidden->SetVisible(false);
  layout.HorzMargin = 360;
  layout.RootNode = root;
  Run(ldHeadLeft);
  EXPECT_EQ(TopLeft(root), (TPoint{360, 720}));
  EXPECT_EQ(root->GetWidth(), 1000);
  EXPECT_EQ(root->GetHeight(), 500);
  EXPECT_EQ(link->Type(), ltOrthogonal);
  EXPECT_EQ(link->BeginSite(), hfRight);

  layout.RootNode = nullptr;
  // Moves the root off the margin by hand; a layout that ran despite the null root would bring it
  // back to 360.
  root->SetLeft(5000);
  layout.Layout(chart.get());
  EXPECT_EQ(root->GetLeft(), 5000) << "no root, no layout";
}

TEST_F(TreeLayouts, OnlyStraightAndRightAngleConnectors) {
  EXPECT_EQ(layout.LinkType(), ltOrthogonal);
  // An unsupported type is ignored and the previous one stays, rather than falling back to some
  // other value.
  layout.SetLinkType(ltCustom);
  EXPECT_EQ(layout.LinkType(), ltOrthogonal);
  layout.SetLinkType(ltLine);
  EXPECT_EQ(layout.LinkType(), ltLine);
  ThreeChildren();
  Run(ldHeadLeft);
  EXPECT_EQ(links[0]->Type(), ltLine);
}

// Connectors drawn by hand may close a cycle or give a node two parents.
TEST_F(TreeLayouts, ReadsTheDirectionBackFromTheSites) {
  TFlowNode* parent = Node(1000, 500);
  TFlowNode* child = Node(800, 400, 3000, 0);
  TFlowLink* link = Link(parent, child);
  using E = TTreeLayout::EDirection;
  struct TCase {
    THandleFlag begin, end;
    // For an outline row, entry from the left or top reads as edOutline, while entry from the
    // right or bottom still reads as edLeft or edUp.
    E toChild, fromChild, fromOutlineChild;
  } cases[] = {
      {hfLeft, hfRight, E::edLeft, E::edLeft, E::edLeft},
      {hfRight, hfLeft, E::edRight, E::edRight, E::edOutline},
      {hfTop, hfBottom, E::edUp, E::edUp, E::edUp},
      {hfBottom, hfTop, E::edDown, E::edDown, E::edOutline},
      {hfBottom, hfLeft, E::edOutline, E::edRight, E::edOutline},
      {hfLeft, hfLeft, E::edNone, E::edRight, E::edOutline},
  };
  for (const TCase& c : cases) {
    link->SetBeginHandle(c.begin);
    link->SetEndHandle(c.end);
    layout.LayoutDirection = ldHeadLeft;
    EXPECT_EQ(layout.GetNodePosition(parent, child), c.toChild) << c.begin << "/" << c.end;
    EXPECT_EQ(layout.GetNodePosition(child, nullptr), c.fromChild) << c.begin << "/" << c.end;
    layout.LayoutDirection = ldTopToBottom;  // the child at depth 1 is an outline row
    EXPECT_EQ(layout.GetNodePosition(child, nullptr), c.fromOutlineChild) << c.begin << "/" << c.end;
  }
  EXPECT_EQ(layout.GetNodePosition(nullptr, child), E::edNone);
  EXPECT_EQ(layout.GetNodePosition(parent, nullptr), E::edNone) << "nothing enters the parent";
  EXPECT_EQ(layout.GetParent(child), parent);
  EXPECT_EQ(layout.GetLevel(child), 1);
  EXPECT_EQ(layout.GetLink(parent, child), link);
  // The lookup follows the connector's direction, so swapping the two nodes finds nothing.
  EXPECT_EQ(layout.GetLink(child, parent), nullptr);
}

// The chart holds a to b, b back to a, b to c and a to itself. Only a, b and c in a chain count as
// the tree, so its width is 1000 + 720 + 800 + 720 + 800 = 4040.
TEST_F(TreeLayouts, CyclesAndSharedChildrenLayOutOnce) {
  TFlowNode* a = Node(1000, 500);
  TFlowNode* b = Node(800, 400);
  TFlowNode* c = Node(800, 400);
  TFlowLink* ab = Link(a, b);
  TFlowLink* ba = Link(b, a);
  Link(b, c);
  Link(a, a);
  layout.RootNode = a;
  for (ELayoutDirection d : {ldHeadLeft, ldTopToBottom, ldCenterLeftRight}) {
    Run(d);
    EXPECT_FALSE(Overlap(a, b));
    EXPECT_FALSE(Overlap(b, c));
  }
  EXPECT_EQ(ab->Type(), ltOrthogonal);
  EXPECT_EQ(ba->Type(), ltLine) << "the connector back to the root is no tree connector";
  // The parents of a lead round the cycle back to a, so the level has no natural end; the node
  // count is its upper bound.
  EXPECT_LE(layout.GetLevel(a), chart->Nodes().GetCount());
  int width = 0, height = 0;
  layout.CalcArea(a, width, height, ldHeadLeft);
  EXPECT_EQ(width, 1000 + 720 + 800 + 720 + 800);

  // A diamond: the shared child goes to the parent met first and lays out as in the tree
  // without the second connector.
  chart->Items().Clear();
  const TDiamond d = Diamond({1000, 500}, {800, 400}, {600, 300}, false);
  TFlowNode *r = d.root, *left = d.first, *right = d.second, *shared = d.shared;
  TFlowLink* second = d.secondToShared;
  layout.RootNode = r;
  Run(ldHeadLeft);
  const std::vector<TPoint> diamond{TopLeft(r), TopLeft(left), TopLeft(right), TopLeft(shared)};
  EXPECT_EQ(second->Type(), ltLine);
  chart->Items().Remove(second, true);
  // Clears the positions left by the first run, so equality afterwards means the second run
  // computed them again.
  for (TFlowNode* n : {r, left, right, shared}) n->SetLeft(0);
  Run(ldHeadLeft);
  EXPECT_EQ((std::vector<TPoint>{TopLeft(r), TopLeft(left), TopLeft(right), TopLeft(shared)}), diamond);
  EXPECT_EQ(shared->GetLeft(), left->GetLeft() + 800 + 720);
}

TEST_F(TreeLayouts, RandomTreesKeepTheirGeometryInEveryDirection) {
  // The fixed seed makes the generator produce the same sequence on each run, so a failing tree
  // can be reproduced.
  std::mt19937 random(56);
  for (ELayoutDirection d :
       {ldHeadLeft, ldHeadRight, ldCenterLeftRight, ldTopToBottom, ldBottomToTop, ldCenterTopBottom, ldOutline}) {
    for (int count : {2, 37, 200}) {
      SCOPED_TRACE(std::to_string(d) + " / " + std::to_string(count));
      chart->Items().Clear();
      const std::vector<TFlowNode*> nodes = RandomTree(random, count);
      layout.RootNode = nodes[0];
      // Gives start level 2 for 2 and 200 nodes and level 1 for 37, so outline rows begin at
      // different depths.
      layout.OutlineStartLevel = count % 3;
      Run(d);
      // Compares each pair once, which is 19900 pairs for 200 nodes, and stops at the first
      // overlap because the assertion is fatal.
      for (size_t i = 0; i < nodes.size(); ++i)
        for (size_t j = i + 1; j < nodes.size(); ++j) ASSERT_FALSE(Overlap(nodes[i], nodes[j])) << i << " " << j;
      // Each tree connector: the child on its parent's side, the level spacing away,
      // with the sites of that side. Parents come before their children.
      std::map<TFlowNode*, ELayoutDirection> placed{{nodes[0], layout.OutlineRuleApplies(nodes[0]) ? ldOutline : d}};
      // Relies on connectors coming in an order where the parent is already in the map; otherwise
      // placed.at throws.
      for (int i = 0; i < chart->Links().GetCount(); ++i) {
        auto* link = static_cast<TFlowLink*>(chart->Links().GetItem(i));
        TFlowNode* p = link->GetBeginNode();
        TFlowNode* c = link->GetEndNode();
        // The parent's direction decides the side; a centre root sides by the hints.
        ELayoutDirection side = placed.at(p);
        if (side == ldCenterLeftRight) side = c->LayoutGroupingHint == lgHead ? ldHeadRight : ldHeadLeft;
        if (side == ldCenterTopBottom) side = c->LayoutGroupingHint == lgHead ? ldBottomToTop : ldTopToBottom;
        // The child inherits the resolved side, not the centre direction, so a branch left of a
        // centre root keeps growing left. An outline row overrides that for its own children.
        placed[c] = layout.OutlineRuleApplies(c) ? ldOutline : side;
        const int pr = p->GetLeft() + p->GetWidth(), pb = p->GetTop() + p->GetHeight();
        const int cr = c->GetLeft() + c->GetWidth(), cb = c->GetTop() + c->GetHeight();
        switch (side) {
          case ldHeadLeft:
            EXPECT_EQ(c->GetLeft(), pr + 720);
            EXPECT_EQ(link->BeginSite(), hfRight);
            EXPECT_EQ(link->EndSite(), hfLeft);
            break;
          case ldHeadRight:
            EXPECT_EQ(cr + 720, p->GetLeft());
            EXPECT_EQ(link->BeginSite(), hfLeft);
            EXPECT_EQ(link->EndSite(), hfRight);
            break;
          case ldTopToBottom:
            EXPECT_EQ(c->GetTop(), pb + 720);
            EXPECT_EQ(link->BeginSite(), hfBottom);
            EXPECT_EQ(link->EndSite(), hfTop);
            break;
          case ldBottomToTop:
            EXPECT_EQ(cb + 720, p->GetTop());
            EXPECT_EQ(link->BeginSite(), hfTop);
            EXPECT_EQ(link->EndSite(), hfBottom);
            break;
          default:
            EXPECT_EQ(c->GetLeft(), p->GetLeft() + p->GetWidth() / 2 + 360);
            // Only a lower bound, because a later child stands below the whole subtrees of its
            // earlier siblings; the first one is exactly 360 below.
            EXPECT_GE(c->GetTop(), pb + 360);
            EXPECT_EQ(link->BeginSite(), hfBottom);
            EXPECT_EQ(link->EndSite(), hfLeft);
        }
        EXPECT_EQ(link->EndArrow().Type(), atNone);
      }
    }
  }
}

// ---------------------------------------------------------------------------------------
// Drop feedback

class TreeDropFeedback : public TreeLayouts {
 protected:
  // Paints the feedback at the zoom and scroll position; the canvas maps twips to the
  // 96-dpi surface as the chart's painting does.
  const std::vector<gfx::RecordedCommand>& Paint(int zoom = 100, int scrollX = 0, int scrollY = 0) {
    chart->SetZoom(zoom);
    chart->SetScrollX(scrollX);
    chart->SetScrollY(scrollY);
    // Drops the commands of an earlier paint, so the count checked by ExpectGhost covers this one
    // only. The returned reference is to the surface's own list and should be read before the next
    // Paint.
    surface.Clear();
    vcl::TCanvas canvas;
    // 1440 units an inch on a 96-dpi surface makes 15 twips a pixel, the factor behind the pixel
    // distances below.
    canvas.Attach(surface, 1440);
    layout.OnPostPaint(&canvas, chart.get(), false);
    return surface.Commands();
  }
  static std::vector<TPoint> Points(const gfx::RecordedCommand& command, bool device = false) {
    std::vector<TPoint> points;
    // Reads only the first figure of the shape, either as drawn in twips or as mapped to pixels;
    // at() throws if the shape has none.
    for (const gfx::PointD& p : (device ? command.Shape().device : command.Shape().logical).at(0).points)
      points.push_back({static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))});
    return points;
  }
  // The box's left, top, right and bottom in page twips.
  static TRect Box(const gfx::RecordedCommand& command) {
    // Takes the extremes of the points, so the corner at which the path starts does not matter.
    std::vector<TPoint> p = Points(command);
    TRect r{p[0].X, p[0].Y, p[0].X, p[0].Y};
    for (TPoint q : p)
      r = {std::min(r.Left, q.X), std::min(r.Top, q.Y), std::max(r.Right, q.X), std::max(r.Bottom, q.Y)};
    return r;
  }
  // One ghost connector, then the box filled and outlined.
  void ExpectGhost(const std::vector<gfx::RecordedCommand>& commands, const std::vector<TPoint>& line, TPoint boxAt) {
    // The later lines index three commands, so a wrong count must end the helper here. It returns
    // from the helper only, and the calling test goes on.
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].kind, gfx::CommandKind::Stroke);
    EXPECT_EQ(Points(commands[0]), line);
    EXPECT_EQ(commands[0].Shape().stroke.color, gfx::Color(255, 200, 0, 0));
    EXPECT_EQ(commands[0].Shape().stroke.width, 30);
    EXPECT_TRUE(commands[0].antialias);
    EXPECT_EQ(commands[1].kind, gfx::CommandKind::Fill);
    EXPECT_EQ(commands[1].Shape().fill.color, gfx::Color(75, 200, 0, 0));
    EXPECT_EQ(Box(commands[1]), (TRect{boxAt.X, boxAt.Y, boxAt.X + 1440, boxAt.Y + 1440}));
    EXPECT_EQ(commands[2].kind, gfx::CommandKind::Stroke);
    EXPECT_EQ(commands[2].Shape().stroke.width, 15);
  }
  gfx::RecordingSurface surface{gfx::DeviceInfo::Plain(800, 600, 96, 96)};
};

TEST_F(TreeDropFeedback, NothingWithoutADropTarget) {
  ThreeChildren();
  Run(ldHeadLeft);
  // A reference node alone is not enough; without DropTargetNode nothing is painted.
  layout.DropReferenceNode = children[0];
  EXPECT_TRUE(Paint().empty());
}

// DropPosition 0 means before the reference, 1 after it and 2 as its child. After the last child,
// whose bottom is 2840, the line ends at 2840 + 75 + 720 = 3635 and the box starts 720 higher, at
// 2915. Between two children it ends midway between their centres, (920 + 1780) / 2 = 1350. As a
// further child of the root it ends at 2640 + 1440 + 150 = 4230. The elbow at 2080 is halfway from
// 1720 to 2440.
TEST_F(TreeDropFeedback, GhostsBesideAmongAndBelowTheChildren) {
  ThreeChildren();
  Run(ldHeadLeft);
  // Root at (720, 1530); its right site (1720, 1780). Children's left sites at x 2440,
  // y 920, 1780 and 2640. A pixel is 15 twips, the default box 1440.
  struct TCase {
    int position;
    int reference;  // child index, -1 the root
    std::vector<TPoint> line;
    TPoint box;
  } cases[] = {
      // After the last: 5 pixels and half a box below it.
      {1, 2, {{1720, 1780}, {2080, 1780}, {2080, 3635}, {2440, 3635}}, {2440, 2915}},
      // Before the first: as far above it.
      {0, 0, {{1720, 1780}, {2080, 1780}, {2080, -75}, {2440, -75}}, {2440, -795}},
      // Between the first and the second: halfway.
      {1, 0, {{1720, 1780}, {2080, 1780}, {2080, 1350}, {2440, 1350}}, {2440, 630}},
      {0, 1, {{1720, 1780}, {2080, 1780}, {2080, 1350}, {2440, 1350}}, {2440, 630}},
      // A new child of the root: a box and 10 pixels below its last child.
      {2, -1, {{1720, 1780}, {2080, 1780}, {2080, 4230}, {2440, 4230}}, {2440, 3510}},
      // A first child of a leaf: from its right side.
      {2, 1, {{3640, 1780}, {3790, 1780}}, {3790, 1060}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.position) + " / " + std::to_string(c.reference));
    // The target stays the root in each case, even when the ghost hangs from a leaf: the reference
    // and the position decide where it is drawn.
    layout.DropTargetNode = root;
    layout.DropReferenceNode = c.reference < 0 ? root : children[static_cast<size_t>(c.reference)];
    layout.DropPosition = c.position;
    ExpectGhost(Paint(), c.line, c.box);
  }
}

TEST_F(TreeDropFeedback, DrawsInPageTwipsThroughZoomAndScroll) {
  ThreeChildren();
  Run(ldHeadLeft);
  layout.DropTargetNode = root;
  layout.DropReferenceNode = children[2];
  layout.DropPosition = 1;
  for (int zoom : {100, 200}) {
    // The scroll is chosen to give round numbers: (1720 - 220) / 15 is pixel 100 at zoom 100 and
    // pixel 200 at zoom 200. It is taken off before scaling, so it counts in page twips.
    const auto& commands = Paint(zoom, 220, 280);
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(Points(commands[0]).front(), (TPoint{1720, 1780})) << "page twips at every zoom";
    // Device pixels: the scroll taken off, the zoom applied, 15 twips a pixel.
    const gfx::PointD start = commands[0].Shape().device.at(0).points.front();
    EXPECT_NEAR(start.x, (1720 - 220) * zoom / 100.0 / 15, 0.01) << zoom;
    EXPECT_NEAR(start.y, (1780 - 280) * zoom / 100.0 / 15, 0.01) << zoom;
    EXPECT_EQ(Box(commands[1]), (TRect{2440, 2915, 3880, 4355})) << zoom;
    const gfx::PointD corner = commands[1].Shape().device.at(0).points.front();
    EXPECT_NEAR(corner.x, (2440 - 220) * zoom / 100.0 / 15, 0.01) << zoom;
    EXPECT_NEAR(corner.y, (2915 - 280) * zoom / 100.0 / 15, 0.01) << zoom;
  }
}

// In the vertical tree the last child ends at 3440 + 800 = 4240, so the line ends at 4240 + 75 +
// 720 = 5035 and turns halfway between 1220 and 1940. Beside a centre root with an empty right
// side the box stands 300 twips away, 20 pixels, against 150 for a lone root.
TEST_F(TreeDropFeedback, GhostsOfVerticalTreesAndLoneRoots) {
  ThreeChildren();
  layout.OutlineEnabled = false;
  Run(ldTopToBottom);
  layout.DropTargetNode = root;
  layout.DropReferenceNode = children[2];
  layout.DropPosition = 1;
  // From the root's bottom site to 5 pixels and half a box right of the last child.
  ExpectGhost(Paint(), {{2480, 1220}, {2480, 1580}, {5035, 1580}, {5035, 1940}}, {4315, 1940});

  // A centre root whose children are all on the left: the first on the right side.
  chart->Items().Clear();
  // ThreeChildren appends, so without this the loop over the hints would also reach the children
  // of the cleared chart.
  children.clear();
  links.clear();
  ThreeChildren();
  for (TFlowNode* child : children) child->LayoutGroupingHint = lgHead;
  Run(ldCenterLeftRight);
  layout.DropTargetNode = layout.DropReferenceNode = root;
  layout.DropPosition = 2;
  ExpectGhost(Paint(), {{3640, 1780}, {3940, 1780}}, {3940, 1060});

  // A node with no connector at all.
  chart->Items().Clear();
  TFlowNode* lone = Node(1000, 500);
  layout.RootNode = lone;
  Run(ldHeadLeft);
  // DropPosition is still 2 from the case above, so the ghost is a first child of the lone node.
  layout.DropTargetNode = layout.DropReferenceNode = lone;
  ExpectGhost(Paint(), {{1720, 970}, {1870, 970}}, {1870, 250});
}

}  // namespace
