// Formula references to controls and global data: renames followed as identifiers only,
// SETDATA targets cut where they cannot be written, the set of global data the formulas
// touch, and the reload of text boxes bound to calculated properties.

#include <gtest/gtest.h>

#include <vector>

#include "core/catalog/CatalogProperty.h"
#include "core/globaldata/DataStore.h"
#include "lv/formview/FormulaReferences.h"
#include "lv/tests/formview/FormViewTestKit.h"

namespace {

using formviewtest::AttrOf;
using formviewtest::N;
using formviewtest::Page;
using formviewtest::TestCatalogItem;
using formviewtest::W;
using formviewtest::Walk;

// Runs the formula visitors over small pages and reads the rewritten clv:formula attributes back.
// Renaming works on the text of a formula, with quoted text and function names left alone; the
// SETDATA check asks the data store's catalog whether a target can be written from where the
// control stands. The last two tests go the other way, from formulas and catalog to the data and
// text boxes they concern. Expected values show what must stay as well as what must change.
TEST(FormulaReferencesTest, RenameFollowsOnlyStandaloneIdentifiers) {
  struct Case {
    const char* formula;
    const char* expected;
  };
  const Case cases[] = {
      {"Total*2+SubTotal", "Sum*2+SubTotal"},
      {"TOTAL+total", "Sum+Sum"},                                        // any case matches; newName as passed
      {"total(3)+Total", "total(3)+Sum"},                                // a function of that name stays
      {"\"Total\"&Total", "\"Total\"&Sum"},                              // so does a quoted one
      {"Total_1+x.Total+\xC3\xA9Total", "Total_1+x.Sum+\xC3\xA9Total"},  // '.' ends an identifier, 'é' does not
      {"Totals", nullptr},
  };
  for (const Case& c : cases) {
    std::u16string formula = W(c.formula);
    const bool changed = RenameIdentifier(formula, u"Total", u"Sum");
    EXPECT_EQ(changed, c.expected != nullptr) << c.formula;
    EXPECT_EQ(N(formula), c.expected ? c.expected : c.formula);
  }
}

TEST(FormulaReferencesTest, UpdateFormulaRewritesFormulaControlsAndStopsOnEmptyNames) {
  const char* markup =
      "<span id=f clv:control=formula clv:formula='Total*2'></span>"
      "<span id=t clv:control=text clv:formula='Total'></span>";
  Page page(markup);
  // The old name is given in lower case and still matches "Total". The text box carries a formula
  // attribute too, yet stays as it is because its control kind is not formula.
  CHtmlUpdateFormula rename(u"total", u"Sum");
  Walk(page, rename);
  EXPECT_TRUE(rename.WasChanged());
  EXPECT_EQ(AttrOf(page, u"f", u"clv:formula"), "Sum*2");
  EXPECT_EQ(AttrOf(page, u"t", u"clv:formula"), "Total");

  // An empty new name would leave "*2" behind, and a null old name has nothing to match, so either
  // one turns the visitor into a no-op.
  for (auto [from, to] : {std::pair<const char16_t*, const char16_t*>{u"Total", u""}, {nullptr, u"Sum"}}) {
    Page untouched(markup);
    CHtmlUpdateFormula empty(from, to);
    Walk(untouched, empty);
    EXPECT_FALSE(empty.WasChanged());
    EXPECT_EQ(AttrOf(untouched, u"f", u"clv:formula"), "Total*2");
  }
}

// Fills a store with two types that both have a cost property: project, of which there is a single
// item, and task, a collection. The difference decides where SETDATA may write.
class SetDataTargetTest : public ::testing::Test {
 protected:
  SetDataTargetTest() {
    for (auto [type, items] : {std::pair{u"project", TestCatalogItem::EItems::kSingle},
                               std::pair{u"task", TestCatalogItem::EItems::kCollection}}) {
      auto* catalog = new TestCatalogItem(type, items);
      catalog->AddProperty(u"cost", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE);
      // The item is handed to the store's catalog list, and the fixture keeps no pointer to it.
      store.GetCatalogItems()->Add(catalog);
    }
  }
  CDataStore store;
};

// A target stays if it names a single item outside a table, or the type that the surrounding table
// repeats through clv:datasrc-row. In a table without that binding even a single item is refused,
// since several rows would write to one value. A refused call is replaced by its first argument.
TEST_F(SetDataTargetTest, PastedSetDataKeepsOnlyWritableTargets) {
  Page page(
      "<span id=single clv:control=formula clv:formula='setdata(a+b, \"/project/cost\")'></span>"
      "<span id=many clv:control=formula clv:formula='SETDATA(max(a,b), \"/task/cost\")'></span>"
      "<span id=unknown clv:control=formula clv:formula='SETDATA(a, \"/gone/cost\")'></span>"
      "<span id=plain clv:control=formula clv:formula='a+b'></span>"
      "<table id=t1 clv:datatable=table clv:datasrc-row='/task'><tbody><tr clv:repeatrowindex=1>"
      "<td><span id=ownrow clv:control=formula clv:formula='SETDATA(a, \"/task/cost\")'></span></td>"
      "</tr></tbody></table>"
      "<table id=t2 clv:datatable=table><tbody><tr clv:repeatrowindex=1>"
      "<td><span id=unbound clv:control=formula clv:formula='SETDATA(a, \"/project/cost\")'></span></td>"
      "</tr></tbody></table>");
  CHtmlValidateSetDataFunction validate(&store);
  Walk(page, validate);
  EXPECT_EQ(AttrOf(page, u"single", u"clv:formula"), "setdata(a+b, \"/project/cost\")");
  EXPECT_EQ(AttrOf(page, u"many", u"clv:formula"), "max(a,b)");  // commas of its own kept
  EXPECT_EQ(AttrOf(page, u"unknown", u"clv:formula"), "a");
  EXPECT_EQ(AttrOf(page, u"plain", u"clv:formula"), "a+b");
  EXPECT_EQ(AttrOf(page, u"ownrow", u"clv:formula"), "SETDATA(a, \"/task/cost\")");
  EXPECT_EQ(AttrOf(page, u"unbound", u"clv:formula"), "a");

  // Without a store no target can be looked up, so a path that was accepted above is cut here.
  Page noStore("<span id=f clv:control=formula clv:formula='SETDATA(a, \"/project/cost\")'></span>");
  CHtmlValidateSetDataFunction without(nullptr);
  Walk(noStore, without);
  EXPECT_EQ(AttrOf(noStore, u"f", u"clv:formula"), "a");
}

// Paths are kept in lower case, whatever the spelling in the formula, and blanks around the
// argument do not matter. Nested elements are visited, and attributes other than formula are
// ignored. The path /a1/b does not get into the set.
TEST(FormulaReferencesTest, AccessedSetHoldsReadAndWrittenPaths) {
  auto xml = formviewtest::Xml(
      "<form>"
      "<f formula='GETDATA( \"/Project/Cost\" ) + getdata(\"/task/name\")'/>"
      "<f formula='SETDATA(getdata(\"/a1/b\"), \"/project/total\")'/>"
      "<g><f formula='getdata(\"/x/y_z\")*2'/></g>"
      "<f other='getdata(\"/no/formula\")'/>"
      "</form>");
  CGlobalDataAccessedFromFormula accessed;
  accessed.Rebuild(xml.get());
  EXPECT_EQ(accessed.GetPaths(),
            (std::set<std::u16string>{u"/project/cost", u"/task/name", u"/project/total", u"/x/y_z"}));

  // A change names an item, a type and a property; type and property together must equal a path.
  // So x and y_z match /x/y_z, while task with an empty property does not match /task/name.
  EXPECT_TRUE(accessed.IsAffectedBy({{u"{1}", u"x", u"y_z"}}));
  EXPECT_FALSE(accessed.IsAffectedBy({{u"{1}", u"task", u""}, {u"{2}", u"a1", u"b"}}));
  // Rebuilding from null empties the set, so paths of an earlier document do not linger.
  accessed.Rebuild(nullptr);
  EXPECT_TRUE(accessed.GetPaths().empty());
  EXPECT_FALSE(accessed.IsAffectedBy({{u"{1}", u"x", u"y_z"}}));
}

TEST_F(SetDataTargetTest, TextBoxesOfCalculatedPropertiesAreReloaded) {
  auto* catalog = new TestCatalogItem(u"calc", TestCatalogItem::EItems::kSingle);
  // The formula control type is what marks this property as calculated; project/cost has a plain
  // one.
  catalog->AddProperty(u"sum", DATAFORMAT_FLOAT, CONTROLTYPE_FORMULA);
  store.GetCatalogItems()->Add(catalog);
  Page page(
      "<span id=calc clv:control=text clv:datasrc='/calc/sum'></span>"
      "<span id=typed clv:control=text clv:datasrc='/project/cost'></span>"
      "<span id=date clv:control=date clv:datasrc='/calc/sum'></span>"
      "<div id=div clv:control=text clv:datasrc='/calc/sum'></div>"
      "<span id=half clv:control=text clv:datasrc='/calc'></span>");
  std::vector<std::string> reloaded;
  // The visitor reports boxes through this callback, which here just notes their ids in page
  // order.
  CHtmlUpdateTextBoxTooltip reload(
      &store, [&](IHTMLElement* element) { reloaded.push_back(N(GetHTMLNodeAttributeText(element, u"id"))); });
  Walk(page, reload);
  // Each other element misses one condition: an ordinary property, a date control, a div in place
  // of a span, and a path without a property.
  EXPECT_EQ(reloaded, std::vector<std::string>{"calc"});
}

}  // namespace
