// The canvas: flattening curves, and a diagram-like paint recorded and written as a WMF.

#include <benchmark/benchmark.h>

#include "platform/gfx/Graphics.h"
#include "platform/gfx/MetafileSurface.h"

namespace {

// Times two sides of the canvas: turning an ellipse's curves into figures, and recording filled
// and outlined shapes that are then written out as WMF bytes. PaintShapes works on a surface
// passed in by its caller, so the WMF benchmark hands it a new metafile in each iteration.
void PaintShapes(gfx::Surface& surface, int count) {
  gfx::DeviceContext dc(surface);
  // The mode comes first because the extents count only in a scalable mapping mode; 1440 over 96
  // makes 15 logical units one device unit.
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExtEx(1440, 1440);
  dc.SetViewportExtEx(96, 96);
  gfx::Graphics g(dc);
  g.SetPageUnit(gfx::Unit::Pixel);
  g.SetSmoothingMode(gfx::SmoothingMode::AntiAlias);
  gfx::Pen pen(gfx::Color(255, 0, 0, 0), 15);
  gfx::HatchBrush hatch(gfx::HatchStyle::Cross, gfx::Color(255, 0, 0, 200), gfx::Color(255, 255, 255, 255));
  for (int i = 0; i < count; ++i) {
    float x = static_cast<float>(i % 10) * 1800, y = static_cast<float>(i / 10) * 1200;
    gfx::GraphicsPath path;
    // Left half, from bottom to top; the right arc returns downwards and CloseFigure adds the
    // bottom edge.
    path.AddArc(x, y, 720, 900, 90, 180);
    path.AddLine(x + 360, y, x + 1080, y);
    path.AddArc(x + 720, y, 720, 900, 270, 180);
    path.CloseFigure();
    g.FillPath(hatch, path);
    g.DrawPath(pen, path);
  }
}

void BM_FlattenEllipse(benchmark::State& state) {
  gfx::GraphicsPath ellipse;
  float size = static_cast<float>(state.range(0));
  ellipse.AddEllipse(0, 0, size, size / 2);
  for (auto _ : state) benchmark::DoNotOptimize(ellipse.ToFigures());
}
BENCHMARK(BM_FlattenEllipse)->Arg(100)->Arg(10000);

void BM_RecordAndWriteWmf(benchmark::State& state) {
  for (auto _ : state) {
    gfx::MetafileSurface metafile(1200, 900);
    PaintShapes(metafile, static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(metafile.WmfBytes());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RecordAndWriteWmf)->Arg(100);

}  // namespace
