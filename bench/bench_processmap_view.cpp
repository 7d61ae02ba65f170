// The process-map view at 2,000 and 4,000 shapes, each with its activity, data graphics
// of the activity and of two X variables: opening the map (LoadDiagram: the load, the
// binding pass and the data texts) against TFlowItems::LoadFromXml of the same XML, the
// outside baseline (the stored map is the one the program writes: its data graphics' texts
// made as the Data Display dialog makes them, so that the open finds nothing to change; a
// map whose graphics were added bare was changed by every open, which is not what a saved
// project holds). The open is timed on the user's path: the project built here is saved,
// read back into a fresh project as the program opens its file, and the view opens the map
// read; the rows "MadeInSession" open the map as it was built, its objects laid out on the
// heap in the order of building, which is not how a read lays them out. And an undo
// snapshot against SaveToXml of the diagram; and the refresh after one variable changed
// against a floor: one read of the "activity" of every X and Y variable of the store, which
// is what finding the variables of one activity costs without an index by activity. The
// floor makes no texts and touches no shape; the refresh makes the texts of the one shape
// that shows the variable.
//
// And a map whose shapes have no activity yet (one from another writer or an older file),
// at 500 to 4,000 shapes, with a formula field on the activities that reads their cycle
// time: the open gives every shape a new activity. Its baseline is the open of the same map
// with its activities stored, which binds every shape to the activity it finds and adds
// none, so the formula field runs only as the load's own changes ask; the baseline does not
// make the activities, which is the part of the open without them that must grow only with
// the shapes. Both are timed on the user's path and on the map made in the session, as
// above. Read the ratio and the growth per doubling (at most 2.2).
//
// And the undo of a move at 1,000 to 4,000 shapes joined by square connectors with
// captions: one shape dragged by a grid step, then undone and redone in turn, each step
// with the paint it asks for, against the same move made again by the drag (its paint
// included, nothing recorded). The step puts back the shape and its connectors alone, so
// it stays within 1.5x of the drag and flat in the map's size. The whole-map snapshot's
// undo, which every move's step was before, is measured beside it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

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

// What an open of a map must show: its activities, its X variables, and every shape bound
// with the texts of its data graphics.
struct TMapFacts {
  int activities = 0;
  std::size_t variables = 0;
  int unbound = 0;
  std::vector<std::u16string> texts;  // each graphic's label and value, shape by shape
  friend bool operator==(const TMapFacts&, const TMapFacts&) = default;
};

TMapFacts FactsOf(TFlowView& view, CFlowDocument& map) {
  TMapFacts facts;
  facts.activities = map.GetActivities()->GetCount();
  facts.variables = map.GetDataStore()->GetDataItemsOfType(u"xvariable").size();
  TFlowItems& nodes = view.fcFlow->Nodes();
  for (int i = 0; i < nodes.GetCount(); ++i) {
    auto* shape = static_cast<TFlowShape*>(nodes.GetItem(i));
    if (!map.GetActivities()->Contains(static_cast<CFlowActivity*>(static_cast<void*>(shape->Data)))) ++facts.unbound;
    for (int g = 0; g < shape->DataGraphics().Count(); ++g) {
      const TFlowDataGraphic& graphic = shape->DataGraphics().Item(g);
      facts.texts.push_back(graphic.LabelText + u'\n' + graphic.ValueText);
    }
  }
  return facts;
}

// The same map as TMapFixture's, saved with its project and opened as the user opens the
// project's file: the objects are read into a fresh project, then the view opens the map.
// `expected` is what the map made in the session showed.
struct TLoadedMapFixture : bench::TLoadedProcessMapView {
  explicit TLoadedMapFixture(int count) : TLoadedMapFixture(SavedMap(count)) {}
  TMapFacts expected;

 private:
  struct TSaved {
    std::string contents;
    TMapFacts facts;
  };
  explicit TLoadedMapFixture(TSaved saved)
      : bench::TLoadedProcessMapView(saved.contents), expected(std::move(saved.facts)) {}
  static TSaved SavedMap(int count) {
    const auto made = std::make_unique<TMapFixture>(count);
    return {bench::SavedProjectWithTool(made->project, made->map), FactsOf(*made->view, made->map)};
  }
};

TLoadedMapFixture& LoadedFixture(int count) { return bench::FixtureOfSize<TLoadedMapFixture>(count); }

// The view's open of the loaded map, from an empty chart, as often as the state runs.
void LoadDiagramInTurn(benchmark::State& state, TFlowView& view) {
  for (auto _ : state) {
    // The view opens on an empty chart.
    state.PauseTiming();
    bench::ClearWithoutUnbinding(*view.fcFlow);
    state.ResumeTiming();
    view.LoadDiagram();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The user's path: the map's project read from its file, then the view's open.
void BM_LoadDiagram(benchmark::State& state) {
  TLoadedMapFixture& f = LoadedFixture(static_cast<int>(state.range(0)));
  if (!f.view) {
    state.SkipWithError("the saved project held no map");
    return;
  }
  f.BringToFront();
  LoadDiagramInTurn(state, *f.view);
  if (FactsOf(*f.view, *f.map) != f.expected) state.SkipWithError("the loaded map shows other than the map made");
}
BENCHMARK(BM_LoadDiagram)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

// The same open of the map as it was made in this session, its objects laid out as they
// were made.
void BM_LoadDiagramOfMapMadeInSession(benchmark::State& state) {
  TMapFixture& f = Fixture(static_cast<int>(state.range(0)));
  f.BringToFront();
  LoadDiagramInTurn(state, *f.view);
}
BENCHMARK(BM_LoadDiagramOfMapMadeInSession)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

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
};

TUnboundMapFixture& UnboundFixture(int count) { return bench::FixtureOfSize<TUnboundMapFixture>(count); }

// TUnboundMapFixture's map saved with its project and read back as the user opens the file.
struct TLoadedUnboundMapFixture : bench::TLoadedProcessMapView {
  explicit TLoadedUnboundMapFixture(int count) : bench::TLoadedProcessMapView(SavedMap(count)) {}
  static std::string SavedMap(int count) {
    const auto made = std::make_unique<TUnboundMapFixture>(count);
    return bench::SavedProjectWithTool(made->project, made->map);
  }
};

TLoadedUnboundMapFixture& LoadedUnboundFixture(int count) {
  return bench::FixtureOfSize<TLoadedUnboundMapFixture>(count);
}

// The chart emptied as a view opens, and (`withActivities` false) the map's activities
// gone as in a file that never had them.
void ResetMap(TFlowView& view, CFlowDocument& map, bool withActivities) {
  bench::ClearWithoutUnbinding(*view.fcFlow);
  if (withActivities) return;
  const CGlobalDataUpdate held(&map);
  map.GetActivities()->RemoveAll();
}

// The open of the map in `view`, every shape bound to an activity of its own at the end,
// the formula field of the activities read in `map`'s project.
void OpenMapInTurn(benchmark::State& state, TFlowView& view, CFlowDocument& map, bool withActivities) {
  CCustomFormulaFieldExecutor::Instance().SetDataStore(map.GetDataStore());
  for (auto _ : state) {
    state.PauseTiming();
    ResetMap(view, map, withActivities);
    state.ResumeTiming();
    view.LoadDiagram();
  }
  const TMapFacts facts = FactsOf(view, map);
  if (facts.activities != static_cast<int>(state.range(0)) || facts.unbound != 0) state.SkipWithError("shapes unbound");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The user's path: the project read from its file, then the view's open.
void OpenLoadedMap(benchmark::State& state, bool withActivities) {
  TLoadedUnboundMapFixture& f = LoadedUnboundFixture(static_cast<int>(state.range(0)));
  if (!f.view) {
    state.SkipWithError("the saved project held no map");
    return;
  }
  f.BringToFront();
  OpenMapInTurn(state, *f.view, *f.map, withActivities);
}

void OpenMapMadeInSession(benchmark::State& state, bool withActivities) {
  TUnboundMapFixture& f = UnboundFixture(static_cast<int>(state.range(0)));
  f.BringToFront();
  OpenMapInTurn(state, *f.view, f.map, withActivities);
}

// The maps of the opens: 500 to 4,000 shapes.
void OpenMapSizes(benchmark::internal::Benchmark* rows) {
  for (int shapes : {500, 1000, 2000, 4000}) rows->Arg(shapes);
  rows->Unit(benchmark::kMillisecond);
}

void BM_OpenMapWithoutActivities(benchmark::State& state) { OpenLoadedMap(state, /*withActivities=*/false); }
BENCHMARK(BM_OpenMapWithoutActivities)->Apply(OpenMapSizes);

// The baseline: the same open with the activities stored.
void BM_OpenMapWithActivities(benchmark::State& state) { OpenLoadedMap(state, /*withActivities=*/true); }
BENCHMARK(BM_OpenMapWithActivities)->Apply(OpenMapSizes);

void BM_OpenMapWithoutActivitiesMadeInSession(benchmark::State& state) {
  OpenMapMadeInSession(state, /*withActivities=*/false);
}
BENCHMARK(BM_OpenMapWithoutActivitiesMadeInSession)->Apply(OpenMapSizes);

void BM_OpenMapWithActivitiesMadeInSession(benchmark::State& state) {
  OpenMapMadeInSession(state, /*withActivities=*/true);
}
BENCHMARK(BM_OpenMapWithActivitiesMadeInSession)->Apply(OpenMapSizes);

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
