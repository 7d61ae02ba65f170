#pragma once
// Printed pages cut from one picture of a view's whole printable content. The view renders
// its content as wide as a page's content area in screen pixels (GetPageContentPixels),
// hands it over with the document's page setup and the paper size, and then asks for the
// page count and for each page on a printer or preview canvas. The producer scales the
// picture (a percentage, or fit to pages wide by pages tall), cuts it into a grid of slices
// (with overlap between neighbours and, in percentage mode, forced page breaks), numbers the
// pages down-then-across or across-then-down, centres a short slice when asked, and draws
// the header and footer with their fields expanded.
//
// Lengths are screen pixels after Initialize; a page is composed at screen resolution and
// mapped to the device's. Slicing always advances: a page area no larger than twice the
// overlap gives one slice for the rest of the axis, and a page area of no pixels gives no
// page at all. A page ends between lines of the picture, not through its letters, when such
// a cut lies within a quarter of the page; a last slice that is white only is no page.
// User-interface thread only (the hidden rich edit is a window of the form).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/Image.h"
#include "platform/gfx/Types.h"

class CPageSetup;
namespace gfx {
class DeviceContext;
}
namespace vcl {
class TCanvas;
class THtmlDrawing;
class TRichEdit;
class TWinControl;
}  // namespace vcl

class CBitmapPageProducer {
 public:
  // The hidden rich edit that renders the bands is made on the form, invisible.
  explicit CBitmapPageProducer(vcl::TWinControl* form);
  virtual ~CBitmapPageProducer();
  CBitmapPageProducer(const CBitmapPageProducer&) = delete;
  CBitmapPageProducer& operator=(const CBitmapPageProducer&) = delete;

  // Vertical positions in content pixels before scaling; taken by the next Initialize.
  void SetPageBreaks(std::vector<int> breaks) { m_pageBreaks = std::move(breaks); }
  void SetOverlap(int horizontal, int vertical);
  // Takes the content, computes the scale and the page grid. Paper in twips.
  void Initialize(gfx::Bitmap content, const CPageSetup& setup, int paperWidth, int paperHeight);
  // The size of a page's content area on that paper in screen pixels, as Initialize takes
  // it: the width a view lays its picture out at to print one page wide.
  static std::pair<int, int> ContentPixels(const CPageSetup& setup, int paperWidth, int paperHeight);
  int GetPageCount() const { return static_cast<int>(m_columns.size() * m_rows.size()); }
  // Pages from 1; std::out_of_range for a page outside the grid (nothing is drawn).
  void DrawPage(vcl::TCanvas& canvas, int page);
  // The content as the page it is a picture of, for a printer that writes a file (the PDF
  // destination): the pages then draw `make`'s page (laid out as the picture was, a page
  // pixel `narrowing` times a picture's pixel) rather than copy the picture's pixels, so
  // that the file holds their text as text. For printers, and when the page cannot be
  // drawn, the pages keep the picture, made for printers. After Initialize.
  void DrawIntoFiles(const std::function<std::unique_ptr<vcl::THtmlDrawing>()>& make, double narrowing = 1.0);
  // Initialize with the picture of the markup (UTF-8) laid out `width` pixels wide, which
  // files get drawn (DrawIntoFiles); false, nothing taken, when it draws no picture.
  bool InitializeFromMarkup(const std::string& html, int width, const CPageSetup& setup, int paperWidth,
                            int paperHeight);

  // The values of the fields "project", "tool", "name", "date" and "time".
  std::u16string Project;
  std::u16string Tool;
  std::u16string UserName;
  double PrintTime = 0;
  // The user's and the project's names from the session service, when it is available;
  // both stay as they are without it.
  void TakeSessionNames();

  // What Initialize worked out, for the views' own layout and for tests.
  double Scale() const { return m_scale; }
  using Slice = std::pair<int, int>;  // [start, end) in scaled content pixels
  const std::vector<Slice>& ColumnSlices() const { return m_columns; }
  const std::vector<Slice>& RowSlices() const { return m_rows; }
  const gfx::Bitmap& Content() const { return m_content; }
  // Where page `page` takes its slice from and puts it, in page pixels.
  struct Placement {
    gfx::Rect source;
    gfx::Rect destination;
  };
  Placement PlacementOf(int page) const;
  // The field list of the bands of a page ("page=", "pages=", ... in replacing order).
  std::vector<std::u16string> FieldsOf(int page) const;

 private:
  enum class EAxis { kColumns, kRows };
  void ComputeScale(const CPageSetup& setup);
  void ComputeSlices(int total, EAxis axis, bool snapToBreaks);
  int CleanCut(int start, int end, int step, EAxis axis) const;
  void RenderBand(const std::u16string& text, int page, gfx::DeviceContext& dc, int x, int y, int offsetX, int offsetY);

  class CEditWatch;
  vcl::TRichEdit* m_richEdit = nullptr;  // owned by the form; null once the form freed it
  std::unique_ptr<CEditWatch> m_editWatch;
  gfx::Bitmap m_content;
  int m_paperWidth = 0, m_paperHeight = 0;
  int m_leftMargin = 0, m_topMargin = 0;
  int m_overlapX = 0, m_overlapY = 0;
  int m_headerMargin = 0, m_footerMargin = 0;
  int m_contentWidth = 0, m_contentHeight = 0;
  std::u16string m_header, m_footer;
  int m_screenDpiX = 96, m_screenDpiY = 96;
  double m_scale = 1.0;
  bool m_downFirst = true;
  int m_centring = 0;
  std::vector<Slice> m_columns, m_rows;
  std::vector<int> m_pageBreaks;
  std::shared_ptr<vcl::THtmlDrawing> m_drawing;  // null: the pages copy the picture
  double m_drawingScale = 1.0;
};
