// The undo and redo stacks of a view over the core's snapshot records.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/SimpleUndoRedo.h"
#include "lv/viewbase/UndoRedoManager.h"

namespace {

int g_alive = 0;

// A snapshot record that counts how many are alive.
class CCountedUndo : public CSimpleUndoRedo {
 public:
  explicit CCountedUndo(const char* state) : CSimpleUndoRedo(urtSnapshot, "diagram", state) { ++g_alive; }
  ~CCountedUndo() { --g_alive; }
  bool IsSame(const CCountedUndo* other) const { return CSimpleUndoRedo::IsSame(other); }
};

using CManager = CUndoRedoManager<CCountedUndo>;

}  // namespace

TEST(UndoRedoManager, UndoAndRedoMoveTheSameItemBetweenTheStacks) {
  CManager manager;
  EXPECT_EQ(manager.Undo(), nullptr);
  EXPECT_EQ(manager.Redo(), nullptr);
  manager.Add(new CCountedUndo("a"));
  manager.Add(new CCountedUndo("b"));
  CCountedUndo* undone = manager.Undo();
  ASSERT_NE(undone, nullptr);
  EXPECT_STREQ(undone->GetState(), "b");
  EXPECT_TRUE(manager.CanUndo());
  EXPECT_TRUE(manager.CanRedo());
  EXPECT_EQ(manager.Redo(), undone);
  EXPECT_FALSE(manager.CanRedo());
  EXPECT_EQ(manager.Undo(), undone);
  EXPECT_EQ(g_alive, 2);
}

TEST(UndoRedoManager, AnItemLikeTheTopIsDroppedAndANewOneEmptiesRedo) {
  {
    CManager manager;
    manager.Add(new CCountedUndo("a"));
    manager.Add(new CCountedUndo("b"));
    manager.Undo();                      // b waits for redo
    manager.Add(new CCountedUndo("a"));  // the same as the top: dropped, redo kept
    EXPECT_EQ(g_alive, 2);
    EXPECT_TRUE(manager.CanRedo());
    manager.Add(new CCountedUndo("c"));
    EXPECT_FALSE(manager.CanRedo());
    EXPECT_EQ(g_alive, 2);
    manager.Add(nullptr);
  }
  EXPECT_EQ(g_alive, 0) << "the manager deletes what it holds";
}

TEST(UndoRedoManager, WhileSuspendedNothingIsRecorded) {
  CManager manager;
  manager.Suspend();
  manager.Suspend();
  manager.Add(new CCountedUndo("a"));
  manager.Resume();
  manager.Add(new CCountedUndo("b"));
  EXPECT_FALSE(manager.CanUndo());
  EXPECT_EQ(g_alive, 0);
  manager.Resume();
  manager.Resume();  // unmatched: harmless
  manager.Add(new CCountedUndo("c"));
  EXPECT_TRUE(manager.CanUndo());
  manager.Suspend();
  manager.Add(new CCountedUndo("d"));
  EXPECT_EQ(g_alive, 1) << "one Resume too many did not leave the counter below zero";
}

// A gesture's token resumes only what its own start suspended: an end raised without its
// start, or twice, leaves a caller's suspension in force.
TEST(UndoRedoManager, ASuspendTokenEndsOnlyWhatItsOwnBeginSuspended) {
  CManager manager;
  CUndoSuspendToken resize;
  {
    const TUndoSuspension caller(manager);
    resize.End(manager);  // the chart reports an end at every release
    EXPECT_TRUE(manager.IsSuspended());
    resize.Begin(manager);
    resize.Begin(manager);  // a second start suspends no further
    resize.End(manager);
    resize.End(manager);
    EXPECT_TRUE(manager.IsSuspended());
    manager.Add(new CCountedUndo("dropped"));
  }
  EXPECT_FALSE(manager.IsSuspended());
  EXPECT_FALSE(manager.CanUndo());
  resize.Begin(manager);
  EXPECT_TRUE(resize.IsHeld());
  resize.End(manager);
  EXPECT_FALSE(manager.IsSuspended());
}

namespace {

// An entry that claims a size and may be a group marker, as the grid views' entries are.
struct TSizedUndo {
  int id;
  std::size_t bytes = 0;
  bool marker = false;
  bool IsSame(const TSizedUndo*) const { return false; }
  bool IsGroupMarker() const { return marker; }
  std::size_t ByteSize() const { return bytes; }
};
using CSizedManager = CUndoRedoManager<TSizedUndo>;

// The ids on the undo stack, oldest first (the manager is emptied and refilled).
std::vector<int> UndoIds(CSizedManager& manager) {
  std::vector<int> ids;
  while (TSizedUndo* item = manager.Undo()) ids.insert(ids.begin(), item->id);
  while (manager.Redo()) {
  }
  return ids;
}

}  // namespace

TEST(UndoRedoManager, PastTheStepBoundTheOldestStepIsDropped) {
  {
    CManager manager;
    for (std::size_t i = 0; i < CManager::kMaxSteps + 2; ++i) manager.Add(new CCountedUndo(std::to_string(i).c_str()));
    EXPECT_EQ(manager.UndoCount(), CManager::kMaxSteps);
    EXPECT_EQ(g_alive, static_cast<int>(CManager::kMaxSteps)) << "the dropped items are deleted";
    CCountedUndo* oldest = nullptr;
    while (CCountedUndo* item = manager.Undo()) oldest = item;
    ASSERT_NE(oldest, nullptr);
    EXPECT_STREQ(oldest->GetState(), "2");
  }
  EXPECT_EQ(g_alive, 0);
}

TEST(UndoRedoManager, AGroupIsOneStepAndIsDroppedWhole) {
  CSizedManager manager;
  manager.Add(new TSizedUndo{-1, 0, true});
  for (int i = 0; i < 3; ++i) manager.Add(new TSizedUndo{-2});
  manager.Add(new TSizedUndo{-1, 0, true});
  for (std::size_t i = 0; i + 1 < CSizedManager::kMaxSteps; ++i) manager.Add(new TSizedUndo{static_cast<int>(i)});
  EXPECT_EQ(manager.UndoCount(), CSizedManager::kMaxSteps + 4) << "the group and the singles make the bound";
  manager.Add(new TSizedUndo{100000});
  const std::vector<int> ids = UndoIds(manager);
  ASSERT_EQ(ids.size(), CSizedManager::kMaxSteps);
  EXPECT_EQ(ids.front(), 0) << "the group went whole, not just its opening marker";
  EXPECT_EQ(ids.back(), 100000);
}

TEST(UndoRedoManager, AnOpenGroupIsNeverSplitAndTheByteBudgetDropsOldestFirst) {
  CSizedManager group;
  group.Add(new TSizedUndo{-1, 0, true});
  for (std::size_t i = 0; i < CSizedManager::kMaxSteps + 10; ++i) group.Add(new TSizedUndo{static_cast<int>(i)});
  EXPECT_EQ(group.UndoCount(), CSizedManager::kMaxSteps + 11) << "a group still being recorded stays whole";

  CSizedManager sized;
  const std::size_t third = CSizedManager::kMaxBytes / 3;
  for (int i = 0; i < 5; ++i) sized.Add(new TSizedUndo{i, third});
  EXPECT_EQ(UndoIds(sized), (std::vector<int>{2, 3, 4}));
  sized.Add(new TSizedUndo{9, CSizedManager::kMaxBytes * 2});
  EXPECT_EQ(UndoIds(sized), (std::vector<int>{9})) << "the newest step stays even over the budget";
}
