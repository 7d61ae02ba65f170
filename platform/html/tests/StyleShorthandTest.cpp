// Longhands read through shorthands, the later declaration winning, and setters that keep
// what they write in effect.
#include <gtest/gtest.h>

#include "platform/html/dom/StyleShorthand.h"
#include "platform/html/tests/HtmlTestSupport.h"

namespace {

using namespace htmltest;

TEST(StyleShorthand, LonghandsReadThroughShorthands) {
  struct Case {
    const char16_t* style;
    const char16_t* property;
    const char16_t* value;
  };
  // Four sides are listed as top, right, bottom, left. With only the right border given,
  // border-width fills in the initial value for the others: "medium 1px medium medium". Two values
  // go to top and bottom, then to right and left, so "red green" makes the left side green; with
  // three, the last is the bottom. Property names written in capitals are found by their lower
  // case form.
  const Case cases[] = {
      {u"BORDER-RIGHT: black 1px solid", u"border-right-style", u"solid"},
      {u"BORDER-RIGHT: black 1px solid", u"border-right-color", u"black"},
      {u"BORDER-RIGHT: black 1px solid", u"border-left-style", u""},
      {u"BORDER-RIGHT: black 1px solid", u"border-width", u"medium 1px medium medium"},
      {u"border: 2pt dashed rgb(1, 2, 3)", u"border-left-color", u"rgb(1, 2, 3)"},
      {u"border: 2pt dashed rgb(1, 2, 3)", u"border-width", u"2pt"},
      {u"border: 2pt dashed red; border-left-color: blue", u"border-left-color", u"blue"},
      {u"border-left-color: blue; border: 2pt dashed red", u"border-left-color", u"red"},
      {u"border: solid", u"border-top-color", u""},  // an omitted part is reset
      {u"border-color: red green", u"border-left-color", u"green"},
      {u"border-color: red green", u"border-color", u"red green"},
      {u"border-style: solid dotted double", u"border-bottom-style", u"double"},
      {u"border-style: solid; border-top-style: none", u"border-style", u"none solid solid solid"},
      {u"padding: 1px 2px 3px 4px", u"padding-left", u"4px"},
      {u"padding: 1px; padding-top: 5px", u"padding-top", u"5px"},
      {u"margin: 0 auto", u"margin-right", u"auto"},
      {u"font: italic bold 12pt/1.5 Arial, sans-serif", u"font-weight", u"bold"},
      {u"font: italic bold 12pt/1.5 Arial, sans-serif", u"font-size", u"12pt"},
      {u"font: italic bold 12pt/1.5 Arial, sans-serif", u"line-height", u"1.5"},
      {u"font: italic bold 12pt/1.5 Arial, sans-serif", u"font-family", u"Arial, sans-serif"},
      {u"font: 10pt Verdana", u"font-style", u""},
      {u"font-size: 9pt; font: bogus", u"font-size", u"9pt"},  // an invalid font is ignored
      {u"background: #ff0000 url(x.png) no-repeat", u"background-color", u"#ff0000"},
      {u"color: red", u"border-left-color", u""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(html::CascadedStyleValue(html::ParseStyle(c.style), c.property), c.value)
        << std::string(c.style, c.style + std::char_traits<char16_t>::length(c.style));
}

TEST(StyleShorthand, SettersStayInEffect) {
  // The dotted declaration is already overridden by the border after it, so a value written in its
  // place would have no effect. The setter drops it and puts the new one at the end.
  html::StyleList list = html::ParseStyle(u"border-left-style: dotted; border: 1px solid red");
  html::SetCascadedStyleValue(list, u"border-left-style", u"none");
  EXPECT_EQ(html::StyleText(list), u"border: 1px solid red; border-left-style: none");
  EXPECT_EQ(html::CascadedStyleValue(list, u"border-left-style"), u"none");
  // Set in place while nothing later overrides it.
  list = html::ParseStyle(u"border: 1px solid red; border-left-style: dotted");
  html::SetCascadedStyleValue(list, u"border-left-style", u"double");
  EXPECT_EQ(html::StyleText(list), u"border: 1px solid red; border-left-style: double");
  // Removing a longhand that a shorthand still sets writes its initial value.
  list = html::ParseStyle(u"padding: 5px");
  // There is no padding-left declaration to take out, and the 5px of the shorthand would go on
  // showing. Only this side changes; the top keeps its 5px.
  html::SetCascadedStyleValue(list, u"padding-left", u"");
  EXPECT_EQ(html::CascadedStyleValue(list, u"padding-left"), u"0");
  EXPECT_EQ(html::CascadedStyleValue(list, u"padding-top"), u"5px");
  list = html::ParseStyle(u"padding-left: 5px");
  // With no shorthand behind it the declaration is simply taken out, and no initial value is left
  // in its place.
  html::SetCascadedStyleValue(list, u"padding-left", u"");
  EXPECT_TRUE(list.empty());
}

TEST(StyleShorthand, StyleObjectReadsThroughShorthands) {
  auto doc = Load("<div id=d style=\"BORDER-RIGHT: black 1px solid; PADDING: 2pt\"></div>");
  auto div = ById(doc, u"d");
  Com<IHTMLStyle> style;
  ASSERT_EQ(div->get_style(style.Out()), S_OK);
  Bstr s;
  // The attribute holds no border-right-style of its own, so the getter has to pick the style out
  // of BORDER-RIGHT.
  style->get_borderRightStyle(s.Out());
  EXPECT_EQ(s.Str(), u"solid");
  VARIANT v;
  platform::VariantInit(&v);
  style->get_paddingLeft(&v);
  // This getter answers with a VARIANT, and bstrVal may be read only when the type says VT_BSTR,
  // so a mismatch ends the test here.
  ASSERT_EQ(v.vt, VT_BSTR);
  EXPECT_EQ(std::u16string(v.bstrVal), u"2pt");
  platform::VariantClear(&v);
  Bstr none(u"none");
  // The new value has to win over the BORDER-RIGHT in the attribute, or the getter would still
  // answer "solid".
  style->put_borderRightStyle(none);
  style->get_borderRightStyle(s.Out());
  EXPECT_EQ(s.Str(), u"none");
  // The runtime style follows the same rules.
  Com<IHTMLElement2> e2;
  ASSERT_EQ(div.Query(IID_IHTMLElement2, e2), S_OK);
  Com<IHTMLStyle> runtime;
  ASSERT_EQ(e2->get_runtimeStyle(runtime.Out()), S_OK);
  Bstr border(u"2px dotted blue"), red(u"red");
  runtime->put_border(border);
  // Written after border, this overrides only the colour part of it: the top side reads red, not
  // blue.
  runtime->put_borderColor(red);
  VARIANT c;
  platform::VariantInit(&c);
  runtime->get_borderTopColor(&c);
  EXPECT_EQ(std::u16string(c.bstrVal), u"red");
  platform::VariantClear(&c);
}

}  // namespace
