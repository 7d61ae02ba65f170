// The data store under load: a project's store holding N data items of mixed types (process
// and value stream activities, custom data items of two user types), from 10,000 to
// 40,000 items. Lookups by GUID and by type go through the store's index: the GUID's cost
// stays flat as N doubles and the type's grows with the answer (a quarter of N). Each is
// set beside an outside baseline doing the same lookups (std::unordered_map by GUID,
// std::multimap by type, both filled once) and beside the walk over the collection that
// the index replaces. Lookups by property value still walk; adding and removing one item,
// and filling and emptying the whole store, are reported too.
//
// Read the growth per doubling from the 10k, 20k and 40k rows (and the fitted complexity);
// the ratio to the baseline is the time of BM_X over that of BM_X_Baseline.

#include <benchmark/benchmark.h>

#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataFilters.h"
#include "core/globaldata/DataStore.h"
#include "core/processmap/FlowActivity.h"
#include "core/project/ProjectDocument.h"
#include "core/vsm/VsmActivity.h"
#include "groundwork/NumberUtil.h"

namespace {

class CLoadedStore {
 public:
  explicit CLoadedStore(int count) {
    for (const char16_t* type : {u"supplier", u"risk"}) {
      auto* custom = new CCustomCatalogItem(nullptr);
      custom->SetItemFlag(IF_TYPE, type);
      custom->CreateProperty(u"code", u"Code", u"Code", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u"");
      project.GetDataDoc()->GetCustomCatalogItems()->Add(custom);
      customTypes.push_back(custom);
    }
    items.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) items.push_back(MakeItem(i));
    for (auto& item : items) Store()->GetDataItems()->Add(item.get());
  }
  ~CLoadedStore() { Store()->GetDataItems()->RemoveAll(); }

  std::unique_ptr<CDataItem> MakeItem(int i) {
    std::unique_ptr<CDataItem> item;
    switch (i % 4) {
      case 0: item = std::make_unique<CFlowActivity>(); break;
      case 1: item = std::make_unique<CVsmActivity>(); break;
      default: item.reset(customTypes[static_cast<std::size_t>(i % 2)]->CreateNewItem()); break;
    }
    const std::u16string text = groundwork::BaseIntToStr(i, 10);
    item->SetProperty(i % 4 < 2 ? u"name" : u"code", text.c_str());
    return item;
  }

  CDataStore* Store() { return project.GetDataStore(); }

  CProjectDocument project;
  std::vector<CCustomCatalogItem*> customTypes;
  std::vector<std::unique_ptr<CDataItem>> items;
};

void Sizes(benchmark::internal::Benchmark* b) { b->Arg(10000)->Arg(20000)->Arg(40000)->Complexity(); }

// The GUIDs asked for, spread over the whole collection.
std::vector<GUID> LookupOrder(const CLoadedStore& data) {
  std::vector<GUID> guids;
  std::size_t next = 0;
  for (std::size_t i = 0; i < 1024; ++i) {
    next = (next + 7919) % data.items.size();
    guids.push_back(data.items[next]->GetGUID());
  }
  return guids;
}

void BM_FindByGuid(benchmark::State& state) {
  CLoadedStore data(static_cast<int>(state.range(0)));
  const std::vector<GUID> guids = LookupOrder(data);
  std::size_t next = 0;
  for (auto _ : state) benchmark::DoNotOptimize(data.Store()->FindDataItem(guids[next++ & 1023]));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FindByGuid)->Apply(Sizes);

void BM_FindByGuid_Baseline(benchmark::State& state) {
  CLoadedStore data(static_cast<int>(state.range(0)));
  std::unordered_map<GUID, CDataItem*> byGuid;
  for (auto& item : data.items) byGuid.emplace(item->GetGUID(), item.get());
  const std::vector<GUID> guids = LookupOrder(data);
  std::size_t next = 0;
  for (auto _ : state) {
    const auto found = byGuid.find(guids[next++ & 1023]);
    benchmark::DoNotOptimize(found == byGuid.end() ? nullptr : found->second);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FindByGuid_Baseline)->Apply(Sizes);

// The walk over the collection that callers made before the index.
void BM_FindByGuid_Walk(benchmark::State& state) {
  CLoadedStore data(static_cast<int>(state.range(0)));
  const std::vector<GUID> guids = LookupOrder(data);
  std::size_t next = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(data.Store()->GetDataItems()->Find(CDataItemFindByGUID(guids[next++ & 1023])));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FindByGuid_Walk)->Apply(Sizes);

void BM_ItemsOfType(benchmark::State& state) {
  CLoadedStore data(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::vector<CDataItem*> found = data.Store()->GetDataItemsOfType(u"vsmshapedata");
    benchmark::DoNotOptimize(found.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ItemsOfType)->Apply(Sizes);

void BM_ItemsOfType_Baseline(benchmark::State& state) {
  CLoadedStore data(static_cast<int>(state.range(0)));
  std::multimap<std::u16string, CDataItem*> byType;
  for (auto& item : data.items) byType.emplace(item->GetItemType(), item.get());
  const std::u16string wanted = u"vsmshapedata";
  for (auto _ : state) {
    std::vector<CDataItem*> found;
    const auto [first, last] = byType.equal_range(wanted);
    found.reserve(static_cast<std::size_t>(std::distance(first, last)));
    for (auto it = first; it != last; ++it) found.push_back(it->second);
    benchmark::DoNotOptimize(found.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ItemsOfType_Baseline)->Apply(Sizes);

void BM_ItemsOfType_Walk(benchmark::State& state) {
  CLoadedStore data(static_cast<int>(state.range(0)));
  CDataTypeFilter filter(u"vsmshapedata");
  for (auto _ : state) {
    CObjectIterator<CDataItem, CDataItems, CDataTypeFilter> it(data.Store()->GetDataItems(), &filter);
    std::vector<CDataItem*> found;
    for (CDataItem* item = it.First(); item; item = it.Next()) found.push_back(item);
    benchmark::DoNotOptimize(found.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ItemsOfType_Walk)->Apply(Sizes);

void BM_FindByPropertyValue(benchmark::State& state) {
  CLoadedStore data(static_cast<int>(state.range(0)));
  const std::u16string wanted = groundwork::BaseIntToStr(static_cast<int>(state.range(0)) - 2, 10);
  CFilterByPropertyValue filter(u"supplier", u"code", wanted.c_str(), false);
  for (auto _ : state) {
    CDataItem* found = data.Store()->GetDataItems()->Find([&](CDataItem* item) { return filter.IsValid(item); });
    benchmark::DoNotOptimize(found);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FindByPropertyValue)->Apply(Sizes);

void BM_CatalogItemByType(benchmark::State& state) {
  CLoadedStore data(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(data.Store()->GetCatalogItemByType(u"risk"));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CatalogItemByType)->Apply(Sizes);

// One item added at the end and removed again (adoption with its attached-item check, then
// release).
void BM_AddRemoveOne(benchmark::State& state) {
  CLoadedStore data(static_cast<int>(state.range(0)));
  std::unique_ptr<CDataItem> extra = data.MakeItem(3);
  for (auto _ : state) {
    data.Store()->GetDataItems()->Add(extra.get());
    data.Store()->GetDataItems()->Remove(extra.get());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AddRemoveOne)->Apply(Sizes);

// All N items added to an empty store and released again; the time is per item.
void BM_FillAndEmpty(benchmark::State& state) {
  CLoadedStore data(0);
  const int count = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<CDataItem>> items;
  for (int i = 0; i < count; ++i) items.push_back(data.MakeItem(i));
  for (auto _ : state) {
    for (auto& item : items) data.Store()->GetDataItems()->Add(item.get());
    data.Store()->GetDataItems()->RemoveAll();
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FillAndEmpty)->Apply(Sizes);

// The baseline of the fill: the same items, each asked for its GUID and type and entered
// in a table by item, one by GUID and a list of its type, then taken out of all three in
// collection order. It leaves out what the store does beside its index: observing each
// item, the attached-item check and the name index.
void BM_FillAndEmpty_Baseline(benchmark::State& state) {
  CLoadedStore data(0);
  const int count = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<CDataItem>> items;
  for (int i = 0; i < count; ++i) items.push_back(data.MakeItem(i));
  for (auto _ : state) {
    std::unordered_map<const CDataItem*, std::u16string> byItem;
    std::unordered_map<GUID, CDataItem*> byGuid;
    std::unordered_map<std::u16string, std::vector<CDataItem*>> byType;
    for (auto& item : items) {
      const char16_t* type = item->GetItemType();
      const std::u16string& key = byItem.emplace(item.get(), type ? type : u"").first->second;
      byGuid.emplace(item->GetGUID(), item.get());
      byType[key].push_back(item.get());
    }
    for (auto& item : items) {
      const auto entry = byItem.find(item.get());
      std::vector<CDataItem*>& sameType = byType[entry->second];
      if (!sameType.empty()) sameType.pop_back();
      byGuid.erase(item->GetGUID());
      byItem.erase(entry);
    }
    benchmark::DoNotOptimize(byItem.size());
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FillAndEmpty_Baseline)->Apply(Sizes);

// All N items destroyed while in the store, in collection order: each leaves the
// collection through the store's reaction to its destruction.
void BM_DestroyAll(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto data = std::make_unique<CLoadedStore>(count);
    state.ResumeTiming();
    data->items.clear();
    state.PauseTiming();
    data.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DestroyAll)->Apply(Sizes)->Unit(benchmark::kMillisecond);

// The floor of the destruction: the same items destroyed in the same order outside any
// store, so that none leaves an index.
void BM_DestroyAll_Baseline(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  CLoadedStore data(0);
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::unique_ptr<CDataItem>> items;
    items.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) items.push_back(data.MakeItem(i));
    state.ResumeTiming();
    items.clear();
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DestroyAll_Baseline)->Apply(Sizes)->Unit(benchmark::kMillisecond);

}  // namespace
