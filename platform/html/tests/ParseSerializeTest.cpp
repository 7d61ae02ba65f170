// Markup through the parser and back through the serializer: the conventions callers
// search for in the text, and round trips that keep them.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/base/Utf.h"
#include "platform/html/dom/Parser.h"
#include "platform/html/dom/Serializer.h"
#include "testkit/TestKit.h"

namespace {

using html::Document;
using html::Ref;

std::u16string Body(const std::string& markup) {
  Ref<Document> doc = html::ParseDocument(markup);
  return html::InnerHtml(*doc->Body());
}

struct Case {
  const char* name;
  const char* markup;
  const char16_t* body;
};

const Case kCases[] = {
    {"upper-case tags and implied TBODY", "<table border=1><tr><td>a</td></tr></table>",
     u"<TABLE border=\"1\"><TBODY><TR><TD>a</TD></TR></TBODY></TABLE>"},
    {"prefixed names kept as written", "<v:group id=g><v:oval></v:oval></v:group><clv:Conditions></clv:Conditions>",
     u"<v:group id=\"g\"><v:oval></v:oval></v:group><clv:Conditions></clv:Conditions>"},
    {"/> closes a prefixed element", "<div><v:line from=\"0,0\"/><p>x</p></div>",
     u"<DIV><v:line from=\"0,0\"></v:line><P>x</P></DIV>"},
    {"/> inside a quoted value is not the end", "<v:shape title=\"a/>b\" /><b>x</b>",
     u"<v:shape title=\"a/>b\"></v:shape><B>x</B>"},
    {"/> on an HTML element follows HTML's rules", "<div/>x", u"<DIV>x</DIV>"},
    {"attribute names lower case, values exact, order kept", "<div CLV:ControlName=\" Box A \" ID=a class='c'></div>",
     u"<DIV clv:controlname=\" Box A \" id=\"a\" class=\"c\"></DIV>"},
    {"escaping of text and values", "<p title='a\"b&amp;'>1 &lt; 2 &amp;&nbsp;3 &gt; 0</p>",
     u"<P title=\"a&quot;b&amp;\">1 &lt; 2 &amp;&nbsp;3 &gt; 0</P>"},
    {"empty elements have no end tag", "<br><img src=x.png><input type=text><hr>",
     u"<BR><IMG src=\"x.png\"><INPUT type=\"text\"><HR>"},
    {"script content as it stands, untouched by the pre-pass",
     "<p>a</p><script>if (a < b) s = \"<v:x/>&amp;\";</script>",
     u"<P>a</P><SCRIPT>if (a < b) s = \"<v:x/>&amp;\";</SCRIPT>"},
    {"comments kept", "<p>x</p><!-- note -->", u"<P>x</P><!-- note -->"},
    {"table sections and columns",
     "<table><colgroup><col span=2></colgroup><thead><tr><th>h</th></tr></thead>"
     "<tfoot><tr><td>f</td></tr></tfoot><tr><td>b</td></tr></table>",
     u"<TABLE><COLGROUP><COL span=\"2\"></COLGROUP><THEAD><TR><TH>h</TH></TR></THEAD><TFOOT><TR><TD>f</TD></TR>"
     u"</TFOOT><TBODY><TR><TD>b</TD></TR></TBODY></TABLE>"},
    {"non-ASCII text survives", "<p>\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80</p>", u"<P>\u00E4\u20AC\U0001F600</P>"},
};

TEST(HtmlParseSerialize, Conventions) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::u16string once = Body(c.markup);
    EXPECT_EQ(lvtest::Utf8(once), lvtest::Utf8(c.body));
    // What the serializer writes parses back to the same tree.
    EXPECT_EQ(lvtest::Utf8(Body(platform::ToUtf8(once))), lvtest::Utf8(once));
  }
}

TEST(HtmlParseSerialize, DocumentAlwaysHasItsSkeleton) {
  for (const char* markup : {"", "just text", "<p>x", "<html><body></body></html>"}) {
    Ref<Document> doc = html::ParseDocument(markup);
    ASSERT_NE(doc->DocumentElement(), nullptr) << markup;
    EXPECT_EQ(doc->DocumentElement()->TagName(), u"HTML");
    EXPECT_NE(doc->Head(), nullptr);
    EXPECT_NE(doc->Body(), nullptr);
  }
  Ref<Document> doc = html::ParseDocument("<title>T</title><p>x</p>");
  EXPECT_EQ(lvtest::Utf8(html::OuterHtml(*doc->DocumentElement())),
            "<HTML><HEAD><TITLE>T</TITLE></HEAD><BODY><P>x</P></BODY></HTML>");
}

TEST(HtmlParseSerialize, AllElementsInSourceOrder) {
  Ref<Document> doc = html::ParseDocument("<div id=a><p id=b><b id=c></b></p></div><span id=d></span>");
  std::vector<std::u16string> ids;
  for (html::Element* e : doc->AllElements()) {
    const std::u16string* id = e->GetAttribute(u"id");
    ids.push_back(id ? *id : e->TagName());
    EXPECT_EQ(doc->SourceIndex(*e), long(ids.size() - 1));
  }
  EXPECT_EQ(ids, (std::vector<std::u16string>{u"HTML", u"HEAD", u"BODY", u"a", u"b", u"c", u"d"}));
  // A detached element has no source index; the others move up.
  html::Element* b = doc->Body()->FindById(u"b");
  Ref<html::Node> keep(b);
  b->Remove();
  EXPECT_EQ(doc->SourceIndex(*b), -1);
  EXPECT_EQ(doc->SourceIndex(*doc->Body()->FindById(u"d")), 4);
}

TEST(HtmlParseSerialize, FragmentsParseInTheirContext) {
  Ref<Document> doc = html::ParseDocument("");
  auto rows = html::ParseFragment(*doc, u"<tr><td>1</td></tr>", u"TBODY");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(lvtest::Utf8(html::OuterHtml(*rows[0])), "<TR><TD>1</TD></TR>");
  auto cells = html::ParseFragment(*doc, u"<td>1</td><td>2</td>", u"TR");
  EXPECT_EQ(cells.size(), 2u);
  auto text = html::ParseFragment(*doc, u"a<v:x/>b", u"v:group");
  ASSERT_EQ(text.size(), 3u);
  EXPECT_EQ(lvtest::Utf8(html::OuterHtml(*text[1])), "<v:x></v:x>");
  EXPECT_TRUE(html::ParseFragment(*doc, u"", u"DIV").empty());
}

// Markup as deep as the parser takes it, and a tree built far deeper: neither the
// conversion nor the serializer nor a deep copy follows the depth down the stack.
TEST(HtmlParseSerialize, DeepNestingNeitherOverflowsNorLoses) {
  std::string markup;
  const int parsed = 1000;
  for (int i = 0; i < parsed; ++i) markup += "<span>";
  markup += "x";
  Ref<Document> doc = html::ParseDocument(markup);
  EXPECT_EQ(html::InnerHtml(*doc->Body()).size(), size_t(parsed) * (6 + 7) + 1);

  const int depth = 20000;
  html::Node* innermost = doc->Body();
  while (innermost->FirstChild() && innermost->FirstChild()->IsElement()) innermost = innermost->FirstChild();
  for (int i = parsed; i < depth; ++i) {
    Ref<html::Element> span = doc->CreateElement(u"SPAN");
    innermost->AppendChild(*span);
    innermost = span.get();
  }
  std::u16string out = html::InnerHtml(*doc->Body());
  EXPECT_EQ(out.size(), size_t(depth) * (6 + 7) + 1);
  Ref<html::Node> copy = doc->Body()->Clone(true);
  EXPECT_EQ(copy->TextContent(), u"x");
}

// Beyond 1000 levels or 1000 attributes on an element, gumbo would take minutes: the
// markup is refused whole, and the page or fragment says so instead.
TEST(HtmlParseSerialize, MarkupBeyondTheLimitsIsRefused) {
  std::string deep, attributes = "<div";
  for (int i = 0; i < 1001; ++i) deep += "<div>";
  for (int i = 0; i < 1001; ++i) attributes += " a" + std::to_string(i);
  attributes += ">x</div>";
  const std::pair<std::string, std::u16string> cases[] = {
      {deep, u"<P>The markup nests deeper than 1000 levels. It is not shown.</P>"},
      {attributes, u"<P>An element of the markup carries more than 1000 attributes. It is not shown.</P>"},
  };
  for (const auto& [markup, refusal] : cases) {
    EXPECT_EQ(Body(markup), refusal);
    Ref<Document> doc = html::ParseDocument("");
    auto nodes = html::ParseFragment(*doc, platform::FromUtf8(markup), u"TD");
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(html::OuterHtml(*nodes[0]), refusal);
  }
}

}  // namespace

namespace {

TEST(HtmlDocumentModel, SerialNumbersNeverZero) {
  html::ResetSerialNumbers(0xFFFFFFFFu);
  Ref<Document> doc = Document::Create();
  EXPECT_EQ(doc->Serial(), 0xFFFFFFFFu);
  Ref<html::Element> next = doc->CreateElement(u"div");
  EXPECT_EQ(next->Serial(), 1u);  // the counter wraps past 0
  EXPECT_EQ(next->TagName(), u"DIV");
}

// A long table's thousands of elements and attributes hold each of their few names once, in
// their document, whichever way they were made: parsed, set in another case, cloned,
// created. The nodes stay small: a page of a few thousand rows holds hundreds of thousands.
TEST(HtmlDocumentModel, ElementsAndAttributesShareTheirNamesInTheirDocument) {
  std::string rows;
  for (int i = 0; i < 500; ++i)
    rows += "<tr clv:repeatrowindex=" + std::to_string(i) + "><td clv:repeatcolindex=1><span id=s" + std::to_string(i) +
            " class=textbox clv:datatype=decimal contenteditable=true>1</span></td></tr>";
  Ref<Document> doc = html::ParseDocument("<table>" + rows + "</table>");
  // HTML HEAD BODY TABLE TBODY TR TD SPAN; clv:repeatrowindex clv:repeatcolindex id class
  // clv:datatype contenteditable.
  EXPECT_EQ(doc->NamesHeld(), 14u);
  html::Element* first = doc->Body()->FindById(u"s1");
  html::Element* last = doc->Body()->FindById(u"s499");
  ASSERT_TRUE(first && last);
  EXPECT_EQ(&first->TagName(), &last->TagName());
  EXPECT_EQ(&first->Attributes()[3]->Name(), &last->Attributes()[3]->Name());
  EXPECT_EQ(first->Attributes()[3]->Name(), u"contenteditable");

  last->SetAttribute(u"CONTENTEDITABLE", u"false");
  last->SetAttribute(u"Aria-Label", u"Value");
  Ref<html::Node> copy = first->Clone(/*deep=*/false);
  Ref<html::Attr> made = doc->CreateAttribute(u"aria-label", u"x");
  EXPECT_EQ(last->Attributes().size(), 5u);
  EXPECT_EQ(*last->GetAttribute(u"contenteditable"), u"false");
  EXPECT_EQ(&last->Attributes()[4]->Name(), &made->Name());
  EXPECT_EQ(&static_cast<html::Element&>(*copy).Attributes()[0]->Name(), &first->Attributes()[0]->Name());
  EXPECT_EQ(doc->NamesHeld(), 15u);

  // What each node costs on 64-bit Linux: no copy of a name, no room left between members.
  EXPECT_LE(sizeof(html::Text), 104u);
  EXPECT_LE(sizeof(html::Attr), 120u);
  EXPECT_LE(sizeof(html::Element), 160u);
}

}  // namespace

TEST(HtmlParseSerialize, StartTagIsHowTheOuterMarkupBegins) {
  Ref<Document> doc = html::ParseDocument(
      "<table id=t border=1 title='a \"b\" &amp; c'><tbody class=s><tr id=r><td>x</td></tr></tbody></table>");
  for (const char16_t* id : {u"t", u"r"}) {
    html::Element* e = doc->Body()->FindById(id);
    ASSERT_NE(e, nullptr);
    const std::u16string start = html::StartTagHtml(*e);
    ASSERT_FALSE(start.empty());
    EXPECT_EQ(html::OuterHtml(*e).substr(0, start.size()), start);
    EXPECT_EQ(start.back(), u'>');
    EXPECT_EQ(start.find(u"<TD"), std::u16string::npos) << "the content is not written";
  }
  EXPECT_EQ(html::StartTagHtml(*doc), u"") << "a node that is not an element has none";
}
