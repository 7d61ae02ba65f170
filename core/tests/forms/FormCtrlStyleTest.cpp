// The control style string and the conditional formats of value controls.

#include <gtest/gtest.h>

#include "core/forms/FormCondFormatProxy.h"
#include "core/forms/FormCtrlStyleProxy.h"
#include "core/tests/forms/FormCtrlTestKit.h"
#include "platform/base/TextMetrics.h"

using ctrltest::N;

namespace {

// Pins the exact text that the style proxy and the conditional format classes write. The style
// tests hand a CStyle to a proxy through SetStyle, or use the proxy's own setters, and read
// CreateStyleString, where the mask of the CStyle decides which attributes replace the defaults
// below. The format tests check single CFormCondFormatCore records first and then the list in
// CFormCondFormatProxy, which wraps the records into numbered attributes. Spaces and semicolons
// are part of the expected texts, so a change of punctuation in a writer fails here.
constexpr char16_t kDefaultStyle[] =
    u"font-family: Verdana; font-size: 10pt; color: #000000; background-color: #ffffff; "
    u"border-left: #c0c0c0 1px solid;border-right: #c0c0c0 1px solid;border-top: #c0c0c0 1px solid;"
    u"border-bottom: #c0c0c0 1px solid;text-align: left;width: 150px; ";

// Takes a new proxy for each call, so the text is the defaults plus this one style and nothing of
// an earlier call can show up in it.
std::u16string StyleOf(const CStyle& style) {
  CFormCtrlStyleProxy proxy;
  proxy.SetStyle(style);
  return proxy.CreateStyleString();
}

}  // namespace

TEST(FormCtrlStyle, DefaultsSizesAndWrapping) {
  CFormCtrlStyleProxy fresh;
  EXPECT_EQ(fresh.CreateStyleString(), kDefaultStyle);
  // The second call must give the same text: building the string may store defaults but must not
  // add to them.
  EXPECT_EQ(fresh.CreateStyleString(), kDefaultStyle);

  CFormCtrlStyleProxy rotated;
  // Set before the first string is built, rotation selects other defaults: 30px wide and 120px
  // high instead of 150px wide without a height.
  rotated.SetRotated(true);
  const std::u16string text = rotated.CreateStyleString();
  EXPECT_NE(text.find(u"width: 30px; "), std::u16string::npos) << N(text);
  EXPECT_TRUE(text.ends_with(u"height: 120px;")) << N(text);

  // The defaults stay stored: rotating afterwards keeps 150px and adds no height.
  fresh.SetRotated(false);
  // This has to be the proxy that already built its string; the untouched one above answers the
  // same call with 30px.
  fresh.SetRotated(true);
  EXPECT_NE(fresh.CreateStyleString().find(u"width: 150px; "), std::u16string::npos);

  CFormCtrlStyleProxy sized;
  // Width and height are texts with their own unit, so a percentage goes out as it was given.
  sized.SetWidth(u"100%");
  sized.SetHeight(u"50px");
  sized.SetHorzAlign(CFormCtrlStyleProxy::eAlignRight);
  sized.SetWrapText(false);
  sized.SetDisplayInline(true);
  // The writer fixes the order, not the setters: the height was set second but comes last. The
  // inline display has to follow the inline-block of the wrap group, because in CSS the later
  // declaration of a property wins.
  EXPECT_TRUE(sized.CreateStyleString().ends_with(
      u"text-align: right;width: 100%; display:inline-block; overflow:hidden; white-space:nowrap; display:inline; "
      u"height: 50px;"))
      << N(sized.CreateStyleString());

  CFormCtrlStyleProxy wrapped;
  // Wrapping has three states: the default string has no wrap group at all, false writes nowrap,
  // and true writes normal with word-wrap.
  wrapped.SetWrapText(true);
  // The cast forces in a value that has no word; the property is still written, with an empty
  // value.
  wrapped.SetHorzAlign(static_cast<CFormCtrlStyleProxy::EHorzAlign>(5));
  EXPECT_TRUE(wrapped.CreateStyleString().ends_with(
      u"text-align: ;width: 150px; display:inline-block; overflow:hidden; white-space:normal; word-wrap:break-word; "))
      << N(wrapped.CreateStyleString());
  CFormCtrlStyleProxy center;
  center.SetHorzAlign(CFormCtrlStyleProxy::eAlignCenter);
  EXPECT_EQ(center.CreateTextAlignText(), u"center");
}

TEST(FormCtrlStyle, ColoursAndBorderWords) {
  // Red sits in the lowest byte, so the bytes are written in reverse: 0x00123456 gives 56, 34, 12.
  EXPECT_EQ(CFormCtrlStyleProxy::CreateColorStr(255), u"#ff0000");
  EXPECT_EQ(CFormCtrlStyleProxy::CreateColorStr(16711680), u"#0000ff");
  EXPECT_EQ(CFormCtrlStyleProxy::CreateColorStr(0x00123456), u"#563412");
  // "No colour" still gives a usable colour text, white; the border test below meets it again.
  EXPECT_EQ(CFormCtrlStyleProxy::CreateColorStr(CStyle::clNone), u"#ffffff");
  // Styles 3 to 6 have no line of their own and share "none"; double follows only at 7.
  const std::pair<int, const char16_t*> words[] = {{0, u"solid"}, {1, u"dashed"}, {2, u"dotted"}, {3, u"none"},
                                                   {4, u"none"},  {5, u"none"},   {6, u"none"},   {7, u"double"}};
  for (const auto& [style, word] : words)
    EXPECT_EQ(CFormCtrlStyleProxy::CreateBorderStyleStr(static_cast<CStyle::CBorderStyle>(style)), word) << style;
}

TEST(FormCtrlStyle, MaskedAttributes) {
  CStyle font;
  font.SetFontName(u"Arial");
  font.SetFontSize(12);
  font.SetColor(255);
  // Green is the middle byte and reads the same in both byte orders; the text colour 255 is the
  // one that shows the swap.
  font.SetBackgroundColor(0x00FF00);
  font.SetBold(true);
  font.SetItalic(true);
  font.SetUnderline(true);
  font.SetStrikeThrough(true);
  // Font and colours take the place of their defaults, while bold, italic and the decoration are
  // added behind the width. Underline and strikethrough share one property.
  EXPECT_EQ(StyleOf(font),
            u"font-family: Arial; font-size: 12pt; color: #ff0000; background-color: #00ff00; "
            u"border-left: #c0c0c0 1px solid;border-right: #c0c0c0 1px solid;border-top: #c0c0c0 1px solid;"
            u"border-bottom: #c0c0c0 1px solid;text-align: left;width: 150px; font-weight: bold; font-style: italic; "
            u"text-decoration: underline line-through; ");

  // Only the attributes of the mask count: the name set before the mask was cleared does not.
  CStyle strike;
  strike.SetFontName(u"Arial");
  // Clears the bits but not the values. It has to come before SetStrikeThrough, whose own bit must
  // survive.
  strike.ClearMask();
  strike.SetStrikeThrough(true);
  strike.SetMask(CStyle::mskBold);  // bit set, value false
  const std::u16string text = StyleOf(strike);
  EXPECT_NE(text.find(u"font-family: Verdana; "), std::u16string::npos) << N(text);
  // Two spaces are right here: the word for strikethrough brings its own leading space, and the
  // underline before it is empty.
  EXPECT_NE(text.find(u"text-decoration:  line-through; "), std::u16string::npos) << N(text);
  // A masked bold with the value false writes nothing, not a "normal" weight.
  EXPECT_EQ(text.find(u"font-weight"), std::u16string::npos) << N(text);
}

TEST(FormCtrlStyle, Borders) {
  // The pixel widths below depend on the screen resolution: at 96 dpi one pixel is 15 units, so 30
  // gives 2px.
  if (platform::ScreenDpiX() != 96) GTEST_SKIP() << "border pixels are pinned at 96 dpi (LV_SCREEN_DPI unset or 96)";
  CStyle sides;
  sides.SetBorderColor(0x0000FF);
  sides.SetBorderWidth(30);
  sides.SetBorderStyle(CStyle::bdrDouble);
  sides.SetMask(CStyle::mskBorderTop);  // on the record, and off
  sides.SetBorderRight(true);
  // Left and bottom were never set and are drawn all the same; only the top, masked with the value
  // false, turns to "none". It keeps its colour and width.
  EXPECT_NE(StyleOf(sides).find(u"border-left: #ff0000 2px double;border-right: #ff0000 2px double;"
                                u"border-top: #ff0000 2px none;border-bottom: #ff0000 2px double;"),
            std::u16string::npos)
      << N(StyleOf(sides));

  CStyle thin;
  thin.SetBorderWidth(15);
  EXPECT_NE(StyleOf(thin).find(u"border-left: #c0c0c0 1px solid;"), std::u16string::npos) << N(StyleOf(thin));
  // The conversion cuts off and does not round: 14 of 15 units give 0px, and the side stays solid.
  thin.SetBorderWidth(14);
  EXPECT_NE(StyleOf(thin).find(u"border-left: #c0c0c0 0px solid;"), std::u16string::npos) << N(StyleOf(thin));

  // No colour: the style reports no border style, so every side is "none".
  CStyle none;
  none.SetBorderWidth(15);
  none.SetBorderColor(CStyle::clNone);
  EXPECT_NE(StyleOf(none).find(u"border-left: #ffffff 1px none;border-right: #ffffff 1px none;"
                               u"border-top: #ffffff 1px none;border-bottom: #ffffff 1px none;"),
            std::u16string::npos)
      << N(StyleOf(none));

  // A border style without the width's bit gives solid borders.
  CStyle styleOnly;
  styleOnly.SetBorderStyle(CStyle::bdrDot);
  EXPECT_NE(StyleOf(styleOnly).find(u"border-left: #c0c0c0 1px solid;"), std::u16string::npos);
}

namespace {

// The two formats of the list example, in a proxy.
void FillExample(CFormCondFormatProxy& proxy) {
  CFormCondFormatCore high;
  high.SetCondition(u"X>10");
  high.SetApplyBgColor(true);
  high.SetBgColor(16711680);
  high.SetApplyBold(true);
  high.SetBold(true);
  // The record is a local that ends with this function, so the list must hold a copy of its own.
  proxy.Add(high);
  proxy.AppendNew(u"X<0");
  // Indexes count from 0, the written attributes from 1: this record becomes cond-format-2.
  CFormCondFormatCore* low = proxy.Get(1);
  low->SetApplyFontColor(true);
  low->SetFontColor(255);
  // The cell colour has no apply flag here; it is written together with the font colour.
  low->SetCellColor(0);
  low->SetOverwriteFormulaResult(true);
  low->SetOverwriteText(u"n/a");
}

// The default format is written although the example never touches it. Each attribute ends with a
// space, the last one too.
constexpr char16_t kExampleGroup[] =
    u"clv:cond-format-count=\"2\" "
    u"clv:cond-format-1=\"condition:X&gt;10;overwrite-formula-result:false;overwrite-text:;bg-color:16711680;bold:true;"
    u"\" "
    u"clv:cond-format-2=\"condition:X&lt;0;overwrite-formula-result:true;overwrite-text:n/"
    u"a;font-color:255;cell-color:0;\" "
    u"clv:cond-format-default=\"condition:;overwrite-formula-result:false;overwrite-text:;\" "
    u"clv:cond-format-default-specified=\"false\" ";

}  // namespace

TEST(FormCondFormat, RecordTexts) {
  const CFormCondFormatCore fresh;
  // These three entries are written even when nothing was set; the others wait for their apply
  // flag.
  EXPECT_EQ(fresh.CreateHTML(true), u"condition:;overwrite-formula-result:false;overwrite-text:;");
  EXPECT_EQ(fresh.CreateHTML(false), fresh.CreateHTML(true));
  // The background starts as white, 0xFFFFFF, though a fresh record does not write it.
  EXPECT_EQ(fresh.GetBgColor(), 16777215u);

  CFormCondFormatCore font;
  font.SetCellColor(7);
  font.SetBold(true);
  EXPECT_EQ(font.CreateHTML(true), fresh.CreateHTML(true));  // values without apply flags write nothing
  font.SetApplyFontColor(true);
  font.SetFontColor(255);
  font.SetCellColor(0);
  EXPECT_TRUE(font.CreateHTML(true).ends_with(u"font-color:255;cell-color:0;"));

  CFormCondFormatCore all;
  all.SetApplyBgColor(true);
  all.SetApplyFontColor(true);
  all.SetApplyBold(true);
  all.SetApplyItalic(true);
  all.SetApplyUnderline(true);
  all.SetApplyStrikeThrough(true);
  all.SetItalic(true);
  // The largest 32-bit value must come out unsigned, not as -1.
  all.SetFontColor(4294967295ul);
  // An apply flag alone writes the current value, so bold, underline and strikethrough appear as
  // false. The order is that of the writer, not of the calls.
  EXPECT_EQ(all.CreateHTML(true),
            u"condition:;overwrite-formula-result:false;overwrite-text:;bg-color:16777215;font-color:4294967295;"
            u"cell-color:0;bold:false;italic:true;underline:false;strikethrough:false;");

  CFormCondFormatCore texts;
  texts.SetCondition(u"a<b & \"c\"");
  texts.SetOverwriteText(u"x\r\ny\nz'");
  // With true the text is made for an attribute: markup characters are escaped and each CR LF
  // becomes a break. A lone line feed and the apostrophe stay as they are.
  EXPECT_EQ(texts.CreateHTML(true),
            u"condition:a&lt;b &amp; &quot;c&quot;;overwrite-formula-result:false;overwrite-text:x<br/>y\nz';");
  EXPECT_EQ(texts.CreateHTML(false),
            u"condition:a<b & \"c\";overwrite-formula-result:false;overwrite-text:x\r\ny\nz';");
}

TEST(FormCondFormat, ListOperationsAndGroup) {
  CFormCondFormatProxy proxy;
  proxy.GetDefault()->SetApplyBold(true);
  proxy.SetDefaultFormatSpecified(true);
  EXPECT_EQ(proxy.CreateHTML(), u"");  // an empty list writes nothing, default or not

  CFormCondFormatProxy example;
  FillExample(example);
  EXPECT_EQ(example.CreateHTML(), kExampleGroup);

  EXPECT_EQ(example.Get(-1), nullptr);
  EXPECT_EQ(example.Get(2), nullptr);
  // Calls with an index outside the list do nothing, even if the other index of a swap is valid;
  // swapping a record with itself changes nothing either.
  example.Delete(2);
  example.Delete(-1);
  example.Swap(0, 2);
  example.Swap(-1, 0);
  example.Swap(1, 1);
  EXPECT_EQ(example.CreateHTML(), kExampleGroup);

  example.Swap(0, 1);
  const std::u16string swapped = example.CreateHTML();
  // Comparing positions checks that the X<0 record now starts exactly where the first record
  // stood; the count before it has the same length.
  EXPECT_EQ(N(swapped).find("clv:cond-format-1=\"condition:X&lt;0;"), N(kExampleGroup).find("clv:cond-format-1="));
  EXPECT_NE(swapped.find(u"clv:cond-format-2=\"condition:X&gt;10;"), std::u16string::npos);

  // After the swap index 0 is the X<0 record, so X>10 remains and is numbered 1 again.
  example.Delete(0);
  ASSERT_EQ(example.GetSize(), 1);
  EXPECT_EQ(std::u16string(example.Get(0)->GetCondition()), u"X>10");
  EXPECT_EQ(example.CreateHTML(),
            u"clv:cond-format-count=\"1\" "
            u"clv:cond-format-1=\"condition:X&gt;10;overwrite-formula-result:false;overwrite-text:;bg-color:16711680;"
            u"bold:true;\" "
            u"clv:cond-format-default=\"condition:;overwrite-formula-result:false;overwrite-text:;\" "
            u"clv:cond-format-default-specified=\"false\" ");

  // A null condition counts as an empty one.
  example.AppendNew(nullptr);
  EXPECT_EQ(example.Get(1)->CreateHTML(false), CFormCondFormatCore().CreateHTML(false));

  proxy.AppendNew(u"Y");
  // Clear empties the list only; the default format and its flag, set at the top, stay.
  proxy.Clear();
  EXPECT_EQ(proxy.GetSize(), 0);
  EXPECT_TRUE(proxy.IsDefaultFormatSpecified());
  EXPECT_TRUE(proxy.GetDefault()->GetApplyBold());
}
