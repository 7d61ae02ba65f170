// The headless browser: navigation with cancel and hand-off, history, schemes, the "zid"
// protocol through the session, trust, loading errors and window.close.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Stream.h"
#include "platform/base/Utf.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/html/browser/UrlMon.h"
#include "platform/html/tests/HtmlTestSupport.h"
#include "testkit/TestFiles.h"

namespace html_browser_test {

using html::browser::HtmlBrowser;

// A protocol that serves a fixed page for every address, recording the address it got.
class PageProtocol final : public IInternetProtocol {
 public:
  // The address is written through a pointer that the protocol does not own: it points into the
  // factory, which has to outlive the protocol.
  PageProtocol(std::string page, std::u16string* seen, HRESULT result)
      : page_(std::move(page)), seen_(seen), result_(result) {}
  HRESULT QueryInterface(REFIID riid, void** p) override {
    if (riid == IID_IUnknown || riid == IID_IInternetProtocol || riid == IID_IInternetProtocolRoot) {
      *p = static_cast<IInternetProtocol*>(this);
      // A new protocol starts with a count of zero, so the reference added here for CreateInstance
      // is its first.
      AddRef();
      return S_OK;
    }
    *p = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs_; }
  // The count is copied first, because the member is gone once the object has deleted itself.
  ULONG Release() override {
    ULONG n = --refs_;
    if (!n) delete this;
    return n;
  }
  // Does the whole load within the call: it notes the address, announces the data and reports the
  // result before it returns. The sink is not kept, so no reference to it is taken.
  HRESULT Start(LPCOLESTR url, IInternetProtocolSink* sink, IInternetBindInfo*, DWORD, uintptr_t) override {
    *seen_ = url;
    // The three flags together say that this is the first notice, the last one, and that every
    // byte can be read, so a reader need not wait for more.
    sink->ReportData(BSCF_FIRSTDATANOTIFICATION | BSCF_LASTDATANOTIFICATION | BSCF_DATAFULLYAVAILABLE,
                     ULONG(page_.size()), ULONG(page_.size()));
    // A failure travels in this report alone, since Start itself returns S_OK either way.
    sink->ReportResult(result_, 0, nullptr);
    return S_OK;
  }
  HRESULT Continue(PROTOCOLDATA*) override { return S_OK; }
  HRESULT Abort(HRESULT, DWORD) override { return S_OK; }
  HRESULT Terminate(DWORD) override { return S_OK; }
  HRESULT Suspend() override { return S_OK; }
  HRESULT Resume() override { return S_OK; }
  // Hands out the page from where the last read stopped and returns S_FALSE along with the final
  // bytes. A page of 10 bytes read through a buffer of 4 gives 4 and 4 with S_OK, then 2 with
  // S_FALSE; a further read gives 0 with S_FALSE.
  HRESULT Read(void* buffer, ULONG size, ULONG* read) override {
    // at_ grows by no more than what is left, so it does not pass the page's size and the
    // subtraction cannot wrap.
    ULONG n = ULONG(std::min<size_t>(size, page_.size() - at_));
    std::memcpy(buffer, page_.data() + at_, n);
    at_ += n;
    *read = n;
    return at_ < page_.size() ? S_OK : S_FALSE;
  }
  HRESULT Seek(LONGLONG, DWORD, ULONGLONG*) override { return S_OK; }
  HRESULT LockRequest(DWORD) override { return S_OK; }
  HRESULT UnlockRequest() override { return S_OK; }

 private:
  std::string page_;
  size_t at_ = 0;
  std::u16string* seen_;
  HRESULT result_;
  ULONG refs_ = 0;
};

class Factory final : public IClassFactory {
 public:
  HRESULT QueryInterface(REFIID riid, void** p) override {
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
      *p = this;
      return S_OK;
    }
    *p = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs; }
  // Counts without deleting, because the factory lives on the test's stack.
  ULONG Release() override { return --refs; }
  HRESULT CreateInstance(IUnknown*, REFIID riid, void** p) override {
    // Page and result are copied now, so a test that changes them affects the protocols made
    // afterwards, not one already made. The address goes the other way, from the protocol into
    // seen.
    auto* proto = new PageProtocol(page, &seen, result);
    return proto->QueryInterface(riid, p);
  }
  HRESULT LockServer(BOOL) override { return S_OK; }
  std::string page;
  std::u16string seen;
  HRESULT result = S_OK;
  // Begins at one for the test itself; the same value at the end shows that the session gave back
  // what it took.
  ULONG refs = 1;
};

struct Recorder {
  std::vector<std::string> log;
  // The callbacks capture this recorder by pointer, so it must stay in place while the browser can
  // raise events. It replaces any handlers set before it for these four events.
  void Attach(HtmlBrowser& b) {
    b.events.beforeNavigate2 = [this](const std::u16string& url, bool& cancel) {
      log.push_back("before " + platform::ToUtf8(url));
      cancel = url.rfind(u"res://stop", 0) == 0;
    };
    b.events.navigateComplete2 = [this](const std::u16string& url) {
      log.push_back("navigated " + platform::ToUtf8(url));
    };
    b.events.documentComplete = [this](const std::u16string& url) {
      log.push_back("complete " + platform::ToUtf8(url));
    };
    b.events.navigateError = [this](const std::u16string& url, HRESULT, bool&) {
      log.push_back("error " + platform::ToUtf8(url));
    };
  }
};

// Needs a loaded page: neither the document nor the body is checked for null. The text includes
// the source of script elements, which the tests that compare whole texts have to allow for.
std::u16string BodyText(HtmlBrowser& b) {
  htmltest::Com<IHTMLElement> body;
  b.Document()->get_body(body.Out());
  htmltest::Bstr t;
  body->get_innerText(t.Out());
  return t.Str();
}

// NavigateComplete2 comes before the page's scripts run, DocumentComplete after its onload.
TEST(HtmlBrowser, NavigateCompleteBeforeScriptsAndOnloadBeforeDocumentComplete) {
  HtmlBrowser b;
  std::vector<std::string> log;
  b.resourceReader = [](std::u16string_view, std::string& bytes) {
    bytes =
        "<head><script>document.body.innerText += ' script';</script></head>"
        "<body onload=\"document.body.innerText += ' onload'\">A</body>";
    return true;
  };
  // Reads the body from inside the event, so the log holds the text as it was at that moment and
  // not as it ended up.
  b.events.navigateComplete2 = [&](const std::u16string&) {
    log.push_back("navigated:" + platform::ToUtf8(BodyText(b)));
  };
  b.events.documentComplete = [&](const std::u16string&) {
    log.push_back("complete:" + platform::ToUtf8(BodyText(b)));
  };
  EXPECT_EQ(b.Navigate(u"res://lv/a.htm"), S_OK);
  // The script stands in the head and yet finds a body to add to, so scripts run once the whole
  // tree is built. The text grows from "A" to "A script" and then "A script onload", and the two
  // events fall at the first and the last of these.
  EXPECT_EQ(log, (std::vector<std::string>{"navigated:A", "complete:A script onload"}));
}

TEST(HtmlBrowser, NavigationEventsCancelHandOffAndHistory) {
  HtmlBrowser b;
  Recorder rec;
  rec.Attach(b);
  std::vector<std::u16string> opened;
  b.desktopOpener = [&](const std::u16string& url) { opened.push_back(url); };
  b.resourceReader = [](std::u16string_view path, std::string& bytes) {
    if (path == u"lv/a.htm")
      bytes = "<body>A<script>document.body.innerText = 'A ran';</script></body>";
    else if (path == u"lv/b.htm")
      bytes = "<body>B</body>";
    else
      return false;
    return true;
  };
  std::vector<std::pair<long, bool>> states;
  b.events.commandStateChange = [&](long c, bool e) { states.emplace_back(c, e); };
  EXPECT_EQ(b.Navigate(u"res://lv/a.htm"), S_OK);
  EXPECT_EQ(BodyText(b), u"A ran");  // a page of ours runs its scripts
  EXPECT_TRUE(b.Trusted());
  EXPECT_EQ(b.Navigate(u"res://lv/b.htm"), S_OK);
  EXPECT_EQ(b.LocationURL(), u"res://lv/b.htm");
  // A cancelled navigation reports S_OK too, so the return value does not tell whether a page was
  // loaded; the address checked below does.
  EXPECT_EQ(b.Navigate(u"res://stop.htm"), S_OK);        // cancelled: nothing changes
  EXPECT_EQ(b.Navigate(u"clv:Open?x=1"), S_OK);          // never loaded
  EXPECT_EQ(b.Navigate(u"https://example.org/"), S_OK);  // handed to the desktop
  EXPECT_EQ(b.LocationURL(), u"res://lv/b.htm");
  EXPECT_EQ(opened, std::vector<std::u16string>{u"https://example.org/"});
  // The history holds a.htm and b.htm only, as the cancelled, the "clv:" and the desktop address
  // added nothing. One step back therefore reaches a.htm, and a second one fails.
  EXPECT_EQ(b.GoBack(), S_OK);
  EXPECT_EQ(b.LocationURL(), u"res://lv/a.htm");
  EXPECT_EQ(b.GoBack(), E_FAIL);
  EXPECT_EQ(b.GoForward(), S_OK);
  EXPECT_EQ(b.LocationURL(), u"res://lv/b.htm");
  EXPECT_EQ(b.GoForward(), E_FAIL);
  // After the step forward the browser stands on the newest entry, so the last state it announced
  // is that forward is off.
  EXPECT_EQ(states.back(), std::make_pair(html::browser::CSC_NAVIGATEFORWARD, false));
  // The three addresses that were not loaded have a "before" line and nothing more, while each
  // step through the history raises the full set of events again.
  std::vector<std::string> expected = {
      "before res://lv/a.htm",       "navigated res://lv/a.htm", "complete res://lv/a.htm",  "before res://lv/b.htm",
      "navigated res://lv/b.htm",    "complete res://lv/b.htm",  "before res://stop.htm",    "before clv:Open?x=1",
      "before https://example.org/", "before res://lv/a.htm",    "navigated res://lv/a.htm", "complete res://lv/a.htm",
      "before res://lv/b.htm",       "navigated res://lv/b.htm", "complete res://lv/b.htm"};
  EXPECT_EQ(rec.log, expected);
}

TEST(HtmlBrowser, ZidServesThroughTheSessionWithoutScripts) {
  IInternetSession* session = nullptr;
  ASSERT_EQ(html::browser::CoInternetGetSession(0, &session, 0), S_OK);
  Factory factory;
  factory.page = "\xEF\xBB\xBF<body>Zürich<script>document.body.innerText = 'ran';</script></body>";
  // The browser below is not handed the factory: it finds it through the session by the scheme's
  // name. The registration lasts beyond this browser, so the test has to undo it.
  ASSERT_EQ(session->RegisterNameSpace(&factory, CLSID_NULL, u"zid", 0, nullptr, 0), S_OK);
  {
    HtmlBrowser b;
    EXPECT_EQ(b.Navigate(u"zid://Form/Item%20One\\x"), S_OK);
    EXPECT_EQ(factory.seen, u"zid://Form/Item%20One\\x");  // the address as given
    // Only the start is compared, because the body's text goes on with the source of the script
    // that did not run.
    EXPECT_EQ(BodyText(b).rfind(u"Zürich", 0), 0u);        // UTF-8, and no script ran
    EXPECT_NE(BodyText(b), u"ran");
    EXPECT_FALSE(b.Trusted());
    // A page without scripts has no engine, so callers must expect null here.
    EXPECT_EQ(b.Script(), nullptr);
    // Takes effect with the next navigation, for which the factory makes a new protocol.
    factory.result = E_FAIL;  // a protocol that reports failure fails the load
    Recorder rec;
    rec.Attach(b);
    // The failure is returned although a page is shown: the browser puts its own error page in
    // place and completes it under the address that failed.
    EXPECT_EQ(b.Navigate(u"zid://x/y"), E_FAIL);
    EXPECT_EQ(rec.log.back(), "complete zid://x/y");  // the error page completes
    EXPECT_NE(BodyText(b).find(u"Page not available"), std::u16string::npos);
  }
  // The first browser has ended with its block, so nothing uses the factory when it is taken out
  // of the session.
  ASSERT_EQ(session->UnregisterNameSpace(&factory, u"zid"), S_OK);
  HtmlBrowser b;
  // Even a new browser no longer knows the scheme, and the error differs from that of a protocol
  // that fails.
  EXPECT_EQ(b.Navigate(u"zid://x/y"), INET_E_UNKNOWN_PROTOCOL);
  EXPECT_EQ(factory.refs, 1u);
}

TEST(HtmlBrowser, FilesOnlyInsideAllowedFolders) {
  namespace fs = std::filesystem;
  // The process id keeps test runs that go on side by side out of each other's folder.
  fs::path root = fs::temp_directory_path() / ("lvbrowser" + std::to_string(::getpid()));
  fs::create_directories(root / "locale");
  fs::create_directories(root / "other");
  std::ofstream(root / "locale" / "p.htm") << "<body>L<script>document.body.innerText='ran'</script></body>";
  std::ofstream(root / "other" / "q.htm") << "<body>Q</body>";
  HtmlBrowser b;
  // The second argument marks the folder's pages as trusted, which is why the script of p.htm runs
  // below.
  b.AllowFolder((root / "locale").string(), true);
  EXPECT_EQ(b.Navigate(u"file://" + platform::FromUtf8((root / "locale" / "p.htm").string())), S_OK);
  EXPECT_EQ(BodyText(b), u"ran");
  EXPECT_EQ(b.Navigate(u"file://" + platform::FromUtf8((root / "other" / "q.htm").string())), E_ACCESSDENIED);
  // As text this path begins with the allowed folder, yet its ".." leads to the other one. It is
  // refused, so comparing the start of the unresolved path would not be enough.
  EXPECT_EQ(b.Navigate(u"file://" + platform::FromUtf8((root / "locale" / ".." / "other" / "q.htm").string())),
            E_ACCESSDENIED);
  fs::remove_all(root);
}

TEST(HtmlBrowser, PagesCallTheHostAndClose) {
  HtmlBrowser b;
  bool closed = false;
  b.events.windowClosing = [&] { closed = true; };
  // The last argument says whether the content is trusted. The same markup closes the window here
  // and does nothing when it is loaded as outside content below.
  EXPECT_EQ(b.Load("<body onload='window.close()'></body>", u"about:blank", true), S_OK);
  EXPECT_TRUE(closed);
  closed = false;
  EXPECT_EQ(b.Load("<body onload='window.close()'></body>", u"zid://x", false), S_OK);
  EXPECT_FALSE(closed);  // outside content: no scripts
  VARIANT readyState;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  // Asks for the property by its number, without arguments, as a caller that binds late would do;
  // the answer is read as an integer.
  ASSERT_EQ(b.Document()->Invoke(-525, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &readyState, nullptr, nullptr), S_OK);
  EXPECT_EQ(readyState.lVal, 4);
}

// The host's handlers of the window's "onunload" hear every page go, one that runs scripts
// or one that runs none (it has no engine to tell them), replaced, closed or with its
// browser: they let go of the page there.
TEST(HtmlBrowser, TheWindowsUnloadHandlersHearEveryPageGo) {
  for (const auto& [address, trusted] : {std::pair{u"about:blank", true}, std::pair{u"zid://x", false}}) {
    SCOPED_TRACE(platform::ToUtf8(address));
    std::vector<std::string> log;
    // Declared before the browser, because the browser's end still calls it.
    htmltest::Handler onUnload("unload", &log);
    auto browser = std::make_unique<HtmlBrowser>();
    HtmlBrowser& b = *browser;
    // Looks up the window of the page shown now. Handlers belong to one document, so each new page
    // needs this call again before its end can be heard.
    const auto listen = [&] {
      htmltest::Com<IHTMLWindow2> window;
      ASSERT_EQ(b.Document()->get_parentWindow(window.Out()), S_OK);
      htmltest::Com<IHTMLWindow3> w3;
      ASSERT_EQ(window.Query(IID_IHTMLWindow3, w3), S_OK);
      htmltest::Bstr unload(u"onunload");
      VARIANT_BOOL ok = VARIANT_FALSE;
      ASSERT_EQ(w3->attachEvent(unload, &onUnload, &ok), S_OK);
    };
    ASSERT_EQ(b.Load("<body>one</body>", address, trusted), S_OK);
    listen();
    // Loading the second page is what ends the first, so the handler has been called by the time
    // Load returns.
    ASSERT_EQ(b.Load("<body>two</body>", address, trusted), S_OK);
    EXPECT_EQ(log, (std::vector<std::string>{"unload"})) << "a page that another replaces";
    listen();
    b.Close();
    EXPECT_EQ(log, (std::vector<std::string>{"unload", "unload"})) << "the page of a browser that closes";
    // A closed browser can be loaded again, and its new page is told of its end like the others.
    ASSERT_EQ(b.Load("<body>three</body>", address, trusted), S_OK);
    listen();
    // Ends the object that b refers to, so b must not be used after this.
    browser.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"unload", "unload", "unload"})) << "the page of a browser that goes";
  }
}

// An external object with one method, "replace", that runs the test's action. It is not
// counted: it must outlive the browsers it is given to, which release it as they go.
class Replacer final : public IDispatch {
 public:
  void Set(std::function<void()> action) { action_ = std::move(action); }
  // Adds no reference, which is right only because the count is fixed and the object does not
  // delete itself.
  HRESULT QueryInterface(REFIID riid, void** p) override {
    *p = (riid == IID_IUnknown || riid == IID_IDispatch) ? this : nullptr;
    return *p ? S_OK : E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }  // lives on the test's stack
  ULONG Release() override { return 1; }
  HRESULT GetTypeInfoCount(UINT* n) override {
    *n = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  // Looks at the first name alone and compares it exactly; any other name is unknown, so a script
  // can reach nothing but "replace".
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* id) override {
    *id = std::u16string_view(names[0]) == u"replace" ? 1 : -1;
    return *id == 1 ? S_OK : DISP_E_UNKNOWNNAME;
  }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override {
    // The result is set to empty before the action runs, so the script gets a valid value whatever
    // the action does to the page that called.
    if (result) platform::VariantInit(result);
    action_();
    return S_OK;
  }

 private:
  std::function<void()> action_;
};

// A page's handler that makes the host replace the page (a pane link that changes the
// pane or the project) runs to its end on its own page, whose heap goes only afterwards;
// the new page is shown at once and its scripts run.
TEST(HtmlBrowser, AHandlerThatReplacesItsOwnPageEndsOnItBeforeItGoes) {
  // Both stand before the browsers, which hold them to their end.
  Replacer replacer, closer;
  HtmlBrowser b;
  int swaps = 0;
  // Loads a page while a script of the old one is still on the stack, inside its own call to
  // window.external.
  replacer.Set([&] {
    ++swaps;
    b.Load("<body><p id=next>next</p><script>document.title = 'fresh'</script></body>", u"about:blank", true);
  });
  // Set once, this serves the later pages too: the page loaded twice below finds window.external
  // both times.
  b.SetExternal(&replacer);
  // Both ways in go on after replace() returns. The click handler still sets a window variable,
  // reads it back and writes the title; the function still returns 7. Each step needs the old
  // page's engine alive.
  const char* page =
      "<body><a id=go href='#' onclick=\"window.external.replace(); window.ran = 1; "
      "document.title = 'old ' + window.ran; return false\">go</a>"
      "<script>function go() { window.external.replace(); return 7; }</script></body>";
  // Fetches the document on every call, so after a swap it searches the new page and not the one
  // that was clicked.
  auto byId = [&](const char16_t* id) {
    htmltest::Com<IHTMLDocument2> doc;
    b.Document()->QueryInterface(IID_IHTMLDocument2, doc.OutVoid());
    return htmltest::ById(doc, id);
  };
  auto title = [&] {
    BSTR text = nullptr;
    b.Document()->get_title(&text);
    // The title may come back as a null string, for which the length is 0; the copy is made before
    // the string is freed.
    std::u16string shown(text ? text : u"", platform::SysStringLen(text));
    platform::SysFreeString(text);
    return shown;
  };
  // From a click and from a call of the host.
  ASSERT_EQ(b.Load(page, u"about:blank", true), S_OK);
  // The false comes from the handler's last statement, after the swap, so it shows that the
  // handler ran through to its end.
  EXPECT_FALSE(b.Click(byId(u"go").get()));
  EXPECT_EQ(swaps, 1);
  EXPECT_NE(byId(u"next").get(), nullptr);
  // The old handler set its title after the new page had set "fresh", so anything else here would
  // mean that it wrote into the new document.
  EXPECT_EQ(title(), u"fresh");
  ASSERT_EQ(b.Load(page, u"about:blank", true), S_OK);
  VARIANT result;
  // The engine is asked for before the call and replaced during it; the value 7 still has to come
  // back from the old one.
  EXPECT_EQ(b.Script()->CallFunction(u"go", nullptr, 0, &result), S_OK);
  EXPECT_EQ(result.vt, VT_I4);
  EXPECT_EQ(result.lVal, 7);
  EXPECT_EQ(swaps, 2);
  EXPECT_EQ(title(), u"fresh");
  // The page may also go with none in its place.
  auto owned = std::make_unique<HtmlBrowser>();
  // Captures the pointer by reference, so it acts on whichever browser owned holds when the
  // handler runs.
  closer.Set([&] { owned->Close(); });
  owned->SetExternal(&closer);
  ASSERT_EQ(owned->Load(page, u"about:blank", true), S_OK);
  // Keeps a reference to the old document across the click, while the browser itself lets go of
  // it.
  htmltest::Com<IHTMLDocument2> doc;
  owned->Document()->QueryInterface(IID_IHTMLDocument2, doc.OutVoid());
  EXPECT_FALSE(owned->Click(htmltest::ById(doc, u"go").get()));
  // After Close there is no document, so callers must be ready for null.
  EXPECT_EQ(owned->Document(), nullptr);
}

}  // namespace html_browser_test

namespace html_browser_test {

class HostHandler final : public htmltest::StubHostHandler {
 public:
  HRESULT ShowContextMenu(DWORD, POINT* at, IUnknown*, IDispatch*) override {
    log.push_back("menu " + std::to_string(at->x));
    return S_OK;
  }
  // Logged because the tests count these calls: the browser asks once for every document that it
  // shows.
  HRESULT GetHostInfo(DOCHOSTUIINFO* info) override {
    info->dwFlags = 0x60000;
    log.push_back("hostinfo");
    return S_OK;
  }
  // S_OK means that the host has dealt with the key and the browser must leave it; S_FALSE lets
  // the browser act. The control key is not part of the message, so it is read from the browser's
  // key state, which has to be set while this runs.
  HRESULT TranslateAccelerator(const MSG* msg, const GUID* group, DWORD command) override {
    log.push_back("key " + std::to_string(msg->wParam) + " " + std::to_string(command) + (group ? " mshtml" : "") +
                  (html::browser::CurrentKeyModifiers().ctrl ? " ctrl" : ""));
    return msg->wParam == 0x74 ? S_OK : S_FALSE;  // withholds F5 only
  }
  HRESULT GetExternal(IDispatch** external) override {
    // Without an object the handler declines instead of returning success with a null pointer.
    if (!external_) return E_NOTIMPL;
    *external = external_;
    // The caller receives a reference of its own.
    external_->AddRef();
    return S_OK;
  }
  std::vector<std::string> log;
  IDispatch* external_ = nullptr;
};

MSG KeyDown(WPARAM key) { return MSG{nullptr, WM_KEYDOWN, key, 0, 0, {0, 0}}; }

TEST(HtmlBrowser, HostHandlerDecidesMenusKeysAndExternal) {
  HostHandler host, own;  // outlive the browser, which holds them
  HtmlBrowser b;
  // Installed ahead of the first navigation, so that the first document asks it as well.
  b.SetHostHandler(&host);
  b.resourceReader = [](std::u16string_view path, std::string& bytes) {
    bytes = "<body><input id=i>" + platform::ToUtf8(path) + "</body>";
    return true;
  };
  b.Navigate(u"res://one");
  b.Navigate(u"res://two");
  EXPECT_EQ(host.log, (std::vector<std::string>{"hostinfo", "hostinfo"}));
  EXPECT_EQ(b.HostFlags(), 0x60000u);
  host.log.clear();
  EXPECT_TRUE(b.ContextMenu({7, 8}));
  EXPECT_FALSE(b.Key(KeyDown(0x74), false, false));  // F5 withheld: no refresh
  EXPECT_TRUE(b.Key(KeyDown('C'), true, false));     // copy let through
  EXPECT_TRUE(b.Key(KeyDown(0x08), false, false));   // Backspace outside editable text goes back
  EXPECT_EQ(b.LocationURL(), u"res://one");
  EXPECT_EQ(host.log,
            (std::vector<std::string>{"menu 7", "key 116 0", "key 67 15 mshtml ctrl", "key 8 0", "hostinfo"}));
  // A handler installed on the document comes before the browser's.
  htmltest::Com<ICustomDoc> custom;
  ASSERT_EQ(b.Document()->QueryInterface(IID_ICustomDoc, custom.OutVoid()), S_OK);
  custom->SetUIHandler(&own);
  EXPECT_TRUE(b.ContextMenu({3, 4}));
  // The second handler gets the menu in place of the first one, and nothing else was asked of it.
  EXPECT_EQ(own.log, std::vector<std::string>{"menu 3"});
  custom.Reset();
  b.Navigate(u"res://three");  // a new document forgets it
  EXPECT_TRUE(b.ContextMenu({5, 6}));
  EXPECT_EQ(host.log.back(), "menu 5");
  // Back at a count of one: the document that held this handler is gone and took its reference
  // along.
  EXPECT_EQ(own.refs, 1u);
}

}  // namespace html_browser_test

#include "testkit/HttpTestServer.h"

namespace html_browser_test {

TEST(HtmlBrowser, PageContentNeverReachesTheNetwork) {
  // Any request that the pages below cause is counted here, and the test ends by asking for a
  // count of zero.
  lvtest::HttpTestServer server;
  std::string base = server.Url("/");
  // Covers the ways a page can fetch: a stylesheet, a script, an image, a frame, and an image that
  // a running script adds. The last needs the trusted load to be tried at all.
  std::string page = "<html><head><link rel=stylesheet href='" + base + "a.css'><script src='" + base +
                     "b.js'></script></head><body onload=\"document.body.innerText='ran'\"><img src='" + base +
                     "c.png'><iframe src='" + base +
                     "d.htm'></iframe><script>document.body.appendChild(document.createElement('img')).src = '" + base +
                     "f.png';</script></body></html>";
  HtmlBrowser b;
  b.Load(page, u"res://lv/net.htm", true);     // ours, with scripts
  b.Load(page, u"zid://project/page", false);  // outside content
  std::vector<std::u16string> opened;
  b.desktopOpener = [&](const std::u16string& url) { opened.push_back(url); };
  EXPECT_EQ(b.Navigate(platform::FromUtf8(base + "e.htm")), S_OK);  // handed to the desktop opener
  EXPECT_EQ(opened.size(), 1u);
  // An XML view whose stylesheet is a web address, and a frame that shows one, read nothing.
  b.resourceReader = [&](std::u16string_view path, std::string& bytes) {
    bytes = path == u"lv/x.xml"
                ? "<?xml version=\"1.0\"?><?xml-stylesheet type=\"text/xsl\" href=\"" + base + "s.xsl\"?><r/>"
                : "<iframe src='x.xml'></iframe><iframe src='" + base + "g.htm'></iframe>";
    return true;
  };
  // The view fails as a whole when its stylesheet may not be read; it is not shown without it.
  EXPECT_EQ(b.Navigate(u"res://lv/x.xml"), E_ACCESSDENIED);
  // A frame that cannot be loaded does not fail the page around it, unlike the same view opened
  // directly above.
  EXPECT_EQ(b.Navigate(u"res://lv/frames.htm"), S_OK);
  // Still the one address from before: a web address in a frame is not handed to the desktop, only
  // one that the browser itself is sent to.
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_EQ(server.RequestCount(), 0u);
}

}  // namespace html_browser_test

namespace html_browser_test {

// The document must not be null, so a caller that passes on a frame's document relies on the frame
// being there.
std::u16string TitleOf(IHTMLDocument2* doc) {
  htmltest::Bstr t;
  doc->get_title(t.Out());
  return t.Str();
}

// The frame window's document at `index` (a position or a name).
htmltest::Com<IHTMLDocument2> FrameDocument(IHTMLDocument2* doc, VARIANT index) {
  htmltest::Com<IHTMLFramesCollection2> frames;
  EXPECT_EQ(doc->get_frames(frames.Out()), S_OK);
  VARIANT w;
  htmltest::Com<IHTMLDocument2> page;
  // An index or name that matches no frame gives an empty pointer, which the callers have to
  // expect.
  if (frames->item(&index, &w) != S_OK) return page;
  // The cast relies on the collection handing out windows as its items.
  EXPECT_EQ(static_cast<IHTMLWindow2*>(w.pdispVal)->get_document(page.Out()), S_OK);
  // Releases the window reference that item() put into the variant; the document has its own
  // reference by now.
  platform::VariantClear(&w);
  return page;
}

TEST(HtmlBrowser, FramesAreChildPagesByTheSameRules) {
  HtmlBrowser b;
  std::vector<std::u16string> asked;
  b.resourceReader = [&](std::u16string_view path, std::string& bytes) {
    // Notes every path that is read, which is how the number of loads is counted further down.
    asked.emplace_back(path);
    // The script in main.htm reads the title of its frame and gets "list ran", so the frames are
    // loaded and their scripts have run before the page's own script does.
    if (path == u"lv/main.htm")
      bytes =
          "<title>main</title><iframe name=list src='list.htm'></iframe><iframe src='http://127.0.0.1:9/x'></iframe>"
          "<script>var seen = frames.length + ':' + frames('list').document.title;</script>";
    else if (path == u"lv/list.htm")
      bytes = "<title>list</title><script>document.title = 'list ran'</script>";
    else if (path == u"lv/self.htm")
      bytes = "<title>self</title><iframe src='self.htm'></iframe>";
    else
      bytes = "<title>" + platform::ToUtf8(path) + "</title>";
    return true;
  };
  std::vector<std::u16string> opened;
  b.desktopOpener = [&](const std::u16string& url) { opened.push_back(url); };
  ASSERT_EQ(b.Navigate(u"res://lv/main.htm"), S_OK);
  htmltest::Com<IHTMLFramesCollection2> frames;
  ASSERT_EQ(b.Document()->get_frames(frames.Out()), S_OK);
  LONG length = 0;
  frames->get_length(&length);
  EXPECT_EQ(length, 2);
  htmltest::Bstr list(u"list");
  EXPECT_EQ(TitleOf(FrameDocument(b.Document(), htmltest::VarText(list)).get()), u"list ran");
  // The refused frame keeps its place in the collection, with a document that has no title.
  EXPECT_EQ(TitleOf(FrameDocument(b.Document(), htmltest::VarI4(1)).get()), u"");  // a web address is never read
  EXPECT_TRUE(opened.empty());
  {  // a frame's page gives the browser that shows it
    htmltest::Com<IServiceProvider> sp;
    ASSERT_EQ(FrameDocument(b.Document(), htmltest::VarI4(0)).Query(IID_IServiceProvider, sp), S_OK);
    htmltest::Com<IWebBrowser2> wb;
    EXPECT_EQ(sp->QueryService(SID_SWebBrowserApp, IID_IWebBrowser2, wb.OutVoid()), S_OK);
    // A script or control inside a frame reaches the browser that shows the whole page, not one of
    // its own.
    EXPECT_EQ(wb.get(), b.WebBrowser());
  }
  // The variable belongs to the page's global scope, so a later piece of script still finds it.
  b.Script()->Execute(u"document.title = seen");
  EXPECT_EQ(TitleOf(b.Document()), u"2:list ran");

  // A new "src" loads the frame again.
  htmltest::Com<IHTMLDocument3> d3;
  ASSERT_EQ(b.Document()->QueryInterface(IID_IHTMLDocument3, d3.OutVoid()), S_OK);
  htmltest::Com<IHTMLElementCollection> iframes;
  htmltest::Bstr tag(u"iframe");
  d3->getElementsByTagName(tag, iframes.Out());
  htmltest::Com<IDispatch> first;
  iframes->item(htmltest::VarI4(0), htmltest::VarI4(0), first.Out());
  htmltest::Com<IHTMLElement> frame;
  ASSERT_EQ(first.Query(IID_IHTMLElement, frame), S_OK);
  htmltest::Bstr src(u"src"), other(u"other.htm");
  // The load happens within this call, and the relative name is taken against the page's address,
  // giving "lv/other.htm".
  ASSERT_EQ(frame->setAttribute(src, htmltest::VarText(other), 0), S_OK);
  EXPECT_EQ(TitleOf(FrameDocument(b.Document(), htmltest::VarI4(0)).get()), u"lv/other.htm");

  // A page that frames itself stops at the depth bound.
  asked.clear();
  ASSERT_EQ(b.Navigate(u"res://lv/self.htm"), S_OK);
  // Four reads: the page itself and three frames nested in it; the frame inside the third is not
  // loaded.
  EXPECT_EQ(asked.size(), 4u);

  // Frames of outside content run no scripts, even when their own page is ours.
  b.Load("<iframe src='res://lv/list.htm'></iframe>", u"zid://project/page", false);
  // "list" and not "list ran": what counts is the trust of the page around the frame.
  EXPECT_EQ(TitleOf(FrameDocument(b.Document(), htmltest::VarI4(0)).get()), u"list");
}

// The layouts the browser asks its factory for: which document, at which sizes, and
// whether it still lives.
struct LayoutLog {
  struct Entry {
    html::Document* doc;
    std::vector<std::pair<int, int>> sizes;
    bool alive = true;
    html::browser::PictureReader pictures;
  };
  std::vector<Entry> made;
  // Reports to its entry by index and not by pointer, since the vector moves its entries when it
  // grows.
  class Layout final : public html::browser::DocumentLayout {
   public:
    Layout(LayoutLog& log, size_t index) : log_(log), index_(index) {}
    ~Layout() override { log_.made[index_].alive = false; }
    void SetViewSize(int w, int h) override { log_.made[index_].sizes.emplace_back(w, h); }

   private:
    LayoutLog& log_;
    size_t index_;
  };
  html::browser::LayoutFactory Factory() {
    return [this](html::Document& doc, int w, int h, html::browser::PictureReader pictures) {
      // The entry must be added before the layout is made, as the layout takes the last index. The
      // size given at creation is its first, and later calls add to the list.
      made.push_back({&doc, {{w, h}}, true, std::move(pictures)});
      return std::make_unique<Layout>(*this, made.size() - 1);
    };
  }
  size_t Alive() const {
    size_t n = 0;
    // A living entry counts as 1 and a dead one as 0.
    for (const Entry& e : made) n += e.alive;
    return n;
  }
};

// Gives the model behind an interface, so that tests can compare documents by identity; null in
// gives null out.
html::Document* ModelOf(IHTMLDocument2* doc) {
  html::Node* n = doc ? html::NodeFromInterface(doc) : nullptr;
  return n ? &n->OwnerDocument() : nullptr;
}

// Every document the browser shows is laid out: the page at the view's size, each frame's
// page at the frame's size, a page loaded through the stream afresh; pictures are read
// only from the program's own schemes; a resize reaches the page and its frames; layouts go
// with their pages.
TEST(HtmlBrowser, ShownDocumentsAreLaidOutThroughTheFactory) {
  HtmlBrowser b;
  b.resourceReader = [](std::u16string_view path, std::string& bytes) {
    if (path == u"lv/main.htm")
      bytes = "<iframe src='sub/inner.htm'></iframe>";
    else if (path == u"lv/sub/pic.png")
      bytes = "PNG";
    else if (path != u"lv/sub/inner.htm" && path != u"lv/other.htm")
      return false;
    return true;
  };
  LayoutLog log;
  // The size and the factory are set ahead of the navigation, so the first layout is made at 640
  // by 480 and needs no resize.
  b.SetViewSize(640, 480);
  b.SetLayoutFactory(log.Factory());
  ASSERT_EQ(b.Navigate(u"res://lv/main.htm"), S_OK);
  // The page's layout is made before that of its frame, which the indexes below rely on.
  ASSERT_EQ(log.made.size(), 2u);
  EXPECT_EQ(log.made[0].doc, ModelOf(b.Document()));
  EXPECT_EQ(log.made[0].sizes, (std::vector<std::pair<int, int>>{{640, 480}}));
  EXPECT_EQ(log.made[1].doc, ModelOf(FrameDocument(b.Document(), htmltest::VarI4(0)).get()));
  EXPECT_EQ(log.made[1].sizes, (std::vector<std::pair<int, int>>{{300, 150}}));  // no layout tells the frame's size

  std::string bytes;
  // A reference into the vector, which the next layout may move: it must not be used once the
  // document is loaded again below.
  auto& frameReads = log.made[1].pictures;
  // The arguments are the address, the base and the bytes. An empty base means the document's own
  // address, so the frame at lv/sub/inner.htm reaches lv/sub/pic.png; the page has to give "sub/"
  // to reach the same file.
  EXPECT_TRUE(frameReads(u"pic.png", u"", bytes));  // against the frame's own address
  EXPECT_EQ(bytes, "PNG");
  EXPECT_TRUE(log.made[0].pictures(u"pic.png", u"sub/", bytes));  // against the page's base
  for (const char16_t* outside : {u"http://127.0.0.1:9/p.png", u"about:blank", u"missing.png", u"clv:pic"})
    EXPECT_FALSE(frameReads(outside, u"", bytes)) << platform::ToUtf8(outside);

  b.SetViewSize(320, 200);
  EXPECT_EQ(log.made[0].sizes.back(), (std::pair<int, int>{320, 200}));
  EXPECT_EQ(log.made[1].sizes.back(), (std::pair<int, int>{300, 150}));

  // A page written into the document through its stream is mirrored afresh.
  {
    htmltest::Com<IPersistStreamInit> persist;
    ASSERT_EQ(b.Document()->QueryInterface(IID_IPersistStreamInit, persist.OutVoid()), S_OK);
    IStream* stream = platform::CreateMemoryStream("<p>new</p>");
    EXPECT_EQ(persist->Load(stream), S_OK);
    // Gives up the test's own reference, which it got when it created the stream.
    stream->Release();
  }
  ASSERT_EQ(log.made.size(), 3u);
  EXPECT_FALSE(log.made[0].alive);
  EXPECT_FALSE(log.made[1].alive);  // its frame went with the old content
  EXPECT_EQ(log.made[2].doc, ModelOf(b.Document()));
  // The new layout starts at the current size of the view, not at the size the first page had.
  EXPECT_EQ(log.made[2].sizes, (std::vector<std::pair<int, int>>{{320, 200}}));

  ASSERT_EQ(b.Navigate(u"res://lv/other.htm"), S_OK);
  EXPECT_EQ(log.Alive(), 1u);
  // Ends the last layout while the log still exists; a layout's destructor writes into the log.
  b.Close();
  EXPECT_EQ(log.Alive(), 0u);
}

}  // namespace html_browser_test

namespace html_browser_test {

TEST(HtmlBrowser, XmlPageWithAStylesheetShowsWhatXsltprocGives) {
  namespace fs = std::filesystem;
  fs::path root = fs::temp_directory_path() / ("lvxslview" + std::to_string(::getpid()));
  fs::create_directories(root / "views");
  fs::create_directories(root / "elsewhere");
  std::ofstream(root / "views" / "topic.xml")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?xml-stylesheet type=\"text/xsl\" href=\"topic.xsl\"?>\n"
         "<topic><title>Caf\xC3\xA9 &amp; more</title><item n=\"1\">first</item><item n=\"2\">second</item></topic>";
  std::ofstream(root / "views" / "topic.xsl")
      << "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
         "<xsl:output method=\"html\"/>"
         "<xsl:template match=\"/topic\"><html><head><title>t</title></head><body><h1><xsl:value-of "
         "select=\"title\"/></h1>"
         "<ul><xsl:for-each select=\"item\"><li id=\"i{@n}\"><xsl:value-of select=\"concat(@n, ': ', .)\"/></li>"
         "</xsl:for-each></ul><p>Total <xsl:value-of select=\"count(item)\"/></p>"
         "<script>document.title = 'ran'</script></body></html></xsl:template></xsl:stylesheet>";
  std::ofstream(root / "views" / "include.xml") << "<?xml version=\"1.0\"?><?xml-stylesheet href=\"include.xsl\"?><r/>";
  std::ofstream(root / "views" / "include.xsl")
      << "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
         "<xsl:include href=\"topic.xsl\"/></xsl:stylesheet>";
  std::ofstream(root / "views" / "outside.xml")
      << "<?xml version=\"1.0\"?><?xml-stylesheet type=\"text/xsl\" href=\"../elsewhere/s.xsl\"?><r/>";
  // A valid stylesheet, so that its place outside the allowed folder is what gets it refused.
  std::ofstream(root / "elsewhere" / "s.xsl")
      << "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"/>";

  HtmlBrowser b;
  b.AllowFolder((root / "views").string(), true);
  std::u16string xml = platform::FromUtf8((root / "views" / "topic.xml").string());
  ASSERT_EQ(b.Navigate(xml), S_OK);
  EXPECT_EQ(b.LocationURL(), xml);
  // The title is "t" in the stylesheet's result and becomes "ran" through the script that the
  // result contains, so scripts produced by the transformation run as well.
  EXPECT_EQ(TitleOf(b.Document()), u"ran");  // both files of a trusted folder: scripts run

  // Without the tool the comparison is left out, but the folder still has to be removed before the
  // test returns.
  if (!lvtest::RequireTool("xsltproc")) {
    fs::remove_all(root);
    return;
  }
  std::string reference = lvtest::RunTool("xsltproc '" + (root / "views" / "topic.xsl").string() + "' '" +
                                          (root / "views" / "topic.xml").string() + "'");
  ASSERT_FALSE(reference.empty());
  // The text a reader sees: blanks between blocks collapse, as layout collapses them.
  auto shown = [](std::u16string text) {
    std::u16string out;
    for (char16_t c : text) {
      // A run of blanks becomes one, and none is kept at either end: " a \n b " comes out as "a
      // b".
      bool blank = c == u' ' || c == u'\n' || c == u'\t' || c == u'\r';
      if (!blank)
        out += c;
      else if (!out.empty() && out.back() != u' ')
        out += u' ';
    }
    while (!out.empty() && out.back() == u' ') out.pop_back();
    return out;
  };
  HtmlBrowser reader;
  // The reference is loaded as outside content, so its script does not run; its source still
  // counts as text, in both browsers alike.
  ASSERT_EQ(reader.Load(reference, u"about:blank", false), S_OK);
  EXPECT_EQ(shown(BodyText(b)), shown(BodyText(reader)));
  // Fixed text beside the comparison, so that two equally empty results cannot pass. The item
  // lines come from concat(), and "Total 2" from count().
  EXPECT_EQ(shown(BodyText(b)), u"Caf\u00E9 & more 1: first 2: second Total 2 document.title = 'ran'");

  // A stylesheet that includes another, or one outside the allowed folders, shows nothing.
  std::vector<HRESULT> errors;
  // Set after the first navigation, so the list holds the errors of the next two alone.
  b.events.navigateError = [&](const std::u16string&, HRESULT hr, bool&) { errors.push_back(hr); };
  // An include fails as an error of the stylesheet, although topic.xsl lies in the allowed folder;
  // the stylesheet outside is refused as an access.
  EXPECT_EQ(b.Navigate(platform::FromUtf8((root / "views" / "include.xml").string())), E_FAIL);
  EXPECT_EQ(b.Navigate(platform::FromUtf8((root / "views" / "outside.xml").string())), E_ACCESSDENIED);
  EXPECT_EQ(errors, (std::vector<HRESULT>{E_FAIL, E_ACCESSDENIED}));
  fs::remove_all(root);
}

}  // namespace html_browser_test

namespace html_browser_test {

TEST(HtmlBrowser, LinksNavigateWhenNoHandlerCancels) {
  HtmlBrowser b;
  b.resourceReader = [](std::u16string_view path, std::string& bytes) {
    bytes = path == u"lv/links.htm"
                ? "<a id=help href='clv:showhelp/topic.htm'>h</a><a id=next href='next.htm'>n</a>"
                  "<a id=stop href='next.htm' onclick='event.returnValue = false'>s</a>"
                  "<a id=inner href='#top'>i</a><a id=new href='next.htm' target=_blank><b id=bold>b</b></a>"
                  "<script>function go() { document.getElementById('next').click(); }</script>"
                : "<title>next</title>";
    return true;
  };
  std::vector<std::u16string> before;
  b.events.beforeNavigate2 = [&](const std::u16string& url, bool& cancel) {
    before.push_back(url);
    // Cancelling is how the owner takes over an address: it has seen it, and the browser does not
    // load it.
    cancel = url.rfind(u"clv:", 0) == 0;
  };
  int newWindows = 0;
  b.events.newWindow2 = [&](IDispatch**, bool& cancel) {
    ++newWindows;
    // The owner refuses the window, so the click on the link with a target opens nothing and the
    // page stays.
    cancel = true;
  };
  int queued = 0;
  b.events.navigationQueued = [&] { ++queued; };
  ASSERT_EQ(b.Navigate(u"res://lv/links.htm"), S_OK);
  auto element = [&](const char16_t* id) {
    htmltest::Com<IHTMLDocument2> doc;
    b.Document()->QueryInterface(IID_IHTMLDocument2, doc.OutVoid());
    return htmltest::ById(doc, id);
  };
  // Drops the entry for the page itself, so that what remains comes from the clicks.
  before.clear();
  // Click returns whether the default action was left to happen, and the navigation it queues has
  // been run by the time it returns.
  EXPECT_TRUE(b.Click(element(u"help").get()));  // the owner takes "clv:" addresses
  // Setting the event's returnValue to false stops the link, so its address does not reach
  // beforeNavigate2.
  EXPECT_FALSE(b.Click(element(u"stop").get()));
  EXPECT_TRUE(b.Click(element(u"inner").get()));
  EXPECT_TRUE(b.Click(element(u"bold").get()));  // inside a link to a new window
  // A single address: the cancelled link, the anchor and the link to a new window do not come
  // through here. The last goes to newWindow2 instead.
  EXPECT_EQ(before, std::vector<std::u16string>{u"clv:showhelp/topic.htm"});
  EXPECT_EQ(newWindows, 1);
  EXPECT_EQ(b.LocationURL(), u"res://lv/links.htm");

  // A script's click waits for the script to end.
  ASSERT_EQ(b.Script()->CallFunction(u"go", nullptr, 0, nullptr), S_OK);
  EXPECT_EQ(b.LocationURL(), u"res://lv/links.htm");
  EXPECT_EQ(queued, 3);  // help, bold and the script's click; an in-page anchor queues nothing
  // True says that a navigation was waiting and has been run; with nothing left the second call
  // returns false.
  EXPECT_TRUE(b.RunPendingNavigation());
  EXPECT_EQ(b.LocationURL(), u"res://lv/next.htm");
  EXPECT_FALSE(b.RunPendingNavigation());

  // Links in a frame: the owner hears them, and the frame (not the page) loads them.
  b.resourceReader = [](std::u16string_view path, std::string& bytes) {
    if (path == u"lv/holder.htm")
      bytes = "<iframe src='help/list.htm'></iframe>";
    else if (path == u"lv/help/list.htm")
      bytes = "<a id=topic href='topic.htm'>t</a><a id=clv href='clv:showhelp/7'>c</a>";
    else
      bytes = "<title>" + platform::ToUtf8(path) + "</title>";
    return true;
  };
  ASSERT_EQ(b.Navigate(u"res://lv/holder.htm"), S_OK);
  before.clear();
  // Looks the frame's document up on each call, because a followed link replaces it.
  auto inFrame = [&](const char16_t* id) {
    htmltest::Com<IHTMLDocument2> page = FrameDocument(b.Document(), htmltest::VarI4(0));
    return htmltest::ById(page, id);
  };
  // The owner cancels this one, so the frame keeps its list and the next link can still be found
  // in it.
  EXPECT_TRUE(b.Click(inFrame(u"clv").get()));
  EXPECT_TRUE(b.Click(inFrame(u"topic").get()));
  // The relative link is resolved against the frame's address, hence "lv/help/"; against the
  // page's it would be "lv/topic.htm".
  EXPECT_EQ(before, (std::vector<std::u16string>{u"clv:showhelp/7", u"res://lv/help/topic.htm"}));
  EXPECT_EQ(b.LocationURL(), u"res://lv/holder.htm");
  EXPECT_EQ(TitleOf(FrameDocument(b.Document(), htmltest::VarI4(0)).get()), u"lv/help/topic.htm");
}

}  // namespace html_browser_test
