// The desktop application view model's open and save of a project of 50 tools and 2,000
// tasks (data items), against the project service's own OpenFile and SaveProject of the
// same file: the view model adds its edition check, status texts, recent files and the
// caption. Aim: each at most 1.05 times its baseline (compare the rows by hand).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/BenchScratch.h"
#include "bench/PlanProject.h"
#include "core/project/ProjectDocument.h"
#include "platform/base/Utf.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/application/TraditionalApplicationViewModel.h"
#include "presenters/application/UICallbacks.h"
#include "presenters/commands/Command.h"
#include "servicehub/ProjectService.h"
#include "servicehub/RegistryStore.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/ViewService.h"

namespace {

using namespace presenters;

// The main window as the view model needs it: every callback does nothing.
class QuietWindow : public IDependencyResolver,
                    public IRecentFilesUICallback,
                    public ITraditionalShowHomeCallback,
                    public IShowWebpageCallback,
                    public IShowContentsCallback,
                    public ICheckForUpdatesCallback,
                    public IShowFeedbackCallback,
                    public IShowAboutDialogCallback,
                    public IInstallTemplatesCallback,
                    public INotifyProjectInfoChangedCallback,
                    public IMessageUIHandler,
                    public IViewService {
 public:
  QuietWindow(IProjectService* service, IRegistryService* settings) : m_service(service), m_settings(settings) {}
  // Each interface is a separate base of this class, so the cast to the exact base matters: the
  // caller gets a bare void* and can only read it back as the interface it asked for. The ids are
  // distinct cases tested one after another. An id that matches none leaves *out null and gives
  // false.
  bool Resolve(const GUID& iid, void** out) override {
    *out = nullptr;
    if (iid == IID_IRecentFilesUICallback) *out = static_cast<IRecentFilesUICallback*>(this);
    if (iid == IID_ITraditionalShowHomeCallback) *out = static_cast<ITraditionalShowHomeCallback*>(this);
    if (iid == IID_IShowWebpageCallback) *out = static_cast<IShowWebpageCallback*>(this);
    if (iid == IID_IShowContentsCallback) *out = static_cast<IShowContentsCallback*>(this);
    if (iid == IID_ICheckForUpdatesCallback) *out = static_cast<ICheckForUpdatesCallback*>(this);
    if (iid == IID_IShowFeedbackCallback) *out = static_cast<IShowFeedbackCallback*>(this);
    if (iid == IID_IShowAboutDialogCallback) *out = static_cast<IShowAboutDialogCallback*>(this);
    if (iid == IID_IInstallTemplatesCallback) *out = static_cast<IInstallTemplatesCallback*>(this);
    if (iid == IID_INotifyProjectInfoChangedCallback) *out = static_cast<INotifyProjectInfoChangedCallback*>(this);
    if (iid == IID_IMessageUIHandler) *out = static_cast<IMessageUIHandler*>(this);
    if (iid == servicehub::kViewServiceGuid) *out = static_cast<IViewService*>(this);
    if (iid == servicehub::kProjectServiceGuid) *out = m_service;
    if (iid == servicehub::kRegistryServiceGuid) *out = m_settings;
    return *out != nullptr;
  }
  void UpdateRecentFilesList(const std::vector<IRecentFileInfo*>&) override {}
  // The methods that must return something give a fixed answer at once, so no dialog can hold up a
  // timed loop.
  bool ShowFileNotFoundError(const char16_t*) override { return true; }
  void ShowHome() override {}
  void ShowWebpage(const char16_t*) override {}
  void ShowContents() override {}
  void CheckForUpdates() override {}
  void ShowFeedback() override {}
  void ShowAboutDialog() override {}
  void ShowInstallTemplatesDialog() override {}
  void NotifyProjectInfoChanged(const char16_t*, EReadOnlyState) override {}
  EDialogAnswer ShowMessage(const char16_t*, const char16_t*, EMessageButtons) override { return daOk; }
  // ---- IViewService ----
  bool IsAvailable() override { return true; }
  // A constant count: the window's life doesn't depend on references, as CBench holds it in a
  // unique_ptr.
  int AddRef() override { return 1; }
  int Release() override { return 1; }
  void SetUIHandler(IViewUIHandler*) override {}
  void SetDropInProgress(bool) override {}
  bool IsDropInProgress() override { return false; }
  GUID GetViewClass(CDocument*, const std::u16string&) override { return GUID_NULL; }
  // No view is ever made, so the view model's rows hold no cost of building or drawing one.
  TBaseView* OpenView(CDocument*, const GUID&, const std::u16string&) override { return nullptr; }
  TBaseView* ShowDocument(CDocument*, const GUID*, const std::u16string&) override { return nullptr; }
  bool IsToolbarDocked(EViewToolbarType) override { return false; }
  void ShowToolbar(EViewToolbarType, bool) override {}
  void SetStatusText(const std::u16string&, int) override {}
  void ClearStatusText() override {}
  void SetStatusIndicator(int, int, const std::u16string&) override {}
  bool FollowHyperlink(const CHyperlink&) override { return false; }
  void RequestIdleUpdate() override {}
  void RunPendingUpdates() override {}
  bool IsViewClassOf(const GUID&, CDocument*) override { return false; }

 private:
  // Both are borrowed pointers; CBench keeps what they point to for as long as the window is used.
  IProjectService* m_service;
  IRegistryService* m_settings;
};

// The member order counts. path is built from folder, so folder comes first, and as members are
// destroyed in reverse, the scratch folder outlives the settings, the window and the view model.
struct CBench {
  bench::CScratchFolder folder;
  std::string path = folder.path + "Plan.lvp";
  CServiceObject<CProjectService>* service = new CServiceObject<CProjectService>();
  CServiceObject<CRegistryService> settings;
  std::unique_ptr<QuietWindow> window;
  std::unique_ptr<CTraditionalApplicationViewModel> viewModel;

  // The environment is pointed into the scratch folder first, overwriting what was set, so that
  // paths taken from these variables by the later steps land there and not in the user's own
  // folders.
  CBench() {
    ::setenv("HOME", folder.path.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder.path + ".config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (folder.path + ".local").c_str(), 1);
    // Lookups through the broker now find the same instance that the window resolves, so both
    // routes lead to one project service.
    GetServiceBroker()->RegisterService(servicehub::kProjectServiceGuid, service);
    service->SetViewer(true);  // closes without a question
    settings.OpenSettings(platform::FromUtf8(folder.path + "settings.xml").c_str());
    window = std::make_unique<QuietWindow>(service, &settings);
    // The view model gets a plain pointer to the window, which therefore has to exist before it
    // and be destroyed after it.
    viewModel = std::make_unique<CTraditionalApplicationViewModel>(window.get());
    WriteProject();
  }
  // The view model goes first, while the window and the services it was given are still there. The
  // project is closed before the service leaves the broker, and the members follow after that.
  ~CBench() {
    viewModel.reset();
    service->CloseProject();
    GetServiceBroker()->UnregisterService(servicehub::kProjectServiceGuid);
  }
  // The two callables make a task's texts from its number: the first gives "Task 7" for 7, the
  // second ignores the number and gives every task the same sentence.
  void WriteProject() {
    bench::WritePlanProject(
        path,
        {[](int i) { return u"Task " + platform::FromUtf8(std::to_string(i)); },
         [](int) { return std::u16string(u"Measure the defects of the line against the customer's value stream."); }});
  }
};

// Built at the first call and shared by the four benchmarks, so the project one of them leaves
// open is still there when the next starts. It is destroyed at program exit.
CBench& Bench() {
  static CBench bench;
  return bench;
}

// The loop doesn't close the project between rounds; each round simply opens the same file again,
// as the view model's row does, which keeps the two comparable. Any result but ocRead marks the
// run as failed instead of giving a time.
void BM_ServiceOpenFile(benchmark::State& state) {
  CBench& bench = Bench();
  const std::u16string path = platform::FromUtf8(bench.path);
  for (auto _ : state) {
    CDocument* document = nullptr;
    if (bench.service->OpenFile(path.c_str(), &document) != ocRead) state.SkipWithError("open failed");
  }
}
// At least two seconds for each row, because the aim leaves little room for noise: against a
// baseline of 100 ms the view model may take 105 ms.
BENCHMARK(BM_ServiceOpenFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ViewModelOpenFile(benchmark::State& state) {
  CBench& bench = Bench();
  const std::u16string path = platform::FromUtf8(bench.path);
  for (auto _ : state) {
    // Here 0 means success, unlike the service's ocRead.
    if (bench.viewModel->OpenFile(path) != 0) state.SkipWithError("open failed");
  }
}
BENCHMARK(BM_ViewModelOpenFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ServiceSaveProject(benchmark::State& state) {
  CBench& bench = Bench();
  const std::u16string path = platform::FromUtf8(bench.path);
  // Opened through the view model and outside the timed loop, so that both save rows start from
  // the same state.
  bench.viewModel->OpenFile(path);
  for (auto _ : state) {
    // Writes over the file that was opened, so a benchmark run later opens what the last save
    // wrote.
    if (bench.service->SaveProject(path.c_str(), false) != fsSaved) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_ServiceSaveProject)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ViewModelSaveCommand(benchmark::State& state) {
  CBench& bench = Bench();
  bench.viewModel->OpenFile(platform::FromUtf8(bench.path));
  for (auto _ : state) {
    // The command reports its outcome through the arguments, so each round takes new ones;
    // otherwise a true from an earlier save could hide a later failure.
    CSaveCommandArgs args(ESaveKind::kSave);
    bench.viewModel->GetSaveCommand()->Execute(&args);
    if (!args.GetSaved()) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_ViewModelSaveCommand)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
