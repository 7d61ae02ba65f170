// The process map's shape commands: rotate, flip, reroute, label position and picture
// layout, each one undo step.
#include <gtest/gtest.h>

#include "lv/diagram/FlowLink.h"
#include "lv/tests/processmap/FlowViewFixture.h"
#include "platform/vcl/Graphics.h"

namespace {

// These tests drive the view's command handlers directly, passing null as the sender or, for
// tagged menu commands, a temporary component that carries the tag. SetUp opens a view with two
// shapes, and Link joins them with a connector of a chosen type. A test selects nodes, calls a
// handler, then reads the state back from the shapes, the links or the undo stack. The raw
// pointers refer to objects placed in the flow's own item list, so a test that undoes a step looks
// a node up again before checking it.
class ShapeCommandsTest : public FlowViewTest {
 protected:
  void SetUp() override {
    FlowViewTest::SetUp();
    view = Open();
    shape = AddShape(view, ntRectangle, "Cut");
    other = AddShape(view, ntDiamond, "OK?", 4320);
  }
  TFlowLink* Link(TLinkType type, bool withCaption = false) {
    auto* link = new TFlowLink(view->fcFlow, type, shape, hfRight, other, hfLeft, withCaption);
    view->fcFlow->Items().Add(link);
    return link;
  }
  // A menu item's stand-in with its tag.
  void Tagged(void (TFlowView::*handler)(vcl::TObject*), int tag) {
    vcl::TComponent item(nullptr);
    item.SetTag(tag);
    (view->*handler)(&item);
  }

  TFlowView* view = nullptr;
  TFlowShape* shape = nullptr;
  TFlowShape* other = nullptr;
};

TEST_F(ShapeCommandsTest, RotatingAndFlippingTurnEverySelectedNodeAndUndoInOneStep) {
  Select(view, {shape, other});
  view->OnShapeRotateRightClick(nullptr);
  EXPECT_EQ(shape->ShapeAngle(), 270);
  EXPECT_EQ(other->ShapeAngle(), 270);
  // A left turn adds 90 degrees and a right turn takes 90 away, modulo 360. The right turn above
  // went from 0 to 270, and these four go 0, 90, 180, 270.
  for (int i = 0; i < 4; ++i) view->OnShapeRotateLeftClick(nullptr);
  EXPECT_EQ(shape->ShapeAngle(), 270) << "four quarter turns come back";
  view->OnShapeRotateLeftClick(nullptr);
  EXPECT_EQ(shape->ShapeAngle(), 0);

  view->OnShapeFlipHorizontalClick(nullptr);
  view->OnShapeFlipVerticalClick(nullptr);
  EXPECT_TRUE(shape->ShapeFlipHorizontal() && shape->ShapeFlipVertical());
  view->OnShapeFlipHorizontalClick(nullptr);
  EXPECT_FALSE(shape->ShapeFlipHorizontal()) << "flipping twice restores";

  view->OnEditUndo(nullptr);
  // Fetched again by index, so the check does not depend on the old pointer surviving the undo.
  TFlowShape* restored = static_cast<TFlowShape*>(view->fcFlow->Nodes().GetItem(0));
  EXPECT_TRUE(restored->ShapeFlipHorizontal() && restored->ShapeFlipVertical()) << "the last flip alone is undone";

  // With nothing selected the step is still recorded.
  view->fcFlow->Selection().Clear();
  while (view->UndoRedo().CanUndo()) view->UndoRedo().Undo();
  view->OnShapeRotateLeftClick(nullptr);
  EXPECT_TRUE(view->UndoRedo().CanUndo());
}

TEST_F(ShapeCommandsTest, RerouteTouchesOnlyTweakedRightAngleConnectors) {
  TFlowLink* straight = Link(ltLine);
  TFlowLink* routed = Link(ltOrthogonal);
  TFlowLink* tweaked = Link(ltOrthogonalTweaked);
  Select(view, {straight, routed, tweaked});
  view->OnRerouteConnectorClick(nullptr);
  EXPECT_EQ(straight->Type(), ltLine);
  EXPECT_EQ(routed->Type(), ltOrthogonal);
  EXPECT_EQ(tweaked->Type(), ltOrthogonal);

  view->fcFlow->Selection().Clear();
  while (view->UndoRedo().CanUndo()) view->UndoRedo().Undo();
  // The undo stack was emptied first, so a step found now could come from this call alone.
  view->OnRerouteConnectorClick(nullptr);
  EXPECT_FALSE(view->UndoRedo().CanUndo()) << "nothing selected, no step";
}

TEST_F(ShapeCommandsTest, LabelPositionAndPictureLayoutFollowTheMenuTag) {
  TFlowLink* link = Link(ltLine, /*withCaption=*/true);
  ASSERT_NE(link->GetTextNode(), nullptr);
  Select(view, {link});
  Tagged(&TFlowView::OnPositionLabelClick, 3);
  EXPECT_EQ(link->GetTextNode()->Position(), tpEnd);
  Tagged(&TFlowView::OnPositionLabelClick, 9);
  EXPECT_EQ(link->GetTextNode()->Position(), tpEnd) << "an unknown tag changes nothing";

  vcl::TBitmap bitmap;
  bitmap.SetSize(8, 8);
  vcl::TPicture picture;
  picture.SetGraphic(&bitmap);
  // The layout command works on a picture, so the shape gets a small one first.
  shape->SetPicture(picture);
  Select(view, {shape});
  Tagged(&TFlowView::OnFormatPictureLayoutClick, 1);
  EXPECT_EQ(shape->PictureMode(), pmCustomPercent);
  EXPECT_EQ(shape->PictureX(), 50);
  Tagged(&TFlowView::OnFormatPictureLayoutClick, 3);
  EXPECT_EQ(shape->PictureMode(), pmStretch);
}

}  // namespace
