// What the window shows follows what the user did last: the task pane's caption, the
// toolbars of the project that is open, the save question, the zoom box; and a tool opened
// twice stays one view.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/RuntimeManager.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "platform/base/Utf.h"
#include "testkit/TestFiles.h"

namespace {

using e2e::Utf8;

class StaleState : public e2e::E2eTest {
 protected:
  static bool Dirty() { return CRuntimeManager::Instance().IsDirty(); }
};

// Opening views, moving between them and their panes is no change: Exit asks nothing and
// leaves the file as it was.
TEST_F(StaleState, OpeningViewsAndPanesIsNoChangeToSave) {
  Start();
  ASSERT_FALSE(Dirty());
  for (const char16_t* node : {u"Current Process", u"Findings", u"Causes", u"Team Members", u"Tasks"}) {
    DoubleClickTreeNode(node);
    EXPECT_FALSE(Dirty()) << "after opening " << Utf8(node);
  }
  DoubleClickTreeNode(u"Current Process");
  ClickPaneLink(u"Insert shapes");
  EXPECT_FALSE(Dirty()) << "after a pane link";
  EXPECT_TRUE(Exit());
  EXPECT_EQ(lvtest::ReadAll(project), lvtest::ReadAll(sample));
}

}  // namespace
