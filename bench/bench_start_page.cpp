// Filling the "Project Today" page of a project with 1,000, 2,000 and 4,000 listed tasks
// and 200 tools (the sections built from the project and written into the page's
// elements) against loading the same finished page into the browser control, the outside
// baseline that parses and wires the same markup. The growth per doubling of the task
// count shows in the three figures.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchScratch.h"
#include "bench/HtmlViewBench.h"
#include "core/document/DocumentSchedule.h"
#include "core/project/Phase.h"
#include "core/project/ProjectDocument.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskDocument.h"
#include "lv/homeview/HomeView.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Forms.h"
#include "platform/webctl/CppWebBrowser.h"
#include "servicehub/RegistryStore.h"
#include "servicehub/ServiceGuids.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlStreams.h"

namespace {

constexpr int kTools = 200;
constexpr double kToday = 46000;

// Every section shows, as in a fresh settings store.
void Bind() {
  bench::BindHtmlViewClasses();
  static bool bound = false;
  if (bound) return;
  bound = true;
  static bench::CScratchFolder scratch;
  auto* store = new CServiceObject<CRegistryService>();
  store->OpenSettings(platform::FromUtf8(scratch.path + "settings.xml").c_str());
  GetServiceBroker()->RegisterService(servicehub::kRegistryServiceGuid, store);
}

void FillProject(CProjectDocument& project, int tasks) {
  for (int i = 0; i < tasks; ++i) {
    auto* task = new CTask();
    task->SetSubject(platform::FromUtf8("Task <" + std::to_string(i) + "> & more").c_str());
    task->SetDueDate(kToday + (i * 7919) % 60 - 30);
    task->SetAssignedTo(u"Ann Lee");
    project.GetTaskDoc()->GetTasks()->Add(task);
  }
  auto* phase = new CPhase();
  phase->SetName(u"Define");
  project.GetPhases()->Add(phase);
  for (int i = 0; i < kTools; ++i) {
    auto* tool = new CDocument();
    tool->SetName(platform::FromUtf8("Tool " + std::to_string(i)).c_str());
    tool->GetSchedule()->SetEndDate(kToday + i % 40 - 20);
    phase->GetDocs()->Add(tool);
  }
}

struct SOpenView {
  explicit SOpenView(int tasks) {
    FillProject(project, tasks);
    view = static_cast<THomeView*>(CreateHomeView(vcl::Application, nullptr, &project));
    view->SetBounds(0, 0, 1000, 700);
    view->Show();
    view->OnInitialize();
  }
  ~SOpenView() { delete view; }
  CProjectDocument project;
  THomeView* view = nullptr;
};

void FillStartPage(benchmark::State& state) {
  Bind();
  SOpenView open(static_cast<int>(state.range(0)));
  for (auto _ : state) open.view->FillStartPage();
  state.counters["tasks"] = static_cast<double>(state.range(0));
}

// The baseline: the finished page, as the view holds it after a fill, loaded into a bare
// browser control of the same size.
void LoadFinishedPage(benchmark::State& state) {
  Bind();
  std::string page;
  {
    SOpenView open(static_cast<int>(state.range(0)));
    open.view->SaveDocumentToStream(page, /*terminate=*/false);
  }
  auto* form = vcl::New<vcl::TForm>(vcl::Application);
  auto* browser = new vcl::TCppWebBrowser(form);
  browser->SetParent(form);
  browser->SetBounds(0, 0, 1000, 700);
  form->Show();
  browser->Navigate(u"about:blank");
  for (auto _ : state) {
    auto document = webtext::QueryAs<IHTMLDocument2>(browser->Document(), IID_IHTMLDocument2);
    benchmark::DoNotOptimize(LoadFromStreamAndWait(document.get(), page));
  }
  state.counters["bytes"] = static_cast<double>(page.size());
  delete form;
}

BENCHMARK(FillStartPage)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadFinishedPage)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
