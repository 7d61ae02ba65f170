// Expanding and collapsing branches, the level commands of the Actions and Select menus,
// and unassigning ideas from the tree.

#include <algorithm>

#include "core/model/RuntimeManager.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowShape.h"
#include "lv/mainwindow/MessageBox.h"

using namespace vcl;

namespace {

CIdea* IdeaOf(const TFlowItem* item) { return item ? static_cast<CIdea*>(item->Data) : nullptr; }

// The end nodes of the connectors that leave the node, in its connector order.
std::vector<TFlowNode*> ChildNodes(TFlowNode* node) {
  std::vector<TFlowNode*> children;
  TFlowItems& links = node->Links();
  for (int i = 0; i < links.GetCount(); ++i) {
    auto* link = static_cast<TFlowLink*>(links.GetItem(i));
    if (link->GetBeginNode() == node && link->GetEndNode()) children.push_back(link->GetEndNode());
  }
  return children;
}

// Which ideas a level command takes: 0 affinities, 1 level 2, 2 deeper.
bool MatchesLevel(const CIdea& idea, int tag) {
  switch (tag) {
    case 0: return idea.GetType() == CIdea::itAffinity;
    case 1: return idea.GetLevel() == 2;
    case 2: return idea.GetLevel() > 2;
    default: return false;
  }
}

}  // namespace

void TBrainstormView::HideSubtree(TFlowNode* node) {
  node->SetVisible(false);
  for (TFlowNode* child : ChildNodes(node)) HideSubtree(child);
}

void TBrainstormView::ShowSubtree(TFlowNode* node, ENestedCollapses nested) {
  node->SetVisible(true);
  const bool collapsed = !node->IsExpanded();
  if (collapsed && nested == ENestedCollapses::kKeep) return;
  if (collapsed) node->Expand();
  for (TFlowNode* child : ChildNodes(node)) ShowSubtree(child, nested);
}

void TBrainstormView::ExpandNode(TFlowShape* node, ENestedCollapses nested) {
  if (!node) return;
  if (fcFlow->IsEditing()) fcFlow->EndEdit();
  if (!IdeaOf(node)) return;
  fcFlow->BeginUpdate();
  node->SetVisible(true);
  node->Expand();
  for (TFlowNode* child : ChildNodes(node)) ShowSubtree(child, nested);
  fcFlow->EndUpdate();
  LayoutDiagram();
  CRuntimeManager::Instance().SetDirty(true);
}

void TBrainstormView::CollapseNode(TFlowShape* node) {
  if (!node) return;
  if (fcFlow->IsEditing()) fcFlow->EndEdit();
  if (!IdeaOf(node)) return;
  const std::vector<TFlowNode*> children = ChildNodes(node);
  fcFlow->BeginUpdate();
  for (TFlowNode* child : children) HideSubtree(child);
  if (!children.empty()) node->Collapse();
  fcFlow->EndUpdate();
  LayoutDiagram();
  CRuntimeManager::Instance().SetDirty(true);
}

void TBrainstormView::OnActionsExpandClick(int tag) {
  if (fcFlow->IsEditing()) fcFlow->EndEdit();
  std::vector<TFlowShape*> targets;
  TFlowItems& nodes = fcFlow->Nodes();
  for (int i = 0; i < nodes.GetCount(); ++i) {
    auto* node = dynamic_cast<TFlowShape*>(nodes.GetItem(i));
    const CIdea* idea = IdeaOf(node);
    if (!idea) continue;
    if (tag == 2 && idea->GetType() == CIdea::itCentralQuestion) targets.push_back(node);
    if (tag != 2 && idea->GetType() == CIdea::itAffinity) targets.push_back(node);
  }
  for (TFlowShape* node : targets) {
    ExpandNode(node, tag == 2 ? ENestedCollapses::kExpand : ENestedCollapses::kKeep);
    if (tag != 1) continue;
    for (TFlowNode* child : ChildNodes(node)) ExpandNode(dynamic_cast<TFlowShape*>(child), ENestedCollapses::kKeep);
  }
  LayoutDiagram();
  RefreshPanWindow();
}

void TBrainstormView::OnActionsCollapseClick(int tag) {
  if (fcFlow->IsEditing()) fcFlow->EndEdit();
  std::vector<TFlowShape*> targets;
  TFlowItems& nodes = fcFlow->Nodes();
  for (int i = 0; i < nodes.GetCount(); ++i) {
    auto* node = dynamic_cast<TFlowShape*>(nodes.GetItem(i));
    if (const CIdea* idea = IdeaOf(node); idea && MatchesLevel(*idea, tag)) targets.push_back(node);
  }
  for (TFlowShape* node : targets) CollapseNode(node);
  RefreshPanWindow();
}

void TBrainstormView::OnActionsSelectClick(int tag) {
  if (fcFlow->IsEditing()) fcFlow->EndEdit();
  fcFlow->BeginUpdate();
  fcFlow->Selection().Clear();
  TFlowItems& nodes = fcFlow->Nodes();
  for (int i = 0; i < nodes.GetCount(); ++i) {
    TFlowItem* node = nodes.GetItem(i);
    if (const CIdea* idea = IdeaOf(node); idea && node->GetVisible() && MatchesLevel(*idea, tag))
      fcFlow->Selection().Add(node);
  }
  fcFlow->EndUpdate();
}

// The diagram's Select menu counts its tags from 1.
void TBrainstormView::OnDiagramSelectClick(int tag) { OnActionsSelectClick(tag - 1); }

void TBrainstormView::UnassignIdeaNode(TFlowShape* node, int answer) {
  CIdea* idea = IdeaOf(node);
  if (answer == mrYes) {
    RemoveIdeaNodes(idea, ESubIdeas::kRemove);
    if (CIdea* parent = idea->GetParent()) parent->GetSubIdeas()->Remove(idea);
    idea->UnassignSubIdeas(/*wholeSubtree=*/true);
  } else {
    LiftSubIdeas(node);
    RemoveIdeaNodes(idea, ESubIdeas::kKeep);
    idea->UnassignSubIdeas(/*wholeSubtree=*/false);
    if (CIdea* parent = idea->GetParent()) parent->GetSubIdeas()->Remove(idea);
  }
  // An unassigned idea without text is nothing the list could show.
  if (*idea->GetCaption() == u'\0') m_doc->GetIdeas()->Remove(idea);
}

void TBrainstormView::OnDiagramUnassignClick() {
  if (!m_doc || fcFlow->Selection().GetCount() == 0) return;
  const TIdeaSelection selection = CollectSelectedIdeas();
  const int answer = AskSubLevels(selection, IDS_BS_UNASSIGN_SUBLEVELS);
  if (answer == mrCancel) return;
  SaveUndoState(CSimpleUndoRedo::urtSnapshot);
  fcFlow->BeginUpdate();
  for (TFlowShape* node : selection.nodes)
    if (IdeaOf(node)->GetType() != CIdea::itCentralQuestion) UnassignIdeaNode(node, answer);
  RecordUnassignedIdeas();
  fcFlow->EndUpdate();
  LayoutDiagram();
  RefreshPanWindow();
}
