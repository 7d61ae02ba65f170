/*
 * Keeps the range, page and position of a window's two scroll bars, lays them out and draws them,
 * and turns mouse presses on them into scroll messages. A press does not change nPos itself: Send
 * performs WM_VSCROLL or WM_HSCROLL on the owner, whose handler can get the wanted position from
 * Requested and store it through SetInfo, which clamps it and decides whether the bar shows.
 * MouseDown, MouseMove, MouseUp and the repeat timer's Step share one press state, in which a
 * negative m_pressedBar means that nothing is held. The functions at the end reach the same bars
 * through a window handle.
 */
#include "platform/vcl/ScrollBars.h"

#include <algorithm>

#include "platform/vcl/Themes.h"
#include "platform/vcl/Timers.h"

namespace vcl {

// Visibility is stored, not derived on demand, because Show can override it until the next SetInfo
// works it out again.
struct TControlScrollBars::Bar {
  SCROLLINFO info;
  bool visible = false;
  bool disableNoScroll = false;
};

namespace {

TThemedElement ElementOf(int bar) { return bar == SB_VERT ? teScrollBarVert : teScrollBarHorz; }

// The last position a thumb can take: the start of the last page.
int LastPosition(const SCROLLINFO& info) {
  // nMax is inclusive, hence the + 1: range 0 to 99 with page 20 ends at 80. A page of 0 counts as
  // 1, so the last position is then nMax itself.
  int page = std::max(1, static_cast<int>(info.nPage));
  return std::max(info.nMin, info.nMax - page + 1);
}

TThemedRange RangeOf(const SCROLLINFO& info) {
  return {info.nMin, LastPosition(info), info.nPos, std::max(1, static_cast<int>(info.nPage))};
}

int Extent() { return StyleServices().Metric(tmScrollBarExtent); }

}  // namespace

// The result is not clamped: a line up from 0 is negative and SB_BOTTOM is just a very large
// number. SetInfo brings such values back into range. Codes without a case, such as SB_ENDSCROLL,
// keep the position.
int ScrollRequestPosition(WPARAM code, int pos, int line, int page) {
  switch (code) {
    case SB_LINEUP: return pos - line;
    case SB_LINEDOWN: return pos + line;
    case SB_PAGEUP: return pos - page;
    case SB_PAGEDOWN: return pos + page;
    case SB_TOP: return 0;
    case SB_BOTTOM: return 1 << 20;
    default: return pos;
  }
}

TBarsNeeded BarsForContent(int contentWidth, int contentHeight, const TRect& room) {
  const int extent = Extent();
  TBarsNeeded need;
  need.vertical = contentHeight > room.Height();
  need.horizontal = contentWidth > room.Width() - (need.vertical ? extent : 0);
  // A horizontal bar takes height, which can make the vertical one necessary too. With extent 16,
  // a room of 100 by 100 and content of 110 by 90, the first test finds no vertical bar, the width
  // needs a horizontal one, and 90 > 84 then adds the vertical. No third pass is needed, as
  // horizontal is already set.
  if (need.horizontal && !need.vertical) need.vertical = contentHeight > room.Height() - extent;
  return need;
}

TRect TBarsNeeded::Client(const TRect& area) const {
  TRect r = area;
  if (vertical) r.Right = std::max(r.Left, r.Right - Extent());
  if (horizontal) r.Bottom = std::max(r.Top, r.Bottom - Extent());
  return r;
}

TControlScrollBars::TControlScrollBars(TWinControl& owner) : m_owner(owner) {
  for (auto& bar : m_bars) bar = std::make_unique<Bar>();
}

TControlScrollBars::~TControlScrollBars() = default;

TControlScrollBars::Bar& TControlScrollBars::Of(int bar) const { return *m_bars[bar == SB_VERT ? 1 : 0]; }

int TControlScrollBars::SetInfo(int bar, const SCROLLINFO& info) {
  Bar& b = Of(bar);
  SCROLLINFO& s = b.info;
  const SCROLLINFO before = s;
  const bool shownBefore = b.visible;
  if (info.fMask & SIF_RANGE) {
    s.nMin = info.nMin;
    s.nMax = std::max(info.nMin, info.nMax);
  }
  if (info.fMask & SIF_PAGE) s.nPage = info.nPage;
  if (info.fMask & SIF_POS) s.nPos = info.nPos;
  // Clamped on every call, even without SIF_POS, because a smaller range or a larger page can
  // leave the old position past the end.
  s.nPos = std::clamp(s.nPos, s.nMin, LastPosition(s));
  // While a thumb is dragged, nTrackPos belongs to MouseMove; overwriting it here would lose the
  // dragged position.
  if (m_pressedPart != static_cast<int>(sbpThumb)) s.nTrackPos = s.nPos;
  // Taken afresh from each call, so a call without SIF_DISABLENOSCROLL lets the bar hide again.
  b.disableNoScroll = (info.fMask & SIF_DISABLENOSCROLL) != 0;
  // Range 0 to 99 holds 100 units: a page of 100 hides the bar, a page of 99 shows it.
  b.visible = b.disableNoScroll || s.nMax - s.nMin + 1 > static_cast<int>(s.nPage);
  if (b.visible != shownBefore) m_owner.Realign();
  // Drawing brings the bars up to date: only a change asks for another paint.
  if (b.visible != shownBefore || s.nMin != before.nMin || s.nMax != before.nMax || s.nPage != before.nPage ||
      s.nPos != before.nPos)
    m_owner.Invalidate();
  return s.nPos;
}

SCROLLINFO TControlScrollBars::Info(int bar) const { return Of(bar).info; }

bool TControlScrollBars::Visible(int bar) const { return Of(bar).visible; }

void TControlScrollBars::Show(int bar, bool show) {
  for (int which : {SB_HORZ, SB_VERT})
    if (bar == which || bar == SB_BOTH) Of(which).visible = show;
  m_owner.Realign();
  m_owner.Invalidate();
}

// Gives the place whether or not the bar itself shows; only the other bar's visibility matters, as
// it shortens this one by the corner.
TRect TControlScrollBars::BarRectOf(int bar, const TRect& area) const {
  int extent = Extent();
  bool other = Visible(bar == SB_VERT ? SB_HORZ : SB_VERT);
  if (bar == SB_VERT)
    return {std::max(area.Left, area.Right - extent), area.Top, area.Right,
            other ? std::max(area.Top, area.Bottom - extent) : area.Bottom};
  return {area.Left, std::max(area.Top, area.Bottom - extent),
          other ? std::max(area.Left, area.Right - extent) : area.Right, area.Bottom};
}

TRect TControlScrollBars::BarRect(int bar, const TRect& area) const {
  return Visible(bar) ? BarRectOf(bar, area) : TRect{};
}

TRect TControlScrollBars::Client(const TRect& area) const {
  return TBarsNeeded{Visible(SB_VERT), Visible(SB_HORZ)}.Client(area);
}

int TControlScrollBars::Requested(const TMessage& message, int pos, int line, int page) const {
  const WPARAM code = message.WParam & 0xFFFF;
  // The message carries only 16 bits of position, so 70000 would arrive as 4464. The full value is
  // read from nTrackPos instead, which a handler must do before its SetInfo call can change it.
  if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION)
    return Of(message.Msg == WM_VSCROLL ? SB_VERT : SB_HORZ).info.nTrackPos;
  return ScrollRequestPosition(code, pos, line, page);
}

TRect TControlScrollBars::ThumbRect(int bar, const TRect& area) const {
  if (!Visible(bar)) return {};
  return StyleServices().ScrollBarPartRect(ElementOf(bar), BarRectOf(bar, area), RangeOf(Of(bar).info), sbpThumb);
}

void TControlScrollBars::Paint(TCanvas& canvas, const TRect& area) const {
  for (int bar : {SB_VERT, SB_HORZ}) {
    if (!Visible(bar)) continue;
    // A bar shown with nothing to scroll (SIF_DISABLENOSCROLL) is greyed.
    const SCROLLINFO& info = Of(bar).info;
    const bool scrolls = info.nMax - info.nMin + 1 > static_cast<int>(info.nPage);
    TThemedState state = m_owner.Enabled() && scrolls ? tsNormal : tsDisabled;
    if (m_pressedBar == bar && m_pressedPart == static_cast<int>(sbpThumb)) state |= tsPressed;
    StyleServices().DrawElement(canvas, ElementOf(bar), state, BarRectOf(bar, area), {}, RangeOf(Of(bar).info));
  }
  if (Visible(SB_VERT) && Visible(SB_HORZ)) {
    // The corner between the bars.
    canvas.Brush().SetColor(clBtnFace);
    canvas.FillRect({BarRectOf(SB_VERT, area).Left, BarRectOf(SB_HORZ, area).Top, area.Right, area.Bottom});
  }
}

void TControlScrollBars::Send(int bar, WPARAM code, int pos) {
  m_owner.Perform(bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, code | (WPARAM(pos & 0xFFFF) << 16));
}

bool TControlScrollBars::MouseDown(TPoint at, const TRect& area) {
  for (int bar : {SB_VERT, SB_HORZ}) {
    TRect r = BarRect(bar, area);
    if (!r.Contains(at)) continue;
    TScrollBarPart part = StyleServices().ScrollBarPartAt(ElementOf(bar), r, RangeOf(Of(bar).info), at);
    m_pressedBar = bar;
    m_pressedPart = static_cast<int>(part);
    m_mouse = at;
    m_area = area;
    if (part == sbpThumb) {
      TRect thumb = ThumbRect(bar, area);
      // Where in the thumb it was grabbed, so that the thumb does not jump to the mouse on the
      // first move.
      m_grabOffset = bar == SB_VERT ? at.Y - thumb.Top : at.X - thumb.Left;
      Of(bar).info.nTrackPos = Of(bar).info.nPos;
      return true;
    }
    Step();
    if (m_pressedBar < 0) return true;  // the handler ended it
    if (!m_repeat) {
      m_repeat = std::make_unique<TTimer>(nullptr);
      m_repeat->OnTimer = [this](TObject*) { Step(); };
    }
    // Set after the first Step, which may already have shortened the interval of a timer left from
    // an earlier press.
    m_repeat->SetInterval(kScrollRepeatDelay);
    m_repeat->SetEnabled(true);
    return true;
  }
  return false;
}

// One step of the held arrow or track; the track stops repeating once the thumb has
// reached the mouse.
void TControlScrollBars::Step() {
  if (m_pressedBar < 0) return StopRepeat();
  int bar = m_pressedBar;
  auto part = static_cast<TScrollBarPart>(m_pressedPart);
  if (part == sbpPageUp || part == sbpPageDown) {
    TRect thumb = ThumbRect(bar, m_area);
    int mouse = bar == SB_VERT ? m_mouse.Y : m_mouse.X;
    int start = bar == SB_VERT ? thumb.Top : thumb.Left, end = bar == SB_VERT ? thumb.Bottom : thumb.Right;
    // With the thumb at 40 to 60, page up goes on while the mouse is below 40 and page down while
    // it is at 60 or beyond.
    if ((part == sbpPageUp && mouse >= start) || (part == sbpPageDown && mouse < end)) return StopRepeat();
  }
  switch (part) {
    case sbpLineUp: Send(bar, SB_LINEUP); break;
    case sbpLineDown: Send(bar, SB_LINEDOWN); break;
    case sbpPageUp: Send(bar, SB_PAGEUP); break;
    case sbpPageDown: Send(bar, SB_PAGEDOWN); break;
    default: return StopRepeat();
  }
  // The first repeat waits the longer delay; from then on the shorter interval holds.
  if (m_repeat && m_repeat->Interval() != kScrollRepeatInterval) m_repeat->SetInterval(kScrollRepeatInterval);
}

void TControlScrollBars::StopRepeat() {
  if (m_repeat) m_repeat->SetEnabled(false);
}

bool TControlScrollBars::MouseMove(TPoint at, const TRect& area) {
  if (m_pressedBar < 0) return false;
  m_mouse = at;
  if (m_pressedPart != static_cast<int>(sbpThumb)) return true;
  int bar = m_pressedBar;
  SCROLLINFO& info = Of(bar).info;
  TRect r = BarRect(bar, area);
  TRect track = StyleServices().ScrollBarPartRect(ElementOf(bar), r, RangeOf(info), sbpTrack);
  // The thumb's start within the track: mouse at 75, grabbed 5 in, track from 16, gives 54.
  int offset = bar == SB_VERT ? at.Y - m_grabOffset - track.Top : at.X - m_grabOffset - track.Left;
  int pos = StyleServices().ScrollBarValueAt(ElementOf(bar), r, RangeOf(info), offset);
  if (pos == info.nTrackPos) return true;
  // Stored before sending, because Requested reads it while the message is handled.
  info.nTrackPos = pos;
  Send(bar, SB_THUMBTRACK, pos);
  return true;
}

bool TControlScrollBars::MouseUp(TPoint at, const TRect& area) {
  if (m_pressedBar < 0) return false;
  // Takes in the final mouse position; it must run before the press is cleared, since MouseMove
  // ignores the mouse without one.
  MouseMove(at, area);
  int bar = m_pressedBar;
  bool thumb = m_pressedPart == static_cast<int>(sbpThumb);
  m_pressedBar = -1;
  m_pressedPart = 0;
  StopRepeat();
  if (thumb) Send(bar, SB_THUMBPOSITION, Of(bar).info.nTrackPos);
  Send(bar, SB_ENDSCROLL);
  m_owner.Invalidate();
  return true;
}

// Returns the clamped position, or 0 when the handle has no control. Without redraw a real change
// still repaints, through SetInfo.
int SetScrollInfo(HWND window, int bar, const SCROLLINFO& info, bool redraw) {
  TWinControl* control = FindControl(window);
  if (!control) return 0;
  int pos = control->EnsureScrollBars().SetInfo(bar, info);
  if (redraw) control->Invalidate();
  return pos;
}

bool GetScrollInfo(HWND window, int bar, SCROLLINFO& info) {
  TWinControl* control = FindControl(window);
  if (!control) return false;
  // Lets the control bring its bars up to date before they are read.
  control->UpdateScrollBars();
  SCROLLINFO current = control->EnsureScrollBars().Info(bar);
  if (info.fMask & SIF_RANGE) info.nMin = current.nMin, info.nMax = current.nMax;
  if (info.fMask & SIF_PAGE) info.nPage = current.nPage;
  if (info.fMask & SIF_POS) info.nPos = current.nPos;
  if (info.fMask & SIF_TRACKPOS) info.nTrackPos = current.nTrackPos;
  return true;
}

bool ShowScrollBar(HWND window, int bar, bool show) {
  TWinControl* control = FindControl(window);
  if (!control) return false;
  control->EnsureScrollBars().Show(bar, show);
  return true;
}

}  // namespace vcl
