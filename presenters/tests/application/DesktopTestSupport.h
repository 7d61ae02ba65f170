#pragma once
// What the desktop edition's tests share: the real project service on temporary folders,
// the fake main window answering it, a view service that records what it is asked, the
// process checker of the server edition's tests (this process is 4242), and helpers that
// write project packages.

#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/model/RuntimeManager.h"
#include "core/model/XmlStorage2.h"
#include "core/project/Phase.h"
#include "core/project/ProjectDocument.h"
#include "platform/base/Utf.h"
#include "presenters/application/ApplicationViewModel.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/tests/FakeMainWindow.h"
#include "presenters/tests/workflows/ServerEditionSupport.h"
#include "presenters/tests/workflows/WorkflowTestSupport.h"
#include "servicehub/ProjectService.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/SessionService.h"
#include "servicehub/ViewService.h"
#include "testkit/TestFiles.h"

namespace presenters::test {

inline std::u16string U(const std::string& text) { return platform::FromUtf8(text); }

// The contents of a project "Plan" with one phase, in the file format given.
inline std::string ProjectXml(const char* format = "20110228") {
  CProjectDocument project;
  project.SetName(u"Plan");
  auto* phase = new CPhase();
  phase->SetName(u"Define");
  project.GetPhases()->Add(phase);
  CRuntimeManager::Instance().SetFileVersionAndFormat("3", format);
  CXmlStorage2 storage;
  storage.NewDoc();
  project.Save(&storage);
  CRuntimeManager::Instance().SetFileVersionAndFormat("3", "20110228");
  return storage.SaveToText();
}

// That project as a package at the path (UTF-8).
inline void WriteProject(const std::string& path, const char* format = "20110228") {
  CXmlStorage2 storage;
  ASSERT_TRUE(storage.LoadFromText(ProjectXml(format).c_str()));
  ASSERT_TRUE(storage.SaveToArchive(path.c_str()));
}

// The signed-in user of the project service.
class FixedSession : public ISessionService {
 public:
  bool IsAvailable() override { return true; }
  int AddRef() override { return 1; }
  int Release() override { return 1; }
  const char16_t* GetName() override { return u"Ann"; }
  const char16_t* GetProject() override { return u"Untitled"; }
};

// The main window's handler of the project service: goes on wherever it is asked, and
// counts the questions for the user's name, which it leaves unanswered.
class AgreeingProjectUI : public IProjectUIHandler {
 public:
  bool GetSaveFileName(std::u16string&) override { return false; }
  void ShowErrorMessage(const char16_t*) override {}
  bool ConfirmFileInUse(const char16_t*, const char16_t*, const char16_t*, const char16_t*) override { return true; }
  bool AskUserName(std::u16string&) override {
    ++namesAsked;
    return false;
  }
  void ShowFileFormatError(int, const char16_t*) override {}
  void QuerySaveChanges(const char16_t*, bool, bool* answer) override { *answer = true; }
  void RequestAutoSave(bool) override {}
  bool ConfirmReplaceData(const char16_t*) override { return true; }
  void ShowImportSummary(CImportLVDSummary*, const char16_t*) override {}
  int namesAsked = 0;
};

// The workflows' view service, recording ShowDocument and the status texts as one list
// ("show <document>[ class][ <hint>]", "status <text>", "status" for a pop).
class RecordingViewService : public FakeViewService {
 public:
  TBaseView* ShowDocument(CDocument* document, const GUID* viewClass, const std::u16string& hint) override {
    calls.push_back("show " + U8(document ? document->GetName() : u"(none)") +
                    (viewClass && *viewClass == GUID_NULL ? "" : " class") + (hint.empty() ? "" : " " + U8(hint)));
    return nullptr;
  }
  void SetStatusText(const std::u16string& text, int) override {
    calls.push_back(text.empty() ? "status" : "status " + U8(text));
  }

  std::vector<std::string> calls;
};

// The real project service, with a save status that a test may force (to reach the
// statuses it gives only on failing disks), OpenFile and DoAutoSave that may throw, the
// handler those two saw, and every file OpenFile was asked to read (a blank project's
// template too).
class CScriptedProjectService : public CServiceObject<CProjectService> {
 public:
  int SaveProject(const char16_t* path, bool asTemplate) override {
    return forcedStatus ? *forcedStatus : CProjectService::SaveProject(path, asTemplate);
  }
  int OpenFile(const char16_t* path, CDocument** document) override {
    seenHandler = GetUIHandler();
    opened.emplace_back(path ? path : u"");
    if (fail) throw std::runtime_error("disk gone");
    return CProjectService::OpenFile(path, document);
  }
  int DoAutoSave(const char16_t* path, std::string_view origin) override {
    seenHandler = GetUIHandler();
    if (fail) throw std::runtime_error("disk gone");
    return CProjectService::DoAutoSave(path, origin);
  }
  using CProjectService::OpenFile;

  std::optional<int> forcedStatus;
  bool fail = false;
  IProjectUIHandler* seenHandler = nullptr;
  std::vector<std::u16string> opened;
};

// The commands that both editions' application view models always fill.
inline std::vector<ICommand*> FilledCommands(IApplicationViewModel& application) {
  return {application.GetNewTemplateCommand(),
          application.GetOpenCommand(),
          application.GetSaveCommand(),
          application.GetAutoSaveCommand(),
          application.GetStartupCommand(),
          application.GetCloseProjectCommand(),
          application.GetSaveProjectAsTemplateCommand(),
          application.GetSaveToolAsTemplateCommand(),
          application.GetHelpCommand(),
          application.GetContentsCommand(),
          application.GetWebcastsCommand(),
          application.GetKnowledgebaseCommand(),
          application.GetTechnicalSupportCommand(),
          application.GetOnTheWebCommand(),
          application.GetContactUsCommand(),
          application.GetGetStartedCommand(),
          application.GetCheckForUpdatesCommand(),
          application.GetFeedbackCommand(),
          application.GetAboutCommand(),
          application.GetInstallTemplatesCommand(),
          application.GetLaunchDashboardCommand()};
}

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
    // The service's own settings; the broker frees them.
    GetServiceBroker()->RegisterService(servicehub::kRegistryServiceGuid, new CServiceObject<CRegistryService>());
    GetServiceBroker()->RegisterService(servicehub::kSessionServiceGuid, &session);
    service->SetUIHandler(&ui);
    window.Provide(servicehub::kProjectServiceGuid, static_cast<IProjectService*>(service));
    window.Provide(servicehub::kViewServiceGuid, static_cast<IViewService*>(&views));
    window.Provide(IID_IProcessChecker, static_cast<IProcessChecker*>(&checker));
    CRuntimeManager::Instance().SetDirty(false);
  }
  void TearDown() override {
    service->SetViewer(true);  // closes without a question
    service->CloseProject();
    GetServiceBroker()->UnregisterService(servicehub::kSessionServiceGuid);
    GetServiceBroker()->UnregisterService(servicehub::kRegistryServiceGuid);
    GetServiceBroker()->UnregisterService(servicehub::kProjectServiceGuid);  // destroys the service
  }

  // A fresh path in the test's own scratch folder.
  static std::string Fresh(const std::string& name) {
    return lvtest::FreshPath(std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "/" + name);
  }
  // A project file there; its path.
  static std::string Project(const std::string& name, const char* format = "20110228") {
    const std::string path = Fresh(name);
    WriteProject(path, format);
    return path;
  }

  CScriptedProjectService* service = new CScriptedProjectService();
  FixedSession session;
  AgreeingProjectUI ui;
  FakeMainWindow window{"settings.xml"};
  RecordingViewService views;
  FakeProcessChecker checker;
};

}  // namespace presenters::test
