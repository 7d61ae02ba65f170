/*
 * Checks the reading of style texts such as "color:red;font-size:12pt" into a map, the writing of
 * such a map back to text, and the conversion of Windows colour values to HTML notation. Reading
 * adds to the map it is given and never replaces an entry, so tests either start from an empty map
 * or check the merge. The long text guards the same rules at a size of thousands of items.
 */
#include <gtest/gtest.h>

#include "groundwork/HtmlStyle.h"
#include "groundwork/NumberUtil.h"
#include "testkit/TestKit.h"

using groundwork::StyleMap;

// An item splits at its first colon, so `url(a:b)` stays whole. An item without a colon is
// dropped, but an empty name or an empty value is kept. Names keep their case: `color` and `Color`
// are two entries.
TEST(HtmlStyleTest, ParsesStyleTexts) {
  struct Case {
    const char16_t* style;
    StyleMap expected;
  };
  const Case cases[] = {
      {u"", {}},
      {nullptr, {}},
      {u";;", {}},
      {u"x", {}},
      {u"a:1", {{u"a", u"1"}}},
      {u"  a : 1 ;  b:2  ", {{u"a", u"1"}, {u"b", u"2"}}},
      {u"color: red ; font-size:12pt;color:blue", {{u"color", u"red"}, {u"font-size", u"12pt"}}},
      {u"background:url(a:b)", {{u"background", u"url(a:b)"}}},
      {u":v", {{u"", u"v"}}},
      {u"k:", {{u"k", u""}}},
      {u"\tfilter :\u00A0flipv fliph\r\n;x;Color:Red", {{u"filter", u"flipv fliph"}, {u"Color", u"Red"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(lvtest::Utf8(c.style ? c.style : u"(null)"));
    StyleMap map;
    groundwork::ParseHtmlStyleString(c.style, map);
    EXPECT_EQ(map, c.expected);
  }

  StyleMap held{{u"a", u"0"}};
  groundwork::ParseHtmlStyleString(u"a:1;b:2", held);
  EXPECT_EQ(held, (StyleMap{{u"a", u"0"}, {u"b", u"2"}})) << "earlier values win; the map is not emptied";
}

// A long text of many items reads in one pass, with the results of the item-by-item
// rules: empty items and blanks between them, colons in values, repeated names (the first
// wins), blanks that the trim takes (U+00A0 among them) and a last item without ";".
TEST(HtmlStyleTest, LongAndTrickyTextsReadItemByItem) {
  // Of the two items for `a` the first wins, giving 1. The item `b :x:y` gives "x:y", `: v` is
  // stored under the empty name, and `e` is dropped because it has no colon.
  const std::u16string tricky = u" ;\u00A0; a: 1 ;;: v ; b :x:y;a:2;\tc\u00A0:\u00A0 d \r\n; e ;f:";
  const StyleMap expected{{u"a", u"1"}, {u"", u"v"}, {u"b", u"x:y"}, {u"c", u"d"}, {u"f", u""}};
  std::u16string text;
  StyleMap many;
  for (int i = 0; i < 4000; ++i) {
    text += tricky;
    // The leading ";" ends the item `f:` that closes the tricky text; without it the new name
    // would become part of that value. For i = 3 the item reads "n3 : 21".
    text += u";n" + groundwork::BaseIntToStr(i, 10) + u" : " + groundwork::BaseIntToStr(i * 7, 10) + u" ;";
    many.emplace(u"n" + groundwork::BaseIntToStr(i, 10), groundwork::BaseIntToStr(i * 7, 10));
  }
  many.insert(expected.begin(), expected.end());
  StyleMap map;
  groundwork::ParseHtmlStyleString(tricky.c_str(), map);
  EXPECT_EQ(map, expected);
  map.clear();
  groundwork::ParseHtmlStyleString(text.c_str(), map);  // about 200 KB
  EXPECT_EQ(map, many);
}

TEST(HtmlStyleTest, ReadsSetsAndWritesMaps) {
  StyleMap map;
  EXPECT_EQ(groundwork::CreateHtmlStyleStringFromStyleMap(map), u"");
  groundwork::SetStyleMapValue(u"font-size", u"12pt", map);
  groundwork::SetStyleMapValue(u"color", u"red", map);
  // Items come out in the order of the map's keys, not in the order they were set, and the last
  // one ends with ";" too.
  EXPECT_EQ(groundwork::CreateHtmlStyleStringFromStyleMap(map), u"color:red;font-size:12pt;");
  EXPECT_EQ(groundwork::GetValueFromStyleMap(u"color", map), u"red");
  // Lookup neither folds case nor trims. A missing name gives an empty text, the same as an entry
  // with an empty value.
  EXPECT_EQ(groundwork::GetValueFromStyleMap(u"Color", map), u"");
  EXPECT_EQ(groundwork::GetValueFromStyleMap(u" color", map), u"");

  // Setting an empty value keeps the entry rather than removing it, and it is written as
  // "color:;".
  groundwork::SetStyleMapValue(u"color", u"", map);
  EXPECT_EQ(groundwork::CreateHtmlStyleStringFromStyleMap(map), u"color:;font-size:12pt;");

  // What is written reads back as the same map.
  StyleMap again;
  groundwork::ParseHtmlStyleString(groundwork::CreateHtmlStyleStringFromStyleMap(map).c_str(), again);
  EXPECT_EQ(again, map);
}

// A COLORREF holds red in its lowest byte, then green, then blue, so the bytes are reversed for
// HTML: 0x00804020 has red 20, green 40 and blue 80 and gives #204080. The top byte is ignored.
TEST(HtmlStyleTest, WritesWindowsColoursAsHtml) {
  const std::pair<COLORREF, const char16_t*> cases[] = {
      {0x000000FF, u"#ff0000"}, {0x00804020, u"#204080"}, {0, u"#000000"},
      {0xFF000000, u"#000000"}, {0x00FFFFFF, u"#ffffff"}, {0x00010A0F, u"#0f0a01"},
  };
  for (const auto& [color, html] : cases) EXPECT_EQ(groundwork::WindowsColorToHtmlColor(color), html) << color;
}
