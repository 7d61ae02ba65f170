// The links and toggles of the program's own pages are keyboard controls: Tab reaches
// them and Return presses them, as it follows a link in any browser. Project Today's
// section toggles fold their section; the Getting Started pane's links do what a click on
// them does.

#include <gtest/gtest.h>

#include <string>

#include "lv/htmlview/HtmlView.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"
#include "platform/webctl/CppWebBrowser.h"
#include "webtext/dom/HtmlQuery.h"

namespace {

using e2e::Utf8;
using platform::ComPtr;
using vcl::VK_RETURN;
using vcl::VK_SPACE;
using vcl::VK_TAB;

class PageKeys : public e2e::E2eTest {
 protected:
  // The page's focused element, or null.
  static ComPtr<IHTMLElement> Focused(vcl::TCppWebBrowser& page) {
    auto document = webtext::QueryAs<IHTMLDocument2>(page.Document(), IID_IHTMLDocument2);
    IHTMLElement* active = nullptr;
    if (document) document->get_activeElement(&active);
    return ComPtr<IHTMLElement>::Adopt(active);
  }
  static std::u16string Attribute(IHTMLElement* element, const char16_t* name) {
    VARIANT value;
    platform::VariantInit(&value);
    std::u16string text;
    if (element && SUCCEEDED(element->getAttribute(ATL::CComBSTR(name), 0, &value)) && value.vt == VT_BSTR &&
        value.bstrVal)
      text = value.bstrVal;
    platform::VariantClear(&value);
    return text;
  }
  static std::u16string Id(IHTMLElement* element) {
    ATL::CComBSTR id;
    if (element) element->get_id(&id.m_str);
    return id.m_str ? std::u16string(id.m_str) : std::u16string();
  }
  static std::u16string Text(IHTMLElement* element) {
    ATL::CComBSTR text;
    if (element) element->get_innerText(&text.m_str);
    return text.m_str ? std::u16string(text.m_str) : std::u16string();
  }
  // Tabs through the page until the focused element passes the check; false after
  // `most` Tabs.
  template <typename Check>
  bool TabTo(vcl::TCppWebBrowser& page, Check check, int most = 40) {
    for (int tab = 0; tab < most; ++tab) {
      PressKey(VK_TAB);
      if (ComPtr<IHTMLElement> now = Focused(page); now && check(now.get())) return true;
    }
    return false;
  }
};

// A section's toggle of Project Today: Tab reaches it, Return folds the section and
// Space unfolds it again.
TEST_F(PageKeys, ASectionToggleOfProjectTodayIsReachedByTabAndPressedByReturnAndSpace) {
  Start();
  THtmlView& today = OpenPageView(u"Project Today");
  vcl::TCppWebBrowser& page = *today.wbBrowser;
  ClickPageElement(page, u"Project Today");  // the page's heading: the focus is in the page
  std::u16string toggle;
  ASSERT_TRUE(TabTo(page, [&](IHTMLElement* e) {
    if (Attribute(e, u"role") != u"button") return false;
    toggle = Id(e);
    return true;
  })) << "no Tab reached a section's toggle";
  const auto folded = [&] {
    auto document = webtext::QueryAs<IHTMLDocument3>(page.Document(), IID_IHTMLDocument3);
    IHTMLElement* content = nullptr;
    if (document) document->getElementById(ATL::CComBSTR((toggle + u"_content").c_str()), &content);
    auto held = ComPtr<IHTMLElement>::Adopt(content);
    IHTMLStyle* style = nullptr;
    if (!content || FAILED(content->get_style(&style)) || !style) return false;
    auto keptStyle = ComPtr<IHTMLStyle>::Adopt(style);
    ATL::CComBSTR display;
    style->get_display(&display.m_str);
    return display.m_str && std::u16string(display.m_str) == u"none";
  };
  ASSERT_FALSE(folded()) << Utf8(toggle) << " was folded before";
  PressKey(VK_RETURN);
  Screenshot("folded");
  EXPECT_TRUE(folded()) << "Return on " << Utf8(toggle) << " did not fold its section";
  PressKey(VK_SPACE);
  EXPECT_FALSE(folded()) << "Space on " << Utf8(toggle) << " did not unfold its section";
}

// The Getting Started pane: Tab reaches its links, each drawn as a link and named so, and
// Return on "Blank project" makes a new project as its click does.
TEST_F(PageKeys, TheLinksOfTheGettingStartedPaneAreReachedByTabAndFollowedByReturn) {
  Start();
  vcl::TCppWebBrowser& pane = PaneBrowser();
  ClickPageElement(pane, u"Recent Files");  // a heading: the focus is in the pane's page
  std::u16string seen;
  ASSERT_TRUE(TabTo(pane,
                    [&](IHTMLElement* e) {
                      seen += Text(e) + u" | ";
                      return Text(e) == u"Blank project";
                    }))
      << "Tab went through " << Utf8(seen);
  EXPECT_EQ(Attribute(Focused(pane).get(), u"role"), u"link");
  const std::u16string before = Main().Caption();
  PressKey(VK_RETURN);
  Pump();
  Screenshot("new-project");
  EXPECT_NE(Main().Caption(), before) << "Return on \"Blank project\" made no new project";
}

}  // namespace
