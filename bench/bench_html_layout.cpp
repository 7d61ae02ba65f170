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

// Boxes nested in each other, each a level of its own, against the floor: one layout of a
// flat page of as many of them side by side. Nested inline-blocks, a word beside each, shrink
// to fit at every level; nested tables the width of their cell, a label beside each, size
// their columns at every level. `box_layouts` and `cell_layouts` count the layouts made.
namespace {
std::string InlineBlocks(int count, bool nested) {
  std::string open, close;
  for (int i = 0; i < count; ++i) {
    open += "<div style='display:inline-block;padding:0 2px'>a ";
    (nested ? close : open) += "</div>";
  }
  return "<html><body><div style='float:left'>" + open + "deep" + close + "</div></body></html>";
}
std::string Tables(int count, bool nested) {
  std::string open, close;
  for (int i = 0; i < count; ++i) {
    open += "<table width='100%' border=1 cellpadding=2><tr><td width=60>Label</td><td><input size=4>";
    (nested ? close : open) += "</td></tr></table>";
  }
  return "<html><body><form>" + open + "deep" + close + "</form></body></html>";
}

void LayOutPage(benchmark::State& state, const std::string& page) {
  html::Ref<html::Document> doc = html::ParseDocument(page);
  gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(1600, 600));
  size_t boxes = 0, cells = 0;
  for (auto _ : state) {
    html::LitehtmlLayout layout(*doc, surface, 1600, 600);
    layout.ensureLayout();
    boxes = layout.KeptBoxLayoutCount();
    cells = layout.CellLayoutCount();
  }
  state.counters["box_layouts"] = double(boxes);
  state.counters["cell_layouts"] = double(cells);
}

void BM_NestedInlineBlocks(benchmark::State& state) { LayOutPage(state, InlineBlocks(int(state.range(0)), true)); }
BENCHMARK(BM_NestedInlineBlocks)->Arg(12)->Arg(24)->Arg(48)->Unit(benchmark::kMillisecond);
void BM_FlatInlineBlocks(benchmark::State& state) { LayOutPage(state, InlineBlocks(int(state.range(0)), false)); }
BENCHMARK(BM_FlatInlineBlocks)->Arg(12)->Arg(24)->Arg(48)->Unit(benchmark::kMillisecond);
void BM_NestedTables(benchmark::State& state) { LayOutPage(state, Tables(int(state.range(0)), true)); }
BENCHMARK(BM_NestedTables)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);
void BM_FlatTables(benchmark::State& state) { LayOutPage(state, Tables(int(state.range(0)), false)); }
BENCHMARK(BM_FlatTables)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);
}  // namespace
