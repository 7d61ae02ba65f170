// Drawing a connector: its line or route, its heads, its block arrow, its handles and its
// caption.

#include <vector>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/Path.h"

namespace {

gfx::PointF ToPointF(TPoint p) { return {static_cast<float>(p.X), static_cast<float>(p.Y)}; }

std::vector<gfx::PointF> ToPointsF(const std::vector<TPoint>& points) {
  std::vector<gfx::PointF> out;
  out.reserve(points.size());
  for (TPoint p : points) out.push_back(ToPointF(p));
  return out;
}

bool IsFilledHead(TFlowArrowType type) {
  return type == atFilledArrow || type == atFilledDiamond || type == atFilledCircle;
}

// The strokes of a plus or minus circle: axis-aligned through the circle's centre, three
// screen pixels short of its edge.
void AddCircleStrokes(gfx::GraphicsPath& path, const std::vector<TPoint>& circle, TFlowArrowType type) {
  // The box below starts from the first point, so an empty outline has to leave here.
  if (circle.empty()) return;
  TRect box = {circle[0].X, circle[0].Y, circle[0].X, circle[0].Y};
  for (TPoint p : circle)
    box = {std::min(box.Left, p.X), std::min(box.Top, p.Y), std::max(box.Right, p.X), std::max(box.Bottom, p.Y)};
  // Dividing by a float keeps the half twip: edges at 0 and 15 give a centre of 7.5, where integer
  // division would put the strokes off centre.
  const float cx = (box.Left + box.Right) / 2.0f, cy = (box.Top + box.Bottom) / 2.0f;
  const float half = box.Width() / 2.0f;
  // Both arms start from half the width, which relies on the outline being as wide as it is tall.
  // With a half width of 120 twips and 15 twips a pixel, an arm is 120 - 45 = 75 twips long.
  const float mx = half - 3.0f * TwipsPerPixelX(), my = half - 3.0f * TwipsPerPixelY();
  path.StartFigure();
  path.AddLine(cx - mx, cy, cx + mx, cy);
  if (type == atPlusCircle) {
    // A new figure keeps the upright stroke apart; without it the path would join the end of the
    // level stroke to the top of this one.
    path.StartFigure();
    path.AddLine(cx, cy - my, cx, cy + my);
  }
}

}  // namespace

// GetArrowPolygon sizes the head from the connector's pen width and sets `base`, while the outline
// itself is drawn with a pen of width 1. When the two points coincide, `base` keeps its old value.
void TFlowLink::DrawArrow(gfx::Graphics& graphics, TPoint from, TPoint to, const TArrowSettings& settings,
                          TPoint* base) const {
  std::vector<TPoint> outline;
  if (!GetArrowPolygon(from, to, settings, m_pen.Width(), outline, base) || outline.empty()) return;
  const TFlowArrowType type = settings.Type();
  const std::vector<gfx::PointF> points = ToPointsF(outline);
  const gfx::Pen pen(GdiColor(m_pen.Color()), 1.0f);
  const vcl::TColor background = Chart() ? Chart()->Color() : vcl::clWindow;
  // Empty heads and the plus and minus circles take the chart's colour, so they cover what lies
  // beneath and the strokes in the pen's colour stand out.
  const gfx::SolidBrush fill(GdiColor(IsFilledHead(type) ? m_pen.Color() : background));
  // An open arrow is an unclosed polyline, so it must leave before the fill and the closed
  // outline.
  if (type == atOpenArrow) {
    graphics.DrawLines(pen, points.data(), static_cast<int>(points.size()));
    return;
  }
  graphics.FillPolygon(fill, points.data(), static_cast<int>(points.size()));
  graphics.DrawPolygon(pen, points.data(), static_cast<int>(points.size()));
  if (type == atPlusCircle || type == atMinusCircle) {
    gfx::GraphicsPath strokes;
    AddCircleStrokes(strokes, outline, type);
    graphics.DrawPath(pen, strokes);
  }
}

// Heads are drawn before the line because drawing them shortens it. A block arrow takes its own
// path and has neither heads nor a separate line.
void TFlowLink::DrawLine(gfx::Graphics& graphics) const {
  if (m_type == ltNone) return;
  const bool visible = GetVisible();
  const gfx::Pen pen = ItemPen(m_pen);
  if (m_type == ltGoods) {
    if (!visible || m_points.Count() < 2) return;
    std::vector<TPoint> outline;
    for (int i = 0; i < m_points.Count(); ++i) outline.push_back(m_points.Item(i));
    const std::vector<gfx::PointF> points = ToPointsF(outline);
    // The pen shows its own width outside the white inside.
    gfx::Pen wide = pen;
    // A stroke straddles the outline, so a width of 30 becomes 60: 30 outside, and 30 inside that
    // the fill then covers. The fill must therefore come after the stroke.
    wide.SetWidth(2.0f * pen.GetWidth());
    graphics.DrawPolygon(wide, points.data(), static_cast<int>(points.size()));
    graphics.FillPolygon(gfx::SolidBrush(gfx::Color(255, 255, 255)), points.data(), static_cast<int>(points.size()));
    return;
  }
  // The heads move the line's ends back behind them.
  std::vector<TPoint> line = DrawnLine();
  // The route holds at least its two ends, so `last` is 1 or more and the neighbours read below
  // exist.
  const size_t last = line.size() - 1;
  // The tip is passed by value, so the same element can receive the base.
  if (m_beginArrow.Type() != atNone && (visible || m_beginArrow.ForceVisible()))
    DrawArrow(graphics, line[1], line[0], m_beginArrow, &line[0]);
  if (m_endArrow.Type() != atNone && (visible || m_endArrow.ForceVisible()))
    DrawArrow(graphics, line[last - 1], line[last], m_endArrow, &line[last]);
  // Tested only after the heads, so that a head with forced visibility appears even on a hidden
  // connector.
  if (!visible) return;
  const std::vector<gfx::PointF> points = ToPointsF(line);
  graphics.DrawLines(pen, points.data(), static_cast<int>(points.size()));
}

void TFlowLink::DrawLinkHandles(gfx::Graphics& graphics) const {
  TFlowChart* chart = Chart();
  if (!chart || !GetSelected()) return;
  THandleSettings& h = chart->Handles();
  const bool disabled = h.ShowDisabled() && !chart->Focused();
  // The width shrinks as the zoom grows: 15 twips a pixel at zoom 200 gives 7.5.
  const gfx::Pen pen(GdiColor(disabled ? h.DisabledPenColor() : h.PenColor()),
                     static_cast<float>(TwipsPerPixelX()) * 100.0f / chart->GetZoom());
  const gfx::SolidBrush fill(GdiColor(disabled ? h.DisabledColor() : h.SecondaryColor()));
  std::vector<TRect> handles{GetHandleRect(hfBegin), GetHandleRect(hfEnd)};
  // Bend handles sit on the segments between interior points, one fewer than the points: three
  // points give kBendHandle and kBendHandle + 1.
  if (m_points.Count() > 1 && m_type != ltLightningBolt && m_type != ltGoods)
    for (int k = 0; k < m_points.Count() - 1; ++k)
      handles.push_back(GetHandleRect(static_cast<THandleFlag>(kBendHandle + k)));
  for (const TRect& r : handles) {
    graphics.FillRectangle(fill, ToRectF(r));
    graphics.DrawRectangle(pen, ToRectF(r));
  }
}

void TFlowLink::Draw(vcl::TCanvas* canvas, TDrawMode mode) {
  gfx::DeviceContext* dc = canvas ? canvas->Handle() : nullptr;
  // The flag set below turns away a nested call for the same connector while its line or handles
  // are being drawn.
  if (m_drawing || !dc) return;
  // Shadows and sites are not a connector's.
  if (mode == dmNormal || mode == dmOutline || (mode == dmHandles && GetSelected())) {
    const TBusyFlag drawing(m_drawing, true);
    gfx::Graphics graphics(*dc);
    PrepareItemGraphics(graphics, Chart());
    if (mode == dmNormal || mode == dmOutline) {
      graphics.SetSmoothingMode(gfx::SmoothingMode::AntiAlias);
      DrawLine(graphics);
    }
    if (mode == dmHandles) DrawLinkHandles(graphics);
  }
  // Drawn last, over the line, and in every mode. Reading the field instead of calling GetTextNode
  // keeps drawing from creating a caption.
  if (m_textNode && GetHasText()) m_textNode->Draw(canvas, mode);
}
