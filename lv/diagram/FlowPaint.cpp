#include "lv/diagram/FlowPaint.h"

#include "lv/diagram/DiagramXml.h"
#include "lv/diagram/FlowChart.h"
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

void TNotifyPen::Assign(const vcl::TPersistent& source) {
  vcl::TPen::Assign(source);
  Changed();
}

void TNotifyBrush::SetColor(vcl::TColor color) {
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

void LoadPenFromXml(const TDiagramElement* element, vcl::TPen& pen) {
  if (!element) return;
  pen.SetColor(element->GetInt("Color", 0));
  pen.SetStyle(static_cast<vcl::TPenStyle>(element->GetOrdinal("Style", 0, static_cast<int>(vcl::psInsideFrame) + 1)));
  pen.SetWidth(element->GetInt("Width", 0));
}

vcl::TBrushStyle BrushStyleFromXml(const TDiagramElement& element, const char* name) {
  return static_cast<vcl::TBrushStyle>(element.GetOrdinal(name, 0, static_cast<int>(vcl::bsDiagCross) + 1));
}

// ---------------------------------------------------------------------------------------
// Drawing items

gfx::Color GdiColor(vcl::TColor color, uint8_t alpha) {
  return gfx::Color::FromCOLORREF(vcl::ColorToRGB(color), alpha);
}

void PrepareItemGraphics(gfx::Graphics& graphics, const TFlowChart* chart) {
  graphics.SetPageUnit(gfx::Unit::Pixel);
  if (!chart) return;
  const float z = static_cast<float>(chart->GetZoom()) / 100.0f;
  if (z != 1.0f) graphics.ScaleTransform(z, z);
  graphics.TranslateTransform(static_cast<float>(-chart->ScrollX()), static_cast<float>(-chart->ScrollY()));
}

gfx::Pen ItemPen(const vcl::TPen& pen) {
  const bool clear = pen.Style() == vcl::psClear;
  gfx::Pen result(GdiColor(pen.Color(), clear ? 0 : 255), static_cast<float>(pen.Width()));
  const int style = static_cast<int>(pen.Style());
  if (style >= static_cast<int>(gfx::DashStyle::Dash) && style <= static_cast<int>(gfx::DashStyle::DashDotDot))
    result.SetDashStyle(static_cast<gfx::DashStyle>(style));
  return result;
}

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
