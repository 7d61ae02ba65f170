// The browser control behind a document, its repaint, and the data of drops onto its page.
#include <gtest/gtest.h>

#include "platform/gfx/RecordingSurface.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/webctl/CppWebBrowser.h"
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
