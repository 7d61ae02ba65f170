/*
 * Converts XHTML pages with marked controls into the form's XML and examines the result through
 * XPath and the node lists. Most of the conversion checks read one fixture page holding the
 * different kinds of control, while short inline pages cover empty, broken and oddly namespaced
 * input. A further test sends the same HTML through the in-house repair and through tidy and
 * expects equal results. The last group checks the helpers that find a node's table, section and
 * repeating marks by walking up its ancestors, along with id creation and HTML validation.
 */
#include <gtest/gtest.h>

#include "core/forms/FormDocUtil.h"
#include "core/forms/FormXMLConvert.h"
#include "core/tests/forms/FormTestKit.h"
#include "groundwork/HtmlRepair.h"

using namespace formtest;

namespace {

// Both namespaces are needed: the elements are matched in the XHTML namespace and the control
// marks in the one bound to clv.
const char kHead[] =
    "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:clv=\"http://schemas.corvanta.com/clv/2005\"><body>";

std::string Page(const std::string& body) { return kHead + body + "</body></html>"; }

// Keeps the text for failure messages and the parsed document for lookups. Nodes found in doc
// belong to it, so they can be used only while this object lives.
struct Converted {
  std::string xml;
  groundwork::XmlDocHandle doc;
};

Converted Convert(const std::string& xhtml) {
  Converted c;
  c.xml = ConvertXHTMLToFormXML(xhtml.c_str());
  c.doc = Parse(c.xml);
  return c;
}

const std::string kField = "/Form/Field[@id='A0000001-0000-4000-8000-000000000001']";

}  // namespace

TEST(FormXMLConvert, EveryKindInItsGroupOrderWithItsAttributes) {
  Converted c = Convert(Fixture("every_kind.xhtml"));
  // Parsing fails if the converter wrote malformed XML, so this stops the test before the root is
  // dereferenced and prints the text.
  ASSERT_TRUE(c.doc) << c.xml;
  _xmlDoc* doc = c.doc.get();
  // Kinds grouped in the order of the format, graphs after fields, tables last.
  std::vector<std::string> order;
  // Walks the direct children in document order and records kind and name together, so one
  // comparison shows both a wrong grouping and a wrong order within a group.
  for (_xmlNode* n = GetXMLRoot(doc)->children; n; n = n->next) {
    if (n->type == XML_ELEMENT_NODE) order.push_back(GetNodeName(n) + ":" + GetNodeAttrib(n, "name"));
  }
  // clang-format off
  const std::vector<std::string> expected = {"Field:Project name", "Field:Notes",  "Field:Colour", "Field:Size",
                                             "Field:Done",         "Field:Level",  "Field:Total",  "Field:Start",
                                             "Field:Side",         "Graph:Chart",  "DataTable:Risks",
                                             "DataTable:Only body"};
  // clang-format on
  EXPECT_EQ(order, expected);
  EXPECT_NE(c.xml.find("<Form xmlns:clv=\"http://schemas.corvanta.com/clv/2005\">"), std::string::npos);

  // Text: identity, then its own attributes, then the data source; default value literal.
  _xmlNode* text = Find(doc, kField);
  std::vector<std::string> names;
  // libxml2 keeps attributes as a list in the order they were added, so this reads the order in
  // which the converter wrote them. The cast is needed because its strings are unsigned char.
  for (_xmlAttr* a = text->properties; a; a = a->next) names.push_back(reinterpret_cast<const char*>(a->name));
  EXPECT_EQ(names, (std::vector<std::string>{"name", "id", "key", "default-value", "datatype", "format",
                                             "auto-populate", "dataform", "datasrc", "dataid"}));
  // The value is compared after decoding: the ampersand and the brackets must have been escaped on
  // output, or "one" would come back as an element.
  EXPECT_EQ(GetNodeValue(text), "R&D <one>");
  EXPECT_EQ(GetNodeAttrib(text, "key"), "PROJECT NAME");
  EXPECT_EQ(GetNodeAttrib(text, "dataid"), "{D1}");

  // Rich text: the control's content without its attributes.
  _xmlNode* rich = Find(doc, "/Form/Field[@name='Notes']");
  EXPECT_EQ(GetNodeAttrib(rich, "datatype"), "richtext");
  EXPECT_FALSE(NodeHasAttrib(rich, "style"));
  // The path through p and b shows that the formatting survives as elements and is not flattened
  // to text.
  EXPECT_EQ(GetNodeValue(Find(doc, "/Form/Field[@name='Notes']/p/b")), "bold");

  // Lists: the marker option reads empty; a list without data type has an empty one.
  EXPECT_EQ(Count(doc, "/Form/Field[@name='Colour']/Item"), 2);
  EXPECT_EQ(GetNodeValue(Find(doc, "/Form/Field[@name='Colour']/Item[2]")), "");
  EXPECT_EQ(Attr(doc, "/Form/Field[@name='Colour']/Item[2]", "value"), "g");
  EXPECT_EQ(Attr(doc, "/Form/Field[@name='Colour']/Item[2]", "selected"), "true");
  // An unselected item lacks the attribute altogether; it is not written as "false".
  EXPECT_FALSE(NodeHasAttrib(Find(doc, "/Form/Field[@name='Colour']/Item[1]"), "selected"));
  // Only the presence is checked here, since reading an absent attribute and an empty one could
  // look the same.
  EXPECT_TRUE(NodeHasAttrib(Find(doc, "/Form/Field[@name='Size']"), "datatype"));
  EXPECT_EQ(Attr(doc, "/Form/Field[@name='Size']", "dataform"), "list");

  // Check: state as "true"/"false"; without an input no field at all.
  EXPECT_EQ(Attr(doc, "/Form/Field[@name='Done']", "checked"), "true");
  EXPECT_EQ(Attr(doc, "/Form/Field[@name='Done']", "dataform"), "true-false");
  EXPECT_EQ(Attr(doc, "/Form/Field[@name='Done']", "value-unchecked"), "No");
  EXPECT_EQ(Count(doc, "/Form/Field[@name='No input']"), 0);

  // Option group: three inputs, two labels, the third item empty.
  EXPECT_EQ(Count(doc, "/Form/Field[@name='Level']/Item"), 3);
  // The inputs decide how many items there are; the labels only supply their texts.
  EXPECT_EQ(GetNodeValue(Find(doc, "/Form/Field[@name='Level']/Item[3]")), "");
  EXPECT_EQ(Attr(doc, "/Form/Field[@name='Level']/Item[2]", "selected"), "true");

  // Formula empty; date and rotated text literal.
  EXPECT_EQ(GetNodeValue(Find(doc, "/Form/Field[@name='Total']")), "");
  // The formula travels in an attribute, which leaves the content free.
  EXPECT_EQ(Attr(doc, "/Form/Field[@name='Total']", "formula"), "=1+2");
  EXPECT_EQ(GetNodeValue(Find(doc, "/Form/Field[@name='Start']")), "2020-01-02 & <b>");
  EXPECT_EQ(Attr(doc, "/Form/Field[@name='Start']", "datatype"), "date");
  EXPECT_EQ(GetNodeValue(Find(doc, "/Form/Field[@name='Side']")), "Up & <away>");
  EXPECT_EQ(Attr(doc, "/Form/Field[@name='Side']", "merge-cells"), "2");

  // Graph: identity only.
  _xmlNode* graph = Find(doc, "/Form/Graph");
  // The text field above has a dataid; a graph gets neither that nor any content.
  EXPECT_FALSE(NodeHasAttrib(graph, "dataid"));
  EXPECT_FALSE(graph->children);
}

TEST(FormXMLConvert, DataTablesWithSectionsRowsAndPlaceholders) {
  Converted c = Convert(Fixture("every_kind.xhtml"));
  _xmlDoc* doc = c.doc.get();
  const std::string risks = "/Form/DataTable[@name='Risks']";
  // The backslash is part of the source path and must arrive unchanged; the doubling is C++
  // escaping.
  EXPECT_EQ(Attr(doc, risks, "datasrc-row"), "Project\\Risks");
  EXPECT_EQ(Attr(doc, risks, "filter-row-manual"), "a;b");
  // The two attributes behave differently: dataid is present on the table, while the column source
  // is left out.
  EXPECT_TRUE(NodeHasAttrib(Find(doc, risks), "dataid"));
  EXPECT_FALSE(NodeHasAttrib(Find(doc, risks), "datasrc-col"));
  // Controls inside tables are never children of "Form".
  EXPECT_EQ(Count(doc, "/Form/Field[@name='Risk']"), 0);
  // Together the two counts show that the control was moved into its row and not written twice.
  EXPECT_EQ(Count(doc, risks + "/Body/Row/Field[@name='Risk']"), 1);
  // A repeating cell with a text and a date: only the date carries the mark.
  EXPECT_FALSE(NodeHasAttrib(Find(doc, risks + "/Body/Row/Field[@name='Score']"), "repeatcol"));
  EXPECT_EQ(Attr(doc, risks + "/Body/Row/Field[@name='When']", "repeatcol"), "true");
  // Placeholders count per section: the check without input leaves its cell a placeholder.
  std::vector<std::string> body;
  // The names of all nodes are collected, not just those of elements, so stray white space between
  // the cells would show up as an extra entry.
  for (_xmlNode* n = Find(doc, risks + "/Body/Row")->children; n; n = n->next) body.push_back(GetNodeName(n));
  EXPECT_EQ(body, (std::vector<std::string>{"Field", "Field", "Field", "Empty1", "Empty2"}));
  // The star picks the first cell whatever its name. A placeholder in a repeating cell carries the
  // mark just as a field would.
  EXPECT_EQ(Attr(doc, risks + "/Footer/Row/*[1]", "repeatcol"), "true");
  // The body has already used Empty1 and Empty2, so Empty1 here shows that the numbering starts
  // again in the footer.
  EXPECT_EQ(GetNodeName(Find(doc, risks + "/Footer/Row/*[1]")), "Empty1");
  // A table with a body only still has all three sections, in order.
  _xmlNode* only = Find(doc, "/Form/DataTable[@name='Only body']");
  std::vector<std::string> sections;
  for (_xmlNode* n = only->children; n; n = n->next) sections.push_back(GetNodeName(n));
  EXPECT_EQ(sections, (std::vector<std::string>{"Header", "Body", "Footer"}));
  // The missing header is written as an element without children, so readers can rely on its being
  // there.
  EXPECT_FALSE(Find(doc, "/Form/DataTable[@name='Only body']/Header")->children);
}

TEST(FormXMLConvert, EmptyAndBrokenInput) {
  Converted empty = Convert(Page(""));
  ASSERT_TRUE(empty.doc);
  EXPECT_FALSE(GetXMLRoot(empty.doc.get())->children);
  // libxml2 stores namespace declarations apart from the attributes, so properties is null even
  // though the root declares clv.
  EXPECT_EQ(GetXMLRoot(empty.doc.get())->properties, nullptr) << "only the namespace declaration";
  {
    // Answers any message box for the length of this block and records what was shown, so that an
    // unexpected prompt appears as a failure and does not wait for a user.
    lvtest::ScopedMessageBoxAnswer answer(IDNO);
    EXPECT_EQ(ConvertXHTMLToFormXML("<html><body>"), "");
    EXPECT_TRUE(answer.shown().empty()) << "a page that does not parse is no failed check";
  }
  // Without the default namespace nothing matches.
  Converted noNamespace = Convert(
      "<html xmlns:clv=\"http://schemas.corvanta.com/clv/2005\"><body><span clv:control=\"text\" "
      "id=\"X\"/></body></html>");
  // The span has the right control mark but stands in no namespace, so the result is a form
  // without children.
  EXPECT_FALSE(GetXMLRoot(noNamespace.doc.get())->children);
  // Another host of the namespace reads through the document's own binding.
  Converted otherHost = Convert(
      "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:clv=\"http://other.example/clv/2005\"><body>"
      "<span clv:control=\"text\" id=\"X\" clv:controlname=\"n\"/></body></html>");
  EXPECT_EQ(Count(otherHost.doc.get(), "/Form/Field[@id='X']"), 1);
}

TEST(FormXMLConvert, OutsideChecks) {
  FORMTEST_REQUIRE_TOOL("xmllint");
  ExpectWellFormedByXmllint(ConvertXHTMLToFormXML(Fixture("every_kind.xhtml").c_str()), "nodata.xml");
}

TEST(FormXMLConvert, TidyRouteGivesTheSameNoDataXml) {
  FORMTEST_REQUIRE_TOOL("tidy");
  const std::string html = Fixture("every_kind.html");
  // Both routes end in the same converter, so a difference between the results can only come from
  // the step that turns HTML into XHTML.
  const std::string ours = ConvertXHTMLToFormXML(ConvertHtmlToXHtml(html.c_str(), nullptr).c_str());
  const std::string path = WriteScratch("every_kind.html", html);
  // tidy refuses elements it does not know, hence the two clv names in its options. Wrapping is
  // switched off because added line breaks would change the text values.
  const std::string tidied = RunTool(
      "tidy -q -asxhtml --tidy-mark no --wrap 0 --doctype omit --output-encoding utf8 --input-encoding utf8 "
      "--new-inline-tags clv:conditions,clv:format " +
      path);
  ASSERT_FALSE(tidied.empty());
  const std::string theirs = ConvertXHTMLToFormXML(tidied.c_str());
  EXPECT_EQ(Normalised(theirs), Normalised(ours));
  groundwork::XmlDocHandle doc = Parse(ours);
  // Equality alone would also hold for two empty results, so fixed counts are checked as well. The
  // HTML fixture is a different page from the XHTML one, which explains 6 fields here against 9
  // there.
  EXPECT_EQ(Count(doc.get(), "/Form/Field"), 6) << ours;
  EXPECT_EQ(Count(doc.get(), "/Form/DataTable/Body/Row/Empty1"), 1) << ours;
}

// ---- XHTML context functions ---------------------------------------------------------------

TEST(FormDocUtil, ContextFunctionsWalkUpToTheNearestMarkedElement) {
  // Four starting points for the walk: a field in a repeating body cell, one in the header, one
  // outside any table and the table element itself.
  groundwork::XmlDocHandle doc = Parse(Fixture("every_kind.xhtml"));
  CDoXPath xpath(doc.get(), "html");
  _xmlNode* score = xpath.DoXPath("//html:span[@id='C0000004-0000-4000-8000-000000000004']");
  _xmlNode* head = xpath.DoXPath("//html:span[@id='C0000001-0000-4000-8000-000000000001']");
  _xmlNode* top = xpath.DoXPath("//html:span[@id='A0000001-0000-4000-8000-000000000001']");
  _xmlNode* table = xpath.DoXPath("//html:table[@id='B0000001-0000-4000-8000-000000000001']");
  ASSERT_TRUE(score && head && top && table);
  EXPECT_TRUE(IsNodeInDataTable(score));
  // The walk begins at the node itself, so a table counts as being in a table. Its section is
  // nevertheless empty, because the section marks lie below it.
  EXPECT_TRUE(IsNodeInDataTable(table));
  EXPECT_FALSE(IsNodeInDataTable(top));
  EXPECT_FALSE(IsNodeInDataTable(nullptr));
  EXPECT_EQ(GetNodeDataTableId(score), "B0000001-0000-4000-8000-000000000001");
  EXPECT_EQ(GetNodeDataTableId(top), "");
  EXPECT_EQ(GetNodeDataTableSection(score), "Body");
  EXPECT_EQ(GetNodeDataTableSection(head), "Header");
  EXPECT_EQ(GetNodeDataTableSection(table), "");
  EXPECT_TRUE(IsNodeInRepeatRow(score));
  EXPECT_FALSE(IsNodeInRepeatRow(head));
  EXPECT_TRUE(IsNodeInRepeatCol(score));
  EXPECT_FALSE(IsNodeInRepeatCol(xpath.DoXPath("//html:span[@id='C0000003-0000-4000-8000-000000000003']")));

  // Any non-empty index counts, an empty one does not; a tbody of another value is passed.
  groundwork::XmlDocHandle marks = Parse(Page(
      "<table clv:datatable=\"table\" id=\"T\"><tbody clv:datatable=\"footer\"><tr clv:repeatrowindex=\"0\">"
      "<td clv:repeatcolindex=\"\"><tbody clv:datatable=\"other\"><p id=\"p\"/></tbody></td></tr></tbody></table>"));
  // Seen from p, the walk passes the tbody marked "other" and the cell with the empty index,
  // accepts the row whose index is "0" and ends at the footer. The mark is lower case in the page,
  // but the section name comes back as "Footer".
  _xmlNode* p = SimpleDoXPath("//*[@id='p']", marks.get());
  EXPECT_TRUE(IsNodeInRepeatRow(p));
  EXPECT_FALSE(IsNodeInRepeatCol(p));
  EXPECT_EQ(GetNodeDataTableSection(p), "Footer");
}

TEST(FormDocUtil, NewControlIdsAreDistinctGuidTexts) {
  const std::u16string a = CreateNewControlID();
  // Two calls in a row must differ, since controls are looked up by these ids. Only hyphens,
  // digits and upper-case hexadecimal letters are accepted below.
  const std::u16string b = CreateNewControlID();
  EXPECT_NE(a, b);
  ASSERT_EQ(a.size(), 36u);
  for (char16_t c : a)
    EXPECT_TRUE(c == u'-' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')) << lvtest::Utf8(a);
}

TEST(FormDocUtil, ValidateHtml) {
  EXPECT_TRUE(ValidateHTML(Fixture("every_kind.html").c_str())) << "a graph without chart raises nothing here";
  // A page without any control is valid, whereas an empty text and a null pointer both count as
  // invalid.
  EXPECT_TRUE(ValidateHTML("<p>plain page</p>"));
  EXPECT_FALSE(ValidateHTML(""));
  EXPECT_FALSE(ValidateHTML(nullptr));
}
