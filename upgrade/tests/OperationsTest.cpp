/*
 * Runs the shared upgrade operations on small documents written in the tests and checks the
 * resulting nodes, attributes and text. Each test parses its input into a Doc, which frees it at
 * the end of the scope, calls the operations and queries the tree again. The test for text with a
 * CDATA end also serialises and reparses between the steps, so it sees the sections as a stored
 * file would hold them. The resource test needs one resource to exist and two others to be absent.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "groundwork/XmlUtil.h"
#include "upgrade/UpgradeOperations.h"

namespace {

using namespace Upgrade;

struct Doc {
  xmlDoc* doc;
  explicit Doc(const std::string& xml) : doc(ParseXML(xml.c_str(), -1)) {}
  ~Doc() { FreeXMLDoc(doc); }
  // Null when nothing matches, and also when the XML did not parse, since XPathNodes gives an
  // empty list for a null document.
  xmlNode* First(const char* xpath) const {
    const NodeList nodes = XPathNodes(xpath, doc);
    return nodes.empty() ? nullptr : nodes.front();
  }
};

TEST(UpgradeOperationsTest, XPathListsAppendInOrder) {
  Doc d("<Package><A n='1'/><B n='2'/><A n='3'/></Package>");
  NodeList nodes;
  AppendXPathNodes("//Missing", d.doc, nodes);
  EXPECT_TRUE(nodes.empty());
  AppendXPathNodes("//B", d.doc, nodes);
  AppendXPathNodes("//A", d.doc, nodes);
  ASSERT_EQ(nodes.size(), 3u);
  // B is asked for first, so its 2 precedes the 1 and 3 of the A elements: each call appends
  // behind what the list holds, and document order applies within one call only.
  EXPECT_EQ(GetNodeAttrib(nodes[0], "n") + GetNodeAttrib(nodes[1], "n") + GetNodeAttrib(nodes[2], "n"), "213");

  // Prefixes are the document's own: "clv:" selects only where it is declared.
  Doc styled(
      "<xsl:stylesheet xmlns:xsl='http://www.w3.org/1999/XSL/Transform' xmlns:clv='urn:c'>"
      "<clv:field/></xsl:stylesheet>");
  EXPECT_EQ(XPathNodes("//clv:field", styled.doc).size(), 1u);
  EXPECT_TRUE(XPathNodes("//clv:field", d.doc).empty());
}

TEST(UpgradeOperationsTest, EnsureChildElementAddsOnce) {
  Doc d("<Package xmlns='urn:p'><Form><Fields/></Form><Form/></Package>");
  xmlNode* form = d.First("/*/*[1]");
  ASSERT_NE(form, nullptr);
  // The elements are in urn:p, where a plain Fields would match nothing, so the child is found by
  // its local name; the name argument is evaluated as an XPath here.
  EXPECT_EQ(EnsureChildElement(form, "*[local-name()='Fields']"), nullptr);
  Doc plain("<Package><Form><Fields/></Form><Form/></Package>");
  EnsureChildElements("//Form", plain.doc, "Fields");
  EnsureChildElements("//Form", plain.doc, "Fields");
  // The first Form had its own Fields and the second got one; the repeated call adds no third.
  EXPECT_EQ(XPathNodes("//Form/Fields", plain.doc).size(), 2u);
  xmlNode* added = plain.First("//Form[2]/Fields");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->properties, nullptr);
  EXPECT_EQ(added->children, nullptr);
  // The new element takes its parent's namespace.
  xmlNode* second = d.First("/*/*[2]");
  xmlNode* inNamespace = EnsureChildElement(second, "Fields");
  ASSERT_NE(inNamespace, nullptr);
  ASSERT_NE(inNamespace->ns, nullptr);
  EXPECT_STREQ(groundwork::FromXmlChar(inNamespace->ns->href), "urn:p");
}

TEST(UpgradeOperationsTest, StorageDocumentsAreRewrittenOnlyWhenTheyParse) {
  Doc d(
      "<Package><Storage><Name>s</Name><Data><![CDATA[<a><b/></a>]]></Data></Storage>"
      "<Storage><Name>s</Name><Data>&lt;a/&gt;</Data></Storage>"
      "<Storage><Name>s</Name><Data><![CDATA[<a><b></a>]]></Data></Storage>"
      "<Storage><Name>s</Name><Data><![CDATA[]]></Data></Storage>"
      "<Storage><Name>s</Name><Data/></Storage></Package>");
  const NodeList data = XPathNodes("//Storage[Name='s']/Data", d.doc);
  ASSERT_EQ(data.size(), 5u);
  std::vector<std::string> before;
  for (xmlNode* node : data) before.push_back(GetOuterXml(node));
  int calls = 0;
  ForEachStorageDocument("//Storage[Name='s']/Data", d.doc, [&](xmlDoc*) { ++calls; });
  // Only the first text gets to the step. The others are escaped text instead of CDATA, XML with a
  // b left open, an empty section and an element without children.
  EXPECT_EQ(calls, 1);
  // Unchanged by the step, the parsed document is still written back in serialised form.
  const std::string rewritten = GetStorageText(data[0]);
  // The source text has no declaration and no line breaks; both come from the serialisation.
  EXPECT_EQ(rewritten.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << rewritten;
  EXPECT_NE(rewritten.find("<a>\n  <b/>\n</a>"), std::string::npos) << rewritten;
  for (std::size_t i = 1; i < data.size(); ++i) EXPECT_EQ(GetOuterXml(data[i]), before[i]) << i;
}

TEST(UpgradeOperationsTest, StorageTextHoldingCDataEndIsReadWhole) {
  // A stylesheet whose script holds "]]>" is stored as two adjacent CDATA sections.
  const std::string stylesheet = "<s><script><![CDATA[if (a]]]]><![CDATA[>b) x();]]></script><old/></s>";
  Doc d("<Package><Storage><Data/></Storage></Package>");
  xmlNode* data = d.First("//Data");
  SetStorageText(data, stylesheet);
  // Serialised and parsed again, so that the text is read from the adjacent sections that parsing
  // produces.
  Doc stored(GetXML(d.doc));
  xmlNode* reread = stored.First("//Data");
  EXPECT_EQ(GetStorageText(reread), stylesheet);
  ForEachStorageDocument("//Data", stored.doc, [](xmlDoc* doc) {
    for (xmlNode* old : XPathNodes("//old", doc)) SetNodeName(old, "new");
  });
  Doc again(GetXML(stored.doc));
  const std::string text = GetStorageText(again.First("//Data"));
  EXPECT_NE(text.find("<new/>"), std::string::npos) << text;
  EXPECT_NE(text.find("if (a]]]]><![CDATA[>b) x();"), std::string::npos) << text;
  Doc parsed(text);
  ASSERT_NE(parsed.doc, nullptr);
  EXPECT_EQ(GetNodeValue(parsed.First("//script")), "if (a]]>b) x();");
}

TEST(UpgradeOperationsTest, ResourcesInsertWithNewIdentities) {
  Doc d("<Package><Styles count='1'><Style/></Styles><Storage><Data><![CDATA[<old/>]]></Data></Storage></Package>");
  xmlNode* styles = d.First("//Styles");
  // Neither this name nor the next one has a resource here: the insert reports that, while the
  // replacement just leaves the old text in place.
  EXPECT_FALSE(InsertResourceXml(styles, "IDT_SHAPE_STYLE_XML"));
  EXPECT_EQ(XPathNodes("//Styles/Style", d.doc).size(), 1u);
  ReplaceCDataFromResource("//Data", d.doc, "IDT_METRICS_XSLT_XML");
  EXPECT_EQ(GetStorageText(d.First("//Data")), "<old/>");

  ASSERT_TRUE(InsertResourceXml(styles, "IDT_TEST_STYLE_XML"));
  ASSERT_EQ(XPathNodes("//Styles/Style[Name='Shape']", d.doc).size(), 1u);
  std::set<std::string> ids;
  const std::regex guid("\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}");
  for (xmlNode* node : XPathNodes("//Styles/Style[Name='Shape']/descendant-or-self::*[@oid]", d.doc)) {
    const std::string oid = GetNodeAttrib(node, "oid");
    EXPECT_TRUE(std::regex_match(oid, guid)) << oid;
    // An almost all-zero identity fits the pattern too, so it is ruled out by itself.
    EXPECT_EQ(oid.find("{00000000-0000-0000-0000-00000000000"), std::string::npos);
    ids.insert(oid);
  }
  EXPECT_EQ(ids.size(), 3u);
  ReplaceCDataFromResource("//Data", d.doc, "IDT_TEST_STYLE_XML");
  // The text starts at the element itself: a resource is copied as it is, without the declaration
  // that ForEachStorageDocument adds.
  EXPECT_EQ(GetStorageText(d.First("//Data")).rfind("<Style classtype=\"S\"", 0), 0u);
}

TEST(UpgradeOperationsTest, PropertyEntriesAndCounts) {
  Doc d("<Package><Propertys count='2'/><Other count='x'/><None/></Package>");
  xmlNode* propertys = d.First("//Propertys");
  xmlNode* property = AddPropertyEntry(propertys, "17", "\\Defaults\\Shape", "a<b&c");
  ASSERT_NE(property, nullptr);
  EXPECT_EQ(GetNodeAttrib(propertys, "count"), "3");
  EXPECT_EQ(GetNodeAttrib(property, "classtype"), "7B0900F4-32F2-4c4d-AA31-E0D3EBE70FAE");
  EXPECT_EQ(GetNodeAttrib(property, "id"), "17");
  // The 36 characters of the GUID and two braces.
  EXPECT_EQ(GetNodeAttrib(property, "oid").size(), 38u);
  EXPECT_EQ(GetNodeAttrib(property, "version"), "1");
  EXPECT_EQ(GetNodeValue(d.First("//Property/Name")), "\\Defaults\\Shape");
  EXPECT_EQ(GetNodeValue(d.First("//Property/Value")), "a<b&c");
  CountUp(d.First("//Other"));
  CountUp(d.First("//None"));
  EXPECT_EQ(GetNodeAttrib(d.First("//Other"), "count"), "1");
  EXPECT_EQ(GetNodeAttrib(d.First("//None"), "count"), "1");
}

}  // namespace
