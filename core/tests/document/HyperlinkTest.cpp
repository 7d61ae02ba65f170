/*
 * Checks the hyperlink record itself and then the two operations that tie a link to a project.
 * SetupHyperlink decides whether a link is internal or external, fills the record and finds a name
 * for the target; ValidateHyperlinks later compares a stored link and name with the project and
 * returns a code for the repair needed. Both are run from case tables against LinkProject, which
 * holds documents that links can reach, one that they cannot, and two catalog categories. A guid
 * in braces marks an internal link, and hints may replace the document's name with that of a
 * category.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/catalog/CustomCatalogItem.h"
#include "core/document/Hyperlink.h"
#include "core/globaldata/DataDocument.h"
#include "core/metrics/MetricDocument.h"
#include "core/project/ProjectDocument.h"
#include "core/project/ProjectFinancial.h"
#include "core/tasks/TaskDocument.h"
#include "core/team/TeamDocument.h"
#include "core/tests/ContentsXml.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/FileUtil.h"
#include "groundwork/StringUtil.h"

namespace hyperlink_test {

// The same value as the gridView text in the validation cases, which is spelled there in lower
// case.
constexpr GUID kViewGuid = {0xECB663B4, 0xF84F, 0x4d8e, {0xA0, 0xFC, 0xD0, 0x03, 0xE0, 0x4D, 0xDA, 0xEE}};

// Each case runs on a new hyperlink, so setSame has to pass what the constructor leaves behind,
// and setOther something different.
struct SetterCase {
  const char* name;
  std::function<void(CHyperlink&)> setSame;   // the default again
  std::function<void(CHyperlink&)> setOther;  // another value
};

TEST(HyperlinkTest, NewHyperlinkIsAnEmptyExternalLink) {
  CHyperlink h;
  EXPECT_EQ(h.GetType(), CHyperlink::htExternal);
  EXPECT_EQ(std::u16string(h.GetDisplay()), u"");
  EXPECT_EQ(std::u16string(h.GetLink()), u"");
  EXPECT_EQ(std::u16string(h.GetToolName()), u"");
  EXPECT_EQ(std::u16string(h.GetToolViewHint()), u"");
  EXPECT_EQ(h.GetToolViewGuid(), GUID{});
  EXPECT_FALSE(h.IsDirty());
  EXPECT_FALSE(h.IsEnabled());
  EXPECT_STREQ(CHyperlink::GetClassGuidString(), "8F4820D7-B32C-493C-AC02-258178B1AC96");
}

TEST(HyperlinkTest, SettersMarkDirtyOnlyOnARealChange) {
  using H = CHyperlink;
  // Some rows pass null and others an empty text as the default, since both count as the empty
  // text a new hyperlink holds.
  const std::vector<SetterCase> cases = {
      {"Type", [](H& h) { h.SetType(H::htExternal); }, [](H& h) { h.SetType(H::htInternal); }},
      {"Display", [](H& h) { h.SetDisplay(nullptr); }, [](H& h) { h.SetDisplay(u"Supplier site"); }},
      {"Link", [](H& h) { h.SetLink(u""); }, [](H& h) { h.SetLink(u"http://example.org/"); }},
      {"ToolName", [](H& h) { h.SetToolName(nullptr); }, [](H& h) { h.SetToolName(u"Tasks"); }},
      {"ToolViewGuid", [](H& h) { h.SetToolViewGuid(GUID{}); }, [](H& h) { h.SetToolViewGuid(kViewGuid); }},
      {"ToolViewHint", [](H& h) { h.SetToolViewHint(u""); }, [](H& h) { h.SetToolViewHint(u"financial"); }},
  };
  for (const SetterCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The manager is shared by the whole process, and the previous case or an earlier test may
    // have left it dirty.
    CRuntimeManager::Instance().SetDirty(false);
    CHyperlink h;
    c.setSame(h);
    EXPECT_FALSE(h.IsDirty());
    EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());
    c.setOther(h);
    EXPECT_TRUE(h.IsDirty());
    EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());

    // Both flags are cleared so that the second call with the same value has to leave them alone
    // by itself.
    h.SetDirty(false);
    CRuntimeManager::Instance().SetDirty(false);
    c.setOther(h);
    EXPECT_FALSE(h.IsDirty());
    EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());
  }
}

TEST(HyperlinkTest, UntrackedChangeMarksOnlyTheHyperlink) {
  CRuntimeManager::Instance().SetDirty(false);
  CHyperlink h;
  // Tracking decides whether a change reaches the runtime manager; the hyperlink's own flag is set
  // either way.
  h.SetTrackChanges(false);
  h.SetLink(u"report.pdf");
  EXPECT_TRUE(h.IsDirty());
  EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());
}

TEST(HyperlinkTest, EnabledNeedsBothDisplayAndLink) {
  CHyperlink h;
  h.SetDisplay(u"Site");
  EXPECT_FALSE(h.IsEnabled());
  h.SetLink(u"http://example.org/");
  EXPECT_TRUE(h.IsEnabled());
  // Null empties the display, and the link that is still held is not enough to keep the hyperlink
  // enabled.
  h.SetDisplay(nullptr);
  EXPECT_FALSE(h.IsEnabled());
}

TEST(HyperlinkTest, ContentsXmlRoundTripKeepsEveryFieldInOrder) {
  CHyperlink h;
  h.SetType(CHyperlink::htInternal);
  // The angle brackets, the ampersand and the accented letter must be escaped or encoded on saving
  // and come back unchanged.
  h.SetDisplay(u"Open the <grid> & more \u00e9");
  h.SetLink(u"{12345678-1234-1234-1234-123456789ABC}");
  h.SetToolName(u"Suppliers");
  h.SetToolViewGuid(kViewGuid);
  h.SetToolViewHint(u"supplier");
  const std::string text = SaveToContentsXml(h);
  const std::string body = ElementBody(text, "Hyperlink");
  const std::vector<std::string> order = {"<Type", "<Display", "<Link", "<ToolName", "<ToolViewGuid", "<ToolViewHint"};
  std::size_t at = 0;
  for (const std::string& element : order) {
    // Each search starts at the previous hit, so an element written out of order is reported as
    // not found.
    const std::size_t found = body.find(element, at);
    ASSERT_NE(found, std::string::npos) << element << " in " << body;
    at = found;
  }
  // The guid is written in braces with upper-case digits, however the constant spells it.
  EXPECT_NE(body.find("{ECB663B4-F84F-4D8E-A0FC-D003E04DDAEE}"), std::string::npos) << body;

  CHyperlink back;
  ASSERT_TRUE(LoadFromContentsXml(back, text));
  EXPECT_EQ(back.GetType(), CHyperlink::htInternal);
  EXPECT_EQ(std::u16string(back.GetDisplay()), u"Open the <grid> & more \u00e9");
  EXPECT_EQ(std::u16string(back.GetLink()), u"{12345678-1234-1234-1234-123456789ABC}");
  EXPECT_EQ(std::u16string(back.GetToolName()), u"Suppliers");
  EXPECT_EQ(back.GetToolViewGuid(), kViewGuid);
  EXPECT_EQ(std::u16string(back.GetToolViewHint()), u"supplier");
  EXPECT_EQ(back.GetPersistID(), h.GetPersistID());
  // Filling the fields from XML does not count as a change.
  EXPECT_FALSE(back.IsDirty());
}

TEST(HyperlinkTest, CustomUINameIsTheNameOfTheFirstCategoryOfTheHintsType) {
  CProjectDocument project;
  // Two categories share the type "_supplier" to show that the one added first gives the name.
  for (const auto& [type, name] : {std::pair{u"_supplier", u"Suppliers list"}, std::pair{u"_supplier", u"Second"},
                                   std::pair{u"_site", u"Sites"}}) {
    auto* category = new CCustomCatalogItem(nullptr);
    // Flag 1 holds the type that a hint is matched against, flag 3 the name that is returned.
    category->SetItemFlag(1, type);
    category->SetItemFlag(3, name);
    project.GetDataDoc()->GetCustomCatalogItems()->Add(category);
  }
  CHyperlink h;
  EXPECT_EQ(h.GetCustomUIName(u"_supplier", &project), u"Suppliers list");
  EXPECT_EQ(h.GetCustomUIName(u"_site", &project), u"Sites");
  // The type is matched with regard to case. A hint that matches nothing, an empty or null hint
  // and a null document all give an empty text.
  EXPECT_EQ(h.GetCustomUIName(u"_SITE", &project), u"");
  EXPECT_EQ(h.GetCustomUIName(u"", &project), u"");
  EXPECT_EQ(h.GetCustomUIName(nullptr, &project), u"");
  EXPECT_EQ(h.GetCustomUIName(u"_site", nullptr), u"");
}

// A project with one named and one unnamed tool at project level, and one tool that the
// project owns but that no phase or project-level list refers to.
struct LinkProject {
  CProjectDocument project;
  // These three are added to the project's collection by the constructor and are not deleted here,
  // so they must not be used after the project is gone.
  CDocument* map = new CDocument();
  CDocument* unnamed = new CDocument();
  CDocument* orphan = new CDocument();

  LinkProject() {
    map->SetName(u"Order intake map");
    orphan->SetName(u"Orphan");
    // Being added here gives each document the project as its parent, which is how a call that is
    // handed only map can reach the project.
    for (CDocument* doc : {map, unnamed, orphan}) project.GetDocs()->Add(doc);
    project.GetProjectDocs()->Add(map);
    project.GetProjectDocs()->Add(unnamed);
    // The order of these two calls matters. Categories are searched from first to last, and a
    // validation test below depends on "_supplier" coming before "_site".
    AddCategory(u"_supplier", u"Suppliers list");
    AddCategory(u"_site", u"Sites");
  }

  void AddCategory(const char16_t* type, const char16_t* name) {
    auto* category = new CCustomCatalogItem(nullptr);
    category->SetItemFlag(1, type);
    category->SetItemFlag(3, name);
    project.GetDataDoc()->GetCustomCatalogItems()->Add(category);
  }
  // The project can itself be the target of a link, so it is offered in the form that Link
  // accepts.
  CDocument* Self() { return static_cast<CDocument*>(&project); }
  static std::u16string Link(const CDocument* doc) {
    // The braces are kept because they are what marks a text as an internal link.
    return groundwork::GUIDToString(doc->GetPersistID(), /*withoutBraces=*/false);
  }
};

struct SetupCase {
  const char* name;
  std::u16string link;
  // Set on the hyperlink before the call, which uses it to choose the tool name but must leave it
  // as it is.
  std::u16string hintBefore;
  CHyperlink::EHyperlinkTypes type;
  std::u16string display;  // expected
  // Equals link except where a guid in braces leads to no reachable document; there the display
  // text is stored in its place.
  std::u16string storedLink;
  // Stays empty for external links and for internal ones whose target is not found.
  std::u16string toolName;
};

TEST(HyperlinkTest, SetupHyperlinkClassifiesTheLinkAgainstTheProject) {
  LinkProject p;
  const std::u16string taskLink = LinkProject::Link(p.project.GetTaskDoc());
  const std::u16string projectLink = LinkProject::Link(p.Self());
  const std::u16string missing = u"{0D5B7F60-1111-4222-8333-944455566677}";
  const std::u16string text = u"Go there";
  // Unnamed documents get a name by their kind, such as "Tasks" for the task list and "Unnamed"
  // for a plain tool. A hint that is the type of a category goes before the document's own name:
  // with "_site" the map is called "Sites", with "_nothing" it keeps "Order intake map". For the
  // project the "financial" hint puts the display text, here "Go there", in place of "Project
  // Today".
  const std::vector<SetupCase> cases = {
      {"web", u"http://example.org/a", u"", CHyperlink::htExternal, text, u"http://example.org/a", u""},
      {"secure web is no prefix match", u"https://example.org/", u"", CHyperlink::htExternal, text,
       u"https://example.org/", u""},
      {"capital scheme", u"HTTP://example.org/", u"", CHyperlink::htExternal, text, u"HTTP://example.org/", u""},
      {"empty link empties the record", u"", u"", CHyperlink::htExternal, u"", u"", u""},
      {"named tool", LinkProject::Link(p.map), u"", CHyperlink::htInternal, text, LinkProject::Link(p.map),
       u"Order intake map"},
      {"unnamed tool", LinkProject::Link(p.unnamed), u"", CHyperlink::htInternal, text, LinkProject::Link(p.unnamed),
       u"Unnamed"},
      {"unnamed task list", taskLink, u"", CHyperlink::htInternal, text, taskLink, u"Tasks"},
      {"team", LinkProject::Link(p.project.GetTeamDoc()), u"", CHyperlink::htInternal, text,
       LinkProject::Link(p.project.GetTeamDoc()), u"Team Members"},
      {"metrics", LinkProject::Link(p.project.GetMetricDoc()), u"", CHyperlink::htInternal, text,
       LinkProject::Link(p.project.GetMetricDoc()), u"Y Metrics"},
      {"data document", LinkProject::Link(p.project.GetDataDoc()), u"", CHyperlink::htInternal, text,
       LinkProject::Link(p.project.GetDataDoc()), u"Process Map Data"},
      {"project", projectLink, u"", CHyperlink::htInternal, text, projectLink, u"Project Today"},
      {"project with the financial hint", projectLink, u"financial", CHyperlink::htInternal, text, projectLink, text},
      {"hint of a category names the tool", LinkProject::Link(p.map), u"_site", CHyperlink::htInternal, text,
       LinkProject::Link(p.map), u"Sites"},
      {"hint of no category", LinkProject::Link(p.map), u"_nothing", CHyperlink::htInternal, text,
       LinkProject::Link(p.map), u"Order intake map"},
      {"stale internal link keeps the display as link", missing, u"", CHyperlink::htInternal, text, text, u""},
      {"owned tool outside every list is not found", LinkProject::Link(p.orphan), u"", CHyperlink::htInternal, text,
       text, u""},
      {"anything else", u"mailto:someone@example.org", u"", CHyperlink::htExternal, text, u"mailto:someone@example.org",
       u""},
  };
  for (const SetupCase& c : cases) {
    SCOPED_TRACE(c.name);
    CHyperlink h;
    h.SetToolViewHint(c.hintBefore.c_str());
    h.SetToolViewGuid(kViewGuid);
    // The last argument is only a starting point for finding the project. It is map in every case,
    // also where the link leads to another document or to none.
    h.SetupHyperlink(text.c_str(), c.link.c_str(), p.map);
    EXPECT_EQ(h.GetType(), c.type);
    // The same display text is passed each time, yet an empty link clears it, so that no text is
    // left without a target.
    EXPECT_EQ(std::u16string(h.GetDisplay()), c.display);
    EXPECT_EQ(std::u16string(h.GetLink()), c.storedLink);
    EXPECT_EQ(std::u16string(h.GetToolName()), c.toolName);
    EXPECT_EQ(std::u16string(h.GetToolViewHint()), c.hintBefore);
    // Hint and view guid survive every outcome, including external links and the emptied record.
    EXPECT_EQ(h.GetToolViewGuid(), kViewGuid);
  }
}

TEST(HyperlinkTest, SetupHyperlinkNamesAnOwnedDocumentByItsOwnNameWhenItHasOne) {
  LinkProject p;
  // Without this name the task list would be called "Tasks", as in the table above.
  p.project.GetTaskDoc()->SetName(u"Action items");
  CHyperlink h;
  h.SetupHyperlink(u"x", LinkProject::Link(p.project.GetTaskDoc()).c_str(), p.map);
  EXPECT_EQ(std::u16string(h.GetToolName()), u"Action items");
  // The project itself is always named by the rules, whatever it is called.
  p.project.SetName(u"Reduce scrap");
  h.SetupHyperlink(u"x", LinkProject::Link(p.Self()).c_str(), p.map);
  EXPECT_EQ(std::u16string(h.GetToolName()), u"Project Today");
}

TEST(HyperlinkTest, SetupHyperlinkWithoutAProjectUsesTheRulesForPlainTexts) {
  // A null document, or one that belongs to no project, has no targets: braces make a stale
  // internal link, an existing file an external one.
  CDocument loose;
  const std::string path = testing::TempDir() + "link-target.txt";
  // The temporary stream is destroyed at the end of this statement, which closes the file, so it
  // exists before a link to it is classified.
  std::ofstream(path) << "x";
  const std::u16string file = groundwork::FromUtf8(path);
  // The cast gives both entries of the list the same pointer type, without which the type of the
  // list could not be deduced.
  for (CDocument* doc : {static_cast<CDocument*>(nullptr), &loose}) {
    SCOPED_TRACE(doc ? "loose document" : "null document");
    CHyperlink h;
    h.SetupHyperlink(u"Charter", u"{0D5B7F60-1111-4222-8333-944455566677}", doc);
    EXPECT_EQ(h.GetType(), CHyperlink::htInternal);
    // The guid cannot be resolved without a project, so the display text takes the place of the
    // link, just as for a stale link inside a project.
    EXPECT_EQ(std::u16string(h.GetLink()), u"Charter");
    h.SetupHyperlink(u"Notes", file.c_str(), doc);
    EXPECT_EQ(h.GetType(), CHyperlink::htExternal);
    EXPECT_EQ(std::u16string(h.GetLink()), file);
    // A null link acts like an empty one: it clears what the previous call stored, and the
    // hyperlink is no longer enabled.
    h.SetupHyperlink(u"Notes", nullptr, doc);
    EXPECT_FALSE(h.IsEnabled());
  }
  std::remove(path.c_str());
}

TEST(HyperlinkTest, SetupHyperlinkWithTheValuesItHoldsMarksNothingDirty) {
  LinkProject p;
  CHyperlink h;
  h.SetupHyperlink(u"Map", LinkProject::Link(p.map).c_str(), p.map);
  // The first setup changed the record and marked it, so both flags are cleared before the same
  // values are given again.
  h.SetDirty(false);
  CRuntimeManager::Instance().SetDirty(false);
  h.SetupHyperlink(u"Map", LinkProject::Link(p.map).c_str(), p.map);
  EXPECT_FALSE(h.IsDirty());
  EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());
}

// The first five texts are passed to ValidateHyperlinks as they stand, and the last two members
// are what it should answer.
struct ValidateCase {
  const char* name;
  std::u16string link;
  std::u16string toolName;
  std::u16string viewGuid;
  std::u16string hint;
  // 0 means no repair is needed, 1 that the target or category is gone, 2 that it has a new name,
  // and 3 that the category was found by its name but has another type.
  int code;
  std::u16string result;  // expected; "<untouched>" when the result text must keep its value
};

TEST(HyperlinkTest, ValidateHyperlinksReportsTheRepairALinkNeeds) {
  LinkProject p;
  // The cases with an empty link use one of these two views, and are checked against the
  // categories by hint and tool name instead of against a document.
  const std::u16string dataView = u"{FA2834C1-DEDB-4041-BAF4-7D0323C52D48}";
  const std::u16string gridView = u"{ecb663b4-f84f-4d8e-a0fc-d003e04ddaee}";  // compared by value
  const std::u16string untouched = u"<untouched>";
  // The result text goes with the code: empty for 1, the current name for 2 and the current type
  // for 3. A map stored as "Old map" gives 2 with "Order intake map", but gives 0 when the hint
  // equals the stored name or is "financial". For categories, hint "_site" with "Old sites" gives
  // 2 with "Sites", while name "Sites" with the outdated hint "_old" gives 3 with "_site".
  const std::vector<ValidateCase> cases = {
      {"web link", u"http://example.org/", u"", u"", u"", 0, untouched},
      {"file link", u"/home/user/notes.txt", u"", u"", u"", 0, untouched},
      {"gone tool", u"{0D5B7F60-1111-4222-8333-944455566677}", u"Old map", u"", u"", 1, u""},
      {"orphan is gone for links", LinkProject::Link(p.orphan), u"Orphan", u"", u"", 1, u""},
      {"current name", LinkProject::Link(p.map), u"Order intake map", u"", u"", 0, untouched},
      {"renamed tool", LinkProject::Link(p.map), u"Old map", u"", u"", 2, u"Order intake map"},
      {"renamed, hint equals the tool name", LinkProject::Link(p.map), u"Old map", u"", u"Old map", 0, untouched},
      {"renamed, financial hint", LinkProject::Link(p.map), u"Old map", u"", u"financial", 0, untouched},
      {"project stored as Project Today", LinkProject::Link(p.Self()), u"Project Today", u"", u"", 0, untouched},
      {"unnamed data document stored as Data Store", LinkProject::Link(p.project.GetDataDoc()), u"Data Store", u"", u"",
       2, u"Process Map Data"},
      {"unnamed tool", LinkProject::Link(p.unnamed), u"Unnamed", u"", u"", 0, untouched},
      {"category by type, name current", u"", u"Sites", dataView, u"_site", 0, untouched},
      {"category by type, renamed", u"", u"Old sites", gridView, u"_site", 2, u"Sites"},
      {"category by name, type changed", u"", u"Sites", dataView, u"_old", 3, u"_site"},
      {"no such category", u"", u"Plants", dataView, u"_plant", 1, u""},
  };
  for (const ValidateCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts with a marker text, because code 0 has to leave the caller's string alone, and an
    // empty start could not be told from the emptied result of code 1.
    std::u16string result = untouched;
    EXPECT_EQ(
        ValidateHyperlinks(c.link.c_str(), c.toolName.c_str(), c.viewGuid.c_str(), c.hint.c_str(), &p.project, result),
        c.code);
    EXPECT_EQ(result, c.result);
  }
}

TEST(HyperlinkTest, ValidateHyperlinksFirstCategoryMatchingByNameWinsOverALaterOneByType) {
  // Each category is tested by type and by name before the next one is looked at. There is no
  // first pass over all the types.
  LinkProject p;
  std::u16string result;
  // "Suppliers list" (type _supplier) comes first and matches by name before "_site" is looked at.
  EXPECT_EQ(ValidateHyperlinks(u"", u"Suppliers list", u"{FA2834C1-DEDB-4041-BAF4-7D0323C52D48}", u"_site", &p.project,
                               result),
            3);
  // The type returned is that of the category that matched by name, although the hint passed in is
  // the type of the other one.
  EXPECT_EQ(result, u"_supplier");
}

TEST(HyperlinkTest, ValidateHyperlinksWithoutProjectOrCategoriesNeedsNoRepairOrReportsTheLoss) {
  std::u16string result = u"kept";
  // Without a project there is nothing to compare with, so even a guid that leads nowhere needs no
  // repair, and the result keeps its text.
  EXPECT_EQ(ValidateHyperlinks(u"{0D5B7F60-1111-4222-8333-944455566677}", u"Map", u"", u"", nullptr, result), 0);
  EXPECT_EQ(ValidateHyperlinks(nullptr, nullptr, nullptr, nullptr, nullptr, result), 0);
  EXPECT_EQ(result, u"kept");
  CProjectDocument empty;
  // A project that has no categories at all can match neither the type nor the name, so the loss
  // is reported and the result is emptied.
  EXPECT_EQ(ValidateHyperlinks(u"", u"Sites", u"{FA2834C1-DEDB-4041-BAF4-7D0323C52D48}", u"_site", &empty, result), 1);
  EXPECT_EQ(result, u"");
}

// A project file without the financial record: no hint names that page, so an empty hint
// is no "financial" hint.
constexpr char kProjectWithoutFinancial[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Package version="3" format="20110228">
  <Project classtype="C821B3F0-108C-4baf-9905-F61C4337D4E1" id="1" oid="{11111111-0000-0000-0000-000000000001}" version="1">
    <Document id="2" oid="{11111111-0000-0000-0000-000000000002}" version="1">
      <Name>Plan</Name>
      <Documents count="1">
        <SlideDocument classtype="FD13ECEB-D79E-491F-9EC3-90F270880B31" id="3" oid="{22222222-0000-0000-0000-000000000003}" version="1">
          <Document id="4" oid="{22222222-0000-0000-0000-000000000004}" version="1"><Name>Deck</Name></Document>
          <Slides count="0"/>
        </SlideDocument>
      </Documents>
    </Document>
    <Documents count="1" alias="ProjectDocuments"><SlideDocument id="3" oid="{22222222-0000-0000-0000-000000000003}"/></Documents>
  </Project>
</Package>
)";

TEST(HyperlinkTest, AProjectFileWithoutFinancialRecordNamesAndChecksLinksByTheOtherRules) {
  CProjectDocument project;
  // The slide document is written in full among the project's documents and again by reference in
  // the ProjectDocuments list. Being in that list is what lets a link reach it.
  ASSERT_TRUE(LoadFromContentsXml(project, kProjectWithoutFinancial));
  // The record absent from the file is made new on load; an empty hint is still no financial hint.
  ASSERT_NE(project.GetProjectFinancial(), nullptr);
  // The ids are those of the outer elements, ending in 1 for the project and 3 for the slide
  // document, not those of the Document elements nested in them, which end in 2 and 4.
  const std::u16string projectLink = u"{11111111-0000-0000-0000-000000000001}";
  const std::u16string deckLink = u"{22222222-0000-0000-0000-000000000003}";
  // If the deck could not be found, the check at the end would report it as gone, with code 1,
  // instead of renamed.
  ASSERT_NE(project.FindDocument(groundwork::StringToGUID(deckLink.c_str())), nullptr);

  CHyperlink h;
  h.SetupHyperlink(u"Home", projectLink.c_str(), &project);
  // Were the empty hint taken for the financial one, the tool name would be the display text
  // "Home".
  EXPECT_EQ(std::u16string(h.GetToolName()), u"Project Today");
  std::u16string result;
  // The stored "Old deck" differs from the name "Deck" read from the file, so the code is 2. With
  // a financial hint the new name would be ignored and the code would be 0.
  EXPECT_EQ(ValidateHyperlinks(deckLink.c_str(), u"Old deck", u"", u"", &project, result), 2);
  EXPECT_EQ(result, u"Deck");
}

}  // namespace hyperlink_test
