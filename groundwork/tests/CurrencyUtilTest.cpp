/*
 * Checks how amounts become currency text from two sources: the symbol and its place come from the
 * LCID, the separators from the user's locale. Tests that depend on the locale therefore fix it
 * with ScopedUserLocale before the first call. Outputs are filled beforehand so that a refusal
 * which writes to them shows.
 */
#include <gtest/gtest.h>

#include "groundwork/CurrencyUtil.h"
#include "groundwork/LocaleUtil.h"
#include "testkit/TestKit.h"
#include "testkit/TestLocale.h"

using groundwork::FormatCurrency;

TEST(CurrencyUtilTest, CurrencyInfoOfTheDollarByCode) {
  lvtest::ScopedUserLocale locale("en-US");
  CURRENCYFMTW format{};
  ASSERT_TRUE(groundwork::GetCurrencyInfo(groundwork::kCurrencyLcidUsd, &format));
  EXPECT_EQ(format.NumDigits, 2u);
  EXPECT_EQ(format.LeadingZero, 1u);
  EXPECT_EQ(format.Grouping, 3u);
  // Negative order 0 puts the amount in parentheses and positive order 0 puts the symbol directly
  // in front, as in "($1,234.50)" and "$1,234.50".
  EXPECT_EQ(format.NegativeOrder, 0u);
  EXPECT_EQ(format.PositiveOrder, 0u);
  EXPECT_EQ(std::u16string(format.lpCurrencySymbol), u"USD");
  EXPECT_EQ(std::u16string(format.lpDecimalSep), u".");
  EXPECT_EQ(std::u16string(format.lpThousandSep), u",");

  // Only the first digit of the grouping counts: "3;2;0" of Hindi gives 3.
  ASSERT_TRUE(groundwork::GetCurrencyInfo(1081, &format));
  EXPECT_EQ(format.Grouping, 3u);
  EXPECT_EQ(std::u16string(format.lpCurrencySymbol), u"\u20B9");

  // The sevens and null pointers mark the fields, so a refused LCID that had already filled some
  // of them would be noticed.
  CURRENCYFMTW untouched{7, 7, 7, nullptr, nullptr, 7, 7, nullptr};
  EXPECT_FALSE(groundwork::GetCurrencyInfo(0x7777, &untouched));
  EXPECT_EQ(untouched.NumDigits, 7u);
  EXPECT_EQ(untouched.lpCurrencySymbol, nullptr);
}

TEST(CurrencyUtilTest, FormatsAmounts) {
  lvtest::ScopedUserLocale locale("en-US");
  struct Case {
    const char16_t* amount;
    LCID lcid;
    int digits;  // -1: the locale's digits and grouping
    bool grouping;
    const char16_t* expected;  // null: refused
  };
  // Surplus decimals are rounded and not cut: 1234567.891 gives .89 with two digits and 1,234,568
  // with none. Amounts given as text take a point as decimal sign; an exponent, a comma or an
  // empty text is refused.
  const Case cases[] = {
      {u"1234.5", 1033, -1, false, u"$1,234.50"},
      {u"-1234.5", 1033, -1, false, u"($1,234.50)"},
      {u"1234567.891", 1033, 2, false, u"$1234567.89"},
      {u"1234567.891", 1033, 0, true, u"$1,234,568"},
      {u"1234.5", 127, -1, false, u"USD1,234.50"},
      {u"1234.5", 1031, -1, false, u"1,234.50 \u20AC"},  // separators of the user, symbol of the LCID
      {u"1e5", 1033, -1, false, nullptr},
      {u"12,5", 1033, -1, false, nullptr},
      {u"", 1033, -1, false, nullptr},
      {u"1", 0x7777, -1, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(lvtest::Utf8(c.amount) + " in " + std::to_string(c.lcid));
    std::u16string out = u"unchanged";
    // A negative digits value selects the overload that takes digits and grouping from the locale;
    // the grouping column is then unused.
    const bool done = c.digits < 0 ? FormatCurrency(c.amount, c.lcid, out)
                                   : FormatCurrency(c.amount, c.lcid, c.digits, c.grouping, out);
    EXPECT_EQ(done, c.expected != nullptr);
    EXPECT_EQ(out, c.expected ? c.expected : u"unchanged");
  }
}

TEST(CurrencyUtilTest, SeparatorsFollowTheUserLocale) {
  lvtest::ScopedUserLocale locale("de-DE");
  std::u16string out;
  // Two digits with grouping is also what the shorter overload picks for this LCID, so both calls
  // give the same text. The dollar sign stays in front although the user's locale is German.
  ASSERT_TRUE(FormatCurrency(1234.5, 1033, 2, true, out));
  EXPECT_EQ(out, u"$1.234,50");
  ASSERT_TRUE(FormatCurrency(1234.5, 1033, out));
  EXPECT_EQ(out, u"$1.234,50");
}

TEST(CurrencyUtilTest, DoubleAmountsInTheExponentFormAreRefused) {
  lvtest::ScopedUserLocale locale("en-US");
  std::u16string out = u"unchanged";
  // This overload refuses the value as the text overload refuses "1e5".
  EXPECT_FALSE(FormatCurrency(1e20, 1033, out));
  EXPECT_FALSE(FormatCurrency(1e-7, 1033, out));
  EXPECT_EQ(out, u"unchanged");
  // The raw writer of the overload with digits writes large values out in full.
  ASSERT_TRUE(FormatCurrency(1e20, 1033, 0, false, out));
  // 1e20 is exactly representable as a double, so the zeros are its true digits.
  EXPECT_EQ(out, u"$100000000000000000000");
  // The amount rounds to zero and loses its sign, so no parentheses appear.
  ASSERT_TRUE(FormatCurrency(-0.004, 1033, out));
  EXPECT_EQ(out, u"$0.00");
}

TEST(CurrencyUtilTest, CurrencyListEndsWithTheDollarByCode) {
  lvtest::ScopedUserLocale locale("en-US");
  std::vector<LCID> installed;
  groundwork::GetSystemLocales(installed);
  // The entry put in beforehand shows that the list is appended to and not cleared. It and the
  // closing dollar entry make up the 2 added to the installed locales, and shift their indexes by
  // one.
  std::vector<groundwork::CCurrencyInfo> list{{5, u"x", u"kept"}};
  groundwork::CreateCurrencyList(list);
  ASSERT_EQ(list.size(), installed.size() + 2);
  EXPECT_EQ(list.front().languageName, u"kept");
  for (std::size_t i = 0; i < installed.size(); ++i) {
    EXPECT_EQ(list[i + 1].lcid, installed[i]);
    EXPECT_EQ(list[i + 1].currencySymbol, groundwork::GetLocaleInfoA(installed[i], LOCALE_SCURRENCY));
  }
  EXPECT_EQ(list.back().lcid, 127u);
  EXPECT_EQ(list.back().currencySymbol, u"USD");
  EXPECT_EQ(list.back().languageName, u"English (United States)");
}

TEST(CurrencyUtilTest, CommonSymbols) {
  const auto& symbols = groundwork::GetCommonCurrencySymbols();
  // Equal addresses show that each call returns the same list and not a new one.
  EXPECT_EQ(&symbols, &groundwork::GetCommonCurrencySymbols());
  EXPECT_EQ(symbols, (std::list<std::u16string>{u"$", u"\u20AC"}));
}
