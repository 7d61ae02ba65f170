// The Process Map Tasks, Layout and Insert panes on their own pages in the headless
// browser, called back through window.external as the pages do.

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "core/document/CustomHelp.h"
#include "groundwork/ResourceUtil.h"
#include "lv/formdialogs/DocumentPropertyDialog.h"
#include "lv/processmap/FlowTaskPanes.h"
#include "lv/processmap/ProcessPanes.h"
#include "lv/tests/processmap/FlowViewFixture.h"
#include "lv/tests/viewbase/PaneTestSupport.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

namespace {

// Drives three task panes, all built over one open view, through the pages they show. Each test
// loads a pane's page into the shared browser with Show, runs script in it with Eval, and then
// checks what changed in the page, the view, the map's coach or the task pane host. SetUp has to
// open the view before it builds the panes, because their constructors take it. Eval works on the
// page shown last, so a test calls Show for the right pane first.
class FlowTaskPanesTest : public FlowViewTest {
 protected:
  void SetUp() override {
    FlowViewTest::SetUp();
    view = Open();
    tasks = std::make_unique<CFlowTaskPane>(view);
    layout = std::make_unique<CFlowLayoutTaskPane>(view);
    insert = std::make_unique<CFlowInsertTaskPane>(view);
  }
  template <class Pane>
  std::string Show(Pane& pane) {
    return panetest::ShowPage(browser, pane, pane);
  }
  // Calls to pane methods are wrapped in String(...) by the tests, so that one without a return
  // value still evaluates to a string.
  std::string Eval(const std::u16string& expression) { return panetest::Eval(browser, expression); }
  // The id goes between single quotes as it stands, so it must not contain a quote itself.
  std::string Text(const char16_t* id) {
    return Eval(u"document.getElementById('" + std::u16string(id) + u"').innerText");
  }

  TFlowView* view = nullptr;
  // The panes outlive the page, which holds one as its external object.
  std::unique_ptr<CFlowTaskPane> tasks;
  std::unique_ptr<CFlowLayoutTaskPane> layout;
  std::unique_ptr<CFlowInsertTaskPane> insert;
  // Declared after the panes because members are destroyed in reverse order: the browser goes
  // first, while the pane its page refers to still exists.
  html::browser::HtmlBrowser browser;
};

TEST_F(FlowTaskPanesTest, EachPaneNamesItsPageAndTheHostRecord) {
  struct Case {
    ITaskPane* pane;
    const char16_t* title;
    GUID id;
    const char* page;
  } cases[] = {
      {tasks.get(), u"Process Map Tasks", kFlowTasksPaneId, "panes/processmap_tasks.htm"},
      {layout.get(), u"Layout", kFlowLayoutPaneId, "panes/processmap_layout.htm"},
      {insert.get(), u"Insert", kFlowInsertPaneId, "panes/processmap_insert.htm"},
  };
  const std::string folder = platform::ToUtf8(groundwork::GetLocaleResourcePath(true));
  for (const Case& c : cases) {
    // Zeroed first, so a field that GetInfo leaves alone compares as zero and not as leftover
    // memory.
    TaskPaneInfo info{};
    c.pane->GetInfo(&info);
    EXPECT_EQ(std::u16string(info.title), c.title);
    EXPECT_EQ(info.kind, 2);
    EXPECT_EQ(info.paneId, c.id);
    EXPECT_EQ(panetest::PagePath(*c.pane), folder + c.page);
    // The path check alone would pass for a page that does not exist, so the file is opened too.
    EXPECT_TRUE(std::ifstream(folder + c.page).good()) << c.page;
    EXPECT_TRUE(c.pane->CanLeave());
  }
}

// An outside checker reads every page of the process map's panes without an error.
TEST_F(FlowTaskPanesTest, EveryPanePagePassesTidy) {
  const std::string folder = platform::ToUtf8(groundwork::GetLocaleResourcePath(true)) + "panes/";
  for (const char* page : {"processmap_tasks.htm", "processmap_processdata.htm", "processmap_leandata.htm",
                           "processmap_layout.htm", "processmap_insert.htm"}) {
    // The quotes keep a folder with spaces in one argument. Output is thrown away; only the exit
    // status counts.
    const std::string command = "tidy -q -e '" + folder + page + "' > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not an exit code, so it has to be unpacked. A shell that
    // cannot find tidy exits with 127, which fails the next check as well.
    ASSERT_TRUE(WIFEXITED(status)) << page;
    EXPECT_LT(WEXITSTATUS(status), 2) << page;  // 1: warnings only
  }
}

TEST_F(FlowTaskPanesTest, TheCoachLinkOffersACoachOrShowsTheCoachTitleAsText) {
  Show(*tasks);
  EXPECT_EQ(Text(u"coach_text"), "Add a Coach");
  EXPECT_EQ(Text(u"coach_blurb"), "Add a coach to the tool.");
  CCustomHelp* coach = map.GetCustomHelp();
  ASSERT_NE(coach, nullptr);
  // Markup in the title shows whether it reaches the page as text: the tags must appear literally,
  // and the img count below must stay 0.
  coach->SetTitle(u"<img src=x onerror=alert(1)> Q&A");
  coach->SetLocation(u"https://example.org/coach.htm");
  // The coach was set after the first Show, so the page is shown again to pick it up.
  Show(*tasks);
  EXPECT_EQ(Text(u"coach_text"), "Coach (<img src=x onerror=alert(1)> Q&A)");
  EXPECT_EQ(Eval(u"String(document.getElementById('coach_text').getElementsByTagName('img').length)"), "0");
  EXPECT_EQ(Text(u"coach_blurb"), "View coach information associated with the tool.");
  // Without a view model the Visio help stays.
  EXPECT_EQ(Eval(u"document.getElementById('visio_help').style.display"), "");
}

// "showProperties" opens the tool properties; "showCoach" without a coach to show (none,
// or one without its location) opens them on the page where the user adds one.
TEST_F(FlowTaskPanesTest, PropertiesAndACoachStillToAddOpenTheToolPropertiesOnTheirPage) {
  struct Case {
    const char16_t* call;
    const char16_t* coachTitle;
    int page;
  } cases[] = {
      {u"showProperties", u"", TDocumentPropertyDialog::spGeneral},
      {u"showCoach", u"", TDocumentPropertyDialog::spCoach},
      {u"showCoach", u"Title without a location", TDocumentPropertyDialog::spCoach},
  };
  Show(*tasks);
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.call));
    map.GetCustomHelp()->SetTitle(c.coachTitle);
    // No page has the index -1, so the comparison fails if the dialog never opens.
    int shownPage = -1;
    // Registered before the call, because the dialog runs modally inside it; the handler notes the
    // page and cancels.
    vcltest::ExpectModal(u"DocumentPropertyDialog", [&](vcl::TCustomForm& form) {
      shownPage = static_cast<TDocumentPropertyDialog&>(form).pcPages->ActivePageIndex();
      form.SetModalResult(vcl::mrCancel);
    });
    Eval(u"String(window.external." + std::u16string(c.call) + u"())");
    EXPECT_EQ(shownPage, c.page);
  }
}

TEST_F(FlowTaskPanesTest, ChangePaneComparesTheNamesExactly) {
  auto* panes = new CServiceObject<panetest::FakeTaskPanes>();
  GetServiceBroker()->RegisterService(servicehub::kTaskPaneServiceGuid, panes);
  Show(*tasks);
  for (const char16_t* name : {u"layout", u"variables", u"process", u"lean", u"insert", u"Layout"})
    Eval(u"String(window.external.changePane('" + std::u16string(name) + u"'))");
  // "Layout" with a capital matches no name and reaches the host as GUID_NULL. Six panes are
  // therefore asked for but only five shown.
  EXPECT_EQ(panes->asked, (std::vector<GUID>{kFlowLayoutPaneId, kVariablesPaneId, kProcessDataPaneId, kLeanDataPaneId,
                                             kFlowInsertPaneId, GUID_NULL}));
  EXPECT_EQ(panes->shown, std::vector<int>(5, spShow));
  GetServiceBroker()->UnregisterService(servicehub::kTaskPaneServiceGuid);
}

TEST_F(FlowTaskPanesTest, TheLayoutPageFollowsTheCommandStatesOnlyWhileItIsLoaded) {
  layout->UpdateCommands(false, false);  // no page: nothing to run
  Show(*layout);
  layout->UpdateCommands(true, false);
  // The first flag belongs to align and the second to spacing: true leaves the class empty, false
  // makes it "off".
  EXPECT_EQ(Eval(u"document.getElementById('align').className + '/' + document.getElementById('spacing').className"),
            "/off");
  layout->SaveState("");
  layout->UpdateCommands(false, true);
  // The update after SaveState turned align off, yet the class is still empty, so that update did
  // not reach the page.
  EXPECT_EQ(Eval(u"document.getElementById('align').className"), "");
}

TEST_F(FlowTaskPanesTest, TheInsertPageSetsTheViewsInsertModes) {
  Show(*insert);
  // The page's shape numbers are not those of GetShapeCode: 14 inserts ntDocument here, while
  // GetShapeCode gives 10 for it.
  Eval(u"String(window.external.insertShape(14))");
  EXPECT_EQ(view->fcFlow->Mode(), mmShape);
  EXPECT_EQ(view->fcFlow->NodeType, ntDocument);
  Eval(u"String(window.external.insertDepartment())");
  EXPECT_EQ(view->LaneInsertMode(), TFlowView::kLaneDepartment);
  Eval(u"String(window.external.insertPhase())");
  EXPECT_EQ(view->LaneInsertMode(), TFlowView::kLanePhase);
  Eval(u"String(window.external.insertLink(10))");
  EXPECT_EQ(view->fcFlow->Mode(), mmLink);
}

TEST_F(FlowTaskPanesTest, SpacingNeedsThreeItemsAndAligningASelectedNode) {
  Show(*layout);
  // The shapes differ in both left and top, so spacing or aligning them by mistake would be able
  // to move B.
  TFlowShape* a = AddShape(view, ntRectangle, "A", 1440, 1440);
  TFlowShape* b = AddShape(view, ntRectangle, "B", 4320, 2880);
  view->fcFlow->Selection().Add(a);
  view->fcFlow->Selection().Add(b);
  const TRect before = b->GetBoundsRect();
  Eval(u"String(window.external.spaceLayout(0))");
  EXPECT_EQ(b->GetBoundsRect(), before);
  // With nothing selected, aligning must leave B where it was.
  view->fcFlow->Selection().Clear();
  Eval(u"String(window.external.alignLayout(0))");
  EXPECT_EQ(b->GetBoundsRect(), before);
}

}  // namespace
