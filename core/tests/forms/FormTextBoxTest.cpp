// The text box producer: the examples, the fresh proxy, rotation, display values under two
// locales and the escaping of every value that reaches an attribute.

#include <gtest/gtest.h>

#include "core/forms/FormTextBoxProxy.h"
#include "core/tests/forms/FormCtrlTestKit.h"

using ctrltest::N;

namespace {

// Exact style text expected from a box whose style proxy was left alone. It is spliced into
// whole-string comparisons, so the missing blanks after some semicolons and the trailing blank at
// the end count as well.
constexpr char16_t kNoWrapStyle[] =
    u"font-family: Verdana; font-size: 10pt; color: #000000; background-color: #ffffff; "
    u"border-left: #c0c0c0 1px solid;border-right: #c0c0c0 1px solid;border-top: #c0c0c0 1px solid;"
    u"border-bottom: #c0c0c0 1px solid;text-align: left;width: 150px; display:inline-block; overflow:hidden; "
    u"white-space:nowrap; ";

// Shared by the plain and the rotated box, so that their markup differs only through rotation and
// the conditional formats added by the test. The default value holds a character that must be
// escaped, and the two list entries come out with a semicolon after each, as in "custom:Yes;No;".
void FillExample(CFormTextBoxProxy& box) {
  box.SetID(u"tb1");
  box.SetName(u"Result");
  box.SetDefaultValue(u"a<b");
  box.SetQuickFillOption(CFormTextBoxProxy::eQuickFillCustom);
  box.SetQuickFillCustomList({u"Yes", u"No"});
}

}  // namespace

TEST(FormTextBox, Examples) {
  CFormTextBoxProxy box;
  FillExample(box);
  // Get counts from 0 while the attributes count from 1: Get(0) is written as cond-format-1 and
  // Get(1) as cond-format-2.
  CFormCondFormatProxy* formats = box.GetCondFormatProxy();
  formats->AppendNew(u"X>10");
  formats->Get(0)->SetApplyBgColor(true);
  formats->Get(0)->SetBgColor(16711680);
  formats->Get(0)->SetApplyBold(true);
  formats->Get(0)->SetBold(true);
  formats->AppendNew(u"X<0");
  // Applying the font colour alone brings two entries into the text,
  // "font-color:255;cell-color:0;", although no cell colour was set. The first format applies no
  // font colour and shows neither of them.
  formats->Get(1)->SetApplyFontColor(true);
  formats->Get(1)->SetFontColor(255);
  formats->Get(1)->SetOverwriteFormulaResult(true);
  formats->Get(1)->SetOverwriteText(u"n/a");
  // The comparison covers the whole string, so it also fixes the order of the attributes. The
  // default format is written after the numbered ones although nobody appended it, and the count
  // of 2 leaves it out.
  EXPECT_EQ(box.CreateHTML(),
            std::u16string(u"<span contenteditable=\"false\" class=\"textbox\" id=\"tb1\" style=\"") + kNoWrapStyle +
                u"\" clv:control=\"text\" clv:controlname=\"Result\" clv:datatype=\"text\" clv:format=\"type:none;\" "
                u"clv:datasrc=\"\" clv:auto-populate=\"false\" clv:merge-cells=\"false\" clv:read-only=\"false\" "
                u"clv:default-value=\"a&lt;b\" clv:quick-fill=\"custom:Yes;No;\" clv:cond-format-count=\"2\" "
                u"clv:cond-format-1=\"condition:X&gt;10;overwrite-formula-result:false;overwrite-text:;bg-color:"
                u"16711680;bold:true;\" "
                u"clv:cond-format-2=\"condition:X&lt;0;overwrite-formula-result:true;overwrite-text:n/"
                u"a;font-color:255;cell-color:0;\" "
                u"clv:cond-format-default=\"condition:;overwrite-formula-result:false;overwrite-text:;\" "
                u"clv:cond-format-default-specified=\"false\" >a&lt;b</span>");

  // A second box without conditional formats: quick-fill is followed directly by clv:value, so
  // none of the cond-format attributes appear. With rotation the text leaves the element's content
  // and moves into clv:value and clv:display-value.
  CFormTextBoxProxy rotated;
  FillExample(rotated);
  rotated.SetRotateText(true);
  const std::u16string html = rotated.CreateHTML();
  EXPECT_TRUE(
      html.ends_with(u"clv:quick-fill=\"custom:Yes;No;\" clv:value=\"a&lt;b\" clv:display-value=\"a&lt;b\" ></span>"))
      << N(html);
  EXPECT_NE(html.find(u"clv:control=\"rotatedtext\""), std::u16string::npos);
  // The style's rotation is the caller's: without it the width stays 150px.
  EXPECT_NE(html.find(u"width: 150px;"), std::u16string::npos);
}

TEST(FormTextBox, FreshProxyAndIds) {
  CFormTextBoxProxy box;
  const std::u16string first = box.CreateHTML();
  // No id was set, yet the markup carries one. Reading it after the first rendering lets the test
  // work whichever of the two steps, construction or rendering, creates it.
  const std::u16string id = box.GetID();
  ASSERT_EQ(id.size(), 36u);
  EXPECT_EQ(first,
            u"<span contenteditable=\"false\" class=\"textbox\" id=\"" + id + u"\" style=\"" + kNoWrapStyle +
                u"\" clv:control=\"text\" clv:controlname=\"\" clv:datatype=\"text\" clv:format=\"type:none;\" "
                u"clv:datasrc=\"\" clv:auto-populate=\"false\" clv:merge-cells=\"false\" clv:read-only=\"false\" "
                u"clv:default-value=\"\" clv:quick-fill=\"none\" ></span>");
  // A second rendering must reuse the id; a new one per call would make the two strings differ.
  EXPECT_EQ(box.CreateHTML(), first);

  // Init resets the flags, type and quick fill but keeps the texts.
  box.SetName(u"N");
  // These setters move the box away from its fresh state first, so that the checks after Init
  // cannot succeed merely because nothing had changed.
  box.SetReadOnly(true);
  box.SetAutoPopulate(true);
  box.SetMergeCells(true);
  box.SetDataType(eCtrlDataTypeDecimal);
  box.SetQuickFillOption(CFormTextBoxProxy::eQuickFillColumn);
  EXPECT_NE(box.CreateHTML().find(u"clv:controlname=\"N\" clv:datatype=\"decimal\" clv:format=\"type:none;\" "
                                  u"clv:datasrc=\"\" clv:auto-populate=\"true\" clv:merge-cells=\"true\" "
                                  u"clv:read-only=\"true\" clv:default-value=\"\" clv:quick-fill=\"column\" "),
            std::u16string::npos);
  box.Init();
  EXPECT_NE(box.CreateHTML().find(u"clv:controlname=\"N\" clv:datatype=\"text\""), std::u16string::npos);
  EXPECT_NE(box.CreateHTML().find(u"clv:read-only=\"false\" clv:default-value=\"\" clv:quick-fill=\"none\" "),
            std::u16string::npos);
}

TEST(FormTextBox, QuickFillValues) {
  CFormTextBoxProxy box;
  // Plain numbers instead of enumerators let the loop also pass 4, which gives an empty text.
  // Options 2 and 3 keep their prefix and colon even while no source or list is set.
  const std::pair<int, const char16_t*> cases[] = {
      {0, u"none"}, {1, u"column"}, {2, u"source:"}, {3, u"custom:"}, {4, u""}};
  for (const auto& [option, text] : cases) {
    box.SetQuickFillOption(static_cast<CFormTextBoxProxy::EQuickFillOption>(option));
    EXPECT_EQ(box.CreateQuickFillValue(), text) << option;
  }
  // A number outside the table empties the value, but the attribute itself is still written.
  box.SetQuickFillOption(static_cast<CFormTextBoxProxy::EQuickFillOption>(9));
  EXPECT_NE(box.CreateHTML().find(u"clv:quick-fill=\"\" >"), std::u16string::npos);
  box.SetQuickFillOption(CFormTextBoxProxy::eQuickFillSource);
  box.SetQuickFillDataSrc(u"/Team/Name & \"Role\"");
  // CreateQuickFillValue returns the source unescaped; escaping happens once, when CreateHTML
  // places the value in its attribute. Escaping in both places would turn the ampersand into a
  // doubly escaped one.
  EXPECT_EQ(box.CreateQuickFillValue(), u"source:/Team/Name & \"Role\"");
  EXPECT_NE(box.CreateHTML().find(u"clv:quick-fill=\"source:/Team/Name &amp; &quot;Role&quot;\" "),
            std::u16string::npos);
}

TEST(FormTextBox, DisplayValueUnderTwoLocales) {
  for (const char* locale : ctrltest::kLocales) {
    lvtest::ScopedUserLocale scoped(locale);
    // The flag only picks the expected currency text. The plain text and the percentage must read
    // the same under each locale of the list.
    const bool de = std::string(locale) == "de-DE";
    CFormTextBoxProxy text;
    text.SetID(u"t");
    // A text box shows its default as typed: no grouping and no decimal comma, even under de-DE.
    text.SetDefaultValue(u"1234.5");
    EXPECT_TRUE(text.CreateHTML().ends_with(u"clv:default-value=\"1234.5\" clv:quick-fill=\"none\" >1234.5</span>"));

    CFormTextBoxProxy currency;
    currency.SetID(u"c");
    currency.SetDataType(eCtrlDataTypeDecimal);
    // The stored number uses a decimal point under both locales and stays "1234.5" in clv:value.
    // Only the display value is formatted: two places and grouping give "$1.234,50" for de-DE and
    // "$1,234.50" otherwise. The dollar sign stays the same, so it follows SetCurrency and not the
    // user's locale.
    currency.SetDefaultValue(u"1234.5");
    currency.GetFormatProxy()->SetDataFormat(CFormCtrlFormatProxy::eFormatCurrency);
    currency.GetFormatProxy()->SetDecimalPlaces(2);
    currency.GetFormatProxy()->SetUseDigitGroupSymbol(true);
    currency.GetFormatProxy()->SetCurrency(1033);
    // Rotation puts the raw and the formatted value side by side in attributes, where one check
    // can see both.
    currency.SetRotateText(true);
    const std::u16string html = currency.CreateHTML();
    EXPECT_NE(html.find(u"clv:format=\"type:currency;dec-place:2;digit-group:yes;currency-symbol:1033;\" "),
              std::u16string::npos);
    EXPECT_TRUE(html.ends_with(de ? u"clv:value=\"1234.5\" clv:display-value=\"$1.234,50\" ></span>"
                                  : u"clv:value=\"1234.5\" clv:display-value=\"$1,234.50\" ></span>"))
        << locale << " " << N(html);

    CFormTextBoxProxy integer;
    integer.SetID(u"i");
    integer.SetDataType(eCtrlDataTypeInteger);
    // The percent format scales before anything is rounded: 0.5 becomes 50%. Rounding to the
    // integer type first would give 0% or 100%.
    integer.SetDefaultValue(u"0.5");
    integer.GetFormatProxy()->SetDataFormat(CFormCtrlFormatProxy::eFormatPercent);
    EXPECT_TRUE(integer.CreateHTML().ends_with(u"clv:default-value=\"0.5\" clv:quick-fill=\"none\" >50%</span>"));
  }
}

TEST(FormTextBox, EscapesEveryAttributeValue) {
  CFormTextBoxProxy box;
  // Each of these values holds a quote or an angle bracket that would end its attribute or open an
  // element if it were written as it stands.
  box.SetID(u"x\" onclick=\"a()");
  box.SetName(u"n<b>");
  box.SetDataSrc(u"/Cat\" onmouseover=\"evil()/Field");
  // The carriage return and line feed together become a single br element, in the attribute as
  // well as in the content.
  box.SetDefaultValue(u"say \"hi\"\r\nbye");
  // The width goes into the style text unchecked as a length, so escaping has to cover the style
  // attribute too.
  box.GetStyleProxy()->SetWidth(u"10px\"><script>");
  const std::u16string html = box.CreateHTML();
  EXPECT_NE(html.find(u"id=\"x&quot; onclick=&quot;a()\" "), std::u16string::npos) << N(html);
  EXPECT_NE(html.find(u"width: 10px&quot;&gt;&lt;script&gt;; "), std::u16string::npos) << N(html);
  EXPECT_NE(html.find(u"clv:controlname=\"n&lt;b&gt;\" "), std::u16string::npos);
  EXPECT_NE(html.find(u"clv:datasrc=\"/Cat&quot; onmouseover=&quot;evil()/Field\" "), std::u16string::npos);
  EXPECT_NE(html.find(u"clv:default-value=\"say &quot;hi&quot;<br/>bye\" "), std::u16string::npos);
  EXPECT_TRUE(html.ends_with(u">say &quot;hi&quot;<br/>bye</span>"));
  // The escaped id still contains the word onclick and an equals sign, so the search includes the
  // raw quote that would make it a real attribute.
  EXPECT_EQ(html.find(u"onclick=\""), std::u16string::npos);
}
