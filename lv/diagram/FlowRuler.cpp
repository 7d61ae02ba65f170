/*
 * Draws a ruler of ticks and numbers that follows the chart's zoom and scroll position. The
 * setters redraw a cached picture through Redraw, and Paint copies that picture, drawing it afresh
 * first if there is none or the scheme's colours have changed. Drawing is done in twips: DrawTo
 * sets up the mapping and widens the spacings until ticks and labels have room, then DrawTicks
 * walks the positions in view.
 */
#include "lv/diagram/FlowRuler.h"

#include <algorithm>
#include <string>

#include "lv/diagram/FlowItem.h"
#include "platform/base/Saturate.h"
#include "platform/base/TextMetrics.h"
#include "platform/gfx/QtSurface.h"
#include "platform/vcl/Graphics.h"

namespace {

constexpr int kTwipsPerInch = 1440;
// Ticks stand at least this many pixels apart.
constexpr int kMinTickPixels = 5;
// Doubling stops here, far beyond any ruler's length.
constexpr int64_t kMaxSpacing = int64_t(1) << 40;

// The spacing doubled until it spans `minimum` twips at the zoom (the setters keep the
// spacings positive; 1 stands in for any other).
int64_t Doubled(int spacing, double zoom, double minimum) {
  // Doubling keeps the positions multiples of the spacing that was set: 144 at zoom 0.25 with a
  // minimum of 75 goes through 288 (72 on screen) to 576.
  int64_t effective = std::max(spacing, 1);
  while (effective * zoom < minimum && effective < kMaxSpacing) effective *= 2;
  return effective;
}

std::u16string Digits(int64_t value) {
  std::u16string text;
  for (char c : std::to_string(value)) text += static_cast<char16_t>(c);
  return text;
}

}  // namespace

TFlowRuler::TFlowRuler(vcl::TComponent* AOwner) : vcl::TCustomControl(AOwner) {
  SetTwipsPerPixel(kTwipsPerInch / platform::ScreenDpiX(), kTwipsPerInch / platform::ScreenDpiY());
  SetParentColor(false);
  SetColor(vcl::clWindow);
  SetTabStop(false);
  // Builds the vertical label font, which LabelFont hands out as it stands, and draws the first
  // picture.
  CMFontChanged();
}

TFlowRuler::~TFlowRuler() = default;

bool TFlowRuler::Horizontal() const {
  switch (Align()) {
    case vcl::alTop:
    case vcl::alBottom: return true;
    case vcl::alLeft:
    case vcl::alRight: return false;
    // Without an alignment to a side the longer dimension decides; a square counts as vertical.
    default: return Width() > Height();
  }
}

int TFlowRuler::LengthTwips() const {
  return Horizontal() ? ScaleToPixels(ClientWidth()) * TwipsPerPixelX()
                      : ScaleToPixels(ClientHeight()) * TwipsPerPixelY();
}

void TFlowRuler::SetPage(int page) {
  m_page = page;
  Redraw();
}

void TFlowRuler::SetScroll(int scroll) {
  if (scroll == m_scroll) return;
  m_scroll = std::max(scroll, 0);
  Redraw();
  if (OnScrollChanged) OnScrollChanged(this);
}

void TFlowRuler::SetTickSpacing(int spacing) {
  // Out-of-range values are ignored, not clamped. DrawTicks divides by the label spacing, so it
  // must stay positive.
  if (spacing <= 0 || spacing == m_tickSpacing) return;
  m_tickSpacing = spacing;
  Redraw();
}

void TFlowRuler::SetLabelSpacing(int spacing) {
  if (spacing <= 0 || spacing == m_labelSpacing) return;
  m_labelSpacing = spacing;
  Redraw();
}

void TFlowRuler::SetZoom(int zoom) {
  // The zoom is a divisor in DrawTicks, so zero is refused as well.
  if (zoom <= 0 || zoom > kMaxZoom || zoom == m_zoom) return;
  m_zoom = zoom;
  Redraw();
  if (OnZoomChanged) OnZoomChanged(this);
}

void TFlowRuler::Resize() {
  UpdateCachedBitmap();
  vcl::TCustomControl::Resize();
}

void TFlowRuler::Redraw() {
  UpdateCachedBitmap();
  Invalidate();
}

void TFlowRuler::CMFontChanged() {
  m_verticalFont = gfx::LogFont();
  // Tenths of a degree: the labels of a vertical ruler read upwards.
  m_verticalFont.escapement = 900;
  m_verticalFont.faceName = Font().Name().substr(0, platform::kMaxFaceNameLength);
  m_verticalFont.height = -20 * Font().Height();
  m_verticalFont.weight = (Font().Style() & vcl::fsBold) ? 700 : 0;
  m_verticalFont.italic = (Font().Style() & vcl::fsItalic) != 0;
  Redraw();
}

void TFlowRuler::Dispatch(vcl::TMessage& Message) {
  switch (Message.Msg) {
    case kEraseBackgroundMessage: return WMEraseBkgnd(Message);
    case kFontChangedMessage: return CMFontChanged();
    default: return vcl::TCustomControl::Dispatch(Message);
  }
}

TFlowRuler::TColors TFlowRuler::CurrentColors() const {
  return {vcl::ColorToRGB(Color()), vcl::ColorToRGB(Font().Color())};
}

gfx::LogFont TFlowRuler::LabelFont() const {
  if (!Horizontal()) return m_verticalFont;
  gfx::LogFont font;
  font.faceName = Font().Name();
  font.height = -20 * Font().Height();
  font.weight = (Font().Style() & vcl::fsBold) ? 700 : 400;
  font.italic = (Font().Style() & vcl::fsItalic) != 0;
  return font;
}

void TFlowRuler::UpdateCachedBitmap() {
  const int width = ScaleToPixels(ClientWidth()), height = ScaleToPixels(ClientHeight());
  // Dropped before the size check, so a ruler without area keeps no stale picture and Paint draws
  // nothing.
  m_cache.reset();
  if (width <= 0 || height <= 0) return;
  m_cacheColors = CurrentColors();
  // The ruler is a control: its face and its ink are the scheme's window colour and
  // text (white and black in a light one), a pair that stays readable in any scheme.
  gfx::ImageSurface surface(width, height, gfx::Color::FromCOLORREF(m_cacheColors.face), platform::ScreenDpiX());
  DrawTo(surface);
  m_cache = surface.ToBitmap();
}

void TFlowRuler::DrawTo(gfx::Surface& surface) {
  gfx::DeviceContext dc(surface);
  // One logical unit is one twip.
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  // The extents take effect because the mapping mode was set first. At 96 dots an inch, 1440 units
  // cover 96 pixels, 15 units each.
  dc.SetWindowExtEx(kTwipsPerInch, kTwipsPerInch);
  dc.SetViewportExtEx(dc.GetDeviceCaps(gfx::LOGPIXELSX), dc.GetDeviceCaps(gfx::LOGPIXELSY));
  dc.SelectFont(LabelFont());
  const COLORREF ink = CurrentColors().ink;
  dc.SetTextColor(ink);
  gfx::LogPen tickPen;
  tickPen.color = ink;
  dc.SelectPen(tickPen);
  dc.SetBkMode(gfx::TRANSPARENT);
  const double z = m_zoom / 100.0;
  const int64_t tick = Doubled(m_tickSpacing, z, kMinTickPixels * TwipsPerPixelX());
  // Labels need room for four digits in the selected font, so the font has to be selected before
  // this measurement.
  const int64_t label = Doubled(m_labelSpacing, z, dc.GetTextExtentPoint(u"9999").cx);
  m_effectiveTick = static_cast<int>(std::min<int64_t>(tick, INT32_MAX));
  m_effectiveLabel = static_cast<int>(std::min<int64_t>(label, INT32_MAX));
  DrawTicks(dc, m_effectiveTick, m_effectiveLabel);
}

void TFlowRuler::DrawTicks(gfx::DeviceContext& dc, int tick, int label) {
  const double z = m_zoom / 100.0;
  const bool horizontal = Horizontal();
  const int h = dc.GetTextExtentPoint(u"1").cy;
  // The visible length is divided by the zoom, then shifted: 9000 twips at 200 % scrolled by 1440
  // end at 4500 + 1440 = 5940.
  const int64_t last = static_cast<int64_t>(LengthTwips() / z + m_scroll);
  const int tickEnd = horizontal ? (ScaleToPixels(ClientHeight()) - 2) * TwipsPerPixelY()
                                 : (ScaleToPixels(ClientWidth()) - 2) * TwipsPerPixelX();
  // Positions before the start are drawn only where a label may still reach in.
  const double reach = dc.GetTextExtentPoint(Digits(last / m_labelSpacing)).cx / z + tick;
  // Truncating the quotient lands on a multiple of the tick: scroll 3000, reach 500 and tick 144
  // give 17 * 144 = 2448.
  int64_t p = std::max<int64_t>(0, static_cast<int64_t>((m_scroll - reach) / tick) * tick);
  for (; p <= last; p += tick) {
    const int e = platform::TruncatedInt(z * static_cast<double>(p - m_scroll));
    if (p > 0 && p % label == 0) {
      // Numbers count the spacing that was set, not the doubled one: with 1440 doubled to 2880 the
      // labels read 2, 4, 6.
      const std::u16string text = Digits(p / m_labelSpacing);
      const int w = dc.GetTextExtentPoint(text).cx / 2;
      if (horizontal)
        dc.TextOut(e - w, 0, text);
      else
        dc.TextOut(0, e + w, text);
    }
    // Ticks begin past the height of the label text and stop two pixels short of the far edge.
    if (horizontal) {
      dc.MoveToEx(e, h);
      dc.LineTo(e, tickEnd);
    } else {
      dc.MoveToEx(h, e);
      dc.LineTo(tickEnd, e);
    }
  }
}

void TFlowRuler::Paint() {
  // A scheme that changed since the picture was drawn has it drawn again in its colours.
  if (!m_cache || m_cacheColors != CurrentColors()) UpdateCachedBitmap();
  if (!m_cache) return;
  vcl::TCanvas& canvas = Canvas();
  if (!canvas.HandleAllocated()) return;
  const vcl::TRect client = ClientRect();
  // The picture is in device pixels and the target in client units, so the copy scales where the
  // two differ.
  canvas.Handle()->StretchBlt({client.Left, client.Top, client.Right, client.Bottom}, *m_cache,
                              {0, 0, m_cache->Width(), m_cache->Height()});
}
