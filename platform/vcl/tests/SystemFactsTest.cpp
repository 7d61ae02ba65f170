// The window system's facilities that forms use: metrics, the mouse and keys, capture,
// sounds, system icons, regions, see-through and borderless stay-on-top windows.

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <chrono>

#include "platform/vcl/QtPeer.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SystemFacts.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Checks the Windows-style system calls by their return values and by what they do to the Qt
// widget under a form. The tests that need a window build a form and show it, then go through its
// handle, its event handlers or the widget itself. Screen density, mouse capture, held keys and
// the bell are state outside any one control, so a test that changes the density or the bell puts
// it back. One pair of tests works in sequence: the first ends with keys held and the next expects
// none.
class SystemFacts : public VclTest {};

// The metrics the style sizes are checked in ThemesTest.cpp.
TEST_F(SystemFacts, MetricsAreWindowsValuesScaledByTheScreen) {
  const std::pair<int, int> at96[] = {{SM_CYDLGFRAME, 3}, {SM_CXSMICON, 16},  {SM_CXICON, 32},
                                      {SM_CYCAPTION, 19}, {SM_SWAPBUTTON, 0}, {SM_CXFRAME, 4}};
  for (auto [index, value] : at96) EXPECT_EQ(GetSystemMetrics(index), value) << index;
  // Lengths grow with the density: an icon of 32 at 96 dpi becomes 32 * 120 / 96 = 40.
  Screen->SetPixelsPerInch(120);
  EXPECT_EQ(GetSystemMetrics(SM_CXICON), 40);
  EXPECT_EQ(GetSystemMetrics(SM_SWAPBUTTON), 0);  // not a length
  // Screen is shared, so the density goes back to 96 before more metrics are read.
  Screen->SetPixelsPerInch(96);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), Screen->Width());
  // An index with no metric answers 0 rather than failing, so a caller can't tell it from a true
  // 0.
  EXPECT_EQ(GetSystemMetrics(9999), 0);
}

TEST_F(SystemFacts, KeysCaptureAndTheDoubleClickTime) {
  // A held key sets the top bit of the result, which makes it negative; zero or more means up.
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);  // nothing is held on the offscreen platform
  EXPECT_GE(GetKeyState('A'), 0);
  GetCursorPos();
  EXPECT_GT(GetDoubleClickTime(), 0u);

  auto* form = new TForm(Application);
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  form->Show();
  EXPECT_EQ(GetCapture(), 0u);
  // SetCapture returns the previous holder: 0 for none here, then the edit when the form takes
  // over.
  EXPECT_EQ(SetCapture(edit->Handle()), 0u);
  EXPECT_EQ(GetCapture(), edit->Handle());
  EXPECT_EQ(SetCapture(form->Handle()), edit->Handle());
  EXPECT_TRUE(ReleaseCapture());
  EXPECT_EQ(GetCapture(), 0u);
  SetCapture(edit->Handle());
  // The handle is read while the edit still exists; afterwards it serves only the failure message.
  HWND gone = edit->Handle();
  delete edit;
  EXPECT_EQ(GetCapture(), 0u) << gone;  // a window that is gone holds no capture
}

TEST_F(SystemFacts, KeyStateDuringAnEventIsTheEvents) {
  auto* form = new TForm(Application);
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  form->Show();
  std::vector<bool> held;
  edit->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
    // The order in held is Shift, Ctrl, Alt (VK_MENU), left button.
    held = {GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_MENU) < 0,
            GetKeyState(VK_LBUTTON) < 0};
  };
  input::MouseDown(*edit, TMouseButton::mbLeft, ssShift | ssLeft, {2, 2});
  EXPECT_EQ(held, (std::vector<bool>{true, false, false, true}));
  // The left button is named as the one pressed, but ssLeft is not in the shift set, and
  // VK_LBUTTON reads as up. The key state follows the event's shift set, not its button.
  input::MouseDown(*edit, TMouseButton::mbLeft, ssCtrl | ssAlt, {2, 2});
  EXPECT_EQ(held, (std::vector<bool>{false, true, true, false}));
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);  // after the event, the platform's state again
  // Wheel turns and keys carry theirs too.
  edit->OnMouseWheel = [&](TObject*, TShiftState, int, TPoint, bool& handled) {
    held = {GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_MENU) < 0,
            GetKeyState(VK_LBUTTON) < 0};
    handled = true;
  };
  input::MouseWheel(*edit, ssCtrl, 120, {2, 2});
  EXPECT_EQ(held, (std::vector<bool>{false, true, false, false}));
  edit->OnKeyDown = [&](TObject*, WORD&, TShiftState) {
    // Only two keys are stored here, so the expected list below has two entries.
    held = {GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0};
  };
  edit->OnKeyUp = edit->OnKeyDown;
  edit->SetFocus();
  // Emptied so that a key press reaching neither handler fails the comparison instead of leaving
  // the wheel's answer behind.
  held.clear();
  vcltest::PressKey(VK_LEFT, ssShift);
  EXPECT_EQ(held, (std::vector<bool>{true, false}));
}

// A test that ends with Ctrl and a mouse button held (a Ctrl+click whose release it never
// sent) leaves nothing held for the next: the test kit lets go of them after each test.
TEST_F(SystemFacts, ATestThatEndsWithKeysHeldLeavesThemHeldOnlyForItself) {
  auto* form = new TForm(Application);
  form->Show();
  QTest::mousePress(peer::WidgetOf(*form), Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, QPoint(5, 5));
  EXPECT_LT(GetKeyState(VK_CONTROL), 0);
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
}

// googletest runs a suite's tests in the order they are defined unless told to shuffle, so this
// one follows the test that left its keys down.
TEST_F(SystemFacts, TheNextTestFindsNothingHeld) {
  EXPECT_GE(GetKeyState(VK_CONTROL), 0);
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  EXPECT_GE(GetKeyState(VK_LBUTTON), 0);
}

TEST_F(SystemFacts, TheSystemVersionAndItsThemes) {
  OSVersion v = GetOSVersion();
  EXPECT_EQ(v.major, 6u);
  EXPECT_EQ(v.minor, 1u);
  EXPECT_EQ(v.build, 7601u);
  EXPECT_EQ(v.platformId, 2u);
  EXPECT_TRUE(CheckWin32Version(6, 1));
  // The check means "at least this version": 6.1 meets itself, while 6.2 is one minor version too
  // new.
  EXPECT_FALSE(CheckWin32Version(6, 2));
  auto* form = new TForm(Application);
  EXPECT_EQ(SetWindowTheme(form->Handle(), u"explorer", nullptr), S_OK);
  HWND gone = form->Handle();
  delete form;
  // The handle of a destroyed form is refused with an error code, not followed.
  EXPECT_EQ(SetWindowTheme(gone, u"explorer", nullptr), E_INVALIDARG);
}

// Each sound asked for rings the desktop's bell once; a request to stop rings nothing.
TEST_F(SystemFacts, SoundsRingTheBellAndDoNotBlock) {
  int rung = 0;
  // The old bell is kept and put back at the end, because the new one refers to the local counter
  // and must not outlive this test.
  const std::function<void()> before = SetBellForTesting([&rung] { ++rung; });
  const int asked = SoundRequests();
  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(MessageBeep(MB_ICONEXCLAMATION));
  EXPECT_EQ(rung, 1);
  // SND_SYNC asks to wait for the sound to end, yet the call has to return promptly; the
  // one-second limit below covers it.
  EXPECT_TRUE(PlaySound(u"SystemAsterisk", 0, SND_ALIAS | SND_SYNC));
  EXPECT_EQ(rung, 2);
  EXPECT_TRUE(PlaySound(nullptr, 0, SND_PURGE));
  // SND_PURGE decides even when a sound is named: nothing rings.
  EXPECT_TRUE(PlaySound(u"SystemAsterisk", 0, SND_PURGE));
  EXPECT_EQ(rung, 2);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  // The request count runs on across tests, so only the difference counts. Purges are included:
  // one beep, one sound and two purges make 4, though the bell rang twice.
  EXPECT_EQ(SoundRequests(), asked + 4);
  SetBellForTesting(before);
}

TEST_F(SystemFacts, SystemIconsAreShared16By16) {
  for (int id : {kIconWarning, kIconQuestion, kIconError, kIconInformation}) {
    const TIcon* icon = SystemIcon(id);
    // Fatal on null, since the icon is used right after.
    ASSERT_NE(icon, nullptr) << id;
    EXPECT_EQ(icon->Width(), 16);
    EXPECT_EQ(icon->Height(), 16);
    EXPECT_EQ(SystemIcon(id), icon);  // loaded once, shared
  }
  EXPECT_EQ(SystemIcon(105), nullptr);
}

TEST_F(SystemFacts, RegionsShapeWindows) {
  // The corner ellipses are 20 by 20, so their radius is 10. The point (0, 0) lies about 14 from
  // the corner's centre at (10, 10) and is outside, while (50, 1) is under the straight top edge.
  HRGN round = CreateRoundRectRgn(0, 0, 100, 60, 20, 20);
  EXPECT_TRUE(PtInRegion(round, 50, 30));
  EXPECT_TRUE(PtInRegion(round, 50, 1));
  EXPECT_FALSE(PtInRegion(round, 0, 0));  // the rounded corner
  EXPECT_FALSE(PtInRegion(round, 120, 30));
  const TPoint balloon[] = {{0, 0}, {100, 0}, {100, 40}, {30, 40}, {10, 60}, {20, 40}, {0, 40}};
  HRGN shape = CreatePolygonRgn(balloon, 7, 1);
  // At y 45 the stem runs from x 17.5 to 25, so 20 is inside it.
  EXPECT_TRUE(PtInRegion(shape, 20, 45));  // the stem
  EXPECT_FALSE(PtInRegion(shape, 60, 50));
  EXPECT_EQ(shape->Bounds(), Rect(0, 0, 100, 60));
  // Two points enclose no area, so no region is made.
  EXPECT_EQ(CreatePolygonRgn(balloon, 2, 1), nullptr);

  auto* form = new TForm(Application);
  form->SetBorderStyle(bsNone);
  form->SetFormStyle(fsStayOnTop);
  form->SetBounds(0, 0, 100, 60);
  form->Show();
  QWidget* window = peer::WidgetOf(*form);
  EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(SetWindowRgn(form->Handle(), round, true));
  EXPECT_EQ(GetWindowRgn(form->Handle()), round);
  EXPECT_FALSE(window->mask().isEmpty());
  EXPECT_FALSE(window->mask().contains(QPoint(0, 0)));
  EXPECT_TRUE(window->mask().contains(QPoint(50, 30)));
  // A null region removes the shape; Qt reports an unmasked widget as an empty mask.
  EXPECT_TRUE(SetWindowRgn(form->Handle(), nullptr, true));
  EXPECT_TRUE(window->mask().isEmpty());
  EXPECT_FALSE(SetWindowRgn(0, round, true));

  form->SetAlphaBlendValue(128);
  EXPECT_DOUBLE_EQ(window->windowOpacity(), 1.0);  // only with AlphaBlend
  form->SetAlphaBlend(true);
  // 128 of 255 is about 0.502; the margin allows for rounding in the stored opacity.
  EXPECT_NEAR(window->windowOpacity(), 128 / 255.0, 0.01);
  form->SetAlphaBlendValue(300);
  // Values above 255 are cut to 255, which is fully opaque.
  EXPECT_EQ(form->AlphaBlendValue(), 255);
}

}  // namespace
