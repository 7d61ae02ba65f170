// Formula results and display formats written into a form page: the data path of each
// place of a formula control, stored paths from a file, tooltips, number and date formats.

#include <gtest/gtest.h>

#include <fstream>

#include "groundwork/XPathUtil.h"
#include "lv/htmlview/FormulaResults.h"
#include "lv/tests/formview/FormViewTestKit.h"
#include "testkit/TestFiles.h"
#include "testkit/TestLocale.h"

namespace formula_results_test {

using formviewtest::AttrOf;
using formviewtest::Page;
using formviewtest::TextOf;
using formviewtest::TitleOf;
using formviewtest::Walk;
using formviewtest::Xml;
using platform::ComPtr;
using Paths = CHtmlSetFormulaResult::EPaths;

// Checks how formula results travel from the data XML into a page. FormulaDataPath builds an XPath
// from a control's id and its place in a table, IsFormulaDataPathShape decides whether a path
// already stored in the page may be used, and CHtmlSetFormulaResult walks the page, settles the
// path, stores it on the control and shows the field's text and error. Formatting is tested under
// fixed locales because separators and month names depend on them. As a cross-check, the paths are
// also evaluated by XPath itself, in the process and through xmllint.
struct PathCase {
  const char* what;
  const char16_t* id;
  FormulaFieldPlace place;
  const char* path;
};

TEST(FormulaDataPath, EachPlaceGetsItsPathAndIdsStayLiterals) {
  // A place holds table id, section, row and column. The row counts in the body alone: row 2 gives
  // "Row[2 ]", while the header case ignores its row 4. A column is added from 1 upwards, so 3
  // gives "[3]" and 0 or -1 gives nothing. The blank before the bracket is part of the fixed form.
  const PathCase cases[] = {
      {"outside a table", u"F1", {}, "/Form/Field[@id='F1']"},
      {"body row and repeated column",
       u"B1",
       {u"T", u"body", 2, 3},
       "/Form/DataTable[@id='T']/Body/Row[2 ]/Field[@id='B1'][3]"},
      {"footer, column 0", u"S1", {u"T", u"footer", -1, 0}, "/Form/DataTable[@id='T']/*/Row/Field[@id='S1']"},
      {"header, no section", u"H1", {u"T", u"", 4, -1}, "/Form/DataTable[@id='T']/*/Row/Field[@id='H1']"},
      {"apostrophe in the id", u"it's", {}, "/Form/Field[@id=\"it's\"]"},
      {"both quotes in the table id",
       u"B1",
       {u"a'\"]/b", u"body", 1, -1},
       "/Form/DataTable[@id=concat('a',\"'\",'\"]/b')]/Body/Row[1 ]/Field[@id='B1']"},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = FormulaDataPath(c.id, c.place);
    EXPECT_EQ(path, c.path);
    // What the builder writes must pass the check, or a stored path would be thrown away and
    // rebuilt on each later walk.
    EXPECT_TRUE(IsFormulaDataPathShape(path, c.id));
  }
}

TEST(FormulaDataPath, StoredPathsOfAnotherShapeAreRefused) {
  // The check compares the whole text with the forms the builder can write, so being valid XPath
  // is not enough. A path must also end in the field of the control it is stored on.
  const char* refused[] = {
      "",
      "/Form/Field[@id='F2']",                         // another control's field
      "/Form/Field[@id='F1'] | /Form/Field[@id='S']",  // a union after the rule's path
      "//Field[@id='F1']",
      "/Form/Field[@id='F1'][1]",                              // a column outside a table
      "/Form/DataTable[@id='T']/Body/Row[2]/Field[@id='F1']",  // no space before "]"
      "/Form/DataTable[@id='T' or 1]/*/Row/Field[@id='F1']",
      "/Form/DataTable[@id='T']/*/Row/Field[@id='F1'][last()]",
      "/Form/DataTable[@id=concat('T',/Form)]/*/Row/Field[@id='F1']",
  };
  for (const char* path : refused) EXPECT_FALSE(IsFormulaDataPathShape(path, u"F1")) << path;
}

// F2 has no field in the data, N1 has one but is no formula, and B1 occurs in two rows, so its id
// alone cannot tell which field belongs to which control.
constexpr const char* kPage =
    "<span id=F1 clv:control=formula>old</span>"
    "<span id=F2 clv:control=formula title=stale>kept</span>"
    "<span id=N1 clv:control=text>not a formula</span>"
    "<table id=T clv:datatable=table>"
    "<thead clv:datatable=header><tr><td><span id=H1 clv:control=formula></span></td></tr></thead>"
    "<tbody clv:datatable=body>"
    "<tr clv:repeatrowindex=1><td><span id=B1 clv:control=formula></span></td></tr>"
    "<tr clv:repeatrowindex=2><td><span id=B1 clv:control=formula></span></td></tr>"
    "</tbody></table>";

// Sections are elements of their own here, so the header field is found through Header/Row and the
// body fields by the position of their row. The error attribute supplies the tooltip.
constexpr const char* kData =
    "<Form><Field id='F1' error='Division by zero'>#ERR</Field><Field id='N1'>x</Field>"
    "<DataTable id='T'><Header><Row><Field id='H1'>head</Field></Row></Header>"
    "<Body><Row><Field id='B1'>first</Field></Row><Row><Field id='B1'>second</Field></Row></Body>"
    "</DataTable></Form>";

TEST(CHtmlSetFormulaResult, ResultsAndErrorsReachTheirControls) {
  Page page(kPage);
  groundwork::XmlDocHandle data = Xml(kData);
  CHtmlSetFormulaResult results(data.get(), Paths::kKeepStored);
  Walk(page, results);
  EXPECT_EQ(TextOf(page, u"F1"), "#ERR");
  EXPECT_EQ(TitleOf(page, u"F1"), "Division by zero");
  EXPECT_EQ(AttrOf(page, u"F1", u"clv:formula-xpath-to-data"), "/Form/Field[@id='F1']");
  EXPECT_EQ(TextOf(page, u"H1"), "head");
  // The two rows' controls share an id; each finds its own row.
  EXPECT_EQ(TextOf(page, u"T"), "headfirstsecond");
  // No field: text and tooltip stay; the path is still written.
  EXPECT_EQ(TextOf(page, u"F2"), "kept");
  EXPECT_EQ(TitleOf(page, u"F2"), "stale");
  EXPECT_EQ(AttrOf(page, u"F2", u"clv:formula-xpath-to-data"), "/Form/Field[@id='F2']");
  EXPECT_EQ(TextOf(page, u"N1"), "not a formula");

  // A fixed formula clears its tooltip on the next run.
  RemoveNodeAttrib(SimpleDoXPath("/Form/Field[@id='F1']", data.get()), "error");
  // The page now carries the paths written by the first walk, so this one also shows that they are
  // accepted again and lead to the same field.
  CHtmlSetFormulaResult again(data.get(), Paths::kKeepStored);
  Walk(page, again);
  EXPECT_EQ(TitleOf(page, u"F1"), "");
}

TEST(CHtmlSetFormulaResult, StoredPathsAreUsedOnlyInTheRuleShape) {
  // A page from a file: one stored path of the rule's shape pointing elsewhere in the
  // table (used as it stands), one that reads another field (rebuilt and written back).
  Page page(
      "<span id=F1 clv:control=formula clv:formula-xpath-to-data=\"/Form/Field[@id='N1']\"></span>"
      "<span id=H1 clv:control=formula "
      "clv:formula-xpath-to-data=\"/Form/DataTable[@id='T']/Body/Row[2 ]/Field[@id='H1']\"></span>");
  groundwork::XmlDocHandle data =
      Xml("<Form><Field id='F1'>own</Field><Field id='N1'>secret</Field>"
          "<DataTable id='T'><Body><Row/><Row><Field id='H1'>stored</Field></Row></Body></DataTable></Form>");
  CHtmlSetFormulaResult results(data.get(), Paths::kKeepStored);
  Walk(page, results);
  // The stored path ends in N1's field, which fails the check for id F1. The path is rebuilt from
  // the control's place, and "own" is shown instead of "secret".
  EXPECT_EQ(TextOf(page, u"F1"), "own");
  EXPECT_EQ(AttrOf(page, u"F1", u"clv:formula-xpath-to-data"), "/Form/Field[@id='F1']");
  // H1 stands outside any table in this page, so a rebuilt path would find nothing. The text
  // proves that the stored path to row 2 was followed.
  EXPECT_EQ(TextOf(page, u"H1"), "stored");

  // Rebuilding replaces every path; without data XML nothing else changes.
  CHtmlSetFormulaResult rebuild(nullptr, Paths::kRebuild);
  Walk(page, rebuild);
  // The rebuilt path follows from the page alone and needs no data. With no data there is no
  // result to show, so the text of the earlier walk stays.
  EXPECT_EQ(AttrOf(page, u"H1", u"clv:formula-xpath-to-data"), "/Form/Field[@id='H1']");
  EXPECT_EQ(TextOf(page, u"H1"), "stored");
}

// Stored paths of the rule's shapes are followed without an XPath run; each must find the
// field the XPath run finds, or none where it finds none.
TEST(CHtmlSetFormulaResult, EveryPathShapeFindsTheFieldXPathFinds) {
  // The data is laid out to trip a simplified lookup: two tables share the id T and the first has
  // no X, a second Body follows the first, and a Note and a namespaced Row stand between the plain
  // rows. Unprefixed names must skip the namespaced elements, but "*" does match q:Header.
  groundwork::XmlDocHandle data =
      Xml("<Form xmlns:q='urn:q'><Field id='X'>top</Field><Field q:id='Y'>namespaced id</Field>"
          "<DataTable id='T'><Body><Row><Field id='Z'>no X here</Field></Row></Body></DataTable>"
          "<DataTable id='T'><q:Header><Row><Field id='X'>in a namespaced section</Field></Row></q:Header>"
          "<Body><Row><Field id='X'>b1</Field></Row><Note/><q:Row><Field id='X'>namespaced row</Field></q:Row>"
          "<Row><Field id='X'>b2 first</Field><Field id='X'>b2 second</Field></Row></Body>"
          "<Body><Row><Field id='X'>other body</Field></Row></Body></DataTable>"
          "<DataTable id=\"a'&quot;b\"><Footer><Row><Field id=\"a'&quot;b\">quoted</Field></Row></Footer></DataTable>"
          "</Form>");
  struct Case {
    const char16_t* id;
    const char* path;
  };
  // "Row[2 ]" counts plain rows within one Body, so it reaches "b2 first" past the Note and the
  // q:Row, and "[2]" after the field gives "b2 second". With "*" and no column the namespaced
  // section comes first. Rows 0, -1 and 3 find nothing, and leading zeros do not change the number
  // 2.
  const Case cases[] = {
      {u"X", "/Form/Field[@id='X']"},
      {u"Y", "/Form/Field[@id='Y']"},
      {u"X", "/Form/DataTable[@id='T']/Body/Row[1 ]/Field[@id='X']"},
      {u"X", "/Form/DataTable[@id='T']/Body/Row[2 ]/Field[@id='X']"},
      {u"X", "/Form/DataTable[@id='T']/Body/Row[2 ]/Field[@id='X'][2]"},
      {u"X", "/Form/DataTable[@id='T']/Body/Row[2 ]/Field[@id='X'][3]"},
      {u"X", "/Form/DataTable[@id='T']/Body/Row[3 ]/Field[@id='X']"},
      {u"X", "/Form/DataTable[@id='T']/Body/Row[0 ]/Field[@id='X']"},
      {u"X", "/Form/DataTable[@id='T']/Body/Row[-1 ]/Field[@id='X']"},
      {u"X", "/Form/DataTable[@id='T']/Body/Row[0000000002 ]/Field[@id='X']"},
      {u"X", "/Form/DataTable[@id='T']/*/Row/Field[@id='X']"},
      {u"X", "/Form/DataTable[@id='T']/*/Row/Field[@id='X'][2]"},
      {u"X", "/Form/DataTable[@id=concat('T','')]/*/Row/Field[@id='X']"},
      {u"X", "/Form/DataTable[@id='U']/*/Row/Field[@id='X']"},
      {u"a'\"b", "/Form/DataTable[@id=concat('a',\"'\",'\"b')]/*/Row/Field[@id=concat('a',\"'\",'\"b')]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // A path that failed the check would be replaced by a rebuilt one, and the comparison below
    // would no longer be about this case.
    ASSERT_TRUE(IsFormulaDataPathShape(c.path, c.id));
    _xmlNode* expected = DoXPath(c.path, data.get());
    // The starting text "none" stays when no field is found, which makes that outcome visible.
    Page page("<span clv:control=formula>none</span>");
    // The span is found by its control attribute because it has no id yet. The id is set through
    // the element afterwards, which avoids quoting ids such as a'"b in markup.
    CHtmlElemFindByAttribute spans(u"clv:control", /*stopAtFirst=*/true);
    Walk(page, spans);
    IHTMLElement* found = nullptr;
    spans.GetElement(&found, 0);
    auto span = ComPtr<IHTMLElement>::Adopt(found);
    span->put_id(ATL::CComBSTR(c.id));
    SetHTMLNodeAttribute(span.get(), u"clv:formula-xpath-to-data", formviewtest::W(c.path).c_str());
    CHtmlSetFormulaResult results(data.get(), Paths::kKeepStored);
    Walk(page, results);
    // Both sides read the same document, so the expected text comes from the XPath run and is not
    // repeated in the table.
    EXPECT_EQ(TextOf(page, c.id), expected ? GetNodeValue(expected) : "none");
  }
}

TEST(CHtmlSetFormulaResult, ResultsShowInTheControlsFormat) {
  // German settings swap the separators: 1234.5 with two decimals and grouping becomes "1.234,50".
  // The data itself keeps the point.
  lvtest::ScopedUserLocale locale("de-DE");
  Page page(
      "<span id=D1 clv:control=formula clv:datatype=decimal clv:format='type:number;dec-place:2;digit-group:yes;'>"
      "</span><span id=T1 clv:control=formula>x</span>");
  groundwork::XmlDocHandle data = Xml("<Form><Field id='D1'>1234.5</Field><Field id='T1'>a &lt;b&gt;</Field></Form>");
  CHtmlSetFormulaResult results(data.get(), Paths::kKeepStored);
  Walk(page, results);
  EXPECT_EQ(TextOf(page, u"D1"), "1.234,50");
  EXPECT_EQ(TextOf(page, u"T1"), "a <b>");  // text, never markup
}

TEST(CHtmlApplyCtrlDataFormat, FormatsTheKindsThatHaveAFormat) {
  lvtest::ScopedUserLocale locale("en-US");
  // Without clv:format the numbers stay as they are. Rotated text is formatted from clv:value into
  // clv:display-value, and an empty value leaves the old display text. The check control is passed
  // over, although its text is a number.
  Page page(
      "<span id=I1 clv:control=text clv:datatype=integer>1234</span>"
      "<span id=D1 clv:control=text clv:datatype=decimal>1234.5</span>"
      "<span id=P1 clv:control=text clv:datatype=integer clv:format='type:number;digit-group:yes;'>1234</span>"
      "<span id=R1 clv:control=rotatedtext clv:datatype=decimal clv:value='' clv:display-value=kept></span>"
      "<span id=R2 clv:control=rotatedtext clv:datatype=decimal clv:value='2.5' "
      "clv:format='type:number;dec-place:1;'></span>"
      "<span id=X1 clv:control=check>0.5</span>");
  CHtmlApplyCtrlDataFormat format;
  Walk(page, format);
  EXPECT_EQ(TextOf(page, u"I1"), "1234");
  EXPECT_EQ(TextOf(page, u"D1"), "1234.5");
  EXPECT_EQ(TextOf(page, u"P1"), "1,234");
  EXPECT_EQ(AttrOf(page, u"R1", u"clv:display-value"), "kept");
  EXPECT_EQ(AttrOf(page, u"R2", u"clv:display-value"), "2.5");
  EXPECT_EQ(TextOf(page, u"X1"), "0.5");
}

// One date control: the format attribute, the text it holds and the text expected after
// formatting.
struct DateCase {
  const char* what;
  const char* format;  // "clv:date-format", none when null
  const char* text;
  const char* shown;
};

TEST(FormatDateForDisplay, UserLocaleOnlyForTheLocaleFormats) {
  lvtest::ScopedUserLocale locale("de-DE");
  // No format means the short date of the user's locale, and "dddddd" its long date. A spelled-out
  // picture is written with English names even under German settings. The date 1899-12-30 is day
  // zero of OLE dates and is shown as empty, like text that is no date.
  const DateCase cases[] = {
      {"default short date", nullptr, "2009-07-06", "06.07.2009"},
      {"long date in the user's locale", "dddddd", "2009-07-06", "Montag, 6. Juli 2009"},
      {"a picture in English", "dddd d MMMM yyyy", "2009-07-06", "Monday 6 July 2009"},
      {"the zero date", nullptr, "1899-12-30", ""},
      {"no date", nullptr, "soon", ""},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string markup = "<span id=D clv:control=date";
    // The attribute is left out altogether for a null format, since an empty attribute would be a
    // different case.
    if (c.format) markup += std::string(" clv:date-format='") + c.format + "'";
    Page page(markup + ">" + c.text + "</span>");
    ApplyDateFormat(page.ById(u"D").get());
    EXPECT_EQ(TextOf(page, u"D"), c.shown);
  }
  // A null first argument gives empty text even though the date is valid.
  EXPECT_EQ(FormatDateForDisplay(nullptr, u"2009-07-06"), u"");
}

}  // namespace formula_results_test

namespace formula_results_test {

// Every path written into the page, evaluated by xmllint on the same data XML, selects the
// value that its control shows.
TEST(CHtmlSetFormulaResult, XmllintFindsWhatEachControlShows) {
  if (!lvtest::HaveTool("xmllint")) return lvtest::ReportMissingTool("xmllint");
  // The ids hold an apostrophe, both kinds of quotes and, for the table, "]/", so a path that
  // failed to quote them would break or select something else.
  const std::string data =
      "<Form><Field id=\"it's\">apostrophe</Field><Field id='q\"&apos;'>both quotes</Field>"
      "<DataTable id='T]/x'><Header><Row><Field id='H'>head</Field></Row></Header><Body>"
      "<Row><Field id='B'>r1</Field><Field id='B'>r1c2</Field></Row>"
      "<Row><Field id='B'>r2</Field><Field id='B'>r2c2</Field></Row></Body></DataTable></Form>";
  // The second cells carry a column index of 2 and the first cells none. In row 2 the paths
  // therefore end in "Row[2 ]/Field[@id='B']" and the same with "[2]", which select "r2" and
  // "r2c2".
  Page page(
      "<span id=\"it's\" clv:control=formula></span><span id='q\"&apos;' clv:control=formula></span>"
      "<table id='T]/x' clv:datatable=table><thead clv:datatable=header><tr><td><span id=H clv:control=formula>"
      "</span></td></tr></thead><tbody clv:datatable=body>"
      "<tr clv:repeatrowindex=1><td><span id=B clv:control=formula></span></td>"
      "<td clv:repeatcolindex=2><span id=B clv:control=formula></span></td></tr>"
      "<tr clv:repeatrowindex=2><td><span id=B clv:control=formula></span></td>"
      "<td clv:repeatcolindex=2><span id=B clv:control=formula></span></td></tr></tbody></table>");
  auto xml = Xml(data);
  CHtmlSetFormulaResult results(xml.get(), Paths::kKeepStored);
  Walk(page, results);
  // The file gets the very text that was parsed above, so both evaluations work on the same data.
  const std::string file = lvtest::Scratch("formula-data.xml");
  std::ofstream(file) << data;
  CHtmlElemFindByAttribute formulas(u"clv:control", u"formula", /*stopAtFirst=*/false);
  Walk(page, formulas);
  // Two controls outside the table, one in the header and four in the body. The count guards the
  // loop, which would pass without a single check if nothing were found.
  ASSERT_EQ(formulas.GetNumberOfElements(), 7);
  for (int i = 0; i < formulas.GetNumberOfElements(); ++i) {
    IHTMLElement* found = nullptr;
    // Controls are taken by position because the four in the body share the id B.
    formulas.GetElement(&found, i);
    auto control = ComPtr<IHTMLElement>::Adopt(found);
    std::u16string shown;
    GetHTMLNodeText(control.get(), shown);
    const std::string path = formviewtest::N(GetHTMLNodeAttributeText(control.get(), u"clv:formula-xpath-to-data"));
    // The string function reduces the selection to the text of its first node. Paths contain
    // quotes, brackets and blanks, so the whole expression must be quoted for the shell.
    const std::string selected = lvtest::RunTool("xmllint --xpath " + lvtest::ShellQuoted("string(" + path + ")") +
                                                 " " + lvtest::ShellQuoted(file));
    // A path that selects nothing yields an empty string, which would equal an empty control; this
    // check rules that match out.
    EXPECT_FALSE(shown.empty()) << path;
    EXPECT_EQ(selected, formviewtest::N(shown) + "\n") << path;
  }
}

}  // namespace formula_results_test
