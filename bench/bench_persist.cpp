// Saving and loading a graph of small persistent objects in collections through the
// in-memory storage of the tests: time per object, and a scaling check in which each
// doubling of the object count may cost at most 2.2 times as much (quadratic paths show
// as ratios near 4).

#include <benchmark/benchmark.h>

#include <algorithm>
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
  PersistEntry<&CBenchItem::m_index>("Index"),
  PersistEntry<&CBenchItem::m_value>("Value"),
  PersistEntry<&CBenchItem::m_flag>("Flag"),
  PersistEntry<&CBenchItem::m_name>("Name"),
  PersistEntry<&CBenchItem::m_previous, ptReference>("Previous"),
END_PERSIST_MAP()

IMPLEMENT_PERSIST_CLASS(CBenchRoot, "3E8A0C55-1B2D-4C3E-9F40-5A6B7C8D9E02")
BEGIN_PERSIST_MAP(CBenchRoot)
  PersistEntry<&CBenchRoot::m_title>("Title"),
END_PERSIST_MAP()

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
  state.counters["per_object"] =
      benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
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

// Each step doubles the object count; the counters give the cost ratio of every
// doubling and the largest one, for saving and for loading (processor time, best of 5).
void BM_Scaling(benchmark::State& state) {
  // From 50,000 objects on the graph no longer fits the caches, so that the ratios show
  // the algorithms rather than the memory hierarchy.
  constexpr int kSteps = 3;
  const int sizes[kSteps] = {50000, 100000, 200000};
  double save[kSteps] = {}, load[kSteps] = {};
  for (auto _ : state) {
    for (int s = 0; s < kSteps; ++s) {
      auto root = MakeGraph(sizes[s]);
      double bestSave = 1e300, bestLoad = 1e300;
      for (int repeat = 0; repeat < 5; ++repeat) {
        const double t0 = CpuSeconds();
        auto storage = Saved(*root);
        const double t1 = CpuSeconds();
        Load(*storage);
        const double t2 = CpuSeconds();
        bestSave = std::min(bestSave, t1 - t0);
        bestLoad = std::min(bestLoad, t2 - t1);
      }
      save[s] = bestSave;
      load[s] = bestLoad;
    }
  }
  double worst = 0;
  for (int s = 1; s < kSteps; ++s) {
    const std::string step = std::to_string(sizes[s] / 1000) + "k";
    state.counters["save_x2_" + step] = save[s] / save[s - 1];
    state.counters["load_x2_" + step] = load[s] / load[s - 1];
    worst = std::max({worst, save[s] / save[s - 1], load[s] / load[s - 1]});
    std::fprintf(stderr, "%6d -> %6d objects: save x%.2f (%.3f us/object), load x%.2f (%.3f us/object)\n", sizes[s - 1],
                 sizes[s], save[s] / save[s - 1], save[s] * 1e6 / sizes[s], load[s] / load[s - 1], load[s] * 1e6 / sizes[s]);
  }
  state.counters["worst_doubling"] = worst;
  if (worst > 2.2) state.SkipWithError("a doubling of the object count cost more than 2.2 times as much");
}
BENCHMARK(BM_Scaling)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
