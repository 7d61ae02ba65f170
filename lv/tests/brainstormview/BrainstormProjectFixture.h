#pragma once
// A brainstorm view over a document of a new blank project of the real project service,
// the project holding a second tool, "Charter"; a task-pane host and a view service
// that record what they are asked. The view shows Effect with the affinity People.

#include <gtest/gtest.h>

#include "core/processmap/FlowActivity.h"
#include "lv/tests/brainstormview/BrainstormViewFixture.h"
#include "lv/tests/processmap/FlowProjectFixture.h"
#include "lv/tests/viewbase/PaneTestSupport.h"
#include "servicehub/ProjectService.h"

class BrainstormProjectTest : public BrainstormViewTest {
 protected:
  void SetUp() override {
    BrainstormViewTest::SetUp();
    service = new CServiceObject<CProjectService>();
    GetServiceBroker()->RegisterService(servicehub::kProjectServiceGuid, service);
    GetServiceBroker()->RegisterService(servicehub::kViewServiceGuid, &views);
    host = new CServiceObject<panetest::FakeTaskPanes>();
    GetServiceBroker()->RegisterService(servicehub::kTaskPaneServiceGuid, host);
    CDocument* document = nullptr;
    ASSERT_EQ(service->NewProject(u"Plan", u"Missing", &document), ocRead);
    project = dynamic_cast<CProjectDocument*>(document);
    ASSERT_NE(project, nullptr);
    shown = new CBrainstormDocument();
    shown->SetName(u"Causes");
    project->GetDocs()->Add(shown);
    tool = new CFlowDocument();
    tool->SetName(u"Charter");
    project->GetDocs()->Add(tool);
    project->GetProjectDocs()->Add(tool);
    view = MakeBrainstormView();
    // The tests count the panes shown after the view came forward with its tasks pane.
    host->shown.clear();
    host->showing.clear();
    cq = Idea(u"Effect", nullptr, CIdea::itCentralQuestion);
    idea = Idea(u"People", cq, CIdea::itAffinity);
    view->AddIdeaNode(nullptr, cq, EPlace::kAfter, nullptr);
    view->LayoutDiagram();
  }
  void TearDown() override {
    BrainstormViewTest::TearDown();  // the views go before the documents they show
    service->SetViewer(true);
    service->CloseProject();
    GetServiceBroker()->UnregisterService(servicehub::kTaskPaneServiceGuid);
    GetServiceBroker()->UnregisterService(servicehub::kViewServiceGuid);
    GetServiceBroker()->UnregisterService(servicehub::kProjectServiceGuid);
  }
  TFlowShape* Node(CIdea* of) { return view->FindIdeaNode(of); }

  CServiceObject<CProjectService>* service = nullptr;
  CFollowingViews views;
  panetest::FakeTaskPanes* host = nullptr;  // the broker's
  CProjectDocument* project = nullptr;
  CFlowDocument* tool = nullptr;  // owned by the project
  TBrainstormView* view = nullptr;
  CIdea *cq = nullptr, *idea = nullptr;
};
