// The metrics view's cell commit under load, against an outside baseline.
// - One committed value cell (ValidateCell, CommitCell and the chart redraw) on a metric of
//   n measurements of 5 variables, n = 1,000, 2,000 and 4,000, against the scatterplot
//   model writing the same chart alone from the same metric XML (CScatterplotProxy over a
//   CMetricsDataSrc, which parses the XML): the commit adds the validation, the write-out
//   and store of the changed XML, the undo record, the hash and the rewrite of the chart's
//   changed elements in the page; the view reads the chart from the parse it changed
//   rather than parsing again (aim: at most 1.5 times the chart alone; growth per
//   doubling at most 2.2). The rewrite's parse of the new elements is the engine's.
// - The same commit of a value that moves the chart's plot area each time, against the
//   same baseline.
// - What the user waits for when a changed value is left with Tab: the commit and the
//   chart's redraw the cell's blur makes, the next cell scrolled into view and its text
//   selected as its focus does, then the page painted, laid out again first where it
//   needs. The value is typed over its last digits, as keys change a field's text. The
//   "layouts" counter gives the page's layouts per commit (none is needed: the chart's
//   frame keeps its size), "boxes" the boxes laid out alone, "painted" the pixels painted
//   again (a value among the others repaints its marker's old and new places; one that
//   moves the chart's scale repaints the chart), "painterBoxes" the boxes of the fields'
//   painters asked of the layout (those of a page whose boxes stayed are not asked again).
// - The view opened on a metric of n measurements, against litehtml alone parsing and
//   laying out the markup of the page the open makes (its floor: the open also transforms
//   the metric into the page, parses it, attaches the fields' behaviours, wires its controls,
//   applies their formats and draws the chart).
// Each iteration commits a value that differs from the stored one, so every commit
// stores and every redraw writes a new chart. A first commit before the timed ones sets
// the chart's scale, so that every timed commit of a row does the same kind of work.

#include <benchmark/benchmark.h>
#include <litehtml/litehtml.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "bench/FixedLitehtmlContainer.h"
#include "bench/HtmlViewBench.h"
#include "core/charts/GraphProxy.h"
#include "core/charts/ScatterplotProxy.h"
#include "core/charts/VMLHelper.h"
#include "core/document/DataStorage.h"
#include "core/metrics/MetricDocument.h"
#include "core/metrics/MetricsDataSrc.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/StringUtil.h"
#include "lv/metricsview/MetricsView.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/Process.h"
#include "platform/gfx/QtSurface.h"
#include "platform/html/dom/Node.h"
#include "platform/html/dom/Serializer.h"
#include "platform/html/layout/DefaultStyle.h"
#include "platform/html/layout/LitehtmlLayout.h"
#include "platform/html/mshtml/EditEngine.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "platform/vcl/Forms.h"
#include "platform/webctl/CppWebBrowser.h"
#include "platform/webctl/PageLayout.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlSelection.h"

namespace {

constexpr int kVariables = 5;

// The copy the build installs beside the binaries, wherever the benchmark is started from.
std::string ReadStylesheet() {
  std::ifstream in(platform::ExecutableDir() + "1033/Internals/Metrics.xsl", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// One selected metric: three reference rows and n dated measurements of 5 variables.
std::string MetricXml(int n) {
  std::string xml = "<metrics><metric id='A' selected='true' name='Load'>";
  const char* names[] = {"Baseline", "Goal", "Stretch Goal"};
  auto items = [](int seed) {
    std::string text;
    for (int v = 1; v <= kVariables; ++v)
      text += "<item id='V" + std::to_string(v) + "' value='" + std::to_string(seed % 97 + v) + "'/>";
    return text;
  };
  for (int i = 0; i < 3; ++i)
    xml += "<measurement id='S" + std::to_string(i + 1) + "' type='static' date='' name='" + names[i] + "'>" +
           items(40 + i) + "</measurement>";
  for (int i = 1; i <= n; ++i) {
    const int day = i - 1;
    const std::string date = std::to_string(2000 + day / 336) + "-" + (day / 28 % 12 < 9 ? "0" : "") +
                             std::to_string(day / 28 % 12 + 1) + "-" + (day % 28 < 9 ? "0" : "") +
                             std::to_string(day % 28 + 1);
    xml += "<measurement id='M" + std::to_string(i) + "' type='dynamic' name='' date='" + date + "'>" + items(i) +
           "</measurement>";
  }
  for (int v = 1; v <= kVariables; ++v)
    xml += "<variable id='V" + std::to_string(v) + "' name='Variable " + std::to_string(v) + "'/>";
  return xml + "</metric></metrics>";
}

// The typed text, and the chart written by the last redraw, make the page lay itself out
// again at the next read of a laid-out property; that layout is the engine's, whatever the
// view does, and happens outside the timed part.
void SettleLayout(IHTMLElement* cell) {
  ATL::CComBSTR text;
  cell->get_innerText(&text.m_str);
}

// The field's text changed as keys change it: the characters after what stays the same are
// typed over (the last digit of the value before), a change of the text's data in place.
void TypeIntoField(IHTMLElement* field, const std::u16string& typed) {
  html::Node* node = html::NodeFromInterface(field);
  auto* text = node ? html::As<html::Text>(node->FirstChild()) : nullptr;
  if (!text) {
    field->put_innerText(ATL::CComBSTR(typed.c_str()));
    return;
  }
  const std::u16string& old = text->Data();
  size_t same = 0;
  while (same < old.size() && same < typed.size() && old[same] == typed[same]) ++same;
  text->ReplaceData(same, old.size() - same, std::u16string_view(typed).substr(same));
}

// A metrics view over a metric of n measurements, laid out at 1000 x 800.
struct ShownMetric {
  explicit ShownMetric(int n) {
    bench::BindHtmlViewClasses();
    metrics.GetMetricsXSLT()->SetUTF8(ReadStylesheet().c_str());
    metrics.GetMetricsXML()->SetUTF8(MetricXml(n).c_str());
    view = static_cast<TMetricsView*>(CreateMetricsView(vcl::Application, nullptr, &metrics));
    view->SetBounds(0, 0, 1000, 800);
    view->Show();
    view->OnInitialize();
  }
  ~ShownMetric() { delete view; }
  ShownMetric(const ShownMetric&) = delete;
  ShownMetric& operator=(const ShownMetric&) = delete;
  platform::ComPtr<IHTMLElement> Cell(const char16_t* id) const {
    auto document3 = webtext::QueryAs<IHTMLDocument3>(view->Document().get(), IID_IHTMLDocument3);
    platform::ComPtr<IHTMLElement> cell;
    if (document3) document3->getElementById(ATL::CComBSTR(id), ComOut(cell));
    return cell;
  }
  CProjectDocument project;
  CMetricDocument metrics{&project};
  TMetricsView* view = nullptr;
};

// Commits the values `next` gives, one per iteration, into cell M2|V1 of a view over a
// metric of n measurements.
template <typename NextValue>
void CommitCells(benchmark::State& state, int warmUpValue, NextValue next) {
  ShownMetric shown(static_cast<int>(state.range(0)));
  TMetricsView* view = shown.view;
  platform::ComPtr<IHTMLElement> cell = shown.Cell(u"M2|V1");
  if (!cell) {
    state.SkipWithError("the page has no cell M2|V1");
    return;
  }
  const auto commit = [&](int value) {
    cell->put_innerText(ATL::CComBSTR(groundwork::FromUtf8(std::to_string(value)).c_str()));
    SettleLayout(cell.get());
  };
  // The first value sets the chart's scale for the ones that follow.
  commit(warmUpValue);
  if (view->ValidateCell(cell.get())) view->CommitCell(cell.get());
  view->UpdateGraph();
  SettleLayout(cell.get());
  for (auto _ : state) {
    state.PauseTiming();
    commit(next());
    state.ResumeTiming();
    const bool stored = view->ValidateCell(cell.get()) && view->CommitCell(cell.get());
    view->UpdateGraph();
    benchmark::DoNotOptimize(stored);
  }
  state.SetComplexityN(state.range(0));
}

// A value near the last one: the chart keeps its scale and its plot area.
void BM_CommitOneCell(benchmark::State& state) {
  int value = 1000;
  CommitCells(state, value, [&value] { return ++value; });
}
BENCHMARK(BM_CommitOneCell)->Arg(1000)->Arg(2000)->Arg(4000)->Complexity()->Unit(benchmark::kMillisecond);

// Values far above the others and back in turn: each commit changes the chart's scale, the
// width of its axis labels and so its plot area, and which points carry a label.
void BM_CommitRescalingCell(benchmark::State& state) {
  bool high = false;
  CommitCells(state, 3, [&high] { return (high = !high) ? 1000 : 3; });
}
BENCHMARK(BM_CommitRescalingCell)->Arg(1000)->Arg(2000)->Arg(4000)->Complexity()->Unit(benchmark::kMillisecond);

// A new value typed into cell M2|V1, then the focus moved to M2|V2 and the page painted,
// with the values `next` gives.
template <typename NextValue>
void CommitCellsShown(benchmark::State& state, NextValue next) {
  ShownMetric shown(static_cast<int>(state.range(0)));
  TMetricsView* view = shown.view;
  platform::ComPtr<IHTMLElement> cell = shown.Cell(u"M2|V1"), following = shown.Cell(u"M2|V2");
  if (!cell || !following) {
    state.SkipWithError("the page has no cells M2|V1 and M2|V2");
    return;
  }
  vcl::PageLayout* page = vcl::PageLayout::Of(html::NodeFromInterface(view->Document().get())->OwnerDocument());
  html::LitehtmlLayout& layout = page->Layout();
  gfx::ImageSurface screen(1000, 800);
  int layouts = 0, boxLayouts = 0;
  double painted = 0, painterBoxes = 0;
  const auto typeAndLeave = [&](bool timed) {
    TypeIntoField(cell.get(), groundwork::FromUtf8(std::to_string(next())));
    view->wbBrowser->PaintTo(screen);
    const int before = layout.LayoutCount(), boxesBefore = layout.BoxLayoutCount();
    const size_t painterBoxesBefore = page->Painter().PainterBoxesAsked();
    if (timed) state.ResumeTiming();
    // What the cell's blur and the next cell's focus do, then the paint.
    if (view->ValidateCell(cell.get()) && view->CommitCell(cell.get())) view->UpdateGraph();
    view->ScrollElementIntoView(following.get());
    SelectControlText(following.get());
    view->wbBrowser->PaintTo(screen);
    if (timed) {
      layouts += layout.LayoutCount() - before;
      boxLayouts += layout.BoxLayoutCount() - boxesBefore;
      painterBoxes += double(page->Painter().PainterBoxesAsked() - painterBoxesBefore);
      for (const vcl::TRect& part : view->wbBrowser->LastPaintedParts())
        painted += double(part.Width()) * part.Height();
    }
  };
  // The first value sets the chart's scale for the ones that follow.
  typeAndLeave(false);
  for (auto _ : state) {
    state.PauseTiming();
    typeAndLeave(true);
  }
  state.counters["layouts"] = benchmark::Counter(layouts, benchmark::Counter::kAvgIterations);
  state.counters["boxes"] = benchmark::Counter(boxLayouts, benchmark::Counter::kAvgIterations);
  // The painters' boxes asked of the layout (the page holds a painter for each field).
  state.counters["painterBoxes"] = benchmark::Counter(painterBoxes, benchmark::Counter::kAvgIterations);
  // The pixels painted again (the screen holds 800,000).
  state.counters["painted"] = benchmark::Counter(painted, benchmark::Counter::kAvgIterations);
  state.SetComplexityN(state.range(0));
}

// The metrics the shown commits are timed at, ten commits each.
void ShownSizes(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(2000)->Arg(4000)->Iterations(10)->Complexity()->Unit(benchmark::kMillisecond);
}

// Values among the others, in turn: the chart keeps its scale and moves one marker, its
// label and the lines to it.
void BM_CommitOneCellShown(benchmark::State& state) {
  bool high = false;
  CommitCellsShown(state, [&high] { return (high = !high) ? 61 : 58; });
}
BENCHMARK(BM_CommitOneCellShown)->Apply(ShownSizes);

// Values above all the others, each higher than the last: every commit moves the chart's
// scale, so every marker of the chart is drawn again.
void BM_CommitRescalingCellShown(benchmark::State& state) {
  int value = 1000;
  CommitCellsShown(state, [&value] { return value += 50; });
}
BENCHMARK(BM_CommitRescalingCellShown)->Apply(ShownSizes);

// The view opened on a metric of n measurements, as the user waits for it: the page made
// and loaded, the designer's behaviours attached to its fields, its controls wired and their
// formats applied (the texts the formats replace taken out through the editing state's
// checks, as on the display), the chart drawn, then the page painted once. The "layouts"
// counter gives the page's layouts of the open, "pieces" the pieces its texts are laid out
// in, "behaviours" the behaviours attached and taken off, "checks" the nodes, behaviours and
// points the editing state looked at for the nodes taken out.
void BM_OpenView(benchmark::State& state) {
  bench::BindHtmlViewClasses();
  gfx::ImageSurface screen(1000, 800);
  int layouts = 0;
  double pieces = 0, behaviours = 0, checks = 0;
  std::unique_ptr<ShownMetric> shown;
  for (auto _ : state) {
    state.PauseTiming();
    shown.reset();  // the last view's destruction is not the open's
    state.ResumeTiming();
    shown = std::make_unique<ShownMetric>(static_cast<int>(state.range(0)));
    // On the display the view's toolbars take their room once the page is laid out: the
    // view is left shorter, at its width.
    shown->view->SetBounds(0, 0, 1000, 760);
    shown->view->wbBrowser->PaintTo(screen);
    html::Document& page = html::NodeFromInterface(shown->view->Document().get())->OwnerDocument();
    const html::LitehtmlLayout& layout = vcl::PageLayout::Of(page)->Layout();
    layouts += layout.LayoutCount();
    pieces += double(layout.TextPieceCount());
    behaviours += double(html::BehaviorChanges(page));
    checks += double(html::MutationChecks(page));
  }
  state.counters["layouts"] = benchmark::Counter(layouts, benchmark::Counter::kAvgIterations);
  state.counters["pieces"] = benchmark::Counter(pieces, benchmark::Counter::kAvgIterations);
  state.counters["behaviours"] = benchmark::Counter(behaviours, benchmark::Counter::kAvgIterations);
  state.counters["checks"] = benchmark::Counter(checks, benchmark::Counter::kAvgIterations);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OpenView)->Arg(1000)->Arg(2000)->Arg(4000)->Iterations(3)->Complexity()->Unit(benchmark::kMillisecond);

// The open's floor: litehtml alone parsing and laying out, at the view's width, the markup of
// the page the open makes (the chart's drawing left out: the page draws it, it lays out none
// of it), with the same master stylesheet and fixed text metrics.
void BM_LitehtmlAloneLaysOutThePage(benchmark::State& state) {
  std::string markup;
  {
    ShownMetric shown(static_cast<int>(state.range(0)));
    if (platform::ComPtr<IHTMLElement> graph = shown.Cell(u"MetricGraph")) graph->put_innerHTML(ATL::CComBSTR(u""));
    markup = groundwork::ToUtf8(
        html::OuterHtml(*html::NodeFromInterface(shown.view->Document().get())->OwnerDocument().DocumentElement()));
  }
  FixedContainer container;
  litehtml::context context;
  context.load_master_stylesheet(html::layout::DefaultStyleSheet());
  for (auto _ : state) {
    auto page = litehtml::document::createFromUTF8(markup.c_str(), &container, &context);
    benchmark::DoNotOptimize(page->render(1000));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LitehtmlAloneLaysOutThePage)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Iterations(3)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// The same chart written by the scatterplot model alone: one series and three reference
// lines per variable, the x axis by date, at the page's chart size.
void BM_ScatterplotChartAlone(benchmark::State& state) {
  const std::string xml = MetricXml(static_cast<int>(state.range(0)));
  CVMLHelper::Init();
  const std::vector<std::string>& colors = CVMLHelper::GetMarkerColors();
  for (auto _ : state) {
    CMetricsDataSrc source;
    source.SetData(xml);
    CScatterplotProxy chart;
    chart.SetDataSource("CMetricsDataSrc");
    chart.SetDataSrc(&source);
    chart.SetForceLegend(true);
    chart.SetConnectPoints(true);
    chart.SetShowLegendBelowGraph(true);
    chart.SetPlotDateOnX(true);
    chart.SetYAxisLabel("Load");
    chart.SetXAxisLabel("Date");
    chart.SetTitle("Load for ");
    for (int v = 1; v <= kVariables; ++v) {
      const std::string id = "V" + std::to_string(v);
      chart.AddSeries({"Variable " + std::to_string(v), id, "Date", "", "", ""});
      for (int line = 0; line < 3; ++line) {
        CScatterplotProxy::CRefLineData reference;
        reference.value = std::to_string(40 + line + v);
        reference.label = "Reference";
        reference.color = colors[static_cast<size_t>(v - 1) % colors.size()];
        chart.AddRefLine(CScatterplotProxy::rldY, reference);
      }
    }
    CGraphSize size(600, 400);
    std::string markup = chart.CreateGraph(/*designMode=*/false, &size);
    benchmark::DoNotOptimize(markup.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ScatterplotChartAlone)->Arg(1000)->Arg(2000)->Arg(4000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
