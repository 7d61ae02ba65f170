// The main window on a real X display with a window manager (ctest's .display entry): a
// double click on its title bar maximises it on the screen, a slide show's full screen and
// Escape give it back maximised, and the next start restores it so.

#include <gtest/gtest.h>

#include "lv/mainwindow/MainFrm.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "platform/vcl/testkit/DisplayTestKit.h"

namespace main_window_on_display {

using namespace vcltest;

class MainWindowOnDisplay : public e2e::E2eTest {
 protected:
  void SetUp() override {
    LV_SKIP_OFF_REAL_DISPLAY();
    E2eTest::SetUp();
  }
  bool ShownMaximised() {
    return MaximisedByWindowManager(Main()) && Main().WindowState() == vcl::wsMaximized && FrameInsideScreen(Main());
  }
};

TEST_F(MainWindowOnDisplay, MaximisedFromTheTitleBarItStaysSoThroughAShowAndARestart) {
  Start();
  ASSERT_TRUE(WaitUntilManaged(Main()));
  DoubleClickOnScreen(TitleBarOnScreen(Main()));
  ASSERT_TRUE(WaitOnDisplay([&] { return ShownMaximised(); })) << "the title bar maximises the window";

  DoubleClickTreeNode(u"Findings");
  PressKey(vcl::VK_F5);
  EXPECT_TRUE(WaitOnDisplay([&] { return FullScreenByWindowManager(Main()); })) << "the show is full screen";
  PressKey(vcl::VK_ESCAPE);
  EXPECT_TRUE(WaitOnDisplay([&] { return !FullScreenByWindowManager(Main()) && ShownMaximised(); }))
      << "Escape gives the window back maximised, its title bar on the screen";
  Screenshot("after-show");

  ASSERT_TRUE(Exit());
  Stop();
  Start();
  ASSERT_TRUE(WaitUntilManaged(Main()));
  EXPECT_TRUE(WaitOnDisplay([&] { return ShownMaximised(); })) << "the next start is maximised on the screen";
}

}  // namespace main_window_on_display
