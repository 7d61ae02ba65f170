// The form page's visitors on large data tables.
// - BM_SetFormulaResult: the formula step of the fill-out update over a data table of 2,000
//   body rows with one formula column, each control with its stored data path; compared
//   with BM_SetFormulaResultBaseline, libxml2 evaluating the same 2,000 paths on the data
//   XML alone (the aim is at most 3 times the baseline).
// - BM_MergeEqualCells/1000, /2000, /4000: grouping two columns (runs of 4 and of 2 rows)
//   of a data table; the aim is a growth of at most 2.3 per doubling of the rows.
// - BM_PushFormUndo/<KiB>/<held>: one fill-out undo record of a data XML of 512, 1024 and
//   2048 KiB pushed onto a history that already holds 1 or 30 records (evicting the oldest
//   once over its bounds); compared with BM_PushFormUndoBaseline, copying the same text
//   into a string. The time per record should follow the size only, not the records held.

#include <benchmark/benchmark.h>
#include <libxml/xpath.h>

#include <string>
#include <vector>

#include "groundwork/XmlUtil.h"
#include "lv/formview/FormUndo.h"
#include "lv/htmlview/FormulaResults.h"
#include "lv/htmlview/MergedCells.h"
#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "webtext/dom/HtmlQuery.h"

namespace {

using platform::ComPtr;

constexpr int kFormulaRows = 2000;

ComPtr<IHTMLDocument2> LoadPage(const std::string& markup) {
  IHTMLDocument2* doc = nullptr;
  html::LoadDocument(markup, &doc);
  return ComPtr<IHTMLDocument2>::Adopt(doc);
}

groundwork::XmlDocHandle LoadXml(const std::string& text) {
  return groundwork::XmlDocHandle(ParseXML(text.c_str(), static_cast<int>(text.size())));
}

// A data table "T" of `rows` body rows; each cell holds `cell(r)`.
template <class Cell>
std::string TablePage(int rows, Cell cell) {
  std::string markup = "<table id=T clv:datatable=table><tbody clv:datatable=body>";
  for (int r = 0; r < rows; ++r) markup += "<tr clv:repeatrowindex=" + std::to_string(r + 1) + ">" + cell(r) + "</tr>";
  return markup + "</tbody></table>";
}

template <class Fields>
std::string TableData(int rows, Fields fields) {
  std::string xml = "<Form><DataTable id='T'><Body>";
  for (int r = 0; r < rows; ++r) xml += "<Row>" + fields(r) + "</Row>";
  return xml + "</Body></DataTable></Form>";
}

struct FormulaTable {
  FormulaTable()
      : page(LoadPage(TablePage(kFormulaRows,
                                [](int) { return std::string("<td><span id=R clv:control=formula></span></td>"); }))),
        data(LoadXml(
            TableData(kFormulaRows, [](int r) { return "<Field id='R'>" + std::to_string(r * 3) + "</Field>"; }))) {
    CHtmlSetFormulaResult paths(nullptr, CHtmlSetFormulaResult::EPaths::kRebuild);
    IterateHtmlDoc(page.get(), &paths);
  }
  ComPtr<IHTMLDocument2> page;
  groundwork::XmlDocHandle data;
};

void BM_SetFormulaResult(benchmark::State& state) {
  FormulaTable table;
  for (auto _ : state) {
    CHtmlSetFormulaResult results(table.data.get(), CHtmlSetFormulaResult::EPaths::kKeepStored);
    IterateHtmlDoc(table.page.get(), &results);
  }
  state.SetItemsProcessed(state.iterations() * kFormulaRows);
}
BENCHMARK(BM_SetFormulaResult)->Unit(benchmark::kMillisecond);

void BM_SetFormulaResultBaseline(benchmark::State& state) {
  FormulaTable table;
  std::vector<std::string> paths;
  for (int r = 1; r <= kFormulaRows; ++r)
    paths.push_back("/Form/DataTable[@id='T']/Body/Row[" + std::to_string(r) + " ]/Field[@id='R']");
  xmlXPathContext* context = xmlXPathNewContext(table.data.get());
  for (auto _ : state) {
    for (const std::string& path : paths) {
      xmlXPathObject* result = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(path.c_str()), context);
      benchmark::DoNotOptimize(result);
      xmlXPathFreeObject(result);
    }
  }
  xmlXPathFreeContext(context);
  state.SetItemsProcessed(state.iterations() * kFormulaRows);
}
BENCHMARK(BM_SetFormulaResultBaseline)->Unit(benchmark::kMillisecond);

void BM_MergeEqualCells(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  auto page = LoadPage(TablePage(rows, [](int r) {
    const std::string merge = r == 0 ? " clv:merge-cells=true" : "";
    return "<td><span clv:control=text id=a" + merge + "></span></td><td><span clv:control=text id=b" + merge +
           "></span></td>";
  }));
  auto data = LoadXml(TableData(rows, [](int r) {
    return "<Field id='a'>" + std::to_string(r / 4) + "</Field><Field id='b'>" + std::to_string(r / 2) + "</Field>";
  }));
  IHTMLElement* found = nullptr;
  webtext::QueryAs<IHTMLDocument3>(page.get(), IID_IHTMLDocument3)->getElementById(ATL::CComBSTR(u"T"), &found);
  auto table = webtext::QueryAs<IHTMLTable>(ComPtr<IHTMLElement>::Adopt(found).get(), IID_IHTMLTable);
  for (auto _ : state) {
    MergeEqualCells(table.get(), data.get());
    state.PauseTiming();
    UnmergeCells(table.get());
    state.ResumeTiming();
  }
  state.SetComplexityN(rows);
}
BENCHMARK(BM_MergeEqualCells)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity();

// Two data XML texts of the size, differing at their start, so that no push repeats the
// top record.
std::vector<std::string> UndoTexts(int64_t kibibytes) {
  const size_t size = static_cast<size_t>(kibibytes) << 10;
  return {"<Form a='1'>" + std::string(size, 'x') + "</Form>", "<Form a='2'>" + std::string(size, 'x') + "</Form>"};
}

void BM_PushFormUndo(benchmark::State& state) {
  const std::vector<std::string> texts = UndoTexts(state.range(0));
  CFormUndoHistory history;
  for (int64_t i = 0; i < state.range(1); ++i)
    PushFormUndo(history, nullptr, CFormUndoRedo::kWholeForm, texts[static_cast<size_t>(i % 2)].c_str(), nullptr);
  size_t next = static_cast<size_t>(state.range(1));
  for (auto _ : state) {
    PushFormUndo(history, nullptr, CFormUndoRedo::kWholeForm, texts[next++ % 2].c_str(), nullptr);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(texts[0].size()));
}
BENCHMARK(BM_PushFormUndo)->ArgsProduct({{512, 1024, 2048}, {1, 30}})->Unit(benchmark::kMicrosecond);

void BM_PushFormUndoBaseline(benchmark::State& state) {
  const std::vector<std::string> texts = UndoTexts(state.range(0));
  size_t next = 0;
  for (auto _ : state) {
    std::string copy(texts[next++ % 2].c_str());
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(texts[0].size()));
}
BENCHMARK(BM_PushFormUndoBaseline)->Arg(512)->Arg(1024)->Arg(2048)->Unit(benchmark::kMicrosecond);

}  // namespace
