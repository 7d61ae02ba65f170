// Waiting for a page to load, and navigating a document's browser and waiting.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/base/Stream.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Timers.h"
#include "testkit/TestKit.h"
#include "webtext/dom/HtmlLoading.h"
#include "webtext/tests/WebTextPage.h"

namespace {

using webtexttest::ComPtr;
using webtexttest::Page;
using webtexttest::RefCountOf;

// Each test runs on a virtual timer clock. The wait's traffic is shown by timers, which it
// runs as it polls (posting a message needs a window, and these tests make none).
class Loading : public ::testing::Test {
 protected:
  void SetUp() override { m_oldClock = vcl::SetTimerClock(&clock); }
  void TearDown() override { vcl::SetTimerClock(m_oldClock); }
  // The time a wait took on the virtual clock, and its answer.
  std::pair<bool, DWORD> TimedWait(IHTMLDocument2* document) {
    const DWORD start = vcl::GetTickCount();
    const bool complete = WaitReadyStateComplete(document);
    return {complete, vcl::GetTickCount() - start};
  }

  vcl::TVirtualClock clock{1000};

 private:
  vcl::TTimerClock* m_oldClock = nullptr;
};

// A page of our own whose script may set a timer, shown by a browser (only then do its
// scripts run).
struct ScriptedPage {
  explicit ScriptedPage(std::string markup) : bytes(std::move(markup)) {
    browser.resourceReader = [this](std::u16string_view path, std::string& out) {
      if (path != u"lv/page.htm") return false;
      out = bytes;
      return true;
    };
    EXPECT_EQ(browser.Navigate(u"res://lv/page.htm"), S_OK);
    document = ComPtr<IHTMLDocument2>(browser.Document());
  }
  std::string bytes;
  html::browser::HtmlBrowser browser;
  ComPtr<IHTMLDocument2> document;
};

TEST_F(Loading, ACompletePageEndsTheWaitOnceNothingOfItsScriptsIsDue) {
  struct Case {
    const char* markup;
    bool grace;
  };
  const Case cases[] = {
      {"<p>plain</p>", false},
      // Its script ran as it loaded: nothing is left to wait for.
      {"<p>x</p><script>var a = 1;</script>", false},
      {"<html xmlns:v=\"urn:schemas-microsoft-com:vml\"><body><v:oval/></body></html>", false},
      // A timer due within the grace period keeps the queue pumped for it.
      {"<p>x</p><script>setTimeout(function () { document.title = 't'; }, 100);</script>", true},
      // One due later than the grace period is not waited for.
      {"<p>x</p><script>setTimeout(function () {}, 60000);</script>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markup);
    ScriptedPage page(c.markup);
    const LONG refs = RefCountOf(page.document.get());
    auto [complete, took] = TimedWait(page.document.get());
    EXPECT_TRUE(complete);
    // The sink stays the page's client site but holds no reference to the page.
    EXPECT_EQ(RefCountOf(page.document.get()), refs);
    if (c.grace) {
      EXPECT_GE(took, kLoadGraceMs);
      EXPECT_LE(took, kLoadGraceMs + 2);
    } else {
      EXPECT_LE(took, 2u);  // the poll that saw it complete and the one that found nothing due
    }
  }
}

TEST_F(Loading, TimersRunDuringTheGracePeriod) {
  ScriptedPage page("<script>setTimeout(function () {}, 200);</script>");
  vcl::TTimer timer(nullptr);
  int fired = 0;
  timer.OnTimer = [&](vcl::TObject*) { ++fired; };
  timer.SetInterval(100);
  timer.SetEnabled(true);
  EXPECT_TRUE(WaitReadyStateComplete(page.document.get()));
  timer.SetEnabled(false);
  EXPECT_EQ(fired, 2);  // at 100 and 200 ms of the 250
}

// A document whose ready state the test sets. Its notifications come from a real page's
// connection point, which tells its sinks whenever that page is loaded again.
class LoadingDocument final : public webtexttest::StackDispatch<IHTMLDocument2> {
 public:
  explicit LoadingDocument(bool withOleObject) : m_withOleObject(withOleObject) {}

  HRESULT QueryInterface(REFIID riid, void** p) override {
    if (riid == IID_IHTMLDocument2) {
      *p = this;
      return S_OK;
    }
    if (riid == IID_IOleObject && m_withOleObject) {
      *p = &oleObject;
      return S_OK;
    }
    if (riid == IID_IConnectionPointContainer) return notifier.doc->QueryInterface(riid, p);
    return StackDispatch::QueryInterface(riid, p);
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override {
    if (id != DISPID_READYSTATE || !(flags & DISPATCH_PROPERTYGET) || !result) return DISP_E_MEMBERNOTFOUND;
    ++readyStateReads;
    result->vt = VT_I4;
    result->lVal = state;
    return S_OK;
  }
  // Loads the page behind the notifications again: every advised sink hears OnChanged.
  void Notify() {
    auto persist = webtext::QueryAs<IPersistStreamInit>(notifier.doc.get(), IID_IPersistStreamInit);
    ComPtr<IStream> stream = ComPtr<IStream>::Adopt(platform::CreateMemoryStream("<p>again</p>"));
    ASSERT_EQ(persist->Load(stream.get()), S_OK);
  }

  HRESULT get_Script(IDispatch**) override { return E_NOTIMPL; }
  HRESULT get_all(IHTMLElementCollection**) override { return E_NOTIMPL; }
  HRESULT get_body(IHTMLElement**) override { return E_NOTIMPL; }
  HRESULT get_activeElement(IHTMLElement**) override { return E_NOTIMPL; }
  HRESULT get_images(IHTMLElementCollection**) override { return E_NOTIMPL; }
  HRESULT get_scripts(IHTMLElementCollection**) override { return E_NOTIMPL; }
  HRESULT put_designMode(BSTR) override { return E_NOTIMPL; }
  HRESULT get_designMode(BSTR*) override { return E_NOTIMPL; }
  HRESULT get_readyState(BSTR*) override { return E_NOTIMPL; }
  HRESULT put_title(BSTR) override { return E_NOTIMPL; }
  HRESULT get_title(BSTR*) override { return E_NOTIMPL; }
  HRESULT put_charset(BSTR) override { return E_NOTIMPL; }
  HRESULT get_charset(BSTR*) override { return E_NOTIMPL; }
  HRESULT get_parentWindow(IHTMLWindow2**) override { return E_NOTIMPL; }
  HRESULT createElement(BSTR, IHTMLElement**) override { return E_NOTIMPL; }
  HRESULT elementFromPoint(LONG, LONG, IHTMLElement**) override { return E_NOTIMPL; }
  HRESULT get_selection(IHTMLSelectionObject**) override { return E_NOTIMPL; }
  HRESULT get_frames(IHTMLFramesCollection2**) override { return E_NOTIMPL; }

  struct OleObject final : webtexttest::StackDispatch<IOleObject> {
    HRESULT SetClientSite(IOleClientSite* s) override {
      site = s;
      return S_OK;
    }
    HRESULT GetClientSite(IOleClientSite** s) override {
      *s = site.get();
      if (*s) (*s)->AddRef();
      return S_OK;
    }
    ComPtr<IOleClientSite> site;
  } oleObject;
  Page notifier{"<p>x</p>"};
  LONG state = READYSTATE_LOADING;
  int readyStateReads = 0;

 private:
  bool m_withOleObject;
};

TEST_F(Loading, APageThatNeverCompletesEndsTheWaitAtTheLimitDisconnected) {
  LoadingDocument document(true);
  vcl::TTimer timer(nullptr);
  int fired = 0;
  timer.OnTimer = [&](vcl::TObject*) { ++fired; };
  timer.SetInterval(1000);
  timer.SetEnabled(true);
  auto [complete, took] = TimedWait(&document);
  timer.SetEnabled(false);
  EXPECT_FALSE(complete);
  EXPECT_EQ(took, kLoadWaitLimitMs);
  EXPECT_EQ(fired, 30);  // the page's timers ran all the while
  // The sink stays the client site, held by the document alone: it is no longer advised,
  // and it let the document go.
  ASSERT_TRUE(document.oleObject.site);
  EXPECT_EQ(RefCountOf(document.oleObject.site.get()), 1);
  const int reads = document.readyStateReads;
  document.Notify();
  EXPECT_EQ(document.readyStateReads, reads);
}

TEST_F(Loading, APageThatCompletesLaterEndsTheWaitWhenItSaysSo) {
  LoadingDocument document(true);
  vcl::TTimer timer(nullptr);
  timer.OnTimer = [&](vcl::TObject*) {
    timer.SetEnabled(false);
    document.state = READYSTATE_INTERACTIVE;  // not complete yet
    document.Notify();
    document.state = READYSTATE_COMPLETE;
    document.Notify();
  };
  timer.SetInterval(500);
  timer.SetEnabled(true);
  auto [complete, took] = TimedWait(&document);
  EXPECT_TRUE(complete);
  EXPECT_GE(took, 500u);
  EXPECT_LE(took, 502u);

  // The client site answers its own interfaces and nothing else, and does none of its work.
  IOleClientSite* site = document.oleObject.site.get();
  void* p = nullptr;
  EXPECT_EQ(site->QueryInterface(IID_IPropertyNotifySink, &p), S_OK);
  auto* sink = static_cast<IPropertyNotifySink*>(p);
  EXPECT_EQ(sink->OnRequestEdit(DISPID_READYSTATE), S_OK);
  sink->Release();
  EXPECT_EQ(site->QueryInterface(IID_IDispatch, &p), E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(site->SaveObject(), E_NOTIMPL);
  EXPECT_EQ(site->ShowObject(), E_NOTIMPL);
}

TEST_F(Loading, ADocumentIsRequired) {
  lvtest::ScopedMessageBoxAnswer box(IDNO);
  LoadingDocument noOleObject(false);
  EXPECT_FALSE(WaitReadyStateComplete(nullptr));
  EXPECT_FALSE(WaitReadyStateComplete(&noOleObject));
  ASSERT_EQ(box.shown().size(), 2u);
  const char* conditions[] = {"pDoc", "pOleObj"};
  for (size_t i = 0; i < 2; ++i) {
    const std::string text = lvtest::Utf8(box.shown()[i].text);
    EXPECT_NE(text.find(std::string("Condition: ") + conditions[i] + " "), std::string::npos) << text;
  }
}

TEST_F(Loading, NavigateAndWaitGoesThroughTheDocumentsBrowser) {
  html::browser::HtmlBrowser browser;
  browser.resourceReader = [](std::u16string_view path, std::string& bytes) {
    if (path != u"lv/next.htm") return false;
    bytes = "<p id=n>next</p><script>var a = 1;</script>";
    return true;
  };
  ASSERT_EQ(browser.Navigate(u"about:blank"), S_OK);
  ComPtr<IHTMLDocument2> document(browser.Document());

  VARIANT flags;
  platform::VariantInit(&flags);
  flags.vt = VT_I4;
  flags.lVal = html::browser::navNoHistory;
  auto start = vcl::GetTickCount();
  EXPECT_TRUE(NavigateAndWait(document.get(), u"res://lv/next.htm", &flags));
  EXPECT_EQ(browser.LocationURL(), u"res://lv/next.htm");
  EXPECT_LE(vcl::GetTickCount() - start, 2u);  // the new page's script ran as it loaded
  EXPECT_EQ(browser.GoBack(), E_FAIL);         // the flags were passed on

  // A document of no browser: nothing is done.
  Page alone("<p>alone</p>");
  start = vcl::GetTickCount();
  EXPECT_FALSE(NavigateAndWait(alone.doc.get(), u"res://lv/next.htm", nullptr));
  EXPECT_EQ(vcl::GetTickCount() - start, 0u);
}

}  // namespace
