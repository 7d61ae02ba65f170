#pragma once
// Pages turned into pictures and printed pages.
//
// HtmlToBitmap draws the page of a browser control into a new bitmap of the body's scroll
// size (its width raised to a minimum) through the document's IViewObject::Draw, with the
// body's border and scroll bars off and the control sized to the picture for the time of
// the drawing. Markup given as text is drawn in a hidden browser: its scripts are taken
// out first (as HtmlRemoveScript does) and, whatever is left, never run, since pages
// loaded for pictures are never trusted. A picture larger than the canvas's pixel limit
// (gfx::kMaxBitmapPixels) is not made: the result is null, as for a page without a
// document or body, and callers skip the picture.
//
// PrintHtmlPages paints the page onto the printer's pages at the width of the page's
// printable area, each page cut at the next page break or at the page's height.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Matrix.h"
#include "platform/gfx/Types.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Printers.h"
#include "platform/webctl/CppWebBrowser.h"

namespace vcl {

// minWidth -1: no minimum.
std::unique_ptr<TBitmap> HtmlToBitmap(TCppWebBrowser* browser, int minWidth);
// The markup (UTF-8) laid out at `width` pixels in a hidden browser, drawn at least that
// wide.
std::unique_ptr<TBitmap> HtmlToBitmap(std::string_view html, int width);

// What a caller does to the hidden browser around the load: before it (the browser exists
// and shows no page yet) and after it (the page is loaded and not yet drawn), for instance
// switching the page to design mode or attaching behaviours that change its look.
class IHtmlToBitmapCallback {
 public:
  virtual void OnBeforeLoad(TCppWebBrowser* browser) = 0;
  virtual void OnAfterLoad(TCppWebBrowser* browser) = 0;
  virtual ~IHtmlToBitmapCallback() = default;
};
// As above with the callback around the load (null: the form above); the picture is the
// page's own width.
std::unique_ptr<TBitmap> HtmlToBitmap(std::string_view html, int width, IHtmlToBitmapCallback* callback);
// As above for a page shown at `location`, against which its relative references resolve
// (as far as the hidden browser's allowed folders reach); empty: "about:blank".
std::unique_ptr<TBitmap> HtmlToBitmap(std::string_view html, int width, IHtmlToBitmapCallback* callback,
                                      const std::u16string& location);
// The markup without its script elements: each block from "<script" or "<SCRIPT" to the
// first "</script>" or "</SCRIPT>" after it (either spelling in either tag); other
// spellings ("<Script>") are left as they stand.
std::string HtmlRemoveScript(std::string_view html);

// A page laid out once to be drawn rather than pictured: the markup loaded as
// HtmlToBitmap loads it (scripts out, the callback, if any, around the load), laid out
// `width` pixels wide and as high as it runs, then painted part by part through the page
// engine onto a device, its text drawn as text (a PDF file keeps it searchable). The
// drawing keeps the callback, since the page reads its pictures when it is painted.
class THtmlDrawing {
 public:
  THtmlDrawing(std::string_view html, int width, std::unique_ptr<IHtmlToBitmapCallback> callback,
               const std::u16string& location);
  ~THtmlDrawing();
  THtmlDrawing(const THtmlDrawing&) = delete;
  THtmlDrawing& operator=(const THtmlDrawing&) = delete;
  // False when the page could not be loaded or laid out; nothing is painted then.
  bool IsReady() const { return m_height > 0; }
  // Paints the page onto the device's surface, page pixel (x, y) at viewToDevice (x, y),
  // and nothing outside `clip` (device pixels).
  void Paint(gfx::DeviceContext& dc, const gfx::Matrix& viewToDevice, const gfx::RectD& clip);

 private:
  std::unique_ptr<IHtmlToBitmapCallback> m_callback;  // outlives the page
  std::unique_ptr<TCppWebBrowser> m_browser;
  int m_width = 0, m_height = 0;
};

// The page breaks of the shown page, in page pixels from its top, ascending: the top of
// each element with "page-break-before: always", the bottom of each with
// "page-break-after: always", and the vertical middle of each page-break control
// (clv:control="pagebreak").
std::vector<int> PageBreakPositions(TCppWebBrowser& browser);
// Prints the shown page as a job of `printer` (BeginDoc to EndDoc); `breaks` as
// PageBreakPositions gives them. Returns the number of pages printed; at most kMaxPrintPages.
constexpr int kMaxPrintPages = 10000;
int PrintHtmlPages(TCppWebBrowser& browser, TPrinter& printer, const std::vector<int>& breaks);
// Prints markup (UTF-8) from a hidden browser as wide as the printable area, its scripts
// taken out and never run, with the callback around the load (where the print
// behaviours are attached); breaks as PageBreakPositions finds them.
int PrintHtmlPages(std::string_view html, TPrinter& printer, IHtmlToBitmapCallback* callback);

}  // namespace vcl
