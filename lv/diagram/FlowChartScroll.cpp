// The chart's scroll bars: their range, page and position from the page at the zoom and
// the offsets, and the offsets from their requests.

#include <algorithm>
#include <climits>

#include "lv/diagram/FlowChart.h"
#include "platform/base/AutoReset.h"
#include "platform/vcl/ScrollBars.h"
#include "platform/vcl/Themes.h"

namespace {

// A page extent in pixels at zoom factor z, within int.
int ZoomedPixels(int page, double z, int twipsPerPixel) {
  const double pixels = page * z / std::max(1, twipsPerPixel);
  return static_cast<int>(std::clamp(pixels, 0.0, static_cast<double>(INT_MAX)));
}

// One bar in page twips: the range is the page, the bar's page what the view shows of it.
// A bar that is not needed gets a range its page covers, which hides it.
void SetBar(vcl::TControlScrollBars& bars, int bar, bool needed, int page, int shown, int offset) {
  vcl::SCROLLINFO info;
  info.fMask = vcl::SIF_RANGE | vcl::SIF_PAGE | vcl::SIF_POS;
  info.nPage = static_cast<unsigned>(std::max(1, shown));
  info.nMax = needed ? std::max(page - 1, static_cast<int>(info.nPage)) : 0;
  info.nPos = needed ? offset : 0;
  bars.SetInfo(bar, info);
}

// The last offset a bar takes: the start of its last page.
int LastOffset(const vcl::SCROLLINFO& info) {
  return std::max(info.nMin, info.nMax - std::max(1, static_cast<int>(info.nPage)) + 1);
}

}  // namespace

void TFlowChart::UpdateScrollBars() {
  // Setting a bar may realign the control, which asks again.
  if (m_updatingBars) return;
  const platform::AutoReset updating(m_updatingBars, true);
  vcl::TControlScrollBars& bars = EnsureScrollBars();
  const double z = GetZoom() * 0.01;
  const TRect area = ScrollBarArea();
  // A control too small to hold both bars beside some content shows none.
  const int extent = vcl::StyleServices().Metric(vcl::tmScrollBarExtent);
  vcl::TBarsNeeded need;
  if (m_ownBars == TOwnScrollBars::Shown && area.Width() > 2 * extent && area.Height() > 2 * extent)
    need = vcl::BarsForContent(ZoomedPixels(m_pageX, z, TwipsPerPixelX()), ZoomedPixels(m_pageY, z, TwipsPerPixelY()),
                               area);
  const TRect client = need.Client(area);
  SetBar(bars, vcl::SB_HORZ, need.horizontal, m_pageX, static_cast<int>(client.Width() * TwipsPerPixelX() / z),
         m_scrollX);
  SetBar(bars, vcl::SB_VERT, need.vertical, m_pageY, static_cast<int>(client.Height() * TwipsPerPixelY() / z),
         m_scrollY);
}

void TFlowChart::SetOwnScrollBars(TOwnScrollBars bars) {
  if (bars == m_ownBars) return;
  m_ownBars = bars;
  UpdateScrollBars();
}

void TFlowChart::ScrollByBar(const vcl::TMessage& message) {
  UpdateScrollBars();
  const bool vertical = message.Msg == vcl::WM_VSCROLL;
  const int bar = vertical ? vcl::SB_VERT : vcl::SB_HORZ;
  vcl::TControlScrollBars& bars = EnsureScrollBars();
  if (!bars.Visible(bar)) return;
  const vcl::SCROLLINFO info = bars.Info(bar);
  const int page = std::max(1, static_cast<int>(info.nPage));
  const int offset = vertical ? m_scrollY : m_scrollX;
  const int wanted = std::clamp(bars.Requested(message, offset, std::max(1, page / 10), page), 0, LastOffset(info));
  if (vertical)
    SetScrollY(wanted);
  else
    SetScrollX(wanted);
}
