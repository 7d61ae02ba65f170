// Listing templates by type over 500 templates of 1 MB each: cold (the metadata cache
// empty, every summary read from its file) and warm (every summary answered from the
// cache). The row "warm_share" gives the warm listing's time as a share of the cold one
// (aim: at most 0.05).

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/BenchScratch.h"
#include "core/document/DocumentProperties.h"
#include "platform/base/Utf.h"
#include "servicehub/TemplateService.h"

namespace {

class CBenchTemplates : public CTemplateService {
 public:
  int AddRef() override { return 1; }
  int Release() override { return 1; }
};

// 500 templates; every fifth a project template; each padded to 1 MB after its summary.
const std::string& TemplateFolder() {
  static const std::string folder = [] {
    static bench::CScratchFolder scratch;
    const std::string made = scratch.path;
    const std::string padding = "<Filler>" + std::string(1 << 20, 'f') + "</Filler>";
    for (int i = 0; i < 500; ++i) {
      std::ofstream out(made + "T" + std::to_string(i) + ".lvt");
      out << "<?xml version=\"1.0\"?>\n<Project><Classes/><Document id=\"1\"><TemplateKey>"
          << (i % 5 == 0 ? "Project" : "Tool") << "</TemplateKey><Summary id=\"2\"><CreatedBy>Ann</CreatedBy>"
          << "<Description>d</Description></Summary>" << padding << "</Document></Project>";
    }
    return made;
  }();
  return folder;
}

double ListSeconds(CBenchTemplates& service, bool cold) {
  if (cold) CDocumentProperties::m_mapDocProps.clear();
  const auto start = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(service.GetTemplates(u"Project", u"", nullptr));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_GetTemplatesWarmShare(benchmark::State& state) {
  CBenchTemplates service;
  service.SetTemplateFolder(platform::FromUtf8(TemplateFolder()).c_str(), ITemplateService::ePersonalTemplates);
  double cold = 0;
  double warm = 0;
  for (auto _ : state) {
    cold += ListSeconds(service, true);
    warm += ListSeconds(service, false);
  }
  state.counters["warm_share"] = cold > 0 ? warm / cold : 0;
}

}  // namespace

BENCHMARK(BM_GetTemplatesWarmShare)->Unit(benchmark::kMillisecond)->Iterations(5);
