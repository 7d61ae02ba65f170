// The project tree's paste of a roadmap from the clipboard: the first byte picks the node
// pasted onto (0 a tool, 1 a phase, 2 the Roadmap group, 3 the Related Documents group),
// the rest is the clipboard block of the roadmap format as it comes. Checks that the tree
// and the project agree afterwards: one node per phase under Roadmap, and under each phase
// node one node per tool of its phase.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/project/Phase.h"
#include "core/project/ProjectDocument.h"
#include "fuzz/FuzzSupport.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/tests/projecttree/PasteProjectService.h"
#include "lv/tests/viewbase/ViewServiceStub.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/QtPeer.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

namespace {

vcl::TMemoryClipboardStore* g_store = nullptr;
TProjectManager* g_tree = nullptr;
CPasteProjectService* g_projects = nullptr;

void FillProject(CProjectDocument& project) {
  project.SetName(u"Fuzz");
  project.GetPhases()->RemoveAll();
  auto* phase = new CPhase();
  phase->SetName(u"Define");
  project.GetPhases()->Add(phase);
  auto* tool = new CDocument(&project);
  tool->SetName(u"Map");
  project.GetDocs()->Add(tool);
  phase->GetDocs()->Add(tool);
}

vcl::TTreeNode* Target(int pick) {
  vcl::TTreeNode* roadmap = g_tree->RoadmapNode();
  switch (pick) {
    case 0: return roadmap->GetFirstChild()->GetFirstChild();
    case 1: return roadmap->GetFirstChild();
    case 2: return roadmap;
    default: return g_tree->RelatedDocumentsNode();
  }
}

void CheckTreeFollowsProject(CProjectDocument& project) {
  CPhases* phases = project.GetPhases();
  vcl::TTreeNode* node = g_tree->RoadmapNode()->GetFirstChild();
  for (int i = 0; i < phases->GetCount(); ++i, node = node->GetNextSibling()) {
    FUZZ_CHECK(node && NodeDataOf(node) && NodeDataOf(node)->m_pPhase == phases->GetAt(i));
    FUZZ_CHECK(node->Count() == phases->GetAt(i)->GetDocs()->GetCount());
  }
  FUZZ_CHECK(node == nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  vcl::peer::EnsureApplication();
  g_store = new vcl::TMemoryClipboardStore();
  vcl::SetClipboardStore(g_store);
  auto* form = new vcl::TForm(nullptr);
  g_tree = vcl::New<TProjectManager>(form);
  g_tree->SetParent(form);
  g_projects = new CServiceObject<CPasteProjectService>();
  GetServiceBroker()->RegisterService(servicehub::kProjectServiceGuid, g_projects);
  GetServiceBroker()->RegisterService(servicehub::kViewServiceGuid, new CServiceObject<CViewServiceStub>());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  CProjectDocument project;
  FillProject(project);
  g_projects->target = &project;
  g_tree->SetProject(&project);
  g_tree->tvProject->FullExpand();
  vcl::Clipboard().SetBuffer(g_tree->RoadmapFormat(), std::vector<std::uint8_t>(data + 1, data + size));
  g_tree->tvProject->Select(Target(data[0] & 3));
  g_tree->OnFormIdle(nullptr);
  g_tree->OnPasteToolClick(nullptr);
  CheckTreeFollowsProject(project);
  g_tree->ClearProject();
  g_projects->target = nullptr;
  return 0;
}
