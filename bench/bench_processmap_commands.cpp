// The process-map view's command states with 100 selected shapes out of 1,000 and out of
// 4,000: the update must follow the selection, not the map, so the two figures stay within
// 1.3x of each other. The outside baseline reads the style of each selected shape once,
// the least an update of the format states has to do.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "core/document/Style.h"
#include "core/processmap/FlowActivity.h"
#include "core/project/ProjectDocument.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/processmap/FlowView.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/PeerApi.h"

namespace {

constexpr int kSelected = 100;

// A map of `count` bound shapes in an active view, the first 100 of them selected.
struct TSelectionFixture {
  explicit TSelectionFixture(int count) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    vcl::peer::EnsureApplication();
    main = std::make_unique<vcl::TForm>(nullptr);
    main->SetFormStyle(vcl::TFormStyle::fsMDIForm);
    vcl::Application->SetMainForm(main.get());
    main->Show();
    map.SetParent(&project);
    view = static_cast<TFlowView*>(CreateFlowView(main.get(), nullptr, &map));
    view->Show();
    view->Activate();
    const TUndoSuspension quiet(view->UndoRedo());
    for (int i = 0; i < count; ++i) {
      const int x = (i % 100) * 1500, y = (i / 100) * 1000;
      auto* shape = new TFlowShape(view->fcFlow, ntRectangle, TRect{x, y, x + 1200, y + 720});
      view->fcFlow->Items().Add(shape);
      shape->SetText("Step");
      if (i < kSelected) view->fcFlow->Selection().Add(shape);
    }
  }
  ~TSelectionFixture() { vcl::Application->SetMainForm(nullptr); }

  CProjectDocument project;
  CFlowDocument map;
  std::unique_ptr<vcl::TForm> main;
  TFlowView* view = nullptr;  // owned by the main form
};

TSelectionFixture& Fixture(int count) {
  static std::unique_ptr<TSelectionFixture> fixture;
  static int made = 0;
  if (made != count) fixture.reset(), fixture = std::make_unique<TSelectionFixture>(count), made = count;
  return *fixture;
}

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
