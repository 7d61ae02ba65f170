// A generated project (tools in phases and at project level, tasks as data items, slides as
// collection members): building it, saving it as a project package and loading it back.
// The scaling check doubles the project; each step may cost at most 2.2 times as much.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "core/model/RuntimeManager.h"
#include "core/model/XmlStorage2.h"
#include "core/project/ProjectDocument.h"
#include "core/slides/SlideDocument.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskDocument.h"
#include "platform/base/Folders.h"

namespace {

constexpr int kTools = 50;
constexpr int kDataItems = 2000;
constexpr int kMembers = 20000;
constexpr int kPhases = 5;

// At scale 1: 50 tools, 2,000 tasks and 20,000 slides; everything grows with the scale.
std::unique_ptr<CProjectDocument> MakeProject(int scale) {
  auto project = std::make_unique<CProjectDocument>();
  project->SetName(u"Benchmark project");
  for (int p = 0; p < kPhases; ++p) {
    auto* phase = new CPhase();
    phase->SetName((u"Phase " + std::u16string(1, static_cast<char16_t>(u'1' + p))).c_str());
    project->GetPhases()->Add(phase);
  }
  const int tools = kTools * scale;
  const int slidesPerTool = kMembers / kTools;
  for (int t = 0; t < tools; ++t) {
    auto* tool = new CSlideDocument();
    tool->SetName(u"Deck");
    project->GetDocs()->Add(tool);
    for (int s = 0; s < slidesPerTool; ++s) tool->GetSlides()->Add(new CSlide());
    if (t % 10 == 9)
      project->GetProjectDocs()->Add(tool);
    else
      project->GetPhases()->GetAt(static_cast<uint32_t>(t % kPhases))->GetDocs()->Add(tool);
  }
  for (int i = 0; i < kDataItems * scale; ++i) {
    auto* task = new CTask();
    task->SetSubject(u"Collect the data of the line");
    project->GetTaskDoc()->GetTasks()->Add(task);
  }
  CRuntimeManager::Instance().SetDirty(false);
  return project;
}

std::string PackagePath(int scale) {
  return platform::PrivateTempFolder() + "bench_project_" + std::to_string(scale) + ".lvp";
}

void SaveLvp(CProjectDocument& project, const std::string& path) {
  CXmlStorage2 storage;
  storage.NewDoc();
  project.Save(&storage);
  if (!storage.SaveToArchive(path.c_str())) std::fprintf(stderr, "could not write %s\n", path.c_str());
}

void LoadLvp(const std::string& path) {
  CXmlStorage2 storage;
  if (!storage.LoadFromFile(path.c_str())) return;
  CProjectDocument project;
  project.Load(&storage);
  benchmark::DoNotOptimize(project.GetDocs()->GetCount());
}

void BM_Create(benchmark::State& state) {
  for (auto _ : state) {
    auto project = MakeProject(static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(project.get());
    state.PauseTiming();
    project.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Create)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_SaveLvp(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  auto project = MakeProject(scale);
  const std::string path = PackagePath(scale);
  for (auto _ : state) SaveLvp(*project, path);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}
BENCHMARK(BM_SaveLvp)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_LoadLvp(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  const std::string path = PackagePath(scale);
  SaveLvp(*MakeProject(scale), path);
  for (auto _ : state) LoadLvp(path);
  std::filesystem::remove(path);
}
BENCHMARK(BM_LoadLvp)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The processor time of this process, so that other work on a shared machine does not
// count.
double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The cost of the doubled project against the generated one, for building, saving and
// loading (processor time, best of 5). The two sizes take turns, so that a change in what
// else the shared machine runs weighs on both alike.
constexpr int kScalingRepeats = 5;

void BM_Scaling(benchmark::State& state) {
  double create[2] = {1e300, 1e300}, save[2] = {1e300, 1e300}, load[2] = {1e300, 1e300};
  for (auto _ : state) {
    for (int repeat = 0; repeat < kScalingRepeats; ++repeat) {
      for (int s = 0; s < 2; ++s) {
        const std::string path = PackagePath(s + 1);
        const double t0 = CpuSeconds();
        auto project = MakeProject(s + 1);
        const double t1 = CpuSeconds();
        SaveLvp(*project, path);
        const double t2 = CpuSeconds();
        LoadLvp(path);
        const double t3 = CpuSeconds();
        std::filesystem::remove(path);
        create[s] = std::min(create[s], t1 - t0);
        save[s] = std::min(save[s], t2 - t1);
        load[s] = std::min(load[s], t3 - t2);
      }
    }
  }
  state.counters["create_x2"] = create[1] / create[0];
  state.counters["save_x2"] = save[1] / save[0];
  state.counters["load_x2"] = load[1] / load[0];
  const double worst = std::max({create[1] / create[0], save[1] / save[0], load[1] / load[0]});
  state.counters["worst_doubling"] = worst;
  std::fprintf(stderr, "create %.1f -> %.1f ms, save %.1f -> %.1f ms, load %.1f -> %.1f ms\n", create[0] * 1e3,
               create[1] * 1e3, save[0] * 1e3, save[1] * 1e3, load[0] * 1e3, load[1] * 1e3);
  if (worst > 2.2) state.SkipWithError("the doubled project cost more than 2.2 times as much");
}
BENCHMARK(BM_Scaling)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
