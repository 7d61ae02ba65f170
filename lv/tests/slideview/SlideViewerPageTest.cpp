// The web page of a presentation in the browser: a presentation of three slides saved as
// a web page through the view, opened from its file; the viewer shows the first slide's
// picture, the side list moves between the slides, and the page is pictured.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "lv/tests/slideview/SlideViewFixture.h"
#include "lv/tests/viewbase/PaneTestSupport.h"
#include "platform/vcl/Forms.h"
#include "platform/webctl/CppWebBrowser.h"
#include "testkit/TestFiles.h"

namespace {

class SlideViewerPageTest : public slidetest::SlideViewFixture {
 protected:
  void SetUp() override {
    SlideViewFixture::SetUp();
    const char* slides[][2] = {
        {"Agenda", "Where we stand"}, {"Costs & <risks>", "Budget per quarter"}, {"Next steps", "Who does what"}};
    for (const auto& [heading, body] : slides) AddSlide(heading, slidetest::TitledDrawing(heading, body));
  }
};

TEST_F(SlideViewerPageTest, TheSavedPageShowsOneSlideAtATimeAndItsListMovesBetweenThem) {
  TSlideView* view = Open();
  const std::string folder = lvtest::FreshFolder("viewer page");
  const std::string page = folder + "Quarter review.htm";
  ASSERT_TRUE(view->SaveAsWebPage(platform::FromUtf8(page), eiAll, 0));
  for (int n = 1; n <= 3; ++n)
    EXPECT_TRUE(std::filesystem::exists(folder + "Quarter review_files/Slide" + std::to_string(n) + ".png")) << n;

  auto* host = vcl::New<vcl::TForm>(vcl::Application);
  host->SetBounds(0, 0, 900, 560);
  auto* browser = new vcl::TCppWebBrowser(host);
  browser->SetParent(host);
  browser->SetAlign(vcl::alClient);
  host->Show();
  // As a reader without scripts shows it (the program's own browser runs none in a file
  // of the user's): every slide, one below the other.
  std::string html = lvtest::ReadAll(page);
  ASSERT_EQ(browser->Browser().Load(html, platform::FromUtf8("file://" + page), /*trusted=*/false), S_OK);
  vcl::Application->ProcessMessages();
  EXPECT_FALSE(vcltest::SaveScreenshot(*host, "slide_viewer_page_no_script.png").empty());
  // With the viewer's script, which the page loads from its folder, in the page itself.
  const std::string tag = "<script src=\"Quarter%20review_files/Viewer.js\"></script>";
  const std::size_t at = html.find(tag);
  ASSERT_NE(at, std::string::npos);
  html.replace(at, tag.size(), "<script>" + lvtest::ReadAll(folder + "Quarter review_files/Viewer.js") + "</script>");
  ASSERT_EQ(browser->Browser().Load(html, platform::FromUtf8("file://" + page), /*trusted=*/true), S_OK);
  vcl::Application->ProcessMessages();
  auto eval = [&](const std::u16string& expression) { return panetest::Eval(browser->Browser(), expression); };
  EXPECT_EQ(eval(u"String(document.getElementById('sidebar').getElementsByTagName('li').length)"), "3");
  EXPECT_EQ(eval(u"document.getElementById('ListItem2').innerHTML"), "Costs &amp; &lt;risks&gt;")
      << "the title as text";
  EXPECT_EQ(eval(u"document.getElementById('Slide1').style.display"), "block") << "the first slide is shown";
  EXPECT_EQ(eval(u"document.getElementById('Slide2').style.display"), "none");
  EXPECT_EQ(eval(u"document.getElementById('position').innerHTML"), "Slide 1 of 3");
  EXPECT_FALSE(vcltest::SaveScreenshot(*host, "slide_viewer_page.png").empty());
  eval(u"OnListItemClick(document.getElementById('ListItem3')); ''");
  vcl::Application->ProcessMessages();
  EXPECT_EQ(eval(u"document.getElementById('Slide3').style.display"), "block");
  EXPECT_EQ(eval(u"document.getElementById('Slide1').style.display"), "none");
  EXPECT_EQ(eval(u"document.getElementById('position').innerHTML"), "Slide 3 of 3");
  EXPECT_FALSE(vcltest::SaveScreenshot(*host, "slide_viewer_page_third.png").empty());
}

}  // namespace
