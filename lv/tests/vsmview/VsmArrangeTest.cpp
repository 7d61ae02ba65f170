// The value stream map view's arrangement commands: their minimum selections, one undo
// step each, and what they pass on to the activities.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/vsm/VsmActivity.h"
#include "lv/diagram/FlowLink.h"
#include "lv/tests/vsmview/VsmViewFixture.h"
#include "lv/viewbase/DiagramArrange.h"

namespace {

// Three process shapes at staggered positions, so that aligning or spacing them has something to
// move. Every test gets a fresh view with exactly these items, which the item counts below rely
// on.
class VsmArrangeTest : public VsmViewTest {
 protected:
  void SetUp() override {
    VsmViewTest::SetUp();
    view = Open();
    a = AddShape(view, ntVsmProcess, "Cut", 1440, 1440);
    b = AddShape(view, ntVsmProcess, "Weld", 5000, 2000);
    c = AddShape(view, ntVsmProcess, "Paint", 12000, 3000);
    c->SetWidth(2880);
  }
  // Calls a handler the way a menu item does, with a sender whose Tag carries the choice. The
  // sender lives on the stack and is gone when the call returns.
  void Tagged(void (TVsmView::*handler)(vcl::TObject*), int tag) {
    vcl::TComponent item(nullptr);
    item.SetTag(tag);
    (view->*handler)(&item);
  }

  TVsmView* view = nullptr;
  TFlowShape* a = nullptr;
  TFlowShape* b = nullptr;
  TFlowShape* c = nullptr;
};

TEST_F(VsmArrangeTest, EachCommandNeedsItsSelectionAndIsOneStep) {
  struct Case {
    const char* what;
    std::vector<TFlowItem*> selection;
    std::function<void()> command;
    int steps;                     // the undo steps it records
    std::function<bool()> effect;  // what it did
  };
  // The rows share one view and run in order, so each starts from what the earlier ones left. The
  // second row can expect b's top at 2000 only because the align row comes after it. The last row
  // counts four items: the three shapes stay and the group is added as one more. Rows whose effect
  // just returns true check the step count alone.
  const Case cases[] = {
      {"group needs two",
       {a},
       [&] { view->OnGroupClick(nullptr); },
       0,
       [&] { return view->fcFlow->Items().GetCount() == 3; }},
      {"space evenly needs three", {a, b}, [&] { view->SpaceSelection(0); }, 0, [&] { return b->GetTop() == 2000; }},
      {"align to the selected node",
       {a, b},
       [&] { view->AlignSelection(static_cast<int>(TAlignOption::kTop)); },
       1,
       [&] { return b->GetTop() == a->GetTop(); }},
      {"an align kind outside the options", {a, b}, [&] { view->AlignSelection(9); }, 0, [] { return true; }},
      {"space three across on edges",
       {a, b, c},
       [&] { view->SpaceSelection(2); },
       1,
       [&] { return b->GetLeft() - (a->GetLeft() + a->GetWidth()) == c->GetLeft() - (b->GetLeft() + b->GetWidth()); }},
      {"same width",
       {a, c},
       [&] { Tagged(&TVsmView::OnSizeEvent, 0); },
       1,
       [&] { return c->GetWidth() == a->GetWidth(); }},
      {"rotate right", {a}, [&] { view->OnShapeRotateRightClick(nullptr); }, 1, [] { return true; }},
      {"group two",
       {a, b},
       [&] { view->OnGroupClick(nullptr); },
       1,
       [&] { return view->fcFlow->Items().GetCount() == 4; }},
  };
  for (const Case& row : cases) {
    view->fcFlow->Selection().Clear();
    for (TFlowItem* item : row.selection) view->fcFlow->Selection().Add(item);
    // The first item listed becomes the current one, which is a in every row; the align and
    // same-width rows compare the other shape with it.
    view->fcFlow->SetCurrentItem(row.selection.front());
    // Counting moves the manager's items to redo and back without applying them to the chart.
    // Steps of earlier rows stay on the stack, so only the difference is compared.
    const int before = UndoDepth(view);
    row.command();
    EXPECT_EQ(UndoDepth(view), before + row.steps) << row.what;
    EXPECT_TRUE(row.effect()) << row.what;
  }
}

TEST_F(VsmArrangeTest, RotatingAConnectorsTextRotatesItsLabelInOneStep) {
  auto* link = new TFlowLink(view->fcFlow, ltLine, a, hfRight, b, hfLeft, /*withCaption=*/true);
  view->fcFlow->Items().Add(link);
  ASSERT_NE(link->GetTextNode(), nullptr);
  // A connector and a shape together: the connector's angle is read from its separate text node,
  // the shape's from the shape itself, yet both must land in a single step.
  Select(view, {link, c});
  const int before = UndoDepth(view);
  view->OnRotateTextClick(nullptr);
  EXPECT_EQ(link->GetTextNode()->TextAngle(), ta90);
  EXPECT_EQ(c->TextAngle(), ta90);
  EXPECT_EQ(UndoDepth(view), before + 1);
  // A suspension left behind would make the manager drop every later step, so the command has to
  // resume what it suspends.
  EXPECT_FALSE(view->UndoRedo().IsSuspended());
  EXPECT_EQ(view->fcFlow->Selection().GetCount(), 2) << "the same items stay selected";
}

TEST_F(VsmArrangeTest, ChangingAProcessIntoAnInventoryChangesItsActivitysKind) {
  Select(view, {a});
  const int before = UndoDepth(view);
  Tagged(&TVsmView::OnShapeChange, ntVsmInventory);
  EXPECT_EQ(a->Type(), ntVsmInventory);
  // The activity is a record apart from the chart item, so its kind is checked as well as the
  // item's type.
  EXPECT_EQ(ActivityOf(a)->GetShape(), 0);
  EXPECT_EQ(UndoDepth(view), before + 1);
  EXPECT_FALSE(view->UndoRedo().IsSuspended());
}

TEST_F(VsmArrangeTest, SnapToGridIsStoredAndTakesNoStep) {
  const bool snap = view->fcFlow->Grid().Snap();
  const int before = UndoDepth(view);
  view->OnSnapToGridClick(nullptr);
  EXPECT_EQ(view->fcFlow->Grid().Snap(), !snap);
  // The variable holds the state before the click, so the stored text is for its opposite: "0" if
  // the grid used to snap, "-1" if it did not.
  EXPECT_EQ(Value(kViewSnapToGridKey), snap ? u"0" : u"-1");
  EXPECT_EQ(UndoDepth(view), before);
}

}  // namespace
