#include "platform/vcl/Buttons.h"

#include <algorithm>

#include "platform/gfx/DeviceContext.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Themes.h"

namespace vcl {

void TButtonGlyph::Draw(TCanvas& canvas, int x, int y, int state) {
  if (m_glyph.Empty() || !canvas.Handle()) return;
  int w = Width(), h = Height();
  int index = std::min(state, m_numGlyphs - 1);
  gfx::Bitmap image = m_glyph.Image();
  gfx::Bitmap part(w, h);
  for (int py = 0; py < h; ++py)
    for (int px = 0; px < w; ++px) part.SetPixel(px, py, image.GetPixel(index * w + px, py));
  // A disabled state without its own picture is drawn grey.
  if (state == 1 && m_numGlyphs < 2) part = GreyedImage(part);
  gfx::Color key = image.GetPixel(0, image.Height() - 1);
  canvas.Handle()->TransparentBlt({x, y, x + w, y + h}, part, {0, 0, w, h}, key.ToCOLORREF());
}

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner) {}

namespace {

// A Help button without its caption or a picture of its own shows the question mark, so it
// never stands as a blank square.
void PaintHelpMark(TCanvas& c, const TControl& button) {
  c.Font().SetStyle(c.Font().Style() | fsBold);
  c.Font().SetSize(c.Font().Size() + 3);
  if (button.Enabled()) c.Font().SetColor(clNavy);
  const TPoint extent = c.TextExtent(u"?");
  c.TextOut((button.Width() - extent.X) / 2, (button.Height() - extent.Y) / 2, u"?");
}

}  // namespace

void TBitBtn::SetKind(TBitBtnKind kind) {
  m_kind = kind;
  struct KindInfo {
    TBitBtnKind kind;
    const char16_t* caption;
    TModalResult result;
  };
  // clang-format off
  static const KindInfo kinds[] = {{bkOK, u"OK", mrOk},          {bkCancel, u"Cancel", mrCancel},
                                   {bkHelp, u"&Help", mrNone},   {bkYes, u"&Yes", mrYes},
                                   {bkNo, u"&No", mrNo},         {bkClose, u"&Close", mrNone},
                                   {bkAbort, u"Abort", mrAbort}, {bkRetry, u"&Retry", mrRetry},
                                   {bkIgnore, u"&Ignore", mrIgnore}, {bkAll, u"&All", mrAll}};
  // clang-format on
  for (const KindInfo& k : kinds)
    if (k.kind == kind) {
      SetCaption(k.caption);
      SetModalResult(k.result);
      if (kind == bkOK || kind == bkYes) SetDefault(true);
      if (kind == bkCancel || kind == bkNo) SetCancel(true);
    }
  Invalidate();
}

void TBitBtn::Paint() {
  TCanvas& c = ControlCanvas();
  PaintFace(c);
  std::u16string text = StripHotkey(Caption());
  TPoint extent = c.TextExtent(text);
  int gw = m_glyph.Width(), gh = m_glyph.Height();
  bool horizontal = m_layout == blGlyphLeft || m_layout == blGlyphRight;
  int spacing = (gw > 0 && !text.empty()) ? m_spacing : 0;
  int total = horizontal ? gw + spacing + extent.X : gh + spacing + extent.Y;
  int length = horizontal ? Width() : Height();
  int start = m_margin >= 0 ? m_margin : (length - total) / 2;
  int gx = 0, gy = 0, tx = 0, ty = 0;
  switch (m_layout) {
    case blGlyphLeft: gx = start, tx = start + gw + spacing; break;
    case blGlyphRight: tx = length - start - extent.X - gw - spacing, gx = length - start - gw; break;
    case blGlyphTop: gy = start, ty = start + gh + spacing; break;
    case blGlyphBottom: ty = length - start - extent.Y - gh - spacing, gy = length - start - gh; break;
  }
  if (horizontal) {
    gy = (Height() - gh) / 2;
    ty = (Height() - extent.Y) / 2;
  } else {
    gx = (Width() - gw) / 2;
    tx = (Width() - extent.X) / 2;
  }
  m_glyph.Draw(c, gx, gy, Enabled() ? 0 : 1);
  c.Brush().SetStyle(bsClear);
  if (!Enabled()) c.Font().SetColor(clGrayText);
  if (gw == 0 && text.empty() && m_kind == bkHelp) return PaintHelpMark(c, *this);
  c.TextOut(tx, ty, text);
}

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 23, 22); }

void TSpeedButton::SetGroupIndex(int g) {
  m_groupIndex = g;
  UpdateExclusive();
}

void TSpeedButton::SetAllowAllUp(bool v) {
  m_allowAllUp = v;
  // The group shares the setting.
  if (Parent() && m_groupIndex != 0)
    for (int i = 0; i < Parent()->ControlCount(); ++i)
      if (auto* b = dynamic_cast<TSpeedButton*>(Parent()->Controls(i)); b && b->m_groupIndex == m_groupIndex)
        b->m_allowAllUp = v;
}

void TSpeedButton::ActionChanged(const TBasicAction& action) {
  TGraphicControl::ActionChanged(action);
  if (const TCustomAction* state = ActionState(action)) SetDown(state->Checked());
}

void TSpeedButton::SetDown(bool down) {
  if (m_groupIndex == 0) down = false;
  if (down == m_down) return;
  if (!down && !m_allowAllUp) {
    // The last button of a group that does not allow all up stays down.
    bool otherDown = false;
    if (Parent())
      for (int i = 0; i < Parent()->ControlCount(); ++i)
        if (auto* b = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
            b && b != this && b->m_groupIndex == m_groupIndex && b->m_down)
          otherDown = true;
    if (!otherDown) return;
  }
  m_down = down;
  if (down) UpdateExclusive();
  Invalidate();
}

void TSpeedButton::UpdateExclusive() {
  if (!m_down || m_groupIndex == 0 || !Parent()) return;
  for (int i = 0; i < Parent()->ControlCount(); ++i)
    if (auto* b = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
        b && b != this && b->m_groupIndex == m_groupIndex && b->m_down) {
      b->m_down = false;
      b->Invalidate();
    }
}

void TSpeedButton::UserClick() {
  if (m_groupIndex != 0) {
    if (m_down && m_allowAllUp)
      SetDown(false);
    else
      SetDown(true);
  }
  Click();
}

bool TSpeedButton::DialogChar(char16_t key) {
  if (!IsAccel(key, Caption()) || !Enabled() || !Visible()) return false;
  UserClick();
  return true;
}

void TSpeedButton::MouseEnter() {
  m_mouseIn = true;
  Invalidate();
  TGraphicControl::MouseEnter();
}

void TSpeedButton::MouseLeave() {
  m_mouseIn = false;
  Invalidate();
  TGraphicControl::MouseLeave();
}

void TSpeedButton::Paint() {
  TCanvas& c = ControlCanvas();
  TRect r = Rect(0, 0, Width(), Height());
  c.Brush().SetColor(clBtnFace);
  c.FillRect(r);
  // A flat button is a tool button that rises under the mouse.
  TThemedState state = ThemeStateOf(*this) | (m_down ? tsPressed | tsChecked : tsNormal);
  if (m_mouseIn) state |= tsHot;
  StyleServices().DrawElement(c, m_flat ? teToolButton : tePushButton, state, r);
  std::u16string text = StripHotkey(Caption());
  int gw = m_glyph.Width(), gh = m_glyph.Height();
  TPoint extent = text.empty() ? TPoint{} : c.TextExtent(text);
  int spacing = gw > 0 && !text.empty() ? 4 : 0;
  int x = (Width() - gw - spacing - extent.X) / 2 + (m_down ? 1 : 0);
  int y = m_down ? 1 : 0;
  m_glyph.Draw(c, x, y + (Height() - gh) / 2, !Enabled() ? 1 : m_down ? 2 : 0);
  if (text.empty()) return;
  c.Brush().SetStyle(bsClear);
  if (!Enabled()) c.Font().SetColor(clGrayText);
  c.TextOut(x + gw + spacing, y + (Height() - extent.Y) / 2, text);
}

}  // namespace vcl
