// The HTML page of a process data grid of n rows (n = 1,000, 2,000, 4,000): the Lean Data
// grid of n activities with their values, as copying, the exports, the pictures and the
// printed pages make it (aim: growth per doubling at most 2.2x), against a baseline that
// writes the same cells into a table with plain appends of their escaped texts.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/DiagramBench.h"
#include "core/globaldata/DataDocument.h"
#include "core/processmap/FlowActivity.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/HtmlUtil.h"
#include "groundwork/NumberUtil.h"
#include "lv/processdataview/ProcessGridHtml.h"
#include "lv/processdataview/ProcessView.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/PeerApi.h"

namespace {

struct TProcessProject {
  explicit TProcessProject(int count) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    vcl::peer::EnsureApplication();
    auto* map = new CFlowDocument();
    map->SetName(u"Line");
    project.GetDocs()->Add(map);
    for (int i = 0; i < count; ++i) {
      auto* activity = new CFlowActivity(map);
      map->GetActivities()->Add(activity);
      activity->SetProperty(u"name", (u"Step " + groundwork::BaseIntToStr(i, 10)).c_str());
      activity->SetProperty(u"cycletime", groundwork::BaseIntToStr(10 + i % 50, 10).c_str());
      activity->SetProperty(u"vapct", u"0.6");
      activity->SetProperty(u"bvapct", u"0.3");
      activity->SetProperty(u"nvapct", u"0.1");
      activity->SetProperty(u"cost", groundwork::BaseIntToStr(100 + i % 7, 10).c_str());
    }
    view.reset(vcl::New<TProcessView>(nullptr, nullptr, static_cast<CDocument*>(project.GetDataDoc())));
    view->InitView();
    view->SetActiveTab(ptLean);
  }
  // The baseline: every shown cell's escaped text in a table row, appended.
  size_t PlainTable() const {
    vcl::TNextGrid* grid = view->gvLean;
    std::u16string html = u"<table>";
    for (int row = 0; row < grid->RowCount(); ++row) {
      html += u"<tr>";
      for (int column = 1; column < grid->Columns().Count(); ++column)
        if (grid->Columns()[column]->Visible())
          html += u"<td>" +
                  groundwork::HtmlEscape(grid->Cells(column, row).c_str(), /*spaces=*/true, /*lineBreaks=*/true,
                                         /*dashes=*/true) +
                  u"</td>";
      html += u"</tr>";
    }
    return (html + u"</table>").size();
  }

  CProjectDocument project;
  std::unique_ptr<TProcessView> view;
};

TProcessProject& Project(int count) { return bench::FixtureOfSize<TProcessProject>(count); }

void BM_ProcessGridPage(benchmark::State& state) {
  TProcessProject& p = Project(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(CProcessGridHtml(*p.view).WriteGridHtml(false, u"Table", -1, true, p.view->gvLean).size());
}
BENCHMARK(BM_ProcessGridPage)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_PlainTableBaseline(benchmark::State& state) {
  TProcessProject& p = Project(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(p.PlainTable());
}
BENCHMARK(BM_PlainTableBaseline)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
