// Opening a brainstorm of n ideas in its view: the stored diagram is loaded, the ideas are
// bound to its nodes and the fishbone is laid out, for n = 500, 1,000 and 2,000 (a central
// question, 20 affinities and the rest ideas below them). The baseline loads the same
// diagram XML into a bare chart, the part of the work that is not the view's. Read the
// growth per doubling of n (at most 2.3) and the ratio of opening to the bare load.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/brainstorm/BrainstormDocument.h"
#include "core/document/DataStorage.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/diagram/FlowChart.h"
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
  for (auto _ : state) {
    auto* view = vcl::New<TBrainstormView>(&form, nullptr, doc.get());
    view->InitView();
    benchmark::DoNotOptimize(view->Flow()->Nodes().GetCount());
    delete view;
  }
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
BENCHMARK(BM_OpenBaselineBareChartLoad)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
