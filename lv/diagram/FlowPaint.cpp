#include "lv/diagram/FlowPaint.h"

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
