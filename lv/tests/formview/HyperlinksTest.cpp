// Internal hyperlinks of a form page following renamed and deleted tools and categories,
// and the check when a form's page is first shown.

#include <gtest/gtest.h>

#include "core/catalog/CustomCatalogItem.h"
#include "core/document/Document.h"
#include "core/globaldata/DataDocument.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/EncodingUtil.h"
#include "lv/formview/Hyperlinks.h"
#include "lv/tests/formview/FormViewTestKit.h"

namespace {

using formviewtest::AttrOf;
using formviewtest::N;
using formviewtest::Page;
using formviewtest::TitleOf;
using formviewtest::Walk;
using Change = CHtmlUpdateHyperlink::EChange;

// A project with one map and the category "_site" ("Sites").
struct LinkedProject {
  // The default member initializer of map has already run when this body starts, so map points to
  // a document here. It goes into both collections of the project, and its name is the one the
  // links are expected to take over.
  LinkedProject() {
    map->SetName(u"Order intake map");
    project.GetDocs()->Add(map);
    project.GetProjectDocs()->Add(map);
    auto* category = new CCustomCatalogItem(nullptr);
    category->SetItemFlag(IF_TYPE, u"_site");
    category->SetItemFlag(3, u"Sites");
    project.GetDataDoc()->GetCustomCatalogItems()->Add(category);
  }
  // The braces are kept, so the url has the same form as kGone. The id is read from the document
  // itself, so the link names exactly the map that the project holds.
  std::string MapLink() const { return N(groundwork::GUIDToString(map->GetPersistID(), /*withoutBraces=*/false)); }

  CProjectDocument project;
  CDocument* map = new CDocument();
};

// A tool link carries a GUID in url and leaves hint empty; a category link leaves url empty and
// carries the category's type in hint. The values stand in single quotes, so an apostrophe in one
// would end its attribute early. extra is inserted as it is, for whole attributes such as
// title=kept.
std::string Link(const char* id, const std::string& url, const char* name, const char* hint = "",
                 const char* extra = "") {
  return std::string("<a id=") + id + " clv:control=hyperlink clv:hyperlink-type=internal clv:hyperlink-url='" + url +
         "' clv:hyperlink-toolname='" + name + "' clv:hyperlink-toolhint='" + hint + "' " + extra + ">" + name + "</a>";
}

// A well-formed id that LinkedProject gives to no document.
constexpr const char* kGone = "{0D5B7F60-1111-4222-8333-944455566677}";

TEST(CHtmlUpdateHyperlink, RenamedToolsAndCategoriesAndTheirDeletion) {
  LinkedProject p;
  Page page(Link("map", p.MapLink(), "Old map") + Link("gone", kGone, "Old plan", "", "title=kept") +
            Link("site", "", "Sites", "_site") + Link("retyped", "", "Sites", "_old") +
            "<a id=web clv:control=hyperlink href='http://example.org/'>web</a>");
  // Both type arguments are empty because a tool is renamed, not a category. "Old map" is not
  // passed in, so the link has to be found by other means than its old name.
  CHtmlUpdateHyperlink rename(Change::kRename, u"", u"", u"Order intake map", &p.project);
  Walk(page, rename);
  EXPECT_EQ(AttrOf(page, u"map", u"clv:hyperlink-toolname"), "Order intake map");
  EXPECT_EQ(TitleOf(page, u"map"), "Go to: Order intake map");
  EXPECT_EQ(TitleOf(page, u"gone"), "kept");
  EXPECT_EQ(TitleOf(page, u"site"), "Go to: Sites");  // no title before: the shown name
  EXPECT_EQ(TitleOf(page, u"web"), "");

  // The new type comes before the old one: the link whose hint was "_old" ends up with "_site".
  CHtmlUpdateHyperlink retype(Change::kRename, u"_site", u"_old", u"Sites", &p.project);
  Walk(page, retype);
  EXPECT_EQ(AttrOf(page, u"retyped", u"clv:hyperlink-toolhint"), "_site");

  // After the retyping, both "site" and "retyped" carry the hint "_site", so this single removal
  // covers them both.
  CHtmlUpdateHyperlink remove(Change::kRemove, u"_site", u"", u"Sites", &p.project);
  Walk(page, remove);
  // Removal is a second step after the walk: the visitor collects the links, and this call takes
  // them out of the page.
  RemoveCollectedHyperlinks(remove);
  const std::string body = N(formviewtest::Outer(page.ById(u"map").get()));
  IHTMLElement* found = nullptr;
  for (const char16_t* id : {u"site", u"retyped", u"gone"}) {  // the category's links, and the gone tool's
    // found is expected to stay null for each id, so there is no reference to release.
    page.doc3->getElementById(ATL::CComBSTR(id), &found);
    EXPECT_EQ(found, nullptr) << N(id);
  }
  EXPECT_NE(body.find("Order intake map"), std::string::npos);
}

TEST(CHtmlHyperlinkOnViewOpen, GoneLinksAreRemovedAndRenamedOnesFollow) {
  LinkedProject p;
  Page page(Link("map", p.MapLink(), "Old map") + Link("gone", kGone, "Old plan") +
            Link("current", p.MapLink(), "Order intake map"));
  CHtmlHyperlinkOnViewOpen open(&p.project);
  Walk(page, open);
  // As with the removal of a category, the walk comes first and the elements leave the page
  // afterwards.
  RemoveBrokenHyperlinks(open);
  EXPECT_EQ(AttrOf(page, u"map", u"clv:hyperlink-toolname"), "Order intake map");
  EXPECT_EQ(TitleOf(page, u"map"), "Go to: Order intake map");
  // The shown name was already right here, yet the link still gains the title it lacked.
  EXPECT_EQ(TitleOf(page, u"current"), "Go to: Order intake map");
  IHTMLElement* gone = nullptr;
  page.doc3->getElementById(ATL::CComBSTR(u"gone"), &gone);
  EXPECT_EQ(gone, nullptr);
}

}  // namespace
