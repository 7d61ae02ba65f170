// What the user waits for when "Project Today" opens on a project of 100 to 10,000 listed
// open tasks and 200 tools: the view's open (its page loaded and filled from the project)
// and its first paint, at which the page is laid out to find its scroll range
// (BM_OpenToFirstPaint). Two baselines:
// - the same open with 100 listed tasks, the floor of a page whose first screen is full:
//   it shows what a user sees first and does no work for rows further down; the aim is a
//   ratio near 1 at every size, a page that grows with its first screen, not its tasks;
// - the finished page, as the view holds it after its open, loaded into a bare browser
//   control of the same size and painted once (BM_FinishedPageToFirstPaint): the engine's
//   parse, layout and paint of the same markup, without building the sections from the
//   project, wiring the page's links or running its scripts.
// Read the ratios and the growth per doubling of the tasks.
#include <benchmark/benchmark.h>

#include <QPixmap>
#include <QWidget>
#include <optional>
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
#include "platform/vcl/QtPeer.h"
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

// The paint the window system asks of a control that shows for the first time.
void Paint(vcl::TControl& control) { benchmark::DoNotOptimize(vcl::peer::WidgetOf(control)->grab()); }

struct SOpenView {
  explicit SOpenView(CProjectDocument& project) {
    view = static_cast<THomeView*>(CreateHomeView(vcl::Application, nullptr, &project));
    view->SetBounds(0, 0, 1000, 700);
    view->Show();
    view->OnInitialize();
  }
  ~SOpenView() { delete view; }
  THomeView* view = nullptr;
};

void BM_OpenToFirstPaint(benchmark::State& state) {
  Bind();
  CProjectDocument project;
  FillProject(project, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::optional<SOpenView> open(std::in_place, project);
    Paint(*open->view);
    state.PauseTiming();
    open.reset();  // the close is not part of the open
    state.ResumeTiming();
  }
  state.counters["tasks"] = static_cast<double>(state.range(0));
}

// The baseline of the engine alone: the finished page loaded into a bare browser control
// and painted.
void BM_FinishedPageToFirstPaint(benchmark::State& state) {
  Bind();
  std::string page;
  {
    CProjectDocument project;
    FillProject(project, static_cast<int>(state.range(0)));
    SOpenView open(project);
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
    Paint(*browser);
  }
  state.counters["bytes"] = static_cast<double>(page.size());
  delete form;
}

BENCHMARK(BM_OpenToFirstPaint)->Arg(100)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FinishedPageToFirstPaint)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
