/*
 * Checks the XML helpers built on libxml2 and libxslt: parsing, loading, serialising and saving
 * documents, editing and moving nodes, and running stylesheets with and without restrictions. The
 * usual path is to parse a literal into an XmlDocHandle, which owns the document, act on raw node
 * pointers borrowed from that tree, and compare the serialised text. Such a pointer holds only
 * while its node stays in a living tree; a node that was unlinked, or created without a parent,
 * belongs to the test until it is attached or freed. File tests work on paths from
 * lvtest::Scratch, and comparisons with xmllint and xsltproc run only where RequireTool reports
 * the tool.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "testkit/TestFiles.h"

using groundwork::XmlDocHandle;

namespace {

// The declaration expected in front of the root, with its line feed. A document without a root
// serialises to just this.
const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// The length -1 stands for a null-terminated text. A refused text gives an empty handle, so tests
// can use the result directly as a condition.
XmlDocHandle Parse(const char* text) { return XmlDocHandle(ParseXML(text, -1)); }

// The file functions take UTF-16 paths while the test helpers give UTF-8. The string returned is a
// temporary, so its c_str() may be used only within the expression that calls Wide.
std::u16string Wide(const std::string& path) { return groundwork::FromUtf8(path); }

}  // namespace

TEST(XmlDocument, NewAndSerialised) {
  // A null root name still gives a document, just one without a root element.
  XmlDocHandle empty(NewXML(nullptr));
  ASSERT_TRUE(empty);
  EXPECT_EQ(GetXMLRoot(empty.get()), nullptr);
  EXPECT_EQ(GetXML(empty.get()), kDeclaration);

  XmlDocHandle doc(NewXML("Project"));
  xmlNode* tools = CreateNode(GetXMLRoot(doc.get()), "Tools", nullptr);
  CreateNode(tools, "Tool", "Pareto");
  // Nested elements are indented by two spaces a level, while an element holding only text stays
  // on one line.
  EXPECT_EQ(GetXML(doc.get()),
            std::string(kDeclaration) + "<Project>\n  <Tools>\n    <Tool>Pareto</Tool>\n  </Tools>\n</Project>\n");
  // No document gives an empty text, not a lone declaration, so the two cases can be told apart.
  EXPECT_EQ(GetXML(nullptr), "");
}

// WriteXML hands out GetXML's bytes exactly, in pieces, and stops at a refusing writer.
TEST(XmlDocument, WrittenInPiecesAsSerialised) {
  std::string big = "<?xml version='1.0' encoding='ISO-8859-1'?><a xmlns:c='urn:c'><c:b x='&#xE9;'/><![CDATA[";
  for (int i = 0; i < 5000; ++i) big += "line " + std::to_string(i) + " ]]]]><![CDATA[> ";
  big += "]]><d>\xc3\xa9</d></a>";
  for (const std::string& text : {std::string("<a/>"), big}) {
    XmlDocHandle doc = Parse(text.c_str());
    ASSERT_TRUE(doc) << text.substr(0, 60);
    std::string written;
    int pieces = 0;
    EXPECT_TRUE(WriteXML(doc.get(), [&](const char* bytes, std::size_t size) {
      written.append(bytes, size);
      // Counts the piece and accepts it: the count is at least 1 after the increment, so the
      // result is true.
      return ++pieces > 0;
    }));
    EXPECT_EQ(written, GetXML(doc.get()));
    // Only the long text has to arrive in several pieces; "<a/>" may well fit into one.
    if (text.size() > 10000) {
      EXPECT_GT(pieces, 1);
    }
    int calls = 0;
    // This writer refuses its first piece, since 1 < 0 is false. A count of exactly one call then
    // shows that nothing more is offered after a refusal.
    EXPECT_FALSE(WriteXML(doc.get(), [&](const char*, std::size_t) { return ++calls < 0; }));
    EXPECT_EQ(calls, 1);
  }
  EXPECT_FALSE(WriteXML(nullptr, [](const char*, std::size_t) { return true; }));
}

TEST(XmlDocument, ParseIsStrictAndHonoursLength) {
  EXPECT_TRUE(Parse("<a><b/></a>"));
  EXPECT_FALSE(Parse("<a><b></a>"));
  EXPECT_FALSE(Parse(""));
  EXPECT_EQ(ParseXML(nullptr, -1), nullptr);
  const char* two = "<a/> <b/>";
  // Read to its full length the text has two root elements, which is not well-formed.
  EXPECT_FALSE(XmlDocHandle(ParseXML(two, static_cast<int>(std::strlen(two)))));
  // Five bytes cover "<a/>" and the blank after it, so the second root lies beyond the length and
  // must not be looked at.
  XmlDocHandle first(ParseXML(two, 5));
  ASSERT_TRUE(first);
  EXPECT_EQ(GetNodeName(GetXMLRoot(first.get())), "a");
  // Blank text between elements does not become nodes.
  XmlDocHandle blanks = Parse("<a>\n  <b/>\n  <c/>\n</a>");
  // The first child is the element b itself, although a line feed and two blanks stand before it
  // in the source.
  EXPECT_EQ(GetXMLRoot(blanks.get())->children->type, XML_ELEMENT_NODE);
}

// Documents that declare entities, outside or inside, are refused by every reader, in
// recovery mode too; a DTD without entity declarations is no reason to refuse.
TEST(XmlDocument, DocumentsThatDeclareEntitiesAreRefused) {
  const std::string secret = lvtest::Scratch("secret.txt");
  // The file named by the outside entity really exists, so the refusal cannot come from a file
  // that was not found.
  lvtest::WriteAll(secret, "SECRET");
  const std::string outside = "<!DOCTYPE x [<!ENTITY e SYSTEM \"file://" + secret + "\">]><x>&e;</x>";
  // Expanded, c is b twice and b is a three times: 6 times "lol", 18 characters. So small a text
  // is refused for its declarations, not for its size.
  const std::string nested =
      "<!DOCTYPE x [<!ENTITY a \"lol\"><!ENTITY b \"&a;&a;&a;\"><!ENTITY c \"&b;&b;\">]><x>&c;</x>";
  // A parameter entity that is declared but never used; the declaration alone is enough for a
  // refusal.
  const std::string parameter = "<!DOCTYPE x [<!ENTITY % p \"\">]><x/>";
  // The last text loses its final two characters and ends in "</". It is damaged as well as
  // declaring entities, so the recovering reader has something to repair and must refuse it all
  // the same.
  for (const std::string& text : {outside, nested, parameter, nested.substr(0, nested.size() - 2)}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(Parse(text.c_str()));
    bool recovered = true;
    EXPECT_FALSE(XmlDocHandle(ParseXMLRecovering(text, &recovered)));
    const std::string file = lvtest::Scratch("entity.xml");
    // The scratch file is written anew for each text, which puts LoadXML through the same four
    // cases as the two parsers in memory.
    lvtest::WriteAll(file, text);
    EXPECT_FALSE(XmlDocHandle(LoadXML(Wide(file).c_str())));
  }
  XmlDocHandle plain = Parse("<!DOCTYPE x [<!ELEMENT x ANY>]><x>a<![CDATA[b]]><y>c</y></x>");
  ASSERT_TRUE(plain);
  // The value of an element joins its text, its CDATA and the text of its descendants: "a", "b"
  // and "c" give "abc".
  EXPECT_EQ(GetNodeValue(GetXMLRoot(plain.get())), "abc");
}

// The library checks each attribute against the earlier ones: elements with more than
// 1000 attributes are refused by every reader before they reach it.
TEST(XmlDocument, ElementsWithTooManyAttributesAreRefused) {
  // Builds an element with the given number of empty attributes. The names a0, a1 and so on are
  // distinct, so a refusal can't be due to a repeated name.
  auto element = [](int attributes) {
    std::string text = "<r><x";
    for (int i = 0; i < attributes; ++i) text += " a" + std::to_string(i) + "=\"\"";
    return text + "/></r>";
  };
  // The two sides of the limit: 1000 is the last count accepted and 1001 the first one refused.
  for (const int count : {1000, 1001}) {
    SCOPED_TRACE(count);
    const std::string text = element(count);
    const bool accepted = count <= 1000;
    EXPECT_EQ(static_cast<bool>(Parse(text.c_str())), accepted);
    EXPECT_EQ(static_cast<bool>(XmlDocHandle(ParseXMLRecovering(text, nullptr))), accepted);
    // Dropping four characters removes "</r>" and leaves the root open. The recovering parser
    // closes it, and the limit must fall at the same count for the repaired text.
    EXPECT_EQ(static_cast<bool>(XmlDocHandle(ParseXMLRecovering(text.substr(0, text.size() - 4), nullptr))), accepted);
    const std::string file = lvtest::Scratch("attributes.xml");
    lvtest::WriteAll(file, text);
    EXPECT_EQ(static_cast<bool>(XmlDocHandle(LoadXML(Wide(file).c_str()))), accepted);
  }
}

// A tree takes some 130 bytes a node, whatever its markup: a text whose tree would hold
// more than 262,144 nodes and one for each 8 bytes is too large, for every reader; so is
// one beyond the bound the caller gives.
TEST(XmlDocument, TextsOfTooManyTinyNodesAreTooLarge) {
  std::string tiny = "<r>", spaced = "<r>";
  // 600,000 elements and the root make 600,001 nodes in 2,400,007 bytes. The allowance is 262,144
  // + 300,000 = 562,144, so this text is over it.
  for (int i = 0; i < 600000; ++i) tiny += "<a/>";
  // Each round is 13 bytes and gives two nodes, the element and its text. That is 400,001 nodes
  // with the root, in 2,600,008 bytes, against an allowance of 262,144 + 325,001 = 587,145. The
  // blank text between the elements doesn't become nodes.
  for (int i = 0; i < 200000; ++i) spaced += "\n    <a>1</a>";
  tiny += "</r>";
  spaced += "\n</r>";
  bool tooLarge = false;
  EXPECT_FALSE(Parse(tiny.c_str()));
  EXPECT_FALSE(XmlDocHandle(ParseXMLRecovering(tiny, nullptr, std::numeric_limits<std::size_t>::max(), &tooLarge)));
  EXPECT_TRUE(tooLarge);
  // The flag is still true from the call before, so finding it false afterwards shows that a
  // successful parse clears it.
  EXPECT_TRUE(XmlDocHandle(ParseXMLRecovering(spaced, nullptr, std::numeric_limits<std::size_t>::max(), &tooLarge)));
  EXPECT_FALSE(tooLarge);
  // The same text that has just passed is refused here, because its 400,001 nodes are one more
  // than the caller's bound.
  EXPECT_FALSE(XmlDocHandle(ParseXMLRecovering(spaced, nullptr, 400000, &tooLarge)));
  EXPECT_TRUE(tooLarge);
  bool recovered = false;
  // The unclosed element is repaired, which sets recovered. The size flag, left true by the
  // previous call, must come back false: the two conditions are reported separately.
  EXPECT_TRUE(XmlDocHandle(ParseXMLRecovering("<r><a></r>", &recovered, 400000, &tooLarge)));
  EXPECT_TRUE(recovered);
  EXPECT_FALSE(tooLarge) << "damage is no size";
  // This budget grows by 8 for each unit of its argument, unlike the one node for 8 bytes used
  // above: for 1000 it is 262,144 + 8,000 = 270,144.
  EXPECT_EQ(PackedXmlNodeBudget(1000), (1u << 18) + 8000u);
}

// A compact tree keeps short texts inside their nodes: it reads, writes and moves between
// documents as the ordinary tree does.
TEST(XmlDocument, CompactTreesBehaveAsOrdinaryOnes) {
  // Holds texts on both sides of the compact form: "ab", "x" and "t" are short enough to sit
  // inside their nodes, while the text in o is too long for that.
  const char* source = "<a><m k=\"v\">ab<i>x</i><![CDATA[c]]></m><o>a text longer than sixteen bytes</o><p>t</p></a>";
  XmlDocHandle plain(ParseXML(source, -1));
  XmlDocHandle compact(ParseXML(source, -1, true));
  ASSERT_TRUE(plain && compact);
  EXPECT_EQ(GetXML(compact.get()), GetXML(plain.get()));
  // The compact flag changes how the tree is stored, not how strict the parser is.
  EXPECT_FALSE(ParseXML("<a>", -1, true));

  XmlDocHandle target = Parse("<t>xy</t>");
  xmlNode* root = GetXMLRoot(compact.get());
  xmlNode* p = FindChildNode(root, "p");
  xmlNode* text = p->children;
  // The text is taken out of its element before it is given to the other document, so that it
  // never hangs in two trees at once.
  UnlinkXMLNode(text);
  AddChildNode(GetXMLRoot(target.get()), text);  // merges into the text before it
  MoveNode(FindChildNode(root, "m"), GetXMLRoot(target.get()));
  // The source document goes before the target is read. Had a moved node still pointed into
  // storage of the compact tree, the comparison below would read freed memory.
  compact.reset();
  EXPECT_EQ(GetOuterXml(GetXMLRoot(target.get())), "<t>xyt<m k=\"v\">ab<i>x</i><![CDATA[c]]></m></t>");
}

// Documents handed over from several threads are all freed by the time the wait returns.
TEST(XmlDocument, DocumentsAreFreedInTheBackground) {
  // Handing over no document is allowed and does nothing that the wait below would trip over.
  FreeXMLDocInBackground(nullptr);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([] {
      // Even rounds hand over compact trees and odd ones ordinary trees, so both kinds are freed
      // in the background: 4 threads times 50 rounds, 200 documents.
      for (int i = 0; i < 50; ++i) FreeXMLDocInBackground(ParseXML("<a><b>text</b><c/></a>", -1, i % 2 == 0));
    });
  }
  // Joining first makes sure that the 200 documents have been handed over before the wait starts;
  // otherwise a thread could still add one after it returned.
  for (std::thread& thread : threads) thread.join();
  WaitForBackgroundXMLFrees();
  WaitForBackgroundXMLFrees();  // nothing queued: returns at once
}

TEST(XmlDocument, LoadRecoversAndSaysSo) {
  const std::string truncated = lvtest::DataFile("truncated.xml");
  bool recovered = false;
  XmlDocHandle doc(LoadXML(Wide(truncated).c_str(), &recovered));
  ASSERT_TRUE(doc);
  EXPECT_TRUE(recovered);
  // The strict parser refuses the same bytes, which proves that LoadXML got its document by
  // recovery and not because the file is well-formed after all.
  EXPECT_FALSE(Parse(lvtest::ReadAll(truncated).c_str()));
  if (lvtest::RequireTool("xmllint")) {
    // The repaired tree must match what libxml2's own command makes of the file, including the
    // formatting.
    EXPECT_EQ(GetXML(doc.get()), lvtest::RunTool("xmllint --recover --format " + truncated));
  }

  // The flag is still true from the truncated file, so the check below shows that a clean load
  // resets it.
  XmlDocHandle good(LoadXML(Wide(lvtest::DataFile("project.xml")).c_str(), &recovered));
  ASSERT_TRUE(good);
  EXPECT_FALSE(recovered);

  const std::string blank = lvtest::Scratch("blank.xml");
  lvtest::WriteAll(blank, "   \n");
  // Set to true on purpose: a load that yields no document must clear the flag too. Nothing was
  // recovered from a file of blanks.
  recovered = true;
  EXPECT_EQ(LoadXML(Wide(blank).c_str(), &recovered), nullptr);
  EXPECT_FALSE(recovered);
  // The flag is optional; here a missing file is loaded without one and simply gives null.
  EXPECT_EQ(LoadXML(Wide(lvtest::Scratch("missing.xml")).c_str()), nullptr);
}

TEST(XmlDocument, SaveReplacesTheFileWhole) {
  XmlDocHandle doc(LoadXML(Wide(lvtest::DataFile("project.xml")).c_str()));
  ASSERT_TRUE(doc);
  const std::string folder = lvtest::Scratch("save/");
  std::filesystem::create_directories(folder);
  const std::string target = folder + "project.lvd";
  lvtest::WriteAll(target, "old");
  ::chmod(target.c_str(), 0640);
  const std::string link = folder + "link.lvd";
  // The save goes through this link. The new content has to reach the file it points to, and the
  // link itself has to stay a link.
  std::filesystem::create_symlink(target, link);

  ASSERT_TRUE(SaveXML(Wide(link).c_str(), doc.get()));
  EXPECT_EQ(lvtest::ReadAll(target), GetXML(doc.get()));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  struct stat info;
  // The file had mode 0640 before the save. Finding the same bits now shows that replacing its
  // content kept the permissions and did not fall back to those of a newly created file.
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  // Only the two names remain: no scratch file is left beside the target.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 2);

  // The folder "missing" doesn't exist, and saving reports failure instead of creating it.
  EXPECT_FALSE(SaveXML(Wide(folder + "missing/x.xml").c_str(), doc.get()));
  EXPECT_FALSE(SaveXML(Wide(target).c_str(), nullptr));
  // The superuser isn't held back by permission bits, so these refusals can be observed only as an
  // ordinary user.
  if (::geteuid() != 0) {
    const std::string readOnly = folder + "read-only.lvd";
    lvtest::WriteAll(readOnly, "keep");
    ::chmod(readOnly.c_str(), 0444);
    // The folder is still writable here, and putting a new file in place of an old one needs only
    // that. The refusal must therefore come from the mode of the file itself.
    EXPECT_FALSE(SaveXML(Wide(readOnly).c_str(), doc.get()));
    EXPECT_EQ(lvtest::ReadAll(readOnly), "keep");
    ::chmod(folder.c_str(), 0500);
    // Now the target is writable but its folder is not, so no new file can be put beside it. The
    // folder's mode is restored right afterwards, because later work in it would fail otherwise.
    EXPECT_FALSE(SaveXML(Wide(target).c_str(), doc.get()));
    ::chmod(folder.c_str(), 0700);
  }
  if (lvtest::RequireTool("xmllint")) {
    // This runs after the refused saves, one of them with a null document for this very path, and
    // so also shows that they left the target whole.
    EXPECT_EQ(lvtest::ReadAll(target), lvtest::RunTool("xmllint --format " + target));
  }
}

TEST(XmlNodes, CreationAndEscaping) {
  XmlDocHandle doc = Parse("<r xmlns=\"urn:r\"/>");
  xmlNode* root = GetXMLRoot(doc.get());
  // CreateNode reads its content as XML text, so "&amp;" becomes "&". CreateTextNode takes the
  // content literally, so a bare "&" is allowed there. Both nodes end up with the same value.
  xmlNode* parsed = CreateNode(root, "a", "x &amp; y");
  xmlNode* literal = CreateTextNode(root, "b", "x & y");
  // Without a parent the content is not decoded: the value keeps "&amp;" as five characters. The
  // node also has no namespace to inherit.
  xmlNode* loose = CreateNode(nullptr, "c", "x &amp; y");
  EXPECT_EQ(GetNodeValue(parsed), "x & y");
  EXPECT_EQ(GetNodeValue(literal), "x & y");
  EXPECT_EQ(GetNodeValue(loose), "x &amp; y");
  ASSERT_NE(parsed->ns, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(parsed->ns->href), "urn:r") << "children take the parent's namespace";
  EXPECT_EQ(loose->ns, nullptr);
  // Attaching the loose node hands it to the document, so the test must not free it.
  EXPECT_EQ(AddChildNode(root, loose), loose);

  // With true the text is literal and "<" is escaped on output; with false references are decoded,
  // so "&lt;&#65;" becomes "<A". Null differs as well: the literal form leaves the value as it
  // was, the other one clears it.
  SetNodeValue(parsed, "1 < 2", true);
  EXPECT_EQ(GetNodeValue(parsed), "1 < 2");
  EXPECT_EQ(GetOuterXml(parsed), "<a>1 &lt; 2</a>");
  SetNodeValue(parsed, nullptr, true);
  EXPECT_EQ(GetNodeValue(parsed), "1 < 2");
  SetNodeValue(parsed, "&lt;&#65;", false);
  EXPECT_EQ(GetNodeValue(parsed), "<A");
  SetNodeValue(parsed, nullptr, false);
  EXPECT_EQ(GetNodeValue(parsed), "");

  xmlNode* loneText = CreateTextNode(nullptr, "d", "a<b");
  EXPECT_EQ(GetOuterXml(loneText), "<d>a&lt;b</d>");
  // This node was never attached to a document, so nothing else would free it.
  FreeXMLNode(loneText);
}

TEST(XmlNodes, CData) {
  XmlDocHandle doc = Parse("<r><text>t</text><empty/></r>");
  xmlNode* text = FindChildNode(GetXMLRoot(doc.get()), "text");
  xmlNode* empty = FindChildNode(GetXMLRoot(doc.get()), "empty");
  // An element that already has ordinary text is left untouched, and reading its CDATA gives an
  // empty string because the text is not a CDATA section.
  SetCDataValue(text, "ignored");
  EXPECT_EQ(GetOuterXml(text), "<text>t</text>");
  EXPECT_EQ(GetCDataValue(text), "");
  SetCDataValue(empty, "a<b");
  // The second call replaces the first section instead of adding another. The value contains "]]"
  // without a ">" after it, so it still fits into a single section.
  SetCDataValue(empty, "c]]d");
  EXPECT_EQ(GetCDataValue(empty), "c]]d");
  ASSERT_NE(empty->children, nullptr);
  EXPECT_EQ(empty->children->next, nullptr) << "exactly one section";
  EXPECT_EQ(GetCDataValue(nullptr), "");
}

TEST(XmlNodes, FindChildIgnoresCaseAndDepth) {
  // Three decoys surround the right answer: the text "tool", a Tool one level too deep, and a
  // later tool whose case matches exactly. The first direct child that matches regardless of case
  // wins, the one with id 1.
  XmlDocHandle doc = Parse("<r>tool<x><Tool/></x><TOOL id=\"1\"/><tool id=\"2\"/></r>");
  xmlNode* found = FindChildNode(GetXMLRoot(doc.get()), "tool");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(GetNodeAttrib(found, "id"), "1");
  EXPECT_EQ(FindChildNode(GetXMLRoot(doc.get()), "missing"), nullptr);
  // The search starts at the children: x does not find itself, and its only child is Tool.
  EXPECT_EQ(FindChildNode(FindChildNode(GetXMLRoot(doc.get()), "x"), "x"), nullptr);
}

TEST(XmlNodes, Attributes) {
  XmlDocHandle doc = Parse("<r xmlns:clv=\"urn:clv\"><e clv:control=\"c1\" plain=\"a&amp;b\"/></r>");
  xmlNode* e = FindChildNode(GetXMLRoot(doc.get()), "e");
  EXPECT_EQ(GetNodeAttrib(e, "control"), "c1") << "matched by local name";
  EXPECT_EQ(GetNodeAttrib(e, "plain"), "a&b");
  EXPECT_EQ(GetNodeAttrib(e, "missing"), "");
  EXPECT_EQ(NodeHasAttrib(e, "missing"), nullptr);
  EXPECT_NE(NodeHasAttrib(e, "plain"), nullptr);

  // The prefix is looked up in the declarations in scope at the element, here the one on the root.
  // The attribute therefore gets the name "format" and the namespace "urn:clv", not a name
  // containing a colon.
  SetNodeAttrib(e, "clv:format", "<&>");
  xmlAttr* format = NodeHasAttrib(e, "format");
  ASSERT_NE(format, nullptr);
  ASSERT_NE(format->ns, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(format->ns->href), "urn:clv");
  EXPECT_EQ(GetNodeAttrib(e, "format"), "<&>");
  EXPECT_EQ(RemoveNodeAttrib(e, "plain"), 0);
  // Removing an attribute that is no longer there also returns 0, so callers needn't test for it
  // first.
  EXPECT_EQ(RemoveNodeAttrib(e, "plain"), 0);
  EXPECT_EQ(NodeHasAttrib(e, "plain"), nullptr);

  xmlNode* target = CreateNode(GetXMLRoot(doc.get()), "t", nullptr);
  // This "control" has no namespace, unlike clv:control on the source. They are different
  // attributes, so the copy adds one and leaves "old" alone.
  SetNodeAttrib(target, "control", "old");
  CopyNodeAttributes(e, target);
  EXPECT_EQ(GetOuterXml(target), "<t control=\"old\" clv:control=\"c1\" clv:format=\"&lt;&amp;&gt;\"/>");
}

// The comparisons without a copy agree with GetNodeAttrib (any namespace, defaults of the
// document type) and with XPath's "@name = value" (no namespace) on every kind of
// attribute: plain, empty, with references, split into several texts, in a namespace only,
// and missing.
TEST(XmlNodes, AttributeComparisonsAgreeWithTheCopyAndWithXPath) {
  // The element doesn't write z; its value "dflt" comes from the document type. The name a occurs
  // twice, plain and in a namespace, to separate the two kinds of comparison.
  XmlDocHandle doc = Parse(
      "<!DOCTYPE r [<!ATTLIST e z CDATA \"dflt\">]>"
      "<r xmlns:o=\"urn:o\"><e a=\"x\" b=\"\" c=\"1&amp;2\" d=\"&#65;B\" o:f=\"ns\" o:a=\"first\"/></r>");
  ASSERT_TRUE(doc);
  xmlNode* e = FindChildNode(GetXMLRoot(doc.get()), "e");
  // An attribute of two text nodes, as the library's own editing can leave one.
  xmlAttr* split = xmlNewProp(e, groundwork::ToXmlChar("g"), groundwork::ToXmlChar("ab"));
  // The links are set by hand because libxml2's own call for adding a child would merge two
  // neighbouring texts into one. The attribute now reads "abcd" although its first text is "ab".
  xmlNode* second = xmlNewDocText(doc.get(), groundwork::ToXmlChar("cd"));
  split->children->next = second;
  second->prev = split->children;
  second->parent = reinterpret_cast<xmlNode*>(split);
  split->last = second;
  for (const char* name : {"a", "b", "c", "d", "f", "g", "z", "missing"}) {
    // Includes "ab", which a comparison stopping after the first text node of g would wrongly
    // accept, and "", which tells an empty attribute from a missing one.
    for (const char* value : {"", "x", "1&2", "AB", "ns", "first", "abcd", "dflt", "ab"}) {
      // The copy gives "" for a missing attribute, so here a missing attribute equals the empty
      // string.
      EXPECT_EQ(NodeAttribIs(e, name, value), GetNodeAttrib(e, name) == value) << name << " " << value;
      const std::string query = std::string("self::*[@") + name + " = " + SafeXPathString(value) + "]";
      // The query keeps the element itself or nothing, so the count is 1 or 0. In XPath a missing
      // attribute equals no value, not even the empty one.
      EXPECT_EQ(NoNsNodeAttribIs(e, name, value), GetNodeCount(query.c_str(), e) == 1) << name << " " << value;
    }
  }
  EXPECT_FALSE(NodeAttribIs(e, "a", "first")) << "the first attribute of the name wins, as in the copy";
  EXPECT_TRUE(NoNsNodeAttribIs(e, "a", "x"));
  // With no element the two comparisons part just as they do for a missing attribute: the first
  // sees an empty value, the second sees nothing to compare.
  EXPECT_TRUE(NodeAttribIs(nullptr, "a", ""));
  EXPECT_FALSE(NoNsNodeAttribIs(nullptr, "a", ""));
}

namespace {

// Appends attributes "n0".."n{count-1}" to the element in one pass (the library's own
// calls walk the list for each one).
void AppendAttributes(xmlNode* element, int count, const std::string& suffix) {
  // The end of the list is looked up once and then carried along in last, so the work grows with
  // the count and not with its square. Repeated names are not checked for: the element must not
  // already have attributes called n0, n1 and so on.
  xmlAttr* last = element->properties;
  while (last && last->next) last = last->next;
  for (int i = 0; i < count; ++i) {
    const std::string name = "n" + std::to_string(i), value = std::to_string(i) + suffix;
    // Created without an element, so the library has no list to walk; the parent and both
    // neighbour links have to be filled in below.
    xmlAttr* attribute =
        xmlNewNsProp(nullptr, nullptr, groundwork::ToXmlChar(name.c_str()), groundwork::ToXmlChar(value.c_str()));
    attribute->parent = element;
    // The attribute was created outside any document, so it and its text must be given the
    // element's document here.
    xmlSetTreeDoc(reinterpret_cast<xmlNode*>(attribute), element->doc);
    if (last) {
      last->next = attribute;
      attribute->prev = last;
    } else {
      element->properties = attribute;
    }
    last = attribute;
  }
}

}  // namespace

// Copied attributes follow the rules of setting them one by one, in one pass: a prefix
// bound at the target keeps its namespace (matched there by URI, the prefix then the
// copied one's), an unbound one stays part of the name, an attribute already there takes
// the new value in its place.
TEST(XmlNodes, CopyingAttributesSetsThemOneByOneInOnePass) {
  XmlDocHandle doc = Parse(
      "<r xmlns:p=\"urn:p\" xmlns:r=\"urn:p\"><s xmlns:q=\"urn:q\" a=\"1\" p:a=\"2\" q:a=\"3\" xml:lang=\"de\" "
      "v=\"&lt;&amp;&quot;&gt;\" keep=\"new\"/><t keep=\"old\" r:a=\"old\" z=\"z\"/></r>");
  xmlNode* root = GetXMLRoot(doc.get());
  xmlNode* source = FindChildNode(root, "s");
  xmlNode* target = FindChildNode(root, "t");
  // In the target, keep and r:a take the new values where they stand, the latter becoming p:a
  // because r and p are bound to the same URI. z has no counterpart and stays; the remaining
  // source attributes follow in their own order.
  CopyNodeAttributes(source, target);
  EXPECT_EQ(GetOuterXml(target),
            "<t keep=\"new\" p:a=\"2\" z=\"z\" a=\"1\" q:a=\"3\" xml:lang=\"de\" v=\"&lt;&amp;&quot;&gt;\"/>");
  // Searches for the whole name with its colon. An attribute bound to a namespace would be called
  // just "a" here and would not be found.
  xmlAttr* unbound = target->properties;
  while (unbound && std::strcmp(groundwork::FromXmlChar(unbound->name), "q:a") != 0) unbound = unbound->next;
  ASSERT_NE(unbound, nullptr) << "a prefix unbound at the target stays in the name";
  EXPECT_EQ(unbound->ns, nullptr);

  // Twenty thousand attributes, copied onto an empty element and then over themselves.
  xmlNode* many = CreateNode(root, "many", nullptr);
  AppendAttributes(many, 20000, "");
  xmlNode* copy = CreateNode(root, "copy", nullptr);
  CopyNodeAttributes(many, copy);
  xmlNode* again = CreateNode(root, "again", nullptr);
  AppendAttributes(again, 20000, "b");
  // The same 20,000 names with other values: each must be replaced in place. The count below would
  // be 40,000 if they were appended instead.
  CopyNodeAttributes(again, copy);
  int count = 0;
  for (xmlAttr* attribute = copy->properties; attribute; attribute = attribute->next) ++count;
  EXPECT_EQ(count, 20000);
  EXPECT_EQ(GetNodeAttrib(copy, "n0"), "0b");
  EXPECT_EQ(GetNodeAttrib(copy, "n19999"), "19999b");
  EXPECT_EQ(GetNodeAttrib(many, "n19999"), "19999") << "the source keeps its own";
}

TEST(XmlNodes, StructureAndOwnership) {
  XmlDocHandle doc = Parse("<r><a><x/></a><b/></r>");
  xmlNode* root = GetXMLRoot(doc.get());
  xmlNode* a = FindChildNode(root, "a");
  xmlNode* b = FindChildNode(root, "b");
  // Moving keeps the node itself: a is the same pointer afterwards, now inside b, together with
  // its child x.
  MoveNode(a, b);
  EXPECT_EQ(GetOuterXml(root), "<r>\n  <b>\n    <a>\n      <x/>\n    </a>\n  </b>\n</r>");

  xmlNode* copy = CopyNode(a, 1);
  // With 0 the copy has no children, with 1 it has the whole subtree. Neither copy is attached
  // yet, so each has to be freed or linked into a tree by the test.
  xmlNode* shallow = CopyNode(a, 0);
  EXPECT_EQ(GetOuterXml(copy), "<a>\n  <x/>\n</a>");
  EXPECT_EQ(GetOuterXml(shallow), "<a/>");
  FreeXMLNode(shallow);

  // The call sets b to the node that took its place. The old b leaves the tree with the moved a
  // inside it, so a is not used from here on.
  ReplaceNode(b, copy);
  EXPECT_EQ(b, copy);
  UnlinkXMLNode(b);
  EXPECT_EQ(GetOuterXml(root), "<r/>");
  // The node unlinked above becomes the root, and the document owns it again. The former root
  // passes to the test, which unlinks and frees it below.
  SetXMLRoot(doc.get(), b);
  EXPECT_EQ(GetXMLRoot(doc.get()), b);
  UnlinkXMLNode(root);
  FreeXMLNode(root);
  DeleteNode(FindChildNode(b, "x"));
  EXPECT_EQ(GetXML(doc.get()), std::string(kDeclaration) + "<a/>\n");

  XmlDocHandle deep(CopyXMLDoc(doc.get(), 1));
  // With 0 only the document itself is copied, without a root element.
  XmlDocHandle record(CopyXMLDoc(doc.get(), 0));
  EXPECT_EQ(GetXML(deep.get()), GetXML(doc.get()));
  EXPECT_EQ(GetXMLRoot(record.get()), nullptr);
}

// Parsed documents keep names and short texts in a dictionary of their own: nodes linked
// into another document must outlive their first document, and freeing either must not
// free the other's strings (glibc aborts on such a free).
TEST(XmlNodes, NodesMoveBetweenDocuments) {
  const char* source = "<a><m k=\"v\">ab<i>x</i><!--c--></m><n/><o>t</o><p/></a>";
  // The receiving documents are declared outside the inner block and so outlive the source
  // document.
  XmlDocHandle target = Parse("<t>xy</t>");
  XmlDocHandle fresh(NewXML(nullptr));
  XmlDocHandle other(NewXML("r"));
  {
    // Freed at the end of this block. The comparisons after it read nodes whose first document is
    // gone, and the receiving documents are freed later still.
    XmlDocHandle from = Parse(source);
    xmlNode* root = GetXMLRoot(from.get());
    MoveNode(FindChildNode(root, "m"), GetXMLRoot(target.get()));
    xmlNode* n = FindChildNode(root, "n");
    UnlinkXMLNode(n);
    EXPECT_EQ(AddChildNode(GetXMLRoot(other.get()), n), n);
    xmlNode* o = FindChildNode(root, "o");
    xmlNode* text = o->children;
    UnlinkXMLNode(text);
    AddChildNode(GetXMLRoot(target.get()), text);  // merges into the text before it
    // The element is deleted after its text has left, so the text must survive the deletion.
    DeleteNode(o);
    xmlNode* p = FindChildNode(root, "p");
    UnlinkXMLNode(p);
    xmlNode* old = FindChildNode(GetXMLRoot(other.get()), "n");
    // Puts p where n stood in the other document. A variable of its own is needed for the old node
    // because ReplaceNode writes to it.
    ReplaceNode(old, p);
    UnlinkXMLNode(root);
    // By now m, n, o and p have left the root, so it arrives in the new document as an empty a.
    SetXMLRoot(fresh.get(), root);
  }
  EXPECT_EQ(GetOuterXml(GetXMLRoot(target.get())), "<t>xy<m k=\"v\">ab<i>x</i><!--c--></m>t</t>");
  EXPECT_EQ(GetXML(other.get()), std::string(kDeclaration) + "<r>\n  <p/>\n</r>\n");
  EXPECT_EQ(GetXML(fresh.get()), std::string(kDeclaration) + "<a/>\n");
}

TEST(XmlNodes, EmptyNodeKeepsOrDropsAttributes) {
  XmlDocHandle doc = Parse("<r xmlns:p=\"urn:p\"><e a=\"1\" p:b=\"2\">text<c/></e><f a=\"1\">x</f></r>");
  xmlNode* root = GetXMLRoot(doc.get());
  // False keeps the attributes and true drops them; the children go either way. The test continues
  // with the returned node, which is the one found in the tree afterwards.
  xmlNode* kept = EmptyNode(FindChildNode(root, "e"), false);
  xmlNode* dropped = EmptyNode(FindChildNode(root, "f"), true);
  EXPECT_EQ(GetOuterXml(kept), "<e a=\"1\" p:b=\"2\"/>");
  EXPECT_EQ(GetOuterXml(dropped), "<f/>");
  EXPECT_EQ(GetNodeAttrib(FindChildNode(root, "e"), "b"), "2");
  EXPECT_EQ(FindChildNode(root, "e"), kept);
}

TEST(XmlNodes, InnerAndOuterXml) {
  XmlDocHandle doc = Parse("<r><e>one<empty/>two</e></r>");
  xmlNode* e = FindChildNode(GetXMLRoot(doc.get()), "e");
  // The inner XML leaves out the element's own tags. No line breaks are added, since the content
  // mixes text with elements.
  EXPECT_EQ(GetInnerXml(e), "one<empty/>two");
  EXPECT_EQ(GetInnerXml(FindChildNode(e, "empty")), "");
  EXPECT_EQ(GetOuterXml(nullptr), "");
}

TEST(XmlNodes, SetInnerXmlReplacesContentKeepsAttributes) {
  XmlDocHandle doc = Parse("<r xmlns:clv=\"urn:clv\"><e id=\"7\" clv:kind=\"k\"><old/></e></r>");
  xmlNode* e = FindChildNode(GetXMLRoot(doc.get()), "e");
  // Kept only to compare addresses. SetInnerXml puts a new element in the tree and updates e, so
  // the old pointer must not be followed any more.
  xmlNode* before = e;
  ASSERT_TRUE(SetInnerXml(e, "<b>new</b> &amp; more"));
  EXPECT_NE(e, before);
  EXPECT_EQ(FindChildNode(GetXMLRoot(doc.get()), "e"), e);
  EXPECT_EQ(GetOuterXml(e), "<e id=\"7\" clv:kind=\"k\"><b>new</b> &amp; more</e>");
  ASSERT_NE(NodeHasAttrib(e, "kind"), nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(NodeHasAttrib(e, "kind")->ns->href), "urn:clv");

  // A prefix in scope at the node may be used by the inner XML.
  ASSERT_TRUE(SetInnerXml(e, "<clv:format/>"));
  ASSERT_NE(e->children, nullptr);
  // The fragment doesn't declare clv itself; the prefix is resolved through the declaration on the
  // document's root.
  ASSERT_NE(e->children->ns, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(e->children->ns->href), "urn:clv");
  // Puts known content back, so that the failing call below has something to preserve.
  ASSERT_TRUE(SetInnerXml(e, "<b>new</b> &amp; more"));

  xmlNode* kept = e;
  // Malformed content changes nothing: e is still the same node and its content stays as it was.
  EXPECT_FALSE(SetInnerXml(e, "<b>unclosed"));
  EXPECT_EQ(e, kept);
  EXPECT_EQ(GetInnerXml(e), "<b>new</b> &amp; more");

  // Prefixes bound by the list are declared in the target document.
  ASSERT_TRUE(SetInnerXml(e, "<v:shape v:id=\"s\"/>", {{"v", "urn:vml"}}));
  const std::string xml = GetXML(doc.get());
  // Parsing the saved text again shows that the binding of v was written out with the document and
  // doesn't exist only in the tree in memory.
  XmlDocHandle reparsed = Parse(xml.c_str());
  ASSERT_TRUE(reparsed) << xml;
  xmlNode* shape = FindChildNode(FindChildNode(GetXMLRoot(reparsed.get()), "e"), "shape");
  ASSERT_NE(shape, nullptr) << xml;
  ASSERT_NE(shape->ns, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(shape->ns->href), "urn:vml");
  // The new content lives on when the document is saved after more edits.
  CreateNode(e, "after", "x");
  EXPECT_NE(GetXML(doc.get()).find("<after>x</after>"), std::string::npos);
}

TEST(XmlTransform, TextFormMatchesXsltproc) {
  const std::string style = lvtest::ReadAll(lvtest::DataFile("transform.xsl"));
  const std::string input = lvtest::ReadAll(lvtest::DataFile("project.xml"));
  const std::string result = DoXSLT(style.c_str(), input.c_str());
  EXPECT_NE(result.find("<Item n=\"1\">3:Run chart</Item>"), std::string::npos) << result;
  if (lvtest::RequireTool("xsltproc") && lvtest::RequireTool("xmllint")) {
    // The output of xsltproc goes through xmllint because DoXSLT returns formatted text.
    EXPECT_EQ(result, lvtest::RunTool("xsltproc " + lvtest::DataFile("transform.xsl") + " " +
                                      lvtest::DataFile("project.xml") + " | xmllint --format -"));
  }

  // In the text form failure shows only as an empty result, whichever of the two documents is
  // malformed.
  EXPECT_EQ(DoXSLT("<not-closed>", input.c_str()), "");
  EXPECT_EQ(DoXSLT(style.c_str(), "<not-closed>"), "");
  // Well-formed but not a stylesheet: compilation fails, the parsed document is released.
  EXPECT_EQ(DoXSLT("<x/>", input.c_str()), "");
}

TEST(XmlTransform, DocumentFormOwnership) {
  XmlDocHandle input = Parse(lvtest::ReadAll(lvtest::DataFile("project.xml")).c_str());
  // Held as a raw pointer on purpose: a successful transform takes the stylesheet's document over,
  // and a handle would free it a second time. The input stays with its handle.
  xmlDoc* style = ParseXML(lvtest::ReadAll(lvtest::DataFile("transform.xsl")).c_str(), -1);
  XmlDocHandle result(DoXSLT(style, input.get()));  // the stylesheet document is gone now
  ASSERT_TRUE(result);
  EXPECT_EQ(GetNodeAttrib(GetXMLRoot(result.get()), "title"), "Charter & Scope");
  EXPECT_TRUE(GetXMLRoot(input.get()));

  // When compilation fails the document is not taken over, so here a handle must own it.
  XmlDocHandle notStyle = Parse("<x/>");
  EXPECT_EQ(DoXSLT(notStyle.get(), input.get()), nullptr);
  EXPECT_EQ(GetNodeName(GetXMLRoot(notStyle.get())), "x") << "still the caller's";
}

TEST(XmlTransform, StylesheetsCannotWriteFiles) {
  const std::string written = lvtest::Scratch("written-by-xslt.xml");
  const std::string style =
      "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
      "<xsl:template match=\"/\"><xsl:document href=\"" +
      written +
      "\"><owned/></xsl:document><r/>"
      "</xsl:template></xsl:stylesheet>";
  // The result doesn't matter here, only whether the file appears on disk.
  DoXSLT(style.c_str(), "<x/>");
  EXPECT_FALSE(std::filesystem::exists(written));
}

TEST(XmlTransform, LoadedDocumentsDoNotExpandEntities) {
  const std::string secret = lvtest::Scratch("xslt-secret.txt");
  lvtest::WriteAll(secret, "SECRET");
  const std::string other = lvtest::Scratch("xslt-other.xml");
  lvtest::WriteAll(other, "<d>local</d>");
  const std::string declaring = lvtest::Scratch("xslt-declaring.xml");
  // The text "declared" stands beside the entity. Its absence from the result shows that the whole
  // document was refused, not just the entity left out.
  lvtest::WriteAll(declaring, "<!DOCTYPE d [<!ENTITY e SYSTEM \"file://" + secret + "\">]><d>declared &e;</d>");
  const std::string style =
      "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
      "<xsl:template match=\"/\"><r><xsl:value-of select=\"document('" +
      other +
      "')/d\"/>"
      "<xsl:value-of select=\"document('" +
      declaring +
      "')/d\"/></r>"
      "</xsl:template></xsl:stylesheet>";
  // The plain document is read in the same run. Finding its text proves that document() works, so
  // the other text is not missing merely because no file could be read.
  const std::string result = DoXSLT(style.c_str(), "<x/>");
  EXPECT_NE(result.find("local"), std::string::npos) << "local reads stay allowed: " << result;
  EXPECT_EQ(result.find("SECRET"), std::string::npos) << result;
  EXPECT_EQ(result.find("declared"), std::string::npos) << "a document declaring entities is refused: " << result;
}

TEST(XmlTransform, RestrictedStylesheetsSeeOnlyTheirInput) {
  const std::string other = lvtest::Scratch("restricted-other.xml");
  lvtest::WriteAll(other, "<d>OUTSIDE</d>");
  const std::string module = lvtest::Scratch("restricted-module.xsl");
  // The module's template matches the root of the input used below, so a module that was pulled in
  // would show in the output as MODULE.
  lvtest::WriteAll(module,
                   "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                   "<xsl:template match=\"x\"><r>MODULE</r></xsl:template></xsl:stylesheet>");
  const std::string head = "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">";
  const std::string plain =
      head + "<xsl:template match=\"/x\"><r><xsl:value-of select=\"@a\"/></r></xsl:template></xsl:stylesheet>";
  // A stylesheet that uses only its input must work, or the empty results below would prove
  // nothing.
  EXPECT_NE(DoRestrictedXSLT(plain.c_str(), "<x a=\"seen\"/>").find("<r>seen</r>"), std::string::npos);

  struct Case {
    const char* what;
    std::string style;
  };
  // The order matters: the check after the loop picks index 2, the document of a file. The case of
  // document('') would output just a number, so only the comparison with an empty result can catch
  // it.
  const Case refused[] = {
      {"import", head + "<xsl:import href=\"" + module + "\"/></xsl:stylesheet>"},
      {"include", head + "<xsl:include href=\"" + module + "\"/></xsl:stylesheet>"},
      {"document of a file", head + "<xsl:template match=\"/\"><r><xsl:value-of select=\"document('" + other +
                                 "')/d\"/></r></xsl:template></xsl:stylesheet>"},
      {"document of itself", head + "<xsl:template match=\"/\"><r><xsl:value-of select=\"count(document(''))\"/>"
                                    "</r></xsl:template></xsl:stylesheet>"},
      {"document in a variable", head + "<xsl:variable name=\"v\" select=\"document('" + other +
                                     "')\"/><xsl:template match=\"/\"><r><xsl:value-of select=\"$v\"/></r>"
                                     "</xsl:template></xsl:stylesheet>"},
  };
  for (const Case& c : refused) {
    const std::string result = DoRestrictedXSLT(c.style.c_str(), "<x/>");
    EXPECT_EQ(result.find("OUTSIDE"), std::string::npos) << c.what << ": " << result;
    EXPECT_EQ(result.find("MODULE"), std::string::npos) << c.what << ": " << result;
    // The transform as a whole has to fail; a result with merely the foreign part missing is not
    // accepted.
    EXPECT_EQ(result, "") << c.what;
  }
  // The ordinary transform still reads local files after a restricted one ran.
  EXPECT_NE(DoXSLT(refused[2].style.c_str(), "<x/>").find("OUTSIDE"), std::string::npos);

  const std::string written = lvtest::Scratch("written-by-restricted.xml");
  const std::string writer = head + "<xsl:template match=\"/\"><xsl:document href=\"" + written +
                             "\"><owned/></xsl:document><r/></xsl:template></xsl:stylesheet>";
  DoRestrictedXSLT(writer.c_str(), "<x/>");
  EXPECT_FALSE(std::filesystem::exists(written));
}

TEST(XmlTransform, RestrictedDocumentFormOwnership) {
  XmlDocHandle input = Parse("<x a=\"1\"/>");
  // A raw pointer as in the ordinary form, since success takes the stylesheet's document over. The
  // failing case below keeps its document in a handle.
  xmlDoc* style = ParseXML(
      "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
      "<xsl:template match=\"/x\"><r n=\"{@a}\"/></xsl:template></xsl:stylesheet>",
      -1);
  XmlDocHandle result(DoRestrictedXSLT(style, input.get()));
  ASSERT_TRUE(result);
  EXPECT_EQ(GetNodeAttrib(GetXMLRoot(result.get()), "n"), "1");
  XmlDocHandle notStyle = Parse("<x/>");
  EXPECT_EQ(DoRestrictedXSLT(notStyle.get(), input.get()), nullptr);
  EXPECT_EQ(GetNodeName(GetXMLRoot(notStyle.get())), "x");
}

// Stylesheets that would run for minutes or fill the memory stop on their budget with no
// result; each is small, and so is its input.
TEST(XmlTransform, EndlessStylesheetsStopOnTheirBudget) {
  const std::string head = "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">";
  std::string doubling = head;
  // Template t0 calls t1 twice, t1 calls t2 twice, and so on down to t40. That makes 2 to the
  // power of 40 dots, about 1.1 million million, from a nesting only 41 templates deep, so the
  // depth alone would not stop it.
  for (int i = 0; i < 40; ++i) {
    const std::string next = "t" + std::to_string(i + 1);
    doubling += "<xsl:template name=\"t" + std::to_string(i) + "\"><xsl:call-template name=\"" + next +
                "\"/><xsl:call-template name=\"" + next + "\"/></xsl:template>";
  }
  doubling +=
      "<xsl:template name=\"t40\">.</xsl:template>"
      "<xsl:template match=\"/\"><r><xsl:call-template name=\"t0\"/></r></xsl:template></xsl:stylesheet>";
  std::string fields = "<form>";
  // With the form element this makes 401 elements. Three nested loops over them run 401 x 401 x
  // 401 = 64,481,201 times; two loops copying the input make 160,801 copies of the whole tree.
  for (int i = 0; i < 400; ++i) fields += "<f a=\"1\">t</f>";
  fields += "</form>";
  struct Case {
    const char* what;
    std::string style;
    std::string input;
  };
  const Case cases[] = {
      {"each template calling the next twice", doubling, "<x/>"},
      {"three loops over every element",
       head + "<xsl:template match=\"/\"><r><xsl:for-each select=\"//*\"><xsl:for-each select=\"//*\">"
              "<xsl:for-each select=\"//*\">.</xsl:for-each></xsl:for-each></xsl:for-each></r></xsl:template>"
              "</xsl:stylesheet>",
       fields},
      {"a copy of the input for each of its elements",
       head + "<xsl:template match=\"/\"><r><xsl:for-each select=\"//*\"><xsl:for-each select=\"//*\">"
              "<xsl:copy-of select=\"/\"/></xsl:for-each></xsl:for-each></r></xsl:template></xsl:stylesheet>",
       fields},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DoRestrictedXSLT(c.style.c_str(), c.input.c_str()), "") << c.what;
    // An empty result could also come from a stylesheet that failed to compile; the flag shows
    // that the budget ended it. It describes the latest transform, so it is read before the next
    // one runs.
    EXPECT_TRUE(LastTransformWork().spent) << c.what;
  }
  // Recursion without end stops at the depth of templates.
  const std::string endless = head +
                              "<xsl:template name=\"r\"><x><xsl:call-template name=\"r\"/></x></xsl:template>"
                              "<xsl:template match=\"/\"><xsl:call-template name=\"r\"/></xsl:template>"
                              "</xsl:stylesheet>";
  // No check of the budget here, since the nesting limit is what ends this one.
  EXPECT_EQ(DoRestrictedXSLT(endless.c_str(), "<x/>"), "");
}

// The budget belongs to one transform: a compiled stylesheet whose every application
// spends most of it applies again and again.
TEST(XmlTransform, EachTransformHasABudgetOfItsOwn) {
  XmlDocHandle style = Parse(
      "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
      "<xsl:template match=\"/\"><r><xsl:for-each select=\"//*\"><xsl:for-each select=\"//*\">.</xsl:for-each>"
      "</xsl:for-each></r></xsl:template></xsl:stylesheet>");
  std::string fields = "<form>";
  // With the form element there are 1501 elements, and two nested loops over them run 1501 x 1501
  // = 2,253,001 times, just above the 2,000,000 steps expected below.
  for (int i = 0; i < 1500; ++i) fields += "<f/>";
  XmlDocHandle input = Parse((fields + "</form>").c_str());
  // The stylesheet's document stays in its handle, which is declared first and therefore outlives
  // the compiled form.
  const CRestrictedStylesheet compiled(style.get());
  for (int round = 0; round < 3; ++round) {
    XmlDocHandle result(compiled.Apply(input.get()));
    ASSERT_TRUE(result) << round;
    // Holds in each round, so the work is really done again. A count carried over would reach
    // 6,759,003 after the third.
    EXPECT_GT(LastTransformWork().steps, std::size_t(2000000)) << round;
    EXPECT_FALSE(LastTransformWork().spent) << round;
  }
}

// The system's stylesheets transform as libxslt's own command does, far inside the budget.
TEST(XmlTransform, OwnStylesheetsStayFarInsideTheBudget) {
  const std::string style = lvtest::ReadAll(lvtest::DataFile("transform.xsl"));
  const std::string input = lvtest::ReadAll(lvtest::DataFile("project.xml"));
  const std::string result = DoRestrictedXSLT(style.c_str(), input.c_str());
  // Copied right after the transform, because the figures describe only the latest one.
  const CTransformWork work = LastTransformWork();
  EXPECT_FALSE(work.spent);
  EXPECT_LT(work.steps, std::size_t(1000)) << "it takes 12";
  EXPECT_LT(work.nodes, std::size_t(1000));
  if (lvtest::RequireTool("xsltproc") && lvtest::RequireTool("xmllint")) {
    EXPECT_EQ(result, lvtest::RunTool("xsltproc " + lvtest::DataFile("transform.xsl") + " " +
                                      lvtest::DataFile("project.xml") + " | xmllint --format -"));
  }
}

// A file's first bytes tell whether it can be a document at all: white space and "<" after
// an optional byte-order mark, in the encodings the parser recognises; anything else is
// refused before the file is read whole.
TEST(XmlDocument, AFileThatCannotStartADocumentIsRefusedFromItsFirstBytes) {
  using namespace std::string_literals;
  // Heads containing zero bytes are written with the s suffix, which keeps their full length; as
  // plain C strings they would end at the first zero. Only the beginning is judged, so blanks
  // alone must be accepted.
  const struct {
    std::string head;
    bool may;
  } cases[] = {
      {"<Package/>", true},
      {" \r\n\t<?xml version=\"1.0\"?>", true},
      {"\xEF\xBB\xBF<a/>", true},
      {"\xFF\xFE<\0a\0/\0>\0"s, true},   // UTF-16, little-endian, with its mark
      {"\0<\0?\0x\0m\0l"s, true},        // UTF-16, big-endian, without one
      {"\0\0\0<\0\0\0?"s, true},         // UTF-32, big-endian
      {"\xFF\xFE\0\0<\0\0\0"s, true},    // UTF-32, little-endian, with its mark
      {"\x4C\x6F\xA7\x94", true},        // "<?xm" in EBCDIC
      {"    ", true},                    // blanks so far: a document may follow
      {std::string(1024, '\0'), false},  // zeros
      {"PK\x03\x04", false},             // a package that did not open
      {"\x89PNG\r\n\x1A\n", false},      // a picture
      {"garbage<a/>", false},
      {"\xEF\xBB\xBFtext", false},
      {"\xFF\xFEx\0"s, false},
  };
  for (const auto& c : cases) EXPECT_EQ(MayStartXmlDocument(c.head), c.may) << testing::PrintToString(c.head);

  // 200 MB of zeros (a hole, no room on the disk): refused after its first kilobyte.
  const std::string zeros = lvtest::Scratch("zeros.xml");
  // 200 << 20 is 209,715,200 bytes.
  lvtest::WriteZeros(zeros, 200 << 20);
  // The counter is a running total, so only the difference counts. The bound of 1,048,576 bytes
  // leaves room for other reads but lies far below the size of the file.
  const long long before = lvtest::BytesReadSoFar();
  EXPECT_FALSE(XmlDocHandle(LoadXML(Wide(zeros).c_str())));
  EXPECT_LT(lvtest::BytesReadSoFar() - before, 1 << 20);
  std::filesystem::remove(zeros);

  // Real documents in those encodings still load.
  for (const std::string& text :
       {"\xEF\xBB\xBF  <r>x</r>"s, "\xFF\xFE<\0r\0>\0x\0<\0/\0r\0>\0"s, std::string(kDeclaration) + "<r>x</r>"}) {
    const std::string file = lvtest::Scratch("encoded.xml");
    lvtest::WriteAll(file, text);
    XmlDocHandle doc(LoadXML(Wide(file).c_str()));
    ASSERT_TRUE(doc) << testing::PrintToString(text);
    // The three texts differ in encoding, byte-order mark and declaration, yet each must give the
    // same one-character value.
    EXPECT_EQ(GetNodeValue(GetXMLRoot(doc.get())), "x");
  }
}
