#pragma once
// Facilities of the window system that the forms use: system metrics with Windows'
// values, the mouse position, key states, mouse capture, the double-click time, sounds
// (silent), shared system icons, window class names, and window regions.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Graphics.h"

namespace vcl {

// The Windows version the layer reports: 6.1 (Windows 7, build 7601) on the NT platform,
// so that the paths written for Vista and later run ("major version 6 or more": the file
// dialogs offer their own save options, buttons are relabelled through the dialog, drops
// with Shift held move nothing, and so on).
constexpr int VER_PLATFORM_WIN32_NT = 2;
inline constexpr int Win32Platform = VER_PLATFORM_WIN32_NT;
inline constexpr int Win32MajorVersion = 6;
inline constexpr int Win32MinorVersion = 1;
inline constexpr int Win32BuildNumber = 7601;
// True when the reported version is at least major.minor.
constexpr bool CheckWin32Version(int major, int minor = 0) {
  return Win32MajorVersion > major || (Win32MajorVersion == major && Win32MinorVersion >= minor);
}

// GetSystemMetrics indexes.
constexpr int SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_CXVSCROLL = 2, SM_CYHSCROLL = 3, SM_CYCAPTION = 4, SM_CXBORDER = 5,
              SM_CYBORDER = 6, SM_CXDLGFRAME = 7, SM_CYDLGFRAME = 8, SM_CYVTHUMB = 9, SM_CXHTHUMB = 10, SM_CXICON = 11,
              SM_CYICON = 12, SM_CXCURSOR = 13, SM_CYCURSOR = 14, SM_CYMENU = 15, SM_CYVSCROLL = 20, SM_CXHSCROLL = 21,
              SM_SWAPBUTTON = 23, SM_CXFRAME = 32, SM_CYFRAME = 33, SM_CXDOUBLECLK = 36, SM_CYDOUBLECLK = 37,
              SM_CXEDGE = 45, SM_CYEDGE = 46, SM_CXSMICON = 49, SM_CYSMICON = 50, SM_CYSMCAPTION = 51, SM_CXDRAG = 68,
              SM_CYDRAG = 69, SM_CXFIXEDFRAME = SM_CXDLGFRAME, SM_CYFIXEDFRAME = SM_CYDLGFRAME;
// The metric at 96 dpi scaled by the screen's pixels per inch for lengths: the desktop's
// style gives the scroll bars' extents, arrows and shortest thumbs, the edges and the menu
// bar's height (Themes.h), the others keep Windows' values; the screen's size from the
// screen model; 0 for an index it does not know.
int GetSystemMetrics(int index);

// The mouse position in screen pixels.
TPoint GetCursorPos();

constexpr WORD VK_LBUTTON = 0x01, VK_RBUTTON = 0x02, VK_MBUTTON = 0x04;
// The key's state: the high bit (negative) while it is held. Modifier keys and mouse
// buttons are known; other keys read as up.
std::int16_t GetKeyState(int virtualKey);

// The reported version as one record (the Win32 values above).
struct OSVersion {
  DWORD major;
  DWORD minor;
  DWORD build;
  DWORD platformId;
};
constexpr OSVersion GetOSVersion() {
  return OSVersion{DWORD(Win32MajorVersion), DWORD(Win32MinorVersion), DWORD(Win32BuildNumber), DWORD(Win32Platform)};
}

// The visual style of a window ("explorer" for the trees of the newer look): the look of
// our controls does not change with it, so this only checks the window (S_OK, or
// E_INVALIDARG for no live window); callers switch HotTrack on themselves, as they do
// on Windows.
HRESULT SetWindowTheme(HWND window, const char16_t* subAppName, const char16_t* subIdList);

// The mouse capture: the window gets all mouse input until it is released or another
// window takes it. SetCapture returns the window that had it (0: none).
HWND SetCapture(HWND window);
bool ReleaseCapture();
HWND GetCapture();

// The longest interval between the clicks of a double click, in milliseconds.
UINT GetDoubleClickTime();

// A sound asked for is the desktop's bell, whatever the sound named (its settings may mute
// it); a request to stop sounds (a null sound, SND_PURGE) rings nothing. Neither blocks:
// both return true at once.
constexpr UINT MB_OK = 0, MB_ICONHAND = 0x10, MB_ICONQUESTION = 0x20, MB_ICONEXCLAMATION = 0x30, MB_ICONASTERISK = 0x40;
constexpr DWORD SND_SYNC = 0, SND_ASYNC = 1, SND_NODEFAULT = 2, SND_MEMORY = 4, SND_LOOP = 8, SND_PURGE = 0x40,
                SND_ALIAS = 0x10000, SND_FILENAME = 0x20000, SND_RESOURCE = 0x40004;
bool MessageBeep(UINT type);
bool PlaySound(const char16_t* sound, std::uintptr_t module, DWORD flags);
// How many sounds were asked for since the process started (for tests).
int SoundRequests();
// Test seam: what rings in place of the desktop's bell (empty: the bell); returns the one
// before.
std::function<void()> SetBellForTesting(std::function<void()> bell);

// The shared system icons, 16 by 16 from the platform's theme: 101 warning, 102
// question, 103 error, 104 information. Null for another number. Shared: never freed by
// the caller.
constexpr int kIconWarning = 101, kIconQuestion = 102, kIconError = 103, kIconInformation = 104;
const TIcon* SystemIcon(int id);

// The window that has the keyboard focus: the active form's focused control (or the form);
// 0 when no form is active.
HWND GetFocus();

// The class name of a window ("EDIT", "BUTTON", ...; see TWinControl::WindowClassName),
// or "" for no live window.
std::u16string GetClassName(HWND window);

// Window regions: shapes of a top-level window in its pixels, made of polygons. A region
// set on a window belongs to it.
class TRegion {
 public:
  std::vector<std::vector<TPoint>> polygons;
  // Alternate fill: a point inside an odd number of polygon edges is inside.
  bool Contains(TPoint p) const;
  TRect Bounds() const;
};
using HRGN = std::shared_ptr<TRegion>;
HRGN CreateRectRgn(int x1, int y1, int x2, int y2);
// A rectangle with corners rounded by ellipses of w by h.
HRGN CreateRoundRectRgn(int x1, int y1, int x2, int y2, int w, int h);
// The fill mode (1 alternate, 2 winding) is taken as alternate.
HRGN CreatePolygonRgn(const TPoint* points, int count, int fillMode);
bool PtInRegion(const HRGN& region, int x, int y);
// Shapes the window of the form (null: the whole window again). False for no window.
bool SetWindowRgn(HWND window, HRGN region, bool redraw);
// The region set on the window, or null.
HRGN GetWindowRgn(HWND window);

}  // namespace vcl
