// Font sizes, colours and lengths.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/ComBSTR.h"
#include "webtext/dom/HtmlConversions.h"

namespace {

// Checks the conversions between HTML text and numbers for font sizes, colours and lengths. Input
// that cannot be used does not raise an error: sizes fall back to small or 12, or are clamped to 8
// and 36 points, colours give zero or the caller's default, and lengths give zero.
TEST(HtmlConversions, FontSizes) {
  EXPECT_EQ(std::u16string(SizeIntToTextMap(0)), u"small");
  EXPECT_EQ(std::u16string(SizeIntToTextMap(8)), u"small");
  EXPECT_EQ(std::u16string(SizeIntToTextMap(4)), u"medium");
  EXPECT_EQ(TextMaptoSizeInt(u"medium"), 14);
  EXPECT_EQ(TextMaptoSizeInt(u"Medium"), 12);
  EXPECT_EQ(TextMaptoSizeInt(nullptr), 12);
  EXPECT_EQ(PointToHTML(13), 3);
  EXPECT_EQ(PointToHTML(14), 4);
  for (int points : {8, 10, 12, 14, 18, 24, 36}) EXPECT_EQ(HTMLToPoint(PointToHTML(points)), points);
  EXPECT_EQ(HTMLToPoint(-5), 8);
  EXPECT_EQ(HTMLToPoint(99), 36);
}

TEST(HtmlConversions, ColoursBetweenTextAndValue) {
  EXPECT_EQ(FlipColor(0x123456), 0x563412ul);
  // The top byte is dropped before the red and blue bytes trade places.
  EXPECT_EQ(FlipColor(0xFF123456), 0x563412ul);
  EXPECT_EQ(ColorToHex(0), u"#000000");
  EXPECT_EQ(ColorToHex(0xFF), u"#0000ff");
  EXPECT_EQ(ColorToHex(0x1000000), u"#1000000");  // nothing is cut
  EXPECT_EQ(HexToColor(u"#ff8000"), 0xFF8000ul);
  EXPECT_EQ(HexToColor(u"xff8000"), 0xFF8000ul);
  // The first character is skipped whatever it is, then leading blanks, and reading stops at the
  // first character that is no hex digit, leaving 12.
  EXPECT_EQ(HexToColor(u"# 12zz"), 0x12ul);
  EXPECT_EQ(HexToColor(u""), 0ul);
  EXPECT_EQ(HexToColor(nullptr), 0ul);

  struct Case {
    const char16_t* text;
    unsigned long expected;
  };
  // Text colours come back with red in the lowest byte, so #0000FF becomes 0xFF0000. The default 7
  // is returned for empty text and for the lower-case word transparent only.
  const Case cases[] = {
      // clang-format off
      {u"#0000FF", 0xFF0000},  {u"transparent", 7}, {u"", 7}, {u"Transparent", 0},
      {u"red", 0x0000FF},      {u"white", 0xFFFFFF}, {u"#f00", 0x0000FF}, {u"rgb(1, 2, 3)", 0x030201},
      {u"#a1b2c3", 0xC3B2A1},
      // clang-format on
  };
  for (const Case& c : cases) {
    ATL::CComBSTR text(c.text);
    VARIANT value;
    platform::VariantInit(&value);
    value.vt = VT_BSTR;
    // The variant merely borrows the string; it is never cleared, so the CComBSTR remains the one
    // owner.
    value.bstrVal = text;
    EXPECT_EQ(HTMLColorToColor(&value, 7), c.expected) << std::string(c.text, c.text + std::u16string(c.text).size());
  }
  VARIANT number;
  platform::VariantInit(&number);
  number.vt = VT_I4;
  number.lVal = 0x123456;
  // An integer variant passes through without a byte swap, while a floating-point one yields the
  // default.
  EXPECT_EQ(HTMLColorToColor(&number, 7), 0x123456ul);
  number.vt = VT_R8;
  number.dblVal = 1;
  EXPECT_EQ(HTMLColorToColor(&number, 7), 7ul);
}

TEST(HtmlConversions, Lengths) {
  EXPECT_DOUBLE_EQ(ConvertHTMLLengthUnit(u"1in", CUnitConvert::Points), 72);
  EXPECT_DOUBLE_EQ(ConvertHTMLLengthUnit(u"12pt", CUnitConvert::Inches), 12.0 * 20 / 1440);
  EXPECT_NEAR(ConvertHTMLLengthUnit(u"2.5cm", CUnitConvert::Millimeters), 25, 1e-9);
  EXPECT_NEAR(ConvertHTMLLengthUnit(u"6pc", CUnitConvert::Points), 72, 1e-9);
  // Pixels per inch depend on the display, so the expected value is derived from ConvertToUnit
  // instead of being fixed.
  EXPECT_NEAR(ConvertHTMLLengthUnit(u"96px", CUnitConvert::Inches),
              96 / ConvertToUnit(1, CUnitConvert::Inches, CUnitConvert::PixelsX), 1e-9);
  // Units are matched in lower case, and a missing number, a missing unit or a relative unit all
  // give zero.
  for (const char16_t* zero : {u"1IN", u"12", u"50%", u"2em", u"pt", u"", static_cast<const char16_t*>(nullptr)})
    EXPECT_EQ(ConvertHTMLLengthUnit(zero, CUnitConvert::Points), 0);
}

}  // namespace
