// The process-map view's arrangement commands, the undo protocol of edits and resizes,
// and the re-selection after a refused selection change.
#include <gtest/gtest.h>

#include "core/globaldata/DataDocument.h"
#include "core/processmap/CatalogInputOutput.h"
#include "core/processmap/ProcessVariables.h"
#include "lv/diagram/FlowGroup.h"
#include "lv/tests/processmap/FlowViewFixture.h"

namespace {

// The ids that Run sends as commands; they are plain numbers here, so they have to agree with the
// ids the view answers for undo and delete.
constexpr int kUndo = 111, kDelete = 117;

// A view whose shown pane refuses to be left.
class TRefusingFlowView : public TFlowView {
 public:
  using TFlowView::TFlowView;
  bool OnCanLeave() override { return false; }
};

// Each test starts with an open view on an empty undo list, calls the view's handlers directly,
// and then counts the recorded steps. AddShape records none, so the counts hold only what the
// commands themselves took.
class FlowCommandsTest : public FlowViewTest {
 protected:
  void SetUp() override {
    FlowViewTest::SetUp();
    view = Open();
  }
  // Sets the selection item by item, in the order given; an empty list leaves nothing selected.
  void Select(std::initializer_list<TFlowItem*> items) {
    view->fcFlow->Selection().Clear();
    for (TFlowItem* item : items) view->fcFlow->Selection().Add(item);
  }
  // Counts by undoing until nothing is left, so the map is back before its first recorded step
  // afterwards. Call it after the checks on the changed shapes.
  int UndoSteps() {
    int steps = 0;
    while (view->UndoRedo().CanUndo()) view->UndoRedo().Undo(), ++steps;
    return steps;
  }
  TFlowView* view = nullptr;
};

// Two commands must give two steps. The first undo brings the deleted shape back still rotated,
// the second takes the rotation off, and then the list is empty.
TEST_F(FlowCommandsTest, RotateTextIsOneStepAndLeavesRecordingAsItWas) {
  TFlowShape* shape = AddShape(view, ntRectangle, "Turn");
  Select({shape});
  view->OnRotateTextClick(nullptr);
  EXPECT_EQ(shape->TextAngle(), ta90);
  EXPECT_TRUE(shape->GetSelected()) << "the selection comes back";

  // A keyboard delete before any mouse release records its own step.
  Run(kDelete);
  Run(kUndo);
  ASSERT_EQ(view->fcFlow->Items().GetCount(), 1);
  // The shape is fetched from the map again, because the delete took the item behind the old
  // pointer away.
  auto* back = static_cast<TFlowShape*>(view->fcFlow->Items().GetItem(0));
  EXPECT_EQ(back->TextAngle(), ta90) << "the delete was a step of its own";
  Run(kUndo);
  EXPECT_EQ(static_cast<TFlowShape*>(view->fcFlow->Items().GetItem(0))->TextAngle(), taNone)
      << "the rotation undoes in one step";
  EXPECT_FALSE(view->UndoRedo().CanUndo());
}

TEST_F(FlowCommandsTest, GroupingNeedsTwoItemsAndUngroupingAlwaysRecords) {
  TFlowShape* a = AddShape(view, ntRectangle, "A");
  TFlowShape* b = AddShape(view, ntRectangle, "B", 4320);
  Select({a});
  view->OnGroupClick(nullptr);
  EXPECT_FALSE(view->UndoRedo().CanUndo());
  Select({a, b});
  view->OnGroupClick(nullptr);
  EXPECT_NE(a->Group(), nullptr);
  // With nothing selected the ungroup has no group to work on, yet it still records a step;
  // together with the grouping that makes two.
  Select({});
  view->OnUngroupClick(nullptr);
  EXPECT_EQ(UndoSteps(), 2);
}

TEST_F(FlowCommandsTest, FitToTextBothGivesEveryShapeTheLargestSize) {
  TFlowShape* a = AddShape(view, ntRectangle, "A");
  TFlowShape* b = AddShape(view, ntRectangle, "A much longer text than the first", 4320);
  TFlowShape* c = AddShape(view, ntRectangle, "Mid text", 8640);
  Select({a, b, c});
  // The handler reads its option from the sender's tag, so a bare component stands in for the menu
  // item.
  vcl::TComponent item(nullptr);
  item.SetTag(TFlowView::kFitSameSize);
  view->OnFitToTextClick(&item);
  // The second shape has the longest text and so sets the common size; the other two are measured
  // against it.
  for (TFlowShape* shape : {a, c}) {
    EXPECT_EQ(shape->GetWidth(), b->GetWidth());
    EXPECT_EQ(shape->GetHeight(), b->GetHeight());
  }
  view->OnFitToTextClick(nullptr);  // no component: nothing
  EXPECT_EQ(UndoSteps(), 1);
}

// Two shapes have a single gap and nothing to even out, so the command must leave no step behind.
// With the third, the left edges start 2000 and 7000 apart, which makes the gaps clearly unequal
// before the command.
TEST_F(FlowCommandsTest, SpacingNeedsThreeItems) {
  TFlowShape* a = AddShape(view, ntRectangle, "A", 0);
  TFlowShape* b = AddShape(view, ntRectangle, "B", 2000);
  Select({a, b});
  view->SpaceSelection(static_cast<int>(TSpaceOption::kGapsAcross));
  EXPECT_FALSE(view->UndoRedo().CanUndo());
  TFlowShape* c = AddShape(view, ntRectangle, "C", 9000);
  Select({a, b, c});
  view->SpaceSelection(static_cast<int>(TSpaceOption::kGapsAcross));
  // If all three widths are w, the two gaps share 9000 - 2w, an even number, so an exact
  // comparison leaves no rounding remainder.
  EXPECT_EQ(b->GetLeft() - (a->GetLeft() + a->GetWidth()), c->GetLeft() - (b->GetLeft() + b->GetWidth()));
  EXPECT_EQ(UndoSteps(), 1);
}

TEST_F(FlowCommandsTest, ChangingShapesUpdatesTheirActivitiesInOneStep) {
  TFlowShape* a = AddShape(view, ntRectangle, "A");
  TFlowShape* b = AddShape(view, ntRectangle, "B", 4320);
  Select({a, b});
  vcl::TComponent item(nullptr);
  item.SetTag(ntDiamond);
  view->OnShapeChange(&item);
  // The value is read from the activity and not from the drawn item, since the command has to
  // carry the new shape into the process data too.
  EXPECT_EQ(ActivityOf(a)->GetShape(), 4);
  EXPECT_EQ(ActivityOf(b)->GetShape(), 4);
  EXPECT_EQ(UndoSteps(), 1);
}

// An end without a start must not take the count below zero. At -1 the following start would only
// bring it to 0, the snapshot in the middle of the resize would be kept, and the total would be
// more than one step.
TEST_F(FlowCommandsTest, AResizeIsOneStepAndAnUnmatchedEndLeavesTheCountAtZero) {
  TFlowShape* shape = AddShape(view, ntRectangle, "Grow");
  view->OnItemResizeEnd(view->fcFlow, shape, hfRight);  // no start
  view->OnItemResizeStart(view->fcFlow, shape, hfRight);
  shape->SetWidth(3000);
  view->PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);  // dropped while resizing
  view->OnItemResizeEnd(view->fcFlow, shape, hfRight);
  EXPECT_EQ(UndoSteps(), 1);
  shape->SetWidth(4000);
  view->PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  EXPECT_TRUE(view->UndoRedo().CanUndo()) << "recording is on again";
}

TEST_F(FlowCommandsTest, TheDefaultStylesAreMadeOnceAndFoundByTheirKeys) {
  EXPECT_EQ(Value(u"\\Defaults\\Shape"), u"Default Shape");
  EXPECT_EQ(std::u16string(view->ShapeStyle()->GetName()), u"Default Shape");
  EXPECT_EQ(map.GetStyles()->GetCount(), 5);

  CFlowDocument other;
  other.SetParent(&project);
  auto* connector = new CStyle();
  connector->SetName(u"Connector");
  other.GetStyles()->Add(connector);
  // The key names a style that does not exist while one called Connector does. Opening the view
  // must adopt that one and correct the key instead of adding a second connector style.
  other.GetPropertyMap()->SetValue(u"\\Defaults\\Connector", u"Missing");
  Open(&other);
  EXPECT_EQ(std::u16string(other.GetPropertyMap()->FindValue(u"\\Defaults\\Connector")), u"Connector");
  EXPECT_EQ(other.GetStyles()->GetCount(), 5) << "four made, one found";
}

TEST_F(FlowCommandsTest, AGroupWithAShapeWhoseActivityHasAVariableHasVariables) {
  TFlowShape* a = AddShape(view, ntRectangle, "A");
  TFlowShape* b = AddShape(view, ntRectangle, "B", 4320);
  // The first shape never gets a variable, so the group's later answer can only come from the
  // second one.
  EXPECT_FALSE(view->ItemHasVariables(a));
  CDataDocument* data = project.GetDataDoc();
  auto* input = static_cast<CProcessInput*>(data->GetCatalogInput()->CreateNewItem());
  // The input belongs to the shape only through its activity's GUID; nothing is set on the shape
  // itself.
  input->SetActivityGUID(ActivityOf(b)->GetGUID());
  data->GetCatalogInput()->AddItemToCollection(input);
  Select({a, b});
  view->OnGroupClick(nullptr);
  ASSERT_NE(a->Group(), nullptr);
  EXPECT_TRUE(view->ItemHasVariables(a->Group()));
}

// Opens no view in its set-up, because the tests here need the refusing kind.
class FlowReselectTest : public FlowViewTest {};

TEST_F(FlowReselectTest, ARefusedDeselectionIsTakenBackOnceTheEventIsOver) {
  auto* view = vcl::New<TRefusingFlowView>(main, &map, nullptr);
  view->Show();
  view->Activate();
  TFlowShape* first = AddShape(view, ntRectangle, "First");
  TFlowShape* second = AddShape(view, ntRectangle, "Second", 4320);
  view->fcFlow->SetSelected(first);
  // The first selection had no item to leave; this one does, and is refused. The old selection
  // returns through a posted message, so it is not back yet when this call ends.
  view->fcFlow->SetSelected(second);
  vcl::Application->ProcessMessages();
  EXPECT_TRUE(first->GetSelected());
  EXPECT_FALSE(second->GetSelected());
}

TEST_F(FlowReselectTest, AnItemFreedBeforeTheMessageArrivesIsNotSelected) {
  auto* view = vcl::New<TRefusingFlowView>(main, &map, nullptr);
  view->Show();
  view->Activate();
  TFlowShape* first = AddShape(view, ntRectangle, "First");
  TFlowShape* second = AddShape(view, ntRectangle, "Second", 4320);
  view->fcFlow->SetSelected(first);
  view->fcFlow->SetSelected(second);
  // The shape is freed while the message that would select it again is still waiting, so the
  // handler has to find out that the item is gone before it touches it.
  view->fcFlow->Items().Remove(first, /*free=*/true);
  vcl::Application->ProcessMessages();
  ASSERT_EQ(view->fcFlow->Selection().GetCount(), 1);
  EXPECT_EQ(view->fcFlow->Selection().GetItem(0), second) << "nothing freed comes back";
  EXPECT_EQ(view->fcFlow->Items().GetCount(), 1);
}

}  // namespace
