// The upgrade's own peak of heap memory while it brings a generated project of the first
// format to the current one: the most it held at once above what was held when it started,
// counted by bench/HeapCounter.h, as a multiple of the unpacked contents
// ("peak_per_contents") and of the file as stored ("peak_per_file").

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "bench/HeapCounter.h"
#include "bench/UpgradeProject.h"
#include "upgrade/Upgrade.h"

namespace {

using namespace benchupgrade;

// Arguments: forms, process maps, bytes per storage document.
void BM_UpgradePeakMemory(benchmark::State& state) {
  const Project project = MakeProject(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                      static_cast<std::size_t>(state.range(2)));
  const std::u16string source = groundwork::FromUtf8(project.path);
  const std::u16string target = groundwork::FromUtf8(project.path + ".new");
  long long peak = 0;
  for (auto _ : state) {
    peak = std::max(peak, benchheap::PeakOf(
                              [&] { benchmark::DoNotOptimize(Upgrade::UpgradeFile(source.c_str(), target.c_str())); }));
  }
  state.counters["peak_per_contents"] = static_cast<double>(peak) / static_cast<double>(project.contentsSize);
  state.counters["peak_per_file"] = static_cast<double>(peak) / static_cast<double>(project.size);
  state.counters["contents_bytes"] = static_cast<double>(project.contentsSize);
  state.counters["file_bytes"] = static_cast<double>(project.size);
  RemoveProject(project);
}
BENCHMARK(BM_UpgradePeakMemory)
    ->Args({100, 25, 100000})
    ->Args({200, 50, 100000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
