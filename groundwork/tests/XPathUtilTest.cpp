/*
 * Runs XPath queries over small documents parsed from literals and checks the nodes found, mostly
 * by their id attributes. The free functions and the two evaluator classes get similar queries, so
 * their handling of prefixes, context nodes and result vectors can be set side by side. Broken
 * queries and results that are not nodes must come back as null or a count of 0. The last test
 * turns strings into XPath literals and runs some of them in queries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"

using groundwork::XmlDocHandle;

namespace {

// The handle owns the document, so the nodes a test finds are valid only while its handle lives.
XmlDocHandle Parse(const char* text) { return XmlDocHandle(ParseXML(text, -1)); }

std::vector<std::string> Ids(const std::vector<xmlNode*>& nodes) {
  std::vector<std::string> ids;
  for (xmlNode* node : nodes) ids.push_back(GetNodeAttrib(node, "id"));
  return ids;
}

// The prefix clv stands for three URIs here: urn:clv on d2, urn:other on e1 and urn:late on the
// section. So s1 and e1 carry attributes that look alike but differ in namespace.
const char* const kForm =
    "<html xmlns=\"http://www.w3.org/1999/xhtml\">"
    "<body id=\"b\"><div id=\"d1\"><p id=\"p1\"/><p id=\"p2\"/></div>"
    "<div id=\"d2\" xmlns:clv=\"urn:clv\"><span id=\"s1\" clv:control=\"c1\"/>"
    "<em xmlns:clv=\"urn:other\" id=\"e1\" clv:control=\"c1\"/></div>"
    "<section xmlns:clv=\"urn:late\"><clv:format id=\"f1\"/></section></body></html>";

}  // namespace

TEST(XPath, DefaultNamespaceNeedsANamedPrefix) {
  XmlDocHandle doc = Parse(kForm);
  // In XPath 1.0 a name without a prefix means no namespace, and every element but clv:format is
  // in the XHTML one.
  EXPECT_EQ(SimpleDoXPath("/html/body", doc.get()), nullptr);
  EXPECT_EQ(DoXPath("/html/body", doc.get()), nullptr);
  xmlNode* body = DoXPath("/html:html/html:body", doc.get(), "html");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(GetNodeAttrib(body, "id"), "b");
  EXPECT_EQ(GetNodeCount("//HTML:p", doc.get(), "HTML"), 2);
}

TEST(XPath, DocumentPrefixesFirstDeclarationWins) {
  XmlDocHandle doc = Parse(kForm);
  // "clv" is declared below the root only; the first declaration (urn:clv) counts.
  std::vector<xmlNode*> nodes;
  // e1 does not match, since its clv is urn:other.
  DoXPath("//*[@clv:control='c1']", doc.get(), nodes);
  EXPECT_EQ(Ids(nodes), std::vector<std::string>{"s1"});
  EXPECT_EQ(GetNodeCount("//clv:format", doc.get()), 0) << "declared later for another URI";
  // A default prefix that the document declares itself is bound to the document's URI.
  EXPECT_EQ(GetNodeCount("//clv:span", doc.get(), "clv"), 0);
  EXPECT_EQ(GetNodeCount("//*[@clv:control]", doc.get(), "clv"), 1);
  // Prefix-like words in literals and axis names do no harm.
  EXPECT_EQ(GetNodeCount("//*[@id='x:y'] | child::*", doc.get()), 1);
  EXPECT_EQ(GetNodeCount("//undeclared:p", doc.get()), 0);
  EXPECT_EQ(SimpleDoXPath("//clv:format", doc.get()), nullptr);
}

TEST(XPath, ReusedEvaluatorKeepsContextNode) {
  XmlDocHandle doc = Parse("<r><a id=\"a\"><x id=\"ax\"/></a><b id=\"b\"><x id=\"bx\"/></b></r>");
  CDoXPath evaluator(doc.get(), nullptr);
  // A relative path starts at the root element: b is found as a child of r.
  xmlNode* b = evaluator.DoXPath("b");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(GetNodeAttrib(evaluator.DoXPath("x", b), "id"), "bx");
  EXPECT_EQ(GetNodeAttrib(evaluator.DoXPath("x"), "id"), "bx") << "the previous context node stays";

  CSimpleXPathHelper simple(doc.get());
  // Unlike the evaluator above, this one does not keep b: the next call without a node looks below
  // r, which has no x of its own.
  EXPECT_EQ(GetNodeAttrib(simple.DoXPath("x", b), "id"), "bx");
  EXPECT_EQ(simple.DoXPath("x"), nullptr) << "the root again";
  EXPECT_EQ(simple.GetXMLDoc(), doc.get());
  EXPECT_EQ(GetNodeAttrib(SimpleDoXPath("x", b), "id"), "bx");
  EXPECT_EQ(GetNodeAttrib(DoXPath("x", b), "id"), "bx");
}

TEST(XPath, VectorsAreAppendedInDocumentOrder) {
  XmlDocHandle doc = Parse("<r><i id=\"3\"/><i id=\"1\"/><i id=\"2\"/></r>");
  std::vector<xmlNode*> nodes;
  // The union names 2 before 1, yet 1 comes first in the document and in the result. The next call
  // appends 3, 1, 2, so nodes already present are added again.
  SimpleDoXPath("i[@id='2'] | i[@id='1']", doc.get(), nodes);
  DoXPath("//i", GetXMLRoot(doc.get()), nodes);
  EXPECT_EQ(Ids(nodes), (std::vector<std::string>{"1", "2", "3", "1", "2"}));
  CSimpleXPathHelper(doc.get()).DoXPath("i[1]", nodes);
  SimpleDoXPath("i[1]", GetXMLRoot(doc.get()), nodes);
  // Five nodes so far and one from each i[1].
  EXPECT_EQ(nodes.size(), 7u);
}

TEST(XPath, NonNodeResultsAndErrorsGiveNothing) {
  XmlDocHandle doc = Parse("<r xmlns:p=\"urn:p\"><i/></r>");
  EXPECT_EQ(GetNodeCount("count(//i)", doc.get()), 0);
  EXPECT_EQ(DoXPath("string(i)", doc.get()), nullptr);
  EXPECT_EQ(DoXPath("//i[", doc.get()), nullptr);
  EXPECT_EQ(DoXPath("nosuch()", doc.get()), nullptr);
  EXPECT_EQ(DoXPath(nullptr, doc.get()), nullptr);
  // The casts pick the overload, as a bare nullptr would fit both the document and the node.
  EXPECT_EQ(DoXPath("//i", static_cast<xmlDoc*>(nullptr)), nullptr);
  EXPECT_EQ(SimpleDoXPath("//i", static_cast<xmlNode*>(nullptr)), nullptr);
  // Namespace nodes live only as long as the result: they are never handed out.
  EXPECT_EQ(GetNodeCount("//namespace::*", doc.get()), 0);

  XmlDocHandle rootless(NewXML(nullptr));
  EXPECT_EQ(SimpleDoXPath("/*", rootless.get()), nullptr);
  EXPECT_EQ(GetNodeCount("/*", rootless.get()), 0);
}

TEST(XPath, EvaluatorOnText) {
  CDoXPath parsed("<r xmlns=\"urn:d\"><i/><i/></r>", "d");
  std::vector<xmlNode*> nodes;
  parsed.DoXPath("d:i", nodes);
  EXPECT_EQ(nodes.size(), 2u);
  CDoXPath broken("<r>", "d");
  EXPECT_EQ(broken.DoXPath("/r"), nullptr);
}

// XPath 1.0 has no escape inside a literal. Text without double quotes goes into double quotes,
// text with them but no apostrophe into single quotes, and text with both is cut at each
// apostrophe: a'b"c becomes the concat of 'a', "'" and 'b"c'.
TEST(XPath, SafeStringLiterals) {
  struct Case {
    std::string text;
    std::string expected;
  } cases[] = {
      {"", "\"\""},
      {"plain", "\"plain\""},
      {"it's", "\"it's\""},
      {"'", "\"'\""},
      {"say \"hi\"", "'say \"hi\"'"},
      {"\"", "'\"'"},
      {"a'b\"c", "concat('a',\"'\",'b\"c')"},
      {"a\"b'", "concat('a\"b',\"'\",'')"},
      {"'a\"", "concat('',\"'\",'a\"')"},
      {"x''\"", "concat('x',\"'\",'',\"'\",'\"')"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SafeXPathString(c.text), c.expected) << c.text;
  }
  // Each literal selects exactly the attribute value it encodes.
  XmlDocHandle doc(NewXML("r"));
  for (const Case& c : cases) {
    SetNodeAttrib(CreateNode(GetXMLRoot(doc.get()), "k", nullptr), "v", c.text.c_str());
  }
  SetNodeAttrib(CreateNode(GetXMLRoot(doc.get()), "k", nullptr), "v", "Größe 'ü\"");
  for (const std::string& text : {std::string("a\"b'"), std::string("x''\""), std::string("Größe 'ü\"")}) {
    const std::string query = "k[@v=" + SafeXPathString(text) + "]";
    xmlNode* found = SimpleDoXPath(query.c_str(), doc.get());
    ASSERT_NE(found, nullptr) << query;
    EXPECT_EQ(GetNodeAttrib(found, "v"), text);
  }
}
