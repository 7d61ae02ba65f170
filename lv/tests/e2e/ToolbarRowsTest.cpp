// The toolbar rows as the views bring them, each view opened from the tree: the top dock is
// as high as the rows that show, and the tree and the task pane stand right under them.

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "lv/mainwindow/MainFrm.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "platform/vcl/ToolWin.h"

namespace {

using e2e::Utf8;

class ToolbarRows : public e2e::E2eTest {
 protected:
  // The room the top dock holds under its lowest shown toolbar, in pixels.
  int UnusedRoom() {
    vcl::TTBXDock& dock = *Main().tbxDockMain;
    int bottom = 0;
    for (int i = 0; i < dock.ControlCount(); ++i)
      if (vcl::TControl* bar = dock.Controls(i); bar->Visible()) bottom = std::max(bottom, bar->Top() + bar->Height());
    return dock.Height() - bottom;
  }
};

// Each view's toolbars fill the top dock to its bottom: Project Today (no toolbar of its
// own) and Y Metrics (one) leave no empty band under the Standard toolbar, where a
// misplaced click would land on nothing a user sees; the tree and the task pane stand right
// under the toolbars, side by side.
TEST_F(ToolbarRows, EveryViewsToolbarsFillTheTopDockAndTheTreeStandsRightUnderThem) {
  Start();
  for (const char16_t* node : {u"Project Today", u"Y Metrics", u"Current Process", u"Causes", u"Findings",
                               u"Project Charter", u"Tasks", u"Project Today"}) {
    SCOPED_TRACE(Utf8(node));
    DoubleClickTreeNode(node);
    Pump();
    EXPECT_EQ(UnusedRoom(), 0) << "an empty band under the toolbars";
    const int under = Main().tbxDockMain->Top() + Main().tbxDockMain->Height();
    EXPECT_EQ(Main().tbxDockLeft->Top(), under) << "the tree";
    EXPECT_EQ(Main().tbxDockRight->Top(), under) << "the task pane";
    if (std::u16string_view(node) == u"Y Metrics") Screenshot("y-metrics");
  }
  Screenshot("project-today");
}

}  // namespace
