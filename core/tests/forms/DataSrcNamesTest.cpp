// Data sources by their display names, property names sorted by them, and copies of data
// items' values.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/forms/DataSrcNames.h"
#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataStore.h"
#include "core/globaldata/RichTextData.h"
#include "core/tests/CustomCategoryKit.h"
#include "core/tests/DataTestDoubles.h"
#include "testkit/TestKit.h"
#include "testkit/TestLocale.h"

namespace {

// A store with the type "risk" ("Risk") and a type without display name.
class DataSrcNamesTest : public ::testing::Test {
 protected:
  // The types cover the cases the tests need: "code" has an empty display name, "score" accepts 0
  // to 10, "notes" is a memo field, and "hidden" gets no IF_UINAME although its "owner" has a
  // display name.
  DataSrcNamesTest() {
    risk = new CTestCatalogItem(u"risk");
    risk->flags[IF_UINAME] = u"Risk";
    Add(risk, u"owner", u"Owner", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
    Add(risk, u"code", u"", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
    Add(risk, u"score", u"Score", DATAFORMAT_INT, CONTROLTYPE_SINGLE, u"0", u"10");
    Add(risk, u"notes", u"Notes", DATAFORMAT_STRING, CONTROLTYPE_MEMO);
    store.GetCatalogItems()->Add(risk);
    auto* hidden = new CTestCatalogItem(u"hidden");
    Add(hidden, u"owner", u"Owner", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
    store.GetCatalogItems()->Add(hidden);
  }
  static void Add(CCatalogItem* type, const char16_t* name, const char16_t* uiName, int dataFormat, int controlType,
                  const char16_t* min = u"", const char16_t* max = u"") {
    type->CreateProperty(name, uiName, name, dataFormat, controlType, min, max, u"", u"", u"");
  }

  CDataStore store;
  // Set by the constructor and added to the store there; the tests pass it directly to the
  // overload that takes a type instead of a path.
  CTestCatalogItem* risk;
};

TEST_F(DataSrcNamesTest, DisplayNamesOfPaths) {
  // The type's name stands alone when the property is missing, unknown or without a display name.
  // A type that is unknown or has no display name empties the whole result, so "/hidden/owner"
  // does not give "Owner". The leading slash is optional.
  const struct {
    const char16_t* path;
    const char16_t* shown;
  } cases[] = {
      // clang-format off
      {u"/risk/owner", u"Risk / Owner"}, {u"/risk/code", u"Risk"},  {u"/risk/unknown", u"Risk"},
      {u"/risk", u"Risk"},               {u"risk/owner", u"Risk / Owner"}, {u"/hidden/owner", u""},
      {u"/nothing/owner", u""},          {u"", u""},
      // clang-format on
  };
  for (const auto& c : cases) EXPECT_EQ(DataSrcToUIPathName(c.path, &store), c.shown) << lvtest::Utf8(c.path);
  // The first argument decides between the path overload and the type overload, so the null
  // pointers are cast to name the one that is meant.
  EXPECT_EQ(DataSrcToUIPathName(static_cast<const char16_t*>(nullptr), &store), u"");
  EXPECT_EQ(DataSrcToUIPathName(u"/risk/owner", nullptr), u"");
  EXPECT_EQ(DataSrcToUIPathName(risk, u"score"), u"Risk / Score");
  EXPECT_EQ(DataSrcToUIPathName(risk, nullptr), u"");
  EXPECT_EQ(DataSrcToUIPathName(static_cast<CCatalogItem*>(nullptr), u"score"), u"");
}

TEST(CompareDisplayStringPredicate, SortsByDisplayNamesNumbersFirst) {
  // Stays in force for the whole test, so the expected order, with "." as the decimal point, does
  // not depend on the machine's settings.
  lvtest::ScopedUserLocale locale("en-US");
  CTestCatalogItem type(u"t");
  const std::pair<const char16_t*, const char16_t*> properties[] = {
      {u"a", u"Item 10"}, {u"b", u"Item 9"}, {u"c", u"item 2"}, {u"d", u"10"},    {u"e", u"9.5"},
      {u"f", u"1.7x"},    {u"g", u"1.10"},   {u"h", u"1.5"},    {u"i", u"Item 9"}};
  for (const auto& [name, ui] : properties) {
    type.CreateProperty(name, ui, name, DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u"");
  }
  // "none" is the one name without a property in the type; "b" and "i" share the display name
  // "Item 9".
  std::vector<std::u16string> names = {u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h", u"i", u"none"};
  // The sort must be stable because "b" and "i" compare as equal: only their input order puts "b"
  // first. Numbers inside texts count by value and case is ignored, which gives "item 2", "Item
  // 9", "Item 10"; a plain character comparison would put "Item 10" before "Item 9" and "item 2"
  // last.
  std::stable_sort(names.begin(), names.end(), CompareDisplayStringPredicate(&type));
  // 1.10 and 1.5 by value; "1.7x" is no number and sorts with the texts, after the empty
  // display name of an unknown property.
  EXPECT_EQ(names, (std::vector<std::u16string>{u"g", u"h", u"e", u"d", u"none", u"f", u"c", u"b", u"i", u"a"}));
  const CompareDisplayStringPredicate less(&type);
  // The standard sort algorithms need a strict ordering, so for equal names the predicate must be
  // false in both directions.
  EXPECT_FALSE(less(u"b", u"i"));
  EXPECT_FALSE(less(u"i", u"b")) << "equal display names are equivalent";
}

TEST_F(DataSrcNamesTest, CopyChangesOnlyDifferingAcceptedValues) {
  CTestDataItem source(u"risk");
  CTestDataItem target(u"risk");
  // Both items live on the stack while the store outlasts them, so they have to be removed again
  // before the test ends.
  store.GetDataItems()->Add(&source);
  store.GetDataItems()->Add(&target);
  const std::u16string pictures = kRichTextImageDataMarker;
  source.Put(u"owner", u"Ann");
  source.Put(u"code", u"R1");
  source.Put(u"score", u"50");
  // The value has two parts: HTML that refers to picture {P}, then the marker followed by that id
  // and its data. Both parts have to arrive together, or the copied HTML would refer to a picture
  // the target lacks.
  source.Put(u"notes", u"<img src=\"zid://picture/{P}\"/>" + pictures + u"{P}QUJD");
  target.Put(u"owner", u"Ann");
  target.Put(u"code", u"R0");
  target.Put(u"score", u"3");
  target.Put(u"notes", u"<p>{old}</p>" + pictures + u"{old}WFla");

  CopyDataItemValues(&source, &target);
  EXPECT_EQ(target.Stored(u"owner"), u"Ann");
  EXPECT_EQ(target.Stored(u"code"), u"R1");
  EXPECT_EQ(target.Stored(u"score"), u"3") << "50 lies beyond the maximum; the target keeps its value";
  EXPECT_EQ(target.Stored(u"notes"), source.Stored(u"notes")) << "the HTML comes with its picture, the old one goes";
  const int writes = target.writes;
  // "score" still differs here, 50 against 3, so the unchanged counter also shows that a refused
  // value is not counted as a write.
  CopyDataItemValues(&source, &target);
  EXPECT_EQ(target.writes, writes) << "nothing differs any more";

  // No expectations follow these calls: they only have to return, with either side null and with
  // an item whose type the store does not know serving as source and target at once.
  CopyDataItemValues(nullptr, &target);
  CopyDataItemValues(&source, nullptr);
  CTestDataItem loose(u"unknown");
  CopyDataItemValues(&loose, &loose);
  store.GetDataItems()->Remove(&source);
  store.GetDataItems()->Remove(&target);
}

TEST(CopyDataItemValues, CustomTargetTakesTheCategorysFieldsFirst) {
  CDataStore store;
  CCustomCatalogItem* category = MakeCategory(u"_issue");
  AddField(category, u"title", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
  AddField(category, u"size", DATAFORMAT_INT, CONTROLTYPE_SINGLE);
  store.GetCatalogItems()->Add(category);
  CCustomDataItem source(u"_issue");
  source.AddCustomDataProperty(u"title", u"Leak");
  source.AddCustomDataProperty(u"size", u"4");
  CCustomDataItem target(u"_issue");  // holds no fields yet
  store.GetDataItems()->Add(&source);
  store.GetDataItems()->Add(&target);

  // The target was never given "title" or "size", so reading them back shows that the copy created
  // the fields as well as filling them.
  CopyDataItemValues(&source, &target);
  EXPECT_EQ(target.GetProperty(u"title"), u"Leak");
  EXPECT_EQ(target.GetProperty(u"size"), u"4");
  // The items are declared after the store and so are destroyed before it; without the removal the
  // store would be left with pointers to dead objects.
  store.GetDataItems()->Remove(&source);
  store.GetDataItems()->Remove(&target);
}

}  // namespace
