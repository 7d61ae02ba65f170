#include <gtest/gtest.h>

#include "groundwork/StringUtil.h"
#include "groundwork/XmlEscape.h"

using groundwork::EscapeXmlAttribute;
using groundwork::EscapeXmlContent;
using groundwork::XmlEscapeOptions;

namespace {

constexpr XmlEscapeOptions kDefault{};
constexpr XmlEscapeOptions kNoGreater{.greaterThan = false, .whitespaceReferences = false};
constexpr XmlEscapeOptions kDataText{.crLfAsBlank = true, .dropDisallowed = true};

}  // namespace

// Every case runs through both forms of text: the UTF-8 form must give the UTF-8 of the
// UTF-16 form's result.
TEST(XmlEscapeTest, FormsAndOptions) {
  struct Case {
    std::u16string text;
    bool attribute;
    const XmlEscapeOptions* options;
    std::u16string expected;
  };
  const Case cases[] = {
      {u"a<b & \"c\" > d's", false, &kDefault, u"a&lt;b &amp; &quot;c&quot; &gt; d's"},
      {u"a<b & \"c\" > d's", true, &kDefault, u"a&lt;b &amp; &quot;c&quot; &gt; d's"},
      {u"x>y", true, &kNoGreater, u"x>y"},
      {u"&lt;", false, &kDefault, u"&amp;lt;"},
      // White space: literal in content; references in attributes unless switched off.
      {u"a\tb\nc\rd", false, &kDefault, u"a\tb\nc\rd"},
      {u"a\tb\nc\rd", true, &kDefault, u"a&#9;b&#10;c&#13;d"},
      {u"a\tb\nc\rd", true, &kNoGreater, u"a\tb\nc\rd"},
      // CR LF as one blank; a lone CR stays a CR (a reference in attributes).
      {u"a\r\nb\rc\n\rd", false, &kDataText, u"a b\rc\n\rd"},
      {u"a\r\nb\rc\n\rd", true, &kDataText, u"a b&#13;c&#10;&#13;d"},
      {u"a\r\nb", false, &kDefault, u"a\r\nb"},
      // Characters XML does not allow: dropped only when asked.
      {std::u16string(u"a\0b\x01\x1F\uFFFE\uFFFFc", 8), false, &kDataText, u"abc"},
      {u"a\x01\uFFFEb", true, &kDefault, u"a\x01\uFFFEb"},
      {u"\uFFFD\u00E9\U0001F600", true, &kDataText, u"\uFFFD\u00E9\U0001F600"},
      {u"", true, &kDataText, u""},
  };
  for (const Case& c : cases) {
    const std::u16string wide =
        c.attribute ? EscapeXmlAttribute(c.text, *c.options) : EscapeXmlContent(c.text, *c.options);
    EXPECT_EQ(wide, c.expected) << groundwork::ToUtf8(c.text);
    const std::string utf8 = groundwork::ToUtf8(c.text);
    const std::string narrow = c.attribute ? EscapeXmlAttribute(utf8, *c.options) : EscapeXmlContent(utf8, *c.options);
    EXPECT_EQ(narrow, groundwork::ToUtf8(c.expected)) << utf8;
  }
}

// The UTF-8 form drops the three bytes of U+FFFE and U+FFFF, and nothing of their neighbours.
TEST(XmlEscapeTest, Utf8NonCharactersAtTheEdges) {
  EXPECT_EQ(EscapeXmlContent(std::string_view("\xEF\xBF\xBE"
                                              "a\xEF\xBF\xBF"),
                             kDataText),
            "a");
  EXPECT_EQ(EscapeXmlContent(std::string_view("\xEF\xBF\xBD\xEF\xBF"), kDataText), "\xEF\xBF\xBD\xEF\xBF");
}
