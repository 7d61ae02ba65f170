/*
 * Plays the user for tests at three depths. Click, TypeText, Drag and their like call the
 * controls' input functions directly, the Physical functions send Qt events to a control's widget,
 * and the Window and Focus functions enter at the window as the window system does. Anything modal
 * is answered from queues that the Expect functions fill beforehand: TestModalDriver takes the
 * matching script, and reports a test failure when there is none. InstallTestEnvironment has to
 * run before the tests, since it puts the driver and the virtual clock in place. VclTest::TearDown
 * then checks that the queues were used up and resets the shared Application and Screen.
 */
#include "platform/vcl/testkit/VclTestKit.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QPixmap>
#include <QPointer>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>

#include "platform/base/Ascii.h"
#include "platform/base/Diagnostics.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DesktopFont.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/QtPeer.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SystemFacts.h"
#include "platform/vcl/ToolWin.h"

namespace vcltest {

using namespace vcl;

namespace {

struct FormScript {
  std::u16string key;
  ModalScript script;
};
struct DialogScript {
  std::u16string key;
  std::function<bool(TComponent&)> script;
};

// What the tests queue and the driver consumes. Forms and dialogs are found by their key, message
// boxes are answered strictly in order, and `shown` keeps every box until TearDown.
struct Scripts {
  std::deque<FormScript> forms;
  std::deque<int> messageBoxes;
  std::deque<DialogScript> dialogs;
  std::vector<ShownMessageBox> shown;
};

Scripts& TheScripts() {
  static Scripts scripts;
  return scripts;
}

// Modal forms a script has closed already, so the driver does not ask them twice.
std::vector<TCustomForm*>& ClosedForms() {
  static std::vector<TCustomForm*> forms;
  return forms;
}

bool Matches(const std::u16string& key, const TComponent& c) { return key == c.ClassName() || key == c.Name(); }

// Takes the first script whose key is the component's class name or its own name, so two scripts
// for one class run in the order they were queued. Without a match it returns an empty function,
// which callers test for.
template <class List>
auto TakeScript(List& list, const TComponent& c) {
  for (auto it = list.begin(); it != list.end(); ++it)
    if (Matches(it->key, c)) {
      // Moved out before the erase, which destroys the element. The script also runs only after it
      // has left the queue, so it may queue others or open another modal form itself.
      auto script = std::move(it->script);
      list.erase(it);
      return script;
    }
  return decltype(list.begin()->script){};
}

std::string Describe(const TComponent& c) {
  return lvtest::Utf8(c.ClassName()) + (c.Name().empty() ? std::string() : " \"" + lvtest::Utf8(c.Name()) + "\"");
}

class TestModalDriver : public TModalDriver {
 public:
  // Runs the whole life of a modal form inside the call that shows it: the script acts, then the
  // form is closed with the result the script left. A form without a script is reported and
  // cancelled, so the test goes on instead of hanging.
  TModalResult RunModal(TCustomForm& form) override {
    ModalScript script = TakeScript(TheScripts().forms, form);
    if (!script) {
      ADD_FAILURE() << "unexpected modal form " << Describe(form) << " (no script queued for it)";
      return mrCancel;
    }
    script(form);
    // A script that closed the form itself is recognised by TryCloseModal, and the form is not
    // asked a second time.
    bool closed = TryCloseModal(form);
    auto& done = ClosedForms();
    // The address has to leave the list now, because a later form created at the same address
    // would otherwise count as closed already.
    done.erase(std::remove(done.begin(), done.end(), &form), done.end());
    if (!closed) {
      ADD_FAILURE() << "modal form " << Describe(form) << " is still open after its script";
      return mrCancel;
    }
    // Read after closing, since the form's close handling can still change the result.
    return form.ModalResult();
  }

  int MessageBox(std::u16string_view text, std::u16string_view caption, UINT flags) override {
    Scripts& s = TheScripts();
    // Recorded before the answer is looked up, so an unexpected box also appears in
    // MessageBoxes().
    s.shown.push_back({std::u16string(text), std::u16string(caption), flags});
    if (s.messageBoxes.empty()) {
      ADD_FAILURE() << "unexpected message box \"" << lvtest::Utf8(caption) << "\": " << lvtest::Utf8(text);
      return IDCANCEL;
    }
    int answer = s.messageBoxes.front();
    s.messageBoxes.pop_front();
    return answer;
  }

  // The script's return value stands for the user's choice: true when the dialog was accepted,
  // false when it was cancelled.
  bool Execute(TComponent& dialog, const std::function<bool()>&) override {
    auto script = TakeScript(TheScripts().dialogs, dialog);
    if (!script) {
      ADD_FAILURE() << "unexpected dialog " << Describe(dialog) << " (no script queued for it)";
      return false;
    }
    return script(dialog);
  }
};

// SetModalDriver and SetTimerClock are given the addresses of these two objects, which is why they
// live as long as the program.
TestModalDriver g_driver;
TVirtualClock g_clock(1000);

// Refuses what a user could not do. A disabled ancestor blocks a control just as its own state
// does, so the whole parent chain is checked.
void RequireUsable(const TControl& control, const char* action) {
  if (!control.Showing()) throw FindError(std::string("cannot ") + action + " " + Describe(control) + ": not showing");
  for (const TControl* c = &control; c; c = c->Parent())
    if (!c->Enabled()) throw FindError(std::string("cannot ") + action + " " + Describe(control) + ": disabled");
}

TPoint Centre(const TControl& c) { return {c.Width() / 2, c.Height() / 2}; }

// Positions in the tests are in the controls' own units, while Qt's events need device pixels.
QPoint Pixels(TPoint p) { return QPoint(TControl::ScaleToPixels(p.X), TControl::ScaleToPixels(p.Y)); }

// The character a key types without modifiers other than Shift, or 0.
char16_t CharOfKey(WORD key, TShiftState shift) {
  if (shift & (ssCtrl | ssAlt)) return 0;
  // Virtual key codes of letters are the uppercase ASCII codes, so key 'Q' gives 'Q' with Shift
  // and 'q' without.
  if (platform::IsAsciiUpper(key)) return (shift & ssShift) ? key : static_cast<char16_t>(key - 'A' + 'a');
  if (platform::IsAsciiDigit(key)) return key;
  switch (key) {
    case VK_SPACE: return u' ';
    case VK_RETURN: return u'\r';
    case VK_BACK: return u'\b';
    case VK_ESCAPE: return 0x1B;
    default: return 0;
  }
}

// The key a character is typed with.
WORD KeyOfChar(char16_t c, TShiftState& shift) {
  // Always set, so a caller's earlier value does not leak in. A result of 0 means that no key is
  // known here, as for '.', and TypeText then sends the character alone.
  shift = 0;
  if (platform::IsAsciiLower(c)) return static_cast<WORD>(c - u'a' + 'A');
  if (platform::IsAsciiUpper(c)) {
    shift = ssShift;
    return c;
  }
  if (platform::IsAsciiDigit(c)) return c;
  if (c == u' ') return VK_SPACE;
  if (c == u'\r' || c == u'\n') return VK_RETURN;
  return 0;
}

}  // namespace

// A test that clicked or pressed with Ctrl, Shift or a mouse button leaves Qt believing
// the key or button is still held (the last input event's state is the application's until
// the next one), so a later test would see Ctrl held. As a user lets go of them, every held
// modifier and button is released after each test, to a widget of no window.
void ReleaseHeldInput() {
  // Made at the first call, when the application already exists, and kept for the rest of the run.
  static QWidget* sink = new QWidget;  // never shown
  const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
  for (const auto& [modifier, key] :
       {std::pair{Qt::ControlModifier, Qt::Key_Control}, std::pair{Qt::ShiftModifier, Qt::Key_Shift},
        std::pair{Qt::AltModifier, Qt::Key_Alt}, std::pair{Qt::MetaModifier, Qt::Key_Meta}})
    if (keys & modifier) QTest::keyRelease(sink, key, Qt::NoModifier);
  // If modifiers are still reported after these releases, one more release that carries none
  // brings the state back to empty.
  if (QGuiApplication::queryKeyboardModifiers() != Qt::NoModifier) QTest::keyRelease(sink, Qt::Key_unknown);
  const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
    if (buttons & button) QTest::mouseRelease(sink, button, Qt::NoModifier, QPoint(0, 0));
}

// Hooks the release into the end of every test, so it does not depend on the test's fixture.
class HeldInputRelease : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { ReleaseHeldInput(); }
};

// Meant to be called once: googletest takes ownership of the appended listener, and a second call
// would add another one.
void InstallTestEnvironment() {
  ::testing::UnitTest::GetInstance()->listeners().Append(new HeldInputRelease);
  SetModalDriver(&g_driver);
  SetTimerClock(&g_clock);
  // Timers and the millisecond clock read the same virtual time, so moving Clock() on moves both.
  // The cast to 32 bits makes the value wrap after about 49.7 days of virtual time.
  platform::SetMillisecondClock([] { return static_cast<uint32_t>(g_clock.Now()); });
  Screen->SetPixelsPerInch(96);
}

// One clock serves the whole run, and TearDown does not set it back, so tests should rely on
// differences and not on absolute times.
TVirtualClock& Clock() { return g_clock; }

// Has to be queued before the action that opens the form, because the script runs inside that
// action.
void ExpectModal(std::u16string_view classOrName, ModalScript script) {
  TheScripts().forms.push_back({std::u16string(classOrName), std::move(script)});
}

// Only sets the result; the driver does the closing. With mrNone the form counts as still open and
// the test fails.
void ExpectModalResult(std::u16string_view classOrName, TModalResult result) {
  ExpectModal(classOrName, [result](TCustomForm& form) { form.SetModalResult(result); });
}

void ExpectMessageBox(int answer) { TheScripts().messageBoxes.push_back(answer); }

void ExpectDialog(std::u16string_view classOrName, std::function<bool(TComponent&)> script) {
  TheScripts().dialogs.push_back({std::u16string(classOrName), std::move(script)});
}

int PendingScripts() {
  const Scripts& s = TheScripts();
  return static_cast<int>(s.forms.size() + s.messageBoxes.size() + s.dialogs.size());
}

// Refers to the live list, which grows with each box and is emptied by TearDown, so copy what has
// to last.
const std::vector<ShownMessageBox>& MessageBoxes() { return TheScripts().shown; }

// True once the form is closed, whether by this call or by an earlier one. The list of closed
// forms keeps CloseModal from running twice for the same form.
bool TryCloseModal(TCustomForm& form) {
  auto& closed = ClosedForms();
  if (std::find(closed.begin(), closed.end(), &form) != closed.end()) return true;
  if (form.ModalResult() == mrNone) return false;
  form.CloseModal();
  // The result is back at mrNone when the form refused to close, and the form stays open.
  if (form.ModalResult() == mrNone) return false;
  closed.push_back(&form);
  return true;
}

TComponent& FindAny(TComponent& owner, std::u16string_view name) {
  // The owner's own components win over deeper ones of the same name.
  if (TComponent* c = owner.FindComponent(name)) return *c;
  // Depth first through what the owner's components own (frames, embedded forms).
  std::function<TComponent*(TComponent&)> search = [&](TComponent& o) -> TComponent* {
    for (int i = 0; i < o.ComponentCount(); ++i) {
      TComponent* child = o.Components(i);
      // Each child is asked for its direct components before the search goes further down, and the
      // first match ends it. A name that occurs in two frames is therefore found in the frame that
      // comes first.
      if (TComponent* c = child->FindComponent(name)) return c;
      if (TComponent* c = search(*child)) return c;
    }
    return nullptr;
  };
  if (TComponent* c = search(owner)) return *c;
  throw FindError("no component " + lvtest::Utf8(name) + " on " + Describe(owner));
}

std::string DescribeClass(const TComponent& component) { return lvtest::Utf8(component.ClassName()); }

void Click(TControl& control) {
  RequireUsable(control, "click");
  input::MouseDown(control, TMouseButton::mbLeft, ssLeft, Centre(control));
  input::MouseUp(control, TMouseButton::mbLeft, 0, Centre(control));
}

// Follows the order Windows uses: press, release, double click, release. The control therefore has
// handled a full single click before the double click arrives.
void DoubleClick(TControl& control) {
  RequireUsable(control, "double-click");
  Click(control);
  input::DoubleClick(control, ssLeft, Centre(control));
  input::MouseUp(control, TMouseButton::mbLeft, 0, Centre(control));
}

void MouseDown(TControl& control, TPoint at, TMouseButton button) {
  RequireUsable(control, "press the mouse on");
  input::MouseDown(control, button, button == TMouseButton::mbLeft ? ssLeft : ssRight, at);
}

void MouseUp(TControl& control, TPoint at, TMouseButton button) {
  RequireUsable(control, "release the mouse on");
  input::MouseUp(control, button, 0, at);
}

void MouseMove(TControl& control, TPoint at) {
  RequireUsable(control, "move the mouse over");
  input::MouseMove(control, 0, at);
}

// Looks for the receiver of a key in a fixed order: the active control, then the active MDI child,
// then the active form itself. Without an active form nothing could take the key, and that is an
// error.
TWinControl& KeyTarget() {
  TCustomForm* form = Screen->ActiveForm();
  if (!form) throw FindError("no active form to take keys");
  if (TWinControl* c = Screen->ActiveControl()) return *c;
  if (TCustomForm* child = form->ActiveMDIChild()) return *child;
  return *form;
}

void PressKey(WORD key, TShiftState shift) {
  TWinControl& target = KeyTarget();
  // Taken before the key goes out. The control may be destroyed by it, and a handle can still be
  // looked up afterwards where the reference cannot be used.
  HWND handle = target.Handle();
  // A consumed key produces no character, so the KeyPress below is skipped.
  bool consumed = input::KeyDown(target, key, shift);
  // The key may have closed its control (an in-place editor that Enter ends): no
  // character follows then.
  if (!consumed && FindControl(handle))
    if (char16_t c = CharOfKey(key, shift)) input::KeyPress(target, c, shift);
  // The key comes up where the focus is by then (Tab has moved it).
  input::KeyUp(KeyTarget(), key, shift);
}

// Sends each character as key down, character, key up. In "Ab." the A goes with Shift and the b
// without, while '.' has no key here and arrives as a character only. A line break is typed as
// Return.
void TypeText(TWinControl& control, std::u16string_view text) {
  RequireUsable(control, "type into");
  if (!control.Focused()) control.SetFocus();
  for (char16_t c : text) {
    TShiftState shift = 0;
    WORD key = KeyOfChar(c, shift);
    bool consumed = key && input::KeyDown(control, key, shift);
    if (!consumed) input::KeyPress(control, c, shift);
    if (key) input::KeyUp(control, key, shift);
  }
}

namespace {
void FocusForUser(TControl& control) {
  // A control that is no tab stop does not take the focus, and one that has it already is left
  // alone so that no focus events are repeated.
  if (auto* win = dynamic_cast<TWinControl*>(&control); win && win->TabStop() && win->CanFocus() && !win->Focused())
    win->SetFocus();
}
}  // namespace

void Choose(TCustomComboBox& combo, std::u16string_view text) {
  RequireUsable(combo, "choose in");
  // Looked up before anything happens, so a missing item fails without moving the focus or opening
  // the list.
  int index = combo.Items().IndexOf(text);
  if (index < 0) throw FindError("combo box " + Describe(combo) + " has no item \"" + lvtest::Utf8(text) + "\"");
  FocusForUser(combo);
  // The choice is made while the list is down, as it is for a user, and the list is closed
  // afterwards.
  combo.SetDroppedDown(true);
  combo.UserChoose(index);
  combo.SetDroppedDown(false);
}

void Check(TControl& box, bool checked) {
  RequireUsable(box, "check");
  if (auto* radio = dynamic_cast<TRadioButton*>(&box)) {
    if (!checked) throw FindError("a user cannot uncheck the radio button " + Describe(box));
    if (!radio->Checked()) Click(box);
    return;
  }
  auto* check = dynamic_cast<TCustomCheckBox*>(&box);
  if (!check) throw FindError(Describe(box) + " is no check box or radio button");
  // A box with a third, grayed state may need more than one click to reach the wanted one. The
  // bound of three also ends the loop when a handler keeps undoing the change; the test has to
  // check the result itself.
  for (int i = 0; i < 3 && check->Checked() != checked; ++i) Click(box);
}

void CheckItem(TCheckListBox& list, int index) {
  RequireUsable(list, "check an item of");
  FocusForUser(list);
  list.ToggleByUser(index);
}

void SetDate(TDateTimePicker& picker, double date) {
  RequireUsable(picker, "set the date of");
  FocusForUser(picker);
  picker.UserDropDown();
  picker.UserChooseDate(date);
}

void Spin(TSpinEdit& spin, int steps) {
  RequireUsable(spin, "spin");
  FocusForUser(spin);
  // The sign gives the direction and the size gives the count: -3 is three steps down, and 0 does
  // nothing.
  for (int i = 0; i < (steps < 0 ? -steps : steps); ++i) spin.UserSpin(steps > 0);
}

void Scroll(TScrollBar& bar, TScrollCode code, int trackPosition) {
  RequireUsable(bar, "scroll");
  bar.UserScroll(code, trackPosition);
  // A user's scrolling ends when the button is let go, so the end code follows each other code,
  // and is not sent twice when it was the one asked for.
  if (code != TScrollCode::scEndScroll) bar.UserScroll(TScrollCode::scEndScroll);
}

void ChooseTab(TPageControl& pages, std::u16string_view caption) {
  RequireUsable(pages, "choose a tab of");
  for (int i = 0; i < pages.PageCount(); ++i) {
    TTabSheet* sheet = pages.Pages(i);
    // Hotkey marks are stripped on both sides, so "General" finds a tab captioned "&General". A
    // hidden sheet with the same caption is passed over.
    if (StripHotkey(sheet->Caption()) == StripHotkey(caption) && sheet->TabVisible()) {
      // The tab's own index is used and not `i`, because hidden pages count in the page list but
      // show no tab.
      pages.UserSelectTab(sheet->TabIndex());
      return;
    }
  }
  throw FindError("page control " + Describe(pages) + " shows no tab \"" + lvtest::Utf8(caption) + "\"");
}

void PressMnemonic(char16_t letter) {
  // Letter keys are named by their uppercase code, so 'f' (102) becomes 'F' (70). With Alt held,
  // PressKey sends no character after the key.
  char16_t upper = platform::IsAsciiLower(letter) ? static_cast<char16_t>(letter - 32) : letter;
  PressKey(upper, ssAlt);
}

void ClickNode(TCustomTreeView& tree, TTreeNode& node, TShiftState shift) {
  RequireUsable(tree, "click a node of");
  // The rectangle covers the label only, so the click falls on the text and not on the expand
  // button or the image beside it.
  TRect r = node.DisplayRect(true);
  if (r.Width() <= 0) throw FindError("node " + lvtest::Utf8(node.Text()) + " is not shown");
  TPoint at{r.Left + r.Width() / 2, r.Top + r.Height() / 2};
  input::MouseDown(tree, TMouseButton::mbLeft, shift | ssLeft, at);
  input::MouseUp(tree, TMouseButton::mbLeft, shift, at);
}

namespace {
// The control that gets the mouse while the button is held: the capture's holder, else
// the control the point lies on.
TControl& MouseHolder(TControl& over) {
  if (TWinControl* holder = FindControl(GetCapture())) return *holder;
  return over;
}
// Goes through screen coordinates, because the holder of the capture and the control under the
// mouse have different origins.
TPoint PointOf(TControl& holder, TControl& over, TPoint at) { return holder.ScreenToClient(over.ClientToScreen(at)); }
}  // namespace

// Continues a drag that is already under way, such as one begun by Drag with `release` false.
// DragRelease ends it.
void DragMove(TControl& to, TPoint at) {
  TControl& holder = MouseHolder(to);
  input::MouseMove(holder, ssLeft, PointOf(holder, to, at));
}

void DragRelease(TControl& to, TPoint at) {
  TControl& holder = MouseHolder(to);
  input::MouseUp(holder, TMouseButton::mbLeft, 0, PointOf(holder, to, at));
}

void Drag(TControl& from, TPoint fromAt, TControl& to, TPoint toAt, int steps, bool release) {
  RequireUsable(from, "drag from");
  input::MouseDown(from, TMouseButton::mbLeft, ssLeft, fromAt);
  // Both ends are fixed in screen coordinates before the first move, so the path stays straight
  // even if a control moves during the drag.
  TPoint a = from.ClientToScreen(fromAt), b = to.ClientToScreen(toAt);
  steps = std::max(steps, 1);
  for (int i = 1; i <= steps; ++i) {
    // Multiplying before dividing keeps the integer steps even and makes the last one land exactly
    // on the target. From 100 to 200 in 4 steps, x is 125, 150, 175 and 200.
    TPoint p{a.X + (b.X - a.X) * i / steps, a.Y + (b.Y - a.Y) * i / steps};
    // Asked again at each step, because the capture can pass to another control once the drag has
    // begun.
    TControl& holder = MouseHolder(from);
    input::MouseMove(holder, ssLeft, holder.ScreenToClient(p));
  }
  if (release) DragRelease(to, toAt);
}

TCursor DragCursor() { return CurrentDragCursor(); }

namespace {
// F2 on a focused control, then the text typed over the label and Enter or Escape.
bool EditWithF2(TWinControl& control, const std::function<TEdit*()>& editor, std::u16string_view text, bool accept) {
  input::KeyDown(control, VK_F2, 0);
  input::KeyUp(control, VK_F2, 0);
  // The editor is asked for only now, because it comes into being through F2. Null means that
  // editing was refused, and the caller gets false.
  TEdit* edit = editor();
  if (!edit) return false;
  // The text is replaced in one go, without key events for its characters.
  edit->SetText(text);
  input::KeyDown(*edit, accept ? VK_RETURN : VK_ESCAPE, 0);
  return true;
}
}  // namespace

bool EditLabel(TCustomTreeView& tree, TTreeNode& node, std::u16string_view text, bool accept) {
  RequireUsable(tree, "edit a label of");
  if (!tree.Focused()) tree.SetFocus();
  // F2 works on the selected node, so the node has to be selected before the key goes out. It is
  // selected only when it is not already, which avoids needless selection events.
  if (tree.Selected() != &node) tree.Select(&node);
  return EditWithF2(
      tree, [&] { return tree.EditControl(); }, text, accept);
}

bool EditLabel(TCustomListView& list, TListItem& item, std::u16string_view text, bool accept) {
  RequireUsable(list, "edit a caption of");
  if (!list.Focused()) list.SetFocus();
  // The item gets both the selection and the item focus, so that F2 is meant for this item even
  // when another one had the focus.
  list.SetSelected(&item);
  item.SetFocused(true);
  return EditWithF2(
      list, [&] { return list.EditControl(); }, text, accept);
}

namespace {

void SendKeyEvent(QWidget* w, QEvent::Type type, WORD key, TShiftState shift) {
  int qtKey = peer::QtKeyFromVirtualKey(key);
  // Qt events need a key code, so a virtual key without a counterpart is an error here and is not
  // sent as key 0.
  if (!qtKey) throw FindError("no Qt key for virtual key " + std::to_string(key));
  char16_t c = CharOfKey(key, shift);
  QString text = c ? QString(QChar(c)) : QString();
  // sendEvent delivers before it returns and takes no ownership, so the event can live on the
  // stack.
  QKeyEvent event(type, qtKey, peer::QtFromShift(shift), text);
  QApplication::sendEvent(w, &event);
}

}  // namespace

// The widget is taken before the press: a key that closes its control (Enter in a label
// editor) must not leave the release to a control that went.
void PhysicalKey(TWinControl& control, WORD key, TShiftState shift) {
  QWidget* w = peer::WidgetOf(control);
  SendKeyEvent(w, QEvent::KeyPress, key, shift);
  SendKeyEvent(w, QEvent::KeyRelease, key, shift);
}

void PhysicalKeyDown(TWinControl& control, WORD key, TShiftState shift) {
  SendKeyEvent(peer::WidgetOf(control), QEvent::KeyPress, key, shift);
}

void PhysicalKeyUp(TWinControl& control, WORD key, TShiftState shift) {
  SendKeyEvent(peer::WidgetOf(control), QEvent::KeyRelease, key, shift);
}

void PhysicalClick(TControl& control, TPoint at, TShiftState shift) {
  QTest::mouseClick(peer::WidgetOf(control), Qt::LeftButton, peer::QtFromShift(shift), Pixels(at));
}

void PhysicalDrag(TControl& control, TPoint from, TPoint to, int steps, TMouseButton button) {
  QWidget* w = peer::WidgetOf(control);
  // Every button other than right and middle is treated as the left one.
  const Qt::MouseButton qtButton = button == TMouseButton::mbRight    ? Qt::RightButton
                                   : button == TMouseButton::mbMiddle ? Qt::MiddleButton
                                                                      : Qt::LeftButton;
  QTest::mousePress(w, qtButton, Qt::NoModifier, Pixels(from));
  steps = std::max(steps, 1);
  for (int i = 1; i <= steps; ++i) {
    TPoint p{from.X + (to.X - from.X) * i / steps, from.Y + (to.Y - from.Y) * i / steps};
    // No button changes during a move, so the event's own button is NoButton while the held one is
    // among its buttons. Widgets look at the latter to know that a drag is on.
    QMouseEvent move(QEvent::MouseMove, QPointF(Pixels(p)), w->mapToGlobal(QPointF(Pixels(p))), Qt::NoButton, qtButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
  }
  QTest::mouseRelease(w, qtButton, Qt::NoModifier, Pixels(to));
}

void PhysicalMove(TControl& control, TPoint at) {
  QWidget* w = peer::WidgetOf(control);
  const QPointF p(Pixels(at));
  QMouseEvent move(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &move);
}

void PhysicalLeave(TControl& control) {
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(peer::WidgetOf(control), &leave);
}

// A complete click goes first, so the control has handled it when the double click arrives.
void PhysicalDoubleClick(TControl& control, TPoint at, TShiftState shift) {
  QWidget* w = peer::WidgetOf(control);
  Qt::KeyboardModifiers m = peer::QtFromShift(shift);
  QTest::mouseClick(w, Qt::LeftButton, m, Pixels(at));
  QTest::mouseDClick(w, Qt::LeftButton, m, Pixels(at));
}

void PhysicalWheel(TControl& control, TPoint at, int delta, TShiftState shift) {
  QWidget* w = peer::WidgetOf(control);
  QPointF p(Pixels(at));
  // Only the angle is given, in Qt's eighths of a degree: 120 is one notch of a usual wheel, and a
  // positive value turns away from the user. The pixel distance stays empty.
  QWheelEvent wheel(p, w->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, peer::QtFromShift(shift),
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(w, &wheel);
}

namespace {

// The window the control shows in, where the window system's input enters, and where the
// control's top left lies in it (pixels).
QWindow& EntryWindow(const TControl& control, QPoint& offset) {
  QWidget* w = peer::WidgetOf(control);
  QWidget* top = w ? w->window() : nullptr;
  // A widget can have a window handle while hidden, so visibility is checked as well; input at a
  // window nobody sees would prove nothing.
  QWindow* window = top && top->isVisible() ? top->windowHandle() : nullptr;
  if (!window) throw FindError("no window shows " + Describe(control));
  // Added to a point in the control, this gives the point in the window. A control at (40, 30)
  // turns its (5, 5) into (45, 35).
  offset = w->mapTo(top, QPoint(0, 0));
  return *window;
}

// Counts the key events that reach a window past the application's event filters. With a
// screen reader's bus, Qt's accessibility bridge is such a filter: it holds each key the
// window system gives until the registry has asked the readers' key listeners about it, and
// then hands it on, in its order, a moment later (longer on a loaded machine).
class KeyArrivals final : public QObject {
 public:
  explicit KeyArrivals(QWindow& window) : m_window(&window) { window.installEventFilter(this); }
  ~KeyArrivals() override {
    // The key may have closed the window, and the pointer is null by then.
    if (m_window) m_window->removeEventFilter(this);
  }
  KeyArrivals(const KeyArrivals&) = delete;
  KeyArrivals& operator=(const KeyArrivals&) = delete;
  int Count() const { return m_count; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) ++m_count;
    // The filter only counts. Returning true would keep the key from the window.
    return false;
  }

 private:
  QPointer<QWindow> m_window;
  int m_count = 0;
};

// The key's press (and its release, unless `pressOnly`) at the window as the window system
// gives them; the step after waits until the window has them, as a typist's next key comes
// after this one has arrived.
enum class EKeyEvents { kPressAndRelease, kPressOnly };
void DeliverKey(QWindow& window, int qtKey, Qt::KeyboardModifiers modifiers, const QString& text, EKeyEvents events) {
  constexpr int kLongestHoldMs = 5000;
  // The press can destroy the window, as Enter does in a dialog, so the pointer is tested before
  // each later use.
  QPointer<QWindow> to(&window);
  KeyArrivals arrivals(window);
  qt_handleKeyEvent(to, QEvent::KeyPress, qtKey, modifiers, text);
  if (to && events == EKeyEvents::kPressAndRelease) qt_handleKeyEvent(to, QEvent::KeyRelease, qtKey, modifiers, text);
  const int sent = events == EKeyEvents::kPressAndRelease ? 2 : 1;
  // Usually both events have arrived already and nothing waits. The wait also ends when the window
  // goes, and running out of time is not reported here, so a lost key shows in the test's own
  // checks.
  if (to && arrivals.Count() < sent)
    (void)QTest::qWaitFor([&] { return !to || arrivals.Count() >= sent; }, kLongestHoldMs);
}

void WindowKeyEvents(QWindow& window, int qtKey, Qt::KeyboardModifiers modifiers, const QString& text) {
  DeliverKey(window, qtKey, modifiers, text, EKeyEvents::kPressAndRelease);
}

}  // namespace

// The control only picks the window. Qt gives the key to the widget that has the focus there, so
// the control should be focused beforehand; FocusKey checks that.
void WindowKey(TWinControl& control, WORD key, TShiftState shift) {
  const int qtKey = peer::QtKeyFromVirtualKey(key);
  if (!qtKey) throw FindError("no Qt key for virtual key " + std::to_string(key));
  const char16_t c = CharOfKey(key, shift);
  QPoint offset;
  WindowKeyEvents(EntryWindow(control, offset), qtKey, peer::QtFromShift(shift), c ? QString(QChar(c)) : QString());
}

void WindowKeyPress(TWinControl& control, WORD key, TShiftState shift) {
  const int qtKey = peer::QtKeyFromVirtualKey(key);
  if (!qtKey) throw FindError("no Qt key for virtual key " + std::to_string(key));
  const char16_t c = CharOfKey(key, shift);
  QPoint offset;
  DeliverKey(EntryWindow(control, offset), qtKey, peer::QtFromShift(shift), c ? QString(QChar(c)) : QString(),
             EKeyEvents::kPressOnly);
}

// The event's text is the character itself, whatever the key is. So 'é' goes out with an unknown
// key and still types, while '.' has the key code 0x2E.
void WindowChar(TWinControl& control, char16_t c) {
  TShiftState shift = 0;
  const WORD key = KeyOfChar(c, shift);
  // Qt's keys of the other printable ASCII characters are their codes.
  const int qtKey = key ? peer::QtKeyFromVirtualKey(key) : c < 0x80 ? int(c) : int(Qt::Key_unknown);
  QPoint offset;
  WindowKeyEvents(EntryWindow(control, offset), qtKey, peer::QtFromShift(shift), QString(QChar(c)));
}

void WindowClick(TControl& control, TPoint at, TShiftState shift) {
  QPoint offset;
  // Each of the three events can close the window, so the pointer is tested again before the press
  // and the release.
  QPointer<QWindow> window(&EntryWindow(control, offset));
  const QPointF local(offset + Pixels(at));
  const QPointF global = window->mapToGlobal(local);
  const Qt::KeyboardModifiers modifiers = peer::QtFromShift(shift);
  // Timestamps as Qt's test events keep them: on from the last, and far enough apart that
  // two clicks make no double click.
  qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::NoButton, QEvent::MouseMove, modifiers,
                      ++QTest::lastMouseTimestamp);
  if (window)
    qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, modifiers,
                        ++QTest::lastMouseTimestamp);
  if (window)
    qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, modifiers,
                        ++QTest::lastMouseTimestamp);
  QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
}

void WindowDrag(TControl& control, TPoint from, TPoint to, int steps) {
  QPoint offset;
  QPointer<QWindow> window(&EntryWindow(control, offset));
  auto send = [&](TPoint at, Qt::MouseButtons buttons, Qt::MouseButton button, QEvent::Type type) {
    // Once the window is gone, the remaining events of the drag are dropped.
    if (!window) return;
    const QPointF local(offset + Pixels(at));
    qt_handleMouseEvent(window, local, window->mapToGlobal(local), buttons, button, type, Qt::NoModifier,
                        ++QTest::lastMouseTimestamp);
  };
  // Brings the mouse to the starting point with no button held, so the press does not come out of
  // nowhere.
  send(from, Qt::NoButton, Qt::NoButton, QEvent::MouseMove);
  send(from, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
  steps = std::max(steps, 1);
  for (int i = 1; i <= steps; ++i)
    send({from.X + (to.X - from.X) * i / steps, from.Y + (to.Y - from.Y) * i / steps}, Qt::LeftButton, Qt::NoButton,
         QEvent::MouseMove);
  // The buttons are those held after the event, so the set is empty on release, and the left
  // button is named as the one that changed.
  send(to, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
  // Moves the time on so that a following click is not taken for the second half of a double
  // click.
  QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
}

namespace {

// What the window system's focus is, for a key that went astray.
std::string DescribeQtFocus(QWidget* focus) {
  if (!focus) {
    QWidget* active = QApplication::activeWindow();
    if (!active) return "no widget: no window of the program is active";
    return std::string("no widget: the active window ") + active->metaObject()->className() + " \"" +
           active->objectName().toStdString() + "\" has no focus widget";
  }
  std::string what = focus->metaObject()->className();
  if (!focus->objectName().isEmpty()) what += " \"" + focus->objectName().toStdString() + "\"";
  // Names the control the focus widget belongs to, which says more in a failure message than the
  // Qt class.
  if (TWinControl* holder = QtFocusedControl()) what += " of " + Describe(*holder);
  return what;
}

// The window the keys enter at: the one of the focus widget, when it lies in `meant`. A
// window just shown (a dialog) gets the keys once the window manager activates it, in its
// own time under load: the keys wait for that, as a user waits to see the dialog focused.
QWindow& FocusWindowFor(const TWinControl& meant, std::string_view key) {
  constexpr int kLongestActivationMs = 10000;
  QWidget* widget = peer::WidgetOf(meant);
  QWidget* focus = nullptr;
  // Writes what it saw to `focus` on each call, so the message below can tell where the focus was
  // at the last look. A widget inside `meant` counts too, because a composite control gives the
  // focus to an inner one.
  const auto inFocus = [&] {
    focus = QApplication::focusWidget();
    return focus && widget && (focus == widget || widget->isAncestorOf(focus));
  };
  // Looks once without waiting, so keys to a control that already has the focus cost no time.
  const bool inside = inFocus() || QTest::qWaitFor(inFocus, kLongestActivationMs);
  QWindow* window = inside ? focus->window()->windowHandle() : nullptr;
  if (!window)
    throw FindError("the key " + std::string(key) + " meant for " + Describe(meant) + " would go to " +
                    DescribeQtFocus(focus));
  return *window;
}

// Letters and digits are shown as themselves and other keys by number: 65 gives "A", and VK_F2
// gives "virtual key 113".
std::string KeyName(WORD key) {
  return platform::IsAsciiUpper(key) || platform::IsAsciiDigit(key) ? std::string(1, char(key))
                                                                    : "virtual key " + std::to_string(key);
}

}  // namespace

TWinControl* QtFocusedControl() {
  // Climbs from the focus widget, since that may be an inner widget with no control of its own.
  // The first ancestor that stands for a windowed control is the answer.
  for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
    if (auto* peer = dynamic_cast<peer::ControlPeer*>(w))
      if (auto* control = dynamic_cast<TWinControl*>(peer->Control())) return control;
  return nullptr;
}

void FocusKey(const TWinControl& meant, WORD key, TShiftState shift) {
  const int qtKey = peer::QtKeyFromVirtualKey(key);
  if (!qtKey) throw FindError("no Qt key for virtual key " + std::to_string(key));
  char16_t c = CharOfKey(key, shift);
  // Ctrl with a letter carries the control character as its text: Ctrl+C gives 67 - 65 + 1 = 3.
  // With Alt held as well, no text is sent.
  if ((shift & ssCtrl) && !(shift & ssAlt) && platform::IsAsciiUpper(key)) c = char16_t(key - 'A' + 1);
  // CharOfKey knows no character for Tab, so it is supplied here.
  if (key == VK_TAB) c = u'\t';
  WindowKeyEvents(FocusWindowFor(meant, KeyName(key)), qtKey, peer::QtFromShift(shift),
                  c ? QString(QChar(c)) : QString());
}

// Does what WindowChar does, but throws when the focus is not inside `meant` within the waiting
// time, so a character cannot end up in another control unnoticed.
void FocusChar(const TWinControl& meant, char16_t c) {
  TShiftState shift = 0;
  const WORD key = KeyOfChar(c, shift);
  const int qtKey = key ? peer::QtKeyFromVirtualKey(key) : c < 0x80 ? int(c) : int(Qt::Key_unknown);
  WindowKeyEvents(FocusWindowFor(meant, "\"" + lvtest::Utf8(std::u16string(1, c)) + "\""), qtKey,
                  peer::QtFromShift(shift), QString(QChar(c)));
}

namespace {
bool SendOutsideDrop(TControl& control, TPoint at, QMimeData& data, bool drop) {
  QWidget* w = peer::WidgetOf(control);
  QPointF p = Pixels(at);
  QDragEnterEvent enter(p.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &enter);
  // A target that refuses the enter event gets nothing further, neither a move nor a drop.
  if (!enter.isAccepted()) return false;
  QDragMoveEvent move(p.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &move);
  if (!drop) {
    // Without a drop, the leave event ends the drag, so the control can take back any mark it
    // shows. The result is whether it would have taken the data at that point.
    QDragLeaveEvent leave;
    QApplication::sendEvent(w, &leave);
    return move.isAccepted();
  }
  QDropEvent dropped(p, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &dropped);
  return dropped.isAccepted();
}
}  // namespace

bool OutsideDrop(TControl& control, TPoint at, const std::vector<std::string>& urls, bool drop) {
  QMimeData data;
  QList<QUrl> list;
  for (const std::string& u : urls) list << QUrl(QString::fromStdString(u));
  data.setUrls(list);
  return SendOutsideDrop(control, at, data, drop);
}

bool OutsideDropData(TControl& control, TPoint at, const std::vector<std::pair<std::string, std::string>>& types,
                     bool drop) {
  QMimeData data;
  // The length is passed along, so bytes after an embedded zero are kept.
  for (const auto& [type, bytes] : types)
    data.setData(QString::fromStdString(type), QByteArray(bytes.data(), qsizetype(bytes.size())));
  return SendOutsideDrop(control, at, data, drop);
}

std::string SaveScreenshot(TControl& window, std::string_view fileName) {
  QDir().mkpath(QStringLiteral(LV_SCREENSHOT_DIR));
  // The name is joined on directly, so the configured directory has to end with a slash.
  std::string path = std::string(LV_SCREENSHOT_DIR) + std::string(fileName);
  QWidget* w = peer::WidgetOf(window);
  // Applies the style first, so a window that was never shown is drawn with its final look.
  w->ensurePolished();
  QImage image = w->grab().toImage();
  // Written beside the picture and renamed over it, so a run in another locale that saves
  // the same picture at the same time never lets a reader see a half-written file.
  const std::string partial = path + "." + std::to_string(QCoreApplication::applicationPid()) + ".part";
  // The format is named because the ".part" ending tells Qt nothing about it. An empty result
  // stands for any failure.
  if (image.isNull() || !image.save(QString::fromStdString(partial), "PNG")) return {};
  if (std::rename(partial.c_str(), path.c_str()) != 0) {
    std::remove(partial.c_str());
    return {};
  }
  return path;
}

void ClickItem(TComponent& owner, std::u16string_view name) {
  auto& item = Find<TMenuItem>(owner, name);
  std::vector<TMenuItem*> chain;
  // Inserting at the front leaves the outermost menu first, which is the order in which a user
  // opens them.
  for (TMenuItem* p = item.Parent(); p; p = p->Parent()) chain.insert(chain.begin(), p);
  if (!item.Visible()) throw FindError("cannot click item " + lvtest::Utf8(name) + ": hidden");
  // Opening a menu can run handlers that enable or disable its items, which is why Enabled is
  // checked only after this.
  for (TMenuItem* p : chain) p->DoPopup();
  if (!item.Enabled()) throw FindError("cannot click item " + lvtest::Utf8(name) + ": disabled");
  item.Click();
}

bool ToggleToolbar(TComponent& owner, std::u16string_view name) {
  auto& window = Find<TTBCustomDockableWindow>(owner, name);
  // The owning form is preferred, and the parent form is asked only when the owner is no form.
  TCustomForm* form = dynamic_cast<TCustomForm*>(window.Owner());
  if (!form) form = GetParentForm(&window);
  if (!form || !form->Showing()) throw FindError("cannot toggle " + lvtest::Utf8(name) + ": its form is not showing");
  window.SetVisible(!window.Visible());
  return window.Visible();
}

std::vector<TMenuItem*> OpenSubmenu(TMenuItem& submenu) {
  if (!submenu.Visible() || !submenu.Enabled())
    throw FindError("cannot open submenu " + lvtest::Utf8(submenu.Name()) + ": hidden or disabled");
  submenu.DoPopup();
  // Read after DoPopup, because its handlers may add or hide items.
  return submenu.ShownItems();
}

void ExpectPopup(std::u16string_view classOrName, std::u16string_view itemName) {
  // The script runs later, when the caller's view may no longer be valid, so it keeps its own
  // copy.
  std::u16string wanted(itemName);
  ExpectDialog(classOrName, [wanted](TComponent& dialog) {
    auto* menu = dynamic_cast<TPopupMenu*>(&dialog);
    if (!menu) {
      ADD_FAILURE() << "popup script given a " << DescribeClass(dialog);
      return false;
    }
    // An empty name stands for a user who closes the popup without choosing.
    if (wanted.empty()) return false;
    std::function<TMenuItem*(TMenuItem&, int)> search = [&](TMenuItem& m, int depth) -> TMenuItem* {
      // Linked submenus can lead back to a menu above them, and the limit ends such a circle.
      if (depth > vcl::kMaxItemNesting) return nullptr;
      for (TMenuItem* item : m.ShownItems()) {
        if (platform::EqualsNoCaseAscii(item->Name(), wanted)) return item;
        if (item->Count() > 0 || item->LinkSubitems()) {
          // A submenu is opened before it is searched, since it may be filled only then. The
          // search is depth first and covers shown items only, so a hidden item counts as missing.
          item->DoPopup();
          if (TMenuItem* found = search(*item, depth + 1)) return found;
        }
      }
      return nullptr;
    };
    TMenuItem* item = search(*menu->Items(), 0);
    if (!item || !item->Enabled()) {
      ADD_FAILURE() << "popup " << lvtest::Utf8(menu->Name()) << " shows no enabled item " << lvtest::Utf8(wanted);
      return false;
    }
    menu->Choose(item);
    return true;
  });
}

void VclTest::TearDown() {
  Scripts& s = TheScripts();
  // An EXPECT and not an ASSERT: the clean-up below has to run even when scripts are left over, or
  // they would answer the next test.
  EXPECT_EQ(PendingScripts(), 0) << "scripted modals, message boxes or dialogs were never shown";
  s.forms.clear();
  s.messageBoxes.clear();
  s.dialogs.clear();
  s.shown.clear();
  // Handlers go before any message is processed, because they may refer to locals of the test
  // body, which has ended.
  Application->OnIdle = {};
  Application->OnMessage = {};
  Application->OnHint = {};
  Application->OnHelp = {};
  Application->OnActivate = {};
  Application->OnDeactivate = {};
  // Messages still waiting are handled while their components exist. The second call, after the
  // destruction, handles what the destruction itself has posted.
  Application->ProcessMessages();
  Application->DestroyComponents();
  Application->SetMainForm(nullptr);
  Application->ProcessMessages();
  Screen->OnActiveFormChange = {};
  // The same value that InstallTestEnvironment sets, so a test that changed the scaling leaves the
  // next one the usual coordinates.
  Screen->SetPixelsPerInch(96);
  SetDesktopFontScale(1);
  Screen->SetMonitors({});
  Screen->SetCursor(crDefault);
  Application->SetHint(u"");
  Application->Restart();
}

}  // namespace vcltest
