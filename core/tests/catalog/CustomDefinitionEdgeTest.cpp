// Edge cases of user data definitions: how records of a category without fields fare by
// the category's collection type, and how the packed text of list choices is read.
#include <gtest/gtest.h>

#include <string>

#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/project/ProjectDocument.h"
#include "core/tests/CustomCategoryKit.h"

namespace {

TEST(CustomDefinitionEdgeTest, OnlyCategoriesOfManyRecordsLoseThemWithTheirLastField) {
  // A stored category without its collection type reads as 0: its records must survive.
  const struct {
    const char16_t* collectionType;
    int recordsLeft;
  } cases[] = {{u"1", 0}, {u"2", 2}, {u"0", 2}, {u"3", 2}};
  for (const auto& c : cases) {
    CProjectDocument project;
    CDataDocument* doc = project.GetDataDoc();
    doc->GetCustomCatalogItems()->Add(MakeCategory(u"_bare", c.collectionType));
    for (int i = 0; i < 2; ++i) doc->GetCustomDataItems()->Add(new CCustomDataItem(u"_bare"));
    doc->UpdateCustomDataItems(nullptr);
    EXPECT_EQ(doc->GetCustomDataItems()->GetCount(), c.recordsLeft)
        << "collection type " << static_cast<char>(c.collectionType[0]);
    CRuntimeManager::Instance().SetDirty(false);
  }
}

TEST(CustomDefinitionEdgeTest, ANewRecordHoldsTheDefaultsAndCountsAsAChange) {
  CCustomCatalogItem* category = MakeCategory(u"_c");
  AddField(category, u"A", DATAFORMAT_INT, CONTROLTYPE_SINGLE, u"1");
  AddField(category, u"B", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
  CRuntimeManager::Instance().SetDirty(false);
  auto* record = dynamic_cast<CCustomDataItem*>(category->CreateNewItem());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(std::u16string(record->GetItemType()), u"_c");
  ASSERT_EQ(record->GetCustomDataProperties()->GetCount(), 2);
  CCustomDataProperty* a = record->GetCustomDataProperties()->GetAt(0);
  CCustomDataProperty* b = record->GetCustomDataProperties()->GetAt(1);
  EXPECT_EQ(std::u16string(a->GetName()) + u"=" + a->GetValue(), u"A=1");
  EXPECT_EQ(std::u16string(b->GetName()) + u"=" + b->GetValue(), u"B=");
  EXPECT_TRUE(a->IsDirty());
  EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());
  CRuntimeManager::Instance().SetDirty(false);
  delete record;
  delete category;
}

TEST(CustomDefinitionEdgeTest, PackedListChoicesReadLikeTheirWriter) {
  const struct {
    const char16_t* packed;
    CListValues pairs;
  } cases[] = {
      {u"a|1|2", {{u"a", u"12"}}},  // a second "|" in one pair is dropped
      {u"ab/", {{u"ab", u""}}},     // a trailing escape adds nothing
      {u"a|x/", {{u"a", u"x"}}},
      {u"/x", {{u"x", u""}}},
      {u"a", {{u"a", u""}}},
      {u",", {{u"", u""}, {u"", u""}}},
      {u"a/|b|c/,d", {{u"a|b", u"c,d"}}},
      {nullptr, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(CCustomCatalogItem::EscapedPairsSplit(c.packed), c.pairs);
  const CListValues awkward = {{u"a/b|", u",|/"}, {u"", u""}, {u"x,y", u"/"}};
  EXPECT_EQ(CCustomCatalogItem::EscapedPairsSplit(CCustomCatalogItem::MakeListValuesString(awkward).c_str()), awkward);
}

}  // namespace
