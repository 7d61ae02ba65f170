// Bitmap resampling: pixels against a reference written from the filter formulas, the
// edges of the source, pictures with a side of one pixel, and two threads at once.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "lv/diagram/Resamplebitmap.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/vcl/Graphics.h"
#include "testkit/TestFiles.h"

using namespace Resamplebitmap;

namespace {

// Indexed by the filter's own value, both for the case list and for failure messages, so the names
// must stay in the order of the enumerators from rsBox to rsMitchell. A name out of place would
// have the reference compute another filter than the one Stretch was given.
constexpr const char* kFilterNames[] = {"box", "triangle", "hermite", "bell", "bspline", "lanczos3", "mitchell"};

// Opaque pixels drawn row by row from the caller's generator, which moves on with each one. A case
// put in before others therefore changes the pictures of those after it.
gfx::Bitmap RandomPicture(int width, int height, std::mt19937& random) {
  gfx::Bitmap picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.SetPixel(x, y, gfx::Color(0xFF000000u | (random() & 0xFFFFFFu)));
  return picture;
}

// Three bytes a pixel, top row first, with no header and no padding between rows: 7 by 5 gives 105
// bytes. The size has to travel separately, in the case list, and alpha takes no part in the
// comparison.
std::string RgbBytes(const gfx::Bitmap& picture) {
  std::string bytes;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      gfx::Color c = picture.GetPixel(x, y);
      bytes += {char(c.GetR()), char(c.GetG()), char(c.GetB())};
    }
  }
  return bytes;
}

// A radius of 0 asks for the filter's default; sw and sh are the source's sides, dw and dh the
// target's.
struct ReferenceCase {
  TResamplingFilter filter;
  float radius;
  int sw, sh, dw, dh;
};

// Works in three passes: each case's source and parameters are written out and resampled here,
// then one run of the script handles the whole list, then the results are compared file by file.
// The case's index ties its picture, its two files and its result together.
TEST(Resamplebitmap, MatchesTheReferenceForEveryFilterEnlargingAndShrinking) {
  std::mt19937 random(4311);
  std::vector<ReferenceCase> cases;
  for (int filter = rsBox; filter <= rsMitchell; ++filter) {
    auto f = TResamplingFilter(filter);
    cases.push_back({f, 0, 7, 5, 23, 17});   // enlarging, default radius
    cases.push_back({f, 0, 64, 64, 9, 13});  // shrinking strongly
    cases.push_back({f, 0, 40, 3, 17, 64});  // shrinking one way, enlarging the other
    cases.push_back({f, 2.5f, 29, 31, 41, 11});
    cases.push_back({f, 0, 50, 38, 25, 19});  // halving, as the print preview does
  }
  cases.push_back({rsHermite, 0, 101, 67, 25, 17});  // a quarter: two groups of four pixels a window
  cases.push_back({rsLanczos3, 0, 3, 3, 2, 2});      // windows far wider than the source
  // File names are appended straight to this, so it has to end in a separator.
  std::string folder = lvtest::FreshFolder("resample");
  std::ofstream list(folder + "cases.txt");
  std::vector<gfx::Bitmap> ours;
  for (size_t i = 0; i < cases.size(); ++i) {
    const ReferenceCase& c = cases[i];
    gfx::Bitmap source = RandomPicture(c.sw, c.sh, random);
    std::string in = folder + std::to_string(i) + ".in", out = folder + std::to_string(i) + ".out";
    lvtest::WriteAll(in, RgbBytes(source));
    // The stream writes a float with six significant digits. That is exact for 0 and 2.5; a radius
    // needing more digits would reach the script rounded while Stretch gets the full value.
    list << kFilterNames[c.filter] << ' ' << c.radius << ' ' << c.sw << ' ' << c.sh << ' ' << c.dw << ' ' << c.dh << ' '
         << in << ' ' << out << '\n';
    gfx::Bitmap target;
    Stretch(unsigned(c.dw), unsigned(c.dh), c.filter, c.radius, source, target);
    ours.push_back(target);
  }
  // Flushes the list before another process reads it; otherwise its last lines could still sit in
  // the buffer.
  list.close();
  lvtest::CommandResult run =
      lvtest::RunCommand("python3 " + lvtest::DataFile("resample_reference.py") + " " + folder + "cases.txt");
  // Stops here if the script failed, as its output files can't be relied on. The comparisons below
  // only expect, so one run reports each case that differs.
  ASSERT_EQ(run.status, 0);
  for (size_t i = 0; i < cases.size(); ++i) {
    const ReferenceCase& c = cases[i];
    EXPECT_EQ(RgbBytes(ours[i]), lvtest::ReadAll(folder + std::to_string(i) + ".out"))
        << kFilterNames[c.filter] << " radius " << c.radius << ' ' << c.sw << 'x' << c.sh << " to " << c.dw << 'x'
        << c.dh;
  }
}

TEST(Resamplebitmap, TwoByTwoToThreeByThreeKeepsTheCornersAndAveragesBetween) {
  gfx::Bitmap source(2, 2);
  source.SetPixel(0, 0, gfx::Color(0, 0, 0));
  source.SetPixel(1, 0, gfx::Color(200, 100, 0));
  source.SetPixel(0, 1, gfx::Color(0, 100, 200));
  source.SetPixel(1, 1, gfx::Color(200, 200, 200));
  gfx::Bitmap target;
  Stretch(3, 3, rsTriangle, 0, source, target);
  EXPECT_EQ(target.GetPixel(0, 0), source.GetPixel(0, 0));
  EXPECT_EQ(target.GetPixel(2, 0), source.GetPixel(1, 0));
  EXPECT_EQ(target.GetPixel(0, 2), source.GetPixel(0, 1));
  EXPECT_EQ(target.GetPixel(2, 2), source.GetPixel(1, 1));
  // Halfway between the two upper pixels: (0 + 200) / 2 = 100, (0 + 100) / 2 = 50, and 0.
  EXPECT_EQ(target.GetPixel(1, 0), gfx::Color(100, 50, 0));
  // The mean of all four: red (0 + 200 + 0 + 200) / 4, green (0 + 100 + 100 + 200) / 4 and blue (0
  // + 0 + 200 + 200) / 4 each give 100.
  EXPECT_EQ(target.GetPixel(1, 1), gfx::Color(100, 100, 100));
}

TEST(Resamplebitmap, NegativeLobesAreClampedAndRadiusZeroIsTheDefault) {
  // A sharp step: Lanczos overshoots on both sides of it.
  gfx::Bitmap step(8, 2);
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 2; ++y) step.SetPixel(x, y, x < 4 ? gfx::Color(0, 0, 0) : gfx::Color(255, 255, 255));
  gfx::Bitmap target;
  Stretch(29, 2, rsLanczos3, 0, step, target);
  EXPECT_EQ(target.GetPixel(0, 0), gfx::Color(0, 0, 0));
  EXPECT_EQ(target.GetPixel(28, 0), gfx::Color(255, 255, 255));

  // Weights are compared exactly, without a tolerance: the same radius has to give the same table,
  // not a close one. Counts are compared first, so the inner loop indexes both lists within their
  // counts.
  auto Same = [](const TContributorList& a, const TContributorList& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (a[i].count != b[i].count) return false;
      for (int k = 0; k < a[i].count; ++k)
        if (a[i].contributors[k].weight != b[i].contributors[k].weight ||
            a[i].contributors[k].pixel != b[i].contributors[k].pixel)
          return false;
    }
    return true;
  };
  EXPECT_TRUE(Same(BuildContributors(25, 10, rsHermite, 0), BuildContributors(25, 10, rsHermite, 1.0f)));
  // Shows that the radius matters at all; if it were ignored, the check above would pass too.
  EXPECT_FALSE(Same(BuildContributors(25, 10, rsHermite, 0), BuildContributors(25, 10, rsHermite, 0.5f)));
}

TEST(Resamplebitmap, MirroredIndexesStayInsideTheSource) {
  // Wide windows over short sources mirror past the far edge.
  for (int filter = rsBox; filter <= rsMitchell; ++filter) {
    for (int source : {2, 3, 5}) {
      for (int target : {2, 3, 4, 40}) {
        // With a radius of 9 one reflection is not enough: index -9 mirrored about 0 becomes 9,
        // still past the end of a source of five pixels.
        for (float radius : {0.0f, 9.0f}) {
          for (const TContributorEntry& entry : BuildContributors(source, target, TResamplingFilter(filter), radius)) {
            // Goes over the whole of contributors, not just the first count of them, so each slot
            // present must hold a valid index.
            for (const TContributor& c : entry.contributors) {
              ASSERT_GE(c.pixel, 0) << kFilterNames[filter] << ' ' << source << " to " << target;
              ASSERT_LT(c.pixel, source) << kFilterNames[filter] << ' ' << source << " to " << target;
            }
          }
        }
      }
    }
  }
}

// The source is one pixel wide, so each target row has a single colour. For five rows from three,
// row y matches source position y * 2 / 4, that is 0, 0.5, 1, 1.5, 2, with halves going up: rows
// 0, 1, 1, 2, 2.
TEST(Resamplebitmap, OnePixelSidesAreFilledByTheNearestPixel) {
  gfx::Bitmap column(1, 3);
  column.SetPixel(0, 0, gfx::Color(255, 0, 0));
  column.SetPixel(0, 1, gfx::Color(0, 255, 0));
  column.SetPixel(0, 2, gfx::Color(0, 0, 255));
  struct Case {
    int dw, dh;
    // Needs one entry for each of the dh rows; every column is checked against it.
    std::vector<gfx::Color> firstColumn;  // top down
  };
  const Case cases[] = {
      {4, 3, {gfx::Color(255, 0, 0), gfx::Color(0, 255, 0), gfx::Color(0, 0, 255)}},
      {2,
       5,
       {gfx::Color(255, 0, 0), gfx::Color(0, 255, 0), gfx::Color(0, 255, 0), gfx::Color(0, 0, 255),
        gfx::Color(0, 0, 255)}},
      {3, 1, {gfx::Color(0, 255, 0)}},  // a one-pixel target takes the middle
  };
  for (const Case& c : cases) {
    gfx::Bitmap target;
    Stretch(unsigned(c.dw), unsigned(c.dh), rsHermite, 0, column, target);
    // The size is asserted before any pixel is read, since the loops below run to dw and dh.
    ASSERT_EQ(target.Width(), c.dw);
    ASSERT_EQ(target.Height(), c.dh);
    for (int y = 0; y < c.dh; ++y)
      for (int x = 0; x < c.dw; ++x) EXPECT_EQ(target.GetPixel(x, y), c.firstColumn[size_t(y)]) << c.dw << 'x' << c.dh;
  }
  // No source pixels: a white target of the new size; no new size: an empty one.
  gfx::Bitmap target;
  Stretch(3, 2, rsBox, 0, gfx::Bitmap(), target);
  EXPECT_EQ(target, gfx::Bitmap(3, 2, gfx::Color(255, 255, 255)));
  // The target still holds the 3 by 2 picture from the call before, so this also shows that old
  // contents are dropped.
  Stretch(0, 2, rsBox, 0, column, target);
  EXPECT_TRUE(target.IsNull());
}

// The result of the separate source and target is the measure for the other two forms of the call.
TEST(Resamplebitmap, InPlaceAndOnClassLibraryBitmapsWithOneChangeNotification) {
  std::mt19937 random(7);
  gfx::Bitmap source = RandomPicture(12, 9, random), expected;
  Stretch(5, 20, rsMitchell, 0, source, expected);
  gfx::Bitmap inPlace = source;
  Stretch(5, 20, rsMitchell, 0, inPlace);
  EXPECT_EQ(inPlace, expected);

  vcl::TBitmap bitmap;
  bitmap.SetSize(12, 9);
  bitmap.Canvas().Handle()->BitBlt(0, 0, 12, 9, source, 0, 0);
  int changes = 0;
  // Attached only after the bitmap has been sized and drawn on, so that the count covers Stretch
  // alone.
  bitmap.OnChange = [&](vcl::TObject*) { ++changes; };
  Stretch(5, 20, rsMitchell, 0, bitmap);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(bitmap.PixelFormat(), vcl::pf24bit);
  EXPECT_EQ(bitmap.Image(), expected);
}

// The expected pictures are made one after the other before any thread starts. Filters and sizes
// differ between the threads, so working data shared by the calls would show in the pixels. Each
// thread writes its own target, and the repeats give the calls a chance to overlap; the last
// result of each is what gets compared.
TEST(Resamplebitmap, TwoThreadsResampleDifferentPicturesAtOnce) {
  std::mt19937 random(99);
  gfx::Bitmap a = RandomPicture(64, 48, random), b = RandomPicture(37, 61, random);
  gfx::Bitmap expectedA, expectedB, gotA, gotB;
  Stretch(150, 20, rsLanczos3, 0, a, expectedA);
  Stretch(19, 133, rsBSpline, 0, b, expectedB);
  std::thread first([&] {
    for (int i = 0; i < 20; ++i) Stretch(150, 20, rsLanczos3, 0, a, gotA);
  });
  std::thread second([&] {
    for (int i = 0; i < 20; ++i) Stretch(19, 133, rsBSpline, 0, b, gotB);
  });
  // Both joins must come before the comparisons, which read what the threads write.
  first.join();
  second.join();
  EXPECT_EQ(gotA, expectedA);
  EXPECT_EQ(gotB, expectedB);
}

TEST(Resamplebitmap, ByteClampAndSixteenBitMulDiv) {
  EXPECT_EQ(ClampByte(-1), 0);
  EXPECT_EQ(ClampByte(0), 0);
  EXPECT_EQ(ClampByte(255), 255);
  EXPECT_EQ(ClampByte(256), 255);
  // 300 * 400 = 120000 is already more than 16 bits hold, so the product has to be kept wider;
  // 120000 / 7 = 17142.86 is cut down, not rounded.
  EXPECT_EQ(MulDiv16(300, 400, 7), 17142);
  // The product, 4294836225, fits 32 bits only when unsigned; a signed one would overflow.
  EXPECT_EQ(MulDiv16(65535, 65535, 65535), 65535);
  // A divisor of zero yields 0 instead of a division fault.
  EXPECT_EQ(MulDiv16(1, 1, 0), 0);
}

}  // namespace
