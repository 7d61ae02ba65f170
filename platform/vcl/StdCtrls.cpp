/*
 * Implements the standard controls: buttons, edits and memos, list and combo boxes, labels, group
 * boxes and scroll bars. Key, mouse and composition handlers turn input into calls such as
 * UserClick, UserInsert, UserSelect, UserChoose and UserScroll, which change the control's fields,
 * ask for a repaint and then raise events; Paint later draws from those fields. Lists and memos
 * hold a string list whose OnChange handler keeps the control in step with it. Flags such as
 * m_userEdit, m_syncing and m_clicksDisabled mark where a change began, so that a setter reached
 * from inside does not treat it as a new one.
 */
#include "platform/vcl/StdCtrls.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Ascii.h"
#include "platform/base/Collator.h"
#include "platform/vcl/Accessibility.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/EditMouse.h"
#include "platform/vcl/EventTable.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/PeerApi.h"
#include "platform/vcl/RichEdit.h"
#include "platform/vcl/ScrollBars.h"
#include "platform/vcl/Themes.h"

namespace vcl {

namespace {

// Only the three modifier keys count; other bits of the shift state, such as ssDouble, do not
// matter.
bool NoModifiers(TShiftState shift) { return (shift & (ssShift | ssCtrl | ssAlt)) == 0; }

// The caption drawn with its mnemonic underlined is the stripped caption; the recording
// of the text is what tests look at.
void DrawCaption(TCanvas& canvas, int x, int y, std::u16string_view caption, bool enabled) {
  // A clear brush keeps the face or fill that the caller has already painted visible behind the
  // letters.
  canvas.Brush().SetStyle(bsClear);
  // The grey is set on the caller's canvas and is not put back here.
  if (!enabled) canvas.Font().SetColor(clGrayText);
  canvas.TextOut(x, y, StripHotkey(caption));
}

// The box of a check box or the circle of a radio button, centred vertically.
// The indicator of a check box or radio button: the style's size.
int GlyphSize() { return StyleServices().Metric(tmCheckBoxSize); }

// The alignment names the side of the text, so taLeftJustify puts the glyph at the right edge.
// With a glyph of 13 in a control of 97 by 17, top is (17 - 13) / 2 = 2 and left is 84, or 0 for
// the other alignment.
TRect GlyphRect(const TControl& c, TAlignment alignment) {
  int size = GlyphSize();
  int top = (c.Height() - size) / 2;
  int left = alignment == taLeftJustify ? c.Width() - size : 0;
  return Bounds(left, top, size, size);
}

// The explicit direction marks (embeddings, overrides, isolates) still open at the end of
// the line, outermost first: a pop closes the last embedding or override inside the
// innermost isolate, a pop of an isolate closes it and all opened inside it.
std::u16string OpenDirectionMarks(std::u16string_view line) {
  // Used as a stack, with the innermost open mark at the back.
  std::u16string open;
  for (const char16_t c : line) {
    const bool isolate = c == u'\u2066' || c == u'\u2067' || c == u'\u2068';
    // U+202A to U+202E holds the embeddings and overrides, but also their pop U+202C in the
    // middle, which has to be left out here to reach its own branch.
    if (isolate || (c >= u'\u202A' && c <= u'\u202E' && c != u'\u202C')) {
      open += c;
    } else if (c == u'\u202C') {
      // When the innermost open mark is an isolate, the pop is ignored: it may not reach through
      // the isolate to an embedding outside it.
      if (!open.empty() && open.back() >= u'\u202A' && open.back() <= u'\u202E') open.pop_back();
    } else if (c == u'\u2069') {
      const size_t last = open.find_last_of(u"\u2066\u2067\u2068");
      // Erasing from the last isolate to the end also drops the embeddings opened inside it. With
      // an embedding, an isolate and an override open, the pop leaves just the embedding; without
      // an open isolate it changes nothing.
      if (last != std::u16string::npos) open.erase(last);
    }
  }
  return open;
}

// The text broken into lines that fit `width`: words go onto a line while they fit, a
// word wider than the width stands alone; line breaks (LF, CR LF) start new lines. Each
// line is drawn on its own, so a line that a wrap began opens again the direction marks
// that stood open where it broke: a name isolated in a message stays isolated across the
// break, and an override inside it never turns the words after it.
std::vector<std::u16string> WrapText(TCanvas& c, std::u16string_view text, int width) {
  std::vector<std::u16string> lines;
  std::u16string line;
  size_t i = 0;
  // The test is "<=" so that an empty text still runs once and a break at the very end gives a
  // last empty line: "a\n" becomes "a" and "".
  while (i <= text.size()) {
    size_t end = text.find_first_of(u" \n", i);
    if (end == std::u16string_view::npos) end = text.size();
    std::u16string word(text.substr(i, end - i));
    // With the CR dropped here and the LF found below, CR LF counts as one break.
    if (!word.empty() && word.back() == u'\r') word.pop_back();
    // Two blanks in a row give an empty word, which adds one blank, so runs of blanks inside a
    // line survive. Blanks at the start of a line vanish, because an empty line takes the word
    // without a blank before it.
    std::u16string candidate = line.empty() ? word : line + u" " + word;
    // The first word of a line is not measured against the width. That lets a word that is too
    // wide stand alone, and no empty line is pushed before it.
    if (!line.empty() && c.TextWidth(candidate) > width) {
      lines.push_back(line);
      line = OpenDirectionMarks(line) + word;
    } else {
      line = candidate;
    }
    if (end < text.size() && text[end] == u'\n') {
      lines.push_back(line);
      line.clear();
    }
    i = end + 1;
  }
  // The last line has no break after it to push it, so it is added here; the result therefore
  // holds at least one line.
  lines.push_back(line);
  return lines;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Buttons

TButtonControl::TButtonControl(TComponent* AOwner) : TWinControl(AOwner) { SetTabStop(true); }

// Space only arms the button; the click comes when the key is released. The base handler runs
// first and takes Key by reference, so a key it sets to 0 no longer arms anything.
void TButtonControl::KeyDown(WORD& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  if (Key == VK_SPACE && NoModifiers(Shift)) m_spaceDown = true;
}

void TButtonControl::KeyUp(WORD& Key, TShiftState Shift) {
  TWinControl::KeyUp(Key, Shift);
  // A release counts only if the press was seen here too. A Space pressed in another control and
  // released after the focus came to this one does not click.
  if (Key == VK_SPACE && m_spaceDown) {
    // Cleared before the click, so that code run by the click finds the button at rest.
    m_spaceDown = false;
    UserClick();
  }
}

// While a button has the focus, a plain letter or digit works as a mnemonic without Alt. The form
// gets the lower-case character, and Key becomes 0 when some control took it, so that it is not
// handled again.
void TButtonControl::KeyPress(char16_t& Key) {
  TWinControl::KeyPress(Key);
  bool mnemonic = platform::IsAsciiLetter(Key) || platform::IsAsciiDigit(Key);
  if (!mnemonic) return;
  if (TCustomForm* form = GetParentForm(this); form && form->DialogChar(platform::CharLower(Key))) Key = 0;
}

// A click is dropped if the focus left the button between the mouse press and the release. Both
// flags are cleared before ButtonClicked, so a handler that shows a dialog does not leave a stale
// press behind. MouseUp clears the same flags, so the click has to be delivered before MouseUp for
// the cancelling to work.
void TButtonControl::UserClick() {
  bool cancelled = m_mousePressed && m_focusLost;
  m_mousePressed = m_focusLost = false;
  if (!cancelled) ButtonClicked();
}

void TButtonControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The press has moved the focus here already, unless an exit check took it back.
  if (Button == TMouseButton::mbLeft && !(Shift & ssDouble)) {
    m_mousePressed = true;
    // A button that is no tab stop does not expect the focus, so lacking it is no reason to cancel
    // its click.
    m_focusLost = TabStop() && !Focused();
  }
  TWinControl::MouseDown(Button, Shift, X, Y);
}

void TButtonControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Ends the press also when the release brought no click, for instance outside the button.
  if (Button == TMouseButton::mbLeft) m_mousePressed = m_focusLost = false;
  TWinControl::MouseUp(Button, Shift, X, Y);
}

void TButtonControl::DoExit() {
  // Covers the focus going away while the mouse button is still held; UserClick then drops the
  // click.
  if (m_mousePressed) m_focusLost = true;
  TWinControl::DoExit();
}

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) { SetBounds(0, 0, 75, 25); }

void TButton::SetDefault(bool value) {
  m_default = value;
  Invalidate();
}

// The modal result is set before the base Click, so code that runs in the click can still replace
// it, for example to keep a dialog open after a failed check.
void TButton::Click() {
  if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(m_modalResult);
  TButtonControl::Click();
}

// True tells the caller that the character is used up. A button that cannot take the focus does
// not answer to its mnemonic.
bool TButton::DialogChar(char16_t key) {
  if (!IsAccel(key, Caption()) || !CanFocus()) return false;
  Click();
  return true;
}

bool TButton::DialogKey(WORD key, TShiftState shift) {
  if (!NoModifiers(shift) || !CanFocus()) return false;
  bool active = false;
  if (key == VK_RETURN) {
    TCustomForm* form = GetParentForm(this);
    TWinControl* focused = form ? form->ActiveControl() : nullptr;
    // Enter belongs to the focused button; the default button answers only when no other TButton
    // has the focus. With the focus in an edit the default button clicks, with the focus on a
    // second button that one does. Without a form or a focused control the cast gives null, and
    // the default button answers.
    active = focused == this || (m_default && !dynamic_cast<TButton*>(focused));
  }
  // Escape goes to a button marked m_cancel wherever the focus is.
  if (!active && !(key == VK_ESCAPE && m_cancel)) return false;
  Click();
  return true;
}

// Draws the face without a caption and returns the area inside the style's frame, for a caller
// that draws more on the face. Paint ignores the result and centres its caption on the whole
// control.
TRect TButton::PaintFace(TCanvas& c) {
  TRect r = ClientRect();
  c.Brush().SetColor(clBtnFace);
  c.FillRect(r);
  TThemedState state = ThemeStateOf(*this);
  if (MousePressed()) state |= tsPressed;
  StyleServices().DrawElement(c, tePushButton, state, r);
  int margin = StyleServices().Metric(tmFrameWidth);
  return {r.Left + margin, r.Top + margin, r.Right - margin, r.Bottom - margin};
}

void TButton::Paint() {
  TCanvas& c = ControlCanvas();
  PaintFace(c);
  // Measured without the mnemonic mark because DrawCaption strips it as well; measuring the raw
  // caption would put the text off centre.
  std::u16string text = StripHotkey(Caption());
  TPoint extent = c.TextExtent(text);
  DrawCaption(c, (Width() - extent.X) / 2, (Height() - extent.Y) / 2, Caption(), Enabled());
}

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) { SetBounds(0, 0, 97, 17); }

// A state set in code clicks just as one set by the user does, unless m_clicksDisabled is on. The
// early return for an equal state keeps a handler that sets the same state again from looping.
// Click comes last, so its handler reads the new state.
void TCustomCheckBox::SetState(TCheckBoxState state) {
  if (state == m_state) return;
  m_state = state;
  Invalidate();
  NotifyAccessible(*this, aeStateChanged);
  if (!m_clicksDisabled) Click();
}

void TCustomCheckBox::ActionChanged(const TBasicAction& action) {
  TButtonControl::ActionChanged(action);
  if (const TCustomAction* state = ActionState(action)) {
    // Clicks are off while the action's check state is taken over: the change came from the
    // action, and a Click here would report it as if the user had made it.
    m_clicksDisabled = true;
    SetChecked(state->Checked());
    m_clicksDisabled = false;
  }
}

// The cycle is unchecked, checked, grayed, unchecked; without m_allowGrayed the grayed step is
// left out. A grayed box still leaves that state, even when m_allowGrayed was turned off
// afterwards.
void TCustomCheckBox::Toggle() {
  switch (m_state) {
    case cbUnchecked: SetState(cbChecked); break;
    case cbChecked: SetState(m_allowGrayed ? cbGrayed : cbUnchecked); break;
    case cbGrayed: SetState(cbUnchecked); break;
  }
}

bool TCustomCheckBox::DialogChar(char16_t key) {
  if (!IsAccel(key, Caption()) || !CanFocus()) return false;
  SetFocus();
  // The control that had the focus may refuse to give it up; the box then stays as it is, but the
  // character still counts as used.
  if (Focused()) Toggle();
  return true;
}

void TCustomCheckBox::Paint() {
  TCanvas& c = ControlCanvas();
  TThemedState state = ThemeStateOf(*this);
  if (m_state == cbChecked) state |= tsChecked;
  if (m_state == cbGrayed) state |= tsMixed;
  if (MousePressed()) state |= tsPressed;
  StyleServices().DrawElement(c, teCheckBox, state, GlyphRect(*this, m_alignment));
  // The text starts 4 units after the glyph, or at the left edge when the glyph stands on the
  // right.
  int textLeft = m_alignment == taLeftJustify ? 0 : GlyphSize() + 4;
  // The line height comes from an empty string, so the caption's own text has no effect on the
  // vertical place.
  DrawCaption(c, textLeft, (Height() - c.TextHeight(u"")) / 2, Caption(), Enabled());
}

// An unchecked radio button is no tab stop; SetChecked moves the tab stop along with the check, so
// that Tab enters a group at its checked button.
TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) {
  SetBounds(0, 0, 113, 17);
  SetTabStop(false);
}

void TRadioButton::SetChecked(bool checked) {
  if (checked == m_checked) return;
  m_checked = checked;
  SetTabStop(checked);
  Invalidate();
  NotifyAccessible(*this, aeStateChanged);
  // Unchecking stops here, without a click and without touching the neighbours. This also ends the
  // recursion below: if A is checked and B gets checked, B calls A.SetChecked(false), which
  // returns at this line, and then only B clicks.
  if (!checked) return;
  // The group is made of the radio buttons directly on the same parent. Two independent groups
  // need two parents.
  if (TWinControl* parent = Parent())
    for (int i = 0; i < parent->ControlCount(); ++i)
      if (auto* other = dynamic_cast<TRadioButton*>(parent->Controls(i)); other && other != this)
        other->SetChecked(false);
  // The click comes after the others are unchecked, so a handler finds a single button of the
  // group checked.
  if (!m_clicksDisabled) Click();
}

void TRadioButton::ActionChanged(const TBasicAction& action) {
  TButtonControl::ActionChanged(action);
  if (const TCustomAction* state = ActionState(action)) {
    // As in the check box, taking over the action's state must not raise a click.
    m_clicksDisabled = true;
    SetChecked(state->Checked());
    m_clicksDisabled = false;
  }
}

bool TRadioButton::DialogChar(char16_t key) {
  if (!IsAccel(key, Caption()) || !CanFocus()) return false;
  SetFocus();
  if (Focused()) SetChecked(true);
  return true;
}

// The arrow keys move both focus and check through the radio buttons of the parent, in tab order
// and round the ends.
void TRadioButton::KeyDown(WORD& Key, TShiftState Shift) {
  TButtonControl::KeyDown(Key, Shift);
  bool next = Key == VK_DOWN || Key == VK_RIGHT, previous = Key == VK_UP || Key == VK_LEFT;
  if ((!next && !previous) || !Parent()) return;
  std::vector<TRadioButton*> group;
  // This button is put in the group even if CanFocus is false for it, because the search for its
  // own place below relies on finding it.
  for (int i = 0; i < Parent()->ControlCount(); ++i)
    if (auto* r = dynamic_cast<TRadioButton*>(Parent()->Controls(i)); r && (r == this || r->CanFocus()))
      group.push_back(r);
  // A stable sort keeps buttons with equal tab order in the parent's order of controls.
  std::stable_sort(group.begin(), group.end(),
                   [](TRadioButton* a, TRadioButton* b) { return a->TabOrder() < b->TabOrder(); });
  auto at = std::find(group.begin(), group.end(), this) - group.begin();
  int n = static_cast<int>(group.size());
  // A lone radio button does not use the key up: Key keeps its value.
  if (n < 2) return;
  // Adding n - 1 steps back by one without a negative remainder. With three buttons, going back
  // from 0 gives (0 + 2) % 3 = 2, and going on from 2 gives 3 % 3 = 0.
  TRadioButton* target = group[(at + (next ? 1 : n - 1)) % n];
  // Cleared before the focus moves, so that nothing after this handler acts on the same arrow key.
  Key = 0;
  target->SetFocus();
  target->SetChecked(true);
}

void TRadioButton::Paint() {
  TCanvas& c = ControlCanvas();
  TThemedState state = ThemeStateOf(*this) | (m_checked ? tsChecked : tsNormal);
  if (MousePressed()) state |= tsPressed;
  StyleServices().DrawElement(c, teRadioButton, state, GlyphRect(*this, m_alignment));
  int textLeft = m_alignment == taLeftJustify ? 0 : GlyphSize() + 4;
  DrawCaption(c, textLeft, (Height() - c.TextHeight(u"")) / 2, Caption(), Enabled());
}

// ---------------------------------------------------------------------------------------
// Edits

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
  SetTabStop(true);
  SetColor(clWindow);
  SetCursor(crIBeam);
  SetBounds(0, 0, 121, kEditHeight);
}

// Reports a change of the text: accessibility first, the program's handler last. It is reached
// from TextChanged for text set in code and from UserSetText for edits by the user, so one edit
// gives one OnChange.
void TCustomEdit::Change() {
  NotifyAccessible(*this, aeValueChanged);
  FollowAccessibleText();
  if (OnChange) OnChange(this);
}

TAccessibleText TCustomEdit::AccessibleText() const {
  // A password edit hands out an empty record, so that a screen reader cannot speak the text.
  if (m_passwordChar) return {};
  // The selection is stored as a start and a length that is not negative; m_anchor is the end that
  // stays put and the caret is the other one. Start 2, length 3 and anchor 2 put the caret at 5;
  // with anchor 5 the caret is at 2 and the returned other end is 5.
  const int caret = m_selStart + (m_anchor == m_selStart ? m_selLength : 0);
  return {Text(), caret, caret == m_selStart ? m_selStart + m_selLength : m_selStart};
}

// Replaces the range from start to end. An empty text deletes it, and any other text goes through
// UserInsert, so that letter case and maximum length hold here as they do for typing. False means
// that the edit takes no changes.
bool TCustomEdit::EditAccessibleText(int start, int end, std::u16string_view text) {
  if (m_readOnly || !Enabled()) return false;
  SelectAccessibleText(start, end);
  if (text.empty())
    SetSelText(u"");
  else
    UserInsert(text);
  return true;
}

// The caret may lie before the anchor; the start is the smaller of the two. Both are clamped to
// the text, so places past the end select up to the end.
bool TCustomEdit::SelectAccessibleText(int anchor, int caret) {
  const int size = static_cast<int>(Text().size());
  anchor = std::clamp(anchor, 0, size);
  caret = std::clamp(caret, 0, size);
  m_anchor = anchor;
  m_selStart = std::min(anchor, caret);
  m_selLength = std::abs(caret - anchor);
  Invalidate();
  FollowAccessibleText();
  return true;
}

void TCustomEdit::TextChanged() {
  // UserSetText sets this flag and looks after caret, m_modified and Change itself. Without the
  // return here, a typed character would send the caret back to the start and raise Change twice.
  if (m_userEdit) return;
  // Text set in code: the caret goes to the start, the text counts as unmodified.
  m_modified = false;
  m_selStart = m_selLength = m_anchor = 0;
  Invalidate();
  Change();
}

// Drops the selection along with moving the caret; SetSelLength has to be called after it, not
// before.
void TCustomEdit::SetSelStart(int start) {
  m_selStart = std::clamp(start, 0, static_cast<int>(Text().size()));
  m_selLength = 0;
  m_anchor = m_selStart;
  Invalidate();
  FollowAccessibleText();
}

void TCustomEdit::SetSelLength(int length) {
  int size = static_cast<int>(Text().size());
  // A negative length selects backwards from the start and is then turned round: start 5 with
  // length -3 becomes start 2 with length 3. The clamp keeps both ends inside the text.
  m_selLength = std::clamp(length, -m_selStart, size - m_selStart);
  if (m_selLength < 0) {
    m_selStart += m_selLength;
    m_selLength = -m_selLength;
  }
  Invalidate();
}

// substr throws when the start lies past the end of the text, so code that changes the text has to
// keep m_selStart within it.
std::u16string TCustomEdit::SelText() const { return Text().substr(m_selStart, m_selLength); }

void TCustomEdit::SelectAll() {
  m_selStart = 0;
  m_selLength = static_cast<int>(Text().size());
  Invalidate();
}

void TCustomEdit::CopyToClipboard() const {
  // An empty selection leaves the clipboard as it was, and the text of a password edit is not put
  // there.
  if (m_selLength > 0 && !m_passwordChar) Clipboard().SetAsText(SelText());
}

void TCustomEdit::CutToClipboard() {
  // The password test is needed here as well: CopyToClipboard would copy nothing, and the selected
  // text would then be deleted without a copy.
  if (m_readOnly || m_selLength == 0 || m_passwordChar) return;
  CopyToClipboard();
  SetSelText(u"");
}

void TCustomEdit::PasteFromClipboard() {
  if (!m_readOnly) PasteText(Clipboard().AsText());
}

void TCustomEdit::PasteText(std::u16string text) {
  // A single-line edit takes the text up to the first line break: "one\r\ntwo" pastes "one".
  // Without a break the search gives npos and the whole text is kept.
  if (!IsMultiLine()) text = text.substr(0, text.find_first_of(u"\r\n"));
  if (!text.empty()) UserInsert(text);
}

// The common end of edits made by the user: it sets the text, puts the caret at the given place,
// drops the selection and reports the change.
void TCustomEdit::UserSetText(std::u16string text, int caret) {
  // Compared before SetCaption, since afterwards the two would be equal.
  bool same = text == Text();
  m_userEdit = true;
  // While m_userEdit is on, TCustomEdit::TextChanged does nothing; a memo's TextChanged still
  // copies the new text into its lines first.
  SetCaption(text);
  m_userEdit = false;
  m_selStart = m_anchor = std::clamp(caret, 0, static_cast<int>(Text().size()));
  m_selLength = 0;
  Invalidate();
  // When the text stays the same, for instance when a letter replaces an equal selected one, the
  // caret moves but there is no OnChange and m_modified keeps its value.
  if (same) return;
  m_modified = true;
  Change();
}

// Replaces the selection and puts the caret behind the new text: in "abcd" with start 1 and length
// 2, inserting "X" gives "aXd" with the caret at 2. Read-only and maximum length are not looked at
// here; that is up to the callers.
void TCustomEdit::SetSelText(std::u16string_view text) {
  std::u16string now = Text();
  now.replace(m_selStart, m_selLength, text);
  int caret = m_selStart + static_cast<int>(text.size());
  UserSetText(std::move(now), caret);
}

// The way in for typed, pasted and composed text: it applies the letter case and the maximum
// length before the selection is replaced.
void TCustomEdit::UserInsert(std::u16string_view typed) {
  std::u16string text(typed);
  for (char16_t& c : text) {
    // Only ASCII letters change case, the two cases lying 32 apart: 'a' (97) becomes 'A' (65).
    // Accented letters stay as typed.
    if (m_charCase == ecUpperCase && platform::IsAsciiLower(c)) c = static_cast<char16_t>(c - 32);
    if (m_charCase == ecLowerCase && platform::IsAsciiUpper(c)) c = static_cast<char16_t>(c + 32);
  }
  if (m_maxLength > 0) {
    // The selected text is about to go, so its length counts as free. With a maximum of 10, a text
    // of 8 and 3 selected, 10 - (8 - 3) leaves room for 5. Text set in code can be longer than the
    // maximum, which makes the room negative.
    int room = m_maxLength - (static_cast<int>(Text().size()) - m_selLength);
    if (room <= 0) return;
    // A paste that is too long is cut to what fits rather than refused.
    if (static_cast<int>(text.size()) > room) text.resize(room);
  }
  SetSelText(text);
}

// The clipboard keys and Ctrl+A; true when the key was one (it is used up then).
bool TCustomEdit::EditKey(WORD& key, TShiftState shift) {
  const bool ctrl = shift & ssCtrl, shifted = shift & ssShift;
  if (shift & ssAlt) return false;
  // Letter keys have virtual key codes equal to their upper-case ASCII characters. Ctrl+Insert,
  // Shift+Delete and Shift+Insert are the second set of keys for copy, cut and paste; with Ctrl
  // and Shift held together none of these commands match.
  if (ctrl && !shifted && key == u'A')
    SelectAll();
  else if (ctrl && !shifted && (key == u'C' || key == VK_INSERT))
    CopyToClipboard();
  else if ((ctrl && !shifted && key == u'X') || (shifted && !ctrl && key == VK_DELETE))
    CutToClipboard();
  else if ((ctrl && !shifted && key == u'V') || (shifted && !ctrl && key == VK_INSERT))
    PasteFromClipboard();
  else
    return false;
  // Used up even if the command had no effect, such as a paste into a read-only edit.
  key = 0;
  return true;
}

namespace {

// The place of a line of text where a caret may stand nearest to `x`, from the line's left
// (the earlier one where two are as near), from one layout of the line whatever its length.
int NearestBoundary(TCanvas& c, std::u16string_view text, int x) {
  const std::vector<TCanvas::TCaretStop> stops = c.CaretStops(text);
  if (stops.empty()) return 0;
  // This is a binary search, so it relies on the caret stops coming in rising order of x. It finds
  // the first stop at or to the right of x.
  const auto after =
      std::partition_point(stops.begin(), stops.end(), [x](const TCanvas::TCaretStop& s) { return s.x < x; });
  if (after == stops.begin()) return after->offset;
  if (after == stops.end()) return stops.back().offset;
  const auto before = std::prev(after);
  // With stops at 10 and 16, an x of 13 is 3 away from both, and "<=" picks the earlier one; 14
  // picks the later one.
  return x - before->x <= after->x - x ? before->offset : after->offset;
}

}  // namespace

int TCustomEdit::CaretAt(TPoint at) const {
  TCanvas c;  // measures without a surface
  c.Font().Assign(Font());
  // The mask has as many characters as the text, so an offset found in it is also an offset in the
  // real text.
  const std::u16string shown = m_passwordChar ? std::u16string(Text().size(), m_passwordChar) : Text();
  // Takes off the left edge that Paint uses, 3 inside a border and 2 without one. The two must
  // change together, or clicks would land beside the letters.
  return NearestBoundary(c, shown, at.X - (m_borderStyle == TBorderStyle::bsSingle ? 3 : 2));
}

// Pastes the primary selection at the point pressed. True means that the press has been dealt
// with, even where no text went in; false leaves it to the caller.
bool PasteSelectionAt(TControl& control, TPoint at) {
  auto* edit = dynamic_cast<TCustomEdit*>(&control);
  // A rich edit takes the press itself.
  if (!edit || dynamic_cast<TCustomRichEdit*>(edit)) return false;
  if (edit->TabStop() && edit->CanFocus()) edit->SetFocus();
  // A read-only edit still takes the focus and the press, but its caret and text stay as they are.
  if (edit->ReadOnly()) return true;
  // Moving the caret first drops the edit's own selection, so the paste is inserted at the point
  // and replaces nothing.
  edit->SetSelStart(edit->CaretAt(at));
  if (PrimarySelection().HasFormat(CF_UNICODETEXT)) edit->PasteText(PrimarySelection().AsText());
  return true;
}

// An empty selection leaves what was offered before in place, so merely moving the caret does not
// take away text selected elsewhere.
void TCustomEdit::OfferSelection(std::u16string_view selected) const {
  if (!selected.empty() && !m_passwordChar) PrimarySelection().SetAsText(selected);
}

// Compares the selection before and after the key, so that the primary selection is offered when a
// key changed it and not on other keys.
void TCustomEdit::KeyDown(WORD& Key, TShiftState Shift) {
  const int start = m_selStart, length = m_selLength;
  EditorKeyDown(Key, Shift);
  if (m_selStart != start || m_selLength != length) OfferSelection(SelText());
  FollowAccessibleText();
}

void TCustomEdit::EditorKeyDown(WORD& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  // Size and caret are read after the base handler, which may run code that changes the text.
  int size = static_cast<int>(Text().size());
  int caret = m_selStart + (m_anchor == m_selStart ? m_selLength : 0);
  // Moves the caret to a clamped place. With Shift the anchor stays and the selection spans from
  // it to the caret: anchor 4 and two Shift+Left give start 2 and length 2. Without Shift the
  // anchor moves along and the selection is dropped.
  auto moveTo = [&](int to) {
    to = std::clamp(to, 0, size);
    if (Shift & ssShift) {
      m_selStart = std::min(m_anchor, to);
      m_selLength = std::abs(to - m_anchor);
    } else {
      m_selStart = m_anchor = to;
      m_selLength = 0;
    }
    Invalidate();
  };
  // Has to come before the switch: Shift+Delete means cut and would otherwise be taken for a plain
  // Delete there.
  if (EditKey(Key, Shift)) return;
  switch (Key) {
    case VK_LEFT: moveTo(caret - 1); break;
    case VK_RIGHT: moveTo(caret + 1); break;
    case VK_HOME: moveTo(0); break;
    case VK_END: moveTo(size); break;
    case VK_DELETE:
      if (m_readOnly) break;
      // Without a selection, Delete selects the next character and removes it the same way as
      // selected text. At the end of the text there is nothing to select and nothing happens.
      if (m_selLength == 0 && m_selStart < size) m_selLength = 1;
      if (m_selLength > 0) SetSelText(u"");
      break;
    default: break;
  }
}

void TCustomEdit::KeyPress(char16_t& Key) {
  TWinControl::KeyPress(Key);
  // A Key of 0 has been used up by the handler called before.
  if (Key == 0 || m_readOnly) return;
  if (Key == u'\b') {
    if (m_selLength == 0 && m_selStart > 0) {
      // Backspace without a selection selects the character before the caret, then deletes it as a
      // selection. At the start of the text it does nothing.
      --m_selStart;
      m_selLength = 1;
    }
    if (m_selLength > 0) SetSelText(u"");
    return;
  }
  // Control characters type nothing; a memo handles Enter and Tab before it gets here.
  if (Key < 0x20) return;
  UserInsert(std::u16string_view(&Key, 1));
}

// Committed text is inserted like typed text. The text still being composed is kept apart in
// m_preedit: it is only drawn, and Text() does not contain it until it is committed.
void TCustomEdit::Composition(std::u16string_view commit, std::u16string_view preedit) {
  if (!commit.empty()) UserInsert(commit);
  m_preedit = preedit;
  Invalidate();
}

// Text and caret sit inside the border, or are centred in a flat edit.
TRect TCustomEdit::CompositionCaret() const {
  TCanvas c;  // measures without a surface
  c.Font().Assign(Font());
  const bool bordered = m_borderStyle == TBorderStyle::bsSingle;
  int height = c.TextHeight(u"Wg");
  int left = bordered ? 3 : 2, top = bordered ? 3 : std::max(0, (ClientHeight() - height) / 2);
  // The caret stands behind the text being composed, so both widths are added. The edges of 3 and
  // 2 are the ones Paint draws with.
  int x = left + c.TextWidth(std::u16string_view(Text()).substr(0, m_selStart)) + c.TextWidth(m_preedit);
  return {x, top, x + 1, top + height};
}

void TCustomEdit::DoEnter() {
  // Selected before the base DoEnter, so code that runs there can still set another selection.
  if (m_autoSelect && !IsMultiLine()) SelectAll();
  TWinControl::DoEnter();
}

void TCustomEdit::Paint() {
  TCanvas& c = ControlCanvas();
  TRect r = ClientRect();
  // A read-only edit gets the button face as a disabled one does, but keeps its normal text
  // colour.
  TColor face = Enabled() && !m_readOnly ? Color() : clBtnFace;
  c.Brush().SetColor(face);
  c.FillRect(r);
  std::u16string shown = m_passwordChar ? std::u16string(Text().size(), m_passwordChar) : Text();
  // The text's place: inside the border, or centred in a flat edit.
  const bool bordered = m_borderStyle == TBorderStyle::bsSingle;
  if (bordered && !m_ctl3D) {
    c.Brush().SetColor(clWindowFrame);
    c.FrameRect(r);
    // The brush goes back to the face colour after the frame has been drawn with it.
    c.Brush().SetColor(face);
  } else if (bordered) {
    StyleServices().DrawElement(c, teEditFrame, ThemeStateOf(*this), r);
    // The style's panel has the window colour; another colour fills inside its frame.
    int frame = StyleServices().Metric(tmFrameWidth);
    if (face != clWindow) c.FillRect({frame, frame, r.Right - frame, r.Bottom - frame});
  }
  const int left = bordered ? 3 : 2;
  const int top = bordered ? 3 : std::max(0, (r.Height() - c.TextHeight(u"Wg")) / 2);
  const int bottom = bordered ? Height() - 3 : std::min(r.Bottom, top + c.TextHeight(u"Wg"));
  // The text being composed shows at the caret, underlined.
  int caretAt = m_selStart;
  if (!m_preedit.empty()) {
    // The composed text goes into a copy made for drawing. The min keeps the place of insertion
    // inside the string, since insert throws past its end.
    shown.insert(static_cast<size_t>(std::min<int>(m_selStart, static_cast<int>(shown.size()))), m_preedit);
    int x0 = left + c.TextWidth(shown.substr(0, m_selStart));
    int x1 = x0 + c.TextWidth(m_preedit);
    c.Pen().SetColor(Font().Color());
    c.MoveTo(x0, bottom - 1);
    c.LineTo(x1, bottom - 1);
    // The caret is drawn behind the composed text, while m_selStart still marks where that text
    // will be inserted.
    caretAt += static_cast<int>(m_preedit.size());
  }
  // The selection shows only while the edit has the focus. It is filled before the text is drawn,
  // and the clear brush then lets the highlight show behind the letters.
  if (Focused() && m_selLength > 0) {
    int x0 = left + c.TextWidth(shown.substr(0, m_selStart));
    int x1 = x0 + c.TextWidth(shown.substr(m_selStart, m_selLength));
    c.Brush().SetColor(clHighlight);
    c.FillRect({x0, top, x1, bottom});
  }
  c.Brush().SetStyle(bsClear);
  c.Font().SetColor(Enabled() ? Font().Color() : clGrayText);
  c.TextOut(left, top, shown);
  // A caret and a highlighted selection exclude each other.
  if (Focused() && m_selLength == 0) {
    // The caret.
    int x = left + c.TextWidth(shown.substr(0, caretAt));
    c.Pen().SetColor(clWindowText);
    c.MoveTo(x, top);
    c.LineTo(x, bottom);
  }
}

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner), m_lines(std::make_unique<TStringList>()) {
  SetBounds(0, 0, 185, 89);
  SetAutoSelect(false);
  EnsureScrollBars();
  // The memo keeps its text twice, as caption and as lines, and this handler carries changes of
  // the lines to the caption. m_syncing stops the change from coming back: SetCaption runs
  // TextChanged, which would otherwise set the lines again.
  m_lines->OnChange = [this](TObject*) {
    if (m_syncing) return;
    m_syncing = true;
    // The list's text has a break after its last line too; it is cut off, so the lines "a" and "b"
    // give "a\r\nb".
    std::u16string text = m_lines->Text();
    // The memo's text has no line break after the last line.
    if (text.size() >= 2 && text.ends_with(u"\r\n")) text.resize(text.size() - 2);
    SetCaption(text);
    m_syncing = false;
    // Raised here because TextChanged returns early while m_syncing is on. The flag is already off
    // again, so a handler may edit the lines.
    if (Caption() == text) Change();
  };
}

// The handler captures this, so it is taken off before the members are destroyed.
TCustomMemo::~TCustomMemo() { m_lines->OnChange = {}; }

void TCustomMemo::TextChanged() {
  if (m_syncing) {
    // The lines changed: they hold the text already.
    Invalidate();
    return;
  }
  // The other direction: the caption changed and the lines follow. The flag makes the list's own
  // OnChange return at once.
  m_syncing = true;
  m_lines->SetText(Caption());
  m_syncing = false;
  // For text set in code this resets the caret and raises Change; during an edit by the user it
  // returns at once and UserSetText goes on.
  TCustomEdit::TextChanged();
}

// Tells whether the memo keeps a key that would otherwise work in the dialog. Ctrl turns both
// cases round: Ctrl+Enter stays with the memo even without m_wantReturns, and Ctrl+Tab leaves it
// even with m_wantTabs.
bool TCustomMemo::WantsKey(WORD key, TShiftState shift) const {
  if (key == VK_RETURN) return m_wantReturns || (shift & ssCtrl);
  if (key == VK_TAB) return m_wantTabs && !(shift & ssCtrl);
  return false;
}

void TCustomMemo::KeyPress(char16_t& Key) {
  // Both characters are below 0x20, which TCustomEdit::KeyPress drops, so they are handled here.
  // The call goes straight to TWinControl so that the key handler runs just once.
  if (Key == u'\r' || Key == u'\t') {
    TWinControl::KeyPress(Key);
    // Without WantReturns (WantTabs) the key types nothing, even when no button took it.
    if (Key == 0 || ReadOnly()) return;
    if (Key == u'\r' && m_wantReturns)
      UserInsert(u"\r\n");
    else if (Key == u'\t' && m_wantTabs)
      UserInsert(u"\t");
    // Follows the caret after the insertion, which may have put it on a line outside the view.
    ScrollToCaret();
    return;
  }
  TCustomEdit::KeyPress(Key);
  ScrollToCaret();
}

// The memo's text starts a pixel inside its client area, the border being 2 wide.
namespace {
constexpr int kMemoBorder = 2;
constexpr int kMemoMargin = 1;
}  // namespace

bool TCustomMemo::HasBar(int bar) const {
  return m_scrollBars == ssBoth || m_scrollBars == (bar == SB_VERT ? ssVertical : ssHorizontal);
}

// The max keeps the area from turning inside out in a tiny memo: a width of 3 gives a right edge
// of max(2, 1) = 2, an empty area.
TRect TCustomMemo::ScrollBarArea() const {
  return {kMemoBorder, kMemoBorder, std::max(kMemoBorder, Width() - kMemoBorder),
          std::max(kMemoBorder, Height() - kMemoBorder)};
}

TRect TCustomMemo::ClientRect() const { return TBarsNeeded{HasBar(SB_VERT), HasBar(SB_HORZ)}.Client(ScrollBarArea()); }

// Long lines wrap at the right edge unless the memo scrolls sideways.
std::vector<TCustomMemo::TShownLine> TCustomMemo::ShownLines(TCanvas& c) const {
  // Each entry holds the text of one drawn line and the offset in the memo's text where it starts.
  // Painting, hit testing and scrolling all use this list, so they agree on where lines break.
  std::vector<TShownLine> shown;
  const bool wrap = m_wordWrap && !HasBar(SB_HORZ);
  const int width = ClientRect().Width() - 2 * kMemoMargin;
  int start = 0;
  for (int i = 0; i < m_lines->Count(); ++i) {
    const std::u16string& line = m_lines->Strings(i);
    if (!wrap) {
      shown.push_back({start, line});
    } else {
      std::size_t offset = 0;
      for (std::u16string& part : WrapText(c, line, width)) {
        // The parts follow each other in the line, the blanks at the breaks left out.
        std::size_t at = std::min(line.find(part, offset), line.size());
        // The search for the next part goes on behind this one. For "one two" broken at the blank,
        // "one" is found at 0 and the search resumes at 3, which finds "two" at 4.
        offset = at + part.size();
        shown.push_back({start + static_cast<int>(at), std::move(part)});
      }
    }
    // A break counts as two characters, CR and LF, as in the memo's text: after the line "ab" the
    // next one starts at 4.
    start += static_cast<int>(line.size()) + 2;  // the line break
  }
  // Callers index the result without asking whether it is empty, so an empty memo gets one empty
  // line.
  if (shown.empty()) shown.push_back({0, {}});
  return shown;
}

int TCustomMemo::CaretAt(TPoint at) const {
  TCanvas c;  // measures without a surface
  c.Font().Assign(Font());
  const std::vector<TShownLine> lines = ShownLines(c);
  const TRect client = ClientRect();
  // Counts whole lines down from the top of the view. A point above the text counts as the first
  // shown line, and the inner max avoids dividing by a line height of 0.
  const int below = std::max(0, at.Y - client.Top - kMemoMargin) / std::max(1, c.TextHeight(u"Wg"));
  // A point below the text falls on the last line.
  const TShownLine& line = lines[std::min<std::size_t>(m_topLine + below, lines.size() - 1)];
  // The same left edge as in Paint, moved by m_scrollX, so a click finds the right letter in a
  // memo scrolled sideways too.
  return line.start + NearestBoundary(c, line.text, at.X - (client.Left + kMemoMargin - m_scrollX));
}

void TCustomMemo::PasteText(std::u16string text) {
  TCustomEdit::PasteText(std::move(text));
  ScrollToCaret();
}

std::pair<int, int> TCustomMemo::CaretPlace(const std::vector<TShownLine>& lines) const {
  int line = 0;
  while (line + 1 < static_cast<int>(lines.size()) && lines[line + 1].start <= SelStart()) ++line;
  int column = std::clamp(SelStart() - lines[line].start, 0, static_cast<int>(lines[line].text.size()));
  return {line, column};
}

// The result is not clipped: for a caret scrolled out of view it lies outside the client area,
// which is how ScrollToCaret finds out how far to scroll sideways.
TRect TCustomMemo::CaretRect(TCanvas& c, const std::vector<TShownLine>& lines) const {
  const auto [line, column] = CaretPlace(lines);
  const TRect client = ClientRect();
  const int height = c.TextHeight(u"Wg");
  const int x = client.Left + kMemoMargin - m_scrollX +
                c.TextWidth(std::u16string_view(lines[line].text).substr(0, column)) + c.TextWidth(Preedit());
  const int y = client.Top + kMemoMargin + (line - m_topLine) * height;
  return {x, y, x + 1, y + height};
}

TRect TCustomMemo::CompositionCaret() const {
  TCanvas c;  // measures without a surface
  c.Font().Assign(Font());
  return CaretRect(c, ShownLines(c));
}

int TCustomMemo::LinesFitting(TCanvas& c) const {
  // Counts only lines that fit in full, and at least one, so that page steps move on even in a
  // very low memo.
  return std::max(1, (ClientRect().Height() - kMemoMargin) / std::max(1, c.TextHeight(u"Wg")));
}

void TCustomMemo::UpdateScrollBars() {
  TCanvas c;
  c.Font().Assign(Font());
  const std::vector<TShownLine> lines = ShownLines(c);
  int widest = 0;
  if (HasBar(SB_HORZ))
    for (const TShownLine& line : lines) widest = std::max(widest, c.TextWidth(line.text));
  SCROLLINFO info;
  // SIF_DISABLENOSCROLL keeps a bar that the memo has in view, only disabled, when there is
  // nothing to scroll. A bar it does not have gets a maximum of 0 and no such flag.
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | (HasBar(SB_VERT) ? SIF_DISABLENOSCROLL : 0);
  // Positions are line numbers, so the last one is the count less 1.
  info.nMax = HasBar(SB_VERT) ? static_cast<int>(lines.size()) - 1 : 0;
  info.nPage = static_cast<UINT>(LinesFitting(c));
  info.nPos = m_topLine;
  EnsureScrollBars().SetInfo(SB_VERT, info);
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | (HasBar(SB_HORZ) ? SIF_DISABLENOSCROLL : 0);
  info.nMax = HasBar(SB_HORZ) ? widest + 2 * kMemoMargin + 1 : 0;
  info.nPage = static_cast<UINT>(std::max(1, ClientRect().Width()));
  info.nPos = m_scrollX;
  EnsureScrollBars().SetInfo(SB_HORZ, info);
}

bool TCustomMemo::ScrollsByWheel() const { return HasBar(SB_VERT); }

void TCustomMemo::WndProc(TMessage& Message) {
  // Messages other than scrolling go to the base class unchanged.
  if (Message.Msg != WM_VSCROLL && Message.Msg != WM_HSCROLL) return TCustomEdit::WndProc(Message);
  // Text or size may have changed since the bars were last set, so they are brought up to date
  // before their limits are read.
  UpdateScrollBars();
  const bool vertical = Message.Msg == WM_VSCROLL;
  const SCROLLINFO info = EnsureScrollBars().Info(vertical ? SB_VERT : SB_HORZ);
  const int last = std::max(0, info.nMax - std::max(1, static_cast<int>(info.nPage)) + 1);
  // A reference, so that the code below writes the line or the sideways offset without treating
  // them apart.
  int& pos = vertical ? m_topLine : m_scrollX;
  // One step of the bar is one line down or 8 units sideways.
  const int line = vertical ? 1 : 8;
  pos =
      std::clamp(EnsureScrollBars().Requested(Message, pos, line, std::max(1, static_cast<int>(info.nPage))), 0, last);
  Invalidate();
  Message.Result = 0;
}

void TCustomMemo::ScrollToCaret() {
  TCanvas c;
  c.Font().Assign(Font());
  const std::vector<TShownLine> lines = ShownLines(c);
  const int line = CaretPlace(lines).first;
  const int fitting = LinesFitting(c);
  if (line < m_topLine) m_topLine = line;
  if (line >= m_topLine + fitting) m_topLine = line - fitting + 1;
  const TRect caret = CaretRect(c, lines), client = ClientRect();
  // Scrolls a third of the width further than needed, so that typing on does not scroll at each
  // letter. With a client area from 2 to 302 and the caret at 310, the offset grows by 310 - 302 +
  // 1 + 100 = 109.
  if (HasBar(SB_HORZ) && caret.Left >= client.Right) m_scrollX += caret.Left - client.Right + 1 + client.Width() / 3;
  // The same to the left, stopping at 0. It also applies without a horizontal bar.
  if (caret.Left < client.Left) m_scrollX = std::max(0, m_scrollX - (client.Left - caret.Left) - client.Width() / 3);
  Invalidate();
}

void TCustomMemo::Composition(std::u16string_view commit, std::u16string_view preedit) {
  TCustomEdit::Composition(commit, preedit);
  ScrollToCaret();
}

void TCustomMemo::Paint() {
  TCanvas& c = ControlCanvas();
  const TRect whole = Rect(0, 0, Width(), Height());
  c.Brush().SetColor(Enabled() && !ReadOnly() ? Color() : clBtnFace);
  c.FillRect(whole);
  SunkenBorder(c, whole);
  c.Brush().SetStyle(bsClear);
  const TRect client = ClientRect();
  const int lineHeight = c.TextHeight(u"Wg");
  const std::vector<TShownLine> lines = ShownLines(c);
  const auto [caretLine, caretColumn] = CaretPlace(lines);
  const int left = client.Left + kMemoMargin - m_scrollX;
  int y = client.Top + kMemoMargin;
  // A last line that fits only in part is drawn too; the rectangle given to TextRect ends at the
  // client area's bottom.
  for (int i = m_topLine; i < static_cast<int>(lines.size()) && y < client.Bottom; ++i, y += lineHeight) {
    std::u16string text = lines[i].text;
    // The text being composed shows at the caret, underlined.
    if (i == caretLine && !Preedit().empty()) {
      text.insert(static_cast<std::size_t>(caretColumn), Preedit());
      const int x0 = left + c.TextWidth(std::u16string_view(text).substr(0, caretColumn));
      c.Pen().SetColor(Font().Color());
      c.MoveTo(x0, y + lineHeight - 1);
      c.LineTo(x0 + c.TextWidth(Preedit()), y + lineHeight - 1);
    }
    // The rectangle is the visible part and left is where the text begins, which lies further to
    // the left once the memo is scrolled sideways.
    c.TextRect({client.Left + kMemoMargin, y, client.Right, std::min(y + lineHeight, client.Bottom)}, left, y, text);
  }
  if (Focused() && SelLength() == 0 && caretLine >= m_topLine) {
    const TRect caret = CaretRect(c, lines);
    c.Pen().SetColor(clWindowText);
    c.MoveTo(caret.Left, caret.Top);
    c.LineTo(caret.Left, std::min(caret.Bottom, client.Bottom));
  }
}

// ---------------------------------------------------------------------------------------
// Lists

TCustomListControl::TCustomListControl(TComponent* AOwner)
    : TWinControl(AOwner), m_items(std::make_unique<TStringList>()) {
  SetTabStop(true);
  SetColor(clWindow);
  // Changes made directly to the items come through here, so the index does not stay past the end
  // of the list.
  m_items->OnChange = [this](TObject*) { ItemsChanged(); };
}

// The handler captures this and must not run while the control is being torn down.
TCustomListControl::~TCustomListControl() { m_items->OnChange = {}; }

void TCustomListControl::ItemsChanged() {
  // An index past the end becomes -1, not the last item. An index still in range stays the same
  // number, even when items before it were added or removed.
  if (m_itemIndex >= m_items->Count()) m_itemIndex = -1;
  Invalidate();
}

// An index out of range means no selection instead of an error. Setting the index in code raises
// no click.
void TCustomListControl::SetItemIndex(int index) {
  if (index < -1 || index >= m_items->Count()) index = -1;
  m_itemIndex = index;
  Invalidate();
}

void TCustomListControl::SetItemHeight(int height) {
  // Heights of 0 and below are ignored: list boxes divide by the item height to work out a page.
  if (height > 0) m_itemHeight = height;
  Invalidate();
}

void TCustomListControl::Clear() {
  m_items->Clear();
  m_itemIndex = -1;
}

void TCustomListControl::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
  // A handler replaces the default drawing completely, including the fill of the background.
  if (OnDrawItem) return OnDrawItem(this, Index, Rect, State);
  TCanvas& c = ControlCanvas();
  c.FillRect(Rect);
  if (Index >= 0 && Index < m_items->Count()) c.TextOut(Rect.Left + 2, Rect.Top, m_items->Strings(Index));
}

void TCustomListControl::MeasureItem(int Index, int& Height) {
  // Height comes in holding the default, which stays in force when there is no handler or the
  // handler leaves it alone.
  if (OnMeasureItem) OnMeasureItem(this, Index, Height);
}

// Sets font and brush before DrawItem, so that a program's own drawing starts with the colours
// that suit the item's state. An index below 0, as in a combo box without a selection, only fills
// the rectangle.
void TCustomListControl::PaintItem(int index, const TRect& rect, TOwnerDrawState state) {
  TCanvas& c = ControlCanvas();
  c.Font().Assign(Font());
  c.Brush().SetColor(Color());
  if (index >= 0 && (state & odSelected)) {
    c.Brush().SetColor(clHighlight);
    c.Font().SetColor(clHighlightText);
  }
  if (index >= 0)
    DrawItem(index, rect, state);
  else
    c.FillRect(rect);
}

TCustomListBox::TCustomListBox(TComponent* AOwner) : TCustomListControl(AOwner) { SetBounds(0, 0, 121, 97); }

// The selection flags are resized before the base class runs. Flags go by position: new entries at
// the end start unselected, and existing flags do not move with their items.
void TCustomListBox::ItemsChanged() {
  m_selected.resize(Items().Count(), false);
  TCustomListControl::ItemsChanged();
}

void TCustomListBox::SetMultiSelect(bool multi) {
  m_multiSelect = multi;
  std::fill(m_selected.begin(), m_selected.end(), false);
  Invalidate();
}

bool TCustomListBox::Selected(int index) const {
  if (index < 0 || index >= Items().Count()) throw EListError(u"List index out of bounds");
  // Flags missing at the end of the vector count as unselected. In single selection the item index
  // alone decides.
  return m_multiSelect ? index < static_cast<int>(m_selected.size()) && m_selected[index] : index == m_itemIndex;
}

// In multiple selection only the flag changes and the item index stays. In single selection,
// deselecting an item other than the current one does nothing.
void TCustomListBox::SetSelected(int index, bool selected) {
  if (index < 0 || index >= Items().Count()) throw EListError(u"List index out of bounds");
  if (m_multiSelect) {
    m_selected.resize(Items().Count(), false);
    m_selected[index] = selected;
  } else if (selected) {
    m_itemIndex = index;
  } else if (m_itemIndex == index) {
    m_itemIndex = -1;
  }
  Invalidate();
}

int TCustomListBox::SelCount() const {
  // -1 says that the list is not in multiple selection, which differs from 0 for nothing selected.
  if (!m_multiSelect) return -1;
  return static_cast<int>(std::count(m_selected.begin(), m_selected.end(), true));
}

void TCustomListBox::SetItemIndex(int index) {
  TCustomListControl::SetItemIndex(index);
  if (m_multiSelect && m_itemIndex >= 0) {
    // Makes sure that a flag exists for the item before it is written.
    m_selected.resize(Items().Count(), false);
    m_selected[m_itemIndex] = true;
  }
  // The 4 is the border of 2 above and below the items: a height of 97 with items of 13 shows 93 /
  // 13 = 7 full items.
  int visible = std::max(1, (Height() - 4) / ItemHeight());
  if (m_itemIndex >= 0 && m_itemIndex < m_topIndex) m_topIndex = m_itemIndex;
  // Scrolls just far enough for the item to be the last full one: index 9 with 7 visible gives a
  // top of 3, showing 3 to 9.
  if (m_itemIndex >= m_topIndex + visible) m_topIndex = m_itemIndex - visible + 1;
}

void TCustomListBox::SetTopIndex(int index) {
  m_topIndex = std::clamp(index, 0, std::max(0, Items().Count() - 1));
  Invalidate();
}

int TCustomListBox::HeightOf(int index) const {
  int height = ItemHeight();
  // MeasureItem is not const because it may run a program's handler, hence the cast.
  if (m_style == lbOwnerDrawVariable) const_cast<TCustomListBox*>(this)->MeasureItem(index, height);
  // At least 1, so that an item whose handler returns 0 or less still takes up room.
  return std::max(1, height);
}

// Items are placed from the first shown one, behind a border of 2. With equal heights, items above
// the top get a place above the control; with measured heights the sum starts at the top item.
TRect TCustomListBox::ItemRect(int index) const {
  int top = 2;
  if (m_style == lbOwnerDrawVariable)
    for (int i = m_topIndex; i < index; ++i) top += HeightOf(i);
  else
    top += (index - m_topIndex) * ItemHeight();
  return {2, top, Width() - 2, top + HeightOf(index)};
}

// Without "existing", a point above the items gives the first shown one and a point below them
// gives the item count, which suits a place to insert at. With it, both give -1.
int TCustomListBox::ItemAtPos(TPoint p, bool existing) const {
  if (p.Y < 2) return existing ? -1 : m_topIndex;
  int index = m_topIndex;
  for (int y = 2; index < Items().Count(); ++index) {
    y += HeightOf(index);
    if (p.Y < y) return index;
  }
  return existing ? -1 : Items().Count();
}

void TCustomListBox::UserSelect(int index, TShiftState shift) {
  // Ignores a bad index, unlike SetSelected, which throws: here it comes from input, not from the
  // program.
  if (index < 0 || index >= Items().Count()) return;
  if (m_multiSelect) {
    m_selected.resize(Items().Count(), false);
    if (!(shift & ssCtrl)) std::fill(m_selected.begin(), m_selected.end(), false);
    m_selected[index] = (shift & ssCtrl) ? !m_selected[index] : true;
  }
  SetItemIndex(index);
  // After the index is set, so that a click handler reads the new selection.
  Click();
}

void TCustomListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomListControl::MouseDown(Button, Shift, X, Y);
  // The second press of a double-click does not select and click again.
  if (Button == TMouseButton::mbLeft && !(Shift & ssDouble)) {
    int index = ItemAtPos({X, Y});
    if (index >= 0) UserSelect(index, Shift);
  }
}

void TCustomListBox::KeyDown(WORD& Key, TShiftState Shift) {
  TCustomListControl::KeyDown(Key, Shift);
  int n = Items().Count();
  if (n == 0) return;
  int page = std::max(1, (Height() - 4) / ItemHeight());
  int to = m_itemIndex;
  switch (Key) {
    case VK_DOWN: to = m_itemIndex + 1; break;
    // Without a selection, Up goes to the first item; Down gets there as well, from -1 to 0.
    case VK_UP: to = m_itemIndex < 0 ? 0 : m_itemIndex - 1; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = n - 1; break;
    case VK_NEXT: to = m_itemIndex + page; break;
    case VK_PRIOR: to = m_itemIndex - page; break;
    default: return;
  }
  // Page steps may overshoot: from item 3, a page of 7 up gives -4, which becomes 0.
  to = std::clamp(to, 0, n - 1);
  // At either end the index does not change, so a held key raises no further clicks. Ctrl is taken
  // out so that the keys select just the item they reach.
  if (to != m_itemIndex) UserSelect(to, Shift & ~ssCtrl);
}

void TCustomListBox::Paint() {
  TCanvas& c = ControlCanvas();
  TRect r = ClientRect();
  c.Brush().SetColor(Color());
  c.FillRect(r);
  SunkenBorder(c, r);
  for (int i = m_topIndex; i < Items().Count(); ++i) {
    TRect item = ItemRect(i);
    // Items below the border are not drawn; the loop can stop there, as later ones lie lower
    // still.
    if (item.Top >= Height() - 2) break;
    TOwnerDrawState state = 0;
    if (Selected(i)) state |= odSelected;
    if (Focused() && i == m_itemIndex) state |= odFocused;
    if (!Enabled()) state |= odDisabled;
    PaintItem(i, item, state);
  }
}

TCheckListBox::TCheckListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}

void TCheckListBox::ItemsChanged() {
  // Check states go by position like the selection flags; new entries get the default state. Done
  // before the base class runs.
  m_checks.resize(Items().Count());
  TCustomListBox::ItemsChanged();
}

TCheckBoxState TCheckListBox::State(int index) const {
  if (index < 0 || index >= Items().Count()) throw EListError(u"List index out of bounds");
  // An item without an entry yet counts as unchecked, and ItemEnabled counts it as enabled.
  return index < static_cast<int>(m_checks.size()) ? m_checks[index].state : cbUnchecked;
}

void TCheckListBox::SetState(int index, TCheckBoxState state) {
  if (index < 0 || index >= Items().Count()) throw EListError(u"List index out of bounds");
  // Creates missing entries before writing to one.
  m_checks.resize(Items().Count());
  m_checks[index].state = state;
  Invalidate();
}

bool TCheckListBox::Checked(int index) const { return State(index) == cbChecked; }
void TCheckListBox::SetChecked(int index, bool checked) { SetState(index, checked ? cbChecked : cbUnchecked); }

bool TCheckListBox::ItemEnabled(int index) const {
  if (index < 0 || index >= Items().Count()) throw EListError(u"List index out of bounds");
  return index >= static_cast<int>(m_checks.size()) || m_checks[index].enabled;
}

void TCheckListBox::SetItemEnabled(int index, bool enabled) {
  if (index < 0 || index >= Items().Count()) throw EListError(u"List index out of bounds");
  m_checks.resize(Items().Count());
  m_checks[index].enabled = enabled;
  Invalidate();
}

// Raises OnClickCheck, which SetState and SetChecked do not: a program that sets checks in code
// hears nothing. Disabled items keep their state.
void TCheckListBox::ToggleByUser(int index) {
  if (index < 0 || index >= Items().Count() || !ItemEnabled(index)) return;
  TCheckBoxState s = State(index);
  TCheckBoxState next = s == cbUnchecked ? cbChecked : (s == cbChecked && m_allowGrayed ? cbGrayed : cbUnchecked);
  SetState(index, next);
  if (OnClickCheck) OnClickCheck(this);
}

void TCheckListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomListBox::MouseDown(Button, Shift, X, Y);
  int index = ItemAtPos({X, Y});
  // The base handler has already selected the item. Only a press over the column with the box also
  // toggles the check; a press further right just selects.
  if (Button == TMouseButton::mbLeft && index >= 0 && X < 2 + kCheckBoxSize + 2) ToggleByUser(index);
}

void TCheckListBox::KeyPress(char16_t& Key) {
  TCustomListBox::KeyPress(Key);
  // Key is read after the base handler, so a Space used up there does not toggle.
  if (Key == u' ' && ItemIndex() >= 0) ToggleByUser(ItemIndex());
}

void TCheckListBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
  TCanvas& c = ControlCanvas();
  TRect box = Bounds(Rect.Left + 1, Rect.Top + (Rect.Height() - kCheckBoxSize) / 2, kCheckBoxSize, kCheckBoxSize);
  // The brush holds the item's background, perhaps the highlight. It is kept while the column
  // behind the box gets the list's colour, and put back for the text, so the highlight begins to
  // the right of the box.
  TColor itemBrush = c.Brush().Color();
  c.Brush().SetColor(Color());
  c.FillRect({Rect.Left, Rect.Top, box.Right + 2, Rect.Bottom});
  c.Brush().SetColor(clWindow);
  c.Pen().SetColor(clBtnShadow);
  c.Rectangle(box);
  // The parameter State hides the method of the same name, hence "this->".
  if (this->State(Index) != cbUnchecked) {
    c.Pen().SetColor(this->State(Index) == cbGrayed ? clGrayText : clWindowText);
    const TPoint tick[] = {{box.Left + 3, box.Top + 6}, {box.Left + 5, box.Top + 8}, {box.Left + 10, box.Top + 3}};
    c.Polyline(tick);
  }
  c.Brush().SetColor(itemBrush);
  if (!ItemEnabled(Index)) c.Font().SetColor(clGrayText);
  // The text, or the program's own drawing, gets the rectangle without the box column.
  TCustomListBox::DrawItem(Index, {box.Right + 2, Rect.Top, Rect.Right, Rect.Bottom}, State);
}

// ---------------------------------------------------------------------------------------
// Combo boxes

TCustomComboBox::TCustomComboBox(TComponent* AOwner) : TCustomListControl(AOwner) { SetBounds(0, 0, 145, 0); }

void TCustomComboBox::SetParent(TWinControl* parent) {
  TCustomListControl::SetParent(parent);
  // Having a parent is the point from which the combo box can be set up; HandleNeeded does so
  // once.
  if (parent) HandleNeeded();
}

void TCustomComboBox::HandleNeeded() {
  if (m_wndCreated) return;
  // Set before CreateWnd, so that a call coming back from there returns at once.
  m_wndCreated = true;
  CreateWnd();
}

// Setting the same bounds again looks pointless, but SetBounds replaces the height with the one
// for the present font and style.
void TCustomComboBox::CreateWnd() { SetBounds(Left(), Top(), Width(), Height()); }

int TCustomComboBox::FixedHeight() const {
  // With the font size of 8 the other branch gives 8 * 96 / 72 * 1.21 = 12.9, rounded to 13, plus
  // 8 = 21. An owner-drawn combo with items of 16 is 22 high.
  if (IsOwnerDrawn()) return ItemHeight() + 6;
  // The edit field's text height (13 with Tahoma 8) and the border.
  return static_cast<int>(std::lround(Font().Size() * 96.0 / 72.0 * 1.21)) + 8;
}

void TCustomComboBox::SetBounds(int left, int top, int width, int height) {
  // The height passed in counts only for csSimple; otherwise font or item height decides, which is
  // why the constructor can pass 0.
  TCustomListControl::SetBounds(left, top, width, m_style == csSimple ? height : FixedHeight());
}

void TCustomComboBox::SetStyle(TComboBoxStyle style) {
  m_style = style;
  // Only an item height of exactly 13 is raised to 16; any other height is kept.
  if (IsOwnerDrawn() && ItemHeight() == 13) SetItemHeight(16);
  SetBounds(Left(), Top(), Width(), Height());
  Invalidate();
}

void TCustomComboBox::SetItemHeight(int height) {
  TCustomListControl::SetItemHeight(height);
  // The field of an owner-drawn combo depends on the item height, so the bounds are worked out
  // again.
  SetBounds(Left(), Top(), Width(), Height());
}

// Unlike an edit, a combo box does not raise OnChange for text set in code; UserSetText and Select
// do that for input.
void TCustomComboBox::TextChanged() { Invalidate(); }

void TCustomComboBox::SetText(std::u16string_view text) {
  SetCaption(text);
  // A list-only combo selects the item of that text, if any.
  int index = Items().IndexOf(text);
  if (m_style != csDropDown && m_style != csSimple) {
    m_itemIndex = index;
    // Text that matches no item is cleared here, so a list-only combo does not show something that
    // cannot be chosen. In an editable combo the text stays and the index is -1.
    if (index < 0) SetCaption(u"");
  } else {
    m_itemIndex = index;
  }
}

void TCustomComboBox::SetItemIndex(int index) {
  TCustomListControl::SetItemIndex(index);
  // The base setter may have turned a bad index into -1, so the text follows m_itemIndex and not
  // the argument.
  SetCaption(m_itemIndex >= 0 ? Items().Strings(m_itemIndex) : std::u16string());
}

namespace {

// The open list of a combo box: a window under the field that the combo draws
// (PaintDropDown from the list's first shown item) and that takes the mouse; the keys stay
// with the combo. Owned by its combo, made when the list first opens.
class TComboDropList final : public TCustomControl {
 public:
  // The combo is passed as owner: it frees the list, and DropListOf finds the list among its
  // components.
  explicit TComboDropList(TCustomComboBox& combo) : TCustomControl(&combo), m_combo(combo) {
    SetName(u"DropDownList");
    SetTabStop(false);
    SetVisible(false);
  }
  int TopIndex() const { return m_top; }
  // At least one row, so that an empty combo box still opens a visible list.
  int Rows() const { return std::max(1, std::min(m_combo.DropDownCount(), m_combo.Items().Count())); }
  void ScrollTo(int top) {
    // The last page stays full: 20 items with 8 rows scroll no further than item 12.
    m_top = std::clamp(top, 0, std::max(0, m_combo.Items().Count() - Rows()));
    Invalidate();
  }
  // Scrolls so that the selected item is in view.
  void KeepSelected() {
    const int selected = m_combo.ItemIndex();
    if (selected >= 0 && selected < m_top) return ScrollTo(selected);
    if (selected >= m_top + Rows()) return ScrollTo(selected - Rows() + 1);
    // Nothing needs to move for the selection, but the call clamps the top again in case the items
    // have become fewer.
    ScrollTo(m_top);
  }
  // The item at that height from the list's top; -1 for none.
  int IndexAt(int y) {
    // The rows start at 1, below the frame line, as in PaintDropDown; the two must agree for a
    // click to hit the row that was drawn.
    for (int i = m_top, top = 1; i < m_combo.Items().Count(); ++i) {
      int height = m_combo.ItemHeight();
      if (m_combo.Style() == csOwnerDrawVariable) m_combo.MeasureItem(i, height);
      if (y >= top && y < top + height) return i;
      top += height;
    }
    return -1;
  }
  void PaintTo(gfx::Surface& surface) override { m_combo.PaintDropDown(surface); }
  void MouseUp(TMouseButton button, TShiftState shift, int X, int Y) override {
    TCustomControl::MouseUp(button, shift, X, Y);
    // The choice is made on release and only inside the list; releasing elsewhere chooses nothing
    // and leaves the list open.
    const int index = button == TMouseButton::mbLeft && ClientRect().Contains(TPoint{X, Y}) ? IndexAt(Y) : -1;
    if (index < 0) return;
    // The choice may free the combo and this list with it: nothing of them is used after.
    TCustomComboBox& combo = m_combo;
    // Closed before the choice is reported, so that handlers for the choice find the list gone.
    // The local reference is used because m_combo would be read through this list.
    combo.SetDroppedDown(false);
    combo.UserChoose(index);
  }
  bool DoMouseWheel(TShiftState, int delta, TPoint) override {
    // One row per call, however large delta is; a positive delta scrolls towards the start.
    ScrollTo(m_top + (delta > 0 ? -1 : 1));
    return true;
  }

 private:
  TCustomComboBox& m_combo;
  int m_top = 0;
};

// Looks for the list by its type instead of keeping a pointer to it; null until it has been opened
// for the first time.
TComboDropList* DropListOf(const TCustomComboBox& combo) {
  for (int i = 0; i < combo.ComponentCount(); ++i)
    if (auto* list = dynamic_cast<TComboDropList*>(combo.Components(i))) return list;
  return nullptr;
}

// Shows the combo's list under it; closing it (a click elsewhere, the focus or the
// activation going) sets DroppedDown false.
void ShowDropList(TCustomComboBox& combo) {
  // Without a window, or while not showing, nothing opens, though DroppedDown stays true.
  if (!combo.Peer() || !combo.Showing()) return;
  TComboDropList* list = DropListOf(combo);
  if (!list) list = new TComboDropList(combo);
  // The top row is settled before the list is shown, so it opens with the selection in view.
  list->KeepSelected();
  const TRect r = combo.DropDownRect();
  list->SetBounds(0, 0, r.Width(), r.Height());
  // The sizes go over in pixels while the controls count in units. The callback holds a reference
  // to the combo, so the combo has to outlive the open list.
  peer::ShowDropDown(*list->Peer(), *combo.Peer(), TControl::ScaleToPixels(r.Width()),
                     TControl::ScaleToPixels(r.Height()), [&combo] { combo.SetDroppedDown(false); });
  list->SetVisible(true);
}

void HideDropList(TCustomComboBox& combo) {
  TComboDropList* list = DropListOf(combo);
  if (!list || !list->Peer()) return;
  peer::HideDropDown(*list->Peer());
  list->SetVisible(false);
}

}  // namespace

void TCustomComboBox::SetDroppedDown(bool dropped) {
  if (dropped == m_droppedDown) return;
  // Stored before any handler runs: a handler that sets the same value again returns at the first
  // test, as does a close reported back while the list is being hidden.
  m_droppedDown = dropped;
  if (dropped) {
    // OnDropDown may fill the items: the list is sized after it.
    DropDown();
    // Tested again, because the OnDropDown handler may have closed the list already.
    if (m_droppedDown) ShowDropList(*this);
  } else {
    HideDropList(*this);
    CloseUp();
  }
  Invalidate();
}

// OnSelect takes the place of OnChange: with a handler for it, a choice from the list does not
// reach OnChange unless the handler sees to that.
void TCustomComboBox::Select() {
  if (OnSelect)
    OnSelect(this);
  else
    Change();
}

void TCustomComboBox::Change() {
  NotifyAccessible(*this, aeValueChanged);
  if (OnChange) OnChange(this);
}

void TCustomComboBox::DropDown() {
  if (OnDropDown) OnDropDown(this);
}

void TCustomComboBox::CloseUp() {
  if (OnCloseUp) OnCloseUp(this);
}

// The path shared by mouse, arrow keys and typed letters. Index and text are both set before Click
// and Select run, so handlers see the finished choice. The base class's setter is named because
// the text is set here anyway.
void TCustomComboBox::UserChoose(int index) {
  if (index < 0 || index >= Items().Count()) return;
  TCustomListControl::SetItemIndex(index);
  SetCaption(Items().Strings(index));
  // A reader hears the choice the keys made where it says the focus is.
  if (Focused()) NotifyAccessible(*this, aeFocus, index);
  Click();
  Select();
}

void TCustomComboBox::UserSetText(std::u16string_view text) {
  // Only the styles with an editable field take typed text; list-only ones change by choosing an
  // item.
  if (m_style != csDropDown && m_style != csSimple) return;
  std::u16string t(text);
  if (m_maxLength > 0 && static_cast<int>(t.size()) > m_maxLength) t.resize(m_maxLength);
  // Compared after the cut, so typing into a full field raises no OnChange.
  if (t == Caption()) return;
  SetCaption(t);
  // The index follows the typed text: typing an item's text selects that item, anything else gives
  // -1.
  m_itemIndex = Items().IndexOf(t);
  Change();
}

void TCustomComboBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomListControl::MouseDown(Button, Shift, X, Y);
  // The button toggles, so a second press closes the list; the extra press of a double-click is
  // left out.
  if (Button == TMouseButton::mbLeft && !(Shift & ssDouble)) SetDroppedDown(!m_droppedDown);
}

void TCustomComboBox::KeyDown(WORD& Key, TShiftState Shift) {
  TCustomListControl::KeyDown(Key, Shift);
  if (Key == VK_F4 || ((Key == VK_DOWN || Key == VK_UP) && (Shift & ssAlt))) {
    SetDroppedDown(!m_droppedDown);
    Key = 0;
    return;
  }
  if (m_droppedDown && (Key == VK_RETURN || Key == VK_ESCAPE)) {
    // Enter and Escape both only close the list. A choice made with the arrows has been taken
    // already and is not undone. Key is cleared so that the form's default or cancel button does
    // not react to it as well.
    SetDroppedDown(false);
    Key = 0;
    return;
  }
  int n = Items().Count();
  if (n == 0) return;
  int to = ItemIndex();
  switch (Key) {
    case VK_DOWN: to = ItemIndex() + 1; break;
    case VK_UP: to = ItemIndex() < 0 ? 0 : ItemIndex() - 1; break;
    case VK_HOME:
      // In an editable field, Home and End belong to the text and do not change the item.
      if (m_style == csDropDown) return;
      to = 0;
      break;
    case VK_END:
      if (m_style == csDropDown) return;
      to = n - 1;
      break;
    default: return;
  }
  to = std::clamp(to, 0, n - 1);
  if (to != ItemIndex()) UserChoose(to);
  // The choice may have run handlers that closed the list, so m_droppedDown is read again here.
  if (TComboDropList* list = m_droppedDown ? DropListOf(*this) : nullptr) list->KeepSelected();
}

void TCustomComboBox::KeyPress(char16_t& Key) {
  TCustomListControl::KeyPress(Key);
  if (Key == 0 || Key < 0x20) {
    // The field is edited at its end only, so Backspace removes the last character.
    if (Key == u'\b' && m_style == csDropDown && !Caption().empty())
      UserSetText(std::u16string_view(Caption()).substr(0, Caption().size() - 1));
    return;
  }
  // Opened before the character is taken in, so OnDropDown runs while the field still holds the
  // old text.
  if (m_autoDropDown && !m_droppedDown) SetDroppedDown(true);
  if (m_style == csDropDown || m_style == csSimple) {
    UserSetText(Caption() + Key);
    return;
  }
  // A list-only combo jumps to the next item starting with the character.
  int n = Items().Count();
  for (int step = 1; step <= n; ++step) {
    // Starts behind the current item, goes round and ends with it, so typing the same letter again
    // steps through the matches. With 5 items and index 4 the first tried is (4 + 1 + 5) % 5 = 0;
    // with index -1 it is 0 as well.
    int i = (ItemIndex() + step + n) % n;
    const std::u16string& s = Items().Strings(i);
    if (!s.empty() && platform::CharUpper(s[0]) == platform::CharUpper(Key)) {
      UserChoose(i);
      break;
    }
  }
}

void TCustomComboBox::Composition(std::u16string_view commit, std::u16string_view preedit) {
  // Committed text is appended, as typed characters are; UserSetText ignores it in a list-only
  // combo.
  if (!commit.empty()) UserSetText(Caption() + std::u16string(commit));
  m_preedit = preedit;
  Invalidate();
}

TRect TCustomComboBox::CompositionCaret() const {
  TRect area = ItemAreaRect();
  TCanvas c;
  c.Font().Assign(Font());
  int x = area.Left + 1 + c.TextWidth(Caption()) + c.TextWidth(m_preedit);
  return {x, area.Top, x + 1, area.Bottom};
}

// Leaves 3 for the border on all sides, and on the right also the width of the drop button.
TRect TCustomComboBox::ItemAreaRect() const { return {3, 3, Width() - 3 - kScrollBarSize, Height() - 3}; }

TRect TCustomComboBox::DropDownRect() const {
  int rows = std::max(1, std::min(m_dropDownCount, Items().Count()));
  // The 2 are the frame lines above and below: 3 items of 13 with a drop-down count of 8 give 3 *
  // 13 + 2 = 41.
  return {0, 0, Width(), rows * ItemHeight() + 2};
}

void TCustomComboBox::Paint() {
  HandleNeeded();
  TCanvas& c = ControlCanvas();
  TRect r = ClientRect();
  c.Brush().SetColor(Color());
  c.FillRect(r);
  // The style's box with its drop button; the item area is drawn over it.
  StyleServices().DrawElement(c, teComboBox, ThemeStateOf(*this) | (m_droppedDown ? tsPressed : tsNormal), r);
  TRect area = ItemAreaRect();
  TOwnerDrawState state = odComboBoxEdit;
  // While the list is open the highlight is in the list, so the field does not show it too.
  if (Focused() && !m_droppedDown) state |= odSelected | odFocused;
  if (!Enabled()) state |= odDisabled;
  if (IsOwnerDrawn()) {
    // Without a selected item the index is -1, and PaintItem then only fills the area.
    PaintItem(ItemIndex(), area, state);
  } else {
    c.Font().Assign(Font());
    c.Brush().SetColor((state & odSelected) ? clHighlight : Color());
    if (state & odSelected) c.Font().SetColor(clHighlightText);
    c.TextRect(area, area.Left + 1, area.Top, Caption() + m_preedit);
    if (!m_preedit.empty()) {
      int x0 = area.Left + 1 + c.TextWidth(Caption());
      c.Pen().SetColor(c.Font().Color());
      c.MoveTo(x0, area.Bottom - 1);
      c.LineTo(x0 + c.TextWidth(m_preedit), area.Bottom - 1);
    }
  }
  PaintNonClient(c);
}

void TCustomComboBox::PaintNonClient(TCanvas& canvas) {
  if (m_ctl3D) return;  // the style's box has its frame
  canvas.Brush().SetColor(clBtnShadow);
  canvas.FrameRect(ClientRect());
}

void TCustomComboBox::PaintDropDown(gfx::Surface& surface) {
  HandleNeeded();
  TCanvas& c = ControlCanvas();
  // The combo's own canvas is pointed at the list's surface, so that item drawing through
  // ControlCanvas lands in the list. It must be detached at the end, or later drawing would go on
  // to that surface.
  c.Attach(surface, 96);
  TRect r = DropDownRect();
  c.Brush().SetColor(clWindow);
  c.FillRect(r);
  c.Brush().SetColor(clBlack);
  c.FrameRect(r);
  const TComboDropList* list = DropListOf(*this);
  // Starts at the row to which the list is scrolled, and stops at the frame's lower line.
  for (int i = list ? list->TopIndex() : 0, top = 1; i < Items().Count() && top < r.Bottom - 1; ++i) {
    int height = ItemHeight();
    if (m_style == csOwnerDrawVariable) MeasureItem(i, height);
    PaintItem(i, {1, top, Width() - 1, top + height},
              i == ItemIndex() ? TOwnerDrawState(odSelected) : TOwnerDrawState(0));
    top += height;
  }
  c.Detach();
}

// ---------------------------------------------------------------------------------------
// Labels, static text, group boxes

namespace {
// Keeps `slot` pointing at the focus control while it lives.
void SetFocusControlOf(TComponent& self, TWinControl*& slot, TWinControl* control) {
  // The old control is told first, while the slot still points at it. The new one then reports
  // when it is freed, which lets Notification clear the slot; without this it would be left
  // dangling. Null simply empties the slot.
  if (slot) slot->RemoveFreeNotification(&self);
  slot = control;
  if (control) control->FreeNotification(&self);
}

// Alt and the caption's mnemonic focuses the control.
bool FocusByMnemonic(TWinControl* target, bool showAccel, char16_t key, std::u16string_view caption) {
  if (!showAccel || !target || !IsAccel(key, caption) || !target->CanFocus()) return false;
  target->SetFocus();
  return true;
}
}  // namespace

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 65, 17); }

void TCustomLabel::SetFocusControl(TWinControl* control) { SetFocusControlOf(*this, m_focusControl, control); }

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  // The focus control is going away; a later mnemonic must not reach for it.
  if (Operation == TOperation::opRemove && AComponent == m_focusControl) m_focusControl = nullptr;
}

void TCustomLabel::SetAutoSize(bool v) {
  m_autoSize = v;
  AdjustBounds();
}

void TCustomLabel::SetWordWrap(bool v) {
  m_wordWrap = v;
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool v) {
  m_showAccelChar = v;
  AdjustBounds();
  Invalidate();
}

// Without mnemonics "&" is an ordinary character and stays in the text.
std::u16string TCustomLabel::DisplayText() const { return m_showAccelChar ? StripHotkey(Caption()) : Caption(); }

void TCustomLabel::TextChanged() {
  AdjustBounds();
  Invalidate();
}

std::vector<std::u16string> TCustomLabel::WrappedLines() {
  TCanvas& c = ControlCanvas();
  c.Font().Assign(Font());
  if (!m_wordWrap) return {DisplayText()};
  // Wraps to the present width, so the number of lines changes when the label is made wider or
  // narrower.
  return WrapText(c, DisplayText(), Width());
}

void TCustomLabel::AdjustBounds() {
  if (!m_autoSize) return;
  TCanvas& c = ControlCanvas();
  c.Font().Assign(Font());
  int lineHeight = c.TextHeight(u"");
  if (m_wordWrap) {
    // When wrapping, the width stays and the height follows the lines: three lines of 13 make 39.
    SetHeight(static_cast<int>(WrappedLines().size()) * lineHeight);
  } else {
    std::u16string text = DisplayText();
    // An empty text keeps the old width, so the label does not shrink to nothing.
    SetBounds(Left(), Top(), text.empty() ? Width() : c.TextWidth(text), lineHeight);
  }
}

bool TCustomLabel::DialogChar(char16_t key) { return FocusByMnemonic(m_focusControl, m_showAccelChar, key, Caption()); }

void TCustomLabel::Paint() {
  TCanvas& c = ControlCanvas();
  if (!m_transparent) c.FillRect(ClientRect());
  c.Brush().SetStyle(bsClear);
  if (!Enabled()) c.Font().SetColor(clGrayText);
  // The same breaking into lines as in AdjustBounds, so what is drawn fits the size worked out
  // there.
  std::vector<std::u16string> lines = WrappedLines();
  int lineHeight = c.TextHeight(u"");
  int total = lineHeight * static_cast<int>(lines.size());
  // With text taller than the label, centring makes y negative and cuts off as much above as
  // below; the bottom layout cuts off the top.
  int y = m_layout == tlTop ? 0 : m_layout == tlCenter ? (Height() - total) / 2 : Height() - total;
  for (const std::u16string& line : lines) {
    int w = c.TextWidth(line);
    int x = m_alignment == taLeftJustify ? 0 : m_alignment == taCenter ? (Width() - w) / 2 : Width() - w;
    c.TextOut(x, y, line);
    y += lineHeight;
  }
}

TStaticText::TStaticText(TComponent* AOwner) : TWinControl(AOwner) { SetBounds(0, 0, 65, 17); }

void TStaticText::SetFocusControl(TWinControl* control) { SetFocusControlOf(*this, m_focusControl, control); }

void TStaticText::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == m_focusControl) m_focusControl = nullptr;
}

bool TStaticText::DialogChar(char16_t key) { return FocusByMnemonic(m_focusControl, m_showAccelChar, key, Caption()); }

void TStaticText::Paint() {
  TCanvas& c = ControlCanvas();
  TRect r = ClientRect();
  c.FillRect(r);
  if (m_borderStyle == sbsSingle) {
    c.Brush().SetColor(clBlack);
    c.FrameRect(r);
  } else if (m_borderStyle == sbsSunken) {
    Frame3D(c, r, clBtnShadow, clWhite);
  }
  if (m_showAccelChar) return DrawCaption(c, 2, 0, Caption(), Enabled());
  // Without mnemonics every "&" is shown as it stands.
  c.Brush().SetStyle(bsClear);
  if (!Enabled()) c.Font().SetColor(clGrayText);
  c.TextOut(2, 0, Caption());
}

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner) { SetBounds(0, 0, 185, 105); }

TRect TCustomGroupBox::ClientRect() const {
  // Below the caption line (Tahoma 8: 13 high) and inside the two-unit frame.
  return {2, 15, std::max(2, Width() - 2), std::max(15, Height() - 2)};
}

bool TCustomGroupBox::DialogChar(char16_t key) {
  if (!IsAccel(key, Caption()) || !CanFocus()) return false;
  // The first control of the group in tab order takes the focus.
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  for (TWinControl* c : list)
    if (c->TabStop() && c->CanFocus()) {
      c->SetFocus();
      return true;
    }
  // A group without a control that can take the focus leaves the character for others.
  return false;
}

void TCustomGroupBox::Paint() {
  TCanvas& c = ControlCanvas();
  // Fills the whole box: ClientRect leaves out the caption line and the frame, which need a
  // background too.
  c.FillRect(Rect(0, 0, Width(), Height()));
  // The style draws the frame with the caption in its gap (mnemonics as "&" marks them).
  StyleServices().DrawElement(c, teGroupBox, ThemeStateOf(*this) & tsDisabled, Rect(0, 0, Width(), Height()),
                              Caption());
}

// ---------------------------------------------------------------------------------------
// Scroll bars

// A scroll bar is worked with the mouse, and the keys of what it scrolls move it: it takes no
// Tab, so that the focus never rests on it unseen.
TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner) {
  SetTabStop(false);
  SetBounds(0, 0, 121, kScrollBarSize);
}

void TScrollBar::SetKind(TScrollBarKind kind) {
  if (kind == m_kind) return;
  m_kind = kind;
  // Width and height change places, so a bar of 121 by 20 becomes 20 by 121.
  SetBounds(Left(), Top(), Height(), Width());
}

void TScrollBar::SetPageSize(int v) {
  // A page may be as large as the number of positions, both ends counted: with 0 to 100 up to 101.
  if (v < 0 || v > m_max - m_min + 1) throw EInvalidOperation(u"Scroll bar property out of range");
  m_pageSize = v;
  Invalidate();
}

void TScrollBar::SetParams(int position, int min, int max) {
  // Tested before anything is stored, so a refused call leaves the bar as it was.
  if (max < min || max < m_pageSize) throw EInvalidOperation(u"Scroll bar property out of range");
  position = std::clamp(position, min, max);
  m_min = min;
  m_max = max;
  // A new range is kept and redrawn either way, but OnChange comes only when the position really
  // moved, be it by the clamp.
  if (position == m_position) return Invalidate();
  m_position = position;
  Invalidate();
  Change();
}

void TScrollBar::Change() {
  if (OnChange) OnChange(this);
}

void TScrollBar::Scroll(TScrollCode ScrollCode, int& ScrollPos) {
  // The handler gets the position by reference and may change it before it is stored.
  if (OnScroll) OnScroll(this, ScrollCode, ScrollPos);
}

void TScrollBar::UserScroll(TScrollCode code, int trackPosition) {
  int pos = m_position;
  // The thumb stops where the last page begins: a maximum of 100 with a page of 10 gives 91, and a
  // page of 0 or 1 leaves 100.
  int last = m_max - std::max(m_pageSize - 1, 0);
  switch (code) {
    case scLineUp: pos -= m_smallChange; break;
    case scLineDown: pos += m_smallChange; break;
    case scPageUp: pos -= m_largeChange; break;
    case scPageDown: pos += m_largeChange; break;
    case scPosition:
    case scTrack: pos = trackPosition; break;
    case scTop: pos = m_min; break;
    case scBottom: pos = last; break;
    // The end of scrolling keeps the position and is passed on only as an event.
    case scEndScroll: break;
  }
  // A page larger than the range would put last below m_min; the inner max keeps the limits in
  // order, as std::clamp requires.
  pos = std::clamp(pos, m_min, std::max(m_min, last));
  Scroll(code, pos);
  // Takes whatever the OnScroll handler left in pos, so a handler can hold the bar in place.
  SetPosition(pos);
}

void TScrollBar::KeyDown(WORD& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  switch (Key) {
    case VK_UP:
    case VK_LEFT: UserScroll(scLineUp); break;
    case VK_DOWN:
    case VK_RIGHT: UserScroll(scLineDown); break;
    case VK_PRIOR: UserScroll(scPageUp); break;
    case VK_NEXT: UserScroll(scPageDown); break;
    case VK_HOME: UserScroll(scTop); break;
    case VK_END: UserScroll(scBottom); break;
    default: return;
  }
  // Keys that scroll are followed by an end of scrolling, as a mouse action is; other keys
  // returned above.
  UserScroll(scEndScroll);
}

// Defined here, where ScrollBars.h makes the type behind m_mouseBars complete; its unique_ptr
// needs that to delete it.
TScrollBar::~TScrollBar() = default;

// The mouse helper is made on first use and gets this bar's present range, page and position on
// each call, so it does not work with old values.
TControlScrollBars& TScrollBar::MouseBars() {
  if (!m_mouseBars) m_mouseBars = std::make_unique<TControlScrollBars>(*this);
  const int bar = m_kind == sbVertical ? SB_VERT : SB_HORZ;
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = m_min;
  info.nMax = m_max;
  info.nPage = UINT(std::max(m_pageSize, 0));
  info.nPos = m_position;
  m_mouseBars->SetInfo(bar, info);
  // The helper knows two bars, and this control is just one of them; the other gets no position of
  // its own and a page of 1.
  SCROLLINFO none;
  none.fMask = SIF_RANGE | SIF_PAGE;
  none.nPage = 1;
  m_mouseBars->SetInfo(bar == SB_VERT ? SB_HORZ : SB_VERT, none);
  return *m_mouseBars;
}

void TScrollBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TWinControl::MouseDown(Button, Shift, X, Y);
  if (Button == TMouseButton::mbLeft && Enabled()) MouseBars().MouseDown({X, Y}, ClientRect());
}

void TScrollBar::MouseMove(TShiftState Shift, int X, int Y) {
  TWinControl::MouseMove(Shift, X, Y);
  // No helper exists until the first press, so moves before that have nothing to follow.
  if (m_mouseBars) MouseBars().MouseMove({X, Y}, ClientRect());
}

void TScrollBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The helper ends its scrolling before the base class reports the release.
  if (Button == TMouseButton::mbLeft && m_mouseBars) MouseBars().MouseUp({X, Y}, ClientRect());
  TWinControl::MouseUp(Button, Shift, X, Y);
}

// The mouse's bar asks for its scrolls as the window system's bars do.
void TScrollBar::WndProc(TMessage& Message) {
  if ((Message.Msg != WM_VSCROLL && Message.Msg != WM_HSCROLL) || !m_mouseBars) return TWinControl::WndProc(Message);
  // The order is that of the Windows SB_ codes from SB_LINEUP, 0, to SB_ENDSCROLL, 8, so the code
  // is used as the index; reordering the table would mix up the actions.
  static constexpr TScrollCode kCodes[] = {scLineUp, scLineDown, scPageUp, scPageDown, scPosition,
                                           scTrack,  scTop,      scBottom, scEndScroll};
  const WPARAM code = Message.WParam & 0xFFFF;
  Message.Result = 0;
  // Keeps a code beyond the table's end from being used as an index.
  if (code > SB_ENDSCROLL) return;
  // Read before UserScroll, which moves m_position; the value matters only for the two thumb
  // codes.
  const int track = m_mouseBars->Requested(Message, m_position, m_smallChange, m_largeChange);
  UserScroll(kCodes[code], track);
  MouseBars();  // the thumb follows the new position
}

void TScrollBar::Paint() {
  TCanvas& c = ControlCanvas();
  c.Brush().SetColor(clBtnFace);
  c.FillRect(ClientRect());
  // The style's range ends where the last page starts.
  TThemedRange range{m_min, std::max(m_min, m_max - std::max(m_pageSize - 1, 0)), m_position, std::max(m_pageSize, 1)};
  // For a maximum of 100 and a page of 10 the style gets a range ending at 91, the same limit as
  // in UserScroll, so the thumb touches the end when the bar can go no further.
  StyleServices().DrawElement(c, m_kind == sbHorizontal ? teScrollBarHorz : teScrollBarVert, ThemeStateOf(*this),
                              ClientRect(), {}, range);
}

}  // namespace vcl
