#include "core/globaldata/RichTextData.h"

#include <gtest/gtest.h>

#include "core/catalog/CustomCatalogItem.h"

namespace {

const std::u16string kPictures = kRichTextImageDataMarker;

TEST(RichTextDataTest, BlocksBehindTheFirstMarker) {
  std::u16string value = u"<p>x</p>" + kPictures + u"{a}1" + kPictures + u"{b}2";
  EXPECT_EQ(ExtractRichTextImgData(value), u"{a}1" + kPictures + u"{b}2");
  RemoveRichTextImgData(value);
  EXPECT_EQ(value, u"<p>x</p>");
  std::u16string html = u"<p>only</p>";
  RemoveRichTextImgData(html);
  EXPECT_EQ(html, u"<p>only</p>");
  EXPECT_EQ(ExtractRichTextImgData(html), u"");
  EXPECT_EQ(RichTextDataToPlainText((u"a<br>b&amp;c" + kPictures + u"{a}1").c_str()), u"a\r\nb&c");
  EXPECT_EQ(RichTextDataToPlainText(nullptr), u"");

  const std::u16string failed = std::u16string(kFormulaErrorMessageMarker) + u"bad";
  EXPECT_EQ(ExtractFormulaErrorMessage(failed), u"bad");
  EXPECT_EQ(RemoveFormulaErrorMessage(failed), u"");
  EXPECT_EQ(RemoveFormulaErrorMessage(u"12"), u"12");
}

TEST(RichTextDataTest, PictureBlocks) {
  std::map<std::u16string, std::u16string> pictures;
  ParseRichTextImageData(u"{A}xx,{B}yy,{A}zz,,nobrace,", pictures);
  EXPECT_EQ(pictures, (std::map<std::u16string, std::u16string>{{u"{A}", u"xx"}, {u"{B}", u"yy"}, {u"", u""}}));

  std::u16string block = u"{b}2,{a}1,{c}3,{a}9";
  RemoveUnusedRichTextImgData(block, u"<img src='zid://picture/{c}'/><img src='{a}'/>");
  EXPECT_EQ(block, u"{a}1,{c}3");
  RemoveUnusedRichTextImgData(block, u"<p/>");
  EXPECT_EQ(block, u"");
}

TEST(RichTextDataTest, PackedListValues) {
  const CListValues example = {{u"High", u"3"}, {u"A,B", u"1/2"}};
  EXPECT_EQ(CCustomCatalogItem::MakeListValuesString(example), u"High|3,A/,B|1//2");
  const struct {
    const char16_t* packed;
    CListValues pairs;
  } cases[] = {
      {u"High|3,A/,B|1//2", example},
      {u"a|1,", {{u"a", u"1"}, {u"", u""}}},
      {u"|", {{u"", u""}}},
      {u"", {}},
      {u"x/|y|z", {{u"x|y", u"z"}}},
      {u"name only", {{u"name only", u""}}},
  };
  for (const auto& c : cases) EXPECT_EQ(CCustomCatalogItem::EscapedPairsSplit(c.packed), c.pairs);
  EXPECT_EQ(CCustomCatalogItem::EscapeListString(u"a/b|c,d"), u"a//b/|c/,d");
}

}  // namespace
