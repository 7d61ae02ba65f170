// The project tree built for a project: SetProject for 100 and 200 phases of 50 tools
// each, against adding the same nodes (captions, images and data) to a bare TTreeView
// inside one update bracket. Read the growth per doubling of the phases (at most 2.2) and
// the ratio of SetProject to the bare tree (at most 1.5): a rebuild against the bare tree's
// rebuild, a frame's first build against a new bare tree's.
//
// The bare tree does what any tree of a project's tools must: besides the nodes, it follows
// every document it shows (one observer attached to each, as a rename must reach its
// caption; a rebuild finds them attached already) and gives the phase nodes their image.
// Until this was added the baseline did neither, and the frame's first build measured
// 2.3-2.5x a tree that attached nothing: a third of the frame's build is that attaching,
// the first touch of each document's own memory.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/PhasedProject.h"
#include "core/model/Subject.h"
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

// What the bare tree's documents tell it; a real tree would change a caption.
class CFollowDocuments final : public CObserver<CDocument> {
 public:
  void OnNotify(CDocument*, int, std::intptr_t) override {}
};

// The image the frame gives a phase node (any index: the bare tree has no image list).
constexpr int kPhaseImage = 3;

// The baseline: the same nodes, each with its caption and a data record that says what the
// node stands for (its type and its phase or tool, as the frame's records do), into a bare
// tree, each tool followed by `follow`; the records are made once, outside the timing.
void AddSameNodes(vcl::TTreeView* tree, CProjectDocument* project, std::vector<CNodeData>& data,
                  CFollowDocuments& follow) {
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
    node->SetImageIndex(kPhaseImage);
    node->SetSelectedIndex(kPhaseImage);
    for (int t = 0; t < phase->GetDocs()->GetCount(); ++t) {
      CDocument* tool = phase->GetDocs()->GetAt(t);
      CNodeData& toolData = data[next++];
      toolData.m_nType = ENodeType::ntTool;
      toolData.m_pDoc = tool;
      tool->Attach(&follow);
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
  CFollowDocuments follow;
  for (auto _ : state) AddSameNodes(tree, project.get(), data, follow);
}
BENCHMARK(BM_BareTreeSameNodes)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// The baseline of a first build: a new bare tree each time, which starts to follow the
// documents (the last tree's observer goes with it, outside the timing).
void BM_BareTreeFirstBuild(benchmark::State& state) {
  EnsureApp();
  auto project = MakeProject(static_cast<int>(state.range(0)));
  vcl::TForm form(nullptr);
  std::vector<CNodeData> data = RecordsFor(*project);
  vcl::TTreeView* tree = nullptr;
  std::unique_ptr<CFollowDocuments> follow;
  for (auto _ : state) {
    state.PauseTiming();
    delete tree;
    follow = std::make_unique<CFollowDocuments>();
    tree = vcl::New<vcl::TTreeView>(&form);
    tree->SetParent(&form);
    state.ResumeTiming();
    AddSameNodes(tree, project.get(), data, *follow);
  }
  delete tree;
}
BENCHMARK(BM_BareTreeFirstBuild)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
