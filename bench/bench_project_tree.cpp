// The project tree built for a project: SetProject for 100 and 200 phases of 50 tools
// each, against adding the same nodes (captions and data) to a bare TTreeView inside one
// update bracket. Read the growth per doubling of the phases (at most 2.2) and the ratio
// of SetProject to the bare tree (at most 1.5): a rebuild against the bare tree's rebuild,
// a frame's first build against a new bare tree's.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/PhasedProject.h"
#include "core/project/Phase.h"
#include "core/project/ProjectDocument.h"
#include "lv/projecttree/ProjectMgr.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/QtPeer.h"

namespace {

constexpr int kToolsPerPhase = 50;

void EnsureApp() {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  vcl::peer::EnsureApplication();
}

std::unique_ptr<CProjectDocument> MakeProject(int phases) { return bench::MakePhasedProject(phases, kToolsPerPhase); }

void BM_SetProject(benchmark::State& state) {
  EnsureApp();
  auto project = MakeProject(static_cast<int>(state.range(0)));
  vcl::TForm form(nullptr);
  auto* tree = vcl::New<TProjectManager>(&form);
  tree->SetParent(&form);
  for (auto _ : state) {
    tree->SetProject(project.get());
    benchmark::DoNotOptimize(tree->tvProject->Items().Count());
  }
  tree->ClearProject();
}
BENCHMARK(BM_SetProject)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// The first build of a frame, as a project opens: the frame starts to observe every
// document. Making and freeing the frames stays outside the timing.
void BM_SetProjectFirstBuild(benchmark::State& state) {
  EnsureApp();
  auto project = MakeProject(static_cast<int>(state.range(0)));
  vcl::TForm form(nullptr);
  TProjectManager* tree = nullptr;
  for (auto _ : state) {
    state.PauseTiming();
    delete tree;
    tree = vcl::New<TProjectManager>(&form);
    tree->SetParent(&form);
    state.ResumeTiming();
    tree->SetProject(project.get());
    benchmark::DoNotOptimize(tree->tvProject->Items().Count());
  }
  delete tree;
}
BENCHMARK(BM_SetProjectFirstBuild)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// The baseline: the same nodes, each with its caption and a data record that says what the
// node stands for (its type and its phase or tool, as the frame's records do), into a bare
// tree; the records are made once, outside the timing.
void AddSameNodes(vcl::TTreeView* tree, CProjectDocument* project, std::vector<CNodeData>& data) {
  tree->Items().Clear();
  vcl::TTreeNodes& items = tree->Items();
  items.BeginUpdate();
  vcl::TTreeNode* root = items.AddChild(nullptr, project->GetName());
  vcl::TTreeNode* roadmap = items.AddChild(root, u"Roadmap");
  size_t next = 0;
  CPhases* phases = project->GetPhases();
  for (int p = 0; p < phases->GetCount(); ++p) {
    CPhase* phase = phases->GetAt(p);
    CNodeData& phaseData = data[next++];
    phaseData.m_nType = ENodeType::ntPhase;
    phaseData.m_pPhase = phase;
    vcl::TTreeNode* node = items.AddChildObject(roadmap, phase->GetName(), &phaseData);
    for (int t = 0; t < phase->GetDocs()->GetCount(); ++t) {
      CDocument* tool = phase->GetDocs()->GetAt(t);
      CNodeData& toolData = data[next++];
      toolData.m_nType = ENodeType::ntTool;
      toolData.m_pDoc = tool;
      items.AddChildObject(node, tool->GetName(), &toolData);
    }
  }
  items.EndUpdate();
  benchmark::DoNotOptimize(items.Count());
}

std::vector<CNodeData> RecordsFor(const CProjectDocument& project) {
  return std::vector<CNodeData>(static_cast<size_t>(project.GetDocs()->GetCount() + project.GetPhases()->GetCount()));
}

void BM_BareTreeSameNodes(benchmark::State& state) {
  EnsureApp();
  auto project = MakeProject(static_cast<int>(state.range(0)));
  vcl::TForm form(nullptr);
  auto* tree = vcl::New<vcl::TTreeView>(&form);
  tree->SetParent(&form);
  std::vector<CNodeData> data = RecordsFor(*project);
  for (auto _ : state) AddSameNodes(tree, project.get(), data);
}
BENCHMARK(BM_BareTreeSameNodes)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// The baseline of a first build: a new bare tree each time.
void BM_BareTreeFirstBuild(benchmark::State& state) {
  EnsureApp();
  auto project = MakeProject(static_cast<int>(state.range(0)));
  vcl::TForm form(nullptr);
  std::vector<CNodeData> data = RecordsFor(*project);
  vcl::TTreeView* tree = nullptr;
  for (auto _ : state) {
    state.PauseTiming();
    delete tree;
    tree = vcl::New<vcl::TTreeView>(&form);
    tree->SetParent(&form);
    state.ResumeTiming();
    AddSameNodes(tree, project.get(), data);
  }
  delete tree;
}
BENCHMARK(BM_BareTreeFirstBuild)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
