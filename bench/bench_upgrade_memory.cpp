// The upgrade's own peak of heap memory while it brings a generated project of the first
// format to the current one: the most it held at once above what was held when it started,
// counted by the allocator below, as a multiple of the unpacked contents
// ("peak_per_contents") and of the file as stored ("peak_per_file").

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "bench/UpgradeProject.h"
#include "upgrade/Upgrade.h"

// Every allocation of the process (this program's, the libraries' and libxml2's) goes
// through these, which keep the bytes in use and their peak.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}

namespace {

std::atomic<long long> g_inUse{0};
std::atomic<long long> g_peak{0};

void* Counted(void* block) {
  if (block) {
    const long long now = g_inUse += static_cast<long long>(malloc_usable_size(block));
    long long peak = g_peak.load(std::memory_order_relaxed);
    while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
  }
  return block;
}

void Uncount(void* block) {
  if (block) g_inUse -= static_cast<long long>(malloc_usable_size(block));
}

}  // namespace

extern "C" {
void* malloc(std::size_t size) { return Counted(__libc_malloc(size)); }
void* calloc(std::size_t count, std::size_t size) { return Counted(__libc_calloc(count, size)); }
void* realloc(void* block, std::size_t size) {
  Uncount(block);
  void* moved = __libc_realloc(block, size);
  if (!moved && size != 0) return Counted(block);  // failed: the old block stays
  return Counted(moved);
}
void free(void* block) {
  Uncount(block);
  __libc_free(block);
}
void* memalign(std::size_t alignment, std::size_t size) { return Counted(__libc_memalign(alignment, size)); }
void* aligned_alloc(std::size_t alignment, std::size_t size) { return Counted(__libc_memalign(alignment, size)); }
int posix_memalign(void** block, std::size_t alignment, std::size_t size) {
  void* aligned = Counted(__libc_memalign(alignment, size));
  if (!aligned) return ENOMEM;
  *block = aligned;
  return 0;
}
}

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
    const long long before = g_inUse.load();
    g_peak = before;
    benchmark::DoNotOptimize(Upgrade::UpgradeFile(source.c_str(), target.c_str()));
    peak = std::max(peak, g_peak.load() - before);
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
