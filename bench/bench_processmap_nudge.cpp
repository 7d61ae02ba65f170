// The down arrow on one selected shape of a process map of 1,000, as the view takes it:
// the move and its undo step. The floor is the same nudge with the history suspended, the
// move alone. The figures are the ratio of the two and the heap each nudge leaves held
// (held_per_nudge, mallinfo2 in use, mapped blocks included), which should be the moved
// shape's geometry, not a map.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstddef>

#include "bench/ProcessMapView.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "platform/vcl/Forms.h"

namespace {

// A map of `count` bound shapes in an active view, the first one selected.
struct TNudgeFixture : bench::TProcessMapView {
  explicit TNudgeFixture(int count) {
    const TUndoSuspension quiet(view->UndoRedo());
    TFlowShape* first = nullptr;
    for (int i = 0; i < count; ++i) {
      TFlowShape* shape = AddGridShape(i);
      if (!first) first = shape;
    }
    view->fcFlow->SetSelected(first);
  }
};

std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// Down and up by turns, so that the shape stays in place however long the run.
void Nudges(benchmark::State& state, bool recorded) {
  TNudgeFixture& f = bench::FixtureOfSize<TNudgeFixture>(static_cast<int>(state.range(0)));
  TFlowChart& chart = *f.view->fcFlow;
  const std::size_t before = HeapInUse();
  bool down = true;
  for (auto _ : state) {
    if (recorded) {
      vcl::input::KeyDown(chart, down ? vcl::VK_DOWN : vcl::VK_UP, 0);
    } else {
      const TUndoSuspension quiet(f.view->UndoRedo());
      vcl::input::KeyDown(chart, down ? vcl::VK_DOWN : vcl::VK_UP, 0);
    }
    down = !down;
  }
  const std::size_t after = HeapInUse();
  state.counters["held_per_nudge"] =
      static_cast<double>(after > before ? after - before : 0) / static_cast<double>(state.iterations());
}

void BM_NudgeWithItsUndoStep(benchmark::State& state) { Nudges(state, true); }
BENCHMARK(BM_NudgeWithItsUndoStep)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(100);

// The floor: the move alone.
void BM_NudgeMoveAlone(benchmark::State& state) { Nudges(state, false); }
BENCHMARK(BM_NudgeMoveAlone)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
