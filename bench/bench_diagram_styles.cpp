// A style applied to every item of a process map of 500 and 1,000 selected shapes through
// the diagram view's ApplyStyleToAll: each item gets its own style, and every apply checks
// every item for styles no longer used. The figure is the growth per doubling (at most
// 4.5); the shapes, their text and the view are the program's own.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/ProcessMapView.h"
#include "core/document/Style.h"
#include "lv/diagram/FlowChart.h"

namespace {

struct TStyleFixture : bench::TProcessMapView {
  explicit TStyleFixture(int count) {
    const TUndoSuspension quiet(view->UndoRedo());
    for (int i = 0; i < count; ++i) AddGridShape(i);
    view->fcFlow->SelectAll(TFlowChart::TSelectScope::kEveryItem);
  }
};

void BM_ApplyStyleToAll(benchmark::State& state) {
  TStyleFixture& f = bench::FixtureOfSize<TStyleFixture>(static_cast<int>(state.range(0)));
  // Bold and not bold in turn, so that every run changes every item.
  CStyle bold, plain;
  bold.SetBold(true);
  plain.SetBold(false);
  bool on = false;
  for (auto _ : state) {
    on = !on;
    f.view->ApplyStyleToAll(on ? &bold : &plain);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ApplyStyleToAll)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
