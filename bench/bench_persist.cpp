// Saving and loading a graph of small persistent objects in collections through the
// in-memory storage of the tests: time per object, and a scaling check in which each
// doubling of the object count may cost at most 2.2 times as much (quadratic paths show
// as ratios near 4). The check counts the instructions the process runs in user mode,
// which other work on a shared machine does not change; where the kernel does not let a
// process count them (a container may forbid it), it falls back to processor time, best
// of 9 runs of each step, and then only reports: on a shared machine the caches other
// work leaves make the time of one size swing by a third, more than the check's margin.

#include <benchmark/benchmark.h>
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "core/model/ObjectCollection.h"
#include "core/model/Persist.h"
#include "core/tests/RecordingStorage.h"

class CBenchItem : public CPersist<CBenchItem> {
  DECLARE_PERSIST_CLASS(CBenchItem)
 public:
  LONG m_index = 0;
  double m_value = 0;
  bool m_flag = false;
  std::u16string m_name;
  CBenchItem* m_previous = nullptr;  // a back-reference to the item written before
};

class CBenchRoot : public CPersist<CBenchRoot> {
  DECLARE_PERSIST_CLASS(CBenchRoot)
 public:
  std::u16string m_title;
  CObjectCollection<CBenchItem> m_items;
  CObjectCollection<CBenchItem, CSharedObjectPolicy<CBenchItem>> m_marked;  // every tenth item

  void OnPostSave(CPersistStorage* storage) {
    storage->WriteCollection(m_items, nullptr);
    storage->WriteCollection(m_marked, "Marked");
  }
  void OnPostLoad(CPersistStorage* storage) {
    storage->ReadCollection(m_items, nullptr);
    storage->ReadCollection(m_marked, "Marked");
  }
};

IMPLEMENT_PERSIST_CLASS(CBenchItem, "3E8A0C55-1B2D-4C3E-9F40-5A6B7C8D9E01")
BEGIN_PERSIST_MAP(CBenchItem)
PersistEntry<&CBenchItem::m_index>("Index"), PersistEntry<&CBenchItem::m_value>("Value"),
    PersistEntry<&CBenchItem::m_flag>("Flag"), PersistEntry<&CBenchItem::m_name>("Name"),
    PersistEntry<&CBenchItem::m_previous, ptReference>("Previous"), END_PERSIST_MAP()

IMPLEMENT_PERSIST_CLASS(CBenchRoot, "3E8A0C55-1B2D-4C3E-9F40-5A6B7C8D9E02")
BEGIN_PERSIST_MAP(CBenchRoot)
PersistEntry<&CBenchRoot::m_title>("Title"), END_PERSIST_MAP()

namespace {

std::unique_ptr<CBenchRoot> MakeGraph(int count) {
  auto root = std::make_unique<CBenchRoot>();
  root->m_title = u"Benchmark";
  CBenchItem* previous = nullptr;
  for (int i = 0; i < count; ++i) {
    auto* item = new CBenchItem;
    item->m_index = i;
    item->m_value = i * 0.5;
    item->m_flag = (i & 1) != 0;
    item->m_name = u"Item " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
    item->m_previous = previous;
    root->m_items.Add(item);
    if (i % 10 == 0) root->m_marked.Add(item);
    previous = item;
  }
  return root;
}

std::unique_ptr<CRecordingStorage> Saved(CBenchRoot& root) {
  auto storage = std::make_unique<CRecordingStorage>(false);
  root.Save(storage.get());
  return storage;
}

void Load(CRecordingStorage& storage) {
  storage.Rewind();
  CBenchRoot root;
  root.Load(&storage);
  benchmark::DoNotOptimize(root.m_items.GetCount());
}

void PerObject(benchmark::State& state) {
  state.counters["per_object"] = benchmark::Counter(
      static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Save(benchmark::State& state) {
  auto root = MakeGraph(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto storage = Saved(*root);
    benchmark::DoNotOptimize(storage.get());
    state.PauseTiming();
    storage.reset();
    state.ResumeTiming();
  }
  PerObject(state);
}
BENCHMARK(BM_Save)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State& state) {
  auto root = MakeGraph(static_cast<int>(state.range(0)));
  auto storage = Saved(*root);
  for (auto _ : state) Load(*storage);
  PerObject(state);
}
BENCHMARK(BM_Load)->Arg(100000)->Unit(benchmark::kMillisecond);

// The processor time of this process, so that other work on a shared machine does not
// count.
double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Counts the instructions this thread runs in user mode, when the kernel allows it.
class CInstructionCounter {
 public:
  CInstructionCounter() {
    perf_event_attr attr{};
    attr.type = PERF_TYPE_HARDWARE;
    attr.size = sizeof(attr);
    attr.config = PERF_COUNT_HW_INSTRUCTIONS;
    attr.exclude_kernel = 1;
    attr.exclude_hv = 1;
    m_fd = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
    if (m_fd >= 0 && ioctl(m_fd, PERF_EVENT_IOC_ENABLE, 0) != 0) {
      close(m_fd);
      m_fd = -1;
    }
  }
  ~CInstructionCounter() {
    if (m_fd >= 0) close(m_fd);
  }
  CInstructionCounter(const CInstructionCounter&) = delete;
  CInstructionCounter& operator=(const CInstructionCounter&) = delete;
  bool Works() const { return m_fd >= 0; }
  double Now() const {
    uint64_t count = 0;
    if (read(m_fd, &count, sizeof(count)) != static_cast<ssize_t>(sizeof(count))) return 0;
    return static_cast<double>(count);
  }

 private:
  int m_fd = -1;
};

constexpr int kSteps = 3;
// From 50,000 objects on the graph no longer fits the caches, so that the ratios show the
// algorithms rather than the memory hierarchy.
constexpr int kSizes[kSteps] = {50000, 100000, 200000};

struct CScalingCost {
  double save[kSteps] = {};
  double load[kSteps] = {};
  // The largest ratio of one doubling, for saving or loading.
  double Worst() const {
    double worst = 0;
    for (int s = 1; s < kSteps; ++s) worst = std::max({worst, save[s] / save[s - 1], load[s] / load[s - 1]});
    return worst;
  }
};

// The least cost of each step over the repeats, by the measure given.
template <class Measure>
CScalingCost MeasureScaling(Measure now, int repeats) {
  CScalingCost cost;
  for (int s = 0; s < kSteps; ++s) {
    auto root = MakeGraph(kSizes[s]);
    double bestSave = 1e300, bestLoad = 1e300;
    for (int repeat = 0; repeat < repeats; ++repeat) {
      const double t0 = now();
      auto storage = Saved(*root);
      const double t1 = now();
      Load(*storage);
      const double t2 = now();
      bestSave = std::min(bestSave, t1 - t0);
      bestLoad = std::min(bestLoad, t2 - t1);
    }
    cost.save[s] = bestSave;
    cost.load[s] = bestLoad;
  }
  return cost;
}

// Each step doubles the object count; the counters give the cost ratio of every doubling
// and the largest one, for saving and for loading.
void BM_Scaling(benchmark::State& state) {
  const CInstructionCounter instructions;
  CScalingCost cost;
  for (auto _ : state) {
    if (instructions.Works()) {
      cost = MeasureScaling([&] { return instructions.Now(); }, 2);
    } else {
      cost = MeasureScaling(CpuSeconds, 9);
    }
  }
  const char* unit = instructions.Works() ? "instructions" : "processor seconds";
  for (int s = 1; s < kSteps; ++s) {
    const std::string step = std::to_string(kSizes[s] / 1000) + "k";
    state.counters["save_x2_" + step] = cost.save[s] / cost.save[s - 1];
    state.counters["load_x2_" + step] = cost.load[s] / cost.load[s - 1];
    std::fprintf(stderr, "%6d -> %6d objects (%s): save x%.2f (%.4g per object), load x%.2f (%.4g per object)\n",
                 kSizes[s - 1], kSizes[s], unit, cost.save[s] / cost.save[s - 1], cost.save[s] / kSizes[s],
                 cost.load[s] / cost.load[s - 1], cost.load[s] / kSizes[s]);
  }
  state.counters["worst_doubling"] = cost.Worst();
  state.counters["counts_instructions"] = instructions.Works() ? 1 : 0;
  if (cost.Worst() <= 2.2) return;
  if (instructions.Works())
    state.SkipWithError("a doubling of the object count cost more than 2.2 times as many instructions");
  else
    std::fprintf(stderr,
                 "a doubling cost more than 2.2 times as much processor time; instructions cannot be counted "
                 "here, so this is not taken as a failure\n");
}
BENCHMARK(BM_Scaling)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
