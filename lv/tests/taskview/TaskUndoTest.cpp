// The task view's undo and redo: single records, deletion groups, the field-change group
// with its twin catalog record, and the caption under a filter.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataDocument.h"
#include "lv/tests/taskview/TaskViewFixture.h"
#include "platform/vcl/Menus.h"

using namespace vcl;

namespace {

using TaskUndoTest = lvtest::TaskViewFixture;

TEST_F(TaskUndoTest, UndoOfADeletionBringsTheTasksBackWithTheirIdentity) {
  Open();
  // Identity is checked by GUID, not by pointer, so the test holds whether undo returns the same
  // objects or new ones.
  const GUID first = RowTask(0)->GetGUID();
  const GUID third = RowTask(2)->GetGUID();
  RowTask(2)->SetAssignedTo(u"Bob");
  // Rows 0 and 2 lie on both sides of the one that stays, so undo has to put tasks back before and
  // after it.
  Grid().SetSelected(0, true);
  Grid().SetSelected(2, true);
  view->OnEditDeleteClick();
  ASSERT_EQ(Tasks()->GetTasks()->GetCount(), 1);
  EXPECT_EQ(Subjects(), u"Measure the baseline");
  view->OnEditUndoClick();
  ASSERT_EQ(Tasks()->GetTasks()->GetCount(), 3);
  EXPECT_EQ(Subjects(), u"Write the charter|Measure the baseline|Pick the team");  // sorted by ID again
  EXPECT_EQ(RowTask(0)->GetGUID(), first);
  EXPECT_EQ(RowTask(2)->GetGUID(), third);
  EXPECT_EQ(std::u16string(RowTask(2)->GetAssignedTo()), u"Bob");
  EXPECT_DOUBLE_EQ(RowTask(2)->GetPercentComplete(), 1.0);
  // Both tasks came back with one undo, and the direct SetAssignedTo above was not recorded as a
  // step.
  EXPECT_FALSE(view->UndoManager().CanUndo());
  view->OnEditRedoClick();
  EXPECT_EQ(Subjects(), u"Measure the baseline");
  EXPECT_TRUE(view->UndoManager().CanUndo());
  EXPECT_FALSE(view->UndoManager().CanRedo());
}

TEST_F(TaskUndoTest, AChangeRecordSwapsStatesSoUndoAndRedoAlternate) {
  Open();
  CTask* task = RowTask(1);
  // The record keeps the task as it is now, so it must be pushed before the edits. Undo exchanges
  // the two states: the task gets "Measure the baseline" and the record keeps "Measure twice" for
  // redo.
  view->PushTaskUndo(task);
  task->SetSubject(u"Measure twice");
  task->SetDescription(u"cut once", /*rich=*/false);
  view->OnEditUndoClick();
  EXPECT_EQ(std::u16string(task->GetSubject()), u"Measure the baseline");
  EXPECT_EQ(task->GetDescription(false), u"");
  // The grid row is refreshed along with the task.
  EXPECT_EQ(Grid().Cells(tcSubject, 1), u"Measure the baseline");
  view->OnEditRedoClick();
  EXPECT_EQ(std::u16string(task->GetSubject()), u"Measure twice");
  EXPECT_EQ(task->GetDescription(false), u"cut once");
  EXPECT_EQ(Grid().Cells(tcSubject, 1), u"Measure twice");
}

TEST_F(TaskUndoTest, RecordsOfTasksThatAreGoneChangeNothing) {
  Open();
  CTask* task = RowTask(0);
  view->PushTaskUndo(task);
  // The record stays on the undo stack although its task has left the list.
  Tasks()->GetTasks()->Remove(task);
  view->OnEditUndoClick();
  EXPECT_EQ(Tasks()->GetTasks()->GetCount(), 2);
  // The record changes nothing, yet it still moves over to the redo side.
  EXPECT_TRUE(view->UndoManager().CanRedo());
  view->OnEditRedoClick();
  EXPECT_EQ(Tasks()->GetTasks()->GetCount(), 2);
}

TEST_F(TaskUndoTest, AFieldChangeGroupRestoresTheCategoryAndEveryTask) {
  auto* custom = new CCustomCatalogItem();
  custom->SetItemFlag(IF_TYPE, u"task");
  project.GetDataDoc()->GetCustomCatalogItems()->Add(custom);
  Open();
  // The rest of the test edits custom directly, which matters to the tasks only if it is the
  // category attached to their catalog item.
  ASSERT_EQ(Tasks()->GetCatalogItem()->GetAttachedCatalogItem(), custom);
  // The group as a field edit leaves it: the category before, the tasks before, its twin.
  CCatalogUndoItem catalogPayload(custom);
  std::vector<std::unique_ptr<CTaskGridUndoRedo>> rows;
  for (int row = 0; row < Grid().RowCount(); ++row)
    rows.push_back(MakeDataItemEntry<CTaskGridUndoRedo>(ukChanged, RowTask(row)));
  {
    // The group lives in a block of its own so that it is closed before the edits and the undo
    // below.
    TUndoGroup<CTaskGridUndoRedo> group(view->UndoManager());
    AddFieldChange(group, std::make_unique<CTaskGridUndoRedo>(ukChanged, &catalogPayload), std::move(rows));
  }
  // The property is created after the category was recorded, so the recorded state has none: undo
  // must empty the list and redo must bring it back to one.
  custom->CreateProperty(u"_cost", u"Cost", u"Cost", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u"");
  RowTask(0)->SetSubject(u"Changed with the field");
  view->OnEditUndoClick();
  EXPECT_TRUE(custom->GetPropertyList().empty());
  EXPECT_EQ(std::u16string(RowTask(0)->GetSubject()), u"Write the charter");
  EXPECT_FALSE(view->UndoManager().CanUndo());
  // The edited category and subject were never recorded by the test, so redo can only take them
  // from what undo saved.
  view->OnEditRedoClick();
  EXPECT_EQ(custom->GetPropertyList().size(), 1u);
  EXPECT_EQ(std::u16string(RowTask(0)->GetSubject()), u"Changed with the field");
  EXPECT_TRUE(view->UndoManager().CanUndo());
  EXPECT_FALSE(view->UndoManager().CanRedo());
}

TEST_F(TaskUndoTest, UnderAFilterUndoAndRedoCountTheRowsInTheCaption) {
  Open();
  view->SetFilter(tfHighPriority);
  // Of the fixture's tasks, just "Measure the baseline" has high priority.
  ASSERT_EQ(Grid().RowCount(), 1);
  view->PushTaskUndo(RowTask(0));
  RowTask(0)->SetSubject(u"Measured");
  view->OnEditUndoClick();
  EXPECT_FALSE(view->FilterItem(tfHighPriority)->Checked());
  // Undo unchecks the filter but does not bring the hidden rows back, so the caption counts 1 row
  // shown out of 3 tasks.
  EXPECT_EQ(view->Caption(), u"Tasks - showing 1 of 3");
  // This filter again leaves one row, the finished task, which is why redo ends with the same
  // caption.
  view->SetFilter(tfCompleted);
  view->OnEditRedoClick();
  view->OnEditRedoClick();  // nothing left to redo, the caption still counts
  EXPECT_EQ(view->Caption(), u"Tasks - showing 1 of 3");
  EXPECT_FALSE(view->FilterItem(tfCompleted)->Checked());
}

}  // namespace
