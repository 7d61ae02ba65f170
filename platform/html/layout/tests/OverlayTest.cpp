// What the page paints over its content: painters of behaviours with their expansion,
// order, resizing, invalidation and hit tests; the selection, grab handles, the caret,
// the design-mode outlines of borderless tables and the focus rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/html/dom/Parser.h"
#include "platform/html/layout/PagePainter.h"
#include "platform/html/mshtml/ComSupport.h"
#include "platform/html/mshtml/HtmlEngine.h"

namespace overlay_test {

using gfx::Color;
using gfx::CommandKind;
using gfx::RecordedCommand;
namespace lay = html::layout;

struct Log {
  std::vector<std::string> lines;
};

// A painter that draws a green rectangle over its bounds through the device context it
// is given, and asks for an expansion.
struct TestPainter : html::detail::ComObject<IElementBehavior, IHTMLPainter> {
  TestPainter(Log& l, std::string n, RECT expand, LONG zorder)
      : log(l), name(std::move(n)), expand(expand), zorder(zorder) {}
  Log& log;
  std::string name;
  RECT expand;
  LONG zorder;
  IElementBehaviorSite* site = nullptr;
  RECT lastBounds{};
  HRESULT Init(IElementBehaviorSite* s) override {
    site = s;
    return S_OK;
  }
  HRESULT Notify(LONG, VARIANT*) override { return S_OK; }
  HRESULT Detach() override { return S_OK; }
  HRESULT Draw(RECT bounds, RECT, LONG, HDC hdc, void*) override {
    lastBounds = bounds;
    log.lines.push_back("draw " + name);
    auto* dc = static_cast<gfx::DeviceContext*>(hdc);
    gfx::Graphics g(*dc);
    gfx::SolidBrush green(Color(0, 0x80, 0));
    g.FillRectangle(green, float(bounds.left), float(bounds.top), float(bounds.right - bounds.left),
                    float(bounds.bottom - bounds.top));
    return S_OK;
  }
  HRESULT OnResize(SIZE size) override {
    log.lines.push_back("resize " + name + " " + std::to_string(size.cx) + "x" + std::to_string(size.cy));
    return S_OK;
  }
  HRESULT GetPainterInfo(HTML_PAINTER_INFO* info) override {
    if (!info) return E_POINTER;
    info->lFlags = HTMLPAINTER_TRANSPARENT | HTMLPAINTER_HITTEST;
    info->lZOrder = zorder;
    info->iidDrawObject = IID_NULL;
    info->rcExpand = expand;
    return S_OK;
  }
  HRESULT HitTestPoint(POINT pt, BOOL* hit, LONG* part) override {
    if (!hit || !part) return E_POINTER;
    *hit = pt.x < 20;
    *part = 3;
    return S_OK;
  }
  void* Find(REFIID riid) override {
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IElementBehavior)
      return static_cast<IElementBehavior*>(this);
    if (riid == IID_IHTMLPainter) return static_cast<IHTMLPainter*>(this);
    return nullptr;
  }
};

struct Factory : html::detail::ComObject<IElementBehaviorFactory> {
  explicit Factory(TestPainter* p) : painter(p) {}
  TestPainter* painter;
  HRESULT FindBehavior(BSTR, BSTR, IElementBehaviorSite*, IElementBehavior** b) override {
    *b = painter;
    painter->AddRef();
    return S_OK;
  }
  void* Find(REFIID riid) override {
    return riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IElementBehaviorFactory
               ? static_cast<IElementBehaviorFactory*>(this)
               : nullptr;
  }
};

struct Page {
  explicit Page(const std::string& markup, int width = 400, int height = 300)
      : doc(html::ParseDocument(markup)),
        surface(gfx::DeviceInfo::Plain(width, height)),
        layout(*doc, surface, width, height),
        painter(*doc, layout),
        width(width),
        height(height) {}
  ~Page() {
    for (auto* p : painters) p->Release();
  }
  const std::vector<RecordedCommand>& Paint(uint32_t now = 0, std::optional<gfx::RectD> update = std::nullopt) {
    surface.Clear();
    lay::PaintRequest r;
    r.viewWidth = width;
    r.viewHeight = height;
    r.now = now;
    r.update = update;
    painter.Paint(surface, r);
    return surface.Commands();
  }
  html::Element& Id(const char16_t* id) { return *doc->FindById(id); }
  TestPainter* Attach(const char16_t* id, Log& log, const std::string& name, RECT expand = {0, 0, 0, 0},
                      LONG zorder = HTMLPAINT_ZORDER_ABOVE_CONTENT) {
    auto* painter = new TestPainter(log, name, expand, zorder);
    painter->AddRef();
    painters.push_back(painter);
    auto* factory = new Factory(painter);
    factory->AddRef();
    IHTMLElement2* e2 = nullptr;
    html::QueryNode(Id(id), IID_IHTMLElement2, reinterpret_cast<void**>(&e2));
    VARIANT fv;
    fv.vt = VT_UNKNOWN;
    fv.punkVal = factory;
    BSTR url = platform::SysAllocString(u"#lv#painter");
    LONG cookie = 0;
    EXPECT_EQ(e2->addBehavior(url, &fv, &cookie), S_OK);
    platform::SysFreeString(url);
    e2->Release();
    factory->Release();
    return painter;
  }
  html::EditContext& Edit() { return html::EditingOf(*doc); }
  html::Ref<html::Document> doc;
  gfx::RecordingSurface surface;
  html::LitehtmlLayout layout;
  lay::PagePainter painter;
  int width, height;
  std::vector<TestPainter*> painters;
};

std::vector<const RecordedCommand*> Fills(const std::vector<RecordedCommand>& cs, Color color) {
  std::vector<const RecordedCommand*> out;
  for (const auto& c : cs)
    if (c.kind == CommandKind::Fill && c.Shape().fill.color == color) out.push_back(&c);
  return out;
}

gfx::RectD Bounds(const RecordedCommand& c) {
  gfx::RectD r{1e9, 1e9, -1e9, -1e9};
  for (const auto& f : c.Shape().device)
    for (const auto& p : f.points)
      r = {std::min(r.left, p.x), std::min(r.top, p.y), std::max(r.right, p.x), std::max(r.bottom, p.y)};
  return r;
}

// The painters drawn since the last call, by name; the log emptied.
std::vector<std::string> TakeDraws(Log& log) {
  std::vector<std::string> drawn;
  for (const std::string& line : log.lines)
    if (line.rfind("draw ", 0) == 0) drawn.push_back(line.substr(5));
  log.lines.clear();
  return drawn;
}

// Painters draw after the content in document order, their bounds the element's box
// grown by their expansion, on a device context that the canvas's levels accept; they
// hear OnResize first and again only when the size changes; their hit tests are kept.
TEST(Overlay, PaintersOfBehaviours) {
  Page p(
      "<body style='margin:0'><div id=b style='margin-left:30px;width:50px;height:20px'>text</div>"
      "<div id=a style='margin-left:30px;width:60px;height:10px'></div></body>");
  Log log;
  TestPainter* second = p.Attach(u"a", log, "a");
  TestPainter* first = p.Attach(u"b", log, "b", RECT{20, 0, 0, 0});
  const auto& cs = p.Paint();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"resize b 50x20", "draw b", "resize a 60x10", "draw a"}));
  EXPECT_EQ(first->lastBounds.left, 10);  // 30 - 20
  EXPECT_EQ(first->lastBounds.right, 80);
  EXPECT_EQ(second->lastBounds.top, 20);
  auto green = Fills(cs, Color(0, 0x80, 0));
  ASSERT_EQ(green.size(), 2u);
  EXPECT_EQ(Bounds(*green[0]), (gfx::RectD{10, 0, 80, 20}));
  // Over the content: after the text.
  auto text = std::find_if(cs.begin(), cs.end(), [](const RecordedCommand& c) { return c.kind == CommandKind::Text; });
  ASSERT_NE(text, cs.end());
  EXPECT_GT(green[0], &*text);
  // Painted again at the same size: no OnResize; a new size: OnResize.
  log.lines.clear();
  p.Paint();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"draw b", "draw a"}));
  p.Id(u"a").SetRuntimeStyle(u"width", u"70px");
  log.lines.clear();
  p.Paint();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"draw b", "resize a 70x10", "draw a"}));
  // An update area that misses a painter's bounds leaves it out.
  log.lines.clear();
  p.Paint(0, gfx::RectD{0, 25, 400, 30});
  EXPECT_EQ(log.lines, (std::vector<std::string>{"draw a"}));
  // Hit tests: the point from the bounds' corner; the result is kept.
  lay::PainterHit hit;
  ASSERT_TRUE(p.painter.HitTest(15, 5, hit));
  EXPECT_EQ(hit.element, &p.Id(u"b"));
  EXPECT_EQ(hit.local.x, 5);
  EXPECT_EQ(hit.part, 3);
  ASSERT_TRUE(p.painter.LastHit());
  EXPECT_EQ(p.painter.LastHit()->painter, first);
  EXPECT_FALSE(p.painter.HitTest(75, 5, hit));  // 65 from the corner: no hit
  EXPECT_FALSE(p.painter.HitTest(200, 200, hit));
}

// The painters are put in the document's order once for the paints between changes: a paint
// with nothing changed walks no part of the page for them; a new element with a behaviour
// orders them again, and the drawing follows the new order.
TEST(Overlay, PaintersOrderedOnceBetweenChanges) {
  Page p("<body style='margin:0'><div id=b style='height:10px'></div><div id=a style='height:10px'></div></body>");
  Log log;
  p.Attach(u"a", log, "a");
  p.Attach(u"b", log, "b");
  auto draws = [&] { return TakeDraws(log); };
  for (int paint = 0; paint < 3; ++paint) p.Paint();
  EXPECT_EQ(draws(), (std::vector<std::string>{"b", "a", "b", "a", "b", "a"}));
  EXPECT_EQ(p.painter.PainterOrderings(), 1u);
  html::Ref<html::Element> c = p.doc->CreateElement(u"div");
  c->SetAttribute(u"id", u"c");
  c->SetAttribute(u"style", u"height:10px");
  p.Id(u"b").Parent()->InsertBefore(*c, &p.Id(u"b"));
  p.Attach(u"c", log, "c");
  p.Paint();
  p.Paint();
  EXPECT_EQ(draws(), (std::vector<std::string>{"c", "b", "a", "c", "b", "a"}));
  EXPECT_EQ(p.painter.PainterOrderings(), 2u);
}

// A page of many painters asks each painter's box once after its boxes are placed: paints
// of a small part of it and hit tests ask none again and draw only the painters there; a
// scroll of an element's content or a new layout moves them where the layout now puts them.
TEST(Overlay, PainterBoxesAskedOncePerPlacement) {
  constexpr int kRows = 60;
  std::string markup =
      "<body style='margin:0'><div id=box style='height:20px;overflow:hidden'><div style='height:100px'></div>"
      "<div id=inner style='width:50px;height:20px'></div></div>";
  for (int i = 0; i < kRows; ++i) markup += "<div id=r" + std::to_string(i) + " style='width:100px;height:20px'></div>";
  Page p(markup + "</body>");
  Log log;
  p.Attach(u"inner", log, "inner");
  for (int i = 0; i < kRows; ++i) {
    const std::string id = "r" + std::to_string(i);
    p.Attach(std::u16string(id.begin(), id.end()).c_str(), log, id);
  }
  constexpr size_t kPainters = kRows + 1;
  p.Paint();
  EXPECT_EQ(p.painter.PainterBoxesAsked(), kPainters);
  log.lines.clear();
  const gfx::RectD topRow{0, 0, 400, 20};
  p.Paint(0, gfx::RectD{0, 40, 400, 60});
  p.Paint(0, gfx::RectD{0, 40, 400, 60});
  EXPECT_EQ(TakeDraws(log), (std::vector<std::string>{"r1", "r1"}));
  lay::PainterHit hit;
  ASSERT_TRUE(p.painter.HitTest(10, 45, hit));
  EXPECT_EQ(hit.element, &p.Id(u"r1"));
  EXPECT_EQ(hit.local.y, 5);
  EXPECT_EQ(p.painter.PainterBoxesAsked(), kPainters);
  // The page scrolled: the same boxes, drawn and hit where the view now shows them.
  ASSERT_TRUE(p.layout.SetScroll(*p.doc->Body(), 0, 200));
  p.Paint(0, topRow);
  EXPECT_EQ(TakeDraws(log), (std::vector<std::string>{"r9"}));
  ASSERT_TRUE(p.painter.HitTest(10, 5, hit));
  EXPECT_EQ(hit.element, &p.Id(u"r9"));
  EXPECT_EQ(p.painter.PainterBoxesAsked(), kPainters);
  // The box's content scrolled: its field comes to its top, each box asked once more.
  ASSERT_TRUE(p.layout.SetScroll(*p.doc->Body(), 0, 0));
  ASSERT_TRUE(p.layout.SetScroll(p.Id(u"box"), 0, 100));
  p.Paint(0, topRow);
  EXPECT_EQ(TakeDraws(log), (std::vector<std::string>{"inner"}));
  EXPECT_EQ(p.painter.PainterBoxesAsked(), 2 * kPainters);
  // A row grown: the page laid out again, the rows below it lower.
  p.Id(u"r0").SetRuntimeStyle(u"height", u"40px");
  ASSERT_TRUE(p.layout.SetScroll(*p.doc->Body(), 0, 200));
  p.Paint(0, topRow);
  EXPECT_EQ(TakeDraws(log), (std::vector<std::string>{"r8"}));
  EXPECT_EQ(p.painter.PainterBoxesAsked(), 3 * kPainters);
}

// A painter below the content draws before it; InvalidateRect reaches the document's
// invalidation with its element (null: the whole element).
TEST(Overlay, PainterOrderAndInvalidation) {
  Page p("<body style='margin:0'><div id=a style='width:50px;height:20px'>x</div></body>");
  Log log;
  TestPainter* below = p.Attach(u"a", log, "a", RECT{0, 0, 0, 0}, HTMLPAINT_ZORDER_BELOW_CONTENT);
  const auto& cs = p.Paint();
  auto green = Fills(cs, Color(0, 0x80, 0));
  auto text = std::find_if(cs.begin(), cs.end(), [](const RecordedCommand& c) { return c.kind == CommandKind::Text; });
  ASSERT_EQ(green.size(), 1u);
  ASSERT_NE(text, cs.end());
  EXPECT_LT(green[0], &*text);
  std::vector<std::pair<html::Element*, bool>> asked;
  html::SetPaintInvalidation(*p.doc, [&](html::Element& e, const RECT* r) { asked.emplace_back(&e, r != nullptr); });
  IHTMLPaintSite* site = nullptr;
  ASSERT_EQ(below->site->QueryInterface(IID_IHTMLPaintSite, reinterpret_cast<void**>(&site)), S_OK);
  RECT part{1, 2, 3, 4};
  site->InvalidateRect(nullptr);
  site->InvalidateRect(&part);
  site->Release();
  EXPECT_EQ(asked, (std::vector<std::pair<html::Element*, bool>>{{&p.Id(u"a"), false}, {&p.Id(u"a"), true}}));
}

// A text selection in the highlight colours, over the selected characters only.
TEST(Overlay, TextSelection) {
  Page p("<body style='margin:0'><p id=p style='margin:0'>hello world</p></body>");
  html::Node* text = p.Id(u"p").Children()[0].get();
  p.Edit().SelectText({text, 1}, {text, 8});
  const auto& cs = p.Paint();
  auto high = Fills(cs, lay::kHighlight);
  ASSERT_EQ(high.size(), 3u);  // "ello", the space and "wo"
  EXPECT_EQ(Bounds(*high[0]), (gfx::RectD{8, 0, 40, 16}));
  EXPECT_EQ(Bounds(*high[2]), (gfx::RectD{48, 0, 64, 16}));
  std::vector<std::u16string> selected;
  for (const auto& c : cs)
    if (c.kind == CommandKind::Text && c.Text().run.color == lay::kHighlightText) selected.push_back(c.Text().run.text);
  EXPECT_EQ(selected, (std::vector<std::u16string>{u"ello", u" ", u"wo"}));
  // Nothing of it in pictures and prints.
  p.surface.Clear();
  lay::PaintRequest r;
  r.viewWidth = 400;
  r.viewHeight = 300;
  r.overlays = false;
  p.painter.Paint(p.surface, r);
  EXPECT_TRUE(Fills(p.surface.Commands(), lay::kHighlight).empty());
}

// A field that scrolls its own text: its selected text is highlighted only inside the
// field, and the selection's area says so; its painters keep the field's own box.
TEST(Overlay, SelectionAndPaintersOfAScrolledField) {
  Page p(
      "<body style='margin:0'><div id=f style='width:50px;height:16px;overflow:hidden;white-space:nowrap'>"
      "hello world and more</div></body>");
  Log log;
  TestPainter* painter = p.Attach(u"f", log, "f");
  html::Node* text = p.Id(u"f").Children()[0].get();
  p.Edit().SelectText({text, 0}, {text, 20});
  ASSERT_TRUE(p.layout.SetScroll(p.Id(u"f"), 10, 0));
  const auto& cs = p.Paint();
  auto high = Fills(cs, lay::kHighlight);
  ASSERT_FALSE(high.empty());
  for (const RecordedCommand* c : high) {
    EXPECT_GE(Bounds(*c).left, 0);
    EXPECT_LE(Bounds(*c).right, 50);
  }
  const std::optional<RECT> area = p.painter.SelectionRect();
  ASSERT_TRUE(area);
  EXPECT_EQ(area->left, 0);
  EXPECT_EQ(area->right, 50);
  EXPECT_EQ(painter->lastBounds.left, 0);
  EXPECT_EQ(painter->lastBounds.right, 50);
  // Nothing selected: no area.
  p.Edit().SelectText({text, 3}, {text, 3});
  EXPECT_FALSE(p.painter.SelectionRect());
}

// A control selection: eight handles around each element, black for the first.
TEST(Overlay, GrabHandles) {
  Page p("<body style='margin:0'><div style='padding:20px'><input id=i style='width:100px;height:20px'></div></body>");
  p.Edit().SelectElement(p.Id(u"i"), false);
  const auto& cs = p.Paint();
  auto handles = Fills(cs, Color(0, 0, 0));
  ASSERT_EQ(handles.size(), 8u);
  EXPECT_EQ(Bounds(*handles[0]), (gfx::RectD{13, 13, 20, 20}));  // above and left of the corner
  EXPECT_EQ(Bounds(*handles[7]), (gfx::RectD{120, 40, 127, 47}));
}

// The caret: a one-pixel bar at its place, blinking on the clock from its last move,
// hidden by Hide and while edit-focus marks are off.
TEST(Overlay, CaretBlinks) {
  Page p("<body style='margin:0'><p id=p style='margin:0'>abc</p></body>");
  html::Node* text = p.Id(u"p").Children()[0].get();
  p.Edit().Caret().Set({text, 2});
  p.Edit().caretVisible = true;
  auto bars = [&](uint32_t now) {
    std::vector<gfx::RectD> out;
    for (const RecordedCommand* c : Fills(p.Paint(now), Color(0, 0, 0))) out.push_back(Bounds(*c));
    return out;
  };
  EXPECT_EQ(bars(1000), (std::vector<gfx::RectD>{{16, 0, 17, 16}}));
  EXPECT_EQ(bars(1000 + lay::kCaretBlinkMs - 1).size(), 1u);
  EXPECT_TRUE(bars(1000 + lay::kCaretBlinkMs).empty());
  EXPECT_EQ(bars(1000 + 2 * lay::kCaretBlinkMs).size(), 1u);
  // A move shows it at once.
  p.Edit().Caret().Set({text, 3});
  EXPECT_EQ(bars(1000 + 3 * lay::kCaretBlinkMs), (std::vector<gfx::RectD>{{24, 0, 25, 16}}));
  // Selected text hides it.
  p.Edit().SelectText({text, 0}, {text, 3});
  p.Edit().Caret().Set({text, 3});
  EXPECT_TRUE(bars(1000 + 4 * lay::kCaretBlinkMs).empty());
  p.Edit().SelectText({text, 3}, {text, 3});
  p.Edit().Caret().Set({text, 3});
  EXPECT_EQ(bars(1000 + 5 * lay::kCaretBlinkMs).size(), 1u);  // it did not move: on in its next turn
  p.Edit().disableEditFocusUi = true;
  EXPECT_TRUE(bars(1000 + 5 * lay::kCaretBlinkMs).empty());
  p.Edit().disableEditFocusUi = false;
  p.Edit().caretVisible = false;  // what IHTMLCaret::Hide leaves
  EXPECT_TRUE(bars(1000 + 5 * lay::kCaretBlinkMs).empty());
}

// Design mode with zero borders shown: dotted outlines of tables and cells without
// borders; nothing outside design mode or for bordered tables.
TEST(Overlay, ZeroBorderOutlines) {
  Page p(
      "<body style='margin:0'><table id=t cellspacing=0><tr><td>a</td><td>b</td></tr></table>"
      "<table border=1><tr><td>c</td></tr></table></body>");
  auto dotted = [&]() {
    size_t n = 0;
    for (const auto& c : p.Paint())
      if (c.kind == CommandKind::Stroke && c.Shape().stroke.color == Color(0xC0, 0xC0, 0xC0) &&
          !c.Shape().stroke.dashPattern.empty())
        ++n;
    return n;
  };
  p.Edit().showZeroBorders = true;
  EXPECT_EQ(dotted(), 0u);
  p.doc->SetDesignMode(true);
  EXPECT_EQ(dotted(), 3u);  // the first table and its two cells
  p.Edit().showZeroBorders = false;
  EXPECT_EQ(dotted(), 0u);
}

// The focused push button shows a dotted rectangle inside its face.
TEST(Overlay, FocusRectangle) {
  Page p("<body style='margin:0'><input id=b type=button value=Go style='width:60px;height:24px'><input id=t></body>");
  auto focus = [&]() {
    std::vector<gfx::RectD> out;
    for (const auto& c : p.Paint())
      if (c.kind == CommandKind::Stroke && c.Shape().stroke.color == Color(0, 0, 0) &&
          !c.Shape().stroke.dashPattern.empty())
        out.push_back(Bounds(c));
    return out;
  };
  EXPECT_TRUE(focus().empty());
  IHTMLElement2* e2 = nullptr;
  html::QueryNode(p.Id(u"b"), IID_IHTMLElement2, reinterpret_cast<void**>(&e2));
  e2->focus();
  e2->Release();
  auto rects = focus();
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0], (gfx::RectD{3, 3, 56, 20}));  // on the first and last pixels inside
  html::EditingOf(*p.doc).disableEditFocusUi = true;
  EXPECT_TRUE(focus().empty());
}

}  // namespace overlay_test
