// The print preview: navigation over the pages that fit, the page cache across zooms and
// page setup, and its bound.

#include <gtest/gtest.h>

#include "lv/services/PrintPreview.h"
#include "lv/services/PrintService.h"
#include "lv/tests/services/PrintTestSupport.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/FakePrinter.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Runs the print preview modally over a book of a given length and lets a script operate it.
// Preview sets up the book and the script, then starts the service, and closes the form once the
// script returns. Scripts paint the page area onto a recording surface themselves, since pages are
// drawn and the navigation is settled by painting. The cache tests compare two counters:
// RenderedPages keeps growing with each page drawn, while CachedPages tells how many are held at
// the moment.
class PrintPreviewTest : public lvtest::PrintFixture {
 protected:
  // Runs the preview of a book of `pages` pages with the script.
  void Preview(int pages, std::function<void(TPrintPreviewForm&)> script) {
    Book(pages);
    ExpectModal(u"PrintPreviewForm", [script](TCustomForm& shown) {
      auto& preview = static_cast<TPrintPreviewForm&>(shown);
      script(preview);
      shown.SetModalResult(mrCancel);
    });
    service.PrintPreview();
  }
  static void Paint(TPrintPreviewForm& preview) {
    gfx::DeviceInfo info;
    // Physical and usable sizes are equal, so the surface has no margins and covers exactly the
    // paint box.
    info.width = info.physicalWidth = preview.pbPages->Width();
    info.height = info.physicalHeight = preview.pbPages->Height();
    gfx::RecordingSurface surface(info);
    preview.pbPages->PaintTo(surface);
  }
  // A window that shows two rows of two A4 pages at 50 %.
  static void FourAtATime(TPrintPreviewForm& preview) {
    preview.SetWindowState(wsNormal);
    // Alignment goes off before the bounds are set, because an aligned control gets its bounds
    // from its parent. At 96 pixels per inch an A4 page is about 794 by 1123, so at 50 % two
    // across need about 794 of the 850 and two down about 1123 of the 1200.
    preview.sbPages->SetAlign(alNone);
    preview.sbPages->SetBounds(0, 30, 850, 1200);
    preview.tbiZoom->SetItemIndex(5);  // 50 %
    preview.OnZoomChange(preview.tbiZoom);
    Paint(preview);
  }
};

}  // namespace

TEST_F(PrintPreviewTest, NoPagesDrawNothingAndDisableTheNavigation) {
  Preview(0, [](TPrintPreviewForm& preview) {
    Paint(preview);
    EXPECT_EQ(preview.PageCount(), 0);
    for (TButton* button : {preview.tbiFirst, preview.tbiPrevious, preview.tbiNext, preview.tbiLast})
      EXPECT_FALSE(button->Enabled()) << platform::ToUtf8(button->Name());
    EXPECT_EQ(preview.RenderedPages(), 0);
  });
}

TEST_F(PrintPreviewTest, LastPageShowsTheFinalScreenfulAndNextIsTakenBack) {
  Preview(10, [](TPrintPreviewForm& preview) {
    FourAtATime(preview);
    ASSERT_EQ(preview.PageCount(), 10);
    Click(*preview.tbiLast);
    Paint(preview);
    // FirstPage counts from 0: 10 pages less the 4 shown gives 6, which the status line shows as
    // page 7.
    EXPECT_EQ(preview.FirstPage(), 6) << "pages 7 to 10";
    EXPECT_TRUE(preview.tbiFirst->Enabled());
    EXPECT_TRUE(preview.tbiPrevious->Enabled());
    EXPECT_FALSE(preview.tbiNext->Enabled());
    EXPECT_FALSE(preview.tbiLast->Enabled());
    const int last = preview.FirstPage();
    // The button is disabled here, so the handler is called directly to try a step past the end.
    // The position is read after the next paint.
    preview.OnNextClick(&preview);
    Paint(preview);
    EXPECT_EQ(preview.FirstPage(), last) << "the first page never passes the last screenful";
    EXPECT_EQ(preview.lblStatus->Caption(), u"Page " + platform::FromUtf8(std::to_string(last + 1)) + u" of 10");
  });
}

TEST_F(PrintPreviewTest, ZoomingBackReusesTheCachedPicturesAndPageSetupDrawsAgain) {
  Preview(2, [this](TPrintPreviewForm& preview) {
    FourAtATime(preview);
    const int drawn = preview.RenderedPages();
    EXPECT_EQ(drawn, 2);
    Click(*preview.tbiZoomIn);  // 75 %
    Paint(preview);
    Click(*preview.tbiZoomOut);  // 50 %
    Paint(preview);
    Click(*preview.tbiZoomIn);
    Paint(preview);
    // Three more paints at 75 %, 50 % and 75 % leave the count at 2, so a zoom change must not
    // empty the cache.
    EXPECT_EQ(preview.RenderedPages(), drawn) << "other zooms are scaled from the pictures drawn once";
    EXPECT_EQ(preview.CachedPages(), 2);
    Click(*preview.tbiPageSetup);
    EXPECT_EQ(handler.pageSetups, 1);
    // Page setup empties the cache at once, but the pages are drawn again only at the next paint.
    EXPECT_EQ(preview.CachedPages(), 0);
    Paint(preview);
    EXPECT_GT(preview.RenderedPages(), drawn) << "the pages shown are drawn again";
  });
}

// Ctrl and the wheel turned towards the user zoom in, away from the user out (no further
// than the last percentage); the wheel alone moves the pages by the bar's increment.
TEST_F(PrintPreviewTest, CtrlAndTheWheelZoomAndTheWheelAloneScrollsThePages) {
  Preview(3, [](TPrintPreviewForm& preview) {
    preview.SetWindowState(wsNormal);
    preview.sbPages->SetAlign(alNone);
    preview.sbPages->SetBounds(0, 30, 850, 600);
    Paint(preview);
    ASSERT_EQ(preview.tbiZoom->Text(), u"100%");
    const TPoint over{200, 200};
    PhysicalWheel(*preview.pbPages, over, -120, ssCtrl);
    EXPECT_EQ(preview.tbiZoom->Text(), u"150%");
    std::vector<std::u16string> out;
    // Four notches out from 150 % give 100, 75 and 50, and the fourth stays at 50 because the list
    // ends there.
    for (int i = 0; i < 4; ++i) {
      PhysicalWheel(*preview.pbPages, over, 120, ssCtrl);
      out.push_back(preview.tbiZoom->Text());
    }
    EXPECT_EQ(out, (std::vector<std::u16string>{u"100%", u"75%", u"50%", u"50%"}));
    EXPECT_FALSE(preview.tbiZoomOut->Enabled());
    // Two notches in lead from 50 % over 75 % back to 100 %, the zoom the plain wheel must then
    // leave unchanged.
    PhysicalWheel(*preview.pbPages, over, -120, ssCtrl);
    PhysicalWheel(*preview.pbPages, over, -120, ssCtrl);
    ASSERT_EQ(preview.tbiZoom->Text(), u"100%");
    Paint(preview);
    const int step = preview.sbPages->VertScrollBar().Increment;
    EXPECT_EQ(preview.sbPages->VertScrollBar().Position, 0);
    PhysicalWheel(*preview.pbPages, over, -120);
    EXPECT_EQ(preview.sbPages->VertScrollBar().Position, step) << "towards the user: down the pages";
    EXPECT_EQ(preview.tbiZoom->Text(), u"100%");
    // The first notch undoes the one step down; the second would go above the top and is held at
    // 0.
    PhysicalWheel(*preview.pbPages, over, 120);
    PhysicalWheel(*preview.pbPages, over, 120);
    EXPECT_EQ(preview.sbPages->VertScrollBar().Position, 0) << "no further than the top";
  });
}

// The cache of drawn pages is bounded, whatever the pages and zooms shown.
TEST_F(PrintPreviewTest, TheCacheStaysWithinItsBoundDroppingTheOldestPages) {
  Preview(12, [](TPrintPreviewForm& preview) {
    const gfx::Bitmap& first = preview.GetPageBitmap(0);
    // Counts four bytes for each pixel. Converting the width first makes the whole product
    // std::size_t, so it cannot overflow an int.
    const std::size_t onePage = std::size_t(first.Width()) * first.Height() * 4;
    preview.SetCacheLimitForTesting(3 * onePage);
    // Page 0 is already drawn, so the loop adds 11 pages for a total of 12. With room for three,
    // pages 9, 10 and 11 remain.
    for (int page = 0; page < 12; ++page) preview.GetPageBitmap(page);
    EXPECT_LE(preview.CachedBytes(), 3 * onePage);
    EXPECT_EQ(preview.CachedPages(), 3);
    preview.GetPageBitmap(11);
    EXPECT_EQ(preview.RenderedPages(), 12) << "the newest pages stay";
    // Page 0 was dropped long ago, so asking for it draws a thirteenth time, while page 11 just
    // before came from the cache.
    preview.GetPageBitmap(0);
    EXPECT_EQ(preview.RenderedPages(), 13) << "the oldest went";
  });
  // The default bound is 256 times 2^20, or 268435456 bytes; the small limit above applies to that
  // one form.
  EXPECT_EQ(TPrintPreviewForm::kPageCacheBytes, std::size_t(256) << 20);
}
