#pragma once
// The ruler beside a diagram: tick marks and numbered labels in page units (twips) for the
// diagram's zoom and scroll position. The owner keeps it in step: it sets Zoom when the
// diagram zooms, Scroll when it scrolls, and the spacings from the measurement unit (720
// and 1440 twips for inches, 284 and 568 for centimetres).
//
// The ruler lies along its longer side unless its alignment says otherwise; it draws into
// a cached picture of its client size in device pixels, rebuilt on every change, and
// paints by copying that picture. It is a control, not part of the drawing: its face is
// its Color (the window colour) and its numbers and ticks its font's colour (the window
// text), both the desktop scheme's, so they stay readable in a light and a dark scheme.

#include <memory>
#include <optional>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Image.h"
#include "platform/vcl/Controls.h"

class TFlowRuler : public vcl::TCustomControl {
 public:
  static constexpr int kMaxZoom = 400;
  // The window messages the ruler handles itself.
  static constexpr UINT kEraseBackgroundMessage = 20;
  static constexpr UINT kFontChangedMessage = 45070;

  // Sets the twips per pixel of the screen, shared with the diagram control.
  explicit TFlowRuler(vcl::TComponent* AOwner);
  ~TFlowRuler() override;

  // The page length in twips, 0 meaning the ruler's own length; kept for the owner, not
  // drawn.
  int Page() const { return m_page == 0 ? LengthTwips() : m_page; }
  void SetPage(int page);
  // The page position shown at the ruler's start, in twips; negative values are 0.
  // Raises OnScrollChanged unless the value is the current one.
  int Scroll() const { return m_scroll; }
  void SetScroll(int scroll);
  // Twips between ticks at 100 %, and between labels; values of 0 or less are refused.
  int TickSpacing() const { return m_tickSpacing; }
  void SetTickSpacing(int spacing);
  int LabelSpacing() const { return m_labelSpacing; }
  void SetLabelSpacing(int spacing);
  // Percent, 1 to 400; other values and the current one change nothing.
  int Zoom() const { return m_zoom; }
  int GetZoom() const { return m_zoom; }
  void SetZoom(int zoom);

  vcl::TNotifyEvent OnScrollChanged;
  vcl::TNotifyEvent OnZoomChanged;

  // Horizontal along the top or bottom, or when unaligned and wider than tall.
  bool Horizontal() const;
  // The ruler's length in twips.
  int LengthTwips() const;
  // The spacings of the last drawing, after doubling for the zoom.
  int EffectiveTickSpacing() const { return m_effectiveTick; }
  int EffectiveLabelSpacing() const { return m_effectiveLabel; }

  // Draws the ruler onto a surface of its client size in device pixels.
  void UpdateCachedBitmap();
  void DrawTo(gfx::Surface& surface);
  const std::optional<gfx::Bitmap>& CachedBitmap() const { return m_cache; }

  void Paint() override;
  void Dispatch(vcl::TMessage& Message) override;

 protected:
  void Resize() override;
  void FontChanged() override { CMFontChanged(); }

 private:
  // Rebuilds the cached picture, then invalidates the window.
  void Redraw();
  void CMFontChanged();
  void WMEraseBkgnd(vcl::TMessage& Message) { Message.Result = 1; }
  // The font of the labels: the control font, its height in twips; turned to run
  // upward on a vertical ruler.
  gfx::LogFont LabelFont() const;
  void DrawTicks(gfx::DeviceContext& dc, int tick, int label);
  // The face and the ink as the scheme resolves them now.
  struct TColors {
    COLORREF face = 0, ink = 0;
    friend bool operator==(const TColors&, const TColors&) = default;
  };
  TColors CurrentColors() const;

  int m_page = 0;
  int m_scroll = 0;
  int m_tickSpacing = 720;
  int m_labelSpacing = 1440;
  int m_zoom = 100;
  int m_effectiveTick = 720;
  int m_effectiveLabel = 1440;
  gfx::LogFont m_verticalFont;
  std::optional<gfx::Bitmap> m_cache;
  TColors m_cacheColors;  // what the cached picture was drawn in
};
