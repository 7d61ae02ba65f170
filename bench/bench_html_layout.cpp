// Layout of a 1,000-row form page (a table of 5 columns with inputs and text): our layout
// (the document model mirrored into litehtml, with presentational attributes and our form
// controls) against litehtml alone parsing and rendering the same markup with the same
// master stylesheet and text metrics; one cell's text changed followed by one geometry
// question, against the first full layout; and the view's width changed followed by one
// geometry question, against litehtml rendering its own page again at the new width.
#include <benchmark/benchmark.h>
#include <litehtml/litehtml.h>

#include <cmath>
#include <string>

#include "bench/FixedLitehtmlContainer.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/html/dom/Parser.h"
#include "platform/html/layout/DefaultStyle.h"
#include "platform/html/layout/LitehtmlLayout.h"

namespace {

const std::string& FormPage() {
  static const std::string page = [] {
    std::string s = "<html><body><table border=1 cellpadding=2 cellspacing=0 width=700>";
    for (int r = 0; r < 1000; ++r) {
      s += "<tr><td>Row " + std::to_string(r) + "</td><td><input size=10 value=x></td>";
      s += "<td>some text in a cell</td><td><input type=checkbox></td><td id=c" + std::to_string(r) + ">" +
           std::to_string(r * 7) + "</td></tr>";
    }
    return s + "</table></body></html>";
  }();
  return page;
}

void BM_LitehtmlAlone(benchmark::State& state) {
  FixedContainer container;
  litehtml::context context;
  context.load_master_stylesheet(html::layout::DefaultStyleSheet());
  for (auto _ : state) {
    auto doc = litehtml::document::createFromUTF8(FormPage().c_str(), &container, &context);
    benchmark::DoNotOptimize(doc->render(800));
  }
}
BENCHMARK(BM_LitehtmlAlone)->Unit(benchmark::kMillisecond);

// Our layout of the parsed page (the parse is the document model's, not the layout's).
void BM_LayoutFormPage(benchmark::State& state) {
  html::Ref<html::Document> doc = html::ParseDocument(FormPage());
  gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(800, 600));
  for (auto _ : state) {
    html::LitehtmlLayout layout(*doc, surface, 800, 600);
    layout.ensureLayout();
    benchmark::DoNotOptimize(layout.LayoutCount());
  }
}
BENCHMARK(BM_LayoutFormPage)->Unit(benchmark::kMillisecond);

void BM_OneCellChangedThenQuery(benchmark::State& state) {
  html::Ref<html::Document> doc = html::ParseDocument(FormPage());
  gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(800, 600));
  html::LitehtmlLayout layout(*doc, surface, 800, 600);
  layout.ensureLayout();
  html::Text* text = html::As<html::Text>(doc->FindById(u"c500")->FirstChild());
  html::Element* last = doc->FindById(u"c999");
  int n = 0;
  for (auto _ : state) {
    text->SetData(++n % 2 ? u"12345 678" : u"1");
    html::LayoutRect r;
    html::Element* parent = nullptr;
    layout.OffsetBox(*last, r, parent);
    benchmark::DoNotOptimize(r.top);
  }
}
BENCHMARK(BM_OneCellChangedThenQuery)->Unit(benchmark::kMillisecond);

// The baseline is BM_LitehtmlRenderOnly: the same widths, one pixel apart in turn.
void BM_ViewResizedThenQuery(benchmark::State& state) {
  html::Ref<html::Document> doc = html::ParseDocument(FormPage());
  gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(800, 600));
  html::LitehtmlLayout layout(*doc, surface, 800, 600);
  layout.ensureLayout();
  html::Element* last = doc->FindById(u"c999");
  int w = 800;
  for (auto _ : state) {
    layout.SetViewSize(w ^= 1, 600);
    html::LayoutRect r;
    html::Element* parent = nullptr;
    layout.OffsetBox(*last, r, parent);
    benchmark::DoNotOptimize(r.top);
  }
}
BENCHMARK(BM_ViewResizedThenQuery)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
void BM_LitehtmlRenderOnly(benchmark::State& state) {
  FixedContainer container;
  litehtml::context context;
  context.load_master_stylesheet(html::layout::DefaultStyleSheet());
  auto doc = litehtml::document::createFromUTF8(FormPage().c_str(), &container, &context);
  int w = 800;
  for (auto _ : state) benchmark::DoNotOptimize(doc->render(w ^= 1));
}
BENCHMARK(BM_LitehtmlRenderOnly)->Unit(benchmark::kMillisecond);
}  // namespace
