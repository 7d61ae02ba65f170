/*
 * Checks the heights given to rotated text fields, comparing the height set in a field's style
 * with the measured height of its text. The expected values are measured on the same page and not
 * written as numbers, so the tests do not depend on the installed fonts. One test resizes a whole
 * document, the other a single table through one of its fields.
 */
#include <gtest/gtest.h>

#include "lv/htmlview/RotatedTextHeight.h"
#include "lv/tests/htmlview/HtmlViewFixture.h"
#include "webtext/io/HtmlControlState.h"

namespace {

class RotatedTextHeightTest : public HtmlViewTest {
 protected:
  TRecordingHtmlView* ShowPage(const std::string& body) {
    TRecordingHtmlView* view = Open("A");
    HtmlViewTest::ShowPage(view, "<html><body>" + body + "</body></html>");
    return view;
  }
  // Gives the pixels of the inline height, so "37px" becomes 37, or -1 if the style holds no text
  // value. A text that does not begin with a number makes std::stoi throw, so call it once a
  // height has been set.
  static int Height(THtmlView* view, const char16_t* id) {
    IHTMLStyle* style = nullptr;
    ById(view, id)->get_style(&style);
    auto held = platform::ComPtr<IHTMLStyle>::Adopt(style);
    VARIANT height{};
    style->get_height(&height);
    const int pixels = height.vt == VT_BSTR && height.bstrVal ? std::stoi(platform::ToUtf8(height.bstrVal)) : -1;
    platform::VariantClear(&height);
    return pixels;
  }
  // Measures the given text with the field's own style, whatever text the field itself displays.
  static int TextHeight(THtmlView* view, const char16_t* id, const char16_t* text) {
    IHTMLStyle* style = nullptr;
    ById(view, id)->get_style(&style);
    auto held = platform::ComPtr<IHTMLStyle>::Adopt(style);
    int width = 0, height = 0;
    GetRotatedTextSize(style, &width, &height, text);
    return height;
  }
  static std::string Field(const char* id, const char* text) {
    return std::string("<span id=\"") + id + "\" clv:control=\"rotatedtext\" clv:display-value=\"" + text +
           "\" style=\"font-size:12pt\"></span>";
  }
  static void Reset(THtmlView* view) {
    CHtmlResetRotatedTextHeight heights;
    IterateHtmlDoc(view->Document().get(), &heights);
    // Walking the document only gathers the fields. The heights are set here, since a row's height
    // is not known until its longest text has been seen.
    heights.Apply();
  }
};

TEST_F(RotatedTextHeightTest, FieldsOfOneRowShareTheHeightOfTheLongestText) {
  const char* longText = "a rather long text that needs height";
  TRecordingHtmlView* view =
      ShowPage("<table><tr><td>" + Field("short", "ab") + "</td><td>" + Field("long", longText) + "</td></tr></table>" +
               Field("alone", "") + "<table><tr><td>" + Field("other", "abc") + "</td></tr></table>");
  Reset(view);
  // The height of "ABCDEF" is the least a field gets: the empty field has exactly this height, and
  // "abc" in the other table is not set lower.
  const int sample = TextHeight(view, u"alone", u"ABCDEF");
  ASSERT_GT(sample, 0);
  EXPECT_EQ(Height(view, u"short"), Height(view, u"long"));
  EXPECT_GE(Height(view, u"long"), TextHeight(view, u"long", u"a rather long text that needs height"));
  EXPECT_EQ(Height(view, u"alone"), sample) << "an empty field outside tables keeps the sample's height";
  EXPECT_LT(Height(view, u"other"), Height(view, u"long")) << "another table is sized on its own";
  EXPECT_GE(Height(view, u"other"), sample);
}

TEST_F(RotatedTextHeightTest, ASpanningFieldGetsTheSumOfItsStretchedRows) {
  const char* spanText = "a long text over two rows of the table";
  // Stands for the styles of the two rows, split at the bar. The second entry, "|", gives two
  // empty styles, so the sum is also checked for rows with no height of their own.
  for (const char* rows : {"min-height:20px|min-height:60px", "|"}) {
    SCOPED_TRACE(rows);
    const std::string text(rows);
    const std::string first = text.substr(0, text.find('|')), second = text.substr(text.find('|') + 1);
    TRecordingHtmlView* view =
        ShowPage("<table id=\"t\"><tr style=\"" + first + "\"><td rowspan=\"2\">" + Field("span", spanText) +
                 "</td><td>" + Field("one", "ab") + "</td></tr><tr style=\"" + second + "\"><td>x</td></tr></table>");
    // Called with the field of the first row only, yet the spanning field is resized too, as the
    // whole table is worked out together.
    ResetRotatedTextHeightInTable(ById(view, u"one").get());
    const int spanning = Height(view, u"span"), single = Height(view, u"one");
    const int needed = TextHeight(view, u"span", platform::FromUtf8(spanText).c_str());
    EXPECT_GE(spanning, needed);
    // Rounding up adds less than a pixel for each of the two rows, hence at most 2.
    EXPECT_LE(spanning, needed + 2) << "rounded up per row";
    EXPECT_LT(single, spanning) << "the first row alone";
    EXPECT_GE(single, TextHeight(view, u"one", u"ABCDEF"));
  }
}

}  // namespace
