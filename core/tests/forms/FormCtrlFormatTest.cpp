// The markup vocabulary and the value-format string: writing, the reader's leniency and
// round trips between the two.

#include <gtest/gtest.h>

#include "core/forms/FormCtrlDataValidation.h"
#include "core/forms/FormCtrlFormatProxy.h"
#include "core/forms/FormCtrlMarkup.h"
#include "core/tests/forms/FormCtrlTestKit.h"
#include "groundwork/NumberUtil.h"

using ctrltest::N;
using ctrltest::W;
using F = CFormCtrlFormatProxy;

TEST(FormCtrlMarkup, AttributeTextAndDataTypeWords) {
  EXPECT_EQ(CreateCLVAttribText(u"name", u""), u"clv:name=\"\"");
  // Written unchanged: producers escape before they call it.
  EXPECT_EQ(CreateCLVAttribText(u"a", u"x\"y"), u"clv:a=\"x\"y\"");
  // Narrow arguments are read as UTF-8, so the byte pair c3 bc becomes the one character U+00FC.
  // The calls below mix narrow and wide arguments.
  EXPECT_EQ(CreateCLVAttribText("datasrc", "/Gr\xc3\xbc\xc3\x9f\xe2\x82\xac/x"),
            u"clv:datasrc=\"/Gr\u00fc\u00df\u20ac/x\"");
  EXPECT_EQ(CreateCLVAttribText("n", u"v"), u"clv:n=\"v\"");
  EXPECT_EQ(CreateCLVAttribText(u"n", "v"), u"clv:n=\"v\"");

  EXPECT_EQ(CtrlDataTypeToString(eCtrlDataTypeText), u"text");
  EXPECT_EQ(CtrlDataTypeToString(eCtrlDataTypeInteger), u"integer");
  EXPECT_EQ(CtrlDataTypeToString(eCtrlDataTypeDecimal), u"decimal");
  // A value outside the three named types gives an empty word, and the attribute is still written.
  EXPECT_EQ(CreateCLVAttribText(u"datatype", CtrlDataTypeToString(static_cast<EFormCtrlDataType>(3)).c_str()),
            u"clv:datatype=\"\"");
  EXPECT_EQ(CtrlDataTypeToString(static_cast<EFormCtrlDataType>(-1)), u"");
}

// Attribute values keep apostrophes and line breaks. EscapeCLVText, for element text, also turns a
// carriage return plus line feed into a break element but leaves a lone line feed alone.
TEST(FormCtrlMarkup, AttributeEscapingLeavesPlainTextAlone) {
  EXPECT_EQ(EscapeCLVAttribValue(u"/Project Summary/Start Date"), u"/Project Summary/Start Date");
  EXPECT_EQ(EscapeCLVAttribValue(u"a\"b<c>d&e'f\r\ng"), u"a&quot;b&lt;c&gt;d&amp;e'f\r\ng");
  EXPECT_EQ(EscapeCLVAttribValue(static_cast<const char16_t*>(nullptr)), u"");
  EXPECT_EQ(EscapeCLVText(u"a<b\r\nc\n"), u"a&lt;b<br/>c\n");
}

TEST(FormCtrlMarkup, NewControlIds) {
  // An id has the shape of a GUID without braces: 32 upper-case hexadecimal digits and four
  // hyphens, 36 characters in all.
  const std::u16string a = CreateNewControlID();
  const std::u16string b = CreateNewControlID();
  EXPECT_NE(a, b);
  for (const std::u16string& id : {a, b}) {
    ASSERT_EQ(id.size(), 36u) << N(id);
    for (size_t i = 0; i < id.size(); ++i) {
      const char16_t c = id[i];
      if (i == 8 || i == 13 || i == 18 || i == 23)
        EXPECT_EQ(c, u'-');
      else
        EXPECT_TRUE((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')) << N(id);
    }
  }
}

TEST(FormCtrlFormat, WriterExamples) {
  F fresh;
  EXPECT_EQ(fresh.CreateFormatString(), u"type:none;");

  // Bounds are written even for type:none, whereas places, grouping and currency are left out for
  // it, as the last block shows.
  F minOnly;
  minOnly.SetMin(-1.5);
  EXPECT_EQ(minOnly.CreateFormatString(), u"type:none;min:-1.5;");

  F number;
  number.SetDataFormat(F::eFormatNumber);
  number.SetDecimalPlaces(2);
  number.SetUseDigitGroupSymbol(true);
  EXPECT_EQ(number.CreateFormatString(), u"type:number;dec-place:2;digit-group:yes;");
  // A negative count drops the dec-place entry, while 0 is written. A reader of such a text keeps
  // the count it already had.
  number.SetDecimalPlaces(-1);
  EXPECT_EQ(number.CreateFormatString(), u"type:number;digit-group:yes;");

  F currency;
  currency.SetDataFormat(F::eFormatCurrency);
  currency.SetDecimalPlaces(2);
  EXPECT_EQ(currency.CreateFormatString(), u"type:currency;dec-place:2;");
  currency.SetCurrency(1033);
  EXPECT_EQ(currency.CreateFormatString(), u"type:currency;dec-place:2;currency-symbol:1033;");

  F percent;
  percent.SetDataFormat(F::eFormatPercent);
  // A percent format ignores the currency. The bounds come before the place count and in plain
  // decimal notation, so 1e6 appears as 1000000.
  percent.SetCurrency(1031);
  percent.SetMin(0.25);
  percent.SetMax(1e6);
  EXPECT_EQ(percent.CreateFormatString(), u"type:percent;min:0.25;max:1000000;dec-place:0;");

  F none;
  none.SetDecimalPlaces(3);
  none.SetUseDigitGroupSymbol(true);
  none.SetCurrency(1033);
  EXPECT_EQ(none.CreateFormatString(), u"type:none;");
}

// What the reader makes of a text, on a validation object that starts as the one below.
struct ReadCase {
  // The other fields are the state expected after the read. minText is compared as text, so it
  // also shows that blanks around a bound are dropped.
  const char16_t* text;
  F::EDataFormat format;
  int places;
  bool grouping;
  LCID lcid;
  bool hasMin;
  const char16_t* minText;
  bool hasMax;
};

TEST(FormCtrlFormat, ReaderLeniency) {
  // Case matters: TYPE is an unknown key and changes nothing, while type:Number is an unknown word
  // and resets the format to none. The first of two equal keys wins. Place counts are read
  // leniently: -12px gives -12, x gives 0 and 99999999999 stops at 2147483647. A bound that is no
  // raw number, such as 1,5, leaves the old one in force.
  const ReadCase cases[] = {
      {u"", F::eFormatScientific, 7, true, 1031, true, u"-3", false},  // nothing changes
      {u"type:number;", F::eFormatNumber, 7, true, 1031, true, u"-3", false},
      {u"type : number ; dec-place : 3", F::eFormatNumber, 3, true, 1031, true, u"-3", false},
      {u"TYPE:number;", F::eFormatScientific, 7, true, 1031, true, u"-3", false},
      {u"type:Number;", F::eFormatNone, 7, true, 1031, true, u"-3", false},
      {u"type:none;", F::eFormatNone, 7, true, 1031, true, u"-3", false},
      {u"type:unknown;", F::eFormatNone, 7, true, 1031, true, u"-3", false},
      {u"digit-group:true;", F::eFormatScientific, 7, false, 1031, true, u"-3", false},
      {u"digit-group:yes;", F::eFormatScientific, 7, true, 1031, true, u"-3", false},
      {u"dec-place:2;dec-place:4;", F::eFormatScientific, 2, true, 1031, true, u"-3", false},
      {u"dec-place:  -12px;", F::eFormatScientific, -12, true, 1031, true, u"-3", false},
      {u"dec-place:x;", F::eFormatScientific, 0, true, 1031, true, u"-3", false},
      {u"dec-place:99999999999;", F::eFormatScientific, 2147483647, true, 1031, true, u"-3", false},
      {u"currency-symbol:1033;", F::eFormatScientific, 7, true, 1033, true, u"-3", false},
      {u"min:abc;", F::eFormatScientific, 7, true, 1031, true, u"-3", false},
      {u"min:1,5;", F::eFormatScientific, 7, true, 1031, true, u"-3", false},
      {u"min: 2.5 ;", F::eFormatScientific, 7, true, 1031, true, u"2.5", false},
      {u"max:10;", F::eFormatScientific, 7, true, 1031, true, u"-3", true},
      {u"no colon;type:date;other:1;", F::eFormatDate, 7, true, 1031, true, u"-3", false},
  };
  for (const ReadCase& c : cases) {
    CFormCtrlDataValidation v;
    // Moves the settings away from their defaults, so that the second read shows what its text
    // leaves untouched. It sets no upper bound, so the max:10 row can show one being added.
    v.SetFormatString(u"type:scientific;dec-place:7;digit-group:yes;currency-symbol:1031;min:-3;");
    v.SetFormatString(c.text);
    const std::string label = N(c.text);
    EXPECT_EQ(v.GetDataFormat(), c.format) << label;
    EXPECT_EQ(v.GetDecimalPlaces(), c.places) << label;
    EXPECT_EQ(v.GetUseDigitGroupSymbol(), c.grouping) << label;
    EXPECT_EQ(v.GetCurrencyLCID(), c.lcid) << label;
    EXPECT_EQ(v.HasMinValue(), c.hasMin) << label;
    EXPECT_EQ(v.GetMinValue(), c.minText) << label;
    EXPECT_EQ(v.HasMaxValue(), c.hasMax) << label;
  }

  // "dec-place" left out keeps the count of a new object.
  CFormCtrlDataValidation fresh;
  fresh.SetFormatString(u"type:number;");
  EXPECT_EQ(fresh.GetDecimalPlaces(), 0);
}

TEST(FormCtrlFormat, WriterAndReaderAgree) {
  const double bounds[] = {0.0, -1.5, 0.1, 123456789.125, 1e-10, 9.87654321012e13, -0.000123};
  // Needs the enumerators to be consecutive from eFormatNone to eFormatScientific; one added after
  // the last would not be covered.
  for (int format = F::eFormatNone; format <= F::eFormatScientific; ++format) {
    for (double bound : bounds) {
      F proxy;
      proxy.SetDataFormat(static_cast<F::EDataFormat>(format));
      proxy.SetDecimalPlaces(format % 4);
      proxy.SetUseDigitGroupSymbol(format % 2 == 1);
      proxy.SetCurrency(format == F::eFormatCurrency ? 1036 : 0);
      proxy.SetMin(bound);
      // Not always the larger bound: for -1.5 it is -2. Both values must still come back, so
      // neither side may reject or swap them.
      proxy.SetMax(bound * 2 + 1);
      const std::u16string text = proxy.CreateFormatString();

      CFormCtrlDataValidation v;
      v.SetFormatString(text.c_str());
      const std::string label = N(text);
      EXPECT_EQ(v.GetDataFormat(), format) << label;
      // For type:none the writer leaves out places and grouping, so there is nothing for the
      // reader to restore.
      if (format != F::eFormatNone) {
        EXPECT_EQ(v.GetDecimalPlaces(), format % 4) << label;
        EXPECT_EQ(v.GetUseDigitGroupSymbol(), format % 2 == 1) << label;
      }
      EXPECT_EQ(v.GetCurrencyLCID(), format == F::eFormatCurrency ? 1036u : 0u) << label;
      double min = 0, max = 0;
      ASSERT_TRUE(v.HasMinValue() && v.HasMaxValue()) << label;
      // The doubles are compared exactly below, so the text must carry enough digits for values
      // such as 9.87654321012e13. Raw parsing matches the decimal point that the writer uses.
      ASSERT_TRUE(groundwork::StrToDouble(v.GetMinValue().c_str(), &min, groundwork::eRawFormat)) << label;
      ASSERT_TRUE(groundwork::StrToDouble(v.GetMaxValue().c_str(), &max, groundwork::eRawFormat)) << label;
      EXPECT_EQ(min, bound) << label;
      EXPECT_EQ(max, bound * 2 + 1) << label;
    }
  }
}

TEST(FormCtrlFormat, CacheParsesEachTextOnce) {
  // Owned by the caller and passed to each read; it maps a format text to its parsed entries by
  // key.
  CFormCtrlDataValidation::FormatCache cache;
  CFormCtrlDataValidation first;
  first.SetFormatString(u"type:percent;dec-place:1;", cache);
  ASSERT_EQ(cache.size(), 1u);
  // A changed entry shows that the second use reads the cache, not the text.
  cache.begin()->second[u"dec-place"] = std::u16string(1, u'5');
  CFormCtrlDataValidation second;
  second.SetFormatString(u"type:percent;dec-place:1;", cache);
  EXPECT_EQ(cache.size(), 1u);
  // The first object read its count before the entry was changed and keeps 1, so it does not look
  // into the cache again.
  EXPECT_EQ(first.GetDecimalPlaces(), 1);
  EXPECT_EQ(second.GetDecimalPlaces(), 5);
  EXPECT_EQ(second.GetDataFormat(), F::eFormatPercent);
  // A different text is a different key: a second entry is added and the first one stays.
  second.SetFormatString(u"type:date;", cache);
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(second.GetDataFormat(), F::eFormatDate);
}
