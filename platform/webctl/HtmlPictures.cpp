/*
 * Turns a page into a bitmap, a drawing that can be painted repeatedly, or printed sheets. Markup
 * first passes through LoadHidden, which strips its scripts and loads it into a browser without an
 * owner; from there it takes the same path as a page already shown. Bitmaps are drawn through the
 * document's IViewObject, while THtmlDrawing and printing paint through the page's PageLayout. The
 * functions given a caller's browser resize its view while they work and put the old state back
 * before returning, so the steps between change and restore must not return early.
 */
#include "platform/webctl/HtmlPictures.h"

#include <algorithm>
#include <cmath>

#include "platform/base/ComPtr.h"
#include "platform/base/Utf.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Image.h"
#include "platform/html/browser/OleDocument.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "platform/webctl/PageLayout.h"

namespace vcl {

namespace {

// Adopt takes over the reference QueryInterface has added, so nothing is released by hand. A null
// `from` or a refused interface gives an empty pointer, which lets callers query first and test
// everything together.
template <class T>
platform::ComPtr<T> Query(IUnknown* from, REFIID iid) {
  void* p = nullptr;
  if (!from || from->QueryInterface(iid, &p) != S_OK) return {};
  return platform::ComPtr<T>::Adopt(static_cast<T*>(p));
}

// The result is borrowed from the page and null for a null interface or one without a node behind
// it.
html::Document* DocumentOf(IHTMLDocument2* doc) {
  html::Node* node = doc ? html::NodeFromInterface(doc) : nullptr;
  return node ? &node->OwnerDocument() : nullptr;
}

// Takes ownership of `b` and frees it. The length comes from the BSTR itself, so embedded zeros
// survive, and null gives an empty string.
std::u16string TakeBstr(BSTR b) {
  std::u16string s(b ? b : u"", platform::SysStringLen(b));
  platform::SysFreeString(b);
  return s;
}

}  // namespace

std::unique_ptr<TBitmap> HtmlToBitmap(TCppWebBrowser* browser, int minWidth) {
  if (!browser) return nullptr;
  IHTMLDocument2* doc = browser->Browser().Document();
  auto view = Query<IViewObject>(doc, IID_IViewObject);
  IHTMLElement* rawBody = nullptr;
  if (!doc || !view || doc->get_body(&rawBody) != S_OK || !rawBody) return nullptr;
  auto body = platform::ComPtr<IHTMLElement>::Adopt(rawBody);
  auto body2 = Query<IHTMLElement2>(body.get(), IID_IHTMLElement2);
  IHTMLStyle* rawStyle = nullptr;
  if (!body2 || body->get_style(&rawStyle) != S_OK || !rawStyle) return nullptr;
  auto style = platform::ComPtr<IHTMLStyle>::Adopt(rawStyle);
  auto* bodyElement = static_cast<html::Element*>(html::NodeFromInterface(body.get()));
  if (!bodyElement) return nullptr;

  LONG height = 0, width = 0;
  body2->get_scrollHeight(&height);
  body2->get_scrollWidth(&width);
  // A page measured 640 wide with minWidth 800 gives an 800 wide picture; one measured 1000 wide
  // stays at 1000.
  width = std::max<LONG>(width, minWidth);
  // A page larger than the canvas allows makes no picture.
  if (width <= 0 || height <= 0 || int64_t(width) * height > gfx::kMaxBitmapPixels) return nullptr;

  auto picture = std::make_unique<TBitmap>();
  picture->SetPixelFormat(pf16bit);
  picture->SetSize(int(width), int(height));

  // The body without its border and scroll bars, the control as large as the picture.
  BSTR rawBorder = nullptr;
  style->get_border(&rawBorder);
  std::u16string border = TakeBstr(rawBorder);
  const std::u16string* scroll = bodyElement->GetAttribute(u"scroll");
  // A copy, because `scroll` points at the element's own value, which the SetAttribute below
  // replaces. An empty optional records that the attribute was absent, so that it is removed again
  // afterwards instead of being left behind with a value.
  std::optional<std::u16string> oldScroll = scroll ? std::optional<std::u16string>(*scroll) : std::nullopt;
  BSTR none = platform::SysAllocString(u"0px none black");
  style->put_border(none);
  platform::SysFreeString(none);
  bodyElement->SetAttribute(u"scroll", u"no");
  TAlign align = browser->Align();
  int oldWidth = browser->ClientWidth(), oldHeight = browser->ClientHeight();
  // Alignment goes off before the sizes are set, since an aligned control takes its size from its
  // parent.
  browser->SetAlign(alNone);
  browser->SetClientWidth(int(width));
  browser->SetClientHeight(int(height));
  browser->Browser().SetViewSize(int(width), int(height));

  RECTL bounds{0, 0, width, height};
  // The result is only kept here and tested at the end, so a failed drawing still restores the
  // border, scroll attribute, alignment and sizes.
  HRESULT hr = view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, picture->Canvas().Handle(), &bounds, nullptr,
                          nullptr, 0);

  BSTR old = platform::SysAllocStringLen(border.data(), UINT(border.size()));
  style->put_border(old);
  platform::SysFreeString(old);
  if (oldScroll)
    bodyElement->SetAttribute(u"scroll", *oldScroll);
  else
    bodyElement->RemoveAttribute(u"scroll");
  browser->SetAlign(align);
  // A client-aligned control gets its size back from its parent once the alignment is restored, so
  // the old numbers are not forced on it.
  if (align != alClient) {
    browser->SetClientWidth(oldWidth);
    browser->SetClientHeight(oldHeight);
  }
  browser->Browser().SetViewSize(browser->ClientWidth(), browser->ClientHeight());
  if (FAILED(hr)) return nullptr;
  return picture;
}

std::string HtmlRemoveScript(std::string_view html) {
  // The text up to its first zero byte, as the stream form reads it.
  html = html.substr(0, html.find('\0'));
  // Compares only the seven characters of the tag's start, so a tag with attributes matches too.
  // Near the end of the text compare shortens the range and simply finds no match.
  auto opens = [&](size_t at) { return html.compare(at, 7, "<script") == 0 || html.compare(at, 7, "<SCRIPT") == 0; };
  auto closes = [&](size_t at) {
    return html.compare(at, 9, "</script>") == 0 || html.compare(at, 9, "</SCRIPT>") == 0;
  };
  std::string out;
  out.reserve(html.size());
  size_t i = 0;
  while (i < html.size()) {
    if (html[i] == '<' && opens(i)) {
      // In "a<script>b</script>c" the block opens at 1, the search starts at 8 and stops at 10,
      // and 9 more characters for the closing tag put i at 19, the "c"; the result is "ac".
      size_t j = i + 7;
      while (j < html.size() && !(html[j] == '<' && closes(j))) ++j;
      if (j < html.size()) {
        i = j + 9;
        continue;
      }
    }
    out += html[i++];
  }
  return out;
}

std::unique_ptr<TBitmap> HtmlToBitmap(std::string_view html, int width) { return HtmlToBitmap(html, width, nullptr); }

namespace {

// Loads markup into a hidden browser of the size given, without its scripts and never
// trusted (whatever script is left stays inert), with the callback around the load.
bool LoadHidden(TCppWebBrowser& hidden, std::string_view html, int width, int height, IHtmlToBitmapCallback* callback,
                const std::u16string& location = {}) {
  std::string markup = HtmlRemoveScript(html);
  hidden.SetClientWidth(std::max(width, 1));
  hidden.SetClientHeight(std::max(height, 1));
  // Runs even when the load then fails, whereas OnAfterLoad follows only a successful load.
  if (callback) callback->OnBeforeLoad(&hidden);
  if (FAILED(hidden.Browser().Load(markup, location.empty() ? u"about:blank" : location, false))) return false;
  if (callback) callback->OnAfterLoad(&hidden);
  return true;
}

}  // namespace

std::unique_ptr<TBitmap> HtmlToBitmap(std::string_view html, int width, IHtmlToBitmapCallback* callback) {
  return HtmlToBitmap(html, width, callback, std::u16string());
}

std::unique_ptr<TBitmap> HtmlToBitmap(std::string_view html, int width, IHtmlToBitmapCallback* callback,
                                      const std::u16string& location) {
  TCppWebBrowser hidden(nullptr);
  if (!LoadHidden(hidden, html, width, 600, callback, location)) return nullptr;
  // With a callback the width given only sets the layout, and -1 lets the page's own scroll width
  // decide the picture's. The initial height of 600 is likewise just a starting view.
  return HtmlToBitmap(&hidden, callback ? -1 : width);
}

THtmlDrawing::THtmlDrawing(std::string_view html, int width, std::unique_ptr<IHtmlToBitmapCallback> callback,
                           const std::u16string& location)
    : m_callback(std::move(callback)), m_browser(std::make_unique<TCppWebBrowser>(nullptr)) {
  // Each early return leaves m_height at 0, which is what IsReady reports as not ready.
  if (width <= 0 || !LoadHidden(*m_browser, html, width, 600, m_callback.get(), location)) return;
  html::Document* doc = DocumentOf(m_browser->Browser().Document());
  PageLayout* page = doc ? PageLayout::Of(*doc) : nullptr;
  if (!page) return;
  m_browser->Browser().SetViewSize(width, 600);
  m_width = width;
  // The height is read after the view has its final width, because the width decides how lines
  // wrap and so how high the page runs.
  m_height = std::max(0, page->Layout().PageHeight());
  // As high as the page: nothing of it lies below the view.
  if (m_height > 0) m_browser->Browser().SetViewSize(width, m_height);
}

THtmlDrawing::~THtmlDrawing() = default;

// The request describes the whole page each time and `clip` picks the part to paint, so a caller
// can draw one page in several pieces. With a matrix that scales by 2, a clip of 200 by 100 at the
// origin shows the page's top left 100 by 50.
void THtmlDrawing::Paint(gfx::DeviceContext& dc, const gfx::Matrix& viewToDevice, const gfx::RectD& clip) {
  if (!IsReady()) return;
  html::Document* doc = DocumentOf(m_browser->Browser().Document());
  PageLayout* page = doc ? PageLayout::Of(*doc) : nullptr;
  if (!page) return;
  html::layout::PaintRequest request;
  request.viewToDevice = viewToDevice;
  request.viewWidth = m_width;
  request.viewHeight = m_height;
  request.update = clip;
  request.overlays = false;
  page->Painter().Paint(dc.GetSurface(), request);
}

int PrintHtmlPages(std::string_view html, TPrinter& printer, IHtmlToBitmapCallback* callback) {
  gfx::DeviceContext* info = printer.Handle();
  int dpiX = std::max(1, info->GetDeviceCaps(gfx::LOGPIXELSX)),
      dpiY = std::max(1, info->GetDeviceCaps(gfx::LOGPIXELSY));
  TCppWebBrowser hidden(nullptr);
  // Converts printer dots to the page's 96 per inch: 4800 dots at 600 dpi make a view 768 wide. A
  // failed load returns 0 before any print job is begun.
  if (!LoadHidden(hidden, html, printer.PageWidth() * 96 / dpiX, printer.PageHeight() * 96 / dpiY, callback)) return 0;
  return PrintHtmlPages(hidden, printer, PageBreakPositions(hidden));
}

std::vector<int> PageBreakPositions(TCppWebBrowser& browser) {
  std::vector<int> out;
  html::Document* doc = DocumentOf(browser.Browser().Document());
  PageLayout* page = doc ? PageLayout::Of(*doc) : nullptr;
  if (!page) return out;
  html::LitehtmlLayout& layout = page->Layout();
  POINT scroll = layout.ScrollPosition();
  for (html::Element* e : doc->AllElements()) {
    html::LayoutRect box;
    if (!layout.BoundingBox(*e, box)) continue;
    // The box is relative to the scrolled view, so the scroll offset is added: a box at 100 in a
    // page scrolled by 300 lies at 400.
    LONG top = box.top + scroll.y, bottom = top + box.height;
    std::u16string v;
    if (layout.ComputedStyle(*e, u"page-break-before", v) && v == u"always") out.push_back(int(top));
    if (layout.ComputedStyle(*e, u"page-break-after", v) && v == u"always") out.push_back(int(bottom));
    const std::u16string* control = e->GetAttribute(u"clv:control");
    if (control && *control == u"pagebreak") out.push_back(int(top + (bottom - top) / 2));
  }
  std::sort(out.begin(), out.end());
  // unique drops only neighbouring duplicates, hence the sort before it. Equal positions arise,
  // for example, when one element breaks after itself and the next, starting right there, breaks
  // before.
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// `breaks` must be ascending, since the first one that fits is taken as the nearest. A browser
// without a laid-out page returns 0 with no job begun.
int PrintHtmlPages(TCppWebBrowser& browser, TPrinter& printer, const std::vector<int>& breaks) {
  html::Document* doc = DocumentOf(browser.Browser().Document());
  PageLayout* page = doc ? PageLayout::Of(*doc) : nullptr;
  if (!page) return 0;
  printer.BeginDoc();
  gfx::DeviceContext* dc = printer.Handle();
  double sx = dc->GetDeviceCaps(gfx::LOGPIXELSX) / 96.0, sy = dc->GetDeviceCaps(gfx::LOGPIXELSY) / 96.0;
  int pageWidth = std::max(1, int(printer.PageWidth() / sx)), pageHeight = std::max(1, int(printer.PageHeight() / sy));
  // Laid out at the printable width, from the top.
  int oldWidth = page->ViewWidth(), oldHeight = page->ViewHeight();
  POINT oldScroll = page->Layout().ScrollPosition();
  browser.Browser().SetViewSize(pageWidth, pageHeight);
  html::Element* body = doc->Body();
  if (body) page->Layout().SetScroll(*body, 0, 0);
  int total = page->Layout().PageHeight();
  int top = 0, printed = 0;
  // The end is tested after painting, so even an empty page prints one sheet.
  while (printed < kMaxPrintPages) {
    int cut = top + pageHeight;
    // Only breaks strictly below `top` on the page count, so the one just used is passed over and
    // each sheet advances. With sheets 1000 high, breaks at 400 and 1200 and a page of 1500, the
    // cuts fall at 400, 1200 and 2200, giving three sheets.
    for (int b : breaks)
      if (b > top && b < cut) {
        cut = b;
        break;
      }
    // BeginDoc has already opened the first sheet.
    if (printed > 0) printer.NewPage();
    html::layout::PaintRequest request;
    // Moves page line `top` to the sheet's upper edge: at 600 dpi sy is 6.25, so a top of 400
    // shifts the page up by 2500 dots.
    request.viewToDevice = gfx::Matrix(sx, 0, 0, sy, 0, -top * sy);
    request.viewWidth = pageWidth;
    request.viewHeight = cut;  // the view reaches down to the cut
    request.update = gfx::RectD{0, 0, pageWidth * sx, (cut - top) * sy};
    request.overlays = false;
    page->Painter().Paint(printer.Handle()->GetSurface(), request);
    ++printed;
    top = cut;
    if (top >= total) break;
  }
  printer.EndDoc();
  // The view size comes back before the scroll position, which was read in the layout of that
  // size.
  browser.Browser().SetViewSize(oldWidth, oldHeight);
  if (body) page->Layout().SetScroll(*body, oldScroll.x, oldScroll.y);
  return printed;
}

}  // namespace vcl
