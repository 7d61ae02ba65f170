// The input route of the browser over laid-out pages (the recording surface's fixed
// metrics: 8 px per character, 16 px lines): DOM handlers, edit designers and behaviours
// in their order, the editing keys and typing runs with their undo, mouse selection,
// control selection and resizing, form controls, focus, and drag and drop.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/DataObject.h"
#include "platform/base/Utf.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/html/browser/EditController.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/html/dom/Editing.h"
#include "platform/html/dom/Serializer.h"
#include "platform/html/dom/Style.h"
#include "platform/html/layout/LitehtmlLayout.h"
#include "platform/html/mshtml/EditSupport.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "platform/html/tests/HtmlTestSupport.h"

namespace {

using html::Element;
using html::LayoutRect;
using html::browser::EditController;
using html::browser::HtmlBrowser;
using htmltest::Handler;
namespace hb = html::browser;

constexpr WORD kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28, kHome = 0x24, kEnd = 0x23, kBack = 0x08,
               kDelete = 0x2E, kReturn = 0x0D, kSpace = 0x20;

class PageLayout final : public hb::DocumentLayout {
 public:
  PageLayout(html::Document& doc, int w, int h) : surface(gfx::DeviceInfo::Plain(w, h)), layout(doc, surface, w, h) {}
  void SetViewSize(int w, int h) override { layout.SetViewSize(w, h); }
  gfx::RecordingSurface surface;
  html::LitehtmlLayout layout;
};

// A browser showing one page, with the page's document model at hand.
struct Page {
  explicit Page(const std::string& markup, bool design = false) {
    browser.SetLayoutFactory([](html::Document& doc, int w, int h, hb::PictureReader) {
      return std::make_unique<PageLayout>(doc, w, h);
    });
    browser.events.beforeNavigate2 = [this](const std::u16string& url, bool& cancel) {
      navigations.push_back(platform::ToUtf8(url));
      cancel = true;
    };
    browser.Load(markup, u"about:blank", true);
    if (design) Doc().SetDesignMode(true);
  }
  html::Document& Doc() { return html::NodeFromInterface(browser.Document())->OwnerDocument(); }
  html::EditContext& Ctx() { return html::detail::EditOf(Doc()); }
  EditController& In() { return browser.Input(); }
  Element& Id(const char16_t* id) {
    Element* e = Doc().FindById(id);
    EXPECT_NE(e, nullptr) << platform::ToUtf8(id);
    return *e;
  }
  html::ILayoutProvider& Layout() { return *html::LayoutProviderOf(Doc()); }
  LayoutRect Box(const char16_t* id) {
    LayoutRect r;
    EXPECT_TRUE(Layout().BoundingBox(Id(id), r));
    return r;
  }
  // The client point of the caret before unit `offset` of the element's first text.
  POINT At(const char16_t* id, int offset) {
    html::Node* text = Id(id).FirstChild();
    POINT p{0, 0};
    EXPECT_TRUE(Layout().CaretLocation(*text, offset, p));
    return POINT{p.x, p.y + 8};
  }
  void Click(const char16_t* id, int offset, unsigned modifiers = 0) {
    POINT p = At(id, offset);
    In().Click(p.x, p.y, modifiers);
  }
  void ClickBox(const char16_t* id, unsigned modifiers = 0) {
    LayoutRect r = Box(id);
    In().Click(r.left + r.width / 2, r.top + r.height / 2, modifiers);
  }
  // The caret as (text of its node, offset).
  std::string Caret() {
    html::Point c = Ctx().Caret().Get();
    std::u16string t = c.node ? c.node->TextContent() : u"";
    return platform::ToUtf8(t) + "|" + std::to_string(c.offset);
  }
  std::string Selected() {
    IHTMLSelectionObject* sel = nullptr;
    browser.Document()->get_selection(&sel);
    IDispatch* range = nullptr;
    sel->createRange(&range);
    sel->Release();
    IHTMLTxtRange* text = nullptr;
    std::string out = "?";
    if (range && range->QueryInterface(IID_IHTMLTxtRange, reinterpret_cast<void**>(&text)) == S_OK) {
      htmltest::Bstr b;
      text->get_text(b.Out());
      out = platform::ToUtf8(b.Str());
      text->Release();
    }
    if (range) range->Release();
    return out;
  }
  // The body's markup, without the quotes around attribute values.
  std::string Body() {
    std::string b = platform::ToUtf8(html::InnerHtml(*Doc().Body()));
    b.erase(std::remove(b.begin(), b.end(), '"'), b.end());
    return b;
  }
  void Attach(const char16_t* id, const char16_t* event, Handler& h) {
    IHTMLElement* e = nullptr;
    html::QueryNode(Id(id), IID_IHTMLElement, reinterpret_cast<void**>(&e));
    IHTMLElement2* e2 = nullptr;
    e->QueryInterface(IID_IHTMLElement2, reinterpret_cast<void**>(&e2));
    VARIANT_BOOL ok = VARIANT_FALSE;
    htmltest::Bstr name(event);
    e2->attachEvent(name, &h, &ok);
    e2->Release();
    e->Release();
  }
  void AttachDoc(const char16_t* event, Handler& h) {
    IHTMLDocument3* d3 = nullptr;
    browser.Document()->QueryInterface(IID_IHTMLDocument3, reinterpret_cast<void**>(&d3));
    VARIANT_BOOL ok = VARIANT_FALSE;
    htmltest::Bstr name(event);
    d3->attachEvent(name, &h, &ok);
    d3->Release();
  }
  HRESULT Exec(DWORD id, VARIANT* in = nullptr) {
    IOleCommandTarget* t = nullptr;
    browser.Document()->QueryInterface(IID_IOleCommandTarget, reinterpret_cast<void**>(&t));
    HRESULT hr = t->Exec(&CGID_MSHTML, id, 0, in, nullptr);
    t->Release();
    return hr;
  }
  HtmlBrowser browser;
  std::vector<std::string> navigations;
};

}  // namespace

namespace {

// A designer that logs each call; PreHandleEvent answers what `pre` says (S_FALSE without).
// An object of the test's stack answering IDispatch (and `I`), without a count of its own.
template <class I>
class StackDispatch : public I {
 public:
  explicit StackDispatch(const IID& own) : own_(own) {}
  HRESULT QueryInterface(REFIID riid, void** p) override {
    *p = riid == IID_IUnknown || riid == IID_IDispatch || riid == own_ ? this : nullptr;
    return *p ? S_OK : E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT GetTypeInfoCount(UINT* n) override { return *n = 0, S_OK; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }

 private:
  IID own_;
};

class Designer final : public StackDispatch<IHTMLEditDesigner> {
 public:
  Designer(std::string name, std::vector<std::string>* log)
      : StackDispatch(IID_IHTMLEditDesigner), name_(std::move(name)), log_(log) {}
  std::function<HRESULT(DISPID, IHTMLEventObj*)> pre;
  HRESULT PreHandleEvent(DISPID id, IHTMLEventObj* ev) override {
    log_->push_back(name_ + ".pre" + std::to_string(id));
    return pre ? pre(id, ev) : S_FALSE;
  }
  HRESULT PostHandleEvent(DISPID id, IHTMLEventObj*) override {
    log_->push_back(name_ + ".post" + std::to_string(id));
    return S_FALSE;
  }
  HRESULT TranslateAccelerator(DISPID, IHTMLEventObj*) override { return S_FALSE; }
  HRESULT PostEditorEventNotify(DISPID id, IHTMLEventObj*) override {
    log_->push_back(name_ + ".notify" + std::to_string(id));
    return S_OK;
  }

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

// A sink of an element's default event source: logs the dispatch ids it is invoked with.
class Sink final : public StackDispatch<IDispatch> {
 public:
  explicit Sink(std::vector<std::string>* log) : StackDispatch(IID_IDispatch), log_(log) {}
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    log_->push_back("sink" + std::to_string(id));
    return S_OK;
  }

 private:
  std::vector<std::string>* log_;
};

void AddDesigner(Page& p, Designer& d) {
  IServiceProvider* sp = nullptr;
  p.browser.Document()->QueryInterface(IID_IServiceProvider, reinterpret_cast<void**>(&sp));
  IHTMLEditServices* es = nullptr;
  sp->QueryService(SID_SHTMLEditServices, IID_IHTMLEditServices, reinterpret_cast<void**>(&es));
  es->AddDesigner(&d);
  es->Release();
  sp->Release();
}

LONG Long(IHTMLEventObj* ev, HRESULT (IHTMLEventObj::*get)(LONG*)) {
  LONG v = -1;
  (ev->*get)(&v);
  return v;
}

void CancelDefault(IHTMLEventObj* ev) {
  VARIANT f;
  platform::VariantInit(&f);
  f.vt = VT_BOOL;
  f.boolVal = VARIANT_FALSE;
  ev->put_returnValue(f);
}

constexpr char kParagraphs[] = "<body><p id=a>abc def</p><p id=b>ghi</p></body>";

// The route: DOM handlers (target, then the body) first, then the designers in the order
// added; a designer's S_OK skips later designers, the editor's default and PostHandleEvent,
// while PostEditorEventNotify still reaches every designer. Behaviours hear -605..-607.
TEST(InputRoute, HandlersThenDesignersThenEditor) {
  Page p(kParagraphs, true);
  std::vector<std::string> log;
  Handler onP("p", &log), onBody("body", &log);
  p.Attach(u"a", u"onmousedown", onP);
  p.Attach(u"a", u"onmouseup", onP);
  p.AttachDoc(u"onmousedown", onBody);
  Designer first("d1", &log), second("d2", &log);
  AddDesigner(p, first);
  AddDesigner(p, second);
  Sink sink(&log);
  IConnectionPointContainer* cpc = nullptr;
  html::QueryNode(p.Id(u"a"), IID_IConnectionPointContainer, reinterpret_cast<void**>(&cpc));
  IConnectionPoint* cp = nullptr;
  cpc->FindConnectionPoint(DIID_HTMLElementEvents2, &cp);
  DWORD cookie = 0;
  cp->Advise(&sink, &cookie);

  POINT at = p.At(u"a", 1);
  p.In().MouseDown(at.x, at.y);
  EXPECT_EQ(log, (std::vector<std::string>{"p", "body", "sink-605", "d1.pre-605", "d2.pre-605", "d1.post-605",
                                           "d2.post-605", "d1.notify-605", "d2.notify-605"}));
  EXPECT_EQ(p.Caret(), "abc def|1");  // the editor placed the caret

  // The first designer consumes the release: the second is not asked, nobody posts.
  log.clear();
  first.pre = [](DISPID, IHTMLEventObj*) { return S_OK; };
  p.In().MouseUp(at.x, at.y);
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 5),
            (std::vector<std::string>{"p", "sink-607", "d1.pre-607", "d1.notify-607", "d2.notify-607"}));
  cp->Unadvise(cookie);
  cp->Release();
  cpc->Release();
}

// A designer that takes mouse downs in table cells (as a border drag does) keeps the caret
// where it was, while the page's own handlers on the body still see every press; a
// handler's returnValue false cancels the editor's default but not the designers.
TEST(InputRoute, DesignerConsumingAndReturnValueCancelling) {
  Page p("<body><p id=a>abc</p><table><tr><td id=c>cell</td></tr></table></body>", true);
  std::vector<std::string> log;
  Handler onBody("body", &log);
  p.AttachDoc(u"onmousedown", onBody);
  Designer cells("cells", &log);
  std::string source;
  LONG offsetX = -1, clientX = -1, button = -1;
  cells.pre = [&](DISPID id, IHTMLEventObj* ev) {
    IHTMLElement* e = nullptr;
    ev->get_srcElement(&e);
    htmltest::Bstr tag;
    if (e) e->get_tagName(tag.Out()), e->Release();
    source = platform::ToUtf8(tag.Str());
    offsetX = Long(ev, &IHTMLEventObj::get_offsetX);
    clientX = Long(ev, &IHTMLEventObj::get_clientX);
    button = Long(ev, &IHTMLEventObj::get_button);
    return id == hb::DISPID_EVMETH_ONMOUSEDOWN && source == "TD" ? S_OK : S_FALSE;
  };
  AddDesigner(p, cells);
  p.Click(u"a", 2);
  EXPECT_EQ(p.Caret(), "abc|2");
  POINT cell = p.At(u"c", 1);
  p.In().MouseDown(cell.x, cell.y);
  p.In().MouseUp(cell.x, cell.y);
  EXPECT_EQ(p.Caret(), "abc|2");  // consumed
  EXPECT_EQ(source, "TD");
  EXPECT_EQ(clientX, cell.x);
  LayoutRect box = p.Box(u"c");
  LayoutRect client;
  p.Layout().ClientBox(p.Id(u"c"), client);
  EXPECT_EQ(offsetX, cell.x - box.left - client.left);  // from the cell's padding edge
  EXPECT_EQ(button, 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "body"), 2);

  Handler cancel("cancel", &log, CancelDefault);
  p.Attach(u"a", u"onmousedown", cancel);
  p.Click(u"a", 0);
  EXPECT_EQ(p.Caret(), "abc|2");
  EXPECT_EQ(log.back().rfind("cells.notify", 0), 0u);  // designers still heard the press
}

// Keys through the route: the host handler's TranslateAccelerator first, then "onkeydown"
// with its keyCode, whose cancelling keeps the editor from acting.
TEST(InputRoute, KeyEventsAndCancelling) {
  Page p(kParagraphs, true);
  p.Click(u"a", 1);
  std::vector<std::string> log;
  LONG code = 0;
  Handler down("down", &log, [&](IHTMLEventObj* ev) { code = Long(ev, &IHTMLEventObj::get_keyCode); });
  Handler press("press", &log), up("up", &log);
  p.Attach(u"a", u"onkeydown", down);
  p.Attach(u"a", u"onkeypress", press);
  p.Attach(u"a", u"onkeyup", up);
  p.In().PressKey('X');
  EXPECT_EQ(log, (std::vector<std::string>{"down", "press", "up"}));
  EXPECT_EQ(code, 'X');
  EXPECT_EQ(p.Body(), "<P id=a>axbc def</P><P id=b>ghi</P>");
  Handler cancel("cancel", &log, CancelDefault);
  p.Attach(u"a", u"onkeydown", cancel);
  p.In().KeyDown(kRight);
  EXPECT_EQ(p.Caret(), "axbc def|2");
}

// Caret moves in editable content, each from a collapsed caret (or, with Shift, extending
// the selection from where it stood).
TEST(EditingKeys, CaretMovesAndShiftExtends) {
  struct Case {
    WORD key;
    unsigned modifiers;
    const char16_t* startId;
    int start;
    const char* caret;
    const char* selected;
  } cases[] = {
      {kRight, 0, u"a", 1, "abc def|2", ""},
      {kLeft, 0, u"a", 1, "abc def|0", ""},
      {kRight, hb::kCtrlKey, u"a", 1, "abc def|4", ""},   // after the word and its blank
      {kLeft, hb::kCtrlKey, u"a", 6, "abc def|4", ""},
      {kHome, 0, u"a", 5, "abc def|0", ""},
      {kEnd, 0, u"a", 2, "abc def|7", ""},
      {kDown, 0, u"a", 1, "ghi|1", ""},
      {kUp, 0, u"b", 2, "abc def|2", ""},
      {kEnd, hb::kCtrlKey, u"a", 1, "ghi|3", ""},
      {kHome, hb::kCtrlKey, u"b", 1, "abc def|0", ""},
      {kRight, hb::kShiftKey, u"a", 1, "abc def|2", "b"},
      {kEnd, hb::kShiftKey, u"a", 4, "abc def|7", "def"},
      {kLeft, hb::kShiftKey | hb::kCtrlKey, u"a", 7, "abc def|4", "def"},
      {kDown, hb::kShiftKey, u"a", 5, "ghi|3", "ef\r\nghi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Page p(kParagraphs, true);
    p.Click(c.startId, c.start);
    p.In().PressKey(c.key, c.modifiers);
    EXPECT_EQ(p.Caret(), c.caret);
    EXPECT_EQ(p.Selected(), c.selected);
  }
}

// A run of typing is one undo step; moving the caret, another command or an undo step
// starts a new run.
TEST(EditingKeys, TypingRunsAreOneUndoUnitEach) {
  Page p(kParagraphs, true);
  p.Click(u"b", 3);
  p.In().TypeText(u"jkl");
  EXPECT_EQ(p.Body(), "<P id=a>abc def</P><P id=b>ghijkl</P>");
  p.In().PressKey(kLeft);
  p.In().TypeText(u"X");
  EXPECT_EQ(p.Body(), "<P id=a>abc def</P><P id=b>ghijkXl</P>");
  ASSERT_EQ(p.Exec(IDM_UNDO), S_OK);
  EXPECT_EQ(p.Body(), "<P id=a>abc def</P><P id=b>ghijkl</P>");
  ASSERT_EQ(p.Exec(IDM_UNDO), S_OK);
  EXPECT_EQ(p.Body(), "<P id=a>abc def</P><P id=b>ghi</P>");
  EXPECT_EQ(p.Exec(IDM_UNDO), E_FAIL);  // nothing else was recorded
  ASSERT_EQ(p.Exec(IDM_REDO), S_OK);
  EXPECT_EQ(p.Body(), "<P id=a>abc def</P><P id=b>ghijkl</P>");

  // A command between two bursts of typing keeps them apart, caret unmoved.
  Page q(kParagraphs, true);
  q.Click(u"b", 3);
  q.In().TypeText(u"1");
  q.Exec(IDM_SELECTALL);
  q.Click(u"b", 4);
  q.In().TypeText(u"2");
  q.Exec(IDM_UNDO);
  EXPECT_EQ(q.Body(), "<P id=a>abc def</P><P id=b>ghi1</P>");
  // Typing over a selection replaces it, in the same step.
  Page r(kParagraphs, true);
  r.Click(u"a", 0);
  r.In().PressKey(kRight, hb::kShiftKey);
  r.In().PressKey(kRight, hb::kShiftKey);
  r.In().TypeText(u"Z");
  EXPECT_EQ(r.Body(), "<P id=a>Zc def</P><P id=b>ghi</P>");
  r.Exec(IDM_UNDO);
  EXPECT_EQ(r.Body(), "<P id=a>abc def</P><P id=b>ghi</P>");
}

// Enter splits the paragraph, Shift+Enter breaks the line; Backspace and Delete at the
// edges of blocks join them; each is one undo step.
TEST(EditingKeys, EnterBackspaceAndDeleteAtBlockEdges) {
  struct Case {
    const char16_t* id;
    int offset;
    WORD key;
    unsigned modifiers;
    const char* body;
    const char* caret;
  } cases[] = {
      {u"a", 3, kReturn, 0, "<P id=a>abc</P><P> def</P><P id=b>ghi</P>", " def|0"},
      {u"a", 3, kReturn, hb::kShiftKey, "<P id=a>abc<BR> def</P><P id=b>ghi</P>", ""},
      {u"b", 0, kBack, 0, "<P id=a>abc defghi</P>", "abc def|7"},
      {u"a", 7, kDelete, 0, "<P id=a>abc defghi</P>", "abc def|7"},
      {u"a", 2, kBack, 0, "<P id=a>ac def</P><P id=b>ghi</P>", "ac def|1"},
      {u"a", 2, kDelete, 0, "<P id=a>ab def</P><P id=b>ghi</P>", "ab def|2"},
      {u"a", 0, kBack, 0, "<P id=a>abc def</P><P id=b>ghi</P>", "abc def|0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.key) + " at " + std::to_string(c.offset));
    Page p(kParagraphs, true);
    p.Click(c.id, c.offset);
    p.In().PressKey(c.key, c.modifiers);
    EXPECT_EQ(p.Body(), c.body);
    if (*c.caret) {
      EXPECT_EQ(p.Caret(), c.caret);
    }
    p.Exec(IDM_UNDO);
    EXPECT_EQ(p.Body(), "<P id=a>abc def</P><P id=b>ghi</P>");
  }
  // A line break joins back with Backspace after it.
  Page p("<body><p id=a>ab<br>cd</p></body>", true);
  p.Click(u"a", 2);
  p.In().PressKey(kDown);
  p.In().PressKey(kHome);
  p.In().PressKey(kBack);
  EXPECT_EQ(p.Body(), "<P id=a>abcd</P>");
}

// Ctrl with A, C, X, V, Z, Y, B, I, U runs the commands 31, 15, 16, 26, 43, 29, 52, 56, 63
// once the host's TranslateAccelerator lets the key through.
TEST(EditingKeys, ShortcutsRunTheirCommands) {
  html::MemoryClipboard clip;
  html::SetClipboard(&clip);
  Page p("<body><p id=a>abc</p></body>", true);
  p.Click(u"a", 0);
  p.In().PressKey('A', hb::kCtrlKey);
  EXPECT_EQ(p.Selected(), "abc");
  p.In().PressKey('B', hb::kCtrlKey);
  EXPECT_EQ(p.Body(), "<P id=a><STRONG>abc</STRONG></P>");
  p.In().PressKey('Z', hb::kCtrlKey);
  EXPECT_EQ(p.Body(), "<P id=a>abc</P>");
  p.In().PressKey('Y', hb::kCtrlKey);
  EXPECT_EQ(p.Body(), "<P id=a><STRONG>abc</STRONG></P>");
  p.In().PressKey('Z', hb::kCtrlKey);
  p.In().PressKey('A', hb::kCtrlKey);
  p.In().PressKey('I', hb::kCtrlKey);
  p.In().PressKey('U', hb::kCtrlKey);
  EXPECT_EQ(p.Body(), "<P id=a><EM><U>abc</U></EM></P>");
  p.In().PressKey('Z', hb::kCtrlKey);
  p.In().PressKey('Z', hb::kCtrlKey);
  p.In().PressKey('A', hb::kCtrlKey);
  p.In().PressKey('C', hb::kCtrlKey);
  EXPECT_EQ(clip.writes, 1);
  p.In().PressKey('X', hb::kCtrlKey);
  EXPECT_EQ(p.Body(), "");
  p.In().PressKey('V', hb::kCtrlKey);
  EXPECT_EQ(p.Body(), "<P id=a>abc</P>");
  html::SetClipboard(nullptr);
}

}  // namespace
