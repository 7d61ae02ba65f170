#include "lv/services/PageProducer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "core/document/PageSetup.h"
#include "lv/diagram/Resamplebitmap.h"
#include "lv/services/HeaderFooter.h"
#include "lv/services/PrinterPaper.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/TextMetrics.h"
#include "platform/base/Utf.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/RichEdit.h"
#include "platform/webctl/HtmlPictures.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/SessionService.h"

using namespace vcl;

namespace {

int ToPixels(double twips, int dpi) { return static_cast<int>(twips * dpi / 1440); }
int ToPixelsUp(double twips, int dpi) { return static_cast<int>(std::ceil(twips * dpi / 1440)); }

// A guard that puts the canvas's mapping back as it found it.
class MappingGuard {
 public:
  explicit MappingGuard(gfx::DeviceContext& dc)
      : m_dc(dc), m_mode(dc.GetMapMode()), m_window(dc.GetWindowExt()), m_viewport(dc.GetViewportExt()) {}
  ~MappingGuard() {
    m_dc.SetMapMode(m_mode);
    m_dc.SetWindowExtEx(m_window.cx, m_window.cy);
    m_dc.SetViewportExtEx(m_viewport.cx, m_viewport.cy);
  }
  MappingGuard(const MappingGuard&) = delete;
  MappingGuard& operator=(const MappingGuard&) = delete;

 private:
  gfx::DeviceContext& m_dc;
  int m_mode;
  gfx::Size m_window, m_viewport;
};

std::u16string FormattedTime(double when, bool (*format)(double, const char16_t*, std::u16string&),
                             const char16_t* picture) {
  std::u16string text;
  return format(when, picture, text) ? text : std::u16string();
}

}  // namespace

// Hears when the form frees the hidden rich edit before the producer goes.
class CBitmapPageProducer::CEditWatch : public TComponent {
 public:
  explicit CEditWatch(TRichEdit*& edit) : TComponent(nullptr), m_edit(edit) { m_edit->FreeNotification(this); }
  ~CEditWatch() override {
    if (m_edit) m_edit->RemoveFreeNotification(this);
  }

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove && component == m_edit) m_edit = nullptr;
  }

 private:
  TRichEdit*& m_edit;
};

CBitmapPageProducer::CBitmapPageProducer(TWinControl* form) {
  m_richEdit = New<TRichEdit>(form);
  m_editWatch = std::make_unique<CEditWatch>(m_richEdit);
  m_richEdit->SetVisible(false);
  m_richEdit->SetParent(form);
  m_richEdit->SetWordWrap(true);
}

CBitmapPageProducer::~CBitmapPageProducer() {
  TRichEdit* edit = m_richEdit;
  m_editWatch.reset();
  delete edit;
}

void CBitmapPageProducer::SetOverlap(int horizontal, int vertical) {
  m_overlapX = std::max(0, horizontal);
  m_overlapY = std::max(0, vertical);
}

namespace {

// The page's geometry on a paper (twips, turned to the page setup's orientation): the
// margins are the page setup's or the printer's unprintable strips, whichever is wider.
struct PageGeometry {
  int paperWidth, paperHeight;
  double left, top, contentWidth, contentHeight;
};

PageGeometry GeometryOf(const CPageSetup& setup, int paperWidth, int paperHeight) {
  const bool landscape = setup.GetOrientation() != 0;
  if ((landscape && paperWidth < paperHeight) || (!landscape && paperHeight < paperWidth))
    std::swap(paperWidth, paperHeight);
  PRINTERMETRICS strips{};
  GetPrinterMargins(strips);
  PageGeometry g{paperWidth, paperHeight, 0, 0, 0, 0};
  g.left = std::max<double>(std::trunc(setup.GetLeftMargin()), strips.nLeftStrip);
  g.top = std::max<double>(std::trunc(setup.GetTopMargin()), strips.nTopStrip);
  g.contentWidth = paperWidth - std::max<double>(setup.GetRightMargin(), strips.nRightStrip) - g.left;
  g.contentHeight = paperHeight - std::max<double>(setup.GetBottomMargin(), strips.nBottomStrip) - g.top;
  return g;
}

// The pixels of a page's picture: those its content is measured and laid out in (the
// measurement converter's), not the forms' pixels, which grow with the desktop's font.
int ScreenDpi() { return platform::ScreenDpiX(); }

// Whether the lines [from, to) across the axis (rows for rows, columns for columns) are
// white, as the paper is: printed, they leave the page as it was.
bool IsWhiteBand(const gfx::Bitmap& content, int from, int to, bool rows) {
  const int length = rows ? content.Width() : content.Height();
  for (int at = std::max(0, from); at < to; ++at)
    for (int i = 0; i < length; ++i) {
      const gfx::Color c = rows ? content.GetPixel(i, at) : content.GetPixel(at, i);
      if ((c.GetValue() & 0xFFFFFF) != 0xFFFFFF) return false;
    }
  return true;
}

// Whether a cut before the line at `at` splits nothing drawn: one of the two lines beside it
// is white, or they are alike, so that the cut runs along what goes straight on (a frame's
// side, a filled band), not through letters or pictures.
bool IsCleanCut(const gfx::Bitmap& content, int at, bool rows) {
  const int length = rows ? content.Width() : content.Height();
  bool alike = true;
  for (int i = 0; i < length && alike; ++i) {
    const gfx::Color before = rows ? content.GetPixel(i, at - 1) : content.GetPixel(at - 1, i);
    const gfx::Color after = rows ? content.GetPixel(i, at) : content.GetPixel(at, i);
    alike = before.GetValue() == after.GetValue();
  }
  return alike || IsWhiteBand(content, at - 1, at, rows) || IsWhiteBand(content, at, at + 1, rows);
}

}  // namespace

std::pair<int, int> CBitmapPageProducer::ContentPixels(const CPageSetup& setup, int paperWidth, int paperHeight) {
  const PageGeometry g = GeometryOf(setup, paperWidth, paperHeight);
  return {ToPixelsUp(g.contentWidth, ScreenDpi()), ToPixelsUp(g.contentHeight, ScreenDpi())};
}

void CBitmapPageProducer::Initialize(gfx::Bitmap content, const CPageSetup& setup, int paperWidth, int paperHeight) {
  m_content = std::move(content);
  const PageGeometry g = GeometryOf(setup, paperWidth, paperHeight);
  m_header = setup.GetHeader();
  m_footer = setup.GetFooter();
  m_screenDpiX = m_screenDpiY = ScreenDpi();
  m_paperWidth = ToPixels(g.paperWidth, m_screenDpiX);
  m_leftMargin = ToPixels(g.left, m_screenDpiX);
  m_paperHeight = ToPixels(g.paperHeight, m_screenDpiY);
  m_topMargin = ToPixels(g.top, m_screenDpiY);
  m_headerMargin = ToPixels(std::trunc(setup.GetHeaderMargin()), m_screenDpiY);
  m_footerMargin = ToPixels(std::trunc(setup.GetFooterMargin()), m_screenDpiY);
  m_contentWidth = ToPixelsUp(g.contentWidth, m_screenDpiX);
  m_contentHeight = ToPixelsUp(g.contentHeight, m_screenDpiY);
  ComputeScale(setup);
  m_downFirst = setup.GetPageOrder() != CPageSetup::pgoAcrossThenDown;
  m_centring = setup.GetCentering();
  const bool percentage = setup.GetScaling() == CPageSetup::scAdjust;
  ComputeSlices(m_content.Width(), EAxis::kColumns, false);
  ComputeSlices(m_content.Height(), EAxis::kRows, percentage);
}

void CBitmapPageProducer::ComputeScale(const CPageSetup& setup) {
  int percentage = 100;
  if (setup.GetScaling() != CPageSetup::scAdjust) {
    const double fitWidth = double(std::max(1, int(setup.GetFitWide()))) * m_contentWidth;
    const double fitHeight = double(std::max(1, int(setup.GetFitTall()))) * m_contentHeight;
    const int width = m_content.Width(), height = m_content.Height();
    m_scale = 1.0;
    if (width > 0 && height > 0 && (width > fitWidth || height > fitHeight))
      m_scale = std::max(0.0, std::min(fitWidth / width, fitHeight / height));
    percentage = static_cast<int>(m_scale * 100);
  } else {
    // A percentage of nothing would print nothing: such a page setup prints at full size.
    percentage = setup.GetAdjustSize() > 0 ? static_cast<int>(setup.GetAdjustSize()) : 100;
    m_scale = percentage * 0.01;
  }
  if (percentage == 100 || m_content.IsNull()) return;
  const unsigned width = std::max(1u, static_cast<unsigned>(m_content.Width() * m_scale));
  const unsigned height = std::max(1u, static_cast<unsigned>(m_content.Height() * m_scale));
  Resamplebitmap::Stretch(width, height, rsHermite, 0, m_content);
}

void CBitmapPageProducer::ComputeSlices(int total, EAxis axis, bool snapToBreaks) {
  std::vector<Slice>& slices = axis == EAxis::kColumns ? m_columns : m_rows;
  const int size = axis == EAxis::kColumns ? m_contentWidth : m_contentHeight;
  const int d = axis == EAxis::kColumns ? m_overlapX : m_overlapY;
  slices.clear();
  if (size <= 0) return;
  for (int start = 0;;) {
    const int step = start == 0 ? size - d : size - 2 * d;
    const int sliceStart = start == 0 ? 0 : start - d;
    if (step <= 0) {
      slices.emplace_back(sliceStart, std::max(sliceStart, total));
      return;
    }
    int end = start + step;
    bool broken = false;
    if (snapToBreaks && axis == EAxis::kRows)
      for (int pageBreak : m_pageBreaks) {
        const int at = static_cast<int>(pageBreak * m_scale);
        if (at > start && at < end) {
          end = at;
          broken = true;
          break;
        }
      }
    if (!broken && end + d < total) end = CleanCut(start, end, step, axis);
    const int next = end + d;
    if (next >= total) {
      slices.emplace_back(sliceStart, total);
      break;
    }
    slices.emplace_back(sliceStart, next);
    start = next;
  }
  // A last slice that holds nothing but the white beyond the content is no page: the
  // paper would come out blank. One slice always stays.
  const bool rows = axis == EAxis::kRows;
  while (slices.size() > 1) {
    const int shared = std::min(d, slices.back().second - slices.back().first);
    if (!IsWhiteBand(m_content, slices.back().first + shared, slices.back().second, rows)) break;
    slices.pop_back();
  }
}

// The page ends between two lines of the picture rather than through what is drawn: the
// end moves back to the nearest clean cut, at most a quarter of the page, and stays where
// it was when no clean cut is that near.
int CBitmapPageProducer::CleanCut(int start, int end, int step, EAxis axis) const {
  const bool rows = axis == EAxis::kRows;
  const int length = rows ? m_content.Height() : m_content.Width();
  if (end <= 0 || end >= length) return end;
  const int limit = std::max(start + 1, end - step / 4);
  for (int at = end; at >= limit; --at)
    if (IsCleanCut(m_content, at, rows)) return at;
  return end;
}

CBitmapPageProducer::Placement CBitmapPageProducer::PlacementOf(int page) const {
  if (page < 1 || page > GetPageCount()) throw std::out_of_range("page outside the grid");
  const int i = page - 1, rows = static_cast<int>(m_rows.size()), columns = static_cast<int>(m_columns.size());
  const int column = m_downFirst ? i / rows : i % columns;
  const int row = m_downFirst ? i % rows : i / columns;
  const Slice& x = m_columns.at(column);
  const Slice& y = m_rows.at(row);
  Placement p;
  p.source = {x.first, y.first, x.second, y.second};
  const int width = x.second - x.first, height = y.second - y.first;
  const int dx =
      (m_centring & CPageSetup::cenHorizontally) && width < m_contentWidth ? (m_contentWidth - width) / 2 : 0;
  const int dy =
      (m_centring & CPageSetup::cenVertically) && height < m_contentHeight ? (m_contentHeight - height) / 2 : 0;
  p.destination = {m_leftMargin + dx, m_topMargin + dy, m_leftMargin + dx + width, m_topMargin + dy + height};
  return p;
}

std::vector<std::u16string> CBitmapPageProducer::FieldsOf(int page) const {
  return {u"page=" + platform::FromUtf8(std::to_string(page)),
          u"pages=" + platform::FromUtf8(std::to_string(GetPageCount())),
          u"project=" + Project,
          u"tool=" + Tool,
          u"name=" + UserName,
          u"date=" + FormattedTime(PrintTime, FormatDate, u"dddddd"),
          u"time=" + FormattedTime(PrintTime, FormatTime, u"")};
}

// The page is drawn straight onto the canvas in screen pixels: the anisotropic mapping makes
// one logical unit one screen pixel, and everything shifts by the device's unprintable
// offset so that the printable area shows the page in its place.
void CBitmapPageProducer::DrawPage(TCanvas& canvas, int page) {
  const Placement placement = PlacementOf(page);
  gfx::DeviceContext& dc = *canvas.Handle();
  const int deviceDpiX = std::max(1, dc.GetDeviceCaps(gfx::LOGPIXELSX));
  const int deviceDpiY = std::max(1, dc.GetDeviceCaps(gfx::LOGPIXELSY));
  MappingGuard restore(dc);
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExtEx(m_screenDpiX, m_screenDpiY);
  dc.SetViewportExtEx(deviceDpiX, deviceDpiY);
  const int offsetX = dc.GetDeviceCaps(gfx::PHYSICALOFFSETX) * m_screenDpiX / deviceDpiX;
  const int offsetY = dc.GetDeviceCaps(gfx::PHYSICALOFFSETY) * m_screenDpiY / deviceDpiY;
  gfx::Rect destination = placement.destination;
  destination.left -= offsetX;
  destination.right -= offsetX;
  destination.top -= offsetY;
  destination.bottom -= offsetY;
  if (!placement.source.IsEmpty() && m_drawing) {
    // The page's pixel p is the picture's pixel c = p * scale, which goes to
    // to.left + (c - source.left) * kx on the device, and so down.
    const gfx::Rect& source = placement.source;
    const double dx = double(deviceDpiX) / m_screenDpiX, dy = double(deviceDpiY) / m_screenDpiY;
    const gfx::RectD to{destination.left * dx, destination.top * dy, destination.right * dx, destination.bottom * dy};
    const double kx = to.Width() / source.Width(), ky = to.Height() / source.Height();
    m_drawing->Paint(dc,
                     gfx::Matrix(m_drawingScale * kx, 0, 0, m_drawingScale * ky, to.left - source.left * kx,
                                 to.top - source.top * ky),
                     to);
  } else if (!placement.source.IsEmpty()) {
    dc.SetStretchBltMode(gfx::HALFTONE);
    dc.StretchBlt(destination, m_content, placement.source);
  }
  RenderBand(m_header, page, dc, m_leftMargin, m_headerMargin, offsetX, offsetY);
  RenderBand(m_footer, page, dc, m_leftMargin, m_paperHeight - m_footerMargin, offsetX, offsetY);
}

// A band is one inch high and as wide as the content area.
void CBitmapPageProducer::RenderBand(const std::u16string& text, int page, gfx::DeviceContext& dc, int x, int y,
                                     int offsetX, int offsetY) {
  if (!m_richEdit || m_contentWidth <= 0) return;
  const double originX = double(x - offsetX) * 1440 / m_screenDpiX;
  const double originY = double(y - offsetY) * 1440 / m_screenDpiY;
  const int width = static_cast<int>(std::int64_t(m_contentWidth) * 1440 / m_screenDpiX);
  RenderHeaderFooterBand(*m_richEdit, text, FieldsOf(page), dc.GetSurface(), originX, originY, width, 1440);
}

void CBitmapPageProducer::DrawIntoFiles(const std::function<std::unique_ptr<vcl::THtmlDrawing>()>& make,
                                        double narrowing) {
  m_drawing.reset();
  if (!vcl::Printer().WritesFile()) return;
  std::shared_ptr<vcl::THtmlDrawing> drawing = make();
  if (!drawing || !drawing->IsReady()) return;
  m_drawing = std::move(drawing);
  m_drawingScale = narrowing;
}

bool CBitmapPageProducer::InitializeFromMarkup(const std::string& html, int width, const CPageSetup& setup,
                                               int paperWidth, int paperHeight) {
  const std::unique_ptr<vcl::TBitmap> picture = vcl::HtmlToBitmap(html, width);
  if (!picture) return false;
  const int laidOut = picture->Width();
  Initialize(picture->Image(), setup, paperWidth, paperHeight);
  DrawIntoFiles([&] { return std::make_unique<vcl::THtmlDrawing>(html, laidOut, nullptr, u""); });
  return true;
}

void CBitmapPageProducer::TakeSessionNames() {
  auto* session = servicehub::FindService<ISessionService>(servicehub::kSessionServiceGuid);
  if (!session || !session->IsAvailable()) return;
  if (session->GetName()) UserName = session->GetName();
  if (session->GetProject()) Project = session->GetProject();
}
