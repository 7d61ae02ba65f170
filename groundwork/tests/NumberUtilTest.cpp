#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "groundwork/MathUtil.h"
#include "groundwork/NumberUtil.h"
#include "testkit/TestKit.h"
#include "testkit/TestLocale.h"

using namespace groundwork;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The parsed value, or NaN when the text is not a number (the readers never produce NaN).
double Parse(const char16_t* text, ENumberFormat format) {
  double value = kNaN;
  return StrToDouble(text, &value, format) ? value : kNaN;
}

// The raw text by the plain digit loop, step by step in floating point: round up at the
// 14th significant digit, scale into [1, 10), take 15 digits each with an epsilon nudge
// and the rest rounded up at the 15th digit's place, then lay them out. The writer takes
// shortcuts past this loop; it must give the same text for every value.
double RoundUpAtPlace(double v, int n) {
  const double p = PowerOfTen(n);
  const double r = std::floor(v / p + 0.5) * p;
  return v >= r ? v : r;
}

std::u16string RawTextByDigitLoop(double x) {
  if (IsDoubleEqual(x, 0.0)) return u"0";
  const double a = std::fabs(x);
  const int b = static_cast<int>(std::floor(std::log10(a)));
  const double d = RoundUpAtPlace(a, b - 13 < -15 ? -15 : b - 13);
  const int e = static_cast<int>(std::floor(std::log10(d)));
  double m = RoundUpAtPlace(d / PowerOfTen(e), -15);
  std::u16string whole = x < 0 ? u"-" : u"";
  std::u16string fraction;
  std::u16string pendingZeros;
  if (e < 0) {
    whole += u'0';
    pendingZeros.assign(static_cast<size_t>(-1 - e), u'0');
  }
  for (int i = 0; i < 15; ++i) {
    const double r = std::floor(m + m * DBL_EPSILON);
    m = RoundUpAtPlace((m - r) * 10.0, i - 13);
    const char16_t digit = static_cast<char16_t>(u'0' + static_cast<int>(r));
    if (e - i >= 0) {
      whole += digit;
    } else if (e - i < -15) {
      break;
    } else if (digit == u'0') {
      pendingZeros += u'0';
    } else {
      fraction += pendingZeros + digit;
      pendingZeros.clear();
    }
  }
  if (e - 14 > 0) whole.append(static_cast<size_t>(e - 14), u'0');
  return fraction.empty() ? whole : whole + u"." + fraction;
}

}  // namespace

TEST(RawText, DigitsAndPlaces) {
  struct Case {
    double value;
    const char16_t* expected;
  } const cases[] = {
      {0.1, u"0.1"},
      {0.1 + 0.2, u"0.3"},
      {1500, u"1500"},
      {-2.5, u"-2.5"},
      {1e20, u"100000000000000000000"},
      {1234567890123456789.0, u"1234567890123500000"},
      {12345678901234.5, u"12345678901235"},
      {99.99999999999999, u"100"},
      {0.000123, u"0.000123"},
      {2.0 / 3, u"0.66666666666667"},   // the 14-digit rounding went up
      {1.0 / 3, u"0.333333333333333"},  // it would have gone down: 15 digits stay
      {-1.0 / 3, u"-0.333333333333333"},
      {123456789012345.6, u"123456789012350"},   // 14 digits: the rounding went up
      {1.234567890123445, u"1.23456789012345"},  // a half below the 15th digit rounds up
      {4.000000000000005, u"4.00000000000001"},
      {0.0001234567890123445, u"0.000123456789012"},  // nothing below 10^-15
      {2.675, u"2.675"},
      {1e15, u"1000000000000000"},
      {7, u"7"},
      {1e-15, u"0.000000000000001"},
      {1.6e-15, u"0.000000000000002"},
      {1e-16, u"0"},
      {-4e-16, u"-0"},  // negative and below the last place, yet not within epsilon of zero
      {-0.0, u"0"},
      {kNaN, u"0"},
      {kInf, u"INF"},
      {-kInf, u"-INF"},
  };
  for (const Case& c : cases) EXPECT_EQ(DoubleToStr(c.value, eRawFormat), c.expected) << c.value;
  const std::u16string largest = DoubleToStr(1.7976931348623157e308, eRawFormat);
  EXPECT_EQ(largest.size(), 309u);
  EXPECT_EQ(largest.substr(0, 16), u"1797693134862320");
  EXPECT_EQ(DoubleToStr(1.0, static_cast<ENumberFormat>(2)), u"");
}

TEST(RawText, SameTextAsThePlainDigitLoop) {
  std::mt19937_64 random(20261218);
  std::uniform_int_distribution<int> digits(0, 999999);
  std::uniform_int_distribution<int> places(0, 9);
  for (int i = 0; i < 100000; ++i) {
    // Any bit pattern, and short decimals with halves at their last place.
    const uint64_t bits = random();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    const double decimal = (digits(random) + 0.5 * (i & 1)) / PowerOfTen(places(random));
    // Whole numbers of up to 16 digits: the writer's shortcut for short ones must end
    // exactly where the 14-digit rounding starts to change them.
    const double whole = std::trunc(static_cast<double>(random() >> 11) / PowerOfTen(static_cast<int>(random() % 17)));
    for (double v : {value, decimal, -decimal, whole, -whole, whole + 1e14, 1e14 - 1 - whole}) {
      if (!std::isfinite(v)) continue;
      ASSERT_EQ(DoubleToStr(v, eRawFormat), RawTextByDigitLoop(v)) << std::hexfloat << v;
    }
  }
}

TEST(RawText, ReadsBackToTheSameText) {
  for (double value : {0.1, -2.5, 1234.5678, 2.0 / 3, 1e20, 123456789.987654321, 1e-15, 3.14159265358979}) {
    const std::u16string text = DoubleToStr(value, eRawFormat);
    double read = 0;
    ASSERT_TRUE(StrToDouble(text.c_str(), &read, eRawFormat)) << lvtest::Utf8(text);
    EXPECT_EQ(DoubleToStr(read, eRawFormat), text);
  }
}

TEST(RawParse, UsEnglishRulesInEveryUserLocale) {
  for (const char* locale : {"en-US", "de-DE"}) {
    lvtest::ScopedUserLocale scoped(locale);
    SCOPED_TRACE(locale);
    struct Case {
      const char16_t* text;
      double expected;  // NaN: not a number
    } const cases[] = {
        {u"1.5", 1.5},    {u" 1.5 ", 1.5},    {u"1e3", 1000},   {u"-2.5", -2.5}, {u"2.5-", -2.5}, {u"(2)", -2},
        {u"1,5", kNaN},   {u"1,234.5", kNaN}, {u"&H10", kNaN},  {u"&O17", kNaN}, {u"", kNaN},     {u"nan", kNaN},
        {u"inf", kNaN},   {u"-INF", kNaN},    {u"0x1p3", kNaN}, {u"0x10", kNaN}, {u"$5", kNaN},   {u"5 \u20ac", kNaN},
        {u"1e400", kNaN}, {u"1.5.", kNaN},    {u"abc", kNaN},
    };
    for (const Case& c : cases) {
      const double value = Parse(c.text, eRawFormat);
      if (std::isnan(c.expected))
        EXPECT_TRUE(std::isnan(value)) << lvtest::Utf8(c.text) << " gave " << value;
      else
        EXPECT_EQ(value, c.expected) << lvtest::Utf8(c.text);
    }
  }
}

TEST(RawParse, FailureLeavesTheOutValueAndGivesTheDefault) {
  double value = 42;
  EXPECT_FALSE(StrToDouble(nullptr, &value, eRawFormat));
  EXPECT_FALSE(StrToDouble(u"x", &value, eRawFormat));
  EXPECT_FALSE(StrToDouble(u"1", &value, static_cast<ENumberFormat>(7)));
  EXPECT_EQ(value, 42);
  EXPECT_EQ(StrToDouble(u"x", eRawFormat, -1.0), -1.0);
  EXPECT_EQ(StrToDouble(u"2.5", eRawFormat, -1.0), 2.5);
  EXPECT_TRUE(IsNumber(u"1e-3", eRawFormat));
  EXPECT_FALSE(IsNumber(nullptr, eRawFormat));
}

TEST(UserParse, EnglishGroupingMustSitWhereTheLocalePutsIt) {
  lvtest::ScopedUserLocale scoped("en-US");
  EXPECT_EQ(Parse(u"1,234.5", eUserFormat), 1234.5);
  EXPECT_EQ(Parse(u"-1,234,567.25", eUserFormat), -1234567.25);
  EXPECT_EQ(Parse(u"1234.5", eUserFormat), 1234.5);  // no separator, no check
  EXPECT_EQ(Parse(u"1234.5-", eUserFormat), -1234.5);
  EXPECT_EQ(Parse(u"1.5e3", eUserFormat), 1500);
  for (const char16_t* text : {u"12,34.5", u"1,2345", u"1,234.999",  // rounds into the integer part
                               u" 1,234", u"1,234-", u"1,234e3", u"$1", u"1.5$", u"1,5.5"})
    EXPECT_TRUE(std::isnan(Parse(text, eUserFormat))) << lvtest::Utf8(text);
}

TEST(UserParse, GermanSeparators) {
  lvtest::ScopedUserLocale scoped("de-DE");
  EXPECT_EQ(Parse(u"1.234,5", eUserFormat), 1234.5);
  EXPECT_EQ(Parse(u"1.234.567,5", eUserFormat), 1234567.5);
  EXPECT_EQ(Parse(u"1234,5", eUserFormat), 1234.5);
  EXPECT_EQ(Parse(u"-0,5", eUserFormat), -0.5);
  EXPECT_EQ(Parse(u"1,5E3", eUserFormat), 1500);
  for (const char16_t* text : {u"1.5", u"12.34,5", u"1,5,5", u"5 \u20ac", u"\u20ac5", u"1.5e3"})
    EXPECT_TRUE(std::isnan(Parse(text, eUserFormat))) << lvtest::Utf8(text);
}

TEST(UserParse, GroupsOfThreeThenTwo) {
  // en-IN groups "3;2;0": the last three digits, then pairs. Parsing and FormatNumber both
  // follow that grouping, not groups of three.
  lvtest::ScopedUserLocale scoped("en-IN");
  EXPECT_EQ(Parse(u"12,34,567.5", eUserFormat), 1234567.5);
  EXPECT_EQ(Parse(u"1,234.5", eUserFormat), 1234.5);
  for (const char16_t* text : {u"1,234,567.5", u"123,4567"})
    EXPECT_TRUE(std::isnan(Parse(text, eUserFormat))) << lvtest::Utf8(text);
  EXPECT_EQ(FormatNumber(1234567.5, 2, true, true), u"12,34,567.50");
  EXPECT_EQ(FormatNumber(-1234567.5, 1, true, false), u"-1234567.5");
}

TEST(UserText, WritesInTheUserLocale) {
  {
    lvtest::ScopedUserLocale scoped("en-US");
    EXPECT_EQ(DoubleToStr(1234.5, eUserFormat), u"1234.5");
    EXPECT_EQ(DoubleToStr(1e20, eUserFormat), u"1E+20");
    EXPECT_EQ(DoubleToStr(kNaN, eUserFormat), u"");
    std::u16string out = u"untouched";
    EXPECT_TRUE(RawToUser(u"-0.25", out));
    EXPECT_EQ(out, u"-0.25");
  }
  lvtest::ScopedUserLocale scoped("de-DE");
  EXPECT_EQ(DoubleToStr(-1234.5, eUserFormat), u"-1234,5");
  EXPECT_EQ(DoubleToStr(2.5e-7, eUserFormat), u"2,5E-07");

  std::u16string out = u"untouched";
  EXPECT_TRUE(UserToRaw(u"1.234,5", out));
  EXPECT_EQ(out, u"1234.5");
  EXPECT_TRUE(RawToUser(u"1234.5", out));
  EXPECT_EQ(out, u"1234,5");
  out = u"untouched";
  EXPECT_FALSE(UserToRaw(u"1.5", out));
  EXPECT_FALSE(RawToUser(u"1,5", out));
  EXPECT_FALSE(UserToRaw(nullptr, out));
  EXPECT_EQ(out, u"untouched");
}

TEST(IsIntegerText, ValueEqualsItsFloor) {
  EXPECT_TRUE(IsInteger(u"3.0", eRawFormat));
  EXPECT_TRUE(IsInteger(u"-3", eRawFormat));
  EXPECT_TRUE(IsInteger(u"1e3", eRawFormat));
  EXPECT_FALSE(IsInteger(u"-2.5", eRawFormat));
  EXPECT_FALSE(IsInteger(u"2.9999999999999996", eRawFormat));  // no nudge here
  EXPECT_FALSE(IsInteger(u"abc", eRawFormat));
  EXPECT_FALSE(IsInteger(nullptr, eRawFormat));
}

TEST(FormatNumber, FixedDecimalsInTheUserLocale) {
  {
    lvtest::ScopedUserLocale scoped("en-US");
    EXPECT_EQ(FormatNumber(1234.5, 2, true, true), u"1,234.50");
    EXPECT_EQ(FormatNumber(1234.5, 2, true, false), u"1234.50");
    EXPECT_EQ(FormatNumber(-1234567.5, 0, true, true), u"-1,234,568");
    EXPECT_EQ(FormatNumber(2.675, 2, true, true), u"2.68");  // rounds the written digits
    EXPECT_EQ(FormatNumber(0.5, 2, false, true), u".50");
    EXPECT_EQ(FormatNumber(-4e-16, 2, true, true), u"0.00");
    EXPECT_EQ(FormatNumber(1e20, 1, true, true), u"100,000,000,000,000,000,000.0");
    EXPECT_EQ(FormatNumber(1.5, -1, true, true), u"1.5");  // the formatter refuses: the raw text
  }
  lvtest::ScopedUserLocale scoped("de-DE");
  EXPECT_EQ(FormatNumber(1234.5, 2, true, true), u"1.234,50");
  EXPECT_EQ(FormatNumber(-1234.5, 1, true, false), u"-1234,5");
}

TEST(DoubleToENotation, MantissaRoundedAfterTheExponent) {
  struct Case {
    double value;
    int digits;
    const char16_t* expected;
  } const cases[] = {
      // clang-format off
      {12345.678, 2, u"1.23E+4"},  {0.00012, 3, u"1.200E-4"},    {0, 2, u"0.00E+0"},
      {9.999, 2, u"10.00E+0"},     {1000, 0, u"1E+3"},           {-12345.678, 1, u"-1.2E+4"},
      {1e-5, 1, u"1.0E-5"},        {1e300, 2, u"1.00E+300"},     {0.1, 20, u"1.00000000000000E-1"},
      {123.456, 1, u"1.2E+2"},     {5, -1, u"10E+0"},            {kNaN, 1, u"0.0E+0"},
      // clang-format on
  };
  for (const Case& c : cases)
    EXPECT_EQ(DoubleToENotation(c.value, c.digits, eRawFormat), c.expected) << c.value << " / " << c.digits;
  EXPECT_EQ(DoubleToENotation(kInf, 2, eRawFormat), u"INF");

  lvtest::ScopedUserLocale scoped("de-DE");
  EXPECT_EQ(DoubleToENotation(12345.678, 2, eUserFormat), u"1,23E+4");
  EXPECT_EQ(DoubleToENotation(2, 2, eUserFormat), u"2,00E+0");
  EXPECT_EQ(DoubleToENotation(12345.678, 2, eRawFormat), u"1.23E+4");
}

TEST(IntegerText, BasesAndSaturation) {
  EXPECT_EQ(BaseIntToStr(255, 16), u"ff");
  EXPECT_EQ(BaseIntToStr(-1, 16), u"ffffffff");
  EXPECT_EQ(BaseIntToStr(-255, 10), u"-255");
  EXPECT_EQ(BaseIntToStr(std::numeric_limits<int>::min(), 10), u"-2147483648");
  EXPECT_EQ(BaseIntToStr(5, 2), u"101");
  EXPECT_EQ(BaseIntToStr(0, 8), u"0");
  EXPECT_EQ(BaseIntToStr(35, 36), u"z");
  EXPECT_EQ(BaseIntToStr(5, 1), u"");
  EXPECT_EQ(BaseIntToStr(5, 37), u"");

  struct Case {
    const char16_t* text;
    bool ok;
    int value;
  } const cases[] = {
      // clang-format off
      {u"12.9", true, 12},           {u"1e3", true, 1},      {u" -5 ", true, -5}, {u"+7", true, 7},
      {u"99999999999", true, 2147483647}, {u"-99999999999", true, -2147483647 - 1},
      {u"2147483648", true, 2147483647},  {u"-2147483648", true, -2147483647 - 1},
      {u"abc", false, 0},            {u"", false, 0},        {u"&H10", false, 0}, {u"1,000", false, 0},
      // clang-format on
  };
  for (const Case& c : cases) {
    int value = -42;
    EXPECT_EQ(BaseStrToInt(c.text, &value), c.ok) << lvtest::Utf8(c.text);
    EXPECT_EQ(value, c.ok ? c.value : -42) << lvtest::Utf8(c.text);
    EXPECT_EQ(BaseStrToInt(c.text, -7), c.ok ? c.value : -7) << lvtest::Utf8(c.text);
  }
  int value = -42;
  EXPECT_FALSE(BaseStrToInt(nullptr, &value));
  EXPECT_EQ(value, -42);
}

TEST(IntegerText, HexColourCodes) {
  struct Case {
    const char16_t* text;
    int value;
  } const cases[] = {
      // clang-format off
      {u"#FF0000", 16711680}, {u"#00ff00", 65280},  {u"#0x1F", 31},      {u"# 1f", 31},
      {u"#-ff", -255},        {u"#ffg", 255},       {u"#zz", 0},         {u"#", 0},
      {u"", 0},               {u"#FFFFFFFFFF", 2147483647}, {u"#-FFFFFFFFFF", -2147483647 - 1},
      // clang-format on
      {u"#0x", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(HexStrToInt(c.text), c.value) << lvtest::Utf8(c.text);
  EXPECT_EQ(HexStrToInt(nullptr), 0);
}
