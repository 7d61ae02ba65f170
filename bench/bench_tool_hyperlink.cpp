// The tool hyperlink dialog filling its tree (Setup) for a project of 100 to 400 phases
// of 20 tools each, against adding the same captions with a data record each to a bare
// QTreeWidget. Read the growth per doubling of the phases (at most 2.2) and the ratio to
// the bare tree.

#include <benchmark/benchmark.h>

#include <QTreeWidget>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/PhasedProject.h"
#include "core/document/Hyperlink.h"
#include "core/document/PropertyMap.h"
#include "core/project/Phase.h"
#include "core/project/ProjectDocument.h"
#include "lv/dialogs/ToolHyperlinkDialog.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/PeerApi.h"
#include "presenters/dialogs/OptionsDialogViewModel.h"
#include "servicehub/ProjectService.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

namespace {

constexpr int kToolsPerPhase = 20;

// The project service with the benchmark's project open.
class CBenchProjects : public CProjectService {
 public:
  CProjectDocument* GetProjectDoc() override { return project; }
  CProjectDocument* project = nullptr;
};

// The project manager shows a few Management items and the project's data tab.
std::unique_ptr<CProjectDocument> MakeProject(int phases) {
  auto project = bench::MakePhasedProject(phases, kToolsPerPhase);
  presenters::ProjectManagerState shown;
  shown.ProjectToday = shown.Team = shown.Tasks = shown.ProjectData = true;
  shown.WriteTo(*project->GetPropertyMap());
  return project;
}

CBenchProjects& Projects() {
  static CBenchProjects* service = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    vcl::peer::EnsureApplication();
    auto* made = new CServiceObject<CBenchProjects>();
    GetServiceBroker()->RegisterService(servicehub::kProjectServiceGuid, made);
    return made;
  }();
  return *service;
}

void BM_ToolHyperlinkSetup(benchmark::State& state) {
  auto project = MakeProject(static_cast<int>(state.range(0)));
  Projects().project = project.get();
  CHyperlink link;
  for (auto _ : state) {
    TToolHyperlinkDialog dialog(vcl::Application);
    dialog.Setup(&link, kHyperlinkDialogMode, 1907);
    benchmark::DoNotOptimize(dialog.tvTools->Items().Count());
  }
  Projects().project = nullptr;
}
BENCHMARK(BM_ToolHyperlinkSetup)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

// The baseline: the same captions, each with a data record, into a bare Qt tree, expanded.
void BM_BareQtTreeSameNodes(benchmark::State& state) {
  Projects();
  auto project = MakeProject(static_cast<int>(state.range(0)));
  std::vector<CNodeData> data(static_cast<size_t>(project->GetDocs()->GetCount() + project->GetPhases()->GetCount()));
  const auto text = [](const char16_t* name) { return QString::fromUtf16(name); };
  for (auto _ : state) {
    QTreeWidget tree;
    auto* root = new QTreeWidgetItem(&tree, QStringList(text(project->GetName())));
    new QTreeWidgetItem(new QTreeWidgetItem(&tree, QStringList(QStringLiteral("Management"))),
                        QStringList(QStringLiteral("Tasks")));
    auto* roadmap = new QTreeWidgetItem(&tree, QStringList(QStringLiteral("Road Map")));
    size_t next = 0;
    CPhases* phases = project->GetPhases();
    for (int p = 0; p < phases->GetCount(); ++p) {
      CPhase* phase = phases->GetAt(p);
      auto* node = new QTreeWidgetItem(roadmap, QStringList(text(phase->GetName())));
      node->setData(0, Qt::UserRole, QVariant::fromValue<void*>(&data[next++]));
      for (int t = 0; t < phase->GetDocs()->GetCount(); ++t) {
        auto* tool = new QTreeWidgetItem(node, QStringList(text(phase->GetDocs()->GetAt(t)->GetName())));
        tool->setData(0, Qt::UserRole, QVariant::fromValue<void*>(&data[next++]));
      }
    }
    tree.expandAll();
    tree.setCurrentItem(root);
    benchmark::DoNotOptimize(tree.topLevelItemCount());
  }
}
BENCHMARK(BM_BareQtTreeSameNodes)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace
