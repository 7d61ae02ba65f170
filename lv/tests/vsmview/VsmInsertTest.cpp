// The value stream map view's insert modes and its fourteen default item styles.
#include <gtest/gtest.h>

#include "core/document/Style.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowRichEdit.h"
#include "lv/tests/vsmview/VsmViewFixture.h"
#include "lv/viewbase/CommandIds.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace {

std::u16string NameOf(const CStyle* style) { return style ? style->GetName() : u"<none>"; }

TEST_F(VsmViewTest, ANewMapGetsFourteenDefaultStylesOnceAndTheirKeys) {
  // The count is taken before any view opens, because the test judges the styles a view adds, not
  // how many the map holds.
  const int before = map.GetStyles()->GetCount();
  TVsmView* first = Open();
  EXPECT_EQ(map.GetStyles()->GetCount(), before + TVsmView::kItemStyleCount);
  // Each kind is both the key's last part and the end of the style's name: the kind "Truck" gives
  // the key "\Defaults\Truck" and the value "Default Truck".
  for (const char16_t* kind : TVsmView::kItemStyleKinds) {
    const std::u16string key = std::u16string(u"\\Defaults\\") + kind;
    EXPECT_EQ(Value(key.c_str()), u"Default " + std::u16string(kind));
  }
  EXPECT_EQ(NameOf(first->DefaultStyle(TVsmView::kFinishedGoodsStyle)), u"Default Finished Goods");
  first->Release();
  // Release only posts the destruction of a form, so the message loop must run for the first view
  // to be gone before the second one opens.
  vcl::Application->ProcessMessages();
  Open();
  EXPECT_EQ(map.GetStyles()->GetCount(), before + TVsmView::kItemStyleCount) << "the second view makes none";
}

TEST_F(VsmViewTest, AStyleNamedLikeTheKindIsTakenAndRecorded) {
  auto* own = new CStyle();
  // The style carries the bare kind, "Process", and not "Default Process", so the recorded name
  // tells a style that was taken over from one the view made.
  own->SetName(u"Process");
  map.GetStyles()->Add(own);
  // The key has to be set before Open, since the styles and their keys are settled by the time the
  // view is open.
  map.GetPropertyMap()->SetValue(u"\\Defaults\\Truck", u"no such style");
  TVsmView* view = Open();
  EXPECT_EQ(view->DefaultStyle(TVsmView::kProcessStyle), own);
  EXPECT_EQ(Value(u"\\Defaults\\Process"), u"Process");
  EXPECT_EQ(Value(u"\\Defaults\\Truck"), u"Default Truck") << "a key naming no style is rewritten";
}

TEST_F(VsmViewTest, ShapeModesChooseTheKindsStyle) {
  TVsmView* view = Open();
  view->SetShapeMode(ntVsmProcess);
  EXPECT_EQ(view->fcFlow->Mode(), mmShape);
  EXPECT_EQ(view->fcFlow->NodeType, ntVsmProcess);
  EXPECT_EQ(view->CurrentStyle(), view->DefaultStyle(TVsmView::kProcessStyle));
  // The supermarket has no style of its own among the kinds and falls back to the general shape
  // style, while a process has one.
  view->SetShapeMode(ntVsmSupermarket);
  EXPECT_EQ(view->CurrentStyle(), view->DefaultStyle(TVsmView::kShapeStyle));
  // The null style is a marker: if choosing the same kind again ran the style choice, the marker
  // would be replaced.
  view->SetCurrentStyle(nullptr);
  view->SetShapeMode(ntVsmSupermarket);
  EXPECT_EQ(view->CurrentStyle(), nullptr) << "the same kind again changes nothing";
  view->SetShapeMode(ntVsmProcess);
  EXPECT_EQ(view->CurrentStyle(), view->DefaultStyle(TVsmView::kProcessStyle)) << "a kind of its own re-enters";
  // The drawn shape takes the current style.
  TFlowShape* shape = AddShape(view, ntVsmProcess, "Weld");
  // A shape refers to its style by name, so names are compared here and not pointers as above.
  EXPECT_EQ(shape->Style(), NameOf(view->DefaultStyle(TVsmView::kProcessStyle)));
  EXPECT_EQ(view->fcFlow->Mode(), mmSelect);
}

TEST_F(VsmViewTest, ConnectorKindsChooseLinkTypeStyleAndArrows) {
  struct Row {
    int kind;
    TLinkType type;
    TVsmView::EItemStyle style;
    CStyle::CArrowStyle endArrow;
  };
  // Kinds 0 and 4 share the connector style and differ only in link type; the named kinds each
  // bring a style of their own.
  const Row rows[] = {
      {0, ltLine, TVsmView::kConnectorStyle, CStyle::arrFilledArrow},
      {4, ltLightningBolt, TVsmView::kConnectorStyle, CStyle::arrFilledArrow},
      {TVsmView::kKanbanPath, ltOrthogonal, TVsmView::kKanbanPathStyle, CStyle::arrFilledArrow},
      {TVsmView::kPushArrow, ltLine, TVsmView::kPushArrowStyle, CStyle::arrFilledArrow},
      {TVsmView::kFinishedGoods, ltGoods, TVsmView::kFinishedGoodsStyle, CStyle::arrNone},
  };
  TVsmView* view = Open();
  for (const Row& row : rows) {
    view->SetLinkMode(row.kind);
    EXPECT_EQ(view->fcFlow->Mode(), mmLink) << row.kind;
    EXPECT_EQ(view->fcFlow->LinkType, row.type) << row.kind;
    EXPECT_EQ(view->CurrentStyle(), view->DefaultStyle(row.style)) << row.kind;
    // The arrow is read from the shared connector style in every row, not from the row's own
    // style. Finished goods clears it there, and that row comes last, so the earlier rows still
    // see the filled arrow.
    EXPECT_EQ(view->DefaultStyle(TVsmView::kConnectorStyle)->GetArrowEnd(), row.endArrow) << row.kind;
    EXPECT_TRUE(view->fcFlow->ShowAllSites());
  }
}

TEST_F(VsmViewTest, MultiInsertAndTextModeComeBackToSelectMode) {
  TVsmView* view = Open();
  // The handler is a toggle. Turning multi-insert on also enters shape mode, with the process as
  // the node type although no shape was chosen.
  view->OnLockMode(nullptr);
  EXPECT_TRUE(view->MultiInsert());
  EXPECT_EQ(view->fcFlow->Mode(), mmShape);
  EXPECT_EQ(view->fcFlow->NodeType, ntVsmProcess);
  view->OnLockMode(nullptr);
  EXPECT_FALSE(view->MultiInsert());
  EXPECT_EQ(view->fcFlow->Mode(), mmSelect);
  // The kanban post differs from both the process and text mode's rectangle, so finding it again
  // at the end can only mean that the earlier type was put back.
  view->SetShapeMode(ntVsmKanbanPost);
  view->OnTextMode(nullptr);
  EXPECT_EQ(view->fcFlow->Mode(), mmText);
  EXPECT_EQ(view->fcFlow->NodeType, ntRectangle);
  EXPECT_EQ(view->CurrentStyle(), view->DefaultStyle(TVsmView::kTextBoxStyle));
  view->OnSelectMode(nullptr);
  EXPECT_EQ(view->fcFlow->Mode(), mmSelect);
  EXPECT_EQ(view->fcFlow->NodeType, ntVsmKanbanPost) << "the node type before text mode";
}

// A shape placed by a click and a typed text box are each one undo step: the press records
// the map before them, and the release and the edit's end give back only their own
// suspensions, so recording works again afterwards.
TEST_F(VsmViewTest, AShapePlacedByAClickAndATypedTextBoxAreEachOneUndoStep) {
  TVsmView* view = Open();
  TFlowChart& chart = *view->fcFlow;
  view->SetShapeMode(ntVsmProcess);
  vcltest::PhysicalClick(chart, vcl::TPoint{200, 200});
  ASSERT_EQ(chart.Items().GetCount(), 1);
  ASSERT_EQ(Activities(), 1);
  EXPECT_FALSE(view->UndoRedo().IsSuspended());
  view->OnTextMode(nullptr);
  // The second click lies 300 to the right of the first and 100 below it, to place a box of its
  // own.
  vcltest::PhysicalClick(chart, vcl::TPoint{500, 300});
  ASSERT_TRUE(chart.IsEditing());
  vcltest::TypeText(chart.Editor(), u"Note");
  chart.EndEdit();
  vcltest::Advance(0);
  ASSERT_EQ(chart.Items().GetCount(), 2);
  EXPECT_FALSE(view->UndoRedo().IsSuspended());
  // The box was placed and then typed into, yet a single undo must take back both.
  Run(cmd::kUndo);
  EXPECT_EQ(chart.Items().GetCount(), 1) << "one undo takes the typed box away";
  Run(cmd::kUndo);
  EXPECT_EQ(chart.Items().GetCount(), 0);
  // The activity goes with the process shape on undo and returns with it on redo, so map data and
  // diagram stay in step.
  EXPECT_EQ(Activities(), 0);
  Run(cmd::kRedo);
  EXPECT_EQ(chart.Items().GetCount(), 1);
  EXPECT_EQ(Activities(), 1);
}

}  // namespace
