// The ballot set-up frame driven headless: the working copy, pages and navigation,
// Finish and the commits, the three lists, the options, warnings and undo.

#include <gtest/gtest.h>

#include "core/document/CustomHelp.h"
#include "core/document/DataStorage.h"
#include "core/document/DocumentSummary.h"
#include "core/document/PropertyMap.h"
#include "core/model/RuntimeManager.h"
#include "core/survey/InputQuestion.h"
#include "lv/LvStrings.h"
#include "lv/consensusview/BallotPage.h"
#include "lv/consensusview/ConsensusVwUtil.h"
#include "lv/tests/consensusview/BallotFixture.h"
#include "lv/tests/services/ServiceTestSupport.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/RichEdit.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/GridTestKit.h"

using namespace vcl;

namespace {

// Drives the set-up frame by setting its controls and calling its handlers, then compares the
// controls, the working copy and the view's ballot. A test fills the ballot first, because Begin
// makes the working copy from it; edits then go to the copy, and CommitSetup or OnFinishedClick
// writes them back. What the frame asks of its surroundings is read from the fixture's host. The
// list helpers return items in stored order, so a comparison checks the order as well as the
// content.
struct BallotPageTest : lvtest::BallotFixture {
  std::u16string Issue() const { return ballot->GetSections()->GetAt(0)->GetCaption(); }
  std::vector<std::u16string> Captions(CQuestions* criteria) {
    std::vector<std::u16string> out;
    // GetAt returns null past the last item, which ends the loop without asking for a count.
    for (uint32_t i = 0; CQuestion* q = criteria->GetAt(i); ++i) out.push_back(q->GetCaption());
    return out;
  }
  std::vector<std::u16string> Names(CRespondents* voters) {
    std::vector<std::u16string> out;
    for (uint32_t i = 0; CRespondent* r = voters->GetAt(i); ++i) out.push_back(r->GetName());
    return out;
  }
  std::vector<std::u16string> Choices(TNxComboBoxColumn* column) {
    std::vector<std::u16string> out;
    for (int i = 0; i < column->Items().Count(); ++i) out.push_back(column->Items().Strings(i));
    return out;
  }
  std::vector<std::u16string> WarningLines() {
    std::vector<std::u16string> lines;
    // Empty lines are left out, so the expected lists hold nothing but the warnings themselves.
    for (int i = 0; i < page->reWarningText->Lines().Count(); ++i)
      if (!page->reWarningText->Lines().Strings(i).empty()) lines.push_back(page->reWarningText->Lines().Strings(i));
    return lines;
  }
};

TEST_F(BallotPageTest, EditsGoToTheWorkingCopyWhichCarriesTheHiddenItems) {
  FillBallot(CConsensusDocument::btMultiVote);
  Begin();
  CConsensusDocument* copy = page->WorkingCopy();
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, ballot.get());
  // The hidden voter is appended after the real ones, so the first two indexes in the copy still
  // match the rows of the grid.
  EXPECT_EQ(Names(copy->GetRespondents()), (std::vector<std::u16string>{u"Ann", u"Dee", u"#GroupRespondent#"}));
  EXPECT_EQ(Captions(copy->GetMatrixQuestion()->GetQuestions()),
            (std::vector<std::u16string>{u"#MultiQuestion#", u"#GroupQuestion#"}));
  EXPECT_EQ(ballot->GetRespondents()->GetCount(), 2) << "the view's ballot is untouched";
  // The lists never show the hidden items.
  EXPECT_EQ(page->gvVoters->RowCount(), 2);
  EXPECT_EQ(page->gvCandidates->RowCount(), 2);
  EXPECT_EQ(page->ebCentralIssue->Text(), u"Which fix first?");
  EXPECT_FALSE(page->gcVoted->Visible()) << "a new ballot has no votes";
  EXPECT_FALSE(page->IsModified());
  // Beginning again on a copy that has them adds nothing.
  page->EnsureHiddenItems(copy);
  EXPECT_EQ(copy->GetRespondents()->GetCount(), 3);
  EXPECT_EQ(copy->GetMatrixQuestion()->GetQuestions()->GetCount(), 2);
  // A "#MultiQuestion#" that is not a choice question gets a second one of that caption.
  CQuestions* criteria = copy->GetMatrixQuestion()->GetQuestions();
  // Index 0 is "#MultiQuestion#", as the check above established, so only "#GroupQuestion#"
  // remains before the impostor is added.
  criteria->Remove(criteria->GetAt(0));
  auto* impostor = new CInputQuestion(copy->GetMatrixQuestion());
  impostor->SetCaption(u"#MultiQuestion#");
  criteria->Add(impostor);
  // The search has to look at the type as well as the caption. If it took the impostor for the
  // hidden question, no choice question would be there to hold the votes.
  page->EnsureHiddenItems(copy);
  EXPECT_EQ(Captions(criteria),
            (std::vector<std::u16string>{u"#GroupQuestion#", u"#MultiQuestion#", u"#MultiQuestion#"}));
}

TEST_F(BallotPageTest, NextAndBackSkipThePagesTheBallotTypeDoesNotUse) {
  struct Case {
    CConsensusDocument::CBallotType type;
    std::vector<int> forward;
  };
  // Pages are General 0, Voters 1, Candidates 2 and Criteria 3. A group vote has neither single
  // voters nor criteria, so Next leads from 0 straight to 2.
  const Case cases[] = {
      {CConsensusDocument::btMultiVote, {1, 2}},
      {CConsensusDocument::btGroupMultiVote, {2}},
      {CConsensusDocument::btRatingVote, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    ballot = std::make_unique<CConsensusDocument>(&project);
    FillBallot(c.type);
    Begin();
    std::vector<int> visited;
    // The limit of five visits ends the loop with a failed comparison, rather than an endless run,
    // if Next stays enabled on the last page.
    while (page->btnNext->Enabled() && visited.size() < 5) {
      page->OnNextClick();
      visited.push_back(page->ActivePage());
    }
    EXPECT_EQ(visited, c.forward) << c.type;
    EXPECT_FALSE(page->btnNext->Enabled());
    page->OnBackClick();
    // Back skips pages too: a rating vote goes from 3 to 2, a group vote from 2 to 0.
    EXPECT_EQ(page->ActivePage(), c.forward.size() > 1 ? c.forward[c.forward.size() - 2] : 0) << c.type;
    EXPECT_EQ(host.layout, c.type);
  }
}

TEST_F(BallotPageTest, LeavingAPageMarksItVisitedAndStoresTheBitsInTheBallot) {
  FillBallot(CConsensusDocument::btRatingVote);
  ballot->GetSections()->GetAt(0)->SetCaption(u"");
  Begin();
  // A page is marked when it is left, not when it is reached. That is why the icon of Candidates
  // is checked only after the move to Voters.
  page->GoToPage(TBallotPage::kCandidates);
  EXPECT_TRUE(page->IsPageVisited(TBallotPage::kGeneral));
  EXPECT_EQ(host.icons[TBallotPage::kGeneral], 1) << "visited, incomplete without an issue";
  EXPECT_EQ(host.pane, "comments");
  page->GoToPage(TBallotPage::kVoters);
  EXPECT_EQ(host.icons[TBallotPage::kCandidates], 2) << "complete";
  EXPECT_EQ(host.pane, "tasks");
  // Each page has the bit 1 << page: General gives 1 and Candidates gives 4, together 5. Voters is
  // still the active page and is missing from the sum. The value is read from the view's ballot
  // although nothing was committed.
  EXPECT_EQ(std::u16string(ballot->GetPropertyMap()->GetValue(u"\\Navigation\\PagesVisited")), u"5");
}

TEST_F(BallotPageTest, PagesVisitedAreReadWhenTheSetupBeginsAndAGarbledValueCountsAsNone) {
  FillBallot(CConsensusDocument::btRatingVote);
  Begin();
  EXPECT_TRUE(page->WorkingCopy()->GetPropertyMap()->Contains(u"\\Navigation\\PagesVisited", false));
  // 6 is 2 + 4, the bits of pages 1 and 2. It is set on the ballot, and the next Begin has to pick
  // it up.
  ballot->GetPropertyMap()->SetValue(u"\\Navigation\\PagesVisited", u"6");
  Begin();
  EXPECT_TRUE(page->IsPageVisited(1));
  EXPECT_TRUE(page->IsPageVisited(2));
  EXPECT_EQ(host.icons[1], 2);
  ballot->GetPropertyMap()->SetValue(u"\\Navigation\\PagesVisited", u"lots");
  Begin();
  EXPECT_EQ(page->PagesVisited(), 0);
}

TEST_F(BallotPageTest, FinishKeepsOnlyTheHiddenItemsTheTypeUses) {
  struct Case {
    CConsensusDocument::CBallotType type;
    std::vector<std::u16string> voters;
    std::vector<std::u16string> criteria;
    std::vector<int> notVisited;
  };
  // A finished group vote loses Ann and Dee as well, since only the hidden respondent votes there.
  // A rating vote keeps none of the hidden items.
  const Case cases[] = {
      {CConsensusDocument::btMultiVote, {u"Ann", u"Dee"}, {u"#MultiQuestion#"}, {3}},
      {CConsensusDocument::btGroupMultiVote, {u"#GroupRespondent#"}, {u"#GroupQuestion#"}, {1, 3}},
      {CConsensusDocument::btRatingVote, {u"Ann", u"Dee"}, {u"Cost"}, {}},
  };
  for (const Case& c : cases) {
    ballot = std::make_unique<CConsensusDocument>(&project);
    ballot->SetSource(u"{00000000-0000-0000-0000-000000000001}:table");
    FillBallot(c.type);
    // 15 is 1 + 2 + 4 + 8, so each of the four pages starts as visited and a bit that Finish
    // clears can be seen.
    ballot->GetPropertyMap()->SetValue(u"\\Navigation\\PagesVisited", u"15");
    // The host outlives the cases, so its count has to start again for each of them.
    host.finished = 0;
    Begin();
    page->OnFinishedClick();
    EXPECT_EQ(host.finished, 1) << c.type;
    // Finish closes the set-up and there is no working copy afterwards. The visited bits can still
    // be asked of the frame, as the next checks do.
    EXPECT_EQ(page->WorkingCopy(), nullptr);
    EXPECT_EQ(Names(ballot->GetRespondents()), c.voters) << c.type;
    EXPECT_EQ(Captions(Matrix()->GetQuestions()), c.criteria) << c.type;
    for (int tag : c.notVisited) EXPECT_FALSE(page->IsPageVisited(tag)) << c.type << " " << tag;
    EXPECT_EQ(*ballot->GetSource() == 0, c.type != CConsensusDocument::btRatingVote) << "source of " << c.type;
    EXPECT_FALSE(host.navigation);
  }
}

TEST_F(BallotPageTest, ACommitThatIsNotFinalKeepsTheHiddenItemsAndNeverChangesTheModifiedFlag) {
  FillBallot(CConsensusDocument::btMultiVote);
  Begin();
  // Both values are tried because a commit that always cleared the flag, or always set it, would
  // pass with one of them.
  for (bool dirty : {false, true}) {
    CRuntimeManager::Instance().SetDirty(dirty);
    page->CommitSetup(/*final=*/false);
    EXPECT_EQ(CRuntimeManager::Instance().IsDirty(), dirty);
  }
  // Two voters and the hidden respondent make three; both hidden questions make two.
  EXPECT_EQ(ballot->GetRespondents()->GetCount(), 3);
  EXPECT_EQ(Matrix()->GetQuestions()->GetCount(), 2);
  // The manager is a single instance that other tests use too, so the flag is put back.
  CRuntimeManager::Instance().SetDirty(false);
}

TEST_F(BallotPageTest, FinishTakesTheSmallerOfTheStoredAndTheShownChoicesPerVoter) {
  struct Case {
    int stored, shown, expected;
  };
  // With 5 stored and 3 shown the result is 3; with 2 stored and 4 shown it stays 2.
  for (const Case& c : {Case{5, 3, 3}, Case{2, 4, 2}}) {
    ballot = std::make_unique<CConsensusDocument>(&project);
    FillBallot(CConsensusDocument::btMultiVote);
    // These bring the candidates to five. The limit of the box follows their number, so the values
    // 4 and 5 have room.
    for (const char16_t* name : {u"C", u"D", u"E"}) AddCandidate(name);
    ballot->SetVotesPerVoter(c.stored);
    Begin();
    // With the handlers off, the new value reaches the box but not the working copy. Otherwise the
    // stored and the shown number would be equal and there would be nothing to choose between.
    page->EnableOptionHandlers(false);
    page->seVotes->SetValue(c.shown);
    page->EnableOptionHandlers(true);
    page->OnFinishedClick();
    EXPECT_EQ(ballot->GetVotesPerVoter(), c.expected);
  }
}

TEST_F(BallotPageTest, FinishWithoutAnIssueStopsOnGeneralAndMarksItVisited) {
  FillBallot(CConsensusDocument::btRatingVote);
  // An issue made of blanks counts as missing.
  SetIssue(u"  ");
  Begin();
  page->GoToPage(TBallotPage::kCriteria);
  // Leaving General has just marked it. The bit is cleared so that the later check can only be met
  // by what Finish does.
  page->ClearPageVisited(0);
  page->OnFinishedClick();
  EXPECT_EQ(host.finished, 0);
  EXPECT_EQ(page->ActivePage(), TBallotPage::kGeneral);
  EXPECT_TRUE(page->IsPageVisited(0));
  EXPECT_EQ(host.highlighted, 0);
  EXPECT_NE(page->WorkingCopy(), nullptr) << "the set-up stays open";
  // A multi-vote without voters stops on Voters; a group vote needs none.
  page->ebCentralIssue->SetText(u"Which?");
  page->ebCentralIssue->SetModified(true);
  page->WorkingCopy()->SetBallotType(CConsensusDocument::btMultiVote);
  page->rbMulti->SetChecked(true);
  page->gvVoters->SelectCell(0, 0);
  page->gvVoters->SetSelected(0, true);
  page->gvVoters->SetSelected(1, true);
  page->OnRemoveVotersClick();
  EXPECT_EQ(page->gvVoters->RowCount(), 0);
  // The issue is filled in by now, so the check for voters is the one that stops Finish.
  page->OnFinishedClick();
  EXPECT_EQ(host.finished, 0);
  EXPECT_EQ(page->ActivePage(), TBallotPage::kVoters);
}

TEST_F(BallotPageTest, VotersComeFromTheTeamPickListAndTheInputRow) {
  ballot->SetBallotType(CConsensusDocument::btMultiVote);
  AddVoter(u"Carl");
  Begin();
  // Carl is a voter already and is not offered a second time.
  EXPECT_EQ(Choices(page->gcName), (std::vector<std::u16string>{u"Ann", u"bob"}));
  page->GoToPage(TBallotPage::kVoters);
  page->OnAddAllClick();
  // The new voters come after the hidden respondent, so rows and indexes now differ: Ann is row 1
  // of the grid but index 2 of the copy. Code that turns a row into an index has to allow for
  // this.
  EXPECT_EQ(Names(page->WorkingCopy()->GetRespondents()),
            (std::vector<std::u16string>{u"Carl", u"#GroupRespondent#", u"Ann", u"bob"}));
  EXPECT_TRUE(Choices(page->gcName).empty());
  EXPECT_EQ(page->gvVoters->Cells(0, 2), u"bob");
  // Typed names are trimmed; a duplicate is refused with a message, another case is not.
  ASSERT_TRUE(vcltest::EnterInputRow(*page->gvVoters, {{0, u"  ann "}}));
  EXPECT_EQ(page->gvVoters->Cells(0, 3), u"ann");
  std::vector<std::u16string> shown;
  // The answer is arranged before the entry, because the message box opens while the row is being
  // entered.
  lvtest::AnswerMessageBox(mrOk, shown);
  vcltest::EnterInputRow(*page->gvVoters, {{0, u"Ann"}});
  EXPECT_EQ(page->gvVoters->RowCount(), 4);
  EXPECT_EQ(shown, std::vector<std::u16string>{LoadLvString(IDS_BALLOT_DUPLICATE_VOTERS)});
  EXPECT_EQ(page->gcName->InputValue(), u"") << "the refused name is emptied";
  // Renaming the member Ann to a stranger's name puts Ann back into the pick list.
  ASSERT_EQ(page->gvVoters->Cells(0, 1), u"Ann");
  // Column comes before row, here and in Cells: this edits the name in row 1.
  ASSERT_TRUE(vcltest::EditCell(*page->gvVoters, 0, 1, u"Anne"));
  EXPECT_EQ(Choices(page->gcName), std::vector<std::u16string>{u"Ann"});
  // Removing the member bob does the same.
  page->gvVoters->ClearSelection();
  page->gvVoters->SetSelected(2, true);
  page->OnRemoveVotersClick();
  EXPECT_EQ(Choices(page->gcName), (std::vector<std::u16string>{u"Ann", u"bob"}));
}

TEST_F(BallotPageTest, AYesTypedForCanAbstainBecomesTheDefaultOfTheNextVoter) {
  ballot->SetBallotType(CConsensusDocument::btMultiVote);
  Begin();
  page->GoToPage(TBallotPage::kVoters);
  // Column 0 is the name and column 1 is Can Abstain.
  ASSERT_TRUE(vcltest::EnterInputRow(*page->gvVoters, {{0, u"Eve"}, {1, u"Yes"}}));
  EXPECT_EQ(page->gcCanAbstain->InputValue(), u"Yes");
  CRespondent* eve = FindFirstMatch(page->WorkingCopy()->GetRespondents(), CRespondentFind(u"Eve"));
  ASSERT_NE(eve, nullptr);
  EXPECT_TRUE(eve->GetAllowSkip());
}

TEST_F(BallotPageTest, RemovingCandidatesClampsTheChoicesAndDropsTheirAnswers) {
  FillBallot(CConsensusDocument::btMultiVote);
  for (const char16_t* name : {u"C", u"D", u"E"}) AddCandidate(name);
  ballot->SetVotesPerVoter(5);
  CMatrixItem* patch = Matrix()->GetItems()->GetAt(0);
  // The path of an answer ends in the key of its candidate, which is how the answers of a removed
  // candidate are found. The second datum ends in another key and has to survive, so the count
  // goes from two to one.
  ballot->GetRespondents()->GetAt(0)->AddDatum(std::u16string(u"Sec1\\Q1\\Q1\\") + patch->GetKey(), u"1");
  ballot->GetRespondents()->GetAt(0)->AddDatum(u"Sec1\\Q1\\Q1\\other", u"1");
  Begin();
  page->GoToPage(TBallotPage::kCandidates);
  page->gvCandidates->SetSelected(0, true);
  page->OnRemoveCandidatesClick();
  // Five candidates less one leave four, so the limit and the stored five choices both come down
  // to 4.
  EXPECT_EQ(page->seVotes->Max(), 4);
  EXPECT_EQ(page->WorkingCopy()->GetVotesPerVoter(), 4);
  EXPECT_EQ(page->WorkingCopy()->GetRespondents()->GetAt(0)->GetRespondentData()->GetCount(), 1);
  for (int r = 0; r < page->gvCandidates->RowCount(); ++r) page->gvCandidates->SetSelected(r, true);
  page->OnRemoveCandidatesClick();
  EXPECT_EQ(page->gvCandidates->RowCount(), 0);
  // The limit does not follow the number of candidates down to 0; one choice per voter is the
  // least.
  EXPECT_EQ(page->seVotes->Max(), 1);
  EXPECT_EQ(page->seVotes->Value(), 1);
  EXPECT_EQ(page->WorkingCopy()->GetVotesPerVoter(), 1);
}

TEST_F(BallotPageTest, TheScaleRewritesEveryChoiceCriterionAndSizesNewOnes) {
  FillBallot(CConsensusDocument::btRatingVote);
  Begin();
  page->GoToPage(TBallotPage::kCriteria);
  EXPECT_EQ(page->cbScale->Text(), u"1...5") << "the first criterion's scale";
  page->cbScale->SetItemIndex(4);  // "1...7"
  page->OnScaleChange();
  CQuestions* criteria = page->WorkingCopy()->GetMatrixQuestion()->GetQuestions();
  for (uint32_t i = 0; CQuestion* q = criteria->GetAt(i); ++i) {
    auto* choice = dynamic_cast<CChoiceQuestion*>(q);
    // Input questions have no scale points, so the cast passes over them.
    if (!choice) continue;
    ASSERT_EQ(choice->GetChoiceItems()->GetCount(), 7) << platform::ToUtf8(choice->GetCaption());
    EXPECT_EQ(std::u16string(choice->GetChoiceItems()->GetAt(6)->GetKey()), u"7");
  }
  // Column 1 is the caption and column 2 the legend, which is stored as the instructions of the
  // criterion.
  ASSERT_TRUE(vcltest::EnterInputRow(*page->gvCriteria, {{1, u"Risk"}, {2, u"Cold ... Warm"}}));
  auto* risk = dynamic_cast<CChoiceQuestion*>(FindFirstMatch(criteria, CQuestionFind(u"Risk")));
  ASSERT_NE(risk, nullptr);
  // The scale chosen before the entry applies to the new criterion too: seven points, not the five
  // that the ballot began with.
  EXPECT_EQ(risk->GetChoiceItems()->GetCount(), 7);
  EXPECT_EQ(std::u16string(risk->GetInstructions()), u"Cold ... Warm");
  EXPECT_EQ(page->gcLegend->InputValue(), u"Cold ... Warm") << "the legend of the next criterion";
  auto legends = Choices(page->gcLegend);
  EXPECT_NE(std::find(legends.begin(), legends.end(), u"Cold ... Warm"), legends.end());
}

TEST_F(BallotPageTest, UndoStepsBackThroughEditsPagesAndAPendingIssue) {
  FillBallot(CConsensusDocument::btRatingVote);
  Begin();
  EXPECT_FALSE(page->CanUndo());
  // The text stands only in the edit box and no handler has been called for it, yet Undo has to
  // treat it as a step.
  page->ebCentralIssue->SetText(u"Another issue");
  EXPECT_TRUE(page->CanUndo()) << "a pending issue text";
  page->Undo();
  EXPECT_EQ(page->ebCentralIssue->Text(), u"Which fix first?");
  EXPECT_TRUE(page->CanRedo());
  page->Redo();
  EXPECT_EQ(page->ebCentralIssue->Text(), u"Another issue");
  // A page change is undone to the page left and redone to the one reached.
  page->GoToPage(TBallotPage::kCandidates);
  page->Undo();
  EXPECT_EQ(page->ActivePage(), TBallotPage::kGeneral);
  page->Redo();
  EXPECT_EQ(page->ActivePage(), TBallotPage::kCandidates);
  // Two identical edits give two steps.
  page->rbMulti->SetChecked(true);
  page->OnBallotTypeChange(page->rbMulti);
  page->OnBallotTypeChange(page->rbMulti);  // the current type records nothing
  // The steps recorded are one type change and two clicks. Two undos take back the clicks and
  // leave the multi-vote; the third restores the rating vote. If equal edits were merged, or the
  // repeated type change were recorded, these counts would not fit.
  page->OnAnonymousClick();
  page->OnAnonymousClick();
  page->Undo();
  page->Undo();
  EXPECT_EQ(page->WorkingCopy()->GetBallotType(), CConsensusDocument::btMultiVote);
  page->Undo();
  EXPECT_EQ(page->WorkingCopy()->GetBallotType(), CConsensusDocument::btRatingVote);
  EXPECT_TRUE(page->rbRating->Checked());
}

TEST_F(BallotPageTest, RevoteWarningsShowOnlyWhenASetupIsOpenedAgain) {
  FillBallot(CConsensusDocument::btMultiVote);
  Begin();
  page->OnRemoveCandidatesClick();
  page->rbRating->SetChecked(true);
  page->OnBallotTypeChange(page->rbRating);
  EXPECT_FALSE(page->pnlWarningText->Visible()) << "a new ballot";
  // This voting state is what makes the next Begin a reopening. Opening alone shows no warning; an
  // edit has to come first.
  ballot->SetVotingState(vsSetup);
  Begin();
  EXPECT_FALSE(page->pnlWarningText->Visible());
  page->GoToPage(TBallotPage::kCandidates);
  ASSERT_TRUE(vcltest::EnterInputRow(*page->gvCandidates, {{1, u"Third"}}));
  EXPECT_TRUE(page->pnlWarningText->Visible());
  EXPECT_EQ(WarningLines(), std::vector<std::u16string>{LoadLvString(IDS_BALLOT_WARN_CANDIDATE_ADDED)});
  page->rbRating->SetChecked(true);
  page->OnBallotTypeChange(page->rbRating);
  // The warning about the type takes the place of the one about the candidate instead of joining
  // it, as the stronger of the two.
  EXPECT_EQ(WarningLines(), std::vector<std::u16string>{LoadLvString(IDS_BALLOT_WARN_TYPE)});
  page->Undo();
  // The warning goes back with the edit, so the one for the added candidate, which still stands,
  // shows again.
  EXPECT_EQ(WarningLines(), std::vector<std::u16string>{LoadLvString(IDS_BALLOT_WARN_CANDIDATE_ADDED)});
}

TEST_F(BallotPageTest, TheCommitAppliesTheStrongestRevoteLevelToTheVoters) {
  struct Case {
    const char* what;
    std::function<void(TBallotPage&)> edit;
    bool annFinished, deeFinished;
    int annAnswers;
  };
  // Level 1 reopens only the voter concerned, so Ann stays finished. Level 2 reopens both voters
  // but keeps their answers. Level 3 reopens them and drops the answers as well.
  const Case cases[] = {
      {"no warning", [](TBallotPage&) {}, true, true, 1},
      {"Can Abstain of Dee (level 1)",
       [](TBallotPage& p) {
         // Column 1 of row 1 is Can Abstain of Dee; OnAbstainChange acts on the selected cell.
         p.gvVoters->SelectCell(1, 1);
         p.OnAbstainChange(u"Yes");
       },
       true, false, 1},
      {"a candidate added (level 2)",
       [](TBallotPage& p) {
         p.GoToPage(TBallotPage::kCandidates);
         vcltest::EnterInputRow(*p.gvCandidates, {{1, u"Third"}});
       },
       false, false, 1},
      {"the type changed (level 3)",
       [](TBallotPage& p) {
         p.rbRating->SetChecked(true);
         p.OnBallotTypeChange(p.rbRating);
       },
       false, false, 0},
  };
  for (const Case& c : cases) {
    ballot = std::make_unique<CConsensusDocument>(&project);
    FillBallot(CConsensusDocument::btMultiVote);
    for (uint32_t i = 0; CRespondent* voter = ballot->GetRespondents()->GetAt(i); ++i) {
      // Both voters begin as finished with one answer each, so that each level leaves a visible
      // difference.
      voter->SetFinished(true);
      voter->AddDatum(u"Sec1\\Q1\\Q1\\MI1", u"1");
    }
    ballot->SetVotingState(vsSetup);
    Begin();
    page->GoToPage(TBallotPage::kVoters);
    c.edit(*page);
    page->CommitSetup(/*final=*/false);
    // The voters are fetched after the commit, because it loads the ballot afresh and pointers
    // taken earlier would no longer be valid.
    CRespondent* ann = ballot->GetRespondents()->GetAt(0);
    CRespondent* dee = ballot->GetRespondents()->GetAt(1);
    EXPECT_EQ(ann->GetFinished(), c.annFinished) << c.what;
    EXPECT_EQ(dee->GetFinished(), c.deeFinished) << c.what;
    EXPECT_EQ(ann->GetRespondentData()->GetCount(), c.annAnswers) << c.what;
  }
}

// The survey stores weights under "_WEIGHT"; a commit that turns weighting off must find them.
TEST_F(BallotPageTest, TurningWeightingOffDropsTheStoredWeightsAtTheCommit) {
  FillBallot(CConsensusDocument::btRatingVote);
  ballot->SetUseWeighting(true);
  CChoiceQuestion* cost = dynamic_cast<CChoiceQuestion*>(Matrix()->GetQuestions()->GetAt(0));
  CRespondent* ann = ballot->GetRespondents()->GetAt(0);
  // The weight and the answer lie under the same criterion and differ only in the last part of the
  // path. The weight is 3 and the answer 4, so the value that remains shows which of them was
  // dropped.
  ann->AddDatum(std::u16string(cost->GetKeyPath()) + u"\\_WEIGHT", u"3");
  ann->AddDatum(std::u16string(cost->GetKeyPath()) + u"\\MI1", u"4");
  Begin();
  page->GoToPage(TBallotPage::kCriteria);
  page->xbWeighting->SetChecked(false);
  page->OnUseWeightingClick();
  page->CommitSetup(/*final=*/false);
  ann = ballot->GetRespondents()->GetAt(0);  // the commit loads the ballot afresh
  ASSERT_EQ(ann->GetRespondentData()->GetCount(), 1);
  EXPECT_EQ(std::u16string(ann->GetRespondentData()->GetAt(0)->GetResponse()), u"4");
}

TEST_F(BallotPageTest, ControlStatesFollowTheActivePage) {
  FillBallot(CConsensusDocument::btMultiVote);
  Begin();
  page->UpdateControlStates();
  EXPECT_FALSE(page->xbWeighting->Enabled());
  // The preview picture goes with the ballot type.
  EXPECT_TRUE(page->imgPreviewMulti->Visible());
  EXPECT_FALSE(page->imgPreviewRating->Visible());
  page->GoToPage(TBallotPage::kVoters);
  page->gvVoters->SetSelected(0, true);
  page->UpdateControlStates();
  // Row 0 is selected: nothing lies above it, and row 1 lies below.
  EXPECT_FALSE(page->btnVotersSelectUp->Enabled());
  EXPECT_TRUE(page->btnVotersSelectDown->Enabled());
  EXPECT_EQ(page->btnRemoveVoter->Hint(), LoadLvString(IDS_BALLOT_REMOVE_VOTER));
  page->gvVoters->SetSelected(1, true);
  page->UpdateControlStates();
  EXPECT_FALSE(page->btnVotersSelectDown->Enabled()) << "two rows";
  EXPECT_EQ(page->btnRemoveVoter->Hint(), LoadLvString(IDS_BALLOT_REMOVE_VOTERS));
  // The voters are Ann and Dee, so bob and Carl of the team can still be added.
  EXPECT_TRUE(page->btnAddAll->Enabled());
  // Moving: down on the last row, or with two rows selected, moves nothing.
  page->OnMoveRowClick(1);
  EXPECT_EQ(Names(page->WorkingCopy()->GetRespondents())[0], u"Ann");
  page->gvVoters->ClearSelection();
  page->gvVoters->SetSelected(0, true);
  page->OnMoveRowClick(1);
  EXPECT_EQ(page->gvVoters->Cells(0, 1), u"Ann");
  EXPECT_EQ(Names(page->WorkingCopy()->GetRespondents())[0], u"Dee");
}

TEST_F(BallotPageTest, AfterARowIsAddedTheInputRowOpensAgainForTheNext) {
  ballot->SetBallotType(CConsensusDocument::btMultiVote);
  Begin();
  page->GoToPage(TBallotPage::kCandidates);
  ASSERT_TRUE(vcltest::EnterInputRow(*page->gvCandidates, {{1, u"First"}}));
  // Pending messages are handled first, so that the input row may reopen after the entry of the
  // first row has ended.
  vcl::Application->ProcessMessages();
  EXPECT_TRUE(page->gvCandidates->Editing());
  EXPECT_EQ(page->gvCandidates->EditingRow(), kNxInputRow);
  EXPECT_EQ(page->gvCandidates->EditingColumn(), 1);
  EXPECT_EQ(page->seVotes->Max(), 1);
  // A blank or duplicate candidate is refused with its message; the caption comes back.
  std::vector<std::u16string> shown;
  // The input row was opened again and is still being edited; that has to end before another cell
  // is edited.
  page->gvCandidates->EndEditing();
  lvtest::AnswerMessageBox(mrOk, shown);
  vcltest::EditCell(*page->gvCandidates, 1, 0, u"  ");
  EXPECT_EQ(page->gvCandidates->Cells(1, 0), u"First");
  EXPECT_EQ(shown, std::vector<std::u16string>{LoadLvString(IDS_BALLOT_BLANK_CANDIDATE)});
}

TEST_F(BallotPageTest, ThePickListFollowsTheTeam) {
  ballot->SetBallotType(CConsensusDocument::btMultiVote);
  Begin();
  EXPECT_EQ(Choices(page->gcName), (std::vector<std::u16string>{u"Ann", u"bob", u"Carl"}));
  CTeamMembers* members = project.GetTeamDoc()->GetTeamMembers();
  members->Remove(members->GetAt(2));  // Carl leaves the team
  EXPECT_EQ(Choices(page->gcName), (std::vector<std::u16string>{u"Ann", u"bob"}));
  auto* zed = new CTeamMember();
  zed->SetName(u"Zed");
  members->Add(zed);
  members->Remove(zed);  // observed from its arrival, so its removal is heard
  EXPECT_EQ(Choices(page->gcName), (std::vector<std::u16string>{u"Ann", u"bob"}));
  // A member who joins and is named, and one renamed, take their places in the order.
  auto* abe = new CTeamMember();
  // The member joins without a name and gets one afterwards, so the pick list has to react to the
  // change of name and not only to the arrival.
  members->Add(abe);
  abe->SetName(u"Abe");
  EXPECT_EQ(Choices(page->gcName), (std::vector<std::u16string>{u"Abe", u"Ann", u"bob"}));
  // With Carl gone the team holds Ann, bob and Abe in this order, so index 1 is bob. As Aaron he
  // moves to the front of the list, ahead of Abe.
  members->GetAt(1)->SetName(u"Aaron");  // bob
  EXPECT_EQ(Choices(page->gcName), (std::vector<std::u16string>{u"Aaron", u"Abe", u"Ann"}));
}

TEST_F(BallotPageTest, ChoicesPerVoterCommentsAndIconsEdgeCases) {
  FillBallot(CConsensusDocument::btRatingVote);
  ballot->SetVotesPerVoter(2);
  Begin();
  // "0" is never taken: the text becomes the current value again.
  page->seVotes->SetText(u"0");
  EXPECT_EQ(page->seVotes->Text(), u"1");
  // Comments edited in the pane reach the working copy and the row's icon.
  CMatrixItem* patch = page->WorkingCopy()->GetMatrixQuestion()->GetItems()->GetAt(0);
  CCommentsHelper comments(patch);
  comments.comments = u"Cheap";
  const bool couldUndo = page->CanUndo();
  page->ApplyComments(comments);
  EXPECT_EQ(std::u16string(patch->GetComments()), u"Cheap");
  EXPECT_EQ(page->gvCandidates->Cell(0, 0).AsInteger(), TBallotPage::kCommentsImage);
  EXPECT_TRUE(page->CanUndo() || couldUndo);
  // With this kind the comments belong to no item, so ApplyComments must leave the candidate's
  // text alone.
  comments.kind = CCommentsHelper::kNone;
  comments.comments = u"ignored";
  page->ApplyComments(comments);
  EXPECT_EQ(std::u16string(patch->GetComments()), u"Cheap");
  // Row 7 is past the end of two candidates and has to be ignored. The call after it, with an
  // empty text for row 0, brings back the icon for no comments.
  page->SetCommentsIcon(page->gvCandidates, u"", 7);  // no such row
  page->SetCommentsIcon(page->gvCandidates, u"", 0);
  EXPECT_EQ(page->gvCandidates->Cell(0, 0).AsInteger(), TBallotPage::kNoCommentsImage);
  EXPECT_EQ(ballot->GetMatrixQuestion()->GetItems()->GetAt(0)->GetComments(), std::u16string()) << "the ballot waits";
}

// The view's ballot keeps its name, summary and coach when the working copy is written
// back, even when they changed while the set-up was open.
TEST_F(BallotPageTest, TheCommitKeepsTheBallotsOwnProperties) {
  FillBallot(CConsensusDocument::btMultiVote);
  Begin();
  // These changes go to the view's ballot after the working copy was made, so the copy still holds
  // the old values. Writing it back whole would undo them.
  ballot->SetName(u"Renamed meanwhile");
  ballot->GetSummary()->SetKeywords(u"fix");
  ballot->GetCustomHelp()->SetTitle(u"Coach");
  ballot->GetCustomHelp()->GetStorage()->SetUTF8("<p>hint</p>");
  page->CommitSetup(/*final=*/false);
  EXPECT_EQ(std::u16string(ballot->GetName()), u"Renamed meanwhile");
  EXPECT_EQ(std::u16string(ballot->GetSummary()->GetKeywords()), u"fix");
  EXPECT_EQ(std::u16string(ballot->GetCustomHelp()->GetTitle()), u"Coach");
  EXPECT_STREQ(ballot->GetCustomHelp()->GetStorage()->GetUTF8(), "<p>hint</p>");
  // A set-up that was committed but not finished can be committed again. An emptied coach text has
  // to stay empty, and the hint must not return from the working copy.
  ballot->GetCustomHelp()->GetStorage()->Clear();
  page->CommitSetup(/*final=*/false);
  EXPECT_TRUE(ballot->GetCustomHelp()->GetStorage()->IsEmpty());
}

}  // namespace
