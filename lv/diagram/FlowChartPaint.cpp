// Painting the chart on screen through a back buffer in twips, and dividing the diagram
// into printed pages with their headers and footers.

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowGroup.h"
#include "lv/diagram/FlowLayout.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"
#include "lv/diagram/FlowRichEdit.h"
#include "lv/diagram/Flowhelpers.h"
#include "platform/base/AutoReset.h"
#include "platform/base/Saturate.h"
#include "platform/base/Utf.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/QtSurface.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/text/RichLayout.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DesktopFont.h"
#include "platform/vcl/DocumentColors.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Printers.h"

namespace {

// Marks and pages closer than this many pixels on screen are not drawn.
constexpr int kLeastScreenPixels = 5;
// Pages across and down a print job may have.
constexpr long long kMaxPagesPerDirection = 10000;

// The column and the row of page `page` (from 1) among the pages that begin at those
// places across and down, in the print order.
std::pair<int, int> PageCell(int page, const TPrintSettings& print, const std::vector<double>& columns,
                             const std::vector<double>& rows) {
  const int across = std::max(1, static_cast<int>(columns.size())), down = std::max(1, static_cast<int>(rows.size()));
  if (print.Ordering == poAcrossDown) return {(page - 1) % across, (page - 1) / across};
  return {(page - 1) / down, (page - 1) % down};
}

bool Meets(const TRect& a, const TRect& b) {
  return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

TRect Grown(const TRect& r, long long by) {
  using platform::SaturatedInt;
  return {SaturatedInt(r.Left - by), SaturatedInt(r.Top - by), SaturatedInt(r.Right + by), SaturatedInt(r.Bottom + by)};
}

TRect United(const TRect& a, const TRect& b) {
  // The empty rectangle at the origin adds nothing (its corner first: a rectangle from
  // the int range's one end to the other has no width an int can hold).
  if (b.Left == 0 && b.Top == 0 && b.Right <= 0 && b.Bottom <= 0) return a;
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

TRect PolygonExtent(const TPolygon& polygon) { return polygon.Count() > 0 ? GetPolygonBounds(polygon) : TRect{}; }

// What a node may paint: its box and outline with its extra space, its markers and the
// text picture placed anywhere around its text area.
TRect NodePaintExtent(TFlowNode& node) {
  TRect r = United(node.GetBoundsRect(), PolygonExtent(node.Polygon()));
  const TRect extra = node.GetExtraSpace();
  r = {r.Left - extra.Left, r.Top - extra.Top, r.Right + extra.Right, r.Bottom + extra.Bottom};
  for (int slot = 0; slot < kNodeMarkerSlots; ++slot)
    if (node.HasMarker(slot)) r = United(r, Grown(node.GetImageRect(slot), 5 * TwipsPerPixelX() * (slot + 1)));
  if (node.TextImage()) {
    const TRect c = node.GetClientRect(), t = node.TextImageRect();
    r = United(r, {c.Left - t.Width(), c.Top - t.Height(), c.Right + t.Width(), c.Bottom + t.Height()});
  }
  return r;
}

// What an item may paint, in page twips.
TRect PaintExtent(TFlowItem& item) {
  if (auto* node = dynamic_cast<TFlowNode*>(&item)) return NodePaintExtent(*node);
  TRect r = item.GetBoundsRect();
  if (auto* link = dynamic_cast<TFlowLink*>(&item)) {
    r = United(r, PolygonExtent(link->BeginArrow().Polygon()));
    r = United(r, PolygonExtent(link->EndArrow().Polygon()));
    if (link->GetHasText()) r = United(r, NodePaintExtent(*link->GetTextNode()));
    r = Grown(r, link->Pen().Width() + ArrowHeadLength(5, link->Pen().Width()));
  }
  return r;
}

// What the index keeps for an item: what it may paint or answer a hit test in, so that
// one measure serves the paint and the pointer.
TRect IndexExtent(TFlowItem& item) {
  TRect r = PaintExtent(item);
  if (auto* node = dynamic_cast<TFlowNode*>(&item)) return United(r, node->HitBounds());
  if (auto* link = dynamic_cast<TFlowLink*>(&item)) return United(r, link->HitBounds());
  return r;
}

// The text picture of a shape or of a connector's caption, the part of what they paint
// that a draw may lay out; unknown for the other kinds.
struct TTextPicture {
  bool known = false;
  bool shown = false;
  TRect rect;
  bool operator!=(const TTextPicture& other) const {
    return known != other.known || shown != other.shown || rect.Left != other.rect.Left || rect.Top != other.rect.Top ||
           rect.Right != other.rect.Right || rect.Bottom != other.rect.Bottom;
  }
};

// The node whose text picture the item paints: the node itself, a connector's caption
// node (none while it shows no caption); `known` false for the other kinds. Told by the
// item's class, which a walk over every item asks far more cheaply than a cast.
TFlowNode* TextNodeOf(TFlowItem& item, bool& known) {
  known = true;
  switch (item.ItemClass()) {
    case TFlowItem::TItemClass::Node: return static_cast<TFlowNode*>(&item);
    case TFlowItem::TItemClass::Link: {
      auto& link = static_cast<TFlowLink&>(item);
      return link.GetHasText() ? link.GetTextNode() : nullptr;
    }
    default: known = false; return nullptr;
  }
}

TTextPicture TextPictureOf(TFlowNode* node, bool known) {
  if (!known) return {};
  if (!node) return {true, false, {}};
  return {true, node->TextImage() != nullptr, node->TextImageRect()};
}

// The parts of a header or footer with the alignment each is set in.
std::array<std::pair<const std::u16string*, THorizontalAlign>, 3> PlacedParts(const THeaderFooterParts& parts) {
  return {{{&parts.left, haLeft}, {&parts.centre, haCenter}, {&parts.right, haRight}}};
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The screen

void TFlowChart::Invalidate() {
  if (m_updateCount > 0) return;
  m_otherChanges = true;
  vcl::TCustomControl::Invalidate();
}

void TFlowChart::InvalidateItem(TFlowItem& item) {
  if (m_updateCount > 0) return;
  if (!m_movingItems || !m_movingItems->count(&item)) m_otherChanges = true;
  vcl::TCustomControl::Invalidate();
}

TRect TFlowChart::PaintedArea(const std::unordered_set<TFlowItem*>& items) {
  TRect area;
  bool first = true;
  for (TFlowItem* item : items) {
    const TRect r = PaintExtent(*item);
    area = first ? r : United(area, r);
    first = false;
  }
  // Handles stand outside the bounds at their size in pixels, whatever the zoom.
  const double z = GetZoom() / 100.0;
  return Grown(area, static_cast<long long>((m_handles->Size() + 4 * TwipsPerPixelX()) / z) + 2);
}

vcl::TCanvas* TFlowChart::GetCanvas() { return m_paintCanvas ? m_paintCanvas : &Canvas(); }

void TFlowChart::Paint() {
  gfx::DeviceContext* dc = Canvas().Handle();
  if (!dc) return;
  if (!m_useCached || !m_paintBitmap) {
    // The client area: the scroll bars paint beside it. A buffer of the same size is
    // painted again, as the view's background covers all of it first.
    // The buffer has the device's pixels, at the resolution of the page's inch on it.
    const gfx::DeviceInfo& info = dc->GetSurface().Info();
    const int width = std::max(1, ScaleToPixels(ClientWidth())), height = std::max(1, ScaleToPixels(ClientHeight()));
    const int dpi = std::max(1, static_cast<int>(std::lround(info.dpiX / vcl::DesktopFontScale())));
    const gfx::DeviceInfo* kept = m_paintBitmap ? &m_paintBitmap->Info() : nullptr;
    const bool sameBuffer = kept && kept->width == width && kept->height == height && kept->dpiX == dpi;
    if (!sameBuffer) m_paintBitmap = std::make_unique<gfx::ImageSurface>(width, height, GdiColor(Color()), dpi);
    // After a drag step that changed nothing but what it moved, the picture is drawn
    // again only where the moved items were and are.
    const TPaintedView view{m_scrollX, m_scrollY, GetZoom()};
    const bool inPlace = sameBuffer && m_movedArea && !m_otherChanges && view == m_paintedView;
    RenderView(*m_paintBitmap, inPlace ? &*m_movedArea : nullptr);
    m_paintedView = view;
    m_movedArea.reset();
    m_otherChanges = false;
  }
  gfx::Graphics graphics(*dc);
  graphics.DrawImage(*m_paintBitmap,
                     gfx::RectF{0, 0, static_cast<float>(ClientWidth()), static_cast<float>(ClientHeight())});
}

void TFlowChart::RenderView(gfx::Surface& target, const TRect* area) {
  // The page and what is on it in the document's colours; the scheme stays outside.
  const vcl::TDocumentColors documentColors;
  vcl::TCanvas canvas;
  canvas.Attach(target, 1440);
  const platform::AutoReset<vcl::TCanvas*> painting(m_paintCanvas, &canvas);
  const platform::AutoReset<int> drawTarget(DrawTarget, dtScreen);
  const gfx::DeviceInfo& info = target.Info();
  const double z = GetZoom() / 100.0;
  if (area) {
    // Everything below is clipped to the area's whole pixels, and a pixel more.
    const double px = 1440.0 / std::max(1, info.dpiX), py = 1440.0 / std::max(1, info.dpiY);
    const auto pixel = [](double twips, double per, double (*toWhole)(double)) {
      return platform::SaturatedInt(static_cast<long long>(toWhole(twips / per)) * static_cast<long long>(per));
    };
    const auto down = [](double v) { return std::floor(v); };
    const auto up = [](double v) { return std::ceil(v); };
    canvas.Handle()->IntersectClipRect(
        pixel((area->Left - m_scrollX) * z - px, px, down), pixel((area->Top - m_scrollY) * z - py, py, down),
        pixel((area->Right - m_scrollX) * z + px, px, up), pixel((area->Bottom - m_scrollY) * z + py, py, up));
  }
  {
    gfx::Graphics background(*canvas.Handle());
    background.SetPageUnit(gfx::Unit::Pixel);
    background.FillRectangle(gfx::SolidBrush(GdiColor(Color())), 0, 0, info.width * 1440.0f / info.dpiX,
                             info.height * 1440.0f / info.dpiY);
  }
  if (OnAdvancedCustomDraw) OnAdvancedCustomDraw(this, vcl::cdPrePaint);
  DrawGrid(canvas);
  LayoutPrePaint(&canvas, false);
  // The page rectangle the window shows, with room for what items draw past their edges.
  const TRect visible = Grown({m_scrollX, m_scrollY, platform::SaturatedInt(m_scrollX + ViewWidth() / z),
                               platform::SaturatedInt(m_scrollY + ViewHeight() / z)},
                              static_cast<long long>(4 * TwipsPerPixelX() / z) + 2);
  const TRect shown = area ? TRect{std::max(visible.Left, area->Left), std::max(visible.Top, area->Top),
                                   std::min(visible.Right, area->Right), std::min(visible.Bottom, area->Bottom)}
                           : visible;
  DrawLayers(canvas, false, DiagramShortcuts() ? &shown : nullptr);
  LayoutPostPaint(&canvas, false);
  m_timeline->Draw(this, m_vsmDataUpdater, &canvas, ShowTimeline ? TTimelineShow::kShown : TTimelineShow::kHidden);
  if (ShowVsmDataBox) m_dataBox->Draw(this, m_vsmDataUpdater, &canvas);
  DrawPageBreaks(canvas);
  DrawSelection(canvas);
  DrawRubberBand(canvas);
  DrawAutoPanGhost(canvas);
  if (OnAdvancedCustomDraw) OnAdvancedCustomDraw(this, vcl::cdPostPaint);
}

int64_t TFlowChart::IndexScale() const {
  return (int64_t{GetZoom()} << 32) | (int64_t{TwipsPerPixelX() & 0xFFFF} << 16) | (TwipsPerPixelY() & 0xFFFF);
}

bool TFlowChart::IndexedNear(const TRect& area, std::vector<TFlowItem*>& out) {
  // A load sets what it reads without telling the index, and has it measure every item
  // at its end.
  if (!DiagramShortcuts() || m_items->IsLoading()) return false;
  TItemIndex& index = m_items->Index();
  index.Mark(area, &IndexExtent, IndexScale());
  index.AppendCandidates(out);
  return true;
}

bool TFlowChart::ItemsNear(const TRect& area, std::vector<TFlowItem*>& out) {
  // While a load or a bulk add renumbers at its end, the stacking order is the list's.
  if (m_items->IsBulkAdding()) return false;
  const auto first = static_cast<std::ptrdiff_t>(out.size());
  if (!IndexedNear(area, out)) return false;
  // The list's order, which its stacking order numbers.
  std::sort(out.begin() + first, out.end(),
            [](const TFlowItem* a, const TFlowItem* b) { return a->ZOrder() < b->ZOrder(); });
  return true;
}

void TFlowChart::ItemsMeeting(const TRect& area, std::vector<TFlowItem*>& out) {
  const auto first = static_cast<std::ptrdiff_t>(out.size());
  if (ItemsNear(area, out)) {
    // An item whose whole index extent lies inside the area paints inside it: only those
    // across its edge are measured again.
    const TItemIndex& index = m_items->Index();
    out.erase(std::remove_if(out.begin() + first, out.end(),
                             [&](TFlowItem* item) {
                               return !index.MarkedInside(*item, area) && !Meets(PaintExtent(*item), area);
                             }),
              out.end());
    return;
  }
  for (int i = 0; i < m_items->GetCount(); ++i)
    if (TFlowItem* item = m_items->GetItem(i); Meets(PaintExtent(*item), area)) out.push_back(item);
}

void TFlowChart::DrawLayers(vcl::TCanvas& canvas, bool selectedOnly, const TRect* visible) {
  std::vector<TFlowItem*> shown;
  if (visible)
    ItemsMeeting(*visible, shown);
  else
    for (int i = 0; i < m_items->GetCount(); ++i) shown.push_back(m_items->GetItem(i));
  // The shown items go into the layers -2, -1 and 0 (others are never drawn), each kept
  // in the items' order.
  std::array<std::vector<TFlowItem*>, 3> layers;
  for (TFlowItem* item : shown) {
    const int layer = item->Layer();
    if (layer < -2 || layer > 0 || (selectedOnly && !item->GetSelected())) continue;
    layers[static_cast<size_t>(layer + 2)].push_back(item);
  }
  for (const std::vector<TFlowItem*>& items : layers)
    for (TFlowItem* item : items) {
      bool known = false;
      TFlowNode* textNode = TextNodeOf(*item, known);
      const TTextPicture before = TextPictureOf(textNode, known);
      item->Draw(&canvas, dmShadow);
      item->Draw(&canvas, dmNormal);
      // Drawing may lay out a text picture, which widens what the item paints; an item
      // whose picture stays is not measured again.
      if (!before.known || TextPictureOf(TextNodeOf(*item, known), known) != before) m_items->Index().Touch(*item);
    }
}

void TFlowChart::DrawGrid(vcl::TCanvas& canvas) {
  const TGridSettings& grid = *m_grid;
  // A step of nothing would never end: such a grid draws no dots.
  if (!grid.Visible() || grid.MajorWidth() <= 0 || grid.MajorHeight() <= 0 || grid.TickWidth() <= 0 ||
      grid.TickHeight() <= 0)
    return;
  const double z = GetZoom() / 100.0;
  const int px = TwipsPerPixelX(), py = TwipsPerPixelY();
  long long sx = grid.MajorWidth(), sy = grid.MajorHeight();
  while (kLeastScreenPixels * px > sx * z || kLeastScreenPixels * py > sy * z) {
    sx *= 2;
    sy *= 2;
  }
  gfx::Graphics graphics(*canvas.Handle());
  graphics.SetPageUnit(gfx::Unit::Pixel);
  const gfx::SolidBrush dot(GdiColor(m_grid->Pen().Color()));
  const double endX = ViewWidth() / z + m_scrollX, endY = ViewHeight() / z + m_scrollY;
  // Marks left of the window are not looked at.
  const long long firstX = std::max(sx, m_scrollX / sx * sx), firstY = std::max(sy, m_scrollY / sy * sy);
  for (long long x = firstX; x <= endX; x += sx) {
    for (long long y = firstY; y <= endY; y += sy) {
      if (x % grid.TickWidth() != 0 && y % grid.TickHeight() != 0) continue;
      graphics.FillRectangle(dot, static_cast<float>(std::trunc(z * (x - m_scrollX))),
                             static_cast<float>(std::trunc(z * (y - m_scrollY))), static_cast<float>(px),
                             static_cast<float>(py));
    }
  }
}

void TFlowChart::DrawPageBreaks(vcl::TCanvas& canvas) {
  const TPageBreakSettings& breaks = *m_pageBreaks;
  const double z = GetZoom() / 100.0;
  const int w = breaks.Width(), h = breaks.Height();
  // Pages of nothing (or of a few pixels) show no breaks.
  if (!breaks.Visible() || w <= 0 || h <= 0) return;
  if (kLeastScreenPixels * TwipsPerPixelX() >= w * z || kLeastScreenPixels * TwipsPerPixelY() >= h * z) return;
  gfx::Graphics graphics(*canvas.Handle());
  graphics.SetPageUnit(gfx::Unit::Pixel);
  const gfx::Pen pen = ItemPen(m_pageBreaks->Pen());
  const float viewW = static_cast<float>(ViewWidth()), viewH = static_cast<float>(ViewHeight());
  // Breaks that follow the print settings stand where the printout ends its pages (a page
  // ends before a shape it would cut), then on at the printed page's length; a size of the
  // user's own stands at each of its multiples.
  const double scale = PrintScale();
  const TPoint area = m_printSettings->GetPrintAreaSize();
  const auto lines = [&](bool across, double step, double viewEnd, const std::function<void(float)>& draw) {
    double last = 0;
    if (breaks.UsePrintSettings()) {
      const std::vector<double> starts = PageStarts(across, scale);
      for (std::size_t i = 1; i < starts.size() && starts[i] <= viewEnd; ++i) draw(float(starts[i]));
      last = starts.back();
      step = std::max(1, across ? area.X : area.Y) / scale;
      if (kLeastScreenPixels * (across ? TwipsPerPixelX() : TwipsPerPixelY()) >= step * z) return;
    }
    for (double at = last + step; at <= viewEnd; at += step) draw(float(at));
  };
  lines(/*across=*/true, w, ViewWidth() / z + m_scrollX, [&](float x) {
    const float at = std::trunc(float(z) * (x - float(m_scrollX)));
    if (at >= 0) graphics.DrawLine(pen, at, 0, at, viewH);
  });
  lines(/*across=*/false, h, ViewHeight() / z + m_scrollY, [&](float y) {
    const float at = std::trunc(float(z) * (y - float(m_scrollY)));
    if (at >= 0) graphics.DrawLine(pen, 0, at, viewW, at);
  });
}

void TFlowChart::DrawSelection(vcl::TCanvas& canvas) {
  TFlowItem* current = SelectedItem();
  for (int i = 0; i < m_selection->GetCount(); ++i) {
    m_selection->GetItem(i)->Draw(&canvas, dmHandles);
    if (current && current->Group()) current->Group()->Draw(&canvas, dmOutline);
  }
  // The item being drawn shows whole, visible or not.
  if (current) current->Draw(&canvas, m_created ? dmOutline : dmHandles);
  if (m_linkTarget) m_linkTarget->Draw(&canvas, dmSites);
}

void TFlowChart::DrawRubberBand(vcl::TCanvas& canvas) {
  TRect band = m_rubberBand;
  NormalizeRect(band);
  if (band.Width() <= 0 && band.Height() <= 0) return;
  gfx::Graphics graphics(*canvas.Handle());
  PrepareItemGraphics(graphics, this);
  graphics.FillRectangle(gfx::SolidBrush(GdiColor(vcl::clHighlight, 32)), ToRectF(band));
  graphics.DrawRectangle(gfx::Pen(GdiColor(vcl::clHighlight), 2.0f * TwipsPerPixelX()), ToRectF(band));
}

// ---------------------------------------------------------------------------------------
// Pages

TRect TFlowChart::PrintedExtent() const {
  const TRect w =
      WorkspaceRect(m_printSettings->Selection ? (wrSelected | wrExtraSpace) : (wrExtraSpace | wrFromOrigin));
  return {w.Left - TwipsPerPixelX(), w.Top - TwipsPerPixelY(), w.Right + TwipsPerPixelX(), w.Bottom + TwipsPerPixelY()};
}

double TFlowChart::PrintScale() const {
  const TPrintSettings& p = *m_printSettings;
  const TPoint area = p.GetPrintAreaSize();
  // Margins wider than the paper leave a print area of a twip, not of nothing.
  const double ax = std::max(1, area.X), ay = std::max(1, area.Y);
  const TRect w = PrintedExtent();
  const double ww = std::max(1, w.Width()), wh = std::max(1, w.Height());
  if (p.Scaling == psFitTo)
    return std::min({ax * std::max(1, p.FitToPagesX) / ww, ay * std::max(1, p.FitToPagesY) / wh, 1.0});
  if (p.Scaling == psZoom) return std::clamp(p.Zoom, 1, 400) * 0.01;
  return 1;
}

// Where the pages begin along one axis, in page twips: a page as long as the print area
// allows, unless that cuts a shape that a page could hold whole: then it ends before that
// shape (a page keeps at least half its length), and the shape begins the next page. A last
// page with nothing printed on it is no page.
std::vector<double> TFlowChart::PageStarts(bool across, double scale) const {
  const TPoint area = m_printSettings->GetPrintAreaSize();
  const double page = std::max(1, across ? area.X : area.Y) / scale;
  const TRect w = PrintedExtent();
  const bool selection = m_printSettings->Selection;
  const double origin = selection ? (across ? w.Left : w.Top) : 0;
  const double end = across ? w.Right : w.Bottom;
  struct Span {
    double from, to;
    bool shape;
  };
  std::vector<Span> spans;
  for (int i = 0; i < m_items->GetCount(); ++i) {
    TFlowItem* item = m_items->GetItem(i);
    if (!item->GetVisible() || (selection && !item->GetSelected())) continue;
    const TRect r = item->GetBoundsRect();
    spans.push_back({double(across ? r.Left : r.Top), double(across ? r.Right : r.Bottom),
                     dynamic_cast<TFlowNode*>(item) != nullptr});
  }
  // The value stream's timeline and data box print with the whole diagram.
  if (!selection && ShowTimeline)
    spans.push_back({0, double(across ? m_timeline->RightExtent() : m_timeline->BottomExtent()), false});
  if (!selection && ShowVsmDataBox)
    spans.push_back({0, double(across ? m_dataBox->RightExtent() : m_dataBox->BottomExtent()), false});
  std::vector<double> starts{origin};
  for (double start = origin; start + page < end && starts.size() < static_cast<std::size_t>(kMaxPagesPerDirection);) {
    double cut = start + page;
    for (bool moved = true; moved;) {
      moved = false;
      for (const Span& span : spans)
        if (span.shape && span.from < cut && span.to > cut && span.to - span.from <= page &&
            span.from >= start + page / 2) {
          cut = span.from;
          moved = true;
        }
    }
    starts.push_back(cut);
    start = cut;
  }
  const auto printsOn = [&](double from) {
    return std::any_of(spans.begin(), spans.end(), [&](const Span& span) { return span.to > from; });
  };
  while (starts.size() > 1 && !printsOn(starts.back())) starts.pop_back();
  return starts;
}

void TFlowChart::PreviewPageInit(int& across, int& down, double& scale) {
  scale = PrintScale();
  across = static_cast<int>(PageStarts(true, scale).size());
  down = static_cast<int>(PageStarts(false, scale).size());
}

int TFlowChart::PreviewPageCount() {
  int across = 1, down = 1;
  double scale = 1;
  PreviewPageInit(across, down, scale);
  return across * down;
}

TRect TFlowChart::PreviewPageRect(int page) {
  const double s = PrintScale();
  const std::vector<double> columns = PageStarts(true, s), rows = PageStarts(false, s);
  const int across = static_cast<int>(columns.size()), down = static_cast<int>(rows.size());
  if (page < 1 || page > across * down) return {};
  const auto [column, row] = PageCell(page, *m_printSettings, columns, rows);
  const TRect w = PrintedExtent();
  const TPoint area = m_printSettings->GetPrintAreaSize();
  const double ax = std::max(1, area.X), ay = std::max(1, area.Y);
  using platform::SaturatedInt;
  const auto edge = [](const std::vector<double>& starts, int at, double length) {
    return static_cast<long long>(at + 1 < static_cast<int>(starts.size()) ? starts[at + 1] : starts[at] + length);
  };
  const long long left = static_cast<long long>(columns[column]), top = static_cast<long long>(rows[row]);
  const TRect r{SaturatedInt(left), SaturatedInt(top), SaturatedInt(edge(columns, column, ax / s)),
                SaturatedInt(edge(rows, row, ay / s))};
  const TRect cut{std::max(r.Left, w.Left), std::max(r.Top, w.Top), std::min(r.Right, w.Right),
                  std::min(r.Bottom, w.Bottom)};
  return cut.Width() > 0 && cut.Height() > 0 ? cut : TRect{};
}

void TFlowChart::LoadHeaderFooterPart(const std::u16string& part, THorizontalAlign align, const vcl::TStrings& fields) {
  TFlowRichEdit& edit = *m_helperRich;
  edit.Editor().SetPlainText(u"");
  edit.SelectAll();
  edit.Paragraph2().SetHorizontalAlign(align);
  edit.SetSelText(part);
  ReplaceHeaderFooterFields(&edit, fields);
}

void TFlowChart::CreateHeaderOrFooter(std::u16string_view text, const vcl::TStrings& fields, vcl::TBitmap* bitmap) {
  if (!bitmap) return;
  const THeaderFooterParts parts = SplitHeaderFooterText(text);
  TFlowRichEdit& edit = *m_helperRich;
  edit.SetBounds(0, 0, bitmap->Width(), bitmap->Height());
  for (auto [part, align] : PlacedParts(parts)) {
    LoadHeaderFooterPart(*part, align, fields);
    TRect rect{0, 0, bitmap->Width(), bitmap->Height()};
    vcl::TBitmap band;
    RenderRichEditToBitmap(&edit, rect, &band);
    StretchBitmapToCanvas(&bitmap->Canvas(), {0, 0, band.Width(), band.Height()}, &band,
                          {0, 0, band.Width(), band.Height()});
  }
  edit.SetBounds(0, 0, 0, 0);
}

void TFlowChart::PrintHeaderOrFooter(std::u16string_view text, const vcl::TStrings& fields, gfx::Surface& target,
                                     const TRect& band) {
  const gfx::DeviceInfo& info = target.Info();
  gfx::RecordingSurface screen(gfx::DeviceInfo::Plain(1, 1), gfx::TextMetricsKind::Font);
  const int widthTwips = band.Width() * 1440 / std::max(1, info.dpiX);
  const int heightTwips = band.Height() * 1440 / std::max(1, info.dpiY);
  const THeaderFooterParts parts = SplitHeaderFooterText(text);
  for (auto [part, align] : PlacedParts(parts)) {
    LoadHeaderFooterPart(*part, align, fields);
    rtf::RichLayout layout(screen);
    rtf::FormatRequest request;
    request.rect = request.page = {0, 0, widthTwips, heightTwips};
    layout.Format(m_helperRich->Editor().Text(), request);
    layout.Render(target, band.Left * 1440.0 / info.dpiX, band.Top * 1440.0 / info.dpiY);
  }
}

void TFlowChart::DrawHeaderAndFooter(vcl::TCanvas& canvas, int page, int shownPage, int shownCount, TPoint origin) {
  const TPrintSettings& p = *m_printSettings;
  const gfx::DeviceInfo& info = canvas.Handle()->GetSurface().Info();
  const int sx = vcl::Screen ? vcl::Screen->PixelsPerInch() : 96, sy = sx;
  const int dx = info.dpiX, dy = info.dpiY;
  const TPoint area = p.GetPrintAreaSize();
  vcl::TStringList fields;
  for (const std::u16string& line : p.Fields) fields.Add(line);
  const bool shown = shownPage != 0 || shownCount != 0;
  fields.SetValues(u"page", platform::FromUtf8(std::to_string(shown ? shownPage : page)));
  fields.SetValues(u"pages", platform::FromUtf8(std::to_string(shown ? shownCount : PreviewPageCount())));
  const auto band = [&](const std::u16string& text, int height, int top) {
    if (height <= 0) return;
    const TRect to{origin.X, top, origin.X + area.X * dx / 1440, top + height * dy / 1440};
    // On paper the text is set as text: sharp at the printer's resolution, and found by
    // whoever searches the document.
    if (info.printer) {
      PrintHeaderOrFooter(text, fields, canvas.Handle()->GetSurface(), to);
      return;
    }
    vcl::TBitmap bitmap;
    bitmap.SetSize(std::max(1, area.X * sx / 1440), std::max(1, height * sy / 1440));
    CreateHeaderOrFooter(text, fields, &bitmap);
    bitmap.SetTransparent(true);
    StretchBitmapToCanvas(&canvas, to, &bitmap, {0, 0, bitmap.Width(), bitmap.Height()});
  };
  band(p.Header, p.TopMargin() - p.HeaderMargin, p.HeaderMargin * dy / 1440 - info.offsetY);
  band(p.Footer, p.BottomMargin() - p.FooterMargin,
       (p.TopMargin() + area.Y + p.FooterMargin) * dy / 1440 - info.offsetY);
}

int TFlowChart::PreviewPage(vcl::TCanvas* canvas, int page, int shownPage, int shownCount) {
  if (!canvas || !canvas->Handle()) return 0;
  // Every change is undone on the way out, also when drawing fails.
  const platform::AutoReset<bool> cached(m_useCached, true);
  const platform::AutoReset<int> scrollX(m_scrollX, m_scrollX), scrollY(m_scrollY, m_scrollY);
  const platform::AutoReset<int> zoomLevel(m_zoomLevel, m_zoomLevel), effective(m_effectiveZoom, m_effectiveZoom);
  const platform::AutoReset<int> drawTarget(DrawTarget, DrawTarget);
  const vcl::TDocumentColors documentColors;
  const TCanvasDCReset mapping(canvas);
  gfx::DeviceContext& dc = *canvas->Handle();
  const int saved = dc.SaveDC();
  const TRect r = PreviewPageRect(page);
  int drawn = 0;
  if (r.Width() > 0 && r.Height() > 0) {
    int across = 1, down = 1;
    double s = 1;
    PreviewPageInit(across, down, s);
    m_scrollX = m_scrollY = 0;
    m_zoomLevel = m_effectiveZoom = 100;
    DrawTarget = dtPrinter;
    const gfx::DeviceInfo& info = dc.GetSurface().Info();
    const TPrintSettings& p = *m_printSettings;
    const TPoint area = p.GetPrintAreaSize();
    const int dx = info.dpiX, dy = info.dpiY;
    const int left = p.LeftMargin() * dx / 1440 - info.offsetX, top = p.TopMargin() * dy / 1440 - info.offsetY;
    const int pw = std::max(1, area.X) * dx / 1440, ph = std::max(1, area.Y) * dy / 1440;
    dc.SetMapMode(gfx::MM_TEXT);
    DrawHeaderAndFooter(*canvas, page, shownPage, shownCount, {left, top});
    int shiftX = 0, shiftY = 0;
    const int cw = r.Width() * dx / 1440, ch = r.Height() * dy / 1440;
    if (p.CenterHorizontal && cw < pw) shiftX = pw / 2 - cw / 2;
    if (p.CenterVertical && ch < ph) shiftY = ph / 2 - ch / 2;
    dc.IntersectClipRect(left, top, left + pw, top + ph);
    // A page that ends before a shape leaves that shape to the next page: nothing of it
    // shows in the rest of this page's area.
    const std::vector<double> columns = PageStarts(true, s), rows = PageStarts(false, s);
    const auto [column, row] = PageCell(page, p, columns, rows);
    const auto ownPart = [s](const std::vector<double>& starts, int at, int dpi, int whole) {
      if (at + 1 >= static_cast<int>(starts.size())) return whole;
      return std::min(whole, static_cast<int>(std::ceil((starts[at + 1] - starts[at]) * s * dpi / 1440)));
    };
    dc.IntersectClipRect(left + shiftX, top + shiftY, left + shiftX + ownPart(columns, column, dx, pw),
                         top + shiftY + ownPart(rows, row, dy, ph));
    dc.SetMapMode(gfx::MM_ANISOTROPIC);
    const int extent = std::max(1, static_cast<int>(1440 / s));
    dc.SetWindowExtEx(extent, extent);
    dc.SetViewportExtEx(dx, dy);
    dc.SetWindowOrgEx(r.Left, r.Top);
    dc.SetViewportOrgEx(left + shiftX, top + shiftY);
    const bool selection = p.Selection;
    LayoutPrePaint(canvas, selection);
    DrawLayers(*canvas, selection, nullptr);
    if (!selection) {
      m_timeline->Draw(this, m_vsmDataUpdater, canvas, ShowTimeline ? TTimelineShow::kShown : TTimelineShow::kHidden);
      if (ShowVsmDataBox) m_dataBox->Draw(this, m_vsmDataUpdater, canvas);
    }
    LayoutPostPaint(canvas, selection);
    drawn = 1;
  }
  dc.RestoreDC(saved);
  return drawn;
}

bool TFlowChart::Print() {
  const platform::AutoReset<int> drawTarget(DrawTarget, dtPrinter);
  vcl::TPrinter& printer = vcl::Printer();
  const int count = PreviewPageCount();
  try {
    printer.BeginDoc();
  } catch (const std::exception&) {
    return false;
  }
  bool ok = true;
  try {
    for (int n = 1; n <= count; ++n) {
      PreviewPage(&printer.Canvas(), n, 0, 0);
      if (n < count) printer.NewPage();
    }
  } catch (const std::exception&) {
    ok = false;
  }
  try {
    if (ok) {
      printer.EndDoc();
    } else {
      printer.Abort();
    }
  } catch (const std::exception&) {
    ok = false;
  }
  return ok;
}
