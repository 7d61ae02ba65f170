// Working on the diagram, with the diagram of bench/DiagramBench.h on a shown form:
// - one drag step moving 50 selected shapes (DoTrack with its synchronous repaint) at
//   zoom 100, on 2,000 to 8,000 shapes, against a plain QPainter walk redrawing the shapes
//   and connectors the window shows;
// - the release of a drag of 5 shapes (EndTrack with the repaint it asks for) on 2,000 to
//   8,000 shapes joined by square connectors, against the same redraw;
// - copying 2,000 shapes with their connectors (diagram XML, metafile, enhanced metafile
//   and bitmap on the clipboard) and pasting them, against SaveToXml and a pasting
//   LoadFromXml of the same items;
// - the release of a rubber band over 10,000 and 20,000 shapes, which selects them all.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QStaticText>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/DiagramBench.h"
#include "bench/DiagramPainterScene.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/PeerApi.h"

namespace {

constexpr int kWidth = 1600, kHeight = 1000;

// A chart on a shown form, so that its repaint paints at once.
struct TChartOnForm {
  TChartOnForm() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    vcl::peer::EnsureApplication();
    form = vcl::New<vcl::TForm>(vcl::Application);
    form->SetBounds(0, 0, kWidth + 20, kHeight + 40);
    form->Show();
    chart = std::make_unique<TFlowChart>(nullptr);
    chart->SetParent(form);
    chart->SetBounds(0, 0, kWidth, kHeight);
    chart->Grid().SetSnap(false);
    // The window is exposed once the show is handled.
    vcl::Application->ProcessMessages();
  }
  vcl::TForm* form = nullptr;  // owned by the application
  std::unique_ptr<TFlowChart> chart;
};

TFlowChart& Chart() {
  static TChartOnForm made;
  return *made.chart;
}

// ---------------------------------------------------------------------------------------
// Drag step

// Selects 50 shapes of the middle rows, in the window's view at zoom 100.
TFlowNode* SelectFifty(TFlowChart& chart) {
  chart.SetZoom(100);
  chart.SetScrollX(0);
  chart.SetScrollY(0);
  chart.Selection().Clear();
  for (int i = 0; i < 50; ++i) chart.Selection().Add(chart.Nodes().GetItem((i / 5) * bench::kDiagramColumns + i % 5));
  return static_cast<TFlowNode*>(chart.Selection().GetItem(0));
}

void BM_DragStep(benchmark::State& state) {
  TFlowChart& chart = Chart();
  bench::FillDiagram(chart, static_cast<int>(state.range(0)));
  TFlowNode* grabbed = SelectFifty(chart);
  int paints = 0;
  chart.OnAdvancedCustomDraw = [&](TFlowChart*, vcl::TCustomDrawStage stage) { paints += stage == vcl::cdPrePaint; };
  const TRect b = grabbed->GetBoundsRect();
  TPoint p{(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
  chart.BeginTrack(hfMiddle, p, TFlowChart::TDragMode::kSelection, grabbed, false);
  int step = 0;
  for (auto _ : state) {
    // Back and forth by three pixels, so the diagram stays where it was.
    p.X += (step++ % 2 == 0) ? 45 : -45;
    chart.DoTrack(p, false, false);
  }
  chart.EndTrack(p, false);
  chart.OnAdvancedCustomDraw = nullptr;
  state.counters["paints_per_step"] = benchmark::Counter(paints, benchmark::Counter::kAvgIterations);
}

// Five shapes of a middle row, each joined to its neighbours, moved down by a fifth of an
// inch and back again by turns: each release routes what the move can change, and the
// repaint shows it.
void BM_DragRelease(benchmark::State& state) {
  TFlowChart& chart = Chart();
  bench::FillDiagram(chart, static_cast<int>(state.range(0)));
  SelectFifty(chart);
  chart.Selection().Clear();
  for (int i = 0; i < 5; ++i) chart.Selection().Add(chart.Nodes().GetItem(5 * bench::kDiagramColumns + 2 + i));
  auto* grabbed = static_cast<TFlowNode*>(chart.Selection().GetItem(0));
  const uint64_t routes = chart.RoutesFound();
  int step = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const TRect b = grabbed->GetBoundsRect();
    TPoint p{(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
    chart.BeginTrack(hfMiddle, p, TFlowChart::TDragMode::kSelection, grabbed, false);
    p.Y += (step++ % 2 == 0) ? 300 : -300;
    chart.DoTrack(p, false, false);
    state.ResumeTiming();
    chart.EndTrack(p, false);
    chart.Repaint();
  }
  state.counters["routes_per_release"] =
      benchmark::Counter(static_cast<double>(chart.RoutesFound() - routes), benchmark::Counter::kAvgIterations);
}

// What the window shows at zoom 100, drawn straight with QPainter: the shapes' outlines
// filled and stroked antialiased with their texts, the connectors' polylines and heads.
void BM_DragStepBaseline(benchmark::State& state) {
  TFlowChart& chart = Chart();
  bench::FillDiagram(chart, static_cast<int>(state.range(0)));
  SelectFifty(chart);
  const TRect view{0, 0, kWidth * 15, kHeight * 15};
  const bench::TPainterScene scene(chart, 1.0 / 15.0, &view);
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) scene.Draw(image);
  state.counters["shapes"] = scene.Shapes();
}

// ---------------------------------------------------------------------------------------
// Copy and paste

TFlowChart& Target() {
  static std::unique_ptr<TFlowChart> target = [] {
    Chart();
    auto made = std::make_unique<TFlowChart>(nullptr);
    made->SetBounds(0, 0, kWidth, kHeight);
    return made;
  }();
  return *target;
}

void BM_CopyAndPaste(benchmark::State& state) {
  bench::FillDiagram(Chart(), static_cast<int>(state.range(0)));
  Chart().SelectAll(TFlowChart::TSelectScope::kEveryItem);
  for (auto _ : state) {
    Chart().CopyToClipboard(TFlowChart::TCopyScope::kSelection);
    Target().PasteFromClipboard();
    state.PauseTiming();
    Target().Clear();
    state.ResumeTiming();
  }
}

void BM_CopyAndPasteBaseline(benchmark::State& state) {
  bench::FillDiagram(Chart(), static_cast<int>(state.range(0)));
  std::string text;
  for (auto _ : state) {
    Chart().Items().SaveToXml(text, true);
    Target().Items().LoadFromXml(text, true);
    state.PauseTiming();
    Target().Clear();
    state.ResumeTiming();
  }
}

// ---------------------------------------------------------------------------------------
// Rubber band

// Every shape in view, the first a little way from the page's corner, so that a press
// there starts a rubber band.
void BM_RubberBandRelease(benchmark::State& state) {
  TFlowChart& chart = Chart();
  const int count = static_cast<int>(state.range(0));
  bench::FillDiagram(chart, count, bench::TDiagramLinks::kNone, 1500);
  chart.SetScrollX(0);
  chart.SetScrollY(0);
  const TRect w = chart.WorkspaceRect(wrFromOrigin);
  chart.SetZoom(std::max(1, std::min(kWidth * 15 * 100 / w.Width(), kHeight * 15 * 100 / w.Height())));
  chart.SetSelectionOptions(soMultiSelect);
  int selected = 0;
  for (auto _ : state) {
    state.PauseTiming();
    chart.Selection().Clear();
    vcl::input::MouseDown(chart, vcl::TMouseButton::mbLeft, vcl::ssLeft, {1, 1});
    vcl::input::MouseMove(chart, vcl::ssLeft, {kWidth / 2, kHeight / 2});
    vcl::input::MouseMove(chart, vcl::ssLeft, {kWidth - 2, kHeight - 2});
    state.ResumeTiming();
    vcl::input::MouseUp(chart, vcl::TMouseButton::mbLeft, 0, {kWidth - 2, kHeight - 2});
    selected = chart.Selection().GetCount();
  }
  state.counters["selected"] = selected;
}

}  // namespace

BENCHMARK(BM_DragStep)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragRelease)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragStepBaseline)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyAndPaste)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyAndPasteBaseline)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RubberBandRelease)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
