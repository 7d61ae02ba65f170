// The process-map view at 2,000 and 4,000 shapes, each with its activity, data graphics
// of the activity and of two X variables: opening the map (LoadDiagram: the load, the
// binding pass and the data texts) against TFlowItems::LoadFromXml of the same XML, the
// outside baseline (the stored map is the one the program writes: its data graphics' texts
// made as the Data Display dialog makes them, so that the open finds nothing to change; a
// map whose graphics were added bare was changed by every open, which is not what a saved
// project holds); an undo snapshot against SaveToXml of the diagram; and the refresh after
// one variable changed against a floor: one read of the "activity" of every X and Y
// variable of the store, which is what finding the variables of one activity costs without
// an index by activity. The floor makes no texts and touches no shape; the refresh makes
// the texts of the one shape that shows the variable.
//
// And a map whose shapes have no activity yet (one from another writer or an older file),
// at 500 to 4,000 shapes, with a formula field on the activities that reads their cycle
// time: the open gives every shape a new activity. Its baseline is the open of the same map
// with its activities stored, which binds every shape to the activity it finds and adds
// none, so the formula field runs only as the load's own changes ask; the baseline does not
// make the activities, which is the part of the open without them that must grow only with
// the shapes. Read the ratio and the growth per doubling (at most 2.2).
//
// And the undo of a move at 1,000 to 4,000 shapes joined by square connectors with
// captions: one shape dragged by a grid step, then undone and redone in turn, each step
// with the paint it asks for, against the same move made again by the drag (its paint
// included, nothing recorded). The step puts back the shape and its connectors alone, so
// it stays within 1.5x of the drag and flat in the map's size. The whole-map snapshot's
// undo, which every move's step was before, is measured beside it.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/ProcessMapView.h"
#include "core/catalog/CatalogItem.h"
#include "core/document/DataStorage.h"
#include "core/document/GlobalDataUpdate.h"
#include "core/formulas/CustomFormulaFieldExecutor.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataStore.h"
#include "core/processmap/CatalogInputOutput.h"
#include "core/processmap/FlowActivity.h"
#include "core/processmap/ProcessVariables.h"
#include "core/project/ProjectDocument.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/processmap/FlowView.h"
#include "lv/viewbase/Datagraphicsutil.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/PeerApi.h"

namespace {

// A project whose map holds `count` bound shapes with two X variables each, its diagram
// stored, and an open, active view of it.
struct TMapFixture : bench::TProcessMapView {
  explicit TMapFixture(int count) {
    CDataDocument* data = project.GetDataDoc();
    // Building the map is no user's step.
    const TUndoSuspension quiet(view->UndoRedo());
    for (int i = 0; i < count; ++i) {
      TFlowShape* shape = AddGridShape(i);
      auto* activity = static_cast<CFlowActivity*>(shape->Data);
      activity->SetCycleTime(u"12");
      for (int v = 0; v < 2; ++v) {
        auto* input = static_cast<CProcessInput*>(data->GetCatalogInput()->CreateNewItem());
        input->SetProperty(u"name", u"Feed");
        input->SetActivityGUID(activity->GetGUID());
        data->GetCatalogInput()->AddItemToCollection(input);
        variable = input;
      }
      shape->DataGraphics().Add(MakeDataGraphic(u"activity", u"cycletime|units", 2));
      shape->DataGraphics().Add(MakeDataGraphic(u"xvariable", u"name|units", 3));
      // As the Data Display dialog leaves them: a graphic that names its variables shows
      // even when empty, and that is stored.
      view->UpdateDataGraphicTexts(shape);
    }
    view->CommitEdits(ECommitEdits::kKeepEditing);
    xml = map.GetData()->GetUTF8();
  }

  CDataItem* variable = nullptr;
  std::string xml;
};

TMapFixture& Fixture(int count) { return bench::FixtureOfSize<TMapFixture>(count); }

void BM_LoadDiagram(benchmark::State& state) {
  TMapFixture& f = Fixture(static_cast<int>(state.range(0)));
  TFlowChart& chart = *f.view->fcFlow;
  for (auto _ : state) {
    // The view opens on an empty chart.
    state.PauseTiming();
    bench::ClearWithoutUnbinding(chart);
    state.ResumeTiming();
    f.view->LoadDiagram();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadDiagram)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

// The baseline: the same XML into a chart of no view.
void BM_LoadFromXml(benchmark::State& state) {
  TMapFixture& f = Fixture(static_cast<int>(state.range(0)));
  TFlowChart chart(nullptr);
  for (auto _ : state) benchmark::DoNotOptimize(chart.Items().LoadFromXml(f.xml, /*paste=*/false));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadFromXml)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_PushUndoSnapshot(benchmark::State& state) {
  TMapFixture& f = Fixture(static_cast<int>(state.range(0)));
  if (vcl::Application->MainForm()->ActiveMDIChild() != f.view) {
    state.SkipWithError("the view is not the active child: no snapshot would be recorded");
    return;
  }
  for (auto _ : state) {
    // A changed diagram each time, so that every snapshot is kept.
    f.view->fcFlow->Items().GetItem(0)->Tag ^= 1;
    f.view->PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  }
}
BENCHMARK(BM_PushUndoSnapshot)->Arg(4000)->Unit(benchmark::kMillisecond);

// The baseline: the diagram's XML alone.
void BM_SaveToXml(benchmark::State& state) {
  TMapFixture& f = Fixture(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::string out;
    f.view->fcFlow->Items().SaveToXml(out, /*reset=*/false);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_SaveToXml)->Arg(4000)->Unit(benchmark::kMillisecond);

// One X variable changes: every shape's texts are made again, the variables indexed once.
void BM_VariableChanged(benchmark::State& state) {
  TMapFixture& f = Fixture(static_cast<int>(state.range(0)));
  int round = 0;
  for (auto _ : state) f.variable->SetProperty(u"units", ++round % 2 ? u"mm" : u"cm");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VariableChanged)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

// The floor: the activity of every variable read once.
void BM_VariableActivitiesRead(benchmark::State& state) {
  TMapFixture& f = Fixture(static_cast<int>(state.range(0)));
  CDataStore* store = f.project.GetDataStore();
  for (auto _ : state)
    for (const char16_t* type : {u"xvariable", u"yvariable"}) {
      // The field's control type once per type, as the refresh reads it.
      const int controlType = CDataItem::ControlTypeOf(store->GetCatalogItemByType(type), u"activity");
      for (CDataItem* item : store->GetDataItemsOfType(type))
        benchmark::DoNotOptimize(item->GetPropertyOfControlType(u"activity", controlType, CDataItem::paoListValue));
    }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VariableActivitiesRead)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

// A map of `count` shapes whose activities a formula field follows: "twice" is twice the
// cycle time of each activity. The stored diagram is kept; the activities can be taken away
// so that the next open finds none.
struct TUnboundMapFixture : bench::TProcessMapView {
  explicit TUnboundMapFixture(int count) {
    CCatalogItem* activities = project.GetDataStore()->GetCatalogItemByType(u"activity");
    activities->CreateProperty(u"twice", u"twice", u"twice", DATAFORMAT_FLOAT, CONTROLTYPE_FORMULA, u"", u"", u"", u"",
                               u"");
    activities->GetProperty(u"twice")->SetPropertyFlag(PF_FORMULA, u"[/activity/cycletime] * 2");
    CCustomFormulaFieldExecutor::Instance().SetDataStore(project.GetDataStore());
    const TUndoSuspension quiet(view->UndoRedo());
    const CGlobalDataUpdate held(&map);
    for (int i = 0; i < count; ++i) static_cast<CFlowActivity*>(AddGridShape(i)->Data)->SetCycleTime(u"12");
    view->CommitEdits(ECommitEdits::kKeepEditing);
  }
  ~TUnboundMapFixture() { CCustomFormulaFieldExecutor::Instance().SetDataStore(nullptr); }
  // The chart emptied as a view opens, and (`withActivities` false) the map's activities
  // gone as in a file that never had them.
  void Reset(bool withActivities) {
    bench::ClearWithoutUnbinding(*view->fcFlow);
    if (withActivities) return;
    const CGlobalDataUpdate held(&map);
    map.GetActivities()->RemoveAll();
  }
};

TUnboundMapFixture& UnboundFixture(int count) { return bench::FixtureOfSize<TUnboundMapFixture>(count); }

void OpenMap(benchmark::State& state, bool withActivities) {
  TUnboundMapFixture& f = UnboundFixture(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    f.Reset(withActivities);
    state.ResumeTiming();
    f.view->LoadDiagram();
  }
  if (f.map.GetActivities()->GetCount() != static_cast<int>(state.range(0))) state.SkipWithError("shapes unbound");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_OpenMapWithoutActivities(benchmark::State& state) { OpenMap(state, /*withActivities=*/false); }
BENCHMARK(BM_OpenMapWithoutActivities)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

// The baseline: the same open with the activities stored.
void BM_OpenMapWithActivities(benchmark::State& state) { OpenMap(state, /*withActivities=*/true); }
BENCHMARK(BM_OpenMapWithActivities)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------------------
// Undo of a move

// A map of `count` shapes joined in a row by square connectors, in an active view, and
// the shape in view that the rows move.
struct TMoveFixture : bench::TProcessMapView {
  explicit TMoveFixture(int count) {
    const TUndoSuspension quiet(view->UndoRedo());
    view->fcFlow->Grid().SetSnap(false);
    bench::FillDiagram(*view->fcFlow, count);
    movedID = view->fcFlow->Nodes().GetItem(2 * bench::kDiagramColumns + 3)->UniqueID();
    vcl::Application->ProcessMessages();
  }
  // Found by its id: a whole-map step reads the map again.
  TFlowItem* Moved() const { return view->fcFlow->Items().GetItem(view->fcFlow->Items().IndexOfWithID(movedID)); }
  // Drags the shape by `dx` as the pointer does, and lets the paint run.
  void Drag(int dx) {
    TFlowChart& chart = *view->fcFlow;
    TFlowItem* moved = Moved();
    chart.Selection().Clear();
    chart.Selection().Add(moved);
    const TRect b = moved->GetBoundsRect();
    TPoint p{(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
    chart.BeginTrack(hfMiddle, p, TFlowChart::TDragMode::kSelection, moved, false);
    p.X += dx;
    chart.DoTrack(p, false, false);
    chart.EndTrack(p, false);
    vcl::Application->ProcessMessages();
  }
  int movedID = 0;
};

constexpr int kMoveStep = 720;

TMoveFixture& MoveFixture(int count) { return bench::FixtureOfSize<TMoveFixture>(count); }

// The newest step undone and redone in turn, each with its paint; the steps taken.
int UndoAndRedoInTurn(benchmark::State& state, TMoveFixture& f) {
  int step = 0;
  for (auto _ : state) {
    if (step++ % 2 == 0)
      f.view->OnEditUndo(nullptr);
    else
      f.view->OnEditRedo(nullptr);
    vcl::Application->ProcessMessages();
  }
  return step;
}

void BM_UndoMoveStep(benchmark::State& state) {
  TMoveFixture& f = MoveFixture(static_cast<int>(state.range(0)));
  const std::size_t steps = f.view->UndoRedo().UndoCount();
  f.Drag(kMoveStep);
  TFlowItem* shape = f.Moved();
  const TRect moved = shape->GetBoundsRect();
  if (f.view->UndoRedo().UndoCount() != steps + 1) {
    state.SkipWithError("the drag recorded no step");
    return;
  }
  const int step = UndoAndRedoInTurn(state, f);
  if (step % 2 == 0) f.view->OnEditUndo(nullptr);  // the last step was a redo
  if (f.Moved() != shape)
    state.SkipWithError("the map was read again");
  else if (shape->GetBoundsRect().Left != moved.Left - kMoveStep)
    state.SkipWithError("the move was not undone");
}
BENCHMARK(BM_UndoMoveStep)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

// The baseline: the same move made again by the drag, back and forth, recording nothing.
void BM_RedoMoveByDrag(benchmark::State& state) {
  TMoveFixture& f = MoveFixture(static_cast<int>(state.range(0)));
  const TUndoSuspension quiet(f.view->UndoRedo());
  int step = 0;
  for (auto _ : state) f.Drag(step++ % 2 == 0 ? kMoveStep : -kMoveStep);
  if (step % 2 == 1) f.Drag(-kMoveStep);
}
BENCHMARK(BM_RedoMoveByDrag)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

// What the step of a move cost while every step was a whole-map snapshot: one undone and
// redone in turn, with its paint.
void BM_UndoWholeMapStep(benchmark::State& state) {
  TMoveFixture& f = MoveFixture(static_cast<int>(state.range(0)));
  f.view->PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  UndoAndRedoInTurn(state, f);
}
BENCHMARK(BM_UndoWholeMapStep)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
