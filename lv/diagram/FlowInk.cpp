// Ink strokes: their bounds and handles, hit tests against the polyline, moving and
// stretching, recording new points and the "Ink" element.

#include "lv/diagram/FlowInk.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "lv/diagram/DiagramXml.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowGroup.h"
#include "lv/diagram/FlowNode.h"
#include "lv/diagram/FlowSettings.h"
#include "lv/diagram/Flowhelpers.h"
#include "platform/base/Saturate.h"
#include "platform/gfx/Graphics.h"
#include "platform/vcl/Graphics.h"

namespace {

using platform::SaturatedInt;
using platform::TruncatedInt;

// How a handle stretches one axis: 0 leaves it alone, +1 moves the far (right or bottom)
// edge with the mouse, scaling about the near one, -1 moves the near edge, scaling about
// the far one.
void StretchOf(THandleFlag handle, int& x, int& y) {
  // A corner counts for both axes, an edge for one: hfTopLeft gives (-1, -1), hfRight gives (1,
  // 0), and a handle that is neither gives (0, 0).
  const bool left = handle == hfTopLeft || handle == hfBottomLeft || handle == hfLeft;
  const bool right = handle == hfTopRight || handle == hfBottomRight || handle == hfRight;
  const bool top = handle == hfTopLeft || handle == hfTopRight || handle == hfTop;
  const bool bottom = handle == hfBottomLeft || handle == hfBottomRight || handle == hfBottom;
  x = left ? -1 : right ? 1 : 0;
  y = top ? -1 : bottom ? 1 : 0;
}

// The new coordinate of c when the extent from the anchor grows by `by`, rounded half up
// and truncated toward zero.
int Scaled(int c, int anchor, int extent, long long by) {
  // The extent divides here, so it must not be zero; Stretch skips such an axis. With anchor 100,
  // extent 200 and by 50 the factor is 1.25, and c = 200 becomes 225.
  const double factor = (static_cast<double>(extent) + static_cast<double>(by)) / extent;
  return TruncatedInt(static_cast<double>(anchor) + (static_cast<double>(c) - anchor) * factor + 0.5);
}

}  // namespace

TFlowInk::TFlowInk(TFlowChart* chart, const TRect&) : TFlowItem(chart) {
  m_pen.SetColor(vcl::clBlack);
  m_pen.SetStyle(vcl::psSolid);
  m_pen.SetWidth(1);
  // The handler is set after the default pen values, so those do not ask for a repaint. It holds
  // this object's address, which a copied stroke could not share.
  m_pen.OnChange = [this] { Repaint(ctAppearance); };
}

TFlowInk::~TFlowInk() { m_pen.OnChange = nullptr; }

TFlowItem* TFlowInk::Clone() {
  UpdateState();
  return new TFlowInk(Chart());
}

void TFlowInk::SetPen(const vcl::TPen& pen) {
  // One repaint for the whole copy.
  const auto handler = std::move(m_pen.OnChange);
  // A moved-from handler need not be empty, so it is cleared before Assign can call it.
  m_pen.OnChange = nullptr;
  m_pen.Assign(pen);
  m_pen.OnChange = handler;
  Repaint(ctAppearance);
}

TRect TFlowInk::GetBoundsRect() const {
  if (m_points.Count() == 0) return {INT_MAX, INT_MAX, 0, 0};
  // The true extent, also for points left of or above the page, which nothing clamps.
  const TPoint& first = m_points.Item(0);
  // Starting from a real point rather than zero keeps the box tight: (-30, 40) and (-10, 20) give
  // (-30, 20, -10, 40), not a right edge of 0.
  TRect r{first.X, first.Y, first.X, first.Y};
  for (int i = 1; i < m_points.Count(); ++i) {
    const TPoint& p = m_points.Item(i);
    r.Left = std::min(r.Left, p.X);
    r.Top = std::min(r.Top, p.Y);
    r.Right = std::max(r.Right, p.X);
    r.Bottom = std::max(r.Bottom, p.Y);
  }
  return r;
}

TRect TFlowInk::GetHandleRect(THandleFlag handle) const { return HandleRectAround(Chart(), GetBoundsRect(), handle); }

bool TFlowInk::CanTrack(THandleFlag handle) {
  // Even an edge handle that changes one axis needs both flags. Moveable is not asked here:
  // HandleTest already reports hfHit instead of hfMiddle for a stroke that must not move.
  return handle == hfNone || handle == hfMiddle || (SizeableX && SizeableY);
}

THandleFlag TFlowInk::HandleTest(TPoint point) {
  THandleFlag result = hfNone;
  TFlowChart* chart = Chart();
  const int size = chart ? chart->Handles().Size() : 0;
  // The 64-bit half widens the sums below, so they clamp at the int limits instead of overflowing.
  const long long half = size / 2;
  const TRect b = GetBoundsRect();
  const TRect near{SaturatedInt(b.Left - half), SaturatedInt(b.Top - half), SaturatedInt(b.Right + half),
                   SaturatedInt(b.Bottom + half)};
  // The box test spares most misses the walk over the segments.
  if (near.Contains(point)) {
    // The tolerance shrinks as the zoom grows, so it stays the same on screen: size 100 gives 50
    // at 200 percent and 200 at 50 percent.
    const int t = chart ? static_cast<int>(size / (chart->GetZoom() / 100.0)) : 0;
    for (int i = 0; i + 1 < m_points.Count(); ++i)
      if (IsPointNearSegment(t, m_points.Item(i), m_points.Item(i + 1), point)) {
        result = hfMiddle;
        break;
      }
  }
  // The handles are tested after the line and override it, so a handle lying on the stroke can
  // still be grabbed. The loop relies on hfTopLeft to hfLeft being consecutive values; where
  // handles overlap, the first wins.
  for (int h = hfTopLeft; h <= hfLeft; ++h)
    if (HandleRectAround(chart, b, static_cast<THandleFlag>(h)).Contains(point)) {
      result = static_cast<THandleFlag>(h);
      break;
    }
  if (result == hfMiddle && !Moveable) result = hfHit;
  return result;
}

int TFlowInk::HitTest(TPoint point) {
  const THandleFlag h = HandleTest(point);
  // 0 is a miss, 1 the line itself, 2 a sizing handle.
  return h == hfNone ? 0 : (h == hfHit || h == hfMiddle) ? 1 : 2;
}

void TFlowInk::Offset(int dx, int dy, bool) {
  for (int i = 0; i < m_points.Count(); ++i) {
    TPoint& p = m_points.Item(i);
    // A coordinate that reaches the int limit stays there, so moving back does not restore the
    // shape.
    p = {SaturatedInt(static_cast<long long>(p.X) + dx), SaturatedInt(static_cast<long long>(p.Y) + dy)};
  }
}

bool TFlowInk::Stretch(THandleFlag handle, TPoint point, TPoint delta) {
  const TRect b = GetBoundsRect();
  int x = 0, y = 0;
  StretchOf(handle, x, y);
  // A step that would turn the box inside out is refused as a whole.
  if ((x < 0 && point.X >= b.Right) || (x > 0 && point.X <= b.Left)) return false;
  if ((y < 0 && point.Y >= b.Bottom) || (y > 0 && point.Y <= b.Top)) return false;
  // Box, extent and anchor are taken once before the loop, because the loop changes the points
  // they come from.
  const int width = SaturatedInt(static_cast<long long>(b.Right) - b.Left);
  const int height = SaturatedInt(static_cast<long long>(b.Bottom) - b.Top);
  // The anchor is the edge that stays put. For a box from 100 to 300 whose left edge is dragged by
  // -50, the sign turns that into a growth of 50 and a factor of 1.25 about 300: 100 goes to 50,
  // 200 to 175, and 300 stays.
  const int anchorX = x < 0 ? b.Right : b.Left, anchorY = y < 0 ? b.Bottom : b.Top;
  for (int i = 0; i < m_points.Count(); ++i) {
    TPoint& p = m_points.Item(i);
    // An axis without extent has nothing to scale.
    if (x != 0 && width != 0) p.X = Scaled(p.X, anchorX, width, x * static_cast<long long>(delta.X));
    if (y != 0 && height != 0) p.Y = Scaled(p.Y, anchorY, height, y * static_cast<long long>(delta.Y));
  }
  return true;
}

void TFlowInk::Track(THandleFlag handle, TPoint point, TTrackMode mode, bool) {
  // A call that comes back in while a step is being handled, say from a change handler, is
  // ignored.
  if (m_tracking) return;
  const TBusyFlag busy(m_tracking, true);
  if (mode == tmBegin) m_trackingStart = point;
  if (mode == tmMove) {
    // The distance is counted from the last accepted step, not from the start of the drag: mouse
    // positions 10, 25, 30 move the stroke by 15, then 5.
    const TPoint d{SaturatedInt(static_cast<long long>(point.X) - m_trackingStart.X),
                   SaturatedInt(static_cast<long long>(point.Y) - m_trackingStart.Y)};
    if (handle == hfMiddle) {
      Offset(d.X, d.Y, /*flag=*/false);
      m_trackingStart = point;
    } else if (handle >= hfTopLeft && handle <= hfLeft) {
      // A refused step keeps the remembered point, so the next accepted one covers it.
      if (Stretch(handle, point, d)) m_trackingStart = point;
    } else if (handle == hfEnd) {
      m_points.Add(point);
    }
    // The group's frame is refitted at each move, so it follows during the drag.
    if (Group()) Group()->UpdateBounds();
  }
  // The chart is told of the change once, when the drag ends.
  if (mode == tmEnd) {
    Modified = true;
    DoItemChanged(ctBounds);
  }
}

void TFlowInk::Draw(vcl::TCanvas* canvas, TDrawMode mode) {
  gfx::DeviceContext* dc = canvas ? canvas->Handle() : nullptr;
  if (m_drawing || !dc) return;
  const TBusyFlag drawing(m_drawing, true);
  gfx::Graphics graphics(*dc);
  PrepareItemGraphics(graphics, Chart());
  // A polyline needs two points, so a stroke of one point draws nothing.
  if ((mode == dmNormal || mode == dmOutline) && GetVisible() && m_points.Count() > 1) {
    std::vector<gfx::PointF> points;
    for (int i = 0; i < m_points.Count(); ++i)
      points.push_back({static_cast<float>(m_points.Item(i).X), static_cast<float>(m_points.Item(i).Y)});
    graphics.SetSmoothingMode(gfx::SmoothingMode::AntiAlias);
    graphics.DrawLines(ItemPen(m_pen), points.data(), static_cast<int>(points.size()));
  }
  if (mode == dmHandles && GetSelected() && Chart()) {
    const THandleRank rank = Chart()->TrackedItem() == this ? THandleRank::kPrimary : THandleRank::kSecondary;
    DrawSizeHandles(graphics, *this, rank, gfx::Color(255, 255, 255), TEdgeFrame::kBoundsLessHalf);
  }
}

void TFlowInk::SaveToXml(TDiagramElement& element) {
  TFlowItem::SaveToXml(element);
  // The name is set after the base class has written its part, so this one stands.
  element.Name = "Ink";
  SavePenToXml(*element.AddChild("Pen"), m_pen);
  m_points.SaveToXml(*element.AddChild("Points"));
}

void TFlowInk::LoadFromXml(const TDiagramElement& element) {
  TFlowItem::LoadFromXml(element);
  // While the loading flag is set, pen changes are not reported to the chart as item changes. The
  // earlier value is put back, not false, so an enclosing load keeps its flag.
  const bool wasLoading = Loading();
  SetLoading(true);
  LoadPenFromXml(element.Child("Pen"), m_pen);
  if (const TDiagramElement* points = element.Child("Points")) m_points.LoadFromXml(*points);
  SetLoading(wasLoading);
}
