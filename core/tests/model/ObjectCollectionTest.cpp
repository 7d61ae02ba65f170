/*
 * Drives the object collection with small logging members and checks what callers and observers
 * can rely on: which calls are refused, when notices arrive, how the revision moves, how order is
 * kept and who deletes a member. Members and watcher write into one string log, so comparing that
 * log proves the order of notices and deletions against each other. The aliases run the same
 * collection under an owning, a shared and a persistent owning policy; the last is checked against
 * the runtime manager's dirty flag. That flag outlives a single collection, so it is reset before
 * each step that reads it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/model/ObjectCollection.h"

namespace {

// A member that notes its deletion in a shared log.
struct Item {
  Item(int id, std::vector<std::string>* log) : id(id), log(log) {}
  ~Item() {
    // With a null log the item ends silently, which suits members whose deletion a test does not
    // follow.
    if (log) log->push_back("delete " + std::to_string(id));
    id = -1;
  }
  int id;
  std::vector<std::string>* log;
};

// Turns each notice into one line, such as "kind 2 item 1 inside". The collection is asked for the
// member during the notice, so the line shows whether the member was already in, or already out,
// when observers heard of it. In these tests kind 2 reports an addition, 3 a removal, 0 a move and
// 1 the end of the collection.
template <class C>
class CCollectionWatcher : public CObserver<C> {
 public:
  explicit CCollectionWatcher(std::vector<std::string>& log) : m_log(log) {}
  void OnNotify(C* collection, int kind, std::intptr_t data) override {
    // Kinds 2 and 3 bring the member's address; kinds 0 and 1 bring zero here and so log the bare
    // kind.
    auto* item = reinterpret_cast<Item*>(data);
    std::string line = "kind " + std::to_string(kind);
    if (item) line += " item " + std::to_string(item->id);  // the member is still intact
    if (item && (kind == 2 || kind == 3)) line += collection->Contains(item) ? " inside" : " outside";
    if (kind == 2 && m_dirtyProbe) line += CRuntimeManager::Instance().IsDirty() ? " dirty" : " clean";
    m_log.push_back(line);
  }
  // Off by default, so that the lines other tests expect do not depend on the state of the dirty
  // flag.
  bool m_dirtyProbe = false;

 private:
  std::vector<std::string>& m_log;
};

using Owning = CObjectCollection<Item>;
using Shared = CObjectCollection<Item, CSharedObjectPolicy<Item>>;
using PersistOwning = CObjectCollection<Item, CPersistDefaultObjectPolicy<Item>>;
using Log = std::vector<std::string>;

TEST(ObjectCollection, AddRefusesNullDuplicatesAndLockedWithoutSideEffects) {
  CRuntimeManager::Instance().SetDirty(false);
  Log log;
  PersistOwning items;
  CCollectionWatcher<PersistOwning> watcher(log);
  watcher.m_dirtyProbe = true;
  items.Attach(&watcher);
  auto* a = new Item(1, &log);
  EXPECT_TRUE(items.Add(a));
  EXPECT_EQ(log, (Log{"kind 2 item 1 inside dirty"}));  // dirty before kind 2

  CRuntimeManager::Instance().SetDirty(false);
  // Add has to refuse this one: an owning collection that took a stack item would later delete it.
  Item b(2, nullptr);
  EXPECT_FALSE(items.Add(nullptr));
  EXPECT_FALSE(items.Add(a));
  items.Lock();
  EXPECT_FALSE(items.Add(&b));
  EXPECT_FALSE(items.Remove(a));
  EXPECT_FALSE(items.Extract(a));
  // RemoveAll returns nothing to check, so its refusal under the lock shows in the unchanged
  // count, log and dirty flag below.
  items.RemoveAll();
  EXPECT_TRUE(items.Unlock());
  EXPECT_EQ(items.GetCount(), 1);
  EXPECT_EQ(log.size(), 1u);
  EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());

  // Extract hands the member back without marking the project.
  EXPECT_TRUE(items.Extract(a));
  EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());
  EXPECT_EQ(log.back(), "kind 3 item 1 outside");
  // After Extract the caller owns the member again and has to delete it.
  delete a;

  // Deleting a member through the collection marks the project too.
  items.Add(new Item(3, &log));
  // The Add above marks the project as well, so the flag is cleared again to let the check see the
  // removal alone.
  CRuntimeManager::Instance().SetDirty(false);
  items.Remove(items.GetAt(0));
  EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());
}

// Every change of membership moves the revision to a value that no collection of the type
// had; a refused change moves nothing.
TEST(ObjectCollection, TheRevisionMovesWithEveryChangeAndOnlyThen) {
  Shared items, other;
  Item a(1, nullptr), b(2, nullptr), c(3, nullptr);
  // Two new, empty collections already differ, because revisions are unique across all collections
  // of the type and not counted per collection.
  std::vector<uint64_t> seen{items.GetRevision(), other.GetRevision()};
  EXPECT_NE(seen[0], seen[1]);
  // True if the collection's revision is one not seen before and also the last that the type gave
  // out. It records the value, so each call compares with all earlier ones of both collections.
  const auto changed = [&](Shared& collection) {
    const uint64_t now = collection.GetRevision();
    const bool fresh = std::find(seen.begin(), seen.end(), now) == seen.end();
    seen.push_back(now);
    return fresh && Shared::GetLastRevision() == now;
  };
  ASSERT_TRUE(items.Add(&a));
  EXPECT_TRUE(changed(items));
  ASSERT_TRUE(other.Add(&a));
  EXPECT_TRUE(changed(other));
  // The unary plus turns both lambdas into function pointers of one type, which the braced list
  // needs. The loop adds b and c, then extracts them, which leaves a as the one member for the
  // refusals below: a is a duplicate, b a stranger, and c meets the lock.
  for (auto change : {+[](Shared&s, Item*i) { return s.Add(i); }, +[](Shared&s, Item*i) { return s.Extract(i); }})
    for (Item* item : {&b, &c}) {
      ASSERT_TRUE(change(items, item));
      EXPECT_TRUE(changed(items));
    }
  const uint64_t before = items.GetRevision();
  EXPECT_FALSE(items.Add(&a));
  EXPECT_FALSE(items.Remove(&b));
  items.Lock();
  EXPECT_FALSE(items.Add(&c));
  items.RemoveAll();
  items.Unlock();
  EXPECT_EQ(items.GetRevision(), before);
  items.RemoveAll();
  EXPECT_TRUE(changed(items));
}

TEST(ObjectCollection, RemoveReportsThenDestroysPerPolicy) {
  Log log;
  {
    Owning owning;
    CCollectionWatcher<Owning> watcher(log);
    owning.Attach(&watcher);
    auto* a = new Item(1, &log);
    auto stranger = std::make_unique<Item>(9, nullptr);
    owning.Add(a);
    // The stranger still belongs to its unique_ptr, so a refused Remove must not delete it.
    EXPECT_FALSE(owning.Remove(stranger.get()));
    EXPECT_TRUE(owning.Remove(a));
    EXPECT_EQ(log, (Log{"kind 2 item 1 inside", "kind 3 item 1 outside", "delete 1"}));
  }
  log.clear();
  // Declared after the log, which it still writes to when it is destroyed itself.
  Item kept(5, &log);
  {
    Shared shared;
    shared.Add(&kept);
    EXPECT_TRUE(shared.Remove(&kept));
    // Added again so that the collection still holds a member when the block ends.
    shared.Add(&kept);
  }
  EXPECT_TRUE(log.empty());  // the shared collection deletes nothing, not even at its end
  EXPECT_EQ(kept.id, 5);
}

TEST(ObjectCollection, RemoveAllAndDestructionGoFromTheFront) {
  Log log;
  // On the heap, so that the test can end the collection while the watcher is still there to log
  // the last notice.
  auto* collection = new Owning;
  CCollectionWatcher<Owning> watcher(log);
  collection->Attach(&watcher);
  for (int i = 1; i <= 3; ++i) collection->Add(new Item(i, &log));
  log.clear();
  collection->RemoveAll();
  EXPECT_EQ(log, (Log{"kind 3 item 1 outside", "delete 1", "kind 3 item 2 outside", "delete 2", "kind 3 item 3 outside",
                      "delete 3"}));
  EXPECT_EQ(collection->GetCount(), 0);

  // A locked collection is still cleared when it is destroyed, then says kind 1.
  collection->Add(new Item(4, &log));
  // Locks nest: after two, one Unlock returns false and the collection is still locked when it is
  // deleted.
  collection->Lock();
  collection->Lock();
  EXPECT_FALSE(collection->Unlock());
  log.clear();
  delete collection;
  EXPECT_EQ(log, (Log{"kind 3 item 4 outside", "delete 4", "kind 1"}));
}

// Members added by an observer during RemoveAll go too; clearing a large collection
// keeps the order.
TEST(ObjectCollection, RemoveAllTakesWhatObserversAdd) {
  Log log;
  Shared shared;
  std::vector<Item> items;
  items.reserve(100);
  for (int i = 0; i < 100; ++i) items.emplace_back(i, nullptr);
  for (auto& item : items) shared.Add(&item);
  struct Adder : CObserver<Shared> {
    Item* extra = nullptr;
    std::vector<int> removed;
    void OnNotify(Shared* s, int kind, std::intptr_t data) override {
      if (kind != 3) return;
      removed.push_back(reinterpret_cast<Item*>(data)->id);
      // The pointer is emptied before Add runs, so the extra member goes in once, at the 50th
      // removal. It joins at the end and leaves last, which makes 101 removals.
      if (removed.size() == 50 && extra) s->Add(std::exchange(extra, nullptr));
    }
  } adder;
  Item extra(1000, nullptr);
  adder.extra = &extra;
  shared.Attach(&adder);
  shared.RemoveAll();
  ASSERT_EQ(adder.removed.size(), 101u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(adder.removed[i], i);
  EXPECT_EQ(adder.removed.back(), 1000);
  EXPECT_EQ(shared.GetCount(), 0);
}

TEST(ObjectCollection, AccessFindAndIterate) {
  std::vector<Item> items;
  for (int i = 0; i < 5; ++i) items.emplace_back(i, nullptr);
  Shared shared;
  EXPECT_EQ(shared.GetAt(0), nullptr);
  for (auto& item : items) shared.Add(&item);
  EXPECT_EQ(shared.GetAt(4), &items[4]);
  EXPECT_EQ(shared.GetAt(5), nullptr);
  // The cast gives 4294967295, the largest index, which must yield null just like the first index
  // past the end.
  EXPECT_EQ(shared.GetAt(static_cast<uint32_t>(-1)), nullptr);
  EXPECT_EQ(shared.Find([](Item* m) { return m->id > 10; }), nullptr);
  EXPECT_EQ(shared.Find([](Item* m) { return m->id >= 2; }), &items[2]);

  struct SkipFirstTwo {
    bool IsValid(Item* m) const { return m->id >= 2; }
  } filter;
  CObjectIterator<Item, Shared, SkipFirstTwo> it(&shared, &filter);
  // The count covers the members that the filter accepts, here ids 2, 3 and 4, and not all five.
  EXPECT_EQ(it.GetCount(), 3u);
  std::vector<int> seen;
  for (Item* m = it.First(); m; m = it.Next()) seen.push_back(m->id);
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 4}));

  Shared empty;
  CObjectIterator<Item, Shared, SkipFirstTwo> none(&empty, &filter);
  EXPECT_EQ(none.First(), nullptr);
  EXPECT_EQ(none.GetCount(), 0u);

  // Removal from the middle keeps the order of the rest.
  shared.Remove(&items[1]);
  EXPECT_EQ(shared.GetAt(1), &items[2]);
  EXPECT_FALSE(shared.Contains(&items[1]));

  // Removal from either end, mixed with additions, keeps the order too.
  std::vector<Item> more;
  for (int i = 0; i < 100; ++i) more.emplace_back(10 + i, nullptr);
  Shared list;
  for (auto& item : more) list.Add(&item);
  // Each round takes one member from either end: of ids 10 to 109, 40 rounds leave 50 to 69. With
  // the item added afterwards the list holds 21, and removing id 60 at index 10 moves 61 there.
  for (int i = 0; i < 40; ++i) {
    EXPECT_TRUE(list.Remove(list.GetAt(0)));
    EXPECT_TRUE(list.Remove(list.GetAt(static_cast<uint32_t>(list.GetCount() - 1))));
  }
  list.Add(&items[0]);
  ASSERT_EQ(list.GetCount(), 21);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(list.GetAt(static_cast<uint32_t>(i))->id, 50 + i);
  EXPECT_EQ(list.GetAt(20), &items[0]);
  EXPECT_TRUE(list.Remove(list.GetAt(10)));
  EXPECT_EQ(list.GetAt(10)->id, 61);
}

// Every position of the middle, with and without a gap left at the front by earlier
// removals: the rest keeps its order and stays reachable by index.
TEST(ObjectCollection, RemovalFromAnyMiddlePositionKeepsTheOrder) {
  std::vector<Item> items;
  for (int i = 0; i < 40; ++i) items.emplace_back(i, nullptr);
  for (int frontRemovals : {0, 3, 20}) {
    for (int position = 1; position + 1 < 40 - frontRemovals; ++position) {
      Shared list;
      for (auto& item : items) list.Add(&item);
      for (int i = 0; i < frontRemovals; ++i) list.Extract(list.GetAt(0));
      std::vector<int> expected;
      for (int i = frontRemovals; i < 40; ++i) expected.push_back(i);
      Item* leaving = list.GetAt(static_cast<uint32_t>(position));
      // Indexes count from the present front: after 3 front removals, position 5 is id 8.
      expected.erase(expected.begin() + position);
      ASSERT_TRUE(list.Extract(leaving));
      EXPECT_FALSE(list.Contains(leaving));
      std::vector<int> seen;
      for (uint32_t i = 0; Item* m = list.GetAt(i); ++i) seen.push_back(m->id);
      EXPECT_EQ(seen, expected) << "front removals " << frontRemovals << ", position " << position;
      list.Add(leaving);  // and it comes back at the end
      EXPECT_EQ(list.GetAt(static_cast<uint32_t>(list.GetCount() - 1)), leaving);
    }
  }
}

// While an owning collection holds its notifications, a removal is still reported before
// the member is deleted, and the queued notice of its addition is dropped: nothing held
// reaches the observers with a deleted member.
TEST(ObjectCollection, OwningRemovalIsNeverHeldPastTheDeletion) {
  Log log;
  Owning owning;
  CCollectionWatcher<Owning> watcher(log);
  owning.Attach(&watcher);
  auto* kept = new Item(1, &log);
  auto* dropped = new Item(2, &log);
  owning.BeginUpdate();
  owning.Add(kept);
  owning.Add(dropped);
  owning.Remove(dropped);
  // Item 2 never shows a kind 2 line, neither here nor after EndUpdate.
  EXPECT_EQ(log, (Log{"kind 3 item 2 outside", "delete 2"}));
  owning.EndUpdate();
  EXPECT_EQ(log, (Log{"kind 3 item 2 outside", "delete 2", "kind 2 item 1 inside"}));

  // A shared collection's removal waits like any notice.
  log.clear();
  Shared shared;
  CCollectionWatcher<Shared> sharedWatcher(log);
  shared.Attach(&sharedWatcher);
  shared.Add(kept);
  log.clear();
  shared.BeginUpdate();
  // The shared policy does not delete the member, so the held notice still points to a live item
  // when EndUpdate delivers it.
  shared.Remove(kept);
  EXPECT_TRUE(log.empty());
  shared.EndUpdate();
  EXPECT_EQ(log, (Log{"kind 3 item 1 outside"}));
}

TEST(ObjectCollection, ScopedLock) {
  Shared shared;
  Item a(1, nullptr);
  {
    CCollectionLock<Shared> lock(shared);
    EXPECT_TRUE(shared.IsLocked());
    EXPECT_FALSE(shared.Add(&a));
  }
  EXPECT_FALSE(shared.IsLocked());
  EXPECT_TRUE(shared.Unlock());  // unlocking an unlocked collection keeps it at 0
  EXPECT_TRUE(shared.Add(&a));
}

}  // namespace

namespace {

TEST(ObjectCollection, MovePutsAMemberBeforeOrAfterAnotherAndRefusesStrangers) {
  Log log;
  Item a(1, nullptr), b(2, nullptr), c(3, nullptr), stranger(9, nullptr);
  Shared items;
  for (Item* item : {&a, &b, &c}) items.Add(item);
  CCollectionWatcher<Shared> watcher(log);
  items.Attach(&watcher);
  // Joins the ids into one string, which is unambiguous because each id is a single digit.
  auto order = [&] {
    std::string text;
    for (int i = 0; i < items.GetCount(); ++i) text += std::to_string(items.GetAt(i)->id);
    return text;
  };
  const uint64_t revision = items.GetRevision();
  EXPECT_TRUE(items.Move(&c, &a, Shared::EPlace::kBefore));
  EXPECT_EQ(order(), "312");
  EXPECT_TRUE(items.Move(&c, &b, Shared::EPlace::kAfter));
  EXPECT_EQ(order(), "123");
  // Two moves restored the first order, yet the revision differs: it tells of changes, not of the
  // resulting content.
  EXPECT_NE(items.GetRevision(), revision);
  EXPECT_FALSE(items.Move(&a, &a, Shared::EPlace::kBefore));
  EXPECT_FALSE(items.Move(&stranger, &a, Shared::EPlace::kBefore));
  EXPECT_FALSE(items.Move(&a, &stranger, Shared::EPlace::kAfter));
  EXPECT_EQ(order(), "123");
  // One bare notice for each of the two moves that succeeded; the three refused ones left none.
  EXPECT_EQ(log, (Log{"kind 0", "kind 0"}));
  items.Detach(&watcher);
}

}  // namespace
