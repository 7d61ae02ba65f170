/*
 * Builds the project before each test and takes it down afterwards. SetUp registers the ballot and
 * view doubles before any document or view exists, so the code under test finds them through the
 * broker. A test then calls FillVoted when it needs results and OpenView last, because the view
 * opens in the ballot's current voting state: finished votes give the results page, an untouched
 * ballot the set-up frame. TearDown goes the other way, from view to services to project.
 */
#pragma once
// A project of the real project service holding a form and a ballot made from it, with
// the ballot, registry and view services the consensus view asks, and the ballot filled
// as a finished rating vote of two voters on asking.

#include <memory>
#include <string>

#include "core/ballots/ConsensusDocument.h"
#include "core/forms/FormDoc.h"
#include "core/project/ProjectDocument.h"
#include "core/survey/ChoiceQuestion.h"
#include "core/survey/MatrixQuestion.h"
#include "core/survey/Respondent.h"
#include "groundwork/NumberUtil.h"
#include "lv/consensusview/ConsensusView.h"
#include "lv/consensusview/ConsensusVwUtil.h"
#include "lv/tests/consensusview/BallotServiceDoubles.h"
#include "lv/tests/htmlview/HtmlViewFixture.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "platform/base/Utf.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

class ConsensusSyncTest : public HtmlViewTest {
 protected:
  void SetUp() override {
    HtmlViewTest::SetUp();
    // With true a sync reports changed values and the view opens the form; a test sets false to
    // see it stay closed.
    ballots.changes = true;
    services = std::make_unique<lvtest::CServicesProject>(lvtest::FreshPath("consensus-settings.xml"));
    GetServiceBroker()->RegisterService(servicehub::kBallotServiceGuid, &ballots);
    GetServiceBroker()->RegisterService(servicehub::kViewServiceGuid, &views);
    CProjectDocument* project = services->Project();
    ASSERT_NE(project, nullptr);
    form = new CFormDocument();
    form->SetName(u"Options");
    project->GetDocs()->Add(form);
    project->GetProjectDocs()->Add(form);
    ballot = new CConsensusDocument(project);
    ballot->SetName(u"Pick a fix");
    project->GetDocs()->Add(ballot);
    project->GetProjectDocs()->Add(ballot);
  }
  void TearDown() override {
    // The view goes first, while its ballot and services still exist; in a test that opened none
    // the pointer is null and delete does nothing.
    delete view;
    view = nullptr;
    GetServiceBroker()->UnregisterService(servicehub::kViewServiceGuid);
    GetServiceBroker()->UnregisterService(servicehub::kBallotServiceGuid);
    services.reset();
    HtmlViewTest::TearDown();
  }
  // A rating ballot whose two voters have both cast: every answer is stored.
  void FillVoted() {
    ballot->SetBallotType(CConsensusDocument::btRatingVote);
    ballot->GetSections()->GetAt(0)->SetCaption(u"Which fix first?");
    CMatrixQuestion* matrix = ballot->GetMatrixQuestion();
    for (const char16_t* caption : {u"Patch", u"Rewrite"}) {
      auto* item = new CMatrixItem(matrix);
      item->SetCaption(caption);
      matrix->GetItems()->Add(item);
    }
    auto* criterion = new CChoiceQuestion(matrix);
    criterion->SetCaption(u"Cost");
    matrix->GetQuestions()->Add(criterion);
    for (int n = 1; n <= 5; ++n) {
      auto* point = new CChoiceItem(criterion);
      // Keys run from "1" to "5", so the stored response "4" names the fourth point.
      point->SetKey(groundwork::BaseIntToStr(n, 10).c_str());
      criterion->GetChoiceItems()->Add(point);
    }
    for (const char16_t* name : {u"Ann", u"Dee"}) {
      auto* voter = new CRespondent(ballot);
      voter->SetName(name);
      ballot->GetRespondents()->Add(voter);
      // GetAt gives null past the last item, which ends the loop: two items for each of two voters
      // make four answers.
      for (uint32_t i = 0; CMatrixItem* item = matrix->GetItems()->GetAt(i); ++i) {
        auto* answer = new CRespondentDatum(voter);
        answer->SetKey(BallotAnswerKey(criterion, item).c_str());
        answer->SetResponse(u"4");
        voter->GetRespondentData()->Add(answer);
      }
      voter->SetFinished(true);
    }
    ballot->SetVotingState(vsComplete);
  }
  TConsensusView* OpenView() {
    // TearDown deletes only the view held here, so open one per test.
    view = static_cast<TConsensusView*>(CreateConsensusView(vcl::Application, nullptr, ballot));
    view->SetBounds(0, 0, 760, 560);
    view->Show();
    view->InitView();
    return view;
  }
  static std::u16string U(const std::string& path) { return platform::FromUtf8(path); }
  // The tool's closing newline stays in the result, so callers compare with "5\n", not "5".
  static std::string Contents(const std::string& package, const std::string& xpath) {
    return lvtest::RunTool("unzip -p " + lvtest::ShellQuoted(package) + " Contents.xml | xmllint --xpath " +
                           lvtest::ShellQuoted(xpath) + " -");
  }

  std::unique_ptr<lvtest::CServicesProject> services;
  lvtest::CBallotCalls ballots;
  lvtest::CRecordingViews views;
  CFormDocument* form = nullptr;
  CConsensusDocument* ballot = nullptr;
  TConsensusView* view = nullptr;
};
