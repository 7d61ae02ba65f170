// The grid of typed columns: 10,000 rows by 10 columns filled inside one update bracket
// and the first screen painted, against a QTableView over a QStandardItemModel with the
// same texts painted the same way; and 10,000 rows (and their halves and doubles) sorted
// through a compare event, against std::stable_sort of the same texts with the same
// comparison (the growth per doubling of rows).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/base/Collator.h"
#include "platform/gfx/QtSurface.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/QtPeer.h"

namespace {

// Both fill benchmarks use these sizes, so their cell counts and times compare directly. Ten
// columns of 80 pixels add up to the 800 pixel width.
constexpr int kRows = 10000, kColumns = 10, kWidth = 800, kHeight = 600;

// Qt picks its platform plugin when the application object is created, so the variable has to be
// set first. Each benchmark that needs Qt calls this itself, since a filter may run any one of
// them alone.
void EnsureApp() {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  vcl::peer::EnsureApplication();
}

// The text depends only on row and column, so every run and both sides of a comparison get the
// same data. Row 13 of column 0 gives 102947 % 100000, so "Task 2947". As 7919 shares no factor
// with 100000, a column of up to 100,000 rows holds no duplicates, and the sorts meet no ties.
std::u16string Text(int row, int col) {
  std::u16string s = u"Task ";
  for (char c : std::to_string((row * 7919 + col * 104729) % 100000)) s.push_back(static_cast<char16_t>(c));
  return s;
}

void BM_GridFillAndPaint(benchmark::State& state) {
  EnsureApp();
  for (auto _ : state) {
    vcl::TNextGrid grid(nullptr);
    grid.SetBounds(0, 0, kWidth, kHeight);
    for (int c = 0; c < kColumns; ++c) {
      auto* column = new vcl::TNxTextColumn(&grid);
      column->SetWidth(80);
      grid.Columns().AddColumn(column);
    }
    grid.BeginUpdate();
    grid.AddRow(kRows);
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c) grid.Cell(c, r).SetAsString(Text(r, c));
    grid.EndUpdate();
    gfx::ImageSurface surface(kWidth, kHeight);
    grid.PaintTo(surface);
    benchmark::DoNotOptimize(surface);
  }
  // Counts cells, 100,000 per iteration, as the Qt benchmark does.
  state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}
BENCHMARK(BM_GridFillAndPaint)->Unit(benchmark::kMillisecond);

void BM_QtTableFillAndPaint(benchmark::State& state) {
  EnsureApp();
  for (auto _ : state) {
    QStandardItemModel model(kRows, kColumns);
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c) {
        std::u16string t = Text(r, c);
        // The model takes ownership of each item and frees it when it goes out of scope, inside
        // the timed iteration.
        model.setItem(r, c, new QStandardItem(QString::fromUtf16(t.data(), static_cast<qsizetype>(t.size()))));
      }
    QTableView view;
    view.setModel(&model);
    view.resize(kWidth, kHeight);
    // At 16 pixels a row, at most 38 rows show in the 600 pixel height, however many the model
    // holds.
    view.verticalHeader()->setDefaultSectionSize(16);
    view.horizontalHeader()->setDefaultSectionSize(80);
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    view.render(&painter);
    painter.end();
    benchmark::DoNotOptimize(image);
  }
  state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}
BENCHMARK(BM_QtTableFillAndPaint)->Unit(benchmark::kMillisecond);

void BM_GridCustomSort(benchmark::State& state) {
  EnsureApp();
  const int rows = static_cast<int>(state.range(0));
  vcl::TNextGrid grid(nullptr);
  auto* column = new vcl::TNxTextColumn(&grid);
  column->SetSortType(vcl::stCustom);
  grid.Columns().AddColumn(column);
  // The handler returns its three-way answer through result.
  grid.OnCompare = [](vcl::TObject*, vcl::TCell& a, vcl::TCell& b, int& result) {
    result = platform::StrCmpLogical(a.AsString(), b.AsString());
  };
  grid.AddRow(rows);
  for (auto _ : state) {
    state.PauseTiming();
    // Puts the unsorted texts back untimed; otherwise every iteration after the first would sort a
    // column already in order.
    for (int r = 0; r < rows; ++r) grid.Cell(0, r).SetAsString(Text(r, 0));
    state.ResumeTiming();
    grid.SortColumn(0, true);
  }
  state.SetComplexityN(rows);
}
BENCHMARK(BM_GridCustomSort)
    ->RangeMultiplier(2)
    ->Range(2500, 20000)
    ->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMillisecond);

void BM_StableSortBaseline(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  std::vector<std::u16string> texts(rows);
  for (auto _ : state) {
    state.PauseTiming();
    // The same texts as the grid's column 0, again restored before each sort.
    for (int r = 0; r < rows; ++r) texts[r] = Text(r, 0);
    state.ResumeTiming();
    // std::stable_sort needs a strict less-than, so equal texts must yield false.
    std::stable_sort(texts.begin(), texts.end(), [](const std::u16string& a, const std::u16string& b) {
      return platform::StrCmpLogical(a, b) < 0;
    });
  }
  state.SetComplexityN(rows);
}
BENCHMARK(BM_StableSortBaseline)
    ->RangeMultiplier(2)
    ->Range(2500, 20000)
    ->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
