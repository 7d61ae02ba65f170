// The designer's painters over a form page. A 1,000-row data table in fill-out mode with its
// table painter and 5,000 form painters (a text control in each cell) painted onto the
// recording surface, against painting the same page without behaviours (the baseline;
// the ratio is reported as "x_plain", aim at most 1.5). And the table painter's hover: 1,000
// mouse moves inside one row against 1,000 moves that cross rows; the first costs no DOM
// search per move ("searches_per_move") and the ratio of the two times is reported as
// "x_crossing" (aim below 0.2). The same moves once more through the page's input route, as
// the browser control gives them: the painters hit-tested, the element under the mouse
// found and the event routed.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "editsurface/TablePainter.h"
#include "platform/base/ComActivation.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/html/browser/EditController.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/html/layout/FixedMetricsLayout.h"
#include "platform/html/layout/PagePainter.h"
#include "platform/html/mshtml/EditEngine.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "webtext/dom/DesignerTlb.h"

extern "C" HRESULT DllRegisterServer();

namespace {

constexpr int kRows = 1000;
constexpr int kWidth = 800, kHeight = 600;
constexpr DISPID kMouseMove = -606;

void EnsureApp() {
  static int argc = 1;
  static char name[] = "bench_editsurface";
  static char* argv[] = {name, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
}

const std::string& DataTablePage() {
  static const std::string page = [] {
    std::string s =
        "<html><head><style>td{width:120px;height:20px;padding:0}</style></head><body style='margin:0'>"
        "<table id=t clv:datatable=table clv:datasrc-row=rows cellspacing=0><colgroup><col clv:highlight='255:0:0'>"
        "<col><col><col><col></colgroup><tbody clv:datatable=body>";
    for (int r = 0; r < kRows; ++r) {
      s += "<tr clv:repeatrowindex=" + std::to_string(r) + ">";
      for (int c = 0; c < 5; ++c) s += "<td><span clv:control=text>v" + std::to_string(r) + "</span></td>";
      s += "</tr>";
    }
    return s + "</tbody></table></body></html>";
  }();
  return page;
}

// A browser showing the page, laid out with fixed metrics, with or without the designer's
// behaviours.
struct Shown {
  explicit Shown(bool behaviours) {
    browser.SetLayoutFactory(html::FixedMetricsLayoutFactory());
    browser.SetViewSize(kWidth, kHeight);
    browser.Load(DataTablePage(), u"about:blank", false);
    html::Document& doc = html::NodeFromInterface(browser.Document())->OwnerDocument();
    painter = std::make_unique<html::layout::PagePainter>(
        doc, static_cast<html::FixedMetricsLayout*>(html::browser::DocumentLayout::Of(doc))->layout);
    if (!behaviours) return;
    void* made = nullptr;
    platform::CoCreateInstance(CLSID_BehaviorFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IBehaviorFactory, &made);
    factory = platform::ComPtr<IBehaviorFactory>::Adopt(static_cast<IBehaviorFactory*>(made));
    factory->SetDoc(browser.Document());
  }
  void Paint() {
    gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(kWidth, kHeight));
    html::layout::PaintRequest request;
    request.viewWidth = kWidth;
    request.viewHeight = kHeight;
    request.overlays = false;
    painter->Paint(surface, request);
    benchmark::DoNotOptimize(surface.Commands().size());
  }
  editsurface::TTablePainterImpl* TablePainter() {
    html::Document& doc = html::NodeFromInterface(browser.Document())->OwnerDocument();
    auto painters = html::PaintersOf(*doc.FindById(u"t"));
    return painters.empty() ? nullptr : static_cast<editsurface::TTablePainterImpl*>(painters[0]);
  }
  html::browser::HtmlBrowser browser;
  std::unique_ptr<html::layout::PagePainter> painter;
  platform::ComPtr<IBehaviorFactory> factory;
};

void Setup() {
  EnsureApp();
  static const bool registered = DllRegisterServer() == S_OK;
  (void)registered;
}

double SecondsOf(const std::function<void()>& work, int times) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < times; ++i) work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / times;
}

void BM_PaintFillOutPage(benchmark::State& state) {
  Setup();
  Shown plain(false), painted(true);
  for (auto _ : state) painted.Paint();
  const double withBehaviours = SecondsOf([&] { painted.Paint(); }, 5);
  const double without = SecondsOf([&] { plain.Paint(); }, 5);
  state.counters["x_plain"] = withBehaviours / without;
  state.counters["painters"] =
      double(html::PaintersOf(html::NodeFromInterface(painted.browser.Document())->OwnerDocument()).size());
}
BENCHMARK(BM_PaintFillOutPage)->Unit(benchmark::kMillisecond);

// 1,000 moves over the table: inside one row's cell, or one row further each move.
double HoverMoves(editsurface::TTablePainterImpl& painter, html::Element& table, bool crossing, int& searches) {
  const int before = painter.Searches();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 1000; ++i) {
    const int y = crossing ? (i % kRows) * 20 + 10 : 10 + i % 8;
    BOOL hit = FALSE;
    LONG part = 0;
    painter.HitTestPoint(POINT{20 + 30 + i % 50, 20 + y}, &hit, &part);
    html::FireElementEvent(table, kMouseMove);
  }
  searches = painter.Searches() - before;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_HoverInsideOneRow(benchmark::State& state) {
  Setup();
  Shown page(true);
  editsurface::TTablePainterImpl* painter = page.TablePainter();
  html::Element& table = *html::NodeFromInterface(page.browser.Document())->OwnerDocument().FindById(u"t");
  int searches = 0;
  for (auto _ : state) HoverMoves(*painter, table, /*crossing=*/false, searches);
  int crossingSearches = 0;
  const double inside = HoverMoves(*painter, table, false, searches);
  const double crossing = HoverMoves(*painter, table, true, crossingSearches);
  state.counters["x_crossing"] = inside / crossing;
  state.counters["searches_per_move"] = searches / 1000.0;
  state.counters["crossing_searches_per_move"] = crossingSearches / 1000.0;
}
BENCHMARK(BM_HoverInsideOneRow)->Unit(benchmark::kMillisecond);

// The same 1,000 moves through the input route, the painters hit-tested as the control
// does before each event.
double RoutedMoves(Shown& page, editsurface::TTablePainterImpl& painter, bool crossing, int& searches) {
  const int before = painter.Searches();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 1000; ++i)
    page.browser.Input().MouseMove(30 + i % 50, crossing ? (i % 25) * 20 + 10 : 10 + i % 8);
  searches = painter.Searches() - before;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_HoverThroughTheInputRoute(benchmark::State& state) {
  Setup();
  Shown page(true);
  page.Paint();  // places the painters for their hit tests
  page.browser.Input().painterHit = [&](int x, int y) -> html::Element* {
    html::layout::PainterHit hit;
    return page.painter->HitTest(x, y, hit) ? hit.element : nullptr;
  };
  editsurface::TTablePainterImpl* painter = page.TablePainter();
  int searches = 0, crossingSearches = 0;
  for (auto _ : state) RoutedMoves(page, *painter, /*crossing=*/false, searches);
  const double inside = RoutedMoves(page, *painter, false, searches);
  const double crossing = RoutedMoves(page, *painter, true, crossingSearches);
  state.counters["x_crossing"] = inside / crossing;
  state.counters["searches_per_move"] = searches / 1000.0;
  state.counters["crossing_searches_per_move"] = crossingSearches / 1000.0;
}
BENCHMARK(BM_HoverThroughTheInputRoute)->Unit(benchmark::kMillisecond);

}  // namespace
