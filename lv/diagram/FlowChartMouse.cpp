// The chart's pointer: drawing items in the drawing modes, selecting by click and rubber
// band, moving and resizing through handles, attaching connectors, scrolling at the
// edges and panning in auto-pan mode.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <unordered_set>
#include <utility>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowGroup.h"
#include "lv/diagram/FlowInk.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowShape.h"
#include "lv/diagram/FlowTable.h"
#include "lv/diagram/Flowhelpers.h"
#include "platform/base/AutoReset.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/SystemFacts.h"
#include "platform/vcl/Timers.h"

namespace {

// How far from a node a connector end still finds its nearest site, in twips.
constexpr int kLinkReach = 288;
// Pixels from a client edge where a drag starts scrolling, and the step of each tick.
constexpr int kEdgePixels = 20;
// A select-mode drag moves nothing until it has gone this many pixels.
constexpr int kDragThresholdPixels = 5;
// Auto-pan: steps in pixels, the distance past which the fast step applies, and the dead
// zone of each component.
constexpr int kPanStep = 10, kFastPanStep = 25, kFastPanDistance = 192, kPanDeadZone = 15;

// These tests depend on the order of the handle enumeration: the values from hfTopLeft on are
// grips, with hfDeadCenter the exception, as it moves the item like the middle does.
bool IsResizeHandle(THandleFlag h) { return h >= hfTopLeft && h != hfDeadCenter; }
bool IsMoveHandle(THandleFlag h) { return h == hfMiddle || h == hfDeadCenter; }
bool IsCorner(THandleFlag h) { return h >= hfTopLeft && h <= hfBottomLeft; }
// The handles that move the left or the top edge: the body (the middle and the centre
// site) and the handles on that side.
bool MovesLeftEdge(THandleFlag h) { return IsMoveHandle(h) || h == hfLeft || h == hfTopLeft || h == hfBottomLeft; }
bool MovesTopEdge(THandleFlag h) { return IsMoveHandle(h) || h == hfTop || h == hfTopLeft || h == hfTopRight; }
bool IsDrawingMode(TMouseMode m) { return m == mmLink || m == mmShape || m == mmText || m == mmInk || m == mmTable; }
bool IsNodeOrInk(const TFlowItem* item) {
  return dynamic_cast<const TFlowNode*>(item) || dynamic_cast<const TFlowInk*>(item);
}
TPoint Centre(const TRect& r) { return {r.Left + (r.Right - r.Left) / 2, r.Top + (r.Bottom - r.Top) / 2}; }

// The pan cursor for the signs of a step: rows left, none, right; columns up, none, down.
vcl::TCursor PanCursorFor(int sx, int sy) {
  static constexpr int kCursors[3][3] = {{crFlowNorthWestPan, crFlowWestPan, crFlowSouthWestPan},
                                         {crFlowNorthPan, crFlowAutoPan, crFlowSouthPan},
                                         {crFlowNorthEastPan, crFlowEastPan, crFlowSouthEastPan}};
  return static_cast<vcl::TCursor>(kCursors[sx + 1][sy + 1]);
}

int Sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

// ---------------------------------------------------------------------------------------
// Connector targets

TFlowNode* TFlowChart::FindLinkTarget(TPoint p, TGroupDescent descent) {
  // An item under the point wins over a nearer site elsewhere; the search within kLinkReach runs
  // only when nothing is hit. Inside a group the member is chosen by its nearest site, and a node
  // that refuses links yields null.
  TFlowItem* found = m_items->GetItemAtPoint(p, ifSelectable | ifNodes);
  if (!found) found = m_items->GetItemWithNearestSite(p, kLinkReach, ifSelectable | ifNodes);
  if (auto* group = dynamic_cast<TFlowGroup*>(found); group && descent == TGroupDescent::kIntoGroups)
    found = group->Members().GetItemWithNearestSite(p, kLinkReach, ifSelectable | ifNodes);
  auto* node = dynamic_cast<TFlowNode*>(found);
  return node && node->CanLink() ? node : nullptr;
}

// Keeps the target and its highlighted site in step with the pointer. It repaints only when one of
// them changes, since it runs on each move; a null target just clears the old one.
void TFlowChart::UpdateLinkTarget(TFlowNode* target, TPoint p) {
  if (target != m_linkTarget) {
    m_linkTarget = target;
    Invalidate();
  }
  if (!m_linkTarget) return;
  const THandleFlag site = m_linkTarget->HandleTest(m_linkTarget->GetNearestSite(p));
  if (site == m_linkTarget->HighlightSite) return;
  m_linkTarget->HighlightSite = site;
  Invalidate();
}

// ---------------------------------------------------------------------------------------
// Snapping

bool TFlowChart::SnapToSelectedHandle(TPoint& p) {
  TFlowItem* u = m_selection->GetItemAtPoint(p, 32);
  if (!u) return false;
  const THandleFlag h = u->HandleTest(p);
  if (!IsResizeHandle(h)) return false;
  // The point jumps to the centre of the handle, so the caller must not snap it to the grid
  // afterwards. When the method returns false, p is unchanged.
  p = Centre(u->GetHandleRect(h));
  return true;
}

void TFlowChart::SnapForHandle(TPoint& p, THandleFlag h) const {
  // Moving the body uses the finer grid; the other handles use the major grid.
  if (IsMoveHandle(h))
    PointToMinorGrid(p);
  else
    PointToMajorGrid(p);
}

void TFlowChart::UpdateSelectionBounds() {
  TRect bounds;
  for (int i = 0; i < m_selection->GetCount(); ++i) {
    const TRect r = m_selection->GetItem(i)->GetBoundsRect();
    // The first rectangle is taken as it is. A union with the empty start value could pull the
    // page origin into the bounds, and DoTrack would then stop drags too early.
    bounds = i == 0 ? r : UnionOf(bounds, r);
  }
  m_selectionBounds = bounds;
}

// ---------------------------------------------------------------------------------------
// Tracking

template <class Apply>
void TFlowChart::ForTracked(Apply apply) {
  switch (m_dragMode) {
    case TDragMode::kNone: return;
    case TDragMode::kCreated:
      if (m_created) apply(m_created.get());
      return;
    case TDragMode::kOneItem:
      if (m_tracked) apply(m_tracked);
      return;
    case TDragMode::kSelection:
    case TDragMode::kSelectedNodes: break;
  }
  // A handler may change the selection: walk a copy.
  std::vector<TFlowItem*> items;
  for (int i = 0; i < m_selection->GetCount(); ++i) items.push_back(m_selection->GetItem(i));
  for (TFlowItem* item : items)
    if (m_dragMode == TDragMode::kSelection || IsNodeOrInk(item)) apply(item);
}

std::unordered_set<TFlowItem*> TFlowChart::MovingItems() {
  std::unordered_set<TFlowItem*> items;
  // An empty set tells DoTrack to repaint the whole view. That is the answer when more than the
  // moved items may change, as with a connector target, a layout, the timeline or the data box.
  if ((m_dragMode != TDragMode::kSelection && m_dragMode != TDragMode::kSelectedNodes) || m_linkTarget || m_layout ||
      ShowTimeline || ShowVsmDataBox)
    return items;
  ForTracked([&](TFlowItem* item) {
    items.insert(item);
    // Enclosing groups change their bounds with a member, and the links of a moved node follow it
    // along with their texts, so they belong to the repainted area too.
    for (TFlowGroup* group = item->Group(); group; group = group->Group()) items.insert(group);
    auto* node = dynamic_cast<TFlowNode*>(item);
    for (int i = 0; node && i < node->Links().GetCount(); ++i) {
      auto* link = static_cast<TFlowLink*>(node->Links().GetItem(i));
      items.insert(link);
      if (link->GetTextNode()) items.insert(link->GetTextNode());
    }
  });
  return items;
}

void TFlowChart::BeginTrack(THandleFlag h, TPoint p, TDragMode mode, TFlowItem* item, bool constrain) {
  // When a track is refused, m_trackedHandle is left alone. If it was hfNone, DoTrack and EndTrack
  // then return at once, so callers such as Nudge need no check of their own.
  if (h == hfNone || h == hfHit || !item || !item->CanTrack(h)) return;
  EndEdit();
  WatchMoves();
  // The mode and the item are stored before ForTracked, which reads them to decide what to visit.
  m_dragMode = mode;
  m_tracked = item;
  m_trackedHandle = h;
  ForTracked([&](TFlowItem* tracked) { tracked->Track(h, p, tmBegin, constrain); });
  m_moved = false;
  m_lastTrackPoint = p;
  UpdateSelectionBounds();
}

// Carries out one step of a drag. p goes by reference and comes back corrected, at least 0 on both
// axes and held back at the page origin.
void TFlowChart::DoTrack(TPoint& p, bool constrain, bool threshold) {
  const THandleFlag h = m_trackedHandle;
  if (h == hfNone || h == hfHit || (p == m_lastTrackPoint && !m_moved)) return;
  p = {std::max(0, p.X), std::max(0, p.Y)};
  int dx = p.X - m_lastTrackPoint.X, dy = p.Y - m_lastTrackPoint.Y;
  const int reach = kDragThresholdPixels * TwipsPerPixelX();
  // Until the first real move, m_lastTrackPoint is still the point of the press, so the distance
  // is measured from there. At 15 twips a pixel the drag starts beyond 75 twips on either axis.
  // Once m_moved is set, even the smallest step counts.
  if (threshold && !m_moved && std::abs(dx) <= reach && std::abs(dy) <= reach) return;
  const bool first = !m_moved;
  m_moved = true;
  // The selection stops at the page origin on the axis that would cross it.
  const TRect& b = m_selectionBounds;
  if (m_dragMode != TDragMode::kCreated && b.Width() > 0 && b.Height() > 0) {
    // Taking dx off again puts p.X back to the last point, so this axis stands still while the
    // other goes on. With the left edge at 100 and dx = -150 the step is dropped whole, not
    // shortened to -100.
    if (b.Left + dx < 0 && MovesLeftEdge(h)) p.X -= dx, dx = 0;
    if (b.Top + dy < 0 && MovesTopEdge(h)) p.Y -= dy, dy = 0;
  }
  m_lastTrackPoint = p;
  // The press has become a drag, so the group member remembered for a plain click is no longer
  // selected on release.
  m_pendingMember = nullptr;
  // What the step moves paints again in its area before and after; any other change
  // (a handler's, an item that does not move along) repaints the whole view.
  const std::unordered_set<TFlowItem*> moving = MovingItems();
  const std::optional<TRect> before = moving.empty() ? std::nullopt : std::optional(PaintedArea(moving));
  {
    // The pointer refers to a local set, so the block restores the old value as soon as the items
    // have been told.
    const platform::AutoReset<const std::unordered_set<TFlowItem*>*> scope(m_movingItems, &moving);
    ForTracked([&](TFlowItem* item) {
      // The first step of a drag raises the start event and later steps the resizing event, in
      // both cases before the item itself moves.
      if (first && OnItemResizeStart) OnItemResizeStart(this, item, h);
      if (!first && OnItemResizing) OnItemResizing(this, item);
      item->Track(h, p, tmMove, constrain);
    });
  }
  UpdateSelectionBounds();
  if (before && m_updateCount == 0) {
    const TRect after = PaintedArea(moving);
    // Several steps may come before a paint, so their areas are united. The base's Invalidate is
    // called directly here, while the other branch uses the chart's own.
    m_movedArea = m_movedArea ? UnionOf(UnionOf(*m_movedArea, *before), after) : UnionOf(*before, after);
    vcl::TCustomControl::Invalidate();
  } else {
    Invalidate();
  }
  Repaint();
}

void TFlowChart::EndTrack(TPoint p, bool constrain) {
  const THandleFlag h = m_trackedHandle;
  if (h == hfNone || h == hfHit) return;
  // A press and release that moved nothing only selected: no item changed, none is told (a
  // shape placed by a click of a drawing tool is made by its end).
  if (m_moved || m_dragMode == TDragMode::kCreated) {
    // The items are told before the fields below are reset, because ForTracked still needs the
    // drag mode and the tracked item.
    ForTracked([&](TFlowItem* item) {
      if (OnItemResizeEnd) OnItemResizeEnd(this, item, h);
      item->Track(h, p, tmEnd, constrain);
    });
  }
  m_dragMode = TDragMode::kNone;
  m_tracked = nullptr;
  m_trackedHandle = hfNone;
  m_lastTrackPoint = {};
  m_moved = false;
  // Inside a batch (a nudge's) the batch's end routes.
  if (m_updateCount == 0) RerouteMoved();
}

// ---------------------------------------------------------------------------------------
// Pressing

void TFlowChart::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
  // A press while another button is down, or the second press of a double click, goes to the base
  // alone, so a running drag is not started over.
  if ((shift & vcl::ssDouble) || m_buttonDown) return vcl::TCustomControl::MouseDown(button, shift, x, y);
  if (button == vcl::TMouseButton::mbMiddle) SetMode(mmAutoPan);
  m_buttonDown = true;
  if (CanFocus() && !Focused()) SetFocus();
  EndEdit();
  m_linkTarget = nullptr;
  // Kept in client pixels: MouseMove compares it with the raw position, and auto-pan measures its
  // distance from it.
  m_pressPoint = {x, y};
  TPoint p{x, y};
  ClientToPage(p);
  // The tests follow SetMode above, so a middle press goes straight to the panning branch whatever
  // the mode was.
  if (IsDrawingMode(m_mode) && button == vcl::TMouseButton::mbLeft) MouseDownDrawing(shift, p);
  if (m_mode == mmSelect) MouseDownSelect(button, shift, p);
  if (m_mode == mmAutoPan && button != vcl::TMouseButton::mbRight) {
    if (!TimerRunning()) m_timer->SetEnabled(true);
    Invalidate();
    Repaint();
  }
  vcl::TCustomControl::MouseDown(button, shift, x, y);
}

void TFlowChart::MouseDownDrawing(vcl::TShiftState shift, TPoint p) {
  // Creates an item of zero size at the grid point and drags its end or its bottom right handle.
  // Until FinishCreated hands it to the chart, m_created owns it.
  m_selection->Clear();
  m_current = nullptr;
  TPoint q = p;
  PointToMajorGrid(q);
  const TRect at{q.X, q.Y, q.X, q.Y};
  THandleFlag h = hfBottomRight;
  switch (m_mode) {
    case mmLink: {
      auto link = std::make_unique<TFlowLink>(this, LinkType, at, true);
      if (TFlowNode* n = FindLinkTarget(p, TGroupDescent::kIntoGroups)) {
        // On a node the link starts at the nearest site instead of the grid point. q is changed as
        // well, so that tracking starts from that same site.
        q = n->GetNearestSite(p);
        link->SetBeginPoint(q);
        link->SetEndPoint(q);
        link->AttachFromPoint(n, q);
      }
      m_created = std::move(link);
      h = hfEnd;
      break;
    }
    case mmInk:
      m_created = std::make_unique<TFlowInk>(this, at);
      h = hfEnd;
      break;
    case mmShape: m_created = std::make_unique<TFlowShape>(this, NodeType, at); break;
    case mmText: m_created = std::make_unique<TFlowText>(this, at); break;
    case mmTable: m_created = std::make_unique<TFlowTable>(this, at); break;
    default: return;
  }
  BeginTrack(h, q, TDragMode::kCreated, m_created.get(), shift & vcl::ssShift);
}

THandleFlag TFlowChart::PressSelected(vcl::TMouseButton button, TFlowItem* u, TPoint& p, bool& snapped) {
  // The handle is tested before p is moved to its centre. snapped then tells MouseDownSelect to
  // leave the point off the grid, which would shift the item at the first move.
  const THandleFlag h = u->HandleTest(p);
  if (IsResizeHandle(h)) {
    p = Centre(u->GetHandleRect(h));
    snapped = true;
  }
  // The primary item follows the click within its kind.
  const bool currentIsNode = dynamic_cast<TFlowNode*>(SelectedItem()) != nullptr;
  if ((currentIsNode && dynamic_cast<TFlowNode*>(u)) || (!currentIsNode && dynamic_cast<TFlowLink*>(u))) m_current = u;
  // A click inside a group that is the only selection may mean one of its members. It is just
  // remembered here: MouseUp selects it, unless a drag clears it first.
  if (button == vcl::TMouseButton::mbLeft && u->IsGroup() && m_selection->GetCount() == 1)
    m_pendingMember = static_cast<TFlowGroup*>(u)->Members().GetItemAtPoint(p, ifVisible | ifSelectable);
  return h;
}

THandleFlag TFlowChart::PressOther(vcl::TMouseButton button, vcl::TShiftState shift, TFlowItem* u, TPoint& p,
                                   bool& snapped) {
  const bool adding = (shift & (vcl::ssShift | vcl::ssCtrl)) && (m_selectionOptions & soMultiSelect);
  // A plain press replaces the selection, on the empty page too. With Shift or Ctrl the old
  // selection stays, provided that multiple selection is allowed.
  if (!adding) {
    m_selection->Clear();
    m_current = nullptr;
  }
  if (!u) {
    if (m_selectionOptions & soMultiSelect) {
      m_rubberBanding = true;
      m_rubberBand = {p.X, p.Y, p.X, p.Y};
    }
    return hfNone;
  }
  THandleFlag h = u->HandleTest(p);
  if (!u->GetSelected()) {
    m_selection->Add(u);
    if (IsResizeHandle(h)) {
      p = Centre(u->GetHandleRect(h));
      snapped = true;
    }
    if (u->CanTrack(h)) SetCursor(h);
    return h;
  }
  // Shift or Ctrl on a selected item takes it out, unless on a corner.
  if (!IsCorner(h)) m_selection->Remove(u, /*free=*/false);
  if (button == vcl::TMouseButton::mbLeft && u->IsGroup() && m_selection->GetCount() > 0)
    m_pendingMember = static_cast<TFlowGroup*>(u)->Members().GetItemAtPoint(p, ifVisible | ifSelectable);
  return hfNone;
}

void TFlowChart::MouseDownSelect(vcl::TMouseButton button, vcl::TShiftState shift, TPoint p) {
  TFlowItem* t = m_items->GetItemAtPoint(p, ifVisible | ifSelectable);
  TFlowItem* u = m_selection->GetItemAtPoint(p, 32);
  const bool modified = shift & (vcl::ssShift | vcl::ssCtrl);
  bool snapped = false;
  THandleFlag h = hfNone;
  // A selected item handles the press if a grip is hit, even when another item lies on top, or if
  // it is itself the topmost item. With Shift or Ctrl the press goes to PressOther, which adds or
  // removes.
  if (u && !modified && (IsResizeHandle(u->HandleTest(p)) || u == t)) h = PressSelected(button, u, p, snapped);
  if (h == hfNone) {
    h = PressOther(button, shift, t, p, snapped);
    // PressOther answers hfNone when the band starts or an item was deselected; u is then null and
    // no drag begins.
    u = h == hfNone ? nullptr : t;
  } else if (MouseEdit == meSingleClick && IsMoveHandle(h)) {
    // The bounds are kept so that MouseUp can tell a click from a drag: it opens the editor only
    // if they are still the same.
    m_singleClickBounds = u->GetBoundsRect();
    m_singleClickEdit = true;
  }
  if (button == vcl::TMouseButton::mbLeft && u) {
    if (!snapped) SnapForHandle(p, h);
    const TDragMode mode = h < hfTopLeft    ? TDragMode::kSelection
                           : IsNodeOrInk(u) ? TDragMode::kSelectedNodes
                                            : TDragMode::kOneItem;
    BeginTrack(h, p, mode, u, shift & vcl::ssShift);
  }
  Invalidate();
}

// ---------------------------------------------------------------------------------------
// Moving

void TFlowChart::MouseMove(vcl::TShiftState shift, int x, int y) {
  // A move message at the very point of the press is no motion, so it neither drags nor changes
  // the cursor.
  if (TPoint{x, y} == m_pressPoint) return vcl::TCustomControl::MouseMove(shift, x, y);
  TPoint p{x, y};
  ClientToPage(p);
  if (m_trackedHandle != hfNone) {
    MouseMoveTracking(shift, x, y, p);
  } else if (m_rubberBanding) {
    TPoint corner{x, y};
    ClientToPage(corner);
    // Only the far corner follows the pointer, so the band may be reversed while it is drawn.
    // FinishRubberBand puts its corners in order.
    m_rubberBand.Right = corner.X;
    m_rubberBand.Bottom = corner.Y;
    Invalidate();
    StartTimerNearEdge(x, y);
  } else if (m_mode == mmSelect) {
    TFlowItem* u = m_selection->GetItemAtPoint(p, 32);
    const THandleFlag h = u ? u->HandleTest(p) : hfNone;
    SetCursor(u && u->CanTrack(h) ? h : hfNone);
    if (m_linkTarget) UpdateLinkTarget(nullptr, p);
  } else {
    SetCursor(hfNone);
    if (m_mode == mmLink) UpdateLinkTarget(FindLinkTarget(p, TGroupDescent::kStay), p);
  }
  vcl::TCustomControl::MouseMove(shift, x, y);
}

void TFlowChart::MouseMoveTracking(vcl::TShiftState shift, int x, int y, TPoint p) {
  auto* link = dynamic_cast<TFlowLink*>(m_tracked);
  bool snapped = false;
  if (link) {
    // On one of the target's own handles the target stays.
    if (!m_linkTarget || m_linkTarget->HandleTest(p) < hfTopLeft)
      UpdateLinkTarget(FindLinkTarget(p, TGroupDescent::kIntoGroups), p);
    else
      UpdateLinkTarget(m_linkTarget, p);
  } else if (m_grid->Snap()) {
    snapped = SnapToSelectedHandle(p);
  }
  // A site of the target comes first, then a grip of a selected item, and the grid last. A point
  // that has been snapped to either of the first two must not be moved by the grid.
  if (m_linkTarget)
    p = m_linkTarget->GetNearestSite(p);
  else if (!snapped)
    SnapForHandle(p, m_trackedHandle);
  if (m_linkTarget && link) link->AttachFromPoint(m_linkTarget, p);
  // The threshold applies in select mode alone; an item being drawn follows the pointer from the
  // first move.
  DoTrack(p, shift & vcl::ssShift, m_mode == mmSelect);
  StartTimerNearEdge(x, y);
}

// ---------------------------------------------------------------------------------------
// Releasing

void TFlowChart::MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
  m_buttonDown = false;
  if (shift & vcl::ssDouble) return vcl::TCustomControl::MouseUp(button, shift, x, y);
  // Stopped before the drag ends, so no further tick scrolls the page while the release is
  // handled.
  StopTimer();
  if (m_mode == mmAutoPan) {
    m_panCursor = crFlowAutoPan;
    SetCursor(hfNone);
    Invalidate();
    if (button == vcl::TMouseButton::mbMiddle) SetMode(mmSelect);
  }
  TPoint p{x, y};
  ClientToPage(p);
  if (m_trackedHandle != hfNone) MouseUpTracking(shift, p);
  if (m_rubberBanding) FinishRubberBand(shift, x, y);
  // The exchange clears the field, so the member is used once. Its group leaves the selection
  // before the member enters, and both are not selected together.
  if (TFlowItem* member = std::exchange(m_pendingMember, nullptr)) {
    if (TFlowGroup* group = member->Group()) m_selection->Remove(group, /*free=*/false);
    m_selection->Add(member);
    Invalidate();
  }
  // A menu asked for during the band shows once, and only when the band stayed empty.
  if (std::exchange(m_contextMenuPending, false) && m_rubberBand.Width() == 0 && m_rubberBand.Height() == 0)
    vcl::ContextPopup(*this, {x, y});
  m_rubberBand = {};
  if (m_singleClickEdit) {
    m_singleClickEdit = false;
    if (SelectedItem() && SelectedItem()->GetBoundsRect() == m_singleClickBounds) StartEdit();
  }
  vcl::TCustomControl::MouseUp(button, shift, x, y);
}

void TFlowChart::MouseUpTracking(vcl::TShiftState shift, TPoint p) {
  if (m_linkTarget) {
    p = m_linkTarget->GetNearestSite(p);
    if (auto* link = dynamic_cast<TFlowLink*>(m_tracked)) link->AttachFromPoint(m_linkTarget, p);
    // The target is dropped before EndTrack, and the point was already moved to the target's site,
    // so the grid is skipped for it.
    m_linkTarget = nullptr;
  } else if (!SnapToSelectedHandle(p)) {
    SnapForHandle(p, m_trackedHandle);
  }
  // EndTrack has to run before FinishCreated, as the item must receive its end step while
  // m_created still owns it.
  EndTrack(p, shift & vcl::ssShift);
  if (IsDrawingMode(m_mode) && m_created) FinishCreated(p);
}

void TFlowChart::FinishCreated(TPoint p) {
  TFlowItem* item = m_created.get();
  const int gw = m_grid->MajorWidth(), gh = m_grid->MajorHeight();
  const TRect b = item->GetBoundsRect();
  // One short side is enough for the default size, so a click or a thin stroke still gives a
  // usable shape.
  const bool small = std::abs(b.Width()) < gw || std::abs(b.Height()) < gh;
  const TDefaultSettings& d = *m_defaults;
  if (auto* node = dynamic_cast<TFlowNode*>(item); node && small) {
    node->BeginUpdate();
    node->ResetDefaultSize();
    const TPoint size = d.Override ? TPoint{d.MinWidth, d.MinHeight} : node->GetDefaultSize();
    node->SetWidth(size.X);
    node->SetHeight(size.Y);
    // The default size is centred on the release point and kept at 0 or above. For 1440 by 720 at
    // (600, 1000), left is max(0, -120) = 0 and top is 640.
    node->SetLeft(std::max(0, p.X - size.X / 2));
    node->SetTop(std::max(0, p.Y - size.Y / 2));
    node->EndUpdate();
  } else if (auto* table = dynamic_cast<TFlowTable*>(item); table && small) {
    const TPoint size = d.Override ? TPoint{d.MinWidth, d.MinHeight} : table->GetDefaultSize();
    table->SetWidth(size.X);
    table->SetHeight(size.Y);
    table->SetLeft(std::max(0, p.X - size.X / 2));
    table->SetTop(std::max(0, p.Y - size.Y / 2));
  } else if (auto* link = dynamic_cast<TFlowLink*>(item)) {
    link->UpdatePoints();
    if (link->BeginPoint() == link->EndPoint()) link->Points().Clear();
  }
  TRect n = item->GetBoundsRect();
  NormalizeRect(n);
  // Here both sides must be short for the item to be dropped, unlike the test above: a level link
  // has hardly any height but is kept if it is long enough.
  if (n.Width() < gw && n.Height() < gh) {
    m_created.reset();
    m_current = nullptr;
  } else {
    // The chart's list takes over the item with release. item still points to it, so it can be
    // selected next.
    m_items->Add(m_created.release());
    m_selection->Add(item);
  }
  Invalidate();
  Repaint();
}

void TFlowChart::FinishRubberBand(vcl::TShiftState shift, int x, int y) {
  m_rubberBanding = false;
  TPoint corner{x, y};
  ClientToPage(corner);
  m_rubberBand.Right = corner.X;
  m_rubberBand.Bottom = corner.Y;
  NormalizeRect(m_rubberBand);
  const TRect& band = m_rubberBand;
  // An empty band leaves before the selection is touched, and before the repaint below.
  if (band.Width() <= 0 || band.Height() <= 0) return;
  if (!(shift & (vcl::ssShift | vcl::ssCtrl))) m_selection->Clear();
  // An item inside the band meets it: the index names the few that may.
  std::vector<TFlowItem*> near;
  // When ItemsNear gives no answer, every item is tested instead. The result is the same either
  // way, as the loop below checks the bounds itself.
  if (!ItemsNear(band, near))
    for (int i = 0; i < m_items->GetCount(); ++i) near.push_back(m_items->GetItem(i));
  for (TFlowItem* item : near) {
    if (!item->Selectable || !item->GetVisible() || item->Group()) continue;
    const TRect r = item->GetBoundsRect();
    // Both corners must lie in the band, so an item that is merely crossed by it is not selected.
    // Members of groups were skipped above.
    if (band.Contains({r.Left, r.Top}) && band.Contains({r.Right, r.Bottom}) && !item->GetSelected())
      m_selection->Add(item);
  }
  Invalidate();
}

// ---------------------------------------------------------------------------------------
// Cursors

void TFlowChart::SetCursor(THandleFlag h) {
  // The mode decides first, and the handle matters only in select mode. Callers can therefore pass
  // hfNone to show the cursor of the current mode.
  switch (m_mode) {
    case mmLink:
    case mmShape:
    case mmText: return SetCursor(vcl::TCursor{crFlowCross});
    case mmAutoPan: return SetCursor(m_panCursor);
    case mmInk: return SetCursor(vcl::TCursor{crFlowPen});
    case mmNone:
    case mmTable: return SetCursor(vcl::crDefault);
    case mmSelect: break;
  }
  if (!Focused()) return SetCursor(vcl::crDefault);
  switch (h) {
    case hfMiddle:
    case hfDeadCenter: return SetCursor(vcl::crSizeAll);
    case hfTopLeft:
    case hfBottomRight: return SetCursor(vcl::crSizeNWSE);
    case hfTopRight:
    case hfBottomLeft: return SetCursor(vcl::crSizeNESW);
    case hfTop:
    case hfBottom: return SetCursor(vcl::crSizeNS);
    case hfRight:
    case hfLeft: return SetCursor(vcl::crSizeWE);
    case hfBegin:
    case hfEnd:
    case hfCustom: return SetCursor(vcl::TCursor{crFlowLink});
    case hfNone:
    case hfHit: return SetCursor(vcl::crDefault);
  }
}

// ---------------------------------------------------------------------------------------
// The timer: scrolling at the edges and auto-pan

bool TFlowChart::TimerRunning() const { return m_timer && m_timer->Enabled(); }

void TFlowChart::StartTimerNearEdge(int x, int y) {
  if (TimerRunning()) return;
  if (x < kEdgePixels || y < kEdgePixels || x > ClientWidth() - kEdgePixels || y > ClientHeight() - kEdgePixels)
    m_timer->SetEnabled(true);
}

void TFlowChart::StopTimer() {
  if (TimerRunning()) m_timer->SetEnabled(false);
}

void TFlowChart::AutoPanTick(TPoint q) {
  int dx = q.X - m_pressPoint.X, dy = q.Y - m_pressPoint.Y;
  const double distance = std::floor(std::sqrt(double(dx) * dx + double(dy) * dy) + 0.5);
  // The distance is taken before the dead zone clears a component. For dx = 200 and dy = 10 it is
  // 200, above 192, so the step is 25 pixels; dy is then set to 0 and the page pans straight to
  // the right.
  const int step = distance > kFastPanDistance ? kFastPanStep : kPanStep;
  if (std::abs(dx) < kPanDeadZone) dx = 0;
  if (std::abs(dy) < kPanDeadZone) dy = 0;
  m_panCursor = PanCursorFor(Sign(dx), Sign(dy));
  if (dx) SetScrollX(m_scrollX + Sign(dx) * step * TwipsPerPixelX());
  if (dy) SetScrollY(m_scrollY + Sign(dy) * step * TwipsPerPixelY());
  // In auto-pan mode SetCursor ignores the handle and shows m_panCursor, which was chosen just
  // above.
  SetCursor(hfNone);
}

bool TFlowChart::EdgeScrollTick(TPoint q) {
  const int sx = kEdgePixels * TwipsPerPixelX(), sy = kEdgePixels * TwipsPerPixelY();
  bool scrolled = false;
  auto scroll = [&](bool when, int& value, int by, void (TFlowChart::*set)(int)) {
    if (!when) return;
    (this->*set)(value + by);
    scrolled = true;
  };
  // Each side scrolls only when the pointer is in its margin and the page goes on in that
  // direction. If none does, the method returns false and WMTimer stops the timer.
  scroll(q.X < kEdgePixels && m_scrollX > 0, m_scrollX, -sx, &TFlowChart::SetScrollX);
  scroll(q.X > ClientWidth() - kEdgePixels && m_scrollX < m_pageX - ViewWidth(), m_scrollX, sx,
         &TFlowChart::SetScrollX);
  scroll(q.Y < kEdgePixels && m_scrollY > 0, m_scrollY, -sy, &TFlowChart::SetScrollY);
  scroll(q.Y > ClientHeight() - kEdgePixels && m_scrollY < m_pageY - ViewHeight(), m_scrollY, sy,
         &TFlowChart::SetScrollY);
  return scrolled;
}

void TFlowChart::WMTimer() {
  const TPoint q = ScreenToClient(vcl::GetCursorPos());
  bool scrolled = true;
  if (m_mode == mmAutoPan)
    AutoPanTick(q);
  else
    scrolled = EdgeScrollTick(q);
  // After a scroll the page has moved under a pointer that may be still, so a move is fed in to
  // carry the drag or the band along. Auto-pan counts as scrolled on each tick and runs until the
  // button is released.
  if (scrolled)
    MouseMove(0, q.X, q.Y);
  else
    StopTimer();
}

void TFlowChart::DrawAutoPanGhost(vcl::TCanvas& canvas) {
  if (m_mode != mmAutoPan || !TimerRunning() || m_autoPanGhost->Empty()) return;
  // The press point and the image size are in pixels, while the canvas takes twips: at 15 twips a
  // pixel, a press at x = 100 is drawn at 1500.
  const int x = m_pressPoint.X * TwipsPerPixelX(), y = m_pressPoint.Y * TwipsPerPixelY();
  canvas.StretchDraw(
      vcl::Rect(x, y, x + m_autoPanGhost->Width() * TwipsPerPixelX(), y + m_autoPanGhost->Height() * TwipsPerPixelY()),
      *m_autoPanGhost);
}
