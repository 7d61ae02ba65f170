#pragma once
// A count of the heap in use for the memory benchmarks: every allocation of the process
// (the program's, the libraries' and libxml2's) goes through the functions below, which
// keep the bytes in use and their peak. They replace the C library's, so include this in
// the one source file of a benchmark program, and in no library.

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}

namespace benchheap {

inline std::atomic<long long> g_inUse{0};
inline std::atomic<long long> g_peak{0};
// Every allocation is counted, unless the program counts only while PeakOf runs
// (CountOnlyInPeaks): its rows of time then pay nothing for the count. A peak is the same
// either way, as a block freed during the work takes off its size whenever it was made.
inline std::atomic<bool> g_countAlways{true};
inline std::atomic<int> g_peaksRunning{0};

inline void CountOnlyInPeaks() { g_countAlways = false; }

inline bool Counting() {
  return g_countAlways.load(std::memory_order_relaxed) || g_peaksRunning.load(std::memory_order_relaxed) > 0;
}

inline void* Counted(void* block) {
  if (block && Counting()) {
    const long long now = g_inUse += static_cast<long long>(malloc_usable_size(block));
    long long peak = g_peak.load(std::memory_order_relaxed);
    while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
  }
  return block;
}

inline void Uncount(void* block) {
  if (block && Counting()) g_inUse -= static_cast<long long>(malloc_usable_size(block));
}

// The heap held at most while `work` runs, above what was held when it started.
template <typename Work>
long long PeakOf(const Work& work) {
  ++g_peaksRunning;
  const long long before = g_inUse.load();
  g_peak = before;
  work();
  --g_peaksRunning;
  return g_peak.load() - before;
}

}  // namespace benchheap

extern "C" {
void* malloc(std::size_t size) { return benchheap::Counted(__libc_malloc(size)); }
void* calloc(std::size_t count, std::size_t size) { return benchheap::Counted(__libc_calloc(count, size)); }
void* realloc(void* block, std::size_t size) {
  benchheap::Uncount(block);
  void* moved = __libc_realloc(block, size);
  if (!moved && size != 0) return benchheap::Counted(block);  // failed: the old block stays
  return benchheap::Counted(moved);
}
void free(void* block) {
  benchheap::Uncount(block);
  __libc_free(block);
}
void* memalign(std::size_t alignment, std::size_t size) { return benchheap::Counted(__libc_memalign(alignment, size)); }
void* aligned_alloc(std::size_t alignment, std::size_t size) {
  return benchheap::Counted(__libc_memalign(alignment, size));
}
int posix_memalign(void** block, std::size_t alignment, std::size_t size) {
  void* aligned = benchheap::Counted(__libc_memalign(alignment, size));
  if (!aligned) return ENOMEM;
  *block = aligned;
  return 0;
}
}
