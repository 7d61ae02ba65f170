#pragma once
// A brainstorm view over a document of a new blank project of the real project service (the
// shared services project, on the view fixture's settings store), the project holding a
// second tool, "Charter"; a task-pane host and a view service that record what they are
// asked. The view shows Effect with the affinity People.

#include <gtest/gtest.h>

#include <memory>

#include "core/processmap/FlowActivity.h"
#include "lv/tests/brainstormview/BrainstormViewFixture.h"
#include "lv/tests/processmap/FlowProjectFixture.h"
#include "lv/tests/viewbase/PaneTestSupport.h"
#include "lv/tests/viewbase/ViewTestFixture.h"

class BrainstormProjectTest : public BrainstormViewTest {
 protected:
  void SetUp() override {
    BrainstormViewTest::SetUp();
    // The view's settings store serves the project too.
    services = std::make_unique<lvtest::CServicesProject>();
    GetServiceBroker()->RegisterService(servicehub::kViewServiceGuid, &views);
    host = new CServiceObject<panetest::FakeTaskPanes>();
    GetServiceBroker()->RegisterService(servicehub::kTaskPaneServiceGuid, host);
    project = services->Project();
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
    services.reset();
    GetServiceBroker()->UnregisterService(servicehub::kTaskPaneServiceGuid);
    GetServiceBroker()->UnregisterService(servicehub::kViewServiceGuid);
  }
  TFlowShape* Node(CIdea* of) { return view->FindIdeaNode(of); }

  std::unique_ptr<lvtest::CServicesProject> services;
  CFollowingViews views;
  panetest::FakeTaskPanes* host = nullptr;  // the broker's
  CProjectDocument* project = nullptr;
  CFlowDocument* tool = nullptr;  // owned by the project
  TBrainstormView* view = nullptr;
  CIdea *cq = nullptr, *idea = nullptr;
};
