// The process data view filling its four grids (LoadAllGrids: a row per X variable, Y
// variable and activity, every cell's text from its item) for n activities and 2n
// variables (n X and n Y), n = 1,000, 2,000 and 4,000, against the outside baseline of a
// plain walk that reads every cell's display value from the catalog (a variable's activity
// by its GUID). The figures are the growth per doubling of n (aim: at most 2.2x) and the
// ratio to the baseline.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/DiagramBench.h"
#include "core/catalog/CatalogItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataItem.h"
#include "core/processmap/FlowActivity.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/NumberUtil.h"
#include "lv/processdataview/ProcessView.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/PeerApi.h"

namespace {

struct TProcessProject {
  explicit TProcessProject(int count) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    vcl::peer::EnsureApplication();
    map = new CFlowDocument();
    map->SetName(u"Map");
    project.GetDocs()->Add(map);
    CDataStore* store = project.GetDataStore();
    for (int i = 0; i < count; ++i) {
      const std::u16string number = groundwork::BaseIntToStr(i, 10);
      auto* activity = new CFlowActivity(map);
      map->GetActivities()->Add(activity);
      activity->SetProperty(u"name", (u"Step " + number).c_str());
      activity->SetProperty(u"scrap", u"0.05");
      activity->SetProperty(u"vapct", u"0.5");
      activities.push_back(activity);
      for (const char16_t* type : {u"xvariable", u"yvariable"}) {
        CCatalogItem* catalog = store->GetCatalogItemByType(type);
        CDataItem* variable = catalog->CreateNewItem();
        variable->SetProperty(u"name", (std::u16string(type).substr(0, 1) + number).c_str());
        variable->SetProperty(u"target", u"12.5");
        catalog->AddItemToCollection(variable);
        variables.push_back(variable);
      }
    }
    view.reset(vcl::New<TProcessView>(nullptr, nullptr, project.GetDataDoc()));
    view->InitView();
  }
  // The baseline: the display text of every cell the grids show, read once.
  size_t Walk() {
    size_t length = 0;
    CDataStore* store = project.GetDataStore();
    for (CDataItem* item : variables) {
      CCatalogItem* catalog = store->GetCatalogItemByType(item->GetItemType());
      for (const char16_t* key : {u"name", u"type", u"datatype", u"optimal", u"lowerlimit", u"target", u"upperlimit",
                                  u"status", u"analysis", u"results", u"statusdate", u"units"})
        length += catalog->GetDisplayValue(key, item->GetProperty(key).c_str()).size();
      // The activity by its GUID, and its path.
      const GUID id = groundwork::StringToGUID(item->GetProperty(u"activity", CDataItem::paoListValue).c_str());
      if (CDataItem* activity = store->FindDataItem(id)) length += activity->GetProperty(u"path").size();
    }
    CCatalogItem* catalog = store->GetCatalogItemByType(u"activity");
    for (CDataItem* item : activities)
      for (int pass = 0; pass < 2; ++pass)
        for (const std::u16string& key : catalog->GetPropertyList())
          length += catalog->GetDisplayValue(key.c_str(), item->GetProperty(key.c_str()).c_str()).size();
    return length;
  }

  CProjectDocument project;
  CFlowDocument* map = nullptr;  // owned by the project
  std::vector<CDataItem*> activities;
  std::vector<CDataItem*> variables;
  std::unique_ptr<TProcessView> view;
};

TProcessProject& Project(int count) { return bench::FixtureOfSize<TProcessProject>(count); }

void BM_ProcessGridsFill(benchmark::State& state) {
  TProcessProject& p = Project(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    p.view->LoadAllGrids();
    benchmark::DoNotOptimize(p.view->gvLean->RowCount());
  }
}
BENCHMARK(BM_ProcessGridsFill)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_ProcessCellWalkBaseline(benchmark::State& state) {
  TProcessProject& p = Project(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(p.Walk());
}
BENCHMARK(BM_ProcessCellWalkBaseline)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
