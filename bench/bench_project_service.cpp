// Saving a project as its package, against the same work done by the outside libraries
// alone: the project written into a libxml2 tree of its contents document (as the storage
// once wrote it), the tree dumped by libxml2, and a zip package made by minizip of the contents and the related
// documents' bytes, flushed and renamed into place. The project has 50 tools, 2,000 tasks (data items) and 20 MB of
// related documents stored inside it. Aim: SaveProject and DoAutoSave at most 1.3 times the baseline (rows "ratio" of
// the counters).
//
// Also the time that Stop of the lock-file refresher and of the auto-save watch takes, as
// a share of their step (100 ms, 1 s); aim at most 5 %.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <minizip/zip.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchScratch.h"
#include "bench/PlanProject.h"
#include "core/document/RelatedDocument.h"
#include "core/model/RuntimeManager.h"
#include "core/model/XmlStorage2.h"
#include "core/processmap/FlowActivity.h"
#include "core/project/Phase.h"
#include "core/project/ProjectDocument.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskDocument.h"
#include "core/tests/TreeXmlStorage.h"
#include "platform/base/Utf.h"
#include "servicehub/LockFile.h"
#include "servicehub/ProjectService.h"
#include "servicehub/ServiceGuids.h"

namespace {

const std::string& Home() { return bench::PrivateHome(); }

// Text of words: documents compress about as office files do.
std::string Words(std::size_t bytes, unsigned seed) {
  static const char* words[] = {"quality", "process", "measure", "defect",   "customer", "value", "stream", "cause",
                                "effect",  "control", "sample",  "variance", "team",     "goal",  "2011",   "report"};
  std::mt19937 random(seed);
  std::string text;
  text.reserve(bytes + 16);
  while (text.size() < bytes) {
    text += words[random() % 16];
    text += random() % 9 ? ' ' : '\n';
  }
  text.resize(bytes);
  return text;
}

struct CBenchProject {
  CServiceObject<CProjectService>* service = nullptr;
  std::vector<std::string> relatedFiles;
  std::string target;

  CBenchProject() {
    const std::string home = Home();
    target = home + "/Plan.lvp";
    service = new CServiceObject<CProjectService>();
    GetServiceBroker()->RegisterService(servicehub::kProjectServiceGuid, service);
    service->SetViewer(true);
    // The project: built in memory, then opened from its package as a user's would be.
    bench::WritePlanProject(target,
                            {[](int i) { return platform::FromUtf8(Words(40, static_cast<unsigned>(i))); },
                             [](int i) { return platform::FromUtf8(Words(200, static_cast<unsigned>(i + 7))); }});
    CDocument* document = nullptr;
    service->OpenFile(platform::FromUtf8(target).c_str(), &document);
    CProjectDocument* project = service->GetProjectDoc();
    for (int i = 0; i < 4; ++i) {
      const std::string file = home + "/related" + std::to_string(i) + ".txt";
      const std::string bytes = Words(5 << 20, 100u + static_cast<unsigned>(i));
      FILE* out = std::fopen(file.c_str(), "wb");
      std::fwrite(bytes.data(), 1, bytes.size(), out);
      std::fclose(out);
      relatedFiles.push_back(file);
      auto* related = new CRelatedDocument(project);
      related->SetLink(platform::FromUtf8(file).c_str());
      related->SetInternalStorage(true);
      related->LoadStorageFromFile(platform::FromUtf8(file).c_str());
      project->GetDocs()->Add(related);
      project->GetProjectDocs()->Add(related);
    }
  }
  ~CBenchProject() {
    service->CloseProject();
    GetServiceBroker()->UnregisterService(servicehub::kProjectServiceGuid);
  }
};

CBenchProject& Project() {
  static CBenchProject project;
  return project;
}

bool AddPart(zipFile zip, const char* name, const std::string& bytes) {
  zip_fileinfo info{};
  if (zipOpenNewFileInZip3_64(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0,
                              -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, 1) != ZIP_OK)
    return false;
  const bool written = zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())) == ZIP_OK;
  return zipCloseFileInZip(zip) == ZIP_OK && written;
}

std::string ReadFile(const std::string& path) {
  std::string bytes;
  FILE* in = std::fopen(path.c_str(), "rb");
  char buffer[1 << 16];
  for (std::size_t n; in && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) bytes.append(buffer, n);
  if (in) std::fclose(in);
  return bytes;
}

// The outside baseline: the same contents document built as a libxml2 tree (the
// tree-building writer of core's tests), dumped by libxml2 and packed by minizip with the
// related bytes, flushed and renamed into place.
void BM_Baseline(benchmark::State& state) {
  CBenchProject& bench = Project();
  const std::string target = Home() + "/Baseline.lvp";
  for (auto _ : state) {
    CTreeXmlStorage storage;
    storage.NewDoc();
    bench.service->GetProjectDoc()->Save(&storage);
    const std::string contents = storage.Text();
    const std::string temp = target + ".new";
    zipFile zip = zipOpen64(temp.c_str(), APPEND_STATUS_CREATE);
    AddPart(zip, "Contents.xml", contents);
    for (std::size_t i = 0; i < bench.relatedFiles.size(); ++i)
      AddPart(zip, ("RelatedDocuments/" + std::to_string(i)).c_str(), ReadFile(bench.relatedFiles[i]));
    zipClose(zip, nullptr);
    const int fd = ::open(temp.c_str(), O_RDONLY);
    ::fsync(fd);
    ::close(fd);
    std::rename(temp.c_str(), target.c_str());
  }
}
BENCHMARK(BM_Baseline)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_SaveProject(benchmark::State& state) {
  CBenchProject& bench = Project();
  const std::u16string target = platform::FromUtf8(bench.target);
  for (auto _ : state) {
    if (bench.service->SaveProject(target.c_str(), false) != fsSaved) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_DoAutoSave(benchmark::State& state) {
  CBenchProject& bench = Project();
  const std::u16string recovery = platform::FromUtf8(Home() + "/Recovery.lvp");
  for (auto _ : state) {
    if (bench.service->DoAutoSave(recovery.c_str(), {}) != fsSaved) state.SkipWithError("recovery write failed");
  }
}
BENCHMARK(BM_DoAutoSave)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Start and Stop of a running worker, as a share of its step.
template <class Worker, class Start>
void StopLatency(benchmark::State& state, Worker& worker, Start start, int stepMs) {
  double total = 0;
  for (auto _ : state) {
    start();
    const auto begin = std::chrono::steady_clock::now();
    worker.Stop();
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
  }
  state.counters["share_of_step"] = total / static_cast<double>(state.iterations()) / stepMs;
}

void BM_ReadOnlyUpdateStop(benchmark::State& state) {
  CReadOnlyUpdate refresher;
  const std::u16string path = platform::FromUtf8(Home() + "/~Plan.lvp");
  StopLatency(
      state, refresher, [&] { refresher.Start(path); }, CReadOnlyUpdate::kStepMs);
}
BENCHMARK(BM_ReadOnlyUpdateStop)->Unit(benchmark::kMicrosecond);

void BM_AutoSaveWatchStop(benchmark::State& state) {
  CAutoSaveWatch watch(nullptr);
  StopLatency(
      state, watch, [&] { watch.Start(600); }, CAutoSaveWatch::kStepMs);
}
BENCHMARK(BM_AutoSaveWatchStop)->Unit(benchmark::kMicrosecond);

}  // namespace
