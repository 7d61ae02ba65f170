// The idea commands: delete with the sub-level question, insert idea and affinity, the
// central question, select all, switch sides, the keys of the diagram and the bracket of
// an in-place edit, which makes a command and the text typed after it one undo step.

#include <algorithm>

#include "core/model/RuntimeManager.h"
#include "lv/LvStrings.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowRichEdit.h"
#include "lv/diagram/FlowShape.h"
#include "lv/viewbase/MessageBox.h"

using namespace vcl;

namespace {

CIdea* IdeaOf(const TFlowItem* item) { return item ? static_cast<CIdea*>(item->Data) : nullptr; }

// Virtual keys the diagram's key handler answers.
enum : WORD { kKeyEnter = 13, kKeyInsert = 45, kKeyDelete = 46, kKeyF2 = 113 };

}  // namespace

// What a delete or an unassign works on: the idea nodes deepest first, the title apart.
TBrainstormView::TIdeaSelection TBrainstormView::CollectSelectedIdeas() const {
  TIdeaSelection result;
  TFlowItems& selection = fcFlow->Selection();
  for (int i = 0; i < selection.GetCount(); ++i) {
    auto* node = dynamic_cast<TFlowShape*>(selection.GetItem(i));
    if (!node) continue;
    CIdea* idea = IdeaOf(node);
    if (node->Tag == kTitleTag || !idea) {
      result.title = node;
      continue;
    }
    result.nodes.push_back(node);
    CSharedIdeas* subIdeas = idea->GetSubIdeas();
    for (int j = 0; j < subIdeas->GetCount(); ++j) {
      TFlowShape* child = FindIdeaNode(subIdeas->GetAt(j));
      if (child && !selection.Contains(child)) result.unselectedSubLevels = true;
    }
  }
  // Equal levels keep no defined order.
  std::sort(result.nodes.begin(), result.nodes.end(),
            [](const TFlowShape* a, const TFlowShape* b) { return IdeaOf(a)->GetLevel() > IdeaOf(b)->GetLevel(); });
  return result;
}

// Yes, No or Cancel; Yes without asking when nothing below the selection would be left.
int TBrainstormView::AskSubLevels(const TIdeaSelection& selection, LvStringId question) const {
  if (m_deletingWithoutPrompt || !selection.unselectedSubLevels) return mrYes;
  return ShowMessageBox(LoadLvString(question), mtConfirmation, MsgDlgSet({mbYes, mbNo, mbCancel}));
}

// The sub-ideas move up under the parent, in front of the idea's place; false when the
// parent has no node, so the idea must stay.
bool TBrainstormView::LiftSubIdeas(TFlowShape* node) {
  CIdea* idea = IdeaOf(node);
  CIdea* parent = idea->GetParent();
  TFlowShape* parentNode = FindIdeaNode(parent);
  if (!parentNode) return false;
  std::vector<CIdea*> children;
  for (int i = 0; i < idea->GetSubIdeas()->GetCount(); ++i) children.push_back(idea->GetSubIdeas()->GetAt(i));
  // In the document as in the diagram, the lifted ideas take the idea's place, in order.
  for (CIdea* child : children) {
    parent->GetSubIdeas()->Add(child);
    parent->GetSubIdeas()->Move(child, idea, CSharedIdeas::EPlace::kBefore);
    ReattachIdeaNode(node, parentNode, EPlace::kBefore, node, child);
  }
  return true;
}

void TBrainstormView::DeleteIdeaNode(TFlowShape* node, int answer) {
  CIdea* idea = IdeaOf(node);
  if (answer == mrYes) {
    RemoveIdeaNodes(idea, ESubIdeas::kRemove);
    idea->DeleteSubIdeas(/*wholeSubtree=*/true);
  } else {
    if (!LiftSubIdeas(node)) return;
    RemoveIdeaNodes(idea, ESubIdeas::kKeep);
    idea->UnassignSubIdeas(/*wholeSubtree=*/false);
  }
  if (CIdea* parent = idea->GetParent()) parent->GetSubIdeas()->Remove(idea);
  m_doc->GetIdeas()->Remove(idea);
}

void TBrainstormView::DeleteTitleNode(TFlowShape* title) {
  fcFlow->Items().Remove(title, /*free=*/true);
  m_titleNode = nullptr;
  m_doc->SetTitle(u"");
  LayoutDiagram();
}

void TBrainstormView::OnEditDeleteClick() {
  if (fcFlow->IsEditing()) {
    SaveUndoState(CSimpleUndoRedo::urtSnapshot);
    fcFlow->Editor().SetSelText(u"");
    return;
  }
  ToggleItemChangedEvents();
  if (m_doc && fcFlow->Selection().GetCount() > 0) {
    const TIdeaSelection selection = CollectSelectedIdeas();
    const int answer = AskSubLevels(selection, IDS_BS_DELETE_SUBLEVELS);
    if (answer != mrCancel) {
      SaveUndoState(CSimpleUndoRedo::urtSnapshot);
      fcFlow->BeginUpdate();
      for (TFlowShape* node : selection.nodes) DeleteIdeaNode(node, answer);
      if (selection.title) DeleteTitleNode(selection.title);
      RecordUnassignedIdeas();
      fcFlow->EndUpdate();
      LayoutDiagram();
    }
    RefreshPanWindow();
  }
  m_deletingWithoutPrompt = false;
  ToggleItemChangedEvents();
}

// The new node's text is typed at once: the edit's end records the step and resumes.
void TBrainstormView::InsertAndEdit(TFlowShape* parent, CIdea* idea) {
  if (TFlowShape* node = AddIdeaNode(parent, idea, EPlace::kBefore, nullptr)) {
    // The new node is typed into where the layout puts it, not where it was made.
    LayoutDiagram();
    node->MakeVisible();
    node->EditText();
    // An edit that did not open never ends: recording resumes now.
    if (!fcFlow->IsEditing()) m_undo->Resume();
    RefreshPanWindow();
  }
}

void TBrainstormView::OnInsertIdeaClick() {
  if (fcFlow->IsEditing()) fcFlow->EndEdit();
  TFlowNode* selected = fcFlow->Selection().GetCount() == 1 ? fcFlow->GetSelectedNode() : nullptr;
  CIdea* parent = IdeaOf(selected);
  if (!parent || !m_doc) return;
  SaveUndoState(CSimpleUndoRedo::urtSnapshot);
  m_undo->Suspend();
  auto* idea = new CIdea(m_doc);
  idea->SetCaption(DefaultCaption(m_doc->GetType(), CIdea::itIdea).c_str());
  idea->SetType(CIdea::itIdea);
  idea->SetStyle(m_doc->GetDefaultStyle(CIdea::itIdea));
  parent->GetSubIdeas()->Add(idea);
  InsertAndEdit(static_cast<TFlowShape*>(selected), idea);
}

void TBrainstormView::OnInsertAffinityClick() {
  CIdea* cq = m_doc ? m_doc->GetCQ() : nullptr;
  if (!cq) return;
  if (fcFlow->IsEditing()) fcFlow->EndEdit();
  SaveUndoState(CSimpleUndoRedo::urtSnapshot);
  m_undo->Suspend();
  auto* idea = new CIdea(m_doc);
  idea->SetCaption(LoadLvString(IDS_BS_AFFINITY).c_str());
  idea->SetType(CIdea::itAffinity);
  idea->SetStyle(m_doc->GetDefaultStyle(CIdea::itAffinity));
  cq->GetSubIdeas()->Add(idea);
  InsertAndEdit(FindIdeaNode(cq), idea);
}

void TBrainstormView::EnsureNamedStyle(CStyle*& style) {
  if (style) return;
  style = new CStyle();
  style->AssignName();
  AdoptStyle(style);
}

void TBrainstormView::OnInsertCentralQuestionClick() {
  if (!m_doc || m_doc->GetCQ()) return;
  SaveUndoState(CSimpleUndoRedo::urtSnapshot);
  auto* idea = new CIdea(m_doc);
  idea->SetType(CIdea::itCentralQuestion);
  CStyle* style = nullptr;
  if (BrainstormHelpContext(m_doc->GetType()) != 0) {
    const std::u16string caption = DefaultCaption(m_doc->GetType(), CIdea::itCentralQuestion);
    style = FindStyleByName(caption);
    idea->SetCaption(caption.c_str());
  }
  EnsureNamedStyle(style);
  idea->SetStyle(style);
  fcFlow->BeginUpdate();
  AddIdeaNode(nullptr, idea, EPlace::kBefore, nullptr);
  fcFlow->EndUpdate();
  LayoutDiagram();
}

void TBrainstormView::OnEditSelectAllClick() {
  if (fcFlow->IsEditing()) {
    fcFlow->Editor().SelectAll();
    return;
  }
  fcFlow->BeginUpdate();
  fcFlow->Selection().Clear();
  TFlowItems& nodes = fcFlow->Nodes();
  for (int i = 0; i < nodes.GetCount(); ++i) fcFlow->Selection().Add(nodes.GetItem(i));
  fcFlow->EndUpdate();
}

void TBrainstormView::OnDiagramSwitchSidesClick() {
  ToggleItemChangedEvents();
  fcFlow->BeginUpdate();
  TFlowItems& selection = fcFlow->Selection();
  if (selection.GetCount() > 0) SaveUndoState(CSimpleUndoRedo::urtSnapshot);
  for (int i = 0; i < selection.GetCount(); ++i) {
    TFlowItem* item = selection.GetItem(i);
    if (item->LayoutGroupingHint == lgHead)
      item->LayoutGroupingHint = lgTail;
    else if (item->LayoutGroupingHint == lgTail)
      item->LayoutGroupingHint = lgHead;
  }
  fcFlow->EndUpdate();
  ToggleItemChangedEvents();
  LayoutDiagram();
  RefreshPanWindow();
  CRuntimeManager::Instance().SetDirty(true);
}

void TBrainstormView::OnDiagramEditing(TFlowItem*, bool& allow) {
  if (!IsEditable()) {
    allow = false;
    return;
  }
  ToggleItemChangedEvents();
}

void TBrainstormView::OnDiagramEdited(TFlowItem* item, std::u16string& text) {
  m_binding->SnapshotAtEditEnd();
  CommitNodeText(item, text);
  ToggleItemChangedEvents();
  LayoutDiagram();
  m_undo->Resume();
  RefreshPanWindow();
}

void TBrainstormView::OnDiagramEditTextClick() {
  if (fcFlow->IsEditing())
    fcFlow->EndEdit();
  else if (fcFlow->Selection().GetCount() == 1 && fcFlow->GetSelectedNode())
    fcFlow->GetSelectedNode()->EditText();
}

bool TBrainstormView::OnDiagramKeyDown(WORD key) {
  switch (key) {
    case kKeyEnter: return true;
    case kKeyInsert:
      if (IdeaOf(fcFlow->GetSelectedNode()) && fcFlow->Selection().GetCount() == 1)
        OnInsertIdeaClick();
      else
        OnInsertAffinityClick();
      return true;
    case kKeyDelete:
      if (CanDeleteSelection()) OnEditDeleteClick();
      return true;
    case kKeyF2: OnDiagramEditTextClick(); return true;
    default: return false;
  }
}

// The central question is never deleted.
bool TBrainstormView::CanDeleteSelection() const {
  TFlowItems& selection = fcFlow->Selection();
  if (selection.GetCount() == 0) return false;
  for (int i = 0; i < selection.GetCount(); ++i) {
    const CIdea* idea = IdeaOf(selection.GetItem(i));
    if (idea && idea->GetType() == CIdea::itCentralQuestion) return false;
  }
  return true;
}
