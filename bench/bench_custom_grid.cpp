// The custom grid view over a category of n items of 8 fields: opening it (SetCategory
// builds the columns and a row per item) and adding one field while 5,000 rows show (the
// global-data notification), each against the outside baseline of a plain walk that reads
// every cell's GetDisplayValue from the category. The figures are the ratios (aim: at most
// 3x) and, for opening, the growth per doubling of n (aim: at most 2.2x).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/DiagramBench.h"
#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataItem.h"
#include "core/project/ProjectDocument.h"
#include "lv/customdata/CustomGridView.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/PeerApi.h"

namespace {

constexpr int kFields = 8;

struct TGridProject {
  explicit TGridProject(int count) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    vcl::peer::EnsureApplication();
    category = new CCustomCatalogItem();
    category->SetItemFlag(IF_TYPE, u"_part");
    category->SetItemFlag(IF_UINAME, u"Parts");
    for (int f = 0; f < kFields; ++f) {
      const std::u16string name = u"_f" + std::u16string(1, char16_t(u'a' + f));
      const int format = f % 2 ? DATAFORMAT_FLOAT : DATAFORMAT_STRING;
      category->CreateProperty(name.c_str(), name.c_str(), name.c_str(), format, CONTROLTYPE_SINGLE, u"", u"", u"", u"",
                               u"");
      fields.push_back(name);
    }
    project.GetDataDoc()->GetCustomCatalogItems()->Add(category);
    for (int i = 0; i < count; ++i) {
      CDataItem* item = category->CreateNewItem();
      for (int f = 0; f < kFields; ++f) item->SetProperty(fields[f].c_str(), f % 2 ? u"12.5" : u"part text");
      category->AddItemToCollection(item);
      items.push_back(item);
    }
  }
  // The baseline: every cell's display text, read once.
  size_t Walk() {
    size_t length = 0;
    for (CDataItem* item : items)
      for (const std::u16string& field : fields)
        length += category->GetDisplayValue(field.c_str(), item->GetProperty(field.c_str()).c_str()).size();
    return length;
  }
  std::unique_ptr<TCustomGridView> Open() {
    std::unique_ptr<TCustomGridView> view(vcl::New<TCustomGridView>(nullptr, nullptr, project.GetDataDoc()));
    view->SetCategory(u"_part");
    return view;
  }

  CProjectDocument project;
  CCustomCatalogItem* category = nullptr;
  std::vector<std::u16string> fields;
  std::vector<CDataItem*> items;
};

TGridProject& Project(int count) { return bench::FixtureOfSize<TGridProject>(count); }

void BM_CustomGridOpen(benchmark::State& state) {
  TGridProject& p = Project(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::unique_ptr<TCustomGridView> view = p.Open();
    benchmark::DoNotOptimize(view->Grid()->RowCount());
    state.PauseTiming();
    view.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CustomGridOpen)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CellWalkBaseline(benchmark::State& state) {
  TGridProject& p = Project(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(p.Walk());
}
BENCHMARK(BM_CellWalkBaseline)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One field added and taken away again per round; only the notification that adds the
// column is timed.
void BM_CustomGridAddField(benchmark::State& state) {
  TGridProject& p = Project(5000);
  std::unique_ptr<TCustomGridView> view = p.Open();
  for (auto _ : state) {
    state.PauseTiming();
    p.category->CreateProperty(u"_new", u"New", u"New", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u"");
    state.ResumeTiming();
    view->OnGlobalDataNotify(0, nullptr);
    state.PauseTiming();
    p.category->DeleteProperty(u"_new");
    view->OnGlobalDataNotify(0, nullptr);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CustomGridAddField)->Unit(benchmark::kMillisecond);

}  // namespace
