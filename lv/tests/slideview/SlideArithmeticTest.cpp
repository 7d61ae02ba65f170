// The slide view's arithmetic as tables: the slide show's centring shift, the size of a
// node that holds a picture, the print page table with its ranges, and the placement of a
// picture in a PowerPoint placeholder.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "lv/slideview/PowerPointExport.h"
#include "lv/slideview/SlideGeometry.h"
#include "lv/slideview/SlidePrint.h"

namespace {

using namespace slideview;
using vcl::TPoint;
using vcl::TRect;

TEST(SlideShowCentring, ShiftsTheDrawingToTheMiddleOfTheWindow) {
  constexpr int kInch = 1440;
  struct TCase {
    TRect drawing;
    TRect window;  // pixels
    int dpi, zoom;
    std::optional<int> shift;
  } cases[] = {
      // 4 inches in 10: the left edge 3 inches from the window's.
      {{0, 0, 4 * kInch, 2 * kInch}, {0, 0, 960, 700}, 96, 100, 3 * kInch},
      // At 200 % the drawing is 8 inches on screen: its edge lies 1 inch in, i.e. at
      // 720 drawing twips.
      {{0, 0, 4 * kInch, 2 * kInch}, {0, 0, 960, 700}, 96, 200, kInch / 2},
      // A drawing that starts 1 inch in moves by that much less.
      {{kInch, 500, 5 * kInch, 900}, {0, 0, 960, 700}, 96, 100, 2 * kInch},
      // Only the window's width counts, wherever it lies.
      {{0, 0, 4 * kInch, 2 * kInch}, {200, 50, 1160, 700}, 96, 100, 3 * kInch},
      // Exactly as wide as the window: no shift needed, still centred.
      {{0, 0, 10 * kInch, kInch}, {0, 0, 960, 700}, 96, 100, 0},
      // Wider than the window: nothing moves.
      {{0, 0, 11 * kInch, kInch}, {0, 0, 960, 700}, 96, 100, std::nullopt},
      {{0, 0, 6 * kInch, kInch}, {0, 0, 960, 700}, 96, 200, std::nullopt},
      // Odd sizes truncate toward zero at every step: f = 14385 (959 px), d = 3001.
      {{0, 0, 3001, 10}, {0, 0, 959, 700}, 96, 100, 7192 - 1500},
      // At 150 %: d = 4501, shift = 7200 - 2250 = 4950, t = 3300.
      {{0, 0, 3001, 10}, {0, 0, 960, 700}, 96, 150, 3300},
      // A resolution of 120 pixels per inch: 1200 pixels are 10 inches.
      {{0, 0, 4 * kInch, kInch}, {0, 0, 1200, 700}, 120, 100, 3 * kInch},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " width " << c.drawing.Width());
    EXPECT_EQ(CenterForShowShift(c.drawing, c.window, c.dpi, c.zoom), c.shift);
  }
}

TEST(SlidePictureNode, IsThePictureAndTenPixelsInTwips) {
  struct TCase {
    int width, height, dpiX, dpiY;
    TPoint size;
  } cases[] = {
      {86, 38, 96, 96, {1440, 720}}, {100, 100, 96, 96, {1650, 1650}},  // 110 px × 15
      {1, 1, 120, 72, {132, 220}},                                      // 11 × 1440 / 120 and 11 × 1440 / 72
      {7, 0, 96, 96, {255, 150}},  // 17 × 15; an empty height still gets the margin
      {0, 0, 0, 96, {0, 150}},     // no resolution gives no size on that axis
  };
  for (const TCase& c : cases) EXPECT_EQ(PictureNodeSize(c.width, c.height, c.dpiX, c.dpiY), c.size);
}

TEST(SlidePrintPages, NumbersRunOnAcrossTheSlides) {
  const std::vector<TSlidePages> table = BuildPageTable({1, 2, 1});
  EXPECT_EQ(table, (std::vector<TSlidePages>{{1, 1}, {2, 2}, {4, 1}}));
  EXPECT_TRUE(BuildPageTable({}).empty());

  struct TCase {
    TPrintRangeKind kind;
    int current, firstSlide, lastSlide;
    TPrintPages pages;
  } cases[] = {
      {TPrintRangeKind::kAll, 0, 1, 3, {4, 1, 4, TPrintRangeKind::kAll}},
      // The second slide shown: its two pages, printed as a range of slides.
      {TPrintRangeKind::kCurrentSlide, 1, 1, 3, {4, 2, 3, TPrintRangeKind::kSlides}},
      {TPrintRangeKind::kCurrentSlide, 2, 1, 3, {4, 4, 4, TPrintRangeKind::kSlides}},
      {TPrintRangeKind::kSlides, 0, 2, 3, {4, 2, 4, TPrintRangeKind::kSlides}},
      {TPrintRangeKind::kSlides, 0, 1, 1, {4, 1, 1, TPrintRangeKind::kSlides}},
      // Slide numbers the dialog should have refused stay within the presentation.
      {TPrintRangeKind::kSlides, 0, 0, 9, {4, 1, 4, TPrintRangeKind::kSlides}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.kind) << " slides " << c.firstSlide << "-"
                                    << c.lastSlide);
    const TPrintPages pages = PrintRange(table, c.kind, c.current, c.firstSlide, c.lastSlide);
    EXPECT_EQ(pages, c.pages);
  }
  EXPECT_EQ(PrintRange(table, TPrintRangeKind::kCurrentSlide, 1, 1, 3).Count(), 2);
  // No slides: nothing to print.
  EXPECT_EQ(PrintRange({}, TPrintRangeKind::kAll, 0, 1, 1).Count(), 0);
}

TEST(SlidePrintPages, FindsTheSlideOfEveryPage) {
  const std::vector<TSlidePages> table = BuildPageTable({1, 2, 0, 1});
  struct TCase {
    int page;
    std::optional<TSlidePage> found;
  } cases[] = {
      {1, TSlidePage{0, 1}}, {2, TSlidePage{1, 1}}, {3, TSlidePage{1, 2}},
      {4, TSlidePage{3, 1}},  // the slide without pages is passed over
      {0, std::nullopt},     {5, std::nullopt},     {-1, std::nullopt},
  };
  for (const TCase& c : cases) EXPECT_EQ(FindPrintPage(table, c.page), c.found) << "page " << c.page;
}

TEST(PowerPointPictureFit, CentresSmallPicturesAndFitsLargeOnes) {
  const TPictureFrame placeholder{36, 126, 648, 378};
  struct TCase {
    double width, height;
    TPictureFrame frame;
  } cases[] = {
      // Fits: its own size, centred (324 - 100, 189 - 50).
      {200, 100, {260, 265, 200, 100}},
      // Odd sizes: w div 2 truncates before the subtraction, and so does the sum.
      {201, 101, {36 + 224, 126 + 139, 201, 101}},
      // Fractions of a point count as the whole points below them.
      {200.9, 100.9, {260, 265, 200, 100}},
      // Wider than 4:3: the placeholder's width, centred vertically.
      {900, 300, {36, 126 + (378 - 216) / 2.0f, 648, 216}},
      // Tall: the placeholder's height, centred horizontally.
      {300, 600, {36 + (648 - 189) / 2.0f, 126, 189, 378}},
      // As wide as the placeholder counts as not fitting; exactly 4:3 goes by height.
      {648, 100, {36, 126 + (378 - 100) / 2.0f, 648, 100}},
      {800, 600, {36 + (648 - 504) / 2.0f, 126, 504, 378}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    office::Picture picture;
    picture.widthPoints = c.width;
    picture.heightPoints = c.height;
    const TPictureFrame frame = FitPictureToPlaceholder(placeholder, picture);
    EXPECT_FLOAT_EQ(frame.left, c.frame.left);
    EXPECT_FLOAT_EQ(frame.top, c.frame.top);
    EXPECT_FLOAT_EQ(frame.width, c.frame.width);
    EXPECT_FLOAT_EQ(frame.height, c.frame.height);
  }
}

}  // namespace
