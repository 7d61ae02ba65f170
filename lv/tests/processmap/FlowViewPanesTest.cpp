// The view's task panes in the host: added on activation, the last one shown coming back,
// removed on deactivation, asked before the view is left, and following the selection.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/document/CustomHelp.h"
#include "lv/processmap/FlowTaskPanes.h"
#include "lv/processmap/ProcessDataPanes.h"
#include "lv/processmap/VariablePanes.h"
#include "lv/tests/processmap/FlowViewFixture.h"
#include "lv/tests/viewbase/PaneTestSupport.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/CustomTaskPane.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

namespace {

class FlowViewPanesTest : public FlowViewTest {
 protected:
  void SetUp() override {
    FlowViewTest::SetUp();
    host = new CServiceObject<panetest::FakeTaskPanes>();
    GetServiceBroker()->RegisterService(servicehub::kTaskPaneServiceGuid, host);
  }
  void TearDown() override {
    for (int i = vcl::Screen->FormCount() - 1; i >= 0; --i)
      if (auto* balloon = dynamic_cast<TBalloonHint*>(vcl::Screen->Forms(i))) delete balloon;
    browser.SetExternal(nullptr);
    browser.Close();
    GetServiceBroker()->UnregisterService(servicehub::kTaskPaneServiceGuid);
    FlowViewTest::TearDown();
  }

  panetest::FakeTaskPanes* host = nullptr;
  html::browser::HtmlBrowser browser;
};

TEST_F(FlowViewPanesTest, TheTasksPaneComesFirstAndTheLastPaneShownComesBack) {
  TFlowView* view = Open();
  ITaskPane* tasks = &view->TasksPane();
  ITaskPane* lean = &view->LeanDataPane();
  using Added = std::vector<std::pair<ITaskPane*, bool>>;
  EXPECT_EQ(host->added, (Added{{tasks, true},
                                {&view->ProcessDataPane(), false},
                                {lean, false},
                                {&view->InsertPane(), false},
                                {&view->LayoutPane(), false},
                                {&view->VariablesPane(), false}}));
  EXPECT_EQ(host->showing, std::vector<ITaskPane*>{tasks});
  EXPECT_EQ(host->shown, std::vector<int>{spOtherKindOnly});
  host->active = lean;
  view->Deactivate();
  EXPECT_EQ(host->removed.size(), 6u);
  host->active = nullptr;
  view->Activate();
  EXPECT_EQ(host->showing.back(), lean);
}

// The coach pane joins the view's panes only for an enabled coach that is not shown in a
// window of its own, and leaves with them even when the coach changed meanwhile.
TEST_F(FlowViewPanesTest, AnEnabledCoachOutsideAWindowOfItsOwnComesAndGoesWithThePanes) {
  struct Case {
    const char* what;
    const char16_t* location;
    bool separateWindow;
    bool added;
  } cases[] = {
      {"no coach", u"", false, false},
      {"a coach in the pane", u"https://example.org/coach.htm", false, true},
      {"a coach in its own window", u"https://example.org/coach.htm", true, false},
  };
  CCustomHelp* coach = map.GetCustomHelp();
  coach->SetTitle(u"Coach");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    coach->SetLocation(c.location);
    coach->SetSeparateWindow(c.separateWindow);
    host->added.clear();
    host->removed.clear();
    TFlowView* view = Open();
    ITaskPane* pane = &view->CoachPane();
    const auto added = std::count(host->added.begin(), host->added.end(), std::make_pair(pane, false));
    EXPECT_EQ(added, c.added ? 1 : 0);
    if (c.added) {
      EXPECT_EQ(view->CoachPane().CustomHelp(), coach);
    }
    coach->SetLocation(u"");  // switched off while the view is active
    view->Deactivate();
    EXPECT_EQ(std::count(host->removed.begin(), host->removed.end(), pane), c.added ? 1 : 0);
    delete view;
  }
}

// Switched on and off while the view is active, the coach pane comes and goes at once; the
// tasks pane is read again each time (its coach link follows), and a coach pane on show
// hands the host to it before going.
TEST_F(FlowViewPanesTest, TheCoachPaneFollowsTheCoachWhileTheViewIsActive) {
  TFlowView* view = Open();
  ITaskPane* coachPane = &view->CoachPane();
  ITaskPane* tasks = &view->TasksPane();
  CCustomHelp* coach = map.GetCustomHelp();
  host->added.clear();
  host->showing.clear();
  host->shown.clear();
  coach->SetTitle(u"Coach");
  coach->SetLocation(u"https://example.org/coach.htm");
  EXPECT_EQ(host->added.back(), std::make_pair(coachPane, false));
  EXPECT_EQ(view->CoachPane().CustomHelp(), coach);
  ASSERT_GE(host->showing.size(), 2u);
  EXPECT_EQ((std::vector<ITaskPane*>(host->showing.end() - 2, host->showing.end())),
            (std::vector<ITaskPane*>{coachPane, tasks}));
  EXPECT_EQ((std::vector<int>(host->shown.end() - 2, host->shown.end())), (std::vector<int>{spReload, spReload}));
  host->active = coachPane;
  host->showing.clear();
  host->shown.clear();
  coach->SetSeparateWindow(true);
  EXPECT_EQ(std::count(host->removed.begin(), host->removed.end(), coachPane), 1);
  EXPECT_EQ(host->showing, (std::vector<ITaskPane*>{tasks, tasks}));
  EXPECT_EQ(host->shown, (std::vector<int>{spShow, spReload}));
  view->Deactivate();
  EXPECT_EQ(std::count(host->removed.begin(), host->removed.end(), coachPane), 1) << "taken out once";
  delete view;
}

// A change of the project's global data (a field added, say) has the pane on show build its
// page anew; with none on show nothing is shown.
TEST_F(FlowViewPanesTest, AGlobalDataChangeShowsThePaneOnShowAgain) {
  TFlowView* view = Open();
  host->showing.clear();
  host->shown.clear();
  view->OnGlobalDataNotify(/*property changed*/ 0, u"activity");
  EXPECT_TRUE(host->showing.empty());
  host->active = &view->ProcessDataPane();
  view->OnGlobalDataNotify(/*property changed*/ 0, u"activity");
  EXPECT_EQ(host->showing, std::vector<ITaskPane*>{&view->ProcessDataPane()});
  EXPECT_EQ(host->shown, std::vector<int>{spShow});
  delete view;
}

TEST_F(FlowViewPanesTest, TheDataPanesFollowTheSingleSelectedShape) {
  TFlowView* view = Open();
  TFlowShape* a = AddShape(view, ntRectangle, "A");
  TFlowShape* b = AddShape(view, ntRectangle, "B", 4320);
  view->fcFlow->Selection().Add(a);
  view->OnUpdateCommands();
  EXPECT_EQ(view->ProcessDataPane().CurrentItem(), ActivityOf(a));
  EXPECT_EQ(view->LeanDataPane().Message(), u"");
  EXPECT_EQ(view->VariablesPane().CurrentItem(), ActivityOf(a));
  view->fcFlow->Selection().Add(b);
  view->OnUpdateCommands();
  EXPECT_EQ(view->LeanDataPane().CurrentItem(), nullptr);
  EXPECT_EQ(view->VariablesPane().CurrentItem(), nullptr);
  EXPECT_EQ(view->ProcessDataPane().Message(), u"Select a single shape to enter data.");
}

TEST_F(FlowViewPanesTest, AShownPaneWithARefusedEntryKeepsTheView) {
  TFlowView* view = Open();
  view->fcFlow->Selection().Add(AddShape(view, ntRectangle, "A"));
  view->OnUpdateCommands();
  CProcessDataPane& pane = view->ProcessDataPane();
  ASSERT_NE(panetest::ShowPage(browser, pane, pane), "");
  EXPECT_TRUE(view->CanLeaveView());  // the host shows no pane
  host->active = &pane;
  EXPECT_TRUE(view->CanLeaveView());
  panetest::Eval(browser, u"String(document.getElementById('dpmo').value = 'lots')");
  EXPECT_FALSE(view->CanLeaveView());
  pane.SaveState("");
}

}  // namespace
