// Upgrading a generated project of the first format through the whole chain, against bare
// libxml2 parsing and serialising each storage document once per step that visits it
// (the work that the storage steps cannot avoid). The upgrade's memory is measured by
// bench_upgrade_memory.

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <ctime>
#include <string>

#include "bench/UpgradeProject.h"
#include "upgrade/Upgrade.h"

namespace {

using namespace benchupgrade;

// The steps that visit form stylesheets, form data and process-map diagrams.
constexpr int kStylesheetVisits = 19;
constexpr int kDataVisits = 7;
constexpr int kDiagramVisits = 7;

void RoundTrip(const std::string& text, int times) {
  for (int i = 0; i < times; ++i) {
    xmlDoc* doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NOBLANKS);
    xmlChar* out = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(doc, &out, &size, "UTF-8", 1);
    benchmark::DoNotOptimize(size);
    xmlFree(out);
    xmlFreeDoc(doc);
  }
}

// The bare work for a project of that many forms and maps.
void BareVisits(int forms, int maps, const std::string& stylesheet, const std::string& data,
                const std::string& diagram) {
  for (int i = 0; i < forms; ++i) {
    RoundTrip(stylesheet, kStylesheetVisits);
    RoundTrip(data, kDataVisits);
  }
  for (int i = 0; i < maps; ++i) RoundTrip(diagram, kDiagramVisits);
}

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Arguments: forms, process maps, bytes per storage document. Each iteration also runs
// the bare work, outside the timing, and "ratio_to_bare" compares the two in CPU time of
// this thread, side by side (the machine's load changes between separate runs).
void BM_UpgradeFromFirstFormat(benchmark::State& state) {
  const int forms = static_cast<int>(state.range(0)), maps = static_cast<int>(state.range(1));
  const std::size_t bytes = static_cast<std::size_t>(state.range(2));
  const Project project = MakeProject(forms, maps, bytes);
  const std::string stylesheet = Stylesheet(bytes), data = Data(bytes), diagram = Diagram(bytes);
  const std::u16string source = groundwork::FromUtf8(project.path);
  const std::u16string target = groundwork::FromUtf8(project.path + ".new");
  double upgrade = 0, bare = 0;
  for (auto _ : state) {
    const double start = ThreadSeconds();
    benchmark::DoNotOptimize(Upgrade::UpgradeFile(source.c_str(), target.c_str()));
    upgrade += ThreadSeconds() - start;
    state.PauseTiming();
    const double bareStart = ThreadSeconds();
    BareVisits(forms, maps, stylesheet, data, diagram);
    bare += ThreadSeconds() - bareStart;
    state.ResumeTiming();
  }
  state.counters["ratio_to_bare"] = bare > 0 ? upgrade / bare : 0;
  state.counters["bare_ms"] = bare * 1000 / static_cast<double>(state.iterations());
  state.counters["contents_bytes"] = static_cast<double>(project.contentsSize);
  state.counters["file_bytes"] = static_cast<double>(project.size);
  RemoveProject(project);
}
BENCHMARK(BM_UpgradeFromFirstFormat)->Args({100, 25, 100000})->Args({200, 50, 100000})->Unit(benchmark::kMillisecond);

}  // namespace
