// The grid views' shared editing: the undo group recorded as a scope, the replay of one
// step, and the field-change group, on entries that carry no state (the views' own tests
// drive the row commands on real grids).

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "lv/viewbase/GridEditing.h"

namespace {

// An entry that a test tells apart by its tag.
struct CTaggedEntry : CCustomGridChangeUndoRedo {
  CTaggedEntry(int32_t kind, int tag, bool catalog = false)
      : CCustomGridChangeUndoRedo(kind, nullptr), tag(tag), catalog(catalog) {}
  static std::unique_ptr<CTaggedEntry> NewMarker() { return std::make_unique<CTaggedEntry>(ukGroup, 0); }
  std::unique_ptr<CTaggedEntry> MakeTwin() const { return std::make_unique<CTaggedEntry>(GetType(), -tag, catalog); }
  int tag;
  bool catalog;
};

using CManager = CUndoRedoManager<CTaggedEntry>;

std::unique_ptr<CTaggedEntry> Entry(int tag) { return std::make_unique<CTaggedEntry>(ukChanged, tag); }

// The tags and counts of the undo stack from the top down, emptying it; a marker reads as
// 1000 + its count.
std::vector<int> Drain(CManager& undo) {
  std::vector<int> stack;
  while (CTaggedEntry* entry = undo.Undo())
    stack.push_back(entry->IsGroupMarker() ? 1000 + entry->GetCount() : entry->tag);
  return stack;
}

// Replays one step and lists the tags applied.
std::vector<int> Replay(CManager& undo, EUndoDirection direction, bool* fieldChange = nullptr) {
  std::vector<int> applied;
  TUndoReplayHooks<CTaggedEntry> hooks;
  hooks.apply = [&](CTaggedEntry& entry) { applied.push_back(entry.tag); };
  hooks.isCatalog = [](const CTaggedEntry& entry) { return entry.catalog; };
  hooks.fieldChange = [fieldChange] {
    if (fieldChange) *fieldChange = true;
  };
  ReplayUndoStep(undo, direction, hooks);
  return applied;
}

TEST(UndoGroup, PushesItsEntriesBetweenTwoCountingMarkersWhenItCloses) {
  CManager undo;
  {
    TUndoGroup<CTaggedEntry> group(undo);
    group.Add(Entry(1));
    group.Add(nullptr);
    group.Add(Entry(2));
    undo.Add(Entry(9).release());  // recorded by another handler meanwhile
    EXPECT_EQ(undo.UndoCount(), 1u) << "nothing of the group before it closes";
  }
  EXPECT_EQ(Drain(undo), (std::vector<int>{1002, 2, 1, 1002, 9})) << "the other record stays outside the group";
}

// A group that took nothing, a discarded one and one on a suspended manager leave no step;
// a group closed early takes nothing more.
TEST(UndoGroup, LeavesNoStepWithoutEntriesAfterDiscardOrWhileSuspended) {
  CManager undo;
  { TUndoGroup<CTaggedEntry> empty(undo); }
  {
    TUndoGroup<CTaggedEntry> discarded(undo);
    discarded.Add(Entry(1));
    discarded.Discard();
  }
  {
    TUndoSuspension<CTaggedEntry> quiet(undo);
    TUndoGroup<CTaggedEntry> suspended(undo);
    suspended.Add(Entry(2));
  }
  EXPECT_FALSE(undo.CanUndo());
  TUndoGroup<CTaggedEntry> closed(undo);
  closed.Add(Entry(3));
  closed.Close();
  closed.Add(Entry(4));
  closed.Close();
  EXPECT_EQ(Drain(undo), (std::vector<int>{1001, 3, 1001}));
}

// The catalog entry met first only marks the step as a field change; its twin at the other
// end is applied after the rows, in both directions.
TEST(UndoReplay, AFieldChangeAppliesTheRowsAndThenTheCatalogBothWays) {
  CManager undo;
  undo.Add(Entry(7).release());
  {
    TUndoGroup<CTaggedEntry> group(undo);
    std::vector<std::unique_ptr<CTaggedEntry>> rows;
    rows.push_back(Entry(1));
    rows.push_back(Entry(2));
    AddFieldChange(group, std::make_unique<CTaggedEntry>(ukChanged, 5, /*catalog=*/true), std::move(rows));
  }
  bool fieldChange = false;
  EXPECT_EQ(Replay(undo, EUndoDirection::kUndo, &fieldChange), (std::vector<int>{2, 1, 5}));
  EXPECT_TRUE(fieldChange);
  EXPECT_EQ(Replay(undo, EUndoDirection::kRedo), (std::vector<int>{1, 2, -5}));
  EXPECT_EQ(Replay(undo, EUndoDirection::kUndo), (std::vector<int>{2, 1, 5}));
  EXPECT_EQ(Replay(undo, EUndoDirection::kUndo), (std::vector<int>{7})) << "a single entry is a step of its own";
  EXPECT_FALSE(undo.CanUndo());
}

// Groups that hold fewer entries than their markers count: a member the stack does not hold
// is skipped and counted, and the group's other marker met early ends the group, so the
// replay neither applies a marker nor takes the step below.
TEST(UndoReplay, AGroupShorterThanItsCountStopsAtItsOtherMarker) {
  CManager undo;
  undo.Add(Entry(7).release());
  auto opening = CTaggedEntry::NewMarker();
  auto closing = CTaggedEntry::NewMarker();
  opening->SetCount(3);
  closing->SetCount(3);
  undo.Add(opening.release());
  undo.Add(Entry(1).release());
  undo.Add(closing.release());
  EXPECT_EQ(Replay(undo, EUndoDirection::kUndo), (std::vector<int>{1}));
  EXPECT_EQ(undo.UndoCount(), 1u) << "the step below stays where it was";
  EXPECT_EQ(Replay(undo, EUndoDirection::kRedo), (std::vector<int>{1}));
  EXPECT_FALSE(undo.CanRedo());

  CManager alone;
  auto marker = CTaggedEntry::NewMarker();
  marker->SetCount(2);
  alone.Add(Entry(4).release());
  alone.Add(marker.release());
  EXPECT_EQ(Replay(alone, EUndoDirection::kUndo), (std::vector<int>{4})) << "the missing member is skipped";
  EXPECT_FALSE(alone.CanUndo());
  EXPECT_EQ(Replay(alone, EUndoDirection::kUndo), (std::vector<int>{})) << "an empty stack replays nothing";
}

}  // namespace
