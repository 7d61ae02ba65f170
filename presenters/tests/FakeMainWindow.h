#pragma once
// The main window as the view models see it: every callback interface and the root
// resolver, for tests. Each call is recorded as one line ("ShowMessage(Error|text|0)");
// every question takes its answer from the script, and a question with no scripted
// answer (or another one next) fails the test. A test can leave any interface out, so
// that resolving it reaches "Cannot resolve dependency", and can add objects of its own
// (services) under their ids. Settings are the real store on a settings.xml in the test
// HOME.

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "presenters/application/DependencyResolver.h"
#include "presenters/application/RecentFiles.h"
#include "presenters/application/UICallbacks.h"
#include "presenters/dialogs/IndeterminateProgressDialog.h"
#include "servicehub/RegistryStore.h"
#include "servicehub/ServiceBroker.h"

namespace presenters::test {

// One scripted answer: the call it is for, and what that call gives back.
struct ScriptedAnswer {
  std::string call;
  int code = 0;              // button codes and choices
  bool accepted = false;     // dialogs
  std::u16string text = {};  // a chosen path or name
};

class FakeMainWindow : public IDependencyResolver,
                       public IMessageUIHandler,
                       public IRecentFilesUICallback,
                       public ITraditionalOpenUICallback,
                       public ITessarinOpenUICallback,
                       public IShowWebpageCallback,
                       public IInstallTemplatesCallback,
                       public INewTemplateCallback,
                       public ITessarinSignInUICallback,
                       public ISaveUICallback,
                       public IConfirmationCallback,
                       public ISaveProjectDecisionCallback,
                       public IRelatedDocumentCurrentlyOpenCallback,
                       public IOpenProjectReadOnlyCallback,
                       public ITessarinShowHomeCallback,
                       public ITraditionalShowHomeCallback,
                       public IShowContentsCallback,
                       public IShowAboutDialogCallback,
                       public IShowFeedbackCallback,
                       public ICheckForUpdatesCallback,
                       public IUpdateProjectManagerCallback,
                       public IScreenInfoProvider,
                       public IViewCloseQueryCallback,
                       public IProgressDialogCallback,
                       public IOpenRecoveryFileCallback,
                       public INotifyProjectInfoChangedCallback,
                       public ICustomDataImportCallback,
                       public IMainTaskPaneUpdateRecentFilesCallback,
                       public IAddFromFileCallback,
                       public INotifyAssigneeCallback {
 public:
  // Opens the settings store on `settingsFile` (in the test HOME) when one is given.
  explicit FakeMainWindow(const std::string& settingsFile = "");
  virtual ~FakeMainWindow();

  // ---- The test's side ----
  void Omit(const GUID& iid) { m_omitted.push_back(iid); }
  void Provide(const GUID& iid, void* object) { m_extra[iid] = object; }
  void Script(ScriptedAnswer answer) { m_script.push_back(std::move(answer)); }
  // The calls so far, and forgetting them.
  const std::vector<std::string>& Calls() const { return m_calls; }
  void ClearCalls() { m_calls.clear(); }
  // Fails the test when scripted answers were left over.
  void ExpectScriptDone();
  CRegistryService& Settings() { return m_settings; }
  // The last list the recent-files listener was given, as display names and paths.
  const std::vector<std::pair<std::u16string, std::u16string>>& RecentFiles() const { return m_recentFiles; }

  // ---- The resolver ----
  bool Resolve(const GUID& iid, void** out) override;

  // ---- The callbacks ----
  EDialogAnswer ShowMessage(const char16_t* caption, const char16_t* message, EMessageButtons buttons) override;
  void UpdateRecentFilesList(const std::vector<IRecentFileInfo*>& files) override;
  bool ShowFileNotFoundError(const char16_t* path) override;
  bool ShowOpenDialog(CTraditionalOpenDialogState* state) override;
  bool ShowOpenDialog(CTessarinOpenDialogState* state) override;
  void ShowWebpage(const char16_t* address) override;
  void ShowInstallTemplatesDialog() override;
  bool ShowNewToolDialog(CTraditionalNewTemplateDialogState* state) override;
  bool ShowTessarinNewTemplateDialog(CTessarinNewTemplateDialogState* state) override;
  bool ShowSignInDialog(CDashboardAuthenticationViewModel* viewModel) override;
  void TerminateApplication() override;
  void ShowErrorMessage(const char16_t* text) override;
  EUpgradedFileAnswer AskOverwriteUpgradedFile(const char16_t* fileName) override;
  bool GetSaveFileName(const char16_t* title, const char16_t* filter, int& filterIndex,
                       std::u16string& fileName) override;
  bool ShowTessarinSaveDialog(CTessarinSaveDialogState* state) override;
  void ShowCheckedOutMessage(CSaveAsMessageBoxState& state) override;
  void ShowDuplicateDataMessage(CDuplicateDataMessageBoxState& state) override;
  void ShowItemDeletedMessage(CSaveAsMessageBoxState& state) override;
  void ShowLostConnectionMessage(CLostConnectionMessageBoxState& state) override;
  void ShowRecoverFileMessage(CRecoverFileMessageBoxState& state) override;
  void ShowConfirmation(CConfirmMessageBoxState& state) override;
  EDialogAnswer AskSaveProject(CBaseMessageBoxState& state) override;
  EDialogAnswer AskContinue(CBaseMessageBoxState& state) override;
  EDialogAnswer AskOpenReadOnly(CBaseMessageBoxState& state) override;
  void ShowHome() override;  // both editions' home callbacks
  void ShowContents() override;
  void ShowAboutDialog() override;
  void ShowFeedback() override;
  void CheckForUpdates() override;
  void UpdateProjectManager(ProjectManagerState* state) override;
  double GetPixelsPerInch() override { return 96; }
  bool CanCloseAllViews() override;
  // Hands the view model a recording dialog and ticks it until it closes; the test fails
  // when it has not closed after kProgressTickLimit ticks of 1 ms.
  void ShowProgressDialog(IIndeterminateProgressDialogViewModel* viewModel) override;
  static constexpr int kProgressTickLimit = 10000;
  void OpenRecoveryFile(const char16_t* programPath, const char16_t* argument) override;
  void NotifyProjectInfoChanged(const char16_t* fileName, EReadOnlyState readOnly) override;
  void ShowImportSummary(CCustomDataImportSummaryState& state) override;
  void UpdateRecentFiles() override;
  bool ShowOpenDialog(CAddFromFileState* state) override;
  void ImportVCardFile(const char16_t* path) override;
  void ImportProjectFile(const char16_t* path) override;
  void NotifyAssignee() override;

 private:
  void Record(const std::string& call, std::initializer_list<std::u16string_view> args = {});
  // The next scripted answer, which must be for `call`.
  ScriptedAnswer Next(const std::string& call);
  // Two-button boxes: the OK-role button sets the first flag, anything else the second.
  template <class State>
  bool AnswerTwoButtons(const std::string& call, State& state);

  // The progress dialog as the view model sees it; its calls join the window's.
  class ProgressDialog : public IIndeterminateProgressDialogView {
   public:
    explicit ProgressDialog(FakeMainWindow* window) : m_window(window) {}
    void SetMessage(const char16_t* message) override { m_window->Record("SetMessage", {message}); }
    void SetTitle(const char16_t* title) override { m_window->Record("SetTitle", {title}); }
    void Close() override {
      m_window->Record("Close");
      m_closed = true;
    }
    bool Closed() const { return m_closed; }

   private:
    FakeMainWindow* m_window;
    bool m_closed = false;
  };

  struct GuidLess {
    bool operator()(const GUID& a, const GUID& b) const;
  };
  std::map<GUID, void*, GuidLess> m_table;
  std::map<GUID, void*, GuidLess> m_extra;
  std::vector<GUID> m_omitted;
  std::deque<ScriptedAnswer> m_script;
  std::vector<std::string> m_calls;
  std::vector<std::pair<std::u16string, std::u16string>> m_recentFiles;
  CServiceObject<CRegistryService> m_settings;
};

// What a test compares a call record with.
std::string U8(std::u16string_view text);
// A name or path (UTF-8) as a message quotes it: isolated.
std::string Quoted(const std::string& name);
// What the python3 script prints given the file as its argument; empty without python3.
std::string RunPythonOn(const std::string& script, const std::string& path);

}  // namespace presenters::test
