// How the mouse and the connectors reach a node: handles and sites, dragging, moving,
// quarter turns and mirrors, hit tests and the marker row.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowGroup.h"
#include "lv/diagram/FlowNode.h"
#include "lv/diagram/FlowSettings.h"
#include "platform/base/AutoReset.h"
#include "platform/base/Saturate.h"
#include "platform/vcl/ImgList.h"

namespace {

// The aspect ratio of the drag in progress; one drag at a time.
double g_trackAspect = 1.0;

TPoint Centre(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

// On a tie GetNearestSite keeps the site listed first, so this order decides which one wins.
constexpr THandleFlag kSites[] = {hfTop, hfRight, hfBottom, hfLeft, hfDeadCenter};

}  // namespace

// ---------------------------------------------------------------------------------------
// Handles and sites

namespace {

// The handle size at the chart's zoom and the handle style: what every handle of one
// item shares.
struct THandleMetrics {
  long long size;
  bool edges;
};

// Without a chart the size is 0 and the style is not edges: the handles are empty squares, but
// their centres still serve GetNearestSite and UpdateLinks.
THandleMetrics HandleMetrics(const TFlowChart* chart) {
  const int zoom = chart ? chart->GetZoom() : 100;
  const int size = chart ? const_cast<TFlowChart*>(chart)->Handles().Size() : 0;
  const bool edges = chart && const_cast<TFlowChart*>(chart)->Handles().Style() == hsEdges;
  // Dividing by the zoom keeps a handle the same size on screen: 120 gives 60 at zoom 200 and 240
  // at zoom 50.
  return {static_cast<int>(size / (zoom / 100.0)), edges};
}

// Inlined where a caller asks for several handles: each then costs a few sums.
[[gnu::always_inline]] inline TRect HandleRectWith(const THandleMetrics& metrics, const TRect& bounds,
                                                   THandleFlag flag) {
  const long long s = metrics.size;
  const bool edges = metrics.edges;
  // Wide sums: bounds read from a file may lie at either end of int.
  const long long L = bounds.Left, T = bounds.Top, R = bounds.Right, B = bounds.Bottom, W = R - L, H = B - T, h = s / 2;
  // Narrowing comes last: a handle that would pass either end of int stops there instead of
  // wrapping round to the far side.
  const auto rect = [](long long l, long long t, long long r, long long b) {
    using platform::SaturatedInt;
    return TRect{SaturatedInt(l), SaturatedInt(t), SaturatedInt(r), SaturatedInt(b)};
  };
  const auto square = [&](long long x, long long y) { return rect(x, y, x + s, y + s); };
  // In edge style a side's handle is a strip, half a handle short of either corner to leave room
  // for the corner squares. For bounds 0, 0, 1000, 600 and size 100 the top strip is 50, -50, 950,
  // 50, and the top left square ends at 50, where the strip begins.
  if (edges) {
    switch (flag) {
      case hfTop: return rect(L + h, T - h, R - h, T + h);
      case hfBottom: return rect(L + h, B - h, R - h, B + h);
      case hfLeft: return rect(L - h, T + h, L + h, B - h);
      case hfRight: return rect(R - h, T + h, R + h, B - h);
      default: break;
    }
  }
  switch (flag) {
    case hfTopLeft: return square(L - h, T - h);
    case hfTopRight: return square(R - h, T - h);
    case hfBottomRight: return square(R - h, B - h);
    case hfBottomLeft: return square(L - h, B - h);
    case hfTop: return square(L + (W - s) / 2, T - h);
    case hfRight: return square(R - h, T + (H - s) / 2);
    case hfBottom: return square(L + (W - s) / 2, B - h);
    case hfLeft: return square(L - h, T + (H - s) / 2);
    case hfDeadCenter: return square(L + (W - s) / 2, T + (H - s) / 2);
    default: return edges ? TRect{} : square(0, 0);
  }
}

}  // namespace

TRect HandleRectAround(const TFlowChart* chart, const TRect& bounds, THandleFlag flag) {
  return HandleRectWith(HandleMetrics(chart), bounds, flag);
}

TRect TFlowNode::GetHandleRect(THandleFlag flag) const { return HandleRectAround(Chart(), GetBoundsRect(), flag); }

TPoint TFlowNode::GetNearestSite(TPoint point) {
  // The sites are handle centres; bounds and handle size are the same for all five.
  const THandleMetrics metrics = HandleMetrics(Chart());
  const TRect bounds = GetBoundsRect();
  TPoint best;
  long long bestDistance = -1;
  double bestSquared = 0;
  for (THandleFlag site : kSites) {
    const TPoint at = Centre(HandleRectWith(metrics, bounds, site));
    const double dx = static_cast<double>(at.X) - point.X;
    const double dy = static_cast<double>(at.Y) - point.Y;
    const double squared = dx * dx + dy * dy;
    // The root grows with the square: a site no nearer in the square is no nearer.
    if (bestDistance >= 0 && squared >= bestSquared) continue;
    // Distances are compared in whole units, so a site nearer by a fraction does not replace an
    // earlier one: squares 113 and 101 both give 10, and the first stays.
    const auto distance = static_cast<long long>(std::sqrt(squared));
    if (bestDistance < 0 || distance < bestDistance) {
      bestDistance = distance;
      bestSquared = squared;
      best = at;
    }
  }
  return best;
}

// Moves the link ends attached to this node to the centres of their site handles. It reads the
// bounds, so it must run after they are stored and turned: Track, Offset and ReshapeAfterTurn call
// it after UpdatePolygon.
void TFlowNode::UpdateLinks() {
  for (int i = 0; i < m_links.GetCount(); ++i) {
    TFlowItem* link = m_links.GetItem(i);
    if (link->BeginNode() == this) {
      const TPoint at = Centre(GetHandleRect(link->BeginSite()));
      if (at != link->BeginPoint()) link->SetBeginPoint(at);
    }
    if (link->EndNode() == this) {
      const TPoint at = Centre(GetHandleRect(link->EndSite()));
      if (at != link->EndPoint()) link->SetEndPoint(at);
    }
  }
}

// ---------------------------------------------------------------------------------------
// Hit tests

int TFlowNode::HandleTolerance() const {
  const TFlowChart* chart = Chart();
  if (!chart) return 0;
  return static_cast<int>(const_cast<TFlowChart*>(chart)->Handles().Size() / (chart->GetZoom() / 100.0));
}

bool TFlowNode::IsNearOutline(TPoint point) const {
  const int n = m_polygon.Count();
  const int t = HandleTolerance();
  // The modulo joins the last point to the first, so the closing side counts even where the
  // outline does not repeat its first point. An empty outline skips the loop and is near nothing.
  for (int i = 0; i < n; ++i)
    if (IsPointNearSegment(t, m_polygon[i], m_polygon[(i + 1) % n], point)) return true;
  return false;
}

int TFlowNode::HitTest(TPoint point) {
  // The result is 0 for nothing, 1 for the body or outline, 2 for a handle, 3 for the text and 4
  // for a marker. A later test that succeeds overwrites an earlier one, so the order of the tests
  // is the precedence where parts overlap.
  if (!MayHit(point)) return 0;
  const TRect r = GetBoundsRect();
  const bool transparent = m_background.GetTransparent();
  const bool hasPicture = m_picture.Graphic() != nullptr;
  const bool ignoreTransparent = Chart() && (Chart()->SelectionOptions() & soIgnoreTransparent);
  const bool penVisible = m_pen.Style() != vcl::psClear;
  const bool inside = IsPointInPolygon(m_polygon, point);
  int result = 0;
  if ((!transparent || ignoreTransparent || hasPicture) && inside) result = 1;
  switch (m_type) {
    // These icons are hit over their whole box, whatever the background. The post and the
    // supermarket, for instance, have outlines traced out and back, which enclose no area for a
    // point to be inside of.
    case ntVsmWithdrawal:
    case ntVsmKanbanPost:
    case ntVsmSupermarket:
    case ntVsmOperator:
    case ntVsmGoSeeScheduling:
      if (r.Contains(point)) result = 1;
      break;
    default: break;
  }
  if ((GetSelected() || !transparent || penVisible) && HandleAtPoint(point) != hfNone) result = 2;
  if (transparent && penVisible && inside && IsNearOutline(point)) result = 1;
  if (m_textDrawRect.Contains(point)) result = 3;
  if (GetMarkerIndexAtPoint(point) != -1) result = 4;
  return result;
}

THandleFlag TFlowNode::HandleTest(TPoint point) {
  if (!MayHit(point)) return hfNone;
  const bool transparent = m_background.GetTransparent();
  const bool inside = IsPointInPolygon(m_polygon, point);
  // The first matching branch decides. In a transparent node with a visible pen, a point inside
  // but away from the line ends in the second branch as hfNone, and the text box is not asked.
  THandleFlag result = hfNone;
  if ((!transparent || m_picture.Graphic()) && inside) {
    result = hfMiddle;
  } else if (transparent && m_pen.Style() != vcl::psClear && inside) {
    result = IsNearOutline(point) ? hfMiddle : hfNone;
  } else if (m_textDrawRect.Contains(point)) {
    result = hfMiddle;
  }
  if ((m_type == ntVsmWithdrawal || m_type == ntVsmKanbanPost || m_type == ntVsmSupermarket) &&
      GetBoundsRect().Contains(point))
    result = hfMiddle;
  if (const THandleFlag handle = HandleAtPoint(point); handle != hfNone) result = handle;
  return UnlessImmovable(result);
}

THandleFlag TFlowNode::HandleAtPoint(TPoint point) const {
  const THandleMetrics metrics = HandleMetrics(Chart());
  const TRect bounds = GetBoundsRect();
  // Goes through the flags by value and returns the first match, so where the handles of a small
  // node overlap the lower flag wins.
  for (int flag = hfTopLeft; flag <= hfDeadCenter; ++flag)
    if (HandleRectWith(metrics, bounds, static_cast<THandleFlag>(flag)).Contains(point))
      return static_cast<THandleFlag>(flag);
  return hfNone;
}

bool TFlowNode::MayHit(TPoint point) const {
  // A quick refusal ahead of HitTest and HandleTest. It may say true for a miss, but must not say
  // false for a point they would accept: a new hit area there needs a line here and in HitBounds.
  if (!DiagramShortcuts()) return true;
  // Handles lie within the bounds grown by a handle's size, the box and the outline's
  // inside within their own bounds (both half open, as the tests that use them).
  const long long s = std::abs(HandleMetrics(Chart()).size);
  const TRect r = GetBoundsRect();
  if (point.X >= r.Left - s && point.X < r.Right + s && point.Y >= r.Top - s && point.Y < r.Bottom + s) return true;
  if (m_outlineBounds.Contains(point) || m_textDrawRect.Contains(point)) return true;
  // Markers are few: the full test places them.
  if (Chart() && Chart()->Images())
    for (int index : m_markers)
      if (index != -1) return true;
  return false;
}

TRect TFlowNode::HitBounds() const {
  // A marker that may be showing makes the answer the whole plane, as its place is not worked out
  // here. This follows MayHit; keep the two in step.
  if (Chart() && Chart()->Images())
    for (int index : m_markers)
      if (index != -1) return {INT_MIN, INT_MIN, INT_MAX, INT_MAX};
  const long long s = std::abs(HandleMetrics(Chart()).size);
  const TRect r = GetBoundsRect();
  const auto grown = [s](int value, int sign) { return platform::SaturatedInt(value + sign * s); };
  TRect out{grown(r.Left, -1), grown(r.Top, -1), grown(r.Right, 1), grown(r.Bottom, 1)};
  for (const TRect& part : {m_outlineBounds, m_textDrawRect}) {
    // An empty part must not join the union: the 0, 0, 0, 0 of a node with no outline would
    // stretch the result to the chart's origin.
    if (part.Right <= part.Left || part.Bottom <= part.Top) continue;
    out = {std::min(out.Left, part.Left), std::min(out.Top, part.Top), std::max(out.Right, part.Right),
           std::max(out.Bottom, part.Bottom)};
  }
  return out;
}

THandleFlag TFlowNode::UnlessImmovable(THandleFlag handle) const {
  // A node that may not move still answers over its body, but as hfHit rather than a grip; the
  // sizing handles pass through unchanged.
  return !Moveable && (handle == hfMiddle || handle == hfDeadCenter) ? hfHit : handle;
}

// ---------------------------------------------------------------------------------------
// Dragging and moving

bool TFlowNode::CanTrack(THandleFlag flag) {
  // No handle, the body and the dead centre change no size, so they pass in any case. A fixed
  // width leaves top and bottom, a fixed height left and right; a corner needs both sizes free.
  const bool always = flag == hfNone || flag == hfMiddle || flag == hfDeadCenter;
  if (!SizeableX && !(always || flag == hfTop || flag == hfBottom)) return false;
  if (!SizeableY && !(always || flag == hfLeft || flag == hfRight)) return false;
  return true;
}

// The larger movement leads and the other is recomputed from the node's present size, in double so
// that the product cannot overflow int. Note that dy comes before dx in the parameters.
void TFlowNode::AdjustDeltasProportionally(bool proportional, THandleFlag flag, int& dy, int& dx) {
  // A node of no extent has no ratio to keep.
  if (!proportional || m_width == 0 || m_height == 0) return;
  // At these two corners growth means deltas of opposite sign. For a node 200 by 100, dx 40 gives
  // dy 20 at the bottom right but -20 at the top right.
  const bool mirrored = flag == hfTopRight || flag == hfBottomLeft;
  if (std::abs(dx) < std::abs(dy)) {
    dx = static_cast<int>(static_cast<double>(dy) * m_width / m_height);
    if (mirrored) dx = -dx;
  } else {
    dy = static_cast<int>(static_cast<double>(dx) * m_height / m_width);
    if (mirrored) dy = -dy;
  }
}

void TFlowNode::Track(THandleFlag flag, TPoint point, TTrackMode mode, bool proportional) {
  // Stops a nested call: whatever below leads back into Track returns here at once. AutoReset
  // restores the flag on every way out.
  if (m_tracking) return;
  const platform::AutoReset tracking(m_tracking, true);
  TFlowChart* chart = Chart();
  // The pointer is snapped, not the rectangle, so the steps below are differences between snapped
  // points.
  if (chart && chart->Grid().Snap()) chart->PointToMinorGrid(point);
  TRect r{m_left, m_top, m_left + m_width, m_top + m_height};

  if (mode == tmBegin) {
    m_trackingStart = point;
    m_trackStartRect = r;
    // Height over width: 300 high and 200 wide give 1.5. A box with no width or no height gets
    // 1.0, which keeps the divisions by q below defined.
    g_trackAspect = r.Width() != 0 && r.Bottom != r.Top ? static_cast<double>(r.Bottom - r.Top) / r.Width() : 1.0;
    return;
  }
  if (mode == tmEnd) {
    m_trackingState = 0;
    if (m_height != m_trackStartRect.Bottom - m_trackStartRect.Top || m_width != m_trackStartRect.Width())
      Modified = true;
    DoItemChanged(ctBounds);
    return;
  }

  m_trackingState = 2;
  int dx = point.X - m_trackingStart.X;
  int dy = point.Y - m_trackingStart.Y;
  if (dx == 0 && dy == 0) return;
  const double q = g_trackAspect;
  const int minW = m_minWidth, minH = m_minHeight;
  bool clamped = false;
  // The clamps push back the dragged edge and leave the opposite one, so a node at its minimum
  // does not slide: with the right at 500 and a minimum of 100, a left dragged to 450 returns to
  // 400.
  const auto clampLeft = [&] {
    if (r.Left >= r.Right - minW) r.Left = r.Right - minW, clamped = true;
  };
  const auto clampTop = [&] {
    if (r.Top >= r.Bottom - minH) r.Top = r.Bottom - minH, clamped = true;
  };
  const auto clampRight = [&] {
    if (r.Left + minW >= r.Right) r.Right = r.Left + minW, clamped = true;
  };
  const auto clampBottom = [&] {
    if (r.Top + minH >= r.Bottom) r.Bottom = r.Top + minH, clamped = true;
  };
  switch (flag) {
    case hfMiddle:
    case hfDeadCenter:
      r = {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
      m_trackingState = 1;
      break;
    case hfTopLeft:
      AdjustDeltasProportionally(proportional, flag, dy, dx);
      r.Left += dx, r.Top += dy;
      clampLeft(), clampTop();
      // After a clamp the ratio is restored by resetting one dragged edge. With q 1.5 and both
      // minimums 100 the top goes 150 above the bottom; with q 0.5 the left goes 200 before the
      // right. The other corners do the same with their own edges.
      if (proportional && clamped) {
        if (q >= 1)
          r.Top = static_cast<int>(r.Bottom - minH * q);
        else
          r.Left = static_cast<int>(r.Right - minW / q);
      }
      break;
    case hfTopRight:
      AdjustDeltasProportionally(proportional, flag, dy, dx);
      r.Right += dx, r.Top += dy;
      clampRight(), clampTop();
      if (proportional && clamped) {
        if (q >= 1)
          r.Top = static_cast<int>(r.Bottom - minH * q);
        else
          r.Right = static_cast<int>(r.Left + minW / q);
      }
      break;
    case hfBottomRight:
      AdjustDeltasProportionally(proportional, flag, dy, dx);
      r.Right += dx, r.Bottom += dy;
      clampRight(), clampBottom();
      if (proportional && clamped) {
        if (q >= 1)
          r.Bottom = static_cast<int>(r.Top + minH * q);
        else
          r.Right = static_cast<int>(r.Left + minW / q);
      }
      break;
    case hfBottomLeft:
      AdjustDeltasProportionally(proportional, flag, dy, dx);
      r.Left += dx, r.Bottom += dy;
      clampLeft(), clampBottom();
      if (proportional && clamped) {
        if (q >= 1)
          r.Bottom = static_cast<int>(r.Top + minH * q);
        else
          r.Left = static_cast<int>(r.Right - minW / q);
      }
      break;
    case hfTop: r.Top += dy, clampTop(); break;
    case hfRight: r.Right += dx, clampRight(); break;
    case hfBottom: r.Bottom += dy, clampBottom(); break;
    case hfLeft: r.Left += dx, clampLeft(); break;
    default: break;
  }
  // Steps are relative: the next one counts from this point and from the bounds stored below.
  m_trackingStart = point;
  NormalizeRect(r);
  // The text picture does not depend on where the node is: a move keeps it.
  const int layoutWidth = LayoutWidth();
  StoreBounds(r.Left, r.Top, r.Width(), r.Bottom - r.Top);
  if (m_minWidth > 0 && m_width < m_minWidth) m_width = m_minWidth;
  if (m_minHeight > 0 && m_height < m_minHeight) m_height = m_minHeight;
  UpdatePolygon();
  if (LayoutWidth() != layoutWidth) RenderText();
  if (Group()) Group()->UpdateBounds();
  UpdateLinks();
  m_defaultWidth = m_width;
  m_defaultHeight = m_height;
}

void TFlowNode::Offset(int dx, int dy, bool force) {
  NoteGeometry();
  // Inside a group the position changes only with force; the outline and the links are refreshed
  // either way.
  if (!Group() || force) {
    // Far out (from a file) the node stops at int's end.
    const auto moved = [](int from, int by) { return std::max(0, platform::SaturatedInt(int64_t{from} + by)); };
    // Left and top do not go below 0: 100 moved by -300 stops at 0. Snapping follows the clamp, so
    // the snapped point is what gets stored.
    TPoint p{moved(m_left, dx), moved(m_top, dy)};
    if (Chart() && Chart()->Grid().Snap()) Chart()->PointToMinorGrid(p);
    m_left = p.X;
    m_top = p.Y;
  }
  UpdatePolygon();
  UpdateLinks();
}

// ---------------------------------------------------------------------------------------
// Quarter turns and mirrors

THandleFlag TFlowNode::_rotateHandle(int degrees, THandleFlag site) {
  // The ring runs clockwise and wraps at its end: 90 degrees takes hfLeft, at index 3, to (3 + 1)
  // % 4, which is hfTop. Corners and the dead centre are not in it and come back unchanged.
  static constexpr THandleFlag ring[] = {hfTop, hfRight, hfBottom, hfLeft};
  int steps = 0;
  if (degrees == 90)
    steps = 1;
  else if (degrees == 180)
    steps = 2;
  else if (degrees == 270)
    steps = 3;
  for (int i = 0; i < 4; ++i)
    if (ring[i] == site) return ring[(i + steps) % 4];
  return site;
}

THandleFlag TFlowNode::_flipHandle(THandleFlag site, bool horizontal) {
  if (horizontal) return site == hfRight ? hfLeft : site == hfLeft ? hfRight : site;
  return site == hfTop ? hfBottom : site == hfBottom ? hfTop : site;
}

void TFlowNode::ReSiteLinks(const std::function<THandleFlag(THandleFlag)>& map) {
  // Changes which site an end is tied to, not where the end lies. UpdateLinks places it
  // afterwards, so the callers follow this with ReshapeAfterTurn.
  for (int i = 0; i < m_links.GetCount(); ++i) {
    TFlowItem* link = m_links.GetItem(i);
    if (link->BeginNode() == this) link->SetBeginSite(map(link->BeginSite()));
    if (link->EndNode() == this) link->SetEndSite(map(link->EndSite()));
  }
}

void TFlowNode::ReshapeAfterTurn() {
  // UpdatePolygon goes first because it turns the stored bounds, swapping width and height on a
  // quarter turn; the links and the default size take the turned values.
  UpdatePolygon();
  UpdateLinks();
  RenderText();
  m_defaultWidth = m_width;
  m_defaultHeight = m_height;
  Repaint(ctContent);
}

void TFlowNode::SetShapeAngle(TShapeAngle angle) {
  if (angle == m_shapeAngle) return;
  // How far clockwise the sites travel; a falling angle turns the node clockwise. From 0 to 270
  // gives 0 + 360 - 270 = 90, so a link at the top goes to the right.
  const int d = m_shapeAngle < angle ? m_shapeAngle + 360 - angle : (m_shapeAngle - angle) % 360;
  // m_outlineAngle still holds the old turn here; UpdatePolygon needs the difference between the
  // two and then brings it up to date.
  m_shapeAngle = angle;
  ReSiteLinks([d](THandleFlag site) { return _rotateHandle(d, site); });
  ReshapeAfterTurn();
}

void TFlowNode::SetShapeFlipHorizontal(bool value) {
  // Without this return a call with the present value would still swap the sites of the links.
  if (value == m_flipHorizontal) return;
  m_flipHorizontal = value;
  ReSiteLinks([](THandleFlag site) { return _flipHandle(site, /*horizontal=*/true); });
  ReshapeAfterTurn();
}

void TFlowNode::SetShapeFlipVertical(bool value) {
  if (value == m_flipVertical) return;
  m_flipVertical = value;
  ReSiteLinks([](THandleFlag site) { return _flipHandle(site, /*horizontal=*/false); });
  ReshapeAfterTurn();
}

void TFlowNode::RotateShape(bool clockwise) {
  if (clockwise)
    SetShapeAngle(m_shapeAngle == 0 ? 270 : m_shapeAngle - 90);
  else
    SetShapeAngle((m_shapeAngle + 90) % 360);
}

void TFlowNode::FlipShape(bool horizontal) {
  if (horizontal)
    SetShapeFlipHorizontal(!m_flipHorizontal);
  else
    SetShapeFlipVertical(!m_flipVertical);
}

// ---------------------------------------------------------------------------------------
// Markers and the space drawing adds

bool TFlowNode::HasMarker(int slot) const {
  const vcl::TCustomImageList* images = Chart() ? Chart()->Images() : nullptr;
  if (!images || slot < 0 || slot >= kNodeMarkerSlots) return false;
  // An index read from a file may lie outside the list: such a marker is not there.
  const int index = m_markers[static_cast<size_t>(slot)];
  return index >= 0 && index < images->Count();
}

TRect TFlowNode::GetImageRect(int slot) const {
  const vcl::TCustomImageList* images = Chart() ? Chart()->Images() : nullptr;
  if (!images || slot < 0 || slot >= kNodeMarkerSlots) return {};
  const int px = TwipsPerPixelX();
  const int iw = images->Width() * px;
  const int ih = images->Height() * TwipsPerPixelY();
  // Slots stand side by side above the turned outline's left end, one pixel clear of it, and a
  // slot without a marker keeps its space. With images of 16 by 16 pixels and 15 twips to a pixel,
  // slot 2 spans 480 to 720 from the left and 255 to 15 above the top.
  const TRect outline = GetPolygonBounds(m_polygon);
  const int pl = outline.Left, pt = outline.Top;
  return {pl + iw * slot, pt - ih - px, pl + iw * slot + iw, pt - px};
}

int TFlowNode::GetMarkerIndexAtPoint(TPoint point) const {
  if (!Chart() || !Chart()->Images()) return -1;
  // HasMarker is needed as GetImageRect gives a rectangle for empty slots too. The answer is the
  // slot, not the image's index.
  for (int slot = 0; slot < kNodeMarkerSlots; ++slot)
    if (HasMarker(slot) && GetImageRect(slot).Contains(point)) return slot;
  return -1;
}

TRect TFlowNode::GetExtraSpace() {
  // The result is four margins, not a place: left, top, right and bottom. Where needs overlap the
  // larger counts, not the sum: a pen of 30, markers 240 high and a shadow offset of 60 give 15,
  // 240, 60, 60.
  const int p = m_pen.Width() / 2;
  const int sh = m_shadow.Visible() ? m_shadow.Offset() : 0;
  bool markers = false;
  for (int index : m_markers) markers = markers || index != -1;
  const vcl::TCustomImageList* images = Chart() ? Chart()->Images() : nullptr;
  const int m = images && markers ? images->Height() * TwipsPerPixelY() : 0;
  return {p, std::max(m, p), std::max(sh, p), std::max(sh, p)};
}
