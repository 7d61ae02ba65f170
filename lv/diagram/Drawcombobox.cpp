/*
 * Implements owner-drawn combo boxes for picking fill styles, line styles and line widths, and a
 * flat combo box that paints its own border and button. A picker keeps each item's value as an
 * integer in the item's object slot, so selecting, reading and drawing go by value and not by text
 * or position. CreateWnd fills the list through the derived BuildList and then selects the item of
 * PickedValue; a user's choice travels back through TakeValue. Setters that search the list call
 * HandleNeeded first, because before the window exists there is no list to search. The flat box
 * derives its look from the mouse flag, the focus and the dropped state, so its handlers mostly
 * just ask for a repaint.
 */
#include "lv/diagram/Drawcombobox.h"

#include <cmath>
#include <cstdint>

#include "platform/base/Saturate.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/SystemFacts.h"

using namespace vcl;

namespace {

constexpr int kPickerItemHeight = 17;
constexpr int kPickerHeight = 23;

// Item objects carry the values, as the list's objects do in the class library.
TObject* ValueObject(int value) { return reinterpret_cast<TObject*>(static_cast<std::intptr_t>(value)); }
// Undoes ValueObject. Going through intptr_t keeps the sign, so -1 comes back as -1, and a null
// object reads as 0. These pointers are plain numbers: nothing may dereference or free them.
int ObjectValue(const TObject* object) { return static_cast<int>(reinterpret_cast<std::intptr_t>(object)); }

// The highlighted item of the open list, or the field of a focused box.
bool DrawnFocused(TOwnerDrawState state) { return (state & (odFocused | odSelected)) != 0; }

// The sample's frame inside an item.
TRect SwatchRect(const TRect& r) { return Rect(r.Left + 4, r.Top + 2, r.Right - 4, r.Bottom - 2); }

std::u16string NumberedText(const char* stem, int number) { return platform::FromUtf8(stem + std::to_string(number)); }

}  // namespace

// ---------------------------------------------------------------------------------------
// What the pickers share

TStylePickerComboBox::TStylePickerComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {
  // The list is not filled here: BuildList is pure virtual, and a call from this constructor could
  // not reach the derived picker. CreateWnd does it instead.
  SetStyle(csOwnerDrawFixed);
  SetItemHeight(kPickerItemHeight);
  SetBounds(Left(), Top(), Width(), kPickerHeight);
}

void TStylePickerComboBox::CreateWnd() {
  TCustomComboBox::CreateWnd();
  BuildList();
  // Must follow BuildList, which replaces the items. A value that no item holds gives -1, so
  // nothing is selected while the stored value stays as it was.
  SetItemIndex(ItemOf(PickedValue()));
}

int TStylePickerComboBox::ItemOf(int value) const { return Items().IndexOfObject(ValueObject(value)); }
int TStylePickerComboBox::ItemValue(int index) const { return ObjectValue(Items().Objects(index)); }
void TStylePickerComboBox::AddValue(std::u16string_view text, int value) {
  Items().AddObject(text, ValueObject(value));
}

void TStylePickerComboBox::TakeSelectedValue() {
  // With nothing selected the index is -1; the test keeps the previous value and avoids reading an
  // item that does not exist.
  if (ItemIndex() >= 0) TakeValue(ItemValue(ItemIndex()));
}

void TStylePickerComboBox::Click() {
  // The value is taken before the inherited call, so an event handler run from there already reads
  // the new choice. Select keeps the same order; taking the same value twice changes nothing.
  TakeSelectedValue();
  TCustomComboBox::Click();
}

void TStylePickerComboBox::Select() {
  TakeSelectedValue();
  TCustomComboBox::Select();
}

// ---------------------------------------------------------------------------------------
// Fill styles

TFillStyleComboBox::TFillStyleComboBox(TComponent* AOwner) : TStylePickerComboBox(AOwner) {}

void TFillStyleComboBox::BuildList() {
  Items().Clear();
  // Every style regardless of the maximum; solid and clear only with their texts.
  for (int style = int(bsSolid); style <= int(bsDiagCross); ++style) {
    // Skipped styles shift the positions: with both texts empty, bsHorizontal is item 0 although
    // its value is 2. That is why an index must go through ItemValue and a style through ItemOf.
    if (style == int(bsSolid) && m_solidText.empty()) continue;
    if (style == int(bsClear) && m_clearText.empty()) continue;
    AddValue(NumberedText("FillStyle ", style + 1), style);
  }
}

void TFillStyleComboBox::SetFillStyle(TBrushStyle style) {
  if (style > m_maxFillStyle) return;
  // Making the window fills the list; without it ItemOf would find nothing and the style would be
  // dropped.
  HandleNeeded();
  int item = ItemOf(int(style));
  // Tested before m_fillStyle is assigned, so the field and the shown item stay in step when the
  // style is not listed.
  if (item < 0) return;
  m_fillStyle = style;
  SetItemIndex(item);
}

void TFillStyleComboBox::SetMaxFillStyle(TBrushStyle style) {
  m_maxFillStyle = style;
  HandleNeeded();
  BuildList();
  // Rebuilding cleared the list and with it the selection. This line restores it even when the
  // current style lies above the new maximum, a case in which SetFillStyle returns without doing
  // anything.
  SetItemIndex(ItemOf(int(m_fillStyle)));
  SetFillStyle(m_fillStyle);
}

void TFillStyleComboBox::SetPenColor(TColor color) {
  m_penColor = color;
  HandleNeeded();
  if (int item = ItemOf(int(m_fillStyle)); item >= 0) SetItemIndex(item);
  Invalidate();
}

void TFillStyleComboBox::SetSolidText(std::u16string_view text) {
  m_solidText = text;
  Invalidate();
}

void TFillStyleComboBox::SetClearText(std::u16string_view text) {
  m_clearText = text;
  Invalidate();
}

void TFillStyleComboBox::DrawItem(int Index, TRect r, TOwnerDrawState State) {
  TCanvas& c = Canvas();
  // Clears the item with the brush the canvas already carries, before the colours for the sample
  // are set.
  c.FillRect(r);
  bool focused = DrawnFocused(State);
  c.Pen().SetColor(focused ? clHighlightText : m_penColor);
  c.Pen().SetWidth(1);
  c.Pen().SetStyle(psSolid);
  c.Brush().SetColor(focused ? clHighlight : Color());
  TColor ink = c.Pen().Color();
  TRect swatch = SwatchRect(r);
  c.Rectangle(swatch);
  auto style = TBrushStyle(ItemValue(Index));
  // The band is the middle third of the swatch. For an item 17 high at top 0, third is (17 - 4) /
  // 3 = 4, so the band runs from 6 to 11 inside a swatch from 2 to 15.
  int third = (r.Height() - 4) / 3;
  TRect band = Rect(r.Left + 4, r.Top + 2 + third, r.Right - 4, r.Top + 3 + 2 * third);
  // Hatches fill inside the frame, so that it stays whole.
  TRect inside = Rect(swatch.Left + 1, swatch.Top + 1, swatch.Right - 1, swatch.Bottom - 1);
  switch (style) {
    case bsSolid:
    case bsClear:
      // A clear brush lets the text be drawn without covering the swatch frame beneath it.
      c.Brush().SetStyle(bsClear);
      c.Font().SetColor(ink);
      c.TextRect(r, r.Left + 4, r.Top + 2, style == bsSolid ? m_solidText : m_clearText);
      break;
    // The band shares its left and right edges with the swatch, so its top and bottom edges appear
    // as two horizontal lines across the frame.
    case bsHorizontal: c.Rectangle(band); break;
    case bsCross:
      // The vertical hatch first: its background would cover the band.
      c.Brush().SetColor(ink);
      c.Brush().SetStyle(bsVertical);
      c.FillRect(inside);
      c.Brush().SetStyle(bsSolid);
      c.Brush().SetColor(focused ? clHighlight : Color());
      c.Rectangle(band);
      break;
    default:
      c.Brush().SetColor(ink);
      c.Brush().SetStyle(style);
      c.FillRect(inside);
      break;
  }
  // The text case leaves a clear brush and the hatch cases a patterned one; resetting it keeps
  // that from carrying over to whatever is drawn next on this canvas.
  c.Brush().SetStyle(bsSolid);
}

int TFillStyleComboBox::PickedValue() const { return int(m_fillStyle); }
void TFillStyleComboBox::TakeValue(int value) { m_fillStyle = TBrushStyle(value); }

// ---------------------------------------------------------------------------------------
// Line styles

TLineStyleComboBox::TLineStyleComboBox(TComponent* AOwner) : TStylePickerComboBox(AOwner) {}

void TLineStyleComboBox::BuildList() {
  Items().Clear();
  // Here the maximum does shorten the list, unlike in the fill picker. With psDashDotDot, whose
  // value is 4, the items are "LineStyle 1" to "LineStyle 5".
  for (int style = int(psSolid); style <= int(m_maxLineStyle); ++style)
    AddValue(NumberedText("LineStyle ", style + 1), style);
}

void TLineStyleComboBox::SetLineStyle(TPenStyle style) {
  if (style > m_maxLineStyle) return;
  HandleNeeded();
  m_lineStyle = style;
  SetItemIndex(ItemOf(int(style)));
}

void TLineStyleComboBox::SetMaxLineStyle(TPenStyle style) {
  m_maxLineStyle = style;
  HandleNeeded();
  BuildList();
  // If the maximum drops below the current style, ItemOf gives -1 and the box shows no selection,
  // but m_lineStyle is kept. With psDot current, a maximum of psDash deselects it, and raising the
  // maximum to psDot or beyond selects it again.
  SetItemIndex(ItemOf(int(m_lineStyle)));
  SetLineStyle(m_lineStyle);
}

void TLineStyleComboBox::SetPenColor(TColor color) {
  m_penColor = color;
  HandleNeeded();
  SetItemIndex(ItemOf(int(m_lineStyle)));
  Invalidate();
}

void TLineStyleComboBox::SetShowOutline(bool show) {
  m_showOutline = show;
  Invalidate();
}

void TLineStyleComboBox::DrawItem(int Index, TRect r, TOwnerDrawState State) {
  TCanvas& c = Canvas();
  c.FillRect(r);
  // The highlight's text colour shows on the highlight; inside the outline, which is
  // filled with the control's colour, the line keeps the pen colour.
  c.Pen().SetColor(DrawnFocused(State) && !m_showOutline ? clHighlightText : m_penColor);
  c.Brush().SetColor(Color());
  c.Pen().SetWidth(1);
  c.Pen().SetStyle(psSolid);
  // The outline needs the solid pen, so it is drawn before the pen takes the item's own style.
  if (m_showOutline) c.Rectangle(SwatchRect(r));
  c.Pen().SetStyle(TPenStyle(ItemValue(Index)));
  int y = r.Top + r.Height() / 2;
  c.MoveTo(r.Left + 7, y);
  c.LineTo(r.Right - 7, y);
  c.Pen().SetStyle(psSolid);
}

int TLineStyleComboBox::PickedValue() const { return int(m_lineStyle); }
void TLineStyleComboBox::TakeValue(int value) { m_lineStyle = TPenStyle(value); }

// ---------------------------------------------------------------------------------------
// Line widths

TLineWidthComboBox::TLineWidthComboBox(TComponent* AOwner) : TStylePickerComboBox(AOwner) {}

std::u16string TLineWidthComboBox::Label(int index) const {
  if (m_useCustomWidths) return Items().Strings(index);
  // The label shows the scaled width, not the stored one: width 3 with a multiplier of 1.25 gives
  // 3.75 and the label "4". The item's object still holds 3, and LineWidth reports 3.
  double width = ItemValue(index) * m_widthMultiplier;
  return NumberedText("", platform::RoundedInt(width));
}

void TLineWidthComboBox::BuildList() {
  if (!m_useCustomWidths) {
    Items().Clear();
    // Counted in 64 bits so that adding the step near the largest int cannot overflow and keep the
    // loop going. A minimum above the maximum gives an empty list.
    int64_t width = m_minLineWidth;
    for (int n = 0; width <= m_maxLineWidth && n < kMaxWidthItems; ++n, width += m_incLineWidth) {
      int w = static_cast<int>(width);
      AddValue(NumberedText("", w), w);
    }
  }
  // Measured for the caller's own items too, which the block above leaves untouched. DrawItem
  // shifts its sample right by this amount, so the samples of all items start at the same place.
  m_widestLabel = 0;
  for (int i = 0; i < Items().Count(); ++i) m_widestLabel = std::max(m_widestLabel, Canvas().TextWidth(Label(i)) + 4);
}

void TLineWidthComboBox::SetLineWidth(int width) {
  HandleNeeded();
  // Falls back to the first item's width before searching, so the field always matches the item
  // selected below.
  m_lineWidth = Items().Count() > 0 ? ItemValue(0) : 0;
  int item = ItemOf(width);
  if (item >= 0) m_lineWidth = width;
  // The shown item follows the value: the first one when no item holds the width.
  SetItemIndex(item >= 0 ? item : (Items().Count() > 0 ? 0 : -1));
  Invalidate();
}

void TLineWidthComboBox::Rebuild() {
  HandleNeeded();
  BuildList();
  // Selects the old width again, or the first item if the new range lacks it. Ranges set in two
  // calls pass through the state in between: from 1 to 5 with width 1, a minimum of 6 empties the
  // list and makes the width 0, and a maximum of 10 then makes it 6.
  SetLineWidth(m_lineWidth);
}

void TLineWidthComboBox::SetMinLineWidth(int width) {
  m_minLineWidth = width;
  Rebuild();
}

void TLineWidthComboBox::SetMaxLineWidth(int width) {
  m_maxLineWidth = width;
  Rebuild();
}

void TLineWidthComboBox::SetIncLineWidth(int step) {
  // A step of 0 would list the same width over and over up to the item limit, and a negative one
  // would run away from the maximum.
  if (step <= 0) return;
  m_incLineWidth = step;
  Rebuild();
}

void TLineWidthComboBox::SetPenColor(TColor color) {
  m_penColor = color;
  Invalidate();
}

void TLineWidthComboBox::SetFlatEndCaps(bool flat) {
  m_flatEndCaps = flat;
  Invalidate();
}

void TLineWidthComboBox::SetShowOutline(bool show) {
  m_showOutline = show;
  Invalidate();
}

void TLineWidthComboBox::SetShowWidth(bool show) {
  m_showWidth = show;
  Invalidate();
}

void TLineWidthComboBox::SetWidthMultiplier(double multiplier) {
  m_widthMultiplier = multiplier;
  Invalidate();
}

void TLineWidthComboBox::SetUseCustomWidths(bool custom) {
  m_useCustomWidths = custom;
  Invalidate();
}

void TLineWidthComboBox::DrawItem(int Index, TRect r, TOwnerDrawState State) {
  TCanvas& c = Canvas();
  c.FillRect(r);
  TColor ink = DrawnFocused(State) ? clHighlightText : m_penColor;
  if (m_showWidth) {
    c.Font().SetColor(ink);
    c.Brush().SetStyle(bsClear);
    c.TextOut(r.Left + 4, r.Top, Label(Index) + u": ");
    c.Brush().SetStyle(bsSolid);
    // Moves the left edge past the label, so the outline and the line below use the room that
    // remains.
    r.Left += m_widestLabel;
  }
  if (m_showOutline) ink = m_penColor;  // on the control's colour, as the line picker does
  c.Pen().SetColor(ink);
  c.Pen().SetStyle(psSolid);
  c.Pen().SetWidth(1);
  c.Brush().SetColor(Color());
  if (m_showOutline) c.Rectangle(SwatchRect(r));
  int width = static_cast<int>(std::floor(ItemValue(Index) * m_widthMultiplier));
  int y = r.Top + r.Height() / 2;
  // Insetting both ends by the full width leaves room for the round ends a thick pen adds. With an
  // area from 0 to 100 and width 4, the line runs from 10 to 90.
  int from = r.Left + 6 + width, to = r.Right - 6 - width;
  if (m_flatEndCaps) {
    // A line with flat ends is the band the pen's width covers.
    c.Brush().SetColor(ink);
    // For y = 8 and width 5 the band covers 6 to 11. A width that scales down to 0 is still drawn
    // one pixel high.
    c.FillRect(Rect(from, y - width / 2, to, y - width / 2 + std::max(width, 1)));
    return;
  }
  c.Pen().SetWidth(width);
  c.MoveTo(from, y);
  c.LineTo(to, y);
  c.Pen().SetWidth(1);
}

int TLineWidthComboBox::PickedValue() const { return m_lineWidth; }
void TLineWidthComboBox::TakeValue(int value) { m_lineWidth = value; }

// ---------------------------------------------------------------------------------------
// Flat combo box

TToolComboBox::TToolComboBox(TComponent* AOwner)
    : TCustomComboBox(AOwner), m_buttonWidth(GetSystemMetrics(SM_CXVSCROLL) + 2) {
  // Matches the initial m_flat of true. SetFlat returns early when the value is unchanged, so it
  // would not set this itself.
  SetCtl3D(false);
}

void TToolComboBox::SetButtonWidth(int width) {
  if (width < 14 || width > 32) return;
  m_buttonWidth = width;
  Invalidate();
}

void TToolComboBox::SetFlat(bool flat) {
  if (flat == m_flat) return;
  m_flat = flat;
  SetCtl3D(!flat);
  Invalidate();
}

void TToolComboBox::SetEtched(bool etched) {
  if (etched == m_etched) return;
  m_etched = etched;
  Invalidate();
}

bool TToolComboBox::Hot() const { return m_mouseInControl || Focused(); }

void TToolComboBox::SetEnabled(bool enabled) {
  // Needed for more than speed: disabling twice would save the parent's colour as the box's own
  // and lose the real one.
  if (enabled == Enabled()) return;
  if (!enabled) {
    m_savedColor = Color();
    // Saved before the colour changes, because in the VCL setting a control's colour turns
    // ParentColor off. For the same reason enabling restores the colour first and the flag last.
    m_savedParentColor = ParentColor();
    if (Parent()) SetColor(Parent()->Color());
  } else {
    SetColor(m_savedColor);
    SetParentColor(m_savedParentColor);
  }
  TCustomComboBox::SetEnabled(enabled);
}

void TToolComboBox::Paint() {
  TCustomComboBox::Paint();
  if (!m_flat) return;
  // The flat button in place of the raised one, then the borders over it.
  TCanvas& c = Canvas();
  c.Brush().SetColor(Color());
  // Covers the button area drawn by the inherited Paint, which therefore has to run first.
  c.FillRect(Rect(Width() - 2 - kScrollBarSize, 2, Width() - 2, Height() - 2));
  if (Style() != csSimple) PaintButton(c);
  PaintNonClient(c);
}

// The drop-down arrow on a flat face in the button area.
void TToolComboBox::PaintButton(TCanvas& c) {
  TRect button = Rect(Width() - m_buttonWidth + 1, 1, Width() - 1, Height() - 1);
  c.Brush().SetColor(clBtnFace);
  c.FillRect(button);
  int cx = (button.Left + button.Right) / 2, cy = (button.Top + button.Bottom) / 2;
  const TPoint arrow[] = {{cx - 3, cy - 1}, {cx + 4, cy - 1}, {cx, cy + 3}};
  TColor ink = Enabled() ? clBtnText : clGrayText;
  c.Brush().SetColor(ink);
  c.Pen().SetColor(ink);
  c.Polygon(arrow);
}

void TToolComboBox::PaintNonClient(TCanvas& canvas) {
  if (!m_flat) return TCustomComboBox::PaintNonClient(canvas);
  PaintControlBorder(canvas);
  if (Style() != csSimple) PaintButtonBorder(canvas);
}

void TToolComboBox::PaintControlBorder(TCanvas& c) {
  TRect r = ClientRect();
  bool designing = ComponentState() & csDesigning;
  if (Hot() && m_focusBorder && !designing) {
    // Frame3D shrinks r by the pixel it draws, so the frame after it lands one pixel further in.
    // Both branches thus paint two rings and leave the third to the code after them.
    Frame3D(c, r, clBtnShadow, clBtnHighlight);
    c.Brush().SetColor(clBtnFace);
    c.FrameRect(r);
  } else {
    TColor parent = Parent() ? Parent()->Color() : clBtnFace;
    c.Brush().SetColor(parent);
    c.FrameRect(r);
    r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    c.FrameRect(r);
  }
  r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
  // While the box is disabled, Color() is the parent's colour, so the inner ring uses the saved
  // one.
  c.Brush().SetColor(Enabled() ? Color() : m_savedColor);
  c.FrameRect(r);
}

void TToolComboBox::PaintButtonBorder(TCanvas& c) {
  TRect button = Rect(ClientWidth() - m_buttonWidth, 2, Width() - 2, Height() - 2);
  bool designing = ComponentState() & csDesigning;
  // In the designer the look follows Enabled instead of the mouse and the focus.
  bool raised = designing ? Enabled() : Hot();
  if (!raised) {
    c.Brush().SetColor(clBtnFace);
    c.FillRect(Rect(button.Left, button.Top + 1, button.Right - 1, button.Bottom - 1));
    return;
  }
  if (DroppedDown()) {
    c.Brush().SetColor(clBtnShadow);
    c.FrameRect(button);
  } else if (m_etched) {
    Frame3D(c, button, clBtnShadow, clBtnHighlight);
    // Drawn one pixel inside the first frame with the colours swapped, which gives the etched
    // groove.
    Frame3D(c, button, clBtnHighlight, clBtnShadow);
  } else {
    Frame3D(c, button, clBtnHighlight, clBtnShadow);
  }
}

void TToolComboBox::MouseEnter() {
  TCustomComboBox::MouseEnter();
  if (!Enabled() || m_mouseInControl) return;
  m_mouseInControl = true;
  Invalidate();
}

void TToolComboBox::MouseLeave() {
  TCustomComboBox::MouseLeave();
  if (!Enabled() || !m_mouseInControl) return;
  m_mouseInControl = false;
  Invalidate();
}

void TToolComboBox::DoEnter() {
  TCustomComboBox::DoEnter();
  // Hot depends on the focus, so gaining or losing it changes the border and the button.
  Invalidate();
}

void TToolComboBox::DoExit() {
  TCustomComboBox::DoExit();
  Invalidate();
}

void TToolComboBox::DropDown() {
  TCustomComboBox::DropDown();
  // PaintButtonBorder draws a plain shadow frame while the list is open, so opening and closing
  // both need a repaint.
  Invalidate();
}

void TToolComboBox::CloseUp() {
  TCustomComboBox::CloseUp();
  Invalidate();
  if (m_keepFocus || !Application) return;
  TCustomForm* main = Application->MainForm();
  if (!main) return;
  // Unless KeepFocus is set, closing the list hands the focus back to the work area: the active
  // child of an MDI main form, the main form itself if the box sits on it, or otherwise the main
  // form's window. CanFocus is asked first because in the VCL SetFocus raises an exception on a
  // window that cannot take the focus.
  if (main->FormStyle() == fsMDIForm) {
    if (TCustomForm* child = main->ActiveMDIChild(); child && child->CanFocus()) child->SetFocus();
  } else if (GetParentForm(this) == main) {
    main->SetActiveControl(nullptr);  // the main form's window itself takes the focus
  } else if (main->CanFocus()) {
    main->SetFocus();
  }
}
