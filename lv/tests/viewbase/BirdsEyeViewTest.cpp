// The pan window: its selector over the picture, clicks and drags that pan the view,
// placement kept in the document's property map, and the format painter's states.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/document/Style.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/tests/viewbase/DiagramViewFixture.h"
#include "lv/tests/viewbase/ViewServiceStub.h"
#include "lv/viewbase/BirdsEyeView.h"
#include "lv/viewbase/FormatPainter.h"
#include "platform/vcl/Graphics.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;
using namespace vcltest;

namespace {

// A picture of w by h pixels.
std::unique_ptr<TMetafile> Picture(int w, int h) {
  auto metafile = std::make_unique<TMetafile>();
  metafile->SetWidth(w);
  metafile->SetHeight(h);
  return metafile;
}

// Shows a pan window on its own and collects in `pans` the points it reports through OnPanTo, so a
// test can check a pan without a view that scrolls. The base set-up runs first, and the window is
// owned by Application, so the fixture does not delete it.
class PanWindowTest : public DiagramViewTest {
 protected:
  void SetUp() override {
    DiagramViewTest::SetUp();
    pan = New<TBirdsEyeView>(Application);
    pan->OnPanTo = [this](int x, int y) { pans.push_back({x, y}); };
    pan->Show();
  }
  // A 384 by 384 picture shown at half size over a workspace of 5760 twips.
  void HalfSizePicture() {
    // The picture lives only until the end of this statement, so the window may not rely on the
    // caller's object afterwards.
    pan->SetPicture(Picture(384, 384).get());
    // The first rectangle is the workspace, the second its visible part: 1440 of 5760 is a
    // quarter, and a quarter of the 192 pixels shown gives a selector of 48.
    pan->SetRects({0, 0, 5760, 5760}, {0, 0, 1440, 1440});
  }
  TBirdsEyeView* pan = nullptr;
  std::vector<TPoint> pans;
};

}  // namespace

TEST_F(PanWindowTest, IsASmallToolWindowWithTheImageAndTheSelector) {
  EXPECT_EQ(pan->Caption(), u"Pan Window");
  EXPECT_EQ(pan->BorderStyle(), bsSizeToolWin);
  EXPECT_EQ(pan->ClientWidth(), TBirdsEyeView::kClientSize);
  EXPECT_EQ(pan->ClientHeight(), TBirdsEyeView::kClientSize);
  EXPECT_EQ(pan->imgView->Width(), TBirdsEyeView::kClientSize);
  pan->SetPicture(nullptr);
  EXPECT_EQ(pan->DisplayedSize().X, 0) << "no picture yet";
}

TEST_F(PanWindowTest, TheSelectorIsTheVisiblePartOfTheShrunkenPicture) {
  HalfSizePicture();
  EXPECT_EQ(pan->DisplayedSize().X, 192);
  EXPECT_EQ(pan->SelectorRect(), (TRect{0, 0, 48, 48}));
  pan->SetPicture(Picture(96, 48).get());
  EXPECT_EQ(pan->DisplayedSize().X, 96) << "never enlarged";
  // A workspace without extent cannot be divided by, so the ratio falls back to 1 and the selector
  // covers the whole 96 by 48 picture.
  pan->SetRects({0, 0, 0, 0}, {0, 0, 1, 1});
  EXPECT_EQ(pan->SelectorRect(), (TRect{0, 0, 96, 48})) << "an empty workspace counts as a ratio of 1";
}

TEST_F(PanWindowTest, AClickPansToThePointAndADragPansContinuously) {
  HalfSizePicture();
  MouseDown(*pan->pbSelector, {100, 60});
  // The release decides the point: 101 and 61 at half size are 202 and 122 in the full picture.
  // The selector of 48 is centred there, so its left is 101 - 24 = 77 and its top 61 - 24 = 37.
  MouseUp(*pan->pbSelector, {101, 61});
  ASSERT_EQ(pans.size(), 1u) << "a move of a pixel is still a click";
  EXPECT_EQ(pans[0].X, 202) << "the point at the picture's own size";
  EXPECT_EQ(pans[0].Y, 122);
  EXPECT_EQ(pan->SelectorRect(), (TRect{77, 37, 125, 85}));

  pans.clear();
  // The press falls inside the selector, at its centre. The two moves add up to 20 across and 10
  // down, which takes the selector from 77, 37 to 97, 47.
  MouseDown(*pan->pbSelector, {101, 61});
  MouseMove(*pan->pbSelector, {111, 61});
  MouseMove(*pan->pbSelector, {121, 71});
  MouseUp(*pan->pbSelector, {121, 71});
  EXPECT_EQ(pans.size(), 2u) << "each move pans, the release does not";
  EXPECT_EQ(pan->SelectorRect(), (TRect{97, 47, 145, 95}));
}

TEST_F(PanWindowTest, TheSelectorStopsAtTheTopLeftEdge) {
  HalfSizePicture();
  // Centred on 3 the selector would start at 3 - 24 = -21; it is held at 0 and keeps its full size
  // of 48.
  MouseDown(*pan->pbSelector, {3, 3});
  MouseUp(*pan->pbSelector, {3, 3});
  EXPECT_EQ(pan->SelectorRect(), (TRect{0, 0, 48, 48}));
}

TEST_F(PanWindowTest, UpdatesFromTheViewWaitWhileAPanRuns) {
  HalfSizePicture();
  // The handler answers the pan with rectangles that still put the visible part at the origin.
  // Applied at once they would throw the selector back to 0, 0; held off during the pan they leave
  // it centred on 100, from 76 to 124.
  pan->OnPanTo = [this](int, int) { pan->SetRects({0, 0, 5760, 5760}, {0, 0, 1440, 1440}); };
  MouseDown(*pan->pbSelector, {100, 100});
  MouseUp(*pan->pbSelector, {100, 100});
  EXPECT_EQ(pan->SelectorRect(), (TRect{76, 76, 124, 124})) << "the selector stays where the user put it";
}

TEST_F(PanWindowTest, PlacementIsSavedOnlyAwayFromTheDefault) {
  TDiagramView* view = MakeView();
  // The map holds no placement yet, so restoring only marks the window as shown with "0" and
  // writes no position.
  pan->RestorePlacement(&Map(), view);
  EXPECT_FALSE(Map().Contains(kPanTopKey, false));
  EXPECT_EQ(Value(kPanRestoreKey), u"0");
  EXPECT_FALSE(pan->SavePlacement(&Map())) << "at its default placement nothing is written";
  EXPECT_FALSE(pan->SavePlacement(nullptr));
  pan->SetBounds(40, 50, 200, 210);
  EXPECT_TRUE(pan->SavePlacement(&Map()));
  EXPECT_EQ(Value(kPanTopKey), u"50");
  EXPECT_EQ(Value(kPanLeftKey), u"40");
  EXPECT_EQ(Value(kPanWidthKey), u"200");
  EXPECT_EQ(Value(kPanHeightKey), u"210");

  // Only the width is spoilt, so the left and top that follow show that one bad value does not
  // discard the others.
  Map().SetValue(kPanWidthKey, u"wide");
  auto* second = New<TBirdsEyeView>(Application);
  second->RestorePlacement(&Map(), view);
  EXPECT_EQ(second->Left(), 40);
  EXPECT_EQ(second->Top(), 50);
  EXPECT_EQ(second->Width(), 0) << "a value that does not parse counts as 0";
}

TEST_F(PanWindowTest, MinimisingHidesTheWindowAndActivationBringsItBack) {
  // The main window's state decides: when it is minimised, the pan window hides and stores "1",
  // which tells RestoreOnActivate to show it again and reset the mark to "0".
  main->SetWindowState(wsMinimized);
  pan->HideOnDeactivate(&Map());
  EXPECT_FALSE(pan->Visible());
  EXPECT_EQ(Value(kPanRestoreKey), u"1");
  main->SetWindowState(wsNormal);
  pan->RestoreOnActivate(&Map());
  EXPECT_TRUE(pan->Visible());
  EXPECT_EQ(Value(kPanRestoreKey), u"0");
  pan->HideOnDeactivate(&Map());
  EXPECT_TRUE(pan->Visible()) << "not minimised: stays";
}

TEST_F(DiagramViewTest, TheViewOpensFeedsAndForgetsItsPanWindow) {
  TDiagramView* view = MakeView();
  view->Activate();
  // The shape goes in before the pan window opens, so that there is something to draw in the
  // miniature.
  view->fcFlow->Items().Add(new TFlowShape(view->fcFlow, ntRectangle, {1440, 1440, 4320, 2880}));
  view->TogglePanWindow();
  TBirdsEyeView* pan = view->GetPanWindow();
  ASSERT_NE(pan, nullptr);
  EXPECT_TRUE(pan->Visible());
  EXPECT_GT(pan->imgView->Picture().Width(), 0) << "the diagram in miniature";
  EXPECT_EQ(Value(kPanRestoreKey), u"0") << "shown: its placement restored";
  pan->SetBounds(10, 20, 150, 160);
  pan->Close();
  // Closing makes the view drop its pointer, so `pan` is not used past this point; the next toggle
  // makes a window that takes up the saved left of 10.
  EXPECT_EQ(view->GetPanWindow(), nullptr);
  EXPECT_EQ(Value(kPanLeftKey), u"10") << "the placement is saved on closing";
  view->TogglePanWindow();
  ASSERT_NE(view->GetPanWindow(), nullptr);
  EXPECT_EQ(view->GetPanWindow()->Left(), 10);
  // Deactivating hides the window but the view still holds it, so the next toggle closes it
  // instead of opening another.
  view->Deactivate();
  EXPECT_FALSE(view->GetPanWindow()->Visible());
  view->TogglePanWindow();
  EXPECT_EQ(view->GetPanWindow(), nullptr);
}

namespace {

// Takes the place of the view service and keeps the status texts in order, including the empty one
// that clears the hint.
class CStatusRecorder : public CViewServiceStub {
 public:
  void SetStatusText(const std::u16string& text, int) override { texts.push_back(text); }
  std::vector<std::u16string> texts;
};

class FormatPainterTest : public vcltest::VclTest {
 protected:
  void SetUp() override {
    // The painter reports its hint through the service broker, so the recorder is registered
    // before a test makes a painter and is taken out again in TearDown.
    status = new CServiceObject<CStatusRecorder>();
    GetServiceBroker()->RegisterService(servicehub::kViewServiceGuid, status);
    control = New<TPanel>(Application);
    // A cursor other than the default, so that the remembered one can be told apart from
    // crDefault.
    control->SetCursor(crHandPoint);
  }
  void TearDown() override {
    GetServiceBroker()->UnregisterService(servicehub::kViewServiceGuid);
    VclTest::TearDown();
  }
  CStatusRecorder* status = nullptr;
  TPanel* control = nullptr;
};

}  // namespace

TEST_F(FormatPainterTest, TurningOnShowsTheCursorAndTheHintOnce) {
  CFormatPainterHelper painter(control);
  EXPECT_NE(Screen->Cursors(crFormatPainter), nullptr) << "cursor 1150 is registered";
  EXPECT_FALSE(painter.IsActive());
  painter.SetActive(true, 0);
  EXPECT_TRUE(painter.IsActive());
  EXPECT_FALSE(painter.IsLocked());
  EXPECT_EQ(Screen->Cursor(), crFormatPainter);
  EXPECT_EQ(painter.RememberedCursor(), crHandPoint);
  // Both the control's cursor and the held key differ at the second call. The painter is already
  // on, so neither counts: the hand stays remembered and the lock stays off.
  control->SetCursor(crCross);
  painter.SetActive(true, ssCtrl);
  EXPECT_EQ(status->texts, (std::vector<std::u16string>{u"Use Ctrl+Click to lock into Format Painter mode"}))
      << "a second turn on changes nothing";
  EXPECT_EQ(painter.RememberedCursor(), crHandPoint);
  EXPECT_FALSE(painter.IsLocked());
  painter.SetActive(false);
  // The screen goes back to the default cursor, not to the remembered hand.
  EXPECT_EQ(Screen->Cursor(), crDefault);
  EXPECT_EQ(status->texts.back(), u"") << "the hint is taken off again";
}

TEST_F(FormatPainterTest, CtrlOrShiftLocksThePainterUntilItIsTurnedOff) {
  CFormatPainterHelper painter(control);
  // One painter serves both rounds, so turning it off has to clear the lock, or the second key
  // would prove nothing.
  for (TShiftState held : {TShiftState(ssCtrl), TShiftState(ssShift)}) {
    painter.SetActive(true, held);
    EXPECT_TRUE(painter.IsLocked());
    painter.SetActive(false);
    EXPECT_FALSE(painter.IsLocked());
  }
  painter.Style().SetBold(true);
  EXPECT_TRUE(painter.Style().GetBold()) << "the carried style belongs to the painter";
}

TEST_F(DiagramViewTest, PictureOfThePanWindowOverADiagram) {
  TDiagramView* view = MakeView();
  view->Activate();
  for (int i = 0; i < 4; ++i) {
    // The shapes step down to the right: the last, with i = 3, spans 14400 to 17280 across and
    // 5760 to 7200 down.
    auto* shape =
        new TFlowShape(view->fcFlow, ntRectangle, {1440 + i * 4320, 1440 + i * 1440, 4320 + i * 4320, 2880 + i * 1440});
    shape->UpdatePolygon();
    shape->GetBackground().SetColor(i % 2 ? 0x00C0FF : 0xFFC000);
    view->fcFlow->Items().Add(shape);
  }
  view->TogglePanWindow();
  ASSERT_NE(view->GetPanWindow(), nullptr);
  // The screenshot is not compared with anything; the test only asks that one was written.
  EXPECT_FALSE(SaveScreenshot(*view->GetPanWindow(), "pan-window.png").empty());
}
