// The consensus view with its task panes: the panes come with the view's activation and go
// with its deactivation; the threshold, comments and revote reach the ballot.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/document/CustomHelp.h"
#include "core/document/PropertyMap.h"
#include "core/survey/MatrixQuestion.h"
#include "core/survey/Respondent.h"
#include "lv/ViewGuids.h"
#include "lv/consensusview/ConsensusView.h"
#include "lv/consensusview/RevotingDialog.h"
#include "lv/projecttree/ViewFactory.h"
#include "lv/tests/consensusview/ConsensusViewFixture.h"
#include "lv/tests/htmlview/HtmlViewFixture.h"
#include "lv/tests/viewbase/PaneTestSupport.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/CustomTaskPane.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/NxGrid.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;

namespace {

using ConsensusViewPanesTest = lvtest::ConsensusPanesTest;

TEST_F(ConsensusViewPanesTest, ThePanesComeAndGoWithTheViewsActivation) {
  OpenView();
  view->OnActivate();
  ASSERT_TRUE(Added(view->TasksPane()));
  EXPECT_TRUE(Added(view->CommentsPane()));
  EXPECT_TRUE(Added(view->ThresholdPane()));
  // The second half of an entry is the flag that the pane is to be shown at once.
  EXPECT_TRUE(panes->added.front().second) << "the tasks pane is the one shown";
  view->OnDeactivate();
  // No coach is set up in this test, so three panes go and not four.
  EXPECT_EQ(panes->removed.size(), 3u);
  // The properties links open the tool properties.
  vcltest::ExpectModalResult(u"TDocumentPropertyDialog", mrCancel);
  view->RunPaneTask(IConsensusPaneHost::kProperties);
  vcltest::ExpectModalResult(u"TDocumentPropertyDialog", mrCancel);
  view->RunPaneTask(IConsensusPaneHost::kCoachProperties);
  // The dialogs' answers are scripted before the tasks run. A script left over would mean that one
  // of the two tasks opened no dialog.
  EXPECT_EQ(vcltest::PendingScripts(), 0);
}

// The coach pane comes with the panes for a coach shown in a pane and follows the coach
// switched on and off while the view is active, the tasks page reloading for its coach link.
TEST_F(ConsensusViewPanesTest, TheCoachPaneFollowsTheCoachWhileTheViewIsActive) {
  CCustomHelp* coach = ballot->GetCustomHelp();
  ASSERT_NE(coach, nullptr);
  coach->SetTitle(u"Voting");
  coach->SetLocation(u"https://example.org/coach.htm");
  OpenView();
  view->Activate();
  ITaskPane* coachPane = &view->CoachPane();
  ASSERT_TRUE(Added(coachPane));
  EXPECT_EQ(view->CoachPane().CustomHelp(), coach);
  // The coach pane is made the active one and the record is emptied, so the two tasks-pane entries
  // below come from clearing the coach's location and not from the activation.
  panes->active = coachPane;
  panes->showing.clear();
  coach->SetLocation(u"");
  EXPECT_EQ(std::count(panes->removed.begin(), panes->removed.end(), coachPane), 1);
  EXPECT_EQ(panes->showing, (std::vector<ITaskPane*>{view->TasksPane(), view->TasksPane()}));
  // Emptied so that Added below can be true only if the pane is added a second time.
  panes->added.clear();
  coach->SetLocation(u"https://example.org/coach.htm");
  EXPECT_TRUE(Added(coachPane));
  view->Deactivate();
  // The removals are counted from the start of the test, as the record is never cleared: one for
  // the cleared location, one for the deactivation.
  EXPECT_EQ(std::count(panes->removed.begin(), panes->removed.end(), coachPane), 2);
}

TEST_F(ConsensusViewPanesTest, TheThresholdChoiceIsStoredAndCommentsReachTheBallot) {
  auto* item = new CMatrixItem(ballot->GetMatrixQuestion());
  item->SetCaption(u"Patch");
  ballot->GetMatrixQuestion()->GetItems()->Add(item);
  ballot->SetVotingState(vsViewResults);
  OpenView();
  view->SetPaneShowThreshold(true);
  EXPECT_TRUE(view->PaneShowThreshold());
  // A setting that is on is stored as the text "-1", one that is off as "0".
  EXPECT_EQ(std::u16string(ballot->GetPropertyMap()->GetValue(u"\\Results\\Threshold")), u"-1");
  // The helper is made from the candidate and so carries the target with it; SaveComments needs no
  // other hint of where the text belongs.
  CCommentsHelper comments(item);
  comments.comments = u"Cheap and quick";
  view->SaveComments(comments);
  EXPECT_EQ(std::u16string(item->GetComments()), u"Cheap and quick");
}

TEST_F(ConsensusViewPanesTest, TheRevoteTaskSendsTheTickedVotersBackToTheVoterSelection) {
  // Ann has finished and Dee has not, so there is one vote to take back. That is what lets
  // PaneCanRevote be true before the task and false after it.
  CRespondent* ann = AddVoter(u"Ann", true);
  AddVoter(u"Dee", false);
  ballot->SetVotingState(vsViewResults);
  OpenView();
  EXPECT_TRUE(view->PaneCanRevote());
  // Scripted before the task runs, since a modal dialog holds up the code that opens it. The
  // script ticks the voters, presses OK and closes the form.
  vcltest::ExpectModal(u"RevotingDialog", [](TCustomForm& form) {
    auto& dialog = static_cast<TRevotingDialog&>(form);
    dialog.OnSelectAllClick(nullptr);
    dialog.btnOk->Click();
    vcltest::TryCloseModal(form);
  });
  // Emptied so that the last entry checked below comes from the revote and not from opening the
  // view.
  panes->shown.clear();
  view->RunPaneTask(IConsensusPaneHost::kRevote);
  EXPECT_FALSE(ann->GetFinished());
  EXPECT_EQ(ballot->GetVotingState(), vsVoterSelection);
  ASSERT_FALSE(panes->shown.empty());
  EXPECT_EQ(panes->shown.back(), spReload) << "the tasks pane is refreshed";
  EXPECT_FALSE(view->PaneCanRevote());
}

}  // namespace

TEST_F(ConsensusViewPanesTest, SaveToolAsAndSaveAsTemplateAreTheViewsCommands) {
  OpenView();
  CEventHandler& router = CEventHandler::Instance();
  view->RegisterCommands();
  router.SetActiveView(view);
  for (int id : {cmd::kSaveToolAs, cmd::kSaveAsTemplate}) EXPECT_TRUE(router.IsHandledByActiveView(id)) << id;
  // The router is a single shared instance that outlives the test, so it must let go of the view
  // before TearDown deletes it.
  router.SetActiveView(nullptr);
}

TEST_F(ConsensusViewPanesTest, TheActionsMenuOpensTheThresholdPaneWithItsDock) {
  // A multi-vote ballot doesn't offer the threshold, so the type is set before the menu item is
  // clicked.
  ballot->SetBallotType(CConsensusDocument::btRatingVote);
  ballot->SetVotingState(vsViewResults);
  OpenView();
  panes->shown.clear();
  panes->showing.clear();
  view->miActionsSetConsensusThreshold->Click();
  // The records showing and shown run in step: entry 0 of one is the pane and entry 0 of the other
  // is how it was asked for.
  ASSERT_EQ(panes->showing.size(), 1u);
  EXPECT_EQ(panes->showing[0], view->ThresholdPane());
  EXPECT_EQ(panes->shown[0], spOpenDock);
}
