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
#include "platform/html/layout/FixedMetricsLayout.h"
#include "platform/html/mshtml/EditSupport.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "platform/html/tests/HtmlTestSupport.h"

namespace interaction_test {

using html::Element;
using html::LayoutRect;
using html::browser::EditController;
using html::browser::HtmlBrowser;
using htmltest::Handler;
using platform::ComPtr;
namespace hb = html::browser;

constexpr WORD kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28, kHome = 0x24, kEnd = 0x23, kBack = 0x08,
               kDelete = 0x2E, kReturn = 0x0D, kSpace = 0x20;

// The document keeps what is attached to it until it goes, after the test's own objects:
// it gets a counted object of its own that forwards to the test's.
class HandlerForwarder final : public IDispatch {
 public:
  explicit HandlerForwarder(IDispatch* to) : to_(to) {}
  HRESULT QueryInterface(REFIID riid, void** p) override {
    *p = riid == IID_IUnknown || riid == IID_IDispatch ? this : nullptr;
    if (!*p) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG n = --refs_;
    if (!n) delete this;
    return n;
  }
  HRESULT GetTypeInfoCount(UINT* n) override { return *n = 0, S_OK; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* e,
                 UINT* arg) override {
    return to_->Invoke(id, riid, lcid, flags, params, result, e, arg);
  }

 private:
  IDispatch* to_;
  ULONG refs_ = 0;
};

// A browser showing one page, with the page's document model at hand.
struct Page {
  explicit Page(const std::string& markup, bool design = false) {
    browser.SetLayoutFactory(html::FixedMetricsLayoutFactory());
    browser.events.beforeNavigate2 = [this](const std::u16string& url, bool& cancel) {
      navigations.push_back(platform::ToUtf8(url));
      cancel = true;
    };
    browser.Load(markup, u"res://lumivane/page.htm", true);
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
    HandlerForwarder* f = new HandlerForwarder(&h);
    f->AddRef();
    e2->attachEvent(name, f, &ok);
    f->Release();
    e2->Release();
    e->Release();
  }
  void AttachDoc(const char16_t* event, Handler& h) {
    IHTMLDocument3* d3 = nullptr;
    browser.Document()->QueryInterface(IID_IHTMLDocument3, reinterpret_cast<void**>(&d3));
    VARIANT_BOOL ok = VARIANT_FALSE;
    htmltest::Bstr name(event);
    HandlerForwarder* f = new HandlerForwarder(&h);
    f->AddRef();
    d3->attachEvent(name, f, &ok);
    f->Release();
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

}  // namespace interaction_test

namespace interaction_test {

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
  std::vector<std::string> log;
  Designer first("d1", &log), second("d2", &log);  // outlive the page, which holds them
  Page p(kParagraphs, true);
  Handler onP("p", &log), onBody("body", &log);
  p.Attach(u"a", u"onmousedown", onP);
  p.Attach(u"a", u"onmouseup", onP);
  p.AttachDoc(u"onmousedown", onBody);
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
  std::vector<std::string> log;
  Designer cells("cells", &log);
  Page p("<body><p id=a>abc</p><table><tr><td id=c>cell</td></tr></table></body>", true);
  Handler onBody("body", &log);
  p.AttachDoc(u"onmousedown", onBody);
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
      {kRight, hb::kCtrlKey, u"a", 1, "abc def|4", ""},  // after the word and its blank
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
  // A new page ends the run and any gesture under way; the old page is let go.
  q.In().MouseDown(q.At(u"a", 1).x, q.At(u"a", 1).y);
  html::Ref<html::Document> old(&q.Doc());
  q.browser.Load("<body contenteditable=true><p id=n>new</p></body>", u"res://lumivane/new.htm", true);
  EXPECT_EQ(old->RefCount(), 1u);
  q.Click(u"n", 3);
  q.In().TypeText(u"!");
  EXPECT_EQ(q.Body(), "<P id=n>new!</P>");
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
    std::string before = p.Caret();
    p.In().PressKey(c.key, c.modifiers);
    EXPECT_EQ(p.Body(), c.body);
    if (*c.caret) {
      EXPECT_EQ(p.Caret(), c.caret);
    }
    p.Exec(IDM_UNDO);
    EXPECT_EQ(p.Body(), "<P id=a>abc def</P><P id=b>ghi</P>");
    EXPECT_EQ(p.Caret(), before);  // undo puts the caret back, redo brings it again
    p.Exec(IDM_REDO);
    EXPECT_EQ(p.Body(), c.body);
    if (*c.caret) {
      EXPECT_EQ(p.Caret(), c.caret);
    }
  }
  // After Enter and its undo, what is typed lands where the caret was, in the paragraph;
  // a text selection comes back whole.
  {
    Page p(kParagraphs, true);
    p.Click(u"a", 3);
    p.In().PressKey(kReturn);
    p.Exec(IDM_UNDO);
    p.In().TypeText(u"X");
    EXPECT_EQ(p.Body(), "<P id=a>abcX def</P><P id=b>ghi</P>");
    p.Click(u"a", 1);
    p.Click(u"a", 3, hb::kShiftKey);
    p.Exec(IDM_BOLD);
    p.Exec(IDM_UNDO);
    EXPECT_EQ(p.Selected(), "bc");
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

// Ctrl+A in a field of a page selects the field's text, so that typing replaces it; the
// rest of the page is untouched. Outside any field it selects the whole page.
TEST(EditingKeys, SelectAllInAFieldSelectsTheField) {
  Page p("<body><p id=t>Cost</p><p><span id=f contenteditable=true>1200</span> dollars</p></body>");
  p.Click(u"f", 2);
  p.In().PressKey('A', hb::kCtrlKey);
  EXPECT_EQ(p.Selected(), "1200");
  p.In().TypeText(u"950");
  EXPECT_EQ(p.Body(), "<P id=t>Cost</P><P><SPAN id=f contenteditable=true>950</SPAN> dollars</P>");
  // The command from a menu goes the same way.
  p.Click(u"f", 1);
  html::detail::ExecCommand(p.Doc(), IDM_SELECTALL, OLECMDEXECOPT_DODEFAULT, nullptr, nullptr);
  EXPECT_EQ(p.Selected(), "950");

  Page design("<body><p id=t>Cost</p><p><span id=f contenteditable=true>1200</span></p></body>", true);
  design.Click(u"t", 1);
  design.In().PressKey('A', hb::kCtrlKey);
  EXPECT_EQ(design.Selected(), "Cost\r\n1200");
}

// Return twice in a page's field leaves an empty line between the lines typed, which the
// caret reaches with the arrow keys and what is typed there fills.
TEST(EditingKeys, ReturnTwiceInAFieldLeavesAnEmptyLineTheCaretReaches) {
  Page p("<body><div id=f contenteditable=true>x</div></body>");
  p.Click(u"f", 1);
  p.In().PressKey(kBack);
  p.In().TypeText(u"one");
  p.In().PressKey(kReturn);
  p.In().PressKey(kReturn);
  p.In().TypeText(u"three");
  EXPECT_EQ(p.Body(), "<DIV id=f contenteditable=true><DIV>one</DIV><DIV><BR></DIV><DIV>three<BR></DIV></DIV>");
  const LONG first = p.Box(u"f").top;
  POINT at{};
  ASSERT_TRUE(p.Layout().CaretLocation(*p.Ctx().Caret().Get().node, p.Ctx().Caret().Get().offset, at));
  EXPECT_EQ(at.y, first + 32) << "the third line lies two lines below the first";
  p.In().PressKey(kUp);
  p.In().TypeText(u"two");
  EXPECT_EQ(p.Body(), "<DIV id=f contenteditable=true><DIV>one</DIV><DIV>two<BR></DIV><DIV>three<BR></DIV></DIV>");
  p.In().PressKey(kDown);
  p.In().TypeText(u"3");
  p.In().PressKey(kUp);
  p.In().PressKey(kUp);
  p.In().PressKey(kEnd);
  p.In().TypeText(u"1");
  EXPECT_EQ(p.Body(), "<DIV id=f contenteditable=true><DIV>one1</DIV><DIV>two<BR></DIV><DIV>thr3ee<BR></DIV></DIV>");

  // Read back from a stored value, the lines have white space between them, which shows
  // nothing and moves the caret nowhere else.
  Page stored(
      "<body><div id=f contenteditable=true>\n  <div id=a>one</div>\n  <div id=b>\n    <br>\n  </div>\n  "
      "<div id=c>three<br></div>\n</div></body>");
  EXPECT_EQ(stored.Box(u"c").top - stored.Box(u"a").top, 32);
  stored.Click(u"a", 3);
  stored.In().PressKey(kDown);
  stored.In().TypeText(u"two");
  stored.In().PressKey(kDown);
  stored.In().TypeText(u"3");
  stored.In().PressKey(kUp);
  stored.In().PressKey(kUp);
  stored.In().TypeText(u"1");
  EXPECT_EQ(platform::ToUtf8(stored.Id(u"a").TextContent()), "one1");
  EXPECT_NE(platform::ToUtf8(stored.Id(u"b").TextContent()).find("two"), std::string::npos);
  EXPECT_EQ(platform::ToUtf8(stored.Id(u"c").TextContent()), "thr3ee");
}

// Backspace at the start of a page's editable field and Delete at its end leave the fields
// beside it alone, as the table cells of a page hold one field each; inside the field they
// erase as anywhere.
TEST(EditingKeys, BackspaceAndDeleteStayInsideTheirField) {
  const char* kCells =
      "<body><table><tr><td><span id=d contenteditable=true>6/30/2026</span></td>"
      "<td><span id=v contenteditable=true>3.6</span></td></tr></table></body>";
  struct Case {
    const char16_t* id;
    int offset;
    WORD key;
    const char* date;
    const char* value;
  } cases[] = {
      {u"v", 0, kBack, "6/30/2026", "3.6"},
      {u"d", 9, kDelete, "6/30/2026", "3.6"},
      {u"v", 1, kBack, "6/30/2026", ".6"},
      {u"d", 8, kDelete, "6/30/202", "3.6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.key) + " at " + std::to_string(c.offset));
    Page p(kCells);
    p.Click(c.id, c.offset);
    p.In().PressKey(c.key);
    EXPECT_NE(p.Body().find(std::string("id=d contenteditable=true>") + c.date + "<"), std::string::npos) << p.Body();
    EXPECT_NE(p.Body().find(std::string("id=v contenteditable=true>") + c.value + "<"), std::string::npos) << p.Body();
  }
  // A field emptied by Backspace takes no more from the field before it.
  Page p(kCells);
  p.Click(u"v", 3);
  for (int i = 0; i < 5; ++i) p.In().PressKey(kBack);
  EXPECT_NE(p.Body().find("id=d contenteditable=true>6/30/2026<"), std::string::npos) << p.Body();
  EXPECT_EQ(p.Body().find("3.6"), std::string::npos) << p.Body();
}

// Home, End and the arrows keep the caret inside a page's field: what is typed after them
// lands in the field, never in the page around it.
TEST(EditingKeys, CaretKeysStayInsideTheirField) {
  const char* kRows =
      "<body><style>span { display: inline-block; width: 80px; height: 16px }</style><table>\n<tr>\n"
      "<td><span id=a contenteditable=true></span></td>\n<td><span id=b contenteditable=true>xy</span></td>\n"
      "</tr>\n<tr>\n<td><span id=c contenteditable=true>z</span></td>\n</tr>\n</table></body>";
  struct Case {
    const char16_t* id;
    int offset;  // the caret's place in the field's text, -1 for an empty field
    WORD key;
    const char* field;  // the field's text once "q" is typed
  } cases[] = {
      {u"a", -1, kEnd, "q"},   {u"a", -1, kRight, "q"}, {u"a", -1, kDown, "q"}, {u"b", 2, kRight, "xyq"},
      {u"b", 0, kLeft, "qxy"}, {u"c", 1, kDown, "zq"},  {u"c", 0, kUp, "qz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.id) + " key " + std::to_string(c.key));
    Page p(kRows);
    if (c.offset < 0)
      p.ClickBox(c.id);
    else
      p.Click(c.id, c.offset);
    p.In().PressKey(c.key);
    p.In().TypeText(u"q");
    EXPECT_EQ(platform::ToUtf8(p.Id(c.id).TextContent()), c.field) << p.Body();
  }
}

// A click places the caret by the hit test, a drag selects, Shift+click extends and a
// double click selects the word.
TEST(EditingMouse, CaretDragShiftClickAndWord) {
  Page p(kParagraphs, true);
  p.Click(u"a", 5);
  EXPECT_EQ(p.Caret(), "abc def|5");
  POINT from = p.At(u"a", 1), to = p.At(u"b", 2);
  p.In().MouseDown(from.x, from.y);
  p.In().MouseMove(to.x, to.y);
  p.In().MouseUp(to.x, to.y);
  EXPECT_EQ(p.Selected(), "bc def\r\ngh");
  p.Click(u"a", 2);
  p.Click(u"a", 6, hb::kShiftKey);
  EXPECT_EQ(p.Selected(), "c de");
  POINT word = p.At(u"a", 5);
  p.In().Click(word.x, word.y);
  p.In().DoubleClick(word.x, word.y);
  EXPECT_EQ(p.Selected(), "def");
  // Outside editable content a click places nothing.
  Page browse(kParagraphs);
  browse.Click(u"a", 2);
  EXPECT_EQ(browse.Ctx().Caret().Get().node, nullptr);
}

// In design mode a click on a form control or a picture selects it as a control; with
// atomic selection an element that is not editable is selected whole; with multiple
// selection Shift or Ctrl+click adds to the selection (and takes one off again).
TEST(EditingMouse, ControlSelection) {
  const std::string page =
      "<body><p id=a>ab <input id=i value=v> <img id=g style='width:40px;height:30px'> "
      "<span id=s contenteditable=false>locked</span> cd</p></body>";
  Page p(page, true);
  p.ClickBox(u"i");
  ASSERT_EQ(p.Ctx().Type(), html::EditContext::SelectionType::Control);
  EXPECT_EQ(p.Ctx().Segments().front().element.get(), &p.Id(u"i"));
  p.ClickBox(u"g", hb::kCtrlKey);  // without multiple selection: replaces
  ASSERT_EQ(p.Ctx().Segments().size(), 1u);
  EXPECT_EQ(p.Ctx().Segments().front().element.get(), &p.Id(u"g"));
  p.ClickBox(u"s");
  EXPECT_EQ(p.Ctx().Type(), html::EditContext::SelectionType::None);  // text, not a control

  VARIANT on = htmltest::VarBool(true);
  p.Exec(IDM_ATOMICSELECTION, &on);
  p.Exec(IDM_MULTIPLESELECTION, &on);
  p.ClickBox(u"s");
  ASSERT_EQ(p.Ctx().Type(), html::EditContext::SelectionType::Control);
  p.ClickBox(u"i", hb::kShiftKey);
  p.ClickBox(u"g", hb::kCtrlKey);
  ASSERT_EQ(p.Ctx().Segments().size(), 3u);
  p.ClickBox(u"i", hb::kCtrlKey);
  ASSERT_EQ(p.Ctx().Segments().size(), 2u);
  EXPECT_EQ(p.Ctx().Segments()[0].element.get(), &p.Id(u"s"));
  EXPECT_EQ(p.Ctx().Segments()[1].element.get(), &p.Id(u"g"));
  // A plain click in the text goes back to a caret.
  p.Click(u"a", 1);
  EXPECT_EQ(p.Caret(), "ab |1");
}

// Atomic selection holds in browse mode too: a click on an element of editable content
// that is not editable selects it whole; outside editable content nothing is selected.
TEST(EditingMouse, AtomicSelectionInBrowseMode) {
  Page p(
      "<body><div id=d contenteditable=true>ab <span id=s contenteditable=false>locked</span> cd</div>"
      "<p><span id=o contenteditable=false>outside</span></p></body>");
  p.ClickBox(u"s");
  EXPECT_NE(p.Ctx().Type(), html::EditContext::SelectionType::Control);  // off: no control selection
  VARIANT on = htmltest::VarBool(true);
  p.Exec(IDM_ATOMICSELECTION, &on);
  p.ClickBox(u"s");
  ASSERT_EQ(p.Ctx().Type(), html::EditContext::SelectionType::Control);
  EXPECT_EQ(p.Ctx().Segments().front().element.get(), &p.Id(u"s"));
  p.ClickBox(u"o");
  EXPECT_NE(p.Ctx().Type(), html::EditContext::SelectionType::Control);
}

// The handles of a selected control resize it: "onresizestart" (which may cancel the
// browser's own resizing), style width and height written as the mouse moves, one undo
// step, then "onresizeend". A press inside the control and a drag moves it.
TEST(EditingMouse, ResizeAndMoveControls) {
  const std::string page = "<body><p id=a>ab <img id=g style='width:40px;height:30px'> cd</p><p id=b>efgh</p></body>";
  Page p(page, true);
  std::vector<std::string> log;
  Handler start("start", &log), end("end", &log);
  p.Attach(u"g", u"onresizestart", start);
  p.Attach(u"g", u"onresizeend", end);
  std::vector<bool> captures;
  p.In().captureMouse = [&](bool on) { captures.push_back(on); };
  p.ClickBox(u"g");
  LayoutRect box = p.Box(u"g");
  int right = box.left + box.width, bottom = box.top + box.height;
  p.In().MouseDown(right, bottom);
  p.In().MouseMove(right + 20, bottom + 10);
  p.In().MouseUp(right + 25, bottom + 12);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "end"}));
  EXPECT_EQ(html::InlineStyleValue(p.Id(u"g"), u"width"), u"65px");
  EXPECT_EQ(html::InlineStyleValue(p.Id(u"g"), u"height"), u"42px");
  EXPECT_EQ(captures, (std::vector<bool>{true, false}));
  p.Exec(IDM_UNDO);
  EXPECT_EQ(html::InlineStyleValue(p.Id(u"g"), u"width"), u"40px");

  // The middle of the right side only widens; a cancelled start leaves the size alone.
  p.In().MouseDown(right, box.top + box.height / 2);
  p.In().MouseMove(right + 10, box.top + 40);
  p.In().MouseUp(right + 10, box.top + 40);
  EXPECT_EQ(html::InlineStyleValue(p.Id(u"g"), u"width"), u"50px");
  EXPECT_EQ(html::InlineStyleValue(p.Id(u"g"), u"height"), u"30px");
  // A press anywhere on a drawn handle (seven pixels outside the box) resizes; beside it
  // or inside the box it does not.
  box = p.Box(u"g");
  right = box.left + box.width;
  bottom = box.top + box.height;
  struct Press {
    int x, y;
    bool resizes;
  } presses[] = {
      {right + 6, bottom + 6, true},
      {right, bottom, true},
      {box.left - 7, box.top - 7, true},
      {right + 8, bottom + 3, false},
      {right - 2, bottom - 2, false},
      {right + 3, box.top + box.height / 2 - 1, true},  // the middle of the right side
      {right + 3, box.top + 1, false},
  };
  for (const Press& at : presses) {
    log.clear();
    p.ClickBox(u"g");
    p.In().MouseDown(at.x, at.y);
    p.In().MouseUp(at.x, at.y);
    EXPECT_EQ(log.size(), at.resizes ? 2u : 0u) << at.x - right << "," << at.y - bottom;
  }
  p.ClickBox(u"g");
  Handler cancel("cancel", &log, CancelDefault);
  p.Attach(u"g", u"onresizestart", cancel);
  log.clear();
  box = p.Box(u"g");
  right = box.left + box.width;
  bottom = box.top + box.height;
  p.In().MouseDown(right, bottom);
  p.In().MouseMove(right + 30, bottom + 30);
  p.In().MouseUp(right + 30, bottom + 30);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "cancel"}));
  EXPECT_EQ(html::InlineStyleValue(p.Id(u"g"), u"width"), u"50px");

  // A drag of the selected picture drops it at the point in the other paragraph.
  Handler dragStart("dragstart", &log), drop("drop", &log), dragEnd("dragend", &log);
  p.Attach(u"g", u"ondragstart", dragStart);
  p.Attach(u"g", u"ondragend", dragEnd);
  p.Attach(u"b", u"ondrop", drop);
  log.clear();
  p.ClickBox(u"g");
  box = p.Box(u"g");
  POINT target = p.At(u"b", 2);
  p.In().MouseDown(box.left + 5, box.top + 5);
  p.In().MouseMove(box.left + 15, box.top + 15);
  p.In().MouseMove(target.x, target.y);
  p.In().MouseUp(target.x, target.y);
  EXPECT_EQ(log, (std::vector<std::string>{"dragstart", "drop", "dragend"}));
  EXPECT_EQ(p.Body(), "<P id=a>ab  cd</P><P id=b>ef<IMG id=g style=width: 50px; height: 30px>gh</P>");
  p.Exec(IDM_UNDO);
  EXPECT_EQ(p.Id(u"g").ParentElement(), &p.Id(u"a"));
}

// Form controls of a page in browse mode: focus and blur with the active element, text
// boxes and areas edited by the keys (each run one undo step), check boxes and option
// buttons toggling before "onclick" (back again when it is cancelled), lists and
// drop-downs with "onchange", and links navigating through BeforeNavigate2.
TEST(FormControls, FocusTextBoxesChecksListsAndLinks) {
  Page p(
      "<body><input id=t value=ab><textarea id=ta>x</textarea>"
      "<form><input id=c type=checkbox><input id=r1 type=radio name=g checked><input id=r2 type=radio name=g>"
      "</form><input id=r3 type=radio name=g checked>"
      "<select id=l size=3><option>one<option>two<option>three</select>"
      "<select id=d><option>A<option>B</select><a id=k href=http://example.org/next>link</a></body>");
  std::vector<std::string> log;
  Handler focusT("focus t", &log), blurT("blur t", &log), focusC("focus c", &log);
  Handler keyDown("keydown", &log), keyPress("keypress", &log), keyUp("keyup", &log);
  p.Attach(u"t", u"onfocus", focusT);
  p.Attach(u"t", u"onblur", blurT);
  p.Attach(u"c", u"onfocus", focusC);
  p.Attach(u"t", u"onkeydown", keyDown);
  p.Attach(u"t", u"onkeypress", keyPress);
  p.Attach(u"t", u"onkeyup", keyUp);
  p.ClickBox(u"t");
  EXPECT_EQ(p.In().FocusedElement(), &p.Id(u"t"));
  p.In().TypeText(u"c");
  p.In().PressKey(kLeft);
  p.In().PressKey(kBack);
  EXPECT_EQ(p.Id(u"t").GetAttribute(u"value") ? *p.Id(u"t").GetAttribute(u"value") : u"", u"ac");
  EXPECT_EQ(log, (std::vector<std::string>{"focus t", "keydown", "keypress", "keyup", "keydown", "keyup", "keydown",
                                           "keyup"}));
  p.Exec(IDM_UNDO);
  p.Exec(IDM_UNDO);
  EXPECT_EQ(*p.Id(u"t").GetAttribute(u"value"), u"ab");
  log.clear();
  p.ClickBox(u"ta");
  p.In().PressKey(kReturn);
  p.In().TypeText(u"y");
  EXPECT_EQ(p.Id(u"ta").TextContent(), u"x\ny");
  EXPECT_EQ(log, (std::vector<std::string>{"blur t"}));

  Handler click("click", &log), cancel("cancel", &log, CancelDefault);
  log.clear();
  p.Attach(u"c", u"onclick", click);
  p.ClickBox(u"c");
  EXPECT_TRUE(p.Id(u"c").HasAttribute(u"checked"));
  p.ClickBox(u"c");
  EXPECT_FALSE(p.Id(u"c").HasAttribute(u"checked"));
  p.In().PressKey(kSpace);
  EXPECT_TRUE(p.Id(u"c").HasAttribute(u"checked"));
  p.Attach(u"c", u"onclick", cancel);
  p.ClickBox(u"c");
  EXPECT_TRUE(p.Id(u"c").HasAttribute(u"checked"));
  p.In().PressKey(kSpace);
  EXPECT_TRUE(p.Id(u"c").HasAttribute(u"checked")) << "a cancelled Space changed the box";
  // Space clicks the box as the mouse does: its click handlers run, and may cancel it.
  EXPECT_EQ(log,
            (std::vector<std::string>{"focus c", "click", "click", "click", "click", "cancel", "click", "cancel"}));
  // Option buttons of one name in one form: the one outside the form keeps its state.
  p.ClickBox(u"r2");
  EXPECT_TRUE(p.Id(u"r2").HasAttribute(u"checked"));
  EXPECT_FALSE(p.Id(u"r1").HasAttribute(u"checked"));
  EXPECT_TRUE(p.Id(u"r3").HasAttribute(u"checked"));

  Handler change("change", &log);
  p.Attach(u"l", u"onchange", change);
  p.Attach(u"d", u"onchange", change);
  log.clear();
  LayoutRect list = p.Box(u"l");
  p.In().Click(list.left + 5, list.top + list.height / 2);
  auto selected = [&](const char16_t* id) {
    IHTMLElement* e = nullptr;
    html::QueryNode(p.Id(id), IID_IHTMLSelectElement, reinterpret_cast<void**>(&e));
    LONG index = -1;
    static_cast<IHTMLSelectElement*>(static_cast<IDispatch*>(e))->get_selectedIndex(&index);
    e->Release();
    return index;
  };
  EXPECT_EQ(selected(u"l"), 1);
  p.In().Click(list.left + 5, list.top + list.height / 2);  // the same option again: no change
  p.ClickBox(u"d");
  EXPECT_EQ(p.In().OpenList(), &p.Id(u"d"));
  EXPECT_TRUE(p.In().ChooseOption(1));
  EXPECT_EQ(p.In().OpenList(), nullptr);
  EXPECT_EQ(selected(u"d"), 1);
  EXPECT_FALSE(p.In().ChooseOption(0));  // closed
  // The wheel closes an open list: it scrolls the page, never the list.
  p.ClickBox(u"d");
  ASSERT_EQ(p.In().OpenList(), &p.Id(u"d"));
  p.In().Wheel(-120);
  EXPECT_EQ(p.In().OpenList(), nullptr);
  EXPECT_EQ(selected(u"d"), 1);
  p.In().PressKey(kUp);  // the focused drop-down chooses by the keys too
  EXPECT_EQ(selected(u"d"), 0);
  p.In().PressKey(kUp);
  EXPECT_EQ(log, (std::vector<std::string>{"change", "change", "change"}));

  p.ClickBox(u"k");
  EXPECT_EQ(p.navigations, (std::vector<std::string>{"http://example.org/next"}));
  // In design mode links stay where they are.
  p.Doc().SetDesignMode(true);
  p.ClickBox(u"k");
  EXPECT_EQ(p.navigations.size(), 1u);
}

// A text field's and a text area's caret stands where their text puts it (the controls'
// own font: equal steps per character, a line of the font per line), and a click in them
// lands on the nearest boundary between characters, not at the end.
TEST(FormControls, CaretAndClicksFollowTheTextOfFields) {
  Page p("<body><input id=t value=abcdef><textarea id=ta>one\ntwo</textarea></body>");
  html::Node& field = p.Id(u"t");
  html::Node& area = *p.Id(u"ta").FirstChild();
  auto caretAt = [&](html::Node& n, int offset) {
    POINT at{-1, -1};
    EXPECT_TRUE(p.Layout().CaretLocation(n, offset, at)) << offset;
    return at;
  };
  LayoutRect bar;
  ASSERT_TRUE(static_cast<html::FixedMetricsLayout*>(hb::DocumentLayout::Of(p.Doc()))->layout.CaretBar(field, 2, bar));
  EXPECT_GT(bar.height, 8);
  POINT start = caretAt(field, 0), line = caretAt(area, 0);
  LONG step = caretAt(field, 1).x - start.x;
  LayoutRect box = p.Box(u"t");
  EXPECT_GT(start.x, box.left);
  EXPECT_GT(step, 4);
  EXPECT_NEAR(caretAt(field, 3).x, start.x + 3 * step, 1);  // fractional character widths
  EXPECT_GE(start.y, box.top);
  EXPECT_LE(start.y + bar.height, box.top + box.height);
  EXPECT_EQ(caretAt(area, 5).x, line.x + step);  // after the "t" of the second line
  EXPECT_EQ(caretAt(area, 5).y, line.y + bar.height);

  struct Case {
    POINT at;
    html::Node* node;
    int offset;
  } cases[] = {
      {{start.x + 2 * step + step / 2 - 1, start.y + 4}, &field, 2},  // nearer the boundary after "b"
      {{start.x + 2 * step + step / 2 + 1, start.y + 4}, &field, 3},
      {{box.left + box.width - 3, start.y + 4}, &field, 6},  // past the text: its end
      {{box.left + 1, start.y + 4}, &field, 0},
      {{line.x + 2 * step - 1, line.y + bar.height + 4}, &area, 6},  // second line, after "tw"
      {{line.x + 1, line.y + 4}, &area, 0},
  };
  for (const Case& c : cases) {
    p.In().Click(c.at.x, c.at.y);
    html::Point caret = p.Ctx().Caret().Get();
    EXPECT_EQ(caret.node, c.node) << c.at.x << "," << c.at.y;
    EXPECT_EQ(caret.offset, c.offset) << c.at.x << "," << c.at.y;
  }
}

// Drags: from inside the page with dataTransfer's setData, and from outside with a data
// object whose HTML is inserted as pasted HTML is (sanitised); an element that cancels
// "ondragover" takes a drop in a page that is not editable, and its handler reads the
// data through getData and through the data transfer's service provider.
TEST(DragAndDrop, OutsideDataAndDataTransfer) {
  constexpr UINT kHtml = 0xC010;
  Page p(kParagraphs, true);
  p.In().SetDropFormats({13, kHtml});
  std::string fragment = "<b onclick=evil()>bold</b><script>evil()</script>";
  std::string block = html::MakeHtmlFormat(platform::FromUtf8(fragment));
  ComPtr<IDataObject> data =
      ComPtr<IDataObject>::Adopt(platform::CreateMemoryDataObject({{kHtml, block}, {13, "bold"}}));
  POINT at = p.At(u"b", 1);
  EXPECT_EQ(p.In().DropData(data.get(), at.x, at.y), hb::DROPEFFECT_COPY);
  EXPECT_EQ(p.Body(), "<P id=a>abc def</P><P id=b>g<B>bold</B>hi</P>");
  p.Exec(IDM_UNDO);
  EXPECT_EQ(p.Body(), "<P id=a>abc def</P><P id=b>ghi</P>");
  ComPtr<IDataObject> text = ComPtr<IDataObject>::Adopt(platform::CreateMemoryDataObject({{13, "xy"}}));
  p.In().DropData(text.get(), at.x, at.y);
  EXPECT_EQ(p.Body(), "<P id=a>abc def</P><P id=b>gxyhi</P>");

  // Browse mode: only an element that cancels "ondragover" takes the drop.
  Page b(kParagraphs);
  b.In().SetDropFormats({13, kHtml});
  std::vector<std::string> log;
  std::string got;
  size_t size = 0;
  Handler over("over", &log, CancelDefault);
  Handler drop("drop", &log, [&](IHTMLEventObj* ev) {
    IHTMLEventObj2* ev2 = nullptr;
    ev->QueryInterface(IID_IHTMLEventObj2, reinterpret_cast<void**>(&ev2));
    IHTMLDataTransfer* dt = nullptr;
    ev2->get_dataTransfer(&dt);
    ev2->Release();
    VARIANT v;
    htmltest::Bstr fmt(u"Text");
    dt->getData(fmt, &v);
    if (v.vt == VT_BSTR) got = platform::ToUtf8(std::u16string(v.bstrVal, platform::SysStringLen(v.bstrVal)));
    platform::VariantClear(&v);
    IServiceProvider* sp = nullptr;
    dt->QueryInterface(IID_IServiceProvider, reinterpret_cast<void**>(&sp));
    IDataObject* obj = nullptr;
    sp->QueryService(IID_IDataObject, IID_IDataObject, reinterpret_cast<void**>(&obj));
    if (obj) obj->BlockSize(kHtml, size), obj->Release();
    sp->Release();
    dt->Release();
  });
  POINT pa = b.At(u"a", 1), pb = b.At(u"b", 1);
  EXPECT_EQ(b.In().DropData(data.get(), pb.x, pb.y), hb::DROPEFFECT_NONE);
  b.Attach(u"a", u"ondragover", over);
  b.Attach(u"a", u"ondrop", drop);
  EXPECT_EQ(b.In().DragEnter(data.get(), pb.x, pb.y), hb::DROPEFFECT_NONE);
  EXPECT_EQ(b.In().DragOver(pa.x, pa.y), hb::DROPEFFECT_COPY);
  EXPECT_EQ(b.In().Drop(pa.x, pa.y), hb::DROPEFFECT_COPY);
  EXPECT_EQ(log, (std::vector<std::string>{"over", "over", "drop"}));
  EXPECT_EQ(got, "bold");
  EXPECT_EQ(size, block.size());
  EXPECT_EQ(b.Body(), "<P id=a>abc def</P><P id=b>ghi</P>");  // the page is not editable
}

// The data object keeps exact sizes, offers its formats in order and leaves out empty
// blocks and second blocks of one format.
TEST(DragAndDrop, MemoryDataObject) {
  ComPtr<IDataObject> data = ComPtr<IDataObject>::Adopt(
      platform::CreateMemoryDataObject({{13, std::string("a\0b", 3)}, {14, ""}, {13, "other"}, {0xC001, "x"}}));
  std::string bytes;
  ASSERT_TRUE(platform::ReadDataBlock(data.get(), 13, bytes));
  EXPECT_EQ(bytes, std::string("a\0b", 3));
  EXPECT_FALSE(platform::ReadDataBlock(data.get(), 14, bytes));
  EXPECT_FALSE(platform::ReadDataBlock(data.get(), 13, bytes, 2));  // over the caller's limit
  IEnumFORMATETC* e = nullptr;
  ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &e), S_OK);
  FORMATETC f[4];
  ULONG n = 0;
  EXPECT_EQ(e->Next(4, f, &n), S_FALSE);
  ASSERT_EQ(n, 2u);
  EXPECT_EQ(f[0].cfFormat, 13u);
  EXPECT_EQ(f[1].cfFormat, 0xC001u);
  e->Release();
}

// The host's key filter: a key its TranslateAccelerator withholds (S_OK) reaches neither
// the page's handlers nor the editor.
class KeyFilter final : public htmltest::StubHostHandler {
 public:
  HRESULT TranslateAccelerator(const MSG* msg, const GUID*, DWORD) override {
    return msg->wParam == 'B' && hb::CurrentKeyModifiers().ctrl ? S_OK : S_FALSE;
  }
};

TEST(InputRoute, HostFilterZoomAndPages) {
  KeyFilter filter;
  Page p(kParagraphs, true);
  p.browser.SetHostHandler(&filter);
  std::vector<std::string> log;
  Handler down("down", &log);
  p.Attach(u"a", u"onkeydown", down);
  p.Click(u"a", 0);
  p.In().PressKey(kRight, hb::kShiftKey);
  p.In().PressKey('B', hb::kCtrlKey);
  EXPECT_EQ(p.Body(), "<P id=a>abc def</P><P id=b>ghi</P>");
  p.In().PressKey('I', hb::kCtrlKey);
  EXPECT_EQ(p.Body(), "<P id=a><EM>a</EM>bc def</P><P id=b>ghi</P>");
  EXPECT_EQ(log, (std::vector<std::string>{"down", "down"}));  // Shift+Right and Ctrl+I
  p.browser.SetHostHandler(nullptr);

  // Points are client pixels of the zoomed view; events carry them as they came.
  Page z(kParagraphs, true);
  z.Doc().Body()->SetRuntimeStyle(u"zoom", u"200%");
  POINT at = z.At(u"b", 2);
  LONG clientX = 0;
  Handler mouse("mouse", &log, [&](IHTMLEventObj* ev) { clientX = Long(ev, &IHTMLEventObj::get_clientX); });
  z.Attach(u"b", u"onmousedown", mouse);
  z.In().Click(at.x * 2, at.y * 2);
  EXPECT_EQ(z.Caret(), "ghi|2");
  EXPECT_EQ(clientX, at.x * 2);

  // Page Down and Up move by the view's height.
  std::string page = "<body>";
  for (int i = 0; i < 120; ++i) page += "<p id=p" + std::to_string(i) + ">line " + std::to_string(i) + "</p>";
  Page tall(page + "</body>", true);
  tall.Click(u"p0", 2);
  tall.In().PressKey(0x22);
  int line = std::stoi(tall.Caret().substr(5));
  EXPECT_GT(line, 10);
  EXPECT_LT(line, 40);
  tall.In().PressKey(0x22);
  LayoutRect scrolled;
  tall.Layout().ScrollBox(*tall.Doc().Body(), scrolled);
  EXPECT_GT(scrolled.top, 0);  // the caret's line came into the view
  POINT caretAt{0, 0};
  html::Point c = tall.Ctx().Caret().Get();
  ASSERT_TRUE(tall.Layout().CaretLocation(*c.node, c.offset, caretAt));
  EXPECT_GE(caretAt.y, 0);
  EXPECT_LE(caretAt.y, 600);
  tall.In().PressKey(0x24, hb::kCtrlKey);
  EXPECT_EQ(tall.Caret(), "line 0|0");
  tall.Layout().ScrollBox(*tall.Doc().Body(), scrolled);
  EXPECT_EQ(scrolled.top, 0);
  tall.Click(u"p0", 2);
  // The wheel scrolls the page, not past its top.
  tall.In().PressKey(0x21);
  EXPECT_EQ(tall.Caret(), "line 0|2");
  EXPECT_TRUE(tall.In().Wheel(-240));
  LayoutRect scroll;
  tall.Layout().ScrollBox(*tall.Doc().Body(), scroll);
  EXPECT_EQ(scroll.top, 2 * EditController::kWheelStep);
  EXPECT_TRUE(tall.In().Wheel(360));
  EXPECT_FALSE(tall.In().Wheel(120));
  tall.Layout().ScrollBox(*tall.Doc().Body(), scroll);
  EXPECT_EQ(scroll.top, 0);
}

// Page scripts reach the drag's data through event.dataTransfer.
TEST(DragAndDrop, ScriptsReadTheDataTransfer) {
  Page p(
      "<body><p id=a ondragover='event.returnValue = false' "
      "ondrop='document.title = event.dataTransfer.getData(\"Text\") + \" \" + event.dataTransfer.effectAllowed'>"
      "target</p></body>");
  ComPtr<IDataObject> data = ComPtr<IDataObject>::Adopt(platform::CreateMemoryDataObject({{13, "dragged"}}));
  POINT at = p.At(u"a", 2);
  EXPECT_EQ(p.In().DropData(data.get(), at.x, at.y), hb::DROPEFFECT_COPY);
  htmltest::Bstr title;
  p.browser.Document()->get_title(title.Out());
  EXPECT_EQ(title.Str(), u"dragged copy");
}

// A handler that replaces the page in the middle of a gesture ends the gesture; nothing
// of the old page is touched afterwards.
TEST(DragAndDrop, HandlersThatReplaceThePage) {
  const std::string page = "<body><p id=a>ab <img id=g style='width:40px;height:30px'> cd</p></body>";
  Page p(page, true);
  std::vector<std::string> log;
  Handler replace("replace", &log, [&](IHTMLEventObj*) {
    p.browser.Load("<body><p id=n>new</p></body>", u"res://lumivane/new.htm", true);
  });
  p.Attach(u"g", u"ondrag", replace);
  p.ClickBox(u"g");
  LayoutRect box = p.Box(u"g");
  p.In().MouseDown(box.left + 5, box.top + 5);
  p.In().MouseMove(box.left + 20, box.top + 20);
  p.In().MouseMove(box.left + 40, box.top + 20);
  p.In().MouseUp(box.left + 40, box.top + 20);
  EXPECT_EQ(log, (std::vector<std::string>{"replace"}));
  EXPECT_EQ(p.Body(), "<P id=n>new</P>");

  Page q(kParagraphs, true);
  Handler over("over", &log, [&](IHTMLEventObj*) {
    q.browser.Load("<body><p id=n>new</p></body>", u"res://lumivane/new.htm", true);
  });
  q.Attach(u"a", u"ondragenter", over);
  ComPtr<IDataObject> data = ComPtr<IDataObject>::Adopt(platform::CreateMemoryDataObject({{13, "x"}}));
  POINT at = q.At(u"a", 1);
  EXPECT_EQ(q.In().DropData(data.get(), at.x, at.y), hb::DROPEFFECT_NONE);
  EXPECT_EQ(q.Body(), "<P id=n>new</P>");
}

}  // namespace interaction_test
