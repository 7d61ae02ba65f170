// The toolbar rows as the views bring them, each view opened from the tree: the tree and
// the task pane keep their places, and the busiest views fill the rows the top dock holds.

#include <gtest/gtest.h>

#include <algorithm>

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

TEST_F(ToolbarRows, TheTreeStaysWhereItIsAndTheBusiestViewsLeaveNoRoomUnused) {
  Start();
  DoubleClickTreeNode(u"Project Today");
  const int treeTop = Main().pnlDockLeft->Top();
  for (const char16_t* node : {u"Current Process", u"Causes", u"Findings", u"Project Charter", u"Y Metrics"}) {
    SCOPED_TRACE(Utf8(node));
    DoubleClickTreeNode(node);
    EXPECT_EQ(Main().pnlDockLeft->Top(), treeTop) << "the tree moved";
  }
  // A process map, a fishbone and a presentation bring two rows under the Standard
  // toolbar each: the rows the dock holds, none empty under them.
  for (const char16_t* node : {u"Current Process", u"Causes", u"Findings"}) {
    DoubleClickTreeNode(node);
    EXPECT_EQ(UnusedRoom(), 0) << Utf8(node) << " leaves an empty band under its toolbars";
  }
  Screenshot("findings");
}

}  // namespace
