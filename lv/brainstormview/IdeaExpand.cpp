// Expanding and collapsing branches, the level commands of the Actions and Select menus,
// unassigning ideas from the tree, and the diagram expanded for a moment for pictures.

#include <algorithm>

#include "core/model/RuntimeManager.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/brainstormview/IdeaClipboard.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowShape.h"
#include "lv/viewbase/MessageBox.h"
#include "platform/vcl/Graphics.h"

using namespace vcl;

namespace {

// Null passes straight through, for a null item as well as for one whose Data is empty, so callers
// test a single result. The cast is unchecked: a chart item's Data must hold a CIdea or nothing.
CIdea* IdeaOf(const TFlowItem* item) { return item ? static_cast<CIdea*>(item->Data) : nullptr; }

// The end nodes of the connectors that leave the node, in its connector order.
std::vector<TFlowNode*> ChildNodes(TFlowNode* node) {
  // The result is a copy, so callers can hide, collapse or expand nodes while they walk it.
  std::vector<TFlowNode*> children;
  TNodeLinks& links = node->Links();
  for (int i = 0; i < links.GetCount(); ++i) {
    auto* link = static_cast<TFlowLink*>(links.GetItem(i));
    // Links() also holds the connector that comes in from the parent. The begin-node test drops
    // it; without it the recursive walks would climb back up the tree and not end.
    if (link->GetBeginNode() == node && link->GetEndNode()) children.push_back(link->GetEndNode());
  }
  return children;
}

// The connectors that leave the node, in its connector order.
std::vector<TFlowLink*> OutgoingLinks(TFlowNode* node) {
  std::vector<TFlowLink*> out;
  TNodeLinks& links = node->Links();
  for (int i = 0; i < links.GetCount(); ++i) {
    auto* link = static_cast<TFlowLink*>(links.GetItem(i));
    if (link->GetBeginNode() == node && link->GetEndNode()) out.push_back(link);
  }
  return out;
}

// The begin node of the connector that ends at the node; null for a root.
TFlowNode* ParentNode(TFlowNode* node) {
  TNodeLinks& links = node->Links();
  // The first incoming connector decides, so the answer relies on a node having one parent at
  // most.
  for (int i = 0; i < links.GetCount(); ++i)
    if (auto* link = static_cast<TFlowLink*>(links.GetItem(i)); link->GetEndNode() == node && link->GetBeginNode())
      return link->GetBeginNode();
  return nullptr;
}

// The node's sub-ideas show again as far as they showed before its collapse; the node's
// own visibility stays, so that putting the collapse back restores the diagram exactly.
void ExpandBranch(TBrainstormView& view, TFlowNode* node) {
  // Unlike ExpandNode, this neither lays out nor marks the document dirty, so a caller can open
  // many branches and then lay out once.
  node->Expand();
  for (TFlowNode* child : ChildNodes(node)) view.ShowSubtree(child, ENestedCollapses::kKeep);
}

// Hides the sub-ideas first and then marks the node collapsed; a node without children keeps its
// expanded state, since there is nothing to hide. Nested nodes keep their own expanded flags,
// which ExpandBranch reads to bring back the same picture.
void CollapseBranch(TBrainstormView& view, TFlowNode* node) {
  const std::vector<TFlowNode*> children = ChildNodes(node);
  for (TFlowNode* child : children) view.HideSubtree(child);
  if (!children.empty()) node->Collapse();
}

// The item-changed handler off for the scope, unless a caller had it off already.
class TQuietItemChanges {
 public:
  // Guards can nest because the state found on entry is remembered. RenderExpandedMetafile holds
  // one while PrepareExpandedBranches makes another: the inner one finds the handler off and
  // toggles neither here nor in its destructor. A plain toggle would switch the handler back on
  // midway.
  explicit TQuietItemChanges(TBrainstormView& view) : m_view(view), m_wasOn(view.ItemChangedEventsOn()) {
    if (m_wasOn) m_view.ToggleItemChangedEvents();
  }
  ~TQuietItemChanges() {
    if (m_wasOn) m_view.ToggleItemChangedEvents();
  }
  // A copy would toggle the handler a second time on its destruction.
  TQuietItemChanges(const TQuietItemChanges&) = delete;
  TQuietItemChanges& operator=(const TQuietItemChanges&) = delete;

 private:
  TBrainstormView& m_view;
  bool m_wasOn;
};

// Which ideas a level command takes: 0 affinities, 1 level 2, 2 deeper.
bool MatchesLevel(const CIdea& idea, int tag) {
  // Affinities are told by type, the other two by level number: an idea on level 3 or 4 answers to
  // tag 2. An unknown tag matches nothing, so the command does nothing.
  switch (tag) {
    case 0: return idea.GetType() == CIdea::itAffinity;
    case 1: return idea.GetLevel() == 2;
    case 2: return idea.GetLevel() > 2;
    default: return false;
  }
}

}  // namespace

// Changes visibility alone and leaves IsExpanded as it is on each node of the branch, so that
// ShowSubtree can later tell which of them had been collapsed.
void TBrainstormView::HideSubtree(TFlowNode* node) {
  node->SetVisible(false);
  for (TFlowNode* child : ChildNodes(node)) HideSubtree(child);
}

// Take A with child B, which is collapsed over C. With kKeep, B shows and the walk stops there, so
// C stays hidden. With kExpand, B is opened and C shows too.
void TBrainstormView::ShowSubtree(TFlowNode* node, ENestedCollapses nested) {
  node->SetVisible(true);
  const bool collapsed = !node->IsExpanded();
  if (collapsed && nested == ENestedCollapses::kKeep) return;
  if (collapsed) node->Expand();
  for (TFlowNode* child : ChildNodes(node)) ShowSubtree(child, nested);
}

// The whole user-level step: ends a running edit, opens the node, shows its branch, lays out and
// marks the document dirty. A null node, or one without an idea, changes nothing in the tree.
void TBrainstormView::ExpandNode(TFlowShape* node, ENestedCollapses nested) {
  if (!node) return;
  if (fcFlow->IsEditing()) fcFlow->EndEdit();
  if (!IdeaOf(node)) return;
  fcFlow->BeginUpdate();
  node->SetVisible(true);
  node->Expand();
  for (TFlowNode* child : ChildNodes(node)) ShowSubtree(child, nested);
  fcFlow->EndUpdate();
  // The layout runs after EndUpdate, once the visibility of the whole branch is settled.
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
  // A leaf is not marked collapsed, as it has no branch that could be opened again.
  if (!children.empty()) node->Collapse();
  fcFlow->EndUpdate();
  LayoutDiagram();
  CRuntimeManager::Instance().SetDirty(true);
}

void TBrainstormView::OnActionsExpandClick(int tag) {
  if (fcFlow->IsEditing()) fcFlow->EndEdit();
  // Targets are gathered before the first one is opened, because ExpandNode runs a layout and the
  // loop over the chart's nodes should not depend on what that does.
  std::vector<TFlowShape*> targets;
  TFlowItems& nodes = fcFlow->Nodes();
  for (int i = 0; i < nodes.GetCount(); ++i) {
    auto* node = dynamic_cast<TFlowShape*>(nodes.GetItem(i));
    const CIdea* idea = IdeaOf(node);
    if (!idea) continue;
    // Tag 2 starts from the central question and opens everything below it; the other tags start
    // from the affinities.
    if (tag == 2 && idea->GetType() == CIdea::itCentralQuestion) targets.push_back(node);
    if (tag != 2 && idea->GetType() == CIdea::itAffinity) targets.push_back(node);
  }
  for (TFlowShape* node : targets) {
    ExpandNode(node, tag == 2 ? ENestedCollapses::kExpand : ENestedCollapses::kKeep);
    if (tag != 1) continue;
    // Tag 1 goes one level further and opens the affinity's children as well. A child that is no
    // TFlowShape arrives as null, which ExpandNode ignores.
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
  // With tag 1, for instance, the level 2 ideas stay in view and what hangs below them is hidden.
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
    // Nodes inside collapsed branches are passed over, so the selection never holds ideas the user
    // cannot see.
    if (const CIdea* idea = IdeaOf(node); idea && node->GetVisible() && MatchesLevel(*idea, tag))
      fcFlow->Selection().Add(node);
  }
  fcFlow->EndUpdate();
}

// The diagram's Select menu counts its tags from 1.
void TBrainstormView::OnDiagramSelectClick(int tag) { OnActionsSelectClick(tag - 1); }

void TBrainstormView::UnassignIdeaNode(TFlowShape* node, int answer) {
  CIdea* idea = IdeaOf(node);
  // Yes takes the sub-ideas out of the tree along with the idea; any other answer keeps them
  // there. The idea is still used after its removal from the parent's list, so that Remove must
  // not destroy it.
  if (answer == mrYes) {
    RemoveIdeaNodes(idea, ESubIdeas::kRemove);
    if (CIdea* parent = idea->GetParent()) parent->GetSubIdeas()->Remove(idea);
    idea->UnassignSubIdeas(/*wholeSubtree=*/true);
  } else {
    // The sub-ideas are lifted while the node still exists, since LiftSubIdeas works from the node
    // that the next line removes.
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
  // Collected up front, because the loop below removes nodes and with them changes the chart's own
  // selection.
  const TIdeaSelection selection = CollectSelectedIdeas();
  const int answer = AskSubLevels(selection, IDS_BS_UNASSIGN_SUBLEVELS);
  if (answer == mrCancel) return;
  // Taken after the question, so that Cancel leaves no undo step, and once for all nodes, so that
  // one undo brings them all back.
  SaveUndoState(CSimpleUndoRedo::urtSnapshot);
  fcFlow->BeginUpdate();
  for (TFlowShape* node : selection.nodes)
    if (IdeaOf(node)->GetType() != CIdea::itCentralQuestion) UnassignIdeaNode(node, answer);
  RecordUnassignedIdeas();
  fcFlow->EndUpdate();
  LayoutDiagram();
  RefreshPanWindow();
}

// Makes a node visible by opening the path above it. For a hidden node the call climbs through the
// hidden ancestors until it meets a visible one, opens that, and opens the others on the way back.
// The collapse flag counts for the first node alone and has no effect if that node was visible
// already.
void TBrainstormView::RevealNode(TFlowNode* node, bool collapse) {
  auto* shape = dynamic_cast<TFlowShape*>(node);
  if (!shape || !IdeaOf(shape)) return;
  fcFlow->BeginUpdate();
  if (shape->GetVisible()) {
    ExpandNode(shape, ENestedCollapses::kKeep);
  } else {
    shape->SetVisible(true);
    // Ancestors are opened with collapse false, since a collapsed one would hide the node again.
    // At the root there is no parent and the climb ends.
    if (const CIdea* parent = IdeaOf(shape)->GetParent()) RevealNode(FindIdeaNode(parent), false);
    if (collapse)
      CollapseNode(shape);
    else
      ExpandNode(shape, ENestedCollapses::kKeep);
  }
  fcFlow->EndUpdate();
}

void TBrainstormView::SelectVisibleSubtree(TFlowNode* node) {
  if (!node) return;
  if (!fcFlow->Selection().Contains(node)) fcFlow->Selection().Add(node);
  for (TFlowLink* link : OutgoingLinks(node)) {
    TFlowNode* child = link->GetEndNode();
    // A hidden child ends the walk on that side, so its connector stays out of the selection too.
    if (!IdeaOf(child) || !child->GetVisible()) continue;
    if (!fcFlow->Selection().Contains(link)) fcFlow->Selection().Add(link);
    SelectVisibleSubtree(child);
  }
}

// ---------------------------------------------------------------------------------------
// The record of temporary changes

void CCacheNodeDataMap::Record(TFlowItem* item, const CCacheNodeData& data) {
  // The first record of an item wins and later ones are dropped. That keeps the original state: a
  // parent opened for its child is recorded as collapsed, and stays so if it is visited again as a
  // root when already open. Null is ignored.
  if (item && m_items.insert(item).second) m_entries.emplace_back(item, data);
}

void CCacheNodeDataMap::Forget(const TFlowItem* item) {
  // Markers come first because a connector can be noted there without having an entry, in which
  // case the next line returns.
  std::erase_if(m_markers, [item](const TMarkers& noted) { return noted.link == item; });
  if (!m_items.erase(item)) return;
  std::erase_if(m_entries, [item](const TEntry& entry) { return entry.first == item; });
}

void CCacheNodeDataMap::Clear() {
  m_entries.clear();
  m_items.clear();
  m_markers.clear();
}

// The node and its branch join the selection; a collapsed parent opens so that the node
// shows, and with kAll every collapsed node of the branch opens too.
void TBrainstormView::PrepareExpandedSubtree(TFlowNode* node, EPictureBranches branches) {
  TFlowItems& selection = fcFlow->Selection();
  // The state is recorded before ExpandBranch changes it; the other way round the parent would
  // count as expanded and stay open after the restore.
  if (TFlowNode* parent = ParentNode(node); parent && !parent->IsExpanded()) {
    m_nodeStates.Record(parent, {.wasCollapsed = true, .wasSelected = selection.Contains(parent)});
    ExpandBranch(*this, parent);
  }
  m_nodeStates.Record(node, {.wasCollapsed = !node->IsExpanded(), .wasSelected = selection.Contains(node)});
  if (!selection.Contains(node)) selection.Add(node);
  for (TFlowLink* link : OutgoingLinks(node)) {
    TFlowNode* child = link->GetEndNode();
    // Without kAll a hidden child is skipped, so a collapsed node stays closed in the picture.
    if (!IdeaOf(child) || (!child->GetVisible() && branches != EPictureBranches::kAll)) continue;
    if (!selection.Contains(link)) selection.Add(link);
    // Opened before the descent, so that the child finds its parent expanded and does not open it
    // again.
    if (!node->IsExpanded()) ExpandBranch(*this, node);
    PrepareExpandedSubtree(child, branches);
  }
}

// Below the node, minus markers go for the moment and the connectors with plus markers
// join the selection, so that the picture shows where branches stay collapsed.
void TBrainstormView::HideCollapseMarkers(TFlowNode* node) {
  for (TFlowLink* link : OutgoingLinks(node)) {
    if (link->BeginArrow().Type() == atMinusCircle) {
      link->BeginArrow().SetType(atNone);
      // The record lets RestoreNodeStates put the minus back.
      m_nodeStates.Record(link, {.minusMarkerHidden = true});
    } else if (link->BeginArrow().Type() == atPlusCircle && !fcFlow->Selection().Contains(link)) {
      fcFlow->Selection().Add(link);
    }
    HideCollapseMarkers(link->GetEndNode());
  }
}

void TBrainstormView::PrepareExpandedBranches(const std::vector<TFlowNode*>& roots, EPictureBranches branches) {
  // A running edit ends first: its end is a change of its own, with the handler back on.
  if (fcFlow->IsEditing()) fcFlow->EndEdit();
  const TQuietItemChanges quiet(*this);
  TFlowItems& links = fcFlow->Links();
  // Hidden connectors have their marker types noted before anything opens, because the layout
  // below may set others on those that come into view.
  for (int i = 0; i < links.GetCount(); ++i)
    if (auto* link = static_cast<TFlowLink*>(links.GetItem(i)); !link->GetVisible())
      m_nodeStates.NoteMarkers(link, link->BeginArrow().Type(), link->EndArrow().Type());
  fcFlow->BeginUpdate();
  for (TFlowNode* root : roots)
    if (root) PrepareExpandedSubtree(root, branches);
  fcFlow->EndUpdate();
  // One layout for every branch opened; the layout sets the markers that are hidden next.
  LayoutDiagram();
  for (TFlowNode* root : roots)
    if (root) HideCollapseMarkers(root);
}

void TBrainstormView::RestoreNodeStates() {
  const TQuietItemChanges quiet(*this);
  fcFlow->BeginUpdate();
  // Entries are replayed in the order they were recorded, so a parent opened for its child closes
  // before the nodes below it. CollapseBranch leaves a node's own visibility alone, so closing a
  // nested node cannot bring it back into view.
  for (const auto& [item, state] : m_nodeStates.Entries()) {
    auto* link = dynamic_cast<TFlowLink*>(item);
    if (link && state.minusMarkerHidden) link->BeginArrow().SetType(atMinusCircle);
    if (state.wasSelected && !fcFlow->Selection().Contains(item)) fcFlow->Selection().Add(item);
    auto* node = dynamic_cast<TFlowNode*>(item);
    if (node && state.wasCollapsed) CollapseBranch(*this, node);
    if (node && state.expandOnRestore) ExpandBranch(*this, node);
  }
  fcFlow->EndUpdate();
  LayoutDiagram();
  for (const CCacheNodeDataMap::TMarkers& noted : m_nodeStates.NotedMarkers()) {
    // This has to follow the layout, which sets markers itself. Connectors that are visible again
    // keep what the layout gave them; hidden ones get their noted types back.
    if (noted.link->GetVisible()) continue;
    noted.link->BeginArrow().SetType(static_cast<TFlowArrowType>(noted.beginArrow));
    noted.link->EndArrow().SetType(static_cast<TFlowArrowType>(noted.endArrow));
  }
  m_nodeStates.Clear();
}

void TBrainstormView::RenderExpandedMetafile(vcl::TMetafile* metafile, EPictureBranches branches, EPictureScope scope,
                                             EPictureTitle title) {
  if (!metafile || !m_doc) return;
  if (fcFlow->IsEditing()) fcFlow->EndEdit();
  CRuntimeManager& runtime = CRuntimeManager::Instance();
  // Opening, laying out and restoring are no edits of the user, so the dirty flag is put back at
  // the end to what it was here.
  const bool wasDirty = runtime.IsDirty();
  const TQuietItemChanges quiet(*this);
  TFlowItems& selection = fcFlow->Selection();
  // A copy of the selection, because the chart's own one is cleared and then rebuilt to say what
  // goes into the picture.
  std::vector<TFlowItem*> selected;
  for (int i = 0; i < selection.GetCount(); ++i) selected.push_back(selection.GetItem(i));
  std::vector<TFlowNode*> all, roots;
  if (scope == EPictureScope::kSelection) CollectSelectedIdeaNodes(all, roots, *fcFlow, *m_doc);
  TFlowShape* cqNode = FindIdeaNode(m_doc->GetCQ());
  // With kTree, or when no selected idea gives a root, the picture starts at the central question
  // and covers the whole tree.
  if (roots.empty() && cqNode) roots.push_back(cqNode);
  m_nodeStates.Clear();
  selection.Clear();
  PrepareExpandedBranches(roots, branches);
  // The title belongs to no branch, so the walk from the roots does not reach it and it is added
  // by hand.
  if (scope == EPictureScope::kTree && title == EPictureTitle::kWith && m_titleNode && !selection.Contains(m_titleNode))
    selection.Add(m_titleNode);
  fcFlow->CopyToMetafile(metafile, TFlowChart::TCopyScope::kSelection);
  RestoreNodeStates();
  fcFlow->BeginUpdate();
  // Drops the branches selected for the picture before the user's items go back in.
  selection.Clear();
  for (TFlowItem* item : selected) selection.Add(item);
  fcFlow->EndUpdate();
  runtime.SetDirty(wasDirty);
}
