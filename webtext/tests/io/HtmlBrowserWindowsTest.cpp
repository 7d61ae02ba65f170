// The browser control behind a document, its repaint, and the data of drops onto its page.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/base/ComObject.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/webctl/CppWebBrowser.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlUtil.h"
#include "webtext/tests/WebTextPage.h"

using namespace vcl;
using namespace vcltest;

namespace {

class HtmlBrowserWindows : public VclTest {};

// A shown form with a browser filling it, showing `markup`.
struct Shown {
  explicit Shown(const std::string& markup) : form(nullptr) {
    form.SetBounds(0, 0, 400, 300);
    browser = new TCppWebBrowser(&form);
    browser->SetParent(&form);
    browser->SetAlign(alClient);
    form.Show();
    browser->Browser().Load(markup, u"res://lumivane/page.htm", true);
  }
  IHTMLDocument2* Document() const { return browser->Browser().Document(); }
  TForm form;
  TCppWebBrowser* browser = nullptr;
};

// An event handler that runs a closure.
class Handler final : public platform::ComObject<IDispatch> {
 public:
  explicit Handler(std::function<void()> run) : run_(std::move(run)) {}
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override {
    if (result) platform::VariantInit(result);
    run_();
    return S_OK;
  }

 private:
  void* Find(REFIID riid) override {
    return riid == IID_IUnknown || riid == IID_IDispatch ? static_cast<IDispatch*>(this) : nullptr;
  }
  std::function<void()> run_;
};

// What a handler of the page's "ondrop" reads while the drop is handled.
struct DropReader {
  explicit DropReader(IHTMLDocument2* document) : handler(new Handler([this, document] { Read(document); })) {
    handler->AddRef();
    auto document3 = webtext::QueryAs<IHTMLDocument3>(document, IID_IHTMLDocument3);
    VARIANT_BOOL attached = VARIANT_FALSE;
    ATL::CComBSTR name(u"ondrop");
    document3->attachEvent(name, handler, &attached);
    EXPECT_EQ(attached, VARIANT_TRUE);
  }
  ~DropReader() { handler->Release(); }
  void Read(IHTMLDocument2* document) {
    ++drops;
    text = html = "kept";
    gotText = GetDroppedData(document, CF_UNICODETEXT, text);
    gotHtml = GetDroppedData(document, RegisterClipboardFormat(u"HTML Format"), html);
    gotBitmap = GetDroppedData(document, CF_BITMAP, bitmap);
  }
  Handler* handler;
  int drops = 0;
  std::string text, html, bitmap;
  bool gotText = false, gotHtml = false, gotBitmap = false;
};

TEST_F(HtmlBrowserWindows, DroppedDataIsReadWhileTheDropIsHandled) {
  Shown shown("<body contenteditable=true><p id=a>abc</p></body>");
  DropReader reader(shown.Document());
  TBrowserServer& server = *shown.browser->ServerWindow();
  ASSERT_TRUE(OutsideDropData(server, {20, 12}, {{"text/plain", "dropped"}}));
  ASSERT_EQ(reader.drops, 1);
  EXPECT_TRUE(reader.gotText);
  EXPECT_EQ(reader.text.substr(0, 4), "kept");  // appended to what the stream held
  EXPECT_NE(reader.text.find("dropped"), std::string::npos);
  EXPECT_FALSE(reader.gotHtml);  // a format the drop does not offer
  EXPECT_EQ(reader.html, "kept");
  EXPECT_FALSE(reader.gotBitmap);
  EXPECT_TRUE(reader.bitmap.empty());

  ASSERT_TRUE(OutsideDropData(server, {20, 12}, {{"text/html", "<b>bold</b>"}, {"text/plain", "bold"}}));
  ASSERT_EQ(reader.drops, 2);
  EXPECT_TRUE(reader.gotHtml);
  EXPECT_NE(reader.html.find("<b>bold</b>"), std::string::npos);
  EXPECT_TRUE(reader.gotText);
  // Once the drop is over there is no dropped data any more.
  std::string after;
  EXPECT_FALSE(GetDroppedData(shown.Document(), CF_UNICODETEXT, after));
}

TEST_F(HtmlBrowserWindows, TheDocumentsBrowserWindowIsTheControls) {
  Shown shown("<body><p>page</p></body>");
  EXPECT_EQ(GetBrowserHWND(shown.Document()), shown.browser->Handle());
  // A browser inside a panel of the form is found as well.
  auto* panel = new TPanel(&shown.form);
  panel->SetParent(&shown.form);
  auto* inner = new TCppWebBrowser(&shown.form);
  inner->SetParent(panel);
  inner->Browser().Load("<body>inner</body>", u"res://lumivane/inner.htm", true);
  EXPECT_EQ(GetBrowserHWND(inner->Browser().Document()), inner->Handle());

  webtexttest::Page outside("<p>no browser</p>");
  EXPECT_EQ(GetBrowserHWND(outside.doc.get()), 0u);
  EXPECT_EQ(GetBrowserHWND(nullptr), 0u);
  TCppWebBrowser loose(nullptr);  // on no form
  loose.Browser().Load("<body>loose</body>", u"res://lumivane/loose.htm", true);
  EXPECT_EQ(GetBrowserHWND(loose.Browser().Document()), 0u);
}

// The offscreen platform paints when the widget's turn comes, so the test paints the
// control itself after each call and sees what was marked for painting.
TEST_F(HtmlBrowserWindows, RepaintingTheListsPaintsTheWholePage) {
  Shown shown("<body><select id=s size=3><option>a<option>b</select></body>");
  TCppWebBrowser& browser = *shown.browser;
  gfx::RecordingSurface screen(gfx::DeviceInfo::Plain(400, 300));
  browser.PaintTo(screen);
  browser.PaintTo(screen);
  ASSERT_EQ(browser.LastPaintedArea(), TRect());  // nothing dirty
  RepaintHtmlListCtrls(browser.Handle());
  browser.PaintTo(screen);
  EXPECT_EQ(browser.LastPaintedArea(), browser.ClientRect());
  // Windows that are no browser control are left alone.
  RepaintHtmlListCtrls(shown.form.Handle());
  RepaintHtmlListCtrls(GetBrowserDocWindowHandle(&browser));
  RepaintHtmlListCtrls(0);
  browser.PaintTo(screen);
  EXPECT_EQ(browser.LastPaintedArea(), TRect());
}

}  // namespace
