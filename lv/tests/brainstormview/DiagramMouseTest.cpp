// The mouse on a fishbone: a press on a connector's plus marker expands the collapsed node,
// on its minus marker collapses the begin node, beside every marker changes nothing (the
// item-changed handler is left on); a press on a selected idea node arms a drag that starts
// once the pointer moved 76 twips.

#include <gtest/gtest.h>

#include "lv/diagram/FlowLink.h"
#include "lv/tests/brainstormview/BrainstormViewFixture.h"

namespace {

// Works on a chain of four ideas: Late deliveries, People, Training, Manuals. People can thus be
// collapsed with a visible effect on Training.
class DiagramMouseTest : public BrainstormViewTest {
 protected:
  void SetUp() override {
    BrainstormViewTest::SetUp();
    // Stored before the view is made, because the view reads its layout options when it opens.
    brainstorm.GetPropertyMap()->SetValue(u"\\Layout\\Type", u"0");
    view = MakeBrainstormView();
    cq = Idea(u"Late deliveries", nullptr, CIdea::itCentralQuestion);
    people = Idea(u"People", cq, CIdea::itAffinity);
    training = Idea(u"Training", people);
    Idea(u"Manuals", training);
    view->AddIdeaNode(nullptr, cq, EPlace::kAfter, nullptr);
    view->LayoutDiagram();
  }
  // Searches the chart's items, where shapes and links are mixed; the cast skips the shapes.
  // Answers the first link that ends at the idea's node, or null when there is none.
  TFlowLink* LinkInto(const CIdea* idea) {
    TFlowItems& items = view->Flow()->Items();
    for (int i = 0; i < items.GetCount(); ++i)
      if (auto* link = dynamic_cast<TFlowLink*>(items.GetItem(i)))
        if (link->GetEndNode() == view->FindIdeaNode(idea)) return link;
    return nullptr;
  }
  // The middle of a marker as the chart last drew it.
  vcl::TPoint Centre(TArrowSettings& arrow) {
    // The marker's outline is known only once the chart has drawn it, and collapsing or expanding
    // changes the marker. Without a repaint and the processing of its messages, the bounds could
    // be those of an earlier drawing.
    view->Flow()->Repaint();
    vcl::Application->ProcessMessages();
    const vcl::TRect& bounds = arrow.Polygon().Bounds();
    return vcl::TPoint((bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2);
  }
  TBrainstormView* view = nullptr;
  CIdea *cq, *people, *training;
};

TEST_F(DiagramMouseTest, ThePlusExpandsTheCollapsedNodeAndTheMinusCollapsesTheBeginNode) {
  view->CollapseNode(view->FindIdeaNode(people));
  ASSERT_FALSE(view->FindIdeaNode(training)->GetVisible());
  TFlowLink* intoPeople = LinkInto(people);
  ASSERT_NE(intoPeople, nullptr);
  // A collapsed node shows its plus at the end of the link that leads into it, whereas the minus
  // sits at the beginning of a link that leads out of an expanded node.
  ASSERT_EQ(intoPeople->EndArrow().Type(), atPlusCircle);
  EXPECT_TRUE(view->OnConnectorMarkerMouseDown(Centre(intoPeople->EndArrow())));
  EXPECT_TRUE(view->FindIdeaNode(people)->IsExpanded());
  EXPECT_TRUE(view->FindIdeaNode(training)->GetVisible());
  EXPECT_TRUE(view->ItemChangedEventsOn());

  // Continues from the expanded state reached above. The link leads into Training, but its minus
  // belongs to the begin node, so the press collapses People and hides Training.
  TFlowLink* intoTraining = LinkInto(training);
  ASSERT_NE(intoTraining, nullptr);
  ASSERT_EQ(intoTraining->BeginArrow().Type(), atMinusCircle);
  EXPECT_TRUE(view->OnConnectorMarkerMouseDown(Centre(intoTraining->BeginArrow())));
  EXPECT_FALSE(view->FindIdeaNode(people)->IsExpanded());
  EXPECT_FALSE(view->FindIdeaNode(training)->GetVisible());
  EXPECT_TRUE(view->ItemChangedEventsOn());
}

TEST_F(DiagramMouseTest, APointBesideEveryMarkerChangesNothing) {
  EXPECT_FALSE(view->OnConnectorMarkerMouseDown(vcl::TPoint(-20000, -20000)));
  EXPECT_TRUE(view->FindIdeaNode(training)->GetVisible());
  EXPECT_TRUE(view->ItemChangedEventsOn());
}

TEST_F(DiagramMouseTest, APressOnASelectedIdeaStartsADragOnlyOnceThePointerMovedFarEnough) {
  TFlowShape* node = view->FindIdeaNode(training);
  // Turns page coordinates in twips into the client coordinates the mouse handlers take.
  // PageToClient changes the point in place, hence the local copy.
  auto client = [this](int x, int y) {
    vcl::TPoint point(x, y);
    view->Flow()->PageToClient(point);
    return point;
  };
  const int x = node->GetLeft() + node->GetWidth() / 2, y = node->GetTop() + node->GetHeight() / 2;
  struct TCase {
    const char* what;
    bool selected;
    vcl::TShiftState shift;
    int moved;  // twips to the right
    // Armed means pressed but not yet dragging. With the threshold at 76 twips, a move of 40 stays
    // armed, and a move of 200 starts the drag and ends the waiting. Without a selected node, or
    // on a double click, the press arms nothing.
    bool armed, dragging;
  } const cases[] = {
      {"a short move", true, 0, 40, true, false},
      {"a long move", true, 0, 200, false, true},
      {"not selected", false, 0, 200, false, false},
      {"the press of a double click", true, vcl::ssDouble, 200, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    view->Flow()->Selection().Clear();
    if (c.selected) view->Flow()->Selection().Add(node);
    view->OnMouseDownDiagram(c.shift, client(x, y));
    view->OnMouseMoveDiagram(client(x + c.moved, y));
    EXPECT_EQ(view->DragPending(), c.armed);
    EXPECT_EQ(view->Flow()->Dragging(), c.dragging);
    // Ended without a drop, so the node stays in place and the next case can press at the same x
    // and y.
    if (view->Flow()->Dragging()) view->Flow()->EndDrag(/*Drop=*/false);
    // Releasing the button must also disarm a press that never became a drag, as in the short
    // move.
    view->OnMouseUpDiagram(client(x + c.moved, y));
    EXPECT_FALSE(view->DragPending());
  }
}

}  // namespace
