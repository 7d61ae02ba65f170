// The browser control's painting: its back buffer and dirty areas, the cursor under the
// mouse, pictures of pages (IViewObject::Draw, HtmlToBitmap) and printed pages, with the
// outside checks of the pictures (pngcheck) and of a printed job (pdfinfo, pdftotext).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/html/browser/DocHost.h"
#include "platform/html/browser/OleDocument.h"
#include "platform/html/layout/PagePainter.h"
#include "platform/html/mshtml/ComSupport.h"
#include "platform/html/mshtml/EditEngine.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ScrollBars.h"
#include "platform/vcl/SystemFacts.h"
#include "platform/vcl/Themes.h"
#include "platform/vcl/testkit/FakePrinter.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/webctl/CppWebBrowser.h"
#include "platform/webctl/HtmlPictures.h"
#include "testkit/TestFiles.h"

using namespace vcl;
using namespace vcltest;

namespace {

class BrowserPaint : public VclTest {};

// A fake printer whose jobs go to a PDF file, behind Printer() while it lives.
struct PdfPrinter {
  explicit PdfPrinter(const std::string& name) {
    FakePrinterSpec spec;
    spec.name = u"Pdf";
    spec.pdfPath = path = lvtest::Scratch(name);
    system.Add(spec);
    previous = SetPrintSystem(&system);
  }
  ~PdfPrinter() { SetPrintSystem(previous); }
  std::string Page(int n) const {
    return lvtest::RunTool("pdftotext -f " + std::to_string(n) + " -l " + std::to_string(n) + " '" + path + "' -");
  }
  FakePrintSystem system;
  std::string path;
  IPrintSystem* previous = nullptr;
};

// A browser control of that client size on `form`, showing the markup (never trusted).
TCppWebBrowser* Show(TForm& form, int width, int height, std::string_view markup) {
  auto* b = new TCppWebBrowser(&form);
  b->SetBounds(0, 0, width, height);
  EXPECT_EQ(b->Browser().Load(markup, u"about:blank", false), S_OK);
  return b;
}

html::Document& Doc(TCppWebBrowser& b) { return html::NodeFromInterface(b.Browser().Document())->OwnerDocument(); }

// What the page's content draws through IViewObject::Draw over a surface of that size.
std::vector<gfx::RecordedCommand> DrawnContent(TCppWebBrowser& b, int width, int height) {
  IViewObject* view = nullptr;
  if (b.Browser().Document()->QueryInterface(IID_IViewObject, reinterpret_cast<void**>(&view)) != S_OK) return {};
  gfx::RecordingSurface target(gfx::DeviceInfo::Plain(width, height));
  gfx::DeviceContext dc(target);
  RECTL bounds{0, 0, width, height};
  EXPECT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, &dc, &bounds, nullptr, nullptr, 0), S_OK);
  view->Release();
  return target.Commands();
}

// The control paints its page into a back buffer and, later, only what was marked dirty:
// a change of the page repaints the whole view, an area marked alone repaints that area.
TEST_F(BrowserPaint, BackBufferAndDirtyAreas) {
  TForm form(nullptr);
  TCppWebBrowser* b = Show(form, 200, 100, "<body><p id=p>text</p></body>");
  gfx::RecordingSurface screen(gfx::DeviceInfo::Plain(200, 100));
  b->PaintTo(screen);
  EXPECT_EQ(b->LastPaintedArea(), Rect(0, 0, 200, 100));
  ASSERT_EQ(screen.Commands().size(), 1u);  // the buffer goes to the widget as one picture
  EXPECT_EQ(screen.Commands()[0].kind, gfx::CommandKind::Image);
  EXPECT_EQ(screen.Commands()[0].Picture().bitmap.Width(), 200);
  screen.Clear();
  b->PaintTo(screen);
  EXPECT_EQ(b->LastPaintedArea(), TRect());  // nothing was dirty
  b->InvalidateArea(Rect(10, 20, 30, 40));
  b->PaintTo(screen);
  EXPECT_EQ(b->LastPaintedArea(), Rect(10, 20, 30, 40));
  Doc(*b).FindById(u"p")->SetAttribute(u"style", u"background:#ff0000;height:20px;margin:0");
  b->PaintTo(screen);
  EXPECT_EQ(b->LastPaintedArea(), Rect(0, 0, 200, 100));
  // The changed page is what the buffer shows: the block's colour inside it.
  EXPECT_EQ(screen.Commands().back().Picture().bitmap.GetPixel(100, 20), gfx::Color(0xFF, 0, 0));
}

// Items of a drawing changed apart from each other (a chart's two markers) repaint where
// each was and is, two parts apart, not the drawing between; a change of an attribute no
// box reads on the drawing's frame repaints nothing; and the picture is what a paint of the
// whole view gives.
TEST_F(BrowserPaint, ChangedItemsOfADrawingRepaintWhereTheyWereAndAre) {
  TForm form(nullptr);
  std::string lines;
  for (int i = 0; i < 50; ++i)
    lines += "<v:line id=l" + std::to_string(i) + " from='" + std::to_string(5 + i * 6) + ",10' to='" +
             std::to_string(5 + i * 6) + ",140' strokecolor='#0000FF'></v:line>";
  TCppWebBrowser* b = Show(form, 320, 200,
                           "<body style='margin:0'><div id=frame style='width:310px;height:150px;overflow:hidden'>"
                           "<v:group id=g style='width:310px;height:150px' coordsize='310,150'>" +
                               lines + "</v:group></div></body>");
  gfx::RecordingSurface screen(gfx::DeviceInfo::Plain(320, 200));
  b->PaintTo(screen);
  html::Document& doc = Doc(*b);
  doc.FindById(u"l2")->SetAttribute(u"to", u"30,140");
  doc.FindById(u"l45")->SetAttribute(u"strokecolor", u"#FF0000");
  doc.FindById(u"frame")->SetAttribute(u"clv:graph-hash", u"changed");
  screen.Clear();
  b->PaintTo(screen);
  const std::vector<TRect> parts = b->LastPaintedParts();
  ASSERT_EQ(parts.size(), 2u);
  for (const TRect& part : parts) EXPECT_LT(part.Width(), 100) << part.Left << "-" << part.Right;
  ASSERT_FALSE(screen.Commands().empty());
  const gfx::Bitmap changed = screen.Commands().back().Picture().bitmap;
  EXPECT_EQ(changed.GetPixel(275, 75), gfx::Color(0xFF, 0, 0));  // line 45, now red
  b->InvalidateArea(Rect(0, 0, 320, 200));
  screen.Clear();
  b->PaintTo(screen);
  const gfx::Bitmap whole = screen.Commands().back().Picture().bitmap;
  int differ = 0;
  for (int y = 0; y < whole.Height(); ++y)
    for (int x = 0; x < whole.Width(); ++x) differ += changed.GetPixel(x, y) != whole.GetPixel(x, y);
  EXPECT_EQ(differ, 0) << "pixels the parts left otherwise than a whole paint";
  doc.FindById(u"frame")->SetAttribute(u"clv:graph-hash", u"again");
  b->PaintTo(screen);
  EXPECT_EQ(b->LastPaintedArea(), TRect());
}

// A behaviour that paints nothing and keeps its paint site.
struct SitePainter : html::detail::ComObject<IElementBehavior, IHTMLPainter, IElementBehaviorFactory> {
  IHTMLPaintSite* site = nullptr;
  ~SitePainter() override {
    if (site) site->Release();
  }
  HRESULT Init(IElementBehaviorSite* s) override {
    return s->QueryInterface(IID_IHTMLPaintSite, reinterpret_cast<void**>(&site));
  }
  HRESULT Notify(LONG, VARIANT*) override { return S_OK; }
  HRESULT Detach() override { return S_OK; }
  HRESULT Draw(RECT, RECT, LONG, HDC, void*) override { return S_OK; }
  HRESULT OnResize(SIZE) override { return S_OK; }
  HRESULT GetPainterInfo(HTML_PAINTER_INFO* info) override {
    *info = HTML_PAINTER_INFO{HTMLPAINTER_TRANSPARENT, HTMLPAINT_ZORDER_ABOVE_CONTENT, IID_NULL, RECT{0, 0, 0, 0}};
    return S_OK;
  }
  HRESULT HitTestPoint(POINT, BOOL*, LONG*) override { return E_NOTIMPL; }
  HRESULT FindBehavior(BSTR, BSTR, IElementBehaviorSite*, IElementBehavior** b) override {
    AddRef();
    *b = static_cast<IElementBehavior*>(this);
    return S_OK;
  }
  void* Find(REFIID riid) override {
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IElementBehavior)
      return static_cast<IElementBehavior*>(this);
    if (riid == IID_IHTMLPainter) return static_cast<IHTMLPainter*>(this);
    if (riid == IID_IElementBehaviorFactory) return static_cast<IElementBehaviorFactory*>(this);
    return nullptr;
  }
};

// A painter's InvalidateRect marks its part of the element (or, without a rectangle, the
// element with room for its expansion) for the next paint.
TEST_F(BrowserPaint, PainterInvalidation) {
  TForm form(nullptr);
  TCppWebBrowser* b =
      Show(form, 300, 200, "<body style='margin:0'><div id=d style='margin:50px;width:60px;height:20px'></div></body>");
  auto* painter = new SitePainter;
  painter->AddRef();
  IHTMLElement2* e2 = nullptr;
  html::QueryNode(*Doc(*b).FindById(u"d"), IID_IHTMLElement2, reinterpret_cast<void**>(&e2));
  VARIANT factory;
  factory.vt = VT_UNKNOWN;
  factory.punkVal = static_cast<IElementBehaviorFactory*>(painter);
  BSTR url = platform::SysAllocString(u"#lv#painter");
  LONG cookie = 0;
  ASSERT_EQ(e2->addBehavior(url, &factory, &cookie), S_OK);
  platform::SysFreeString(url);
  e2->Release();
  ASSERT_TRUE(painter->site);
  gfx::RecordingSurface screen(gfx::DeviceInfo::Plain(300, 200));
  b->PaintTo(screen);
  RECT part{5, 5, 15, 10};
  painter->site->InvalidateRect(&part);
  b->PaintTo(screen);
  EXPECT_EQ(b->LastPaintedArea(), Rect(55, 55, 65, 60));
  painter->site->InvalidateRect(nullptr);
  b->PaintTo(screen);
  EXPECT_EQ(b->LastPaintedArea(), Rect(50 - 32, 50 - 32, 110 + 32, 70 + 32));
  painter->Release();
}

// The caret blinks on the timer clock: the control marks the caret's bar dirty at each
// blink time.
TEST_F(BrowserPaint, CaretBlinksOnTheTimerClock) {
  TForm form(nullptr);
  TCppWebBrowser* b = Show(form, 200, 100, "<body><p id=p>text</p></body>");
  html::EditContext& edit = html::EditingOf(Doc(*b));
  edit.Caret().Set({Doc(*b).FindById(u"p")->Children()[0].get(), 2});
  edit.caretVisible = true;
  gfx::RecordingSurface screen(gfx::DeviceInfo::Plain(200, 100));
  b->PaintTo(screen);
  b->PaintTo(screen);
  EXPECT_EQ(b->LastPaintedArea(), TRect());
  Advance(html::layout::kCaretBlinkMs);
  b->PaintTo(screen);
  TRect bar = b->LastPaintedArea();
  EXPECT_EQ(bar.Width(), 1);
  EXPECT_GT(bar.Height(), 10);
  // A caret that moves without a change of the page repaints its old and new places.
  edit.Caret().Set({Doc(*b).FindById(u"p")->Children()[0].get(), 4});
  b->PaintTo(screen);
  EXPECT_EQ(b->LastPaintedArea().Left, bar.Left);
  EXPECT_GT(b->LastPaintedArea().Right, bar.Right + 8);
}

// The cursor of what lies under the mouse.
TEST_F(BrowserPaint, CursorUnderTheMouse) {
  TForm form(nullptr);
  TCppWebBrowser* b = Show(form, 400, 300,
                           "<body style='margin:0'><a href='x.htm' style='display:block;height:20px'>link</a>"
                           "<div style='cursor:move;height:20px'>move</div><input style='width:100px'>"
                           "<div style='height:20px'>plain</div></body>");
  EXPECT_EQ(b->CursorAt(5, 5), crHandPoint);
  EXPECT_EQ(b->CursorAt(5, 25), crSizeAll);
  EXPECT_EQ(b->CursorAt(5, 45), crIBeam);
  EXPECT_EQ(b->CursorAt(5, 75), crDefault);
  b->MouseMove(TShiftState(), 5, 5);
  EXPECT_EQ(b->Cursor(), crHandPoint);
}

// A frame's page is painted in its frame's box.
TEST_F(BrowserPaint, FramesPaintTheirPages) {
  TForm form(nullptr);
  auto* b = new TCppWebBrowser(&form);
  b->SetBounds(0, 0, 300, 200);
  b->Browser().resourceReader = [](std::u16string_view path, std::string& bytes) {
    bytes = path == u"lv/inner.htm"
                ? "<body style='margin:0'><div style='background:#ff00ff;height:30px'>in</div></body>"
                : "<body style='margin:0'><iframe src='inner.htm' style='margin-left:40px;"
                  "width:100px;height:50px;border:0'></iframe></body>";
    return true;
  };
  ASSERT_EQ(b->Navigate(u"res://lv/page.htm"), S_OK);
  const std::vector<gfx::RecordedCommand> drawn = DrawnContent(*b, 300, 200);
  const gfx::RecordedCommand* inner = nullptr;
  for (const auto& c : drawn)
    if (c.kind == gfx::CommandKind::Fill && c.Shape().fill.color == gfx::Color(0xFF, 0, 0xFF)) inner = &c;
  ASSERT_TRUE(inner);
  EXPECT_NEAR(inner->Shape().device[0].points[0].x, 40, 0.01);
  EXPECT_NEAR(inner->Shape().device[0].points[0].y, 0, 0.01);
  ASSERT_TRUE(inner->clip);
  EXPECT_NEAR(inner->clip->right, 140, 0.01);  // inside the frame
}

// A page given as markup (its address "about:blank") paints the "res:" pictures it names
// in full, as pictures and as backgrounds, at their own size.
TEST_F(BrowserPaint, MarkupPaintsItsResPicturesAndBackgrounds) {
  TForm form(nullptr);
  auto* b = new TCppWebBrowser(&form);
  b->SetBounds(0, 0, 200, 100);
  const std::vector<uint8_t> png = gfx::Bitmap(7, 5, gfx::Color(0xFF0000FFu)).Encode(gfx::ImageFormat::Png);
  std::vector<std::u16string> asked;
  b->Browser().resourceReader = [&](std::u16string_view path, std::string& bytes) {
    asked.emplace_back(path);
    bytes.assign(png.begin(), png.end());
    return path == u"lv/HTML/DOT";
  };
  ASSERT_EQ(b->Browser().Load("<body style='margin:0'><img src='res://lv/HTML/DOT'><div style='width:30px;"
                              "height:20px;background:url(res://lv/HTML/DOT) no-repeat'></div></body>",
                              u"about:blank", false),
            S_OK);
  std::vector<gfx::RectD> drawn;
  for (const auto& c : DrawnContent(*b, 200, 100))
    if (c.kind == gfx::CommandKind::Image && c.Picture().bitmap.Width() == 7)
      drawn.push_back(c.Picture().image.destination);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].right - drawn[0].left, 7);
  EXPECT_EQ(drawn[0].bottom - drawn[0].top, 5);
  EXPECT_FALSE(asked.empty());
  for (const std::u16string& path : asked) EXPECT_EQ(path, u"lv/HTML/DOT");
}

// IViewObject::Draw draws the content aspect into a device context's bounds.
TEST_F(BrowserPaint, ViewObjectDrawsTheContent) {
  TForm form(nullptr);
  TCppWebBrowser* b =
      Show(form, 200, 100, "<body style='margin:0'><div style='background:#00ff00;height:50px'>x</div></body>");
  IViewObject* view = nullptr;
  ASSERT_EQ(b->Browser().Document()->QueryInterface(IID_IViewObject, reinterpret_cast<void**>(&view)), S_OK);
  gfx::RecordingSurface target(gfx::DeviceInfo::Plain(400, 400));
  gfx::DeviceContext dc(target);
  RECTL bounds{100, 100, 300, 200};
  EXPECT_EQ(view->Draw(2, -1, nullptr, nullptr, nullptr, &dc, &bounds, nullptr, nullptr, 0), DV_E_DVASPECT);
  EXPECT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, nullptr, &bounds, nullptr, nullptr, 0),
            E_INVALIDARG);
  EXPECT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, &dc, &bounds, nullptr, nullptr, 0), S_OK);
  view->Release();
  bool green = false;
  for (const auto& c : target.Commands())
    if (c.kind == gfx::CommandKind::Fill && c.Shape().fill.color == gfx::Color(0, 0xFF, 0)) {
      EXPECT_NEAR(c.Shape().device[0].points[0].x, 100, 0.01);
      EXPECT_NEAR(c.Shape().device[0].points[0].y, 100, 0.01);
      green = true;
    }
  EXPECT_TRUE(green);
}

// A host that scrolls its pages itself (DOCHOSTUIFLAG_SCROLL_NO) and answers nothing else.
class NoScrollHost : public IDocHostUIHandler {
 public:
  HRESULT QueryInterface(REFIID riid, void** p) override {
    *p = (riid == IID_IUnknown || riid == IID_IDocHostUIHandler) ? this : nullptr;
    return *p ? S_OK : E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT GetHostInfo(DOCHOSTUIINFO* info) override {
    info->dwFlags = DOCHOSTUIFLAG_SCROLL_NO;
    return S_OK;
  }
  HRESULT ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) override { return S_FALSE; }
  HRESULT ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                 IOleInPlaceUIWindow*) override {
    return S_OK;
  }
  HRESULT HideUI() override { return S_OK; }
  HRESULT UpdateUI() override { return S_OK; }
  HRESULT EnableModeless(BOOL) override { return S_OK; }
  HRESULT OnDocWindowActivate(BOOL) override { return S_OK; }
  HRESULT OnFrameWindowActivate(BOOL) override { return S_OK; }
  HRESULT ResizeBorder(const void*, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
  HRESULT TranslateAccelerator(const MSG*, const GUID*, DWORD) override { return S_FALSE; }
  HRESULT GetOptionKeyPath(LPOLESTR*, DWORD) override { return E_NOTIMPL; }
  HRESULT GetDropTarget(IDropTarget*, IDropTarget**) override { return E_NOTIMPL; }
  HRESULT GetExternal(IDispatch**) override { return E_NOTIMPL; }
  HRESULT TranslateUrl(DWORD, LPOLESTR, LPOLESTR*) override { return S_FALSE; }
  HRESULT FilterDataObject(IDataObject*, IDataObject**) override { return S_FALSE; }
};

// A page taller than the view scrolls by its bar, laid out in the room the bar leaves; a
// host whose flags hold DOCHOSTUIFLAG_SCROLL_NO scrolls its pages itself: no bars.
TEST_F(BrowserPaint, APageScrollsByItsBarUnlessTheHostScrollsIt) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 400, 300);
  TCppWebBrowser* b = Show(form, 300, 200, "<body style='margin:0'><div style='height:2000px'></div></body>");
  b->SetParent(&form);
  form.Show();
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  b->UpdateScrollBars();
  TControlScrollBars& bars = *b->ScrollBars();
  ASSERT_TRUE(bars.Visible(SB_VERT));
  EXPECT_FALSE(bars.Visible(SB_HORZ));
  EXPECT_EQ(b->ClientWidth(), 300 - bar);
  auto scrolled = [&] {
    b->UpdateScrollBars();
    return bars.Info(SB_VERT).nPos;
  };

  const TRect area = b->ScrollBarArea();
  const TRect thumb = bars.ThumbRect(SB_VERT, area);
  const int x = (thumb.Left + thumb.Right) / 2;
  MouseDown(*b, {x, thumb.Top + 2});
  MouseMove(*b, {x, area.Bottom + 50});
  MouseUp(*b, {x, area.Bottom + 50});
  EXPECT_EQ(scrolled(), 2000 - 200);
  b->Perform(WM_VSCROLL, SB_LINEUP);
  EXPECT_LT(scrolled(), 2000 - 200);

  // The bar is drawn over the page's right edge.
  gfx::RecordingSurface s(gfx::DeviceInfo::Plain(300, 200));
  b->PaintTo(s);
  auto elements = s.Elements();
  EXPECT_EQ(std::count_if(elements.begin(), elements.end(), [](auto& e) { return e.kind == int(teScrollBarVert); }), 1);

  NoScrollHost host;
  b->Browser().SetHostHandler(&host);
  ASSERT_EQ(b->Browser().Load("<body><div style='height:2000px'></div></body>", u"about:blank", false), S_OK);
  b->UpdateScrollBars();
  EXPECT_FALSE(bars.Visible(SB_VERT));
  EXPECT_EQ(b->ClientWidth(), 300);
  b->Browser().SetHostHandler(nullptr);
}

// HtmlToBitmap: the body's scroll size with the minimum width; nothing for a page beyond
// the canvas's limit; scripts are taken out as written and what is left never runs.
TEST_F(BrowserPaint, HtmlToBitmap) {
  TForm form(nullptr);
  TCppWebBrowser* b = Show(form, 300, 200,
                           "<body style='margin:0'><div style='width:300px;height:1200px;background:#0000ff'>"
                           "</div></body>");
  const int clientWidth = b->ClientWidth(), clientHeight = b->ClientHeight();
  auto wide = HtmlToBitmap(b, 640);
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->Width(), 640);
  EXPECT_EQ(wide->Height(), 1200);
  auto own = HtmlToBitmap(b, -1);
  ASSERT_TRUE(own);
  EXPECT_EQ(own->Width(), 300);
  EXPECT_EQ(own->Image().GetPixel(10, 1100).GetB(), 0xFF);
  EXPECT_EQ(b->ClientWidth(), clientWidth);  // the control's size comes back, its bars too
  EXPECT_EQ(b->ClientHeight(), clientHeight);
  EXPECT_EQ(b->Width(), 300);
  // A page of more than 2^28 pixels makes no picture.
  ASSERT_EQ(b->Browser().Load("<body style='margin:0'><div style='width:300px;height:1000000px'></div></body>",
                              u"about:blank", false),
            S_OK);
  EXPECT_FALSE(HtmlToBitmap(b, -1));

  EXPECT_EQ(HtmlRemoveScript("a<SCRIPT>a()</script>b<Script>b()</Script>c<script src=x></SCRIPT>d"),
            "ab<Script>b()</Script>cd");
  auto picture = HtmlToBitmap(
      "<body style='margin:0'><div id=d style='height:40px'></div>"
      "<Script>document.getElementById('d').style.background = 'red';</Script></body>",
      100);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Image().GetPixel(5, 5).GetG(), 0xFF);  // still white: the script never ran

  // A callback around the load: the page it changes after the load is what is drawn.
  struct Callback : IHtmlToBitmapCallback {
    std::vector<std::string> calls;
    void OnBeforeLoad(TCppWebBrowser* b) override {
      calls.push_back(b->Browser().Document() ? "before, a page" : "before");
    }
    void OnAfterLoad(TCppWebBrowser* b) override {
      calls.push_back("after");
      Doc(*b).FindById(u"d")->SetAttribute(u"style", u"height:40px;background:#ff0000");
    }
  } callback;
  picture = HtmlToBitmap("<body style='margin:0'><div id=d style='height:40px'></div></body>", 120, &callback);
  ASSERT_TRUE(picture);
  EXPECT_EQ(callback.calls, (std::vector<std::string>{"before", "after"}));
  EXPECT_EQ(picture->Width(), 120);
  EXPECT_EQ(picture->Image().GetPixel(5, 5).GetG(), 0);
}

// One picture per control kind for a person to look at, each a valid PNG file.
TEST_F(BrowserPaint, ControlKindsSmokePictures) {
  const std::pair<const char*, const char*> kinds[] = {
      {"text", "<input value='Some text'> <input type=password value='secret'>"},
      {"check", "<input type=checkbox checked> on <input type=checkbox> off <input type=radio checked> one"},
      {"button", "<input type=button value='Input button'> <button>Button</button> <input type=file>"},
      {"select",
       "<select><option>One<option selected>Two</select> <select size=3><option>a<option selected>b"
       "<option>c</select>"},
      {"textarea", "<textarea rows=3 cols=20>First line\nSecond line</textarea><hr>"},
      {"image", "<img src='nowhere.png' width=80 height=40 alt='Missing'>"},
      {"vml",
       "<div style='width:200px;height:100px'><v:group style='width:100%;height:100%' coordsize='200,100'>"
       "<v:rect style='left:10;width:50;top:40;height:50'><v:fill color='#1E90FF'></v:fill></v:rect>"
       "<v:polyline points='0,100,60,20,120,60,200,0'><v:stroke weight='2' color='#FF0000'></v:stroke>"
       "<v:fill on='false'></v:fill></v:polyline></v:group></div>"},
  };
  std::filesystem::create_directories("paint-smoke");
  bool check = lvtest::RequireTool("pngcheck");
  for (auto [name, body] : kinds) {
    SCOPED_TRACE(name);
    auto picture = HtmlToBitmap(std::string("<body>") + body + "</body>", 320);
    ASSERT_TRUE(picture);
    std::string path = std::string("paint-smoke/") + name + ".png";
    ASSERT_TRUE(picture->Image().Save(path, gfx::ImageFormat::Png));
    if (check) {
      EXPECT_NE(lvtest::RunTool("pngcheck '" + path + "'").find("OK"), std::string::npos);
    }
  }
}

// A two-page print: cut at the page break, each page's text on its page of the PDF.
TEST_F(BrowserPaint, PrintPagesCutAtBreaks) {
  PdfPrinter pdf("pages.pdf");
  TForm form(nullptr);
  TCppWebBrowser* b = Show(form, 400, 300,
                           "<body><p>First section</p><p style='page-break-before:always'>Second section</p>"
                           "</body>");
  std::vector<int> breaks = PageBreakPositions(*b);
  ASSERT_EQ(breaks.size(), 1u);
  EXPECT_GT(breaks[0], 20);
  EXPECT_EQ(PrintHtmlPages(*b, Printer(), breaks), 2);
  if (!lvtest::RequireTool("pdfinfo") || !lvtest::RequireTool("pdftotext")) return;
  std::string info = lvtest::RunTool("pdfinfo '" + pdf.path + "'");
  EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
  std::string first = pdf.Page(1), second = pdf.Page(2);
  EXPECT_NE(first.find("First section"), std::string::npos) << first;
  EXPECT_EQ(first.find("Second section"), std::string::npos) << first;
  EXPECT_NE(second.find("Second section"), std::string::npos) << second;
}

// Markup printed from a hidden browser: the callback's change after the load is printed,
// the page break found by itself.
TEST_F(BrowserPaint, PrintMarkupWithACallback) {
  PdfPrinter pdf("markup.pdf");
  struct Callback : IHtmlToBitmapCallback {
    void OnBeforeLoad(TCppWebBrowser*) override {}
    void OnAfterLoad(TCppWebBrowser* b) override {
      html::Document& d = Doc(*b);
      d.FindById(u"p")->AppendChild(*d.CreateText(u" and more"));
    }
  } callback;
  int pages = PrintHtmlPages(
      "<body><p id=p>Printed</p><div style='page-break-after:always'>x</div><p>Last</p>"
      "<script>document.title='x'</script></body>",
      Printer(), &callback);
  EXPECT_EQ(pages, 2);
  if (!lvtest::RequireTool("pdftotext")) return;
  EXPECT_NE(pdf.Page(1).find("Printed and more"), std::string::npos);
  EXPECT_NE(pdf.Page(2).find("Last"), std::string::npos);
}

}  // namespace
