#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/model/Persist.h"
#include "core/model/PersistError.h"
#include "core/tests/RecordingStorage.h"
#include "core/tests/TestModel.h"

namespace persist_test {

using Calls = std::vector<std::string>;

// Reads the first stored object back as a new object, as the project service does.
template <class T>
std::unique_ptr<T> LoadFirst(CRecordingStorage& storage) {
  storage.Rewind();
  bool isReference = false;
  CPersistBase* object = CRuntimeManager::Instance().Create(&storage, isReference);
  T* typed = dynamic_cast<T*>(object);
  if (!typed) {
    delete object;
    return nullptr;
  }
  std::unique_ptr<T> owned(typed);
  owned->Load(&storage);
  return owned;
}

CRecordedNode* Stored(CRecordingStorage& storage) { return storage.Root().children.at(0).get(); }
// The object stored in a pointer member of a stored object.
CRecordedNode* Target(CRecordedNode* object, const char* member) { return object->Child(member)->children.at(0).get(); }

using Persist = PersistTest;

TEST_F(Persist, NewObjectsAndDirtyFlags) {
  CTestLeaf a, b;
  EXPECT_FALSE(a.IsDirty());
  EXPECT_TRUE(a.IsTrackingChanges());
  EXPECT_NE(a.GetPersistID(), b.GetPersistID());
  EXPECT_NE(a.GetPersistID(), GUID_NULL);

  Manager().SetDirty(true);
  a.SetDirty(true);
  a.SetDirty(false);  // tracked: the process-wide flag follows, clearing included
  EXPECT_FALSE(Manager().IsDirty());
  b.SetTrackChanges(false);
  b.SetDirty(true);
  EXPECT_TRUE(b.IsDirty());
  EXPECT_FALSE(Manager().IsDirty());
}

// An object's GUID is drawn when it is first needed. Saved before anyone asked, each new
// object writes one of its own and keeps it; a copy, of an object asked or not, has another;
// an object read into takes the stored one, even after it was asked.
TEST_F(Persist, ObjectGuidsAreDrawnWhenFirstNeededAndKeptAfter) {
  CTestLeaf first, second;
  CRecordingStorage firstStored, secondStored;
  first.Save(&firstStored);
  second.Save(&secondStored);
  const GUID written = Stored(firstStored)->oid;
  EXPECT_NE(written, GUID_NULL);
  EXPECT_NE(written, Stored(secondStored)->oid);
  EXPECT_EQ(first.GetPersistID(), written);
  EXPECT_EQ(second.GetPersistID(), Stored(secondStored)->oid);
  CRecordingStorage again;
  first.Save(&again);
  EXPECT_EQ(Stored(again)->oid, written);

  CTestLeaf unasked;
  const CTestLeaf copyOfUnasked(unasked);
  const CTestLeaf copyOfFirst(first);
  EXPECT_NE(copyOfUnasked.GetPersistID(), unasked.GetPersistID());
  EXPECT_NE(copyOfFirst.GetPersistID(), written);
  EXPECT_NE(copyOfFirst.GetPersistID(), GUID_NULL);

  const GUID askedBefore = second.GetPersistID();
  firstStored.Rewind();
  second.Load(&firstStored);
  EXPECT_EQ(second.GetPersistID(), written);
  EXPECT_NE(second.GetPersistID(), askedBefore);
}

TEST_F(Persist, CallSequencesOfFullObjectsAndBackReferences) {
  CTestNode root;
  auto* child = new CTestNode;
  root.m_owned = child;
  root.m_ref = child;  // written in full here, as a back-reference under Owned
  CRecordingStorage storage;
  root.Save(&storage);

  const Calls& calls = storage.Calls();
  const Calls head(calls.begin(), calls.begin() + 6);
  EXPECT_EQ(head, (Calls{"WriteObjectBegin", "WriteGuid", "WriteMarker id=100", "WriteMarker oid", "WriteVersion",
                         "WriteLong Count"}));
  // The child: in full under Ref, then id and oid only under Owned.
  const auto owned =
      calls.size() - 1 - (std::find(calls.rbegin(), calls.rend(), "WritePointer Owned") - calls.rbegin());
  const Calls backReference(calls.begin() + static_cast<long>(owned), calls.begin() + static_cast<long>(owned) + 5);
  EXPECT_EQ(backReference, (Calls{"WritePointer Owned", "WriteObjectBegin", "WriteMarker id=101", "WriteMarker oid",
                                  "WriteObjectEnd"}));
  // Hooks: OnPreSave for the back-reference too, OnPostSave for full writes only, after
  // the footer.
  EXPECT_EQ(child->m_preSaves, 2);
  EXPECT_EQ(child->m_postSaves, 1);
  EXPECT_EQ(calls.back(), "WriteObjectEnd");
  EXPECT_EQ(calls[calls.size() - 6], "WriteObjectFooter");
  EXPECT_EQ(calls[calls.size() - 5], "WriteCollectionBegin 0");

  CRecordedNode* stored = Stored(storage);
  EXPECT_TRUE(stored->hasClass);
  EXPECT_FALSE(Target(stored, "Owned")->hasClass);
  EXPECT_FALSE(Target(stored, "Owned")->hasVersion);
  EXPECT_EQ(Target(stored, "Owned")->oid, child->GetPersistID());
  EXPECT_FALSE(Manager().IsStreaming());
  EXPECT_EQ(Manager().FindRunningObject(100), nullptr);  // the pass ended cleared

  // Read back: one object reached from both members.
  storage.ClearCalls();
  auto loaded = LoadFirst<CTestNode>(storage);
  ASSERT_TRUE(loaded && loaded->m_owned);
  EXPECT_EQ(loaded->m_ref, loaded->m_owned);
  EXPECT_EQ(loaded->m_owned->GetPersistID(), child->GetPersistID());
  const Calls readHead(storage.Calls().begin(), storage.Calls().begin() + 7);
  EXPECT_EQ(readHead, (Calls{"NextToken", "ReadGuid", "ReadObjectBegin", "ReadMarker", "ReadMarker2", "ReadVersion",
                             "ReadLong Count"}));
  EXPECT_EQ(loaded->m_preLoads, 1);
  EXPECT_EQ(loaded->m_postLoads, 1);
}

TEST_F(Persist, ValuesOfEveryTypeRoundTrip) {
  CTestNode node;
  node.m_count = -5;
  node.m_amount = 0.1;
  node.m_flag = true;
  node.m_kind = tkSecond;
  node.m_narrow = "a<b&c";
  node.m_name = u"Grüße \u20AC";
  node.m_when = 40602.5451;
  node.m_block = {1, 2, 3, 4};
  node.m_guid = {0xABCDEF01, 0x2345, 0x6789, {0xab, 0xcd, 0xef, 0x01, 0x23, 0x45, 0x67, 0x89}};
  node.m_tag = 77;
  node.m_leaf = new CTestLeaf;
  node.m_leaf->m_value = 12;
  CRecordingStorage storage;
  node.Save(&storage);
  EXPECT_EQ(std::get<std::u16string>(Stored(storage)->Child("Guid")->value), u"{ABCDEF01-2345-6789-ABCD-EF0123456789}");

  // A GUID stored in lower case reads back; written again it is upper case.
  Stored(storage)->Child("Guid")->value = std::u16string(u"{abcdef01-2345-6789-abcd-ef0123456789}");
  auto loaded = LoadFirst<CTestNode>(storage);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->m_count, -5);
  EXPECT_EQ(loaded->m_amount, 0.1);
  EXPECT_TRUE(loaded->m_flag);
  EXPECT_EQ(loaded->m_kind, tkSecond);
  EXPECT_EQ(loaded->m_narrow, "a<b&c");
  EXPECT_EQ(loaded->m_name, u"Grüße \u20AC");
  EXPECT_EQ(loaded->m_when, 40602.5451);
  EXPECT_EQ(loaded->m_block, node.m_block);
  EXPECT_EQ(loaded->m_guid, node.m_guid);
  EXPECT_EQ(loaded->m_tag, 77);
  ASSERT_TRUE(loaded->m_leaf);
  EXPECT_EQ(loaded->m_leaf->m_value, 12);
  EXPECT_EQ(loaded->GetPersistID(), node.GetPersistID());  // outside fragments the stored oid wins
  // Loading notifies and marks nothing.
  EXPECT_FALSE(loaded->IsDirty());
  EXPECT_FALSE(Manager().IsDirty());

  // Missing members read as defaults.
  CRecordingStorage sparse;
  CRecordedNode* bare = sparse.Root().Add(kNodeGuid);
  bare->hasClass = true;
  bare->classtype = kNodeGuid;
  auto empty = LoadFirst<CTestNode>(sparse);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->m_count, 0);
  EXPECT_EQ(empty->m_name, u"");
  EXPECT_EQ(empty->m_guid, GUID_NULL);
  EXPECT_EQ(empty->GetPersistID(), GUID_NULL);
}

TEST_F(Persist, CyclesEndAtTheFirstBackReference) {
  CTestNode root;
  root.m_ref = &root;
  root.m_owned = new CTestNode;
  root.m_owned->m_ref = &root;
  root.m_owned->m_owned = new CTestNode;
  root.m_owned->m_owned->m_ref = root.m_owned;
  CRecordingStorage storage;
  root.Save(&storage);

  auto loaded = LoadFirst<CTestNode>(storage);
  ASSERT_TRUE(loaded && loaded->m_owned && loaded->m_owned->m_owned);
  EXPECT_EQ(loaded->m_ref, loaded.get());
  EXPECT_EQ(loaded->m_owned->m_ref, loaded.get());
  EXPECT_EQ(loaded->m_owned->m_owned->m_ref, loaded->m_owned);
}

TEST_F(Persist, OwnedMembersGiveWayToTheStoredObject) {
  CTestNode withLeaf, withoutLeaf;
  withLeaf.m_leaf = new CTestLeaf;
  withLeaf.m_leaf->m_value = 3;
  CRecordingStorage full, empty;
  withLeaf.Save(&full);
  withoutLeaf.Save(&empty);

  CTestNode target;
  target.m_leaf = new CTestLeaf;  // as a constructor would make it
  target.m_leaf->m_value = 99;
  full.Rewind();
  target.Load(&full);
  ASSERT_TRUE(target.m_leaf);
  EXPECT_EQ(target.m_leaf->m_value, 3);
  empty.Rewind();
  target.Load(&empty);
  EXPECT_EQ(target.m_leaf, nullptr);  // the stored pointer is empty
}

TEST_F(Persist, BasePartIsANestedObjectWithItsOwnIdentity) {
  CTestDerived derived;
  derived.m_baseValue = 4;
  derived.m_derivedValue = 5;
  derived.m_embedded.m_value = 6;
  CRecordingStorage storage;
  derived.Save(&storage);
  const ULONG own = derived.CPersist<CTestDerived>::GetSerialNumber();
  const ULONG base = derived.CPersist<CTestBase>::GetSerialNumber();
  const ULONG embedded = derived.m_embedded.GetSerialNumber();
  // clang-format off
  EXPECT_EQ(storage.Calls(),
            (Calls{"WriteObjectBegin", "WriteGuid", "WriteMarker id=" + std::to_string(own), "WriteMarker oid",
                   "WriteVersion", "WriteObjectBase", "WriteObjectBegin", "WriteMarker id=" + std::to_string(base),
                   "WriteMarker oid", "WriteVersion", "WriteLong BaseValue", "WriteObjectBase", "WriteObjectBegin",
                   "WriteMarker id=" + std::to_string(embedded), "WriteMarker oid", "WriteVersion", "WriteLong Value",
                   "WriteObjectFooter", "WriteObjectEnd", "WriteObjectFooter", "WriteObjectEnd", "WriteLong DerivedValue",
                   "WriteObjectFooter", "WriteObjectEnd"}));
  // clang-format on

  storage.GiveIdentity(21);
  auto loaded = LoadFirst<CTestDerived>(storage);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->m_baseValue, 4);
  EXPECT_EQ(loaded->m_derivedValue, 5);
  EXPECT_EQ(loaded->m_embedded.m_value, 6);
  EXPECT_EQ(loaded->m_postLoads, 1);  // the base class's hook runs for the base part only
  EXPECT_EQ(loaded->GetPersistID(), derived.GetPersistID());
  EXPECT_EQ(loaded->CPersist<CTestBase>::GetPersistID(), derived.CPersist<CTestBase>::GetPersistID());
  EXPECT_EQ(Manager().GetPersistIdentity(static_cast<CPersist<CTestDerived>*>(loaded.get())), 21u);
  EXPECT_EQ(Manager().GetPersistIdentity(static_cast<CPersist<CTestBase>*>(loaded.get())), 21u);
  Manager().GetChanges()->Lock();  // no change records from this test
  loaded.reset();
  Manager().GetChanges()->Unlock();
}

TEST_F(Persist, StreamVersionErrorResetsTheManager) {
  for (ULONG version : {0u, 1u}) {
    CTestLeaf leaf;
    CRecordingStorage storage;
    leaf.Save(&storage);
    Stored(storage)->version = version;
    EXPECT_TRUE(LoadFirst<CTestLeaf>(storage)) << version;
  }

  CTestNode node;
  node.m_count = 8;
  node.m_owned = new CTestNode;
  node.m_owned->m_count = 9;
  CRecordingStorage storage;
  node.Save(&storage);
  Target(Stored(storage), "Owned")->version = 2;

  CTestLeaf outside;
  Manager().SetPersistIdentity(&outside, 5);
  Manager().IsFragment(/*fragment=*/true, 4);
  CTestNode target;
  storage.Rewind();
  try {
    target.Load(&storage);
    FAIL() << "no error";
  } catch (const CPersistError& e) {
    EXPECT_STREQ(e.what(), "stream version error");
    EXPECT_EQ(e.GetReason(), CPersistError::Reason::NewerVersion);
  }
  EXPECT_FALSE(Manager().IsStreaming());
  EXPECT_FALSE(Manager().IsFragment());
  EXPECT_EQ(Manager().GetFlags(), 1);
  EXPECT_EQ(Manager().FindRunningObject(Stored(storage)->id), nullptr);
  EXPECT_EQ(Manager().GetPersistIdentity(&outside), 5u);
  EXPECT_FALSE(Manager().GetChanges()->IsLocked());
  // The object that failed stays with its owner, unread.
  ASSERT_TRUE(target.m_owned);
  EXPECT_EQ(target.m_owned->m_count, 0);
  EXPECT_EQ(target.m_count, 8);
  Manager().SetPersistIdentity(&outside, 0);
}

// Copy and paste, clone and undo read in fragment mode: what the flags do, and how
// references to objects outside the fragment resolve through aliases.
TEST_F(Persist, FragmentFlagsAndAliases) {
  CTestNode outside;  // say, the document that the copied node refers to
  CTestNode node;
  node.m_tag = 3;
  node.m_count = 4;
  node.m_ref = &outside;
  Manager().IsFragment(/*fragment=*/true, 4);
  Manager().SetRunningObjectAlias(CRuntimeManager::GetRunningKey(&outside), 0);
  CRecordingStorage storage;
  node.Save(&storage);
  Manager().ClearRunningObjects();
  Manager().IsFragment(/*fragment=*/false, 0);
  CRecordedNode* ref = Target(Stored(storage), "Ref");
  EXPECT_FALSE(ref->hasClass);  // a back-reference, not a copy
  EXPECT_EQ(ref->id, 0u);
  EXPECT_EQ(outside.m_preSaves, 1);
  EXPECT_EQ(outside.m_postSaves, 0);

  struct Case {
    int flags;
    bool registerReceiver;
    bool keepsTag;
    bool takesStoredGuid;
  };
  for (const Case& c : {Case{4, true, true, false}, Case{1, false, false, true}, Case{2, true, false, false}}) {
    CTestNode receiver;
    Manager().IsFragment(/*fragment=*/true, c.flags);
    if (c.registerReceiver) {
      Manager().SetRunningObjectAlias(CRuntimeManager::GetRunningKey(&receiver), 0);
      Manager().SetRunningObject(CRuntimeManager::GetRunningKey(&receiver), &receiver);
    }
    auto pasted = LoadFirst<CTestNode>(storage);
    Manager().ClearRunningObjects();
    Manager().IsFragment(/*fragment=*/false, 0);
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->m_tag, c.keepsTag ? 0 : 3) << c.flags;
    EXPECT_EQ(pasted->m_count, 4);
    EXPECT_EQ(pasted->GetPersistID() == node.GetPersistID(), c.takesStoredGuid) << c.flags;
    EXPECT_EQ(pasted->m_ref, c.registerReceiver ? &receiver : nullptr) << c.flags;
  }
  // After the paste an ordinary load assigns the tag again.
  auto loaded = LoadFirst<CTestNode>(storage);
  EXPECT_EQ(loaded->m_tag, 3);
}

// The file chooses the classes of stored objects: a member only takes an object of the
// class it points to, and a new object that does not fit is destroyed unread.
TEST_F(Persist, PointerMembersTakeOnlyTheirClass) {
  CTestNode node;
  node.m_leaf = new CTestLeaf;
  node.m_owned = new CTestNode;
  node.m_ref = node.m_owned;
  CRecordingStorage storage;
  node.Save(&storage);
  CRecordedNode* leaf = Target(Stored(storage), "Leaf");
  CRecordedNode* ref = Target(Stored(storage), "Ref");
  leaf->classtype = kNodeGuid;  // a node where a leaf belongs
  ref->classtype = kLeafGuid;   // a leaf where a node belongs (it was the owned node's full copy)
  const int live = Live();
  auto loaded = LoadFirst<CTestNode>(storage);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->m_leaf, nullptr);
  EXPECT_EQ(loaded->m_ref, nullptr);
  EXPECT_EQ(loaded->m_owned, nullptr);  // its back-reference had nothing to resolve to
  EXPECT_EQ(Live(), live + 1);          // only the root: the misfits were destroyed
}

TEST_F(Persist, BackReferenceOfAnotherClassIsIgnored) {
  CTestNode node;
  node.m_owned = new CTestNode;
  node.m_leaf = new CTestLeaf;
  CRecordingStorage storage;
  node.Save(&storage);
  // The leaf's place names the owned node instead.
  CRecordedNode* leaf = Target(Stored(storage), "Leaf");
  leaf->hasClass = false;
  leaf->id = Target(Stored(storage), "Owned")->id;
  auto loaded = LoadFirst<CTestNode>(storage);
  ASSERT_TRUE(loaded && loaded->m_owned);
  EXPECT_EQ(loaded->m_leaf, nullptr);
}

// An owner takes an object only once per pass: a damaged file cannot make an object own
// itself or give one object two owners. A first adoption through a back-reference (the
// object was written in full by a reference) is sound.
TEST_F(Persist, AnObjectIsAdoptedOnce) {
  CTestNode node;
  node.m_owned = new CTestNode;
  node.m_ref = node.m_owned;
  CRecordingStorage storage;
  node.Save(&storage);
  {
    auto loaded = LoadFirst<CTestNode>(storage);
    ASSERT_TRUE(loaded && loaded->m_owned);
    EXPECT_EQ(loaded->m_ref, loaded->m_owned);
  }

  // The owned member names the root itself.
  CTestNode single;
  single.m_owned = new CTestNode;
  CRecordingStorage selfOwning;
  single.Save(&selfOwning);
  CRecordedNode* owned = Target(Stored(selfOwning), "Owned");
  owned->hasClass = false;
  owned->id = Stored(selfOwning)->id;
  {
    auto loaded = LoadFirst<CTestNode>(selfOwning);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->m_owned, nullptr);
  }

  // A child's owned member names the child itself.
  CTestNode parent;
  parent.m_owned = new CTestNode;
  CRecordingStorage nested;
  parent.Save(&nested);
  CRecordedNode* child = Target(Stored(nested), "Owned");
  CRecordedNode* member = child->Child("Owned");
  member->valid = true;
  CRecordedNode* back = member->Add(kNodeGuid);
  back->hasId = true;
  back->id = child->id;
  auto loaded = LoadFirst<CTestNode>(nested);
  ASSERT_TRUE(loaded && loaded->m_owned);
  EXPECT_EQ(loaded->m_owned->m_owned, nullptr);
}

// An object stored alone brings the objects its references point to along (a child its
// parents). Nothing of the tree it was loaded into owns them: the root holds them while it
// lives, past its storage, and they go with it. Those an owner among them took go with
// that owner.
TEST_F(Persist, WhatAReferenceBroughtAlongGoesWithTheRoot) {
  struct Case {
    const char* name;
    int broughtAlong;  // the objects loaded besides the root
    bool grandparent;  // the parent is itself the child of a grandparent it refers to
  };
  for (const Case& c : {Case{"a parent", 1, false}, Case{"a parent and its owner", 2, true}}) {
    SCOPED_TRACE(c.name);
    CTestNode top;
    CTestNode* parent = &top;
    if (c.grandparent) {
      parent = new CTestNode;
      top.m_children.Add(parent);
      parent->m_ref = &top;
    }
    auto* child = new CTestNode;
    parent->m_children.Add(child);
    child->m_ref = parent;
    const int live = Live();
    {
      auto loaded = std::make_unique<CTestNode>();
      {
        CRecordingStorage storage;
        child->Save(&storage);
        storage.Rewind();
        loaded->Load(&storage);
      }
      EXPECT_EQ(Live(), live + 1 + c.broughtAlong);
      ASSERT_TRUE(loaded->m_ref);
      EXPECT_EQ(loaded->m_ref->m_children.GetCount(), 0);  // the root stays its loader's
      if (c.grandparent) {
        EXPECT_TRUE(loaded->m_ref->m_ref);
      }
    }
    EXPECT_EQ(Live(), live);
  }
}

}  // namespace persist_test
