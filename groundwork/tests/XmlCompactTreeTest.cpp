/*
 * Reads documents into compact records and checks the result against the tree libxml2 builds of
 * the same text. The comparison works at two levels: record by record while the tree is compact,
 * then by the written bytes once Materialize has built the libxml2 tree back. Documents the
 * records cannot hold are read as a whole tree at once, and only the bytes are compared. The
 * inputs range from short literals through generated texts to the files stored in the source
 * folders, most of them read both with and without the terminated flag. Further tests cover
 * navigation, refusals and the number of nodes libxml2 makes.
 */
#include <gtest/gtest.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "groundwork/XmlCompactTree.h"
#include "groundwork/XmlUtil.h"
#include "groundwork/Zip.h"
#include "platform/base/Utf.h"
#include "testkit/TestFiles.h"

using groundwork::CCompactXml;
using groundwork::XmlDocHandle;

namespace {

struct Case {
  const char* name;
  // A std::string and not a pointer, since the UTF-16 case holds zero bytes that would end a C
  // string early.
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

using Kind = CCompactXml::Kind;

// Null gets a text of its own, so a missing content and an empty one compare as different.
std::string Bytes(const xmlChar* text) { return text ? reinterpret_cast<const char*>(text) : "(null)"; }
std::string Bytes(const char* text, std::size_t length) { return text ? std::string(text, length) : "(null)"; }

// Whether the records can hold the document libxml2 built: no document type, no
// namespace, no entity reference, every attribute one text. Unknown (either is right) for
// names with a colon: the parser gives a name that does not split into prefix and local
// part whole, without a prefix, which the records may hold.
std::optional<bool> Mirrorable(const xmlDoc* doc) {
  // The records have no place for a document type, so its mere presence decides, whatever it
  // declares.
  if (doc->intSubset || doc->extSubset) return false;
  // A colon is only noted here and judged after the walk, because a namespace or an unsuitable
  // node found later still gives a definite false.
  bool colons = false;
  const auto colon = [&](const xmlChar* name) {
    colons = colons || std::strchr(reinterpret_cast<const char*>(name), ':');
  };
  // The walk starts at the root element, so comments and instructions outside it play no part in
  // the answer. It uses a stack of its own, and the order of the visits does not matter.
  std::vector<const xmlNode*> pending{xmlDocGetRootElement(doc)};
  while (!pending.empty()) {
    const xmlNode* node = pending.back();
    pending.pop_back();
    if (node->type != XML_ELEMENT_NODE) {
      // An entity reference node, for one, ends up here as false.
      if (node->type != XML_TEXT_NODE && node->type != XML_CDATA_SECTION_NODE && node->type != XML_COMMENT_NODE &&
          node->type != XML_PI_NODE)
        return false;
      continue;
    }
    if (node->ns || node->nsDef) return false;
    colon(node->name);
    int attributes = 0;
    for (const xmlAttr* attribute = node->properties; attribute; attribute = attribute->next, ++attributes) {
      const xmlNode* value = attribute->children;
      // libxml2 keeps an attribute's value as a list of child nodes. No child is an empty value
      // and a single text node is a plain one; an entity reference left in the value shows up as a
      // second node or as one of another type.
      if (attribute->ns || (value && (value->next || value->type != XML_TEXT_NODE))) return false;
      colon(attribute->name);
    }
    // An element with 8191 attributes still counts as one the records can hold, one with 8192 does
    // not.
    if (attributes >= 8192) return false;
    for (const xmlNode* child = node->children; child; child = child->next) pending.push_back(child);
  }
  if (colons) return std::nullopt;
  return true;
}

// The first place where the records differ from libxml2's tree of the element, or "".
std::string FirstDifference(const CCompactXml& tree, const xmlNode* top, const CCompactXml::Node* record) {
  // Each pair is an element of libxml2's tree and the record that should mirror it. Child elements
  // are pushed here instead of being compared by recursion, so deep documents cost no call stack.
  std::vector<std::pair<const xmlNode*, const CCompactXml::Node*>> pending{{top, record}};
  while (!pending.empty()) {
    const auto [node, element] = pending.back();
    pending.pop_back();
    const std::string at = "<" + Bytes(node->name) + "> line " + std::to_string(node->line) + ": ";
    if (!element || element->kind != Kind::kElement || Bytes(node->name) != element->name) return at + "the element";
    int count = 0;
    for (const xmlAttr* attribute = node->properties; attribute; attribute = attribute->next, ++count) {
      // Checked before the record is read, since past the last attribute the next record belongs
      // to something else.
      if (count >= element->attributes) return at + "more attributes";
      // The attributes' records follow their element's record directly and in document order: the
      // first is element[1], the third element[3].
      const CCompactXml::Node& value = element[1 + count];
      const std::string expected = attribute->children ? Bytes(attribute->children->content) : "";
      // The length is checked against strlen too: the text must end in a zero byte exactly at its
      // length, so that callers may use it either way.
      if (value.kind != Kind::kAttribute || Bytes(attribute->name) != value.name ||
          expected != Bytes(value.text, value.length) || std::strlen(value.text) != value.length)
        return at + "attribute " + Bytes(attribute->name) + " = " + Bytes(value.text, value.length);
    }
    if (count != element->attributes) return at + "fewer attributes";
    const xmlNode* child = node->children;
    // An element whose single child is a text or a CDATA section has no child record. The text
    // sits in the element's own record, with textKind telling which of the two it was.
    if (child && !child->next && (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE)) {
      const Kind kind = child->type == XML_TEXT_NODE ? Kind::kText : Kind::kCData;
      if (element->textKind != kind || element->child || Bytes(child->content) != Bytes(element->text, element->length))
        return at + "its only text " + Bytes(element->text, element->length);
      continue;
    }
    if (element->textKind != Kind::kNone) return at + "a text of its own";
    // From here the two child lists are walked in step. The loop ends with libxml2's list, and a
    // record still left over then is reported as one child too many.
    const CCompactXml::Node* next = tree.FirstChild(element);
    for (int index = 0; child; child = child->next, next = tree.Next(next), ++index) {
      const std::string which = at + "child " + std::to_string(index) + " ";
      // Must come before any use of the record, and before the loop's step passes it to Next.
      if (!next) return which + "missing";
      Kind kind = Kind::kNone;
      switch (child->type) {
        case XML_ELEMENT_NODE: kind = Kind::kElement; break;
        case XML_TEXT_NODE: kind = Kind::kText; break;
        case XML_CDATA_SECTION_NODE: kind = Kind::kCData; break;
        case XML_COMMENT_NODE: kind = Kind::kComment; break;
        case XML_PI_NODE: kind = Kind::kPI; break;
        default: break;
      }
      if (next->kind != kind) return which + "of another kind";
      if (kind == Kind::kElement) {
        // Only the kind is compared here; name, attributes and children follow when the pair is
        // taken off the stack.
        pending.emplace_back(child, next);
        continue;
      }
      // An instruction without data may have null content, and then the record's text must be null
      // as well. That is why strlen is guarded.
      if (Bytes(child->content) != Bytes(next->text, next->length) ||
          (next->text && std::strlen(next->text) != next->length))
        return which + "text " + Bytes(next->text, next->length);
      if (kind == Kind::kPI && Bytes(child->name) != next->name) return which + "target";
    }
    if (next) return at + "more children";
  }
  return "";
}

// Reads the text both ways and compares: the answer, whether records hold it (as Mirrorable
// says unless `compact` does), every record against libxml2's tree, and the tree built back
// from the records.
void ExpectReadAsLibxml2Reads(const std::string& text, const std::string& name,
                              std::optional<bool> compact = std::nullopt) {
  bool expectedRecovered = false, expectedTooLarge = false;
  // The size limit is lifted as far as it goes, so libxml2's answer is not cut short by a node
  // count.
  XmlDocHandle expected(
      ParseXMLRecovering(text, &expectedRecovered, std::numeric_limits<std::size_t>::max(), &expectedTooLarge));
  // A text without a root element, or one that gives no document at all, must make Parse return
  // false. Nothing but tooLarge is compared for it.
  const bool hasRoot = expected && xmlDocGetRootElement(expected.get());
  // The same text is read with the flag off and on. Setting it is valid here because a std::string
  // always has a zero byte after its last character.
  for (const bool terminated : {false, true}) {
    SCOPED_TRACE(name + (terminated ? " (in place)" : ""));
    CCompactXml tree;
    bool recovered = false, tooLarge = false;
    XmlParseRequest request;
    request.terminated = terminated;
    ASSERT_EQ(tree.Parse(text, request, &recovered, &tooLarge), hasRoot);
    EXPECT_EQ(tooLarge, expectedTooLarge);
    if (!hasRoot) continue;
    EXPECT_EQ(recovered, expectedRecovered);
    // The test is whether the caller gave an answer, not what it was: a given false is used as
    // false. If Mirrorable has no answer either, the check of IsCompact is skipped.
    if (const std::optional<bool> expectedCompact = compact ? compact : Mirrorable(expected.get())) {
      EXPECT_EQ(tree.IsCompact(), *expectedCompact);
    }
    if (tree.IsCompact()) {
      // Has to run before Materialize, which ends the compact state and with it the records to
      // compare.
      EXPECT_EQ(FirstDifference(tree, xmlDocGetRootElement(expected.get()), tree.Root()), "");
      EXPECT_TRUE(tree.Materialize());
    }
    // Reached in both cases: the tree was either just built from the records or was libxml2's
    // whole tree from the start.
    EXPECT_EQ(Dump(tree.Document()), Dump(expected.get()));
  }
}

}  // namespace

// Read into records and built back, each document is the tree libxml2 builds of it: the
// same bytes when written.
TEST(CompactXml, MaterializedTreeWritesWhatLibxml2Builds) {
  for (const Case& c : kCases) {
    bool expectedRecovered = false;
    // One reference tree serves both ways of reading; it is only written out, never changed.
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
      // The table states the answer outright, so a document that slips from records to a whole
      // tree fails here even though its bytes would still match.
      EXPECT_EQ(tree.IsCompact(), c.compact) << c.name;
      if (tree.IsCompact()) {
        // Only the skeleton stays a tree while the records hold the document.
        EXPECT_EQ(xmlDocGetRootElement(tree.Document())->children, nullptr) << c.name;
        EXPECT_EQ(xmlDocGetRootElement(tree.Document())->properties, nullptr) << c.name;
        // The two checks above need the bare skeleton, so this call must follow them: it fills in
        // the children and attributes.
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
  // Names are matched with regard to case, and a missing attribute gives null instead of an empty
  // text.
  EXPECT_EQ(CCompactXml::Attribute(root, "A"), nullptr);

  const CCompactXml::Node* x = tree.FirstChild(root);
  const CCompactXml::Node* y = tree.Next(x);
  const CCompactXml::Node* z = tree.Next(y);
  const CCompactXml::Node* e = tree.Next(z);
  // The records are dereferenced below, so a broken chain of siblings has to stop the test here.
  ASSERT_TRUE(x && y && z && e);
  EXPECT_EQ(tree.Next(e), nullptr);
  // An only text or CDATA child lives in its element's record.
  EXPECT_EQ(x->textKind, CCompactXml::Kind::kText);
  EXPECT_EQ(std::string(x->text, x->length), "one");
  EXPECT_EQ(y->textKind, CCompactXml::Kind::kCData);
  EXPECT_EQ(tree.FirstChild(x), nullptr);
  // z has several children, so its texts are records of their own and none of them is kept in z.
  EXPECT_EQ(z->textKind, CCompactXml::Kind::kNone);
  EXPECT_EQ(tree.FirstChild(z)->kind, CCompactXml::Kind::kText);
  // The text of z's children in document order: p, then r from inside q, then s from the section.
  // The comment between them adds nothing.
  EXPECT_EQ(tree.JoinedText(z), "prs");
  EXPECT_EQ(tree.JoinedText(root), "onetwoprs");
  EXPECT_EQ(e->textKind, CCompactXml::Kind::kNone);
  EXPECT_EQ(tree.FirstChild(e), nullptr);
}

TEST(CompactXml, RefusesWhatTheTreeParserRefuses) {
  // One object takes all the attempts, so each Parse also has to cope with what a failed one left
  // behind.
  CCompactXml tree;
  XmlParseRequest strict;
  // With recovery on, the mismatched end tag would be repaired and the document accepted, as the
  // mismatched case in kCases shows.
  strict.recover = false;
  EXPECT_FALSE(tree.Parse("<a><b></a>", strict));
  EXPECT_FALSE(tree.Parse("", {}));
  EXPECT_FALSE(tree.Parse("<!-- nothing -->", {}));
  // Declared entities are refused as the tree parser refuses them.
  EXPECT_FALSE(tree.Parse("<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", {}));
  bool tooLarge = false;
  XmlParseRequest small;
  // Far below the 300001 elements built next, so the limit must be what stops the parse.
  small.maxNodes = 4;
  std::string many = "<a>";
  for (int i = 0; i < 300000; ++i) many += "<b/>";
  many += "</a>";
  EXPECT_FALSE(tree.Parse(many, small, nullptr, &tooLarge));
  EXPECT_TRUE(tooLarge);
  // A parse given up halfway leaves no partial document for the caller to find.
  EXPECT_EQ(tree.Document(), nullptr);
}

// The records of an element and its attributes never straddle two chunks.
TEST(CompactXml, ManyElementsAcrossChunks) {
  std::string text = "<a>";
  // Each b takes four records in a row, its own and three attributes, and its c takes one that
  // also holds the text. That makes 20000 times 5, or 100000 records, besides the root's.
  for (int i = 0; i < 20000; ++i)
    text += "<b i=\"" + std::to_string(i) + "\" j=\"x\" k=\"y\"><c>" + std::to_string(i) + "</c></b>";
  text += "</a>";
  CCompactXml tree;
  ASSERT_TRUE(tree.Parse(text, {}));
  ASSERT_TRUE(tree.IsCompact());
  int count = 0;
  for (const CCompactXml::Node* b = tree.FirstChild(tree.Root()); b; b = tree.Next(b), ++count) {
    ASSERT_STREQ(CCompactXml::Attribute(b, "i")->text, std::to_string(count).c_str());
    // The last attribute is the one to go wrong if a group of records were split, since it lies
    // furthest from its element.
    ASSERT_STREQ(CCompactXml::Attribute(b, "k")->text, "y");
    ASSERT_EQ(std::string(tree.FirstChild(b)->text), std::to_string(count));
  }
  // Catches a sibling chain that ends too soon, which the checks inside the loop would not notice.
  EXPECT_EQ(count, 20000);
  XmlDocHandle expected(ParseXML(text.c_str(), -1));
  ASSERT_TRUE(tree.Materialize());
  EXPECT_EQ(GetXML(tree.Document()), GetXML(expected.get()));
}

// Small documents at the edges of libxml2's builder, compared record by record.
TEST(CompactXml, TrickyDocumentsReadAsLibxml2Reads) {
  std::string longText = "<a>";
  // Each round adds plain text, two references, blanks and a section, so the text arrives in many
  // pieces that have to be joined between the sections.
  for (int i = 0; i < 2000; ++i) longText += "ab&amp;c&#32;  <![CDATA[d]]>";
  longText += "</a>";
  // The first run of blanks follows a text and must be kept with it; the second stands between an
  // element and the y that ends the content.
  std::string blanksAcrossChunks = "<a>x" + std::string(1000, ' ') + "<b/>" + std::string(1000, '\n') + "y</a>";
  std::string deep;
  // 300 levels, with the one text at the bottom. Whatever libxml2 keeps of it in recovery is what
  // the records must show.
  for (int i = 0; i < 300; ++i) deep += "<d>";
  deep += "t";
  for (int i = 0; i < 300; ++i) deep += "</d>";
  struct Tricky {
    const char* name;
    std::string text;
    std::optional<bool> compact = std::nullopt;  // else as Mirrorable says
  };
  // Most entries leave the answer to Mirrorable. The undeclared prefixes state false themselves,
  // because a colon left in a name makes Mirrorable give no answer and the check would be skipped.
  const Tricky cases[] = {
      {"blanks between elements", "<a>\n <b/>\n <c> </c>\n\t<d>\n</d> </a>"},
      {"blank-only elements", "<a><b> </b><c>\n\n</c><d><!--x--> </d><e><?p?> </e></a>"},
      {"blanks after comments and instructions", "<a><!--c--> <b/> <?p d?>\n<c/> </a>"},
      {"blanks after a section", "<a><![CDATA[x]]> <b/> </a>"},
      {"mixed content", "<a>x <b>y</b> z<!-- c --> <?p d?> w<c/>v <d/> </a>"},
      {"text after a first text", "<a>t <b/> <c/> u</a>"},
      {"CDATA beside text", "<a>x<![CDATA[y]]>z<![CDATA[]]><![CDATA[w]]>v</a>"},
      {"empty sections", "<a><b><![CDATA[]]></b><c><![CDATA[]]> </c></a>"},
      {"comments between texts", "<a>x<!--1-->y<!---->z<?p?>w<?q r?>v</a>"},
      {"references in text", "<a>&lt;&amp;&gt;&quot;&apos;&#65;&#x42;&#32;</a><!--&amp;-->"},
      {"blanks from references", "<a> &#32; <b/>&#10;<c/></a>"},
      {"attributes with references",
       "<a b=\"x&amp;y&#38;z&lt;\" c=\"&#10;&#9;&#13;\" d=\"1\n2\t3\" e=\"&amp;#38;\" f=\"&#x26;&#x26;\" g=\"\" "
       "h='&quot;'/>"},
      {"undeclared entities", "<a b=\"&nope;\">x&nope;y<c>&also;</c></a>"},
      {"xml:space", "<a xml:space=\"preserve\"> <b/> </a>"},
      {"xml:space below", "<a> <b xml:space=\"preserve\"> <c/> </b> <d/> </a>"},
      {"namespaces", "<a xmlns=\"urn:a\"><b/></a>", false},
      {"prefixed attribute", "<a><b p:c=\"1\"/></a>", false},
      {"prefixed element", "<a><p:b/></a>", false},
      {"internal subset", "<!DOCTYPE a [<!ELEMENT a (b)*><!ELEMENT b EMPTY>]><a> <b/> </a>"},
      {"external identifier", "<!DOCTYPE a SYSTEM \"none.dtd\"><a>&x;<b/></a>"},
      {"declaration and outside nodes", "<?xml version=\"1.0\"?>\n<!--h--><?p?>\n<a/>\n<!--t-->\n<?q x?>"},
      {"broken: unclosed", "<a><b>x<c>y <d/>"},
      {"broken: mismatched end", "<a><b>t</c> u</b><d/></a>"},
      {"broken: start tag without end", "<a>x<b c=\"1\"<d/> y<e f=\"2\" </a>"},
      {"broken: second root", "<a/><b/>"},
      {"broken: bad characters", "<a>x\x01y<b>\xFF</b></a>"},
      {"broken: reference with no name", "<a b=\"&;\">&; &#;<c/></a>"},
      {"broken: attribute without value", "<a b><c/></a>"},
      {"many attributes", "<a " +
                              [] {
                                std::string attributes;
                                // Gives x0="0" up to x299="299": many attributes, yet well under
                                // the bound in Mirrorable, so records are expected.
                                for (int i = 0; i < 300; ++i)
                                  attributes += "x" + std::to_string(i) + "=\"" + std::to_string(i) + "\" ";
                                return attributes;
                              }() +
                              "/>"},
      {"a long text in pieces", longText},
      {"blanks across the parser's chunks", blanksAcrossChunks},
      {"deeper than the parser allows", deep},
  };
  for (const Tricky& c : cases) ExpectReadAsLibxml2Reads(c.text, c.name, c.compact);
}

// A text beyond libxml2's limit on one text node, in one piece and joined from pieces: the
// joined one is left to libxml2's tree, which cuts it where the library does.
TEST(CompactXml, TextsAtLibxml2sSizeLimitReadAsLibxml2Reads) {
  // Ten characters over the limit and no reference inside, so the text is not joined from parts.
  const std::string whole = "<a>" + std::string(XML_MAX_TEXT_LENGTH + 10, 'x') + "</a>";
  // Neither half reaches the limit alone; only joining them with the ampersand goes one character
  // past it.
  std::string pieces =
      "<a>" + std::string(XML_MAX_TEXT_LENGTH / 2, 'x') + "&amp;" + std::string(XML_MAX_TEXT_LENGTH / 2, 'y') + "</a>";
  ExpectReadAsLibxml2Reads(whole, "one piece");
  // The answer has to be given, since Mirrorable looks at the kinds of nodes and not at their
  // sizes and would expect records.
  ExpectReadAsLibxml2Reads(pieces, "pieces", /*compact=*/false);
}

// Every file the repository holds for fuzzing, templates, resources and test data, and the
// parts of the packages among them.
TEST(CompactXml, EveryStoredDocumentReadsAsLibxml2Reads) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  const fs::path top = lvtest::SourceDir();
  for (const char* folder : {"fuzz/corpus", "resources"})
    for (const auto& entry : fs::recursive_directory_iterator(top / folder))
      if (entry.is_regular_file()) files.push_back(entry.path());
  // The test data folders of the sources (never the build's).
  for (auto it = fs::recursive_directory_iterator(top); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path& path = it->path();
    // The fuzz folder is left out here because its corpus has been collected above.
    if (it->is_directory() &&
        (path.filename() == "build" || path.filename().string().front() == '.' || path == top / "fuzz")) {
      // Stops the walk from entering this folder. It is a call on the iterator itself, which is
      // why this loop is not a range-based one like the first.
      it.disable_recursion_pending();
    } else if (it->is_regular_file() && path.generic_string().find("/tests/") != std::string::npos &&
               path.generic_string().find("/data/") != std::string::npos) {
      files.push_back(path);
    }
  }
  std::sort(files.begin(), files.end());
  // A data folder of tests below resources would be collected by both walks. unique drops only
  // neighbours that are equal, so the sort has to come first; it also makes the order the same on
  // each run.
  files.erase(std::unique(files.begin(), files.end()), files.end());
  int documents = 0;
  for (const fs::path& file : files) {
    const std::string bytes = lvtest::ReadAll(file.string());
    // Files above 64 MiB are passed over, and the same bound is given for each part of a package
    // below.
    if (bytes.size() > (64u << 20)) continue;
    const std::string name = fs::relative(file, top).generic_string();
    // The four bytes that open a zip archive. A file shorter than that simply compares unequal.
    if (bytes.compare(0, 4, "PK\x03\x04") == 0) {
      groundwork::CUnZip zip;
      // An archive that does not open is skipped and not counted, as is a part that cannot be
      // read.
      if (!zip.Open(platform::FromUtf8(file.string()).c_str())) continue;
      for (int part = 0; part < zip.Count(); ++part) {
        std::string content;
        if (!zip.ReadPart(part, content, 64u << 20)) continue;
        // Parts are not filtered by type. For one that is no XML the helper checks that Parse
        // refuses it whenever libxml2 finds no root element.
        ExpectReadAsLibxml2Reads(content, name + ":" + platform::ToUtf8(zip.GetPartName(part)));
        ++documents;
      }
      continue;
    }
    ExpectReadAsLibxml2Reads(bytes, name);
    ++documents;
  }
  // Guards against a walk that finds too little, which would otherwise pass with hardly anything
  // compared.
  EXPECT_GT(documents, 3000);
}

// However large the document, libxml2 makes the skeleton's nodes alone: the document and
// its root element.
TEST(CompactXml, LibxmlMakesNoNodeOfTheRecords) {
  std::string text = "<a>";
  for (int i = 0; i < 1000; ++i) text += "<b i=\"" + std::to_string(i) + "\">t<!--c--><c/> u</b>";
  text += "</a>";
  // Static because the hook is a plain function pointer: the lambda may not capture, but it can
  // reach a static variable.
  static int made = 0;
  // The variable outlives the test, so a repeated run in the same process has to start again from
  // zero.
  made = 0;
  const xmlRegisterNodeFunc previous = xmlRegisterNodeDefault([](xmlNode*) { ++made; });
  CCompactXml tree;
  const bool parsed = tree.Parse(text, {});
  // The hook is put back before the first ASSERT, which would leave the function on failure and
  // keep counting in later tests.
  xmlRegisterNodeDefault(previous);
  ASSERT_TRUE(parsed);
  EXPECT_TRUE(tree.IsCompact());
  // A whole tree would need five nodes for each b (itself, two texts, a comment and c), so over
  // 5000 in all.
  EXPECT_LE(made, 2);
}
