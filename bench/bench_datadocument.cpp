// The data document under load: N records (1,000 to 8,000) of one user category with
// five fields, registered in the project's store. An update of the records after a
// definition change walks every record and every field once, so its cost grows linearly
// with N; so does building and tearing down a document with N records, whose members each
// leave the store as they go.

#include <benchmark/benchmark.h>

#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/catalog/CustomDefChange.h"
#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataStore.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/NumberUtil.h"

namespace {

const char16_t* const kFields[] = {u"a", u"b", u"c", u"d", u"e"};

CCustomCatalogItem* AddCategory(CDataDocument* doc) {
  auto* category = new CCustomCatalogItem();
  category->SetItemFlag(IF_TYPE, u"_records");
  category->SetItemFlag(IF_COLLECTIONTYPE, u"1");
  for (const char16_t* field : kFields)
    category->CreateProperty(field, field, field, DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u"");
  doc->GetCustomCatalogItems()->Add(category);
  return category;
}

void AddRecords(CCustomCatalogItem* category, int count) {
  for (int i = 0; i < count; ++i) {
    CDataItem* record = category->CreateNewItem();
    const std::u16string value = groundwork::BaseIntToStr(i, 10) + u".5";
    for (const char16_t* field : kFields) record->SetProperty(field, value.c_str());
    category->AddItemToCollection(record);
  }
}

void BM_UpdateWithoutChanges(benchmark::State& state) {
  CProjectDocument project;
  CDataDocument* doc = project.GetDataDoc();
  AddRecords(AddCategory(doc), static_cast<int>(state.range(0)));
  for (auto _ : state) doc->UpdateCustomDataItems(nullptr);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UpdateWithoutChanges)->RangeMultiplier(2)->Range(1000, 8000)->Complexity();

// A field turned from decimal into integer: every value is rounded (the first pass; later
// passes find integers already).
void BM_UpdateWithAFormatChange(benchmark::State& state) {
  CProjectDocument project;
  CDataDocument* doc = project.GetDataDoc();
  CCustomCatalogItem* category = AddCategory(doc);
  AddRecords(category, static_cast<int>(state.range(0)));
  category->SetPropertyFlag(u"c", PF_DATAFORMAT, u"1");
  CCustomDefUpdateDetails changes;
  changes.Add(CCustomDefChange(CCustomDefChange::ctDataFormatChanged, u"c", u"/_records/c", u"2", u"1"));
  for (auto _ : state) doc->UpdateCustomDataItems(&changes);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UpdateWithAFormatChange)->RangeMultiplier(2)->Range(1000, 8000)->Complexity();

void BM_FillAndCloseProject(benchmark::State& state) {
  for (auto _ : state) {
    CProjectDocument project;
    AddRecords(AddCategory(project.GetDataDoc()), static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(project.GetDataStore()->GetDataItems()->GetCount());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FillAndCloseProject)->RangeMultiplier(2)->Range(1000, 8000)->Complexity();

}  // namespace
