/*
 * Checks the helpers that move text into and out of HTML: escaping and its reverse, the removal of
 * leading declarations, the reduction to plain text, and the test whether a link leads to a web
 * page. Most tests are tables of input and expected output, in which neighbouring rows differ in
 * the one detail that decides the result.
 */
#include <gtest/gtest.h>

#include "groundwork/HtmlUtil.h"
#include "testkit/TestKit.h"

using groundwork::HtmlEscape;
using groundwork::HtmlUnescape;

TEST(HtmlUtilTest, EscapesBySwitches) {
  struct Case {
    const char16_t* text;
    bool spaces, lineBreaks, dashes;
    const char16_t* expected;
  };
  // In a run of blanks all but the last become `&nbsp;`, so three blanks give two entities and a
  // plain blank, and a single blank is unchanged. Just the pair CR LF counts as a line break: it
  // becomes `<br/>` or, with the switch off, a blank, while a lone CR or LF stays.
  const Case cases[] = {
      {u"a<b & c", false, false, false, u"a&lt;b &amp; c"},
      {u"say \"hi\" it's >", false, false, false, u"say &quot;hi&quot; it's &gt;"},
      {u"x\r\ny", false, true, false, u"x<br/>y"},
      {u"x\r\ny", false, false, false, u"x y"},
      {u"x\ny\rz", true, true, true, u"x\ny\rz"},
      {u"a  b", true, false, false, u"a&nbsp; b"},
      {u"a b", true, false, false, u"a b"},
      {u"  ", true, false, false, u"&nbsp; "},
      {u"a   b", true, false, false, u"a&nbsp;&nbsp; b"},
      {u"a \r\n b", true, false, false, u"a&nbsp;&nbsp; b"},  // the pair became a space first
      {u"a  b", false, false, false, u"a  b"},
      {u"1-2\u20143", false, false, true, u"1&minus;2&minus;3"},
      {u"1-2", false, false, false, u"1-2"},
      {u"&lt;", false, false, false, u"&amp;lt;"},
      {nullptr, true, true, true, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(lvtest::Utf8(c.text ? c.text : u"(null)"));
    EXPECT_EQ(HtmlEscape(c.text, c.spaces, c.lineBreaks, c.dashes), c.expected);
  }
  // The narrow form takes UTF-8: the letters beyond ASCII pass through, and the long dash becomes
  // `&minus;` like the hyphen.
  EXPECT_EQ(HtmlEscape("Größe < 5 — ok\r\n", true, true, true), "Größe &lt; 5 &minus; ok<br/>");
}

TEST(HtmlUtilTest, UnescapesTheSixEntitiesOnly) {
  // The text is decoded once: `&amp;lt;` becomes `&lt;` and not `<`. Entity names match by case,
  // and numeric entities stay as they are.
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"&amp;lt;", u"&lt;"},
      {u"&LT;", u"&LT;"},
      {u"&lt;b&gt; &quot;q&quot;&nbsp;1&minus;2 &amp;", u"<b> \"q\" 1-2 &"},
      {u"&#39;&apos;<br/>", u"&#39;&apos;<br/>"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(HtmlUnescape(text), expected) << lvtest::Utf8(text);
  const char16_t* plain = u"a  \"b\" <c> & d-e";
  // The round trip holds because this text has a plain hyphen and no line breaks; a long dash
  // would come back as "-".
  EXPECT_EQ(HtmlUnescape(HtmlEscape(plain, true, false, true).c_str()), plain);
}

TEST(HtmlUtilTest, RemovesDeclarationsOnce) {
  // An XML declaration goes together with the LF after it, but is kept whole when CR LF follows. A
  // doctype goes without its line end, and just the first one is removed. A declaration without
  // its closing ">" stays.
  const std::pair<const char*, const char*> cases[] = {
      {"<!DOCTYPE html><p>x</p>", "<p>x</p>"},
      {"<?xml version='1.0'?>\n<html/>", "<html/>"},
      {"<?xml version='1.0'?>\r\n<html/>", "<?xml version='1.0'?>\r\n<html/>"},
      {"<?xml version='1.0'?>\n<!DOCTYPE html>\n<p/>", "\n<p/>"},
      {"<!DOCTYPE a><!DOCTYPE b>", "<!DOCTYPE b>"},
      {"<!DOCTYPE never closed", "<!DOCTYPE never closed"},
      {"<p>plain</p>", "<p>plain</p>"},
  };
  for (const auto& [html, expected] : cases) EXPECT_EQ(groundwork::SafeHtml(html), expected) << html;
}

TEST(HtmlUtilTest, ReducesHtmlToPlainText) {
  EXPECT_EQ(groundwork::ConvertHtmlToPlainText(u"<p>a<BR/>b &amp; c</p>", true), u"a\r\nb & c");
  EXPECT_EQ(groundwork::ConvertHtmlToPlainText(u"<p>a<BR/>b &amp; c</p>", false), u"ab & c");
  EXPECT_EQ(groundwork::ConvertHtmlToPlainText(u"1<br>2<br />3<Br  >4", true), u"1\r\n2\r\n3\r\n4");
  EXPECT_EQ(groundwork::ConvertHtmlToPlainText(u"<span\nclass=\"x\">in</span><script>f()</script>", false), u"inf()");
  // Tags are removed before entities are decoded, and decoding happens once, so the doubly escaped
  // `b` tag ends as visible text.
  EXPECT_EQ(groundwork::ConvertHtmlToPlainText(u"&amp;lt;b&amp;gt;", false), u"&lt;b&gt;");
}

TEST(HtmlUtilTest, TellsWebPagesFromOtherLinks) {
  const std::pair<const char16_t*, bool> cases[] = {
      {u"c:\\docs\\page.HTM", true},  {u"/home/u/page.html", true},        {u"c:\\docs\\page.htmx", false},
      {u"c:\\docs\\readme", false},   {u"see https://server/x.pdf", true}, {u"HTTP://server/x", true},
      {u"ftp://server/x.pdf", false}, {u"c:\\my.htm folder\\file", false},
  };
  for (const auto& [path, expected] : cases)
    EXPECT_EQ(groundwork::IsWebPageOrWebFile(path, u".htm, .html"), expected) << lvtest::Utf8(path);
  // The list starts with an empty item, which a path without extension must not match.
  EXPECT_FALSE(groundwork::IsWebPageOrWebFile(u"c:\\readme", u", .htm")) << "no extension matches nothing";
}
