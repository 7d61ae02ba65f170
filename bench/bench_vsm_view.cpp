// The value stream map view at 1,000, 2,000 and 4,000 shapes, processes and inventories in
// turn along one row, each with its activity: opening the map (the load, the binding pass
// and the first paint's timeline) against TFlowItems::LoadFromXml of the same XML, and one
// repaint's timeline against reading the slots' figures alone (the texts parsed, no
// figures formed). The growth per doubling of each is the figure. Besides, the paste of
// 250, 500 and 1,000 copied shapes with their activities (the activity text read, the
// diagram pasted, the pasted shapes bound to their activities), read as its growth per
// doubling.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/DiagramBench.h"
#include "bench/ProcessMapView.h"
#include "core/document/DataStorage.h"
#include "core/project/ProjectDocument.h"
#include "core/vsm/VsmDocument.h"
#include "groundwork/NumberUtil.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/vsmview/VsmView.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/PeerApi.h"

namespace {

constexpr int kShapeWidth = 1200, kStep = 1500;

// A project whose map holds `count` bound shapes, its diagram stored, and an open view.
struct TVsmFixture : bench::TOpenDiagramView<TVsmView, CVsmDocument, CreateVsmView> {
  explicit TVsmFixture(int count) {
    const TUndoSuspension quiet(view->UndoRedo());
    for (int i = 0; i < count; ++i) {
      const bool process = i % 2 == 0;
      const int x = i * kStep;
      auto* shape =
          new TFlowShape(view->fcFlow, process ? ntVsmProcess : ntVsmInventory, TRect{x, 0, x + kShapeWidth, 1000});
      view->fcFlow->Items().Add(shape);
      auto* activity = static_cast<CVsmActivity*>(shape->Data);
      if (process) {
        activity->SetCycleTime(u"42");
        activity->SetVACT(u"30");
      } else {
        activity->SetInventory(u"15");
      }
    }
    view->CommitEdits(ECommitEdits::kKeepEditing);
    xml = map.GetData()->GetUTF8();
  }
  // The slots the chart forms from this row: one per shape, in order.
  void FormSlots() {
    processes.clear();
    inventories.clear();
    TFlowItems& items = view->fcFlow->Items();
    for (int i = 0; i < items.GetCount(); ++i) {
      auto* shape = static_cast<TFlowShape*>(items.GetItem(i));
      if (shape->Type() == ntVsmProcess) {
        TProcessSlot& slot = processes.emplace_back();
        slot.left = shape->GetLeft();
        slot.right = shape->GetLeft() + shape->GetWidth();
        slot.shapes.push_back(shape);
      } else {
        TInventorySlot& slot = inventories.emplace_back();
        slot.processIndex = static_cast<int>(processes.size());
        slot.shapes.push_back(shape);
      }
    }
    inventories.back().processIndex = -1;
  }

  std::string xml;
  std::vector<TProcessSlot> processes;
  std::vector<TInventorySlot> inventories;
  TSummaryBox totals;
};

TVsmFixture& Fixture(int count) { return bench::FixtureOfSize<TVsmFixture>(count); }

void BM_OpenMap(benchmark::State& state) {
  TVsmFixture& f = Fixture(static_cast<int>(state.range(0)));
  TFlowChart& chart = *f.view->fcFlow;
  for (auto _ : state) {
    // The view opens on an empty chart.
    state.PauseTiming();
    bench::ClearWithoutUnbinding(chart);
    state.ResumeTiming();
    f.view->LoadDiagramFromDocument();
    f.FormSlots();
    f.view->UpdateTimeline(f.processes, f.inventories, f.totals);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OpenMap)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

// The baseline: the same XML into a chart of no view.
void BM_LoadFromXml(benchmark::State& state) {
  TVsmFixture& f = Fixture(static_cast<int>(state.range(0)));
  TFlowChart chart(nullptr);
  for (auto _ : state) {
    // Each load starts on an empty chart, as the view's does.
    state.PauseTiming();
    chart.Items().Clear();
    state.ResumeTiming();
    benchmark::DoNotOptimize(chart.Items().LoadFromXml(f.xml, /*paste=*/false));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadFromXml)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

// One repaint's figures, on fresh slots as every paint forms them.
void BM_UpdateTimeline(benchmark::State& state) {
  TVsmFixture& f = Fixture(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    f.FormSlots();
    state.ResumeTiming();
    f.view->UpdateTimeline(f.processes, f.inventories, f.totals);
    benchmark::DoNotOptimize(f.totals);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdateTimeline)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// The baseline: every slot's figures read and parsed, nothing formed or written.
void BM_ReadFigures(benchmark::State& state) {
  TVsmFixture& f = Fixture(static_cast<int>(state.range(0)));
  f.FormSlots();
  for (auto _ : state) {
    double sum = 0;
    for (const TProcessSlot& slot : f.processes)
      for (const TFlowShape* shape : slot.shapes) {
        auto* activity = static_cast<const CVsmActivity*>(shape->Data);
        sum += groundwork::StrToDouble(activity->GetCycleTime(), groundwork::eRawFormat, 0) +
               groundwork::StrToDouble(activity->GetVACT(), groundwork::eRawFormat, 0);
      }
    for (const TInventorySlot& slot : f.inventories)
      for (const TFlowShape* shape : slot.shapes)
        sum += groundwork::StrToDouble(static_cast<const CVsmActivity*>(shape->Data)->GetInventory(),
                                       groundwork::eRawFormat, 0);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadFigures)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// The whole map copied once, then pasted beside itself; the pasted shapes and activities
// go again between runs.
void BM_PasteShapesWithActivities(benchmark::State& state) {
  bench::UseMemoryClipboard();
  TVsmFixture& f = Fixture(static_cast<int>(state.range(0)));
  TFlowItems& items = f.view->fcFlow->Items();
  const int shapes = items.GetCount();
  CVsmActivities* activities = f.map.GetActivities();
  const int bound = activities->GetCount();
  f.view->fcFlow->Selection().Clear();
  f.view->OnEditCopy(nullptr);
  for (auto _ : state) {
    f.view->OnEditPaste(nullptr);
    state.PauseTiming();
    if (items.GetCount() != 2 * shapes) state.SkipWithError("the paste did not add every shape");
    const TUndoSuspension quiet(f.view->UndoRedo());
    f.view->fcFlow->Selection().Clear();
    while (items.GetCount() > shapes) items.Remove(items.GetItem(items.GetCount() - 1), /*free=*/true);
    while (activities->GetCount() > bound) activities->Remove(activities->GetAt(activities->GetCount() - 1));
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PasteShapesWithActivities)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
