// The Slide List pane through its page in the headless browser: the rows the page shows,
// selecting a row opens its slide, the active slide follows, and the context menu.
#include <gtest/gtest.h>

#include <string>

#include "core/project/ProjectDocument.h"
#include "core/slides/SlideDocument.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/slideview/SlideListTaskPane.h"
#include "lv/slideview/SlideView.h"
#include "lv/tests/viewbase/PaneTestSupport.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/webctl/CppWebBrowser.h"

namespace {

// Checks both directions between the Slide List page and a presentation view of three slides. A
// script call on window.external reaches the pane and changes the view's active slide, and the
// pane in turn marks the active slide's row in the page. SetUp builds the deck before the view is
// made on it; the tests then load the page with ShowPage and read its elements through Eval.
class SlideListPaneTest : public lvtest::MainWindowTest {
 protected:
  void SetUp() override {
    TMainWindowTest::SetUp();
    deck.SetParent(&project);
    // The second title holds markup characters, so a page that took it as HTML would not show it
    // unchanged.
    for (const char16_t* title : {u"Goals", u"R&D <plan>", u"Next steps"}) {
      auto* slide = new CSlide();
      slide->SetTitle(title);
      deck.GetSlides()->Add(slide);
    }
    view = Activated(static_cast<TSlideView*>(CreateSlideView(main, nullptr, &deck)), 960, 680);
  }
  void TearDown() override {
    // The page holds the pane as its external object, so that link is cut before the base class
    // takes its window down.
    browser.SetExternal(nullptr);
    browser.Close();
    TMainWindowTest::TearDown();
  }
  std::string Eval(const std::u16string& expression) { return panetest::Eval(browser, expression); }
  // The row's element id. The title field of the same slide uses the same GUID behind "textarea:".
  static std::u16string Row(CSlide* slide) { return u"slide:" + SlideGuidText(slide->GetPersistID()); }

  CProjectDocument project;
  CSlideDocument deck;
  TSlideView* view = nullptr;
  html::browser::HtmlBrowser browser;
};

TEST_F(SlideListPaneTest, ThePageShowsOneNumberedRowPerSlideAndOpensTheClickedOne) {
  CPresentationListTaskPane& pane = *view->ListPane();
  ASSERT_FALSE(panetest::ShowPage(browser, pane, pane).empty());
  EXPECT_EQ(Eval(u"String(document.getElementById('slidelist').getElementsByTagName('li').length)"), "3");
  CSlide* second = deck.GetSlides()->GetAt(1);
  const std::u16string area = u"textarea:" + SlideGuidText(second->GetPersistID());
  EXPECT_EQ(Eval(u"document.getElementById('" + area + u"').value"), "R&D <plan>") << "the title as text";
  EXPECT_EQ(Eval(u"String(document.getElementById('" + Row(deck.GetSlides()->GetAt(0)) + u"').className)"), "selected")
      << "the active slide's row is selected";
  // The closing '' gives the script a plain string as its result, whatever the call returns.
  Eval(u"window.external.SetElementSelected('" + Row(second) + u"'); ''");
  EXPECT_EQ(view->ActiveSlide(), second);

  // Moves from the second slide to the third. OneRowSelected then checks that the second row has
  // lost its mark.
  view->OnNextPageClick(nullptr);
  pane.UpdateActiveSlide();
  EXPECT_EQ(Eval(u"String(document.getElementById('" + Row(deck.GetSlides()->GetAt(2)) + u"').className)"), "selected");
  EXPECT_EQ(Eval(u"String(OneRowSelected())"), "true");
  const std::u16string menu = pane.ContextMenuXml(u"slidediv");
  EXPECT_NE(menu.find(u"id=\"4\""), std::u16string::npos);
  EXPECT_TRUE(pane.ContextMenuXml(u"elsewhere").empty());
  EXPECT_TRUE(pane.ContextMenuXml(u"").empty());
}

TEST_F(SlideListPaneTest, PictureOfThePane) {
  auto* host = vcl::New<vcl::TForm>(vcl::Application);
  host->SetBounds(0, 0, 260, 420);
  auto* page = new vcl::TCppWebBrowser(host);
  page->SetParent(host);
  page->SetAlign(vcl::alClient);
  host->Show();
  CPresentationListTaskPane& pane = *view->ListPane();
  ASSERT_FALSE(panetest::ShowPage(page->Browser(), pane, pane).empty());
  // Lets the waiting messages run, so that the form has painted before its picture is taken.
  vcl::Application->ProcessMessages();
  EXPECT_FALSE(vcltest::SaveScreenshot(*host, "slide_list_pane.png").empty());
  // TearDown parts only the fixture's own browser from the pane, so this one is parted here.
  page->Browser().SetExternal(nullptr);
}

}  // namespace
