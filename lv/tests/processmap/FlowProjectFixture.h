#pragma once
// A view over a map of a new blank project of the real project service, the project
// holding a second tool, "Charter", that links point at, shown in the main window's
// project tree; a view service that records the links it is asked to follow.

#include <memory>
#include <string>
#include <vector>

#include "core/document/Hyperlink.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/tests/processmap/FlowViewFixture.h"
#include "lv/tests/viewbase/ViewServiceStub.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "platform/base/Utf.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

// The status views, which also keep the links they are asked to follow.
class CFollowingViews : public CStatusViews {
 public:
  bool FollowHyperlink(const CHyperlink& link) override {
    followed.push_back(link.GetLink());
    return true;
  }
  std::vector<std::u16string> followed;
};

class FlowProjectTest : public FlowViewTest {
 protected:
  void SetUp() override {
    FlowViewTest::SetUp();
    services = std::make_unique<lvtest::CServicesProject>(lvtest::FreshPath("processmap/project-settings.xml"));
    GetServiceBroker()->RegisterService(servicehub::kViewServiceGuid, &views);
    linked = services->Project();
    ASSERT_NE(linked, nullptr);
    flow = new CFlowDocument();
    flow->SetName(u"Flow");
    linked->GetDocs()->Add(flow);
    tool = new CFlowDocument();
    tool->SetName(u"Charter");
    linked->GetDocs()->Add(tool);
    linked->GetProjectDocs()->Add(tool);  // the project lists it
    // The hyperlink dialog knows the tools by the project tree's captions.
    tree = vcl::New<TProjectManager>(main);
    tree->SetParent(main);
    tree->SetProject(linked);
  }
  void TearDown() override {
    tree->SetProject(nullptr);
    FlowViewTest::TearDown();  // the views go before the documents they show
    services.reset();
    GetServiceBroker()->UnregisterService(servicehub::kViewServiceGuid);
  }

  std::unique_ptr<lvtest::CServicesProject> services;
  CFollowingViews views;
  TProjectManager* tree = nullptr;  // owned by the main window
  CProjectDocument* linked = nullptr;
  CFlowDocument* flow = nullptr;  // owned by the project
  CFlowDocument* tool = nullptr;  // owned by the project
};
