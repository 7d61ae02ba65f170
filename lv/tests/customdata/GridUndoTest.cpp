// The grid undo entries: restoring changes both ways, re-creating deleted items with their
// GUIDs, a group that holds one catalog entry at two positions, and what the manager
// frees.

#include <gtest/gtest.h>

#include <memory>

#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataFilters.h"
#include "core/project/ProjectDocument.h"
#include "lv/tests/customdata/CustomGridFixture.h"
#include "lv/viewbase/GridUndo.h"
#include "lv/viewbase/UndoRedoManager.h"

namespace {

using lvtest::AddField;
using lvtest::MakeCategory;

// A project with the category "_part" (one text field "_name") and one part "bolt".
struct GridUndoTest : ::testing::Test {
  void SetUp() override {
    category = MakeCategory(u"_part");
    AddField(category, u"_name", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
    project.GetDataDoc()->GetCustomCatalogItems()->Add(category);
    part = category->CreateNewItem();
    part->SetProperty(u"_name", u"bolt");
    category->AddItemToCollection(part);
  }
  CCustomDataItems* Items() { return project.GetDataDoc()->GetCustomDataItems(); }
  CDataItem* Find(const GUID& id) { return Items()->Find(CDataItemFindByGUID(id)); }

  CProjectDocument project;
  CCustomCatalogItem* category = nullptr;
  CDataItem* part = nullptr;
};

// Counts the entries that are destroyed.
struct CCountedEntry : CCustomGridChangeUndoRedo {
  CCountedEntry(int32_t kind, CBaseUndoItem* payload, int& destroyed)
      : CCustomGridChangeUndoRedo(kind, payload), m_destroyed(destroyed) {}
  ~CCountedEntry() override { ++m_destroyed; }
  int& m_destroyed;
};

TEST_F(GridUndoTest, AChangeSwapsItsStateSoUndoAndRedoAlternate) {
  CDataUndoItem payload(part);
  CCustomGridChangeUndoRedo entry(ukChanged, &payload);
  part->SetProperty(u"_name", u"nut");
  EXPECT_EQ(entry.GetObjectId(), part->GetPersistID());
  EXPECT_FALSE(entry.IsCatalogChange());

  const char16_t* expected[] = {u"bolt", u"nut", u"bolt"};
  for (int i = 0; i < 3; ++i) {
    if (i % 2 == 0)
      entry.Undo(&payload);
    else
      entry.Redo(&payload);
    EXPECT_EQ(part->GetProperty(u"_name"), expected[i]) << "step " << i;
  }
  EXPECT_EQ(Find(entry.GetObjectId()), part);
}

TEST_F(GridUndoTest, UndoingADeletionBringsBackTheItemWithItsGuid) {
  const GUID id = part->GetPersistID();
  CDataUndoItem payload(part);
  CCustomGridChangeUndoRedo entry(ukDeleted, &payload);
  Items()->Remove(static_cast<CCustomDataItem*>(part));
  ASSERT_EQ(Find(id), nullptr);

  CDataItem* revived = category->CreateNewItem();
  CDataUndoItem fresh(revived);
  entry.Undo(&fresh);
  category->AddItemToCollection(revived);
  EXPECT_EQ(Find(id), revived);
  EXPECT_EQ(revived->GetProperty(u"_name"), u"bolt");
  // Kinds other than a change keep their state for the next restore.
  revived->SetProperty(u"_name", u"washer");
  entry.Redo(&fresh);
  EXPECT_EQ(revived->GetProperty(u"_name"), u"bolt");
}

TEST_F(GridUndoTest, ACategoryEntryRestoresTheFieldsAndItsTwinSharesTheState) {
  CCatalogUndoItem payload(category);
  CCustomGridChangeUndoRedo entry(ukChanged, &payload);
  std::unique_ptr<CCustomGridChangeUndoRedo> twin = entry.MakeTwin();
  AddField(category, u"_size", DATAFORMAT_INT, CONTROLTYPE_SINGLE);
  EXPECT_TRUE(entry.IsCatalogChange());
  EXPECT_TRUE(twin->IsCatalogChange());
  EXPECT_EQ(twin->GetObjectId(), category->GetPersistID());

  entry.Undo(&payload);  // undo applies the first position
  EXPECT_EQ(category->GetProperty(u"_size"), nullptr);
  twin->Redo(&payload);  // redo applies the second
  EXPECT_NE(category->GetProperty(u"_size"), nullptr);
  EXPECT_EQ(entry.GetState(), twin->GetState());
}

TEST_F(GridUndoTest, ANullPayloadKeepsNoStateAndRestoresNothing) {
  CCustomGridChangeUndoRedo marker(ukGroup, nullptr);
  EXPECT_TRUE(marker.GetState().empty());
  EXPECT_EQ(marker.GetObjectId(), GUID_NULL);
  EXPECT_EQ(marker.GetCount(), 1);
  CDataUndoItem payload(part);
  marker.Undo(&payload);
  marker.Undo(nullptr);
  EXPECT_EQ(part->GetProperty(u"_name"), u"bolt");
  EXPECT_FALSE(marker.IsSame(&marker));  // the manager keeps even identical pushes
}

TEST_F(GridUndoTest, TheManagerFreesEachEntryOnceAlsoWithATwinInAGroup) {
  int destroyed = 0;
  CCatalogUndoItem payload(category);
  {
    CUndoRedoManager<CCustomGridChangeUndoRedo> manager;
    auto* catalog = new CCountedEntry(ukChanged, &payload, destroyed);
    for (CCustomGridChangeUndoRedo* entry :
         {static_cast<CCustomGridChangeUndoRedo*>(new CCountedEntry(ukGroup, nullptr, destroyed)),
          static_cast<CCustomGridChangeUndoRedo*>(catalog), catalog->MakeTwin().release(),
          static_cast<CCustomGridChangeUndoRedo*>(new CCountedEntry(ukGroup, nullptr, destroyed))})
      manager.Add(entry);
    for (int i = 0; i < 4; ++i) manager.Undo();
    ASSERT_TRUE(manager.CanRedo());
    manager.Add(new CCountedEntry(ukChanged, &payload, destroyed));  // empties the redo stack
    EXPECT_FALSE(manager.CanRedo());
    EXPECT_EQ(destroyed, 3);  // two markers and the catalog entry; the twin is no counted entry

    manager.Suspend();
    manager.Add(new CCountedEntry(ukChanged, &payload, destroyed));
    EXPECT_EQ(destroyed, 4);
    manager.Resume();
    EXPECT_TRUE(manager.CanUndo());
  }
  EXPECT_EQ(destroyed, 5);
}

}  // namespace
