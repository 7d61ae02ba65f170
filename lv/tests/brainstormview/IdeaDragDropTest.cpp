// Drag and drop of ideas: the nearest node on the pointer's side of the spine, the drop
// position and target, refused drops, and drops that move ideas, one of them ending early.

#include <gtest/gtest.h>

#include <string>

#include "core/document/DataStorage.h"
#include "lv/diagram/FlowLink.h"
#include "lv/tests/brainstormview/BrainstormViewFixture.h"
#include "lv/viewbase/BirdsEyeView.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

// A fishbone placed by hand: the effect on the spine (y 5144), one affinity above and one
// below it, and two causes above.
class IdeaDragDropTest : public BrainstormViewTest {
 protected:
  void SetUp() override {
    BrainstormViewTest::SetUp();
    view = MakeBrainstormView();
    cq = Idea(u"Effect", nullptr, CIdea::itCentralQuestion);
    above = Idea(u"Above", cq, CIdea::itAffinity);
    below = Idea(u"Below", cq, CIdea::itAffinity);
    left = Idea(u"Left", above);
    right = Idea(u"Right", above);
    view->AddIdeaNode(nullptr, cq, EPlace::kAfter, nullptr);
    view->ToggleItemChangedEvents();
    Place(cq, 12000, 5000);
    Place(above, 6000, 0);
    Place(below, 6000, 8000);
    Place(left, 3000, 3000);
    Place(right, 9000, 3000);
    view->ToggleItemChangedEvents();
    view->Flow()->Selection().Clear();
  }
  void Place(const CIdea* idea, int x, int y) {
    TFlowShape* node = view->FindIdeaNode(idea);
    node->SetLeft(x), node->SetTop(y), node->SetWidth(1440), node->SetHeight(288);
  }
  TFlowNode* Node(const CIdea* idea) { return view->FindIdeaNode(idea); }
  TBrainstormView* view = nullptr;
  CIdea *cq, *above, *below, *left, *right;
};

TEST_F(IdeaDragDropTest, TheNearestNodeLiesOnThePointersSideOfTheSpine) {
  struct Case {
    const char* what;
    TPoint point;
    const CIdea* const* expected;
  };
  const Case cases[] = {
      {"above the spine, closer to Below", {6700, 5100}, &left},
      {"below the spine", {6700, 5200}, &below},
      {"next to the effect, with two affinities shown", {11800, 5144}, &right},
  };
  for (const Case& c : cases) EXPECT_EQ(view->FindNearestNode(c.point), Node(*c.expected)) << c.what;
  // Halfway between the facing sites of Left and Right: the later node wins the tie.
  const TPoint leftSite = Node(left)->GetNearestSite({6720, 3100});
  const TPoint rightSite = Node(right)->GetNearestSite({6720, 3100});
  ASSERT_EQ(leftSite.Y, rightSite.Y);
  EXPECT_EQ(view->FindNearestNode({(leftSite.X + rightSite.X) / 2, leftSite.Y}), Node(right));
  // With one affinity shown the effect is a candidate again.
  view->ToggleItemChangedEvents();
  Node(below)->SetVisible(false);
  view->ToggleItemChangedEvents();
  EXPECT_EQ(view->FindNearestNode({11800, 5200}), Node(cq));
}

TEST_F(IdeaDragDropTest, APointOnANodeDropsIntoItAndBesideItDropsAsASibling) {
  EXPECT_EQ(view->GetDropPosition(Node(left), {3100, 3100}), kDropAsChild);
  EXPECT_EQ(view->GetDropTarget(Node(left), {3100, 3100}), Node(left));
  EXPECT_EQ(view->GetDropTarget(Node(left), {2500, 3100}), Node(above)) << "beside it: its parent takes the idea";
  EXPECT_EQ(view->GetDropTarget(Node(cq), {11000, 5100}), Node(cq));
  EXPECT_NE(view->GetDropPosition(Node(left), {2500, 3100}), kDropAsChild);
  EXPECT_EQ(view->GetDropPosition(Node(cq), {11000, 5100}), kDropAsChild);
}

TEST_F(IdeaDragDropTest, DropsIntoTheDraggedBranchOrOntoTheParentAreRefused) {
  view->Flow()->Selection().Add(Node(above));
  EXPECT_TRUE(view->RefusesDrop(Node(left), {3100, 3100})) << "its own descendant";
  EXPECT_TRUE(view->RefusesDrop(Node(above), {6100, 100})) << "itself";
  EXPECT_TRUE(view->RefusesDrop(Node(cq), {12100, 5100})) << "its parent, as a child";
  EXPECT_FALSE(view->RefusesDrop(Node(below), {6100, 8100}));
  EXPECT_FALSE(view->OnDiagramDragOver({3100, 3100}));
  EXPECT_TRUE(view->OnDiagramDragOver({6100, 8100}));
  EXPECT_EQ(view->DropHighlight(), Node(below));
}

TEST_F(IdeaDragDropTest, ADropOntoANodeMakesTheIdeasItsChildrenWithTheirTypes) {
  view->Flow()->Selection().Add(Node(below));
  view->OnDiagramDragDrop({3100, 3100});
  EXPECT_EQ(below->GetParent(), left);
  EXPECT_EQ(below->GetType(), CIdea::itIdea);
  EXPECT_EQ(Node(below)->GetProperty(kParentProperty), std::to_string(left->GetTag()));
  view->OnEditUndo();
  EXPECT_EQ(brainstorm.GetIdea(u"Below")->GetParent(), brainstorm.GetCQ());
}

// The second idea of the drop is dropped onto its own node, which ends the drop; the first
// has moved by then, and the stored diagram must say so.
TEST_F(IdeaDragDropTest, ADropThatEndsEarlyStillStoresTheIdeasThatMoved) {
  view->TogglePanWindow();
  ASSERT_NE(view->GetPanWindow(), nullptr);
  view->DropAt({9100, 3100}, {left, right});
  EXPECT_EQ(left->GetParent(), right);
  const std::string stored = brainstorm.GetData()->GetUTF8();
  view->StoreDiagram();
  EXPECT_EQ(stored, std::string(brainstorm.GetData()->GetUTF8())) << "the document's diagram was behind";
}

// The whole gesture through the drag manager: press on a selected idea, move past the
// threshold, hover over another node (highlighted), release (dropped, highlight gone).
TEST_F(IdeaDragDropTest, DraggingANodeWithTheMouseDropsItOntoTheNodeUnderThePointer) {
  TFlowChart& chart = *view->Flow();
  chart.SetZoom(50);                   // every node inside the window
  main->SetBounds(2000, 0, 200, 200);  // the main window off the view, which is a form of its own
  chart.Selection().Add(Node(right));
  auto client = [&chart](TPoint page) {
    chart.PageToClient(page);
    return page;
  };
  const TPoint from = client({9100, 3100}), over = client({6100, 8100});
  input::MouseDown(chart, TMouseButton::mbLeft, {}, from);
  input::MouseMove(chart, ssLeft, {from.X + 10, from.Y});
  ASSERT_TRUE(chart.Dragging());
  input::MouseMove(chart, ssLeft, over);
  EXPECT_EQ(view->DropHighlight(), Node(below));
  EXPECT_NEAR(view->LastDragPoint().X, 6100, 30);
  input::MouseUp(chart, TMouseButton::mbLeft, {}, over);
  EXPECT_FALSE(chart.Dragging());
  EXPECT_EQ(right->GetParent(), below);
  EXPECT_EQ(view->DropHighlight(), nullptr);
  EXPECT_TRUE(view->UndoManager().CanUndo());
}

// Near an edge the drag scrolls on the 125 ms timer where there is room; at the left edge
// with nothing scrolled it goes on to the drop test instead. Another control's drag is
// refused.
TEST_F(IdeaDragDropTest, NearAnEdgeTheDragScrollsEveryTickWhereThereIsRoom) {
  TFlowChart& chart = *view->Flow();
  chart.SetPageX(60000);
  chart.SetPageY(60000);
  chart.SetScrollX(0);
  chart.SetScrollY(0);
  const int middleY = chart.ClientHeight() / 2;
  EXPECT_TRUE(view->OnDiagramDragOver(&chart, &chart, TPoint(5, middleY)));
  EXPECT_FALSE(view->AutoScrollTimer()->Enabled()) << "nothing to scroll to on the left";
  TPoint page(5, middleY);
  chart.ClientToPage(page);
  EXPECT_EQ(view->LastDragPoint(), page);

  EXPECT_TRUE(view->OnDiagramDragOver(&chart, &chart, TPoint(chart.ClientWidth() - 5, middleY)));
  EXPECT_TRUE(view->AutoScrollTimer()->Enabled());
  EXPECT_EQ(view->AutoScrollTimer()->Interval(), 125u);
  Advance(125);
  EXPECT_EQ(chart.ScrollX(), 144);
  Advance(250);
  EXPECT_EQ(chart.ScrollX(), 432);
  EXPECT_EQ(chart.ScrollY(), 0);
  EXPECT_TRUE(view->OnDiagramDragOver(&chart, &chart, TPoint(5, middleY))) << "back to the left: room now";
  Advance(125);
  EXPECT_EQ(chart.ScrollX(), 288);
  view->OnDiagramEndDrag();
  EXPECT_FALSE(view->AutoScrollTimer()->Enabled());

  EXPECT_FALSE(view->OnDiagramDragOver(&chart, view, TPoint(200, middleY)));
}
