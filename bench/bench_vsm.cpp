// Value stream maps under load.
//
// Load: a saved map of n activities with empty captions (each takes an automatic name,
// "Shape1", "Shape2", ..., that must not clash with any other of the map) is parsed and read
// into a document, against libxml2's parse of the same bytes alone (xmlReadMemory). The
// growth per doubling of n shows how loading and naming scale.
//
// Change: one quantity of every activity in turn, through the property key, as a form or
// the shape-data pane writes it; each change notifies both groups of observers and renews
// the map's takt time. The baseline does the same work on plain data: stores the text in
// a field table and recomputes the takt time from the map's texts with strtod. The cost
// per change should not depend on n.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/LibxmlParseFloor.h"
#include "core/model/RuntimeManager.h"
#include "core/model/XmlStorage2.h"
#include "core/vsm/VsmDocument.h"
#include "groundwork/NumberUtil.h"

namespace {

std::string SavedMap(int activities) {
  CVsmDocument map;
  for (int i = 0; i < activities; ++i) map.GetActivities()->Add(new CVsmActivity(&map));
  CXmlStorage2 storage;
  storage.NewDoc();
  map.Save(&storage);
  return storage.SaveToText();
}

void BM_LoadValueStreamMap(benchmark::State& state) {
  const std::string text = SavedMap(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CXmlStorage2 storage;
    storage.LoadFromText(text.c_str());
    CVsmDocument map;
    map.Load(&storage);
    benchmark::DoNotOptimize(map.GetActivities()->GetCount());
  }
  CRuntimeManager::Instance().Reset();
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadValueStreamMap)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_LoadBaselineLibxml2Parse(benchmark::State& state) {
  bench::ParseWithLibxml2(state, SavedMap(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_LoadBaselineLibxml2Parse)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_ChangeOneQuantity(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  CVsmDocument map;
  map.GetMapData()->SetCustomerDemand(u"460");
  map.GetMapData()->SetHoursPerShift(u"7.5");
  std::vector<CVsmActivity*> activities;
  for (int i = 0; i < count; ++i) {
    activities.push_back(new CVsmActivity(&map));
    map.GetActivities()->Add(activities.back());
  }
  const std::u16string values[] = {u"12.5", u"13"};
  std::size_t next = 0, round = 0;
  for (auto _ : state) {
    activities[next]->SetProperty(u"cycletime", values[round & 1].c_str());
    if (++next == activities.size()) {
      next = 0;
      ++round;
    }
  }
  benchmark::DoNotOptimize(map.GetMapData()->GetTaktTime());
  state.SetComplexityN(count);
}
BENCHMARK(BM_ChangeOneQuantity)->Arg(1000)->Arg(2000)->Arg(4000);

void BM_ChangeBaselinePlainFields(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<std::unordered_map<std::u16string, std::u16string>> fields(static_cast<std::size_t>(count));
  const std::string hours = "7.5", demand = "460";
  const std::u16string values[] = {u"12.5", u"13"};
  std::u16string takt;
  std::size_t next = 0, round = 0;
  for (auto _ : state) {
    fields[next][u"cycletime"] = values[round & 1];
    const double h = std::strtod(hours.c_str(), nullptr);
    takt = groundwork::DoubleToStr(h * 60 / (h * std::strtod(demand.c_str(), nullptr)), groundwork::eRawFormat);
    benchmark::DoNotOptimize(takt);
    if (++next == fields.size()) {
      next = 0;
      ++round;
    }
  }
  state.SetComplexityN(count);
}
BENCHMARK(BM_ChangeBaselinePlainFields)->Arg(1000)->Arg(2000)->Arg(4000);

}  // namespace
