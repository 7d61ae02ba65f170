/*
 * Drives the ballot service from its pending settings to a stored ballot document and on to the
 * scores written back into a form. The fixture opens a project whose first phase holds a recording
 * form. Each fixture test collects candidates, criteria and voters through the setters, lets
 * CreateBallot turn them into a document, and finds that document again by the returned GUID.
 * SyncResults then writes through the form's keyed interface, and the recorded log shows what was
 * written and in which order. IsAvailable has to run before CreateBallot, because it binds the
 * project service.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ballots/ConsensusDocUtil.h"
#include "core/ballots/ConsensusDocument.h"
#include "core/document/PropertyMap.h"
#include "core/forms/FormDoc.h"
#include "core/model/Persist.h"
#include "core/project/Phase.h"
#include "core/survey/ChoiceQuestion.h"
#include "core/survey/MatrixQuestion.h"
#include "core/survey/Respondent.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/FileUtil.h"
#include "servicehub/BallotService.h"
#include "servicehub/tests/OutsideChecks.h"
#include "servicehub/tests/ProjectFixture.h"

namespace {

using Ballots = lvtest::CCountedService<CBallotService>;

// A form that records the keyed writes of the results.
class CRecordingForm : public CFormDocument {
 public:
  // Begin and end go into the same log as the writes, so a test can check that the writes lie
  // between them.
  void BeginUpdate() override { log.push_back("begin"); }
  void EndUpdate() override { log.push_back("end"); }
  bool SetDataWithKey(const char16_t* target, const char16_t* value, const char16_t* keyField,
                      const char16_t* keyValue) override {
    // The entry is logged before the result is decided, so a write with an empty target fails but
    // still takes a place in the log.
    log.push_back(platform::ToUtf8(target) + "=" + platform::ToUtf8(value) + " where " + platform::ToUtf8(keyField) +
                  " is " + platform::ToUtf8(keyValue));
    return *target != 0;
  }
  std::vector<std::string> log;
};

// The captions come in matrix order, the two built-in placeholders included; GetAt returning null
// past the last index ends the loop.
std::vector<std::u16string> SubQuestions(CMatrixQuestion* matrix) {
  std::vector<std::u16string> captions;
  for (uint32_t i = 0; CQuestion* q = matrix->GetQuestions()->GetAt(i); ++i) captions.push_back(q->GetCaption());
  return captions;
}

// Index 0 is the group respondent of the template, so real voters start at index 1.
std::vector<std::u16string> Voters(CConsensusDocument* ballot) {
  std::vector<std::u16string> names;
  for (uint32_t i = 0; CRespondent* r = ballot->GetRespondents()->GetAt(i); ++i) names.push_back(r->GetName());
  return names;
}

using Texts = std::vector<std::u16string>;

// Reads the template back the way a stored object is read, without a project or a form, so it
// needs no fixture.
TEST(BallotTemplate, TheTemplateIsAValidBallotWithItsListedValues) {
  Ballots service;
  CTempFile file;
  ASSERT_TRUE(service.WriteBallotTemplateToTempFile(file));
  const std::string path = platform::ToUtf8(file.GetFile());
  lvtest::ExpectXmllintPasses(path);
  CXmlStorage2 storage;
  ASSERT_TRUE(storage.LoadFromText(lvtest::ReadAll(path).c_str()));
  // Create works from the element the storage stands on, so the reader moves to the first token
  // before it; Read then fills the new object from the same storage.
  ASSERT_EQ(storage.NextToken(), 2);
  bool isReference = false;
  std::unique_ptr<CPersistBase> object(CRuntimeManager::Instance().Create(&storage, isReference));
  auto* ballot = dynamic_cast<CConsensusDocument*>(object.get());
  ASSERT_NE(ballot, nullptr);
  object->Read(&storage);
  EXPECT_EQ(std::u16string(ballot->GetName()), u"Ballot");
  EXPECT_EQ(std::u16string(ballot->GetTemplateKey()), u"Ballot");
  CPropertyMap* view = ballot->GetPropertyMap();
  for (const auto& [key, value] : {std::pair{u"\\View\\Graph", u"1"},
                                   {u"\\View\\Comments", u"0"},
                                   {u"\\View\\Breakdown", u"-1"},
                                   {u"\\Sort\\Kind", u"0"},
                                   {u"\\Sort\\Column", u"0"},
                                   {u"\\Navigation\\PagesVisited", u"0"}})
    EXPECT_EQ(std::u16string(view->GetValue(key)), value) << platform::ToUtf8(key);
  CMatrixQuestion* matrix = ballot->GetMatrixQuestion();
  ASSERT_NE(matrix, nullptr);
  // The template has no candidates and just the two placeholder questions. They take indices 0 and
  // 1, so the first criterion of a real ballot lands at index 2.
  EXPECT_EQ(matrix->GetItems()->GetCount(), 0);
  EXPECT_EQ(SubQuestions(matrix), (Texts{u"#MultiQuestion#", u"#GroupQuestion#"}));
  auto* multi = dynamic_cast<CChoiceQuestion*>(matrix->GetQuestions()->GetAt(0));
  ASSERT_NE(multi, nullptr);
  ASSERT_EQ(multi->GetChoiceItems()->GetCount(), 1);
  EXPECT_EQ(std::u16string(multi->GetChoiceItems()->GetAt(0)->GetKey()), u"1");
  EXPECT_EQ(Voters(ballot), (Texts{u"#GroupRespondent#"}));
  EXPECT_EQ(ballot->GetBallotType(), CConsensusDocument::btMultiVote);
  EXPECT_EQ(ballot->GetVotesPerVoter(), 1);
  EXPECT_TRUE(ballot->GetLocalMode());
  EXPECT_FALSE(ballot->GetAnonymous());
  EXPECT_FALSE(ballot->GetUseWeighting());
  EXPECT_EQ(ballot->GetConsensusThreshold(), 75);
  EXPECT_EQ(std::u16string(ballot->GetSource()), u"");
  // No fixture closes a project after this test, so it resets the shared runtime manager itself.
  CRuntimeManager::Instance().Reset();
}

// Gives each test an open project with one form that belongs to both the project and its first
// phase. The phase matters because a ballot made for the form is expected in the form's phase.
class BallotServiceTest : public lvtest::ProjectServiceFixture {
 protected:
  void SetUp() override {
    ProjectServiceFixture::SetUp();
    const std::string path = lvtest::FreshPath("ballot/Plan.lvp");
    lvtest::WriteProject(path);
    project = Open(path);
    ASSERT_NE(project, nullptr);
    form = new CRecordingForm();
    form->SetName(u"Ideas");
    project->GetDocs()->Add(form);
    phase = project->GetPhases()->GetAt(0);
    phase->GetDocs()->Add(form);
    ballots.IsAvailable();
  }
  // Null when the GUID names no document of the project or a document of another type, so a failed
  // CreateBallot shows up here as null.
  CConsensusDocument* Ballot(const GUID& guid) {
    return dynamic_cast<CConsensusDocument*>(project->FindDocument(guid));
  }

  // Borrowed pointers into the open project. The form pointer dangles once a test has removed the
  // form from the phase and the project.
  CProjectDocument* project = nullptr;
  CPhase* phase = nullptr;
  CRecordingForm* form = nullptr;
  Ballots ballots;
};

TEST_F(BallotServiceTest, ARatingBallotFromAFormTableAndItsResults) {
  const GUID table = groundwork::StringToGUID(u"{0A1B2C3D-0000-4000-8000-00000000000F}");
  ballots.SetBallotInfo(u"Which idea?", IBallotService::eRatingVote);
  // The source is the table's GUID in braces, a colon and the column name. The writes later carry
  // the same GUID without braces and without the column as their key field.
  ballots.SetCandidateSource((groundwork::GUIDToString(table, /*withoutBraces=*/false) + u":Ideas").c_str());
  EXPECT_TRUE(ballots.AddCandidate(u"Alpha"));
  EXPECT_TRUE(ballots.AddCandidate(u"Beta"));
  // A repeated candidate or criterion caption is refused even when its other arguments differ. The
  // comparison is case-sensitive: "Ann" and "ann" below are two voters, and a second "Ann" is
  // turned away.
  EXPECT_FALSE(ballots.AddCandidate(u"Alpha"));
  EXPECT_TRUE(ballots.AddCriterion(u"Cost", u"F1:1", 0, u"Rate the cost"));
  EXPECT_TRUE(ballots.AddCriterion(u"Speed", u"F2:1", 25, u""));
  EXPECT_FALSE(ballots.AddCriterion(u"Cost", u"F3:1", 5, u""));
  EXPECT_TRUE(ballots.AddVoter(u"Ann"));
  EXPECT_TRUE(ballots.AddVoter(u"ann"));
  EXPECT_FALSE(ballots.AddVoter(u"Ann"));
  ballots.SetUseWeighting(true);

  const GUID made = ballots.CreateBallot(form->GetPersistID());
  CConsensusDocument* ballot = Ballot(made);
  ASSERT_NE(ballot, nullptr);
  EXPECT_EQ(ballot->GetPhase(), phase);
  // The ballot remembers the form by its GUID in braces, which is how a later sync can tell where
  // the results belong.
  EXPECT_EQ(std::u16string(ballot->GetSource()), groundwork::GUIDToString(form->GetPersistID(), false));
  EXPECT_EQ(ballot->GetBallotType(), CConsensusDocument::btRatingVote);
  EXPECT_TRUE(ballot->GetUseWeighting());
  EXPECT_EQ(std::u16string(ballot->GetSections()->GetAt(0)->GetCaption()), u"Which idea?");
  CMatrixQuestion* matrix = ballot->GetMatrixQuestion();
  EXPECT_EQ(SubQuestions(matrix), (Texts{u"#MultiQuestion#", u"#GroupQuestion#", u"Cost", u"Speed"}));
  auto* cost = dynamic_cast<CChoiceQuestion*>(matrix->GetQuestions()->GetAt(2));
  auto* speed = dynamic_cast<CChoiceQuestion*>(matrix->GetQuestions()->GetAt(3));
  ASSERT_TRUE(cost && speed);
  // The number asked for is brought into range: Cost asked for 0 choices and has 3, Speed asked
  // for 25 and has 10. The keys count from 1, so the third choice has key "3".
  EXPECT_EQ(cost->GetChoiceItems()->GetCount(), 3);
  EXPECT_EQ(std::u16string(cost->GetChoiceItems()->GetAt(2)->GetKey()), u"3");
  EXPECT_EQ(speed->GetChoiceItems()->GetCount(), 10);
  EXPECT_EQ(std::u16string(cost->GetInstructions()), u"Rate the cost");
  EXPECT_EQ(Voters(ballot), (Texts{u"#GroupRespondent#", u"Ann", u"ann"}));
  ASSERT_EQ(matrix->GetItems()->GetCount(), 2);
  EXPECT_TRUE(ballots.CanSyncResults(made));
  {  // the ballot as stored loads back
    CXmlStorage2 storage;
    storage.NewDoc();
    ballot->Save(&storage);
    const std::string text = storage.SaveToText();
    CXmlStorage2 reread;
    ASSERT_TRUE(reread.LoadFromText(text.c_str()));
    EXPECT_TRUE(reread.IsValidXml());
    EXPECT_NE(text.find("<Caption>Speed</Caption>"), std::string::npos);
  }

  CMatrixItem* alpha = matrix->GetItems()->GetAt(0);
  // Respondent 1 is Ann. Her answer "3" to Cost for Alpha is the single vote in this ballot.
  ballot->GetRespondents()->GetAt(1)->AddDatum(BallotAnswerKey(cost, alpha), u"3");
  EXPECT_TRUE(ballots.SyncResults(made));
  const std::string key = " where 0A1B2C3D-0000-4000-8000-00000000000F is ";
  // Eight entries are begin, six writes and end. The writes go candidate by candidate, three for
  // each: Alpha's at indices 1 to 3, Beta's at 4 to 6. Cost is therefore second in Alpha's group
  // and Speed last in Beta's.
  ASSERT_EQ(form->log.size(), 8u);
  EXPECT_EQ(form->log.front(), "begin");
  EXPECT_EQ(form->log[2], "F1:1=" + platform::ToUtf8(GetScore(ballot, cost, alpha)) + key + "Alpha");
  // Nobody rated Beta's speed, and a missing score is written as "*", not skipped or sent as zero.
  EXPECT_EQ(form->log[6], "F2:1=*" + key + "Beta");
  EXPECT_EQ(form->log.back(), "end");

  // The next ballot starts empty but keeps the name and the candidate source.
  const GUID next = ballots.CreateBallot(form->GetPersistID());
  ASSERT_NE(Ballot(next), nullptr);
  EXPECT_EQ(Ballot(next)->GetMatrixQuestion()->GetItems()->GetCount(), 0);
  EXPECT_EQ(std::u16string(Ballot(next)->GetMatrixQuestion()->GetSource()),
            groundwork::GUIDToString(table, false) + u":Ideas");
  // The kept candidate source alone does not make a ballot ready for a sync.
  EXPECT_FALSE(ballots.CanSyncResults(next));
}

TEST_F(BallotServiceTest, MultiVoteBallotsTakeWhatTheirTypeUses) {
  // Multi-vote: votes per voter from the choices; criteria are not taken (and freed).
  ballots.SetBallotInfo(u"Pick", IBallotService::eMultiVote);
  ballots.SetBallotName(u"Vote");
  ballots.AddCandidate(u"A");
  ballots.AddVoter(u"Ann");
  ballots.AddCriterion(u"Ignored", u"F1:1", 5, u"");
  ballots.SetChoicesPerVoter(3);
  ballots.SetAnonymous(true);
  CConsensusDocument* multi = Ballot(ballots.CreateBallot(form->GetPersistID()));
  ASSERT_NE(multi, nullptr);
  EXPECT_EQ(std::u16string(multi->GetName()), u"Vote");
  EXPECT_EQ(multi->GetVotesPerVoter(), 3);
  EXPECT_TRUE(multi->GetAnonymous());
  // Two questions are just the placeholders, so the criterion was dropped without making
  // CreateBallot fail.
  EXPECT_EQ(SubQuestions(multi->GetMatrixQuestion()).size(), 2u);
  EXPECT_EQ(Voters(multi), (Texts{u"#GroupRespondent#", u"Ann"}));
  EXPECT_FALSE(ballots.CanSyncResults(multi->GetPersistID()));

  // Group multi-vote: one group respondent more, neither voters nor the anonymous flag.
  ballots.SetBallotInfo(u"Pick", IBallotService::eGroupMultiVote);
  // CreateBallot used up the earlier voters, so Ann is entered again to show that this type
  // ignores her. The anonymous flag and the 4 choices are ignored too: the votes per voter stay at
  // 1.
  ballots.AddVoter(u"Ann");
  ballots.SetAnonymous(true);
  ballots.SetChoicesPerVoter(4);
  CConsensusDocument* group = Ballot(ballots.CreateBallot(form->GetPersistID()));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetBallotType(), CConsensusDocument::btGroupMultiVote);
  EXPECT_FALSE(group->GetAnonymous());
  EXPECT_EQ(group->GetVotesPerVoter(), 1);
  EXPECT_EQ(Voters(group), (Texts{u"#GroupRespondent#", u"#GroupRespondent#"}));
}

TEST_F(BallotServiceTest, NothingIsWrittenWithoutTheBallotOrItsForm) {
  ballots.SetBallotInfo(u"Rate", IBallotService::eRatingVote);
  ballots.AddCandidate(u"A");
  ballots.AddCriterion(u"Cost", u"F1:1", 5, u"");
  const GUID made = ballots.CreateBallot(form->GetPersistID());
  ASSERT_NE(Ballot(made), nullptr);
  EXPECT_FALSE(ballots.SyncResults(GUID{}));
  EXPECT_FALSE(ballots.CanSyncResults(GUID{}));
  // The phase merely refers to the form, so its entry goes first, while the form still exists.
  phase->GetDocs()->Remove(form);
  project->GetDocs()->Remove(form);  // the form is deleted
  // CanSyncResults judges the ballot alone and stays true without the form; SyncResults has to
  // find the form and fails. A true answer from the first is no promise for the second.
  EXPECT_TRUE(ballots.CanSyncResults(made));
  EXPECT_FALSE(ballots.SyncResults(made));

  Ballots unbound;  // IsAvailable never called: no project service
  unbound.AddCandidate(u"A");
  // Failure is reported as the zero GUID. CanSyncResults is false here even though the ballot
  // exists, since an unbound service has no project to look it up in.
  EXPECT_EQ(unbound.CreateBallot(GUID{}), GUID{});
  EXPECT_FALSE(unbound.CanSyncResults(made));
}

}  // namespace
