#pragma once
// The scroll bars of a control that scrolls (trees, lists, grids, memos, rich edits,
// scroll boxes, pages): a vertical and a horizontal bar in the control's non-client
// area, each with a range, a page, a position and a line increment, shown while the
// content is larger than the page. The bars draw with the desktop's style, take thumb
// drags, clicks on the track and the arrows (repeating on the timer clock while held)
// and send the control WM_VSCROLL and WM_HSCROLL with SB_LINEUP ... SB_THUMBTRACK,
// SB_THUMBPOSITION and SB_ENDSCROLL, as the window system's bars do. GetScrollInfo,
// SetScrollInfo and ShowScrollBar act on them.
//
// The control keeps its bars' range in step (UpdateScrollBars) and takes them off its
// client rectangle (TControlScrollBars::Client): hit tests and painting follow.
//
// User-interface thread only.

#include <memory>

#include "platform/vcl/Controls.h"

namespace vcl {

class TTimer;

// Scroll requests of WM_VSCROLL and WM_HSCROLL: the code is the low word of WParam; the
// thumb's codes carry the position in the high word (and in the bar's nTrackPos).
constexpr UINT WM_HSCROLL = 0x0114, WM_VSCROLL = 0x0115;
constexpr WPARAM SB_LINEUP = 0, SB_LINEDOWN = 1, SB_PAGEUP = 2, SB_PAGEDOWN = 3, SB_THUMBPOSITION = 4,
                 SB_THUMBTRACK = 5, SB_TOP = 6, SB_BOTTOM = 7, SB_ENDSCROLL = 8;
constexpr WPARAM SB_LINELEFT = SB_LINEUP, SB_LINERIGHT = SB_LINEDOWN, SB_PAGELEFT = SB_PAGEUP,
                 SB_PAGERIGHT = SB_PAGEDOWN, SB_LEFT = SB_TOP, SB_RIGHT = SB_BOTTOM;

// Which bar.
constexpr int SB_HORZ = 0, SB_VERT = 1, SB_BOTH = 3;
// What a SCROLLINFO sets or asks for.
constexpr UINT SIF_RANGE = 0x1, SIF_PAGE = 0x2, SIF_POS = 0x4, SIF_DISABLENOSCROLL = 0x8, SIF_TRACKPOS = 0x10,
               SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
struct SCROLLINFO {
  UINT cbSize = sizeof(SCROLLINFO);
  UINT fMask = 0;
  int nMin = 0;
  int nMax = 0;
  UINT nPage = 0;
  int nPos = 0;
  int nTrackPos = 0;
};

// The first delay and the repeat of an arrow or track held down, in milliseconds.
constexpr std::uint32_t kScrollRepeatDelay = 400, kScrollRepeatInterval = 50;

// The position a scroll request's code (the low word of WParam) leads to from `pos`, by
// lines and pages of the given sizes; SB_BOTTOM goes far past any end, for the caller to
// clamp.
int ScrollRequestPosition(WPARAM code, int pos, int line, int page);

// Which bars content of the given size needs in `room`: a bar's extent is taken from the room of
// the other, decided in one pass, so a bar that appears needs no second layout.
struct TBarsNeeded {
  bool vertical = false;
  bool horizontal = false;
  // The area less these bars.
  TRect Client(const TRect& area) const;
};
TBarsNeeded BarsForContent(int contentWidth, int contentHeight, const TRect& room);

class TControlScrollBars {
 public:
  explicit TControlScrollBars(TWinControl& owner);
  ~TControlScrollBars();

  // Sets what info.fMask names (positions are kept in [nMin, nMax - nPage + 1]); a bar
  // shows while nMax - nMin + 1 > nPage, or always with SIF_DISABLENOSCROLL. Returns the
  // position.
  int SetInfo(int bar, const SCROLLINFO& info);
  SCROLLINFO Info(int bar) const;
  bool Visible(int bar) const;
  // Shows or hides a bar whatever its range says (ShowScrollBar); SetInfo decides again.
  void Show(int bar, bool show);

  // The bars in `area` (the control's box inside its border, client units).
  TRect BarRect(int bar, const TRect& area) const;
  // The area less the shown bars: the client rectangle.
  TRect Client(const TRect& area) const;
  // The position a WM_VSCROLL or WM_HSCROLL asks for, from `pos`: the thumb's tracked
  // position for SB_THUMBTRACK and SB_THUMBPOSITION, else ScrollRequestPosition.
  int Requested(const TMessage& message, int pos, int line, int page) const;
  // The thumb's rectangle of a bar that shows.
  TRect ThumbRect(int bar, const TRect& area) const;
  void Paint(TCanvas& canvas, const TRect& area) const;

  // The left button on the bars (client units of the control): true when a bar takes it.
  // While a bar holds the mouse it takes every move and the release.
  bool MouseDown(TPoint at, const TRect& area);
  bool MouseMove(TPoint at, const TRect& area);
  bool MouseUp(TPoint at, const TRect& area);

 private:
  struct Bar;
  Bar& Of(int bar) const;
  void Send(int bar, WPARAM code, int pos = 0);
  void Step();
  void StopRepeat();
  TRect BarRectOf(int bar, const TRect& area) const;

  TWinControl& m_owner;
  std::unique_ptr<Bar> m_bars[2];
  std::unique_ptr<TTimer> m_repeat;
  // The press being held: the bar, its part, where the thumb was grabbed.
  int m_pressedBar = -1;
  int m_pressedPart = 0;
  int m_grabOffset = 0;
  TPoint m_mouse{0, 0};
  TRect m_area;
};

// The window system's calls on a windowed control's bars (0 or false for no live window).
int SetScrollInfo(HWND window, int bar, const SCROLLINFO& info, bool redraw);
bool GetScrollInfo(HWND window, int bar, SCROLLINFO& info);
bool ShowScrollBar(HWND window, int bar, bool show);

}  // namespace vcl
