// Every task-pane link that changes the pane or the project, clicked where it shows: the
// program goes on running, with the pane or the project changed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lv/formdialogs/DocumentPropertyDialog.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "lv/viewbase/CoachPage.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/webctl/CppWebBrowser.h"

namespace {

using e2e::Utf8;

class TaskPaneLinks : public e2e::E2eTest {
 protected:
  std::u16string ProjectName() { return Tree().ProjectNode() ? Tree().ProjectNode()->Text() : u""; }
};

// The view's pane, then each of its links that shows another pane; Back returns to the
// view's pane for the next link.
TEST_F(TaskPaneLinks, EachLinkOfAViewsPaneShowsItsPaneAndTheProgramGoesOn) {
  Start();
  struct Row {
    const char16_t* node;                // the tool opened from the tree
    std::vector<const char16_t*> links;  // the links of its pane that show another pane
  } const rows[] = {
      {u"Current Process", {u"Insert shapes", u"Layout", u"Process data", u"Lean data", u"Variables"}},
      {u"Findings", {u"Slide List", u"Insert a Slide"}},
      {u"Causes", {u"Brainstorm list"}},
  };
  for (const Row& row : rows) {
    DoubleClickTreeNode(row.node);
    ASSERT_EQ(ActiveView()->Caption(), row.node);
    const std::u16string viewPane = PaneCaption();
    for (const char16_t* link : row.links) {
      SCOPED_TRACE(Utf8(row.node) + " > " + Utf8(link));
      ClickPaneLink(link);
      EXPECT_NE(PaneCaption(), viewPane);
      EXPECT_NE(PaneBrowser().Document(), nullptr);
      Screenshot(Utf8(row.node) + "-" + Utf8(link));
      ClickPaneBack();
      ASSERT_EQ(PaneCaption(), viewPane);
      ASSERT_NE(PaneElement(link), nullptr);
    }
  }
  EXPECT_EQ(ViewCaptions().size(), 3u);
  EXPECT_TRUE(Exit());
}

// The name of the sample's project.
constexpr char16_t kSampleProject[] = u"Shorten order cycle time";

// Getting Started replaces the project: a blank project, the recent file, another file
// chosen in the open dialog; each link is clicked on the page the last one left.
// A coach added with the tasks pane's "Add a Coach" shows at once: the link names it, and a
// click on it shows the coach pane.
TEST_F(TaskPaneLinks, ACoachAddedFromTheTasksPaneShowsInItsPaneAtOnce) {
  Start();
  for (const char16_t* tool : {u"Current Process", u"Order Value Stream", u"Choose a Solution"}) {
    SCOPED_TRACE(Utf8(tool));
    DoubleClickTreeNode(tool);
    const std::u16string tasks = PaneCaption();
    vcltest::ExpectModal(u"TDocumentPropertyDialog", [](vcl::TCustomForm& form) {
      auto& dialog = static_cast<TDocumentPropertyDialog&>(form);
      ASSERT_EQ(dialog.pcPages->ActivePage(), dialog.tsCoach);
      dialog.CoachPage->ebTitle->SetText(u"Steps");
      dialog.CoachPage->ebCoachFile->SetText(u"https://example.org/coach.htm");
      vcltest::Click(*dialog.btnOk);
    });
    ClickPaneLink(u"coach_text");
    ASSERT_EQ(vcltest::PendingScripts(), 0);
    EXPECT_EQ(Utf8(PaneCaption()), Utf8(tasks));
    ClickPaneLink(u"Coach (Steps)");
    EXPECT_EQ(Utf8(PaneCaption()), "Coach (Steps)");
    Screenshot("coach");
    ClickPaneBack();
    ASSERT_EQ(Utf8(PaneCaption()), Utf8(tasks));
  }
}

TEST_F(TaskPaneLinks, GettingStartedOpensABlankProjectARecentFileAndAChosenFile) {
  Start();
  ASSERT_EQ(PaneCaption(), u"Getting Started");
  const std::u16string path = platform::FromUtf8(project);
  ClickPaneLink(u"Blank project");
  EXPECT_NE(ProjectName(), kSampleProject);
  EXPECT_FALSE(ProjectName().empty());
  Screenshot("blank-project");

  ClickPaneLink(u"Demo.lvp");  // the first of the recent files
  EXPECT_EQ(ProjectName(), kSampleProject);
  Screenshot("recent-file");

  ClickPaneLink(u"Blank project");
  ASSERT_NE(ProjectName(), kSampleProject);
  vcltest::ExpectDialog(u"dlgOpen", [&](vcl::TComponent& dialog) {
    static_cast<vcl::TOpenDialog&>(dialog).FileName = path;
    return true;
  });
  ClickPaneLink(u"More files...");
  EXPECT_EQ(ProjectName(), kSampleProject);
  EXPECT_NE(Main().Caption().find(u"Demo.lvp"), std::u16string::npos) << Utf8(Main().Caption());
  Screenshot("more-files");
  EXPECT_TRUE(Exit());
}

}  // namespace
