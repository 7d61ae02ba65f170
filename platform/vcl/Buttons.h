#pragma once
// Buttons with pictures: the bitmap button and the speed button.

#include <memory>

#include "platform/vcl/StdCtrls.h"

namespace vcl {

enum class TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
using enum TBitBtnKind;
enum class TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
using enum TButtonLayout;

// The glyph of a button: one picture, or NumGlyphs pictures side by side (up, disabled,
// down, held down).
class TButtonGlyph {
 public:
  TBitmap& Glyph() { return m_glyph; }
  int NumGlyphs() const { return m_numGlyphs; }
  void SetNumGlyphs(int n) { m_numGlyphs = n < 1 ? 1 : (n > 4 ? 4 : n); }
  // Draws the picture for the state (0 up, 1 disabled, 2 down) at (x, y); the bottom-left
  // pixel's colour is left out.
  void Draw(TCanvas& canvas, int x, int y, int state);
  int Width() const { return m_glyph.Empty() ? 0 : m_glyph.Width() / m_numGlyphs; }
  int Height() const { return m_glyph.Height(); }

 private:
  TBitmap m_glyph;
  int m_numGlyphs = 1;
};

class TBitBtn : public TButton {
 public:
  explicit TBitBtn(TComponent* AOwner);
  TBitmap& Glyph() { return m_glyph.Glyph(); }
  int NumGlyphs() const { return m_glyph.NumGlyphs(); }
  void SetNumGlyphs(int n) {
    m_glyph.SetNumGlyphs(n);
    Invalidate();
  }
  // A standard kind sets the caption, the modal result and Default or Cancel.
  TBitBtnKind Kind() const { return m_kind; }
  void SetKind(TBitBtnKind kind);
  TButtonLayout Layout() const { return m_layout; }
  void SetLayout(TButtonLayout l) {
    m_layout = l;
    Invalidate();
  }
  // Units between the border and the glyph (-1: centred), and between glyph and caption.
  int Margin() const { return m_margin; }
  void SetMargin(int m) {
    m_margin = m;
    Invalidate();
  }
  int Spacing() const { return m_spacing; }
  void SetSpacing(int s) {
    m_spacing = s;
    Invalidate();
  }
  void Paint() override;

 private:
  TButtonGlyph m_glyph;
  TBitBtnKind m_kind = bkCustom;
  TButtonLayout m_layout = blGlyphLeft;
  int m_margin = -1;
  int m_spacing = 4;
};

// A button without focus that can stay down: buttons of one parent with the same
// GroupIndex (not 0) are one group, of which one is down (or none with AllowAllUp).
class TSpeedButton : public TGraphicControl {
 public:
  explicit TSpeedButton(TComponent* AOwner);
  int GroupIndex() const { return m_groupIndex; }
  void SetGroupIndex(int g);
  // Setting it in code raises the group's other buttons and fires nothing.
  bool Down() const { return m_down; }
  void SetDown(bool down);
  bool AllowAllUp() const { return m_allowAllUp; }
  void SetAllowAllUp(bool v);
  // Flat buttons show their frame only while the mouse is over them.
  bool Flat() const { return m_flat; }
  void SetFlat(bool v) {
    m_flat = v;
    Invalidate();
  }
  bool MouseInControl() const { return m_mouseIn; }
  TBitmap& Glyph() { return m_glyph.Glyph(); }
  int NumGlyphs() const { return m_glyph.NumGlyphs(); }
  void SetNumGlyphs(int n) {
    m_glyph.SetNumGlyphs(n);
    Invalidate();
  }

  // The user's click: a grouped button goes down (or up, when it is down and the group
  // allows all up), then OnClick.
  void UserClick() override;
  bool DialogChar(char16_t key) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void Paint() override;

 protected:
  // The caption is drawn by the button: a new one is drawn at once.
  void TextChanged() override { Invalidate(); }
  // Follows the action's Checked as Down too.
  void ActionChanged(const TBasicAction& action) override;

 private:
  void UpdateExclusive();
  TButtonGlyph m_glyph;
  int m_groupIndex = 0;
  bool m_down = false;
  bool m_allowAllUp = false;
  bool m_flat = false;
  bool m_mouseIn = false;
};

using TTntBitBtn = TBitBtn;
using TTntSpeedButton = TSpeedButton;

}  // namespace vcl
