#pragma once
// The standard controls: buttons, check boxes and radio buttons, edits and memos, list
// and combo boxes (with owner drawing), labels, static text, group boxes and scroll bars.
//
// Each control keeps its own state and fires its own events: a change made in code fires
// what its row of EventTable.h says, a user's action (reported by the widget, or run by
// the test kit) fires the events of that action. Sizes are Windows' at 96 dpi with
// Tahoma 8: an edit and a combo box 21 high, a check box's box 13, a scroll bar 17 thick,
// a list item 13 high.
//
// The names of the Unicode control pack are the same classes (TTntEdit is TEdit).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/vcl/Accessibility.h"
#include "platform/vcl/Graphics.h"

namespace vcl {

class TControlScrollBars;

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
using enum TAlignment;
enum class TTextLayout { tlTop, tlCenter, tlBottom };
using enum TTextLayout;
// A control's own frame: none, or the sunken border two units wide.
enum class TBorderStyle { bsNone, bsSingle };

// ---------------------------------------------------------------------------------------
// Buttons

class TButtonControl : public TWinControl {
 public:
  explicit TButtonControl(TComponent* AOwner);
  std::u16string WindowClassName() const override { return u"BUTTON"; }
  // Space clicks (on its release).
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void KeyUp(WORD& Key, TShiftState Shift) override;
  // Buttons take no characters: a letter or digit typed on one is a mnemonic of the form,
  // as with Alt.
  void KeyPress(char16_t& Key) override;
  // A button pressed with the mouse clicks on the release only when it kept the focus: an
  // exit check of the field being left that takes the focus back cancels the click.
  void UserClick() final;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void DoExit() override;

 protected:
  // The button's own action on a user's click: a push button clicks, a check box
  // toggles, a radio button checks itself.
  virtual void ButtonClicked() { Click(); }
  void TextChanged() override { Invalidate(); }
  // The left button is held on the button: its face shows pressed.
  bool MousePressed() const { return m_mousePressed; }
  bool m_spaceDown = false;

 private:
  bool m_mousePressed = false;
  bool m_focusLost = false;
};

class TButton : public TButtonControl {
 public:
  explicit TButton(TComponent* AOwner);

  // Enter on the form clicks the default button, unless the focus is on another button
  // (which clicks itself) or on a control that takes Enter.
  bool Default() const { return m_default; }
  void SetDefault(bool value);
  // Escape on the form clicks the cancel button, from whatever control has the focus.
  bool Cancel() const { return m_cancel; }
  void SetCancel(bool value) { m_cancel = value; }
  // Set on the parent form before OnClick runs (OnClick may set it back to mrNone).
  TModalResult ModalResult() const { return m_modalResult; }
  void SetModalResult(TModalResult result) { m_modalResult = result; }

  void Click() override;
  bool DialogChar(char16_t key) override;
  bool DialogKey(WORD key, TShiftState shift) override;
  void Paint() override;

 protected:
  // The face, the default frame and the raised edge; returns the rectangle inside them.
  TRect PaintFace(TCanvas& canvas);

 private:
  bool m_default = false;
  bool m_cancel = false;
  TModalResult m_modalResult = mrNone;
};

enum class TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
using enum TCheckBoxState;

class TCustomCheckBox : public TButtonControl {
 public:
  explicit TCustomCheckBox(TComponent* AOwner);

  // Setting the state in code clicks (OnClick), as the user's toggle does.
  TCheckBoxState State() const { return m_state; }
  void SetState(TCheckBoxState state);
  bool Checked() const { return m_state == cbChecked; }
  void SetChecked(bool checked) { SetState(checked ? cbChecked : cbUnchecked); }
  bool AllowGrayed() const { return m_allowGrayed; }
  void SetAllowGrayed(bool allow) { m_allowGrayed = allow; }
  TAlignment Alignment() const { return m_alignment; }
  void SetAlignment(TAlignment a) {
    m_alignment = a;
    Invalidate();
  }

  // Unchecked, checked, grayed (when allowed), unchecked.
  virtual void Toggle();
  bool DialogChar(char16_t key) override;
  void Paint() override;

 protected:
  void ButtonClicked() override { Toggle(); }
  // Follows the action's Checked too, without clicking.
  void ActionChanged(const TBasicAction& action) override;

 private:
  bool m_clicksDisabled = false;
  TCheckBoxState m_state = cbUnchecked;
  bool m_allowGrayed = false;
  TAlignment m_alignment = taRightJustify;
};

class TCheckBox : public TCustomCheckBox {
 public:
  explicit TCheckBox(TComponent* AOwner) : TCustomCheckBox(AOwner) {}
};

// Radio buttons with the same parent are one group: checking one unchecks the others.
class TRadioButton : public TButtonControl {
 public:
  explicit TRadioButton(TComponent* AOwner);

  // Checking in code clicks (OnClick); unchecking does not. The checked button of a group
  // is its tab stop.
  bool Checked() const { return m_checked; }
  void SetChecked(bool checked);
  TAlignment Alignment() const { return m_alignment; }
  void SetAlignment(TAlignment a) {
    m_alignment = a;
    Invalidate();
  }

  bool DialogChar(char16_t key) override;
  // The arrow keys move to the next or previous button of the group and check it.
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void Paint() override;

 protected:
  void ButtonClicked() override { SetChecked(true); }
  // Follows the action's Checked too, without clicking.
  void ActionChanged(const TBasicAction& action) override;

 private:
  bool m_clicksDisabled = false;
  bool m_checked = false;
  TAlignment m_alignment = taRightJustify;
};

// ---------------------------------------------------------------------------------------
// Edits

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
using enum TScrollStyle;
enum class TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
using enum TEditCharCase;

class TCustomEdit : public TWinControl, public IAccessibleEditable {
 public:
  explicit TCustomEdit(TComponent* AOwner);
  std::u16string WindowClassName() const override { return u"EDIT"; }

  // The text; setting it in code fires OnChange when it differs and clears Modified.
  const std::u16string& Text() const { return Caption(); }
  void SetText(std::u16string_view text) { SetCaption(text); }
  // The most characters the user can type (0: no limit); text set in code is not cut.
  int MaxLength() const { return m_maxLength; }
  void SetMaxLength(int length) { m_maxLength = length < 0 ? 0 : length; }
  bool ReadOnly() const { return m_readOnly; }
  void SetReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    Invalidate();
  }
  // Shown for every character when not 0.
  char16_t PasswordChar() const { return m_passwordChar; }
  void SetPasswordChar(char16_t c) {
    m_passwordChar = c;
    Invalidate();
  }
  TEditCharCase CharCase() const { return m_charCase; }
  void SetCharCase(TEditCharCase c) { m_charCase = c; }
  bool AutoSelect() const { return m_autoSelect; }
  void SetAutoSelect(bool v) { m_autoSelect = v; }
  // Without the border (a grid's in-place editor) the text sits centred from top to
  // bottom, two units from the left.
  TBorderStyle BorderStyle() const { return m_borderStyle; }
  void SetBorderStyle(TBorderStyle style) {
    m_borderStyle = style;
    Invalidate();
  }
  // The three-dimensional border of the style (false: a flat one-unit frame in the
  // window-frame colour); only with the border.
  bool Ctl3D() const { return m_ctl3D; }
  void SetCtl3D(bool v) {
    m_ctl3D = v;
    Invalidate();
  }
  // True once the user changed the text; text set in code clears it.
  bool Modified() const { return m_modified; }
  void SetModified(bool modified) { m_modified = modified; }

  // The selection, in UTF-16 units; SelStart past the end goes to the end.
  int SelStart() const { return m_selStart; }
  void SetSelStart(int start);
  int SelLength() const { return m_selLength; }
  void SetSelLength(int length);
  std::u16string SelText() const;
  // Replaces the selection (fires OnChange; the caret follows the new text).
  void SetSelText(std::u16string_view text);
  void SelectAll();
  void ClearSelection() { SetSelText(u""); }
  void Clear() { SetText(u""); }
  // The selection as text on the clipboard, and the clipboard's text typed over the
  // selection (a single-line edit takes the first line; read-only takes nothing).
  void CopyToClipboard() const;
  void CutToClipboard();
  void PasteFromClipboard();

  TNotifyEvent OnChange;

  // The user's keys: characters type over the selection (unless OnKeyPress set the key to
  // 0, or the edit is read-only, or MaxLength is reached); Backspace and Delete erase;
  // the arrows, Home and End move the caret (with Shift: the selection); Ctrl+A selects
  // all, Ctrl+C (Ctrl+Insert) copies, Ctrl+X (Shift+Delete) cuts, Ctrl+V (Shift+Insert)
  // pastes.
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  void DoEnter() override;
  void Paint() override;
  // The committed text is typed over the selection; the composed text shows underlined
  // at the caret.
  bool TakesComposition() const override { return Enabled() && !m_readOnly; }
  void Composition(std::u16string_view commit, std::u16string_view preedit) override;
  TRect CompositionCaret() const override;
  // The text being composed by the input method ("" when none).
  const std::u16string& Preedit() const { return m_preedit; }

  // A reader reads the text (never a password's) and its caret, and edits it as typing
  // over a selection does.
  TAccessibleText AccessibleText() const override;
  bool EditAccessibleText(int start, int end, std::u16string_view text) override;
  bool SelectAccessibleText(int anchor, int caret) override;

 protected:
  virtual void Change();
  void TextChanged() override;
  // The user typed `text` over the selection.
  void UserInsert(std::u16string_view text);
  // Pasted text typed over the selection (a single-line edit takes the first line).
  virtual void PasteText(std::u16string text);
  // The character boundary nearest to a point of the client area, as Paint lays it out.
  virtual int CaretAt(TPoint at) const;
  bool EditKey(WORD& key, TShiftState shift);
  // Text the user selected becomes the primary selection (never a password's).
  void OfferSelection(std::u16string_view selected) const;
  virtual bool IsMultiLine() const { return false; }
  // Applies the user's edit of the whole text.
  void UserSetText(std::u16string text, int caret);
  // Tells a listening client what changed of the text and the caret since it last heard.
  void FollowAccessibleText() {
    if (AccessibilityActive())
      m_accessibleText.Follow(*this, -1, this, AccessibleText());
    else
      m_accessibleText.Forget();
  }

 private:
  void EditorKeyDown(WORD& Key, TShiftState Shift);
  // The middle button's paste (EditMouse.h).
  friend bool PasteSelectionAt(TControl& control, TPoint at);

  int m_maxLength = 0;
  bool m_readOnly = false;
  char16_t m_passwordChar = 0;
  TEditCharCase m_charCase = ecNormal;
  TBorderStyle m_borderStyle = TBorderStyle::bsSingle;
  bool m_ctl3D = true;
  bool m_autoSelect = true;
  bool m_modified = false;
  int m_selStart = 0;
  int m_selLength = 0;
  int m_anchor = 0;
  bool m_userEdit = false;
  std::u16string m_preedit;
  TAccessibleTextFollower m_accessibleText;
};

class TEdit : public TCustomEdit {
 public:
  explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
};

class TCustomMemo : public TCustomEdit {
 public:
  explicit TCustomMemo(TComponent* AOwner);
  ~TCustomMemo() override;

  // The lines of the text; a change to them in code fires OnChange.
  TStrings& Lines() { return *m_lines; }
  // Enter types a line break (true) or goes to the default button (false).
  bool WantReturns() const { return m_wantReturns; }
  void SetWantReturns(bool v) { m_wantReturns = v; }
  // Tab types a tab (true) or moves the focus (false).
  bool WantTabs() const { return m_wantTabs; }
  void SetWantTabs(bool v) { m_wantTabs = v; }
  TScrollStyle ScrollBars() const { return m_scrollBars; }
  void SetScrollBars(TScrollStyle s) {
    m_scrollBars = s;
    Invalidate();
  }
  bool WordWrap() const { return m_wordWrap; }
  void SetWordWrap(bool v) {
    m_wordWrap = v;
    Invalidate();
  }

  bool WantsKey(WORD key, TShiftState shift) const override;
  void KeyPress(char16_t& Key) override;
  void Paint() override;
  void Composition(std::u16string_view commit, std::u16string_view preedit) override;
  TRect CompositionCaret() const override;

  // The bars that ScrollBars names show always, as the window system's edit shows them
  // (greyed while everything fits), inside the border; the vertical one scrolls by shown
  // lines, the horizontal one by pixels. Typing keeps the caret's line in view.
  TRect ScrollBarArea() const override;
  TRect ClientRect() const override;
  void UpdateScrollBars() override;
  void WndProc(TMessage& Message) override;
  bool ScrollsByWheel() const override;
  // The first line shown and how far the lines are scrolled sideways, in pixels.
  int TopLine() const { return m_topLine; }
  int ScrollX() const { return m_scrollX; }

 protected:
  bool IsMultiLine() const override { return true; }
  void TextChanged() override;
  // Pasted lines scroll into view as typed ones do.
  void PasteText(std::u16string text) override;
  int CaretAt(TPoint at) const override;

 private:
  // A line as shown (after wrapping): where it starts in the text, and its characters.
  struct TShownLine {
    int start = 0;
    std::u16string text;
  };
  std::vector<TShownLine> ShownLines(TCanvas& c) const;
  bool HasBar(int bar) const;
  // The shown line and column of the caret.
  std::pair<int, int> CaretPlace(const std::vector<TShownLine>& lines) const;
  // The caret's rectangle (the composed text before it) in client units.
  TRect CaretRect(TCanvas& c, const std::vector<TShownLine>& lines) const;
  int LinesFitting(TCanvas& c) const;
  void ScrollToCaret();

  std::unique_ptr<TStringList> m_lines;
  int m_topLine = 0;
  int m_scrollX = 0;
  bool m_syncing = false;
  bool m_wantReturns = true;
  bool m_wantTabs = false;
  TScrollStyle m_scrollBars = ssNone;
  bool m_wordWrap = true;
};

class TMemo : public TCustomMemo {
 public:
  explicit TMemo(TComponent* AOwner) : TCustomMemo(AOwner) {}
};

// ---------------------------------------------------------------------------------------
// Lists

using TDrawItemEvent = std::function<void(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = std::function<void(TWinControl* Control, int Index, int& Height)>;

// What list and combo boxes share: the items (strings with objects) and the selected one.
class TCustomListControl : public TWinControl {
 public:
  explicit TCustomListControl(TComponent* AOwner);
  ~TCustomListControl() override;

  TStrings& Items() { return *m_items; }
  const TStrings& Items() const { return *m_items; }
  // The selected item or -1; setting it in code fires nothing.
  int ItemIndex() const { return m_itemIndex; }
  virtual void SetItemIndex(int index);
  bool Sorted() const { return m_items->Sorted(); }
  void SetSorted(bool sorted) { m_items->SetSorted(sorted); }
  int Count() const { return m_items->Count(); }
  // The height of an item (13 for Tahoma 8 unless owner drawing sets another).
  int ItemHeight() const { return m_itemHeight; }
  virtual void SetItemHeight(int height);
  TCanvas& Canvas() { return ControlCanvas(); }
  void Clear();
  void AddItem(std::u16string_view text, TObject* object) { m_items->AddObject(text, object); }

  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

  // Draws an item: OnDrawItem when set, else the brush's background and the text.
  virtual void DrawItem(int Index, TRect Rect, TOwnerDrawState State);
  virtual void MeasureItem(int Index, int& Height);

 protected:
  // Prepares the canvas as the class library does for owner drawing (the font, the
  // highlight for a selected item) and draws the item.
  void PaintItem(int index, const TRect& rect, TOwnerDrawState state);
  virtual void ItemsChanged();
  int m_itemIndex = -1;

 private:
  std::unique_ptr<TStringList> m_items;
  int m_itemHeight = 13;
};

enum class TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable, lbVirtual };
using enum TListBoxStyle;

class TCustomListBox : public TCustomListControl {
 public:
  explicit TCustomListBox(TComponent* AOwner);
  std::u16string WindowClassName() const override { return u"LISTBOX"; }

  TListBoxStyle Style() const { return m_style; }
  void SetStyle(TListBoxStyle style) {
    m_style = style;
    Invalidate();
  }
  bool MultiSelect() const { return m_multiSelect; }
  void SetMultiSelect(bool multi);
  bool Selected(int index) const;
  void SetSelected(int index, bool selected);
  int SelCount() const;
  void SetItemIndex(int index) override;
  int TopIndex() const { return m_topIndex; }
  void SetTopIndex(int index);
  // The item at a point of the client area, or -1.
  int ItemAtPos(TPoint p, bool existing = true) const;
  TRect ItemRect(int index) const;

  // The user's actions: a click on an item selects it and clicks (OnClick) as the button
  // goes down; the release does not click again. The arrows move the selection and click.
  void UserClick() override {}
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void Paint() override;

 protected:
  void ItemsChanged() override;
  // The user selected `index` (and clicks).
  virtual void UserSelect(int index, TShiftState shift);
  // The height of an item: ItemHeight, or what MeasureItem says for variable heights.
  int HeightOf(int index) const;
  std::vector<bool> m_selected;

 private:
  TListBoxStyle m_style = lbStandard;
  bool m_multiSelect = false;
  int m_topIndex = 0;
};

class TListBox : public TCustomListBox {
 public:
  explicit TListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}
};

// A list box with a check box before each item.
class TCheckListBox : public TCustomListBox {
 public:
  explicit TCheckListBox(TComponent* AOwner);

  // Setting a check in code fires nothing; the user's toggle fires OnClickCheck.
  bool Checked(int index) const;
  void SetChecked(int index, bool checked);
  TCheckBoxState State(int index) const;
  void SetState(int index, TCheckBoxState state);
  bool ItemEnabled(int index) const;
  void SetItemEnabled(int index, bool enabled);
  bool AllowGrayed() const { return m_allowGrayed; }
  void SetAllowGrayed(bool allow) { m_allowGrayed = allow; }

  TNotifyEvent OnClickCheck;

  // The user toggles an item's check (a click on its box, or Space on the selected one).
  void ToggleByUser(int index);
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyPress(char16_t& Key) override;
  void DrawItem(int Index, TRect Rect, TOwnerDrawState State) override;

 protected:
  void ItemsChanged() override;

 private:
  struct Check {
    TCheckBoxState state = cbUnchecked;
    bool enabled = true;
  };
  std::vector<Check> m_checks;
  bool m_allowGrayed = false;
};

enum class TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
using enum TComboBoxStyle;

class TCustomComboBox : public TCustomListControl {
 public:
  explicit TCustomComboBox(TComponent* AOwner);
  std::u16string WindowClassName() const override { return u"COMBOBOX"; }

  // csDropDown has an edit field; the others show the selected item only.
  TComboBoxStyle Style() const { return m_style; }
  void SetStyle(TComboBoxStyle style);
  // The text of the edit field, or of the selected item.
  const std::u16string& Text() const { return Caption(); }
  void SetText(std::u16string_view text);
  void SetItemIndex(int index) override;
  int DropDownCount() const { return m_dropDownCount; }
  void SetDropDownCount(int count) { m_dropDownCount = count < 1 ? 1 : count; }
  bool DroppedDown() const { return m_droppedDown; }
  // Opening in code fires OnDropDown, closing OnCloseUp, as the user's do.
  void SetDroppedDown(bool dropped);
  void SetItemHeight(int height) override;
  int MaxLength() const { return m_maxLength; }
  void SetMaxLength(int length) { m_maxLength = length; }
  // Typing opens the list.
  bool AutoDropDown() const { return m_autoDropDown; }
  void SetAutoDropDown(bool v) { m_autoDropDown = v; }
  // The three-dimensional border (false: a flat one-unit frame).
  bool Ctl3D() const { return m_ctl3D; }
  void SetCtl3D(bool v) {
    m_ctl3D = v;
    Invalidate();
  }
  // Combo boxes keep the height their font and item height give (21 with Tahoma 8, the
  // item height + 6 when owner-drawn); only the width follows SetBounds.
  void SetBounds(int left, int top, int width, int height) override;

  TNotifyEvent OnChange;
  TNotifyEvent OnSelect;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;

  // Made once, before the control first shows or paints; subclasses set up their look.
  virtual void CreateWnd();
  void HandleNeeded();
  // The user chose an item: the text follows, then Click (OnClick) and Select.
  virtual void Select();
  virtual void Change();
  virtual void DropDown();
  virtual void CloseUp();

  // The user's actions. A click on the field opens or closes the list; only choosing an
  // item clicks.
  void UserClick() override {}
  void UserChoose(int index);
  void UserSetText(std::u16string_view text);
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  // The combo's edit takes composition as an edit does: committed text is appended.
  bool TakesComposition() const override { return Enabled() && (m_style == csDropDown || m_style == csSimple); }
  void Composition(std::u16string_view commit, std::u16string_view preedit) override;
  TRect CompositionCaret() const override;
  // The face: the background, the button and the selected item or the text, then the
  // border through PaintNonClient.
  void Paint() override;
  // The border around the field, drawn last: flat combo boxes draw their own.
  virtual void PaintNonClient(TCanvas& canvas);
  // Draws the open list (each item through DrawItem) on a surface of the list's size.
  void PaintDropDown(gfx::Surface& surface);
  // The size of the open list, in units.
  TRect DropDownRect() const;
  bool IsOwnerDrawn() const { return m_style == csOwnerDrawFixed || m_style == csOwnerDrawVariable; }
  // The edit or item area inside the border.
  TRect ItemAreaRect() const;
  void SetParent(TWinControl* parent) override;
  // The open list keeps Enter and Escape (they close it).
  bool WantsKey(WORD key, TShiftState shift) const override {
    return m_droppedDown && (key == VK_RETURN || key == VK_ESCAPE);
  }

 protected:
  void TextChanged() override;
  void FontChanged() override { SetBounds(Left(), Top(), Width(), Height()); }
  int FixedHeight() const;

 private:
  TComboBoxStyle m_style = csDropDown;
  int m_dropDownCount = 8;
  bool m_droppedDown = false;
  bool m_wndCreated = false;
  int m_maxLength = 0;
  bool m_autoDropDown = false;
  bool m_ctl3D = true;
  std::u16string m_preedit;
};

class TComboBox : public TCustomComboBox {
 public:
  explicit TComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {}
};

// ---------------------------------------------------------------------------------------
// Labels, static text, group boxes

class TCustomLabel : public TGraphicControl {
 public:
  explicit TCustomLabel(TComponent* AOwner);

  // The control a mnemonic of the caption focuses.
  TWinControl* FocusControl() const { return m_focusControl; }
  void SetFocusControl(TWinControl* control);
  // The label takes the size of its text (the width too unless it wraps).
  bool AutoSize() const { return m_autoSize; }
  void SetAutoSize(bool v);
  bool WordWrap() const { return m_wordWrap; }
  void SetWordWrap(bool v);
  bool Transparent() const { return m_transparent; }
  void SetTransparent(bool v) {
    m_transparent = v;
    Invalidate();
  }
  bool ShowAccelChar() const { return m_showAccelChar; }
  void SetShowAccelChar(bool v);
  TAlignment Alignment() const { return m_alignment; }
  void SetAlignment(TAlignment a) {
    m_alignment = a;
    Invalidate();
  }
  TTextLayout Layout() const { return m_layout; }
  void SetLayout(TTextLayout l) {
    m_layout = l;
    Invalidate();
  }

  bool DialogChar(char16_t key) override;
  void Paint() override;
  bool IsOpaque() const override { return !m_transparent; }
  // The text as drawn (without mnemonic marks when ShowAccelChar).
  std::u16string DisplayText() const;
  // The lines the caption wraps into at the label's width.
  std::vector<std::u16string> WrappedLines();

 protected:
  void TextChanged() override;
  void FontChanged() override { TextChanged(); }
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void AdjustBounds();

 private:
  TWinControl* m_focusControl = nullptr;
  bool m_autoSize = true;
  bool m_wordWrap = false;
  bool m_transparent = false;
  bool m_showAccelChar = true;
  TAlignment m_alignment = taLeftJustify;
  TTextLayout m_layout = tlTop;
};

class TLabel : public TCustomLabel {
 public:
  explicit TLabel(TComponent* AOwner) : TCustomLabel(AOwner) {}
};

enum class TStaticBorderStyle { sbsNone, sbsSingle, sbsSunken };
using enum TStaticBorderStyle;

class TStaticText : public TWinControl {
 public:
  explicit TStaticText(TComponent* AOwner);
  std::u16string WindowClassName() const override { return u"STATIC"; }
  TWinControl* FocusControl() const { return m_focusControl; }
  void SetFocusControl(TWinControl* control);
  TStaticBorderStyle BorderStyle() const { return m_borderStyle; }
  void SetBorderStyle(TStaticBorderStyle s) {
    m_borderStyle = s;
    Invalidate();
  }
  bool ShowAccelChar() const { return m_showAccelChar; }
  void SetShowAccelChar(bool v) {
    m_showAccelChar = v;
    Invalidate();
  }
  bool DialogChar(char16_t key) override;
  void Paint() override;

 protected:
  void TextChanged() override { Invalidate(); }
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TWinControl* m_focusControl = nullptr;
  TStaticBorderStyle m_borderStyle = sbsNone;
  bool m_showAccelChar = true;
};

class TCustomGroupBox : public TCustomControl {
 public:
  explicit TCustomGroupBox(TComponent* AOwner);
  // Inside the frame and below the caption.
  TRect ClientRect() const override;
  void Paint() override;
  bool DialogChar(char16_t key) override;

 protected:
  void TextChanged() override { Invalidate(); }
};

class TGroupBox : public TCustomGroupBox {
 public:
  explicit TGroupBox(TComponent* AOwner) : TCustomGroupBox(AOwner) {}
};

// ---------------------------------------------------------------------------------------
// Scroll bars

enum class TScrollBarKind { sbHorizontal, sbVertical };
using enum TScrollBarKind;
// clang-format off
enum class TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };
// clang-format on
using enum TScrollCode;
using TScrollEvent = std::function<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;

class TScrollBar : public TWinControl {
 public:
  explicit TScrollBar(TComponent* AOwner);
  std::u16string WindowClassName() const override { return u"SCROLLBAR"; }

  TScrollBarKind Kind() const { return m_kind; }
  // A change of kind turns the bar (width and height swap).
  void SetKind(TScrollBarKind kind);
  int Min() const { return m_min; }
  int Max() const { return m_max; }
  int PageSize() const { return m_pageSize; }
  int Position() const { return m_position; }
  void SetMin(int v) { SetParams(m_position, v, m_max); }
  void SetMax(int v) { SetParams(m_position, m_min, v); }
  // EInvalidOperation when the page is larger than the range.
  void SetPageSize(int v);
  // Setting the position in code fires OnChange (when it moves), never OnScroll.
  void SetPosition(int v) { SetParams(v, m_min, m_max); }
  // EInvalidOperation when max is below min or below the page size; the position is
  // kept within min and max.
  void SetParams(int position, int min, int max);
  int SmallChange() const { return m_smallChange; }
  void SetSmallChange(int v) { m_smallChange = v; }
  int LargeChange() const { return m_largeChange; }
  void SetLargeChange(int v) { m_largeChange = v; }

  TNotifyEvent OnChange;
  TScrollEvent OnScroll;

  // The user scrolled: the position the code leads to, OnScroll (which may change it),
  // then the new position (OnChange when it moved).
  void UserScroll(TScrollCode code, int trackPosition = 0);
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void Paint() override;
  // The mouse as on the window system's bars: the arrows and the track scroll by lines
  // and pages (repeating while held), the thumb drags (scTrack, then scPosition).
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void WndProc(TMessage& Message) override;
  ~TScrollBar() override;

 protected:
  virtual void Change();
  virtual void Scroll(TScrollCode ScrollCode, int& ScrollPos);

 private:
  // The mouse's bar, kept in step with the range, page and position before each use.
  TControlScrollBars& MouseBars();
  std::unique_ptr<TControlScrollBars> m_mouseBars;
  TScrollBarKind m_kind = sbHorizontal;
  int m_min = 0, m_max = 100, m_pageSize = 0, m_position = 0;
  int m_smallChange = 1, m_largeChange = 1;
};

// The names of the Unicode control pack.
using TTntEdit = TEdit;
using TTntMemo = TMemo;
using TTntLabel = TLabel;
using TTntComboBox = TComboBox;
using TTntListBox = TListBox;
using TTntCheckBox = TCheckBox;
using TTntRadioButton = TRadioButton;
using TTntButton = TButton;
using TTntGroupBox = TGroupBox;
using TTntStaticText = TStaticText;
using TTntScrollBar = TScrollBar;
using TTntCheckListBox = TCheckListBox;

// Windows' sizes at 96 dpi.
constexpr int kCheckBoxSize = 13;
constexpr int kScrollBarSize = 17;
constexpr int kEditHeight = 21;

}  // namespace vcl
