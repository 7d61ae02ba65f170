// Loading a process map whose activities all have empty captions: each takes an automatic
// name ("Shape1", "Shape2", ...) that must not clash with any other activity of the map.
// The floor is libxml2's parse of the same bytes into its tree (xmlReadMemory) and nothing
// more: no object made, no member read by name, no name given, no record registered. The
// ratio of the two and the growth per doubling of n are the figures.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/LibxmlParseFloor.h"
#include "core/model/RuntimeManager.h"
#include "core/model/XmlStorage2.h"
#include "core/processmap/FlowActivity.h"

namespace {

std::string SavedMap(int activities) {
  CFlowDocument map;
  for (int i = 0; i < activities; ++i) map.GetActivities()->Add(new CFlowActivity(&map));
  CXmlStorage2 storage;
  storage.NewDoc();
  map.Save(&storage);
  return storage.SaveToText();
}

void BM_LoadProcessMap(benchmark::State& state) {
  const std::string text = SavedMap(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CXmlStorage2 storage;
    storage.LoadFromText(text.c_str());
    CFlowDocument map;
    map.Load(&storage);
    benchmark::DoNotOptimize(map.GetActivities()->GetCount());
  }
  CRuntimeManager::Instance().Reset();
}
BENCHMARK(BM_LoadProcessMap)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_LoadBaselineLibxml2Parse(benchmark::State& state) {
  bench::ParseWithLibxml2(state, SavedMap(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_LoadBaselineLibxml2Parse)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
