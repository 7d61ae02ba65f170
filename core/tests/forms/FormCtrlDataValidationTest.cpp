// Checking and converting values between the user form and the storage form, under en-US
// and de-DE, with every message of the validation.

#include <gtest/gtest.h>

#include "core/forms/FormCtrlDataValidation.h"
#include "core/tests/forms/FormCtrlTestKit.h"

using ctrltest::ByLocale;
using ctrltest::N;
using ctrltest::Pick;
using ctrltest::W;
using F = CFormCtrlFormatProxy;

namespace {

// The true passed to the constructor is the flag that TextPassesThrough reads back through
// GetFlag.
CFormCtrlDataValidation Make(EFormCtrlDataType type, const char16_t* format) {
  CFormCtrlDataValidation v(true);
  v.SetDataType(type);
  v.SetFormatString(format);
  return v;
}

// The message of a failed check, or "ok".
std::string Check(const CFormCtrlDataValidation& v, const std::u16string& value, bool userForm = true) {
  // The marker shows whether Validate wrote to the message. A passing check must leave it alone;
  // otherwise the result becomes "ok but" plus the text, which matches no expected value.
  std::u16string message = u"untouched";
  if (v.Validate(value.c_str(), message, userForm)) return message == u"untouched" ? "ok" : "ok but " + N(message);
  return N(message);
}

}  // namespace

// For the text type the format has no effect: abc passes in spite of a numeric type and a minimum
// of 1.
TEST(FormCtrlDataValidation, TextPassesThrough) {
  const CFormCtrlDataValidation v = Make(eCtrlDataTypeText, u"type:number;min:1;");
  EXPECT_EQ(Check(v, u"abc"), "ok");
  EXPECT_EQ(v.Format(u"1234.5", false), u"1234.5");
  EXPECT_EQ(v.UserToStorage(u"a <b> &"), u"a <b> &");
  // The entities for less-than and greater-than are decoded, while the ampersand entity stays as
  // it is.
  EXPECT_EQ(v.StorageToUser(u"a &lt;b&gt; &amp;lt;"), u"a <b> &amp;lt;");
  EXPECT_TRUE(v.GetFlag());  // kept, read by nothing
}

// Value and expected hold the en-US text first, then the de-DE one. userForm tells whether the
// value is in the user's notation or in the raw storage form.
struct ValidateCase {
  EFormCtrlDataType type;
  const char16_t* format;
  ByLocale value;
  ByLocale expected;  // "ok" or the message
  bool userForm = true;
};

// Empty text passes, but three spaces fail as a non-number. Digit groups must be regular, so
// 1,234.5 is accepted and 1,23,4.5 is not. Limits are inclusive: under max:10 the value 10 passes
// and 11 fails. The wording depends on the data type and on which bounds exist.
TEST(FormCtrlDataValidation, ValidateUnderTwoLocales) {
  constexpr EFormCtrlDataType I = eCtrlDataTypeInteger;
  constexpr EFormCtrlDataType D = eCtrlDataTypeDecimal;
  // Percent bounds are kept as fractions and shown times 100. With min:0.25 and max:0.75 the input
  // 95 is read as 0.95 and answered with a range of 25 to 75, while 50 and 50% both mean 0.5 and
  // pass. A stored 0.8 is compared as it stands, yet its message still names 75.
  const ValidateCase cases[] = {
      {I, u"type:number;", {"", ""}, {"ok", "ok"}},
      {D, u"type:number;", {"   ", "   "}, {"Enter a numeric value.", "Enter a numeric value."}},
      {I, u"type:number;", {"1.5", "1,5"}, {"Enter an integer value.", "Enter an integer value."}},
      {I, u"type:number;", {"abc", "abc"}, {"Enter an integer value.", "Enter an integer value."}},
      {D, u"type:number;", {"abc", "abc"}, {"Enter a numeric value.", "Enter a numeric value."}},
      {D, u"type:number;", {"1,234.5", "1.234,5"}, {"ok", "ok"}},
      {D, u"type:number;", {"1,23,4.5", "1.23.4,5"}, {"Enter a numeric value.", "Enter a numeric value."}},
      {D, u"type:percent;", {"25%", "25%"}, {"ok", "ok"}},
      {D, u"type:percent;", {"%25", "%25"}, {"Enter a numeric value.", "Enter a numeric value."}},
      {D,
       u"type:percent;min:0.25;max:0.75;",
       {"95", "95"},
       {"Enter a value between 25 and 75.", "Enter a value between 25 and 75."}},
      {D, u"type:percent;min:0.25;max:0.75;", {"50", "50"}, {"ok", "ok"}},
      {D, u"type:percent;min:0.25;max:0.75;", {"50%", "50%"}, {"ok", "ok"}},
      {D, u"type:percent;min:0.25;max:0.75;", {"75", "75"}, {"ok", "ok"}},
      {D, u"type:number;min:0.25;max:0.75;", {"50%", "50%"}, {"ok", "ok"}},
      {I,
       u"type:number;max:10;",
       {"11", "11"},
       {"Enter an integer value less than or equal to 10.", "Enter an integer value less than or equal to 10."}},
      {I, u"type:number;max:10;", {"10", "10"}, {"ok", "ok"}},
      {I,
       u"type:number;min:-2;max:10;",
       {"-3", "-3"},
       {"Enter an integer value between -2 and 10.", "Enter an integer value between -2 and 10."}},
      {I,
       u"type:number;min:5;",
       {"4", "4"},
       {"Enter an integer value greater than or equal to 5.", "Enter an integer value greater than or equal to 5."}},
      {D,
       u"type:number;min:1.5;",
       {"1.25", "1,25"},
       {"Enter a value greater than or equal to 1.5.", "Enter a value greater than or equal to 1,5."}},
      {D,
       u"type:number;max:1.5;",
       {"2", "2"},
       {"Enter a value less than or equal to 1.5.", "Enter a value less than or equal to 1,5."}},
      {D,
       u"type:number;min:0.5;max:1.5;",
       {"2", "2"},
       {"Enter a value between 0.5 and 1.5.", "Enter a value between 0,5 and 1,5."}},
      // Stored values are read in the raw form whatever the locale, and never scaled.
      {D,
       u"type:percent;max:0.75;",
       {"0.8", "0.8"},
       {"Enter a value less than or equal to 75.", "Enter a value less than or equal to 75."},
       false},
      {D, u"type:number;", {"1,5", "1,5"}, {"Enter a numeric value.", "Enter a numeric value."}, false},
      // The common symbols go without a currency locale; with one, only its own symbol.
      {D,
       u"type:currency;",
       {"\xe2\x82\xac"
        "12",
        "\xe2\x82\xac"
        "12"},
       {"ok", "ok"}},
      {D, u"type:currency;", {"$12", "$12"}, {"ok", "ok"}},
      {D, u"type:currency;currency-symbol:1033;", {"$12", "$12"}, {"ok", "ok"}},
      {D,
       u"type:currency;currency-symbol:1033;",
       {"\xe2\x82\xac"
        "12",
        "\xe2\x82\xac"
        "12"},
       {"Enter a numeric value.", "Enter a numeric value."}},
  };
  for (const char* locale : ctrltest::kLocales) {
    lvtest::ScopedUserLocale scoped(locale);
    for (const ValidateCase& c : cases) {
      // A new object for each row, because reading a format changes just the settings it names and
      // those of the previous row would otherwise remain.
      const CFormCtrlDataValidation v = Make(c.type, c.format);
      EXPECT_EQ(Check(v, W(Pick(c.value, locale)), c.userForm), Pick(c.expected, locale))
          << locale << " " << N(c.format) << " [" << Pick(c.value, locale) << "]";
    }
  }
}

TEST(FormCtrlDataValidation, UserBoundsKeepTheirText) {
  lvtest::ScopedUserLocale scoped("de-DE");
  CFormCtrlDataValidation v;
  v.SetDataType(eCtrlDataTypeDecimal);
  // The setter takes text in the user's locale, unlike a bound in a format string. The text is
  // kept as typed, and the message below quotes it.
  v.SetMinValue(u"1,5");
  // Not a number, so no upper bound is set. The check of 1 then fails against the minimum alone
  // and gets the one-sided message.
  v.SetMaxValue(u"zehn");
  EXPECT_TRUE(v.HasMinValue());
  EXPECT_EQ(v.GetMinValue(), u"1,5");
  EXPECT_FALSE(v.HasMaxValue());
  EXPECT_EQ(Check(v, u"1"), "Enter a value greater than or equal to 1,5.");
}

TEST(FormCtrlDataValidation, StripUserNumericValue) {
  lvtest::ScopedUserLocale scoped("de-DE");
  CFormCtrlDataValidation v;
  bool percent = false;
  // Trimming the outer white space, including the no-break space, leaves 12,5 %%. One percent sign
  // is taken off and reported through the pointer; the other stays, with the space before it.
  EXPECT_EQ(v.StripUserNumericValue(u" \u00a012,5 %% \t", &percent), u"12,5 %");
  EXPECT_TRUE(percent);
  // Signs without a number come back unchanged, and the flag is written as false rather than left
  // at true from the call before.
  EXPECT_EQ(v.StripUserNumericValue(u"%%", &percent), u"%%");
  EXPECT_FALSE(percent);
  // With no currency locale set, these symbols are removed even between digits. The flag pointer
  // may be null.
  EXPECT_EQ(v.StripUserNumericValue(u"1\u20ac2$3", nullptr), u"123");
  EXPECT_EQ(v.StripUserNumericValue(nullptr, nullptr), u"");
  v.SetCurrencyLCID(2057);  // en-GB: only the pound sign goes
  EXPECT_EQ(v.StripUserNumericValue(u"\u00a35$\u20ac", nullptr), u"5$\u20ac");
}

struct FormatCase {
  EFormCtrlDataType type;
  const char16_t* format;
  const char16_t* value;
  bool userForm;
  ByLocale expected;
};

// Text that cannot be formatted comes back unchanged, such as abc as a percentage or 3000000 as a
// date, which would lie beyond the year 9999.
TEST(FormCtrlDataValidation, FormatUnderTwoLocales) {
  constexpr EFormCtrlDataType D = eCtrlDataTypeDecimal;
  // Percent scales before rounding, so 0.256 gives 25.6%, and -0.5 with no places rounds away from
  // zero to -1. As user input 1234,5 is a number in German and becomes 1234,50, but in English it
  // is returned as typed. The currency locale supplies the symbol and its place, the user's locale
  // the separators: $1.234,50.
  const FormatCase cases[] = {
      {D, u"type:percent;dec-place:1;", u"0.256", false, {"25.6%", "25,6%"}},
      {D, u"type:percent;dec-place:1;", u"abc", false, {"abc", "abc"}},
      {D, u"type:number;dec-place:2;digit-group:yes;", u"1234.567", false, {"1,234.57", "1.234,57"}},
      {D, u"type:number;dec-place:0;", u"-0.5", false, {"-1", "-1"}},
      {D, u"type:number;dec-place:2;", u"1234,5", true, {"1234,5", "1234,50"}},
      {D, u"type:scientific;dec-place:2;", u"12345.678", false, {"1.23E+4", "1,23E+4"}},
      {D, u"type:none;", u"1234.5", false, {"1234.5", "1234,5"}},
      {D, u"type:none;", u"1234.5", true, {"1234.5", "1234.5"}},
      {D, u"type:none;", u"n/a", false, {"n/a", "n/a"}},
      {D, u"type:date;", u"45000", false, {"3/15/2023", "15.03.2023"}},
      {D, u"type:date;", u"3000000", false, {"3000000", "3000000"}},
      {D,
       u"type:currency;dec-place:2;digit-group:yes;currency-symbol:1033;",
       u"1234.5",
       false,
       {"$1,234.50", "$1.234,50"}},
      {D,
       u"type:currency;dec-place:2;currency-symbol:1031;",
       u"-1234.5",
       false,
       {"-1234.50 \xe2\x82\xac", "-1234,50 \xe2\x82\xac"}},
      // A locale that is not installed: the plain number.
      {D, u"type:currency;dec-place:2;currency-symbol:77777;", u"1234.5", false, {"1234.5", "1234,5"}},
      {eCtrlDataTypeText, u"type:number;dec-place:2;", u"1234.5", false, {"1234.5", "1234.5"}},
  };
  for (const char* locale : ctrltest::kLocales) {
    lvtest::ScopedUserLocale scoped(locale);
    for (const FormatCase& c : cases) {
      const CFormCtrlDataValidation v = Make(c.type, c.format);
      EXPECT_EQ(N(v.Format(c.value, c.userForm)), Pick(c.expected, locale))
          << locale << " " << N(c.format) << " " << N(c.value);
    }
  }
}

TEST(FormCtrlDataValidation, ConversionsUnderTwoLocales) {
  for (const char* locale : ctrltest::kLocales) {
    lvtest::ScopedUserLocale scoped(locale);
    const bool de = std::string(locale) == "de-DE";
    // The value is divided by 100 for storage with or without the sign, and comes back without
    // one. A stored text that is no number is shown as it is.
    const CFormCtrlDataValidation percent = Make(eCtrlDataTypeDecimal, u"type:percent;");
    EXPECT_EQ(percent.UserToStorage(u"25%"), u"0.25") << locale;
    EXPECT_EQ(percent.UserToStorage(u"25"), u"0.25") << locale;
    EXPECT_EQ(percent.StorageToUser(u"0.25"), u"25") << locale;
    EXPECT_EQ(percent.StorageToUser(u"n/a"), u"n/a") << locale;

    // Conversion does not round: in spite of dec-place:1 all four decimals survive in both
    // directions. Group separators are dropped for storage and not put back.
    const CFormCtrlDataValidation number = Make(eCtrlDataTypeDecimal, u"type:number;dec-place:1;");
    EXPECT_EQ(number.UserToStorage(de ? u"1.234,5678" : u"1,234.5678"), u"1234.5678") << locale;
    EXPECT_EQ(number.UserToStorage(u"50%"), u"0.5") << locale;
    EXPECT_EQ(number.StorageToUser(u"1234.5678"), de ? u"1234,5678" : u"1234.5678") << locale;

    // The two directions treat a non-number differently: storage gets empty text, while the user
    // is shown the stored abc.
    const CFormCtrlDataValidation integer = Make(eCtrlDataTypeInteger, u"type:number;");
    EXPECT_EQ(integer.UserToStorage(u"abc"), u"") << locale;
    EXPECT_EQ(integer.StorageToUser(u"abc"), u"abc") << locale;
    EXPECT_EQ(integer.UserToStorage(u"$ 12"), u"12") << locale;
  }
}
