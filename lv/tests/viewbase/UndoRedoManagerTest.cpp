// The undo and redo stacks of a view over the core's snapshot records.

#include <gtest/gtest.h>

#include <string>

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
