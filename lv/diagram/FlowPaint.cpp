#include "lv/diagram/FlowPaint.h"

#include "lv/diagram/DiagramXml.h"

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
