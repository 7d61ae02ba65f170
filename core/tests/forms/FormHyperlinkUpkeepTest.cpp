// The upkeep of links to tools in a stored form: its data XML and its stylesheet follow
// renamed and deleted tools and categories, and are checked when the form opens.

#include <gtest/gtest.h>

#include <set>

#include "core/catalog/CustomCatalogItem.h"
#include "core/forms/FormDocUtil.h"
#include "core/forms/FormHyperlinkProxy.h"
#include "core/forms/FormXMLConvert.h"
#include "core/forms/FormXSLTConvert.h"
#include "core/globaldata/DataDocument.h"
#include "core/project/ProjectDocument.h"
#include "core/tests/forms/FormTestKit.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/HtmlRepair.h"

using formtest::Attr;
using formtest::Count;

namespace {

constexpr char kDataView[] = "{FA2834C1-DEDB-4041-BAF4-7D0323C52D48}";
// A well-formed GUID that neither document of LinkProject is given, so a link to it stands for a
// link to a deleted tool.
constexpr char kMissing[] = "{0D5B7F60-1111-4222-8333-944455566677}";

// A project with two tools and the category "_site" ("Sites").
struct LinkProject {
  CProjectDocument project;
  CDocument* map = new CDocument();
  CDocument* plan = new CDocument();

  LinkProject() {
    map->SetName(u"A");
    plan->SetName(u"Plan");
    // Both documents go into both lists of the project, so a link resolves whichever of the two a
    // look-up walks.
    for (CDocument* doc : {map, plan}) {
      project.GetDocs()->Add(doc);
      project.GetProjectDocs()->Add(doc);
    }
    auto* category = new CCustomCatalogItem(nullptr);
    // Flag 1 holds the key that a link stores as its toolhint, flag 3 the name that it stores as
    // its toolname. The validation test relies on this pair.
    category->SetItemFlag(1, u"_site");
    category->SetItemFlag(3, u"Sites");
    project.GetDataDoc()->GetCustomCatalogItems()->Add(category);
  }
  // The braces stay on, because the url attribute of a tool link holds the GUID in that form, as
  // in kMissing.
  static std::string Link(const CDocument* doc) {
    return groundwork::ToUtf8(groundwork::GUIDToString(doc->GetPersistID(), /*withoutBraces=*/false));
  }
};

struct LinkSpec {
  // Must be unique within one Load: Of() finds a link by this text, and Links() collects the texts
  // in a set, where two equal ones would count as one.
  const char* id;  // the link's text, to find it again
  const char* type;
  std::string url;
  const char* name;
  const char* hint;
  const char* title;  // null: no title attribute
  const char* view = "";
};

// The parts are inserted unescaped, so they must be valid inside a double-quoted attribute.
std::string LinkMarkup(const LinkSpec& l) {
  std::string a = std::string("<a clv:control=\"hyperlink\" clv:hyperlink-type=\"") + l.type +
                  "\" clv:hyperlink-url=\"" + l.url + "\" clv:hyperlink-toolname=\"" + l.name +
                  "\" clv:hyperlink-toolhint=\"" + l.hint + "\" clv:hyperlink-toolguid=\"" + l.view + "\"";
  // A null title writes no attribute at all, which differs from an empty one: the passes are
  // expected to add a missing title.
  if (l.title) a += std::string(" title=\"") + l.title + "\"";
  return a + ">" + l.id + "</a>";
}

// The links in two rich-text fields of a data XML (one inside a data table).
std::string DataXml(const std::vector<LinkSpec>& links) {
  std::string first;
  std::string second;
  // Links alternate between the two fields: numbers 0, 2 and 4 go to the plain field R, 1 and 3 to
  // S inside the table. A pass that skips fields in data tables would therefore miss the second
  // and fourth link of a test.
  for (size_t i = 0; i < links.size(); ++i) (i % 2 ? second : first) += LinkMarkup(links[i]);
  return "<Form xmlns:clv=\"" + std::string(groundwork::kClvNamespaceURI) +
         "\"><Field id=\"R\" datatype=\"richtext\"><p>" + first +
         "</p></Field><DataTable id=\"T\"><Body><Row><Field id=\"S\" datatype=\"richtext\"><div>" + second +
         "</div></Field></Row></Body></DataTable></Form>";
}

// The links as literal result elements of a stylesheet, every brace a marker.
std::string Stylesheet(const std::vector<LinkSpec>& links) {
  std::string body;
  for (const LinkSpec& l : links) body += LinkMarkup(l);
  // In an attribute of a literal result element XSLT evaluates whatever stands between braces, so
  // the braces of a GUID must become markers before the body is put into the stylesheet.
  groundwork::StringReplace(body, "{", kFormLeftBraceMarker);
  groundwork::StringReplace(body, "}", kFormRightBraceMarker);
  return "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" xmlns:clv=\"" +
         std::string(groundwork::kClvNamespaceURI) + "\"><xsl:template match=\"/\"><html><body>" + body +
         "</body></html></xsl:template></xsl:stylesheet>";
}

// Runs each test twice, with false on the data XML and with true on the stylesheet. The helpers
// choose the matching function, so the expectations must hold for both kinds of document.
class HyperlinkUpkeepTest : public ::testing::TestWithParam<bool> {
 protected:
  bool Xslt() const { return GetParam(); }
  void Load(const std::vector<LinkSpec>& links) {
    doc = formtest::Parse(Xslt() ? Stylesheet(links) : DataXml(links));
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_TRUE(doc);
  }
  // The new hint comes before the old one. Two empty hints mean that a tool was renamed, not a
  // category.
  void Update(const char16_t* newHint, const char16_t* oldHint, const char16_t* newName) {
    (Xslt() ? UpdateHyperlinksInFormXSLT : UpdateHyperlinksInFormXML)(doc.get(), newHint, oldHint, newName, &p.project);
  }
  void Delete(const char16_t* hint) {
    (Xslt() ? DeleteHyperlinksNodeFormXSLT : DeleteHyperlinksNodeFormXML)(doc.get(), hint, &p.project);
  }
  void Validate() { (Xslt() ? UpdateHyperlinksOnViewOpenXSLT : UpdateHyperlinksOnViewOpenXML)(doc.get(), &p.project); }
  // An attribute of the link with that text, markers read back as braces.
  std::string Of(const char* id, const char* name) {
    // Matching on local-name() avoids having to register the clv prefix for the XPath. The link's
    // text then picks the one link.
    std::string value =
        Attr(doc.get(), std::string("//*[@*[local-name()='control']='hyperlink'][.='") + id + "']", name);
    groundwork::StringReplace(value, kFormLeftBraceMarker, "{");
    groundwork::StringReplace(value, kFormRightBraceMarker, "}");
    return value;
  }
  // The texts of the links left, sorted.
  std::string Links() {
    // The set sorts the texts, so the expected string does not depend on where the links stand in
    // the document.
    std::vector<_xmlNode*> links;
    SimpleDoXPath("//*[@*[local-name()='control']='hyperlink']", doc.get(), links);
    std::set<std::string> texts;
    for (_xmlNode* link : links) texts.insert(GetNodeValue(link));
    std::string ids;
    for (const std::string& text : texts) ids += (ids.empty() ? "" : " ") + text;
    return ids;
  }

  LinkProject p;
  groundwork::XmlDocHandle doc;
};

TEST_P(HyperlinkUpkeepTest, ARenamedToolRenamesItsLinksOnly) {
  Load({{"toMap", "internal", LinkProject::Link(p.map), "A", "", "Go to: A"},
        {"toPlan", "internal", LinkProject::Link(p.plan), "Plan", "", "Go to: Plan"},
        {"web", "external", "http://example.org/", "", "", nullptr},
        {"gone", "internal", kMissing, "Old", "", "Go to: Old"},
        {"untitled", "internal", LinkProject::Link(p.plan), "Plan", "", nullptr}});
  // The document gets its new name before the pass runs, the order a real rename has: the link is
  // tied to the tool by its url, not by the old name.
  p.map->SetName(u"B");
  Update(u"", u"", u"B");
  EXPECT_EQ(Of("toMap", "hyperlink-toolname"), "B");
  EXPECT_EQ(Of("toMap", "title"), "Go to: B");
  EXPECT_EQ(Of("toPlan", "hyperlink-toolname"), "Plan");
  // This link is not the renamed tool's, but the pass still gives it the title it lacked, built
  // from its own toolname.
  EXPECT_EQ(Of("untitled", "title"), "Go to: Plan");
  EXPECT_EQ(Of("web", "title"), "") << "external links are never touched";

  // A tool renamed to the empty name: links that name no document keep their names.
  Update(u"", u"", u"");
  // The url finds no document here. That must not be taken as a match for the empty new name, or
  // the link would lose the name Old.
  EXPECT_EQ(Of("gone", "hyperlink-toolname"), "Old");
  EXPECT_EQ(Of("gone", "title"), "Go to: Old");
  EXPECT_EQ(Of("toMap", "hyperlink-toolname"), "B");
  // An update pass removes nothing, not even the link whose tool is gone.
  EXPECT_EQ(Links(), "gone toMap toPlan untitled web");
}

TEST_P(HyperlinkUpkeepTest, ACategoryKeyChangeMovesHintAndName) {
  // The first two links have no url, so their hint alone tells which category they belong to. The
  // third has the same hint as the first but is external.
  Load({{"k1", "internal", "", "Old risks", "k1", "Go to: Old risks", kDataView},
        {"k3", "internal", "", "Other", "k3", nullptr, kDataView},
        {"k1web", "external", "", "x", "k1", nullptr}});
  // Hint k1 becomes k2, and the link takes the name Risks and a title to match.
  Update(u"k2", u"k1", u"Risks");
  EXPECT_EQ(Of("k1", "hyperlink-toolhint"), "k2");
  EXPECT_EQ(Of("k1", "hyperlink-toolname"), "Risks");
  EXPECT_EQ(Of("k1", "title"), "Go to: Risks");
  EXPECT_EQ(Of("k3", "hyperlink-toolhint"), "k3");
  EXPECT_EQ(Of("k3", "hyperlink-toolname"), "Other");
  // k3 does not match the old hint and keeps its hint and name. It gains the missing title all the
  // same.
  EXPECT_EQ(Of("k3", "title"), "Go to: Other");
  EXPECT_EQ(Of("k1web", "hyperlink-toolhint"), "k1");

  // With no old hint, a link whose hint is the new one takes the new name.
  Update(u"k3", u"", u"Others");
  EXPECT_EQ(Of("k3", "hyperlink-toolname"), "Others");
  // The first link carries k2 by now, so a pass for k3 leaves it alone.
  EXPECT_EQ(Of("k1", "hyperlink-toolname"), "Risks");
}

TEST_P(HyperlinkUpkeepTest, DeletePassRemovesLinksByHintAndToGoneTools) {
  Load({{"hinted", "internal", LinkProject::Link(p.plan), "Plan", "k2", nullptr},
        {"gone", "internal", kMissing, "Old", "", nullptr},
        {"noUrl", "internal", "", "Sites", "k1", nullptr},
        {"kept", "internal", LinkProject::Link(p.map), "A", "", nullptr},
        {"web", "external", kMissing, "", "k2", nullptr}});
  // With an empty hint only links to missing tools go. noUrl stays because an empty url names no
  // tool, and web stays because it is external although its url is the missing GUID.
  Delete(u"");
  EXPECT_EQ(Links(), "hinted kept noUrl web");
  // The hint is enough to remove a link: the tool Plan still exists, but its link goes. The
  // external link with the same hint stays.
  Delete(u"k2");
  EXPECT_EQ(Links(), "kept noUrl web");
  Delete(u"k1");
  EXPECT_EQ(Links(), "kept web");
}

TEST_P(HyperlinkUpkeepTest, ValidationPassRepairsByTheAnswer) {
  Load({{"gone", "internal", kMissing, "Old", "", nullptr},
        {"renamed", "internal", LinkProject::Link(p.map), "Old map", "", "Go to: Old map"},
        {"rehinted", "internal", "", "Sites", "_old", "t", kDataView},
        {"fine", "internal", LinkProject::Link(p.plan), "Plan", "", nullptr}});
  // The project as it stands is the reference, and each link shows one outcome: removed, renamed,
  // given a new hint, or left with its name and only a title added.
  Validate();
  EXPECT_EQ(Links(), "fine rehinted renamed");
  EXPECT_EQ(Of("renamed", "hyperlink-toolname"), "A");
  EXPECT_EQ(Of("renamed", "title"), "Go to: A");
  // No category has the key _old, but the link's name Sites finds the category, whose key _site
  // replaces the hint.
  EXPECT_EQ(Of("rehinted", "hyperlink-toolhint"), "_site");
  // Only the hint was out of date, so an existing title is kept as it is.
  EXPECT_EQ(Of("rehinted", "title"), "t");
  EXPECT_EQ(Of("fine", "title"), "Go to: Plan");
}

INSTANTIATE_TEST_SUITE_P(DataXmlAndStylesheet, HyperlinkUpkeepTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Xslt" : "DataXml"; });

TEST(HyperlinkUpkeep, DataXmlWithoutRichTextAndNullArgumentsChangeNothing) {
  LinkProject p;
  // The link points to a missing tool and would be deleted in a rich-text field. Here it sits in a
  // field of type text, which the data XML passes do not search.
  groundwork::XmlDocHandle doc = formtest::Parse(
      "<Form xmlns:clv=\"" + std::string(groundwork::kClvNamespaceURI) + "\"><Field id=\"F\" datatype=\"text\">" +
      LinkMarkup({"gone", "internal", kMissing, "Old", "", nullptr}) + "</Field></Form>");
  const std::string before = GetXML(doc.get());
  UpdateHyperlinksInFormXML(doc.get(), u"", u"", u"B", &p.project);
  DeleteHyperlinksNodeFormXML(doc.get(), u"", &p.project);
  UpdateHyperlinksOnViewOpenXML(doc.get(), &p.project);
  // Null hints and a null project are accepted as well as a null document in the call after it.
  UpdateHyperlinksInFormXML(doc.get(), nullptr, nullptr, u"", nullptr);
  UpdateHyperlinksOnViewOpenXSLT(nullptr, &p.project);
  EXPECT_EQ(GetXML(doc.get()), before);
}

// A stylesheet made by the form conversion from a page with a link to the tool: after the
// update pass with the name "Plan {2}" it still compiles with xsltproc, and the page shows
// the name once the markers are replaced.
TEST(HyperlinkUpkeepOutside, BracesInANameKeepTheStylesheetWorking) {
  FORMTEST_REQUIRE_TOOL("xsltproc");
  LinkProject p;
  CFormHyperlinkProxy link;
  link.SetType(CHyperlink::htInternal);
  link.SetDisplay(u"open the plan");
  link.SetUrl(groundwork::GUIDToString(p.plan->GetPersistID(), /*withoutBraces=*/false).c_str());
  link.SetToolName(u"Plan");
  const std::string page = "<html><body><p>" + groundwork::ToUtf8(link.CreateHTML()) + "</p></body></html>";
  // The stylesheet and the data XML are both made from this one XHTML, so they fit together when
  // xsltproc runs them.
  const std::string xhtml = ConvertHtmlToXHtml(page.c_str(), nullptr);
  const std::string xslt = CreateFormXSLT(xhtml.c_str(), "");
  const std::string dataXml = ConvertXHTMLToFormXML(xhtml.c_str());
  ASSERT_FALSE(xslt.empty());
  groundwork::XmlDocHandle doc = formtest::Parse(xslt);
  ASSERT_TRUE(doc);

  // The document must carry the new name before the pass, which compares the tool behind the link
  // with the name it is given.
  p.plan->SetName(u"Plan {2}");
  UpdateHyperlinksInFormXSLT(doc.get(), u"", u"", u"Plan {2}", &p.project);
  const std::string updated = GetXML(doc.get());
  // Left as it is, the part in braces would be evaluated as the number 2 and the page would show
  // Plan 2.
  EXPECT_EQ(updated.find("Plan {2}"), std::string::npos) << "no brace of the name reaches the stylesheet";
  const std::string sheet = formtest::WriteScratch("links.xsl", updated);
  const std::string data = formtest::WriteScratch("links.xml", dataXml);
  const lvtest::CommandResult run = lvtest::RunCommand("xsltproc " + sheet + " " + data);
  ASSERT_EQ(run.status, 0) << run.output;
  // xsltproc copies the markers through unchanged. Replacing them is a separate step on the
  // finished page.
  const std::string shown = formtest::ReplaceMarkers(run.output);
  EXPECT_NE(shown.find("hyperlink-toolname=\"Plan {2}\""), std::string::npos) << shown;
  EXPECT_NE(shown.find("title=\"Go to: Plan {2}\""), std::string::npos) << shown;
  // The link is still found as the tool's after the pass: the validation keeps it.
  UpdateHyperlinksOnViewOpenXSLT(doc.get(), &p.project);
  // The link has the only title attribute in the stylesheet, so a count of 0 would mean that the
  // validation had removed it.
  EXPECT_EQ(Count(doc.get(), "//*[@title]"), 1);
}

}  // namespace
