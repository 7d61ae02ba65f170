/*
 * Builds the project tree from a project document and keeps it in step with views that open and
 * close and with documents that change. A node's data is a CNodeData record, owned by m_Nodes or,
 * for the Open Templates group, by m_Templates; the nodes merely point at them, so nodes are
 * removed before their records are freed in bulk. SetProject rebuilds the tree in one update and
 * reuses old records through m_Recycled. Between rebuilds the Attach and Detach methods add tools
 * and templates and track open views, while two observers report changes of documents and coaches
 * to OnSubjectNotify.
 */
#include "lv/projecttree/ProjectMgr.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "core/catalog/CustomCatalogItem.h"
#include "core/document/CustomHelp.h"
#include "core/document/RelatedDocument.h"
#include "core/globaldata/DataDocument.h"
#include "core/metrics/MetricDocument.h"
#include "core/project/Phase.h"
#include "core/project/ProjectDocument.h"
#include "core/tasks/TaskDocument.h"
#include "core/team/TeamDocument.h"
#include "groundwork/DebugHelper.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/ViewGuids.h"
#include "lv/diagram/FormIdle.h"
#include "lv/projecttree/ViewFactory.h"
#include "lv/viewbase/BaseView.h"
#include "lv/viewbase/CustomTaskPane.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/ViewService.h"

using namespace vcl;

// Null means that the service is missing or not available now, so callers have to test the result.
IViewService* TProjectManager::AvailableViewService() {
  auto* service = servicehub::FindService<IViewService>(servicehub::kViewServiceGuid);
  return service && service->IsAvailable() ? service : nullptr;
}

namespace {

// More than the records of the fixed nodes (the project, Management's children, the groups).
constexpr std::size_t kFixedRecordRoom = 32;

std::u16string NameOrUntitled(const char16_t* name) {
  return name && *name ? std::u16string(name) : LoadLvString(IDS_UNTITLED);
}

// A record made to stand for a document (or none) of a type, opening views of a class.
CNodeData* ResetNodeData(CNodeData* data, ENodeType type, CDocument* document, const GUID& viewClass) {
  // A recycled record still holds the view, phase and name of its former node, so these are
  // overwritten along with the rest. A field added to CNodeData needs its reset here too, or a
  // rebuild carries old values over.
  data->m_nType = type;
  data->m_guidView = viewClass;
  data->m_pDoc = document;
  data->m_pView = nullptr;
  data->m_pPhase = nullptr;
  data->m_strName.clear();
  return data;
}

CNodeData* NewNodeData(ENodeType type, CDocument* document, const GUID& viewClass) {
  return ResetNodeData(new CNodeData(), type, document, viewClass);
}

// Node data for an open view: its class, the view and its document.
CNodeData* NewViewNodeData(ENodeType type, TBaseView* view) {
  GUID viewClass = GUID_NULL;
  view->GetViewTypeId(viewClass);
  CNodeData* data = NewNodeData(type, view->GetDocument(), viewClass);
  data->m_pView = view;
  return data;
}

// One update bracket of a tree's nodes, ended however the scope is left.
class CTreeUpdate {
 public:
  explicit CTreeUpdate(TTreeNodes& items) : m_items(items) { m_items.BeginUpdate(); }
  ~CTreeUpdate() { m_items.EndUpdate(); }
  CTreeUpdate(const CTreeUpdate&) = delete;
  CTreeUpdate& operator=(const CTreeUpdate&) = delete;

 private:
  TTreeNodes& m_items;
};

void SetImages(TTreeNode* node, int image) {
  node->SetImageIndex(image);
  node->SetSelectedIndex(image);
}

// The custom catalog item of the data document whose type name is the name, or null.
CCustomCatalogItem* FindCategory(CDataDocument* data, const std::u16string& typeName) {
  // Flag 1 is the type name, which stays the same when the user renames a category; the visible
  // caption is flag 3.
  if (!data || !data->GetCustomCatalogItems()) return nullptr;
  return data->GetCustomCatalogItems()->Find(
      [&](CCustomCatalogItem* item) { return item->GetItemFlag(1) == typeName; });
}

// Declared ahead because AttachNewTool calls it before its definition, which stands in a later
// block of the same unnamed namespace.
void InsertPhaseDocument(CPhaseDocuments& docs, CDocument* document, CDocument* before);

}  // namespace

TProjectManager::TProjectManager(TComponent* owner)
    : TFrame(owner),
      m_pDocObserver(std::make_unique<CObserverHelper<CDocument, TProjectManager>>()),
      m_pHelpObserver(std::make_unique<CObserverHelper<CCustomHelp, TProjectManager>>()) {
  SetName(u"ProjectManager");
  m_pDocObserver->SetOwner(this);
  m_pHelpObserver->SetOwner(this);
  m_cfRoadmap = RegisterClipboardFormat(u"CLV Roadmap Format");
  m_cfType = RegisterClipboardFormat(u"CLV Type Format");
  // CreatePopupMenu attaches the menu to tvProject, so the components have to exist first.
  CreateComponents();
  CreatePopupMenu();
}

TProjectManager::~TProjectManager() {
  RemoveProjectCoachPane();
  // The observers go first, so that no document tells a frame that is half gone.
  m_pDocObserver.reset();
  m_pHelpObserver.reset();
  m_pCutNodes.clear();
  // The nodes point at the records, so the tree is emptied before FreeNodes and the loop below
  // delete them.
  if (tvProject) tvProject->Items().Clear();
  FreeNodes();
  for (CNodeData* data : m_Templates) delete data;
  m_Templates.clear();
}

void TProjectManager::CreateComponents() {
  SetDragKind(dkDock);
  SetDragMode(TDragMode::dmAutomatic);
  // FillItemImages works on the image lists, which therefore come first.
  imlItemImages = New<TImageList>(this);
  imlStateImages = New<TImageList>(this);
  FillItemImages();
  pnlPages = New<TPanel>(this);
  pnlPages->SetName(u"pnlPages");
  pnlPages->SetParent(this);
  pnlPages->SetAlign(TAlign::alClient);
  pnlPages->SetBevelOuter(TBevelCut::bvNone);
  tvProject = New<TTreeView>(this);
  tvProject->SetName(u"tvProject");
  tvProject->SetParent(pnlPages);
  tvProject->SetAlign(TAlign::alClient);
  tvProject->SetBorderStyle(TBorderStyle::bsNone);
  tvProject->SetHideSelection(false);
  tvProject->SetIndent(19);
  tvProject->SetMultiSelect(true);
  // msSiblingOnly keeps a multiple selection under one parent, so commands on several nodes deal
  // with a single group at a time.
  tvProject->SetMultiSelectStyle(msControlSelect | msShiftSelect | msVisibleOnly | msSiblingOnly);
  tvProject->SetDragMode(TDragMode::dmAutomatic);
  tvProject->SetImages(imlItemImages);
  tvProject->SetStateImages(imlStateImages);
  tvProject->SetDoubleBuffered(true);
  tvProject->OnEditing = [this](TObject* s, TTreeNode* n, bool& allow) { OnTreeNodeEditing(s, n, allow); };
  tvProject->OnEdited = [this](TObject* s, TTreeNode* n, std::u16string& text) { OnTreeNodeEdited(s, n, text); };
  ConnectTreeInput();
  fiIdle = New<TFormIdle>(this);
  // The menu items get their state from this idle event, and OnTreeNodeEditing refreshes them once
  // more when a label edit starts.
  fiIdle->OnIdle = [this](TObject* sender) { OnFormIdle(sender); };
}

void TProjectManager::FreeNodes() {
  for (CNodeData* data : m_Nodes) delete data;
  m_Nodes.clear();
}

// A rebuild takes the records of the tree it replaces, in their order, before new ones: a
// record is then written once a build instead of freed and made again.
CNodeData* TProjectManager::TakeNodeData(ENodeType type, CDocument* document, const GUID& viewClass) {
  // Between builds m_Recycled is empty and the count is 0, so a new record is made. In a rebuild
  // with three old records that needs five, the first three calls reuse and the last two allocate.
  if (m_nRecycledTaken == m_Recycled.size()) return NewNodeData(type, document, viewClass);
  // The record stays listed in m_Recycled but now counts as taken, so FreeRecycledNodes will not
  // free it. The caller has to put it into m_Nodes, which becomes its owner.
  return ResetNodeData(m_Recycled[m_nRecycledTaken++], type, document, viewClass);
}

CNodeData* TProjectManager::TakeToolNodeData(CDocument* document, IViewService* views) {
  CNodeData* data = TakeNodeData(ENodeType::ntTool, document, GUID_NULL);
  // Without a view service the class stays GUID_NULL, and AddDocumentNode then gives the node no
  // image.
  if (views) data->m_guidView = views->GetViewClass(document, u"");
  return data;
}

void TProjectManager::FreeRecycledNodes() {
  // Records before m_nRecycledTaken belong to m_Nodes again; deleting from index 0 would free
  // records that nodes of the new tree use.
  for (std::size_t i = m_nRecycledTaken; i < m_Recycled.size(); ++i) delete m_Recycled[i];
  m_Recycled.clear();
  m_nRecycledTaken = 0;
}

void TProjectManager::ObserveDocument(CDocument* document) {
  // A rebuild meets the documents in the order an earlier build attached them: the
  // observer's own list, read in step, says so without a look into each document's list.
  CSubject<CDocument>* subject = document;
  // The index moves on only when a document matches. With subjects P, A, B and documents met as P,
  // A, C, B, the index reaches 2, C is attached, and B still matches at 2.
  if (m_nObservedInStep < m_pDocObserver->GetSubjectCount() && m_pDocObserver->GetSubject(m_nObservedInStep) == subject)
    ++m_nObservedInStep;
  else
    document->Attach(m_pDocObserver.get());
  // The coach is a subject of its own, and its changes arrive at the other OnSubjectNotify
  // overload.
  if (CCustomHelp* help = document->GetCustomHelp()) help->Attach(m_pHelpObserver.get());
}

// ---------------------------------------------------------------------------------------
// Building the tree

void TProjectManager::SetProject(CProjectDocument* project) {
  m_pProject = project;
  // A null project leaves the tree as it stands; ClearProject is the method that empties it.
  if (!project) return;
  // The step count starts over with each build, and the project is the first document met.
  m_nObservedInStep = 0;
  ObserveDocument(project);
  // The cut nodes and the context node point into the tree that is about to be cleared.
  m_pCutNodes.clear();
  m_pContextNode = nullptr;
  // AddTemplateNodes sets this again only if template records exist. Otherwise it has to be null,
  // as AttachTemplateView takes a null pointer to mean that the group must be made.
  m_pOpenTemplatesNode = nullptr;
  {
    // The whole rebuild is one update of the tree: it lays out and repaints once, at the
    // end, also when a step throws.
    const CTreeUpdate update(tvProject->Items());
    tvProject->Items().Clear();
    // The old records wait in m_Recycled (empty between builds) for the build, which frees
    // those it leaves, also when a step throws.
    m_Recycled.swap(m_Nodes);
    // A first build makes its list of records once instead of through every doubling:
    // room for a record per document and phase and the fixed nodes' records.
    m_Nodes.reserve(static_cast<std::size_t>(project->GetDocs()->GetCount() + project->GetPhases()->GetCount()) +
                    kFixedRecordRoom);
    // Declared after the update bracket, this is destroyed before it, so the leftover records are
    // freed while the tree is still held in its update.
    struct CRecycledFree {
      TProjectManager* frame;
      ~CRecycledFree() { frame->FreeRecycledNodes(); }
    } const recycled{this};
    // A themed tree (the "explorer" look) is what the platform's tree draws already.
    tvProject->SetHotTrack(true);
    // This step comes first because the later ones hang their nodes under the Roadmap, Related
    // Documents and Custom Categories nodes made here.
    AddFixedNodes();
    AddPhaseNodes();
    AddRelatedDocumentNodes();
    AddTemplateNodes();
    AddCategoryNodes();
  }
  // AddPhaseNodes leaves the last phase selected, so the project node is selected after the build.
  tvProject->Select(m_pProjectNode);
  if (Parent() && Parent()->Visible() && tvProject->CanFocus()) tvProject->SetFocus();
}

void TProjectManager::AddFixedNodes() {
  // Tool images follow the fixed ones in the same image list, so a tool image number is added to
  // this base. With a base of 20, tool image 3 would be list image 23.
  const int tool = m_nToolImageBase;
  CProjectDocument* p = m_pProject;
  AddFixedNode(NameOrUntitled(p->GetName()), nullptr, EFixedNodePlace::kLast, m_pProjectNode, CLSID_TProjectView, p,
               ENodeType::ntProject, tool + tiProject, tool + tiProject);
  AddFixedNode(u"Management", m_pProjectNode, EFixedNodePlace::kLast, m_pManagementNode, GUID_NULL, nullptr,
               ENodeType::ntNone, iiGroup, iiGroup);
  // Adds the full set of Management children whatever the project has chosen to show;
  // ApplyProjectManagerState removes the hidden ones. The children need m_pManagementNode, hence
  // the place between the two groups.
  AddManagementChildren();
  AddFixedNode(u"Roadmap", m_pProjectNode, EFixedNodePlace::kLast, m_pRoadmapNode, GUID_NULL, nullptr,
               ENodeType::ntRoadmap, iiGroup, iiGroup);
}

void TProjectManager::AddPhaseNodes() {
  IViewService* views = AvailableViewService();
  CPhases* phases = m_pProject->GetPhases();
  TTreeNodes& items = tvProject->Items();
  // SetProject already holds an update around this one, so the two nest.
  items.BeginUpdate();
  for (int i = 0; i < phases->GetCount(); ++i) {
    CPhase* phase = phases->GetAt(i);
    CNodeData* data = TakeNodeData(ENodeType::ntPhase, nullptr, GUID_NULL);
    data->m_pPhase = phase;
    m_Nodes.push_back(data);
    TTreeNode* node = items.AddChildObject(m_pRoadmapNode, phase->GetName(), data);
    SetImages(node, m_nToolImageBase + tiPhase);
    CPhaseDocuments* docs = phase->GetDocs();
    for (int j = 0; j < docs->GetCount(); ++j) {
      CDocument* tool = docs->GetAt(j);
      CNodeData* toolData = TakeToolNodeData(tool, views);
      m_Nodes.push_back(toolData);
      // kLoading leaves the phase collapsed, while kAddingOne would expand it for the new node.
      AddDocumentNode(toolData, node, ENodeLoading::kLoading);
    }
  }
  // The last phase stays selected, as the build selects each phase in turn.
  if (m_pRoadmapNode->GetLastChild()) tvProject->SetSelected(m_pRoadmapNode->GetLastChild());
  items.EndUpdate();
}

// Runs in a full build and again when ApplyProjectManagerState brings the group back.
// m_pRelatedDocumentsNode must be set by then, since AddDocumentNode puts a node with a null
// parent under a phase.
void TProjectManager::AddRelatedDocumentNodes() {
  auto* views = servicehub::FindService<IViewService>(servicehub::kViewServiceGuid);
  CProjectDocuments* docs = m_pProject->GetProjectDocs();
  for (int i = 0; docs && i < docs->GetCount(); ++i) {
    CDocument* document = docs->GetAt(i);
    CNodeData* data = TakeToolNodeData(document, views);
    m_Nodes.push_back(data);
    AddDocumentNode(data, m_pRelatedDocumentsNode, ENodeLoading::kLoading);
  }
}

void TProjectManager::AddTemplateNodes() {
  // The first entry of m_Templates is the group's own record without a document; the open
  // templates start at index 1.
  if (m_Templates.empty()) return;
  m_pOpenTemplatesNode = tvProject->Items().AddObject(nullptr, u"Open Templates", m_Templates.front());
  SetImages(m_pOpenTemplatesNode, iiGroup);
  for (std::size_t i = 1; i < m_Templates.size(); ++i) {
    CNodeData* old = m_Templates[i];
    CNodeData* data = NewNodeData(ENodeType::ntTemplate, old->m_pDoc, old->m_guidView);
    // The views outlive the rebuild, so the new record takes over the pointer to its open view.
    // The list gets the new record before the old one is deleted and so holds no dangling pointer.
    data->m_pView = old->m_pView;
    m_Templates[i] = data;
    delete old;
    AddDocumentNode(data, m_pOpenTemplatesNode, ENodeLoading::kAddingOne);
  }
}

void TProjectManager::AddCategoryNodes() {
  CDataDocument* dataDoc = m_pProject->GetDataDoc();
  CCustomCatalogItems* items = dataDoc ? dataDoc->GetCustomCatalogItems() : nullptr;
  for (int i = 0; items && i < items->GetCount(); ++i) {
    CCustomCatalogItem* item = items->GetAt(i);
    // Built-in catalogs are not the user's categories and get no node here, the same choice as in
    // SyncCustomCategories.
    if (item->IsBuiltInCatalog()) continue;
    CNodeData* data = NewCategoryData(item);
    m_Nodes.push_back(data);
    AddDocumentNode(data, m_pCustomCategoriesNode, ENodeLoading::kAddingOne);
  }
}

// Adds a node for the record's document and observes that document. The record needs a document,
// or the result is null, and it remains owned by the list its caller keeps it in. A null parent
// means the current phase, or the first one if none is current.
TTreeNode* TProjectManager::AddDocumentNode(CNodeData* pData, TTreeNode* parent, ENodeLoading loading) {
  MASSERT(pData->m_pDoc != 0);
  if (!pData->m_pDoc) return nullptr;
  ObserveDocument(pData->m_pDoc);
  if (!parent) parent = GetCurrentPhaseNode(EPhaseFallback::kFirstPhase);
  const char16_t* name = pData->m_pDoc->GetName();
  TTreeNode* node = *name ? tvProject->Items().AddChildObject(parent, name, pData)
                          : tvProject->Items().AddChildObject(parent, LoadLvString(IDS_UNTITLED), pData);
  // A document no view shows (a tree without the view service) takes no image.
  if (pData->m_guidView != GUID_NULL) SetToolImage(node, pData);
  if (loading == ENodeLoading::kAddingOne && parent && !parent->Expanded()) parent->Expand(/*recurse=*/true);
  return node;
}

// Picks the image by view class: a tool image first, then one by link for a related document, then
// one by kind for a category. For a category this also sets the caption and may open the node.
void TProjectManager::SetToolImage(TTreeNode* node, CNodeData* data) {
  const GUID& view = data->m_guidView;
  if (int image = ToolImageOf(view); image >= 0) return SetImages(node, m_nToolImageBase + image);
  if (view == CLSID_TRelatedDocumentView) {
    if (auto* related = dynamic_cast<CRelatedDocument*>(data->m_pDoc))
      SetImages(node, GetLinkImageIndex(related->GetLink()));
    return;
  }
  if (view == CLSID_TCustomGridView || view == CLSID_TCustomDataView) {
    SetImages(node, view == CLSID_TCustomGridView ? iiCustomGrid : iiCustomData);
    SetCategoryCaption(node, data);
  }
}

// Categories share the data document, so AddDocumentNode has just given the node that document's
// name. The category's own caption replaces it here.
void TProjectManager::SetCategoryCaption(TTreeNode* node, CNodeData* data) {
  CCustomCatalogItem* item = FindCategory(m_pProject ? m_pProject->GetDataDoc() : nullptr, data->m_strName);
  if (!item) return;
  node->SetText(item->GetItemFlag(3));
  if (!m_bOpenNewCategory) return;
  // OnNewDataGroupClick raises this flag before its dialog so that the category made there opens
  // itself. It is lowered before OpenNode, so a single request opens one node.
  m_bOpenNewCategory = false;
  OpenNode(node);
}

// The new node is returned through the reference, normally one of the frame's node members, so
// that other methods can reach it without a search.
void TProjectManager::AddFixedNode(const std::u16string& caption, TTreeNode* parent, EFixedNodePlace place,
                                   TTreeNode*& node, const GUID& viewClass, CDocument* document, ENodeType type,
                                   int selectedImage, int image) {
  TTreeNodes& items = tvProject->Items();
  node = place == EFixedNodePlace::kFirst ? items.AddChildFirst(parent, caption) : items.AddChild(parent, caption);
  node->SetImageIndex(image);
  node->SetSelectedIndex(selectedImage);
  // A plain group gets no record. It therefore offers no popup commands, and OpenNode does nothing
  // on it.
  if (type == ENodeType::ntNone) return;
  CNodeData* data = TakeNodeData(type, document, viewClass);
  data->m_strName = caption;
  m_Nodes.push_back(data);
  node->SetData(data);
}

void TProjectManager::InsertFixedNode(const std::u16string& caption, TTreeNode* parent, TTreeNode* before,
                                      TTreeNode*& node, const GUID& viewClass, CDocument* document, ENodeType type,
                                      int selectedImage, int image) {
  AddFixedNode(caption, parent, EFixedNodePlace::kLast, node, viewClass, document, type, selectedImage, image);
  // The node is added as the last child and then moved in front of its follower; a null follower
  // leaves it at the end.
  if (before) node->MoveTo(before, naInsert);
}

void TProjectManager::ClearProject() {
  RemoveProjectCoachPane();
  m_pProject = nullptr;
  m_pCutNodes.clear();
  // Emptying the tree comes before FreeNodes, while the nodes still point at live records.
  tvProject->Items().Clear();
  // These pointers refer to nodes that were just deleted. A new node member has to join this list,
  // or it would dangle after the project closes.
  for (TTreeNode** node : {&m_pProjectNode, &m_pManagementNode, &m_pRoadmapNode, &m_pTeamNode, &m_pTasksNode,
                           &m_pProjectTodayNode, &m_pProcessMapDataNode, &m_pYMetricsNode, &m_pFinancialNode,
                           &m_pRelatedDocumentsNode, &m_pCustomCategoriesNode, &m_pOpenTemplatesNode, &m_pContextNode})
    *node = nullptr;
  FreeNodes();
  // The template views stay open: their group comes back with the next project.
  if (!m_Templates.empty()) AddTemplateNodes();
}

// ---------------------------------------------------------------------------------------
// Lookups

TTreeNode* TProjectManager::GetSelectedNode() {
  // Asking for the selected node can change the selection: with nothing selected the project node
  // becomes selected. The result is null only if that leaves nothing selected either.
  if (!tvProject->Selected() && m_pProjectNode) tvProject->Select(m_pProjectNode);
  return tvProject->Selected();
}

CNodeData* TProjectManager::GetSelectedData() { return NodeDataOf(GetSelectedNode()); }

TTreeNode* TProjectManager::GetCurrentPhaseNode(EPhaseFallback fallback) {
  TTreeNode* selected = tvProject->Selected();
  const CNodeData* data = NodeDataOf(selected);
  TTreeNode* phase = nullptr;
  if (data && data->m_nType == ENodeType::ntPhase) {
    // A selected phase is the answer itself. A selected tool stands for the phase above it, but a
    // related document, though also of type ntTool, belongs to no phase.
    phase = selected;
  } else if (data && data->m_nType == ENodeType::ntTool && selected->Parent() != m_pRelatedDocumentsNode) {
    const CNodeData* parent = NodeDataOf(selected->Parent());
    if (parent && parent->m_nType == ENodeType::ntPhase) phase = selected->Parent();
  }
  // With kNone the caller wants to know whether a phase is current, so null is returned and the
  // selection is left alone. The other fallback goes on to select the first phase.
  if (phase || fallback == EPhaseFallback::kNone || !m_pRoadmapNode) return phase;
  phase = m_pRoadmapNode->GetFirstChild();
  if (phase) tvProject->Select(phase);
  return phase;
}

TTreeNode* TProjectManager::FindNodeByData(const CNodeData* data) const {
  for (TTreeNode* node = tvProject->Items().GetFirstNode(); node; node = node->GetNext())
    if (node->Data() == data) return node;
  return nullptr;
}

// Several nodes can share a document, as the project, Home and Financial nodes do, so the first in
// tree order is returned.
TTreeNode* TProjectManager::FindNodeByDocument(TTreeView* tree, const CDocument* document) {
  for (TTreeNode* node = tree->Items().GetFirstNode(); node; node = node->GetNext())
    if (const CNodeData* data = NodeDataOf(node); data && data->m_pDoc == document) return node;
  return nullptr;
}

TTreeNode* TProjectManager::FindNodeByView(TTreeView* tree, TCustomForm* form) const {
  if (auto* view = dynamic_cast<TBaseView*>(form)) {
    GUID type = GUID_NULL;
    view->GetViewTypeId(type);
    // One project-data view can be stored in two records, so the section it shows decides between
    // the nodes, not the stored pointer.
    if (type == CLSID_TProjectView)
      return view->IsViewOf(view->GetDocument(), type, kFinancialSection) ? m_pFinancialNode : m_pProjectNode;
  }
  for (TTreeNode* node = tree->Items().GetFirstNode(); node; node = node->GetNext())
    if (const CNodeData* data = NodeDataOf(node); data && form && data->m_pView == form) return node;
  return nullptr;
}

TTreeNode* TProjectManager::FindNodeByText(const std::u16string& text) const {
  for (TTreeNode* node = tvProject->Items().GetFirstNode(); node; node = node->GetNext()) {
    const CNodeData* data = NodeDataOf(node);
    // Plain groups and phases are passed over because their records, if they have one, hold no
    // document.
    if (data && data->m_pDoc && groundwork::StringsEqual(node->Text().c_str(), text.c_str(), /*caseSensitive=*/false))
      return node;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------
// Views and their nodes

bool TProjectManager::MatchesView(CNodeData* entry, TBaseView* view) {
  GUID type = GUID_NULL;
  view->GetViewTypeId(type);
  CDocument* document = view->GetDocument();
  // Document and class have to match first. They are not enough for the project data and the
  // categories, where several nodes share both, so the switch below looks at the section or type
  // name.
  if (entry->m_pDoc != document || entry->m_guidView != type) return false;
  switch (entry->m_nType) {
    case ENodeType::ntProject:
    case ENodeType::ntFinancial: {
      // One project-data view serves both the project node and the Financial Data node.
      const bool financial = view->IsViewOf(document, type, kFinancialSection);
      // Exactly one of the two records may claim the view: a view on the financial section matches
      // the Financial record and not the project's.
      if (entry->m_nType != (financial ? ENodeType::ntFinancial : ENodeType::ntProject)) return false;
      TTreeNode* other = financial ? m_pProjectNode : m_pFinancialNode;
      if (CNodeData* otherData = NodeDataOf(other)) otherData->m_pView = view;
      return true;
    }
    case ENodeType::ntCustomData:
    case ENodeType::ntCustomGrid: return view->IsViewOf(document, type, entry->m_strName.c_str());
    default: return true;
  }
}

void TProjectManager::AttachView(TBaseView* view) {
  if (!view) return;
  for (CNodeData* entry : m_Nodes) {
    // MatchesView also updates the partner record in the project-data case, so the search can stop
    // at the first match.
    if (!MatchesView(entry, view)) continue;
    entry->m_pView = view;
    return;
  }
  // No record matches, so the view's document is taken as a new tool. AttachNewTool takes over the
  // record made here.
  AttachNewTool(NewViewNodeData(ENodeType::ntTool, view));
}

void TProjectManager::AttachNewDocument(CDocument* document) {
  if (!document || HasNodeOf(document)) return;
  AttachNewTool(NewNodeData(ENodeType::ntTool, document, GUID_NULL));
}

// A tool made since the tree was built: its node joins the current phase right after the
// selected tool, or at the end of the phase (the last phase without one).
void TProjectManager::AttachNewTool(CNodeData* data) {
  TTreeNode* phaseNode = GetCurrentPhaseNode(EPhaseFallback::kNone);
  if (!phaseNode && m_pRoadmapNode) phaseNode = m_pRoadmapNode->GetLastChild();
  const CNodeData* phaseData = NodeDataOf(phaseNode);
  if (!phaseData || !phaseData->m_pPhase) {
    // With no phase to hold the tool the record is not kept, and as it is in no list yet it has to
    // be freed here.
    delete data;
    return;
  }
  // The node selected on entry decides where the new one goes, so it is noted before the tree
  // changes.
  TTreeNode* remembered = tvProject->Selected();
  m_Nodes.push_back(data);
  // The node is the one just added: no search of the tree, which grows with every tool.
  TTreeNode* node = AddDocumentNode(data, phaseNode, ENodeLoading::kAddingOne);
  CPhaseDocuments* docs = phaseData->m_pPhase->GetDocs();
  const CNodeData* rememberedData = NodeDataOf(remembered);
  TTreeNode* next = remembered ? remembered->GetNextSibling() : nullptr;
  if (rememberedData && rememberedData->m_nType == ENodeType::ntTool &&
      remembered->Parent() != m_pRelatedDocumentsNode && next && NodeDataOf(next) && NodeDataOf(next)->m_pDoc) {
    // The phase's document list and the tree are changed together so that both keep the same
    // order; the next rebuild takes its order from the list.
    InsertPhaseDocument(*docs, data->m_pDoc, NodeDataOf(next)->m_pDoc);
    node->MoveTo(next, naInsert);
  } else {
    // The document may already be in the phase, and adding it again would give it two nodes at the
    // next rebuild.
    if (!docs->Contains(data->m_pDoc)) docs->Add(data->m_pDoc);
    node->MoveTo(phaseNode, naAddChild);
  }
  tvProject->Select(node);
}

namespace {
// Puts the document into the phase's tools just before `before`: the tools from there on
// leave and come back after it (the collection shares its members, so nothing is freed).
void InsertPhaseDocument(CPhaseDocuments& docs, CDocument* document, CDocument* before) {
  // Removing the document first lets the same code move one that is already there. With tools A,
  // B, C and X to go before B, the tail is B, C; the list shrinks to A and then grows to A, X, B,
  // C. If the other document is not found, the tail is empty and X goes to the end.
  docs.Remove(document);
  std::vector<CDocument*> tail;
  bool found = false;
  for (int i = 0; i < docs.GetCount(); ++i) {
    found = found || docs.GetAt(i) == before;
    if (found) tail.push_back(docs.GetAt(i));
  }
  for (CDocument* moved : tail) docs.Remove(moved);
  docs.Add(document);
  for (CDocument* moved : tail) docs.Add(moved);
}

}  // namespace

void TProjectManager::AttachTemplateView(TBaseView* view) {
  if (!view) return;
  if (!m_pOpenTemplatesNode) {
    // The group's own record has to be the first entry, since AddTemplateNodes and the line below
    // use front() for the group node.
    if (m_Templates.empty()) m_Templates.push_back(NewNodeData(ENodeType::ntOpenTemplates, nullptr, GUID_NULL));
    m_pOpenTemplatesNode = tvProject->Items().AddObject(nullptr, u"Open Templates", m_Templates.front());
    SetImages(m_pOpenTemplatesNode, iiProcessMapData);
  }
  for (CNodeData* entry : m_Templates) {
    // A template that already has a node just gets its new view. The null test passes over the
    // group's record.
    if (entry->m_pDoc && entry->m_pDoc == view->GetDocument()) {
      entry->m_pView = view;
      return;
    }
  }
  CNodeData* data = NewViewNodeData(ENodeType::ntTemplate, view);
  m_Templates.push_back(data);
  TTreeNode* node = AddDocumentNode(data, m_pOpenTemplatesNode, ENodeLoading::kAddingOne);
  if (!node) return;
  node->MoveTo(m_pOpenTemplatesNode, naAddChild);
  tvProject->Select(node);
}

void TProjectManager::DetachView(TBaseView* view) {
  if (!view) return;
  CDocument* document = view->GetDocument();
  // A document without a parent that is not the project itself is an open template, whose node
  // goes away with its view. Other nodes stay and lose just the pointer.
  if (document && !document->GetParent() && document != m_pProject) {
    DetachTemplateView(view);
  } else {
    // The loop does not stop at the first hit because the project and Financial records can hold
    // the same view.
    for (CNodeData* entry : m_Nodes)
      if (entry->m_pView == view) entry->m_pView = nullptr;
  }
  auto* main = Application ? Application->MainForm() : nullptr;
  // The closing view may still be counted as a child, so a single remaining child that is this
  // view means none will be left. The tree then takes the focus.
  const bool noChildLeft =
      !main || main->MDIChildCount() == 0 || (main->MDIChildCount() == 1 && main->MDIChildren(0) == view);
  if (noChildLeft && Parent() && Parent()->Visible() && tvProject->CanFocus()) tvProject->SetFocus();
}

void TProjectManager::DetachTemplateView(TBaseView* view) {
  if (!m_pOpenTemplatesNode) return;
  for (TTreeNode* node = m_pOpenTemplatesNode; node; node = node->GetNext()) {
    CNodeData* data = NodeDataOf(node);
    if (!data || data->m_pView != view || data->m_nType != ENodeType::ntTemplate) continue;
    // The record leaves m_Templates before it is deleted, so the list holds no dangling pointer.
    m_Templates.erase(std::find(m_Templates.begin(), m_Templates.end(), data));
    delete data;
    node->Delete();
    // The loop has to end here, as the node that GetNext would be called on is gone.
    break;
  }
  // While templates remain the group stays. After the last one the group's own record and node go
  // too, and the null pointer lets AttachTemplateView start afresh.
  if (m_pOpenTemplatesNode->Count() > 0) return;
  for (CNodeData* data : m_Templates) delete data;
  m_Templates.clear();
  m_pOpenTemplatesNode->Delete();
  m_pOpenTemplatesNode = nullptr;
}

// ---------------------------------------------------------------------------------------
// Following the documents

void TProjectManager::OnSubjectNotify(CDocument* subject, int hint, std::intptr_t) {
  if (hint != 0) return;
  if (m_pProject && subject == m_pProject) {
    // An empty project name is replaced in the document itself, not just in the tree.
    if (!*m_pProject->GetName()) m_pProject->SetName(LoadLvString(IDS_UNTITLED).c_str());
    if (m_pProjectNode) m_pProjectNode->SetText(m_pProject->GetName());
    return;
  }
  // Finds the first record in a list that stands for the changed document. Ordinary nodes are
  // tried before templates, and a document in neither list is ignored.
  auto renamed = [&](const std::vector<CNodeData*>& list) {
    auto it = std::find_if(list.begin(), list.end(), [&](CNodeData* d) { return d->m_pDoc == subject; });
    return it == list.end() ? nullptr : *it;
  };
  CNodeData* entry = renamed(m_Nodes);
  const bool isTemplate = !entry;
  if (!entry) entry = renamed(m_Templates);
  if (!entry) return;
  const std::u16string name = NameOrUntitled(subject->GetName());
  if (TTreeNode* node = FindNodeByData(entry)) node->SetText(name);
  tvProject->Invalidate();
  if (!entry->m_pView) return;
  const bool templateEntry = isTemplate && entry->m_nType == ENodeType::ntTemplate;
  // The suffix goes on the view's caption alone: a template named Survey shows as Survey in the
  // tree and as "Survey (Template)" on its view.
  entry->m_pView->SetCaption(templateEntry ? name + u" (Template)" : name);
}

// A coach that changes repaints its mark later: a coach going away is part of freeing its
// phase or document, whose nodes must not be painted meanwhile.
// The project's own coach also keeps its pane in step.
void TProjectManager::OnSubjectNotify(CCustomHelp* subject, int hint, std::intptr_t) {
  if (hint == kNotifyDestroying) return;
  tvProject->Invalidate();
  if (m_pProject && subject == m_pProject->GetCustomHelp()) UpdateProjectCoachPane();
}
