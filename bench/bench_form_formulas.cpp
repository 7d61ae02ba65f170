// Formulas of forms and of global data under load, and the data document's page. Each has
// an outside baseline that does the same work with other people's code, and an aim for the
// growth per doubling of N.
// - A form with 200 formula fields in chains of ten and a formula column over N body rows
//   (1,000 to 4,000): one evaluation per formula, each reading its fields once, so a run
//   grows linearly with N (aim: at most 2.3 per doubling). Baseline
//   (BM_LibxmlMuparserForm): libxml2 finds the formula fields and indexes the fields by
//   name, muparser parses each formula once and evaluates it cell by cell, and
//   each result is written back as the field's text with an empty error attribute.
// - N items of one type with three chained formula fields, one value changed: each field
//   runs once over the finished column before it, so the cost grows linearly with N (aim:
//   at most 2.3). Baseline (BM_MapsMuparserChain): the items as std::unordered_map of text
//   values; per field, the column it reads parsed from text, the formula parsed once and run
//   cell by cell by muparser, the results written back as text.
// - The data document's page for N X variables (2,500 and 5,000): one row per variable
//   (aim: at most 2.2). Baseline (BM_LibxmlHtmlTable): libxml2 builds the same table (a
//   header row and a row of 13 cells per variable, texts given) and writes it out as HTML.

#include <benchmark/benchmark.h>
#include <libxml/HTMLtree.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <muParser.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/forms/FormDoc.h"
#include "core/formulas/CustomFormulaFieldExecutor.h"
#include "core/formulas/FormFormulaRun.h"
#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataStore.h"
#include "core/processmap/ProcessVariables.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XmlUtil.h"

namespace {

std::string Field(const std::string& name, const char* formula, const std::string& value) {
  std::string xml = "<Field name=\"" + name + "\" key=\"" + name + "\" datatype=\"decimal\"";
  if (formula) xml += std::string(" formula=\"") + formula + "\" error=\"\"";
  return xml + ">" + value + "</Field>";
}

// 20 chains of ten fields (F<c>_0 = 1, F<c>_<i> = F<c>_<i-1> + 1), then a data table
// whose body rows hold a value V and its formula cell C = V * 2.
std::string FormXml(int rows) {
  std::string xml = "<Form>";
  for (int chain = 0; chain < 20; ++chain)
    for (int link = 0; link < 10; ++link) {
      const std::string name = "F" + std::to_string(chain) + "_" + std::to_string(link);
      const std::string formula =
          link == 0 ? "1" : "F" + std::to_string(chain) + "_" + std::to_string(link - 1) + " + 1";
      xml += Field(name, formula.c_str(), "");
    }
  xml += "<DataTable><Body>";
  for (int row = 0; row < rows; ++row)
    xml += "<Row>" + Field("V", nullptr, std::to_string(row)) + Field("C", "V * 2", "") + "</Row>";
  xml += "</Body></DataTable></Form>";
  return xml;
}

void BM_ExecuteFormulaOnAForm(benchmark::State& state) {
  CFormDocument form;
  form.SetDataXML(FormXml(static_cast<int>(state.range(0))).c_str());
  for (auto _ : state) ExecuteFormula(&form);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ExecuteFormulaOnAForm)->Arg(1000)->Arg(2000)->Arg(4000)->Complexity()->Unit(benchmark::kMillisecond);

std::string NumberText(double x) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, x).ptr;
  return std::string(buffer, end);
}

double ReadNumber(const char* text) {
  double x = 0;
  if (text) std::from_chars(text, text + std::strlen(text), x);
  return x;
}

std::string Attribute(xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, groundwork::ToXmlChar(name));
  std::string text = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return text;
}

std::vector<xmlNode*> Query(xmlXPathContextPtr context, const char* expression) {
  std::vector<xmlNode*> nodes;
  xmlXPathObjectPtr result = xmlXPathEvalExpression(groundwork::ToXmlChar(expression), context);
  for (int i = 0; result && result->nodesetval && i < result->nodesetval->nodeNr; ++i)
    nodes.push_back(result->nodesetval->nodeTab[i]);
  xmlXPathFreeObject(result);
  return nodes;
}

// What muparser's variable factory reads a form field from: the values of every field of a
// name, one per cell, and the slot that holds the cell being evaluated.
struct CFieldColumn {
  std::vector<double> cells;
  double slot = 0;
};
struct CFieldValues {
  const std::unordered_map<std::string, std::vector<xmlNode*>>* byName;
  std::vector<std::unique_ptr<CFieldColumn>> columns;
};

double* ReadFieldColumn(const char* name, void* data) {
  auto* values = static_cast<CFieldValues*>(data);
  auto column = std::make_unique<CFieldColumn>();
  const auto found = values->byName->find(name);
  if (found != values->byName->end())
    for (xmlNode* field : found->second) {
      xmlChar* text = xmlNodeGetContent(field);
      column->cells.push_back(ReadNumber(reinterpret_cast<const char*>(text)));
      xmlFree(text);
    }
  if (column->cells.empty()) column->cells.push_back(0);
  column->slot = column->cells[0];
  values->columns.push_back(std::move(column));
  return &values->columns.back()->slot;
}

void BM_LibxmlMuparserForm(benchmark::State& state) {
  const std::string text = FormXml(static_cast<int>(state.range(0)));
  xmlDoc* doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NONET);
  for (auto _ : state) {
    xmlXPathContextPtr context = xmlXPathNewContext(doc);
    std::unordered_map<std::string, std::vector<xmlNode*>> byName;
    for (xmlNode* field : Query(context, "//Field")) byName[Attribute(field, "name")].push_back(field);
    // The chains stand in their order, so document order is dependency order here.
    std::vector<std::pair<std::string, std::string>> formulas;
    std::unordered_map<std::string, bool> taken;
    for (xmlNode* field : Query(context, "//Field[@formula]")) {
      std::string name = Attribute(field, "name");
      if (!taken.emplace(name, true).second) continue;
      formulas.emplace_back(std::move(name), Attribute(field, "formula"));
    }
    xmlXPathFreeContext(context);
    for (const auto& [name, formula] : formulas) {
      const std::vector<xmlNode*>& outputs = byName[name];
      CFieldValues values{&byName, {}};
      std::vector<double> results(outputs.size());
      try {
        mu::Parser parser;
        parser.SetVarFactory(ReadFieldColumn, &values);
        parser.SetExpr(formula);
        // Cell by cell: muparser's bulk mode hands the column to OpenMP threads.
        for (std::size_t i = 0; i < results.size(); ++i) {
          for (auto& column : values.columns) column->slot = column->cells[std::min(i, column->cells.size() - 1)];
          results[i] = parser.Eval();
        }
      } catch (const mu::Parser::exception_type&) {
        continue;
      }
      for (std::size_t i = 0; i < outputs.size(); ++i) {
        xmlNodeSetContent(outputs[i], groundwork::ToXmlChar(NumberText(results[i]).c_str()));
        xmlSetProp(outputs[i], groundwork::ToXmlChar("error"), groundwork::ToXmlChar(""));
      }
    }
  }
  xmlFreeDoc(doc);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LibxmlMuparserForm)->Arg(1000)->Arg(2000)->Arg(4000)->Complexity()->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_ChainedFormulaFieldsAfterAChange)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

std::u16string Utf16Number(double x) { return groundwork::FromUtf8(NumberText(x)); }

void BM_MapsMuparserChain(benchmark::State& state) {
  const std::size_t count = static_cast<std::size_t>(state.range(0));
  std::vector<std::unordered_map<std::u16string, std::u16string>> items(count);
  for (auto& item : items)
    for (const char16_t* key : {u"a", u"b", u"c", u"d"}) item[key] = u"1";
  const struct {
    const char16_t* target;
    const char16_t* source;
    const char* formula;
  } chain[] = {{u"b", u"a", "a * 2"}, {u"c", u"b", "b + 1"}, {u"d", u"c", "c * 3"}};
  std::vector<double> column(count), results(count);
  double cell = 0;
  int value = 0;
  for (auto _ : state) {
    items[0][u"a"] = Utf16Number(++value);
    for (const auto& field : chain) {
      for (std::size_t i = 0; i < count; ++i)
        column[i] = ReadNumber(groundwork::ToUtf8(items[i][field.source]).c_str());
      mu::Parser parser;
      parser.DefineVar(groundwork::ToUtf8(field.source), &cell);
      parser.SetExpr(field.formula);
      // Cell by cell: muparser's bulk mode hands the column to OpenMP threads.
      for (std::size_t i = 0; i < count; ++i) {
        cell = column[i];
        results[i] = parser.Eval();
      }
      for (std::size_t i = 0; i < count; ++i) items[i][field.target] = Utf16Number(results[i]);
    }
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MapsMuparserChain)->Arg(1000)->Arg(2000)->Arg(4000)->Complexity()->Unit(benchmark::kMillisecond);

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

xmlNode* Element(xmlNode* parent, const char* name, const std::string& text = {}) {
  return xmlNewTextChild(parent, nullptr, groundwork::ToXmlChar(name),
                         text.empty() ? nullptr : groundwork::ToXmlChar(text.c_str()));
}

void BM_LibxmlHtmlTable(benchmark::State& state) {
  // The cells of the X table as the page shows a new variable, with its name escaped.
  std::vector<std::array<std::string, 12>> rows(static_cast<std::size_t>(state.range(0)));
  for (std::size_t i = 0; i < rows.size(); ++i)
    rows[i] = {"Unmapped Variable", "x<" + std::to_string(i) + ">", "", "", "", "", "", "Potential", "", "", "", ""};
  const char* titles[] = {"Process Map Activity", "Name",   "Type",     "Data Type", "Lower Limit", "Target",
                          "Upper Limit",          "Status", "Analysis", "Results",   "Status Date", "Units"};
  for (auto _ : state) {
    htmlDocPtr doc = htmlNewDocNoDtD(nullptr, nullptr);
    xmlNode* root = xmlNewNode(nullptr, groundwork::ToXmlChar("html"));
    xmlDocSetRootElement(doc, root);
    xmlNode* div = Element(Element(root, "body"), "div");
    xmlSetProp(div, groundwork::ToXmlChar("id"), groundwork::ToXmlChar("XVars"));
    xmlNode* table = Element(div, "table");
    xmlNode* header = Element(table, "tr");
    Element(header, "td", "PICTURE");
    for (const char* title : titles) Element(Element(header, "td"), "b", title);
    for (const auto& row : rows) {
      xmlNode* tr = Element(table, "tr");
      Element(tr, "td", "Pic");
      for (const std::string& cell : row) Element(tr, "td", cell);
    }
    xmlChar* out = nullptr;
    int size = 0;
    htmlDocDumpMemory(doc, &out, &size);
    benchmark::DoNotOptimize(size);
    xmlFree(out);
    xmlFreeDoc(doc);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LibxmlHtmlTable)->Arg(2500)->Arg(5000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
