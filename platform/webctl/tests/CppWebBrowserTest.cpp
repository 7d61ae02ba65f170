// The browser control: navigation with its events through the control, page timers on the
// timer clock, a page that closes its window, and the polling waits of the message queue.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/gfx/Image.h"
#include "platform/html/browser/UrlMon.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/SystemFacts.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/webctl/CppWebBrowser.h"

using namespace vcl;
using namespace vcltest;

namespace {

class WebBrowser : public VclTest {};

// A form that records the WM_PARENTNOTIFY messages it is sent.
class THost : public TForm {
 public:
  using TForm::TForm;
  std::vector<WPARAM> notified;
  void Dispatch(TMessage& m) override {
    if (m.Msg == WM_PARENTNOTIFY) notified.push_back(m.WParam);
    TForm::Dispatch(m);
  }
};

std::string Text(const VARIANT* v) {
  return v && v->vt == VT_BSTR ? platform::ToUtf8(std::u16string_view(v->bstrVal, platform::SysStringLen(v->bstrVal)))
                               : std::string("?");
}

std::u16string Title(TCppWebBrowser& b) {
  auto* doc = static_cast<IHTMLDocument2*>(b.Document());
  BSTR t = nullptr;
  doc->get_title(&t);
  std::u16string s(t ? t : u"", platform::SysStringLen(t));
  platform::SysFreeString(t);
  return s;
}

void Pages(TCppWebBrowser& b) {
  b.Browser().resourceReader = [](std::u16string_view path, std::string& bytes) {
    if (path == u"timers.htm")
      bytes =
          "<title>0</title><script>var n = 0;"
          "setTimeout(function () { document.title = 'once'; }, 50);"
          "var id = setInterval(function () { if (++n == 3) clearInterval(id); }, 20);</script>";
    else if (path == u"close.htm")
      bytes = "<body><script>function bye() { window.close(); }</script></body>";
    else
      bytes = "<title>" + platform::ToUtf8(path) + "</title>";
    return true;
  };
}

}  // namespace

TEST_F(WebBrowser, EventsCarryTheBrowserAndTheAddress) {
  THost form(nullptr);
  auto* b = new TCppWebBrowser(&form);
  b->SetParent(&form);
  Pages(*b);
  std::vector<std::string> log;
  b->OnBeforeNavigate2 = [&](TObject* sender, IDispatch* disp, const VARIANT* url, const VARIANT*, const VARIANT*,
                             const VARIANT*, const VARIANT*, VARIANT_BOOL* cancel) {
    EXPECT_EQ(sender, b);
    EXPECT_EQ(disp, b->ControlInterface());
    log.push_back("before " + Text(url));
    if (Text(url).rfind("clv:", 0) == 0) *cancel = VARIANT_TRUE;
  };
  b->OnNavigateComplete2 = [&](TObject*, IDispatch*, const VARIANT* url) { log.push_back("navigated " + Text(url)); };
  b->OnDocumentComplete = [&](TObject*, IDispatch* disp, const VARIANT* url) {
    EXPECT_EQ(disp, b->ControlInterface());
    log.push_back("complete " + Text(url));
  };
  b->OnCommandStateChange = [&](TObject*, int command, VARIANT_BOOL enable) {
    log.push_back("state " + std::to_string(command) + (enable ? " on" : " off"));
  };
  b->OnNavigateError = [&](TObject*, IDispatch*, const VARIANT* url, const VARIANT*, const VARIANT* code,
                           VARIANT_BOOL*) {
    log.push_back("error " + Text(url) + (code->vt == VT_I4 && code->lVal < 0 ? " failed" : ""));
  };
  EXPECT_EQ(b->ReadyState(), READYSTATE_UNINITIALIZED);
  EXPECT_EQ(b->Document(), nullptr);

  BSTR url = platform::SysAllocString(u"res://a.htm");
  EXPECT_EQ(b->Navigate(url, nullptr), S_OK);
  platform::SysFreeString(url);
  EXPECT_EQ(b->Navigate(u"clv:close"), S_OK);
  EXPECT_EQ(b->Navigate(u"zzz:nowhere", html::browser::navNoHistory), INET_E_UNKNOWN_PROTOCOL);
  EXPECT_EQ(log,
            (std::vector<std::string>{"before res://a.htm", "state 2 off", "state 1 off", "navigated res://a.htm",
                                      "complete res://a.htm", "before clv:close", "before zzz:nowhere",
                                      "error zzz:nowhere failed", "navigated zzz:nowhere", "complete zzz:nowhere"}));
  EXPECT_EQ(b->ReadyState(), READYSTATE_COMPLETE);
  EXPECT_FALSE(b->Busy());
  EXPECT_EQ(b->LocationName(), u"Page not available");
  EXPECT_EQ(b->GoBack(), E_FAIL);  // the error page kept no history
  EXPECT_EQ(b->Navigate(u"res://b.htm"), S_OK);
  EXPECT_EQ(b->LocationName(), u"b.htm");
  EXPECT_EQ(b->GoBack(), S_OK);
  EXPECT_EQ(b->LocationURL(), u"res://a.htm");
}

TEST_F(WebBrowser, PageTimersRunOnTheTimerClock) {
  TForm form(nullptr);
  auto* b = new TCppWebBrowser(&form);
  Pages(*b);
  ASSERT_EQ(b->Navigate(u"res://timers.htm"), S_OK);
  html::script::ScriptEngine* engine = b->Browser().Script();
  ASSERT_NE(engine, nullptr);
  auto count = [&] {
    VARIANT r;
    platform::VariantInit(&r);
    EXPECT_TRUE(engine->Execute(u"document.title = document.title + ':' + n"));
    std::u16string t = Title(*b);
    engine->Execute(u"document.title = document.title.split(':')[0]");
    return t;
  };
  Advance(39);
  EXPECT_EQ(count(), u"0:1");
  Advance(1);
  EXPECT_EQ(count(), u"0:2");
  Advance(9);
  EXPECT_EQ(count(), u"0:2");
  Advance(1);
  EXPECT_EQ(count(), u"once:2");
  Advance(100);
  EXPECT_EQ(count(), u"once:3");  // the interval cleared itself
  // A timer set later by a page script is armed too.
  ASSERT_TRUE(engine->Execute(u"setTimeout(function () { document.title = 'late'; }, 5)"));
  Advance(5);
  EXPECT_EQ(Title(*b), u"late");
}

TEST_F(WebBrowser, APageThatClosesItsWindowTellsTheParents) {
  THost form(nullptr);
  auto* b = new TCppWebBrowser(&form);
  b->SetParent(&form);
  Pages(*b);
  bool allow = false;
  b->OnWindowClosing = [&](TObject*, VARIANT_BOOL child, VARIANT_BOOL* cancel) {
    EXPECT_EQ(child, VARIANT_FALSE);
    if (!allow) *cancel = VARIANT_TRUE;
  };
  ASSERT_EQ(b->Navigate(u"res://close.htm"), S_OK);
  ASSERT_EQ(b->Browser().Script()->CallFunction(u"bye", nullptr, 0, nullptr), S_OK);
  Application->ProcessMessages();
  EXPECT_TRUE(form.notified.empty());  // the owner kept the window
  EXPECT_NE(b->Document(), nullptr);

  allow = true;
  ASSERT_EQ(b->Browser().Script()->CallFunction(u"bye", nullptr, 0, nullptr), S_OK);
  EXPECT_NE(b->Document(), nullptr);  // not while the script runs
  Application->ProcessMessages();
  EXPECT_TRUE(b->WindowClosed());
  EXPECT_FALSE(b->Visible());
  EXPECT_EQ(b->Document(), nullptr);
  Application->ProcessMessages();  // the parents' notices were posted after the control's own
  EXPECT_EQ(form.notified, std::vector<WPARAM>{WM_DESTROY});
}

TEST_F(WebBrowser, PollingWaitsEndOnTheVirtualClock) {
  THost form(nullptr);
  // A wait in the manner of the ready-state grace period: pump what is posted, and stop 250
  // ms after the start; the posted message is handled on the way.
  PostMessage(form.Handle(), WM_PARENTNOTIFY, 7, 0);
  DWORD start = GetTickCount();
  int polls = 0;
  for (;;) {
    TMsg msg;
    if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE | PM_QS_POSTMESSAGE | PM_QS_PAINT | PM_QS_SENDMESSAGE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
      continue;
    }
    ++polls;
    if (GetTickCount() - start >= 250) break;
  }
  EXPECT_EQ(form.notified, std::vector<WPARAM>{7});
  EXPECT_EQ(polls, 250);
  EXPECT_EQ(GetTickCount() - start, 250u);
  // A filter by window and by number leaves other messages waiting.
  PostMessage(form.Handle(), WM_USER + 1, 0, 0);
  TMsg msg;
  EXPECT_FALSE(PeekMessage(&msg, form.Handle(), WM_USER + 2, WM_USER + 9, PM_REMOVE));
  EXPECT_TRUE(PeekMessage(&msg, form.Handle(), WM_USER, WM_USER + 1, PM_NOREMOVE));
  EXPECT_EQ(Application->PendingMessages(), 1);
  EXPECT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 1);
  EXPECT_EQ(Application->PendingMessages(), 0);
}

TEST_F(WebBrowser, KeysAndHostCommandsReachTheBrowserAndTheOwner) {
  TForm form(nullptr);
  auto* b = new TCppWebBrowser(&form);
  Pages(*b);
  std::vector<DWORD> asked;
  b->OnHostCommand = [&](TObject* sender, DWORD command) {
    EXPECT_EQ(sender, b);
    asked.push_back(command);
    return S_OK;
  };
  int completes = 0;
  b->OnDocumentComplete = [&](TObject*, IDispatch*, const VARIANT*) { ++completes; };
  ASSERT_EQ(b->Navigate(u"res://a.htm"), S_OK);
  EXPECT_EQ(b->ExecWB(OLECMDID_PRINT, OLECMDEXECOPT_DONTPROMPTUSER), S_OK);
  WORD key = 'F';
  b->KeyDown(key, ssCtrl);  // no host handler: the browser acts, the owner's find dialog
  EXPECT_EQ(key, 0);
  key = 0x74;  // F5 refreshes
  b->KeyDown(key, 0);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(completes, 2);
  key = 'A';  // a key the browser does not act on goes on
  b->KeyDown(key, 0);
  EXPECT_EQ(key, 'A');
  EXPECT_EQ(asked, (std::vector<DWORD>{IDM_PRINT, IDM_FIND}));
}

TEST_F(WebBrowser, ALinkAScriptClicksNavigatesAtTheNextTurn) {
  TForm form(nullptr);
  auto* b = new TCppWebBrowser(&form);
  b->Browser().resourceReader = [](std::u16string_view path, std::string& bytes) {
    bytes = path == u"lv/links.htm"
                ? "<a id=l href='b.htm'>b</a><script>function go() { document.all('l').click(); }</script>"
                : "<title>b</title>";
    return true;
  };
  ASSERT_EQ(b->Navigate(u"res://lv/links.htm"), S_OK);
  ASSERT_EQ(b->Browser().Script()->CallFunction(u"go", nullptr, 0, nullptr), S_OK);
  EXPECT_EQ(b->LocationURL(), u"res://lv/links.htm");
  Application->ProcessMessages();
  EXPECT_EQ(b->LocationURL(), u"res://lv/b.htm");
}

// The control lays its pages out at its client size: geometry, computed style and rendered
// text reach page scripts, a frame's page is laid out at the frame's size, pictures of the
// program are sized from their bytes, and a resize lays the page out again.
TEST_F(WebBrowser, PagesAreLaidOutAtTheControlsSize) {
  TForm form(nullptr);
  auto* b = new TCppWebBrowser(&form);
  b->SetBounds(0, 0, 400, 300);
  const std::vector<uint8_t> png = gfx::Bitmap(7, 5, gfx::Color(0xFF0000FFu)).Encode(gfx::ImageFormat::Png);
  const std::map<std::u16string, std::string, std::less<>> files = {
      {u"lv/page.htm",
       "<body><div id=d>x</div><div id=f style='width:100px;height:20px;padding:2px'>one  <b>two</b></div>"
       "<img id=i src='pic.png'><img id=n src='http://example.com/p.png'><img id=h src='huge.png'>"
       "<iframe id=fr src='inner.htm' style='width:200px;height:100px;border:0'></iframe></body>"},
      {u"lv/inner.htm", "<body><div id=w>z</div></body>"},
      {u"lv/pic.png", std::string(png.begin(), png.end())},
      // 68 bytes whose header claims 100000 x 30000 pixels: sized, never decoded.
      {u"lv/huge.png",
       std::string("\x89\x50\x4E\x47\x0D\x0A\x1A\x0A\x00\x00\x00\x0D\x49\x48\x44\x52\x00\x01\x86\xA0\x00\x00\x75"
                   "\x30\x08\x06\x00\x00\x00\x2C\x08\x3D\x51\x00\x00\x00\x0B\x49\x44\x41\x54\x78\x9C\x63\x60\x40"
                   "\x05\x00\x00\x10\x00\x01\x39\xBD\x8F\x65\x00\x00\x00\x00\x49\x45\x4E\x44\xAE\x42\x60\x82",
                   68)},
  };
  b->Browser().resourceReader = [&](std::u16string_view path, std::string& bytes) {
    auto f = files.find(path);
    if (f != files.end()) bytes = f->second;
    return f != files.end();
  };
  ASSERT_EQ(b->Navigate(u"res://lv/page.htm"), S_OK);
  html::script::ScriptEngine* engine = b->Browser().Script();
  ASSERT_NE(engine, nullptr);
  auto ask = [&](const std::u16string& expression) {
    std::u16string error;
    EXPECT_TRUE(engine->Execute(u"document.title = String(" + expression + u")", &error)) << platform::ToUtf8(error);
    return platform::ToUtf8(Title(*b));
  };
  // The huge picture makes the page scroll both ways: it is laid out in the room the bars
  // leave, and the body's margins are 10 px each side.
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  auto size = [](int w, int h) { return std::to_string(w) + "x" + std::to_string(h); };
  EXPECT_EQ(ask(u"document.all('d').offsetWidth"), std::to_string(400 - bar - 20));
  EXPECT_EQ(ask(u"document.body.clientWidth + 'x' + document.body.clientHeight"), size(400 - bar, 300 - bar));
  EXPECT_EQ(ask(u"document.all('f').offsetWidth + 'x' + document.all('f').offsetHeight"), "104x24");
  EXPECT_EQ(ask(u"document.all('f').currentStyle.width + ' ' + document.all('f').currentStyle.display"), "100px block");
  // The line above is as high as the desktop's font makes it: the box is read from its top.
  EXPECT_EQ(ask(u"(function () { var f = document.all('f'), r = f.getBoundingClientRect(), t = f.offsetTop;"
                u" return [r.left, r.top - t, r.right, r.bottom - t].join(); })()"),
            "10,0,114,24");
  EXPECT_EQ(ask(u"document.all('f').outerText"), "one two");
  EXPECT_EQ(ask(u"document.all('i').offsetWidth + 'x' + document.all('i').offsetHeight"), "7x5");
  EXPECT_EQ(ask(u"document.all('n').offsetWidth"), "0");  // web pictures are never read
  EXPECT_EQ(ask(u"document.all('h').offsetWidth + 'x' + document.all('h').offsetHeight"), "100000x30000");
  EXPECT_EQ(ask(u"frames.length"), "1");
  EXPECT_EQ(ask(u"frames(0).document.all('w').offsetWidth"), "180");

  b->SetBounds(0, 0, 600, 200);
  EXPECT_EQ(ask(u"document.all('d').offsetWidth"), std::to_string(600 - bar - 20));
  EXPECT_EQ(ask(u"document.body.clientWidth + 'x' + document.body.clientHeight"), size(600 - bar, 200 - bar));
  EXPECT_EQ(ask(u"frames(0).document.all('w').offsetWidth"), "180");  // the frame keeps its size
}
