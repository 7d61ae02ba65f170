// The page's input through the control's windows: the document view and the server with
// their class names, the application's message hook changing or dropping keys, message
// 1169, the capture helpers, Qt's physical input giving what the injection API gives,
// and drops of HTML from other programs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Ascii.h"
#include "platform/base/Utf.h"
#include "platform/html/browser/EditController.h"
#include "platform/html/dom/Editing.h"
#include "platform/html/dom/Serializer.h"
#include "platform/html/mshtml/EditEngine.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/QtPeer.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SystemFacts.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/webctl/BrowserWindows.h"
#include "platform/webctl/CppWebBrowser.h"

using namespace vcl;
using namespace vcltest;

namespace {

class BrowserInput : public VclTest {};

// A shown form with a browser filling it, showing `markup`.
struct Shown {
  explicit Shown(const std::string& markup, bool design = false) : form(nullptr) {
    form.SetBounds(0, 0, 600, 400);
    b = new TCppWebBrowser(&form);
    b->SetParent(&form);
    b->SetAlign(alClient);
    form.Show();
    b->Browser().Load(markup, u"res://lumivane/page.htm", true);
    if (design) Doc().SetDesignMode(true);
  }
  html::Document& Doc() { return html::NodeFromInterface(b->Browser().Document())->OwnerDocument(); }
  html::Element& Id(const char16_t* id) { return *Doc().FindById(id); }
  TBrowserServer& Server() { return *b->ServerWindow(); }
  // The client point inside the element's first text before unit `offset`.
  TPoint At(const char16_t* id, int offset) {
    POINT p{0, 0};
    EXPECT_TRUE(html::LayoutProviderOf(Doc())->CaretLocation(*Id(id).FirstChild(), offset, p));
    return TPoint{int(p.x), int(p.y) + 6};
  }
  std::string Body() { return platform::ToUtf8(html::InnerHtml(*Doc().Body())); }
  // The page's title, where the test pages write what their handlers heard.
  std::string Title() {
    BSTR title = nullptr;
    b->Browser().Document()->get_title(&title);
    std::string text = title ? platform::ToUtf8(title) : "";
    platform::SysFreeString(title);
    return text;
  }
  std::string Selected() {
    const auto& segs = b->Browser().Input().Editing().Segments();
    if (segs.empty() || segs.front().element) return "";
    return platform::ToUtf8(html::HtmlBetween(segs.front().start->Get(), segs.front().end->Get()));
  }
  TForm form;
  TCppWebBrowser* b = nullptr;
};

TEST_F(BrowserInput, WindowsCaptureAndTheMessageHook) {
  Shown s("<body><input id=t><input id=u><a id=k href='http://example.org/'>k</a></body>");
  HWND server = GetBrowserDocWindowHandle(s.b);
  ASSERT_NE(server, 0u);
  EXPECT_EQ(server, GetBrowserDocWindowHandle(s.b->Handle()));
  EXPECT_EQ(GetClassName(server), u"Internet Explorer_Server");
  EXPECT_EQ(GetClassName(s.b->DocumentView()->Handle()), u"Shell DocObject View");
  EXPECT_EQ(FindControl(server)->Parent(), s.b->DocumentView());
  EXPECT_EQ(GetBrowserDocWindowHandle(s.form.Handle()), 0u);

  EXPECT_EQ(SetCaptureOnIE(s.b->Handle()), 0u);
  EXPECT_TRUE(IsCapturedOnIE(s.b->Handle()));
  EXPECT_EQ(ReleaseCaptureFromIE(s.b->Handle()), 0u);
  EXPECT_FALSE(IsCapturedOnIE(s.b->Handle()));
  EXPECT_EQ(SetCaptureOnIE(s.form.Handle()), 0u);  // no server window
  EXPECT_EQ(GetCapture(), 0u);

  // The hook sees 1169 when the document view gets the focus; the server then has it.
  std::vector<std::string> seen;
  Application->OnMessage = [&](TMsg& msg, bool& handled) {
    if (msg.hwnd != server) return;
    if (msg.message == kDocumentViewFocusMessage)
      seen.push_back(GetFocus() == s.b->DocumentView()->Handle() ? "1169 on view" : "1169");
    if (msg.message == vcl::WM_KEYDOWN) seen.push_back("key " + std::to_string(msg.wParam));
    if (msg.message == WM_LBUTTONDOWN) seen.push_back("down");
    // Enter becomes Tab; Ctrl+Z is dropped.
    if ((msg.message == vcl::WM_KEYDOWN || msg.message == vcl::WM_KEYUP) && msg.wParam == 0x0D) msg.wParam = 0x09;
    if (msg.message == vcl::WM_KEYDOWN && msg.wParam == 'Z') handled = true;
  };
  auto* edit = new TEdit(&s.form);
  edit->SetParent(&s.form);
  edit->SetAlign(alTop);
  edit->SetFocus();
  s.b->SetFocus();
  EXPECT_TRUE(s.Server().Focused());
  EXPECT_EQ(seen, (std::vector<std::string>{"1169 on view"}));

  s.b->Browser().Input().SetFocus(&s.Id(u"t"));
  PhysicalKey(s.Server(), 0x0D);  // reaches the page as Tab: the focus moves on in the page
  EXPECT_EQ(s.b->Browser().Input().FocusedElement(), &s.Id(u"u"));
  EXPECT_TRUE(s.Server().Focused());
  PhysicalKey(s.Server(), 'Z', ssCtrl);
  EXPECT_EQ(seen.back(), "key 90");
  PhysicalClick(s.Server(), TPoint{590, 390});
  EXPECT_EQ(seen.back(), "down");
  Application->OnMessage = nullptr;
}

// Typing, arrows, Shift+arrows, a drag and a double click through Qt's test events give
// the DOM and the selection that the injection API gives.
// The server's window losing the keyboard focus to another window of the program (a click,
// Tab, the program's own move) takes the focus from the page's field, whose onblur runs: a
// pane field that commits on blur commits. A pop-up menu or a window that comes up leaves
// it, and a designed page keeps its focus.
TEST_F(BrowserInput, LosingTheKeyboardFocusBlursTheFocusedFieldOfAPage) {
  struct Case {
    Qt::FocusReason reason;
    bool design;
    bool blurs;
  };
  const Case cases[] = {
      {Qt::MouseFocusReason, false, true},         {Qt::TabFocusReason, false, true},
      {Qt::OtherFocusReason, false, true},         {Qt::PopupFocusReason, false, false},
      {Qt::ActiveWindowFocusReason, false, false}, {Qt::MouseFocusReason, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "reason " << int(c.reason) << (c.design ? ", designed" : ""));
    Shown s("<input id=t onblur=\"document.body.className='left'\"><p id=u>text</p>", c.design);
    s.b->Browser().Input().SetFocus(&s.Id(u"t"));
    QFocusEvent out(QEvent::FocusOut, c.reason);
    QApplication::sendEvent(peer::WidgetOf(s.Server()), &out);
    EXPECT_EQ(s.b->Browser().Input().FocusedElement(), c.blurs ? nullptr : &s.Id(u"t"));
    const std::u16string* mark = s.Doc().Body()->GetAttribute(u"class");
    EXPECT_EQ(mark ? *mark : u"", c.blurs ? u"left" : u"");
  }
}

// A window closed while its page holds the keyboard focus: the server window's going takes
// the focus from it, and nothing of the page or of the windows already gone hears of it (the
// sanitized build fails on a call into a destroyed window).
TEST_F(BrowserInput, AWindowClosedWhileItsPageHasTheFocusGoesQuietly) {
  for (bool withField : {false, true}) {
    SCOPED_TRACE(withField ? "a field focused" : "the page focused");
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 600, 400);
    auto* b = new TCppWebBrowser(form.get());
    b->SetParent(form.get());
    b->SetAlign(alClient);
    form->Show();
    b->Browser().Load("<input id=t><p>text</p>", u"res://lumivane/page.htm", true);
    Application->ProcessMessages();
    b->ServerWindow()->SetFocus();
    html::Document& doc = html::NodeFromInterface(b->Browser().Document())->OwnerDocument();
    if (withField) b->Browser().Input().SetFocus(doc.FindById(u"t"));
    ASSERT_TRUE(peer::WidgetOf(*b->ServerWindow())->hasFocus());
    form.reset();
  }
}

TEST_F(BrowserInput, PhysicalInputMatchesTheInjectionApi) {
  const std::string page = "<body><p id=a>abc def</p><p id=b>ghi jkl</p></body>";
  Shown physical(page, true), injected(page, true);
  html::browser::EditController& in = injected.b->Browser().Input();
  TPoint a1 = physical.At(u"a", 1);
  PhysicalClick(physical.Server(), a1);
  in.Click(a1.X, a1.Y);
  for (WORD key : {WORD('X'), WORD('Y')}) {
    PhysicalKey(physical.Server(), key);
    in.PressKey(key);
  }
  PhysicalKey(physical.Server(), 0x27);
  in.PressKey(0x27);
  PhysicalKey(physical.Server(), 0x27, ssShift);
  in.PressKey(0x27, html::browser::kShiftKey);
  EXPECT_EQ(physical.Body(), injected.Body());
  EXPECT_EQ(physical.Body(), "<P id=\"a\">axybc def</P><P id=\"b\">ghi jkl</P>");
  EXPECT_EQ(physical.Selected(), injected.Selected());
  EXPECT_EQ(physical.Selected(), "c");

  TPoint from = physical.At(u"a", 2), to = physical.At(u"b", 3);
  PhysicalDrag(physical.Server(), from, to);
  in.MouseDown(from.X, from.Y);
  in.MouseMove(to.X, to.Y);
  in.MouseUp(to.X, to.Y);
  EXPECT_EQ(physical.Selected(), injected.Selected());
  EXPECT_EQ(physical.Selected(), "<P id=\"a\">ybc def</P><P id=\"b\">ghi</P>");

  TPoint word = physical.At(u"b", 5);
  PhysicalDoubleClick(physical.Server(), word);
  in.Click(word.X, word.Y);
  in.DoubleClick(word.X, word.Y);
  EXPECT_EQ(physical.Selected(), "jkl");
  EXPECT_EQ(injected.Selected(), "jkl");
}

// A double click selects the word under the pointer: a number with its decimal point and
// group separators is one word, as is a word with an apostrophe; a double click on white
// space selects nothing.
TEST_F(BrowserInput, ADoubleClickSelectsAWholeNumber) {
  struct Case {
    const char* text;
    int offset;  // the unit the pointer is over
    const char* selected;
  };
  const Case cases[] = {
      {"6.5", 0, "6.5"},    {"6.5", 2, "6.5"},        {"x 1,250.75 y", 4, "1,250.75"},
      {"6,5 kg", 1, "6,5"}, {"It's late", 1, "It's"}, {"end. Next", 1, "end"},
      {"a . b", 2, ""},     {"ab_cd", 1, "ab_cd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Shown s(std::string("<body><p id=a>") + c.text + "</p></body>", /*design=*/true);
    const TPoint word = s.At(u"a", c.offset);
    PhysicalDoubleClick(s.Server(), {word.X + 2, word.Y});
    EXPECT_EQ(s.Selected(), c.selected);
  }
}

// The mouse moving over the page and leaving it: the page's own handlers (inline, on the
// document) hear "onmouseout" at the element left and "onmouseover" at the one entered,
// both bubbling, with the elements on either side named.
TEST_F(BrowserInput, MouseOverAndOutReachThePagesHandlers) {
  Shown s(
      "<body><p id=a onmouseover=\"note('inline')\">first</p><p id=b>second <b id=c>bold</b></p><script>"
      "var log = ''; function id(e) { return e ? e.id : '-'; }"
      "function note(what) { var e = window.event;"
      "  log += what + ' ' + e.type + ' ' + id(e.srcElement) + ' ' + id(e.fromElement) + '>' + id(e.toElement) + ';';"
      "  document.title = log; }"
      "document.onmouseover = function() { note('page'); };"
      "document.attachEvent('onmouseout', function() { note('page'); });</script></body>");
  auto heard = [&s] { return s.Title(); };
  PhysicalMove(s.Server(), s.At(u"a", 2));
  PhysicalMove(s.Server(), s.At(u"a", 3));  // still over the same element: nothing
  EXPECT_EQ(heard(), "inline mouseover a ->a;page mouseover a ->a;");
  PhysicalMove(s.Server(), s.At(u"c", 1));
  PhysicalMove(s.Server(), s.At(u"b", 2));
  PhysicalLeave(s.Server());
  EXPECT_EQ(heard(),
            "inline mouseover a ->a;page mouseover a ->a;"
            "page mouseout a a>c;page mouseover c a>c;"
            "page mouseout c c>b;page mouseover b c>b;"
            "page mouseout b b>-;");
}

// The keys that press what has the focus: Return follows a link and presses a button or an
// element the page made reachable by Tab; Space presses a button (or an element named one)
// but follows no link.
TEST_F(BrowserInput, ReturnAndSpacePressTheFocusedLinkOrButtonAsAClickDoes) {
  struct Case {
    const char16_t* id;
    WORD key;
    bool pressed;
  };
  const Case cases[] = {
      {u"link", VK_RETURN, true},    {u"link", VK_SPACE, false},   {u"reached", VK_RETURN, true},
      {u"reached", VK_SPACE, false}, {u"button", VK_RETURN, true}, {u"button", VK_SPACE, true},
      {u"named", VK_SPACE, true},    {u"input", VK_RETURN, true},  {u"input", VK_SPACE, true},
      {u"off", VK_RETURN, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.id) + (c.key == VK_RETURN ? " Return" : " Space"));
    Shown s(
        "<body><script>function hit(e) { document.title += e.id; return false; }</script>"
        "<a id=link href='#' onclick='return hit(this)'>Link</a>"
        "<span id=reached tabindex=0 onclick='hit(this)'>Reached</span>"
        "<span id=named tabindex=0 role=button onclick='hit(this)'>Named</span>"
        "<button id=button onclick='hit(this)'>Button</button>"
        "<input id=input type=button value=Input onclick='hit(this)'>"
        "<input id=off type=button value=Off disabled onclick='hit(this)'></body>");
    s.b->Browser().Input().SetFocus(&s.Id(c.id));
    s.b->Browser().Input().PressKey(c.key);
    EXPECT_EQ(s.Title(), c.pressed ? platform::ToUtf8(c.id) : "");
  }
}

// Tab goes through the fields that show, from the focused one or else from the one with the
// caret, and never into a part of the page that is hidden; a field hidden while it has the
// focus or the caret gives them up at the next key, and a hidden field takes no focus.
TEST_F(BrowserInput, TabAndTheKeysGoOnlyToFieldsThatShow) {
  Shown s(
      "<body><div id=one><span id=a contenteditable>a</span><span id=b contenteditable>b</span></div>"
      "<div id=two style='display:none'><span id=c contenteditable>c</span></div>"
      "<div id=three><span id=d contenteditable>d</span></div></body>");
  html::browser::EditController& in = s.b->Browser().Input();
  auto focused = [&] {
    html::Element* f = in.FocusedElement();
    const std::u16string* id = f ? f->GetAttribute(u"id") : nullptr;
    return id ? platform::ToUtf8(*id) : std::string("<none>");
  };
  // The caret in "a" with no element focused: Tab goes on from "a".
  in.Editing().SelectText(html::EndOf(s.Id(u"a")), html::EndOf(s.Id(u"a")));
  in.PressKey(VK_TAB);
  EXPECT_EQ(focused(), "b");
  in.PressKey(VK_TAB);
  EXPECT_EQ(focused(), "d") << "the hidden field is passed over";
  in.PressKey(VK_TAB, html::browser::kShiftKey);
  EXPECT_EQ(focused(), "b");
  // Hidden while it has the focus and the caret: the next key goes nowhere near it.
  s.Id(u"one").SetAttribute(u"style", u"display:none");
  in.PressKey('X');
  EXPECT_EQ(focused(), "<none>");
  EXPECT_EQ(platform::ToUtf8(s.Id(u"b").TextContent()), "b");
  in.PressKey(VK_TAB);
  EXPECT_EQ(focused(), "d");
  IHTMLElement2* hidden = nullptr;
  html::QueryNode(s.Id(u"c"), IID_IHTMLElement2, reinterpret_cast<void**>(&hidden));
  ASSERT_NE(hidden, nullptr);
  hidden->focus();
  hidden->Release();
  EXPECT_EQ(focused(), "d") << "a hidden field takes no focus";
}

// Ctrl+End in a rich field puts the caret at the end of its last line whatever markup holds
// it: after a last paragraph with or without the break that keeps an empty line open, and
// with the white space a value read from a file keeps between and after its paragraphs.
TEST_F(BrowserInput, CtrlEndGoesToTheEndOfTheLastLineWhateverTheMarkup) {
  struct Case {
    const char* markup;
    const char* typed;
  };
  const Case cases[] = {
      {"<div>O1</div><div>O2<br></div>", "<div>O1</div><div>O2Z<br></div>"},
      {"<div>O1</div><div>O2<br></div>\n", "<div>O1</div><div>O2Z<br></div>\n"},
      {"<div>O1</div>\n<div>O2</div>\n  ", "<div>O1</div>\n<div>O2Z</div>\n  "},
      {"O1<div>O2<br>\n</div>", "O1<div>O2Z<br>\n</div>"},
      {"O1 plain", "O1 plainZ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markup);
    Shown s(std::string("<body><div id=f contenteditable>") + c.markup + "</div></body>");
    html::browser::EditController& in = s.b->Browser().Input();
    in.SetFocus(&s.Id(u"f"));
    in.Editing().SelectText(html::StartOf(s.Id(u"f")), html::StartOf(s.Id(u"f")));
    in.PressKey(VK_END, html::browser::kCtrlKey);
    in.TypeText(u"Z");
    EXPECT_EQ(platform::AsciiLower(platform::ToUtf8(html::InnerHtml(s.Id(u"f")))), platform::AsciiLower(c.typed));
  }
}

// Resting the pointer on the page shows the title of what it is over, or of the nearest
// element around it with one, as a tooltip; an element without a title shows none, and an
// empty title hides the one around it.
TEST_F(BrowserInput, ThePointerRestingOnAnElementShowsItsTitle) {
  Shown s(
      "<body><p id=a title='The whole of it'>first <b id=b>bold</b></p><p id=c>second</p>"
      "<p id=d title='outer'><span id=e title=''>inner</span></p></body>");
  s.form.SetShowHint(true);
  s.Server().MouseEnter();  // what the window system says as the pointer comes in
  struct Rest {
    const char16_t* id;
    const char16_t* shown;  // null: no tooltip
  } const rests[] = {{u"a", u"The whole of it"}, {u"c", nullptr}, {u"b", u"The whole of it"}, {u"e", nullptr}};
  for (const Rest& rest : rests) {
    SCOPED_TRACE(platform::ToUtf8(rest.id));
    PhysicalMove(s.Server(), s.At(rest.id, 1));
    Advance(Application->HintPause() + 1);
    EXPECT_EQ(Application->HintShowing(), rest.shown != nullptr);
    if (rest.shown) {
      EXPECT_EQ(Application->HintWindowText(), rest.shown);
    }
    PhysicalMove(s.Server(), {590, 390});  // off the text, into the page's empty part
    Advance(Application->HintHidePause() + 1);
  }
}

// HTML dropped from another program, as a browser gives it (text/html), goes in as pasted
// HTML does: scripts and handlers are left out. Files give their names only.
TEST_F(BrowserInput, DropsFromOtherPrograms) {
  Shown s("<body><p id=a>abc</p></body>", true);
  TPoint at = s.At(u"a", 1);
  EXPECT_TRUE(OutsideDropData(
      s.Server(), at,
      {{"text/html", "<i onmouseover='steal()'>it</i><script>steal()</script>"}, {"text/plain", "it"}}));
  EXPECT_EQ(s.Body(), "<P id=\"a\">a<I>it</I>bc</P>");
  EXPECT_TRUE(OutsideDropData(s.Server(), at, {{"text/plain", "T"}}));
  EXPECT_EQ(s.Body(), "<P id=\"a\">a<I>Tit</I>bc</P>");
  // A file: nothing of it goes into the page.
  EXPECT_FALSE(OutsideDrop(s.Server(), at, {"file:///etc/passwd"}));
  EXPECT_EQ(s.Body(), "<P id=\"a\">a<I>Tit</I>bc</P>");
}

// A drag of the program's own windows (the drag manager) carries the data the control's
// OnDragData gives for its source; without data the page refuses it.
TEST_F(BrowserInput, DragsOfTheProgramsOwnWindows) {
  Shown s("<body><p id=a>abc</p></body>", true);
  auto* source = new TPanel(&s.form);
  source->SetParent(&s.form);
  source->SetAlign(alLeft);
  source->SetWidth(40);
  source->SetDragMode(dmAutomatic);
  TObject* asked = nullptr;
  bool give = false;
  s.b->OnDragData = [&](TObject* sender, TObject* from) -> IDataObject* {
    EXPECT_EQ(sender, s.b);
    asked = from;
    return give ? platform::CreateMemoryDataObject({{CF_UNICODETEXT, "field"}}) : nullptr;
  };
  TPoint at = s.At(u"a", 1);
  TPoint inServer = s.Server().ScreenToClient(s.b->ClientToScreen(at));
  Drag(*source, {10, 10}, s.Server(), inServer);
  EXPECT_EQ(asked, source);
  EXPECT_EQ(s.Body(), "<P id=\"a\">abc</P>");
  give = true;
  at = s.At(u"a", 1);
  inServer = s.Server().ScreenToClient(s.b->ClientToScreen(at));
  Drag(*source, {10, 10}, s.Server(), inServer);
  EXPECT_EQ(s.Body(), "<P id=\"a\">afieldbc</P>");
}

}  // namespace
