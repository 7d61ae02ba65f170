// The sample's ballot as a team meets it while closing and setting up: a voter's unsaved
// entry is asked about before the project is closed, and a set-up finished again follows the
// ballot's coach and closes the chart window that showed the ballot as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/ballots/ConsensusDocument.h"
#include "core/document/CustomHelp.h"
#include "core/survey/ChoiceQuestion.h"
#include "core/survey/MatrixQuestion.h"
#include "lv/chartdialogs/GraphViewer.h"
#include "lv/consensusview/ConsensusView.h"
#include "lv/consensusview/ConsensusVwUtil.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/mainwindow/PaneMgr.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "lv/viewbase/CustomTaskPane.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/webctl/CppWebBrowser.h"

namespace {

class BallotClose : public e2e::E2eTest {
 protected:
  TConsensusView& Ballot() {
    auto* view = dynamic_cast<TConsensusView*>(ActiveView());
    if (!view || !view->wbBrowser) throw vcltest::FindError("the active view is no ballot");
    return *view;
  }
  vcl::TCppWebBrowser& Page() { return *Ballot().wbBrowser; }
  vcl::TPoint InPage(std::u16string_view id) {
    const vcl::TRect shown = PageElementOnScreen(Page(), id);
    return Page().ScreenToClient({(shown.Left + shown.Right) / 2, (shown.Top + shown.Bottom) / 2});
  }
  void Click(vcl::TControl& control) { ClickAt(control, {control.Width() / 2, control.Height() / 2}); }
  // Revote from the tasks pane for every voter, then Ben Ode's ballot from the voters' list
  // and one rating changed on it.
  void ChangeBensEntry() {
    RevoteEveryVoter();
    ClickPageElement(Page(), u"Ben Ode");
    Wait(100);
    ASSERT_EQ(Ballot().PaneBallot()->GetVotingState(), vsVoting) << "Ben's ballot does not show";
    CMatrixQuestion* matrix = Ballot().PaneBallot()->GetMatrixQuestion();
    auto* criterion = dynamic_cast<CChoiceQuestion*>(matrix->GetQuestions()->GetAt(0));
    ASSERT_NE(criterion, nullptr);
    const std::u16string radio = u"radio_" + BallotGuidText(matrix->GetItems()->GetAt(0)->GetPersistID()) + u"_" +
                                 BallotGuidText(criterion->GetPersistID()) + u"_" +
                                 BallotGuidText(criterion->GetChoiceItems()->GetAt(0)->GetPersistID());
    ClickAt(Page(), InPage(radio));
    Pump();
    ASSERT_TRUE(Ballot().EntryChanged()) << "the click changed no rating";
  }
  // The next message box records its text and answers `answer`.
  static void AnswerNextMessage(vcl::TModalResult answer, std::vector<std::u16string>& asked) {
    vcltest::ExpectModal(u"TMessageForm", [answer, &asked](vcl::TCustomForm& form) {
      asked.push_back(vcltest::Find<vcl::TLabel>(form, u"Message").Caption());
      form.SetModalResult(answer);
    });
  }
  static std::vector<vcl::TForm*> ChartWindows() {
    std::vector<vcl::TForm*> windows;
    for (int i = 0; i < vcl::Application->ComponentCount(); ++i)
      if (auto* viewer = dynamic_cast<TGraphViewer*>(vcl::Application->Components(i))) windows.push_back(viewer);
    return windows;
  }
};

constexpr char16_t kEntryLost[] = u"Changes made to the current ballot will be lost.  Continue?";

// File > Open asks the ballot before the save question: No keeps the project and the ballot
// with its entry open, and nothing else is asked. Exit asks it the same way; Yes goes on to
// the save question.
TEST_F(BallotClose, OpenAsksTheBallotFirstAndItsNoKeepsTheProjectOpen) {
  Start();
  DoubleClickTreeNode(u"Choose a Solution");
  ChangeBensEntry();
  Screenshot("entry");
  const std::string other = folder + "Other.lvp";
  std::filesystem::copy_file(sample, other);
  vcltest::ExpectDialog(u"dlgOpen", [&](vcl::TComponent& dialog) {
    static_cast<vcl::TOpenDialog&>(dialog).FileName = platform::FromUtf8(other);
    return true;
  });
  std::vector<std::u16string> asked;
  AnswerNextMessage(vcl::mrNo, asked);
  ClickMenu(u"File", u"Open");
  Pump();
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(e2e::Utf8(asked.front()), e2e::Utf8(kEntryLost));
  EXPECT_EQ(asked.size(), 1u) << "more was asked: " << e2e::Utf8(asked.back());
  EXPECT_EQ(Main().Caption().find(u"Other.lvp"), std::u16string::npos) << "the other project opened";
  ASSERT_NE(dynamic_cast<TConsensusView*>(ActiveView()), nullptr) << "the ballot was closed";
  EXPECT_TRUE(Ballot().EntryChanged()) << "the entry kept is gone";
  Screenshot("kept");
  asked.clear();
  AnswerNextMessage(vcl::mrYes, asked);
  AnswerNextMessage(vcl::mrNo, asked);  // the save question
  EXPECT_TRUE(Exit());
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(e2e::Utf8(asked[0]), e2e::Utf8(kEntryLost));
  EXPECT_NE(asked[1].find(u"Do you want to save changes"), std::u16string::npos) << e2e::Utf8(asked[1]);
}

// Finish of the set-up writes the ballot a new coach content: setting a coach afterwards shows
// its pane, and the chart window opened before the set-up is closed.
TEST_F(BallotClose, AFinishedSetUpFollowsTheNewCoachAndClosesTheChartWindow) {
  Start();
  DoubleClickTreeNode(u"Choose a Solution");
  DoubleClickAt(Page(), InPage(u"graph:0"));
  Pump();
  ASSERT_EQ(ChartWindows().size(), 1u) << "no chart window opened";
  ClickPaneLink(u"Set Up the Ballot");
  Click(*Panes().btnClose);  // room for the set-up's buttons
  Wait(100);
  auto& finish = vcltest::Find<vcl::TButton>(Ballot(), u"btnFinish");
  Click(finish);
  Wait(100);
  EXPECT_TRUE(ChartWindows().empty()) << "the chart window still shows the ballot as it was";
  CConsensusDocument* ballot = Ballot().PaneBallot();
  ASSERT_NE(ballot->GetCustomHelp(), nullptr);
  ASSERT_EQ(Panes().FindPaneByGuid(kToolCoachPaneGuid), nullptr) << "a coach pane showed before the coach";
  // The coach as the Add Coach dialog leaves it.
  ballot->GetCustomHelp()->SetTitle(u"Voting guide");
  ballot->GetCustomHelp()->SetLocation(u"https://example.org/guide.htm");
  Pump();
  EXPECT_NE(Panes().FindPaneByGuid(kToolCoachPaneGuid), nullptr) << "the coach pane did not follow";
  Screenshot("coach");
  ballot->GetCustomHelp()->SetTitle(u"");
  Pump();
  EXPECT_EQ(Panes().FindPaneByGuid(kToolCoachPaneGuid), nullptr) << "the coach turned off still shows";
}

}  // namespace
