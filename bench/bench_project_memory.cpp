// The heap an open project holds, as the project service opens it from its package: the
// bytes in use once the open is done and its parsed tree freed ("held_per_contents") and
// the most in use at once during the open ("peak_per_contents"), both as multiples of the
// unpacked contents XML, counted by bench/HeapCounter.h. The projects are the sample the
// program ships, and generated ones of 50 and 100 phases of process maps with activities,
// to read the growth. The outside baseline is libxml2's own tree of the same contents
// ("libxml2_per_contents"): a program that kept its document as that tree would hold this.
// Aim: held at most 2.5 times the contents.

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <minizip/unzip.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchScratch.h"
#include "bench/HeapCounter.h"
#include "bench/PhasedProject.h"
#include "core/model/RuntimeManager.h"
#include "core/model/XmlStorage2.h"
#include "core/processmap/FlowActivity.h"
#include "core/project/Phase.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/XmlUtil.h"
#include "platform/base/Utf.h"
#include "servicehub/ProjectService.h"
#include "servicehub/ProjectServiceInternal.h"
#include "servicehub/ServiceGuids.h"
#include "upgrade/Upgrade.h"

namespace {

constexpr int kMapsPerPhase = 10;
constexpr int kActivitiesPerMap = 20;

const std::string& Home() { return bench::PrivateHome(); }

// The sample beside the benchmark programs.
std::string SamplePath() {
  char self[PATH_MAX] = {};
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  const std::filesystem::path bin = std::filesystem::path(std::string(self, n > 0 ? n : 0)).parent_path();
  return (bin / "1033" / "samples" / "Demo.lvp").string();
}

// Phases of process maps, each map with activities that carry their names and notes.
// This build's version and format, as the program runs: the service opens only then.
void StampThisBuild() {
  CRuntimeManager::Instance().SetFileVersionAndFormat(servicehub::kPackageVersion,
                                                      platform::ToUtf8(Upgrade::GetLatestFormat()).c_str());
}

std::string WritePhases(int phases) {
  const std::string path = Home() + "/phases-" + std::to_string(phases) + ".lvp";
  if (std::filesystem::exists(path)) return path;
  StampThisBuild();
  CProjectDocument project;
  bench::AddPhases(project, phases, kMapsPerPhase, [](CProjectDocument& owner, int n) {
    auto* map = new CFlowDocument(&owner);
    map->SetName(bench::NumberedName(u"Map ", n).c_str());
    for (int a = 0; a < kActivitiesPerMap; ++a) {
      auto* activity = new CFlowActivity();
      activity->SetName(bench::NumberedName(u"Check the order ", a).c_str());
      activity->SetComments(u"Compare the order with the customer's request and note what differs.", false);
      activity->SetCycleTime(u"12.5");
      map->GetActivities()->Add(activity);
    }
    return map;
  });
  CXmlStorage2 storage;
  storage.NewDoc();
  project.Save(&storage);
  storage.SaveToArchive(path.c_str());
  return path;
}

std::string ContentsOf(const std::string& path) {
  std::string bytes;
  unzFile zip = unzOpen(path.c_str());
  if (zip && unzLocateFile(zip, "Contents.xml", 0) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
    char buffer[1 << 16];
    for (int n; (n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
    unzCloseCurrentFile(zip);
  }
  if (zip) unzClose(zip);
  return bytes;
}

void MeasureOpen(benchmark::State& state, const std::string& path) {
  Home();
  StampThisBuild();
  const std::string contents = ContentsOf(path);
  const std::u16string file = platform::FromUtf8(path);
  auto* service = new CServiceObject<CProjectService>();
  GetServiceBroker()->RegisterService(servicehub::kProjectServiceGuid, service);
  service->SetViewer(true);
  long long held = 0, peak = LLONG_MAX;
  for (auto _ : state) {
    const long long before = benchheap::g_inUse.load();
    peak = std::min(peak, benchheap::PeakOf([&] {
                      CDocument* document = nullptr;
                      service->OpenFile(file.c_str(), &document);
                      WaitForBackgroundXMLFrees();
                      benchmark::DoNotOptimize(document);
                    }));
    // The lowest of the runs: the first also fills the program's own caches.
    const long long now = benchheap::g_inUse.load() - before;
    held = held == 0 ? now : std::min(held, now);
    state.PauseTiming();
    service->CloseProject();
    state.ResumeTiming();
  }
  const long long tree = benchheap::PeakOf([&] {
    xmlDocPtr doc = xmlReadMemory(contents.data(), static_cast<int>(contents.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_HUGE);
    xmlFreeDoc(doc);
  });
  GetServiceBroker()->UnregisterService(servicehub::kProjectServiceGuid);
  const double size = static_cast<double>(contents.size());
  state.counters["contents_bytes"] = size;
  state.counters["held_per_contents"] = static_cast<double>(held) / size;
  state.counters["peak_per_contents"] = static_cast<double>(peak) / size;
  state.counters["libxml2_per_contents"] = static_cast<double>(tree) / size;
}

void BM_OpenSampleHeldMemory(benchmark::State& state) { MeasureOpen(state, SamplePath()); }
BENCHMARK(BM_OpenSampleHeldMemory)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_OpenPhasesHeldMemory(benchmark::State& state) {
  MeasureOpen(state, WritePhases(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_OpenPhasesHeldMemory)->Arg(50)->Arg(100)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
