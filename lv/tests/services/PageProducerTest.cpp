// The page producer: scaling, slicing with overlap and page breaks, page order and
// centring. Paper sizes are given in twips at 96 pixels per inch (15 twips a pixel) and no
// printer is installed, so the page area is the paper less the page setup's margins.

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/document/PageSetup.h"
#include "lv/services/PageProducer.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/testkit/FakePrinter.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

constexpr int kTwipsPerPixel = 15;

class PageProducerTest : public VclTest {
 protected:
  void SetUp() override {
    SetPrintSystem(&printers);
    Screen->SetPixelsPerInch(96);
    form = New<TForm>(Application);
    producer = std::make_unique<CBitmapPageProducer>(form);
    setup.SetLeftMargin(0);
    setup.SetRightMargin(0);
    setup.SetTopMargin(0);
    setup.SetBottomMargin(0);
    setup.SetAdjustSize(100);
  }
  void TearDown() override {
    producer.reset();
    SetPrintSystem(&vcltest::TestPrintSystem());
    VclTest::TearDown();
  }
  // A page area of width x height pixels.
  void Run(int contentWidth, int contentHeight, int pageWidth, int pageHeight) {
    producer->Initialize(gfx::Bitmap(contentWidth, contentHeight, gfx::Color(0xFF336699)), setup,
                         pageWidth * kTwipsPerPixel, pageHeight * kTwipsPerPixel);
  }
  using Slices = std::vector<CBitmapPageProducer::Slice>;
  FakePrintSystem printers;
  TForm* form = nullptr;
  std::unique_ptr<CBitmapPageProducer> producer;
  CPageSetup setup;
};

}  // namespace

TEST_F(PageProducerTest, ContentWithinOnePageIsOnePage) {
  Run(300, 400, 600, 800);
  EXPECT_EQ(producer->GetPageCount(), 1);
  EXPECT_EQ(producer->ColumnSlices(), (Slices{{0, 300}}));
  EXPECT_THROW(producer->PlacementOf(2), std::out_of_range);
  EXPECT_THROW(producer->PlacementOf(0), std::out_of_range);
}

// A page's picture is laid out in the pixels the page's content is measured in, whatever
// the screen's pixels per inch (a large desktop font grows them): the printout keeps its size.
TEST_F(PageProducerTest, ThePagesPixelsDoNotFollowTheScreen) {
  const std::pair<int, int> usual =
      CBitmapPageProducer::ContentPixels(setup, 600 * kTwipsPerPixel, 800 * kTwipsPerPixel);
  EXPECT_EQ(usual, (std::pair<int, int>{600, 800}));
  Screen->SetPixelsPerInch(154);
  EXPECT_EQ(CBitmapPageProducer::ContentPixels(setup, 600 * kTwipsPerPixel, 800 * kTwipsPerPixel), usual);
  Run(300, 1000, 600, 800);
  EXPECT_EQ(producer->GetPageCount(), 2) << "a page holds 800 of the picture's rows, as at 96";
}

TEST_F(PageProducerTest, TheLastRowIsShortAndCentredWhenAsked) {
  setup.SetCentering(CPageSetup::cenVertically);
  Run(600, 2000, 600, 800);
  EXPECT_EQ(producer->RowSlices(), (Slices{{0, 800}, {800, 1600}, {1600, 2000}}));
  EXPECT_EQ(producer->PlacementOf(3).destination.top, (800 - 400) / 2);
  EXPECT_EQ(producer->PlacementOf(1).destination.top, 0);
}

TEST_F(PageProducerTest, NeighbouringSlicesShareTheOverlap) {
  producer->SetOverlap(1, 0);
  Run(1000, 100, 400, 800);
  EXPECT_EQ(producer->ColumnSlices(), (Slices{{0, 400}, {399, 799}, {798, 1000}}));
}

TEST_F(PageProducerTest, PageBreaksEndARowOnlyInPercentageMode) {
  producer->SetPageBreaks({500});
  Run(600, 1200, 600, 800);
  EXPECT_EQ(producer->RowSlices(), (Slices{{0, 500}, {500, 1200}}));
  setup.SetScaling(CPageSetup::scFit);
  setup.SetFitWide(1);
  setup.SetFitTall(2);
  Run(600, 1200, 600, 800);
  EXPECT_EQ(producer->RowSlices(), (Slices{{0, 800}, {800, 1200}}));
}

TEST_F(PageProducerTest, FitToPagesScalesDownOnlyAndPercentagesResample) {
  setup.SetScaling(CPageSetup::scFit);
  setup.SetFitWide(1);
  setup.SetFitTall(1);
  Run(1200, 1600, 600, 800);
  EXPECT_DOUBLE_EQ(producer->Scale(), 0.5);
  EXPECT_EQ(producer->Content().Width(), 600);
  EXPECT_EQ(producer->GetPageCount(), 1);
  Run(300, 400, 600, 800);
  EXPECT_DOUBLE_EQ(producer->Scale(), 1.0);
  EXPECT_EQ(producer->Content().Width(), 300);
  setup.SetScaling(CPageSetup::scAdjust);
  for (int percentage : {99, 100, 101}) {
    setup.SetAdjustSize(percentage);
    Run(200, 100, 600, 800);
    EXPECT_EQ(producer->Content().Width(), 200 * percentage / 100) << percentage;
  }
}

TEST_F(PageProducerTest, PagesRunDownThenAcrossOrAcrossThenDown) {
  setup.SetPageOrder(CPageSetup::pgoDownThenAcross);
  Run(1200, 2400, 600, 800);  // 2 columns, 3 rows
  ASSERT_EQ(producer->GetPageCount(), 6);
  EXPECT_EQ(producer->PlacementOf(4).source, (gfx::Rect{600, 0, 1200, 800}));
  setup.SetPageOrder(CPageSetup::pgoAcrossThenDown);
  Run(1200, 2400, 600, 800);
  EXPECT_EQ(producer->PlacementOf(4).source, (gfx::Rect{600, 800, 1200, 1600}));
}

// Slicing advances whatever the overlap, half the page area or more included, and a paper
// of no size ends at once.
TEST_F(PageProducerTest, SlicingEndsWhateverTheOverlapAndAPaperOfNothingHasNoPages) {
  producer->SetOverlap(300, 500);
  Run(2000, 2000, 600, 800);
  EXPECT_EQ(producer->ColumnSlices(), (Slices{{0, 600}, {300, 2000}}));
  EXPECT_EQ(producer->RowSlices(), (Slices{{0, 800}, {300, 2000}}));
  producer->SetOverlap(0, 0);
  Run(2000, 2000, 0, 0);
  EXPECT_EQ(producer->GetPageCount(), 0);
}

// A picture whose end is white, as the paper is: the white beyond the last page is no page
// of its own, across or down; a last slice with anything on it stays, however little.
TEST_F(PageProducerTest, NoLastPageHoldsOnlyTheWhiteBeyondThePicture) {
  struct Case {
    int width, height, inkRight, inkBottom;  // the picture, and the part of it drawn on
    Slices columns, rows;
  };
  for (const Case& c : {Case{610, 1700, 600, 1600, {{0, 600}}, {{0, 800}, {800, 1600}}},
                        Case{600, 1700, 600, 1601, {{0, 600}}, {{0, 800}, {800, 1600}, {1600, 1700}}},
                        Case{300, 300, 0, 0, {{0, 300}}, {{0, 300}}}}) {
    gfx::Bitmap picture(c.width, c.height, gfx::Color(0xFFFFFFFF));
    for (int y = 0; y < c.inkBottom; ++y)
      for (int x = 0; x < c.inkRight; ++x) picture.SetPixel(x, y, gfx::Color(0xFF336699));
    producer->Initialize(std::move(picture), setup, 600 * kTwipsPerPixel, 800 * kTwipsPerPixel);
    EXPECT_EQ(producer->ColumnSlices(), c.columns) << c.width << " x " << c.height;
    EXPECT_EQ(producer->RowSlices(), c.rows) << c.width << " x " << c.height;
  }
}

// Lines of letters (no two rows of a line alike) in a frame: a page that would end inside a
// line ends in the white above it, frame and all; a page without such white within a quarter
// of it ends where it fills the page.
TEST_F(PageProducerTest, APageEndsBetweenLinesNotThroughTheirLetters) {
  const auto lines = [](int height, int lineTop, int lineHeight, int pitch) {
    gfx::Bitmap picture(600, height, gfx::Color(0xFFFFFFFF));
    for (int y = 0; y < height; ++y) {
      picture.SetPixel(0, y, gfx::Color(0xFF000000));
      picture.SetPixel(599, y, gfx::Color(0xFF000000));
      if ((y - lineTop) % pitch >= lineHeight) continue;
      for (int x = 10; x < 590; ++x) picture.SetPixel(x, y, gfx::Color((x + y) % 3 ? 0xFF000000 : 0xFFFFFFFF));
    }
    return picture;
  };
  // Lines of 20 pixels every 30 from 10: the line at 790 to 810 straddles the page's end.
  producer->Initialize(lines(1500, 10, 20, 30), setup, 600 * kTwipsPerPixel, 800 * kTwipsPerPixel);
  EXPECT_EQ(producer->RowSlices(), (Slices{{0, 789}, {789, 1500}}));
  // One picture taller than the page (no white row in it): cut where the page is full.
  producer->Initialize(lines(1500, 0, 1500, 1500), setup, 600 * kTwipsPerPixel, 800 * kTwipsPerPixel);
  EXPECT_EQ(producer->RowSlices(), (Slices{{0, 800}, {800, 1500}}));
}

TEST_F(PageProducerTest, FieldsOfAPageInTheirReplacingOrder) {
  Run(600, 2000, 600, 800);
  producer->Project = u"Kaizen";
  producer->Tool = u"Team";
  producer->UserName = u"Ada";
  const std::vector<std::u16string> fields = producer->FieldsOf(2);
  ASSERT_EQ(fields.size(), 7u);
  EXPECT_EQ(fields[0], u"page=2");
  EXPECT_EQ(fields[1], u"pages=3");
  EXPECT_EQ(fields[2], u"project=Kaizen");
  EXPECT_EQ(fields[4], u"name=Ada");
  EXPECT_EQ(fields[5].rfind(u"date=", 0), 0u);
}
