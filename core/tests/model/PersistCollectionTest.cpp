#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/tests/RecordingStorage.h"
#include "core/tests/TestModel.h"

namespace persist_collection_test {

using Calls = std::vector<std::string>;

Calls Matching(const Calls& calls, const char* part) {
  Calls out;
  std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
               [&](const std::string& c) { return c.find(part) != std::string::npos; });
  return out;
}

CRecordedNode* Stored(CRecordingStorage& storage) { return storage.Root().children.at(0).get(); }
// The stored collection of a stored node: the first one, or the shared one.
CRecordedNode* Children(CRecordedNode* node) { return node->Child(std::string(kNodeGuid) + "s"); }
CRecordedNode* SharedOf(CRecordedNode* node) {
  for (auto& child : node->children)
    if (child->hasAlias && child->alias == "Shared") return child.get();
  return nullptr;
}

class PersistCollections : public PersistTest {
 protected:
  CTestNode* AddChild(CTestNode& parent, LONG count) {
    auto* child = new CTestNode;
    child->m_count = count;
    parent.m_children.Add(child);
    return child;
  }
  std::vector<LONG> Counts(const CObjectCollection<CTestNode>& collection) {
    std::vector<LONG> out;
    for (uint32_t i = 0; CTestNode* m = collection.GetAt(i); ++i) out.push_back(m->m_count);
    return out;
  }
};

TEST_F(PersistCollections, WritesAndReadsEveryMemberInOrder) {
  CTestNode root;
  CRecordingStorage empty;
  root.Save(&empty);
  EXPECT_EQ(Matching(empty.Calls(), "Collection"),
            (Calls{"WriteCollectionBegin 0", "WriteCollectionEnd", "WriteCollectionBegin 0", "WriteCollectionEnd"}));

  for (LONG i = 1; i <= 3; ++i) AddChild(root, i);
  CRecordingStorage storage;
  root.Save(&storage);
  EXPECT_EQ(Matching(storage.Calls(), "Collection").front(), "WriteCollectionBegin 3");
  EXPECT_EQ(Matching(storage.Calls(), "CollectionNext"), (Calls{"WriteCollectionNext 1", "WriteCollectionNext 2"}));

  // Reading into a node that holds members replaces them (and destroys the old ones).
  CTestNode target;
  AddChild(target, 99);
  storage.ClearCalls();
  storage.Rewind();
  target.Load(&storage);
  EXPECT_EQ(Counts(target.m_children), (std::vector<LONG>{1, 2, 3}));
  EXPECT_EQ(Matching(storage.Calls(), "CollectionNext"), (Calls{"ReadCollectionNext 1", "ReadCollectionNext 2"}));
  EXPECT_FALSE(target.m_children.IsLocked());

  empty.Rewind();
  target.Load(&empty);
  EXPECT_EQ(target.m_children.GetCount(), 0);
}

// A shared collection of members written earlier in the pass holds back-references, and
// reads back the same objects without reading them twice; the alias tells the two
// collections of one class apart.
TEST_F(PersistCollections, SharedMembersAreBackReferences) {
  CTestNode root;
  CTestNode* a = AddChild(root, 1);
  CTestNode* b = AddChild(root, 2);
  root.m_shared.Add(b);
  root.m_shared.Add(a);
  CRecordingStorage storage;
  root.Save(&storage);
  CRecordedNode* shared = SharedOf(Stored(storage));
  ASSERT_TRUE(shared);
  EXPECT_FALSE(shared->children.at(0)->hasClass);

  auto loaded = std::make_unique<CTestNode>();
  storage.Rewind();
  loaded->Load(&storage);
  ASSERT_EQ(loaded->m_shared.GetCount(), 2);
  EXPECT_EQ(loaded->m_shared.GetAt(0), loaded->m_children.GetAt(1));
  EXPECT_EQ(loaded->m_shared.GetAt(1), loaded->m_children.GetAt(0));
  EXPECT_EQ(loaded->m_children.GetAt(0)->m_preLoads, 1);
}

// What a file may hold in a collection: a count far beyond its members, members of an
// unknown or another class, a back-reference to nothing. What can be read is read; what
// was made and does not fit is destroyed; the loop ends with the stored members.
TEST_F(PersistCollections, DamagedCollectionsYieldTheMembersThatFit) {
  CTestNode root;
  for (LONG i = 1; i <= 5; ++i) AddChild(root, i);
  CRecordingStorage storage;
  root.Save(&storage);
  CRecordedNode* children = Children(Stored(storage));
  children->count = 0xFFFFFFFFu;  // "-1" read as an unsigned count
  children->children[1]->classtype = "00000000-0000-0000-0000-0000000000AA";
  children->children[2]->classtype = kLeafGuid;
  children->children[3]->hasClass = false;
  children->children[3]->id = 12345;  // not running

  const int live = Live();
  CTestNode target;
  storage.Rewind();
  target.Load(&storage);
  EXPECT_EQ(Counts(target.m_children), (std::vector<LONG>{1, 5}));
  EXPECT_EQ(Live(), live + 1 + 2);
}

// An owning collection does not take an object that another owner holds in the same pass;
// a shared one does.
TEST_F(PersistCollections, OwningCollectionsAdoptOnce) {
  CTestNode root;
  root.m_owned = new CTestNode;
  root.m_owned->m_count = 7;
  root.m_shared.Add(root.m_owned);
  CRecordingStorage storage;
  root.Save(&storage);
  // The owning collection's element is made to be the shared one: a back-reference to
  // the object that the Owned member holds.
  CRecordedNode* stored = Stored(storage);
  Children(stored)->name = "Renamed";
  SharedOf(stored)->hasAlias = false;
  CTestNode target;
  storage.Rewind();
  target.Load(&storage);
  ASSERT_TRUE(target.m_owned);
  EXPECT_EQ(target.m_children.GetCount(), 0);
  EXPECT_EQ(target.m_shared.GetCount(), 0);  // its collection is gone from the file
}

// An element whose Load fails is destroyed, the collection stays unlocked and keeps the
// elements read before; the error passes on.
TEST_F(PersistCollections, FailingElementLeavesNoLockAndNoLeak) {
  CTestNode root;
  for (LONG i = 1; i <= 3; ++i) AddChild(root, i);
  CRecordingStorage storage;
  root.Save(&storage);
  Children(Stored(storage))->children[2]->version = 2;

  const int live = Live();
  CTestNode target;
  storage.Rewind();
  EXPECT_THROW(target.Load(&storage), std::runtime_error);
  EXPECT_FALSE(target.m_children.IsLocked());
  EXPECT_EQ(Counts(target.m_children), (std::vector<LONG>{1, 2}));
  EXPECT_EQ(Live(), live + 1 + 2);
  auto* later = new CTestNode;
  EXPECT_TRUE(target.m_children.Add(later));
  EXPECT_FALSE(Manager().IsStreaming());
}

}  // namespace persist_collection_test
