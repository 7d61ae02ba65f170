// Activities leaving a process map together: the map torn down (closing it, the project or
// the tool) and its cleanup, with two process inputs bound to every activity. The floor is
// one pass over the store's items that reads each variable's activity once and looks it up
// among the GUIDs of the activities going: what finding the variables to destroy needs at
// least. The ratio and the growth per doubling of the activities are the figures.

#include <benchmark/benchmark.h>

#include <memory>
#include <unordered_set>

#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataStore.h"
#include "core/model/RuntimeManager.h"
#include "core/processmap/CatalogInputOutput.h"
#include "core/processmap/FlowActivity.h"
#include "core/processmap/ProcessVariables.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/EncodingUtil.h"

namespace {

// A project with one map of n activities, each bound to two process inputs.
struct CMapProject {
  CProjectDocument project;
  std::unique_ptr<CFlowDocument> map = std::make_unique<CFlowDocument>();

  explicit CMapProject(int activities) {
    map->SetParent(&project);
    CCatalogItem* catalog = project.GetDataDoc()->GetCatalogInput();
    for (int i = 0; i < activities; ++i) {
      auto* activity = new CFlowActivity(map.get());
      map->GetActivities()->Add(activity);
      for (int v = 0; v < 2; ++v) {
        auto* input = static_cast<CProcessInput*>(catalog->CreateNewItem());
        input->SetActivityGUID(activity->GetGUID());
        catalog->AddItemToCollection(input);
      }
    }
  }
};

// Times what the activities' leaving costs, each time on a fresh project.
template <class Leave>
void TimeLeaving(benchmark::State& state, Leave leave) {
  for (auto _ : state) {
    state.PauseTiming();
    auto fixture = std::make_unique<CMapProject>(static_cast<int>(state.range(0)));
    state.ResumeTiming();
    leave(*fixture);
    benchmark::DoNotOptimize(fixture->project.GetDataStore()->GetDataItems()->GetCount());
    state.PauseTiming();
    fixture.reset();
    state.ResumeTiming();
  }
  CRuntimeManager::Instance().Reset();
}

void BM_TearDownMap(benchmark::State& state) {
  TimeLeaving(state, [](CMapProject& fixture) { fixture.map.reset(); });
}
BENCHMARK(BM_TearDownMap)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_CleanupMap(benchmark::State& state) {
  TimeLeaving(state, [](CMapProject& fixture) { fixture.map->CleanupSharedData(); });
}
BENCHMARK(BM_CleanupMap)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

// The floor: one pass reading every variable's activity once against the set of the going.
void BM_CleanupBaselineOneReadPerVariable(benchmark::State& state) {
  CMapProject fixture(static_cast<int>(state.range(0)));
  CDataItems* items = fixture.project.GetDataStore()->GetDataItems();
  for (auto _ : state) {
    std::unordered_set<GUID> going;
    for (uint32_t i = 0; CFlowActivity* activity = fixture.map->GetActivities()->GetAt(i); ++i)
      going.insert(activity->GetGUID());
    int bound = 0;
    for (uint32_t i = 0; CDataItem* item = items->GetAt(i); ++i) {
      const std::u16string_view type = item->GetItemType();
      if (type != u"xvariable" && type != u"yvariable") continue;
      bound +=
          going.contains(groundwork::StringToGUID(item->GetProperty(u"activity", CDataItem::paoListValue).c_str()));
    }
    benchmark::DoNotOptimize(bound);
  }
  CRuntimeManager::Instance().Reset();
}
BENCHMARK(BM_CleanupBaselineOneReadPerVariable)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
