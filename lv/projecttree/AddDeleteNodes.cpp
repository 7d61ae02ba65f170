// Adding phases, tools and related documents to the project from the tree, and deleting
// nodes with the questions that go with them.

#include <memory>

#include "core/catalog/CustomCatalogItem.h"
#include "core/document/DocumentSummary.h"
#include "core/document/RelatedDocument.h"
#include "core/globaldata/DataDocument.h"
#include "core/project/Phase.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/DateUtil.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/RelatedDialog.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/projecttree/ViewFactory.h"
#include "lv/viewbase/BaseView.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MessageBox.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "presenters/application/ProjectManagerViewModel.h"
#include "presenters/commands/Command.h"
#include "servicehub/IProjectService.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/SessionService.h"

using namespace vcl;

namespace {

// The answers of a deletion's question, as the message box returns them.
enum EDeleteAnswer : int {
  // Matches none of the answers DeleteNode tests for, so a call that receives it puts the question
  // to the user.
  daNone = 0,
  daCancelled = mrCancel,
  daYes = mrYes,
  daNo = mrNo,
  daNoToAll = mrNoToAll,
  daYesToAll = mrYesToAll
};

// The template category of each New item, by the item's name.
struct NewToolCategory {
  // Component name that SetNewToolCategories looks up at run time; renaming the menu item without
  // changing this text leaves its Tag unset.
  const char16_t* item;
  const char16_t* category;
};
// Rows may be added or reordered freely, because the Tags are derived from the positions. For
// example miNewForm stands at index 2, gets Tag 3, and a click reads row 3 - 1 = 2, "Form".
constexpr NewToolCategory kNewToolCategories[] = {
    {u"miNewFlowchart", u"Process Map"},
    {u"miNewVsm", u"Value Stream Map"},
    {u"miNewForm", u"Form"},
    {u"miNewAnalysisCapture", u"Form\\Analysis Capture"},
    {u"miNewIdeaMap", u"Brainstorm\\Idea Map"},
    {u"miNewFishbone", u"Brainstorm\\Fishbone"},
    {u"miNewCTTree", u"Brainstorm\\CT Tree"},
    {u"miNewBallot", u"Ballot"},
    {u"miNewPresentation", u"Presentation"},
    {u"miNewUserDefinedTool", u"User Defined"},
};

// Stamps a new document with the session's user and the current time.
void StampNewDocument(CDocument* document) {
  // Without a session the document keeps whatever summary and owner it had.
  auto* session = AvailableService<ISessionService>(servicehub::kSessionServiceGuid);
  if (!session) return;
  // Read once, so that the created and modified times of a new document are equal.
  const double now = groundwork::GetTickCount();
  const char16_t* user = session->GetName() ? session->GetName() : u"";
  if (CDocumentSummary* summary = document->GetSummary()) {
    summary->SetCreated(now);
    summary->SetModified(now);
    summary->SetCreatedBy(user);
    summary->SetModifiedBy(user);
  }
  // Set even when the document has no summary.
  document->SetOwner(user);
}

// Tells the nodes that stand for a category of custom data from the others; ConfirmDelete words
// its question by it, since deleting such a node takes the category out of the data document.
bool IsCategory(const CNodeData* data) {
  return data->m_nType == ENodeType::ntCustomData || data->m_nType == ENodeType::ntCustomGrid;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// New

// Each New item's Tag is its row of kNewToolCategories, counted from 1.
void TProjectManager::SetNewToolCategories() {
  // A name that finds no component, or one that is not a menu item, is skipped, and the other rows
  // keep their numbers.
  for (std::size_t i = 0; i < std::size(kNewToolCategories); ++i)
    if (auto* item = dynamic_cast<TMenuItem*>(FindComponent(kNewToolCategories[i].item)))
      item->SetTag(static_cast<std::intptr_t>(i + 1));
}

void TProjectManager::OnNewToolClick(TObject* sender) {
  auto* component = dynamic_cast<TComponent*>(sender);
  // A sender that is no component counts as row 0, which the range check below rejects just like
  // an item whose Tag was never set.
  const std::intptr_t row = component ? component->Tag() : 0;
  if (row < 1 || row > static_cast<std::intptr_t>(std::size(kNewToolCategories)) || !m_pViewModel) return;
  const char16_t* category = kNewToolCategories[row - 1].category;
  presenters::ICommand* command = m_pViewModel->GetNewTemplateCommand();
  if (!command) return;
  // The arguments are freed when this handler returns; the command gets a plain pointer that is
  // valid during Execute.
  auto args = std::make_unique<presenters::CNewTemplateCommandArgs>(category);
  command->Execute(args.get());
}

void TProjectManager::OnNewPhaseClick(TObject*) {
  if (!m_pProject || !m_pRoadmapNode || !ActiveViewMayBeLeft()) return;
  TTreeNode* phaseNode = GetCurrentPhaseNode(EPhaseFallback::kNone);
  // The new phase goes directly after the current one, that is, before its next sibling. With no
  // current phase, or when it is the last, this is null and the new phase stays at the end.
  TTreeNode* before = phaseNode ? phaseNode->GetNextSibling() : nullptr;
  auto* phase = new CPhase();
  phase->SetName(LoadLvString(IDS_NEW_PHASE).c_str());
  CPhases* phases = m_pProject->GetPhases();
  phases->Add(phase);
  CNodeData* beforeData = NodeDataOf(before);
  // Add has to come first, as Move rearranges members. With phases A, B, C and B current, the new
  // phase is placed before C, giving A, B, new, C; the tree node is moved the same way below, so
  // that both orders agree.
  if (beforeData && beforeData->m_pPhase) phases->Move(phase, beforeData->m_pPhase, CPhases::EPlace::kBefore);
  auto* data = new CNodeData();
  data->m_nType = ENodeType::ntPhase;
  data->m_pPhase = phase;
  // The tree node holds a plain pointer to the data; DeleteNode takes it out of this list and
  // deletes it.
  m_Nodes.push_back(data);
  TTreeNode* node = tvProject->Items().AddChildObject(m_pRoadmapNode, phase->GetName(), data);
  if (before) node->MoveTo(before, naInsert);
  node->SetImageIndex(m_nToolImageBase + tiPhase);
  node->SetSelectedIndex(m_nToolImageBase + tiPhase);
  node->Parent()->Expand(/*recurse=*/false);
  // Clearing first leaves the new node as the sole selection, ready for its label to be edited.
  tvProject->ClearSelection();
  tvProject->Select(node);
  node->EditText();
}

void TProjectManager::OnNewRelatedDocumentClick(TObject*) {
  if (!m_pProject || !ActiveViewMayBeLeft()) return;
  m_bCanExpand = true;
  // Taken before the dialog opens and the new node is added, because it decides both the parent
  // and the position.
  TTreeNode* selected = tvProject->Selected();
  auto dialog = std::unique_ptr<TRelatedDialog>(New<TRelatedDialog>(this));
  auto document = std::make_unique<CRelatedDocument>(m_pProject);
  dialog->SetDocument(document.get(), ERelatedEditing::Editable, ERelatedFocus::Name);
  // On any result but OK the unique_ptr frees the document, and the project has not been touched.
  if (dialog->ShowModal() != mrOk) return;
  CRelatedDocument* added = document.release();
  m_pProject->GetDocs()->Add(added);
  TTreeNode* parent = PlaceRelatedDocument(added, selected);
  StampNewDocument(added);
  auto* data = new CNodeData();
  data->m_nType = ENodeType::ntTool;
  data->m_guidView = CLSID_TRelatedDocumentView;
  data->m_pDoc = added;
  m_Nodes.push_back(data);
  TTreeNode* node = AddDocumentNode(data, parent, ENodeLoading::kAddingOne);
  // The new node follows the tool or related document that was selected.
  const CNodeData* selectedData = NodeDataOf(selected);
  // Inserting before the next sibling puts the node right behind the selected one. If the selected
  // node is the last sibling, the new node stays where AddDocumentNode put it.
  if (node && selectedData && selectedData->m_nType == ENodeType::ntTool && selected->GetNextSibling())
    MoveNode(node, selected->GetNextSibling());
}

// The related documents of the project take a document added under Management; else the
// current phase (or the last one) does. The node's parent is returned.
TTreeNode* TProjectManager::PlaceRelatedDocument(CDocument* document, TTreeNode* selected) {
  // Selecting the Management node itself counts the same as selecting anything below it.
  if (selected && m_pManagementNode && (selected == m_pManagementNode || selected->HasAsParent(m_pManagementNode))) {
    m_pProject->GetProjectDocs()->Add(document);
    return m_pRelatedDocumentsNode;
  }
  TTreeNode* phaseNode = GetCurrentPhaseNode(EPhaseFallback::kNone);
  // The roadmap's last child serves as the last phase; it is null when the roadmap is empty, and
  // then no phase takes the document.
  if (!phaseNode && m_pRoadmapNode) phaseNode = m_pRoadmapNode->GetLastChild();
  if (CNodeData* phaseData = NodeDataOf(phaseNode); phaseData && phaseData->m_pPhase)
    phaseData->m_pPhase->GetDocs()->Add(document);
  return phaseNode;
}

// ---------------------------------------------------------------------------------------
// Delete

void TProjectManager::OnDeleteToolClick(TObject*) {
  if (tvProject->IsEditing()) {
    // The label editor, which has the focus, deletes its selected text.
    if (TEdit* editor = tvProject->EditControl()) editor->ClearSelection();
  } else {
    ForEachSelected(&TProjectManager::DeleteNode);
  }
  if (tvProject->CanFocus()) tvProject->SetFocus();
  tvProject->Repaint();
}

// Deletes one node with its children, its open view and the object it stands for. The answer is
// both input and output: it carries "to all" choices from one node to the next, so a caller
// working through a selection must pass the same variable each time.
void TProjectManager::DeleteNode(TTreeNode* node, int& answer) {
  CNodeData* data = NodeDataOf(node);
  if (!data || answer == daNoToAll || answer == daCancelled) {
    answer = daNoToAll;
    return;
  }
  // Yes to all skips the question except for the project's last phase, which ConfirmDelete refuses
  // with daNo. That replaces the stored Yes to all, so the next node is asked about again.
  if (answer != daYesToAll || IsLastPhase(data)) answer = ConfirmDelete(node);
  // Cancelling ends the whole run, not just this node.
  if (answer == daCancelled) answer = daNoToAll;
  if (answer != daYes && answer != daYesToAll) return;
  if (data->m_pView) {
    data->m_pView->Close();
    // A VCL form that frees itself on closing does so through a posted message. Handling the queue
    // here lets the view go before its document is deleted below.
    Application->ProcessMessages();
  }
  // Worked out while the node still has its siblings and parent. The result holds neither the node
  // nor its descendants, so the deletions below leave its pointers valid.
  const std::vector<TTreeNode*> selectAfter = NodesToSelectAfterDeleting(node);
  // Children go first, each through DeleteNode, so that their views, data and documents are dealt
  // with too; deleting the tree node alone would drop them from the tree only. The previous
  // sibling is fetched beforehand because the child no longer exists afterwards.
  for (TTreeNode* child = node->GetLastChild(); child;) {
    TTreeNode* previous = child->GetPrevSibling();
    int childAnswer = daYesToAll;
    DeleteNode(child, childAnswer);
    child = previous;
  }
  // The cut list and the context node hold plain node pointers, which must be dropped before the
  // node is freed.
  std::erase(m_pCutNodes, node);
  if (m_pContextNode == node) m_pContextNode = nullptr;
  node->Delete();
  if (!selectAfter.empty()) {
    tvProject->ClearSelection();
    for (TTreeNode* next : selectAfter) tvProject->Select(next, ssCtrl);
  }
  // Needs the node data, which is therefore deleted last.
  DeleteWhatNodeStandsFor(data);
  std::erase(m_Nodes, data);
  delete data;
}

bool TProjectManager::IsLastPhase(const CNodeData* data) const {
  return data->m_nType == ENodeType::ntPhase && data->m_pPhase && m_pProject &&
         m_pProject->GetPhases()->GetCount() == 1;
}

// For a single selection under the roadmap this picks the next sibling, else the previous one,
// else the parent: with A, B, C, deleting B selects C, and deleting C selects B. Otherwise it
// returns the other selected nodes, leaving out those below the deleted node because they vanish
// with it. An empty result leaves the selection to the tree.
std::vector<TTreeNode*> TProjectManager::NodesToSelectAfterDeleting(TTreeNode* node) const {
  std::vector<TTreeNode*> nodes;
  const bool alone = tvProject->SelectionCount() <= 1;
  if (alone && m_pRoadmapNode && node->HasAsParent(m_pRoadmapNode)) {
    TTreeNode* next = node->GetNextSibling();
    if (!next) next = node->GetPrevSibling();
    if (!next) next = node->Parent();
    nodes.push_back(next);
    return nodes;
  }
  for (int i = 0; i < tvProject->SelectionCount(); ++i)
    if (TTreeNode* selected = tvProject->Selections(i); selected != node && !selected->HasAsParent(node))
      nodes.push_back(selected);
  return nodes;
}

void TProjectManager::DeleteWhatNodeStandsFor(CNodeData* data) {
  switch (data->m_nType) {
    case ENodeType::ntPhase:
      if (data->m_pPhase && m_pProject) m_pProject->GetPhases()->Remove(data->m_pPhase);
      break;
    case ENodeType::ntTool:
      if (auto* projects = AvailableService<IProjectService>(servicehub::kProjectServiceGuid))
        projects->DeleteDocFromProject(data->m_pDoc);
      break;
    case ENodeType::ntCustomData:
    case ENodeType::ntCustomGrid: DeleteCategory(data->m_strName); break;
    default: break;
  }
}

// Finds the category by its type name; an unknown name or a project without a data document
// changes nothing.
void TProjectManager::DeleteCategory(const std::u16string& typeName) {
  CDataDocument* dataDoc = m_pProject ? m_pProject->GetDataDoc() : nullptr;
  CCustomCatalogItems* items = dataDoc ? dataDoc->GetCustomCatalogItems() : nullptr;
  if (!items) return;
  CCustomCatalogItem* item = items->Find([&](CCustomCatalogItem* i) { return i->GetItemFlag(1) == typeName; });
  // A failed Remove returns before the delete, so an item still in the collection is not freed.
  if (!item || !items->Remove(item)) return;
  // The collection shares its members: the category is freed here.
  delete item;
  dataDoc->UpdateCustomDataItems(nullptr);
}

// Returns daNo without a question when the Delete command is hidden or an open view refuses to
// close. Being daNo and not daNoToAll, a refusal concerns this node alone.
int TProjectManager::ConfirmDelete(TTreeNode* node) {
  CNodeData* data = NodeDataOf(node);
  if (!miDelete->Visible() || !data || !ViewsMayClose(node)) return daNo;
  if (IsLastPhase(data)) {
    ShowMessageBox(FormatMessageResource(IDS_LAST_PHASE, {node->Text()}), mtError, MsgDlgSet({mbOK}));
    if (tvProject->CanFocus()) tvProject->SetFocus();
    return daNo;
  }
  const unsigned question = IsCategory(data) ? IDS_REMOVE_WITH_DATA : IDS_REMOVE_FROM_PROJECT;
  const std::vector<TTreeNode*> ordered = SelectedInSiblingOrder();
  // The first selected node in sibling order counts as the last one asked about and gets plain Yes
  // and No, as "to all" would have nothing left to cover. A single selected node is therefore
  // offered two buttons, not four.
  const bool lastAsked = ordered.empty() || ordered.front() == node;
  const TMsgDlgButtons buttons = lastAsked ? MsgDlgSet({mbYes, mbNo}) : MsgDlgSet({mbYes, mbNo, mbNoToAll, mbYesToAll});
  int answer = ShowMessageBox(FormatMessageResource(question, {node->Text()}), mtConfirmation, buttons);
  // A phase that still has children needs a second Yes, whose answer replaces the first. Yes to
  // all does not come through here, so it covers filled phases without this question.
  if (answer == daYes && data->m_nType == ENodeType::ntPhase && node->HasChildren())
    answer = ShowMessageBox(FormatMessageResource(IDS_PHASE_NOT_EMPTY, {node->Text()}), mtConfirmation,
                            MsgDlgSet({mbYes, mbNo}));
  return answer;
}

// Whether the node's open view and those of its children may close.
bool TProjectManager::ViewsMayClose(TTreeNode* node) const {
  const CNodeData* data = NodeDataOf(node);
  // The first refusal ends the check, so the remaining views are not asked.
  if (data && data->m_pView && !data->m_pView->CanCloseView()) return false;
  for (TTreeNode* child = node->GetFirstChild(); child; child = child->GetNextSibling()) {
    const CNodeData* childData = NodeDataOf(child);
    if (childData && childData->m_pView && !childData->m_pView->CanCloseView()) return false;
  }
  return true;
}
