#pragma once
// Tests of what shows only on a real X display: window placement, the window manager's
// state and hints. They run under scripts/on_display.sh (Xvfb with openbox, the xcb
// platform) as the ".display" entries of ctest and skip themselves on the offscreen
// platform. The window manager answers in its own time, so these helpers wait in real
// time (bounded), delivering Qt's events meanwhile; input goes in as the X server's own
// events (the XTEST extension, through xdotool), and the window manager's own requests
// through wmctrl, so that it reaches the window manager's
// frame as a user's pointer does.

#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/Types.h"

namespace vcl {
class TCustomForm;
}

namespace vcltest {

// Whether the tests run on a real X display.
bool OnRealDisplay();

// Delivers events and idle passes until `done` answers true or `ms` of real time pass.
bool WaitOnDisplay(const std::function<bool()>& done, int ms = 5000);

// The X window of a form (its client window, as the window manager names it).
unsigned long XWindowOf(vcl::TCustomForm& form);

// The frame of a form's window on the screen, title bar and borders included, in pixels,
// as the window manager reports it.
vcl::TRect FrameOnScreen(vcl::TCustomForm& form);

// The atoms of an atom-list property of the window (_NET_WM_STATE,
// _NET_WM_ALLOWED_ACTIONS, _NET_WM_WINDOW_TYPE), read from the X server with xprop.
std::vector<std::string> WindowAtoms(vcl::TCustomForm& form, const std::string& property);

// Real pointer and key input through the X server: a double click at a screen point, a
// key combination as xdotool names it ("alt+F10", "Escape").
void DoubleClickOnScreen(vcl::TPoint at);
void PressKeysOnScreen(const std::string& keys);
// The window manager's own maximise and minimise of a window (as its title bar's buttons
// ask it), through wmctrl and xdotool.
void MaximiseByWindowManager(vcl::TCustomForm& form);
void MinimiseByWindowManager(vcl::TCustomForm& form);

}  // namespace vcltest
