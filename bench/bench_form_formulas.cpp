// Formulas of forms and of global data under load, and the data document's page.
// - A form with 200 formula fields in chains of ten and a formula column over N body rows
//   (1,000 to 4,000): one evaluation per formula, each reading its fields once, so a run
//   grows linearly with N.
// - N items of one type with three chained formula fields, one value changed: each field
//   runs once over the finished column before it, so the cost grows linearly with N.
// - The data document's page for N X variables (2,500 and 5,000): one row per variable.

#include <benchmark/benchmark.h>

#include <string>

#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/formulas/CustomFormulaFieldExecutor.h"
#include "core/formulas/FormFormulaRun.h"
#include "core/forms/FormDoc.h"
#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataStore.h"
#include "core/processmap/ProcessVariables.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/NumberUtil.h"

namespace {

std::string Field(const std::string& name, const char* formula, const std::string& value) {
  std::string xml = "<Field name=\"" + name + "\" key=\"" + name + "\" datatype=\"decimal\"";
  if (formula) xml += std::string(" formula=\"") + formula + "\" error=\"\"";
  return xml + ">" + value + "</Field>";
}

void BM_ExecuteFormulaOnAForm(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  std::string xml = "<Form>";
  for (int chain = 0; chain < 20; ++chain)
    for (int link = 0; link < 10; ++link) {
      const std::string name = "F" + std::to_string(chain) + "_" + std::to_string(link);
      const std::string formula = link == 0 ? "1" : "F" + std::to_string(chain) + "_" + std::to_string(link - 1) + " + 1";
      xml += Field(name, formula.c_str(), "");
    }
  xml += "<DataTable><Body>";
  for (int row = 0; row < rows; ++row)
    xml += "<Row>" + Field("V", nullptr, std::to_string(row)) + Field("C", "V * 2", "") + "</Row>";
  xml += "</Body></DataTable></Form>";
  CFormDocument form;
  form.SetDataXML(xml.c_str());
  for (auto _ : state) ExecuteFormula(&form);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ExecuteFormulaOnAForm)->Arg(1000)->Arg(2000)->Arg(4000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_ChainedFormulaFieldsAfterAChange(benchmark::State& state) {
  CDataStore store;
  auto* part = new CCustomCatalogItem(nullptr);
  part->SetItemFlag(IF_TYPE, u"part");
  store.GetCatalogItems()->Add(part);
  const std::pair<const char16_t*, const char16_t*> fields[] = {
      {u"a", nullptr}, {u"b", u"[/part/a] * 2"}, {u"c", u"[/part/b] + 1"}, {u"d", u"[/part/c] * 3"}};
  for (const auto& [key, formula] : fields) {
    part->CreateProperty(key, key, key, DATAFORMAT_FLOAT, formula ? CONTROLTYPE_FORMULA : CONTROLTYPE_SINGLE, u"", u"",
                         u"", u"", u"");
    if (formula) part->GetProperty(key)->SetPropertyFlag(PF_FORMULA, formula);
  }
  std::vector<std::unique_ptr<CCustomDataItem>> items;
  for (int64_t i = 0; i < state.range(0); ++i) {
    items.push_back(std::make_unique<CCustomDataItem>(u"part"));
    for (const auto& [key, formula] : fields) items.back()->AddCustomDataProperty(key, u"1");
    store.GetDataItems()->Add(items.back().get());
  }
  CCustomFormulaFieldExecutor& executor = CCustomFormulaFieldExecutor::Instance();
  executor.SetDataStore(&store);
  int value = 0;
  for (auto _ : state) items[0]->SetProperty(u"a", groundwork::BaseIntToStr(++value, 10).c_str());
  executor.SetDataStore(nullptr);
  for (auto& item : items) store.GetDataItems()->Extract(item.get());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ChainedFormulaFieldsAfterAChange)->Arg(1000)->Arg(2000)->Arg(4000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_DataDocumentPage(benchmark::State& state) {
  CProjectDocument project;
  CDataDocument* doc = project.GetDataDoc();
  for (int64_t i = 0; i < state.range(0); ++i) {
    auto* input = new CProcessInput();
    doc->GetProcessInputs()->Add(input);
    input->SetName((u"x<" + groundwork::BaseIntToStr(static_cast<int>(i), 10) + u">").c_str());
  }
  for (auto _ : state) benchmark::DoNotOptimize(doc->GetMarkup(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DataDocumentPage)->Arg(2500)->Arg(5000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
