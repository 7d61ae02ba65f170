// A view that is not maximised has a frame of its own inside the main window: a caption bar
// that moves it, borders and corners that size it, and buttons that minimise, maximise,
// restore and close it, each used with the mouse through the window system. Over the
// accessibility bus its buttons are push buttons named as the window system names them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lv/htmlview/HtmlView.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "platform/vcl/MdiChildFrame.h"
#include "platform/vcl/ToolWin.h"
#include "platform/vcl/testkit/ScreenReaderBus.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace {

using vcl::TCaptionButton;
using vcl::TMdiChildFrame;

class ViewFrame : public e2e::E2eTest {
 protected:
  // Project Today opens maximised, as a first view does; the menu bar's Restore gives it its frame.
  vcl::TCustomForm& RestoredView() {
    Start();
    vcl::TCustomForm* view = &OpenPageView(u"Project Today");
    EXPECT_EQ(view->WindowState(), vcl::wsMaximized);
    vcl::TTBXToolbar& bar = *Main().tlbMainMenu;
    const vcl::TRect r = bar.ItemRect(Main().mdiMain->RestoreItem());
    ClickAt(bar, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    Pump();
    return *view;
  }
  static TMdiChildFrame& Frame(vcl::TCustomForm& view) { return *view.MDIChildFrame(); }
  static vcl::TPoint Moved(vcl::TPoint p, int dx, int dy) { return {p.X + dx, p.Y + dy}; }
  static vcl::TPoint CaptionPoint(vcl::TCustomForm& view) {
    const vcl::TRect caption = Frame(view).CaptionRect();
    return {caption.Left + 30, (caption.Top + caption.Bottom) / 2};
  }
  void ClickButton(vcl::TCustomForm& view, TCaptionButton button) {
    const vcl::TRect r = Frame(view).ButtonRect(button);
    vcltest::WindowClick(view, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    Pump();
  }
};

TEST_F(ViewFrame, ARestoredViewMovesAndSizesByItsFrameAndMaximisesByACaptionDoubleClick) {
  vcl::TCustomForm& view = RestoredView();
  ASSERT_EQ(view.WindowState(), vcl::wsNormal);
  ASSERT_TRUE(Frame(view).Shown());
  EXPECT_GE(view.ClientRect().Top, Frame(view).CaptionRect().Bottom) << "the view's content lies under its caption";
  for (int i = 0; i < view.ControlCount(); ++i)
    if (view.Controls(i)->Visible()) {
      EXPECT_GE(view.Controls(i)->Top(), view.ClientRect().Top) << e2e::Utf8(view.Controls(i)->Name());
    }
  Screenshot("restored");

  // The caption drags the view; the pointer moves on the screen while the view moves under it.
  const vcl::TRect before = view.BoundsRect();
  vcltest::WindowDrag(view, CaptionPoint(view), Moved(CaptionPoint(view), 60, 40));
  Pump();
  EXPECT_EQ(view.BoundsRect(), before.Offset(60, 40)) << "moved with the caption";

  // The bottom right corner sizes it, within the client area and never below the smallest size.
  const vcl::TRect moved = view.BoundsRect();
  auto dragCorner = [&](int dx, int dy) {
    const vcl::TPoint corner{view.Width() - 2, view.Height() - 2};
    vcltest::WindowDrag(view, corner, Moved(corner, dx, dy));
    Pump();
  };
  dragCorner(-50, -30);
  EXPECT_EQ(view.BoundsRect(), vcl::Bounds(moved.Left, moved.Top, moved.Width() - 50, moved.Height() - 30));
  dragCorner(2000, 2000);
  EXPECT_EQ(view.BoundsRect(),
            vcl::Rect(moved.Left, moved.Top, Main().MDIClientRect().Right, Main().MDIClientRect().Bottom));
  dragCorner(-2000, -2000);
  EXPECT_EQ(view.Width(), TMdiChildFrame::kMinWidth);
  EXPECT_EQ(view.Height(), TMdiChildFrame::kMinHeight);
  Screenshot("sized");

  DoubleClickAt(view, CaptionPoint(view));
  Pump();
  EXPECT_EQ(view.WindowState(), vcl::wsMaximized);
  EXPECT_FALSE(Frame(view).Shown());
  EXPECT_TRUE(Main().mdiMain->ButtonsShown()) << "the menu bar carries the maximised view's buttons again";
  EXPECT_EQ(view.ClientRect().Top, 0);
}

TEST_F(ViewFrame, TiledViewsActivateCloseMinimiseAndRestoreByTheirCaptionBars) {
  vcl::TCustomForm& today = RestoredView();
  DoubleClickTreeNode(u"Current Process");
  vcl::TCustomForm* map = ActiveView();
  ASSERT_NE(map, &today);
  ClickMenu(u"Window", u"Tile");
  ASSERT_EQ(today.WindowState(), vcl::wsNormal);
  ASSERT_EQ(map->WindowState(), vcl::wsNormal);
  Screenshot("tiled");

  // A click on the caption of the view behind activates it.
  vcltest::WindowClick(today, CaptionPoint(today));
  Pump();
  EXPECT_EQ(ActiveView(), &today);

  // Close asks the view as its other ways of closing do: refused, it stays; then it goes.
  bool asked = false;
  map->OnCloseQuery = [&](vcl::TObject*, bool& canClose) {
    asked = true;
    canClose = false;
  };
  ClickButton(*map, TCaptionButton::kClose);
  EXPECT_TRUE(asked);
  ASSERT_EQ(ViewCaptions().size(), 2u) << "the refused close leaves the view";
  map->OnCloseQuery = nullptr;
  ClickButton(*map, TCaptionButton::kClose);
  EXPECT_EQ(ViewCaptions(), std::vector<std::u16string>{today.Caption()}) << "the process map closed";

  // Minimised, the view is its caption at the bottom of the client area; Restore, or a
  // double click on that caption, gives it back its place.
  const vcl::TRect normal = today.BoundsRect();
  ClickButton(today, TCaptionButton::kMinimizeOrRestore);
  ASSERT_EQ(today.WindowState(), vcl::wsMinimized);
  EXPECT_EQ(today.BoundsRect().Bottom, Main().MDIClientRect().Bottom);
  EXPECT_EQ(Frame(today).ButtonName(TCaptionButton::kMinimizeOrRestore), u"Restore");
  Screenshot("minimised");
  ClickButton(today, TCaptionButton::kMinimizeOrRestore);
  EXPECT_EQ(today.WindowState(), vcl::wsNormal);
  EXPECT_EQ(today.BoundsRect(), normal);
  ClickButton(today, TCaptionButton::kMinimizeOrRestore);
  DoubleClickAt(today, CaptionPoint(today));
  Pump();
  EXPECT_EQ(today.WindowState(), vcl::wsNormal);
  EXPECT_EQ(today.BoundsRect(), normal);
}

// Alt+Minus opens the view's window menu; its Move and Size follow the arrow keys until
// Enter keeps the change or Escape takes it back.
TEST_F(ViewFrame, TheWindowMenuOfAltMinusMovesAndSizesTheViewByKeys) {
  vcl::TCustomForm& view = RestoredView();
  const vcl::TRect before = view.BoundsRect();
  vcltest::ExpectPopup(u"mdiChildSystemMenu", u"mdiChildMove");
  PressKey(vcl::VK_SUBTRACT, vcl::ssAlt);
  for (WORD key : {vcl::VK_RIGHT, vcl::VK_RIGHT, vcl::VK_DOWN, vcl::VK_RETURN}) PressKey(key);
  constexpr int step = TMdiChildFrame::kKeyStep;
  EXPECT_EQ(view.BoundsRect(), before.Offset(2 * step, step));
  PressKey(vcl::VK_RIGHT);
  EXPECT_EQ(view.BoundsRect(), before.Offset(2 * step, step)) << "Enter ended the move";

  vcltest::ExpectPopup(u"mdiChildSystemMenu", u"mdiChildSize");
  PressKey(vcl::VK_SUBTRACT, vcl::ssAlt);
  PressKey(vcl::VK_LEFT);
  EXPECT_EQ(view.Width(), before.Width() - step);
  PressKey(vcl::VK_ESCAPE);
  EXPECT_EQ(view.BoundsRect(), before.Offset(2 * step, step)) << "Escape took the size back";

  vcltest::ExpectPopup(u"mdiChildSystemMenu", u"mdiChildMaximize");
  PressKey(vcl::VK_SUBTRACT, vcl::ssAlt);
  EXPECT_EQ(view.WindowState(), vcl::wsMaximized);
}

class ViewFrameOnBus : public ViewFrame {
 protected:
  void SetUp() override {
    LV_SKIP_OFF_ACCESSIBILITY_BUS();
    ViewFrame::SetUp();
  }
};

TEST_F(ViewFrameOnBus, ARestoredViewsCaptionButtonsArePushButtonsNamedAsTheWindowSystemNamesThem) {
  vcl::TCustomForm& view = RestoredView();
  vcltest::ScreenReaderBus bus;
  ASSERT_EQ(bus.Error(), "");
  // The view is a frame named by its caption; its buttons are among its children.
  const std::vector<vcltest::BusObject> frame = bus.Walk("frame", e2e::Utf8(view.Caption()), /*depth=*/2);
  ASSERT_FALSE(frame.empty()) << "no frame \"" << e2e::Utf8(view.Caption()) << "\": " << bus.Error();
  std::vector<vcltest::BusObject> buttons;
  for (const vcltest::BusObject& o : frame)
    if (o.path.size() == frame.front().path.size() + 1) buttons.push_back(o);
  for (const char* name : {"Minimize", "Maximize", "Close"})
    EXPECT_NE(vcltest::FindOnBus(buttons, "push button", name), nullptr) << name << ":\n"
                                                                         << vcltest::DescribeBus(frame);
  // A reader's press on Maximize maximises the view.
  const vcltest::BusObject* maximize = vcltest::FindOnBus(buttons, "push button", "Maximize");
  ASSERT_NE(maximize, nullptr);
  ASSERT_TRUE(bus.DoAction(maximize->path, "Press")) << bus.Error();
  EXPECT_TRUE(WaitFor([&] { return view.WindowState() == vcl::wsMaximized; }));
}

}  // namespace
