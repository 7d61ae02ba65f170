// The Management group brought in line with the project's choice of shown tools, the
// Custom Categories group kept in line with the data document, and the category commands.

#include <memory>

#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/metrics/MetricDocument.h"
#include "core/project/ProjectDocument.h"
#include "core/tasks/TaskDocument.h"
#include "core/team/TeamDocument.h"
#include "groundwork/NumberUtil.h"
#include "lv/LvStrings.h"
#include "lv/ViewGuids.h"
#include "lv/dialogs/NewCategoryDialog.h"
#include "lv/projecttree/ProjectMgr.h"
#include "platform/vcl/ComCtrls.h"
#include "presenters/dialogs/OptionsDialogViewModel.h"

using namespace vcl;

// One child of the Management group, in the group's order.
struct TProjectManager::ManagementRow {
  bool presenters::ProjectManagerState::*shown;
  unsigned caption;
  TTreeNode* TProjectManager::*node;
  GUID view;
  CDocument* document;
  ENodeType type;
  int image;
};

std::vector<TProjectManager::ManagementRow> TProjectManager::ManagementRows() const {
  CProjectDocument* p = m_pProject;
  using S = presenters::ProjectManagerState;
  using M = TProjectManager;
  // clang-format off
  return {
      {&S::ProjectToday, IDS_TITLE_HOME, &M::m_pProjectTodayNode, CLSID_THomeView, p, ENodeType::ntProjectToday, iiProjectToday},
      {&S::Team, IDS_TITLE_TEAM, &M::m_pTeamNode, CLSID_TTeamView, p->GetTeamDoc(), ENodeType::ntTeam, iiTeam},
      {&S::Tasks, IDS_TITLE_TASKS, &M::m_pTasksNode, CLSID_TTaskView, p->GetTaskDoc(), ENodeType::ntTasks, iiTasks},
      {&S::Financial, IDS_TITLE_FINANCIAL, &M::m_pFinancialNode, CLSID_TProjectView, p, ENodeType::ntFinancial, iiFinancial},
      {&S::ProcessMap, IDS_TITLE_PROCESS_DATA, &M::m_pProcessMapDataNode, CLSID_TProcessView, p->GetDataDoc(), ENodeType::ntProcessMapData, iiProcessMapData},
      {&S::YMetrics, IDS_TITLE_METRICS, &M::m_pYMetricsNode, CLSID_TMetricsView, p->GetMetricDoc(), ENodeType::ntYMetrics, iiMetrics},
      {&S::RelatedDocs, IDS_TITLE_RELATED_DOCUMENTS, &M::m_pRelatedDocumentsNode, GUID_NULL, nullptr, ENodeType::ntRelatedDocuments, iiRelatedDocuments},
      {&S::Custom, IDS_TITLE_CUSTOM_CATEGORIES, &M::m_pCustomCategoriesNode, GUID_NULL, nullptr, ENodeType::ntCustomCategories, iiCustomCategories},
  };
  // clang-format on
}

// A node with a document is a fixed one, of the project or one of its own parts, or was
// added by AddDocumentNode, which has the tree observe its document for as long as the
// document lives. A document new to the tree is thus told apart without a walk over every
// node: attaching the pages of an import one by one costs no search of the pages before.
bool TProjectManager::HasNodeOf(CDocument* document) const {
  bool fixed = document == m_pProject;
  if (m_pProject)
    for (const ManagementRow& row : ManagementRows()) fixed = fixed || row.document == document;
  if (!fixed && !document->CSubject<CDocument>::IsAttached(m_pDocObserver.get())) return false;
  return FindNodeByDocument(tvProject, document) != nullptr;
}

void TProjectManager::InsertManagementChild(const ManagementRow& row, TTreeNode* before) {
  InsertFixedNode(LoadLvString(row.caption), m_pManagementNode, before, this->*row.node, row.view, row.document,
                  row.type, row.image, row.image);
}

void TProjectManager::AddManagementChildren() {
  for (const ManagementRow& row : ManagementRows()) InsertManagementChild(row, nullptr);
}

// ---------------------------------------------------------------------------------------
// The Management group

void TProjectManager::ApplyProjectManagerState(const presenters::ProjectManagerState& state) {
  if (!m_pProjectNode || !m_pProject) return;
  if (!m_pManagementNode) {
    AddFixedNode(u"Management", m_pProjectNode, EFixedNodePlace::kFirst, m_pManagementNode, GUID_NULL, nullptr,
                 ENodeType::ntNone, iiGroup, iiGroup);
    m_pManagementNode->Expand(/*recurse=*/false);
  }
  const std::vector<ManagementRow> rows = ManagementRows();
  TTreeNode* follower = nullptr;
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    TTreeNode*& node = this->*row->node;
    if (!(state.*row->shown)) {
      if (node) RemoveManagementChild(node);
      continue;
    }
    if (!node) AddManagementChild(*row, follower);
    follower = node;
  }
  if (!m_pManagementNode->HasChildren()) {
    m_pManagementNode->Delete();
    m_pManagementNode = nullptr;
  } else {
    m_pManagementNode->Expand(/*recurse=*/false);
  }
}

void TProjectManager::AddManagementChild(const ManagementRow& row, TTreeNode* follower) {
  InsertManagementChild(row, follower);
  if (row.type == ENodeType::ntRelatedDocuments) {
    AddRelatedDocumentNodes();
    m_pRelatedDocumentsNode->Expand(/*recurse=*/false);
  } else if (row.type == ENodeType::ntCustomCategories) {
    AddCategoryNodes();
    m_pCustomCategoriesNode->Expand(/*recurse=*/false);
  }
}

void TProjectManager::RemoveManagementChild(TTreeNode*& node) {
  ForgetNode(node);
  node = nullptr;
}

// Deletes the node with everything below it, and their node data; what they stood for
// stays as it is.
void TProjectManager::ForgetNode(TTreeNode* node) {
  for (TTreeNode* n = node; n && (n == node || n->HasAsParent(node)); n = n->GetNext()) {
    if (m_pContextNode == n) m_pContextNode = nullptr;
    std::erase(m_pCutNodes, n);
    if (CNodeData* data = NodeDataOf(n)) {
      std::erase(m_Nodes, data);
      delete data;
    }
  }
  node->Delete();
}

// ---------------------------------------------------------------------------------------
// Custom categories

CNodeData* TProjectManager::NewCategoryData(CCustomCatalogItem* item) {
  auto* data = new CNodeData();
  const bool collection = groundwork::BaseStrToInt(item->GetItemFlag(2).c_str(), 0) == 1;
  data->m_nType = collection ? ENodeType::ntCustomGrid : ENodeType::ntCustomData;
  data->m_guidView = collection ? CLSID_TCustomGridView : CLSID_TCustomDataView;
  data->m_pDoc = m_pProject ? m_pProject->GetDataDoc() : nullptr;
  data->m_strName = item->GetItemFlag(1);
  return data;
}

namespace {
bool SameCategory(const CNodeData* a, const CNodeData* b) {
  return a && b && a->m_strName == b->m_strName && a->m_guidView == b->m_guidView && a->m_nType == b->m_nType &&
         a->m_pDoc == b->m_pDoc;
}
}  // namespace

bool TProjectManager::FindCategoryNode(TTreeView* tree, const CNodeData* data) {
  for (TTreeNode* node = tree->Items().GetFirstNode(); node; node = node->GetNext()) {
    if (!SameCategory(NodeDataOf(node), data)) continue;
    CDataDocument* dataDoc = m_pProject ? m_pProject->GetDataDoc() : nullptr;
    CCustomCatalogItems* items = dataDoc ? dataDoc->GetCustomCatalogItems() : nullptr;
    if (CCustomCatalogItem* item =
            items ? items->Find([&](CCustomCatalogItem* i) { return i->GetItemFlag(1) == data->m_strName; }) : nullptr)
      node->SetText(item->GetItemFlag(3));
    return true;
  }
  return false;
}

void TProjectManager::SyncCustomCategories() {
  CDataDocument* dataDoc = m_pProject ? m_pProject->GetDataDoc() : nullptr;
  CCustomCatalogItems* items = dataDoc ? dataDoc->GetCustomCatalogItems() : nullptr;
  if (!items || !m_pCustomCategoriesNode) return;
  std::vector<std::unique_ptr<CNodeData>> current;
  for (int i = 0; i < items->GetCount(); ++i)
    if (!items->GetAt(i)->IsBuiltInCatalog()) current.emplace_back(NewCategoryData(items->GetAt(i)));
  for (const auto& data : current) {
    if (FindCategoryNode(tvProject, data.get())) continue;
    auto* added = new CNodeData(*data);
    m_Nodes.push_back(added);
    AddDocumentNode(added, m_pCustomCategoriesNode, ENodeLoading::kAddingOne);
    m_pCustomCategoriesNode->Expand(/*recurse=*/false);
  }
  for (TTreeNode* child = m_pCustomCategoriesNode->GetFirstChild(); child;) {
    TTreeNode* next = child->GetNextSibling();
    const bool isCurrent = std::any_of(current.begin(), current.end(),
                                       [&](const auto& d) { return SameCategory(d.get(), NodeDataOf(child)); });
    // The category has gone from the data document, or is there under another kind: only
    // the node goes (deleting it as the user does would delete the category's definition).
    if (!isCurrent) {
      CloseNode(child);
      ForgetNode(child);
    }
    child = next;
  }
}

void TProjectManager::OnNewDataGroupClick(TObject*) {
  m_bOpenNewCategory = true;
  auto dialog = std::unique_ptr<TNewCategoryDialog>(New<TNewCategoryDialog>(this));
  if (dialog->ShowModal() != mrOk) m_bOpenNewCategory = false;
}

void TProjectManager::OnEditCategoryClick(TObject*) {
  CNodeData* data = GetSelectedData();
  if (!data) return;
  auto dialog = std::unique_ptr<TNewCategoryDialog>(New<TNewCategoryDialog>(this));
  dialog->SetCategory(data->m_strName.c_str(), -1);
  dialog->ShowModal();
}
