// Idea markers: the priority, comment and hyperlink markers of idea nodes, their view
// switches, the hints over them, and the comment and priority edits of the properties pane.

#include <string>

#include "core/brainstorm/BrainstormDocument.h"
#include "core/document/Hyperlink.h"
#include "core/document/PropertyMap.h"
#include "lv/LvStrings.h"
#include "lv/brainstormview/BrainstormListTaskPane.h"
#include "lv/brainstormview/BrainstormPropertiesTaskPane.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowShape.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/vcl/Controls.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/ViewService.h"

using vcl::TPoint;

namespace {

// The marker slots and their images.
constexpr int kCommentsImage = 0, kHyperlinkImage = 1, kFirstPriorityImage = 4;
// The highest number is the lowest rank: priorities run from 1 to 5, and 0 means none.
constexpr int kLowestPriority = 5;

const char16_t* Switch(bool on) { return on ? u"1" : u"0"; }

// What a connector's HitTest answers for a handle, its begin and its end.
constexpr int kHitHandle = 2, kHitBegin = 5, kHitEnd = 6;

void ShowPane(ITaskPane* pane) {
  // Without a task pane service the request is dropped.
  if (auto* panes = TaskPanes()) panes->ShowPane(pane, spOpenDock);
}

}  // namespace

std::u16string PriorityName(int priority) {
  // The strings from IDS_BS_PRIORITY_NONE on must be numbered in priority order, none first, then
  // 1 to 5. A number outside 0 to 5 gives an empty name, which OnDisplayHint tests for.
  if (priority < 0 || priority > kLowestPriority) return {};
  return LoadLvString(IDS_BS_PRIORITY_NONE + priority);
}

// Derives all three marker slots afresh from the idea and the view switches, so it can be called
// after any change to either. An index of -1 empties a slot. The state argument can collapse or
// expand the node first; kLeave does neither.
void TBrainstormView::RefreshIdeaMarkers(TFlowNode* node, const CIdea* idea, EMarkerState state) {
  if (!node || !idea) return;
  if (state == EMarkerState::kCollapse) node->Collapse();
  if (state == EMarkerState::kExpand) node->Expand();
  const int priority = idea->GetPriority();
  const bool ranked = m_options.priorityMarkers && priority >= 1 && priority <= kLowestPriority;
  // Priority 1 gives image 4 + 1 - 1 = 4 and priority 5 gives image 8, so the five priority images
  // must stand in a row.
  node->SetMarkerIndex(imPriority, ranked ? kFirstPriorityImage + priority - 1 : -1);
  // The comment text is read without a null test, so GetComments must return a string, empty if
  // there is no comment.
  const bool commented = m_options.commentMarkers && *idea->GetComments();
  node->SetMarkerIndex(imComments, commented ? kCommentsImage : -1);
  const CHyperlink* link = idea->GetHyperlink();
  const bool linked = m_options.hyperlinkMarkers && link && link->GetLink() && *link->GetLink();
  node->SetMarkerIndex(imHyperlink, linked ? kHyperlinkImage : -1);
}

void TBrainstormView::RefreshAllIdeaMarkers() {
  TFlowItems& items = fcFlow->Items();
  // Connectors fail the cast, and shapes without an idea are skipped by the Data test.
  for (int i = 0; i < items.GetCount(); ++i)
    if (auto* node = dynamic_cast<TFlowShape*>(items.GetItem(i)); node && node->Data)
      RefreshIdeaMarkers(node, static_cast<CIdea*>(node->Data), EMarkerState::kLeave);
  RefreshPanWindow();
}

void TBrainstormView::OnViewIconsPriorityClick() {
  m_options.priorityMarkers = !m_options.priorityMarkers;
  // The switch is stored with the document when there is one; the view's own option changes either
  // way.
  if (m_doc) m_doc->GetPropertyMap()->SetValue(u"\\View\\Priorities", Switch(m_options.priorityMarkers));
  RefreshAllIdeaMarkers();
}

void TBrainstormView::OnViewIconsCommentsClick() {
  m_options.commentMarkers = !m_options.commentMarkers;
  if (m_doc) m_doc->GetPropertyMap()->SetValue(u"\\View\\CommentIcons", Switch(m_options.commentMarkers));
  RefreshAllIdeaMarkers();
}

// Finds the node whose empty priority slot lies under the point. It goes through the items itself
// and compares slot rectangles, as there is no drawn marker to hit. With priority markers switched
// off no slot counts.
TFlowShape* TBrainstormView::UnrankedPrioritySlotAt(TPoint point) const {
  if (!m_options.priorityMarkers) return nullptr;
  TFlowItems& items = fcFlow->Items();
  for (int i = 0; i < items.GetCount(); ++i) {
    auto* node = dynamic_cast<TFlowShape*>(items.GetItem(i));
    const CIdea* idea = node ? static_cast<const CIdea*>(node->Data) : nullptr;
    if (idea && node->GetVisible() && idea->GetPriority() == CIdea::ipNone &&
        node->GetImageRect(imPriority).Contains(point))
      return node;
  }
  return nullptr;
}

// The hint is an in-out value: it is left as it came when the point is over no marker, the node
// has no idea, or the link has no display text.
void TBrainstormView::OnDisplayHint(int x, int y, TFlowItem* item, std::u16string& hint) {
  const TPoint point(x, y);
  auto* node = dynamic_cast<TFlowShape*>(item);
  int marker = node ? node->GetMarkerIndexAtPoint(point) : -1;
  // Priority 0 draws no marker, and the chart finds no item there, but its slot is named.
  if (marker == -1)
    if (TFlowShape* unranked = UnrankedPrioritySlotAt(point)) node = unranked, marker = imPriority;
  const CIdea* idea = node ? static_cast<const CIdea*>(node->Data) : nullptr;
  if (!idea) return;
  switch (marker) {
    case imPriority:
      // The first four characters of the name are cut off before it is shown, so each priority
      // string needs at least that many; substr throws on a shorter one.
      if (const std::u16string name = PriorityName(idea->GetPriority()); !name.empty())
        hint = u"Priority: " + name.substr(4);
      break;
    case imComments: hint = idea->GetComments(); break;
    case imHyperlink:
      if (const CHyperlink* link = idea->GetHyperlink(); link && link->GetDisplay()) hint = link->GetDisplay();
      break;
    default: break;
  }
}

void TBrainstormView::SetIdeaComments(CIdea* idea, const std::u16string& text) {
  TFlowShape* node = FindIdeaNode(idea);
  // An idea without a node in the diagram is left unchanged, and no undo step is made for it.
  if (!node) return;
  SaveUndoState(CSimpleUndoRedo::urtSnapshot);
  idea->SetComments(text.c_str());
  UpdateNodeFromIdea(node, idea);
  RefreshPanWindow();
}

void TBrainstormView::SetIdeaPriority(CIdea* idea, int priority) {
  TFlowShape* node = FindIdeaNode(idea);
  if (!node) return;
  // The snapshot precedes the change, since it must hold the old priority for undo to return to.
  SaveUndoState(CSimpleUndoRedo::urtSnapshot);
  idea->SetPriority(static_cast<CIdea::EIdeaPriorities>(priority));
  UpdateNodeFromIdea(node, idea);
  RefreshPanWindow();
}

// A double click goes to the node under it first, then to a connector marker, and on free ground
// it inserts an affinity. Over a connector marker nothing more happens here, which keeps a quick
// second click on a plus or minus from adding an affinity.
void TBrainstormView::OnDiagramDblClick() {
  if (!IsInitialised()) return;
  TPoint point = fcFlow->ScreenToClient(vcl::input::LastMousePos());
  // Both conversions change the point in place, from screen to client and then to page
  // coordinates, which is what the hit tests below are given.
  fcFlow->ClientToPage(point);
  if (TFlowNode* node = NodeAt(point)) return OnMarkerDblClick(node, point);
  int part = 0;
  if (!FindConnectorMarkerAt(point, part)) OnInsertAffinityClick();
}

void TBrainstormView::OnMarkerDblClick(TFlowNode* node, TPoint point) {
  auto* shape = dynamic_cast<TFlowShape*>(node);
  const CIdea* idea = shape ? static_cast<const CIdea*>(shape->Data) : nullptr;
  if (!idea) return;
  switch (node->GetMarkerIndexAtPoint(point)) {
    // Priority and comment are both edited in the properties pane, so either marker opens it.
    case imPriority:
    case imComments: ShowPane(m_propertiesPane.get()); break;
    case imHyperlink: {
      auto* views = servicehub::FindService<IViewService>(servicehub::kViewServiceGuid);
      if (views && views->IsAvailable() && idea->GetHyperlink()) views->FollowHyperlink(*idea->GetHyperlink());
      break;
    }
    default: break;
  }
}

// Returns the first connector whose begin or end lies under the point and sets part to kHitBegin
// or kHitEnd. If nothing is found part keeps its value, which is why the callers set it to 0.
TFlowLink* TBrainstormView::FindConnectorMarkerAt(TPoint point, int& part) const {
  TFlowItems& items = fcFlow->Items();
  for (int i = 0; i < items.GetCount(); ++i) {
    auto* link = dynamic_cast<TFlowLink*>(items.GetItem(i));
    if (!link) continue;
    // The connector's points are brought up to date before they are tested.
    link->UpdatePoints();
    int hit = link->HitTest(point);
    // A hit on a handle is narrowed down to one of the two ends; every handle other than hfEnd
    // counts as the begin.
    if (hit == kHitHandle) hit = link->HandleTest(point) == hfEnd ? kHitEnd : kHitBegin;
    if (hit != kHitBegin && hit != kHitEnd) continue;
    // In the fishbone layout the connector itself must be visible. In the tree it is enough that
    // its begin node is, so a connector can be found by the parent's marker even if it does not
    // show itself. Other layouts have no such markers.
    const bool shown = m_options.layoutType == blFishbone ? link->GetVisible()
                       : m_options.layoutType == blTree   ? link->GetBeginNode() && link->GetBeginNode()->GetVisible()
                                                          : false;
    if (!shown) continue;
    part = hit;
    return link;
  }
  return nullptr;
}

bool TBrainstormView::OnConnectorMarkerMouseDown(TPoint point) {
  int part = 0;
  TFlowLink* link = FindConnectorMarkerAt(point, part);
  // The handler is off while the branch opens or closes, so that these changes do not run it, and
  // both toggles stand inside this block to stay paired.
  if (link) {
    ToggleItemChangedEvents();
    fcFlow->BeginUpdate();
    TFlowNode* shown = nullptr;
    const TFlowArrowType begin = link->BeginArrow().Type();
    // A plus at the end opens the end node and a plus at the begin opens the begin node, while a
    // minus is looked for at the begin alone. ExpandNode and CollapseNode do the layout.
    if (part == kHitEnd && link->EndArrow().Type() == atPlusCircle) {
      ExpandNode(dynamic_cast<TFlowShape*>(link->GetEndNode()), ENestedCollapses::kKeep);
      shown = link->GetEndNode();
    } else if (part == kHitBegin && begin == atPlusCircle) {
      ExpandNode(dynamic_cast<TFlowShape*>(link->GetBeginNode()), ENestedCollapses::kKeep);
      shown = link->GetBeginNode();
    } else if (part == kHitBegin && begin == atMinusCircle) {
      CollapseNode(dynamic_cast<TFlowShape*>(link->GetBeginNode()));
      shown = link->GetBeginNode();
    }
    // Still null if the arrow there is neither plus nor minus; then nothing was changed and there
    // is no node to bring into view.
    if (shown) shown->MakeVisible();
    fcFlow->EndUpdate();
    ToggleItemChangedEvents();
    RefreshPanWindow();
  }
  // True for a hit on a connector end even if no branch opened or closed.
  return link != nullptr;
}

void TBrainstormView::OnInsertPropertiesClick() { ShowPane(m_propertiesPane.get()); }

void TBrainstormView::OnDisplayBrainstormListClick() { ShowPane(m_listPane.get()); }
