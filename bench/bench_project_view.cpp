// Opening the project data view (the page load, the four custom data tables, a control per
// field put in and filled from the project's data items, the locks and the event hooks)
// over a project with n custom fields on each of its four item types, against the outside
// baseline that does the same page work without the binding: a bare HTML view loading the
// finished page (the same tables and controls, already filled). The figures are the ratio
// to the baseline and the growth per doubling of n (aim: at most 2.2x).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/DiagramBench.h"
#include "bench/HtmlViewBench.h"
#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataStore.h"
#include "core/project/ProjectDocument.h"
#include "lv/htmlview/HtmlView.h"
#include "lv/projecttree/ProjectVw.h"
#include "platform/vcl/Forms.h"

namespace {

constexpr const char16_t* kTypes[] = {u"project", u"projectsummary", u"financial", u"capabilitymetric"};

struct TFieldProject {
  explicit TFieldProject(int fields) {
    bench::BindHtmlViewClasses();
    CDataDocument* data = project.GetDataDoc();
    for (const char16_t* type : kTypes) {
      CCatalogItem* builtIn = project.GetDataStore()->GetCatalogItemByType(type);
      auto* custom = new CCustomCatalogItem(data);
      for (int flag : {IF_UINAME, IF_TYPE, IF_COLLECTIONTYPE, IF_CANCREATE, IF_CANDELETE})
        custom->SetItemFlag(flag, builtIn ? builtIn->GetItemFlag(flag).c_str() : type);
      data->GetCustomCatalogItems()->Add(custom);
      for (int f = 0; f < fields; ++f) {
        const std::u16string name = u"_f" + platform::FromUtf8(std::to_string(f));
        const int format = f % 2 ? DATAFORMAT_FLOAT : DATAFORMAT_STRING;
        custom->CreateProperty(name.c_str(), name.c_str(), name.c_str(), format, CONTROLTYPE_SINGLE, u"", u"", u"", u"",
                               u"");
      }
    }
    data->UpdateCustomDataItems(nullptr);
    for (const char16_t* type : kTypes) {
      CDataItem* item = nullptr;
      FindCategoryAndItem(type, project.GetDataStore(), nullptr, &item);
      for (int f = 0; item && f < fields; ++f)
        item->SetProperty((u"_f" + platform::FromUtf8(std::to_string(f))).c_str(), f % 2 ? u"12.5" : u"field text");
    }
    std::unique_ptr<TProjectView> view = Open();
    view->SaveDocumentToStream(finishedPage, /*terminate=*/false);
  }
  std::unique_ptr<TProjectView> Open() {
    std::unique_ptr<TProjectView> view(
        static_cast<TProjectView*>(CreateProjectView(vcl::Application, nullptr, &project)));
    view->SetBounds(0, 0, 800, 600);
    view->Show();
    view->OnInitialize();
    return view;
  }

  CProjectDocument project;
  std::string finishedPage;
};

TFieldProject& Project(int fields) { return bench::FixtureOfSize<TFieldProject>(fields); }

void BM_ProjectViewOpen(benchmark::State& state) {
  TFieldProject& p = Project(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::unique_ptr<TProjectView> view = p.Open();
    benchmark::DoNotOptimize(view->Document());
    state.PauseTiming();
    view.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ProjectViewOpen)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// The baseline: the finished page of the same project loaded into a bare HTML view.
void BM_FinishedPageLoad(benchmark::State& state) {
  TFieldProject& p = Project(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::unique_ptr<THtmlView> view(vcl::New<THtmlView>(vcl::Application, &p.project));
    view->SetBounds(0, 0, 800, 600);
    view->Show();
    view->Navigate(u"about:blank");
    benchmark::DoNotOptimize(view->LoadDocumentFromStream(p.finishedPage));
    state.PauseTiming();
    view.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FinishedPageLoad)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
