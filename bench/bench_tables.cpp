// The table library against a walk that reads every cell's spans (IterateHtmlTable2), the
// least work that visits each cell of a table: the grid model of tables of 100 x 50 and
// 200 x 100 single cells (four times the cells, for its growth), and the copy of a fully
// selected table of 100 x 50 and 200 x 50 cells (twice the cells).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/tables/HtmlTable.h"
#include "webtext/tables/HtmlTableCopy.h"

namespace {

using platform::ComPtr;

std::string TableMarkup(int rows, int columns) {
  std::string s = "<table id=t><colgroup>";
  for (int c = 0; c < columns; ++c) s += "<col style='width:30px'>";
  s += "</colgroup>";
  for (int r = 0; r < rows; ++r) {
    s += "<tr>";
    for (int c = 0; c < columns; ++c) s += "<td>" + std::to_string(r * columns + c) + "</td>";
    s += "</tr>";
  }
  return s + "</table>";
}

struct TableDoc {
  ComPtr<IHTMLDocument2> doc;
  ComPtr<IHTMLElement> table;
  TableDoc(int rows, int columns) {
    IHTMLDocument2* loaded = nullptr;
    html::LoadDocument(TableMarkup(rows, columns), &loaded);
    doc = ComPtr<IHTMLDocument2>::Adopt(loaded);
    auto doc3 = webtext::QueryAs<IHTMLDocument3>(doc.get(), IID_IHTMLDocument3);
    IHTMLElement* found = nullptr;
    doc3->getElementById(ATL::CComBSTR(u"t"), &found);
    table = ComPtr<IHTMLElement>::Adopt(found);
  }
  ComPtr<IHTMLTable> Table() const { return webtext::QueryAs<IHTMLTable>(table.get(), IID_IHTMLTable); }
};

class SpanReader : public CHtmlTableAccess {
 public:
  bool OnTableCellFound(IHTMLTableCell* cell) override {
    int rows = 0, columns = 0;
    GetTableCellSpans(cell, &rows, &columns);
    sum += rows + columns;
    return true;
  }
  long long sum = 0;
};

// Baseline: every cell's spans through the walk of the rows collection.
void BM_IterateSpans(benchmark::State& state) {
  TableDoc doc(int(state.range(0)), int(state.range(1)));
  for (auto _ : state) {
    SpanReader reader;
    IterateHtmlTable2(doc.table.get(), &reader);
    benchmark::DoNotOptimize(reader.sum);
  }
}
BENCHMARK(BM_IterateSpans)->Args({100, 50})->Args({200, 100})->Args({200, 50})->Unit(benchmark::kMillisecond);

void BM_CreateModel(benchmark::State& state) {
  TableDoc doc(int(state.range(0)), int(state.range(1)));
  ComPtr<IHTMLTable> table = doc.Table();
  for (auto _ : state) {
    CTableHelper model(table.get());
    int rows = 0, columns = 0;
    model.GetTableSize(&rows, &columns);
    benchmark::DoNotOptimize(rows + columns);
  }
}
BENCHMARK(BM_CreateModel)->Args({100, 50})->Args({200, 100})->Unit(benchmark::kMillisecond);

// The model and one split of a middle cell into two columns (each run on a fresh table).
void BM_CreateModelAndSplit(benchmark::State& state) {
  const int rows = int(state.range(0)), columns = int(state.range(1));
  std::unique_ptr<TableDoc> doc;
  for (auto _ : state) {
    state.PauseTiming();
    doc.reset();  // the page of the previous run goes outside the timing
    doc = std::make_unique<TableDoc>(rows, columns);
    ComPtr<IHTMLTable> table = doc->Table();
    IHTMLTableCell* cell = nullptr;
    ::GetTableCell(table.get(), rows / 2, columns / 2, &cell);
    ComPtr<IHTMLTableCell> middle = ComPtr<IHTMLTableCell>::Adopt(cell);
    state.ResumeTiming();
    {
      CTableHelper helper(table.get());
      helper.SplitCell(middle.get(), CTableHelper::TSplit::kColumns, 2);
    }
    benchmark::DoNotOptimize(middle.get());
  }
}
BENCHMARK(BM_CreateModelAndSplit)->Args({100, 50})->Args({200, 100})->Unit(benchmark::kMillisecond);

void BM_TableCopy(benchmark::State& state) {
  TableDoc doc(int(state.range(0)), int(state.range(1)));
  TABLECELL_2DVECTOR grid;
  FillTableCellVector(grid, doc.Table().get());
  TABLECELL_VECTOR all;
  for (auto& row : grid) all.insert(all.end(), row.begin(), row.end());
  for (auto _ : state) {
    CHtmlTableCopy copy(&all);
    IterateHtmlTable(doc.table.get(), &copy);
    benchmark::DoNotOptimize(copy.GetTableHtml().size());
  }
  for (IHTMLTableCell* cell : all) cell->Release();
}
BENCHMARK(BM_TableCopy)->Args({100, 50})->Args({200, 50})->Unit(benchmark::kMillisecond);

}  // namespace
