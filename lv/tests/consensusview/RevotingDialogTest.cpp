// The revoting dialog, shown modally with scripted answers: it lists the finished voters
// (the group voter as "Group"), returns the ticked ones and the keep-or-erase choice, and
// OK without a tick acts as Cancel; what a confirmed revote does to the voters; a picture.

#include <gtest/gtest.h>

#include <vector>

#include "core/survey/Respondent.h"
#include "lv/consensusview/BallotUndo.h"
#include "lv/consensusview/RevotingDialog.h"
#include "lv/tests/consensusview/BallotFixture.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/StdCtrls.h"

namespace lvtest {
namespace {

// Drives the dialog through real modal sessions on a ballot filled with voters. Run registers a
// script, shows the dialog, then copies the ticked voters and the erase flag out before deleting
// it. The revote test passes those results to SendVotersToRevote and checks the voter afterwards,
// while the picture test shows the dialog without a modal loop.
struct RevotingDialogTest : BallotFixture {
  void AddAnswer(CRespondent* voter) {
    // Repeated calls give one voter several answers under the same key, and the revote test counts
    // them separately: two calls, two answers.
    auto* datum = new CRespondentDatum(voter);
    datum->SetKey(u"1");
    voter->GetRespondentData()->Add(datum);
  }
  // Shows the dialog on the ballot; the script runs on the modal form.
  vcl::TModalResult Run(std::function<void(TRevotingDialog&)> script, std::vector<CRespondent*>* chosen = nullptr,
                        bool* erase = nullptr) {
    auto* dialog = vcl::New<TRevotingDialog>(nullptr);
    dialog->SetBallot(ballot.get());
    // Must be registered before ShowModal, which returns only once the dialog has closed.
    vcltest::ExpectModal(u"RevotingDialog", [&](vcl::TCustomForm& form) {
      script(static_cast<TRevotingDialog&>(form));
      vcltest::TryCloseModal(form);
    });
    const vcl::TModalResult result = dialog->ShowModal();
    // The ticks and the radio choice live in the dialog's controls, so they are read after the
    // modal loop ends but before the delete.
    if (chosen) dialog->GetSelectedVoters(*chosen);
    if (erase) *erase = dialog->IsEraseVotes();
    delete dialog;
    return result;
  }
};

TEST_F(RevotingDialogTest, OnlyFinishedVotersAreListedAndTheTickedOnesComeBackWithTheChoice) {
  AddVoter(u"Ann", true);
  AddVoter(u"Dee", false);
  CRespondent* group = AddVoter(kGroupRespondentName, true);
  CRespondent* carl = AddVoter(u"Carl", true);
  std::vector<CRespondent*> chosen;
  // Starts as true so that the final EXPECT_FALSE proves the dialog's answer was written.
  bool erase = true;
  const auto result = Run(
      [&](TRevotingDialog& d) {
        // Dee is unfinished and gets no row; the others keep the order they were added in: Ann 0,
        // Group 1, Carl 2.
        ASSERT_EQ(d.gvVoters->RowCount(), 3);
        EXPECT_EQ(d.gvVoters->Cells(1, 0), u"Ann");
        EXPECT_EQ(d.gvVoters->Cells(1, 1), u"Group");
        EXPECT_EQ(d.gvVoters->Cells(1, 2), u"Carl");
        EXPECT_FALSE(d.gvVoters->Cell(0, 0).AsBoolean());
        EXPECT_TRUE(d.rbMaintainVotes->Checked());
        EXPECT_EQ(d.Caption(), u"Revote");
        d.OnSelectAllClick(nullptr);
        // Select all ticks three rows; clearing row 0 leaves the group voter and Carl.
        d.gvVoters->Cell(0, 0).SetAsBoolean(false);
        d.btnOk->Click();
      },
      &chosen, &erase);
  EXPECT_EQ(result, vcl::mrOk);
  EXPECT_EQ(chosen, (std::vector<CRespondent*>{group, carl}));
  EXPECT_FALSE(erase);
}

TEST_F(RevotingDialogTest, OkWithoutATickedVoterActsAsCancel) {
  struct Case {
    bool finishedVoter;
    // No row at all, one row never ticked, and one row ticked and then cleared again.
    bool selectThenClear;
  } cases[] = {{false, false}, {true, false}, {true, true}};
  for (const Case& c : cases) {
    // Drops the voter of the previous case, or the row count would grow beyond 0 or 1.
    ballot->GetRespondents()->RemoveAll();
    AddVoter(u"Ann", c.finishedVoter);
    std::vector<CRespondent*> chosen;
    const auto result = Run(
        [&](TRevotingDialog& d) {
          EXPECT_EQ(d.gvVoters->RowCount(), c.finishedVoter ? 1 : 0);
          if (c.selectThenClear) {
            d.OnSelectAllClick(nullptr);
            d.OnDeselectAllClick(nullptr);
          }
          d.btnOk->Click();
        },
        &chosen);
    EXPECT_EQ(result, vcl::mrCancel);
    EXPECT_TRUE(chosen.empty());
  }
}

TEST_F(RevotingDialogTest, ARevoteKeepsOrErasesTheAnswersAndAlwaysClearsTheFinishedMark) {
  for (const bool eraseChoice : {false, true}) {
    ballot->GetRespondents()->RemoveAll();
    CRespondent* ann = AddVoter(u"Ann", true);
    AddAnswer(ann);
    AddAnswer(ann);
    std::vector<CRespondent*> chosen;
    bool erase = false;
    Run(
        [&](TRevotingDialog& d) {
          d.gvVoters->Cell(0, 0).SetAsBoolean(true);
          // The keep case touches neither radio button and so relies on the dialog's default.
          if (eraseChoice) d.rbEraseVotes->SetChecked(true);
          d.btnOk->Click();
        },
        &chosen, &erase);
    ASSERT_EQ(erase, eraseChoice);
    SendVotersToRevote(chosen, erase);
    EXPECT_FALSE(ann->GetFinished());
    // Two answers stay when the flag is false and none when it is true; the finished mark goes in
    // both cases.
    EXPECT_EQ(ann->GetRespondentData()->GetCount(), eraseChoice ? 0 : 2);
  }
}

TEST_F(RevotingDialogTest, PictureOfTheDialog) {
  AddVoter(u"Ann", true);
  AddVoter(u"Carl", true);
  AddVoter(u"Dee", true);
  auto* dialog = vcl::New<TRevotingDialog>(nullptr);
  dialog->SetBallot(ballot.get());
  dialog->gvVoters->Cell(0, 1).SetAsBoolean(true);
  dialog->Show();
  // Lets pending messages run before the picture is taken.
  vcl::Application->ProcessMessages();
  EXPECT_FALSE(vcltest::SaveScreenshot(*dialog, "revoting_dialog.png").empty());
  delete dialog;
}

}  // namespace
}  // namespace lvtest
