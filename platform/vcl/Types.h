#pragma once
// Scalar types, geometry, messages and key codes of the user-interface class library.
// Geometry is in 96-dpi units unless a name says pixels.

#include <cstdint>
#include <functional>

#include "platform/base/WinTypes.h"

namespace vcl {

// A window handle: the serial number of a windowed control, never 0 for a live one.
using HWND = std::uint32_t;
using LRESULT = std::intptr_t;

struct TPoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
  // The rectangle moved by (dx, dy).
  TRect Offset(int dx, int dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

inline TRect Rect(int left, int top, int right, int bottom) { return TRect{left, top, right, bottom}; }
inline TRect Bounds(int left, int top, int width, int height) { return TRect{left, top, left + width, top + height}; }

// A message as a window procedure sees it.
struct TMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
};

// A message as the queue holds it.
struct TMsg {
  HWND hwnd = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
};

constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_PARENTNOTIFY = 0x0210;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_USER = 0x0400;
// Messages an MDI frame's client window takes (the frame handles them).
constexpr UINT WM_MDIDESTROY = 0x0221;
constexpr UINT WM_MDIACTIVATE = 0x0222;
constexpr UINT WM_MDIRESTORE = 0x0223;
constexpr UINT WM_MDINEXT = 0x0224;
constexpr UINT WM_MDIMAXIMIZE = 0x0225;
constexpr UINT WM_MDITILE = 0x0226;
constexpr UINT WM_MDICASCADE = 0x0227;
constexpr UINT WM_MDIICONARRANGE = 0x0228;
constexpr UINT WM_MDIGETACTIVE = 0x0229;
// Window activation by the mouse and the frame's active look; sent by the program, the
// window system delivers none of them here.
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_NCACTIVATE = 0x0086;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
// A dialog key offered to a control (wParam: the key, lParam: the shift state); a control
// that used it answers 1.
constexpr UINT CM_DIALOGKEY = 0xB000 + 5;
// Internal: a form's deferred free (Release).
constexpr UINT CM_RELEASE = 0xB000 + 33;

// Modal results; a message box answers with the same numbers (IDOK ... IDCONTINUE).
using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;
constexpr TModalResult mrNoToAll = 9;
constexpr TModalResult mrYesToAll = 10;

// Shift state: modifier keys and mouse buttons held.
enum TShiftFlag : unsigned {
  ssShift = 1,
  ssAlt = 2,
  ssCtrl = 4,
  ssLeft = 8,
  ssRight = 16,
  ssMiddle = 32,
  ssDouble = 64
};
using TShiftState = unsigned;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// A shortcut: a virtual key with the modifier bits below.
using TShortCut = WORD;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
inline TShortCut ShortCut(WORD key, TShiftState shift) {
  return static_cast<TShortCut>((key & 0xFF) | ((shift & ssShift) ? scShift : 0) | ((shift & ssCtrl) ? scCtrl : 0) |
                                ((shift & ssAlt) ? scAlt : 0));
}

// Virtual key codes.
constexpr WORD VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12,
               VK_PAUSE = 0x13, VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23,
               VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_INSERT = 0x2D,
               VK_DELETE = 0x2E, VK_F1 = 0x70, VK_F2 = 0x71, VK_F3 = 0x72, VK_F4 = 0x73, VK_F5 = 0x74, VK_F6 = 0x75,
               VK_F7 = 0x76, VK_F8 = 0x77, VK_F9 = 0x78, VK_F10 = 0x79, VK_F11 = 0x7A, VK_F12 = 0x7B, VK_APPS = 0x5D,
               VK_ADD = 0x6B, VK_SUBTRACT = 0x6D;

// Help commands handed to TApplication::OnHelp.
constexpr WORD HELP_CONTEXT = 0x0001;
constexpr WORD HELP_QUIT = 0x0002;
constexpr WORD HELP_CONTENTS = 0x0003;
constexpr WORD HELP_CONTEXTPOPUP = 0x0008;
constexpr WORD HELP_FINDER = 0x000B;

// Colours: COLORREF values (0x00BBGGRR) or a system colour (0x80000000 | index).
using TColor = std::int32_t;
constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clNavy = 0x800000, clGray = 0x808080,
                 clSilver = 0xC0C0C0, clRed = 0x0000FF, clFuchsia = 0xFF00FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                 clBlue = 0xFF0000, clPurple = 0x800080, clWhite = 0xFFFFFF, clNone = 0x1FFFFFFF,
                 clDefault = 0x20000000;
constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);
constexpr TColor clScrollBar = clSystemColor | 0, clBackground = clSystemColor | 1, clWindow = clSystemColor | 5,
                 clWindowText = clSystemColor | 8, clHighlight = clSystemColor | 13,
                 clHighlightText = clSystemColor | 14, clBtnFace = clSystemColor | 15, clBtnShadow = clSystemColor | 16,
                 clGrayText = clSystemColor | 17, clBtnText = clSystemColor | 18, clBtnHighlight = clSystemColor | 20,
                 clInfoText = clSystemColor | 23, clInfoBk = clSystemColor | 24;
constexpr TColor clActiveCaption = clSystemColor | 2, clInactiveCaption = clSystemColor | 3, clMenu = clSystemColor | 4,
                 clWindowFrame = clSystemColor | 6, clMenuText = clSystemColor | 7, clCaptionText = clSystemColor | 9,
                 clActiveBorder = clSystemColor | 10, clInactiveBorder = clSystemColor | 11,
                 clAppWorkSpace = clSystemColor | 12, clInactiveCaptionText = clSystemColor | 19,
                 cl3DDkShadow = clSystemColor | 21, cl3DLight = clSystemColor | 22, clHotLight = clSystemColor | 26,
                 clGradientActiveCaption = clSystemColor | 27, clGradientInactiveCaption = clSystemColor | 28,
                 clMenuHighlight = clSystemColor | 29, clMenuBar = clSystemColor | 30;
// The RGB value of a colour: system colours come from the desktop's palette (the
// application's, active group; the inactive group for the inactive caption's colours),
// or the standard palette of the desktop before the application is up.
COLORREF ColorToRGB(TColor color);
// The perceived brightness of a colour, 0 (black) to 255 (white), by the video weights
// of red, green and blue.
inline int ColorBrightness(COLORREF rgb) {
  return static_cast<int>((299 * (rgb & 0xFF) + 587 * ((rgb >> 8) & 0xFF) + 114 * ((rgb >> 16) & 0xFF)) / 1000);
}
// How far two colours stand apart, by their relative luminance as the web's accessibility
// guidelines define it: 1 for one colour, 21 for black on white; text reads from 4.5 on,
// large text and lines from 3.
double ContrastRatio(COLORREF a, COLORREF b);
// The RGB value of a system colour by its index (COLOR_WINDOW = 5 ...), as ColorToRGB
// answers for clSystemColor | index; 0 for an index it does not know.
COLORREF GetSysColor(int index);

// Cursors.
using TCursor = std::int16_t;
constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crSizeNESW = -6, crSizeNS = -7,
                  crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10, crHourGlass = -11, crDrag = -12, crNoDrop = -13,
                  crHSplit = -14, crVSplit = -15, crMultiDrag = -16, crSQLWait = -17, crNo = -18, crAppStart = -19,
                  crHelp = -20, crHandPoint = -21, crSizeAll = -22;

}  // namespace vcl
