// Drawing a node: its shadow, its body with picture, markers and text, its outline while
// dragged, its selection handles and its connection sites.

#include <algorithm>
#include <cmath>
#include <vector>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowNode.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"

namespace {

constexpr gfx::Color kHighlightColor(200, 0, 0);
// Out of 255, so a shadow is about 78 percent opaque and what lies beneath still shows through.
constexpr uint8_t kShadowAlpha = 200;
constexpr THandleFlag kSizeHandles[] = {hfTopLeft,     hfTop,    hfTopRight,   hfRight,
                                        hfBottomRight, hfBottom, hfBottomLeft, hfLeft};
constexpr THandleFlag kSites[] = {hfTop, hfRight, hfBottom, hfLeft, hfDeadCenter};

// The polygon's points moved by (dx, dy), in the one buffer the bodies of every node are
// drawn from (a body draws no other body while it draws), its storage kept from draw to
// draw.
const std::vector<gfx::PointF>& PointsOf(const TPolygon& polygon, int dx, int dy) {
  // The returned reference stays good only until the next call on the same thread, which
  // overwrites the points; each thread fills its own buffer.
  thread_local std::vector<gfx::PointF> points;
  points.resize(static_cast<size_t>(polygon.Count()));
  for (int i = 0; i < polygon.Count(); ++i)
    points[static_cast<size_t>(i)] = {static_cast<float>(polygon[i].X + dx), static_cast<float>(polygon[i].Y + dy)};
  return points;
}

// A brush that paints nothing: the null brush, or one whose colours are all transparent.
bool IsClearBrush(const gfx::Brush& brush) {
  switch (brush.GetType()) {
    case gfx::BrushType::Null: return true;
    case gfx::BrushType::Solid: return brush.GetColor().GetA() == 0;
    // A hatch paints its lines in one colour and the gaps in another, so both must be transparent.
    case gfx::BrushType::Hatch: return brush.GetColor().GetA() == 0 && brush.GetBackgroundColor().GetA() == 0;
  }
  // Any other brush type counts as painting: at worst a fill runs that changes nothing, never the
  // reverse.
  return false;
}

}  // namespace

// One call paints one layer, chosen by the mode, so a node with a shadow, body and handles needs
// several calls. A call that arrives while this node is already drawing returns at once, as do one
// for a node without width or height and one without a device context.
void TFlowNode::Draw(vcl::TCanvas* canvas, TDrawMode mode) {
  if (m_width == 0 || m_height == 0 || m_drawing) return;
  gfx::DeviceContext* dc = canvas ? canvas->Handle() : nullptr;
  if (!dc) return;
  const bool visible = GetVisible();
  // Shadow and body need a visible node, but the drag outline is drawn whatever the visibility.
  const bool body =
      (mode == dmShadow && visible && m_shadow.Visible()) || (mode == dmNormal && visible) || mode == dmOutline;
  const bool handles = mode == dmHandles && GetSelected() && !m_isEditing && visible;
  // When the chart shows all sites, they are drawn in whichever mode this is called with, not just
  // in the sites pass.
  const bool sites = CanLink() && (mode == dmSites || (Chart() && Chart()->ShowAllSites()));
  if (body || handles || sites) {
    const TBusyFlag drawing(m_drawing, true);
    gfx::Graphics graphics(*dc);
    PrepareItemGraphics(graphics, Chart());
    if (body) DrawBody(graphics, mode);
    if (handles) DrawHandles(graphics);
    if (sites) DrawSites(graphics, mode);
  }
  // Runs after the block above, when this node's Graphics object is gone, so each connector draws
  // on the canvas without it.
  if (mode == dmOutline)
    for (int i = 0; i < m_links.GetCount(); ++i) m_links.GetItem(i)->Draw(canvas, dmOutline);
}

void TFlowNode::DrawBody(gfx::Graphics& graphics, TDrawMode mode) {
  gfx::Pen pen = ItemPen(m_pen);
  // The outline mode takes neither branch below, so it keeps this transparent brush and the node's
  // own pen and draws a hollow shape.
  gfx::Brush brush = gfx::SolidBrush(gfx::Color(0, 0, 0, 0));
  TPoint offset;
  if (mode == dmShadow) {
    pen.SetColor(gfx::Color(0, 0, 0, 0));
    brush = gfx::SolidBrush(GdiColor(m_shadow.Brush().Color(), kShadowAlpha));
    offset = m_shadow.Displacement();
  } else if (mode == dmNormal) {
    if (Highlight()) pen = gfx::Pen(kHighlightColor, static_cast<float>(2 * TwipsPerPixelX()));
    // While the node is edited its body takes the chart's colour instead of its own fill.
    brush = m_isEditing && Chart() ? gfx::SolidBrush(GdiColor(Chart()->Color()))
                                   : FillBrush(m_background.Color(), m_background.Brush());
  }
  const std::vector<gfx::PointF>& points = PointsOf(m_polygon, offset.X, offset.Y);
  // Taken from the unmoved polygon; it is used in normal mode only, where the offset is zero
  // anyway.
  const TRect pb = GetPolygonBounds(m_polygon);
  const gfx::SmoothingMode smoothing = graphics.GetSmoothingMode();
  graphics.SetSmoothingMode(gfx::SmoothingMode::AntiAlias);
  if (!m_outlineHidden && !points.empty()) {
    // A clear brush or pen (the shadow's outline, a hollow body) leaves every pixel as it
    // is: it is not drawn.
    if (!IsClearBrush(brush)) graphics.FillPolygon(brush, points.data(), static_cast<int>(points.size()));
    if (pen.GetColor().GetA() != 0) graphics.DrawPolygon(pen, points.data(), static_cast<int>(points.size()));
  }
  if (m_detailPath.GetPointCount() > 0) graphics.DrawPath(pen, m_detailPath);
  if (m_detailFillPath.GetPointCount() > 0) {
    graphics.FillPath(brush, m_detailFillPath);
    graphics.DrawPath(pen, m_detailFillPath);
  }
  // Put back before the picture, markers and text, which draw with the smoothing the caller had
  // set.
  graphics.SetSmoothingMode(smoothing);
  if (mode != dmNormal) return;
  // Without an outline there are no bounds to place a picture in. Markers and text come later and
  // so lie on top of it.
  if (m_polygon.Count() > 0) DrawPicture(graphics, pb);
  DrawMarkers(graphics, pb);
  // The open editor shows the text during an edit.
  if (!m_isEditing) DrawText(graphics);
}

void TFlowNode::DrawPicture(gfx::Graphics& graphics, const TRect& pb) {
  const vcl::TGraphic* graphic = m_picture.Graphic();
  const gfx::RecordingSurface* cache = m_pictureCache ? m_pictureCache->Recording() : nullptr;
  if (!graphic || graphic->Empty() || !cache || m_pictureMode == pmHide) return;
  // The graphic's size is in pixels: 100 pixels at 15 twips each give 1500.
  const int pw = graphic->Width() * TwipsPerPixelX(), ph = graphic->Height() * TwipsPerPixelY();
  // Stretch mode keeps this rectangle, two twips inside the outline's bounds.
  TRect d{pb.Left + 2, pb.Top + 2, pb.Right - 2, pb.Bottom - 2};
  if (m_pictureMode == pmCustomTwip || m_pictureMode == pmCustomPercent) {
    long long x = 0, y = 0;
    if (m_pictureMode == pmCustomTwip) {
      x = std::max<long long>(std::min<long long>(pb.Left + static_cast<long long>(m_pictureX), pb.Left + pw), pb.Left);
      y = std::max<long long>(std::min<long long>(pb.Top + static_cast<long long>(m_pictureY), pb.Top + ph), pb.Top);
    } else {
      // The percentage places the picture's centre. With Left 1000, width 4000, a picture 1500
      // wide and X at 50, x is 1000 + 2000 - 750 = 2250. The product is taken in long long because
      // it could overflow an int.
      x = pb.Left + static_cast<long long>(pb.Width()) * m_pictureX / 100 - pw / 2;
      y = pb.Top + static_cast<long long>(pb.Height()) * m_pictureY / 100 - ph / 2;
      // At 100 percent the same example gives 4250, pulled back to 5000 - 1500 = 3500. For a
      // picture wider than the node the outer max wins, so it starts at the left edge.
      x = std::max<long long>(std::min<long long>(x, pb.Right - pw), pb.Left);
      y = std::max<long long>(std::min<long long>(y, pb.Bottom - ph), pb.Top);
    }
    // The far edges stop at the node's bounds, so a picture larger than the node gets a smaller
    // target rectangle.
    d = {static_cast<int>(x), static_cast<int>(y), static_cast<int>(std::min<long long>(x + pw, pb.Right)),
         static_cast<int>(std::min<long long>(y + ph, pb.Bottom))};
  }
  graphics.SetInterpolationMode(gfx::InterpolationMode::Bilinear);
  graphics.DrawImage(*cache, ToRectF(d));
}

void TFlowNode::DrawMarkers(gfx::Graphics& graphics, const TRect& pb) {
  TFlowChart* chart = Chart();
  const vcl::TCustomImageList* images = chart ? chart->Images() : nullptr;
  if (!images) return;
  // At least 1, since both are divisors below.
  const int px = std::max(1, TwipsPerPixelX()), py = std::max(1, TwipsPerPixelY());
  // Snaps to the nearest whole pixel: at 15 twips, 1010 becomes 1005. Floor rather than a cast
  // keeps the rounding right for negative positions, so -1010 becomes -1005.
  const int ox = static_cast<int>(std::floor(pb.Left / static_cast<double>(px) + 0.5)) * px;
  const int oy = static_cast<int>(std::floor(pb.Top / static_cast<double>(py) + 0.5)) * py;
  const int iw = images->Width() * px, ih = images->Height() * py;
  for (int slot = 0; slot < kNodeMarkerSlots; ++slot) {
    if (!HasMarker(slot)) continue;
    // The print flag counts only away from the screen, where every marker is shown.
    if (chart->DrawTarget != dtScreen && !m_printMarkers[static_cast<size_t>(slot)]) continue;
    vcl::TBitmap bitmap;
    images->GetBitmap(m_markers[static_cast<size_t>(slot)], &bitmap);
    // The place depends on the slot number, so a skipped slot leaves its gap. Icons 16 pixels wide
    // at 15 twips are 240 wide and step by 255, which puts slot 2 at ox + 510; the row ends one
    // pixel above the outline's bounds.
    const gfx::RectF at{static_cast<float>(ox + (iw + px) * slot), static_cast<float>(oy - ih - py),
                        static_cast<float>(iw), static_cast<float>(ih)};
    graphics.DrawImage(bitmap.Image(), at);
  }
}

void TFlowNode::DrawHandles(gfx::Graphics& graphics) {
  if (!Chart()) return;
  const THandleRank rank = Chart()->SelectedItem() == this ? THandleRank::kPrimary : THandleRank::kSecondary;
  // The flag switches the white interior between opaque and fully transparent.
  DrawSizeHandles(graphics, *this, rank, gfx::Color(FillFixedHandles ? 255 : 0, 255, 255, 255),
                  TEdgeFrame::kOuterLessSize);
}

void TFlowNode::DrawSites(gfx::Graphics& graphics, TDrawMode mode) {
  const float px = static_cast<float>(TwipsPerPixelX());
  const double z = Chart() ? Chart()->GetZoom() / 100.0 : 1.0;
  // Dividing by the zoom offsets its scaling: 15 twips become 7.5 at 200 percent and 30 at 50.
  const gfx::Pen blue(gfx::Color(0, 0, 255), px / static_cast<float>(z));
  for (THandleFlag site : kSites) {
    const gfx::RectF r = ToRectF(GetHandleRect(site));
    graphics.DrawLine(blue, r.X, r.Y, r.X + r.Width, r.Y + r.Height);
    graphics.DrawLine(blue, r.X, r.Y + r.Height, r.X + r.Width, r.Y);
    // Only the sites pass marks the highlighted site; hfNone matches no entry of the list, so then
    // none is marked.
    if (mode == dmSites && site == HighlightSite) {
      const gfx::Pen red(gfx::Color(255, 0, 0), static_cast<float>(3 * px / z));
      graphics.DrawRectangle(red, r);
    }
  }
}
