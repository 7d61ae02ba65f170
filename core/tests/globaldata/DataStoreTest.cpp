#include <gtest/gtest.h>

#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataStore.h"
#include "core/project/ProjectDocument.h"
#include "core/tests/DataTestDoubles.h"
#include "groundwork/EncodingUtil.h"

namespace {

GUID Guid(const char16_t* text) { return groundwork::StringToGUID(text); }

TEST(DataStoreTest, AuthorText) {
  CDataStore store;
  EXPECT_STREQ(reinterpret_cast<const char*>(store.GetAuthor()), "");
  store.SetAuthor(u"Ann");
  EXPECT_EQ(std::u16string(store.GetAuthor()), u"Ann");
  store.SetAuthor(nullptr);
  EXPECT_EQ(std::u16string(store.GetAuthor()), u"");
}

TEST(DataStoreTest, TypeLookupFollowsTheCollection) {
  CDataStore store;
  EXPECT_EQ(store.GetCatalogItemByType(u"late"), nullptr);
  auto* untyped = new CTestCatalogItem(u"");
  auto* late = new CTestCatalogItem(u"late");
  store.GetCatalogItems()->Add(untyped);
  EXPECT_EQ(store.GetCatalogItemByType(nullptr), untyped);
  // Looked up before it existed, found once it is there.
  store.GetCatalogItems()->Add(late);
  EXPECT_EQ(store.GetCatalogItemByType(u"late"), late);
  EXPECT_EQ(late->GetDataStore(), &store);
  EXPECT_EQ(store.GetCatalogItemByType(u"Late"), nullptr);

  // Removing any catalog item empties the cache; the others are found again.
  store.GetCatalogItems()->Remove(untyped);
  EXPECT_EQ(store.GetCatalogItemByType(u"late"), late);
  EXPECT_EQ(store.GetCatalogItemByType(u""), nullptr);
}

TEST(DataStoreTest, RenamedTypeIsNotFoundUnderItsOldName) {
  CDataStore store;
  auto* custom = new CCustomCatalogItem(nullptr);
  custom->SetItemFlag(IF_TYPE, u"risks");
  store.GetCatalogItems()->Add(custom);
  ASSERT_EQ(store.GetCatalogItemByType(u"risks"), custom);
  custom->SetItemFlag(IF_TYPE, u"hazards");
  EXPECT_EQ(store.GetCatalogItemByType(u"risks"), nullptr);
  EXPECT_EQ(store.GetCatalogItemByType(u"hazards"), custom);
}

TEST(DataStoreTest, AdoptionAndRelease) {
  CDataStore store;
  CTestDataItem item;
  store.GetDataItems()->Add(&item);
  EXPECT_EQ(item.GetDataStore(), &store);
  EXPECT_TRUE(item.IsAttached(static_cast<CObserver<CDataItem>*>(&store)));
  EXPECT_FALSE(store.GetDataItems()->Add(&item));  // no duplicates

  store.GetDataItems()->Remove(&item);
  EXPECT_FALSE(item.IsAttached(static_cast<CObserver<CDataItem>*>(&store)));
  EXPECT_EQ(item.GetDataStore(), &store);  // the pointer stays
}

TEST(DataStoreTest, DestroyedItemLeavesTheCollection) {
  CDataStore store;
  CTestDataItem first, last;
  auto* doomed = new CTestDataItem();
  store.GetDataItems()->Add(&first);
  store.GetDataItems()->Add(doomed);
  store.GetDataItems()->Add(&last);
  CRecordingObserver<CDataItems> observer;
  store.GetDataItems()->Attach(&observer);
  delete doomed;
  ASSERT_EQ(observer.heard.size(), 1u);
  EXPECT_EQ(observer.heard[0].hint, 3);
  EXPECT_EQ(observer.heard[0].data, reinterpret_cast<std::intptr_t>(doomed));
  ASSERT_EQ(store.GetDataItems()->GetCount(), 2);
  EXPECT_EQ(store.GetDataItems()->GetAt(0), &first);
  EXPECT_EQ(store.GetDataItems()->GetAt(1), &last);
  store.GetDataItems()->Detach(&observer);
  store.GetDataItems()->RemoveAll();
}

TEST(DataStoreTest, ItemDestroyedDuringAReadLeavesWhenTheReadEnds) {
  CDataStore store;
  const GUID id = Guid(u"{00000000-0000-4000-8000-000000000001}");
  auto* doomed = new CTestDataItem(u"thing", id);
  store.GetDataItems()->Add(doomed);
  store.GetDataItems()->Lock();
  delete doomed;
  // The collection takes no change while it is read, but no lookup hands the item out:
  // neither the walk made right after a change of identities nor the index.
  EXPECT_EQ(store.GetDataItems()->GetCount(), 1);
  CPersistBase::IdentityMayHaveChanged();
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(store.FindDataItem(id), nullptr);
    EXPECT_EQ(store.FindDataItemOfType(id, u"thing"), nullptr);
    EXPECT_TRUE(store.GetDataItemsOfType(u"thing").empty());
  }
  // It leaves as the read lets go, whether or not a member is added afterwards.
  store.GetDataItems()->Unlock();
  EXPECT_EQ(store.GetDataItems()->GetCount(), 0);
}

// Events that name their object: the index answers for members read again or retyped,
// for objects read outside the store, for members gone, and after more events than are
// kept.
TEST(DataStoreTest, IndexFollowsEventsNamingTheirObjects) {
  const GUID a = Guid(u"{00000000-0000-4000-8000-00000000000A}");
  const GUID b = Guid(u"{00000000-0000-4000-8000-00000000000B}");
  const GUID c = Guid(u"{00000000-0000-4000-8000-00000000000C}");
  CDataStore store;
  CTestDataItem first(u"thing", a), second(u"thing", b), outside(u"thing", c);
  store.GetDataItems()->Add(&first);
  store.GetDataItems()->Add(&second);
  ASSERT_EQ(store.FindDataItem(a), &first);

  // Read outside the store: nothing of the store changes.
  outside.Reload(a, CTestDataItem::EEvent::kThisObject);
  EXPECT_EQ(store.FindDataItem(a), &first);
  EXPECT_EQ(store.FindDataItem(c), nullptr);

  // A member read again answers for its new GUID only; the first in collection order wins.
  second.Reload(a, CTestDataItem::EEvent::kThisObject);
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(store.FindDataItem(b), nullptr);
    EXPECT_EQ(store.FindDataItem(a), &first);
    EXPECT_EQ(store.FindDataItemOfType(a, u"thing"), &first);
  }
  first.Reload(c, CTestDataItem::EEvent::kThisObject);
  EXPECT_EQ(store.FindDataItem(a), &second);
  EXPECT_EQ(store.FindDataItem(c), &first);

  // A member gone, then more events than are kept, then a member read again.
  store.GetDataItems()->Remove(&second);
  EXPECT_EQ(store.FindDataItem(a), nullptr);
  for (std::size_t i = 0; i <= kIdentityEventsKept; ++i) outside.Reload(c, CTestDataItem::EEvent::kThisObject);
  first.Reload(b, CTestDataItem::EEvent::kThisObject);
  EXPECT_EQ(store.FindDataItem(b), &first);
  EXPECT_EQ(store.FindDataItem(c), nullptr);
  EXPECT_EQ(store.GetDataItemsOfType(u"thing"), std::vector<CDataItem*>{&first});
  store.GetDataItems()->RemoveAll();
}

// While the catalogs are held each type is looked up in the table once, nested holds
// sharing the answers; a catalog joining or leaving meanwhile is seen at once (a type held
// as having none finds the one that joined), and once the last hold ends the table answers
// every look-up again.
TEST(DataStoreTest, HeldCatalogsAreLookedUpOnceAndFollowTheCollection) {
  CDataStore store;
  auto* tasks = new CTestCatalogItem(u"tasks");
  store.GetCatalogItems()->Add(tasks);
  const auto lookUps = [&store, before = store.CatalogLookUps()] { return store.CatalogLookUps() - before; };
  {
    const CDataStore::THeldCatalogs held(&store);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(store.GetCatalogItemByType(u"tasks"), tasks);
    {
      const CDataStore::THeldCatalogs nested(&store);
      EXPECT_EQ(store.GetCatalogItemByType(u"tasks"), tasks);
      EXPECT_EQ(store.GetCatalogItemByType(u"late"), nullptr);
    }
    EXPECT_EQ(store.GetCatalogItemByType(u"late"), nullptr);
    EXPECT_EQ(lookUps(), 2) << "each type once";
    auto* late = new CTestCatalogItem(u"late");
    store.GetCatalogItems()->Add(late);
    EXPECT_EQ(store.GetCatalogItemByType(u"late"), late);
    store.GetCatalogItems()->Remove(late);
    EXPECT_EQ(store.GetCatalogItemByType(u"late"), nullptr);
    EXPECT_EQ(store.GetCatalogItemByType(u"tasks"), tasks);
  }
  const int held = lookUps();
  EXPECT_EQ(store.GetCatalogItemByType(u"tasks"), tasks);
  EXPECT_EQ(store.GetCatalogItemByType(u"tasks"), tasks);
  EXPECT_EQ(lookUps(), held + 2) << "no hold: every look-up reads the table";
}

TEST(DataStoreTest, ItemDestroyedDuringAReadIsNotTouchedByTheStoresEnd) {
  auto* store = new CDataStore();
  auto* doomed = new CTestDataItem();
  store->GetDataItems()->Add(doomed);
  store->GetDataItems()->Lock();
  delete doomed;
  delete store;  // must not reach the deleted item (the sanitizer build checks it)
}

TEST(DataStoreTest, DestroyingTheStoreKeepsItemsAndDeletesCatalogItems) {
  CTestDataItem item;
  bool catalogDeleted = false;
  struct CWatched : CTestCatalogItem {
    explicit CWatched(bool& flag) : deleted(flag) {}
    ~CWatched() override { deleted = true; }
    bool& deleted;
  };
  {
    CDataStore store;
    store.GetCatalogItems()->Add(new CWatched(catalogDeleted));
    store.GetDataItems()->Add(&item);
  }
  EXPECT_TRUE(catalogDeleted);
  EXPECT_EQ(item.GetDataStore(), nullptr);
  item.SetProperty(u"x", u"y");  // still alive, observed by nobody
  EXPECT_EQ(item.Stored(u"x"), u"y");
}

TEST(DataStoreTest, InitCatalogItemsLinksAttachedCatalogItems) {
  CProjectDocument project;
  CCatalogItem* activity = project.GetDataStore()->GetCatalogItemByType(u"activity");
  auto* custom = new CCustomCatalogItem(nullptr);
  custom->SetItemFlag(IF_TYPE, u"activity");
  project.GetDataDoc()->GetCustomCatalogItems()->Add(custom);
  project.GetDataStore()->InitCatalogItems();
  CRecordingObserver<CCatalogItem> observer;
  activity->Attach(&observer);
  custom->SetItemFlag(IF_UINAME, u"Step");
  EXPECT_FALSE(observer.heard.empty());
  EXPECT_EQ(observer.heard.front().hint, 0);
}

TEST(DataStoreTest, CustomTypesJoinTheStore) {
  CProjectDocument project;
  auto* custom = new CCustomCatalogItem(nullptr);
  custom->SetItemFlag(IF_TYPE, u"supplier");
  custom->CreateProperty(u"city", u"City", u"City", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u"Oslo");
  project.GetDataDoc()->GetCustomCatalogItems()->Add(custom);
  EXPECT_EQ(project.GetDataStore()->GetCatalogItemByType(u"supplier"), custom);
  std::unique_ptr<CDataItem> supplier(custom->CreateNewItem());
  ASSERT_NE(dynamic_cast<CCustomDataItem*>(supplier.get()), nullptr);
  EXPECT_EQ(std::u16string(supplier->GetItemType()), u"supplier");
  EXPECT_EQ(supplier->GetProperty(u"city"), u"Oslo");
}

TEST(DataStoreTest, LookupsByGuidAndTypeFollowTheCollection) {
  CDataStore store;
  const GUID a = Guid(u"{00000000-0000-4000-8000-00000000000A}");
  const GUID b = Guid(u"{00000000-0000-4000-8000-00000000000B}");
  CTestDataItem first(u"thing", a), second(u"thing", b), twin(u"other", a), untyped(u"", GUID_NULL);
  CDataItems* items = store.GetDataItems();
  for (CTestDataItem* item : {&first, &second, &twin, &untyped}) items->Add(item);
  auto* doomed = new CTestDataItem(u"thing", Guid(u"{00000000-0000-4000-8000-00000000000D}"));
  items->Add(doomed);
  using List = std::vector<CDataItem*>;

  // The first of two with one GUID, in collection order; the null GUID finds nothing.
  EXPECT_EQ(store.FindDataItem(a), &first);
  EXPECT_EQ(store.FindDataItemOfType(a, u"other"), &twin);
  EXPECT_EQ(store.FindDataItemOfType(b, u"other"), nullptr);
  EXPECT_EQ(store.FindDataItem(GUID_NULL), nullptr);
  EXPECT_EQ(store.GetDataItemsOfType(u"thing"), (List{&first, &second, doomed}));
  EXPECT_EQ(store.GetDataItemsOfType(nullptr), (List{&untyped}));
  EXPECT_TRUE(store.GetDataItemsOfType(u"Thing").empty());

  // Released, destroyed and joining again at the end.
  delete doomed;
  items->Remove(&first);
  EXPECT_EQ(store.FindDataItem(a), &twin);
  EXPECT_EQ(store.GetDataItemsOfType(u"thing"), (List{&second}));
  items->Add(&first);
  EXPECT_EQ(store.FindDataItem(a), &twin);
  EXPECT_EQ(store.GetDataItemsOfType(u"thing"), (List{&second, &first}));
  items->RemoveAll();
  EXPECT_EQ(store.FindDataItem(b), nullptr);
}

TEST(DataStoreTest, LookupsFollowTypesAndGuidsGivenAfresh) {
  CDataStore store;
  const GUID before = Guid(u"{00000000-0000-4000-8000-000000000001}");
  const GUID after = Guid(u"{00000000-0000-4000-8000-000000000002}");
  CCustomDataItem risk(u"risks");
  CTestDataItem loaded(u"thing", before);
  store.GetDataItems()->Add(&risk);
  store.GetDataItems()->Add(&loaded);
  ASSERT_EQ(store.GetDataItemsOfType(u"risks"), std::vector<CDataItem*>{&risk});
  ASSERT_EQ(store.FindDataItem(before), &loaded);

  // A renamed type and a GUID read from a file; each asked twice, as the first lookup after
  // a change and once the store has caught up.
  risk.SetItemType(u"hazards");
  loaded.Reload(after);
  for (int round = 0; round < 2; ++round) {
    EXPECT_TRUE(store.GetDataItemsOfType(u"risks").empty());
    EXPECT_EQ(store.GetDataItemsOfType(u"hazards"), std::vector<CDataItem*>{&risk});
    EXPECT_EQ(store.FindDataItem(before), nullptr);
    EXPECT_EQ(store.FindDataItem(after), &loaded);
    EXPECT_EQ(store.FindDataItemOfType(after, u"thing"), &loaded);
  }
  store.GetDataItems()->RemoveAll();
}

}  // namespace
