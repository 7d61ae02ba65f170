// Controls whose shared data source the project cannot serve: the answer for each kind of
// mismatch, the labels of mark mode and the data sources that strip mode drops.

#include <gtest/gtest.h>

#include "core/catalog/CatalogProperty.h"
#include "core/globaldata/DataStore.h"
#include "lv/htmlview/DataSourceChecks.h"
#include "lv/tests/formview/FormViewTestKit.h"

namespace data_source_checks_test {

using formviewtest::AttrOf;
using formviewtest::Page;
using formviewtest::TestCatalogItem;
using formviewtest::TitleOf;
using formviewtest::Walk;
using Mode = CHtmlElemValidateDataSrcPath::EMode;

class DataSourceChecksTest : public ::testing::Test {
 protected:
  DataSourceChecksTest() {
    for (auto [type, items] : {std::pair{u"thing", TestCatalogItem::EItems::kSingle},
                               std::pair{u"many", TestCatalogItem::EItems::kCollection}}) {
      auto* catalog = new TestCatalogItem(type, items);
      catalog->AddProperty(u"text", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
      catalog->AddProperty(u"calc", DATAFORMAT_STRING, CONTROLTYPE_FORMULA);
      catalog->AddProperty(u"pick", DATAFORMAT_INT, CONTROLTYPE_LIST);
      store.GetCatalogItems()->Add(catalog);
    }
  }
  CDataStore store;
};

TEST_F(DataSourceChecksTest, MarkModeLabelsWhatTheCatalogCannotServe) {
  Page page(
      "<span id=formula clv:control=text clv:datatype=text clv:datasrc='/thing/calc' clv:invalid-datasrc=no "
      "title=stale>a</span>"
      "<span id=list clv:control=text clv:datatype=text clv:datasrc='/thing/pick'>b</span>"
      "<span id=gone clv:control=text clv:datatype=text clv:datasrc='/gone/text' clv:read-only=true>c</span>"
      "<span id=plain clv:control=text>d</span>");
  CHtmlElemValidateDataSrcPath mark(&store, Mode::kMark);
  Walk(page, mark);
  EXPECT_TRUE(mark.WasChanged());
  EXPECT_EQ(AttrOf(page, u"formula", u"clv:invalid-datasrc"), "<absent>");  // a stale label goes
  EXPECT_EQ(TitleOf(page, u"formula"), "");
  EXPECT_EQ(AttrOf(page, u"list", u"clv:invalid-datasrc"), "true");
  EXPECT_EQ(TitleOf(page, u"list"), "Data could not be shared because the custom data field properties have changed.");
  EXPECT_EQ(TitleOf(page, u"gone"),
            "Data could not be shared because the custom data field does not exist in this project.");
  EXPECT_EQ(AttrOf(page, u"gone", u"clv:read-only"), "true");  // never cleared
  EXPECT_EQ(CheckControlDataSource(page.ById(u"plain").get(), &store), kDataSourceGood);
  EXPECT_EQ(CheckControlDataSource(page.ById(u"list").get(), nullptr), kDataSourceMissing);
}

TEST_F(DataSourceChecksTest, DataTypesMustSuitTheProperty) {
  Page page(
      "<span id=int clv:control=text clv:datatype=integer clv:datasrc='/thing/text'></span>"
      "<span id=txt clv:control=text clv:datatype=text clv:datasrc='/thing/text'></span>");
  EXPECT_EQ(CheckControlDataSource(page.ById(u"int").get(), &store), kDataSourceMismatch);
  EXPECT_EQ(CheckControlDataSource(page.ById(u"txt").get(), &store), kDataSourceGood);
}

TEST_F(DataSourceChecksTest, StripModeDropsWhatCannotBeSharedThere) {
  Page page(
      "<span id=outside clv:control=text clv:datasrc='/many/text'></span>"
      "<span id=single clv:control=text clv:datasrc='/thing/text'></span>"
      "<table clv:datatable=table clv:datasrc-row='/many'><tbody>"
      "<tr clv:repeatrowindex=1><td><span id=same clv:control=text clv:datasrc='/many/text'></span></td>"
      "<td><span id=other clv:control=text clv:datasrc='/thing/text'></span></td></tr></tbody></table>"
      "<table clv:datatable=table><tbody><tr clv:repeatrowindex=1>"
      "<td><span id=unbound clv:control=text clv:datasrc='/many/text'></span></td></tr></tbody></table>");
  CHtmlElemValidateDataSrcPath strip(&store, Mode::kStrip);
  Walk(page, strip);
  EXPECT_TRUE(strip.WasChanged());
  EXPECT_EQ(AttrOf(page, u"outside", u"clv:datasrc"), "<absent>");
  EXPECT_EQ(AttrOf(page, u"single", u"clv:datasrc"), "/thing/text");
  EXPECT_EQ(AttrOf(page, u"same", u"clv:datasrc"), "/many/text");
  EXPECT_EQ(AttrOf(page, u"other", u"clv:datasrc"), "<absent>");
  EXPECT_EQ(AttrOf(page, u"unbound", u"clv:datasrc"), "<absent>");  // a repeating row without a type
}

}  // namespace data_source_checks_test
