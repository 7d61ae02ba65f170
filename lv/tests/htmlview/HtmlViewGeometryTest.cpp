/*
 * Checks how a view lays out its page: the size and position of the browser control, the scroll
 * bars, the zoom, the wheel and the idle check. Sideways scrolling slides the browser control
 * within the view, so Left goes negative, while vertical scrolling moves the page inside the
 * browser. Both bars count in thousandths of the page, whatever its size. Most tests start from
 * ShowPage, which loads a page of known size and updates the bars, because the figures are read
 * right after it.
 */
#include <gtest/gtest.h>

#include "lv/tests/htmlview/HtmlViewFixture.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "webtext/dom/HtmlSelection.h"
#include "webtext/dom/HtmlStyle.h"

namespace {

// ShowPage here hides the base class's function of the same name, which takes a view and its HTML.
class HtmlViewGeometryTest : public HtmlViewTest {
 protected:
  // A shown view of 600 x 400 with a page of the given size (CSS pixels).
  TRecordingHtmlView* ShowPage(int width, int height) {
    TRecordingHtmlView* view = Open("A");
    view->Show();
    view->Navigate(u"about:blank");
    // Without the body's margin the page is exactly as large as the div, so the tests can use the
    // given numbers directly.
    const std::string page = "<html><body style=\"margin:0\"><div style=\"width:" + std::to_string(width) +
                             "px;height:" + std::to_string(height) + "px\">x</div></body></html>";
    EXPECT_TRUE(view->LoadDocumentFromStream(page));
    view->UpdateScrollBars(true);
    return view;
  }
  static void SetBodyZoom(THtmlView* view, const char16_t* zoom) {
    IHTMLStyle* style = nullptr;
    ASSERT_EQ(GetBodyRuntimeStyle(view->Document().get(), &style), S_OK);
    auto held = platform::ComPtr<IHTMLStyle>::Adopt(style);
    ATL::CComBSTR name(u"zoom"), text(zoom);
    VARIANT value{};
    value.vt = VT_BSTR;
    // The VARIANT only borrows the string, which text frees at the end of the function. Clearing
    // the VARIANT as well would free it twice.
    value.bstrVal = text.m_str;
    style->setAttribute(name, value, 0);
  }
};

TEST_F(HtmlViewGeometryTest, TheBarsFollowThePageAgainstTheView) {
  TRecordingHtmlView* view = ShowPage(100, 100);
  const int pageWidth = view->PageContentSize().first;
  EXPECT_EQ(view->wbBrowser->Width(), std::max(pageWidth, 100)) << "at least the page's content width";
  // The content may come out wider than the 100 asked for, so the hidden bar and the left edge are
  // checked only when the browser fits the view.
  if (view->wbBrowser->Width() <= view->GetViewWidth()) {
    EXPECT_FALSE(view->pnlScrollBars->Visible());
    EXPECT_EQ(view->wbBrowser->Left(), 0);
  }
  EXPECT_TRUE(view->scbVert->Visible()) << "a page without frames keeps its vertical bar";
  EXPECT_FALSE(view->scbVert->Enabled());

  TRecordingHtmlView* wide = ShowPage(3000, 4000);
  EXPECT_EQ(wide->wbBrowser->Width(), 3000);
  EXPECT_TRUE(wide->pnlScrollBars->Visible());
  EXPECT_TRUE(wide->scbHorz->Enabled());
  // The page size is the visible share in thousandths. If 585 of 3000 pixels were visible, it
  // would be 585 * 1000 / 3000 = 195.
  EXPECT_EQ(wide->scbHorz->PageSize(), wide->GetViewWidth() * 1000 / 3000);
  EXPECT_TRUE(wide->scbVert->Enabled());
  EXPECT_EQ(wide->scbVert->PageSize(), wide->GetViewHeight() * 1000 / 4000);
  EXPECT_EQ(wide->scbVert->SmallChange(), 50);

  wide->OnScroll(wide->scbHorz, 1000);
  // With that page size of 195 the position stops at 805 and Left becomes -805 * 3000 / 1000 =
  // -2415, which is 585 - 3000: the page's right edge meets the view's.
  EXPECT_EQ(wide->scbHorz->Position(), 1000 - wide->scbHorz->PageSize()) << "held to the last page";
  EXPECT_EQ(wide->wbBrowser->Left(), -wide->scbHorz->Position() * 3000 / 1000);
  wide->OnScroll(wide->scbHorz, -1);
  EXPECT_EQ(wide->wbBrowser->Left(), -wide->scbHorz->Position() * 3000 / 1000) << "-1 applies the position again";
}

// Each whole notch scrolls the page by three lines (of 19 pixels) on a long page as on a
// longer one, and the bar follows.
TEST_F(HtmlViewGeometryTest, TheWheelScrollsThreeLinesAWholeNotchHoweverLongThePage) {
  struct Case {
    const char* what;
    vcl::TShiftState shift;
    int start, delta;
    bool handled;
    int top;
  };
  const Case cases[] = {
      {"two notches down", 0, 0, -240, true, 2 * 3 * 19},
      {"two notches up stop at the top", 0, 50, 240, true, 0},
      {"less than a notch does not move", 0, 100, -119, true, 100},
      {"Ctrl takes the turn and scrolls nothing", vcl::ssCtrl, 100, -240, true, 100},
  };
  // The longer page shows that the wheel does not work through the bar's steps: at 40000 pixels
  // one step is 40 pixels, so the expected 114 could not be hit exactly.
  for (int height : {4000, 40000}) {
    TRecordingHtmlView* view = ShowPage(100, height);
    for (const Case& test : cases) {
      SCOPED_TRACE(::testing::Message() << test.what << ", a page of " << height);
      // Each case sets its own start, so none depends on where the one before stopped.
      view->ScrollTo(0, test.start);
      bool handled = false;
      view->OnFormMouseWheel(test.shift, test.delta, handled);
      EXPECT_EQ(handled, test.handled);
      EXPECT_EQ(view->GetScrollPosition().Y, test.top);
      // The bar holds whole thousandths, so it may be off by up to 1: 114 of 4000 is 28.5.
      EXPECT_NEAR(view->scbVert->Position(), test.top * 1000.0 / height, 1);
    }
  }

  TRecordingHtmlView* fits = ShowPage(100, 100);
  bool handled = false;
  fits->OnFormMouseWheel(0, -120, handled);
  EXPECT_FALSE(handled) << "a disabled bar leaves the wheel to others";
}

TEST_F(HtmlViewGeometryTest, ZoomsThatAreNoPositiveNumberOrFitNothingKeepTheViewWhole) {
  TRecordingHtmlView* view = ShowPage(3000, 500);
  view->SetZoom(50);
  EXPECT_EQ(view->ZoomPercent(), 50);
  EXPECT_EQ(view->wbBrowser->Width(), 1500);
  view->SetZoom(0);
  EXPECT_EQ(view->ZoomPercent(), 100) << "a zoom of 0 counts as 100";
  view->SetZoom(-7);
  EXPECT_EQ(view->ZoomPercent(), 100);

  SetBodyZoom(view, u"0%");
  view->SetZoom(THtmlView::kZoomFitWidth);
  EXPECT_EQ(view->ZoomPercent(), 19) << "a runtime 0% counts as 100: 600 less the bar, over 3000";

  view->SetZoom(100);
  // A width of 0 leaves the fit nothing to measure the page by, so the zoom of 100 set just before
  // has to survive.
  view->wbBrowser->SetWidth(0);
  view->SetZoom(THtmlView::kZoomFitWidth);
  EXPECT_EQ(view->ZoomPercent(), 100) << "a browser without width keeps the zoom";

  TRecordingHtmlView* huge = ShowPage(30000, 500);
  huge->SetZoom(THtmlView::kZoomFitWidth);
  // 600 over 30000 would be 2 percent at most, which is raised to the lower limit.
  EXPECT_EQ(huge->ZoomPercent(), 10) << "never below 10";
}

TEST_F(HtmlViewGeometryTest, TheIdleCheckResizesOnlyOnChangeAndNeverWhileSuspended) {
  TRecordingHtmlView* view = ShowPage(3000, 500);
  view->OnUpdateCommands();
  // The odd width serves as a marker: it stays 10 for as long as the idle check leaves the browser
  // alone. The call before it lets the view take note of the page's present size.
  view->wbBrowser->SetWidth(10);
  view->OnUpdateCommands();
  EXPECT_EQ(view->wbBrowser->Width(), 10) << "the page's size did not change";
  auto document = view->Document();
  IHTMLElement* element = nullptr;
  ASSERT_EQ(document->get_body(&element), S_OK);
  auto held = platform::ComPtr<IHTMLElement>::Adopt(element);
  ATL::CComBSTR grown(u"<div style=\"width:4000px;height:10px\">y</div>");
  element->put_innerHTML(grown);
  // Suspending is counted. Two calls to disable and one to enable leave the check off, even though
  // the page has grown from 3000 to 4000 pixels by now.
  view->DisableScrollSync();
  view->DisableScrollSync();
  view->EnableScrollSync();
  view->OnUpdateCommands();
  EXPECT_EQ(view->wbBrowser->Width(), 10) << "suspended";
  view->EnableScrollSync();
  view->EnableScrollSync();  // never below 0
  view->OnUpdateCommands();
  EXPECT_EQ(view->wbBrowser->Width(), 4000);
}

TEST_F(HtmlViewGeometryTest, ASelectedElementsRightEndIsKeptInsideTheView) {
  TRecordingHtmlView* view = Open("A");
  // Design mode is set before the page is loaded, so this test opens its view by hand instead of
  // through ShowPage.
  view->SetPageMode(EHtmlPageMode::kDesign);
  view->Show();
  view->Navigate(u"about:blank");
  ASSERT_TRUE(view->LoadDocumentFromStream(
      "<html><body style=\"margin:0\"><div style=\"position:relative;width:3000px;height:100px\">"
      "<img id=\"far\" style=\"position:absolute;left:2000px;top:0;width:100px;height:20px\"></div></body></html>"));
  view->UpdateScrollBars(true);
  SelectControl(ById(view, u"far").get());
  view->SetCaretMoved();
  view->EnsureCaretVisible();
  // The picture spans 2000 to 2100 on the page, and its right end is to stand 10 pixels inside the
  // view. In a view 585 wide, Left would be 585 - 2100 - 10 = -1525, showing the picture from 475
  // to 575.
  EXPECT_EQ(view->BrowserLeft(), view->GetViewWidth() - 2000 - 100 - 10);
}

TEST_F(HtmlViewGeometryTest, AClosingViewIgnoresResizing) {
  TRecordingHtmlView* view = ShowPage(3000, 400);
  view->SetZoom(THtmlView::kZoomFitWidth);
  const int zoom = view->ZoomPercent();
  // Must come before the resize. At twice the width a new fit would roughly double the zoom, so an
  // unchanged value shows that the closing view took no notice.
  view->OnFormClose();
  view->SetBounds(0, 0, 1200, 400);
  // Called directly, so the handler is sure to run whether or not SetBounds triggers it.
  view->OnFormResize();
  EXPECT_EQ(view->ZoomPercent(), zoom) << "no new fit while closing";
}

}  // namespace
