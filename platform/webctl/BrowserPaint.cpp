// The browser control on screen: its back buffer with the dirty areas painted again, the
// caret's blink on the timer clock and the cursor under the mouse.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/base/AutoReset.h"
#include "platform/base/Diagnostics.h"
#include "platform/base/TextMetrics.h"
#include "platform/gfx/QtSurface.h"
#include "platform/html/mshtml/EditEngine.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ScrollBars.h"
#include "platform/vcl/Timers.h"
#include "platform/webctl/BrowserWindows.h"
#include "platform/webctl/CppWebBrowser.h"
#include "platform/webctl/PageLayout.h"

namespace vcl {

struct TCppWebBrowser::PaintState final : html::MutationObserver {
  explicit PaintState(TCppWebBrowser& o) : owner(o) {
    caret = new TTimer(&owner);
    caret->SetInterval(html::layout::kCaretBlinkMs);
    caret->SetEnabled(false);
    caret->OnTimer = [this](TObject*) { Blink(); };
  }
  ~PaintState() { Watch(nullptr); }

  // Follows the document the browser shows: its changes repaint the whole view, but for a
  // change of a text inside a field that it cannot reach out of (a key typed into a form's
  // text box), which repaints that field.
  void Watch(html::Document* d) {
    if (d == doc.get()) return;
    if (doc) {
      doc->RemoveObserver(this);
      html::SetPaintInvalidation(*doc, nullptr);
    }
    doc = html::Ref<html::Document>(d);
    focusShown.Reset();
    allDirty = true;
    if (!doc) return;
    doc->AddObserver(this);
    html::SetPaintInvalidation(*doc, [this](html::Element& e, const RECT* r) { Invalidated(e, r); });
  }
  void OnMutation(const html::Mutation& m) override {
    if (!allDirty && AddChangedArea(m)) return;
    SetAllDirty();
  }
  void SetAllDirty() {
    allDirty = true;
    NoteUnshown();
    owner.Invalidate();
  }
  void NoteUnshown() {
    if (!painting && !unshownSince) unshownSince = std::chrono::steady_clock::now();
  }
  // The part of the page a change shows in (a changed field, a chart), with room for the
  // painters that draw round it (a field's outline); false when the change may move more.
  bool AddChangedArea(const html::Mutation& m) {
    PageLayout* page = PageLayout::Of(*doc);
    if (!page) return false;
    // An attribute no box reads shows only through the element's painters (a chart's hash
    // on its frame shows nowhere).
    if (html::Element* e = html::As<html::Element>(m.target);
        e && page->Layout().IsUnreadAttribute(m) && html::PaintersOf(*e).empty())
      return true;
    gfx::RectD area;
    if (!page->Layout().ChangedArea(m, area)) return false;
    Add({area.left - kPainterRoom, area.top - kPainterRoom, area.right + kPainterRoom, area.bottom + kPainterRoom});
    return true;
  }
  void Invalidated(html::Element& e, const RECT* r) {
    PageLayout* page = PageLayout::Of(*doc);
    html::LayoutRect box;
    if (!page || !page->Layout().BoundingBox(e, box)) return SetAllDirty();
    double z = page->Layout().Zoom();
    // The painter's part, else the element with room for painters' expansions.
    if (r)
      AddPainterPart(e, box.left * z, box.top * z, *r);
    else
      Add({box.left * z - kPainterRoom, box.top * z - kPainterRoom, (box.left + box.width) * z + kPainterRoom,
           (box.top + box.height) * z + kPainterRoom});
  }
  // A painter's rectangle is in its own coordinates, which start where its area does: the
  // element's corner less what the painter expands by. The part is marked for each painter
  // of the element, as the site does not say whose it is.
  void AddPainterPart(html::Element& e, double left, double top, const RECT& r) {
    std::vector<IHTMLPainter*> painters = html::PaintersOf(e);
    if (painters.empty()) painters.push_back(nullptr);
    for (IHTMLPainter* painter : painters) {
      HTML_PAINTER_INFO info{};
      if (!painter || FAILED(painter->GetPainterInfo(&info))) info = HTML_PAINTER_INFO{};
      const double x = left - info.rcExpand.left, y = top - info.rcExpand.top;
      Add({x + r.left, y + r.top, x + r.right, y + r.bottom});
    }
  }
  // Marks an area for the next paint of the buffer and asks the widget to show that area
  // again (outside a paint: a paint shows what it painted itself).
  // Areas apart stay apart (a changed cell below a chart and a marker in it are not
  // painted with all between), up to a few: one that meets another joins it, and past the
  // few a new one joins the one it grows least.
  void Add(const gfx::RectD& area) {
    if (area.IsEmpty()) return;
    gfx::RectD joined = area;
    for (size_t i = 0; i < dirty.size();) {
      if (Meet(dirty[i], joined)) {
        joined = Join(dirty[i], joined);
        dirty.erase(dirty.begin() + long(i));
        i = 0;
      } else {
        ++i;
      }
    }
    if (dirty.size() < kMostDirtyAreas) {
      dirty.push_back(joined);
    } else {
      auto growth = [&](const gfx::RectD& r) {
        const gfx::RectD j = Join(r, joined);
        return j.Width() * j.Height() - r.Width() * r.Height();
      };
      auto least = std::min_element(dirty.begin(), dirty.end(),
                                    [&](const gfx::RectD& a, const gfx::RectD& b) { return growth(a) < growth(b); });
      *least = Join(*least, joined);
    }
    if (painting) return;
    NoteUnshown();
    owner.InvalidateRect(OutwardRect(area));
  }
  static bool Meet(const gfx::RectD& a, const gfx::RectD& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
  }
  static gfx::RectD Join(const gfx::RectD& a, const gfx::RectD& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
  }
  static TRect OutwardRect(const gfx::RectD& r) {
    return Rect(int(std::floor(r.left)), int(std::floor(r.top)), int(std::ceil(r.right)), int(std::ceil(r.bottom)));
  }
  // The caret's bar shows and hides in turn while the page has a caret to show.
  void Blink() {
    PageLayout* page = doc ? PageLayout::Of(*doc) : nullptr;
    std::optional<RECT> bar = page ? page->Painter().CaretRect() : std::nullopt;
    if (!bar) {
      caret->SetEnabled(false);
      return;
    }
    Add({double(bar->left), double(bar->top), double(bar->right), double(bar->bottom)});
  }

  // A caret that moved, a text selection that changed and the focus that went to another
  // element (the dotted frame round a page's button or box) are painted away from where
  // they were and shown where they are now.
  void FollowCaret(PageLayout* page) {
    FollowFocus(page);
    Follow(page ? page->Painter().SelectionRect() : std::nullopt, selectionShown);
    if (!Follow(page ? page->Painter().CaretRect() : std::nullopt, caretShown)) return;
    // However the caret came or went (a click, a key, a script, another page), the input
    // method hears of it: it lets itself in only while there is a caret to type at.
    if (TBrowserServer* server = owner.ServerWindow()) server->CompositionChanged();
  }

  // The frame is painted into the buffer with its element, so the element the focus left
  // is painted again too: a box ticked by Space (its change painted with the frame round
  // it) would keep the frame after the focus went on.
  void FollowFocus(PageLayout* page) {
    html::Element* now = page && doc ? html::FocusedElementOf(*doc) : nullptr;
    if (now == focusShown.get()) return;
    for (html::Element* e : {focusShown.get(), now})
      if (e) Invalidated(*e, nullptr);
    focusShown = html::Ref<html::Element>(now);
  }

  // Marks where an overlay was and where it is now when it moved; true then.
  bool Follow(const std::optional<RECT>& now, std::optional<RECT>& shown) {
    auto same = [](const RECT& a, const RECT& b) {
      return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    if (now.has_value() == shown.has_value() && (!now || same(*now, *shown))) return false;
    for (const std::optional<RECT>& r : {shown, now})
      if (r) Add({double(r->left), double(r->top), double(r->right), double(r->bottom)});
    shown = now;
    return true;
  }

  // The room painters may draw round an element's box (its outline), in view pixels.
  static constexpr int kPainterRoom = 32;

  TCppWebBrowser& owner;
  html::Ref<html::Document> doc;
  std::optional<RECT> caretShown;       // the caret's bar as last painted
  std::optional<RECT> selectionShown;   // what the selection's highlight covered as last painted
  html::Ref<html::Element> focusShown;  // the page's focused element as last painted
  TTimer* caret;                        // owned by the control as a component
  // The back buffer holds the shown part of the control only (device pixels, `shown`),
  // painted with the page at `scrolled` and `zoom`: a page as wide as a long word costs
  // no more than the panel that shows it.
  std::unique_ptr<gfx::ImageSurface> back;
  TRect shown;
  POINT scrolled{0, 0};
  double zoom = 1;
  bool allDirty = true;
  static constexpr size_t kMostDirtyAreas = 8;
  std::vector<gfx::RectD> dirty;  // view pixels, none meeting another
  TRect lastPainted;
  std::vector<TRect> paintedParts;
  bool painting = false;  // within PaintTo
  // Since when a change waits for the widget's paint (real time: what it measures is how
  // long the program takes to handle what comes in).
  std::optional<std::chrono::steady_clock::time_point> unshownSince;
  int layoutsPainted = 0;  // the page's layouts and moves of boxes when the buffer was last painted
};

void TCppWebBrowser::PaintStateDeleter::operator()(PaintState* state) const { delete state; }

TCppWebBrowser::PaintState& TCppWebBrowser::Painting() {
  if (!m_paint) m_paint.reset(new PaintState(*this));
  return *m_paint;
}

namespace {

html::Document* ShownDocument(html::browser::HtmlBrowser& browser) {
  IHTMLDocument2* doc = browser.Document();
  html::Node* node = doc ? html::NodeFromInterface(doc) : nullptr;
  return node ? &node->OwnerDocument() : nullptr;
}

// The part of the control that its parents' client areas leave on show, in the control's
// own units: an HTML view makes the control as wide as its page and moves it inside a
// narrower panel.
TRect ShownPart(const TControl& control) {
  const TPoint origin = control.ClientToScreen({0, 0});
  TRect shown{origin.X, origin.Y, origin.X + control.Width(), origin.Y + control.Height()};
  for (const TWinControl* parent = control.Parent(); parent; parent = parent->Parent()) {
    const TPoint at = parent->ClientToScreen({0, 0});
    const TRect client = parent->ClientRect().Offset(at.X, at.Y);
    shown = {std::max(shown.Left, client.Left), std::max(shown.Top, client.Top), std::min(shown.Right, client.Right),
             std::min(shown.Bottom, client.Bottom)};
  }
  if (shown.Right <= shown.Left || shown.Bottom <= shown.Top) return TRect();
  return shown.Offset(-origin.X, -origin.Y);
}

// The page's layouts and the moves of its boxes since it was shown: each may show anywhere.
int BoxesLaidOut(PageLayout& page) { return page.Layout().LayoutCount() + page.Layout().BoxMoveCount(); }

}  // namespace

TRect TCppWebBrowser::BackBufferArea() const { return m_paint ? m_paint->shown : TRect(); }

void TCppWebBrowser::PaintTo(gfx::Surface& surface) {
  if (OnBeforePaint) OnBeforePaint(this);
  PaintState& s = Painting();
  s.Watch(ShownDocument(*m_browser));
  UpdateScrollBars();
  const gfx::DeviceInfo& info = surface.Info();
  const int w = std::max(1, info.width), h = std::max(1, info.height);
  const double scale = double(info.dpiX) / 96, scaleY = double(info.dpiY) / 96;
  // The shown part in device pixels; a control not on show keeps a buffer of one pixel.
  const TRect part = ShownPart(*this);
  TRect shown{
      std::clamp(int(std::floor(part.Left * scale)), 0, w), std::clamp(int(std::floor(part.Top * scaleY)), 0, h),
      std::clamp(int(std::ceil(part.Right * scale)), 0, w), std::clamp(int(std::ceil(part.Bottom * scaleY)), 0, h)};
  if (shown.Width() <= 0 || shown.Height() <= 0) shown = Rect(0, 0, 1, 1);
  PageLayout* page = s.doc ? PageLayout::Of(*s.doc) : nullptr;
  if (page) page->Layout().ensureLayout();
  const POINT scrolled = page ? page->Layout().ScrollPosition() : POINT{0, 0};
  const double zoom = page ? page->Layout().Zoom() : 1;
  // Whatever moved the page (its own scrolling, the view's bars, a zoom, a layout of the
  // page where a field's alone was expected) or the part on show, the buffer no longer
  // holds what shows there: it is painted again whole.
  if (!s.back || s.shown != shown || s.scrolled.x != scrolled.x || s.scrolled.y != scrolled.y || s.zoom != zoom ||
      (page && BoxesLaidOut(*page) != s.layoutsPainted)) {
    if (!s.back || s.back->Info().width != shown.Width() || s.back->Info().height != shown.Height())
      s.back = std::make_unique<gfx::ImageSurface>(shown.Width(), shown.Height());
    s.shown = shown;
    s.scrolled = scrolled;
    s.zoom = zoom;
    s.allDirty = true;
  }
  if (page) s.layoutsPainted = BoxesLaidOut(*page);
  const platform::AutoReset painting(s.painting, true);
  s.unshownSince.reset();
  PaintBackBuffer(page, scale, scaleY);
  // Keep the caret blinking while there is one.
  if (page && page->Painter().CaretRect() && !s.caret->Enabled()) s.caret->SetEnabled(true);
  ShowBackBuffer(surface, scale, scaleY);
  PaintPreedit(surface);
  PaintPageBars(surface);
}

// Paints again what is dirty of the back buffer.
void TCppWebBrowser::PaintBackBuffer(PageLayout* page, double scale, double scaleY) {
  PaintState& s = Painting();
  const gfx::RectD buffer{double(s.shown.Left), double(s.shown.Top), double(s.shown.Right), double(s.shown.Bottom)};
  // View pixels to the buffer's pixels: the device's scale, less the buffer's corner.
  gfx::Matrix viewToDevice(scale, 0, 0, scaleY, 0, 0);
  gfx::Matrix viewToBuffer(scale, 0, 0, scaleY, -buffer.left, -buffer.top);
  s.FollowCaret(page);
  std::vector<gfx::RectD> areas;
  if (s.allDirty)
    areas.push_back(buffer);
  else
    for (const gfx::RectD& d : s.dirty) areas.push_back(viewToDevice.MapBounds(d).Intersect(buffer));
  s.allDirty = false;
  s.dirty.clear();
  s.lastPainted = TRect();
  s.paintedParts.clear();
  html::layout::PaintRequest request;
  request.viewToDevice = viewToBuffer;
  request.viewWidth = ClientWidth();
  request.viewHeight = ClientHeight();
  request.now = std::uint32_t(TimerClock().Now());
  std::optional<gfx::RectD> painted;
  for (const gfx::RectD& area : areas) {
    if (area.IsEmpty()) continue;
    gfx::RectD a{std::floor(area.left), std::floor(area.top), std::ceil(area.right), std::ceil(area.bottom)};
    s.paintedParts.push_back(Rect(int(a.left), int(a.top), int(a.right), int(a.bottom)));
    painted = painted ? PaintState::Join(*painted, a) : a;
    const gfx::RectD inBuffer{a.left - buffer.left, a.top - buffer.top, a.right - buffer.left, a.bottom - buffer.top};
    request.update = inBuffer;
    if (page)
      page->Painter().Paint(*s.back, request);
    else
      html::layout::PaintCanvas(*s.back, gfx::Matrix(), inBuffer).FillRect(inBuffer, gfx::Color(0xFF, 0xFF, 0xFF));
  }
  if (painted) s.lastPainted = Rect(int(painted->left), int(painted->top), int(painted->right), int(painted->bottom));
}

// The back buffer to the widget: the part the widget's paint shows, drawn from the buffer
// as it stands where the surface can (the widget's painter), without a copy. What the
// buffer painted beyond that part is shown by a paint of its own.
void TCppWebBrowser::ShowBackBuffer(gfx::Surface& surface, double scale, double scaleY) {
  PaintState& s = Painting();
  const TRect units = PaintArea();
  const TRect shows = Rect(int(std::floor(units.Left * scale)), int(std::floor(units.Top * scaleY)),
                           int(std::ceil(units.Right * scale)), int(std::ceil(units.Bottom * scaleY)));
  const TRect blit = Rect(std::max(shows.Left, s.shown.Left), std::max(shows.Top, s.shown.Top),
                          std::min(shows.Right, s.shown.Right), std::min(shows.Bottom, s.shown.Bottom));
  const TRect& painted = s.lastPainted;
  if (painted.Width() > 0 && !(painted.Left >= blit.Left && painted.Top >= blit.Top && painted.Right <= blit.Right &&
                               painted.Bottom <= blit.Bottom))
    InvalidateRect(Rect(int(std::floor(painted.Left / scale)), int(std::floor(painted.Top / scaleY)),
                        int(std::ceil(painted.Right / scale)), int(std::ceil(painted.Bottom / scaleY))));
  if (blit.Width() <= 0 || blit.Height() <= 0) return;
  gfx::ImageDraw draw;
  draw.source = gfx::RectD{double(blit.Left - s.shown.Left), double(blit.Top - s.shown.Top),
                           double(blit.Right - s.shown.Left), double(blit.Bottom - s.shown.Top)};
  draw.destination = gfx::RectD{double(blit.Left), double(blit.Top), double(blit.Right), double(blit.Bottom)};
  if (auto* widget = dynamic_cast<gfx::QtSurface*>(&surface))
    widget->Image(*s.back, draw, gfx::DrawContext{});
  else
    surface.Image(s.back->ToBitmap(), draw, gfx::DrawContext{});
}

void TCppWebBrowser::FollowEditing() {
  PaintState& s = Painting();
  html::Document* doc = ShownDocument(*m_browser);
  PageLayout* page = doc ? PageLayout::Of(*doc) : nullptr;
  if (!page || doc != s.doc.get()) return Invalidate();  // another page: its first paint shows it whole
  s.FollowCaret(page);
}

void TCppWebBrowser::RepaintIfOverdue() {
  if (!m_paint || !m_paint->unshownSince) return;
  if (std::chrono::steady_clock::now() - *m_paint->unshownSince < std::chrono::milliseconds(kLongestUnshownMs)) return;
  Repaint();
}

void TCppWebBrowser::SetPagePreedit(std::u16string_view preedit) {
  if (preedit == m_preedit) return;
  m_preedit = preedit;
  Invalidate();
}

std::optional<TRect> TCppWebBrowser::CompositionCaretRect() {
  std::optional<TRect> caret = PageCaretRect();
  if (!caret || m_preedit.empty()) return caret;
  TCanvas c;  // measures without a surface
  c.Font().Assign(Font());
  return caret->Offset(c.TextWidth(m_preedit), 0);
}

// The composed text over the page at its caret, on the window's colour, underlined.
void TCppWebBrowser::PaintPreedit(gfx::Surface& surface) {
  std::optional<TRect> caret = m_preedit.empty() ? std::nullopt : PageCaretRect();
  if (!caret) return;
  TCanvas& c = ControlCanvas();
  c.Attach(surface, 96);
  c.Font().Assign(Font());
  const int width = c.TextWidth(m_preedit);
  const int bottom = std::max(caret->Bottom, caret->Top + c.TextHeight(m_preedit));
  c.Brush().SetColor(clWindow);
  c.TextRect({caret->Left, caret->Top, caret->Left + width, bottom}, caret->Left, caret->Top, m_preedit);
  c.Pen().SetColor(Font().Color());
  c.MoveTo(caret->Left, bottom - 1);
  c.LineTo(caret->Left + width, bottom - 1);
  c.Detach();
}

// ---------------------------------------------------------------------------------------
// The page's scroll bars

TCppWebBrowser::TPageBars TCppWebBrowser::PageBars() const {
  // A view of no size shows nothing to scroll to (a page laid out off the screen at a width).
  if (Width() <= 0 || Height() <= 0) return TPageBars::pbNone;
  html::Document* doc = ShownDocument(*m_browser);
  if (!doc || !PageLayout::Of(*doc) || (m_browser->HostFlags() & DOCHOSTUIFLAG_SCROLL_NO)) return TPageBars::pbNone;
  html::Element* body = doc->Body();
  const std::u16string* scroll = body ? body->GetAttribute(u"scroll") : nullptr;
  const std::u16string how = scroll ? html::AsciiLower(*scroll) : std::u16string();
  if (how == u"no") return TPageBars::pbNone;
  return how == u"yes" ? TPageBars::pbVerticalAlways : TPageBars::pbByContent;
}

namespace {

// The page's size in view pixels (zoomed).
TPoint PageExtent(PageLayout& page) {
  const double z = page.Layout().Zoom();
  return {int(std::ceil(page.Layout().PageWidth() * z)), int(std::ceil(page.Layout().PageHeight() * z))};
}

}  // namespace

// The page is laid out at the width the vertical bar leaves; a horizontal bar only takes
// height, which does not change the layout, so the bars are decided in one pass.
TRect TCppWebBrowser::ClientRect() const {
  const TRect area = ScrollBarArea();
  const TPageBars bars = PageBars();
  if (bars == TPageBars::pbNone) return area;
  PageLayout& page = *PageLayout::Of(*ShownDocument(*m_browser));
  const TPoint extent = PageExtent(page);
  TBarsNeeded need{bars == TPageBars::pbVerticalAlways || extent.Y > area.Height(), false};
  need.horizontal = extent.X > need.Client(area).Width();
  return need.Client(area);
}

void TCppWebBrowser::UpdateScrollBars() {
  const TPageBars bars = PageBars();
  const TRect client = ClientRect();
  html::Document* doc = ShownDocument(*m_browser);
  PageLayout* page = doc ? PageLayout::Of(*doc) : nullptr;
  if (page && (page->ViewWidth() != client.Width() || page->ViewHeight() != client.Height()))
    m_browser->SetViewSize(client.Width(), client.Height());
  // A page that never scrolls itself (its host scrolls it) has no bars to size: nothing of
  // its layout is asked for, and a page just loaded is laid out once, when first needed.
  const bool barred = page && bars != TPageBars::pbNone;
  const TPoint extent = barred ? PageExtent(*page) : TPoint{0, 0};
  const double z = barred ? page->Layout().Zoom() : 1;
  const POINT scrolled = barred ? page->Layout().ScrollPosition() : POINT{0, 0};
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | (bars == TPageBars::pbVerticalAlways ? SIF_DISABLENOSCROLL : 0);
  info.nMax = std::max(0, extent.Y - 1);
  info.nPage = UINT(std::max(1, client.Height()));
  info.nPos = int(scrolled.y * z);
  EnsureScrollBars().SetInfo(SB_VERT, info);
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMax = std::max(0, extent.X - 1);
  info.nPage = UINT(std::max(1, client.Width()));
  info.nPos = int(scrolled.x * z);
  EnsureScrollBars().SetInfo(SB_HORZ, info);
}

void TCppWebBrowser::ScrollPage(TMessage& Message) {
  Message.Result = 0;
  html::Document* doc = ShownDocument(*m_browser);
  PageLayout* page = doc ? PageLayout::Of(*doc) : nullptr;
  html::Element* body = doc ? doc->Body() : nullptr;
  if (!page || !body || PageBars() == TPageBars::pbNone) return;
  const bool vertical = Message.Msg == WM_VSCROLL;
  const double z = page->Layout().Zoom();
  const POINT scrolled = page->Layout().ScrollPosition();
  const int pos = int((vertical ? scrolled.y : scrolled.x) * z);
  constexpr int kLine = 16;
  const int to = EnsureScrollBars().Requested(Message, pos, kLine, vertical ? ClientHeight() : ClientWidth());
  const LONG css = LONG(std::max(0, to) / z);
  page->Layout().SetScroll(*body, vertical ? scrolled.x : css, vertical ? css : scrolled.y);
  Painting().allDirty = true;
  Invalidate();
}

void TCppWebBrowser::PaintPageBars(gfx::Surface& surface) {
  if (!ScrollBars() || (!ScrollBars()->Visible(SB_VERT) && !ScrollBars()->Visible(SB_HORZ))) return;
  TCanvas& canvas = ControlCanvas();
  canvas.Attach(surface, 96);
  ScrollBars()->Paint(canvas, ScrollBarArea());
  canvas.Detach();
}

void TCppWebBrowser::InvalidateArea(const TRect& area) {
  Painting().Add({double(area.Left), double(area.Top), double(area.Right), double(area.Bottom)});
  Invalidate();
}

TRect TCppWebBrowser::LastPaintedArea() const { return m_paint ? m_paint->lastPainted : TRect(); }
std::vector<TRect> TCppWebBrowser::LastPaintedParts() const {
  return m_paint ? m_paint->paintedParts : std::vector<TRect>();
}

void TCppWebBrowser::MouseMove(TShiftState Shift, int X, int Y) {
  TWinControl::MouseMove(Shift, X, Y);
  SetCursor(CursorAt(X, Y));
}

std::optional<TRect> TCppWebBrowser::PageCaretRect() {
  html::Document* doc = ShownDocument(*m_browser);
  PageLayout* page = doc ? PageLayout::Of(*doc) : nullptr;
  std::optional<RECT> bar = page ? page->Painter().CaretRect() : std::nullopt;
  if (!bar) return std::nullopt;
  return TRect{ScaleFromPixels(bar->left), ScaleFromPixels(bar->top), ScaleFromPixels(bar->right),
               ScaleFromPixels(bar->bottom)};
}

html::Element* TCppWebBrowser::PainterElementAt(int X, int Y) {
  html::Document* doc = ShownDocument(*m_browser);
  PageLayout* page = doc ? PageLayout::Of(*doc) : nullptr;
  html::layout::PainterHit hit;
  return page && page->Painter().HitTest(X, Y, hit) ? hit.element : nullptr;
}

TCursor TCppWebBrowser::CursorAt(int X, int Y) {
  html::Document* doc = ShownDocument(*m_browser);
  PageLayout* page = doc ? PageLayout::Of(*doc) : nullptr;
  if (!page) return crDefault;
  // A painter that hits the point keeps the hit; the cursor stays the one it chose.
  html::layout::PainterHit hit;
  if (page->Painter().HitTest(X, Y, hit)) return Cursor();
  double z = page->Layout().Zoom();
  html::Element* e = page->Layout().ElementFromPoint(LONG(X / z), LONG(Y / z));
  for (html::Element* a = e; a; a = a->ParentElement()) {
    std::u16string c;
    if (page->Layout().ComputedStyle(*a, u"cursor", c) && !c.empty() && c != u"auto") {
      static constexpr std::pair<std::u16string_view, TCursor> kCursors[] = {
          {u"pointer", crHandPoint},  {u"hand", crHandPoint},     {u"text", crIBeam},
          {u"move", crSizeAll},       {u"crosshair", crCross},    {u"help", crHelp},
          {u"wait", crHourGlass},     {u"default", crArrow},      {u"n-resize", crSizeNS},
          {u"s-resize", crSizeNS},    {u"e-resize", crSizeWE},    {u"w-resize", crSizeWE},
          {u"ne-resize", crSizeNESW}, {u"sw-resize", crSizeNESW}, {u"nw-resize", crSizeNWSE},
          {u"se-resize", crSizeNWSE}};
      for (auto [name, cursor] : kCursors)
        if (c == name) return cursor;
    }
    if (a->Is(html::Tag::A) && a->HasAttribute(u"href")) return crHandPoint;
  }
  if (!e) return crDefault;
  const std::u16string* type = e->GetAttribute(u"type");
  std::u16string t = type ? html::AsciiLower(*type) : std::u16string();
  bool textField = e->Is(html::Tag::Input) && (t.empty() || t == u"text" || t == u"password");
  if (doc->DesignMode() || e->Is(html::Tag::TextArea) || textField) return crIBeam;
  return crDefault;
}

std::u16string TCppWebBrowser::TitleAt(int X, int Y, TRect& area) {
  html::Document* doc = ShownDocument(*m_browser);
  PageLayout* page = doc ? PageLayout::Of(*doc) : nullptr;
  if (!page) return {};
  const double z = page->Layout().Zoom();
  html::Element* under = page->Layout().ElementFromPoint(LONG(X / z), LONG(Y / z));
  std::u16string title;
  for (html::Element* e = under; e; e = e->ParentElement())
    if (const std::u16string* own = e->GetAttribute(u"title")) {
      title = *own;
      break;
    }
  // A title holds while the pointer stays on the element; no title, only where it rests
  // (an element inside may have one).
  html::LayoutRect box;
  if (!title.empty() && page->Layout().BoundingBox(*under, box))
    area = TRect{int(box.left * z), int(box.top * z), int((box.left + box.width) * z), int((box.top + box.height) * z)};
  else
    area = TRect{X, Y, X + 1, Y + 1};
  return title;
}

}  // namespace vcl
