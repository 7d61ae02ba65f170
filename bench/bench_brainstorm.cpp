// Opening a brainstorm of n ideas in its view: the stored diagram is loaded, the ideas are
// bound to its nodes and the fishbone is laid out, for n = 500, 1,000 and 2,000 (a central
// question, 20 affinities and the rest ideas below them). The baseline loads the same
// diagram XML into a bare chart (also at 4,000 ideas), the part of the work that is not the
// view's, and under that libxml2's parse of the same text. Read the growth per doubling of n
// (at most 2.2, or the bare load's own where that grows more), the ratio of opening to the
// bare load (at most 1.5) and the map's writes per open (0: the open keeps the text it read
// as the map opened, writing no copy of it).
//
// And one idea added below an affinity of the opened brainstorm (its shape put down and its
// square connector to the affinity made, as the view adds every idea), at 500 to 2,000
// ideas, against the same add into the same brainstorm whose other connectors are straight,
// so that none of them has a route to find again where the new shape lands. Read the ratio
// (at most 1.5) and the growth per doubling (flat).

#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/brainstorm/BrainstormDocument.h"
#include "core/document/DataStorage.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowShape.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/QtPeer.h"

namespace {

constexpr int kAffinities = 20;

void EnsureApp() {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  vcl::peer::EnsureApplication();
}

// A document of n ideas whose diagram is stored, as a saved project holds it.
std::unique_ptr<CBrainstormDocument> StoredBrainstorm(int ideas) {
  auto doc = std::make_unique<CBrainstormDocument>();
  auto* cq = new CIdea(doc.get());
  cq->SetType(CIdea::itCentralQuestion);
  cq->SetCaption(u"Why are deliveries late?");
  CIdea* affinities[kAffinities];
  for (int a = 0; a < kAffinities; ++a) {
    affinities[a] = new CIdea(doc.get());
    affinities[a]->SetCaption((u"Affinity " + platform::FromUtf8(std::to_string(a))).c_str());
    cq->GetSubIdeas()->Add(affinities[a]);
  }
  for (int i = kAffinities + 1; i < ideas; ++i) {
    auto* idea = new CIdea(doc.get());
    idea->SetCaption((u"Cause number " + platform::FromUtf8(std::to_string(i))).c_str());
    affinities[i % kAffinities]->GetSubIdeas()->Add(idea);
  }
  vcl::TForm form(nullptr);
  auto* view = vcl::New<TBrainstormView>(&form, nullptr, doc.get());
  view->AddIdeaNode(nullptr, cq, EPlace::kAfter, nullptr);
  view->StoreDiagram();
  delete view;
  return doc;
}

void BM_OpenBrainstormView(benchmark::State& state) {
  EnsureApp();
  auto doc = StoredBrainstorm(static_cast<int>(state.range(0)));
  vcl::TForm form(nullptr);
  uint64_t writes = 0;
  for (auto _ : state) {
    auto* view = vcl::New<TBrainstormView>(&form, nullptr, doc.get());
    view->InitView();
    benchmark::DoNotOptimize(view->Flow()->Nodes().GetCount());
    writes += view->Flow()->Items().Writes();
    delete view;
  }
  // The map written out per open: none, as the open lays it out where it was stored.
  state.counters["writes"] = benchmark::Counter(static_cast<double>(writes), benchmark::Counter::kAvgIterations);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OpenBrainstormView)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_OpenBaselineBareChartLoad(benchmark::State& state) {
  EnsureApp();
  auto doc = StoredBrainstorm(static_cast<int>(state.range(0)));
  const std::string xml = doc->GetData()->GetUTF8();
  vcl::TForm form(nullptr);
  for (auto _ : state) {
    auto chart = std::make_unique<TFlowChart>(&form);
    chart->Items().LoadFromXml(xml, /*paste=*/false);
    benchmark::DoNotOptimize(chart->Nodes().GetCount());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OpenBaselineBareChartLoad)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

// The floor under the bare load: libxml2 builds and frees its tree of the same text. What the
// load does above it is making the shapes and connectors, their text layout, and letting
// them go.
void BM_OpenBaselineLibxml2ParseOfTheMap(benchmark::State& state) {
  EnsureApp();
  const std::string xml = StoredBrainstorm(static_cast<int>(state.range(0)))->GetData()->GetUTF8();
  for (auto _ : state) {
    xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) state.SkipWithError("libxml2 refused the text");
    benchmark::DoNotOptimize(doc);
    xmlFreeDoc(doc);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OpenBaselineLibxml2ParseOfTheMap)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond);

// The opened brainstorm of n ideas; `straight` makes its connectors straight lines.
struct TAddFixture {
  TAddFixture(int ideas, bool straight) : doc(StoredBrainstorm(ideas)), form(nullptr) {
    view = vcl::New<TBrainstormView>(&form, nullptr, doc.get());
    view->InitView();
    TFlowItems& links = view->Flow()->Links();
    for (int i = 0; straight && i < links.GetCount(); ++i) static_cast<TFlowLink*>(links.GetItem(i))->SetType(ltLine);
    TFlowItems& nodes = view->Flow()->Nodes();
    for (int i = 0; i < nodes.GetCount() && !parent; ++i)
      if (auto* shape = dynamic_cast<TFlowShape*>(nodes.GetItem(i)); shape && shape->GetPlainText() == u"Affinity 0")
        parent = shape;
  }
  ~TAddFixture() { delete view; }
  std::unique_ptr<CBrainstormDocument> doc;
  vcl::TForm form;
  TBrainstormView* view = nullptr;
  TFlowShape* parent = nullptr;
};

void AddIdeas(benchmark::State& state, bool straight) {
  EnsureApp();
  TAddFixture f(static_cast<int>(state.range(0)), straight);
  if (!f.parent) {
    state.SkipWithError("no affinity's shape");
    return;
  }
  TFlowItems& items = f.view->Flow()->Items();
  for (auto _ : state) {
    CIdea idea(f.doc.get());
    idea.SetCaption(u"One more cause");
    TFlowShape* node = f.view->AddIdeaNode(f.parent, &idea, EPlace::kAfter, nullptr);
    state.PauseTiming();
    while (node->Links().GetCount() > 0) items.Remove(node->Links().GetItem(0), /*free=*/true);
    items.Remove(node, /*free=*/true);
    state.ResumeTiming();
  }
}

void BM_AddIdea(benchmark::State& state) { AddIdeas(state, /*straight=*/false); }
BENCHMARK(BM_AddIdea)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// The baseline: the same add among straight connectors.
void BM_AddIdeaAmongStraightConnectors(benchmark::State& state) { AddIdeas(state, /*straight=*/true); }
BENCHMARK(BM_AddIdeaAmongStraightConnectors)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
