#include <gtest/gtest.h>

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataStore.h"
#include "core/project/ProjectDocument.h"
#include "core/tests/DataTestDoubles.h"
#include "groundwork/DateUtil.h"
#include "groundwork/NumberUtil.h"
#include "testkit/TestKit.h"

namespace {

using Names = std::vector<std::u16string>;

// A project whose built-in "projectsummary" type is extended by a custom catalog item.
struct CExtendedSummary {
  CExtendedSummary() {
    summary = project.GetDataStore()->GetCatalogItemByType(u"projectsummary");
    custom = new CCustomCatalogItem(nullptr);
    custom->SetItemFlag(IF_TYPE, u"projectsummary");
    custom->CreateProperty(u"budgetowner", u"Budget Owner", u"Budget Owner", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"",
                           u"", u"", u"", u"");
    custom->CreateProperty(u"risk", u"Risk", u"Risk", DATAFORMAT_INT, CONTROLTYPE_LIST, u"", u"", u"", u"", u"");
    custom->CreateProperty(u"notes", u"Notes", u"Notes", DATAFORMAT_STRING, CONTROLTYPE_MEMO, u"", u"", u"", u"", u"");
    custom->SetPropertyFlag(u"risk", PF_LISTVALUES,
                            CCustomCatalogItem::MakeListValuesString({{u"Low", u"1"}, {u"High", u"3"}}).c_str());
    project.GetDataDoc()->GetCustomCatalogItems()->Add(custom);
  }
  CProjectDocument project;
  CCatalogItem* summary;
  CCustomCatalogItem* custom;
};

TEST(CatalogItemTest, OwnPropertiesOnly) {
  CTestCatalogItem item;
  item.AddProperty(u"size", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE, u"0", u"9");
  EXPECT_NE(item.GetProperty(u"size"), nullptr);
  EXPECT_EQ(item.GetProperty(u"Size"), nullptr);
  EXPECT_EQ(item.GetProperty(nullptr), nullptr);
  EXPECT_EQ(item.GetPropertyFlag(u"size", PF_MAX, nullptr), u"9");
  EXPECT_EQ(item.GetPropertyFlag(u"none", PF_NAME, nullptr), u"");
  EXPECT_TRUE(item.GetListValues(u"size").empty());
  EXPECT_EQ(item.GetPropertyString(u"none"), u"");
  EXPECT_EQ(item.GetPropertyString(u"size"), u"size,size,size,2,1,0,9,,,,[],");
  EXPECT_EQ(item.GetAttachedCatalogItem(), nullptr);
  EXPECT_TRUE(item.IsCustomProperty(u"anything"));  // "thing" is no built-in type
}

TEST(CatalogItemTest, AttachedCatalogItemExtendsABuiltInType) {
  CExtendedSummary fixture;
  CCatalogItem* summary = fixture.summary;
  ASSERT_EQ(summary->GetAttachedCatalogItem(), fixture.custom);
  EXPECT_EQ(summary->GetProperty(u"budgetowner"), fixture.custom->GetProperty(u"budgetowner"));
  EXPECT_EQ(summary->GetPropertyFlag(u"budgetowner", PF_UINAME, nullptr), u"Budget Owner");
  EXPECT_TRUE(summary->IsCustomProperty(u"budgetowner"));
  EXPECT_FALSE(summary->IsCustomProperty(u"projecty"));

  const Names names = summary->GetPropertyList();
  ASSERT_EQ(names.size(), 24u);
  EXPECT_EQ(names.front(), u"projecty");
  EXPECT_EQ(names[20], u"externalapplicationrefid");
  EXPECT_EQ((Names{names[21], names[22], names[23]}), (Names{u"budgetowner", u"risk", u"notes"}));

  // The attached names are listed once (the attached item is not asked a second time).
  EXPECT_EQ(summary->GetPropertiesByControlType(CONTROLTYPE_MEMO),
            (Names{u"metrics", u"criticalto", u"scope", u"defectdefinition", u"notes"}));
  EXPECT_EQ(summary->GetPropertiesByControlType(CONTROLTYPE_LIST), (Names{u"risk"}));

  EXPECT_EQ(summary->GetListValues(u"risk"), (CListValues{{u"Low", u"1"}, {u"High", u"3"}}));
  EXPECT_EQ(summary->ListValueToIndex(u"risk", u"3"), 1);
  EXPECT_EQ(summary->GetDisplayValue(u"risk", u"0"), u"Low");
}

TEST(CatalogItemTest, BuiltInTypeWithoutExtension) {
  CProjectDocument project;
  CCatalogItem* summary = project.GetDataStore()->GetCatalogItemByType(u"projectsummary");
  EXPECT_EQ(summary->GetAttachedCatalogItem(), nullptr);
  EXPECT_FALSE(summary->IsCustomProperty(u"projecty"));
  EXPECT_FALSE(summary->IsCustomProperty(u"unknown"));
}

TEST(CatalogItemTest, OwnListIsNotMergedWithTheAttachedOne) {
  CProjectDocument project;
  auto* custom = new CCustomCatalogItem(nullptr);
  custom->SetItemFlag(IF_TYPE, u"tool");
  custom->CreateProperty(u"status", u"Status", u"Status", DATAFORMAT_INT, CONTROLTYPE_LIST, u"", u"", u"", u"", u"");
  custom->CreateProperty(u"assignedto", u"A", u"A", DATAFORMAT_STRING, CONTROLTYPE_LIST, u"", u"", u"", u"", u"");
  custom->SetPropertyFlag(u"status", PF_LISTVALUES, u"X|1");
  custom->SetPropertyFlag(u"assignedto", PF_LISTVALUES, u"Ann|a,Bob|b");
  project.GetDataDoc()->GetCustomCatalogItems()->Add(custom);
  CCatalogItem* tool = project.GetDataStore()->GetCatalogItemByType(u"tool");
  EXPECT_EQ(tool->GetListValues(u"status").size(), 5u);
  EXPECT_EQ(tool->GetListValues(u"assignedto"), (CListValues{{u"Ann", u"a"}, {u"Bob", u"b"}}));
}

TEST(CatalogItemTest, ListConversions) {
  CTestCatalogItem item;
  item.lists[u"answer"] = {{u"yes", u"y"}, {u"no", u"n"}, {u"maybe", u"m"}};
  const struct {
    int index;
    const char16_t* name;
    const char16_t* value;
  } cases[] = {{0, u"yes", u"y"}, {2, u"maybe", u"m"}, {-1, u"", u""}, {3, u"", u""}};
  for (const auto& c : cases) {
    EXPECT_EQ(item.ListIndexToName(u"answer", c.index), c.name) << c.index;
    EXPECT_EQ(item.ListIndexToValue(u"answer", c.index), c.value) << c.index;
  }
  EXPECT_EQ(item.ListNameToIndex(u"answer", u"no"), 1);
  EXPECT_EQ(item.ListNameToIndex(u"answer", u"Yes"), -1);
  EXPECT_EQ(item.ListValueToIndex(u"answer", u"m"), 2);
  EXPECT_EQ(item.ListValueToIndex(u"answer", u"M"), -1);
  EXPECT_EQ(item.ListValueToIndex(u"other", u"y"), -1);
}

TEST(CatalogItemTest, DisplayValues) {
  CTestCatalogItem item;
  item.AddProperty(u"pick", DATAFORMAT_INT, CONTROLTYPE_LIST);
  item.AddProperty(u"count", DATAFORMAT_INT, CONTROLTYPE_SINGLE);
  item.AddProperty(u"ratio", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE);
  item.AddProperty(u"when", DATAFORMAT_DATE, CONTROLTYPE_DATE);
  item.AddProperty(u"text", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
  item.lists[u"pick"] = {{u"a", u"x"}, {u"b", u"y"}, {u"c", u"z"}};
  auto user = [](double v) { return groundwork::DoubleToStr(v, groundwork::eUserFormat); };
  std::u16string shortDate;
  ASSERT_TRUE(groundwork::ConvertDateToStr(45000, u"ddddd", shortDate, LOCALE_USER_DEFAULT));
  std::u16string userThousand;
  ASSERT_TRUE(groundwork::RawToUser(u"1234", userThousand));

  const struct {
    const char16_t* key;
    const char16_t* value;
    std::u16string shown;
  } cases[] = {
      // clang-format off
      {u"pick", u"1", u"b"},           {u"pick", u"5", u"5"},           {u"pick", u"1.5", u"1.5"},
      {u"pick", u"x", u"x"},           {u"count", u"1234", userThousand}, {u"count", u"12.5", u"12.5"},
      {u"ratio", u"3.14159265", user(3.1416)}, {u"ratio", u"12345.678", user(12346)}, {u"ratio", u"abc", u"abc"},
      {u"when", u"0", u""},            {u"when", u"", u""},             {u"when", u"soon", u"soon"},
      {u"when", u"45000", shortDate},  {u"text", u"1.23456789", u"1.23456789"}, {u"none", u"7.77777", u"7.77777"},
      // clang-format on
  };
  for (const auto& c : cases)
    EXPECT_EQ(item.GetDisplayValue(c.key, c.value), c.shown) << lvtest::Utf8(c.key) << " " << lvtest::Utf8(c.value);
}

TEST(CatalogItemTest, BuiltInTypeNames) {
  for (const char16_t* name : {u"xvariable", u"yvariable", u"activity", u"project", u"projectsummary", u"financial",
                               u"teammember", u"task", u"capabilitymetric", u"vsmshapedata", u"vsmmapdata", u"tool"})
    EXPECT_TRUE(CCatalogItem::IsBuiltInCatalog(name)) << lvtest::Utf8(name);
  for (const char16_t* name : {u"Task", u"", u"tools", u"custom"}) EXPECT_FALSE(CCatalogItem::IsBuiltInCatalog(name));
  EXPECT_FALSE(CCatalogItem::IsBuiltInCatalog(nullptr));
  CTestCatalogItem task(u"task");
  EXPECT_TRUE(task.IsBuiltInCatalog());
}

TEST(CatalogItemTest, PropertyChangesAndRemovalsReachTheObservers) {
  CTestCatalogItem item;
  item.AddProperty(u"a", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
  item.AddProperty(u"b", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
  CRecordingObserver<CCatalogItem> itemObserver;
  CRecordingObserver<CCatalogProperties> collectionObserver;
  item.Attach(&itemObserver);
  item.GetProperties()->Attach(&collectionObserver);

  CCatalogProperty* a = item.GetProperty(u"a");
  a->SetPropertyFlag(PF_MAX, u"3");
  ASSERT_EQ(itemObserver.heard.size(), 1u);
  EXPECT_EQ(itemObserver.heard[0].hint, 1);
  EXPECT_EQ(itemObserver.heard[0].data, 0);

  delete a;
  ASSERT_EQ(collectionObserver.heard.size(), 1u);
  EXPECT_EQ(collectionObserver.heard[0].hint, 3);
  EXPECT_EQ(collectionObserver.heard[0].data, reinterpret_cast<std::intptr_t>(a));
  EXPECT_EQ(item.GetProperties()->GetCount(), 1);
  EXPECT_EQ(item.GetProperty(u"a"), nullptr);
  EXPECT_EQ(item.GetPropertyList(), (Names{u"b"}));
}

TEST(CatalogItemTest, CacheForgetsRenamedAndExtractedProperties) {
  CTestCatalogItem item;
  item.AddProperty(u"a", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
  CCatalogProperty* a = item.GetProperty(u"a");
  a->SetPropertyFlag(PF_NAME, u"renamed");
  EXPECT_EQ(item.GetProperty(u"a"), nullptr);
  EXPECT_EQ(item.GetProperty(u"renamed"), a);

  // Taken out without being deleted: the cache must not hand it out afterwards.
  ASSERT_TRUE(item.GetProperties()->Extract(a));
  EXPECT_EQ(item.GetProperty(u"renamed"), nullptr);
  delete a;
}

TEST(CatalogItemTest, LockedCollectionKeepsADestroyedPropertyOut) {
  CTestCatalogItem item;
  item.AddProperty(u"a", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
  CCatalogProperty* a = item.GetProperty(u"a");
  item.GetProperties()->Lock();
  // Notified while locked: the property stays listed but the cache is emptied.
  item.OnNotify(a, 1, 0);
  EXPECT_EQ(item.GetProperties()->GetCount(), 1);
  item.GetProperties()->Unlock();
}

TEST(CatalogItemTest, ObservedCatalogItemsArePassedOn) {
  CTestCatalogItem watched, watcher;
  CRecordingObserver<CCatalogItem> observer;
  watcher.Attach(&observer);
  watched.Attach(static_cast<CObserver<CCatalogItem>*>(&watcher));
  watched.Notify(&watched, 5, 42);
  ASSERT_EQ(observer.heard.size(), 1u);
  EXPECT_EQ(observer.heard[0].hint, 5);
  EXPECT_EQ(observer.heard[0].data, 42);
}

}  // namespace
