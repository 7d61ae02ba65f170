#pragma once
// The desktop application view model on the fake main window and the real project
// service, with a template provider and a new-template dialog of the test's own, clean
// recovery and temporary folders, and helpers that write project and tool files.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/processmap/FlowActivity.h"
#include "groundwork/FileUtil.h"
#include "presenters/application/RecentFilesViewModel.h"
#include "presenters/application/TraditionalApplicationViewModel.h"
#include "presenters/dialogs/NewTemplateDialog.h"
#include "presenters/tests/application/DesktopTestSupport.h"
#include "presenters/workflows/TraditionalProjectServiceProxy.h"
#include "presenters/workflows/ViewModelCodes.h"
#include "servicehub/TemplateService.h"

namespace presenters::test {

// Lists the templates added to it by type; records each question as "type|pattern".
class FakeTemplateProvider : public ITraditionalTemplateProvider {
 public:
  void Add(const std::u16string& type, const std::u16string& path) { m_templates.push_back({type, path}); }
  int GetTemplates(const char16_t* type, const char16_t* pattern, std::vector<std::u16string>* paths) override {
    asked.push_back(U8(type) + "|" + U8(pattern));
    int count = 0;
    for (const auto& [kind, path] : m_templates) {
      if (kind != type) continue;
      if (*pattern && groundwork::ExtractFileName(path) != pattern) continue;
      if (paths) paths->push_back(path);
      ++count;
    }
    return count;
  }
  std::vector<std::string> asked;

 private:
  std::vector<std::pair<std::u16string, std::u16string>> m_templates;
};

// The new-tool dialog: remembers what it was offered and selects `choose`.
class RecordingNewTemplateCallback : public INewTemplateCallback {
 public:
  struct Shown {
    std::vector<std::u16string> offered;
    bool multiSelect = false;
  };
  bool ShowNewToolDialog(CTraditionalNewTemplateDialogState* state) override {
    states.push_back(
        {state->GetTemplates() ? *state->GetTemplates() : std::vector<std::u16string>{}, state->GetAllowMultiSelect()});
    for (const std::u16string& path : choose) state->AddSelectedTemplate(path);
    return !choose.empty();
  }
  bool ShowTessarinNewTemplateDialog(CTessarinNewTemplateDialogState*) override { return false; }
  std::vector<std::u16string> choose;
  std::vector<Shown> states;
};

class TraditionalViewModelFixture : public DesktopFixture {
 protected:
  void SetUp() override {
    DesktopFixture::SetUp();
    window.Provide(IID_ITraditionalTemplateProvider, static_cast<ITraditionalTemplateProvider*>(&templates));
    window.Provide(IID_INewTemplateCallback, static_cast<INewTemplateCallback*>(&newTemplate));
    window.Settings().DeleteKey(u"General\\RecentFiles");
    window.Settings().DeleteKey(u"General\\Display");
    std::filesystem::remove_all(groundwork::ToNativePath(RecoveryFolder()));
    RemoveTemporaryCopies();
  }
  void TearDown() override {
    m_viewModel.reset();
    RemoveTemporaryCopies();
    DesktopFixture::TearDown();
  }

  // Made on first use, so that a test can shape the window first.
  CTraditionalApplicationViewModel& ViewModel() {
    if (!m_viewModel) {
      m_viewModel = std::make_unique<CTraditionalApplicationViewModel>(&window);
      m_viewModel->GetRecentFilesViewModel()->Initialize();
      window.ClearCalls();
    }
    return *m_viewModel;
  }

  // A tool template holding one process map of that name.
  std::string ToolTemplate(const std::string& name, const char16_t* toolName) {
    const std::string path = Fresh(name);
    CProjectDocument project;
    CFlowDocument flow(&project);
    flow.SetName(toolName);
    EXPECT_EQ(service->SaveDocToFile(&flow, U(path).c_str()), fsSaved);
    return path;
  }
  static std::u16string RecoveryFolder() { return groundwork::GetSpecialFolder(26) + u"Corvanta/Lumivane/"; }
  // A recovery file (a project) of that name; its path.
  static std::u16string RecoveryFile(const std::u16string& name) {
    EXPECT_TRUE(groundwork::CreateFolder(RecoveryFolder()));
    const std::u16string path = RecoveryFolder() + name;
    WriteProject(U8(path));
    return path;
  }
  // Copies of recovery files that earlier runs left in the temporary folder.
  static void RemoveTemporaryCopies() {
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(groundwork::ToNativePath(groundwork::GetTempFileDir()), error)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("as", 0) == 0 && (name.ends_with(".lvp") || name.ends_with(".lvp.origin")))
        std::filesystem::remove(entry.path(), error);
    }
  }

  FakeTemplateProvider templates;
  RecordingNewTemplateCallback newTemplate;

 private:
  std::unique_ptr<CTraditionalApplicationViewModel> m_viewModel;
};

}  // namespace presenters::test
