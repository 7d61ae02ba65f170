// The set-up frame's undo items, revote warnings and look-ups, without a frame.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/ballots/ConsensusDocUtil.h"
#include "lv/LvStrings.h"
#include "lv/consensusview/BallotUndo.h"
#include "lv/consensusview/ConsensusVwUtil.h"
#include "lv/tests/consensusview/BallotFixture.h"
#include "platform/vcl/RichEdit.h"

namespace {

// Checks the undo item, the warning predicates, the warning manager and two small helpers by
// calling them directly. The ballot tests start from a fixture that holds the project and a
// ballot; Copy() supplies a second document in the role of the set-up's working copy. A test
// changes one of the documents, then asks how the two differ, or lets the undo item swap one state
// for another. The warning tests need no ballot: they pair a rich edit with the manager that
// writes into it and compare the lines shown.
struct BallotUndoTest : lvtest::BallotFixture {
  std::unique_ptr<CConsensusDocument> Copy() {
    // The caller owns the clone. It has to keep the GUIDs of the original, or the case "nothing
    // changed" below would report candidates added and removed.
    return std::unique_ptr<CConsensusDocument>(CloneDocument(ballot.get()));
  }
};

TEST_F(BallotUndoTest, NamePredicatesMatchWholeTextsWithCase) {
  AddVoter(u"Ann");
  AddVoter(u"ann");
  // The two voters differ in case alone, so a search that ignored case would stop at index 0
  // instead of 1.
  EXPECT_EQ(FindFirstMatch(ballot->GetRespondents(), CRespondentFind(u"ann")), ballot->GetRespondents()->GetAt(1));
  // "An" is the start of "Ann": a prefix match would find a voter here.
  EXPECT_EQ(FindFirstMatch(ballot->GetRespondents(), CRespondentFind(u"An")), nullptr);
  EXPECT_NE(FindFirstMatch(project.GetTeamDoc()->GetTeamMembers(), CTeamMemberFind(u"bob")), nullptr);
  EXPECT_EQ(FindFirstMatch(project.GetTeamDoc()->GetTeamMembers(), CTeamMemberFind(u"Bob")), nullptr);
  AddCriterion(u"Cost", 3);
  EXPECT_NE(FindFirstMatch(Matrix()->GetQuestions(), CQuestionFind(u"Cost")), nullptr);
  // The cast gives the null a collection type for the call; a missing collection counts as one
  // without a match.
  EXPECT_EQ(FindFirstMatch(static_cast<CQuestions*>(nullptr), CQuestionFind(u"Cost")), nullptr);
}

// Each case changes the copy (or states what the controls show) and names the predicates
// that must then answer true; all others must answer false.
TEST_F(BallotUndoTest, WarningPredicatesCompareTheCopyWithTheBallotByGuid) {
  struct Case {
    const char* what;
    // Runs on the new ballot before it is cloned, so both documents carry its effect. Null leaves
    // the ballot as constructed.
    std::function<void(CConsensusDocument& ballot)> prepareBallot;
    std::function<void(CConsensusDocument& copy)> change;
    // What the set-up's controls would show. These reach the predicates as arguments, which is why
    // a case can report a change while its copy is untouched.
    bool anonymousTicked, ratingSelected, weightingTicked;
    // The number after the dots is what counts: "1...7" differs from the five points of the
    // criterion, "1...5" does not, and a text without dots reports no change.
    const char16_t* scale;
    // Compared as a whole and in order, so the names must stand in the order in which the loop
    // below asks the predicates.
    std::vector<std::string> expected;
  };
  auto rating = [](CConsensusDocument& b) { b.SetBallotType(CConsensusDocument::btRatingVote); };
  const Case cases[] = {
      {"nothing changed", rating, [](CConsensusDocument&) {}, false, true, false, u"1...5", {}},
      {"type changed",
       nullptr,
       [](CConsensusDocument& c) { c.SetBallotType(CConsensusDocument::btRatingVote); },
       false,
       true,
       false,
       u"1...5",
       {"type"}},
      {"anonymity removed",
       [](CConsensusDocument& b) { b.SetAnonymous(true); },
       [](CConsensusDocument&) {},
       false,
       false,
       false,
       u"1...5",
       {"anonymity"}},
      {"anonymity kept",
       [](CConsensusDocument& b) { b.SetAnonymous(true); },
       [](CConsensusDocument&) {},
       true,
       false,
       false,
       u"1...5",
       {}},
      {"scale 1...7 against 5 points", rating, [](CConsensusDocument&) {}, false, true, false, u"1...7", {"scale"}},
      {"scale text without dots", rating, [](CConsensusDocument&) {}, false, true, false, u"seven", {}},
      {"scale on a copy that is no rating ballot",
       rating,
       [](CConsensusDocument& c) { c.SetBallotType(CConsensusDocument::btMultiVote); },
       false,
       false,
       false,
       u"1...7",
       {"type"}},
      {"weighting switched on", rating, [](CConsensusDocument&) {}, false, true, true, u"1...5", {"weighting"}},
      {"weighting already on",
       [](CConsensusDocument& b) { b.SetBallotType(CConsensusDocument::btRatingVote), b.SetUseWeighting(true); },
       [](CConsensusDocument&) {},
       false,
       true,
       true,
       u"1...5",
       {}},
      {"criterion added",
       rating,
       [](CConsensusDocument& c) {
         auto* q = new CChoiceQuestion(c.GetMatrixQuestion());
         q->SetCaption(u"Risk");
         c.GetMatrixQuestion()->GetQuestions()->Add(q);
       },
       false,
       true,
       false,
       u"1...5",
       {"criterion"}},
      {"hidden criterion added",
       rating,
       [](CConsensusDocument& c) {
         // Also a criterion with a new GUID, but its caption is the reserved name, and the
         // predicate must pass over it.
         auto* q = new CChoiceQuestion(c.GetMatrixQuestion());
         q->SetCaption(kMultiQuestionName);
         c.GetMatrixQuestion()->GetQuestions()->Add(q);
       },
       false,
       true,
       false,
       u"1...5",
       {}},
      {"candidate added",
       rating,
       [](CConsensusDocument& c) {
         // The first Patch stays in the copy, so "candidate removed" must remain false while the
         // new GUID alone makes "candidate added" true.
         auto* item = new CMatrixItem(c.GetMatrixQuestion());
         item->SetCaption(u"Patch");  // the same caption, another GUID
         c.GetMatrixQuestion()->GetItems()->Add(item);
       },
       false,
       true,
       false,
       u"1...5",
       {"candidate added"}},
      {"candidate removed",
       rating,
       [](CConsensusDocument& c) {
         // Index 0 is the Patch that the loop adds before cloning; the ballot still has it.
         c.GetMatrixQuestion()->GetItems()->Remove(c.GetMatrixQuestion()->GetItems()->GetAt(0));
       },
       false,
       true,
       false,
       u"1...5",
       {"candidate removed"}},
      {"abstain changed",
       rating,
       [](CConsensusDocument& c) { c.GetRespondents()->GetAt(0)->SetAllowSkip(true); },
       false,
       true,
       false,
       u"1...5",
       {"abstain"}},
      {"revote with answers kept",
       rating,
       [](CConsensusDocument& c) { c.GetRespondents()->GetAt(1)->SetFinished(false); },
       false,
       true,
       false,
       u"1...5",
       {"revote kept"}},
      {"revote with answers erased",
       rating,
       [](CConsensusDocument& c) {
         // Clearing the finished flag marks the revote, and the emptied answers decide its kind.
         // Without the second call this would be the case above, "revote kept".
         c.GetRespondents()->GetAt(1)->SetFinished(false);
         c.GetRespondents()->GetAt(1)->GetRespondentData()->RemoveAll();
       },
       false,
       true,
       false,
       u"1...5",
       {"revote erased"}},
  };
  for (const Case& c : cases) {
    // A new ballot for each case, so that no change carries over to the next.
    ballot = std::make_unique<CConsensusDocument>(&project);
    if (c.prepareBallot) c.prepareBallot(*ballot);
    AddVoter(u"Ann");
    // Dee is voter 1, finished and with one answer, which the revote cases need: a voter who had
    // not finished could not be sent back to vote.
    CRespondent* dee = AddVoter(u"Dee", /*finished=*/true);
    dee->AddDatum(u"Sec1\\Q1\\Q1\\MI1", u"1");
    AddCandidate(u"Patch");
    AddCriterion(u"Cost", 5);
    auto copy = Copy();
    // Leaves the test before the null copy would be dereferenced.
    ASSERT_TRUE(copy) << c.what;
    c.change(*copy);
    std::vector<std::string> found;
    if (IsBallotTypeChanged(ballot.get(), copy.get())) found.push_back("type");
    if (IsAnonymityRemoved(ballot.get(), c.anonymousTicked)) found.push_back("anonymity");
    if (IsScaleChanged(ballot.get(), copy.get(), c.scale)) found.push_back("scale");
    if (IsWeightingEnabled(ballot.get(), c.ratingSelected, c.weightingTicked)) found.push_back("weighting");
    if (IsCriterionAdded(ballot.get(), copy.get())) found.push_back("criterion");
    if (IsCandidateAdded(ballot.get(), copy.get())) found.push_back("candidate added");
    if (IsCandidateRemoved(ballot.get(), copy.get())) found.push_back("candidate removed");
    if (IsAbstainChanged(ballot.get(), copy.get())) found.push_back("abstain");
    // The flag picks the kind of revote asked for: true for erased answers, false for kept ones.
    // Asking both shows that a revote counts as one kind, not as both.
    if (IsRevoteMarked(ballot.get(), copy.get(), true)) found.push_back("revote erased");
    if (IsRevoteMarked(ballot.get(), copy.get(), false)) found.push_back("revote kept");
    EXPECT_EQ(found, c.expected) << c.what;
  }
  EXPECT_FALSE(IsCandidateAdded(nullptr, ballot.get()));
  EXPECT_FALSE(IsRevoteMarked(ballot.get(), nullptr, true));
}

TEST_F(BallotUndoTest, UndoAndRedoSwapTheWholeBallotKeepingGuids) {
  FillBallot(CConsensusDocument::btRatingVote);
  // Remembered to show that undo brings back the same candidate, not a new one with the same
  // caption.
  const GUID patch = Matrix()->GetItems()->GetAt(0)->GetPersistID();
  // The item takes its snapshot on construction, so it has to be made before the edits it is to
  // undo.
  CBallotUndoRedo item(ballot.get(), 1, 2);
  EXPECT_EQ(item.GetType(), 1);
  EXPECT_EQ(item.GetCount(), 1);
  EXPECT_FALSE(item.IsSame(&item));
  EXPECT_FALSE(item.GetState().empty());
  SetIssue(u"Changed");
  Matrix()->GetItems()->Remove(Matrix()->GetItems()->GetAt(0));
  // Undo puts the snapshot into the ballot and keeps the state it replaced, caption "Changed" and
  // one candidate, for Redo.
  ASSERT_TRUE(item.Undo(ballot.get()));
  EXPECT_EQ(std::u16string(ballot->GetSections()->GetAt(0)->GetCaption()), u"Which fix first?");
  ASSERT_EQ(Matrix()->GetItems()->GetCount(), 2);
  // Fetched anew through Matrix(), since undo replaces the content of the ballot and pointers
  // taken earlier may be stale.
  EXPECT_TRUE(Matrix()->GetItems()->GetAt(0)->GetPersistID() == patch);
  ASSERT_TRUE(item.Redo(ballot.get()));
  EXPECT_EQ(std::u16string(ballot->GetSections()->GetAt(0)->GetCaption()), u"Changed");
  EXPECT_EQ(Matrix()->GetItems()->GetCount(), 1);
  EXPECT_FALSE(item.Undo(nullptr));
}

struct WarningManagerTest : ::testing::Test {
  // The edit has no owner, so the fixture frees it. The manager, a member, is destroyed later and
  // must not touch the edit in its destructor.
  void TearDown() override { delete edit; }
  // Blank lines are left out, so the tests compare the warnings and not the spacing between them.
  std::vector<std::u16string> Lines() const {
    std::vector<std::u16string> lines;
    for (int i = 0; i < edit->Lines().Count(); ++i)
      if (!edit->Lines().Strings(i).empty()) lines.push_back(edit->Lines().Strings(i));
    return lines;
  }
  vcl::TRichEdit* edit = vcl::New<vcl::TRichEdit>(nullptr);
  // Declared after the edit because it is initialised from that pointer.
  CBallotWarningManager warnings{edit};
};

TEST_F(WarningManagerTest, ADataLossWarningHidesTheWarningsWhoseAnswersStay) {
  warnings.SetWarning(IDS_BALLOT_WARN_CANDIDATE_ADDED, rlAllRevoteKeep, true);
  EXPECT_EQ(Lines(), std::vector<std::u16string>{LoadLvString(IDS_BALLOT_WARN_CANDIDATE_ADDED)});
  warnings.SetWarning(IDS_BALLOT_WARN_TYPE, rlAllRevoteErase, true);
  EXPECT_EQ(Lines(), std::vector<std::u16string>{LoadLvString(IDS_BALLOT_WARN_TYPE)});
  // The hidden warning is still held and counted; only its line is gone.
  EXPECT_EQ(warnings.GetCount(), 2);
  EXPECT_EQ(warnings.GetMaxLevel(), rlAllRevoteErase);
  // With the erasing warning off, the hidden one returns without being set again, and the highest
  // level drops with it.
  warnings.SetWarning(IDS_BALLOT_WARN_TYPE, rlAllRevoteErase, false);
  EXPECT_EQ(Lines(), std::vector<std::u16string>{LoadLvString(IDS_BALLOT_WARN_CANDIDATE_ADDED)});
  EXPECT_EQ(warnings.GetMaxLevel(), rlAllRevoteKeep);
  // Two answer-keeping warnings show in id order, each as a bullet line.
  warnings.SetWarning(IDS_BALLOT_WARN_ABSTAIN, rlVoterRevotes, true);
  EXPECT_EQ(Lines(), (std::vector<std::u16string>{LoadLvString(IDS_BALLOT_WARN_ABSTAIN),
                                                  LoadLvString(IDS_BALLOT_WARN_CANDIDATE_ADDED)}));
  EXPECT_EQ(LoadLvString(IDS_BALLOT_WARN_SEPARATOR), u"");
}

TEST_F(WarningManagerTest, AnUnchangedMapIsNotRenderedAgainAndClearLeavesTheText) {
  warnings.SetWarning(IDS_BALLOT_WARN_SCALE, rlAllRevoteErase, true);
  edit->Lines().Clear();
  // Any new rendering would overwrite this marker, so its survival proves that the next two calls
  // wrote nothing.
  edit->Lines().Add(u"marker");
  warnings.SetWarning(IDS_BALLOT_WARN_SCALE, rlInform, true);              // already on: keeps level 3
  warnings.SetWarning(IDS_BALLOT_WARN_WEIGHTING, rlAllRevoteKeep, false);  // already off
  EXPECT_EQ(Lines(), std::vector<std::u16string>{u"marker"});
  EXPECT_EQ(warnings.GetMaxLevel(), rlAllRevoteErase);
  // Clear empties the map but does not render; with no warning left the highest level is 0.
  warnings.Clear();
  EXPECT_EQ(warnings.GetCount(), 0);
  EXPECT_EQ(warnings.GetMaxLevel(), 0);
  EXPECT_EQ(Lines(), std::vector<std::u16string>{u"marker"});
}

// A fast wheel or a touchpad once scrolled the frame the wrong way: only a delta of
// exactly 120 went up.
TEST(WheelScrollTest, PositiveDeltasScrollUpAndNegativeOnesDownInFiftyPixelSteps) {
  struct Case {
    int position, range, delta, expected;
  };
  // Each full 120 moves 50: 240 takes 200 to 100. A smaller delta still moves one whole step, so
  // 30 gives 150. The result is held between 0 and the range: 20 - 50 becomes 0, and 480 + 50
  // becomes 500.
  const Case cases[] = {
      {200, 500, 120, 150}, {200, 500, 240, 100}, {200, 500, 30, 150},   {200, 500, -120, 250}, {200, 500, -240, 300},
      {200, 500, -30, 250}, {20, 500, 120, 0},    {480, 500, -120, 500}, {200, 500, 0, 200},    {0, 0, -120, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WheelScrollPosition(c.position, c.range, c.delta), c.expected)
        << c.position << " " << c.range << " " << c.delta;
}

TEST(BallotGuidTextTest, BracedUpperCase) {
  // Parsed from lower case without braces, so both the braces and the capitals in the result come
  // from BallotGuidText. Page links and element ids are built from this text.
  const GUID guid = ParseClassGuid("117dce97-5cb2-4563-bc69-ed791d53b530");
  EXPECT_EQ(BallotGuidText(guid), u"{117DCE97-5CB2-4563-BC69-ED791D53B530}");
}

}  // namespace
