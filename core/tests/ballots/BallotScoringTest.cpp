// Ballot scoring: criterion weights, cell scores and averages, their texts, the dispersion
// ratio, group totals, copies and the source GUID.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ballots/ConsensusDocUtil.h"
#include "core/model/RuntimeManager.h"
#include "core/tests/ballots/BallotKit.h"
#include "groundwork/EncodingUtil.h"
#include "testkit/TestKit.h"
#include "testkit/TestLocale.h"

namespace {

using ballottest::Ballot;

// A rating ballot of three criteria on a scale of 5 and one candidate.
struct RatingBallot : Ballot {
  // The criteria keep the order Cost, Speed, Risk, and the tests address them by index 0 to 2.
  RatingBallot() : Ballot(CConsensusDocument::btRatingVote) {
    candidate = AddCandidate(u"A");
    for (const char16_t* name : {u"Cost", u"Speed", u"Risk"}) criteria.push_back(AddRating(name, 5));
  }
  CMatrixItem* candidate = nullptr;
  std::vector<CChoiceQuestion*> criteria;
};

// The weight of a criterion is its average weight divided by the sum over the criteria, so the
// shares add up to 1.
TEST(BallotScoring, CriterionWeightsShareOutTheAverageWeights) {
  RatingBallot b;
  // Nobody weighted anything: 1/n with or without weighting.
  b.doc.SetUseWeighting(true);
  for (CChoiceQuestion* c : b.criteria) EXPECT_DOUBLE_EQ(b.doc.GetCriterionWeight(c), 1.0 / 3);
  // Average weights 3, 1 and none: the unweighted criterion counts as an average one.
  CRespondent* ann = b.AddVoter(u"Ann");
  CRespondent* bo = b.AddVoter(u"Bo");
  // Cost averages (4 + 2) / 2 = 3. Speed averages 1, because Bo gave it no weight and is left out
  // rather than counted as 0. Risk has none and takes the mean of the others, (3 + 1) / 2 = 2. The
  // sum is 6, which gives 3/6, 1/6 and 2/6.
  Ballot::Weigh(ann, b.criteria[0], 4);
  Ballot::Weigh(bo, b.criteria[0], 2);
  Ballot::Weigh(ann, b.criteria[1], 1);
  EXPECT_DOUBLE_EQ(b.doc.GetCriterionWeight(b.criteria[0]), 0.5);
  EXPECT_DOUBLE_EQ(b.doc.GetCriterionWeight(b.criteria[1]), 1.0 / 6);
  EXPECT_DOUBLE_EQ(b.doc.GetCriterionWeight(b.criteria[2]), 1.0 / 3);
  // The stored weights stay in the document; switching weighting off just makes the criteria equal
  // again.
  b.doc.SetUseWeighting(false);
  EXPECT_DOUBLE_EQ(b.doc.GetCriterionWeight(b.criteria[0]), 1.0 / 3);
  // A question outside a matrix weighs nothing.
  CQuestion loose;
  EXPECT_EQ(b.doc.GetCriterionWeight(&loose), 0.0);
  EXPECT_EQ(b.doc.GetCriterionWeight(nullptr), 0.0);
}

// A criterion without ratings is left out of a candidate's average instead of pulling it down as
// 0.
TEST(BallotScoring, RatingAveragesSkipUnratedCriteriaAndWeighOnRequest) {
  RatingBallot b;
  CRespondent* ann = b.AddVoter(u"Ann");
  CRespondent* bo = b.AddVoter(u"Bo");
  // Cost scores (5 + 3) / 2 = 4 and Speed 2 from Ann alone; Risk stays unrated.
  Ballot::Answer(ann, b.criteria[0], b.candidate, 5);
  Ballot::Answer(bo, b.criteria[0], b.candidate, 3);
  Ballot::Answer(ann, b.criteria[1], b.candidate, 2);
  double s = -1;
  EXPECT_TRUE(b.doc.GetScore(b.criteria[0], b.candidate, s));
  EXPECT_DOUBLE_EQ(s, 4.0);
  EXPECT_FALSE(b.doc.GetScore(b.criteria[2], b.candidate, s));
  // The failed call also resets its output: s held 4 from the call before.
  EXPECT_EQ(s, 0.0);
  double average = 0;
  EXPECT_TRUE(b.doc.GetAverageScore(b.candidate, average, true));
  EXPECT_DOUBLE_EQ(average, 3.0);  // (4 + 2) / 2: the third criterion has no rating

  // Weights averaging 3 and 1 on the rated criteria make them weigh 0.75 and 0.25 among
  // themselves; the flag decides whether they count.
  b.doc.SetUseWeighting(true);
  // The average weights are 3, 1 and 2, shares 1/2, 1/6 and 1/3. Without the unrated Risk the
  // first two are scaled to 0.75 and 0.25, so the average is 4 × 0.75 + 2 × 0.25 = 3.5.
  Ballot::Weigh(ann, b.criteria[0], 3);
  Ballot::Weigh(ann, b.criteria[1], 1);
  Ballot::Weigh(ann, b.criteria[2], 2);
  Ballot::Weigh(bo, b.criteria[2], 2);
  EXPECT_TRUE(b.doc.GetAverageScore(b.candidate, average, true));
  EXPECT_DOUBLE_EQ(average, 3.5);
  EXPECT_TRUE(b.doc.GetAverageScore(b.candidate, average, false));
  EXPECT_DOUBLE_EQ(average, 3.0);

  EXPECT_EQ(b.doc.GetMaxScale(), 5);
  // The maximum score is the highest cell score, here Cost with 4, and not the top of the scale,
  // which is 5.
  EXPECT_DOUBLE_EQ(b.doc.GetMaxScore(), 4.0);
  // A candidate nobody rated has no average; one outside a matrix neither.
  EXPECT_FALSE(b.doc.GetAverageScore(b.AddCandidate(u"B"), average, false));
  CMatrixItem loose;
  EXPECT_FALSE(b.doc.GetAverageScore(&loose, average, false));
}

TEST(BallotScoring, VoteBallotsGiveEachCandidateItsShareOfTheVotes) {
  // Multi-vote: three voters cast six votes, candidate A got three.
  Ballot multi(CConsensusDocument::btMultiVote);
  // A vote is stored as the answer 1 to the question's single choice.
  CChoiceQuestion* vote = multi.AddRating(u"#MultiQuestion#", 1);
  CMatrixItem* a = multi.AddCandidate(u"A");
  CMatrixItem* b = multi.AddCandidate(u"B");
  CMatrixItem* c = multi.AddCandidate(u"C");
  // A gets three votes, B two and C one. A's average is its percentage of the total, 3 / 6 = 50.
  const std::vector<std::vector<CMatrixItem*>> votes = {{a, b}, {a, c}, {a, b}};
  for (const auto& cast : votes) {
    CRespondent* voter = multi.AddVoter(u"V");
    for (CMatrixItem* m : cast) Ballot::Answer(voter, vote, m, 1);
  }
  double average = 0;
  EXPECT_TRUE(multi.doc.GetAverageScore(a, average, false));
  EXPECT_DOUBLE_EQ(average, 50.0);
  CMatrixItem* none = multi.AddCandidate(u"D");
  double s = -1;
  // On a vote ballot a candidate without votes has a valid score of 0, while an unrated cell of a
  // rating ballot has no score and returns false.
  EXPECT_TRUE(multi.doc.GetScore(vote, none, s));
  EXPECT_EQ(s, 0.0);
  EXPECT_EQ(GetScore(&multi.doc, vote, none), u"0");
  EXPECT_EQ(GetScore(&multi.doc, vote, a), u"3");
  // Votes have no scale, so the maximum scale is 0; the maximum score is A's three votes.
  EXPECT_EQ(multi.doc.GetMaxScale(), 0);
  EXPECT_DOUBLE_EQ(multi.doc.GetMaxScore(), 3.0);

  // Group multi-vote: the group's respondent entered 5, 3 and 2 votes.
  Ballot group(CConsensusDocument::btGroupMultiVote);
  CInputQuestion* count = group.AddInput(u"#GroupQuestion#");
  CRespondent* everyone = group.AddVoter(u"#GroupRespondent#");
  std::vector<CMatrixItem*> items;
  // The entries add up to 10, so the first candidate's 5 votes make 50 percent.
  for (int n : {5, 3, 2}) {
    items.push_back(group.AddCandidate(u"X"));
    Ballot::Answer(everyone, count, items.back(), n);
  }
  EXPECT_TRUE(group.doc.GetAverageScore(items[0], average, false));
  EXPECT_DOUBLE_EQ(average, 50.0);

  // Without votes the average is the plain total, 0; an unknown type scores nothing.
  Ballot empty(CConsensusDocument::btMultiVote);
  CChoiceQuestion* q = empty.AddRating(u"#MultiQuestion#", 1);
  CMatrixItem* lone = empty.AddCandidate(u"A");
  // A total of 0 must not be divided by: the call succeeds and gives 0.
  EXPECT_TRUE(empty.doc.GetAverageScore(lone, average, false));
  EXPECT_EQ(average, 0.0);
  empty.doc.SetBallotType(static_cast<CConsensusDocument::CBallotType>(7));
  EXPECT_FALSE(empty.doc.GetScore(q, lone, s));
  // The text version still gives "0" where the number version returns false; a null document gives
  // an empty text.
  EXPECT_EQ(GetScore(&empty.doc, q, lone), u"0");
  EXPECT_EQ(GetScore(nullptr, q, lone), u"");
}

// One set of answers is read first as ratings and then as votes, which shows that the texts depend
// on the ballot type as it is at the time of the call.
TEST(BallotScoring, ScoreAndAnswerTextsFollowTheBallotTypeAndLocale) {
  RatingBallot b;
  CRespondent* voters[3] = {b.AddVoter(u"Ann"), b.AddVoter(u"Bo"), b.AddVoter(u"Cy")};
  // The answers are 4, 4 and 3: as ratings they average 11 / 3, shown with two decimals as 3.67,
  // and as votes they add up to 11.
  for (int i = 0; i < 3; ++i) Ballot::Answer(voters[i], b.criteria[0], b.candidate, i == 2 ? 3 : 4);
  const std::u16string key = Ballot::Key(b.criteria[1], b.candidate);
  struct Case {
    const char* locale;
    const char16_t* score;
  };
  for (const Case& c : {Case{"en-US", u"3.67"}, Case{"de-DE", u"3,67"}}) {
    // Restored at the end of each pass, so one case's locale does not reach the next.
    lvtest::ScopedUserLocale locale(c.locale);
    EXPECT_EQ(GetScore(&b.doc, b.criteria[0], b.candidate), c.score);
    EXPECT_EQ(GetScore(&b.doc, b.criteria[1], b.candidate), u"*");
  }
  EXPECT_EQ(GetResponse(&b.doc, voters[0], Ballot::Key(b.criteria[0], b.candidate).c_str()), u"4");
  // A missing answer reads "*" on a rating ballot and "0" once the type is multi-vote.
  EXPECT_EQ(GetResponse(&b.doc, voters[0], key.c_str()), u"*");
  b.doc.SetBallotType(CConsensusDocument::btMultiVote);
  EXPECT_EQ(GetResponse(&b.doc, voters[0], key.c_str()), u"0");
  EXPECT_EQ(GetScore(&b.doc, b.criteria[0], b.candidate), u"11");
}

// The ratio is the standard deviation of the answers over that of an equally large group split
// between both ends of the scale: 0 means full agreement, 1 the widest split.
TEST(BallotScoring, DispersionRatioComparesWithTheMostDividedAnswers) {
  struct Case {
    std::vector<int> answers;
    double ratio;
  };
  // For 2, 3, 3, 4 the variance is 2/3, against 16/3 for 1, 1, 5, 5; the root of 1/8 is 0.3536.
  // For 4, 5 it is 0.5 against 8, and the root of 1/16 is 0.25. An odd group splits as evenly as
  // it can, so 1, 5, 5 reaches 1. Fewer than two answers have no spread and give 0.
  const std::vector<Case> cases = {
      {{1, 1, 5, 5}, 1.0}, {{3, 3, 3, 3}, 0.0}, {{2, 3, 3, 4}, 0.35355339059327373}, {{1, 5, 5}, 1.0}, {{4, 5}, 0.25},
      {{4}, 0.0},          {{}, 0.0},
  };
  for (const Case& c : cases) {
    RatingBallot b;
    // Each answer comes from a new voter, since a voter holds one answer per cell.
    for (int answer : c.answers) Ballot::Answer(b.AddVoter(u"V"), b.criteria[0], b.candidate, answer);
    EXPECT_NEAR(GetConsensusThreshold(&b.doc, b.candidate->GetPersistID(), b.criteria[0]->GetPersistID()), c.ratio,
                1e-12)
        << c.answers.size() << " answers";
  }
}

// Three cells that cannot be resolved: an unknown candidate, an unknown criterion and a criterion
// of the wrong kind. Each gives 0 without showing a message box.
TEST(BallotScoring, DispersionOfAnUnknownCellAssertsAndGivesZero) {
  RatingBallot b;
  // This id does belong to the matrix, but an input question has no rating scale to measure the
  // spread on.
  CInputQuestion* notes = b.AddInput(u"Notes");
  // The temporary document is gone after this statement; its id is kept as one that matches
  // nothing in the ballot.
  const GUID stranger = CConsensusDocument().GetPersistID();
  struct Case {
    GUID candidate;
    GUID criterion;
    const char16_t* condition;
  };
  for (const Case& c : {Case{stranger, b.criteria[0]->GetPersistID(), u"pMatrixItem"},
                        Case{b.candidate->GetPersistID(), stranger, u"pCriterion"},
                        Case{b.candidate->GetPersistID(), notes->GetPersistID(), u"pCriterion"}}) {
    // Answers a message box in the user's place and records it, so the test can check that none
    // came up.
    lvtest::ScopedMessageBoxAnswer answer(IDNO);
    EXPECT_EQ(GetConsensusThreshold(&b.doc, c.candidate, c.criterion), 0.0);
    EXPECT_TRUE(answer.shown().empty()) << lvtest::Utf8(c.condition) << ": an id of the page is no failed check";
  }
  EXPECT_EQ(GetConsensusThreshold(nullptr, stranger, stranger), 0.0);
}

TEST(BallotScoring, GroupTotalsCountInputCriteriaOnly) {
  Ballot b(CConsensusDocument::btGroupMultiVote);
  CInputQuestion* count = b.AddInput(u"#GroupQuestion#");
  CChoiceQuestion* rating = b.AddRating(u"Other", 3);
  // The empty and the non-numeric entry count as 0, so the total is 4 + 7 = 11.
  const char16_t* entries[] = {u"4", u"", u"many", u"7"};
  for (const char16_t* entry : entries) {
    CMatrixItem* m = b.AddCandidate(u"X");
    count->GetResponse(m->GetKey(), /*create=*/true)->SetValue(entry);
    // The rating question gets a 1 for each of the four candidates; if choice criteria counted
    // too, the total would be 15.
    rating->GetChoiceItems()->GetAt(0)->GetResponse(m->GetKey(), /*create=*/true)->SetValue(1);
  }
  // A candidate without a response must add nothing and must not stop the count.
  b.AddCandidate(u"No entry");
  EXPECT_EQ(GetTotalGroupVotes(&b.doc), 11);
  EXPECT_EQ(GetTotalGroupVotes(nullptr), 0);
  // Entries from a file may be as large as a number can be: the total stops at the top.
  count->GetResponse(b.AddCandidate(u"Big")->GetKey(), /*create=*/true)->SetValue(u"2147483647");
  EXPECT_EQ(GetTotalGroupVotes(&b.doc), 2147483647);
}

// The text before the first colon is read as a GUID, with or without braces. A later colon changes
// nothing, and a leading one leaves an empty part, which gives the null GUID just as null, empty
// or unreadable text does.
TEST(BallotScoring, TheSourceNamesItsFormUpToTheFirstColon) {
  const GUID form = groundwork::StringToGUID(u"{8A1F0C2D-3B4E-4F50-8162-738495A6B7C8}");
  const GUID null = groundwork::CreateNullGUID();
  struct Case {
    const char16_t* source;
    GUID expected;
  };
  for (const Case& c : {Case{u"{8A1F0C2D-3B4E-4F50-8162-738495A6B7C8}:Table 1:x", form},
                        Case{u"8A1F0C2D-3B4E-4F50-8162-738495A6B7C8", form}, Case{u"", null}, Case{nullptr, null},
                        Case{u":8A1F0C2D-3B4E-4F50-8162-738495A6B7C8", null}, Case{u"not a guid:x", null}}) {
    EXPECT_EQ(ExtractGUIDFromSource(c.source), c.expected) << (c.source ? lvtest::Utf8(c.source) : "null");
  }
}

TEST(BallotScoring, CopiesKeepEveryGuidAndAnswer) {
  // Fixed because the score texts compared below use a decimal point.
  lvtest::ScopedUserLocale locale("en-US");
  RatingBallot b;
  b.doc.SetSortOrder(4);
  b.doc.SetSource(u"{8A1F0C2D-3B4E-4F50-8162-738495A6B7C8}");
  CRespondent* ann = b.AddVoter(u"Ann");
  Ballot::Answer(ann, b.criteria[0], b.candidate, 4);
  // Without a destination the function makes a new document, which the caller owns.
  std::unique_ptr<CConsensusDocument> copy(CloneDocument(&b.doc));
  ASSERT_TRUE(copy);
  // Fragment mode belongs to the shared runtime manager; left on, it would affect later saves and
  // loads.
  EXPECT_FALSE(CRuntimeManager::Instance().IsFragment());
  EXPECT_EQ(copy->GetPersistID(), b.doc.GetPersistID());
  // The sort order was set to 4 above and is not carried over, so the copy has 0.
  EXPECT_EQ(copy->GetSortOrder(), 0);
  EXPECT_EQ(copy->GetParent(), nullptr);
  EXPECT_EQ(copy->GetBallotType(), CConsensusDocument::btRatingVote);
  CMatrixQuestion* matrix = copy->GetMatrixQuestion();
  ASSERT_NE(matrix, nullptr);
  ASSERT_EQ(matrix->GetItems()->GetCount(), 1);
  ASSERT_EQ(matrix->GetQuestions()->GetCount(), 3);
  EXPECT_EQ(matrix->GetPersistID(), b.matrix->GetPersistID());
  EXPECT_EQ(matrix->GetItems()->GetAt(0)->GetPersistID(), b.candidate->GetPersistID());
  for (uint32_t i = 0; i < 3; ++i)
    EXPECT_EQ(matrix->GetQuestions()->GetAt(i)->GetPersistID(), b.criteria[i]->GetPersistID());
  ASSERT_EQ(copy->GetRespondents()->GetCount(), 1);
  EXPECT_EQ(copy->GetRespondents()->GetAt(0)->GetPersistID(), ann->GetPersistID());
  // Looks the cell up through the copy's own matrix: it works because the copied answer is still
  // found under the key of the copied criterion and candidate.
  EXPECT_EQ(GetScore(copy.get(), matrix->GetQuestions()->GetAt(0), matrix->GetItems()->GetAt(0)), u"4.00");

  // Edited and written back into the original.
  copy->SetConsensusThreshold(50);
  copy->GetRespondents()->GetAt(0)->AddDatum(
      Ballot::Key(matrix->GetQuestions()->GetAt(1), matrix->GetItems()->GetAt(0)), u"2");
  // With a destination the same function loads into an existing document, here the original.
  CloneDocument(copy.get(), &b.doc);
  EXPECT_FALSE(CRuntimeManager::Instance().IsFragment());
  EXPECT_EQ(b.doc.GetConsensusThreshold(), 50);
  EXPECT_EQ(b.doc.GetSortOrder(), 4);  // not copied: the destination keeps its own
  // Until here matrix pointed into the copy. It is fetched again from the document, and not taken
  // from b.matrix, as the load may have replaced the question.
  matrix = b.doc.GetMatrixQuestion();
  ASSERT_NE(matrix, nullptr);
  ASSERT_EQ(matrix->GetQuestions()->GetCount(), 3);
  EXPECT_EQ(matrix->GetItems()->GetAt(0)->GetPersistID(),
            copy->GetMatrixQuestion()->GetItems()->GetAt(0)->GetPersistID());
  // This rating was added to the copy alone, so finding it here shows that the answers were
  // written back.
  EXPECT_EQ(GetScore(&b.doc, matrix->GetQuestions()->GetAt(1), matrix->GetItems()->GetAt(0)), u"2.00");
  EXPECT_EQ(CloneDocument(nullptr), nullptr);
}

}  // namespace

namespace {

// Inside a scope the document may reuse computed scores and weights; once the last scope has
// closed, they must follow the answers again.
TEST(BallotScoring, AScoringScopeRemembersOnlyWhileItIsOpen) {
  RatingBallot b;
  b.doc.SetUseWeighting(true);
  CRespondent* ann = b.AddVoter(u"Ann");
  Ballot::Answer(ann, b.criteria[0], b.candidate, 4);
  Ballot::Weigh(ann, b.criteria[0], 3);
  double s = 0;
  {
    CConsensusDocument::CScoringScope outer(b.doc);
    // Scopes may be nested: the inner one is destroyed first, and what was remembered has to be
    // gone after the outer one as well.
    CConsensusDocument::CScoringScope inner(b.doc);
    EXPECT_TRUE(b.doc.GetScore(b.criteria[0], b.candidate, s));
    EXPECT_DOUBLE_EQ(b.doc.GetCriterionWeight(b.criteria[0]), 1.0 / 3);  // 3 / (3 + 2 × 3)
  }
  // Changes made after the scopes have closed. The score becomes (4 + 2) / 2 = 3 and the weight 3
  // / (3 + 3 + 6) = 0.25; values kept from the scope would still be 4 and 1/3.
  Ballot::Answer(b.AddVoter(u"Bo"), b.criteria[0], b.candidate, 2);
  Ballot::Weigh(ann, b.criteria[1], 3);
  Ballot::Weigh(ann, b.criteria[2], 6);
  EXPECT_TRUE(b.doc.GetScore(b.criteria[0], b.candidate, s));
  EXPECT_DOUBLE_EQ(s, 3.0);
  EXPECT_DOUBLE_EQ(b.doc.GetCriterionWeight(b.criteria[0]), 0.25);
}

}  // namespace
