// Painting and pointing at the diagram, at 1,000 to 8,000 shapes (mixed types, two-line
// texts, fills, hatches, shadows) with as many orthogonal connectors (heads, captions):
// - the repaint of everything into a 1600 x 1000 back buffer, against a plain QPainter
//   walk drawing the same polygons, polylines, heads, caption boxes and text lines
//   (QStaticText) on a QImage. The walk does the repaint's work: the chart's one-pixel
//   cosmetic pens with flat caps and mitred joins, on the pixel centres the chart's
//   one-pixel lines light, and each text's lines in its font at its size on the device
//   where the chart places them (before, it used Qt's default pens half a pixel off, left
//   the captions' boxes out, and drew each text as one line in the application's font at
//   12 pixels whatever the zoom: bench/DiagramPainterScene.h);
// - the repaint at zoom 100 of the middle of the diagram (growth per doubling);
// - 1,000 pointer positions answered as a move in select mode, against a top-down walk of
//   the same outlines with QPolygon::containsPoint;
// - loading 5,000 shapes with rich text, laid out, against the same load without layout.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QStaticText>
#include <memory>
#include <string>
#include <vector>

#include "bench/DiagramBench.h"
#include "bench/DiagramPainterScene.h"
#include "bench/OffscreenApp.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowShape.h"
#include "platform/gfx/QtSurface.h"

namespace {

constexpr int kWidth = 1600, kHeight = 1000;

TFlowChart& Chart() {
  static std::unique_ptr<TFlowChart> chart = [] {
    bench::StartOffscreenApp();
    auto made = std::make_unique<TFlowChart>(nullptr);
    made->SetBounds(0, 0, kWidth, kHeight);
    return made;
  }();
  return *chart;
}

void Fill(int count) { bench::FillDiagram(Chart(), count); }

// The zoom that shows every item of `count` in the buffer.
int FitZoom(int count) {
  const TRect w = Chart().WorkspaceRect(wrFromOrigin);
  const int zx = kWidth * 15 * 100 / std::max(1, w.Width()), zy = kHeight * 15 * 100 / std::max(1, w.Height());
  (void)count;
  return std::max(1, std::min(zx, zy));
}

void BM_RepaintAll(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Fill(count);
  Chart().SetScrollX(0);
  Chart().SetScrollY(0);
  Chart().SetZoom(FitZoom(count));
  gfx::ImageSurface buffer(kWidth, kHeight);
  for (auto _ : state) Chart().RenderView(buffer);
  state.counters["items"] = Chart().Items().GetCount();
}

void BM_RepaintMiddle(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Fill(count);
  const TRect w = Chart().WorkspaceRect(wrFromOrigin);
  Chart().SetZoom(100);
  Chart().SetScrollX(w.Width() / 2);
  Chart().SetScrollY(w.Height() / 2);
  gfx::ImageSurface buffer(kWidth, kHeight);
  for (auto _ : state) Chart().RenderView(buffer);
}

// The same figures drawn straight with QPainter: each shape's outline filled and stroked
// antialiased, each connector's polyline, head and caption, and the texts' lines as static
// texts (bench/DiagramPainterScene.h says how it was made to do the repaint's work).
void BM_QPainterBaseline(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Fill(count);
  Chart().SetScrollX(0);
  Chart().SetScrollY(0);
  Chart().SetZoom(FitZoom(count));
  {
    // The texts as the repaint lays them out.
    gfx::ImageSurface painted(kWidth, kHeight);
    Chart().RenderView(painted);
  }
  const bench::TPainterScene scene(Chart(), FitZoom(count) / 100.0 / 15.0);
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) scene.Draw(image);
}

// Pointer positions over the diagram, answered as a move in select mode: the item under
// the pointer and the handle of the topmost selected item.
void BM_HitTest(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Fill(count);
  const TRect w = Chart().WorkspaceRect(wrFromOrigin);
  Chart().SetSelected(Chart().Nodes().GetItem(0));
  std::vector<TPoint> points;
  for (int i = 0; i < 1000; ++i)
    points.push_back({(i * 7919) % std::max(1, w.Width()), (i * 104729) % std::max(1, w.Height())});
  for (auto _ : state) {
    int hits = 0;
    for (TPoint p : points) {
      hits += Chart().Items().GetItemAtPoint(p, 3) != nullptr;
      hits += Chart().SelectedItem()->HandleTest(p) != hfNone;
    }
    benchmark::DoNotOptimize(hits);
  }
}

void BM_HitTestBaseline(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Fill(count);
  const TRect w = Chart().WorkspaceRect(wrFromOrigin);
  std::vector<QPolygon> outlines;
  TFlowItems& items = Chart().Items();
  for (int i = 0; i < items.GetCount(); ++i) {
    QPolygon outline;
    if (auto* node = dynamic_cast<TFlowNode*>(items.GetItem(i)))
      for (int k = 0; k < node->Polygon().Count(); ++k) outline << QPoint(node->Polygon()[k].X, node->Polygon()[k].Y);
    outlines.push_back(outline);
  }
  std::vector<QPoint> points;
  for (int i = 0; i < 1000; ++i)
    points.push_back(QPoint((i * 7919) % std::max(1, w.Width()), (i * 104729) % std::max(1, w.Height())));
  for (auto _ : state) {
    int hits = 0;
    for (const QPoint& p : points)
      for (auto it = outlines.rbegin(); it != outlines.rend(); ++it)
        if (it->containsPoint(p, Qt::OddEvenFill)) {
          ++hits;
          break;
        }
    benchmark::DoNotOptimize(hits);
  }
}

std::string Document(int count) {
  Fill(count);
  std::string text;
  Chart().Items().SaveToXml(text, true);
  return text;
}

// Loading with the text laid out, and the same load with the rich text taken out.
void BM_LoadWithText(benchmark::State& state) {
  const std::string text = Document(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(Chart().Items().LoadFromXml(text, false));
}

void BM_LoadWithoutText(benchmark::State& state) {
  std::string text = Document(static_cast<int>(state.range(0)));
  // Without rich text nothing is laid out.
  for (size_t at = text.find("<RichText>"); at != std::string::npos; at = text.find("<RichText>", at)) {
    const size_t end = text.find("</RichText>", at);
    text.erase(at, end + 11 - at);
  }
  for (size_t at = text.find("<PlainText>"); at != std::string::npos; at = text.find("<PlainText>", at)) {
    const size_t end = text.find("</PlainText>", at);
    text.erase(at, end + 12 - at);
  }
  for (auto _ : state) benchmark::DoNotOptimize(Chart().Items().LoadFromXml(text, false));
}

}  // namespace

BENCHMARK(BM_RepaintAll)->RangeMultiplier(2)->Range(1000, 8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterBaseline)->RangeMultiplier(2)->Range(1000, 8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintMiddle)->RangeMultiplier(2)->Range(1000, 8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HitTest)->RangeMultiplier(2)->Range(1000, 8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HitTestBaseline)->RangeMultiplier(2)->Range(1000, 8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWithText)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWithoutText)->Arg(5000)->Unit(benchmark::kMillisecond);
