// The insertion-context map: what it holds for a control, a data table and an insertion
// place, and the catalog item a data-source path names.

#include <gtest/gtest.h>

#include <string>

#include "lv/formdialogs/HtmlElementProperties.h"
#include "lv/tests/dialogs/DataDialogFixture.h"
#include "lv/tests/formview/FormViewTestKit.h"

namespace {

using formviewtest::N;
using formviewtest::Page;
using Map = CHtmlElementProperties;

// A data table bound in rows ("_risk") and columns ("_team") with an empty row filter;
// its first row and column are plain, the second row and column repeat.
constexpr std::string_view kPage =
    "<html><body><p id=outside><input id=loose clv:control=text clv:datasrc=/_risk/_cost></p>"
    "<table id=layout><tr><td id=layoutcell>x</td></tr></table>"
    "<table id=grid clv:datatable=table clv:datasrc-row=/_risk clv:datamode-row=filter clv:filter-row=''"
    " clv:datasrc-col=/_team clv:datamode-col=all><tbody>"
    "<tr><td id=plain><input id=plainbox clv:control=text></td><td clv:repeatcolindex=1 id=colcell>c</td></tr>"
    "<tr clv:repeatrowindex=1><td id=rowcell><input id=rowbox clv:control=text clv:read-only=true></td>"
    "<td clv:repeatcolindex=1><input id=bothbox clv:control=date></td></tr>"
    "</tbody></table></body></html>";

// Loads a page with a loose control, a plain table and a bound data table, and checks the property
// map gathered for an element or an insertion place in it. Dump flattens a map to one line of
// name=value pairs in the map's own order, so a whole map is compared as a string. Further tests
// cover the map's single-property helpers and the lookup from a data-source path to a catalog
// item, which needs an open project.
std::string Dump(const Map& map) {
  std::string text;
  for (const auto& [name, value] : map) text += (text.empty() ? "" : " ") + N(name) + "=" + N(value);
  return text;
}

TEST(HtmlElementPropertiesTest, TheMapHoldsTheContextOfEachControlTableAndPlace) {
  const Page page(kPage);
  // What a place in a repeating part of the grid inherits from the table. The markup's
  // clv:datatable=table is recorded as "true", and the empty clv:filter-row is missing altogether.
  const std::string table =
      "clv:datamode-col=all clv:datamode-row=filter clv:datasrc-col=/_team "
      "clv:datasrc-row=/_risk clv:datatable=true";
  // A case names an element, a place or neither. The table's context is added only inside a
  // repeating row or column: "rowbox" sits in the repeating row and gets it together with
  // clv:repeatrowindex, while "plainbox" in the same table yields only its own control type.
  const struct {
    const char16_t* element;
    const char16_t* place;
    std::string expected;
  } cases[] = {
      {u"loose", nullptr, "clv:control=text clv:datasrc=/_risk/_cost"},
      {u"plainbox", nullptr, "clv:control=text"},
      {u"layout", nullptr, ""},
      {u"grid", nullptr, "clv:control=datatable " + table},
      {u"rowbox", nullptr, "clv:control=text " + table + " clv:read-only=true clv:repeatrowindex=true"},
      {u"bothbox", nullptr, "clv:control=date " + table + " clv:repeatcolindex=true clv:repeatrowindex=true"},
      {nullptr, u"colcell", table + " clv:repeatcolindex=true"},
      {nullptr, u"rowcell", table + " clv:repeatrowindex=true"},
      {nullptr, u"plain", ""},
      {nullptr, u"layoutcell", ""},
      {nullptr, u"outside", ""},
      {nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    Map map;
    const auto element = c.element ? page.ById(c.element) : platform::ComPtr<IHTMLElement>();
    const auto place = c.place ? page.ById(c.place) : platform::ComPtr<IHTMLElement>();
    Map::LoadFromElement(map, element.get(), place.get());
    EXPECT_EQ(Dump(map), c.expected) << N(c.element ? c.element : c.place ? c.place : u"(none)");
  }
}

TEST(HtmlElementPropertiesTest, EmptyNamesAndEmptyAttributesLeaveTheMapAlone) {
  const Page page(kPage);
  Map map;
  Map::SetProperty(map, u"", u"x");
  // The name is given without its prefix and stored as "clv:datasrc". A null value still creates
  // the entry, with empty text, whereas the empty name above creates none.
  Map::SetProperty(map, u"datasrc", nullptr);
  EXPECT_EQ(Dump(map), "clv:datasrc=");
  EXPECT_EQ(Map::GetProperty(map, u"never"), u"");
  EXPECT_FALSE(Map::HasProperty(map, u"never"));
  EXPECT_FALSE(Map::HasProperty(map, u""));
  Map::SetProperty(map, u"filter-row", u"kept");
  // Copying an empty attribute must not overwrite a value already in the map, so "kept" stays. A
  // null element and a null attribute name are accepted and change nothing.
  Map::CopyAttribute(map, page.ById(u"grid").get(), u"filter-row");  // empty on the table
  Map::CopyAttribute(map, nullptr, u"datasrc");
  Map::CopyAttribute(map, page.ById(u"grid").get(), nullptr);
  EXPECT_EQ(Dump(map), "clv:datasrc= clv:filter-row=kept");
  Map::RemoveProperty(map, u"datasrc");
  // Removing an empty or unknown name does nothing, so callers need not check for the entry first.
  Map::RemoveProperty(map, u"");
  Map::RemoveProperty(map, u"never");
  EXPECT_EQ(Dump(map), "clv:filter-row=kept");
}

// Needs the project and service of the data dialog fixture, as the lookup takes only a path and
// finds the catalog through the open project.
class FindCatalogItemTest : public lvtest::DataDialogTest {};

// Only the first part of the path decides: "/_risk/_cost" and "/_risk" give the same item. An
// unknown item or an empty path gives null.
TEST_F(FindCatalogItemTest, ThePathsItemPartNamesTheCatalogItem) {
  CCatalogItem* risk = AddCategory(u"_risk", u"Risk");
  EXPECT_EQ(FindCatalogItemForDataSrc(u"/_risk/_cost"), risk);
  EXPECT_EQ(FindCatalogItemForDataSrc(u"/_risk"), risk);
  EXPECT_EQ(FindCatalogItemForDataSrc(u"/_unknown/_cost"), nullptr);
  EXPECT_EQ(FindCatalogItemForDataSrc(u""), nullptr);
  service->SetViewer(true);  // closes without a question
  // The pointer in risk is not used after this call, because closing the project may end the
  // item's life.
  service->CloseProject();
  EXPECT_EQ(FindCatalogItemForDataSrc(u"/_risk/_cost"), nullptr) << "no project open";
}

}  // namespace
