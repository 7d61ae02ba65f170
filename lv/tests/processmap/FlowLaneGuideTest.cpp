// The insertion guide of departments and phases, and pictures of the process map with
// turned shapes, a picture shape, the guide and the dialogs, as a user sees them.
#include <gtest/gtest.h>

#include "lv/diagram/FlowLanes.h"
#include "lv/dialogs/ManageDataDisplayDialog.h"
#include "lv/dialogs/StylePropertyDialog.h"
#include "lv/tests/processmap/FlowViewFixture.h"
#include "platform/vcl/Graphics.h"

namespace {

// The tests ask the view for its guide line at given cursor points, or move the mouse there and
// take a picture. Between these steps the view's commands start and end the waiting for a lane.
class FlowLaneGuideTest : public FlowViewTest {
 protected:
  void SetUp() override {
    FlowViewTest::SetUp();
    view = Open();
  }
  // The view takes cursor positions in client coordinates, but the guide lines it returns are
  // compared with the lanes' page positions as they are, so only the input goes through here.
  vcl::TPoint Client(int x, int y) {
    vcl::TPoint client(x, y);
    view->fcFlow->PageToClient(client);
    return client;
  }
  void ReleaseAt(int x, int y) {
    const vcl::TPoint client = Client(x, y);
    view->OnFlowMouseUp(view->fcFlow, vcl::TMouseButton::mbLeft, {}, client.X, client.Y);
  }
  TFlowView* view = nullptr;
};

TEST_F(FlowLaneGuideTest, TheGuideKeepsToTheNearerLaneEdgeAndOnlyWhileALaneWaits) {
  EXPECT_FALSE(view->LaneGuideLine(Client(3000, 3000))) << "no lane insertion";
  view->OnInsertDepartment(nullptr);
  ReleaseAt(3000, 1440);
  TFlowDepartment* lane = view->fcFlow->CrossFunction().Department(0);
  const int top = lane->GetTop(), bottom = top + lane->GetHeight();

  // The first command ended with its lane, so a second one is needed before a guide appears again.
  view->OnInsertDepartment(nullptr);
  struct Case {
    const char* what;
    int y;
    int guideY;
  };
  // The guide leaves the cursor's height and goes to an edge: with the cursor at top + 120 the
  // line lies at top, and at bottom - 120 it lies at bottom.
  const Case cases[] = {
      {"the upper half", top + 120, top},
      {"the lower half", bottom - 120, bottom},
  };
  for (const Case& c : cases) {
    const auto line = view->LaneGuideLine(Client(3000, c.y));
    ASSERT_TRUE(line) << c.what;
    EXPECT_EQ(line->from.Y, c.guideY) << c.what;
    EXPECT_EQ(line->to.Y, c.guideY) << c.what;
    EXPECT_EQ(line->from.X, 0);
    EXPECT_EQ(line->to.X, view->fcFlow->ZoomedPageX()) << "across the page";
  }
  // At 1500 below the lane there is no edge to keep to. Snapping may shift the line from the exact
  // cursor height, so the check asks only that it lies below the lane.
  const auto outside = view->LaneGuideLine(Client(3000, bottom + 1500));
  ASSERT_TRUE(outside);
  EXPECT_GT(outside->from.Y, bottom) << "at the snapped cursor height outside every lane";

  // Going straight from the department command to the phase command must turn the guide upright,
  // so now both ends share their X.
  view->OnInsertPhase(nullptr);
  const auto phase = view->LaneGuideLine(Client(5040, 3000));
  ASSERT_TRUE(phase);
  EXPECT_EQ(phase->from.X, phase->to.X);
  EXPECT_EQ(phase->to.Y, view->fcFlow->ZoomedPageY()) << "down the page";
  // Select mode ends the waiting, so the point that just gave a guide gives none.
  view->OnSelectMode(nullptr);
  EXPECT_FALSE(view->LaneGuideLine(Client(5040, 3000)));
}

// The pictures of this file are looked at by a person; each test checks that it was made.
TEST_F(FlowLaneGuideTest, PicturesOfTurnedAndPictureShapesTheGuideAndTheDialogs) {
  // A delay shape has one straight and one round side, so a turn or a mirror image can be told
  // apart in the picture.
  TFlowShape* rotated = AddShape(view, ntDelay, "Rotated", 1440, 1440);
  rotated->RotateShape(/*clockwise=*/false);
  TFlowShape* flipped = AddShape(view, ntDelay, "Flipped", 4320, 1440);
  flipped->FlipShape(/*horizontal=*/true);
  vcl::TBitmap bitmap;
  bitmap.SetSize(40, 30);
  // A blue field of 40 by 30 with a yellow box of 20 by 14 in its middle, easy to recognise once
  // it is inserted.
  bitmap.Canvas().Brush().SetColor(vcl::clBlue);
  bitmap.Canvas().FillRect({0, 0, 40, 30});
  bitmap.Canvas().Brush().SetColor(vcl::clYellow);
  bitmap.Canvas().FillRect({10, 8, 30, 22});
  vcl::TPicture picture;
  picture.SetGraphic(&bitmap);
  view->fcFlow->InsertPicture(8000, 2000, &picture);
  vcl::Application->ProcessMessages();
  EXPECT_FALSE(vcltest::SaveScreenshot(*view, "processmap_turned_and_picture.png").empty());
  view->OnInsertDepartment(nullptr);
  ReleaseAt(3000, 5000);
  // The second command leaves a lane waiting, and the mouse move gives the guide its place, so the
  // picture holds a finished lane and the guide together.
  view->OnInsertDepartment(nullptr);
  vcltest::MouseMove(*view->fcFlow, Client(3000, 5300));
  vcl::Application->ProcessMessages();
  EXPECT_FALSE(vcltest::SaveScreenshot(*view, "processmap_lane_guide.png").empty());
  view->OnSelectMode(nullptr);

  TManageDataDisplayDialog dialog(main, ddkProcessMap, project.GetDataStore());
  dialog.SetShapeType(ntRectangle);
  dialog.AddListItem(u"activity", u"cycletime", apRight);
  dialog.AddListItem(u"activity", u"cost", apRight);
  dialog.AddListItem(u"activity", u"vapct", apBelow);
  dialog.SetBounds(0, 0, 840, 800);
  // Shown without being modal, so the test runs on and has to let the dialog paint before the
  // picture is taken.
  dialog.Show();
  vcl::Application->ProcessMessages();
  EXPECT_FALSE(vcltest::SaveScreenshot(dialog, "manage_data_display.png").empty());
  dialog.Hide();

  // The format command needs a shape to work on, so the turned one is both selected and made the
  // current item.
  view->fcFlow->Selection().Add(rotated);
  view->fcFlow->SetCurrentItem(rotated);
  for (int tag : {TFlowView::kFormatText, TFlowView::kFormatLines, TFlowView::kFormatFill}) {
    // Registered anew in each pass, because each click opens one dialog. Cancelling keeps the
    // shape's style as it was, so every pass starts from the same state.
    vcltest::ExpectModal(u"StylePropertyDialog", [tag](vcl::TCustomForm& form) {
      const std::string name = "processmap_format_" + std::to_string(tag) + ".png";
      EXPECT_FALSE(vcltest::SaveScreenshot(form, name).empty());
      form.SetModalResult(vcl::mrCancel);
    });
    // The handler tells the kind of format by its sender's tag, so a bare component carrying the
    // tag is enough to call it.
    vcl::TComponent item(nullptr);
    item.SetTag(tag);
    view->OnFormatClick(&item);
  }
}

}  // namespace
