#pragma once
// The test kit of the user-interface layer, for test binaries that create widgets (they
// are built with lv_widget_test and run on Qt's offscreen platform):
// - the virtual clock that timers run on in tests;
// - the modal driver: scripts queued for a form class or name (and for message boxes and
//   dialogs) answer modals synchronously; a modal that nothing expects fails the test at
//   once and is cancelled;
// - Find<T>(owner, name) with a type check;
// - user actions that run the event sequence a user's action runs, and physical input
//   through Qt's test events;
// - a screenshot of a window to PNG.
// Tests derive their fixtures from vcltest::VclTest, which checks and resets all of this.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Timers.h"
#include "testkit/TestKit.h"

namespace vcl {
class TCustomComboBox;
class TCheckListBox;
class TDateTimePicker;
class TSpinEdit;
class TScrollBar;
class TPageControl;
class TMenuItem;
class TCustomTreeView;
class TTreeNode;
class TCustomListView;
class TListItem;
enum class TScrollCode;
}  // namespace vcl

namespace vcltest {

// The clock the timers of the test binary run on.
vcl::TVirtualClock& Clock();
inline void Advance(std::uint32_t ms) { Clock().Advance(ms); }

// Modal scripts, each used once, in the order queued for its key (a class name such as
// "TAboutBox" or a component name).
using ModalScript = std::function<void(vcl::TCustomForm& form)>;
void ExpectModal(std::u16string_view classOrName, ModalScript script);
// A form script that only sets the modal result.
void ExpectModalResult(std::u16string_view classOrName, vcl::TModalResult result);
// The next message box answers `answer`.
void ExpectMessageBox(int answer);
// The next Execute of a dialog or popup menu of that class or name runs `script`, whose
// result is the dialog's.
void ExpectDialog(std::u16string_view classOrName, std::function<bool(vcl::TComponent& dialog)> script);
// Scripts queued and not used yet.
int PendingScripts();

struct ShownMessageBox {
  std::u16string text;
  std::u16string caption;
  UINT flags;
};
// The message boxes the driver answered during this test.
const std::vector<ShownMessageBox>& MessageBoxes();

// Within a modal script: closes the form when it has a modal result and OnCloseQuery
// agrees, as the modal loop does. True when it closed; a refusal sets the result back to
// mrNone and the script goes on.
bool TryCloseModal(vcl::TCustomForm& form);

// The component `name` of `owner`, or of the components it owns (depth first), as a T.
// Throws (failing the test) when there is none or it is of another class.
class FindError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};
vcl::TComponent& FindAny(vcl::TComponent& owner, std::u16string_view name);
std::string DescribeClass(const vcl::TComponent& component);
template <class T>
T& Find(vcl::TComponent& owner, std::u16string_view name) {
  vcl::TComponent& found = FindAny(owner, name);
  if (auto* typed = dynamic_cast<T*>(&found)) return *typed;
  throw FindError("component " + lvtest::Utf8(name) + " is a " + DescribeClass(found) + ", not the class asked for");
}

// User actions. Each fails (throws) when a user could not do it: the control is hidden or
// disabled, or there is no focused control for keys.
// A left click in the middle of the control: the focus moves to it when it takes the
// focus, then MouseDown, Click and MouseUp.
void Click(vcl::TControl& control);
// A click, then the second press (DblClick) and its release, which does not click again.
void DoubleClick(vcl::TControl& control);
void MouseDown(vcl::TControl& control, vcl::TPoint at, vcl::TMouseButton button = vcl::TMouseButton::mbLeft);
void MouseUp(vcl::TControl& control, vcl::TPoint at, vcl::TMouseButton button = vcl::TMouseButton::mbLeft);
void MouseMove(vcl::TControl& control, vcl::TPoint at);
// A key pressed and released on the focused control of the active form: KeyDown, the
// character for keys that type one, KeyUp.
void PressKey(WORD key, vcl::TShiftState shift = 0);
// Focuses `control`, then types each character of `text` (KeyDown, KeyPress, KeyUp).
void TypeText(vcl::TWinControl& control, std::u16string_view text);
// The control that keys go to: the active form's focused control, else the form.
vcl::TWinControl& KeyTarget();

// User actions on the standard controls, each with the events a user's action has.
// Opens the list (OnDropDown), chooses the item of that text (OnClick, then OnSelect, or
// OnChange when there is no OnSelect) and closes it (OnCloseUp); fails when no item has
// the text.
void Choose(vcl::TCustomComboBox& combo, std::u16string_view text);
// Clicks a check box or radio button (as Click) until it is checked as asked; a radio
// button cannot be unchecked by the user.
void Check(vcl::TControl& box, bool checked = true);
// Toggles the check of a check list box's item (OnClickCheck).
void CheckItem(vcl::TCheckListBox& list, int index);
// Opens the calendar and chooses the day (OnDropDown, OnChange, OnCloseUp).
void SetDate(vcl::TDateTimePicker& picker, double date);
// Presses the up (positive) or down button that many times (OnChange each step).
void Spin(vcl::TSpinEdit& spin, int steps);
// Scrolls as the user does: OnScroll with the code, OnChange when the position moved,
// then OnScroll with scEndScroll.
void Scroll(vcl::TScrollBar& bar, vcl::TScrollCode code, int trackPosition = 0);
// Clicks the tab of that caption (OnChanging, OnChange); fails for a tab that is hidden.
void ChooseTab(vcl::TPageControl& pages, std::u16string_view caption);
// Alt and the letter, on the focused control.
void PressMnemonic(char16_t letter);
// A left click on the node's label with the keys held (the tree takes the focus); fails
// for a node that is not shown.
void ClickNode(vcl::TCustomTreeView& tree, vcl::TTreeNode& node, vcl::TShiftState shift = 0);
// F2 on the node's label (the node is selected first), the text typed over the label's,
// then Enter (accept) or Escape. Returns false when the tree did not start the edit.
bool EditLabel(vcl::TCustomTreeView& tree, vcl::TTreeNode& node, std::u16string_view text, bool accept = true);
// The same for the caption of a list view's item: F2 on the item, made the focused one.
bool EditLabel(vcl::TCustomListView& list, vcl::TListItem& item, std::u16string_view text, bool accept = true);

// Drags as a user makes them: the left button pressed on `from` at `fromAt`, `steps`
// even moves to `toAt` of `to` (the moves and the release go to the control that holds
// the mouse, as they do on the screen), then the release there; with `release` false the
// button stays held and the drag goes on for DragMove and DragRelease.
void Drag(vcl::TControl& from, vcl::TPoint fromAt, vcl::TControl& to, vcl::TPoint toAt, int steps = 4,
          bool release = true);
void DragMove(vcl::TControl& to, vcl::TPoint at);
void DragRelease(vcl::TControl& to, vcl::TPoint at);
// The cursor the drag shows now (crDefault without a drag).
vcl::TCursor DragCursor();

// Menus and toolbars. The item `name` among the components `owner` owns (depth first):
// fails when it is not shown (hidden, or outside every shown menu of its tree) or is
// disabled; then its parents' menus open (OnPopup of each) and it is clicked.
void ClickItem(vcl::TComponent& owner, std::u16string_view name);
// Opens a submenu as a user does (its OnPopup) and returns the items it shows.
std::vector<vcl::TMenuItem*> OpenSubmenu(vcl::TMenuItem& submenu);
// The next popup menu of that class or name chooses the shown item `itemName`, or closes
// without a choice when `itemName` is empty.
void ExpectPopup(std::u16string_view classOrName, std::u16string_view itemName);

// Shows or hides the dockable window (toolbar or panel) `name` of `owner`, as its item in
// the dock's menu does (OnVisibleChanged fires); fails when its form is not showing.
// Returns whether it shows afterwards.
bool ToggleToolbar(vcl::TComponent& owner, std::u16string_view name);

// Physical input: Qt key and mouse events on the widgets, so Qt's focus and event
// handling take part.
void PhysicalKey(vcl::TWinControl& control, WORD key, vcl::TShiftState shift = 0);
// The key's press alone, and its release alone: a key held while the mouse works.
void PhysicalKeyDown(vcl::TWinControl& control, WORD key, vcl::TShiftState shift = 0);
void PhysicalKeyUp(vcl::TWinControl& control, WORD key, vcl::TShiftState shift = 0);
void PhysicalClick(vcl::TControl& control, vcl::TPoint at, vcl::TShiftState shift = 0);
// The button (the left one unless named) pressed at `from`, the mouse moved in `steps` to
// `to` and released there, as Qt's test events give it (all points of `control`).
void PhysicalDrag(vcl::TControl& control, vcl::TPoint from, vcl::TPoint to, int steps = 4,
                  vcl::TMouseButton button = vcl::TMouseButton::mbLeft);
// The mouse moved to `at` with no button down, and the mouse leaving the control, as Qt
// delivers them.
void PhysicalMove(vcl::TControl& control, vcl::TPoint at);
void PhysicalLeave(vcl::TControl& control);
// A double click as Qt's test events give it: press, release, the second press as a
// double click, release.
void PhysicalDoubleClick(vcl::TControl& control, vcl::TPoint at, vcl::TShiftState shift = 0);
// A turn of the wheel over the point as Qt delivers it (`delta` in eighths of a degree,
// 120 to a notch, positive away from the user).
void PhysicalWheel(vcl::TControl& control, vcl::TPoint at, int delta, vcl::TShiftState shift = 0);
// Input as the window system hands it over: to the window the control shows in, where Qt
// takes a key to the widget that has the focus then and a click to the widget under its
// point, after what the program posted before it. A character is a key press and release
// carrying it; a click moves the pointer there first.
void WindowKey(vcl::TWinControl& control, WORD key, vcl::TShiftState shift = 0);
// The key's press alone: a key still held when what comes next (the next key, an input
// method's commit) reaches the program.
void WindowKeyPress(vcl::TWinControl& control, WORD key, vcl::TShiftState shift = 0);
void WindowChar(vcl::TWinControl& control, char16_t c);
void WindowClick(vcl::TControl& control, vcl::TPoint at, vcl::TShiftState shift = 0);
// The same for a drag of the left button from `from` to `to` in `steps` (both points of the
// control where it was at the press: the pointer moves on the screen, whatever moves under it).
void WindowDrag(vcl::TControl& control, vcl::TPoint from, vcl::TPoint to, int steps = 6);
// Keys as the window system hands them over to the program: at the window that has the
// keyboard focus, where Qt takes each to QApplication::focusWidget() (shortcuts, the
// application's filters and a focus moved by the key before included). `meant` is the
// control the test types into: when Qt's focus widget is none, or lies outside the
// control's widget, the key is not sent and FindError says where it would have gone. With
// Ctrl a letter carries its control character (Ctrl+S types character 19), as on X.
void FocusKey(const vcl::TWinControl& meant, WORD key, vcl::TShiftState shift = 0);
void FocusChar(const vcl::TWinControl& meant, char16_t c);
// The control that holds Qt's focus widget (the innermost control whose widget contains
// it), or null when no widget has the keyboard focus or none of the program's holds it.
vcl::TWinControl* QtFocusedControl();
// A drag from another program: Qt's drag enter, a move and the drop (or a leave, when
// `drop` is false) of data with these URLs ("file:///..." for files) over the point.
// True when the widget took the drop (or accepted the drag).
bool OutsideDrop(vcl::TControl& control, vcl::TPoint at, const std::vector<std::string>& urls, bool drop = true);
// The same with data of these MIME types ("text/html", "text/plain", ...) and their bytes.
bool OutsideDropData(vcl::TControl& control, vcl::TPoint at,
                     const std::vector<std::pair<std::string, std::string>>& types, bool drop = true);

// Writes the window's image to `fileName` (a PNG) in the build's screenshot folder and
// returns the full path, or "" when it could not be written.
std::string SaveScreenshot(vcl::TControl& window, std::string_view fileName);

// Frees the forms the test left, empties the message queue, clears the application's and
// screen's handlers, checks that every script was used and resets the driver.
class VclTest : public ::testing::Test {
 protected:
  void TearDown() override;
};

// Installs the test kit's clock and modal driver: the test main calls it.
void InstallTestEnvironment();

}  // namespace vcltest
