/*
 * Builds the state that the consensus view tests work on and tears it down in a fixed order. SetUp
 * creates the team members and an empty ballot; a test then fills the ballot with the Add helpers
 * or FillBallot and, if it needs the frame, calls Begin. Begin hands the frame raw pointers to the
 * ballot and to the recording host, so both have to stay alive while a set-up is open. The host
 * keeps its last recorded values across several Begin calls.
 */
#pragma once
// The fixture of the consensus view tests: a project whose team holds Ann, bob and Carl,
// and a ballot of that project built to order.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "core/ballots/ConsensusDocument.h"
#include "core/project/ProjectDocument.h"
#include "core/survey/ChoiceQuestion.h"
#include "core/survey/MatrixQuestion.h"
#include "core/survey/SurveyDocument.h"
#include "core/team/TeamDocument.h"
#include "core/team/TeamMember.h"
#include "groundwork/NumberUtil.h"
#include "lv/consensusview/BallotPage.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace lvtest {

// Records what the frame asks of its view.
struct FakeBallotHost : IBallotPageHost {
  void LayoutNavigationPanel(int type) override { layout = type; }
  void HighlightNavigationPage(int page) override { highlighted = page; }
  // Complete wins over visited: 2 is complete, 1 is visited but incomplete, 0 is neither.
  void SetPageIcon(int page, bool visited, bool complete) override { icons[page] = complete ? 2 : visited ? 1 : 0; }
  void EnableNavigationPanel(bool enable) override { navigation = enable; }
  void ShowCommentsPane() override { pane = "comments"; }
  void ShowBallotTasksPane() override { pane = "tasks"; }
  void SetCommentTarget(const CCommentsHelper* target) override { hasTarget = target != nullptr; }
  void RefreshBallotTasksPane() override {}
  void OnSetupFinished() override { ++finished; }
  // The value -1 means that the frame has not reported anything yet, here and in icons. finished
  // counts calls, so a test that loops has to reset it.
  int layout = -1, highlighted = -1, finished = 0;
  int icons[4] = {-1, -1, -1, -1};
  bool navigation = false, hasTarget = false;
  std::string pane;
};

struct BallotFixture : TViewTest<::testing::Test> {
  void SetUp() override {
    TViewTest::SetUp();
    // The lower-case bob is deliberate data: an ordinal sort would put it after Carl, so the
    // expected order Ann, bob, Carl shows that case is ignored.
    for (const char16_t* name : {u"Ann", u"bob", u"Carl"}) {
      auto* member = new CTeamMember();
      member->SetName(name);
      member->SetEmail((std::u16string(name) + u"@example.org").c_str());
      project.GetTeamDoc()->GetTeamMembers()->Add(member);
    }
    ballot = std::make_unique<CConsensusDocument>(&project);
    ballot->SetName(u"Pick a fix");
  }
  void TearDown() override {
    // The form goes before the ballot because the frame was given a raw pointer to it. page is
    // only set to null, since it was created with the form as its owner.
    delete form;  // owns the frame
    form = nullptr;
    page = nullptr;
    ballot.reset();
    TViewTest::TearDown();
  }

  CMatrixQuestion* Matrix() { return ballot->GetMatrixQuestion(); }
  void SetIssue(const char16_t* issue) { ballot->GetSections()->GetAt(0)->SetCaption(issue); }
  CRespondent* AddVoter(const char16_t* name, bool finished = false) {
    auto* voter = new CRespondent(ballot.get());
    voter->SetName(name);
    voter->SetFinished(finished);
    ballot->GetRespondents()->Add(voter);
    return voter;
  }
  CMatrixItem* AddCandidate(const char16_t* caption) {
    auto* item = new CMatrixItem(Matrix());
    item->SetCaption(caption);
    Matrix()->GetItems()->Add(item);
    return item;
  }
  CChoiceQuestion* AddCriterion(const char16_t* caption, int scale) {
    auto* criterion = new CChoiceQuestion(Matrix());
    criterion->SetCaption(caption);
    Matrix()->GetQuestions()->Add(criterion);
    // Keys count from 1 while indexes count from 0: with a scale of 5, the item at index 4 has the
    // key "5".
    for (int n = 1; n <= scale; ++n) {
      auto* point = new CChoiceItem(criterion);
      point->SetKey(groundwork::BaseIntToStr(n, 10).c_str());
      criterion->GetChoiceItems()->Add(point);
    }
    return criterion;
  }
  // A ballot ready to finish: an issue, two voters, two candidates and, for a rating vote,
  // one criterion of five points.
  void FillBallot(CConsensusDocument::CBallotType type) {
    ballot->SetBallotType(type);
    SetIssue(u"Which fix first?");
    AddVoter(u"Ann");
    AddVoter(u"Dee");
    AddCandidate(u"Patch");
    AddCandidate(u"Rewrite");
    if (type == CConsensusDocument::btRatingVote) AddCriterion(u"Cost", 5);
  }
  TBallotPage* Begin() {
    // The form and frame are made once per test. Later calls only begin a new set-up on them,
    // which lets a loop replace the ballot and call Begin again.
    if (!page) {
      form = vcl::New<vcl::TForm>(nullptr);
      form->SetBounds(0, 0, 640, 480);
      page = vcl::New<TBallotPage>(form);
      page->SetParent(form);
      page->SetAlign(vcl::alClient);
      form->Show();
    }
    page->BeginSetup(ballot.get(), &host);
    return page;
  }

  // Declared before the ballot, which is constructed with its address. Members are destroyed in
  // reverse order, so the project outlives the ballot.
  CProjectDocument project;
  std::unique_ptr<CConsensusDocument> ballot;
  FakeBallotHost host;
  vcl::TForm* form = nullptr;
  TBallotPage* page = nullptr;
};

}  // namespace lvtest
