/*
 * Draws a colour box with an arrow and, on a click, pops up the assigned menu at its lower left
 * corner. The menu's choice comes back only through SetSelectedColor, which repaints and then
 * fires OnChange.
 */
#include "platform/vcl/ColorCombo.h"

#include "platform/vcl/Graphics.h"
#include "platform/vcl/Menus.h"

namespace vcl {

TmbXPJustCombo::TmbXPJustCombo(TComponent* AOwner) : TCustomControl(AOwner) { SetBounds(0, 0, 80, 22); }

void TmbXPJustCombo::SetSelectedColor(TColor color) {
  // Setting the same colour again is silent, so an OnChange handler may do it without a loop.
  if (color == m_color) return;
  m_color = color;
  Invalidate();
  if (OnChange) OnChange(this);
}

void TmbXPJustCombo::SetNoneCaption(std::u16string_view caption) {
  m_noneCaption = caption;
  Invalidate();
}

bool TmbXPJustCombo::DropDown() {
  if (!m_menu || !Enabled()) return false;
  TPoint at = ClientToScreen({0, Height()});
  m_menu->SetPopupComponent(this);
  return m_menu->Popup(at.X, at.Y);
}

void TmbXPJustCombo::Click() {
  TCustomControl::Click();
  DropDown();
}

void TmbXPJustCombo::Paint() {
  TCanvas& c = Canvas();
  TRect r = Rect(0, 0, Width(), Height());
  c.Brush().SetColor(clWindow);
  c.FillRect(r);
  Frame3D(c, r, clBtnShadow, clBtnHighlight);
  // The arrow of the drop-down on the right.
  int arrow = 12;
  TRect box{r.Left + 2, r.Top + 2, r.Right - arrow - 2, r.Bottom - 2};
  c.Brush().SetColor(clBlack);
  // With the default size of 80 by 22 the centre is (72, 11), and the triangle runs from (69, 10)
  // and (76, 10) down to (72, 14).
  int cx = r.Right - arrow / 2 - 2, cy = Height() / 2;
  TPoint triangle[] = {{cx - 3, cy - 1}, {cx + 4, cy - 1}, {cx, cy + 3}};
  c.Pen().SetColor(clBlack);
  c.Polygon(triangle);
  if (m_color == clNoColor) {
    c.Brush().SetStyle(bsClear);
    c.Font().SetColor(Enabled() ? clWindowText : clGrayText);
    c.TextRect(box, box.Left + 2, box.Top + (box.Height() - c.TextHeight(m_noneCaption)) / 2, m_noneCaption);
    return;
  }
  c.Brush().SetColor(Enabled() ? m_color : clBtnFace);
  c.Pen().SetColor(clGrayText);
  c.Rectangle(box);
}

}  // namespace vcl
