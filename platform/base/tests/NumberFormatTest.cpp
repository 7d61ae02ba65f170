/*
 * Checks the conversions between numbers and text: formatting decimal text with separators and
 * currency signs, parsing text to a double, and writing a double as text. Most tests walk a table
 * of inputs and expected results, passing the format record or the separators explicitly. Others
 * pass a null record or a locale id, so that the locale supplies them. Output variables are often
 * preset to a marker, which shows that a failed call leaves them alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/base/NumberFormat.h"
#include "testkit/TestKit.h"

namespace {

constexpr LCID kGerman = 1031;

// The leading-zero flag is the last parameter here but the second field of the record. The
// defaults give a plain minus sign in front and a zero before the decimal separator.
NUMBERFMTW Format(UINT digits, UINT grouping, UINT negativeOrder = 1, UINT leadingZero = 1) {
  return NUMBERFMTW{digits, leadingZero, grouping, u".", u",", negativeOrder};
}

std::u16string FormatOrFail(std::u16string_view value, const NUMBERFMTW& format) {
  // A refusal comes back as "<fail>" and a success that wrote nothing as "untouched"; neither
  // equals an expected text, so both show up in the comparison.
  std::u16string out = u"untouched";
  if (!platform::GetNumberFormat(0, 0, value, &format, out)) return u"<fail>";
  return out;
}

}  // namespace

TEST(GetNumberFormat, GroupingCodes) {
  // The digits of a code are group sizes read from the decimal separator leftwards. The last size
  // repeats, unless the code ends in 0, which leaves the rest ungrouped: 32 cuts 1234567890 into
  // 890, 67, 45, 23 and 1, while 30 cuts off 890 only.
  struct Case {
    UINT grouping;
    const char16_t* expected;
  } const cases[] = {
      {3, u"1,234,567,890.13"},    // threes, repeated
      {32, u"1,23,45,67,890.13"},  // three, then twos
      {30, u"1234567,890.13"},     // one group of three only
      {0, u"1234567890.13"},      {2, u"12,34,56,78,90.13"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatOrFail(u"1234567890.125", Format(2, c.grouping)), c.expected) << c.grouping;
  EXPECT_EQ(FormatOrFail(u"123", Format(0, 3)), u"123");  // no separator before the first digit
  // Leading zeros are dropped before grouping, otherwise the result would be 000,123,456.
  EXPECT_EQ(FormatOrFail(u"000123456", Format(0, 3)), u"123,456");
}

TEST(GetNumberFormat, RoundsTheDecimalDigitsHalfAwayFromZero) {
  // Rounding works on the written digits and not on a double: the double nearest to 2.675 lies
  // slightly below it and would give 2.67. A carry may lengthen the number, as 9.995 becomes 10.00
  // and 999.5 becomes 1,000 with a new group. The sign is decided after rounding, so -0.001 loses
  // it and -0.005, which becomes -0.01, keeps it.
  struct Case {
    const char16_t* value;
    UINT digits;
    const char16_t* expected;
  } const cases[] = {
      // clang-format off
      {u"2.675", 2, u"2.68"},     {u"2.674999", 2, u"2.67"},  {u"-2.675", 2, u"-2.68"},
      {u"9.995", 2, u"10.00"},    {u"999.5", 0, u"1,000"},    {u"0.5", 0, u"1"},
      {u"1.5", 4, u"1.5000"},     {u"7", 2, u"7.00"},         {u".25", 1, u"0.3"},
      {u"5.", 1, u"5.0"},         {u"-0.001", 2, u"0.00"},    {u"-0", 0, u"0"},
      // clang-format on
      {u"-0.005", 2, u"-0.01"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatOrFail(c.value, Format(c.digits, 3)), c.expected) << lvtest::Utf8(c.value);
}

TEST(GetNumberFormat, NegativeOrdersAndLeadingZero) {
  // The position in the array is the negative order.
  const char16_t* const expected[] = {u"(1,234.50)", u"-1,234.50", u"- 1,234.50", u"1,234.50-", u"1,234.50 -"};
  for (UINT order = 0; order < 5; ++order)
    EXPECT_EQ(FormatOrFail(u"-1234.5", Format(2, 3, order)), expected[order]) << order;
  EXPECT_EQ(FormatOrFail(u"-0.5", Format(2, 3, 1, 0)), u"-.50");
  EXPECT_EQ(FormatOrFail(u"0.5", Format(2, 3, 1, 1)), u"0.50");
  // With no decimals and no leading zero nothing would be left of 0.4, so the single 0 is written
  // all the same.
  EXPECT_EQ(FormatOrFail(u"0.4", Format(0, 3, 1, 0)), u"0");

  NUMBERFMTW german{2, 1, 3, u",", u".", 1};
  EXPECT_EQ(FormatOrFail(u"-1234567.891", german), u"-1.234.567,89");
}

TEST(GetNumberFormat, RejectsAnythingButPlainDecimals) {
  for (const char16_t* value : {u"", u"-", u".", u"+1", u" 1", u"1 ", u"1e3", u"1,000", u"1.2.3", u"--1", u"1-", u"abc",
                                u"0x10", u"1\u00a0000"}) {
    const NUMBERFMTW format = Format(2, 3);
    // Set again for each value, so every refusal is checked to leave the output as it was.
    std::u16string out = u"untouched";
    EXPECT_FALSE(platform::GetNumberFormat(0, 0, value, &format, out)) << lvtest::Utf8(value);
    EXPECT_EQ(out, u"untouched");
  }
}

TEST(GetNumberFormat, RejectsBadRecordsAndFlags) {
  std::u16string out;
  // The orders run from 0 to 4, so 5 is the first one out of range.
  const NUMBERFMTW badOrder = Format(2, 3, 5);
  EXPECT_FALSE(platform::GetNumberFormat(0, 0, u"1", &badOrder, out));
  // The cast gives the largest UINT, which would ask for billions of decimals.
  const NUMBERFMTW tooManyDigits = Format(static_cast<UINT>(-1), 3);
  EXPECT_FALSE(platform::GetNumberFormat(0, 0, u"1", &tooManyDigits, out));
  NUMBERFMTW noSeparator = Format(2, 3);
  noSeparator.lpDecimalSep = nullptr;
  EXPECT_FALSE(platform::GetNumberFormat(0, 0, u"1", &noSeparator, out));
  const NUMBERFMTW good = Format(2, 3);
  EXPECT_FALSE(platform::GetNumberFormat(0, LOCALE_NOUSEROVERRIDE, u"1", &good, out));  // flags need a null record
  EXPECT_FALSE(platform::GetNumberFormat(0xFFFF, 0, u"1", nullptr, out));               // unknown locale
}

TEST(GetNumberFormat, LocaleDefaults) {
  std::u16string out;
  ASSERT_TRUE(platform::GetNumberFormat(LCID_EN_US, 0, u"-1234567.891", nullptr, out));
  EXPECT_EQ(out, u"-1,234,567.89");
  // The flag refused above together with a record is accepted here, where the record is null.
  ASSERT_TRUE(platform::GetNumberFormat(kGerman, LOCALE_NOUSEROVERRIDE, u"-1234567.891", nullptr, out));
  EXPECT_EQ(out, u"-1.234.567,89");
}

TEST(GetCurrencyFormat, AllOrders) {
  // The position in each array is the order code: 16 forms for negative amounts and 4 for the
  // others.
  const char16_t* const negative[] = {u"($1,234.50)", u"-$1,234.50",  u"$-1,234.50",   u"$1,234.50-",
                                      u"(1,234.50$)", u"-1,234.50$",  u"1,234.50-$",   u"1,234.50$-",
                                      u"-1,234.50 $", u"-$ 1,234.50", u"1,234.50 $-",  u"$ 1,234.50-",
                                      u"$ -1,234.50", u"1,234.50- $", u"($ 1,234.50)", u"(1,234.50 $)"};
  const char16_t* const positive[] = {u"$1,234.50", u"1,234.50$", u"$ 1,234.50", u"1,234.50 $"};
  // The two zeros are the negative and the positive order; the loops below change them while the
  // rest of the record stays the same.
  CURRENCYFMTW format{2, 1, 3, u".", u",", 0, 0, u"$"};
  std::u16string out;
  for (UINT order = 0; order < 16; ++order) {
    format.NegativeOrder = order;
    ASSERT_TRUE(platform::GetCurrencyFormat(0, 0, u"-1234.5", &format, out));
    EXPECT_EQ(out, negative[order]) << order;
  }
  for (UINT order = 0; order < 4; ++order) {
    format.PositiveOrder = order;
    ASSERT_TRUE(platform::GetCurrencyFormat(0, 0, u"1234.5", &format, out));
    EXPECT_EQ(out, positive[order]) << order;
  }
  format.PositiveOrder = 4;
  EXPECT_FALSE(platform::GetCurrencyFormat(0, 0, u"1", &format, out));
  // Put back to a valid order, so that only the negative order of 16 can cause the next refusal.
  format.PositiveOrder = 0;
  format.NegativeOrder = 16;
  EXPECT_FALSE(platform::GetCurrencyFormat(0, 0, u"-1", &format, out));
  format.NegativeOrder = 1;
  EXPECT_FALSE(platform::GetCurrencyFormat(0, 0, u"1E+20", &format, out));  // no exponent form
  // The amount rounds to zero and loses its sign, so the positive order applies and no minus
  // appears.
  EXPECT_TRUE(platform::GetCurrencyFormat(0, 0, u"-0.001", &format, out));
  EXPECT_EQ(out, u"$0.00");
}

TEST(GetCurrencyFormat, LocaleDefaults) {
  std::u16string out;
  // The US default puts negative amounts in parentheses, unlike the plain number format, which
  // uses a minus sign.
  ASSERT_TRUE(platform::GetCurrencyFormat(LCID_EN_US, 0, u"-1234.5", nullptr, out));
  EXPECT_EQ(out, u"($1,234.50)");
  ASSERT_TRUE(platform::GetCurrencyFormat(kGerman, 0, u"1234.5", nullptr, out));
  EXPECT_EQ(out, u"1.234,50 \u20ac");
}

TEST(ParseR8, AcceptsTheListedForms) {
  // Group separators need not stand at thousands, so "1,2,3" is 123. Too small a number becomes 0
  // without an error, and zero digits stay 0 whatever the exponent, so "0e999999" does not
  // overflow.
  struct Case {
    const char16_t* text;
    double expected;
  } const cases[] = {
      // clang-format off
      {u"1.5", 1.5},        {u" \t1.5 \n", 1.5},  {u"-1.5", -1.5},     {u"+1.5", 1.5},
      {u"1.5-", -1.5},      {u"1.5 -", -1.5},     {u"- 1.5", -1.5},    {u"(1.5)", -1.5},
      {u"( 1.5 )", -1.5},   {u"1,234.5", 1234.5}, {u"1,2,3", 123},     {u"1e3", 1000},
      {u"1E+3", 1000},      {u"2.5e-3", 0.0025},  {u".5", 0.5},        {u"5.", 5},
      {u"007", 7},          {u"1e-400", 0},       {u"0e999999", 0},    {u"4.9e-324", 4.9e-324},
      {u"0.1", 0.1},        {u"1.7976931348623157e308", 1.7976931348623157e308},
      // clang-format on
      {u"123456789012345678901234567890", 1.2345678901234568e29},
      {u"9007199254740993", 9007199254740992.0},  // beyond 2^53: the tie goes to even
      {u"1e22", 1e22},
      {u"1e23", 1e23},
      {u"0.000001e-20", 1e-26},
      {u"-0", -0.0},
  };
  for (const Case& c : cases) {
    double value = -42;
    ASSERT_EQ(platform::ParseR8(c.text, u".", u",", &value), S_OK) << lvtest::Utf8(c.text);
    // Compares exactly, with no tolerance: the parser must return the nearest double, also for
    // inputs such as 1e23 that repeated multiplication by ten can miss.
    EXPECT_EQ(value, c.expected) << lvtest::Utf8(c.text);
  }
}

// Where the group separator is a no-break space, a plain space typed between digits is one
// too; elsewhere a space ends the number.
TEST(ParseR8, TakesAPlainSpaceForANoBreakSpaceSeparator) {
  // The fourth case fails because a plain space does not stand for the "." separator, the last
  // because two spaces in a row are not one separator.
  struct Case {
    const char16_t* text;
    const char16_t* thousandSep;
    HRESULT result;
  } const cases[] = {
      {u"1 234,5", u"\u00A0", S_OK},
      {u"1 234,5", u"\u202F", S_OK},
      {u"1\u00A0234,5", u"\u00A0", S_OK},
      {u"1 234,5", u".", DISP_E_TYPEMISMATCH},
      {u"1  234,5", u"\u00A0", DISP_E_TYPEMISMATCH},
  };
  for (const Case& c : cases) {
    double value = -42;
    EXPECT_EQ(platform::ParseR8(c.text, u",", c.thousandSep, &value), c.result) << lvtest::Utf8(c.text);
    if (c.result == S_OK) {
      EXPECT_EQ(value, 1234.5) << lvtest::Utf8(c.text);
    }
  }
}

TEST(ParseR8, RejectsEverythingElse) {
  for (const char16_t* text :
       {u"",      u"   ",  u"-",    u".",    u"e3", u"1e", u"1e+",  u"1.5.5",   u"1..5", u",1",    u"1,",  u"1,,2",
        u"1.5,3", u"--1",  u"-1-",  u"+1-",  u"(1", u"1)", u"(-1)", u"(1)-",    u"nan",  u"NaN",   u"inf", u"-Infinity",
        u"0x1p3", u"0x10", u"&H10", u"&O17", u"$1", u"1$", u"1 2",  u"1\u00a0", u"1.5d", u"\uff11"}) {
    double value = -42;
    EXPECT_EQ(platform::ParseR8(text, u".", u",", &value), DISP_E_TYPEMISMATCH) << lvtest::Utf8(text);
    // The preset value survives a refusal.
    EXPECT_EQ(value, -42);
  }
}

TEST(ParseR8, OverflowAndOtherSeparators) {
  double value = -42;
  EXPECT_EQ(platform::ParseR8(u"1e309", u".", u",", &value), DISP_E_OVERFLOW);
  EXPECT_EQ(platform::ParseR8(u"-1.8e308", u".", u",", &value), DISP_E_OVERFLOW);
  // 16 digits and 293 zeros make a 309-digit number, about 1.797693134862316e308. That is just
  // above the largest double, 1.7976931348623157e308, so overflow is found without an exponent
  // too.
  EXPECT_EQ(platform::ParseR8(u"1797693134862316" + std::u16string(293, u'0'), u".", u",", &value), DISP_E_OVERFLOW);
  EXPECT_EQ(value, -42);

  ASSERT_EQ(platform::ParseR8(u"-1.234,5", u",", u".", &value), S_OK);
  EXPECT_EQ(value, -1234.5);
  // The point is the group separator here, so it is skipped and the digits join to 15.
  ASSERT_EQ(platform::ParseR8(u"1.5", u",", u".", &value), S_OK);  // a separator between digits
  EXPECT_EQ(value, 15);
  ASSERT_EQ(platform::ParseR8(u"1\u00a0234,5", u",", u"\u00a0", &value), S_OK);
  EXPECT_EQ(value, 1234.5);
  EXPECT_EQ(platform::ParseR8(u"1,2e3", u",", u".", &value), S_OK);
  EXPECT_EQ(value, 1200);
}

TEST(FormatR8, FifteenDigitsAndTheExponentForm) {
  // At most 15 significant digits are written, which turns 0.1 + 0.2 into 0.3. Numbers needing
  // more than 15 digits before the separator take the exponent form, so 999999999999999 is plain
  // and 1e15 is not. Small ones take it below 0.0001. The exponent has a sign and at least two
  // digits.
  struct Case {
    double value;
    const char16_t* expected;
  } const cases[] = {
      {0, u"0"},
      {-0.0, u"0"},
      {1.5, u"1.5"},
      {-2.25, u"-2.25"},
      {0.1 + 0.2, u"0.3"},
      {1.0 / 3, u"0.333333333333333"},
      {2.0 / 3, u"0.666666666666667"},
      {123456789012345, u"123456789012345"},
      {999999999999999.4, u"999999999999999"},
      {1e15, u"1E+15"},
      {1234567890123456789.0, u"1.23456789012346E+18"},
      {0.0001, u"0.0001"},
      {0.00012345, u"0.00012345"},
      {1e-5, u"1E-05"},
      {-1.5e-7, u"-1.5E-07"},
      {1.7976931348623157e308, u"1.79769313486232E+308"},
      {5e-324, u"4.94065645841247E-324"},
  };
  for (const Case& c : cases) {
    std::u16string out;
    ASSERT_EQ(platform::FormatR8(c.value, u".", out), S_OK) << c.value;
    EXPECT_EQ(out, c.expected) << c.value;
  }
  std::u16string out = u"untouched";
  // Infinity is reported as an overflow and NaN as a type mismatch, and neither writes to the
  // output.
  EXPECT_EQ(platform::FormatR8(std::numeric_limits<double>::infinity(), u".", out), DISP_E_OVERFLOW);
  EXPECT_EQ(platform::FormatR8(std::nan(""), u".", out), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(out, u"untouched");
}

TEST(Automation, ConversionsUseTheLocaleSeparators) {
  std::u16string out;
  ASSERT_EQ(platform::VarBstrFromR8(-1234.5, kGerman, 0, out), S_OK);
  EXPECT_EQ(out, u"-1234,5");
  ASSERT_EQ(platform::VarBstrFromR8(1.5e-7, kGerman, 0, out), S_OK);
  EXPECT_EQ(out, u"1,5E-07");
  double value = 0;
  ASSERT_EQ(platform::VarR8FromStr(u"1.234,5", kGerman, 0, &value), S_OK);
  EXPECT_EQ(value, 1234.5);
  ASSERT_EQ(platform::VarR8FromStr(u"1,234.5", LCID_EN_US, LOCALE_NOUSEROVERRIDE, &value), S_OK);
  EXPECT_EQ(value, 1234.5);
  // An unknown locale gives the same error as unreadable text, although "1" needs no separator.
  EXPECT_EQ(platform::VarR8FromStr(u"1", 0xFFFF, 0, &value), DISP_E_TYPEMISMATCH);
}

TEST(GroupingFromText, LocaleTextsToCodes) {
  // In the text a final 0 means that the last size repeats, while in the code a final 0 means that
  // it does not. So "3;0" becomes 3, and "3" alone becomes 30.
  EXPECT_EQ(platform::GroupingFromText(u"3;0"), 3u);
  EXPECT_EQ(platform::GroupingFromText(u"3;2;0"), 32u);
  EXPECT_EQ(platform::GroupingFromText(u"3"), 30u);
  EXPECT_EQ(platform::GroupingFromText(u"0;0"), 0u);
  EXPECT_EQ(platform::GroupingFromText(u""), 0u);
}
