/*
 * Exercises the manager that save and load passes share: its table of running objects and aliases,
 * the nesting of passes, fragment mode, creation of objects by class, and the identities kept for
 * objects. The tests call BeginPersist, EndPersist and Reset directly instead of going through an
 * object's Save or Load. What one statement sets stays in the manager for the next, so the order
 * of the statements within a test matters.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/model/RuntimeClass.h"
#include "core/model/RuntimeManager.h"
#include "core/tests/RecordingStorage.h"
#include "core/tests/TestModel.h"

namespace {

using RuntimeManager = PersistTest;

TEST_F(RuntimeManager, AliasesStandForTheirKeys) {
  CTestLeaf leaf;
  const ULONG key = CRuntimeManager::GetRunningKey(&leaf);
  // A key that was given no alias answers with itself.
  EXPECT_EQ(Manager().GetRunningObjectAlias(key), key);
  // Alias 0 is a real alias, not a way to say "none": afterwards the leaf is found under 0 as well
  // as under its own key.
  Manager().SetRunningObjectAlias(key, 0);
  Manager().SetRunningObject(key, &leaf);
  EXPECT_EQ(Manager().GetRunningObjectAlias(key), 0u);
  EXPECT_EQ(Manager().GetRunningObject(0), &leaf);
  EXPECT_EQ(Manager().GetRunningObject(key), &leaf);
  EXPECT_TRUE(Manager().HasRunningObject(&leaf));

  // Of two keys with one alias, the smaller stands for it; a replaced alias stops
  // standing for the key.
  CTestLeaf other;
  const ULONG otherKey = CRuntimeManager::GetRunningKey(&other);
  // The rule that the smaller key wins can only be seen if the leaf has the smaller key, so the
  // test stops here otherwise.
  ASSERT_GT(otherKey, key);
  Manager().SetRunningObject(otherKey, &other);
  Manager().SetRunningObjectAlias(otherKey, 0);
  EXPECT_EQ(Manager().GetRunningObject(0), &leaf);
  // Once the leaf's key moves to alias 5, otherKey is the only one left with alias 0, so 0 now
  // finds the object that the leaf had hidden.
  Manager().SetRunningObjectAlias(key, 5);
  EXPECT_EQ(Manager().GetRunningObject(0), &other);
  EXPECT_EQ(Manager().GetRunningObject(5), &leaf);
  Manager().ClearRunningObjects();
  EXPECT_EQ(Manager().GetRunningObject(5), nullptr);
  EXPECT_FALSE(Manager().HasRunningObject(&leaf));
}

TEST_F(RuntimeManager, PassesClearRunningObjectsOnlyOutsideFragments) {
  CTestLeaf leaf;
  Manager().SetRunningObject(7, &leaf);
  Manager().BeginPersist();
  EXPECT_EQ(Manager().GetRunningObject(7), nullptr);  // the outermost begin clears
  Manager().SetRunningObject(7, &leaf);
  Manager().BeginPersist();
  Manager().EndPersist();
  EXPECT_EQ(Manager().GetRunningObject(7), &leaf);  // nested pairs do not
  EXPECT_TRUE(Manager().IsStreaming());
  // The nesting went 1, 2, 1; this end takes it to 0, and only then is the table cleared.
  Manager().EndPersist();
  EXPECT_EQ(Manager().GetRunningObject(7), nullptr);
  EXPECT_FALSE(Manager().IsStreaming());

  Manager().IsFragment(/*fragment=*/true, 4);
  EXPECT_EQ(Manager().GetFlags(), 4);
  Manager().SetRunningObjectAlias(7, 0);
  Manager().SetRunningObject(7, &leaf);
  // In fragment mode even an outermost pair keeps the table. Aliases have to be set before the
  // pass that uses them, and a clearing begin would lose them.
  Manager().BeginPersist();
  Manager().EndPersist();
  EXPECT_EQ(Manager().GetRunningObject(0), &leaf);
  // Leaving fragment mode ignores the flags passed along: 4 goes in, yet GetFlags returns to 1.
  Manager().IsFragment(/*fragment=*/false, 4);
  EXPECT_EQ(Manager().GetFlags(), 1);
  EXPECT_FALSE(Manager().IsFragment());
}

TEST_F(RuntimeManager, CreatesByClassTextGuidAndStream) {
  std::unique_ptr<CPersistBase> upper(Manager().Create("6B2D1F4E-8C35-4A7B-AD22-1E3F40516272"));
  EXPECT_NE(dynamic_cast<CTestLeaf*>(upper.get()), nullptr);  // letter case ignored
  std::unique_ptr<CPersistBase> byGuid(Manager().Create(CTestLeaf::GetClassGuid()));
  EXPECT_NE(dynamic_cast<CTestLeaf*>(byGuid.get()), nullptr);
  EXPECT_EQ(Manager().Create("00000000-0000-0000-0000-000000000001"), nullptr);
  EXPECT_EQ(Manager().Create(GUID_NULL), nullptr);
  EXPECT_EQ(Manager().FindClass(kLeafGuid)->GetGuidText(), kLeafGuid);

  CRecordingStorage storage;
  storage.Root().Add("x")->hasId = true;  // a back-reference to id 0, which is not running
  storage.Root().children[0]->id = 42;
  CRecordedNode* unknown = storage.Root().Add("y");
  unknown->hasClass = true;
  unknown->classtype = "00000000-0000-0000-0000-000000000002";
  storage.Rewind();
  bool isReference = false;
  // A null result has several causes, and isReference tells them apart: true for a back-reference
  // whose id is not running, false for an unknown class or the end of the input.
  EXPECT_EQ(Manager().Create(&storage, isReference), nullptr);
  EXPECT_TRUE(isReference);
  // Create leaves the stored object unopened, so this pair steps past it and the next Create meets
  // the next child.
  storage.ReadObjectBegin("", 0);
  storage.ReadObjectEnd();
  EXPECT_EQ(Manager().Create(&storage, isReference), nullptr);
  EXPECT_FALSE(isReference);
  storage.ReadObjectBegin("", 0);
  storage.ReadObjectEnd();
  EXPECT_EQ(Manager().Create(&storage, isReference), nullptr);  // nothing left
  EXPECT_FALSE(isReference);
}

TEST_F(RuntimeManager, RegistrationKeepsTheFirstRecord) {
  // The record claims the leaf's GUID but makes a node, so the type of the created object shows
  // which record won. Being static, it outlives the test.
  static CRuntimeClass duplicate(CTestLeaf::GetClassGuid(), "6b2d1f4e-8c35-4a7b-ad22-1e3f40516272",
                                 [] { return static_cast<CPersistBase*>(new CTestNode); });
  std::unique_ptr<CPersistBase> made(Manager().Create(kLeafGuid));
  EXPECT_NE(dynamic_cast<CTestLeaf*>(made.get()), nullptr);
}

TEST_F(RuntimeManager, ResetEndsTheFragmentAndReleasesThePassLock) {
  CTestLeaf leaf;
  Manager().SetPersistIdentity(&leaf, 8);
  Manager().IsFragment(/*fragment=*/true, 4);
  Manager().BeginPersist();
  Manager().BeginPersist();
  // Two passes are open, and a single Reset closes both, where EndPersist would close only the
  // inner one.
  Manager().Reset();
  EXPECT_FALSE(Manager().IsStreaming());
  EXPECT_FALSE(Manager().IsFragment());
  EXPECT_EQ(Manager().GetFlags(), 1);
  EXPECT_EQ(Manager().GetPersistIdentity(&leaf), 8u);  // identities survive

  // A failed ordinary pass leaves the change records unlocked, however often it fails.
  for (int i = 0; i < 3; ++i) {
    Manager().BeginPersist();
    EXPECT_TRUE(Manager().GetChanges()->IsLocked());
    Manager().Reset();
  }
  EXPECT_FALSE(Manager().GetChanges()->IsLocked());

  // Surplus ends leave the count at 0: the next pass still locks and unlocks.
  Manager().EndPersist();
  Manager().EndPersist();
  // Had the surplus ends taken the count to -2, this begin would only reach -1 and not count as
  // the outermost.
  Manager().BeginPersist();
  EXPECT_TRUE(Manager().IsStreaming());
  Manager().EndPersist();
  EXPECT_FALSE(Manager().IsStreaming());
  EXPECT_FALSE(Manager().GetChanges()->IsLocked());
}

TEST_F(RuntimeManager, IdentitiesAreForgottenWithTheirObjects) {
  auto* leaf = new CTestLeaf;
  Manager().SetPersistIdentity(leaf, 3);
  EXPECT_EQ(Manager().GetPersistIdentity(leaf), 3u);
  Manager().SetPersistIdentity(leaf, 0);
  EXPECT_EQ(Manager().GetPersistIdentity(leaf), 0u);
  Manager().SetPersistIdentity(leaf, 4);
  // The leaf dies while it has identity 4; the lock keeps its deletion out of the change records.
  Manager().GetChanges()->Lock();
  delete leaf;
  Manager().GetChanges()->Unlock();
  // An object made at the same place starts without an identity.
  auto* again = new CTestLeaf;
  // The allocator need not reuse the address; the check holds either way.
  EXPECT_EQ(Manager().GetPersistIdentity(again), 0u);
  delete again;
}

TEST_F(RuntimeManager, SerialNumbersSkipZero) {
  // The value given is the next number handed out: last gets 0xFFFFFFFF, the counter wraps, and
  // next gets 1 instead of 0.
  CPersistBase::ResetSerialNumbers(0xFFFFFFFFu);
  CTestLeaf last, next;
  EXPECT_EQ(last.GetSerialNumber(), 0xFFFFFFFFu);
  EXPECT_EQ(next.GetSerialNumber(), 1u);
  CTestLeaf copy(next);
  EXPECT_EQ(copy.GetSerialNumber(), 2u);
}

TEST_F(RuntimeManager, FileVersionAndFormat) {
  // These defaults show only as long as nothing has set a version, so they are checked before the
  // setter runs.
  EXPECT_STREQ(Manager().GetFileVersion(), "unknown");
  EXPECT_STREQ(Manager().GetFileFormat(), "unknown");
  Manager().SetFileVersionAndFormat("3", "20110228");
  EXPECT_STREQ(Manager().GetFileVersion(), "3");
  EXPECT_STREQ(Manager().GetFileFormat(), "20110228");
}

}  // namespace
