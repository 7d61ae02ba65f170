#pragma once
// Style pickers of the format dialogs: owner-drawn combo boxes that show fill patterns,
// line styles and line widths as samples and keep each item's value in its item object,
// and a flat, toolbar-style combo box that draws its own border and button.
//
// The pickers build their lists when their window is made (CreateWnd); a setter that
// needs the list makes the window first, so values set before the control shows apply.

#include <string>

#include "platform/vcl/StdCtrls.h"

// What the three pickers share: owner-drawn items of one height, the list built when the
// window is made, and the value of the chosen item taken from its object.
class TStylePickerComboBox : public vcl::TCustomComboBox {
 public:
  virtual void BuildList() = 0;
  // Builds the list and selects the current value's item.
  void CreateWnd() override;
  void Click() override;
  void Select() override;

 protected:
  explicit TStylePickerComboBox(vcl::TComponent* AOwner);
  // The picker's value as item objects hold it.
  virtual int PickedValue() const = 0;
  virtual void TakeValue(int value) = 0;
  // The item holding the value, or -1; the value of an item.
  int ItemOf(int value) const;
  int ItemValue(int index) const;
  void AddValue(std::u16string_view text, int value);

 private:
  void TakeSelectedValue();
};

// The fill pattern picker: solid (with SolidText), clear (with ClearText) and the six
// hatches, each drawn as a swatch.
class TFillStyleComboBox : public TStylePickerComboBox {
 public:
  explicit TFillStyleComboBox(vcl::TComponent* AOwner);

  vcl::TBrushStyle FillStyle() const { return m_fillStyle; }
  // Ignored above MaxFillStyle; a style no item holds keeps the previous one selected.
  void SetFillStyle(vcl::TBrushStyle style);
  vcl::TBrushStyle MaxFillStyle() const { return m_maxFillStyle; }
  void SetMaxFillStyle(vcl::TBrushStyle style);
  vcl::TColor PenColor() const { return m_penColor; }
  void SetPenColor(vcl::TColor color);
  const std::u16string& SolidText() const { return m_solidText; }
  void SetSolidText(std::u16string_view text);
  const std::u16string& ClearText() const { return m_clearText; }
  void SetClearText(std::u16string_view text);

  void BuildList() override;
  void DrawItem(int Index, vcl::TRect Rect, vcl::TOwnerDrawState State) override;

 protected:
  int PickedValue() const override;
  void TakeValue(int value) override;

 private:
  vcl::TBrushStyle m_fillStyle = vcl::bsSolid;
  vcl::TBrushStyle m_maxFillStyle = vcl::bsDiagCross;
  vcl::TColor m_penColor = vcl::clBlack;
  std::u16string m_solidText, m_clearText;
};

// The line style picker: solid to MaxLineStyle, each drawn as a sample line.
class TLineStyleComboBox : public TStylePickerComboBox {
 public:
  explicit TLineStyleComboBox(vcl::TComponent* AOwner);

  vcl::TPenStyle LineStyle() const { return m_lineStyle; }
  // Ignored above MaxLineStyle.
  void SetLineStyle(vcl::TPenStyle style);
  vcl::TPenStyle MaxLineStyle() const { return m_maxLineStyle; }
  void SetMaxLineStyle(vcl::TPenStyle style);
  vcl::TColor PenColor() const { return m_penColor; }
  void SetPenColor(vcl::TColor color);
  bool ShowOutline() const { return m_showOutline; }
  void SetShowOutline(bool show);

  void BuildList() override;
  void DrawItem(int Index, vcl::TRect Rect, vcl::TOwnerDrawState State) override;

 protected:
  int PickedValue() const override;
  void TakeValue(int value) override;

 private:
  vcl::TPenStyle m_lineStyle = vcl::psDot;
  vcl::TPenStyle m_maxLineStyle = vcl::psDashDotDot;
  vcl::TColor m_penColor = vcl::clBlack;
  bool m_showOutline = false;
};

// The line width picker: MinLineWidth to MaxLineWidth in steps of IncLineWidth, or the
// caller's items (texts as labels, objects as widths) with UseCustomWidths; each drawn
// as a line of that width with an optional label.
class TLineWidthComboBox : public TStylePickerComboBox {
 public:
  // A range longer than this many steps lists only its first ones.
  static constexpr int kMaxWidthItems = 256;

  explicit TLineWidthComboBox(vcl::TComponent* AOwner);

  int LineWidth() const { return m_lineWidth; }
  // The value becomes the first item's width (0 without items) unless an item holds the
  // width asked for, which is then selected.
  void SetLineWidth(int width);
  int MinLineWidth() const { return m_minLineWidth; }
  void SetMinLineWidth(int width);
  int MaxLineWidth() const { return m_maxLineWidth; }
  void SetMaxLineWidth(int width);
  int IncLineWidth() const { return m_incLineWidth; }
  // A step of 0 or less is refused: the previous step stays.
  void SetIncLineWidth(int step);
  vcl::TColor PenColor() const { return m_penColor; }
  void SetPenColor(vcl::TColor color);
  bool FlatEndCaps() const { return m_flatEndCaps; }
  void SetFlatEndCaps(bool flat);
  bool ShowOutline() const { return m_showOutline; }
  void SetShowOutline(bool show);
  bool ShowWidth() const { return m_showWidth; }
  void SetShowWidth(bool show);
  double WidthMultiplier() const { return m_widthMultiplier; }
  void SetWidthMultiplier(double multiplier);
  bool UseCustomWidths() const { return m_useCustomWidths; }
  void SetUseCustomWidths(bool custom);
  // The widest label of the list, plus 4.
  int WidestLabel() const { return m_widestLabel; }

  void BuildList() override;
  void DrawItem(int Index, vcl::TRect Rect, vcl::TOwnerDrawState State) override;

 protected:
  int PickedValue() const override;
  void TakeValue(int value) override;

 private:
  std::u16string Label(int index) const;
  void Rebuild();
  int m_lineWidth = 1;
  int m_minLineWidth = 1, m_maxLineWidth = 5, m_incLineWidth = 1;
  vcl::TColor m_penColor = vcl::clBlack;
  bool m_flatEndCaps = true, m_showOutline = true, m_showWidth = true;
  double m_widthMultiplier = 1.0;
  bool m_useCustomWidths = false;
  int m_widestLabel = 0;
};

// A flat combo box for toolbars: while Flat, it paints its own border and drop-down
// button, raised while the mouse is over it or it has the focus.
class TToolComboBox : public vcl::TCustomComboBox {
 public:
  explicit TToolComboBox(vcl::TComponent* AOwner);

  int ButtonWidth() const { return m_buttonWidth; }
  // Accepts 14 to 32 only.
  void SetButtonWidth(int width);
  bool Flat() const { return m_flat; }
  // Ctl3D follows as its opposite.
  void SetFlat(bool flat);
  bool Etched() const { return m_etched; }
  void SetEtched(bool etched);
  bool FocusBorder() const { return m_focusBorder; }
  void SetFocusBorder(bool v) {
    m_focusBorder = v;
    Invalidate();
  }
  // Keeps the focus on the box when its list closes.
  bool KeepFocus() const { return m_keepFocus; }
  void SetKeepFocus(bool v) { m_keepFocus = v; }
  bool MouseInControl() const { return m_mouseInControl; }

  // Disabling takes the parent's colour; enabling brings the box's own back.
  void SetEnabled(bool enabled) override;
  void Paint() override;
  void PaintNonClient(vcl::TCanvas& canvas) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void DoEnter() override;
  void DoExit() override;
  void DropDown() override;
  void CloseUp() override;

 private:
  bool Hot() const;
  void PaintControlBorder(vcl::TCanvas& canvas);
  void PaintButtonBorder(vcl::TCanvas& canvas);
  void PaintButton(vcl::TCanvas& canvas);
  int m_buttonWidth;
  bool m_flat = true, m_etched = false, m_focusBorder = false, m_keepFocus = false;
  bool m_mouseInControl = false;
  vcl::TColor m_savedColor = vcl::clWindow;
  bool m_savedParentColor = false;
};
