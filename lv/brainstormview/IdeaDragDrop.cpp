// Drag and drop of ideas over the diagram: where a drop lands (the hovered node, its side,
// the target that takes the ideas), which drops are refused, and the drop itself, which
// moves the dragged ideas and their nodes to their new place. All points are page twips.

#include <cmath>
#include <limits>

#include "core/model/SimpleUndoRedo.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/diagram/FishBoneLayout.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowShape.h"
#include "lv/diagram/TreeLayout.h"
#include "platform/vcl/Timers.h"

using namespace vcl;

namespace {

// A null item and an item without an idea both give null, so callers need only one test. The cast
// is unchecked: Data must hold a CIdea or nothing.
CIdea* IdeaOf(const TFlowItem* item) { return item ? static_cast<CIdea*>(item->Data) : nullptr; }

// The auto-scroll of a drag near an edge: how near (client pixels), how far each tick
// scrolls (twips) and how often it ticks.
constexpr int kAutoScrollEdge = 20, kAutoScrollStep = 144;
// At 125 ms there are at most eight ticks a second, so a held drag scrolls up to 8 * 144 = 1152
// twips a second.
constexpr unsigned kAutoScrollMs = 125;

// The signed scroll step for one axis. With an extent of 400, positions up to 20 give -144,
// positions from 380 give 144 and those between give 0. The low edge is tested first, so it wins
// where a very small window makes both edges near.
int EdgeStep(int at, int extent) {
  if (at <= kAutoScrollEdge) return -kAutoScrollStep;
  if (extent - at <= kAutoScrollEdge) return kAutoScrollStep;
  return 0;
}

bool IsCentralQuestion(const CIdea* idea) { return idea && idea->GetType() == CIdea::itCentralQuestion; }

int CentreX(const TFlowNode& node) { return node.GetLeft() + node.GetWidth() / 2; }
int CentreY(const TFlowNode& node) { return node.GetTop() + node.GetHeight() / 2; }

// The idea joins the parent's sub-ideas right before or after the sibling; the collection
// only appends, so the siblings behind the place leave and come back in their order.
void InsertSubIdea(CIdea* parent, CIdea* idea, const CIdea* sibling, EPlace place) {
  CSharedIdeas& subIdeas = *parent->GetSubIdeas();
  // With siblings A B C D, placing X before C collects C and D, giving A B X C D; placing it after
  // C collects only D. A sibling that is not found leaves this empty, and the idea simply goes
  // last.
  std::vector<CIdea*> behind;
  bool reached = false;
  for (int i = 0; i < subIdeas.GetCount(); ++i) {
    CIdea* member = subIdeas.GetAt(i);
    // The order of these three tests decides the sibling's own fate: kBefore sets the flag ahead
    // of the push, so the sibling is moved too, while kAfter sets it behind the push, so the
    // sibling stays.
    if (member == sibling && place == EPlace::kBefore) reached = true;
    if (reached && member != idea) behind.push_back(member);
    if (member == sibling && place == EPlace::kAfter) reached = true;
  }
  // Removal waits until the scan is over, since taking members out during it would shift the
  // indexes still to be read.
  for (CIdea* member : behind) subIdeas.Remove(member);
  subIdeas.Add(idea);
  for (CIdea* member : behind) subIdeas.Add(member);
}

}  // namespace

// A drag of selected ideas starts once the pointer has moved this far from the press
// (twips, in x or in y).
constexpr int kDragDistance = 76;

void TBrainstormView::OnMouseDownDiagram(TShiftState shift, TPoint point) {
  if (shift & ssDouble) return;
  fcFlow->ClientToPage(point);
  if (OnConnectorMarkerMouseDown(point)) return;
  TFlowNode* node = NodeAt(point);
  if (!node) return;
  const int handle = node->HandleTest(point);
  // A press on the title or on a sizing handle never arms an idea drag. The undo state is stored
  // now, before any change that follows the press.
  if (node->Tag == kTitleTag || (handle >= hfTopLeft && handle <= hfLeft)) {
    SaveUndoState(CSimpleUndoRedo::urtSnapshot);
    return;
  }
  const auto* idea = static_cast<const CIdea*>(node->Data);
  if (!idea || !IsEditable() || !fcFlow->Selection().Contains(node)) return;
  if (idea->GetType() == CIdea::itCentralQuestion) return;
  // This only arms the drag; OnMouseMoveDiagram starts it once the pointer has gone far enough, so
  // a plain click moves nothing.
  m_dragPending = true;
  m_mouseDownPoint = point;
}

void TBrainstormView::OnMouseMoveDiagram(TPoint point) {
  if (!m_dragPending) return;
  fcFlow->ClientToPage(point);
  // Both points are in page twips. Either axis is enough: a move of (76, 0) starts the drag, one
  // of (75, 75) does not yet.
  if (std::abs(point.X - m_mouseDownPoint.X) < kDragDistance && std::abs(point.Y - m_mouseDownPoint.Y) < kDragDistance)
    return;
  // Disarmed before BeginDrag, so that further mouse moves cannot start a second drag from the
  // same press.
  m_dragPending = false;
  fcFlow->BeginDrag(/*Immediate=*/true, -1);
}

void TBrainstormView::OnMouseUpDiagram(TPoint point) {
  m_dragPending = false;
  fcFlow->ClientToPage(point);
  PaintFormatOnto(NodeAt(point));
}

TFlowNode* TBrainstormView::NodeAt(TPoint point) const {
  // The cast turns a hit on an item that is no node into null, which callers treat as empty space.
  return dynamic_cast<TFlowNode*>(fcFlow->Items().GetItemAtPoint(point, 3));
}

// Gives a drop in empty space the node it refers to. Distance is measured to the node's nearest
// connection site, not to its centre, and null comes back when no visible idea node qualifies.
TFlowNode* TBrainstormView::FindNearestNode(TPoint point) const {
  const bool fishbone = m_options.layoutType == blFishbone;
  TFlowShape* cqNode = m_doc ? FindIdeaNode(m_doc->GetCQ()) : nullptr;
  const int spine = fishbone && cqNode ? cqNode->GetTop() + cqNode->GetHeight() / 2 : 0;
  int affinities = 0;
  TFlowItems& nodes = fcFlow->Nodes();
  for (int i = 0; i < nodes.GetCount(); ++i) {
    const CIdea* idea = IdeaOf(nodes.GetItem(i));
    if (idea && idea->GetType() == CIdea::itAffinity && nodes.GetItem(i)->GetVisible()) ++affinities;
  }
  TFlowNode* best = nullptr;
  int bestDistance = std::numeric_limits<int>::max();
  for (int i = 0; i < nodes.GetCount(); ++i) {
    auto* node = static_cast<TFlowNode*>(nodes.GetItem(i));
    const CIdea* idea = IdeaOf(node);
    if (!idea || !node->GetVisible()) continue;
    if (IsCentralQuestion(idea)) {
      // With two or more visible affinities the central question is no candidate, so a drop in
      // empty space lands beside an idea instead of on the centre.
      if (affinities >= 2) continue;
    } else if (fishbone && (point.Y <= spine) != (node->GetTop() <= spine)) {
      // In a fishbone, only nodes on the pointer's side of the spine count. With the spine at 5000
      // and the pointer at 4800, a node whose top is 5200 is passed over however near it is.
      continue;
    }
    const TPoint site = node->GetNearestSite(point);
    // Computed in double, so the squares of large page distances cannot overflow an int; offsets
    // of 300 and 400 give 500.
    const int distance = static_cast<int>(std::hypot(double(site.X - point.X), double(site.Y - point.Y)));
    // On ties the later node wins.
    if (distance <= bestDistance) best = node, bestDistance = distance;
  }
  return best;
}

// Tells on which side of the node the point lies, as 0 or 1; GetDropPosition hands the number on
// unchanged and MoveIdea turns it into a place before or after the node. The axis compared depends
// on how the parent's connector enters the node.
int TBrainstormView::GetSidePosition(TFlowNode* node, TPoint point) const {
  TFlowShape* parentNode = FindIdeaNode(IdeaOf(node) ? IdeaOf(node)->GetParent() : nullptr);
  const bool fishbone = m_options.layoutType == blFishbone;
  const bool leftOfParent = parentNode && CentreX(*node) < CentreX(*parentNode);
  const bool pointerLeft = point.X < CentreX(*node);
  const bool pointerAbove = point.Y < CentreY(*node);
  bool sideEntry = false, upward = false;
  TNodeLinks& links = node->Links();
  for (int i = 0; i < links.GetCount() && parentNode; ++i) {
    auto* link = static_cast<TFlowLink*>(links.GetItem(i));
    // Only the connector from the parent to this node matters; those leading on to its own
    // sub-ideas say nothing about how its siblings are stacked.
    if (link->GetBeginNode() != parentNode || link->GetEndNode() != node) continue;
    if (link->EndSite() != hfRight && link->EndSite() != hfLeft) continue;
    sideEntry = true;
    if (fishbone && link->EndPoint().Y <= link->BeginPoint().Y) upward = true;
  }
  // Siblings entered from the side are stacked vertically. On an upward fishbone branch a pointer
  // above the centre gives 1 and one below gives 0; on other branches it is the reverse.
  if (sideEntry) return upward == pointerAbove ? 1 : 0;
  if (leftOfParent && fishbone) return pointerLeft ? 1 : 0;
  // Otherwise the siblings run from left to right: left of the centre gives 0, right gives 1. A
  // node without a parent node gives 1 on both sides.
  return pointerLeft && parentNode ? 0 : 1;
}

int TBrainstormView::GetDropPosition(TFlowNode* node, TPoint point) const {
  const CIdea* idea = IdeaOf(node);
  // A point on a node means "into that node", and the central question takes ideas only as
  // children because it has no siblings to be placed among.
  if (!idea || NodeAt(point) || IsCentralQuestion(idea)) return kDropAsChild;
  TFlowNode* nearest = FindNearestNode(point);
  return nearest ? GetSidePosition(nearest, point) : kDropAsChild;
}

TFlowNode* TBrainstormView::GetDropTarget(TFlowNode* node, TPoint point) const {
  const CIdea* idea = IdeaOf(node);
  if (!idea) return nullptr;
  if (TFlowNode* on = NodeAt(point)) return on;
  if (IsCentralQuestion(idea)) return node;
  // Beside a node, the ideas become its siblings, so the node that takes them is its parent's.
  return FindIdeaNode(idea->GetParent());
}

// A drop refused while dragging: onto the dragged nodes, into their own branches, onto
// their parent as a child, or onto the title.
bool TBrainstormView::RefusesDrop(TFlowNode* hovered, TPoint point) const {
  if (!hovered || hovered->Tag == kTitleTag) return true;
  TFlowItems& selection = fcFlow->Selection();
  if (selection.Contains(hovered)) return true;
  const CIdea* target = IdeaOf(hovered);
  const bool asChild = GetDropPosition(hovered, point) == kDropAsChild;
  for (int i = 0; i < selection.GetCount(); ++i) {
    const CIdea* dragged = IdeaOf(selection.GetItem(i));
    if (!dragged || !target) continue;
    // Moving an idea below itself would cut its branch off from the tree and close it into a loop.
    if (target->HasAsParent(dragged)) return true;
    // Only a drop as a child is refused here; a drop beside a sibling under the same parent
    // remains possible and reorders the ideas.
    if (asChild && dragged->GetParent() == target) return true;
  }
  return false;
}

// The ideas of the selected nodes that have no selected ancestor, in tree order.
std::vector<CIdea*> TBrainstormView::DraggedIdeas() {
  // A drag from the list brings its own ideas and ignores the diagram's selection. The call also
  // marks that drop as done, so it belongs in a real drop, not in a hover test.
  if (m_listDragActive) {
    m_listDropDone = true;
    return m_listDragIdeas;
  }
  std::vector<CIdea*> ideas;
  std::vector<CIdea*> pending;
  if (CIdea* cq = m_doc ? m_doc->GetCQ() : nullptr) pending.push_back(cq);
  while (!pending.empty()) {
    CIdea* idea = pending.back();
    pending.pop_back();
    TFlowShape* node = FindIdeaNode(idea);
    if (node && fcFlow->Selection().Contains(node)) {
      ideas.push_back(idea);
      // The branch is not searched further: selected sub-ideas travel with their ancestor and must
      // not be moved a second time.
      continue;
    }
    CSharedIdeas* subIdeas = idea->GetSubIdeas();
    // Pushed last to first, because the stack hands back the latest entry: children A B C are
    // visited as A, B, C.
    for (int i = subIdeas->GetCount() - 1; i >= 0; --i) pending.push_back(subIdeas->GetAt(i));
  }
  return ideas;
}

// Changes the document's tree first, then the diagram's nodes. Null means that no node was placed.
// The hovered node must carry an idea, which DropAt checks before each call.
TFlowShape* TBrainstormView::MoveIdea(CIdea* idea, TFlowNode* hovered, int position) {
  CIdea* target = IdeaOf(hovered);
  TFlowShape* source = FindIdeaNode(idea);
  TFlowShape* oldParentNode = FindIdeaNode(idea->GetParent());
  auto* hoveredShape = static_cast<TFlowShape*>(hovered);
  if (position == kDropAsChild) {
    // An idea without a node is not in the diagram yet, so it gets a new node and there is no old
    // place to leave.
    if (!source) {
      target->GetSubIdeas()->Add(idea);
      TFlowShape* node = AddIdeaNode(hoveredShape, idea, EPlace::kBefore, nullptr);
      if (node) node->LayoutGroupingHint = lgUnspecified;
      return node;
    }
    if (!oldParentNode) return nullptr;
    idea->GetParent()->GetSubIdeas()->Remove(idea);
    target->GetSubIdeas()->Add(idea);
    TFlowShape* node = ReattachIdeaNode(oldParentNode, hoveredShape, EPlace::kBefore, nullptr, idea);
    // Dropped on its present parent, the idea changes sides instead: lgTail becomes lgHead and the
    // reverse. Under a new parent the old side means nothing, so the hint is cleared.
    if (node && oldParentNode == hovered)
      node->LayoutGroupingHint = node->LayoutGroupingHint == lgTail   ? lgHead
                                 : node->LayoutGroupingHint == lgHead ? lgTail
                                                                      : lgUnspecified;
    else if (node)
      node->LayoutGroupingHint = lgUnspecified;
    return node;
  }
  const EPlace place = position == kDropAfter ? EPlace::kAfter : EPlace::kBefore;
  CIdea* newParent = target->GetParent();
  TFlowShape* newParentNode = FindIdeaNode(newParent);
  // Checked before anything is removed, so a move that cannot be completed leaves both tree and
  // diagram as they were.
  if (!newParent || !newParentNode || (source && !oldParentNode)) return nullptr;
  // The idea leaves its old list before InsertSubIdea reads the new one, which may be the same:
  // moving A behind C in A B C goes through B C to B C A.
  if (source) idea->GetParent()->GetSubIdeas()->Remove(idea);
  InsertSubIdea(newParent, idea, target, place);
  TFlowShape* node = source ? ReattachIdeaNode(oldParentNode, newParentNode, place, hovered, idea)
                            : AddIdeaNode(newParentNode, idea, place, hovered);
  // Sharing the neighbour's hint keeps the idea in the same layout group as the node it was
  // dropped beside.
  if (node) node->LayoutGroupingHint = hovered->LayoutGroupingHint;
  return node;
}

void TBrainstormView::DropAt(TPoint point, const std::vector<CIdea*>& ideas) {
  TFlowNode* hovered = NodeAt(point);
  if (!hovered) hovered = FindNearestNode(point);
  if (!hovered || !m_doc) return;
  // One snapshot ahead of the loop makes the whole drop a single undo step, however many ideas it
  // moves.
  SaveUndoState(CSimpleUndoRedo::urtSnapshot);
  const int position = GetDropPosition(hovered, point);
  for (CIdea* idea : ideas) {
    const CIdea* target = IdeaOf(hovered);
    // The rest of the drop is given up; what moved before stays moved and is stored below.
    if (hovered == FindIdeaNode(idea) || !target || target->HasAsParent(idea)) break;
    ToggleItemChangedEvents();
    fcFlow->BeginUpdate();
    TFlowShape* node = MoveIdea(idea, hovered, position);
    fcFlow->EndUpdate();
    ToggleItemChangedEvents();
    // Tested only after EndUpdate and the second toggle, so an idea that could not be placed still
    // leaves both pairs balanced.
    if (!node) continue;
    node->MakeVisible();
    fcFlow->BeginUpdate();
    ApplyIdeaWidth(node, ESubIdeas::kRemove);
    fcFlow->EndUpdate();
  }
  LayoutDiagram();
  fcFlow->Invalidate();
  RefreshPanWindow();
}

void TBrainstormView::OnDiagramDragDrop(TPoint point) {
  // Comes before the editable test so that the highlight and the layouts' drop marks go away even
  // when the drop is refused.
  ClearDropTarget();
  if (!IsEditable()) return;
  DropAt(point, DraggedIdeas());
}

void TBrainstormView::ClearDropTarget() {
  if (m_dropHighlight) m_dropHighlight->SetHighlight(false);
  m_dropHighlight = nullptr;
  // Both layouts are reset whichever is in use, so neither keeps pointing at a node after the
  // drag.
  fcFishBoneLayout->DropTarget = fcFishBoneLayout->DropReferenceNode = nullptr;
  fcFishBoneLayout->DropPosition = kDropAsChild;
  fcTreeLayout->DropTargetNode = fcTreeLayout->DropReferenceNode = nullptr;
  fcTreeLayout->DropPosition = kDropAsChild;
}

bool TBrainstormView::OnDiagramDragOver(TPoint point) {
  TFlowNode* hovered = NodeAt(point);
  if (!hovered) hovered = FindNearestNode(point);
  // RefusesDrop also answers true for a null node, so the code below can rely on having one.
  if (!IsEditable() || RefusesDrop(hovered, point)) {
    ClearDropTarget();
    fcFlow->Invalidate();
    return false;
  }
  TFlowNode* target = GetDropTarget(hovered, point);
  if (!target) return true;
  ClearDropTarget();
  m_dropHighlight = target;
  target->SetHighlight(true);
  const int position = GetDropPosition(hovered, point);
  // The target takes the ideas, the reference is the node they are placed against. Hovering beside
  // B, a child of A, gives target A and reference B.
  fcFishBoneLayout->DropTarget = target, fcFishBoneLayout->DropReferenceNode = hovered;
  fcFishBoneLayout->DropPosition = position;
  fcTreeLayout->DropTargetNode = target, fcTreeLayout->DropReferenceNode = hovered;
  fcTreeLayout->DropPosition = position;
  fcFlow->Invalidate();
  return true;
}

void TBrainstormView::WireDragEvents() {
  m_autoScrollTimer = New<TTimer>(this);
  m_autoScrollTimer->SetEnabled(false);
  m_autoScrollTimer->SetInterval(kAutoScrollMs);
  m_autoScrollTimer->OnTimer = [this](TObject*) { AutoScrollStep(); };
  fcFlow->OnDragOver = [this](TObject* sender, TObject* source, int x, int y, TDragState, bool& accept) {
    accept = OnDiagramDragOver(sender, source, TPoint(x, y));
  };
  fcFlow->OnDragDrop = [this](TObject* sender, TObject* source, int x, int y) {
    OnDiagramDragDrop(sender, source, TPoint(x, y));
  };
  fcFlow->OnEndDrag = [this](TObject*, TObject*, int, int) { OnDiagramEndDrag(); };
}

bool TBrainstormView::OnDiagramDragOver(TObject* sender, TObject* source, TPoint client) {
  // Accepts only drags that the diagram itself began; any other source also loses the drop marks.
  if (sender != fcFlow || source != fcFlow || !IsEditable()) {
    ClearDropTarget();
    fcFlow->Invalidate();
    return false;
  }
  m_scrollStep = {EdgeStep(client.X, fcFlow->ClientWidth()), EdgeStep(client.Y, fcFlow->ClientHeight())};
  // An edge scrolls only where there is something to scroll to.
  const bool scrolls = (m_scrollStep.Y < 0 && fcFlow->ScrollY() > 0) || m_scrollStep.Y > 0 ||
                       (m_scrollStep.X < 0 && fcFlow->ScrollX() > 0) || m_scrollStep.X > 0;
  // Stopped on each move and started again only near an edge, so leaving the edge ends the
  // scrolling.
  m_autoScrollTimer->SetEnabled(false);
  if (scrolls) {
    m_autoScrollTimer->SetEnabled(true);
    // While the page scrolls, nodes slide under a still pointer, so no target is shown; the drag
    // still counts as accepted.
    ClearDropTarget();
    fcFlow->Invalidate();
    return true;
  }
  TPoint page = client;
  fcFlow->ClientToPage(page);
  m_lastDragPoint = page;
  return OnDiagramDragOver(page);
}

void TBrainstormView::OnDiagramDragDrop(TObject* sender, TObject* source, TPoint client) {
  // Reset ahead of the checks, so a refused drop gets the normal cursor back too.
  fcFlow->SetCursor(crDefault);
  if (sender != fcFlow || source != fcFlow || !IsEditable()) return;
  TPoint page = client;
  fcFlow->ClientToPage(page);
  OnDiagramDragDrop(page);
}

// Repeats the step that the last drag-over stored. In a corner both axes move on the same tick.
void TBrainstormView::AutoScrollStep() {
  if (m_scrollStep.X != 0) fcFlow->SetScrollX(fcFlow->ScrollX() + m_scrollStep.X);
  if (m_scrollStep.Y != 0) fcFlow->SetScrollY(fcFlow->ScrollY() + m_scrollStep.Y);
}
