// The diagram XML and the item collection at 5,000 and 10,000 shapes with as many
// connectors (hit tests at 10,000 and 20,000 items): SaveToXml, LoadFromXml, and the bare
// parse against libxml2's parse of the same text, the outside baseline. The load's time over libxml2's is the figure
// that matters, with the growth per doubling. The hit tests' baseline is a plain walk over the same boxes.
// A map read as a view reads it (bench/DiagramBench.h: each shape joined to the next) at
// 2,000 to 8,000 shapes with square connectors against the same map with straight ones,
// whose ratio should stay within 1.2, and the 20,000 shapes of a hostile map, each with
// its own square connector; libxml2's parse of the same text is their outside floor.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/DiagramBench.h"
#include "bench/OffscreenApp.h"
#include "lv/diagram/DiagramXml.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowShape.h"

namespace {

TFlowChart& Chart() {
  static std::unique_ptr<TFlowChart> chart = [] {
    bench::StartOffscreenApp();
    return std::make_unique<TFlowChart>(nullptr);
  }();
  return *chart;
}

// `count` shapes; with links, as many orthogonal connectors, each from a shape to the next.
void Fill(int count, bool links = false) {
  TFlowItems& items = Chart().Items();
  items.Clear();
  items.NextID = 0;
  // Added as a load adds them: without a sort after each one.
  items.SetLoading(true);
  for (int i = 0; i < count; ++i) {
    const int x = (i % 100) * 1500, y = (i / 100) * 1000;
    auto* shape = new TFlowShape(&Chart(), ntRectangle, TRect{x, y, x + 1200, y + 720});
    shape->SetPlainText(u"Step " + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) + u" \u00e9");
    shape->DataGraphics().Add({u"activity", u"Cycle time|Owner", {}, {}, 2, false});
    shape->SetStyle(u"Process");
    shape->SetProperty("Owner", "Quality team");
    items.Add(shape);
    if (links) {
      auto* link = new TFlowLink(&Chart(), ltOrthogonal, TRect{x + 1200, y + 360, x + 1500, y + 1360}, false);
      link->EndArrow().SetType(atFilledArrow);
      items.Add(link);
    }
  }
  items.SetLoading(false);
  items.ReIndex();
}

std::string Document(int count) {
  Fill(count, true);
  std::string text;
  Chart().Items().SaveToXml(text, true);
  return text;
}

void BM_SaveToXml(benchmark::State& state) {
  Fill(static_cast<int>(state.range(0)), true);
  std::string text;
  for (auto _ : state) {
    Chart().Items().SaveToXml(text, false);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_LoadFromXml(benchmark::State& state) {
  const std::string text = Document(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(Chart().Items().LoadFromXml(text, false));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_ParseDiagramXml(benchmark::State& state) {
  const std::string text = Document(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TDiagramElement root;
    benchmark::DoNotOptimize(ParseDiagramXml(text, root));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// The baseline: libxml2 builds its tree of the same text; a text it refuses is no floor.
void Libxml2Parse(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) state.SkipWithError("libxml2 refused the text");
    benchmark::DoNotOptimize(doc);
    xmlFreeDoc(doc);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_Libxml2Parse(benchmark::State& state) { Libxml2Parse(state, Document(static_cast<int>(state.range(0)))); }

// The map of bench/DiagramBench.h, as a saved map holds it: range(0) shapes, joined by
// square connectors when range(1) is 1, by straight ones when it is 0.
std::string Map(const benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  bench::FillDiagram(Chart(), count, bench::TDiagramLinks::kJoined, 0, state.range(1) ? ltOrthogonal : ltLine);
  std::string text;
  Chart().Items().SaveToXml(text, true);
  Chart().Items().Clear();
  return text;
}

void BM_LoadMap(benchmark::State& state) {
  const std::string text = Map(state);
  uint64_t routes = 0;
  for (auto _ : state) {
    const uint64_t before = Chart().RoutesFound();
    benchmark::DoNotOptimize(Chart().Items().LoadFromXml(text, false));
    routes = Chart().RoutesFound() - before;
  }
  state.counters["routes"] = static_cast<double>(routes);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// The map's line breaks in shape texts are "&#x0b;", a reference XML 1.0 refuses: after the
// first, libxml2 would read on without building its tree. The floor reads the same bytes
// with each as "&#x0a;", of the same length, and builds the whole tree.
void BM_Libxml2ParseMap(benchmark::State& state) {
  std::string text = Map(state);
  for (size_t at = text.find("&#x0b;"); at != std::string::npos; at = text.find("&#x0b;", at)) text[at + 4] = 'a';
  Libxml2Parse(state, text);
}

// The i-th probe point: spread over the whole grid of shapes.
TPoint Probe(int i) { return {static_cast<int>((i * 7919LL) % 150000), static_cast<int>((i * 104729LL) % 200000)}; }

// Asks the collection about one probe point per iteration.
template <class Ask>
void AskAtProbes(benchmark::State& state, Ask ask) {
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(ask(Probe(i++)));
}

void BM_GetItemAtPoint(benchmark::State& state) {
  Fill(static_cast<int>(state.range(0)));
  AskAtProbes(state, [](TPoint p) { return Chart().Items().GetItemAtPoint(p, ifVisible); });
}

// Half shapes, half the orthogonal connectors between them, with heads.
void BM_GetItemAtPointWithConnectors(benchmark::State& state) {
  Fill(static_cast<int>(state.range(0)) / 2, true);
  AskAtProbes(state, [](TPoint p) { return Chart().Items().GetItemAtPoint(p, ifVisible); });
}

// The baseline of the hit tests: the same boxes, each on the heap as an item is, walked
// from the top for the first that holds the point; the least work any hit test does.
void BM_PlainBoxWalk(benchmark::State& state) {
  std::vector<std::unique_ptr<TRect>> boxes;
  for (int k = 0; k < state.range(0); ++k) {
    const int x = (k % 100) * 1500, y = (k / 100) * 1000;
    boxes.push_back(std::make_unique<TRect>(TRect{x, y, x + 1200, y + 720}));
  }
  AskAtProbes(state, [&](TPoint p) {
    const TRect* found = nullptr;
    for (auto it = boxes.rbegin(); it != boxes.rend() && !found; ++it) {
      const TRect& r = **it;
      if (p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom) found = it->get();
    }
    return found;
  });
}

void BM_GetItemWithNearestSite(benchmark::State& state) {
  Fill(static_cast<int>(state.range(0)));
  AskAtProbes(state, [](TPoint p) { return Chart().Items().GetItemWithNearestSite(p, 2000, ifVisible); });
}

}  // namespace

BENCHMARK(BM_SaveToXml)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFromXml)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseDiagramXml)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libxml2Parse)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMap)->ArgsProduct({{2000, 4000, 8000}, {0, 1}})->Args({20000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libxml2ParseMap)
    ->Args({2000, 1})
    ->Args({4000, 1})
    ->Args({8000, 1})
    ->Args({20000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetItemAtPoint)->Arg(10000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetItemAtPointWithConnectors)->Arg(10000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainBoxWalk)->Arg(10000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetItemWithNearestSite)->Arg(10000)->Arg(20000)->Unit(benchmark::kMicrosecond);
