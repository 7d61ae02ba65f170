// The desktop layout of a project: which groups and phases of the tree are expanded and
// which tool windows are open, where, and which is active. It lives in the project's
// property map under "\Desktop\" and travels inside the project file. Stored only while
// the user's "SaveDesktop" setting is on; an earlier layout is removed at every store.
//
// A key missing from a stored layout (a phase added after the last store, a record cut
// short) reads as its default: expanded, 0, the null GUID.

#include <string>

#include "core/document/PropertyMap.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/NumberUtil.h"
#include "lv/ViewGuids.h"
#include "lv/customdata/CustomDataView.h"
#include "lv/customdata/CustomGridView.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/projecttree/ProjectVw.h"
#include "lv/viewbase/BaseView.h"
#include "lv/viewbase/DiagramVw.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "servicehub/IProjectService.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/ViewService.h"

using namespace vcl;
using groundwork::BaseIntToStr;
using groundwork::BaseStrToInt;
using groundwork::GUIDToString;
using groundwork::StringToGUID;

namespace {

constexpr char16_t kDesktop[] = u"\\Desktop\\";
constexpr char16_t kProjectExpanded[] = u"\\Desktop\\Tree\\Project\\Expanded";
constexpr char16_t kManagementExpanded[] = u"\\Desktop\\Tree\\Management\\Expanded";
constexpr char16_t kRelatedExpanded[] = u"\\Desktop\\Tree\\ProjRelDocs\\Expanded";
constexpr char16_t kRoadmapExpanded[] = u"\\Desktop\\Tree\\Roadmap\\Expanded";
constexpr char16_t kActiveDocument[] = u"\\Desktop\\ActiveWindow\\Document";
constexpr char16_t kActiveView[] = u"\\Desktop\\ActiveWindow\\View";

std::u16string PhaseKey(int n) { return u"\\Desktop\\Tree\\Phase" + BaseIntToStr(n, 10) + u"\\Expanded"; }
std::u16string WindowKey(int n, const char16_t* suffix) {
  return u"\\Desktop\\OpenWindows\\Window" + BaseIntToStr(n, 10) + suffix;
}

const char16_t* Flag(bool on) { return on ? u"1" : u"0"; }
std::u16string Number(int value) { return BaseIntToStr(value, 10); }
std::u16string GuidText(const GUID& guid) { return GUIDToString(guid, /*withoutBraces=*/false); }

// The number stored under the key, or the fallback when the key is missing or no number.
int StoredInt(const CPropertyMap& map, const std::u16string& key, int fallback) {
  const char16_t* text = map.FindValue(key.c_str());
  return text ? BaseStrToInt(text, fallback) : fallback;
}
GUID StoredGuid(const CPropertyMap& map, const std::u16string& key) {
  const char16_t* text = map.FindValue(key.c_str());
  return text ? StringToGUID(text) : GUID_NULL;
}

// The "SaveDesktop" setting; kMissing without the settings service.
enum class ESaveDesktop { kOff, kOn, kMissing };
ESaveDesktop SaveDesktopSetting() {
  auto* settings = servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid);
  if (!settings) return ESaveDesktop::kMissing;
  return settings->GetBool(u"General\\Display", u"SaveDesktop", false) ? ESaveDesktop::kOn : ESaveDesktop::kOff;
}

bool ProjectServiceAvailable() {
  auto* service = servicehub::FindService<IProjectService>(servicehub::kProjectServiceGuid);
  return service && service->IsAvailable();
}

void SetNodeExpanded(TTreeNode* node, int value) {
  if (!node) return;
  if (value != 0)
    node->Expand(/*recurse=*/false);
  else
    node->Collapse(/*recurse=*/false);
}

// One window record as read back.
struct WindowRecord {
  bool maximized = false, minimized = false;
  int top = 0, left = 0, width = 0, height = 0;
  int panWindow = 0;
  std::u16string hint;
  GUID document = GUID_NULL, view = GUID_NULL;
};

WindowRecord ReadRecord(const CPropertyMap& map, int n) {
  WindowRecord record;
  record.maximized = StoredInt(map, WindowKey(n, u"\\Maximized"), 0) != 0;
  record.minimized = StoredInt(map, WindowKey(n, u"\\Minimized"), 0) != 0;
  record.top = StoredInt(map, WindowKey(n, u"\\Top"), 0);
  record.left = StoredInt(map, WindowKey(n, u"\\Left"), 0);
  record.width = StoredInt(map, WindowKey(n, u"\\Width"), 0);
  record.height = StoredInt(map, WindowKey(n, u"\\Height"), 0);
  record.panWindow = StoredInt(map, WindowKey(n, u"\\BirdsEyeViewOpen"), 0);
  if (const char16_t* hint = map.FindValue(WindowKey(n, u"\\Hint").c_str())) record.hint = hint;
  record.document = StoredGuid(map, WindowKey(n, u"\\Document"));
  record.view = StoredGuid(map, WindowKey(n, u"\\View"));
  return record;
}

// The top left of the main window's MDI client area, in the frame's client units, where a
// child window's own bounds are counted from; the records count from the client area.
TPoint MdiClientOrigin() {
  TCustomForm* main = Application ? Application->MainForm() : nullptr;
  const TRect client = main ? main->MDIClientRect() : TRect{};
  return {client.Left, client.Top};
}

void WriteRecord(CPropertyMap& map, int n, TBaseView& view, TPoint origin) {
  map.SetValue(WindowKey(n, u"\\Maximized").c_str(), Flag(view.WindowState() == wsMaximized));
  map.SetValue(WindowKey(n, u"\\Minimized").c_str(), Flag(view.WindowState() == wsMinimized));
  map.SetValue(WindowKey(n, u"\\Top").c_str(), Number(view.Top() - origin.Y).c_str());
  map.SetValue(WindowKey(n, u"\\Left").c_str(), Number(view.Left() - origin.X).c_str());
  map.SetValue(WindowKey(n, u"\\Width").c_str(), Number(view.Width()).c_str());
  map.SetValue(WindowKey(n, u"\\Height").c_str(), Number(view.Height()).c_str());
  const GUID document = view.GetDocument() ? view.GetDocument()->GetPersistID() : GUID_NULL;
  map.SetValue(WindowKey(n, u"\\Document").c_str(), GuidText(document).c_str());
  GUID viewType = GUID_NULL;
  view.GetViewTypeId(viewType);
  map.SetValue(WindowKey(n, u"\\View").c_str(), GuidText(viewType).c_str());
  // At most one entry of the view's own: the pan window of a diagram, else the hint the
  // view reopens with (the category of a grid or of a single-value data page, the project
  // data view's section).
  if (auto* diagram = dynamic_cast<TDiagramView*>(&view))
    map.SetValue(WindowKey(n, u"\\BirdsEyeViewOpen").c_str(), Flag(diagram->GetPanWindow() != nullptr));
  else if (auto* grid = dynamic_cast<TCustomGridView*>(&view))
    map.SetValue(WindowKey(n, u"\\Hint").c_str(), grid->GetCategoryName().c_str());
  else if (auto* project = dynamic_cast<TProjectView*>(&view))
    map.SetValue(WindowKey(n, u"\\Hint").c_str(), project->GetCurrentSection().c_str());
  else if (auto* page = dynamic_cast<TCustomDataView*>(&view))
    map.SetValue(WindowKey(n, u"\\Hint").c_str(), page->GetDataItemName().c_str());
}

void ApplyWindowState(TBaseView& view, const WindowRecord& record) {
  if (record.maximized) return view.SetWindowState(wsMaximized);
  if (record.minimized) return view.SetWindowState(wsMinimized);
  view.SetWindowState(wsNormal);
  const TPoint origin = MdiClientOrigin();
  view.SetTop(origin.Y + record.top);
  view.SetLeft(origin.X + record.left);
  view.SetWidth(record.width);
  view.SetHeight(record.height);
}

// Reopens the record's view and gives it its window state; a record whose document has
// gone is skipped.
void RestoreWindow(CProjectDocument& project, IViewService* views, const WindowRecord& record) {
  CDocument* document = record.document == GUID_NULL ? nullptr : project.FindDocument(record.document);
  // Project data views are never reopened.
  if (!document || record.view == CLSID_TProjectView || !views) return;
  TBaseView* view = views->ShowDocument(document, &record.view, record.hint);
  if (!view) return;
  if (auto* diagram = dynamic_cast<TDiagramView*>(view); diagram && record.panWindow == 1 && !diagram->GetPanWindow())
    diagram->TogglePanWindow();
  ApplyWindowState(*view, record);
}

}  // namespace

void TProjectManager::StoreDesktopLayout() {
  if (!m_pProject) return;
  CPropertyMap& map = *m_pProject->GetPropertyMap();
  map.Remove(kDesktop, /*partial=*/true);
  if (SaveDesktopSetting() != ESaveDesktop::kOn) return;
  map.SetValue(kProjectExpanded, Flag(m_pProjectNode && m_pProjectNode->Expanded()));
  map.SetValue(kManagementExpanded, Flag(!m_pManagementNode || m_pManagementNode->Expanded()));
  map.SetValue(kRelatedExpanded, Flag(!m_pRelatedDocumentsNode || m_pRelatedDocumentsNode->Expanded()));
  map.SetValue(kRoadmapExpanded, Flag(m_pRoadmapNode && m_pRoadmapNode->Expanded()));
  int phase = 0;
  for (CNodeData* data : m_Nodes)
    if (data->m_nType == ENodeType::ntPhase) {
      TTreeNode* node = FindNodeByData(data);
      map.SetValue(PhaseKey(++phase).c_str(), Flag(node && node->Expanded()));
    }
  TCustomForm* main = Application ? Application->MainForm() : nullptr;
  if (!main) return;
  if (auto* active = dynamic_cast<TBaseView*>(main->ActiveMDIChild())) {
    GUID viewType = GUID_NULL;
    active->GetViewTypeId(viewType);
    const GUID document = active->GetDocument() ? active->GetDocument()->GetPersistID() : GUID_NULL;
    map.SetValue(kActiveDocument, GuidText(document).c_str());
    map.SetValue(kActiveView, GuidText(viewType).c_str());
  }
  // The main window lists the most recently activated child first: the records run from
  // the least recent to the active one.
  int record = 0;
  const TPoint origin = MdiClientOrigin();
  for (int i = main->MDIChildCount() - 1; i >= 0; --i)
    if (auto* view = dynamic_cast<TBaseView*>(main->MDIChildren(i))) WriteRecord(map, ++record, *view, origin);
}

void TProjectManager::RestoreDesktopLayout() {
  if (!m_pProject) return;
  CPropertyMap& map = *m_pProject->GetPropertyMap();
  if (SaveDesktopSetting() == ESaveDesktop::kOff) map.Remove(kDesktop, /*partial=*/true);
  RestoreTreeExpansion(map);
  std::u16string lastHint;
  for (int n = 1; map.Contains(WindowKey(n, u"\\Maximized").c_str(), /*partial=*/false); ++n) {
    const WindowRecord record = ReadRecord(map, n);
    lastHint = record.hint;
    RestoreWindow(*m_pProject, AvailableViewService(), record);
  }
  const GUID activeDocument = StoredGuid(map, kActiveDocument);
  const GUID activeView = StoredGuid(map, kActiveView);
  if (activeDocument == GUID_NULL || activeView == GUID_NULL || !ProjectServiceAvailable()) return;
  CDocument* document = m_pProject->FindDocument(activeDocument);
  IViewService* views = AvailableViewService();
  if (document && views && activeView != CLSID_TProjectView) views->ShowDocument(document, &activeView, lastHint);
}

void TProjectManager::RestoreTreeExpansion(const CPropertyMap& map) {
  if (!map.Contains(kProjectExpanded, /*partial=*/false)) {
    SetNodeExpanded(m_pProjectNode, 1);
    SetNodeExpanded(m_pManagementNode, 1);
    SetNodeExpanded(m_pRelatedDocumentsNode, 1);
    if (m_pRoadmapNode) m_pRoadmapNode->Expand(/*recurse=*/true);
    return;
  }
  SetNodeExpanded(m_pProjectNode, StoredInt(map, kProjectExpanded, 1));
  SetNodeExpanded(m_pManagementNode, StoredInt(map, kManagementExpanded, 1));
  SetNodeExpanded(m_pRelatedDocumentsNode, StoredInt(map, kRelatedExpanded, 1));
  SetNodeExpanded(m_pRoadmapNode, StoredInt(map, kRoadmapExpanded, 1));
  int phase = 0;
  for (CNodeData* data : m_Nodes)
    if (data->m_nType == ENodeType::ntPhase)
      SetNodeExpanded(FindNodeByData(data), StoredInt(map, PhaseKey(++phase), 1));
}
