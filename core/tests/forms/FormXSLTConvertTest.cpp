/*
 * Checks the stylesheet made from an XHTML form template by running it over form data and looking
 * at the resulting page. RenderTemplate chains the steps: template to stylesheet, stylesheet and
 * data to page, page to parsed tree. The data is either derived from the same template or comes
 * from FilledData, which enters known values into the every-kind form. Most queries use
 * local-name(), because the page's elements are in the XHTML namespace and plain names in XPath
 * would not match them. The last test compares the page with that of an independent XSLT
 * processor.
 */
#include <gtest/gtest.h>

#include "core/forms/FormXMLConvert.h"
#include "core/forms/FormXMLUpdate.h"
#include "core/forms/FormXSLTConvert.h"
#include "core/tests/forms/FormTestKit.h"

using namespace formtest;

namespace {

// The braces in the style are not an expression; a head like this has to come through the
// conversion without its braces being evaluated.
const char kHead[] =
    "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:clv=\"http://schemas.corvanta.com/clv/2005\"><head>"
    "<style>p {x}</style></head><body>";

std::string Page(const std::string& body) { return kHead + body + "</body></html>"; }

// The stylesheet and the rendered page of a template over its no-data XML, or over data.
struct Rendered {
  std::string xslt;
  std::string page;
  // Owns the tree that ById returns nodes of, so such nodes are valid only while the Rendered
  // object lives. It is null when the page does not parse, which is why tests assert it before
  // querying.
  groundwork::XmlDocHandle doc;
};

Rendered RenderTemplate(const std::string& xhtml, const std::string& data = "", const char* graphs = nullptr) {
  Rendered r;
  r.xslt = CreateFormXSLT(xhtml.c_str(), graphs);
  // Empty data means a blank form: the data XML is derived from the template, so its field ids
  // match those the stylesheet asks for.
  r.page = Render(r.xslt, data.empty() ? ConvertXHTMLToFormXML(xhtml.c_str()) : data);
  r.doc = Parse(r.page);
  return r;
}

// An element of the page by id, whatever its namespace.
_xmlNode* ById(const Rendered& r, const std::string& id) { return Find(r.doc.get(), "//*[@id='" + id + "']"); }

const std::string kText = "A0000001-0000-4000-8000-000000000001";

// The every-kind form with values entered.
std::string FilledData() {
  std::string data = ConvertXHTMLToFormXML(Fixture("every_kind.xhtml").c_str());
  groundwork::XmlDocHandle doc = Parse(data);
  // Passes null for the changed flag, so a write that finds no field goes unnoticed here and shows
  // up only in the expectations of the tests.
  auto set = [&](EFormXMLControlType type, const char* id, const char* value, const char* table = nullptr,
                 const char* section = "", int row = 0, int column = 0) {
    UpdateFormXMLData(doc.get(), type, id, value, table, section, row, column, 1, nullptr);
  };
  set(fxctText, kText.c_str(), "a < b & {c}");
  set(fxctRichText, "A0000002-0000-4000-8000-000000000002", "<p>new <i>rich</i></p>");
  set(fxctList, "A0000003-0000-4000-8000-000000000003", "0");
  set(fxctCheck, "A0000005-0000-4000-8000-000000000005", "unchecked");
  set(fxctOptionGroup, "A0000007-0000-4000-8000-000000000007", "2");
  set(fxctRotatedText, "A000000A-0000-4000-8000-00000000000A", "turned");
  // Three body rows, the repeating cell twice in each.
  _xmlNode* row = Find(doc.get(), "//DataTable[@name='Risks']/Body/Row");
  // The names are looked up relative to the row. A deep copy goes right after each cell, so both
  // instances keep the same id and are told apart by their position alone.
  for (const char* name : {"Field[@name='When']", "Empty1", "Empty2"}) {
    _xmlNode* cell = SimpleDoXPath(name, row);
    xmlAddNextSibling(cell, xmlCopyNode(cell, 1));
  }
  // Runs after the cells are doubled, so that the two copied rows carry the doubled cells as well,
  // and before the writes to rows 2 and 3, which would find no such rows otherwise.
  for (int i = 0; i < 2; ++i) xmlAddNextSibling(row, xmlCopyNode(row, 1));
  const char* table = "B0000001-0000-4000-8000-000000000001";
  set(fxctText, "C0000003-0000-4000-8000-000000000003", "risk two", table, "Body", 2);
  set(fxctDate, "C0000005-0000-4000-8000-000000000005", "2021-03-04", table, "Body", 3, 2);
  // Returned as text, since the tree is freed with its handle at the end of the function.
  return GetXML(doc.get());
}

}  // namespace

TEST(FormXSLTConvert, StylesheetShape) {
  const std::string xslt = CreateFormXSLT(Page("<p>x</p>").c_str(), nullptr);
  groundwork::XmlDocHandle doc = Parse(xslt);
  _xmlNode* root = GetXMLRoot(doc.get());
  ASSERT_TRUE(root);
  EXPECT_EQ(GetNodeName(root), "stylesheet");
  // Compared as text, since the prefixes, their order and the version all belong to the expected
  // start tag.
  EXPECT_NE(xslt.find("<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
                      "xmlns:clv=\"http://schemas.corvanta.com/clv/2005\" xmlns:v=\"urn:schemas-microsoft-com:vml\">"),
            std::string::npos)
      << xslt;
  // The first template starts at the data's root element, which is why the field paths in the
  // stylesheet are relative to Form.
  EXPECT_EQ(Attr(doc.get(), "/*/*", "match"), "/Form");
  {
    lvtest::ScopedMessageBoxAnswer answer(IDNO);
    // The open tags make this malformed XML; the result is an empty stylesheet.
    EXPECT_EQ(CreateFormXSLT("<html><body>", nullptr), "");
    EXPECT_TRUE(answer.shown().empty()) << "a page that does not parse is no failed check";
  }
}

TEST(FormXSLTConvert, EveryControlRendersItsField) {
  lvtest::ScopedMessageBoxAnswer answer(IDNO);  // no charts given: nothing is reported
  const Rendered r =
      RenderTemplate(Fixture("every_kind.xhtml"), FilledData(), Fixture("every_kind.graphs.xml").c_str());
  ASSERT_TRUE(r.doc) << r.page;
  EXPECT_TRUE(answer.shown().empty());
  // These marker words serve only on the way to the page; one left over would be visible to the
  // user.
  EXPECT_EQ(r.page.find("TempDeleteAfterXslt"), std::string::npos);
  EXPECT_EQ(r.page.find("TempCurlyBracketOptn"), std::string::npos);
  EXPECT_EQ(r.page.find("TemporaryOptionalSectionText"), std::string::npos);

  _xmlNode* text = ById(r, kText);
  // The entered braces and markup characters come back as plain text: a value read from the data
  // is inserted as it is and not evaluated again.
  EXPECT_EQ(GetNodeValue(text), "a < b & {c}");
  // Here the braces belong to the data as well. The stylesheet fetches the attribute through an
  // expression, and the result of that is not expanded a second time.
  EXPECT_EQ(GetNodeAttrib(text, "dataid"), "{D1}");
  EXPECT_EQ(GetNodeAttrib(text, "disabled"), "");
  EXPECT_EQ(GetNodeValue(Find(r.doc.get(), "//*[@id='A0000002-0000-4000-8000-000000000002']/*[local-name()='p']/*")),
            "rich");
  // List: only the field's items, the selected one marked.
  _xmlNode* list = ById(r, "A0000003-0000-4000-8000-000000000003");
  EXPECT_EQ(Count(r.doc.get(), "//*[@id='A0000003-0000-4000-8000-000000000003']/*"), 2);
  // FilledData wrote index "0", so the first item carries the mark.
  EXPECT_EQ(GetNodeAttrib(list->children, "selected"), "selected");
  EXPECT_EQ(GetNodeAttrib(list->children, "value"), "r");
  // Check box unchecked now; the label names the input.
  _xmlNode* check = ById(r, "A0000005-0000-4000-8000-000000000005");
  _xmlNode* input = SimpleDoXPath("*[local-name()='input']", check);
  // HTML treats a checked attribute as set whatever its value, so it has to be absent and not
  // "false".
  EXPECT_FALSE(NodeHasAttrib(input, "checked"));
  EXPECT_EQ(GetNodeAttrib(SimpleDoXPath("*[local-name()='label']", check), "for"), GetNodeAttrib(input, "id"));
  // Option group: stacked, third selected, all disabled, one group name.
  const std::string group = "//*[@id='A0000007-0000-4000-8000-000000000007']";
  EXPECT_EQ(Count(r.doc.get(), group + "/*[local-name()='input']"), 3);
  EXPECT_EQ(Count(r.doc.get(), group + "/*[local-name()='br']"), 3);
  EXPECT_EQ(Count(r.doc.get(), group + "/*[local-name()='input'][@disabled='disabled']"), 3);
  // FilledData wrote the 0-based index "2", which is position 3 in XPath.
  EXPECT_EQ(Attr(r.doc.get(), group + "/*[local-name()='input'][3]", "checked"), "checked");
  EXPECT_EQ(Attr(r.doc.get(), group + "/*[local-name()='input'][1]", "name"),
            Attr(r.doc.get(), group + "/*[local-name()='input'][2]", "name"));
  // Formula keeps its content and gets a space; rotated text carries its value.
  EXPECT_EQ(GetNodeValue(ById(r, "A0000008-0000-4000-8000-000000000008")), "3 ");
  EXPECT_EQ(GetNodeAttrib(ById(r, "A000000A-0000-4000-8000-00000000000A"), "value"), "turned");
  // Graph: the chart, brace restored; optional bodies; pass-through controls.
  EXPECT_EQ(Attr(r.doc.get(), "//*[@id='A000000B-0000-4000-8000-00000000000B']/*/*", "fillcolor"), "{red}");
  // Only the content of the graph element is replaced by the chart; its own attributes stay.
  EXPECT_EQ(GetNodeAttrib(ById(r, "A000000B-0000-4000-8000-00000000000B"), "style"), "height:20px");
  EXPECT_EQ(GetNodeValue(ById(r, "A000000C-0000-4000-8000-00000000000C")), "");
  EXPECT_EQ(GetNodeValue(ById(r, "A000000D-0000-4000-8000-00000000000D")), "kept");
  // XSLT evaluates braces in the attributes of literal elements, so those written in the
  // template's body must be protected on the way through and restored in the page.
  EXPECT_EQ(Attr(r.doc.get(), "//*[local-name()='a']", "title"), "{not a template}");
  EXPECT_EQ(GetNodeValue(Find(r.doc.get(), "//*[local-name()='p']")), "Intro {static} text");
  EXPECT_NE(r.page.find("<style>p { color: red; }</style>"), std::string::npos) << "the head keeps its braces";
}

TEST(FormXSLTConvert, DataTableRowsAndRepeatingColumns) {
  const Rendered r = RenderTemplate(Fixture("every_kind.xhtml"), FilledData());
  ASSERT_TRUE(r.doc) << r.page;
  // Finds the body section by the value of its datatable attribute, whatever prefix that attribute
  // has in the page.
  const std::string body = "//*[@id='B0000001-0000-4000-8000-000000000001']/*[@*[local-name()='datatable']='body']";
  EXPECT_EQ(Count(r.doc.get(), body + "/*"), 3);
  EXPECT_EQ(Attr(r.doc.get(), body + "/*[3]", "repeatrowindex"), "3");
  // The value was written to row 2 only, so finding it there shows that each rendered row reads
  // its own data row.
  EXPECT_EQ(GetNodeValue(Find(r.doc.get(), body + "/*[2]//*[@id='C0000003-0000-4000-8000-000000000003']")), "risk two");
  // Row 3: the cell of the text and date loops over the first control's field (one
  // instance), the placeholder cell over its two instances, the check without input over none.
  EXPECT_EQ(Count(r.doc.get(), body + "/*[3]/*[@*[local-name()='repeatcolindex']]"), 3);
  // The row's total of three is 1 + 2 + 0 from the cells named above, so an index of 2 can only
  // belong to the placeholder cell.
  EXPECT_EQ(GetNodeValue(Find(r.doc.get(), body + "/*[3]/*[@*[local-name()='repeatcolindex']='2']")), "plain");
  // The marked column once per repeating element of the first body row (three columns, two
  // instances each).
  EXPECT_EQ(Count(r.doc.get(), "//*[local-name()='col'][@*[local-name()='repeatcol']]"), 6);
  // The footer's placeholder cell, qualified from the form.
  EXPECT_EQ(Count(r.doc.get(), "//*[@*[local-name()='datatable']='footer']/*/*[@*[local-name()='repeatcolindex']='1']"),
            1);
  // A body row without a row index renders empty fields.
  EXPECT_EQ(GetNodeValue(ById(r, "C0000008-0000-4000-8000-000000000008")), "");
}

TEST(FormXSLTConvert, FieldPathsAndBraces) {
  const std::string xslt = CreateFormXSLT(Fixture("every_kind.xhtml").c_str(), nullptr);
  // Outside the row loop, a header field needs its full path from Form.
  EXPECT_NE(xslt.find("select=\"DataTable/Header/Row/Field[@id='C0000001-0000-4000-8000-000000000001']\""),
            std::string::npos);
  // Inside the loop over the body rows the current node is a Row, so the path is just the field. A
  // longer path would find nothing from there.
  EXPECT_NE(xslt.find("<xsl:value-of select=\"Field[@id='C0000003-0000-4000-8000-000000000003']\"/>"),
            std::string::npos);
  // These braces are meant to be evaluated, unlike those taken from the template: they copy the
  // dataid of the current field into the page.
  EXPECT_NE(xslt.find("clv:dataid=\"{./@dataid}\""), std::string::npos);
  // The check without input counts as a control here, so the body has one placeholder loop.
  EXPECT_NE(xslt.find("select=\"Empty1\""), std::string::npos);
  EXPECT_EQ(xslt.find("select=\"Empty2\""), std::string::npos);
  EXPECT_EQ(xslt.find("TemporaryOptionalSectionText"), std::string::npos);

  // Without "<body" the brackets stay and act as attribute value templates.
  const std::string bare =
      "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:clv=\"http://schemas.corvanta.com/clv/2005\">"
      "<p title=\"{name(/*)}\">x</p></html>";
  Rendered r = RenderTemplate(bare, "<Form/>");
  EXPECT_EQ(Attr(r.doc.get(), "//*[local-name()='p']", "title"), "Form");

  // Ids that would change a query are quoted; braces get no binding.
  const std::string hostile = Page(
      "<span clv:control=\"text\" id=\"x' or '1'='1\" clv:controlname=\"a\"/>"
      "<span clv:control=\"text\" id=\"F1\" clv:controlname=\"b\"/>");
  const std::string data = ConvertXHTMLToFormXML(hostile.c_str());
  groundwork::XmlDocHandle doc = Parse(data);
  // Only F1 holds a value, so any text in the control named a would mean that its id had selected
  // a field other than its own.
  UpdateFormXMLData(doc.get(), fxctText, "F1", "secret", nullptr, "", 0, 0, 1, nullptr);
  r = RenderTemplate(hostile, GetXML(doc.get()));
  EXPECT_EQ(GetNodeValue(ById(r, "F1")), "secret");
  EXPECT_EQ(GetNodeValue(Find(r.doc.get(), "//*[@*[local-name()='controlname']='a']")), "");
  groundwork::XmlDocHandle braces(
      ParseXML(CFormXSLTConversion(
                   "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:clv=\"http://schemas.corvanta.com/clv/2005\">"
                   "<span clv:control=\"rotatedtext\" id=\"a}b\"/></html>",
                   nullptr)
                   .GetXSLT(),
               -1));
  EXPECT_EQ(Attr(braces.get(), "//*[@id='a}b']", "value"), "");
}

// A chart the graph XML lacks, or graph XML that does not parse, leaves the chart empty: the
// page's damage, not a failed check.
TEST(FormXSLTConvert, AMissingChartStaysEmptyWithoutAFailedCheck) {
  // The old paragraph inside the graph shows whether the template's content is dropped even when
  // there is no chart to put in its place.
  const std::string form = Page("<div clv:control=\"graph\" id=\"G1\" style=\"s\"><p>old</p></div>");
  lvtest::ScopedMessageBoxAnswer answer(IDNO);
  Rendered r = RenderTemplate(form, "", "<Graphs/>");
  EXPECT_FALSE(ById(r, "G1")->children);
  EXPECT_EQ(GetNodeAttrib(ById(r, "G1"), "style"), "s");
  // The open tag keeps the graph XML from parsing, yet a stylesheet is still made.
  EXPECT_NE(CreateFormXSLT(form.c_str(), "<Graphs>"), "");
  EXPECT_TRUE(answer.shown().empty());
}

TEST(FormXSLTConvert, NestedControlsAndTablesAreRewrittenSafely) {
  // Each outer element holds another of its own kind, so rewriting the outer one changes the tree
  // around the inner one while that may still be waiting for its turn. Getting through without a
  // crash is part of the check.
  const std::string nested = Page(
      "<div clv:control=\"richtext\" id=\"R1\"><div clv:control=\"richtext\" id=\"R2\"><p>in</p></div></div>"
      "<table clv:datatable=\"table\" id=\"T1\"><tbody clv:datatable=\"body\"><tr clv:repeatrowindex=\"1\"><td>"
      "<table clv:datatable=\"table\" id=\"T2\"><tbody clv:datatable=\"body\"><tr><td>x</td></tr></tbody></table>"
      "</td></tr></tbody></table>"
      "<div clv:control=\"graph\" id=\"G\"><div clv:control=\"graph\" id=\"G2\"/></div>");
  const std::string xslt = CreateFormXSLT(nested.c_str(), nullptr);
  // The path ends in node() so that the markup of rich text is copied along; taking the value of
  // the field would flatten it to plain text.
  EXPECT_NE(xslt.find("select=\"Field[@id='R1']/node()\""), std::string::npos);
  // The inner table needs a row path with its own id, or it would repeat over the rows of T1.
  EXPECT_NE(xslt.find("DataTable[@id='T2']/Body/Row"), std::string::npos);
}

TEST(FormXSLTConvert, OutsideChecksAgainstXsltprocAndXmllint) {
  FORMTEST_REQUIRE_TOOL("xsltproc");
  FORMTEST_REQUIRE_TOOL("xmllint");
  const std::string xslt =
      CreateFormXSLT(Fixture("every_kind.xhtml").c_str(), Fixture("every_kind.graphs.xml").c_str());
  const std::string data = FilledData();
  ExpectWellFormedByXmllint(xslt, "form.xsl");
  ExpectWellFormedByXmllint(data, "data.xml");
  const std::string stylePath = WriteScratch("form.xsl", xslt);
  const std::string dataPath = WriteScratch("data.xml", data);
  // The tool's raw output still holds the markers, so they are replaced here before the two pages
  // can be compared.
  const std::string theirs = ReplaceMarkers(RunTool("xsltproc " + stylePath + " " + dataPath));
  const std::string ours = Render(xslt, data);
  // A tool that failed to run would give no output, and the comparison below would then mislead.
  ASSERT_FALSE(theirs.empty());
  // Both sides are normalised first, because two processors may write the same page with different
  // text.
  EXPECT_EQ(Normalised(theirs), Normalised(ours));

  const std::string pagePath = WriteScratch("page.html", ours);
  auto query = [&](const std::string& xpath) {
    // The query stands in double quotes on the command line, so the expressions below use only
    // apostrophes. The HTML parser of libxml2 does not resolve namespaces, which is why they ask
    // for names with the clv: prefix rather than for local names.
    std::string result = RunTool("xmllint --html --xpath \"" + xpath + "\" " + pagePath);
    // xmllint ends its output with a line break, which is not part of the value.
    if (!result.empty() && result.back() == '\n') result.pop_back();
    return result;
  };
  EXPECT_EQ(query("string(//span[@id='" + kText + "'])"), "a < b & {c}");
  EXPECT_EQ(query("count(//table[@id='B0000001-0000-4000-8000-000000000001']//tr[@*[name()='clv:repeatrowindex']])"),
            "3");
  EXPECT_EQ(query("string(//tbody[@*[name()='clv:datatable']='body']/tr[3]/@*[name()='clv:repeatrowindex'])"), "3");
  EXPECT_EQ(query("string(//a/@title)"), "{not a template}");
  // Three body rows with two instances of the placeholder cell each give 6.
  EXPECT_EQ(query("count(//td[@*[name()='clv:repeatcolindex']][not(*)][.='plain'])"), "6");
}
