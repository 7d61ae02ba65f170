// Formula fields of global data under load: a store with N items of a type "part" whose
// formula field doubles one of their properties, and a few "order" items whose field
// totals that property over all parts. A changed value runs one evaluation of each column
// that reads it, so its cost grows linearly with N; a change of a type that no formula
// reads is not followed at all; changes held in a batch run once at its end.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/catalog/CustomCatalogItem.h"
#include "core/formulas/CustomFormulaFieldExecutor.h"
#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataStore.h"
#include "groundwork/NumberUtil.h"

namespace {

CCustomCatalogItem* AddType(CDataStore& store, const char16_t* type) {
  auto* catalogItem = new CCustomCatalogItem(nullptr);
  catalogItem->SetItemFlag(IF_TYPE, type);
  store.GetCatalogItems()->Add(catalogItem);
  return catalogItem;
}

void AddField(CCustomCatalogItem* catalogItem, const char16_t* key, const char16_t* formula) {
  const int controlType = formula ? CONTROLTYPE_FORMULA : CONTROLTYPE_SINGLE;
  catalogItem->CreateProperty(key, key, key, DATAFORMAT_FLOAT, controlType, u"", u"", u"", u"", u"");
  if (formula) catalogItem->GetProperty(key)->SetPropertyFlag(PF_FORMULA, formula);
}

class CFormulaStore {
 public:
  explicit CFormulaStore(int count) {
    CCustomCatalogItem* part = AddType(store, u"part");
    AddField(part, u"a", nullptr);
    AddField(part, u"twice", u"[/part/a] * 2");
    CCustomCatalogItem* order = AddType(store, u"order");
    AddField(order, u"total", u"SUM([/part/a])");
    CCustomCatalogItem* note = AddType(store, u"note");
    AddField(note, u"b", nullptr);
    for (int i = 0; i < count; ++i) Add(part, groundwork::BaseIntToStr(i, 10));
    for (int i = 0; i < 4; ++i) Add(order, u"");
    for (int i = 0; i < 4; ++i) Add(note, u"1");
    CCustomFormulaFieldExecutor::Instance().SetDataStore(&store);
  }
  ~CFormulaStore() {
    CCustomFormulaFieldExecutor::Instance().SetDataStore(nullptr);
    store.GetDataItems()->RemoveAll();
  }

  CDataItem* First(const char16_t* type) {
    for (auto& item : items)
      if (std::u16string_view(item->GetItemType()) == type) return item.get();
    return nullptr;
  }

  CDataStore store;
  std::vector<std::unique_ptr<CDataItem>> items;

 private:
  void Add(CCustomCatalogItem* type, const std::u16string& value) {
    items.emplace_back(type->CreateNewItem());
    CDataItem* item = items.back().get();
    const char16_t* key = std::u16string_view(item->GetItemType()) == u"note" ? u"b" : u"a";
    if (!value.empty()) item->SetProperty(key, value.c_str());
    store.GetDataItems()->Add(item);
  }
};

// Alternates a value between two texts, so that every write is a change.
void Toggle(CDataItem* item, const char16_t* key, bool& odd) {
  item->SetProperty(key, odd ? u"1" : u"2");
  odd = !odd;
}

void BM_ValueChangeRunsItsColumns(benchmark::State& state) {
  CFormulaStore data(static_cast<int>(state.range(0)));
  CDataItem* part = data.First(u"part");
  bool odd = false;
  for (auto _ : state) Toggle(part, u"a", odd);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ValueChangeRunsItsColumns)->RangeMultiplier(2)->Range(1000, 8000)->Complexity();

void BM_UnreadTypeChange(benchmark::State& state) {
  CFormulaStore data(static_cast<int>(state.range(0)));
  CDataItem* note = data.First(u"note");
  bool odd = false;
  for (auto _ : state) Toggle(note, u"b", odd);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UnreadTypeChange)->RangeMultiplier(2)->Range(1000, 8000)->Complexity();

// A hundred changes of one value in a batch: one run at the end.
void BM_HeldChanges(benchmark::State& state) {
  CFormulaStore data(static_cast<int>(state.range(0)));
  CDataItem* part = data.First(u"part");
  CCustomFormulaFieldExecutor& executor = CCustomFormulaFieldExecutor::Instance();
  bool odd = false;
  for (auto _ : state) {
    executor.BeginUpdate();
    for (int i = 0; i < 100; ++i) Toggle(part, u"a", odd);
    executor.EndUpdate();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_HeldChanges)->RangeMultiplier(2)->Range(1000, 8000)->Complexity();

}  // namespace
