/*
 * Checks when destroying a persistent object leaves a deletion record in the manager's change
 * list. It takes a nonzero identity and an unlocked list: an ordinary persist pass locks the list,
 * a fragment pass does not. The tests compare with the count at their start, so records already
 * present do not matter.
 */
#include <gtest/gtest.h>

#include "core/model/PersistChange.h"
#include "core/tests/TestModel.h"

namespace {

class CRecordWatcher : public CObserver<CPersistChanges> {
 public:
  void OnNotify(CPersistChanges*, int kind, std::intptr_t data) override {
    // Keeps just the address of each record; the change list still holds the record itself.
    if (kind == 2) added.push_back(reinterpret_cast<CPersistChange*>(data));
  }
  std::vector<CPersistChange*> added;
};

class PersistChanges : public PersistTest {
 protected:
  CPersistChanges& Changes() { return *Manager().GetChanges(); }
  // Destroys a new leaf that a storage had given the identity.
  void DestroyWithIdentity(ULONG identity) {
    auto* leaf = new CTestLeaf;
    Manager().SetPersistIdentity(leaf, identity);
    delete leaf;
  }
};

TEST_F(PersistChanges, DestroyedObjectsWithAnIdentityLeaveARecord) {
  CRecordWatcher watcher;
  Changes().Attach(&watcher);
  const int before = Changes().GetCount();
  delete new CTestLeaf;  // never read: no identity, no record
  // An identity explicitly set to zero counts as none.
  DestroyWithIdentity(0);
  EXPECT_EQ(Changes().GetCount(), before);

  DestroyWithIdentity(17);
  ASSERT_EQ(Changes().GetCount(), before + 1);
  ASSERT_EQ(watcher.added.size(), 1u);
  const CPersistChange* record = watcher.added[0];
  EXPECT_EQ(record, Changes().GetAt(static_cast<uint32_t>(before)));
  EXPECT_EQ(record->GetClassGuidString(), kLeafGuid);  // the letter case the class declares
  EXPECT_EQ(record->GetPersistIdentity(), 17u);
  EXPECT_EQ(record->GetChangeType(), CPersistChange::ctObjectDeleted);
  Changes().Detach(&watcher);
}

TEST_F(PersistChanges, OrdinaryPassesRefuseRecordsFragmentsTakeThem) {
  const int before = Changes().GetCount();
  Manager().BeginPersist();
  Manager().BeginPersist();
  DestroyWithIdentity(1);
  Manager().EndPersist();
  // Passes nest: the inner EndPersist leaves the list locked, so this record is refused too, until
  // the outer pass ends.
  DestroyWithIdentity(2);
  EXPECT_TRUE(Changes().IsLocked());
  Manager().EndPersist();
  EXPECT_FALSE(Changes().IsLocked());
  EXPECT_EQ(Changes().GetCount(), before);

  // Fragment mode is set before the pass begins, so that BeginPersist leaves the list unlocked.
  Manager().IsFragment(/*fragment=*/true, 1);
  Manager().BeginPersist();
  EXPECT_FALSE(Changes().IsLocked());
  DestroyWithIdentity(3);
  Manager().EndPersist();
  Manager().IsFragment(/*fragment=*/false, 0);
  ASSERT_EQ(Changes().GetCount(), before + 1);
  EXPECT_EQ(Changes().GetAt(static_cast<uint32_t>(before))->GetPersistIdentity(), 3u);

  // A shutdown locks twice and unlocks once: still locked.
  Changes().Lock();
  Changes().Lock();
  Changes().Unlock();
  DestroyWithIdentity(4);
  Changes().Unlock();
  EXPECT_EQ(Changes().GetCount(), before + 1);
}

}  // namespace
