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
