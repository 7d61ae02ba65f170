// Data tables bound to global data: a table bound by rows to 2,500, 5,000 and 10,000 data
// items of a user category, with ten fields of which two are lists of twenty values, as
// the global data monitor refreshes it every 1,500 ms. Three passes, each reported per
// doubling of the items (the aim is linear growth, a ratio of at most 2.3):
// - the steady state, in which nothing has changed;
// - the first fill of a table that has one row;
// - the pass after the filter has dropped half the items.
// Time per pass against the monitor's period: BM_SteadyState/5000 should take at most a
// tenth of 1,500 ms. BM_SteadyStateBaseline is libxml2 alone reading the filled form once;
// the steady state is compared with it at each size.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/forms/FormSharedData.h"
#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataStore.h"
#include "groundwork/XmlUtil.h"

namespace {

constexpr int kListFields = 2;
constexpr int kSingleFields = 8;

// A store holding `count` records of the category "_item".
class CBenchStore {
 public:
  explicit CBenchStore(int count) {
    auto* category = new CCustomCatalogItem();
    category->SetItemFlag(IF_TYPE, u"_item");
    category->SetItemFlag(IF_COLLECTIONTYPE, u"1");
    CListValues values;
    for (int v = 0; v < 20; ++v) values.emplace_back(u"Choice " + Number(v), Number(v));
    for (int f = 0; f < kSingleFields; ++f) {
      category->CreateProperty(Name(f).c_str(), Name(f).c_str(), Name(f).c_str(),
                               f % 2 ? DATAFORMAT_FLOAT : DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", u"",
                               u"");
    }
    for (int f = 0; f < kListFields; ++f) {
      const std::u16string name = u"list" + Number(f);
      category->CreateProperty(name.c_str(), name.c_str(), name.c_str(), DATAFORMAT_INT, CONTROLTYPE_LIST, u"", u"",
                               u"", u"", u"");
      category->SetPropertyFlag(name.c_str(), PF_LISTVALUES, CCustomCatalogItem::MakeListValuesString(values).c_str());
    }
    store.GetCatalogItems()->Add(category);
    for (int i = 0; i < count; ++i) {
      auto item = std::make_unique<CCustomDataItem>(u"_item");
      for (int f = 0; f < kSingleFields; ++f) {
        item->AddCustomDataProperty(Name(f).c_str(), f % 2 ? Number(i % 97).c_str() : (u"text " + Number(i)).c_str());
      }
      for (int f = 0; f < kListFields; ++f)
        item->AddCustomDataProperty((u"list" + Number(f)).c_str(), Number(i % 20).c_str());
      store.GetDataItems()->Add(item.get());
      items.push_back(std::move(item));
    }
  }
  ~CBenchStore() {
    for (auto& item : items) store.GetDataItems()->Remove(item.get());
  }

  static std::u16string Number(int n) {
    std::u16string text;
    for (char c : std::to_string(n)) text += static_cast<char16_t>(c);
    return text;
  }
  // Even fields are texts, odd ones numbers; field 0 alternates between two starts, so that
  // a filter on it keeps every second item.
  static std::u16string Name(int f) { return u"field" + Number(f); }

  CDataStore store;
  std::vector<std::unique_ptr<CCustomDataItem>> items;
};

// A form whose table is bound by rows to the category, with one body row.
std::string OneRowForm(const char* filter) {
  std::string row = "<Row>";
  for (int f = 0; f < kSingleFields; ++f) {
    row += "<Field id='F" + std::to_string(f) + "' name='f" + std::to_string(f) + "' datatype='" +
           (f % 2 ? "decimal" : "text") + "' dataform='single' datasrc='/_item/field" + std::to_string(f) + "'/>";
  }
  for (int f = 0; f < kListFields; ++f) {
    row += "<Field id='L" + std::to_string(f) + "' datatype='integer' dataform='list' datasrc='/_item/list" +
           std::to_string(f) + "'/>";
  }
  row += "</Row>";
  return std::string("<Form><DataTable id='T' datasrc-row='/_item/field0' filter-row=\"") + filter +
         "\"><Header/><Body>" + row + "</Body><Footer/></DataTable></Form>";
}

void Alternate(CBenchStore& data) {
  for (size_t i = 0; i < data.items.size(); ++i) {
    data.items[i]->SetProperty(u"field0",
                               (std::u16string(i % 2 ? u"odd " : u"even ") + CBenchStore::Number(i)).c_str());
  }
}

// Times ExecuteSharedData on a fresh copy of the form per iteration (the copy untimed).
void RefreshCopies(benchmark::State& state, _xmlDoc* form, CBenchStore& data) {
  for (auto _ : state) {
    state.PauseTiming();
    groundwork::XmlDocHandle doc(CopyXMLDoc(form, 1));
    state.ResumeTiming();
    ExecuteSharedData(doc.get(), &data.store);
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}

void BM_SteadyState(benchmark::State& state) {
  CBenchStore data(static_cast<int>(state.range(0)));
  groundwork::XmlDocHandle doc(ParseXML(OneRowForm("").c_str(), -1));
  ExecuteSharedData(doc.get(), &data.store);
  for (auto _ : state) ExecuteSharedData(doc.get(), &data.store);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SteadyState)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_FirstFill(benchmark::State& state) {
  CBenchStore data(static_cast<int>(state.range(0)));
  groundwork::XmlDocHandle form(ParseXML(OneRowForm("").c_str(), -1));
  RefreshCopies(state, form.get(), data);
}
BENCHMARK(BM_FirstFill)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_FilterDropsHalf(benchmark::State& state) {
  CBenchStore data(static_cast<int>(state.range(0)));
  Alternate(data);
  groundwork::XmlDocHandle filled(ParseXML(OneRowForm("").c_str(), -1));
  ExecuteSharedData(filled.get(), &data.store);
  SetNodeAttrib(GetXMLRoot(filled.get())->children, "filter-row", "field0 starts even");
  RefreshCopies(state, filled.get(), data);
}
BENCHMARK(BM_FilterDropsHalf)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

// The outside baseline of the steady state: libxml2 alone reading every node of the filled
// form once (names, texts and attribute texts folded into a hash), the least a refresh that
// checks each cell against the store must read. The steady state is reported against it.
uint64_t ReadEveryNode(const _xmlNode* node, uint64_t hash) {
  for (; node; node = node->next) {
    hash = (hash ^ reinterpret_cast<std::uintptr_t>(node->name)) * 1099511628211ull;
    for (const xmlChar* c = node->content; c && *c; ++c) hash = hash * 31 + *c;
    if (node->type == XML_ELEMENT_NODE) {
      for (const xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
        hash = ReadEveryNode(attribute->children, hash ^ reinterpret_cast<std::uintptr_t>(attribute->name));
      }
    }
    hash = ReadEveryNode(node->children, hash);
  }
  return hash;
}

void BM_SteadyStateBaseline(benchmark::State& state) {
  CBenchStore data(static_cast<int>(state.range(0)));
  groundwork::XmlDocHandle doc(ParseXML(OneRowForm("").c_str(), -1));
  ExecuteSharedData(doc.get(), &data.store);
  for (auto _ : state) benchmark::DoNotOptimize(ReadEveryNode(doc->children, 0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SteadyStateBaseline)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
