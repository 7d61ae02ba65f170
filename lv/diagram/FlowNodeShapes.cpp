// Node outlines: the common frame that turns and mirrors them, the flowchart shapes and the
// value stream icons. Every coordinate is a fraction of the unturned box, so the shapes
// keep their proportions at any size.

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "lv/diagram/FlowNode.h"
#include "platform/base/Saturate.h"

namespace {

using platform::TruncatedInt;

using gfx::GraphicsPath;
using gfx::PointF;

// A corner before narrowing: sums such as L + (W * 3) / 4 stay exact in long long, and
// TruncatedInt brings them to int once, at the end of UpdateFlowchartPolygon.
struct TWidePoint {
  long long X, Y;
};

PointF F(double x, double y) { return {static_cast<float>(x), static_cast<float>(y)}; }

// The path moved by (dx, dy), as a new path.
GraphicsPath Moved(const GraphicsPath& path, double dx, double dy) {
  // Works on a copy, so one wheel, lens or card edge can be placed several times from the same
  // path.
  GraphicsPath moved = path;
  gfx::Matrix m;
  m.Translate(dx, dy);
  moved.Transform(m);
  return moved;
}

// Angles are in degrees, clockwise from the right. Reversed draws the same curve from its other
// end, which matters where pieces are connected: the end of one must meet the start of the next.
GraphicsPath Arc(double x, double y, double w, double h, double start, double sweep, bool reversed = false) {
  GraphicsPath path;
  path.AddArc(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h),
              static_cast<float>(start), static_cast<float>(sweep));
  if (reversed) path.Reverse();
  return path;
}

// The flattened points of every figure, truncated to twips.
std::vector<TPoint> FlatPoints(const GraphicsPath& path) {
  // The figures run together into one list and their breaks are lost, so an outline built from
  // several pieces becomes a single polygon and its pieces must follow on from one another.
  std::vector<TPoint> points;
  for (const gfx::Figure& figure : path.ToFigures(gfx::kDefaultFlatness))
    for (const gfx::PointD& p : figure.points) points.push_back({TruncatedInt(p.x), TruncatedInt(p.y)});
  return points;
}

void Flatten(GraphicsPath& path) { path.Flatten(nullptr, static_cast<float>(gfx::kDefaultFlatness)); }

}  // namespace

// ---------------------------------------------------------------------------------------
// The common frame

void TFlowNode::UpdatePolygon() {
  // The stored bounds lie turned by m_outlineAngle, the wanted turn is m_shapeAngle. The method
  // turns the bounds back, lets the shape for the type build itself in the upright box, then turns
  // outline, details, text area and bounds to the new angle. Called again with nothing changed, it
  // swaps no mirrors.
  NoteGeometry();
  const double angle = m_shapeAngle == 0 ? 0.0 : (360 - m_shapeAngle) * std::numbers::pi / 180;
  // The change of turn since the last call, brought into 0 to 359: from 0 to 270 gives -270, then
  // 90, and the mirrors swap.
  int d = (m_outlineAngle - m_shapeAngle) % 360;
  if (d < 0) d += 360;
  // A quarter turn makes a left-right mirror a top-bottom one: the node stays its turned self.
  if (d == 90 || d == 270) std::swap(m_flipHorizontal, m_flipVertical);

  // Back to the unturned box, about the centre of the bounds as they are.
  TRect box = GetBoundsRect();
  // The turns below are about this point, so a node turns on the spot; the sum is taken wide
  // because two int edges can exceed int.
  const TPoint centre{static_cast<int>((static_cast<long long>(box.Left) + box.Right) / 2),
                      static_cast<int>((static_cast<long long>(box.Top) + box.Bottom) / 2)};
  RotateRectQuarterTurns(centre, &box, m_outlineAngle);
  // From here to the StoreBounds near the end the node holds its unturned bounds, so a shape
  // method must not take them for the place on the chart.
  StoreBounds(box.Left, box.Top, box.Width(), box.Bottom - box.Top);

  // Only some icons fill these or hide the outline, so they are cleared first; otherwise the
  // details of an earlier type or place would stay.
  m_detailPath.Reset();
  m_detailFillPath.Reset();
  m_outlineHidden = false;
  // Relies on the value stream types coming from ntVsmInventory on in the enumeration. They give
  // their text the whole box, while the flowchart shapes set their own area.
  if (m_type >= ntVsmInventory) m_textRect = box;
  switch (m_type) {
    case ntVsmInventory: UpdateInventoryPolygon(box, angle, centre); break;
    case ntVsmSupplierOrCustomer: UpdateSupplierOrCustomerPolygon(box, angle, centre); break;
    case ntVsmTruck: UpdateTruckPolygon(box, angle, centre); break;
    case ntVsmWithdrawal: UpdateWithdrawalPolygon(box, angle, centre); break;
    case ntVsmKanbanPost: UpdateKanbanPostPolygon(box, angle, centre); break;
    case ntVsmSupermarket: UpdateSupermarketPolygon(box, angle, centre); break;
    case ntVsmProcess: UpdateVsmProcessPolygon(box, angle, centre); break;
    case ntVsmBufferStock: UpdateBufferStockPolygon(box, angle, centre); break;
    case ntVsmKaizenBurst: UpdateKaizenBurstPolygon(box, angle, centre); break;
    case ntVsmInformation: UpdateInformationPolygon(box, angle, centre); break;
    case ntVsmLoadLeveling: UpdateLoadLevelingPolygon(box, angle, centre); break;
    case ntVsmSignalKanban: UpdateSignalKanbanPolygon(box, angle, centre); break;
    case ntVsmProductionKanban: UpdateProductionKanbanPolygon(box, angle, centre); break;
    case ntVsmWithdrawalKanban: UpdateWithdrawalKanbanPolygon(box, angle, centre); break;
    case ntVsmBatchesKanban: UpdateBatchesKanbanPolygon(box, angle, centre); break;
    case ntVsmSequencedPullBall: UpdateSequencedPullBallPolygon(box, angle, centre); break;
    case ntVsmFifoSequenceFlow: UpdateFifoSequenceFlowPolygon(box, angle, centre); break;
    case ntVsmOperator: UpdateOperatorPolygon(box, angle, centre); break;
    case ntVsmGoSeeScheduling: UpdateGoSeeSchedulingPolygon(box, angle, centre); break;
    default:
      if (!UpdateFlowchartPolygon(box, angle, centre)) {
        // No outline of its own: nothing to paint or hit, rather than the outline of an
        // earlier type or place. The text keeps the box.
        m_polygon.SetPoints(nullptr, 0);
        m_outlineBounds = {};
        m_textRect = box;
      }
      break;
  }
  // The icons add their details in the unturned box, and here these get the turn and mirrors that
  // SetOutline has already given the outline.
  if (m_type >= ntVsmInventory) TurnDetails(angle, centre);

  // Text areas are turned, never mirrored; the bounds follow the turn.
  const int forward = (360 - m_shapeAngle % 360) % 360;
  // The outline's angle is 360 less the shape's, and forward is the same in degrees: 90 gives 270,
  // and 0 gives 0 through the second modulo. Turning by 360 - a now and by a on the next call
  // makes a full circle, which is how the unturned box is found again.
  RotateRectQuarterTurns(centre, &m_textRect, forward);
  RotateRectQuarterTurns(centre, &box, forward);
  StoreBounds(box.Left, box.Top, box.Width(), box.Bottom - box.Top);
  // Must come last and go with the bounds just stored: the next call undoes exactly this turn.
  // Left at the old value, it would turn the box back by the wrong amount.
  m_outlineAngle = m_shapeAngle;
}

// Turns first and mirrors second, so the mirrors act along the chart's axes and not the shape's
// own. That is why UpdatePolygon swaps them on a quarter turn, and why TurnDetails must keep the
// same order.
void TFlowNode::SetOutline(std::vector<TPoint> points, double angle, TPoint centre) {
  const int n = static_cast<int>(points.size());
  RotatePoints(centre, points.data(), n, angle);
  FlipPoints(points.data(), n, m_flipVertical, m_flipHorizontal, centre.X, centre.Y);
  m_polygon.SetPoints(points.data(), n);
  // An outline without points keeps empty bounds, which HitBounds skips; points[0] may be read
  // only once there is a point.
  m_outlineBounds = {};
  if (m_polygon.Count() > 0) {
    m_outlineBounds = {points[0].X, points[0].Y, points[0].X, points[0].Y};
    for (const TPoint& p : points) {
      m_outlineBounds.Left = std::min(m_outlineBounds.Left, p.X);
      m_outlineBounds.Top = std::min(m_outlineBounds.Top, p.Y);
      m_outlineBounds.Right = std::max(m_outlineBounds.Right, p.X);
      m_outlineBounds.Bottom = std::max(m_outlineBounds.Bottom, p.Y);
    }
  }
}

void TFlowNode::SetOutline(const gfx::GraphicsPath& path, double angle, TPoint centre) {
  SetOutline(FlatPoints(path), angle, centre);
}

void TFlowNode::TurnDetails(double angle, TPoint centre) {
  for (GraphicsPath* path : {&m_detailPath, &m_detailFillPath}) {
    // Icons without details leave one or both paths empty, and there is nothing to turn then.
    if (path->GetPointCount() == 0) continue;
    RotatePath(path, centre, angle);
    FlipPath(path, centre, m_flipVertical, m_flipHorizontal);
  }
}

// ---------------------------------------------------------------------------------------
// Flowchart shapes

bool TFlowNode::UpdateFlowchartPolygon(const TRect& box, double angle, TPoint centre) {
  // Wide enough that no file's bounds overflow on the way.
  const long long L = box.Left, T = box.Top, R = box.Right, B = box.Bottom;
  const long long W = R - L, H = B - T;
  const int a = m_shapeAngle;
  const bool quarter = a == 90 || a == 270, upright = a == 0 || a == 180;
  // Where a mirror moves the text to the other side of the shape: across its height, or
  // along its width.
  const bool acrossHeight = (m_flipHorizontal && quarter) || (m_flipVertical && upright);
  // UpdatePolygon turns the text area but does not mirror it, so a mirrored shape needs its text
  // area moved over here, still in the unturned box. After a quarter turn the chart's horizontal
  // runs along the shape's height, hence the crossed pairs.
  const bool alongWidth = (m_flipVertical && quarter) || (m_flipHorizontal && upright);
  TRect text = box;
  GraphicsPath path;
  std::vector<TWidePoint> points;
  // Tells which of the two was filled: path for shapes with curves, points for those with straight
  // sides.
  bool curved = false;
  switch (m_type) {
    case ntRectangle: points = {{L, T}, {R, T}, {R, B}, {L, B}}; break;
    case ntEllipse:
      path.AddEllipse(static_cast<float>(L), static_cast<float>(T), static_cast<float>(W), static_cast<float>(H));
      curved = true;
      break;
    case ntRoundRect: {
      // rx and ry are the full size of the corner's ellipse, so the rounding itself is half of
      // that: W 1000 gives rx 500 and a corner 250 wide. From 1440 up the corner stops growing.
      // The path joins the arcs with straight sides.
      const long long rx = W >= 1440 ? 720 : W / 2, ry = H >= 1440 ? 720 : H / 2;
      path.AddArc(R - rx, T, rx, ry, 270, 90);
      path.AddArc(R - rx, B - ry, rx, ry, 0, 90);
      path.AddArc(L, B - ry, rx, ry, 90, 90);
      path.AddArc(L, T, rx, ry, 180, 90);
      path.CloseFigure();
      curved = true;
      break;
    }
    // A triangle's text keeps an eighth off each side next to the apex and off the apex
    // end; a mirror that moves the apex moves that eighth with it.
    case ntTriangleTop:
      points = {{L + W / 2, T}, {R, B}, {L, B}};
      text.Left += W / 8;
      // Width() has already lost the left eighth: with W 800 the left moves in by 100 and the
      // right by 700 / 8, which is 87.
      text.Right -= text.Width() / 8;
      if (acrossHeight)
        text.Bottom -= H / 8;
      else
        text.Top += H / 8;
      break;
    case ntTriangleBottom:
      points = {{L + W / 2, B}, {R, T}, {L, T}};
      text.Left += W / 8;
      text.Right -= text.Width() / 8;
      if (acrossHeight)
        text.Top += H / 8;
      else
        text.Bottom -= H / 8;
      break;
    case ntTriangleLeft:
      points = {{L, T + H / 2}, {R, T}, {R, B}};
      text.Top += H / 8;
      text.Bottom -= (text.Bottom - text.Top) / 8;
      if (alongWidth)
        text.Right -= W / 8;
      else
        text.Left += W / 8;
      break;
    case ntTriangleRight:
      points = {{R, T + H / 2}, {L, B}, {L, T}};
      text.Top += H / 8;
      text.Bottom -= (text.Bottom - text.Top) / 8;
      if (alongWidth)
        text.Left += W / 8;
      else
        text.Right -= W / 8;
      break;
    case ntDiamond: points = {{L, T + H / 2}, {L + W / 2, T}, {R, T + H / 2}, {L + W / 2, B}}; break;
    case ntPentagon:
      points = {{L, T + H / 3}, {L + W / 2, T}, {R, T + H / 3}, {L + (W * 3) / 4, B}, {L + W / 4, B}};
      text.Left += W / 8, text.Right -= W / 8;
      break;
    case ntHexagon:
      points = {{L, T + H / 2}, {L + W / 4, T},       {L + (W * 3) / 4, T},
                {R, T + H / 2}, {L + (W * 3) / 4, B}, {L + W / 4, B}};
      text.Left += W / 8, text.Right -= W / 8;
      break;
    case ntOctogon:
      points = {{L, T + H / 3},       {L + W / 3, T},       {L + (W * 2) / 3, T}, {R, T + H / 3},
                {R, T + (H * 2) / 3}, {L + (W * 2) / 3, B}, {L + W / 3, B},       {L, T + (H * 2) / 3}};
      text.Left += W / 8, text.Right -= W / 8;
      break;
    case ntTerminator: {
      // Each end is half an ellipse e wide and as high as the box, drawn as two quarter arcs: W
      // 1000 gives e 500, so an end takes up 250.
      const long long e = W >= 1440 ? 720 : W / 2;
      path.AddArc(R - e, T, e, H, 270, 90);
      path.AddArc(R - e, T, e, H, 0, 90);
      path.AddArc(L, T, e, H, 90, 90);
      path.AddArc(L, T, e, H, 180, 90);
      path.CloseFigure();
      curved = true;
      break;
    }
    case ntDelay: {
      // The control points lie m beyond the right edge so that the curve itself just reaches it:
      // its middle is at R - l / 4 + 3 * m / 4, and with l 480 and m 160 that is R - 120 + 120.
      // Change l and m together or the curve leaves the box or falls short of it.
      const long long l = W >= 1440 ? 480 : W / 3, m = W >= 1440 ? 160 : W / 9;
      path.AddLine(F(L, T), F(R - l, T));
      path.AddBezier(F(R - l, T), F(R + m, T + H / 4), F(R + m, T + (H * 3) / 4), F(R - l, B));
      path.AddLine(F(R - l, B), F(L, B));
      path.AddLine(F(L, B), F(L, T));
      curved = true;
      if (alongWidth)
        text.Left += m;
      else
        text.Right -= m;
      break;
    }
    case ntDocument: {
      // The lower edge is a wave about a line l above the bottom. It swings by some 0.29 of o,
      // about 104 for o 360, which is less than the 120 of l, so it stays in the box. The text
      // gives up l + o on the wavy side: 400 of a height of 1200.
      const long long l = H >= 1440 ? 120 : H / 12, o = H >= 1440 ? 360 : H / 4;
      path.AddLine(F(L, T), F(R, T));
      path.AddLine(F(R, T), F(R, B - l));
      path.AddBezier(F(R, B - l), F(L + (W * 3) / 4, B - l - o), F(L + W / 4, B + o - l), F(L, B - l));
      path.AddLine(F(L, B - l), F(L, T));
      curved = true;
      if (acrossHeight)
        text.Top += l + o;
      else
        text.Bottom -= l + o;
      break;
    }
    case ntStorage: {
      const long long l = H >= 1440 ? 144 : H / 10, o = H >= 1440 ? 205 : H / 7;
      // u and v are the ends of the lid's curves. The path starts at v, goes round the body to u,
      // along the front of the lid to v, along its back to u, and over the front once more. The
      // repeated curve brings it to v again, so no closing line cuts across the lid.
      const PointF u = F(L, T + l), v = F(R, T + l);
      path.AddLine(v, F(R, B - l));
      path.AddBezier(F(R, B - l), F(L + (W * 3) / 4, B + o - l), F(L + W / 4, B + o - l), F(L, B - l));
      path.AddLine(F(L, B - l), u);
      path.AddBezier(u, F(L + W / 4, T + l + o), F(L + (W * 3) / 4, T + l + o), v);
      path.AddBezier(v, F(L + (W * 3) / 4, T + l - o), F(L + W / 4, T + l - o), u);
      path.AddBezier(u, F(L + W / 4, T + l + o), F(L + (W * 3) / 4, T + l + o), v);
      curved = true;
      if (acrossHeight)
        text.Top += l, text.Bottom -= l + o;
      else
        text.Top += l + o, text.Bottom -= l;
      break;
    }
    case ntDisplay: {
      // As in ntDelay the curve's middle just touches the right edge: 288 / 4 is 72, and so is
      // three quarters of 96. The pointed left end takes 0.75 * l from the text, the round end o.
      const long long l = W >= 1440 ? 288 : W / 5, o = W >= 1440 ? 96 : W / 15;
      path.AddLine(F(L, T + H / 2), F(L + l, T));
      path.AddLine(F(L + l, T), F(R - l, T));
      path.AddBezier(F(R - l, T), F(R + o, T + H / 4), F(R + o, T + (H * 3) / 4), F(R - l, B));
      path.AddLine(F(R - l, B), F(L + l, B));
      path.AddLine(F(L + l, B), F(L, T + H / 2));
      curved = true;
      if (alongWidth)
        text.Left += o, text.Right = TruncatedInt(R - 0.75 * l);
      else
        text.Left = TruncatedInt(L + 0.75 * l), text.Right -= o;
      break;
    }
    case ntData: {
      // l is the slant. The text gives up 0.75 * l on both sides, so a left-right mirror needs no
      // case of its own: W 800 gives a slant of 200 and text set in by 150.
      const long long l = W >= 1440 ? 360 : W / 4;
      points = {{L + l, T}, {R, T}, {R - l, B}, {L, B}};
      text = {TruncatedInt(L + 0.75 * l), box.Top, TruncatedInt(R - 0.75 * l), box.Bottom};
      break;
    }
    case ntArrowRight: {
      // The head takes the last third of the length and the shaft the middle half of the height.
      // The text runs halfway into the head: for W 900 and H 400 it keeps 100 off top and bottom
      // and 150 off the pointed end.
      const long long l = W / 3, m = H / 4;
      points = {{L, T + m}, {R - l, T + m}, {R - l, T}, {R, T + H / 2}, {R - l, B}, {R - l, B - m}, {L, B - m}};
      text.Top += m, text.Bottom -= m;
      if (alongWidth)
        text.Left += l / 2;
      else
        text.Right -= l / 2;
      break;
    }
    // Tells UpdatePolygon that the type has no shape here; nothing of the node has been changed
    // yet.
    default: return false;
  }
  if (curved) {
    SetOutline(path, angle, centre);
  } else {
    std::vector<TPoint> narrow;
    narrow.reserve(points.size());
    for (const TWidePoint& p : points)
      narrow.push_back({TruncatedInt(static_cast<double>(p.X)), TruncatedInt(static_cast<double>(p.Y))});
    SetOutline(std::move(narrow), angle, centre);
  }
  // Still unturned; UpdatePolygon turns it together with the box.
  m_textRect = text;
  return true;
}

// ---------------------------------------------------------------------------------------
// Value stream icons

namespace {

// The box as its edges and size, with points at fractions of it truncated to twips.
struct TFrame {
  explicit TFrame(const TRect& box)
      : L(box.Left), T(box.Top), R(box.Right), B(box.Bottom), W(box.Width()), H(box.Bottom - box.Top) {}
  TPoint P(double x, double y) const { return {TruncatedInt(x), TruncatedInt(y)}; }
  double L, T, R, B, W, H;
};

// Clockwise from the top left, without repeating the first corner.
std::vector<TPoint> Corners(const TFrame& f) { return {f.P(f.L, f.T), f.P(f.R, f.T), f.P(f.R, f.B), f.P(f.L, f.B)}; }

}  // namespace

void TFlowNode::UpdateInventoryPolygon(const TRect& box, double angle, TPoint centre) {
  const TFrame f(box);
  const double L = f.L, T = f.T, W = f.W, H = f.H;
  SetOutline({f.P(L + box.Width() / 2, T), f.P(f.R, f.B), f.P(L, f.B), f.P(L + box.Width() / 2, T)}, angle, centre);
  // A letter I.
  const double k = std::min(0.25 * W, 0.2 * H), x = L + 0.5 * W;
  m_detailPath.AddLine(F(x, T + 0.5 * H), F(x, T + 0.9 * H));
  for (double y : {T + 0.5 * H, T + 0.9 * H}) {
    // Starts a new stroke; without it the path would draw a line from the end of the previous
    // stroke to this one.
    m_detailPath.StartFigure();
    m_detailPath.AddLine(F(x - 0.5 * k, y), F(x + 0.5 * k, y));
  }
}

void TFlowNode::UpdateSupplierOrCustomerPolygon(const TRect& box, double angle, TPoint centre) {
  const TFrame f(box);
  // The roof is a row of saw teeth, listed from right to left: a slope down to y, a wall straight
  // up to the top, then the next slope. The last slope is the closing side, from x2 back to the
  // first point.
  const double y = f.T + 0.25 * f.H, x1 = f.L + 0.66 * f.W, x2 = f.L + 0.33 * f.W;
  SetOutline(
      {f.P(f.L, y), f.P(f.L, f.B), f.P(f.R, f.B), f.P(f.R, f.T), f.P(x1, y), f.P(x1, f.T), f.P(x2, y), f.P(x2, f.T)},
      angle, centre);
}

void TFlowNode::UpdateTruckPolygon(const TRect& box, double angle, TPoint centre) {
  const TFrame f(box);
  // yw is both the underside of the body and the top of the wheels. A wheel's diameter d is the
  // remaining quarter of the height, so it stands on the bottom of the box: H 400 puts yw at 300
  // and gives d 100.
  const int yw = TruncatedInt(f.T + 0.75 * f.H), x1 = TruncatedInt(f.L + 0.21875 * f.W),
            x2 = TruncatedInt(f.L + 0.8125 * f.W);
  const int yc = TruncatedInt(f.T + 0.33 * f.H), xc = TruncatedInt(f.L + 0.66 * f.W), d = TruncatedInt(0.25 * f.H);
  // Each wheel is two arcs of its circle, 225 and 135 degrees.
  const GraphicsPath a = Arc(x2 - d / 2, yw, d, d, 270, 225, /*reversed=*/true);
  const GraphicsPath b = Arc(x1 - d / 2, yw, d, d, 135, 135, /*reversed=*/true);
  GraphicsPath outline;
  // The order makes one closed line. a runs up to the top of the right wheel, the body follows
  // round to the left, b starts at the top of the left wheel, the moved a completes that wheel,
  // and the moved b completes the right one, ending where a began. The link between the last two
  // is the underside of the body.
  outline.AddPath(a, /*connect=*/true);
  const PointF body[] = {F(f.R, yw), F(f.R, yc), F(xc, yc), F(xc, f.T), F(f.L, f.T), F(f.L, yw)};
  outline.AddLines(body, 6);
  outline.AddPath(b, /*connect=*/true);
  outline.AddPath(Moved(a, x1 - x2, 0), /*connect=*/true);
  outline.AddPath(Moved(b, x2 - x1, 0), /*connect=*/true);
  SetOutline(outline, angle, centre);
  m_detailPath.AddLine(F(xc, yc), F(xc, yw));  // the back wall of the cab
}

void TFlowNode::UpdateWithdrawalPolygon(const TRect& box, double angle, TPoint centre) {
  const TFrame f(box);
  const double degrees = 180 / std::numbers::pi;
  // The open part of the ring runs from h degrees above the right side's middle to g below it. A
  // square box gives g about 26.6 and h 45, so the arc sweeps about 288.4. A box without width
  // takes 90 for both instead of dividing by 0.
  const double g = f.W > 0 ? std::atan(f.H / (2 * f.W)) * degrees : 90;
  const double h = f.W > 0 ? std::atan(f.H / f.W) * degrees : 90;
  const double sweep = 360 - g - h;
  std::vector<TPoint> points = FlatPoints(Arc(f.L, f.T, f.W, f.H, g, sweep, /*reversed=*/true));
  // The ring's width, and the inner arc.
  const int t = TruncatedInt(std::max(0.02 * std::min(f.W, f.H), 4.0));
  const std::vector<TPoint> inner = FlatPoints(Arc(f.L + t / 2, f.T + t / 2, f.W - t, f.H - t, g, sweep));
  // The head below needs the last outer and the first inner point; where an arc yields none, the
  // outline is left without a head.
  if (points.empty() || inner.empty()) {
    SetOutline(std::move(points), angle, centre);
    return;
  }
  // The head: barbs nine ring widths beyond the ring on either side, the tip in the middle
  // of the right side.
  const TPoint A = points.back(), B = inner.front();
  points.push_back({TruncatedInt(10.0 * A.X - 9.0 * B.X), TruncatedInt(10.0 * A.Y - 9.0 * B.Y)});
  points.push_back(f.P(f.R, f.T + box.Height() / 2));
  points.push_back({TruncatedInt(10.0 * B.X - 9.0 * A.X), TruncatedInt(10.0 * B.Y - 9.0 * A.Y)});
  // The inner arc leads back to the tail, where the closing side joins it to the first outer
  // point.
  points.insert(points.end(), inner.begin(), inner.end());
  SetOutline(std::move(points), angle, centre);
}

void TFlowNode::UpdateKanbanPostPolygon(const TRect& box, double angle, TPoint centre) {
  const TFrame f(box);
  // The post is a line drawing in the form of a polygon: down one arm, along the crossbar, down
  // the stem, over the foot and back the same way. It encloses no area, so HitTest and HandleTest
  // go by the box instead.
  const double L = f.L, T = f.T, R = f.R, B = f.B, W = f.W, m = T + 0.5 * f.H;
  SetOutline({f.P(L, T), f.P(L + 0.1 * W, m), f.P(L + 0.5 * W, m), f.P(L + 0.5 * W, B), f.P(L + 0.2 * W, B),
              f.P(L + 0.8 * W, B), f.P(L + 0.5 * W, B), f.P(L + 0.5 * W, m), f.P(R - 0.1 * W, m), f.P(R, T),
              f.P(R - 0.1 * W, m), f.P(L + 0.1 * W, m), f.P(L, T)},
             angle, centre);
}

void TFlowNode::UpdateSupermarketPolygon(const TRect& box, double angle, TPoint centre) {
  const TFrame f(box);
  // Shelves open to the left: each one is traced out and back from the right-hand wall, so the
  // closing side adds no line on the left and no area is enclosed.
  const double L = f.L, T = f.T, R = f.R, B = f.B, y1 = T + 0.66 * f.H, y2 = T + 0.33 * f.H;
  SetOutline({f.P(L, T), f.P(R, T), f.P(R, B), f.P(L, B), f.P(R, B), f.P(R, y1), f.P(L, y1), f.P(R, y1), f.P(R, y2),
              f.P(L, y2), f.P(R, y2), f.P(R, T), f.P(L, T)},
             angle, centre);
}

void TFlowNode::UpdateVsmProcessPolygon(const TRect& box, double angle, TPoint centre) {
  const TFrame f(box);
  SetOutline(Corners(f), angle, centre);
  m_detailPath.AddLine(F(f.L, f.T + 0.25 * f.H), F(f.R, f.T + 0.25 * f.H));
}

void TFlowNode::UpdateBufferStockPolygon(const TRect& box, double angle, TPoint centre) {
  const TFrame f(box);
  SetOutline(Corners(f), angle, centre);
  m_detailPath.AddLine(F(f.L, f.T + f.H / 3), F(f.R, f.T + f.H / 3));
  m_detailPath.StartFigure();
  m_detailPath.AddLine(F(f.L, f.T + 2 * f.H / 3), F(f.R, f.T + 2 * f.H / 3));
}

void TFlowNode::UpdateKaizenBurstPolygon(const TRect& box, double angle, TPoint centre) {
  const TFrame f(box);
  // Points run clockwise from the left, alternating tips and notches. Tips on L, T, R and B keep
  // the star as large as its box; a point out of order would make its sides cross.
  const double L = f.L, T = f.T, R = f.R, B = f.B, W = f.W, H = f.H;
  // clang-format off
  SetOutline({f.P(L, T + 0.45 * H),          f.P(L + 0.15 * W, T + 0.35 * H),  f.P(L, T + 0.15 * H),
              f.P(L + 0.2 * W, T + 0.25 * H), f.P(L + 0.275 * W, T),           f.P(L + 0.35 * W, T + 0.27 * H),
              f.P(L + 0.425 * W, T + 0.05 * H), f.P(L + 0.5 * W, T + 0.22 * H), f.P(L + 0.575 * W, T),
              f.P(L + 0.65 * W, T + 0.25 * H), f.P(L + 0.725 * W, T),          f.P(L + 0.775 * W, T + 0.225 * H),
              f.P(R, T),                      f.P(R - 0.18 * W, T + 0.335 * H), f.P(R, T + 0.395 * H),
              f.P(R - 0.17 * W, T + 0.5 * H), f.P(R, T + 0.575 * H),           f.P(R - 0.15 * W, T + 0.65 * H),
              f.P(R - 0.05 * W, T + 0.75 * H), f.P(R - 0.175 * W, T + 0.775 * H), f.P(R, B),
              f.P(L + 0.775 * W, T + 0.85 * H), f.P(L + 0.725 * W, B),         f.P(L + 0.65 * W, B - 0.2 * H),
              f.P(L + 0.575 * W, B - 0.05 * H), f.P(L + 0.5 * W, B - 0.2 * H), f.P(L + 0.425 * W, B),
              f.P(L + 0.35 * W, B - 0.2 * H), f.P(L + 0.275 * W, B),           f.P(L + 0.25 * W, T + 0.8 * H),
              f.P(L, B),                      f.P(L + 0.15 * W, T + 0.775 * H), f.P(L, T + 0.7 * H),
       // clang-format on
       f.P(L + 0.17 * W, T + 0.6 * H)},
      angle, centre);
}

void TFlowNode::UpdateInformationPolygon(const TRect& box, double angle, TPoint centre) {
  SetOutline(Corners(TFrame(box)), angle, centre);
}

void TFlowNode::UpdateLoadLevelingPolygon(const TRect& box, double angle, TPoint centre) {
  const TFrame f(box);
  SetOutline(Corners(f), angle, centre);
  // Four cells of a fifth of the width: O, X, O, X.
  double x = f.L + 0.1 * f.W;
  // Width 1000 starts the first cell at 100 and makes each 200 wide, so the cells begin at 100,
  // 300, 500 and 700. cross and ring read x where it stands, so each x += w moves the next letter
  // on.
  const double y = f.T + 0.1 * f.H, w = 0.25 * (0.8 * f.W), h = 0.8 * f.H;
  const auto cross = [&] {
    m_detailPath.AddLine(F(x + 0.1 * w, y), F(x + 0.8 * w, y + h));
    m_detailPath.StartFigure();
    m_detailPath.AddLine(F(x + 0.8 * w, y), F(x + 0.1 * w, y + h));
  };
  const auto ring = [&] {
    m_detailPath.AddArc(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h), 0,
                        360);
  };
  ring();
  x += w;
  cross();
  x += w;
  m_detailPath.StartFigure();
  ring();
  x += w;
  cross();
  // Turns the circles into line segments before TurnDetails rotates and mirrors the path.
  Flatten(m_detailPath);
}

void TFlowNode::UpdateSignalKanbanPolygon(const TRect& box, double angle, TPoint centre) {
  const TFrame f(box);
  SetOutline({f.P(f.L, f.T), f.P(f.R, f.T), f.P(f.L + box.Width() / 2, f.B)}, angle, centre);
}

void TFlowNode::UpdateProductionKanbanPolygon(const TRect& box, double angle, TPoint centre) {
  const TFrame f(box);
  // A card with its top right corner cut.
  SetOutline({f.P(f.L, f.T), f.P(f.L, f.B), f.P(f.R, f.B), f.P(f.R, f.T + 0.35 * f.H), f.P(f.L + 0.65 * f.W, f.T)},
             angle, centre);
}

void TFlowNode::UpdateWithdrawalKanbanPolygon(const TRect& box, double angle, TPoint centre) {
  // Shares the card outline, so a change to the production card shows here too.
  UpdateProductionKanbanPolygon(box, angle, centre);
}

void TFlowNode::UpdateBatchesKanbanPolygon(const TRect& box, double angle, TPoint centre) {
  const TFrame f(box);
  // Three cards in one silhouette, each a tenth further left and down than the one above. q is the
  // staircase of the lower cards on the left and bottom, p the front card's right side, cut corner
  // and top; p must follow q for the outline to run round without crossing.
  const double L = f.L, T = f.T, R = f.R, B = f.B, dx = 0.1 * f.W, dy = 0.1 * f.H;
  // clang-format off
  const std::vector<PointF> q = {F(L + 2 * dx, T + dy), F(L + dx, T + dy),         F(L + dx, T + 2 * dy),
                                 F(L, T + 2 * dy),      F(L, B),                   F(L + 8 * dx, B),
                                 F(L + 8 * dx, T + 9 * dy), F(L + 9 * dx, T + 9 * dy), F(L + 9 * dx, T + 8 * dy)};
  // clang-format on
  std::vector<PointF> p = {F(R, T + 8 * dy), F(R, T + 3 * dy), F(L + 7 * dx, T), F(L + 2 * dx, T)};
  std::vector<TPoint> outline;
  for (const PointF& pt : q) outline.push_back({TruncatedInt(pt.X), TruncatedInt(pt.Y)});
  for (const PointF& pt : p) outline.push_back({TruncatedInt(pt.X), TruncatedInt(pt.Y)});
  SetOutline(std::move(outline), angle, centre);
  // The top edges of the two cards below.
  p.front() = F(R, T + 7 * dy);
  // The ends are drawn in by a tenth so that the moved edges stop on the outline: (L + 3 * dx, T)
  // moved by one card lands on (L + 2 * dx, T + dy), and by two cards on (L + dx, T + 2 * dy),
  // both points of q.
  p.back() = F(L + 3 * dx, T);
  GraphicsPath edge;
  edge.AddLines(p.data(), static_cast<int>(p.size()));
  for (int card = 1; card <= 2; ++card) {
    m_detailPath.StartFigure();
    m_detailPath.AddPath(Moved(edge, -dx * card, dy * card), /*connect=*/false);
  }
}

void TFlowNode::UpdateSequencedPullBallPolygon(const TRect& box, double angle, TPoint centre) {
  const TFrame f(box);
  SetOutline(Arc(f.L, f.T, f.W, f.H, 0, 360), angle, centre);
  // The inner circle is half the size and centred: in a box 400 wide it runs from 100 to 300.
  m_detailPath.AddPath(Arc(f.L + 0.25 * f.W, f.T + 0.25 * f.H, 0.5 * f.W, 0.5 * f.H, 0, -360),
                       /*connect=*/false);  // a ring
}

void TFlowNode::UpdateFifoSequenceFlowPolygon(const TRect& box, double angle, TPoint centre) {
  const TFrame f(box);
  SetOutline(Corners(f), angle, centre);
  // The rectangle still serves the hit tests; the rails, letters and arrow are in the detail path.
  m_outlineHidden = true;
  const double L = f.L, T = f.T, W = f.W, H = f.H, u = W / 13;
  GraphicsPath& path = m_detailPath;
  // The two rails.
  path.AddLine(F(L, T), F(L + W, T));
  path.StartFigure();
  path.AddLine(F(L, T + H), F(L + W, T + H));
  // Cells: a letter's box, and the same widened by one and two units.
  struct TCell {
    double x, y, w, h;
  };
  TCell c0{L + 0.2 * u, T + 0.2 * H, 0.6 * u, 0.6 * H};
  TCell c1{c0.x, c0.y, c0.w + u, c0.h};
  TCell c2{c0.x, c0.y, c0.w + 2 * u, c0.h};
  const double mid = c2.y + c2.h / 2;
  path.StartFigure();
  path.AddLine(F(c2.x, mid), F(c2.x + 0.8 * c2.w, mid));  // the lead-in
  // Draws in c1 as it stands, so c1.x must be moved before the call.
  const auto letterF = [&] {
    path.StartFigure();
    path.AddLine(F(c1.x, c1.y), F(c1.x + c1.w, c1.y));
    // Needs no new figure: the link from the right end of the top bar back to its left end runs
    // along the bar itself.
    path.AddLine(F(c1.x, c1.y), F(c1.x, c1.y + c1.h));
    path.StartFigure();
    path.AddLine(F(c1.x, c1.y + c1.h / 2), F(c1.x + c1.w, c1.y + c1.h / 2));
  };
  c1.x += 3 * u;
  letterF();
  c0.x += 5 * u;
  path.StartFigure();
  path.AddLine(F(c0.x + c0.w / 2, c0.y), F(c0.x + c0.w / 2, c0.y + c0.h));  // I
  c1.x += 3 * u;
  letterF();
  c1.x += 2 * u;
  path.StartFigure();
  path.AddArc(static_cast<float>(c1.x), static_cast<float>(c1.y), static_cast<float>(c1.w), static_cast<float>(c1.h), 0,
              -360);  // O
  c2.x += 10 * u;
  path.StartFigure();
  path.AddLine(F(c2.x + 0.2 * c2.w, mid), F(c2.x + c2.w, mid));
  // Goes on from the tip to one barb; the other barb starts again at the tip as its own figure.
  path.AddLine(F(c2.x + c2.w, mid), F(c2.x + c2.w - u / 2, mid - H / 6));
  path.StartFigure();
  path.AddLine(F(c2.x + c2.w, mid), F(c2.x + c2.w - u / 2, mid + H / 6));
  Flatten(path);
}

void TFlowNode::UpdateOperatorPolygon(const TRect& box, double angle, TPoint centre) {
  const TFrame f(box);
  // The head is centred in the box, so its middle, the ends of its upper arc and the ends of the
  // shoulders' arc share one height. The lines joining the arcs in the outline are therefore
  // level.
  const double hx = f.L + 0.25 * f.W, hy = f.T + 0.25 * f.H, hw = 0.5 * f.W, hh = 0.5 * f.H;
  // For hit tests: the top of the head, then the shoulders.
  GraphicsPath outline = Arc(hx, hy, hw, hh, 180, 180);
  outline.AddPath(Arc(f.L, f.T, f.W, f.H, 0, 180), /*connect=*/true);
  SetOutline(outline, angle, centre);
  m_outlineHidden = true;
  // The picture itself: the shoulders as a line, and the head as a full ellipse in the fill path,
  // where the outline has only its upper half.
  m_detailPath.AddPath(Arc(f.L, f.T, f.W, f.H, 0, 180), /*connect=*/false);
  m_detailFillPath.AddEllipse(static_cast<float>(hx), static_cast<float>(hy), static_cast<float>(hw),
                              static_cast<float>(hh));
}

void TFlowNode::UpdateGoSeeSchedulingPolygon(const TRect& box, double angle, TPoint centre) {
  const TFrame f(box);
  // The width is laid out in seven units: with W 700 the lenses span 0 to 200 and 300 to 500, and
  // the right temple 500 to 700.
  const double L = f.L, T = f.T, u = f.W / 7, hh = f.H / 2;
  // The lenses sit side by side in the lower half, one unit apart, a temple at each end.
  GraphicsPath temple;
  const PointF ends[] = {F(L + 2 * u, T + hh / 3), F(L + 1.5 * u, T), F(L, T + 1.25 * hh)};
  temple.AddLines(ends, 3);
  const GraphicsPath upper = Moved(Arc(L, T + hh, 2 * u, hh, 180, 180, /*reversed=*/true), 3 * u, 0);
  const GraphicsPath lower = Arc(L, T + hh, 2 * u, hh, 0, 180, /*reversed=*/true);
  // One unbroken line: along the left temple, under both lenses, out and back along the right
  // temple, over both lenses and back along the left temple to its start. The temples and the
  // bridge are passed twice and enclose nothing; only the lenses have an inside.
  GraphicsPath outline;
  outline.AddPath(temple, /*connect=*/true);
  outline.AddPath(lower, /*connect=*/true);
  outline.AddPath(Moved(lower, 3 * u, 0), /*connect=*/true);
  temple = Moved(temple, 5 * u, 0);
  // Reverse changes the path in place, so the direction must be put right before each use: out
  // along the temple reversed, back along it not reversed.
  temple.Reverse();
  outline.AddPath(temple, /*connect=*/true);
  temple.Reverse();
  outline.AddPath(temple, /*connect=*/true);
  outline.AddPath(upper, /*connect=*/true);
  outline.AddPath(Moved(upper, -3 * u, 0), /*connect=*/true);
  temple = Moved(temple, -5 * u, 0);
  temple.Reverse();
  outline.AddPath(temple, /*connect=*/true);
  SetOutline(outline, angle, centre);
}
