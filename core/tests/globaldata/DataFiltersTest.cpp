/*
 * Checks the small predicate objects that pick data items, catalog items and catalog properties,
 * both called directly and handed to a collection's Find. Doubles on the stack carry just the
 * type, GUID or flag that a predicate reads; the property value filter also needs a store, because
 * its list values come from the catalog item there. Together the cases settle what null and empty
 * arguments match, and that types, keys and values compare with regard to case.
 */
#include <gtest/gtest.h>

#include "core/globaldata/DataFilters.h"
#include "core/globaldata/DataStore.h"
#include "core/tests/DataTestDoubles.h"

namespace {

// The two GUIDs differ in their last byte alone, so a comparison that stopped short of it would
// take one for the other.
constexpr GUID kGuidA{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
constexpr GUID kGuidB{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 12}};

TEST(DataFiltersTest, TypeFilterComparesExactly) {
  CTestDataItem activity(u"activity"), untyped(u"");
  EXPECT_TRUE(CDataTypeFilter(u"activity").IsValid(&activity));
  EXPECT_FALSE(CDataTypeFilter(u"Activity").IsValid(&activity));
  // A null type counts as the empty type: it refuses "activity" and accepts the item without a
  // type.
  EXPECT_FALSE(CDataTypeFilter(nullptr).IsValid(&activity));
  EXPECT_TRUE(CDataTypeFilter(nullptr).IsValid(&untyped));
}

TEST(DataFiltersTest, GuidFinder) {
  CTestDataItem a(u"t", kGuidA), b(u"t", kGuidB), none(u"t", GUID_NULL);
  EXPECT_TRUE(CDataItemFindByGUID(kGuidA)(&a));
  EXPECT_FALSE(CDataItemFindByGUID(kGuidA)(&b));
  // GUID_NULL matches nothing, not even an item whose own GUID is null, so an item without an
  // identity cannot turn up in a search.
  EXPECT_FALSE(CDataItemFindByGUID(GUID_NULL)(&none));
  CDataItems items;
  items.Add(&none);
  items.Add(&a);
  items.Add(&b);
  EXPECT_EQ(items.Find(CDataItemFindByGUID(kGuidB)), &b);
  EXPECT_EQ(items.Find(CDataItemFindByGUID(GUID_NULL)), nullptr);
}

TEST(DataFiltersTest, PropertyValueFilter) {
  CDataStore store;
  auto* catalog = new CTestCatalogItem(u"variable");
  catalog->AddProperty(u"level", DATAFORMAT_INT, CONTROLTYPE_LIST);
  // The store deletes its catalog items but not its data items, hence new for this one and stack
  // objects for the variables.
  store.GetCatalogItems()->Add(catalog);

  // A kind that hands out list values when asked for them, as the real kinds do.
  class CListItem : public CTestDataItem {
   public:
    using CTestDataItem::CTestDataItem;

   protected:
    std::u16string GetPropertyImpl(const char16_t* key, EPropertyAccessOption option) override {
      std::u16string value = CTestDataItem::GetPropertyImpl(key, option);
      // The stored index "1" is handed out as it is unless the paoListValue bit is set; then it
      // becomes "high", the second entry of the list.
      return (option & paoListValue) ? ConvertListIndexToValue(key, value.c_str()) : value;
    }
  };
  catalog->lists[u"level"] = {{u"Low", u"low"}, {u"High", u"high"}};
  CListItem variable(u"variable");
  CTestDataItem other(u"other");
  variable.Put(u"level", u"1");
  other.Put(u"level", u"1");
  store.GetDataItems()->Add(&variable);

  EXPECT_TRUE(CFilterByPropertyValue(u"variable", u"level", u"1", false).IsValid(&variable));
  // The last argument picks the form that is compared: false takes the stored index "1", true the
  // list value "high", and neither accepts the other's text.
  EXPECT_FALSE(CFilterByPropertyValue(u"variable", u"level", u"high", false).IsValid(&variable));
  EXPECT_TRUE(CFilterByPropertyValue(u"variable", u"level", u"high", true).IsValid(&variable));
  EXPECT_FALSE(CFilterByPropertyValue(u"variable", u"level", u"1", true).IsValid(&variable));
  // A property that was never set reads as empty and a null value counts as empty, so the two
  // match.
  EXPECT_TRUE(CFilterByPropertyValue(u"variable", u"unknown", nullptr, false).IsValid(&variable));

  // Another type is refused without reading its property.
  EXPECT_FALSE(CFilterByPropertyValue(u"variable", u"level", u"1", false).IsValid(&other));
  EXPECT_EQ(other.reads, 0);
  store.GetDataItems()->Remove(&variable);
}

TEST(DataFiltersTest, CollectionTypeFilter) {
  CTestCatalogItem many, single, blank, junk;
  many.flags[IF_COLLECTIONTYPE] = u"1";
  single.flags[IF_COLLECTIONTYPE] = u"2";
  junk.flags[IF_COLLECTIONTYPE] = u"x";
  EXPECT_TRUE(CCollectionTypeFilter(1).IsValid(&many));
  EXPECT_TRUE(CCollectionTypeFilter(2).IsValid(&single));
  EXPECT_FALSE(CCollectionTypeFilter(2).IsValid(&many));
  // A missing flag and, below, a text that is no number both count as collection type 0.
  EXPECT_TRUE(CCollectionTypeFilter(0).IsValid(&blank));
  EXPECT_TRUE(CCollectionTypeFilter(0).IsValid(&junk));
}

TEST(DataFiltersTest, CatalogFinders) {
  CTestCatalogItem named(u"task"), unnamed(u"");
  EXPECT_TRUE(CCatalogTypeFind(u"task")(&named));
  EXPECT_FALSE(CCatalogTypeFind(u"Task")(&named));
  EXPECT_TRUE(CCatalogTypeFind(nullptr)(&unnamed));

  named.AddProperty(u"cost", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE);
  EXPECT_NE(named.GetProperties()->Find(CCatalogPropertyFind(u"cost")), nullptr);
  EXPECT_EQ(named.GetProperties()->Find(CCatalogPropertyFind(u"Cost")), nullptr);
  EXPECT_EQ(unnamed.GetProperties()->Find(CCatalogPropertyFind(u"cost")), nullptr);
  EXPECT_EQ(named.GetProperties()->Find(CCatalogPropertyFind(nullptr)), nullptr);
}

}  // namespace
