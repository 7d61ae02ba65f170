#include <gtest/gtest.h>

#include "platform/base/FontSubstitution.h"
#include "platform/base/TextMetrics.h"

TEST(FontSubstitution, MapsWindowsFacesIgnoringCase) {
  EXPECT_EQ(platform::SubstituteFontFamily(u"Arial"), u"Liberation Sans");
  EXPECT_EQ(platform::SubstituteFontFamily(u"times new roman"), u"Liberation Serif");
  EXPECT_EQ(platform::SubstituteFontFamily(u"Tahoma"), u"DejaVu Sans");
  EXPECT_EQ(platform::SubstituteFontFamily(u"Noto Sans"), u"Noto Sans");
}

TEST(TextMetrics, FontsAlwaysResolveToAnInstalledFile) {
  EXPECT_EQ(platform::ScreenDpiX(), 96);
  for (const char16_t* face : {u"Tahoma", u"No Such Face 123", u"", u"DejaVu Sans Mono"}) {
    auto font = platform::Font::Create({face, -13});
    ASSERT_TRUE(font);
    EXPECT_FALSE(font->File().empty());
    EXPECT_GE(font->LineHeight(), 13);
    EXPECT_LE(font->LineHeight(), 20);
  }
  ASSERT_NE(platform::Font::Default(), nullptr);
}

TEST(TextMetrics, MonospacedWidthsAddUp) {
  auto mono = platform::Font::Create({u"DejaVu Sans Mono", -16});
  ASSERT_TRUE(mono);
  LONG one = mono->MeasureText(u"x", false).cx;
  EXPECT_GT(one, 0);
  EXPECT_EQ(mono->MeasureText(u"abcdefghij", false).cx, 10 * one);
  // Without mnemonics "&" is an ordinary character.
  EXPECT_EQ(mono->MeasureText(u"&a", false).cx, 2 * one);
  EXPECT_EQ(mono->MeasureText(u"&a", true).cx, one);
  // A character outside the BMP counts once.
  EXPECT_EQ(mono->MeasureText(u"\U0001F600", false).cy, mono->LineHeight());
  // A cell height gives a font whose ascent and descent fill it.
  auto cell = platform::Font::Create({u"DejaVu Sans", 20});
  ASSERT_TRUE(cell);
  EXPECT_NEAR(cell->LineHeight(), 20, 1);
}

#if defined(__SANITIZE_ADDRESS__)
// fontconfig loses a few bytes while it parses its configuration files, once per process;
// the leak checker of sanitizer builds is told so (one definition per test program).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
