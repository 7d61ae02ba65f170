#include <gtest/gtest.h>

#include "groundwork/TextExtent.h"

using groundwork::CFontObjManager;
using groundwork::GetMaxTextExtent;
using groundwork::GetTextExtent;

namespace {

SIZE Measure(const char16_t* text, int size = 10, const char16_t* face = u"Tahoma") {
  SIZE out{-1, -1};
  GetTextExtent(text, size, face, &out);
  return out;
}

}  // namespace

TEST(TextExtent, FontsAreCachedPerFaceAndSize) {
  CFontObjManager& cache = CFontObjManager::Instance();
  SIZE first = Measure(u"Candidate", 10, u"Cache Face");
  size_t fonts = cache.GetFontCount();
  SIZE second = Measure(u"Candidate", 10, u"Cache Face");
  EXPECT_EQ(first.cx, second.cx);
  EXPECT_EQ(first.cy, second.cy);
  EXPECT_EQ(cache.GetFontCount(), fonts);

  Measure(u"Candidate", 12, u"Cache Face");
  EXPECT_EQ(cache.GetFontCount(), fonts + 1);
  Measure(u"Candidate", 12, u"cache face");
  EXPECT_EQ(cache.GetFontCount(), fonts + 2);
  // An unknown face still measures, with a substitute.
  EXPECT_GT(first.cx, 0);
  EXPECT_GT(first.cy, 0);
}

TEST(TextExtent, LinesMnemonicsAndSizes) {
  SIZE one = Measure(u"Average");
  SIZE two = Measure(u"Average\r\nAv");
  EXPECT_EQ(two.cx, one.cx);
  EXPECT_EQ(two.cy, 2 * one.cy);
  EXPECT_EQ(Measure(u"Av\nAverage").cx, one.cx);
  EXPECT_EQ(Measure(u"a\rb\nc").cy, 3 * one.cy);

  // A single "&" marks a mnemonic and takes no room; "&&" shows one "&".
  EXPECT_EQ(Measure(u"&Save").cx, Measure(u"Save").cx);
  EXPECT_EQ(Measure(u"A&B").cx, Measure(u"AB").cx);
  EXPECT_GT(Measure(u"A&&B").cx, Measure(u"AB").cx);

  // At 96 pixels per inch 12 points are 16 pixels: taller than 10 points (13 pixels).
  SIZE larger = Measure(u"Average", 12);
  EXPECT_GT(larger.cx, one.cx);
  EXPECT_GT(larger.cy, one.cy);
  EXPECT_GE(larger.cy, 16);

  SIZE empty = Measure(u"");
  EXPECT_EQ(empty.cx, 0);
  EXPECT_EQ(empty.cy, 0);
  SIZE null = Measure(nullptr);
  EXPECT_EQ(null.cx, 0);
  // A face name longer than the font record's field is cut, never overrun.
  EXPECT_GT(Measure(u"x", 10, std::u16string(200, u'F').c_str()).cx, 0);
}

TEST(TextExtent, MaxExtentTakesWidthAndHeightSeparately) {
  SIZE out{-1, -1};
  GetMaxTextExtent({}, 10, u"Tahoma", &out);
  EXPECT_EQ(out.cx, 0);
  EXPECT_EQ(out.cy, 0);
  GetMaxTextExtent({u"", u""}, 10, u"Tahoma", &out);
  EXPECT_EQ(out.cx, 0);
  EXPECT_EQ(out.cy, 0);

  SIZE wide = Measure(u"A long one-line criterion");
  SIZE tall = Measure(u"ab\ncd");
  GetMaxTextExtent({u"A long one-line criterion", u"", u"ab\ncd"}, 10, u"Tahoma", &out);
  EXPECT_EQ(out.cx, wide.cx);
  EXPECT_EQ(out.cy, tall.cy);
}

#if defined(__SANITIZE_ADDRESS__)
// fontconfig loses a few bytes while it parses its configuration files, once per process;
// the leak checker of sanitizer builds is told so (one definition per test program).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
