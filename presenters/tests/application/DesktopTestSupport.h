#pragma once
// What the desktop edition's tests share: the real project service on temporary folders
// (servicehub's fixture), the fake main window answering it, a view service that records
// what it is asked, and a process checker with a fixed process id.

#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "groundwork/ProcessChecker.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/tests/FakeMainWindow.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/ViewService.h"
#include "servicehub/tests/ProjectFixture.h"

namespace presenters::test {

// This process is 4242; the ids in `running` run the program too.
class FakeProcessChecker : public IProcessChecker {
 public:
  bool FindAnotherApplicationInstance() override { return !running.empty(); }
  bool IsAnotherApplicationInstance(DWORD id) override { return running.count(id) != 0; }
  DWORD GetProcessId() override { return 4242; }
  std::u16string GetExecutableFilePath() override { return u"/opt/lumivane/lv"; }
  std::set<DWORD> running;
};

// Records ShowDocument and the status texts ("status Opening Project '...'", "status"
// for a pop); everything else does nothing.
class FakeViewService : public IViewService {
 public:
  bool IsAvailable() override { return true; }
  int AddRef() override { return 1; }
  int Release() override { return 1; }
  void SetUIHandler(IViewUIHandler*) override {}
  void SetDropInProgress(bool) override {}
  bool IsDropInProgress() override { return false; }
  GUID GetViewClass(CDocument*, const std::u16string&) override { return GUID_NULL; }
  TBaseView* OpenView(CDocument*, const GUID&, const std::u16string&) override { return nullptr; }
  TBaseView* ShowDocument(CDocument* document, const GUID* viewClass, const std::u16string& hint) override {
    calls.push_back("show " + U8(document ? document->GetName() : u"(none)") +
                    (viewClass && *viewClass == GUID_NULL ? "" : " class") + (hint.empty() ? "" : " " + U8(hint)));
    return nullptr;
  }
  bool IsToolbarDocked(EViewToolbarType) override { return false; }
  void ShowToolbar(EViewToolbarType, bool) override {}
  void SetStatusText(const std::u16string& text, int) override {
    calls.push_back(text.empty() ? "status" : "status " + U8(text));
  }
  void ClearStatusText() override {}
  void SetStatusIndicator(int, int, const std::u16string&) override {}
  bool FollowHyperlink(const CHyperlink&) override { return false; }
  void RequestIdleUpdate() override {}
  void RunPendingUpdates() override {}
  bool IsViewClassOf(const GUID&, CDocument*) override { return false; }

  std::vector<std::string> calls;
};

// The real project service, with a save status that a test may force (to reach the
// statuses it gives only on failing disks), OpenFile and DoAutoSave that may throw, and
// the handler those two saw.
class CScriptedProjectService : public CServiceObject<CProjectService> {
 public:
  int SaveProject(const char16_t* path, bool asTemplate) override {
    return forcedStatus ? *forcedStatus : CProjectService::SaveProject(path, asTemplate);
  }
  int OpenFile(const char16_t* path, CDocument** document) override {
    seenHandler = GetUIHandler();
    if (fail) throw std::runtime_error("disk gone");
    return CProjectService::OpenFile(path, document);
  }
  int DoAutoSave(const char16_t* path) override {
    seenHandler = GetUIHandler();
    if (fail) throw std::runtime_error("disk gone");
    return CProjectService::DoAutoSave(path);
  }
  using CProjectService::OpenFile;

  std::optional<int> forcedStatus;
  bool fail = false;
  IProjectUIHandler* seenHandler = nullptr;
};

// The package passes unzip -t and its Contents.xml passes xmllint.
inline void ExpectSoundPackage(const std::string& path) {
  if (!lvtest::RequireTool("unzip") || !lvtest::RequireTool("xmllint")) return;
  EXPECT_EQ(lvtest::RunCommand("unzip -tq " + lvtest::ShellQuoted(path)).status, 0) << path;
  EXPECT_EQ(lvtest::RunCommand("unzip -p " + lvtest::ShellQuoted(path) + " Contents.xml | xmllint --noout -").status, 0)
      << path;
}

// The project service registered with the broker and answered by the fake main window,
// with the fake view service and process checker beside it.
class DesktopFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    GetServiceBroker()->RegisterService(servicehub::kProjectServiceGuid, service);
    GetServiceBroker()->RegisterService(servicehub::kRegistryServiceGuid, &settings);
    GetServiceBroker()->RegisterService(servicehub::kSessionServiceGuid, &session);
    service->SetUIHandler(&ui);
    window.Provide(servicehub::kProjectServiceGuid, static_cast<IProjectService*>(service));
    window.Provide(servicehub::kViewServiceGuid, static_cast<IViewService*>(&views));
    window.Provide(IID_IProcessChecker, static_cast<IProcessChecker*>(&checker));
    CRuntimeManager::Instance().SetDirty(false);
  }
  void TearDown() override {
    ui.allowClose = true;
    service->SetViewer(true);  // closes without a question
    service->CloseProject();
    GetServiceBroker()->UnregisterService(servicehub::kSessionServiceGuid);
    GetServiceBroker()->UnregisterService(servicehub::kRegistryServiceGuid);
    GetServiceBroker()->UnregisterService(servicehub::kProjectServiceGuid);  // destroys the service
  }

  CScriptedProjectService* service = new CScriptedProjectService();
  lvtest::CMemoryRegistry settings;
  lvtest::CFixedSession session;
  lvtest::CScriptedUI ui;
  FakeMainWindow window{"settings.xml"};
  FakeViewService views;
  FakeProcessChecker checker;
};

}  // namespace presenters::test
