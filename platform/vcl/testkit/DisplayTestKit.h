#pragma once
// Tests of what shows only on a real X display: window placement, the window manager's
// state and hints. They run under scripts/on_display.sh (Xvfb with openbox, the xcb
// platform) as the ".display" entries of ctest and skip themselves on the offscreen
// platform. The window manager answers in its own time, so these helpers wait in real
// time (bounded), delivering Qt's events meanwhile; input goes in as the X server's own
// events (the XTEST extension, through xdotool), and the window manager's own requests
// through wmctrl, so that it reaches the window manager's
// frame as a user's pointer does.

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/vcl/Types.h"

namespace vcl {
class TCustomForm;
}

namespace vcltest {

// Whether the tests run on a real X display.
bool OnRealDisplay();

// Skips the running test (in a fixture's SetUp or a test body) off a real X display: such
// tests run as ctest's ".display" entry under scripts/on_display.sh.
#define LV_SKIP_OFF_REAL_DISPLAY() \
  if (!::vcltest::OnRealDisplay()) GTEST_SKIP() << "needs a real X display (ctest's .display entry)"

// How long a wait for the window manager or the X server may take at the most: long enough
// for a machine loaded on every core, since each wait ends as soon as what it waits for is
// there.
inline constexpr int kDisplayBoundMs = 60000;

// Delivers events and idle passes until `done` answers true or `ms` of real time pass.
// With `what`, a wait whose bound passes says on the test's output what it waited for.
bool WaitOnDisplay(const std::function<bool()>& done, int ms = kDisplayBoundMs);
bool WaitOnDisplay(const std::function<bool()>& done, const std::string& what, int ms = kDisplayBoundMs);

// The X window of a form (its client window, as the window manager names it).
unsigned long XWindowOf(vcl::TCustomForm& form);

// The frame of a form's window on the screen, title bar and borders included, in pixels,
// as the X server has it (Qt's own frame geometry may lag behind quick changes of state).
vcl::TRect FrameOnScreen(vcl::TCustomForm& form);

// The atoms of an atom-list property of the window (_NET_WM_STATE,
// _NET_WM_ALLOWED_ACTIONS, _NET_WM_WINDOW_TYPE), read from the X server with xprop.
std::vector<std::string> WindowAtoms(vcl::TCustomForm& form, const std::string& property);
bool HasAtom(const std::vector<std::string>& atoms, const std::string& atom);

// What the window manager says of a window: framed and placed (it lists the actions it
// allows), maximised both ways, in full screen; and whether its frame lies on the screen.
bool ManagedByWindowManager(vcl::TCustomForm& form);
bool MaximisedByWindowManager(vcl::TCustomForm& form);
bool FullScreenByWindowManager(vcl::TCustomForm& form);
bool FrameInsideScreen(vcl::TCustomForm& form);
// Shows nothing itself: waits until the window manager has framed and placed the form's
// shown window and the program has heard where (Qt's place and size of the window are the
// X server's). False, saying which did not come, when the bound passes.
bool WaitUntilManaged(vcl::TCustomForm& form);
// Whether the program has heard of the window's place, size and state as the X server and
// the window manager have them now: no configure or state notice is on its way.
bool ProgramAgreesWithDisplay(vcl::TCustomForm& form);
// Waits until ProgramAgreesWithDisplay; false, saying so, when the bound passes.
bool WaitUntilHeard(vcl::TCustomForm& form);
// The middle of the window's title bar on the screen, above its client area.
vcl::TPoint TitleBarOnScreen(vcl::TCustomForm& form);

// Real pointer and key input through the X server: a click and a double click at a screen
// point, a key combination as xdotool names it ("alt+F10", "Escape").
void ClickOnScreen(vcl::TPoint at);
void DoubleClickOnScreen(vcl::TPoint at);
void PressKeysOnScreen(const std::string& keys);
// A click at `at`, the pointer moved on to `to` at once, as a hand goes on while a busy
// program has not heard the click yet: the program hears both only as it delivers events.
void ClickOnScreenAndMoveOn(vcl::TPoint at, vcl::TPoint to);
// The window manager's own maximise and minimise of a window (as its title bar's buttons
// ask it), through wmctrl and xdotool.
void MaximiseByWindowManager(vcl::TCustomForm& form);
void MinimiseByWindowManager(vcl::TCustomForm& form);
// The window manager puts the window into full screen or takes it out, as its own key
// would, through wmctrl; the program hears of it only once it delivers its events.
void SetFullScreenByWindowManager(vcl::TCustomForm& form, bool fullScreen);
// The frame extents a window manager gives the window (_NET_FRAME_EXTENTS: left, right,
// top, bottom), set on the window through xprop, as the window manager sets them when it
// draws the frame anew (openbox draws no borders round a maximised window).
void SetFrameExtentsByWindowManager(vcl::TCustomForm& form, int left, int right, int top, int bottom);
// A typist at the keyboard, as the X server's own input (XTEST, through xdotool): text
// typed key by key and keys pressed by their X names ("Tab", "Return", "ctrl+s"), in order, one key
// every `delayMs` (0: as fast as the server takes them). Run blocks until all are sent; the
// program hears them only as it delivers its events, so a test runs it beside its own
// event loop (TypeWhileDelivering).
class ScreenTypist {
 public:
  explicit ScreenTypist(int delayMs) : m_delay(std::to_string(delayMs)) {}
  // Printable ASCII only (FindError for any other character).
  ScreenTypist& Type(std::string_view ascii);
  ScreenTypist& Key(std::string_view names);
  // The pointer's left click at a screen point (pixels), in its turn among the keys.
  ScreenTypist& Click(vcl::TPoint at);
  // The typist stops for a moment (real time).
  ScreenTypist& Pause(int ms);
  void Run() const;

 private:
  std::string m_delay, m_arguments;
};
// Runs the typist while the program delivers its events and idles, its timers' clock
// moving on with real time; then goes on delivering for `settleMs` more, so that what the
// last keys started is done. False when the typing took past the bound.
bool TypeWhileDelivering(const ScreenTypist& typist, int settleMs = 500);

// Every core busy while it lives (one spinning thread per core): the load under which a
// typist's keys wait in the X server's queue while the program works.
class EveryCoreBusy {
 public:
  EveryCoreBusy();
  ~EveryCoreBusy();
  EveryCoreBusy(const EveryCoreBusy&) = delete;
  EveryCoreBusy& operator=(const EveryCoreBusy&) = delete;

 private:
  std::atomic<bool> m_stop{false};
  std::vector<std::thread> m_threads;
};

// Waits until `done` answers true or `ms` of real time pass, delivering no event meanwhile:
// what the X server holds then is what the program has not heard of yet.
bool WaitDeliveringNothing(const std::function<bool()>& done, int ms = kDisplayBoundMs);

}  // namespace vcltest
