// User categories: their item flags and the records of their renames, the lookups of their
// field definitions, the records they make and hand to the data document, and the packed
// text of list choices.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/catalog/CustomDefChange.h"
#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/processmap/ProcessVariables.h"
#include "core/project/ProjectDocument.h"
#include "core/tests/CustomCategoryKit.h"

namespace custom_catalog_item_test {

// Keeps a copy of each change notice and of its record: the record lives only during the
// notice.
struct CChangeRecorder : CObserver<CCatalogItem> {
  struct Heard {
    int kind;
    std::optional<CCustomDefChange> record;
  };
  std::vector<Heard> heard;
  void OnNotify(CCatalogItem*, int kind, std::intptr_t data) override {
    // The notice passes the record's address as an integer, with zero for no record.
    const auto* change = reinterpret_cast<const CCustomDefChange*>(data);
    heard.push_back({kind, change ? std::optional<CCustomDefChange>(*change) : std::nullopt});
  }
};

TEST(CustomCatalogItemTest, ItemFlagsReadTheirTextsAndNotifyOnlyChanges) {
  CCustomCatalogItem item;
  // The array is indexed by flag minus one, so its order follows the flag numbers. Numeric flags
  // start as "0" and texts as empty.
  const std::u16string fresh[] = {u"", u"0", u"", u"", u"0", u"0"};
  for (int flag = IF_TYPE; flag <= IF_CANDELETE; ++flag) EXPECT_EQ(item.GetItemFlag(flag), fresh[flag - 1]) << flag;
  for (int flag : {0, 7, -1}) EXPECT_EQ(item.GetItemFlag(flag), u"") << flag;

  CChangeRecorder recorder;
  // The qualified call names the CCatalogItem subject, the one whose notices CChangeRecorder can
  // receive.
  item.CSubject<CCatalogItem>::Attach(&recorder);
  item.SetItemFlag(IF_TYPE, u"_cost");
  item.SetItemFlag(IF_TYPE, u"_cost");  // unchanged: nothing
  item.SetItemFlag(IF_TYPE, u"_Cost");  // another case is another key
  ASSERT_EQ(recorder.heard.size(), 2u);
  ASSERT_TRUE(recorder.heard[1].record);
  EXPECT_EQ(*recorder.heard[1].record,
            CCustomDefChange(CCustomDefChange::ctItemTypeChanged, u"_Cost", u"", u"_cost", u"_Cost"));
  EXPECT_EQ(recorder.heard[1].kind, 0);

  recorder.heard.clear();
  item.SetItemFlag(IF_UINAME, u"Costs");
  item.SetItemFlag(IF_UINAME, nullptr);
  ASSERT_EQ(recorder.heard.size(), 2u);
  ASSERT_TRUE(recorder.heard[1].record);
  // Null clears the label. The first text of this record is the new label, here empty, and not the
  // item's type, which is "_Cost" by now.
  EXPECT_EQ(*recorder.heard[1].record,
            CCustomDefChange(CCustomDefChange::ctItemUINameChanged, u"", u"", u"Costs", u""));

  // The other flags notify with no record, and only when the value changes.
  recorder.heard.clear();
  // Six writes follow and three notify: the plural, the collection type and the first CANCREATE. "
  // 2nd" still reads as 2, 1.5 still reads as true, and flag 9 is unknown.
  item.SetItemFlag(IF_UINAMEPLURAL, u"Many costs");
  item.SetItemFlag(IF_COLLECTIONTYPE, u"2");
  item.SetItemFlag(IF_COLLECTIONTYPE, u" 2nd");  // still 2
  item.SetItemFlag(IF_CANCREATE, u"1");
  item.SetItemFlag(IF_CANCREATE, u"1.5");  // still true
  item.SetItemFlag(9, u"1");
  ASSERT_EQ(recorder.heard.size(), 3u);
  for (const auto& h : recorder.heard) EXPECT_FALSE(h.record);
  EXPECT_FALSE(item.IsDirty());
  // The recorder is declared after the item and so dies first; detaching keeps the item from
  // holding a dead observer during its own destruction.
  item.CSubject<CCatalogItem>::Detach(&recorder);

  // How the texts of the numeric flags read.
  const struct {
    int flag;
    const char16_t* text;
    const char16_t* stored;
  } reads[] = {
      {IF_COLLECTIONTYPE, u"2abc", u"2"}, {IF_COLLECTIONTYPE, u"x2", u"0"}, {IF_COLLECTIONTYPE, u"-1", u"-1"},
      {IF_CANCREATE, u"1.5", u"1"},       {IF_CANCREATE, u"0.5", u"0"},     {IF_CANCREATE, u"yes", u"0"},
      {IF_CANCREATE, u"", u"0"},          {IF_CANCREATE, nullptr, u"0"},    {IF_CANDELETE, u"-3", u"1"},
      {IF_CANDELETE, u"2abc", u"0"},
  };
  // Two ways of reading meet in this table. The collection type takes the leading integer, so
  // "2abc" gives 2. The permission flags need the whole text to be a number and drop its fraction
  // before testing for zero: 1.5 and -3 give 1, while 0.5 and "2abc" give 0.
  for (const auto& r : reads) {
    CCustomCatalogItem fresh;
    // Starting from 1 shows that a stored 0 comes from the text and is not just the default left
    // in place.
    if (r.flag == IF_CANCREATE || r.flag == IF_CANDELETE) fresh.SetItemFlag(r.flag, u"1");
    fresh.SetItemFlag(r.flag, r.text);
    EXPECT_EQ(fresh.GetItemFlag(r.flag), r.stored) << r.flag << " " << (r.text ? "text" : "null");
  }
}

TEST(CustomCatalogItemTest, FieldLookupsDeletionAndLists) {
  CCustomCatalogItem item;
  item.SetItemFlag(IF_TYPE, u"_t");
  AddField(&item, u"grade", DATAFORMAT_STRING, CONTROLTYPE_LIST);
  AddField(&item, u"note", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
  item.SetPropertyFlag(u"grade", PF_LISTVALUES, CCustomCatalogItem::MakeListValuesString({{u"Low", u"l"}}).c_str());
  item.SetPropertyFlag(u"absent", PF_LISTVALUES, u"x|y");  // nothing to set
  EXPECT_EQ(item.GetListValues(u"grade"), (CListValues{{u"Low", u"l"}}));
  EXPECT_TRUE(item.GetListValues(u"absent").empty());
  EXPECT_TRUE(item.GetListValues(nullptr).empty());

  item.DeleteProperty(u"absent");
  item.DeleteProperty(nullptr);
  EXPECT_EQ(item.GetPropertyList(), (std::vector<std::u16string>{u"grade", u"note"}));
  {
    // While the collection is locked, DeleteProperty leaves the field in place. The lock ends with
    // this block, and the same call then succeeds.
    CCollectionLock lock(*item.GetProperties());  // as during a load
    item.DeleteProperty(u"note");
  }
  EXPECT_NE(item.GetProperty(u"note"), nullptr);
  item.DeleteProperty(u"note");
  EXPECT_EQ(item.GetProperty(u"note"), nullptr);
  EXPECT_EQ(item.GetPropertyList(), (std::vector<std::u16string>{u"grade"}));
}

// Through the project, a category finds the fields of the data document's category of its
// type (its attached one): they are set and read there, but never deleted through it.
TEST(CustomCatalogItemTest, FieldsOfTheAttachedCategoryAreReachedButNotDeleted) {
  CProjectDocument project;
  CCustomCatalogItem* attached = MakeCategory(u"_t");
  AddField(attached, u"f", DATAFORMAT_STRING, CONTROLTYPE_LIST);
  // From here the category is left to the document's collection, so the test does not delete it.
  project.GetDataDoc()->GetCustomCatalogItems()->Add(attached);
  CCustomCatalogItem copy;
  // The copy has no fields of its own. Its type and its project together lead it to the attached
  // category.
  copy.SetItemFlag(IF_TYPE, u"_t");
  copy.SetProjectDoc(&project);
  ASSERT_EQ(copy.GetAttachedCatalogItem(), attached);
  copy.SetPropertyFlag(u"f", PF_LISTVALUES, u"A|a");
  EXPECT_EQ(attached->GetPropertyFlag(u"f", PF_LISTVALUES, nullptr), u"A|a");
  EXPECT_EQ(copy.GetListValues(u"f"), (CListValues{{u"A", u"a"}}));
  // Deletion stops at the copy's own fields, so the attached field stays and the copy still finds
  // it.
  copy.DeleteProperty(u"f");
  EXPECT_EQ(attached->GetPropertyList(), (std::vector<std::u16string>{u"f"}));
  EXPECT_NE(copy.GetProperty(u"f"), nullptr);
}

TEST(CustomCatalogItemTest, RecordsAreMadeWithTheDefaultsAndHandedOnlyWhenTheyFit) {
  CCustomCatalogItem bare;
  bare.SetItemFlag(IF_TYPE, u"_bare");
  CDataItem* empty = bare.CreateNewItem();
  ASSERT_NE(dynamic_cast<CCustomDataItem*>(empty), nullptr);
  EXPECT_EQ(std::u16string(empty->GetItemType()), u"_bare");
  // The cast needs no check of its own, because the assertion above has already proved the class.
  EXPECT_EQ(static_cast<CCustomDataItem*>(empty)->GetCustomDataProperties()->GetCount(), 0);
  bare.AddItemToCollection(empty);  // no document: the caller keeps it
  delete empty;

  CProjectDocument project;
  CDataDocument* doc = project.GetDataDoc();
  CCustomCatalogItem* category = MakeCategory(u"_c");
  doc->GetCustomCatalogItems()->Add(category);
  CCustomDataItem other(u"_other");
  CProcessInput variable;
  variable.SetItemType(u"_c");  // the right type, but no record of a category
  // Three refusals in a row: a record of another type, an object with the right type but the wrong
  // class, and null. The first two live on the stack, so the document must not keep their
  // addresses.
  category->AddItemToCollection(&other);
  category->AddItemToCollection(&variable);
  category->AddItemToCollection(nullptr);
  EXPECT_EQ(doc->GetCustomDataItems()->GetCount(), 0);
  CDataItem* record = category->CreateNewItem();
  category->AddItemToCollection(record);
  // Handing over the same record twice must not store it twice; the count stays 1.
  category->AddItemToCollection(record);
  ASSERT_EQ(doc->GetCustomDataItems()->GetCount(), 1);
  EXPECT_EQ(doc->GetCustomDataItems()->GetAt(0), record);
}

TEST(CustomCatalogItemTest, PackedListsAppendAndRoundTrip) {
  EXPECT_EQ(CCustomCatalogItem::MakeListValuesString({}), u"");
  // One pair of empty texts packs to "|", which keeps it distinct from an empty list, packed as
  // "".
  EXPECT_EQ(CCustomCatalogItem::MakeListValuesString({{u"", u""}}), u"|");
  // The slash is the escape character, so a slash in the data is doubled.
  EXPECT_EQ(CCustomCatalogItem::MakeListValuesString({{u"a/b", u"c"}}), u"a//b|c");
  EXPECT_EQ(CCustomCatalogItem::MakeListValuesString({{u"Low", u"1"}, {u"High", u"2"}}), u"Low|1,High|2");
  EXPECT_EQ(CCustomCatalogItem::EscapeListString(u"A,B|x/y"), u"A/,B/|x//y");

  CListValues pairs = {{u"kept", u"1"}};
  // This form appends to the given list. The trailing comma opens a second pair, so "a|1," adds
  // a|1 and a blank pair. Empty and null text add nothing, and "|" adds one more blank pair, which
  // makes four with the kept one.
  CCustomCatalogItem::EscapedPairsSplit(u"a|1,", pairs);
  CCustomCatalogItem::EscapedPairsSplit(u"", pairs);
  CCustomCatalogItem::EscapedPairsSplit(nullptr, pairs);
  CCustomCatalogItem::EscapedPairsSplit(u"|", pairs);
  EXPECT_EQ(pairs, (CListValues{{u"kept", u"1"}, {u"a", u"1"}, {u"", u""}, {u"", u""}}));
}

}  // namespace custom_catalog_item_test
