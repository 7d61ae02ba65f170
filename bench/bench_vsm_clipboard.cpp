// Copy and paste of 250, 500 and 1,000 value stream shapes with their activities in the
// program's view: the activity text written, and read back with the diagram paste binding
// every pasted shape, against the outside baseline of core's XML storage writing and
// reading the same activities plus the diagram XML's save and load of the same shapes.
// The figure is the growth of the paste per doubling (aim: at most 2.3x), and its ratio to
// the baseline. The undo snapshot is left out of both (recording is suspended).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/DiagramBench.h"
#include "bench/ProcessMapView.h"
#include "core/model/RuntimeManager.h"
#include "core/model/XmlStorage2.h"
#include "core/project/ProjectDocument.h"
#include "core/vsm/VsmActivity.h"
#include "core/vsm/VsmDocument.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/vsmview/VsmView.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/PeerApi.h"

namespace {

constexpr int kShapeWidth = 1200, kStep = 1500;

// A map of `count` process shapes with their activities in an open view, on an in-memory
// clipboard.
struct TClipboardFixture : bench::TOpenDiagramView<TVsmView, CVsmDocument, CreateVsmView> {
  explicit TClipboardFixture(int count) {
    bench::UseMemoryClipboard();
    for (int i = 0; i < count; ++i) {
      const int x = (i % 40) * kStep, y = (i / 40) * kStep;
      auto* shape = new TFlowShape(view->fcFlow, ntVsmProcess, TRect{x, y, x + kShapeWidth, y + 1000});
      view->fcFlow->Items().Add(shape);
      // The addition resumes recording when it ends: the data is no step either.
      const TUndoSuspension quiet(view->UndoRedo());
      auto* activity = static_cast<CVsmActivity*>(shape->Data);
      activity->SetCycleTime(u"42");
      activity->SetVACT(u"30");
      activities.push_back(activity);
    }
  }
  // Takes the pasted shapes, and with them their activities, out again.
  void RemovePasted(int items) {
    TFlowItems& all = view->fcFlow->Items();
    while (all.GetCount() > items) all.Remove(all.GetItem(all.GetCount() - 1), /*free=*/true);
  }

  std::vector<CVsmActivity*> activities;
};

TClipboardFixture& Fixture(int count) { return bench::FixtureOfSize<TClipboardFixture>(count); }

void BM_VsmCopyPaste(benchmark::State& state) {
  TClipboardFixture& f = Fixture(static_cast<int>(state.range(0)));
  const int items = f.view->fcFlow->Items().GetCount();
  const TUndoSuspension quiet(f.view->UndoRedo());
  f.view->fcFlow->Selection().Clear();
  for (auto _ : state) {
    f.view->OnEditCopy(nullptr);
    f.view->PasteActivities();
    state.PauseTiming();
    if (f.view->fcFlow->Items().GetCount() != 2 * items) state.SkipWithError("the paste bound no shapes");
    f.view->fcFlow->Selection().Clear();
    f.RemovePasted(items);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VsmCopyPaste)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

// The baseline: the same activities through the XML storage, each read into a new object,
// and the same shapes through the diagram XML.
void BM_StorageAndDiagramXml(benchmark::State& state) {
  TClipboardFixture& f = Fixture(static_cast<int>(state.range(0)));
  TFlowChart loaded(nullptr);
  CRuntimeManager& manager = CRuntimeManager::Instance();
  for (auto _ : state) {
    CXmlStorage2 written;
    written.NewDoc();
    manager.IsFragment(/*fragment=*/true, kPersistFlagKeepMarkedMembers);
    for (CVsmActivity* activity : f.activities) activity->Save(&written);
    const std::string text = written.SaveToText();
    CXmlStorage2 read;
    read.LoadFromText(text.c_str());
    while (read.NextToken() == 2) {
      bool reference = false;
      std::unique_ptr<CPersistBase> made(manager.Create(&read, reference));
      auto* activity = dynamic_cast<CVsmActivity*>(made.get());
      if (!activity) break;
      activity->Load(&read);
    }
    manager.ClearRunningObjects();
    manager.IsFragment(/*fragment=*/false, kPersistFlagKeepMarkedMembers);
    std::string diagram;
    f.view->fcFlow->Items().SaveToXml(diagram, false);
    benchmark::DoNotOptimize(loaded.Items().LoadFromXml(diagram, false));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StorageAndDiagramXml)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
