// Painting pages. A 1,000-row form page (a table of 5 columns with inputs and text) painted
// by the page painter into an image surface, its first screen and the whole page, against
// litehtml's own draw walk of the same page through a container that only records the
// calls (the baseline; the ratio is reported as "x_litehtml"). Onto a surface that only
// counts calls the painter is compared like for like; onto the recording surface and the
// image surface it shows what keeping and rasterising the figures add. A VML chart of n points painted
// into an image surface, for the growth per doubling of n (aim: linear).
#include <benchmark/benchmark.h>
#include <litehtml/litehtml.h>

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/FixedLitehtmlContainer.h"
#include "platform/gfx/QtSurface.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/html/dom/Parser.h"
#include "platform/html/layout/DefaultStyle.h"
#include "platform/html/layout/PagePainter.h"

namespace {

void EnsureApp() {
  static int argc = 1;
  static char name[] = "bench_html_paint";
  static char* argv[] = {name, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
}

const std::string& FormPage() {
  static const std::string page = [] {
    std::string s = "<html><body><table border=1 cellpadding=2 cellspacing=0 width=700>";
    for (int r = 0; r < 1000; ++r) {
      s += "<tr><td>Row " + std::to_string(r) + "</td><td><input size=10 value=x></td>";
      s += "<td>some text in a cell</td><td><input type=checkbox></td><td>" + std::to_string(r * 7) + "</td></tr>";
    }
    return s + "</table></body></html>";
  }();
  return page;
}

// The baseline's container: fixed metrics, every draw call recorded and nothing drawn.
class RecordingContainer final : public FixedContainer {
 public:
  struct Call {
    int kind;
    litehtml::position pos;
    litehtml::web_color color;
  };
  std::vector<Call> calls;

  void draw_text(litehtml::uint_ptr, const char*, litehtml::uint_ptr, litehtml::web_color color,
                 const litehtml::position& pos) override {
    calls.push_back({0, pos, color});
  }
  void draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker& m) override {
    calls.push_back({1, m.pos, m.color});
  }
  void draw_background(litehtml::uint_ptr, const litehtml::background_paint& bg) override {
    calls.push_back({2, bg.clip_box, bg.color});
  }
  void draw_borders(litehtml::uint_ptr, const litehtml::borders& b, const litehtml::position& pos, bool) override {
    calls.push_back({3, pos, b.top.color});
  }
  void set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool) override {
    calls.push_back({4, pos, {}});
  }
};

// Seconds per draw of the baseline over the area (first screen, or the whole page).
double BaselineSeconds(bool wholePage) {
  static double screen = 0, whole = 0;
  double& cached = wholePage ? whole : screen;
  if (cached > 0) return cached;
  RecordingContainer container;
  litehtml::context context;
  context.load_master_stylesheet(html::layout::DefaultStyleSheet());
  auto doc = litehtml::document::createFromUTF8(FormPage().c_str(), &container, &context);
  doc->render(800);
  litehtml::position clip(0, 0, 800, wholePage ? doc->height() : 600);
  // The median of nine batches, so that a busy moment of the machine does not set it.
  const int runs = 10;
  std::vector<double> batches;
  for (int batch = 0; batch < 9; ++batch) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) {
      container.calls.clear();
      doc->draw(0, 0, 0, &clip);
    }
    batches.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs);
  }
  std::nth_element(batches.begin(), batches.begin() + 4, batches.end());
  cached = batches[4];
  return cached;
}

// A target that keeps only the number of calls, as the baseline's container does: what the
// painter itself costs.
class CountingSurface final : public gfx::RecordingSurface {
 public:
  using RecordingSurface::RecordingSurface;
  size_t calls = 0;
  void Fill(const gfx::Figures&, gfx::FillMode, const gfx::FillStyle&, const gfx::DrawContext&) override { ++calls; }
  void Stroke(const gfx::Figures&, const gfx::StrokeStyle&, const gfx::DrawContext&) override { ++calls; }
  void Text(const gfx::TextRun&, const gfx::DrawContext&) override { ++calls; }
  void Image(const gfx::Bitmap&, const gfx::ImageDraw&, const gfx::DrawContext&) override { ++calls; }
};

enum class Target { Image, Recording, Counting };

void PaintFormPage(benchmark::State& state, bool wholePage, Target kind) {
  EnsureApp();
  html::Ref<html::Document> doc = html::ParseDocument(FormPage());
  gfx::RecordingSurface measure(gfx::DeviceInfo::Plain(800, 600));
  html::LitehtmlLayout layout(*doc, measure, 800, 600);
  layout.ensureLayout();
  int height = wholePage ? layout.PageHeight() : 600;
  html::LitehtmlLayout tall(*doc, measure, 800, height);  // the whole page in one view
  html::layout::PagePainter painter(*doc, wholePage ? tall : layout);
  html::layout::PaintRequest request;
  request.viewWidth = 800;
  request.viewHeight = height;
  request.overlays = false;
  std::unique_ptr<gfx::Surface> target;
  if (kind == Target::Image)
    target = std::make_unique<gfx::ImageSurface>(800, height);
  else if (kind == Target::Counting)
    target = std::make_unique<CountingSurface>(gfx::DeviceInfo::Plain(800, height));
  auto* recording =
      kind == Target::Recording ? new gfx::RecordingSurface(gfx::DeviceInfo::Plain(800, height)) : nullptr;
  if (recording) target.reset(recording);
  painter.Paint(*target, request);  // lays out once
  for (auto _ : state) {
    if (recording) recording->Clear();
    painter.Paint(*target, request);
  }
  // Our time per paint over the baseline's.
  state.counters["x_litehtml"] = benchmark::Counter(double(state.iterations()) * BaselineSeconds(wholePage),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FormPageFirstScreenImage(benchmark::State& s) { PaintFormPage(s, false, Target::Image); }
void BM_FormPageWholeImage(benchmark::State& s) { PaintFormPage(s, true, Target::Image); }
void BM_FormPageFirstScreenRecorded(benchmark::State& s) { PaintFormPage(s, false, Target::Recording); }
void BM_FormPageWholeRecorded(benchmark::State& s) { PaintFormPage(s, true, Target::Recording); }
void BM_FormPageFirstScreenCounted(benchmark::State& s) { PaintFormPage(s, false, Target::Counting); }
void BM_FormPageWholeCounted(benchmark::State& s) { PaintFormPage(s, true, Target::Counting); }
BENCHMARK(BM_FormPageFirstScreenImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormPageWholeImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormPageFirstScreenRecorded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormPageWholeRecorded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormPageFirstScreenCounted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormPageWholeCounted)->Unit(benchmark::kMillisecond);

void BM_LitehtmlRecordedDraw(benchmark::State& state) {
  RecordingContainer container;
  litehtml::context context;
  context.load_master_stylesheet(html::layout::DefaultStyleSheet());
  auto doc = litehtml::document::createFromUTF8(FormPage().c_str(), &container, &context);
  doc->render(800);
  litehtml::position clip(0, 0, 800, state.range(0) ? doc->height() : 600);
  for (auto _ : state) {
    container.calls.clear();
    doc->draw(0, 0, 0, &clip);
    benchmark::DoNotOptimize(container.calls.size());
  }
}
BENCHMARK(BM_LitehtmlRecordedDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A chart of n points: one polyline and a marker at each point.
void BM_VmlChart(benchmark::State& state) {
  EnsureApp();
  const int n = int(state.range(0));
  std::string chart =
      "<v:shapetype id='Square' coordsize='100 100' path='m 10,10 l 10,90 l 90,90 l 90,10 xe'/>"
      "<div style='width:600px;height:400px'><v:group id=g style='width:100%;height:100%' "
      "coordsize='6000,4000'><v:polyline points='";
  for (int i = 0; i < n; ++i)
    chart += (i ? "," : "") + std::to_string(i * 6000 / n) + "," + std::to_string((i * 37) % 4000);
  chart += "'><v:stroke weight='1' color='#0000FF'></v:stroke><v:fill on='false'></v:fill></v:polyline>";
  for (int i = 0; i < n; ++i)
    chart += "<v:shape style='left:" + std::to_string(i * 6000 / n - 20) +
             ";width:40;top:" + std::to_string((i * 37) % 4000 - 20) +
             ";height:40' type='#Square' fillcolor='#FF0000' "
             "strokecolor='#FF0000'></v:shape>";
  chart += "</v:group></div>";
  html::Ref<html::Document> doc = html::ParseDocument("<body style='margin:0'>" + chart + "</body>");
  gfx::RecordingSurface measure(gfx::DeviceInfo::Plain(640, 480));
  html::LitehtmlLayout layout(*doc, measure, 640, 480);
  html::layout::PagePainter painter(*doc, layout);
  html::layout::PaintRequest request;
  request.viewWidth = 640;
  request.viewHeight = 480;
  request.overlays = false;
  gfx::ImageSurface target(640, 480);
  painter.Paint(target, request);
  for (auto _ : state) painter.Paint(target, request);
  state.SetComplexityN(n);
}
BENCHMARK(BM_VmlChart)->RangeMultiplier(2)->Range(1000, 8000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
