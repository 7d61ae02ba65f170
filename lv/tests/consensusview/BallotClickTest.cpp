// The answers that clicks and typed group votes of a ballot page make, without a page.

#include <gtest/gtest.h>

#include "core/survey/InputQuestion.h"
#include "lv/consensusview/ConsensusVwUtil.h"
#include "lv/tests/consensusview/BallotFixture.h"
#include "platform/base/Utf.h"

namespace {

// Calls ApplyBallotClick and ApplyGroupVote directly with element ids and typed text, then reads
// the resulting answers back from the ballot's own objects. Ids are put together from the persist
// GUIDs of objects that the inherited helpers add, and the returned bool tells whether the ballot
// changed. Answer() passes false to GetResponse, so a choice without a response comes back as null
// and is reported as 0.
struct BallotClickTest : lvtest::BallotFixture {
  static std::u16string G(const GUID& guid) { return BallotGuidText(guid); }
  int Answer(CChoiceQuestion* criterion, int point, CMatrixItem* candidate) {
    CChoiceResponse* r = criterion->GetChoiceItems()->GetAt(point)->GetResponse(candidate->GetKey(), false);
    return r ? r->GetValue() : 0;
  }
};

TEST_F(BallotClickTest, RadioCheckAndWeightIdsBecomeAnswers) {
  ballot->SetBallotType(CConsensusDocument::btRatingVote);
  CMatrixItem* patch = AddCandidate(u"Patch");
  CMatrixItem* rewrite = AddCandidate(u"Rewrite");
  CChoiceQuestion* cost = AddCriterion(u"Cost", 3);
  const std::u16string radio = u"radio_" + G(patch->GetPersistID()) + u"_" + G(cost->GetPersistID()) + u"_";
  const GUID point1 = cost->GetChoiceItems()->GetAt(1)->GetPersistID();
  const GUID point2 = cost->GetChoiceItems()->GetAt(2)->GetPersistID();
  struct Case {
    std::u16string id;
    bool changed;
  };
  // The order of the rows matters, because they all act on one ballot. The second row is refused
  // only because the first has already chosen point1, and the second weight of 4 only because the
  // first has stored it.
  const Case cases[] = {
      {radio + G(point1), true},
      {radio + G(point1), false},  // already chosen
      {radio + G(point2), true},
      {u"radio_" + G(patch->GetPersistID()) + u"_" + G(cost->GetPersistID()), false},  // three parts
      {u"radio_" + G(patch->GetPersistID()) + u"_" + G(rewrite->GetPersistID()) + u"_" + G(point1), false},
      {u"weight_" + G(cost->GetPersistID()) + u"_4", true},
      {u"weight_" + G(cost->GetPersistID()) + u"_4", false},
      {u"weight_" + G(cost->GetPersistID()) + u"_x", false},
      {u"check_" + G(rewrite->GetPersistID()), true},
      {u"check_{00000000-0000-0000-0000-000000000009}", false},
      {u"score_" + G(patch->GetPersistID()), false},
      {u"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ApplyBallotClick(ballot.get(), c.id), c.changed) << platform::ToUtf8(c.id);
  EXPECT_EQ(Answer(cost, 1, patch), 0) << "the later choice cleared the earlier one";
  EXPECT_EQ(Answer(cost, 2, patch), 1);
  EXPECT_EQ(cost->GetWeight(), 4);
  EXPECT_EQ(Answer(cost, 0, rewrite), 1) << "a check is the first choice of the first criterion";
  // The rewrite candidate was already checked by a row of the table, so this click is the second
  // one on the same id.
  EXPECT_TRUE(ApplyBallotClick(ballot.get(), u"check_" + G(rewrite->GetPersistID())));
  EXPECT_EQ(Answer(cost, 0, rewrite), 0) << "a second click takes the vote back";
  // GUIDs without braces name the same objects.
  std::u16string bare = G(patch->GetPersistID());
  // Cuts one character off each end, which are the braces.
  bare = bare.substr(1, bare.size() - 2);
  // The vote was taken back just above, so this click sets it again and counts as a change.
  EXPECT_TRUE(ApplyBallotClick(ballot.get(), u"check_" + bare));
  EXPECT_FALSE(ApplyBallotClick(nullptr, radio + G(point1)));
}

TEST_F(BallotClickTest, GroupVotesAreKeptByCandidateAndAnEmptyFieldDropsThem) {
  ballot->SetBallotType(CConsensusDocument::btGroupMultiVote);
  // Group votes are kept in an input question with this caption. The fixture's ballot has none
  // until the set-up frame adds it, so the test supplies it before voting.
  auto* votes = new CInputQuestion(Matrix());
  votes->SetCaption(u"#GroupQuestion#");
  Matrix()->GetQuestions()->Add(votes);
  CMatrixItem* patch = AddCandidate(u"Patch");
  EXPECT_TRUE(ApplyGroupVote(ballot.get(), patch->GetPersistID(), u"12"));
  EXPECT_FALSE(ApplyGroupVote(ballot.get(), patch->GetPersistID(), u"12"));
  ASSERT_NE(votes->GetResponse(patch->GetKey(), false), nullptr);
  EXPECT_EQ(std::u16string(votes->GetResponse(patch->GetKey(), false)->GetValue()), u"12");
  EXPECT_TRUE(ApplyGroupVote(ballot.get(), patch->GetPersistID(), u""));
  EXPECT_EQ(votes->GetResponse(patch->GetKey(), false), nullptr);
  // The null GUID names no candidate, so there is nowhere to keep the text.
  EXPECT_FALSE(ApplyGroupVote(ballot.get(), GUID_NULL, u"3"));
}

}  // namespace
