// Opening a project whose one phase holds many tools: the project's contents XML read into
// the objects (CXmlStorage2::LoadFromText, then CProjectDocument::Load) at 1,000 to 16,000
// tools, against libxml2's xmlReadMemory of the same text, the outside baseline of the
// same parse ("x_parse", the load's time over the parse's). A phase tells its documents of
// every change of its list; read one note per document, that made the open quadratic in
// the tools of a phase. BM_Growth reports the load's cost per doubling of the tools: over
// the whole range ("mean_x2", the load's time at 16,000 over that at 1,000, per doubling;
// "mean_x2_ratio", the same of the ratio to libxml2, times two, which takes the baseline's
// own growth out), and the largest single step of each ("worst_x2_time", "worst_x2"). It
// reports them and checks nothing: one step of a few milliseconds moves with the machine's
// load, and the figures belong in the note's table, read against the aim of 2.2.

#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <string>

#include "bench/PhasedProject.h"
#include "core/model/RuntimeManager.h"
#include "core/model/XmlStorage2.h"
#include "core/project/ProjectDocument.h"

namespace {

constexpr int kParseOptions = XML_PARSE_NONET;

// The contents XML of a project with one phase of `tools` tools, made once per size.
const std::string& ContentsText(int tools) {
  static std::map<int, std::string> texts;
  std::string& text = texts[tools];
  if (text.empty()) {
    auto project = bench::MakePhasedProject(1, tools);
    CXmlStorage2 storage;
    storage.NewDoc();
    project->Save(&storage);
    text = storage.SaveToText();
    CRuntimeManager::Instance().SetDirty(false);
  }
  return text;
}

void Load(const std::string& text) {
  CXmlStorage2 storage;
  if (!storage.LoadFromText(text.c_str())) return;
  CProjectDocument project;
  project.Load(&storage);
  benchmark::DoNotOptimize(project.GetPhases()->GetAt(0)->GetDocs()->GetCount());
}

void Parse(const std::string& text) {
  xmlDoc* doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, kParseOptions);
  benchmark::DoNotOptimize(doc);
  xmlFreeDoc(doc);
}

// The processor time of this process, so that other work on a shared machine does not
// count.
double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The best of a few runs of `work`, in processor seconds.
template <class Work>
double Best(Work work, int runs = 5) {
  double best = 1e300;
  for (int run = 0; run < runs; ++run) {
    const double start = CpuSeconds();
    work();
    best = std::min(best, CpuSeconds() - start);
  }
  return best;
}

void BM_OpenPhase(benchmark::State& state) {
  const std::string& text = ContentsText(static_cast<int>(state.range(0)));
  double load = 0, parse = 0;
  for (auto _ : state) {
    double start = CpuSeconds();
    Load(text);
    load += CpuSeconds() - start;
    state.PauseTiming();
    start = CpuSeconds();
    Parse(text);
    parse += CpuSeconds() - start;
    state.ResumeTiming();
  }
  state.counters["x_parse"] = parse > 0 ? load / parse : 0;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_OpenPhase)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond);

void BM_LibxmlParse(benchmark::State& state) {
  const std::string& text = ContentsText(static_cast<int>(state.range(0)));
  for (auto _ : state) Parse(text);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LibxmlParse)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond);

// From 1,000 to 16,000 tools, each step doubling them: the step's growth of the load's time
// and of its ratio to libxml2's parse.
void BM_Growth(benchmark::State& state) {
  double worstTime = 0, worstRatio = 0, firstTime = 0, firstRatio = 0, lastTime = 0, lastRatio = 0;
  int doublings = -1;
  for (auto _ : state) {
    lastTime = lastRatio = 0;
    doublings = -1;
    for (int tools = 1000; tools <= 16000; tools *= 2, ++doublings) {
      const std::string& text = ContentsText(tools);
      const double load = Best([&text] { Load(text); });
      const double ratio = load / Best([&text] { Parse(text); });
      std::fprintf(stderr, "%6d tools: load %8.2f ms, %5.2f x libxml2\n", tools, load * 1e3, ratio);
      if (lastTime > 0) {
        worstTime = std::max(worstTime, load / lastTime);
        worstRatio = std::max(worstRatio, ratio / lastRatio * 2);
      } else {
        firstTime = load;
        firstRatio = ratio;
      }
      lastTime = load;
      lastRatio = ratio;
    }
  }
  // The ratio's step, times two, is the growth with the baseline's own growth taken out.
  state.counters["worst_x2"] = worstRatio;
  state.counters["worst_x2_time"] = worstTime;
  if (doublings > 0 && firstTime > 0 && firstRatio > 0) {
    state.counters["mean_x2"] = std::pow(lastTime / firstTime, 1.0 / doublings);
    state.counters["mean_x2_ratio"] = std::pow(lastRatio / firstRatio, 1.0 / doublings) * 2;
  }
}
BENCHMARK(BM_Growth)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
