// The task pane shows the page of the view that has just become active, as the window
// system shows it: what the screen holds of the pane is what a fresh paint of its page
// draws, with no part of the previous view's page left under the new title. On a display
// only (the window system's pixels are read back).

#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "lv/tests/e2e/E2eFixture.h"
#include "platform/vcl/testkit/DisplayTestKit.h"
#include "platform/webctl/CppWebBrowser.h"

namespace {

using e2e::Utf8;

class TaskPanePaintingOnDisplay : public e2e::E2eTest {
 protected:
  void SetUp() override {
    LV_SKIP_OFF_REAL_DISPLAY();
    E2eTest::SetUp();
  }
  // The rows of the screen's pane that differ from a fresh paint of its page.
  int RowsUnlikeAFreshPaint(const std::string& step) {
    Pump();
    const QImage shown = ScreenPixelsOf(PaneBrowser());
    PaneBrowser().Repaint();
    Pump();
    const QImage fresh = ScreenPixelsOf(PaneBrowser());
    const int rows = RowsThatDiffer(shown, fresh);
    if (rows) {
      shown.save(QString::fromStdString(folder + "/pane-" + step + "-shown.png"));
      fresh.save(QString::fromStdString(folder + "/pane-" + step + "-fresh.png"));
    }
    return rows;
  }
};

// Views opened one after another from the tree, each with a pane of its own: the pane
// shows each one's page at once, while the keys stay in the tree.
TEST_F(TaskPanePaintingOnDisplay, EachViewsPaneShowsItsOwnPageAtOnce) {
  Start();
  for (const char16_t* node :
       {u"Team Members", u"Tasks", u"Process Map Data", u"Current Process", u"Project Charter", u"Choose a Solution"}) {
    DoubleClickTreeNode(node);
    Wait(300);
    EXPECT_EQ(RowsUnlikeAFreshPaint(Utf8(node)), 0)
        << Utf8(node) << ": the screen's pane differs from its page under \"" << Utf8(PaneCaption()) << "\"";
  }
}

}  // namespace
