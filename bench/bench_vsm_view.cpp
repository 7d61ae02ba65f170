// The value stream map view at 1,000, 2,000 and 4,000 shapes, processes and inventories in
// turn along one row, each with its activity (read in a row, as a project's read makes them
// before the view opens): opening the map (the load, the binding pass and the first paint's
// timeline) against TFlowItems::LoadFromXml of the same XML, and a crafted map's open (many
// fields on every shape, against the catalog's order) against its load, and one
// repaint's timeline against reading the slots' figures alone (the texts parsed, no
// figures formed), and against the same work done plainly (every figure the timeline
// reads parsed and the texts it shows formed: the bare read of three figures does neither
// the factors and units the figures need nor the texts). The growth per doubling of each is
// the figure. Besides, the paste of
// 250, 500 and 1,000 copied shapes with their activities (the activity text read, the
// diagram pasted, the pasted shapes bound to their activities), read as its growth per
// doubling. And the user's data entry at the same sizes, time and peak heap (counted by
// bench/HeapCounter.h) side by side: building the map as the program does it, its shapes
// added and their activities' data set, against the same shapes into a chart of no view and
// the same data into activities of no view; and one command of the Shape Data pane (a cycle
// time, a VA time and an inventory typed into one shape and committed) against writing the
// diagram XML once, the one copy of the map an undo step needs. Both linear in the map.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/DiagramBench.h"
#include "bench/HeapCounter.h"
#include "bench/ProcessMapView.h"
#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "core/document/DataStorage.h"
#include "core/globaldata/DataStore.h"
#include "core/project/ProjectDocument.h"
#include "core/vsm/VsmDocument.h"
#include "groundwork/NumberUtil.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/viewbase/DiagramDocumentBinding.h"
#include "lv/vsmview/VsmView.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/PeerApi.h"

namespace {

constexpr int kShapeWidth = 1200, kStep = 1500;

// The heap is counted in the rows of memory alone: the open and its load, timed against
// each other, pay nothing for the count (an open makes more blocks than its load).
const bool kHeapCountedInPeaksOnly = (benchheap::CountOnlyInPeaks(), true);

// The data of the i-th shape of a row: processes and inventories in turn.
void SetRowData(CVsmActivity& activity, int i) {
  if (i % 2 == 0) {
    activity.SetCycleTime(u"42");
    activity.SetVACT(u"30");
  } else {
    activity.SetInventory(u"15");
  }
}

TFlowShape* NewRowShape(TFlowChart& chart, int i) {
  const int x = i * kStep;
  return new TFlowShape(&chart, i % 2 == 0 ? ntVsmProcess : ntVsmInventory, TRect{x, 0, x + kShapeWidth, 1000});
}

// The program's own data entry: the shapes added as an insertion adds them, their data set
// outside any command of the user, so recording no undo step.
void BuildRow(TVsmView& view, int count) {
  for (int i = 0; i < count; ++i) {
    TFlowShape* shape = NewRowShape(*view.fcFlow, i);
    view.fcFlow->Items().Add(shape);
    SetRowData(*static_cast<CVsmActivity*>(shape->Data), i);
  }
}

// A project whose map holds `count` bound shapes, its diagram stored, and an open view. The
// map is drawn in the view, then its activities are made again one after another, as
// reading the project makes them before any view opens, and the stored diagram is the one
// the view shows bound to them.
struct TVsmFixture : bench::TOpenDiagramView<TVsmView, CVsmDocument, CreateVsmView> {
  explicit TVsmFixture(int count) {
    BuildRow(*view, count);
    std::string drawn;
    TFlowItems& items = view->fcFlow->Items();
    items.SaveToXml(drawn, /*reset=*/false);
    std::vector<std::pair<int, int>> shapes;  // each shape's tag and kind, in order
    for (int i = 0; i < items.GetCount(); ++i)
      if (auto* shape = dynamic_cast<TFlowShape*>(items.GetItem(i)))
        shapes.emplace_back(shape->Tag, ShapeKindOf(shape));
    // The shapes go with their activities, then the activities are read back in a row.
    items.Clear();
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      auto* activity = new CVsmActivity(&map);
      activity->SetTag(shapes[i].first);
      activity->SetShape(shapes[i].second);
      SetRowData(*activity, static_cast<int>(i));
      map.GetActivities()->Add(activity);
    }
    map.GetData()->SetUTF8(drawn.c_str());
    view->LoadDiagram();
    xml = view->fcFlow->Items().GetCount() > 0 ? [&] {
      std::string bound;
      view->fcFlow->Items().SaveToXml(bound, /*reset=*/false);
      return bound;
    }() : std::string();
    map.GetData()->SetUTF8(xml.c_str());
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
    f.view->LoadDiagram();
    f.FormSlots();
    f.view->UpdateTimeline(f.processes, f.inventories, f.totals);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OpenMap)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

// The XML into a chart of no view, each load on an empty chart as the view's is.
void TimeLoads(benchmark::State& state, const std::string& xml) {
  TFlowChart chart(nullptr);
  for (auto _ : state) {
    state.PauseTiming();
    chart.Items().Clear();
    state.ResumeTiming();
    benchmark::DoNotOptimize(chart.Items().LoadFromXml(xml, /*paste=*/false));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The baseline: the same XML into a chart of no view.
void BM_LoadFromXml(benchmark::State& state) { TimeLoads(state, Fixture(static_cast<int>(state.range(0))).xml); }
BENCHMARK(BM_LoadFromXml)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

// A crafted map: the catalog lists 200 fields more, and each of `count` shapes carries
// every one of them in the reverse of the catalog's order, none of them a value of its
// activity, so that each open prunes nothing, empties every field and writes the chart
// out. The open against the load of the same text: both grow with the map alone.
struct TCraftedFixture : bench::TOpenDiagramView<TVsmView, CVsmDocument, CreateVsmView> {
  static constexpr int kExtraFields = 200;
  explicit TCraftedFixture(int count) {
    CCatalogItem* catalog = map.GetDataStore()->GetCatalogItemByType(u"vsmshapedata");
    for (int field = 0; field < kExtraFields; ++field) {
      const std::u16string name = u"crafted" + groundwork::BaseIntToStr(field, 10);
      catalog->CreateProperty(name.c_str(), name.c_str(), name.c_str(), 0, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u"");
    }
    TFlowChart drawn(nullptr);
    for (int i = 0; i < count; ++i) {
      auto* activity = new CVsmActivity(&map);
      map.GetActivities()->Add(activity);
      TFlowShape* shape = NewRowShape(drawn, i);
      drawn.Items().Add(shape);
      shape->Tag = activity->GetTag();
      for (int field = kExtraFields - 1; field >= 0; --field)
        shape->SetProperty("crafted" + std::to_string(field), "1");
    }
    drawn.Items().SaveToXml(xml, /*reset=*/false);
    map.GetData()->SetUTF8(xml.c_str());
  }
  std::string xml;
};

void BM_OpenCraftedMap(benchmark::State& state) {
  auto& f = bench::FixtureOfSize<TCraftedFixture>(static_cast<int>(state.range(0)));
  TFlowChart& chart = *f.view->fcFlow;
  for (auto _ : state) {
    state.PauseTiming();
    bench::ClearWithoutUnbinding(chart);
    f.map.GetData()->SetUTF8(f.xml.c_str());
    state.ResumeTiming();
    f.view->LoadDiagram();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OpenCraftedMap)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_LoadCraftedMap(benchmark::State& state) {
  TimeLoads(state, bench::FixtureOfSize<TCraftedFixture>(static_cast<int>(state.range(0))).xml);
}
BENCHMARK(BM_LoadCraftedMap)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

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

// The baseline of the same work: every figure the timeline reads parsed (a process's three
// times, its distance and the six factors of its effective cycle, an inventory's distance,
// time and quantity, and each time's unit code), and the texts it shows formed in the
// user's form with their unit words (a process slot's cycle and value-added times, an
// inventory slot's time), each anew as a plain loop would.
void BM_ReadFiguresAndFormTexts(benchmark::State& state) {
  TVsmFixture& f = Fixture(static_cast<int>(state.range(0)));
  f.FormSlots();
  const std::u16string unitWords[] = {u"sec", u"min", u"hr", u"days", u"wk", u"mo"};
  const auto number = [](const char16_t* text) { return groundwork::StrToDouble(text, groundwork::eRawFormat, 0); };
  const auto unit = [](const char16_t* text) { return groundwork::BaseStrToInt(text, 0); };
  const auto text = [&](double value, int code) {
    return groundwork::DoubleToStr(value, groundwork::eUserFormat) + u" " + unitWords[std::clamp(code, 0, 5)];
  };
  for (auto _ : state) {
    double sum = 0;
    for (TProcessSlot& slot : f.processes)
      for (const TFlowShape* shape : slot.shapes) {
        auto* activity = static_cast<const CVsmActivity*>(shape->Data);
        const double cycle = number(activity->GetCycleTime()), va = number(activity->GetVACT());
        sum += cycle + va + number(activity->GetNVACT()) + number(activity->GetDistance()) +
               number(activity->GetFirstPassYield()) + number(activity->GetDefectPercent()) +
               number(activity->GetMachineAvailabilityPercent()) + number(activity->GetOperatorAvailability()) +
               number(activity->GetOperators()) + number(activity->GetUptimePercent()) +
               unit(activity->GetNVACTUnits());
        slot.upperText = text(cycle, unit(activity->GetCycleTimeUnits()));
        slot.lowerText = text(va, unit(activity->GetVACTUnits()));
      }
    for (TInventorySlot& slot : f.inventories)
      for (const TFlowShape* shape : slot.shapes) {
        auto* activity = static_cast<const CVsmActivity*>(shape->Data);
        const double quantity = number(activity->GetInventory());
        sum += quantity + number(activity->GetInventoryTime()) + number(activity->GetDistance());
        slot.text = text(quantity, unit(activity->GetInventoryTimeUnits()));
      }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadFiguresAndFormTexts)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);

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

// The whole map built in a fresh view, time and peak heap over the map's XML.
void BM_BuildMap(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  long long peak = 0;
  std::size_t xml = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto open = std::make_unique<bench::TOpenDiagramView<TVsmView, CVsmDocument, CreateVsmView>>();
    state.ResumeTiming();
    peak = std::max(peak, benchheap::PeakOf([&] { BuildRow(*open->view, count); }));
    state.PauseTiming();
    std::string text;
    open->view->fcFlow->Items().SaveToXml(text, /*reset=*/false);
    xml = text.size();
    state.counters["undo_steps"] = static_cast<double>(open->view->UndoRedo().UndoCount());
    open.reset();
    state.ResumeTiming();
  }
  state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
  state.counters["peak_per_xml"] = static_cast<double>(peak) / static_cast<double>(xml);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildMap)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

// The baseline: the same shapes into a chart of no view, the same data into activities of
// no view.
void BM_BuildBareRow(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  long long peak = 0;
  std::size_t xml = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto chart = std::make_unique<TFlowChart>(nullptr);
    CVsmDocument document;
    state.ResumeTiming();
    peak = std::max(peak, benchheap::PeakOf([&] {
                      for (int i = 0; i < count; ++i) {
                        chart->Items().Add(NewRowShape(*chart, i));
                        auto* activity = new CVsmActivity(&document);
                        document.GetActivities()->Add(activity);
                        SetRowData(*activity, i);
                      }
                    }));
    state.PauseTiming();
    std::string text;
    chart->Items().SaveToXml(text, /*reset=*/false);
    xml = text.size();
    chart.reset();
    state.ResumeTiming();
  }
  state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
  state.counters["peak_per_xml"] = static_cast<double>(peak) / static_cast<double>(xml);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildBareRow)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

// One commit of the Shape Data pane into the first process: three fields, one command.
void BM_TypeShapeData(benchmark::State& state) {
  TVsmFixture& f = Fixture(static_cast<int>(state.range(0)));
  // A map built meanwhile left the main window; this view is the active one again.
  vcl::Application->SetMainForm(f.main.get());
  auto* activity = static_cast<CVsmActivity*>(f.view->fcFlow->Items().GetItem(0)->Data);
  long long peak = 0;
  int typed = 0;
  for (auto _ : state) {
    const std::u16string value = typed++ % 2 ? u"41" : u"43";
    peak = std::max(peak, benchheap::PeakOf([&] {
                      const TUserCommand command;
                      activity->SetProperty(u"cycletime", value.c_str());
                      activity->SetProperty(u"vact", value.c_str());
                      activity->SetProperty(u"inventory", value.c_str());
                    }));
  }
  state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
  state.counters["peak_per_xml"] = static_cast<double>(peak) / static_cast<double>(f.xml.size());
  state.counters["undo_steps"] = static_cast<double>(f.view->UndoRedo().UndoCount());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TypeShapeData)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// The baseline: the diagram XML written once, as one undo step holds it.
void BM_WriteDiagramOnce(benchmark::State& state) {
  TVsmFixture& f = Fixture(static_cast<int>(state.range(0)));
  long long peak = 0;
  for (auto _ : state) {
    peak = std::max(peak, benchheap::PeakOf([&] {
                      auto* copy = new CSimpleUndoRedo(CSimpleUndoRedo::urtSnapshot, "diagram",
                                                       [&] {
                                                         std::string text;
                                                         f.view->fcFlow->Items().SaveToXml(text, /*reset=*/false);
                                                         return text;
                                                       }()
                                                           .c_str());
                      benchmark::DoNotOptimize(copy);
                      delete copy;
                    }));
  }
  state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
  state.counters["peak_per_xml"] = static_cast<double>(peak) / static_cast<double>(f.xml.size());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteDiagramOnce)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace
