#include <gtest/gtest.h>

#include <string>

#include "groundwork/XmlCompactTree.h"
#include "groundwork/XmlUtil.h"

using groundwork::CCompactXml;
using groundwork::XmlDocHandle;

namespace {

struct Case {
  const char* name;
  std::string text;
  bool compact;  // read into records (else libxml2's whole tree)
};

// Documents that lean on every decision of libxml2's builder that looks at the tree built
// so far: blank text kept or dropped, texts and CDATA sections joined, recovery.
const Case kCases[] = {
    {"contents",
     "<Package v=\"3\" f=\"x\"><Form classtype=\"A\" id=\"1\"><Name>a &amp; b</Name><Tag><![CDATA[t]]></Tag>"
     "<Empty/><Items count=\"2\"><Item id=\"2\"/><Item id=\"3\"><X>1</X></Item></Items></Form></Package>",
     true},
    {"blanks between elements", "<a>\n  <b> </b>\n  <c>\n  </c>\n  <d/>\n</a>", true},
    {"blanks after a first text", "<a>t<b/> <c/>\n<d/> </a>", true},
    {"mixed content", "<a>x <b>y</b> z<!-- c --> <?p d?> w<c/>v</a>", true},
    {"blank from references", "<a>&#32;&#10;<b/>&#9;<c/> &lt; </a>", true},
    {"sections joined", "<a><![CDATA[x]]><![CDATA[y]]>t<![CDATA[z]]><b/><![CDATA[]]></a>", true},
    {"outside the root",
     "<?xml version=\"1.0\" standalone=\"yes\"?><!--head--><?pi x?><a b=\"&lt;&#38;\" c=\"\">t</a><!--tail-->", true},
    {"lone root", "<Package/>", true},
    {"text in the root", "<r>only text</r>", true},
    {"unclosed", "<a><b x=\"1\">text<c>more", true},
    {"mismatched", "<a><b><c>t</b> u<d/></a>", true},
    {"start tag without end", "<a><b x=\"1\"<c/>t</a>", true},
    {"document type", "<!DOCTYPE a [<!ATTLIST b id CDATA \"x\">]><a><b/></a>", false},
    {"namespaces", "<a xmlns:p=\"urn:p\"><p:b p:c=\"1\"/><c/></a>", false},
    {"xml attributes", "<a><b xml:lang=\"de\"/></a>", false},
    // Read from the parser's copy only: the library converts these.
    {"declared Latin-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>gr\xFC\xDF</a>", true},
    {"byte order mark", "\xEF\xBB\xBF<a>t</a>", true},
    {"UTF-16", std::string("\xFF\xFE<\0a\0/\0>\0", 10), true},
    {"not UTF-8", "<a>\xE9t\xE9</a>", true},
};

std::string Dump(xmlDoc* doc) { return GetXML(doc); }

}  // namespace

// Read into records and built back, each document is the tree libxml2 builds of it: the
// same bytes when written.
TEST(CompactXml, MaterializedTreeWritesWhatLibxml2Builds) {
  for (const Case& c : kCases) {
    bool expectedRecovered = false;
    XmlDocHandle expected(ParseXMLRecovering(c.text, &expectedRecovered));
    ASSERT_TRUE(expected) << c.name;
    // Read from the parser's copy, and in place.
    for (const bool terminated : {false, true}) {
      CCompactXml tree;
      bool recovered = false;
      XmlParseRequest request;
      request.terminated = terminated;
      ASSERT_TRUE(tree.Parse(c.text, request, &recovered)) << c.name;
      EXPECT_EQ(recovered, expectedRecovered) << c.name;
      EXPECT_EQ(tree.IsCompact(), c.compact) << c.name;
      if (tree.IsCompact()) {
        // Only the skeleton stays a tree while the records hold the document.
        EXPECT_EQ(xmlDocGetRootElement(tree.Document())->children, nullptr) << c.name;
        EXPECT_EQ(xmlDocGetRootElement(tree.Document())->properties, nullptr) << c.name;
        EXPECT_TRUE(tree.Materialize()) << c.name;
        EXPECT_FALSE(tree.IsCompact());
      }
      EXPECT_EQ(Dump(tree.Document()), Dump(expected.get())) << c.name;
    }
  }
}

TEST(CompactXml, RecordsReadAsTheTreeDoes) {
  CCompactXml tree;
  ASSERT_TRUE(tree.Parse(
      "<r a=\"1\" b=\"\"><x>one</x><y><![CDATA[two]]></y><z>p<q>r</q><![CDATA[s]]><!--no--></z><e/></r>", {}));
  ASSERT_TRUE(tree.IsCompact());
  const CCompactXml::Node* root = tree.Root();
  EXPECT_STREQ(root->name, "r");
  ASSERT_NE(CCompactXml::Attribute(root, "a"), nullptr);
  EXPECT_STREQ(CCompactXml::Attribute(root, "a")->text, "1");
  EXPECT_STREQ(CCompactXml::Attribute(root, "b")->text, "");
  EXPECT_EQ(CCompactXml::Attribute(root, "A"), nullptr);

  const CCompactXml::Node* x = tree.FirstChild(root);
  const CCompactXml::Node* y = tree.Next(x);
  const CCompactXml::Node* z = tree.Next(y);
  const CCompactXml::Node* e = tree.Next(z);
  ASSERT_TRUE(x && y && z && e);
  EXPECT_EQ(tree.Next(e), nullptr);
  // An only text or CDATA child lives in its element's record.
  EXPECT_EQ(x->textKind, CCompactXml::Kind::kText);
  EXPECT_EQ(std::string(x->text, x->length), "one");
  EXPECT_EQ(y->textKind, CCompactXml::Kind::kCData);
  EXPECT_EQ(tree.FirstChild(x), nullptr);
  EXPECT_EQ(z->textKind, CCompactXml::Kind::kNone);
  EXPECT_EQ(tree.FirstChild(z)->kind, CCompactXml::Kind::kText);
  EXPECT_EQ(tree.JoinedText(z), "prs");
  EXPECT_EQ(tree.JoinedText(root), "onetwoprs");
  EXPECT_EQ(e->textKind, CCompactXml::Kind::kNone);
  EXPECT_EQ(tree.FirstChild(e), nullptr);
}

TEST(CompactXml, RefusesWhatTheTreeParserRefuses) {
  CCompactXml tree;
  XmlParseRequest strict;
  strict.recover = false;
  EXPECT_FALSE(tree.Parse("<a><b></a>", strict));
  EXPECT_FALSE(tree.Parse("", {}));
  EXPECT_FALSE(tree.Parse("<!-- nothing -->", {}));
  // Declared entities are refused as the tree parser refuses them.
  EXPECT_FALSE(tree.Parse("<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", {}));
  bool tooLarge = false;
  XmlParseRequest small;
  small.maxNodes = 4;
  std::string many = "<a>";
  for (int i = 0; i < 300000; ++i) many += "<b/>";
  many += "</a>";
  EXPECT_FALSE(tree.Parse(many, small, nullptr, &tooLarge));
  EXPECT_TRUE(tooLarge);
  EXPECT_EQ(tree.Document(), nullptr);
}

// The records of an element and its attributes never straddle two chunks.
TEST(CompactXml, ManyElementsAcrossChunks) {
  std::string text = "<a>";
  for (int i = 0; i < 20000; ++i)
    text += "<b i=\"" + std::to_string(i) + "\" j=\"x\" k=\"y\"><c>" + std::to_string(i) + "</c></b>";
  text += "</a>";
  CCompactXml tree;
  ASSERT_TRUE(tree.Parse(text, {}));
  ASSERT_TRUE(tree.IsCompact());
  int count = 0;
  for (const CCompactXml::Node* b = tree.FirstChild(tree.Root()); b; b = tree.Next(b), ++count) {
    ASSERT_STREQ(CCompactXml::Attribute(b, "i")->text, std::to_string(count).c_str());
    ASSERT_STREQ(CCompactXml::Attribute(b, "k")->text, "y");
    ASSERT_EQ(std::string(tree.FirstChild(b)->text), std::to_string(count));
  }
  EXPECT_EQ(count, 20000);
  XmlDocHandle expected(ParseXML(text.c_str(), -1));
  ASSERT_TRUE(tree.Materialize());
  EXPECT_EQ(GetXML(tree.Document()), GetXML(expected.get()));
}
