// The process-map view's command states with 100 selected shapes out of 1,000 and out of
// 4,000: the update must follow the selection, not the map, so the two figures stay within
// 1.3x of each other. The outside baseline reads the style of each selected shape once,
// the least an update of the format states has to do.
#include <benchmark/benchmark.h>

#include "bench/ProcessMapView.h"
#include "core/document/Style.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"

namespace {

constexpr int kSelected = 100;

// A map of `count` bound shapes in an active view, the first 100 of them selected.
struct TSelectionFixture : bench::TProcessMapView {
  explicit TSelectionFixture(int count) {
    const TUndoSuspension quiet(view->UndoRedo());
    for (int i = 0; i < count; ++i) {
      TFlowShape* shape = AddGridShape(i);
      if (i < kSelected) view->fcFlow->Selection().Add(shape);
    }
  }
};

TSelectionFixture& Fixture(int count) { return bench::FixtureOfSize<TSelectionFixture>(count); }

void BM_OnUpdateCommands(benchmark::State& state) {
  TSelectionFixture& f = Fixture(static_cast<int>(state.range(0)));
  for (auto _ : state) f.view->OnUpdateCommands();
  state.SetItemsProcessed(state.iterations() * kSelected);
}
BENCHMARK(BM_OnUpdateCommands)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// The baseline: one style read per selected shape.
void BM_ReadSelectedStyles(benchmark::State& state) {
  TSelectionFixture& f = Fixture(static_cast<int>(state.range(0)));
  TFlowItems& selection = f.view->fcFlow->Selection();
  for (auto _ : state) {
    for (int i = 0; i < selection.GetCount(); ++i) {
      CStyle style;
      f.view->ReadStyle(selection.GetItem(i), &style);
      benchmark::DoNotOptimize(style.GetBold());
    }
  }
  state.SetItemsProcessed(state.iterations() * kSelected);
}
BENCHMARK(BM_ReadSelectedStyles)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace
