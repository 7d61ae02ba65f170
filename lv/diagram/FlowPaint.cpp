/*
 * Supplies the chart's pens and brushes and the shared steps for painting items. The notifying pen
 * and brush pass each change to their base class first and then call Changed, so whatever reacts
 * there sees the new value. The XML helpers store a pen as numbers and read pen and brush styles
 * back as bounded ordinals. For painting, the graphics is first set to the chart's zoom and
 * scroll, and stored pens and brushes are turned into drawing ones just before use.
 */
#include "lv/diagram/FlowPaint.h"

#include "lv/diagram/DiagramXml.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowItem.h"
#include "platform/gfx/Graphics.h"

void TNotifyPen::SetColor(vcl::TColor color) {
  if (color == Color()) return;
  vcl::TPen::SetColor(color);
  Changed();
}

void TNotifyPen::SetWidth(int width) {
  if (width == Width()) return;
  vcl::TPen::SetWidth(width);
  Changed();
}

void TNotifyPen::SetStyle(vcl::TPenStyle style) {
  if (style == Style()) return;
  vcl::TPen::SetStyle(style);
  Changed();
}

// Unlike the single setters, this notifies even when the source equals the current pen.
void TNotifyPen::Assign(const vcl::TPersistent& source) {
  vcl::TPen::Assign(source);
  Changed();
}

void TNotifyBrush::SetColor(vcl::TColor color) {
  // A clear brush goes on even when the color is unchanged, so the base setter still runs and
  // Changed is called.
  if (color == Color() && Style() != vcl::bsClear) return;
  vcl::TBrush::SetColor(color);
  Changed();
}

void TNotifyBrush::SetStyle(vcl::TBrushStyle style) {
  if (style == Style()) return;
  vcl::TBrush::SetStyle(style);
  Changed();
}

void TNotifyBrush::Assign(const vcl::TPersistent& source) {
  vcl::TBrush::Assign(source);
  Changed();
}

void SavePenToXml(TDiagramElement& element, const vcl::TPen& pen) {
  element.SetInt("Color", pen.Color());
  element.SetInt("Style", static_cast<int>(pen.Style()));
  element.SetInt("Width", pen.Width());
}

// A null element leaves the pen as it was.
void LoadPenFromXml(const TDiagramElement* element, vcl::TPen& pen) {
  if (!element) return;
  pen.SetColor(element->GetInt("Color", 0));
  // The limit is one past psInsideFrame, so it has to move if a style is ever added after that
  // one.
  pen.SetStyle(static_cast<vcl::TPenStyle>(element->GetOrdinal("Style", 0, static_cast<int>(vcl::psInsideFrame) + 1)));
  pen.SetWidth(element->GetInt("Width", 0));
}

vcl::TBrushStyle BrushStyleFromXml(const TDiagramElement& element, const char* name) {
  return static_cast<vcl::TBrushStyle>(element.GetOrdinal(name, 0, static_cast<int>(vcl::bsDiagCross) + 1));
}

// ---------------------------------------------------------------------------------------
// Drawing items

gfx::Color GdiColor(vcl::TColor color, uint8_t alpha) {
  // ColorToRGB comes first because a TColor may name a system color, which has no RGB bytes of its
  // own.
  return gfx::Color::FromCOLORREF(vcl::ColorToRGB(color), alpha);
}

void PrepareItemGraphics(gfx::Graphics& graphics, const TFlowChart* chart) {
  graphics.SetPageUnit(gfx::Unit::Pixel);
  if (!chart) return;
  const float z = static_cast<float>(chart->GetZoom()) / 100.0f;
  if (z != 1.0f) graphics.ScaleTransform(z, z);
  // With GDI+'s default prepend order the scroll offset is in unzoomed units: at zoom 50 and
  // scroll 200, x 1000 lands at (1000 - 200) * 0.5 = 400.
  graphics.TranslateTransform(static_cast<float>(-chart->ScrollX()), static_cast<float>(-chart->ScrollY()));
}

gfx::Pen ItemPen(const vcl::TPen& pen) {
  const bool clear = pen.Style() == vcl::psClear;
  gfx::Pen result(GdiColor(pen.Color(), clear ? 0 : 255), static_cast<float>(pen.Width()));
  const int style = static_cast<int>(pen.Style());
  // The cast relies on both enumerations giving the dash styles the same numbers; solid, clear and
  // inside-frame pens fall outside the range and keep the default dash.
  if (style >= static_cast<int>(gfx::DashStyle::Dash) && style <= static_cast<int>(gfx::DashStyle::DashDotDot))
    result.SetDashStyle(static_cast<gfx::DashStyle>(style));
  return result;
}

// In a hatch the pattern's own color draws the lines and fill lies behind them; a solid or clear
// pattern ignores its own color.
gfx::Brush FillBrush(vcl::TColor fill, const vcl::TBrush& pattern) {
  switch (pattern.Style()) {
    case vcl::bsSolid: return gfx::SolidBrush(GdiColor(fill));
    case vcl::bsClear: return gfx::SolidBrush(GdiColor(fill, 0));
    default: break;
  }
  // The hatches follow solid and clear in both enumerations' order.
  const auto hatch = static_cast<gfx::HatchStyle>(static_cast<int>(pattern.Style()) - 2);
  return gfx::HatchBrush(hatch, GdiColor(pattern.Color()), GdiColor(fill));
}

gfx::RectF ToRectF(const vcl::TRect& rect) {
  return {static_cast<float>(rect.Left), static_cast<float>(rect.Top), static_cast<float>(rect.Width()),
          static_cast<float>(rect.Height())};
}

void DrawSizeHandles(gfx::Graphics& graphics, TFlowItem& item, THandleRank rank, gfx::Color fixedFill,
                     TEdgeFrame frame) {
  TFlowChart* chart = item.Chart();
  if (!chart) return;
  THandleSettings& h = chart->Handles();
  const bool disabled = h.ShowDisabled() && !chart->Focused();
  const gfx::SolidBrush fill(GdiColor(disabled                        ? h.DisabledColor()
                                      : rank == THandleRank::kPrimary ? h.PrimaryColor()
                                                                      : h.SecondaryColor()));
  const gfx::SolidBrush fixed(fixedFill);
  // One pixel wide at every zoom.
  const gfx::Pen pen(GdiColor(disabled ? h.DisabledPenColor() : h.PenColor()),
                     static_cast<float>(TwipsPerPixelX()) * 100.0f / chart->GetZoom());
  const bool edges = h.Style() == hsEdges;
  for (int flag = hfTopLeft; flag <= hfLeft; ++flag) {
    const auto handle = static_cast<THandleFlag>(flag);
    const gfx::RectF r = ToRectF(item.GetHandleRect(handle));
    const bool draggable = item.CanTrack(handle);
    // In the edges style every handle gets the rank or disabled color; otherwise one that can't be
    // dragged gets fixedFill and no outline.
    graphics.FillRectangle(edges || draggable ? static_cast<const gfx::Brush&>(fill) : fixed, r);
    if (!edges && draggable) graphics.DrawRectangle(pen, r);
  }
  if (!edges) return;
  const int size = h.Size(), half = size / 2;
  const vcl::TRect b = item.GetBoundsRect();
  const vcl::TRect outer{b.Left - half, b.Top - half, b.Right + half, b.Bottom + half};
  // The two inner frames differ only for an odd size: with size 91, half is 45, so for a left edge
  // at 1000 the outer frame is at 955 and the inner at 1046 or 1045.
  const vcl::TRect inner =
      frame == TEdgeFrame::kOuterLessSize
          ? vcl::TRect{outer.Left + size, outer.Top + size, outer.Right - size, outer.Bottom - size}
          : vcl::TRect{b.Left + half, b.Top + half, b.Right - half, b.Bottom - half};
  graphics.DrawRectangle(pen, ToRectF(outer));
  graphics.DrawRectangle(pen, ToRectF(inner));
}
