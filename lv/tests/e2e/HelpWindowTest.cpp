// The help window as a user opens it: F1 in a view shows the help's home page with the
// view's context panel, and no empty box in it.

#include <gtest/gtest.h>

#include "lv/startpage/HelpViewer.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "platform/html/mshtml/MsHtml.h"
#include "platform/vcl/Forms.h"
#include "platform/webctl/CppWebBrowser.h"
#include "webtext/io/HtmlUtil.h"

namespace {

class HelpWindow : public e2e::E2eTest {
 protected:
  THelpViewer* ShownViewer() {
    for (int i = 0; i < vcl::Screen->FormCount(); ++i)
      if (auto* viewer = dynamic_cast<THelpViewer*>(vcl::Screen->Forms(i)); viewer && viewer->Visible()) return viewer;
    return nullptr;
  }
  // The height the page gives the element, -1 without the element.
  static long HeightOf(vcl::TCppWebBrowser& browser, const char16_t* id) {
    IHTMLElement* element = nullptr;
    if (!FindElementByID(id, &browser, &element) || !element) return -1;
    LONG height = -1;
    element->get_offsetHeight(&height);
    element->Release();
    return height;
  }
};

// The related topics frame of the home page shows nothing of its own (its topic page is
// XML): it takes no room, so the panel ends with the view's own links.
TEST_F(HelpWindow, F1ShowsTheContextPanelWithoutAnEmptyBox) {
  Start();
  DoubleClickTreeNode(u"Project Today");
  PressKey(vcl::VK_F1);
  THelpViewer* viewer = nullptr;
  WaitFor([&] {
    viewer = ShownViewer();
    return viewer && viewer->wbBrowser && HeightOf(*viewer->wbBrowser, u"help_concept_text") > 0;
  });
  ASSERT_TRUE(viewer && viewer->wbBrowser) << "F1 shows the help window";
  EXPECT_GT(HeightOf(*viewer->wbBrowser, u"help_concept_text"), 0) << "the panel explains the view";
  EXPECT_EQ(HeightOf(*viewer->wbBrowser, u"help_topic_list"), 0) << "an empty frame takes room in the panel";
  vcltest::SaveScreenshot(*viewer, "e2e-help-window-context.png");
  viewer->Close();
}

}  // namespace
