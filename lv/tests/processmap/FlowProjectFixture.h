#pragma once
// A view over a map of a new blank project of the real project service, the project
// holding a second tool, "Charter", that links point at, shown in the main window's
// project tree; a view service that records the links it is asked to follow.

#include <string>
#include <vector>

#include "core/document/Hyperlink.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/tests/processmap/FlowViewFixture.h"
#include "lv/tests/viewbase/ViewServiceStub.h"
#include "platform/base/Utf.h"
#include "servicehub/ProjectService.h"
#include "servicehub/RegistryStore.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

// Counted, never deleting itself: it lives in the fixture.
class CFollowingViews : public CViewServiceStub {
 public:
  int AddRef() override { return 1; }
  int Release() override { return 1; }
  bool FollowHyperlink(const CHyperlink& link) override {
    followed.push_back(link.GetLink());
    return true;
  }
  void SetStatusText(const std::u16string& text, int) override { statusTexts.push_back(text); }
  std::vector<std::u16string> followed;
  std::vector<std::u16string> statusTexts;
};

class FlowProjectTest : public FlowViewTest {
 protected:
  void SetUp() override {
    FlowViewTest::SetUp();
    service = new CServiceObject<CProjectService>();
    GetServiceBroker()->RegisterService(servicehub::kProjectServiceGuid, service);
    settings = new CServiceObject<CRegistryService>();
    settings->OpenSettings(platform::FromUtf8(lvtest::FreshPath("processmap/project-settings.xml")).c_str());
    GetServiceBroker()->RegisterService(servicehub::kRegistryServiceGuid, settings);
    GetServiceBroker()->RegisterService(servicehub::kViewServiceGuid, &views);
    CDocument* document = nullptr;
    ASSERT_EQ(service->NewProject(u"Plan", u"Missing", &document), ocRead);
    linked = dynamic_cast<CProjectDocument*>(document);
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
    service->SetViewer(true);
    service->CloseProject();
    GetServiceBroker()->UnregisterService(servicehub::kViewServiceGuid);
    GetServiceBroker()->UnregisterService(servicehub::kRegistryServiceGuid);
    GetServiceBroker()->UnregisterService(servicehub::kProjectServiceGuid);
  }

  CServiceObject<CProjectService>* service = nullptr;
  CServiceObject<CRegistryService>* settings = nullptr;
  CFollowingViews views;
  TProjectManager* tree = nullptr;  // owned by the main window
  CProjectDocument* linked = nullptr;
  CFlowDocument* flow = nullptr;  // owned by the project
  CFlowDocument* tool = nullptr;  // owned by the project
};
