// What the window shows follows what the user did last: the task pane's caption, the
// toolbars of the project that is open, the save question, the zoom box; and a tool opened
// twice stays one view.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/document/CustomHelp.h"
#include "core/model/RuntimeManager.h"
#include "core/project/Phase.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/mainwindow/Toolbars.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "lv/viewbase/CoachViewer.h"
#include "lv/viewbase/NodeData.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ToolWin.h"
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

// The task pane's caption names the pane the view shows, whichever view was before.
TEST_F(StaleState, ThePaneCaptionFollowsTheActiveView) {
  Start();
  struct Row {
    const char16_t* node;
    const char16_t* pane;
  } const rows[] = {{u"Team Members", u"Team Member Tasks"},
                    {u"Tasks", u"Task Tasks"},
                    {u"Current Process", u"Process Map Tasks"},
                    {u"Team Members", u"Team Member Tasks"},
                    {u"Tasks", u"Task Tasks"},
                    {u"Choose a Solution", u"Ballot Tasks"},
                    {u"Current Process", u"Process Map Tasks"},
                    {u"Choose a Solution", u"Ballot Tasks"},
                    {u"Process Map Data", u"Process Map Data Tasks"},
                    {u"Late Orders", u"Additional Data"},
                    {u"Financial Data", u"Project Data Tasks"}};
  for (const Row& row : rows) {
    DoubleClickTreeNode(row.node);
    EXPECT_EQ(PaneCaption(), row.pane) << "after " << Utf8(row.node);
    EXPECT_EQ(Tree().tvProject->Selected(), &TreeNode(row.node)) << "the tree follows the active view";
  }
  Screenshot("tasks-after-team");
}

// Opening another project closes the views of the first: their toolbars go with them.
TEST_F(StaleState, OpeningAnotherProjectLeavesNoToolbarOfTheViewsItClosed) {
  Start();
  DoubleClickTreeNode(u"Causes");
  std::vector<vcl::TTBXToolbar*> shown;
  for (vcl::TTBXToolbar* bar : {Main().tlbBrainstorm, Main().tlbFormatting, Main().tlbExport})
    if (bar->Showing()) shown.push_back(bar);
  ASSERT_FALSE(shown.empty()) << "the brainstorm shows toolbars of its own";
  const std::string other = folder + "Other.lvp";
  std::filesystem::copy_file(sample, other);
  vcltest::ExpectDialog(u"dlgOpen", [&](vcl::TComponent& dialog) {
    static_cast<vcl::TOpenDialog&>(dialog).FileName = platform::FromUtf8(other);
    return true;
  });
  ClickMenu(u"File", u"Open");
  EXPECT_TRUE(ViewCaptions().empty());
  EXPECT_NE(Main().Caption().find(u"Other.lvp"), std::u16string::npos) << Utf8(Main().Caption());
  for (vcl::TTBXToolbar* bar : shown) EXPECT_FALSE(bar->Showing()) << Utf8(bar->Name()) << " stays without its view";
  Screenshot("other-project");
}

// The coach windows there are (shown or not).
int CoachWindows() {
  int count = 0;
  for (int i = 0; i < vcl::Screen->FormCount(); ++i)
    count += dynamic_cast<TCoachViewer*>(vcl::Screen->Forms(i)) != nullptr;
  return count;
}

// A phase's coach opens in a window of its own; opening another project closes it with the
// views, so that nothing is left showing the closed project's coach (or reading it).
TEST_F(StaleState, OpeningAnotherProjectClosesTheCoachWindowOfAPhaseOfTheFirst) {
  Start();
  // A phase with a coach page, as the Add Coach dialog leaves it.
  const std::string page = folder + "guide.htm";
  lvtest::WriteAll(page, "<html><body><p>Define the problem first.</p></body></html>");
  const std::u16string phaseName = OpenFirstPhaseCoach(page).Text();
  ASSERT_EQ(CoachWindows(), 1) << "Open Coach on " << Utf8(phaseName);
  Screenshot("coach-window");

  const std::string other = folder + "Other.lvp";
  std::filesystem::copy_file(sample, other);
  vcltest::ExpectDialog(u"dlgOpen", [&](vcl::TComponent& dialog) {
    static_cast<vcl::TOpenDialog&>(dialog).FileName = platform::FromUtf8(other);
    return true;
  });
  vcltest::ExpectModalResult(u"TMessageForm", vcl::mrNo);  // the coach added is not saved
  ClickMenu(u"File", u"Open");
  ASSERT_NE(Main().Caption().find(u"Other.lvp"), std::u16string::npos) << Utf8(Main().Caption());
  EXPECT_EQ(CoachWindows(), 0) << "the first project's coach window stays open";
  Screenshot("other-project");
}

// The zoom box shows the zoom the view took from it, in each kind of diagram.
TEST_F(StaleState, TheZoomBoxShowsTheZoomChosen) {
  Start();
  vcl::TTBXComboBoxItem& box = *Main().Toolbars()->cbZoom;
  for (const char16_t* node : {u"Current Process", u"Causes"}) {
    SCOPED_TRACE(Utf8(node));
    DoubleClickTreeNode(node);
    EXPECT_EQ(box.Text(), u"100%");
    ChooseInToolBox(u"cbZoom", u"50%");
    EXPECT_EQ(box.Text(), u"50%");
    ChooseInToolBox(u"cbZoom", u"Whole Page");
    EXPECT_NE(box.Text(), u"50%");
    EXPECT_NE(box.Text(), u"100%");
    Screenshot(Utf8(node) + "-whole-page");
    ChooseInToolBox(u"cbZoom", u"100%");
  }
}

}  // namespace

#include "lv/htmlview/HtmlView.h"

namespace {

// A tool opened from Project Today while its view is open comes to the front: one view
// each, in the Window menu too.
TEST_F(StaleState, ProjectTodayBringsAnOpenToolToTheFrontInsteadOfASecondView) {
  Start();
  DoubleClickTreeNode(u"Current Process");
  DoubleClickTreeNode(u"Project Today");
  auto* today = dynamic_cast<THtmlView*>(ActiveView());
  ASSERT_NE(today, nullptr);
  Screenshot("project-today");
  ClickPageElement(*today->wbBrowser, u"Current Process");
  EXPECT_EQ(ActiveView()->Caption(), u"Current Process");
  std::vector<std::u16string> views = ViewCaptions();
  EXPECT_EQ(std::count(views.begin(), views.end(), u"Current Process"), 1) << "one view of the tool";
  EXPECT_EQ(Tree().tvProject->Selected(), &TreeNode(u"Current Process"));
  std::vector<std::u16string> window = MenuCaptions(u"Window");
  EXPECT_EQ(std::count_if(window.begin(), window.end(),
                          [](const std::u16string& c) { return c.find(u"Current Process") != std::u16string::npos; }),
            1);
}

}  // namespace
