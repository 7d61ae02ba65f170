// The down arrow on one selected shape of a process map of 1,000, as the view takes it:
// the move and its undo step, in a map of plain shapes and in one with swim lanes, groups
// and square and straight connectors. The floor is the same nudge with the history
// suspended, the move alone. The figures are the ratio of the two and the heap each nudge
// leaves held (held_per_nudge, mallinfo2 in use, mapped blocks included), which should be
// the moved shape's geometry (and the lanes' it changes), not a map.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstddef>
#include <vector>

#include "bench/ProcessMapView.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLanes.h"
#include "lv/diagram/FlowLink.h"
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

// The same map in ten departments and four phases, every shape joined to the one before
// by a connector (square and straight by turns) and every tenth pair grouped; the shape
// selected is one of the connected, ungrouped ones.
struct TLanesFixture : bench::TProcessMapView {
  explicit TLanesFixture(int count) {
    const TUndoSuspension quiet(view->UndoRedo());
    TFlowChart& chart = *view->fcFlow;
    for (int i = 0; i < 10; ++i) {
      auto* department = new TFlowDepartment(&chart);
      chart.Items().Add(department);
      department->SetTop(i * 1000);
      department->SetHeight(1000);
    }
    for (int i = 0; i < 4; ++i) {
      auto* phase = new TFlowPhase(&chart);
      chart.Items().Add(phase);
      phase->SetLeft(1440 + i * 37500);
      phase->SetWidth(37500);
    }
    std::vector<TFlowShape*> shapes;
    for (int i = 0; i < count; ++i) {
      shapes.push_back(AddGridShape(i));
      if (i > 0)
        chart.Items().Add(
            new TFlowLink(&chart, i % 2 ? ltLine : ltOrthogonal, shapes[i - 1], hfRight, shapes[i], hfLeft, true));
    }
    for (int i = 0; i + 1 < count; i += 20) {
      chart.Selection().Clear();
      chart.Selection().Add(shapes[i]);
      chart.Selection().Add(shapes[i + 1]);
      chart.GroupSelection();
    }
    chart.SetSelected(shapes[count / 2 + 5]);
  }
};

std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// Down and up by turns, so that the shape stays in place however long the run.
template <class Fixture>
void Nudges(benchmark::State& state, bool recorded) {
  Fixture& f = bench::FixtureOfSize<Fixture>(static_cast<int>(state.range(0)));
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

void BM_NudgeWithItsUndoStep(benchmark::State& state) { Nudges<TNudgeFixture>(state, true); }
BENCHMARK(BM_NudgeWithItsUndoStep)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(100);

// The floor: the move alone.
void BM_NudgeMoveAlone(benchmark::State& state) { Nudges<TNudgeFixture>(state, false); }
BENCHMARK(BM_NudgeMoveAlone)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_NudgeInLanesWithItsUndoStep(benchmark::State& state) { Nudges<TLanesFixture>(state, true); }
BENCHMARK(BM_NudgeInLanesWithItsUndoStep)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(100);

// Its floor: the same move alone.
void BM_NudgeInLanesMoveAlone(benchmark::State& state) { Nudges<TLanesFixture>(state, false); }
BENCHMARK(BM_NudgeInLanesMoveAlone)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
