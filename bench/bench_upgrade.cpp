// Upgrading a generated project of the first format through the whole chain, against bare
// libxml2 parsing and serialising each storage document once per step that visits it
// (the work that the storage steps cannot avoid). The upgrade's memory is measured by
// bench_upgrade_memory.

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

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

// Arguments: forms, process maps, bytes per storage document.
void BM_UpgradeFromFirstFormat(benchmark::State& state) {
  const Project project = MakeProject(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                      static_cast<std::size_t>(state.range(2)));
  const std::u16string source = groundwork::FromUtf8(project.path);
  const std::u16string target = groundwork::FromUtf8(project.path + ".new");
  for (auto _ : state) benchmark::DoNotOptimize(Upgrade::UpgradeFile(source.c_str(), target.c_str()));
  state.counters["contents_bytes"] = static_cast<double>(project.contentsSize);
  state.counters["file_bytes"] = static_cast<double>(project.size);
}
BENCHMARK(BM_UpgradeFromFirstFormat)->Args({100, 25, 100000})->Args({200, 50, 100000})->Unit(benchmark::kMillisecond);

void BM_BareLibxml2Visits(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(state.range(2));
  const std::string stylesheet = Stylesheet(bytes), data = Data(bytes), diagram = Diagram(bytes);
  for (auto _ : state) {
    for (int i = 0; i < state.range(0); ++i) {
      RoundTrip(stylesheet, kStylesheetVisits);
      RoundTrip(data, kDataVisits);
    }
    for (int i = 0; i < state.range(1); ++i) RoundTrip(diagram, kDiagramVisits);
  }
}
BENCHMARK(BM_BareLibxml2Visits)->Args({100, 25, 100000})->Args({200, 50, 100000})->Unit(benchmark::kMillisecond);

}  // namespace
