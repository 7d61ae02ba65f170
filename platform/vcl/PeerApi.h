#pragma once
// What the class library asks of its Qt peers, in words that do not mention Qt. Internal
// to platform/vcl: the peers implement these in the Qt*.cpp files.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/Types.h"

namespace vcl {
class TControl;
class TCustomForm;
class TTimerClock;
class TScreen;
}  // namespace vcl

namespace vcl::peer {

// A control's widget, made when the control is.
class ControlPeer;
ControlPeer* CreatePeer(TControl& control);
void DestroyPeer(ControlPeer* peer);
void SetParent(ControlPeer& peer, ControlPeer* parent);
void SetObjectName(ControlPeer& peer, std::u16string_view name);
void SetGeometry(ControlPeer& peer, const TRect& pixels);
// A point of the widget (pixels) on the screen, through every widget and window that holds
// it (a view inside the main window's client area included), and back.
TPoint MapToScreen(const ControlPeer& peer, TPoint pixels);
TPoint MapFromScreen(const ControlPeer& peer, TPoint screenPixels);
void SetVisible(ControlPeer& peer, bool visible);
void SetEnabled(ControlPeer& peer, bool enabled);
void SetFocus(ControlPeer& peer);
void SetFocusable(ControlPeer& peer, bool focusable);
void SetToolTip(ControlPeer& peer, std::u16string_view text);
// The input method asks the focused widget again what it takes and where its caret is.
void InputMethodChanged(ControlPeer& peer);
// While it lives, the focus leaving the widget leaves the input method's composition
// unfinished (Qt otherwise commits it to the widget as typed text).
class CompositionKeptOnFocusLoss {
 public:
  explicit CompositionKeptOnFocusLoss(ControlPeer* peer);
  ~CompositionKeptOnFocusLoss();
  CompositionKeptOnFocusLoss(const CompositionKeptOnFocusLoss&) = delete;
  CompositionKeptOnFocusLoss& operator=(const CompositionKeptOnFocusLoss&) = delete;

 private:
  ControlPeer* m_peer;
};
void SetBackground(ControlPeer& peer, COLORREF rgb);
void SetCursor(ControlPeer& peer, TCursor cursor);
void SetFont(ControlPeer& peer, std::u16string_view family, int pointSize, bool bold, bool italic, bool underline,
             bool strikeOut, COLORREF rgb);
// Whether the widget takes drops from other programs.
void SetAcceptDrops(ControlPeer& peer, bool accept);
void Invalidate(ControlPeer& peer);
// Asks for a new paint of the widget's pixels from (left, top) to (right, bottom).
void Invalidate(ControlPeer& peer, int left, int top, int right, int bottom);
void Update(ControlPeer& peer);
void Raise(ControlPeer& peer);
void Lower(ControlPeer& peer);

// Top-level windows.
void SetWindowTitle(ControlPeer& peer, std::u16string_view title);
void SetWindowFrame(ControlPeer& peer, int borderStyle, int formStyle);
void SetWindowModal(ControlPeer& peer, bool modal);
void ActivateWindow(ControlPeer& peer);
void SetWindowState(ControlPeer& peer, int windowState);
// The window manager's full-screen state; leaving it puts `windowState` back.
void SetFullScreen(ControlPeer& peer, bool fullScreen, int windowState);
// Stops or resumes drawing of the widget and its children (resuming repaints it).
void SetUpdatesEnabled(ControlPeer& peer, bool enabled);

// A drop-down list: `list` shown as a frameless window of that size (pixels) just under
// `anchor`, above the anchor's window and without taking the focus from it, so that keys
// stay with the anchor. A mouse press or the focus anywhere but on the list or the anchor
// calls `outside` (which closes the list); so do the anchor being hidden and the
// application losing the activation.
void ShowDropDown(ControlPeer& list, ControlPeer& anchor, int widthPixels, int heightPixels,
                  std::function<void()> outside);
void HideDropDown(ControlPeer& list);

// The hint window: shows `text` at a screen point (pixels), or hides it.
void ShowHintText(std::u16string_view text, TPoint screenPixels);
void HideHintText();

// The event loop.
void EnsureApplication();
// The application's icon, which every window shows (the window manager reads it from
// _NET_WM_ICON), from pictures of several sizes (files that cannot be read are passed
// over), and the name of its desktop entry ("lumivane" for "lumivane.desktop").
void SetApplicationIcon(const std::vector<std::string>& pictureFiles, std::string_view desktopEntry);
// Gives every control's widget its accessible interface (QtAccessibility.cpp); once.
void InstallAccessibility();
// Keys typed while a dialog opens, which the window system gives to the window the dialog
// blocks, go to the dialog once it has the keyboard (QtDialogKeys.cpp); once, on X.
void InstallKeysAheadOfDialogs();
// A window's form follows the frame the window manager draws round the window also when the
// frame alone changes (QtFrameExtents.cpp); once, on X.
void WatchFrameExtents();
// From a menu item chosen until its command returns (Give...) or a window it opened is
// active, keys are held, then go to the window that has the keyboard.
void HoldKeysForMenuCommand();
void GiveKeysHeldForMenuCommand();
// The application's idle pass is done: keys held past a menu command go on (the new view has
// placed its caret by now).
void NoteIdlePassForKeys();
// A popup menu is about to close: the window behind it takes the keyboard at once.
void KeepKeyboardAfterMenu();
// A modal form ends: the window it goes back to takes the keyboard before it goes, so that
// no key typed on falls between the two.
void HandKeyboardTo(ControlPeer& window);
bool ProcessPlatformEvents(bool wait);
void WakeUp();
// Runs `task` from the event loop, after the events queued now.
void PostTask(std::function<void()> task);
// With `on`, ends the window system's own modals (message boxes, file and colour dialogs,
// popup menus) as Escape would, the open ones now and each that shows until called with
// false.
void CancelPlatformModals(bool on);
TTimerClock& SystemClock();
int MessageBox(std::u16string_view text, std::u16string_view caption, UINT flags);
void SetOverrideCursor(TCursor cursor);
// Calls `changed` with true when the application becomes active and false when it stops
// being.
void WatchApplicationState(std::function<void(bool active)> changed);
// Fills the screen model from the desktop.
void ReadScreens(TScreen& screen);
// The system colour of that index (COLOR_WINDOW = 5 ...) from the application's palette,
// or nothing before there is a GUI application (or for an index it has no role for).
std::optional<COLORREF> DesktopColor(int index);

}  // namespace vcl::peer
