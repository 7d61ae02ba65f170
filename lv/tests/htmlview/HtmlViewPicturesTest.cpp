// Pictures of a shown HTML view: a page with text, a table and a date field as it opens,
// scrolled and zoomed, for a person to look at.

#include <gtest/gtest.h>

#include "lv/tests/htmlview/HtmlViewFixture.h"
#include "platform/vcl/StdCtrls.h"

namespace {

// The table is fixed at 1100px, wider than the 600-pixel view of the pop-up test, and the 250px
// paragraph adds height, so there is something to scroll both ways. The ids "due" and "turned" are
// looked up by the pop-up test, so they must stay.
constexpr const char* kPage =
    "<html><body style=\"margin:8px;font-family:Arial;font-size:10pt\">"
    "<h2>Line 3 changeover</h2><p>Setup times before and after the trial.</p>"
    "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" style=\"width:1100px\">"
    "<tr><th>Step</th><th>Before (min)</th><th>After (min)</th><th>Owner</th></tr>"
    "<tr><td>Remove dies</td><td>14</td><td>6</td><td>Ann Lee</td></tr>"
    "<tr><td>Clean and check</td><td>9</td><td>7</td><td>Raj Patel</td></tr>"
    "<tr><td>Mount and adjust</td><td>21</td><td>11</td><td>Mia Chen</td></tr></table>"
    "<p>Trial date: <input clv:control=\"date\" value=\"12/03/2026\" style=\"width:120px\"></p>"
    "<p>Due: <span id=\"due\" clv:control=\"date\" contenteditable=\"true\" style=\"border:1px solid gray\">"
    "12/03/2026</span> <span id=\"turned\" clv:control=\"rotatedtext\" style=\"display:inline-block;"
    "width:20px;height:80px;border:1px solid gray\"></span></p>"
    "<p style=\"height:250px\">Notes follow below.</p><p>End of the page.</p></body></html>";

// The checks ask just for a non-empty answer from each screenshot call; how the page looks is left
// to the person.
TEST_F(HtmlViewTest, PicturesOfAPageOpenScrolledAndZoomed) {
  TRecordingHtmlView* view = Open("A");
  view->Show();
  view->Navigate(u"about:blank");
  ASSERT_TRUE(view->LoadDocumentFromStream(kPage));
  view->UpdateScrollBars(true);
  EXPECT_NE(vcltest::SaveScreenshot(*view, "htmlview-page.png"), "");
  view->OnScroll(view->scbVert, 300);
  view->OnScroll(view->scbHorz, 300);
  EXPECT_NE(vcltest::SaveScreenshot(*view, "htmlview-scrolled.png"), "");
  // Both bars go back to 0 so that the zoomed pictures start at the page's top left corner.
  view->OnScroll(view->scbVert, 0);
  view->OnScroll(view->scbHorz, 0);
  view->SetZoom(150);
  EXPECT_NE(vcltest::SaveScreenshot(*view, "htmlview-zoomed.png"), "");
  // Fit-to-width goes through the same setter as a percentage, as a special value.
  view->SetZoom(THtmlView::kZoomFitWidth);
  EXPECT_NE(vcltest::SaveScreenshot(*view, "htmlview-fit-width.png"), "");
}

// The view's own pop-ups call the base, not the recording stand-ins.
class TPopupPictureView : public TRecordingHtmlView {
 public:
  using TRecordingHtmlView::TRecordingHtmlView;
  void OnDatePickerClick(IHTMLElement* element) override { THtmlView::OnDatePickerClick(element); }
  void OnRotatedTextClick(IHTMLElement* element, IRotatedTextBehavior* behavior) override {
    THtmlView::OnRotatedTextClick(element, behavior);
  }
  // The click below passes a null behavior, so the editor's starting text has to come from this
  // fixed answer.
  std::u16string GetRotatedTextValue(IHTMLElement*) override { return u"Turned label"; }
};

TEST_F(HtmlViewTest, PicturesOfThePopupEditors) {
  auto* view = vcl::New<TPopupPictureView>(vcl::Application, &project, "A");
  view->SetBounds(0, 0, 600, 400);
  view->Show();
  view->Navigate(u"about:blank");
  ASSERT_TRUE(view->LoadDocumentFromStream(kPage));
  view->UpdateScrollBars(true);
  view->OnDatePickerClick(ById(view, u"due").get());
  EXPECT_NE(vcltest::SaveScreenshot(*view, "htmlview-date-popup.png"), "");
  // A second click on the same field closes the date pop-up, which keeps it out of the next
  // picture.
  view->OnDatePickerClick(ById(view, u"due").get());
  view->OnRotatedTextClick(ById(view, u"turned").get(), nullptr);
  // The rotated text editor opens from a posted message, so without this pump the picture would
  // show no editor.
  vcl::Application->ProcessMessages();
  EXPECT_NE(vcltest::SaveScreenshot(*view, "htmlview-rotated-editor.png"), "");
}

}  // namespace
