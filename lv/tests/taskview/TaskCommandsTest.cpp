// The task view's commands: New Task and Properties through the dialog, Delete as one
// group, Select All, the grid's keys, the tool items and Remove Tool.

#include <gtest/gtest.h>

#include <string>

#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/team/TeamDocument.h"
#include "lv/ViewGuids.h"
#include "lv/taskview/TaskPropertyDialog.h"
#include "lv/tests/taskview/TaskViewFixture.h"
#include "lv/viewbase/GridUtil.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

using namespace vcl;

namespace {

using TaskCommandsTest = lvtest::TaskViewFixture;

// Answers the next task dialog: the subject typed, then OK, or Cancel for an empty one.
void AnswerTaskDialog(const std::u16string& subject) {
  // Must be called before the command that opens the dialog. The subject is captured by value
  // because the callback runs after this function has returned.
  vcltest::ExpectModal(u"TaskPropertyDialog", [subject](TCustomForm& form) {
    auto& dialog = static_cast<TTaskPropertyDialog&>(form);
    if (subject.empty()) return form.SetModalResult(mrCancel);
    dialog.ebSubject->SetText(subject);
    // A real click runs the dialog's own OK handling, which writes the task; setting the modal
    // result alone would skip it.
    vcltest::Click(*dialog.btnOk);
  });
}

TEST_F(TaskCommandsTest, DeleteIsOneGroupOfTheSelectedTasks) {
  Open();
  for (int row = 0; row < 3; ++row) Grid().SetSelected(row, true);
  view->OnEditDeleteClick();
  EXPECT_EQ(Tasks()->GetTasks()->GetCount(), 0);
  // With no row to move to, the selection falls back to the input row.
  EXPECT_TRUE(Grid().InputSelected()) << "no row left";
  // Undo on the manager hands back one raw step, newest first, so the group is read from its end:
  // a closing marker, three deletions, an opening marker, five steps in all. Both markers carry
  // the count 3, so the group's size is known from either side.
  CTaskGridUndoRedo* closing = view->UndoManager().Undo();
  ASSERT_NE(closing, nullptr);
  EXPECT_EQ(closing->GetType(), ukGroup);
  EXPECT_EQ(closing->GetCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(view->UndoManager().Undo()->GetType(), ukDeleted);
  CTaskGridUndoRedo* opening = view->UndoManager().Undo();
  EXPECT_EQ(opening->GetType(), ukGroup);
  EXPECT_EQ(opening->GetCount(), 3);
  EXPECT_FALSE(view->UndoManager().CanUndo());
}

TEST_F(TaskCommandsTest, DeleteUnderAFilterCountsTheRowsAndTheLastRowIsSelected) {
  // Stored before Open because the view takes its filter from the saved state on opening; "5" is
  // read back as tfUncompleted below.
  State()->SetValue(u"\\Filter", u"5");
  Open();
  ASSERT_EQ(Grid().RowCount(), 2);
  Grid().SetSelected(1, true);
  view->OnEditDeleteClick();
  // Both numbers drop: two rows of three tasks become one row of two.
  EXPECT_EQ(view->Caption(), u"Tasks - showing 1 of 2");
  EXPECT_FALSE(view->FilterItem(tfUncompleted)->Checked());
  // The menu item loses its check, yet the view still reports the filter it was given.
  EXPECT_EQ(view->GetFilter(), tfUncompleted);
  // Row 1 was deleted, so the selection moves to the one row that remains.
  EXPECT_EQ(Grid().SelectedRow(), 0);
}

TEST_F(TaskCommandsTest, NewTaskJoinsTheDocumentOnlyOnOk) {
  Open();
  AnswerTaskDialog(u"");
  view->OnNewClick();
  EXPECT_EQ(Tasks()->GetTasks()->GetCount(), 3);
  // A cancelled dialog must leave neither a task nor a step that undoes nothing.
  EXPECT_FALSE(view->UndoManager().CanUndo());
  AnswerTaskDialog(u"Collect data");
  // The Insert key has to take the same path as New Task, dialog included.
  WORD insert = VK_INSERT;
  view->OnGridKeyDown(insert);
  ASSERT_EQ(Tasks()->GetTasks()->GetCount(), 4);
  EXPECT_EQ(Subjects(), u"Write the charter|Measure the baseline|Pick the team|Collect data");
  view->OnEditUndoClick();
  EXPECT_EQ(Tasks()->GetTasks()->GetCount(), 3);
}

TEST_F(TaskCommandsTest, PropertiesIsOneStepOnlyWhenOkWroteTheTask) {
  Open();
  Grid().SetSelected(1, true);
  // The selected rows and the current row are set separately, and the test sets both to the same
  // row.
  Grid().SetSelectedRow(1);
  AnswerTaskDialog(u"");
  view->OnPropertiesClick();
  // The first dialog was cancelled, so any step here would be an empty one for the user to undo.
  EXPECT_FALSE(view->UndoManager().CanUndo());
  AnswerTaskDialog(u"Measure twice");
  view->OnPropertiesClick();
  EXPECT_EQ(Grid().Cells(tcSubject, 1), u"Measure twice");
  view->OnEditUndoClick();
  EXPECT_EQ(Grid().Cells(tcSubject, 1), u"Measure the baseline");
}

TEST_F(TaskCommandsTest, EscapeClearsTheInputRowAndSelectAllTakesEveryRow) {
  Open();
  Grid().Columns()[tcSubject]->SetInputValue(u"Half typed");
  Grid().Columns()[tcPriority]->SetInputValue(u"High");
  Grid().SetInputSelected(true);
  WORD escape = VK_ESCAPE;
  view->OnGridKeyDown(escape);
  EXPECT_EQ(Grid().Columns()[tcSubject]->InputValue(), u"");
  // Escape puts the priority back to its default, "Normal", while the subject becomes empty.
  EXPECT_EQ(Grid().Columns()[tcPriority]->InputValue(), u"Normal");
  view->OnEditSelectAllClick();
  // The count is that of the task rows; the input row is not among them.
  EXPECT_EQ(Grid().SelectedCount(), 3);
}

TEST_F(TaskCommandsTest, ToolItemsNeedALinkThatResolvesAndADeadLinkIsCleared) {
  CDocument* tool = project.GetTeamDoc();
  Tasks()->GetTasks()->GetAt(0)->SetToolGUID(tool->GetPersistID());
  Tasks()->GetTasks()->GetAt(0)->SetToolViewGUID(CLSID_TTeamView);
  // A well-formed id that belongs to no document in the project, which makes this the dead link.
  Tasks()->GetTasks()->GetAt(1)->SetToolGUID(ParseClassGuid("11111111-2222-3333-4444-555555555555"));
  Open();
  auto item = [this](const char16_t* name) { return dynamic_cast<TMenuItem*>(view->FindComponent(name)); };
  Grid().ClearSelection();
  Grid().SetSelected(1, true);
  Grid().SetSelectedRow(1);
  // Updating the commands also resolves the selected task's link, so this call is what clears the
  // dead one; no click is needed.
  view->OnUpdateCommands();
  EXPECT_FALSE(item(u"miOpenTool")->Enabled());
  EXPECT_EQ(RowTask(1)->GetToolGUID(), GUID_NULL) << "the dead link is cleared";
  Grid().ClearSelection();
  Grid().SetSelected(0, true);
  Grid().SetSelectedRow(0);
  view->OnUpdateCommands();
  EXPECT_TRUE(item(u"miOpenTool")->Enabled());
  EXPECT_TRUE(item(u"miActionsRemoveTool")->Enabled());
  view->OnRemoveToolClick();
  EXPECT_EQ(RowTask(0)->GetToolGUID(), GUID_NULL);
  // The tool and its view go together, as a view id without a tool would point at nothing.
  EXPECT_EQ(RowTask(0)->GetToolViewGUID(), GUID_NULL);
  // Without a tool the cell's text is "0", not an empty string.
  EXPECT_EQ(Grid().Cells(tcTool, 0), u"0");
  // A single undo must bring the link back, so removing a tool counts as one step.
  view->OnEditUndoClick();
  EXPECT_EQ(RowTask(0)->GetToolGUID(), tool->GetPersistID());
}

// A task dialog leaves a field-change group only when the custom task fields changed
// while it was open; with no fields before and after, OK leaves just the task's step.
TEST_F(TaskCommandsTest, TaskDialogsPushAFieldChangeGroupOnlyWhenTheFieldsChanged) {
  Open();
  SelectGridRow(&Grid(), 1);
  AnswerTaskDialog(u"Measure twice");
  view->OnPropertiesClick();
  // Fetched only after the first Properties, since that step creates the category; before it the
  // cast could give null.
  CCustomCatalogItem* custom = dynamic_cast<CCustomCatalogItem*>(Tasks()->GetCatalogItem()->GetAttachedCatalogItem());
  ASSERT_NE(custom, nullptr) << "the first step makes the custom task category";
  EXPECT_EQ(custom->GetItemFlag(IF_TYPE), Tasks()->GetCatalogItem()->GetItemFlag(IF_TYPE));
  view->OnEditUndoClick();  // one step: the subject, no empty group before it
  EXPECT_EQ(Grid().Cells(tcSubject, 1), u"Measure the baseline");
  EXPECT_FALSE(view->UndoManager().CanUndo());

  // The field is created while the dialog is open and the dialog is then cancelled. The task
  // itself does not change, so the step found afterwards can only be the field-change group.
  vcltest::ExpectModal(u"TaskPropertyDialog", [custom](TCustomForm& form) {
    custom->CreateProperty(u"_cost", u"Cost", u"Cost", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u"");
    form.SetModalResult(mrCancel);
  });
  view->OnPropertiesClick();
  ASSERT_TRUE(view->UndoManager().CanUndo()) << "a field came while the dialog was open";
  view->OnEditUndoClick();
  // Undoing the group takes the new field out of the category again, which leaves the list as
  // empty as it was before the dialog.
  EXPECT_TRUE(custom->GetPropertyList().empty());
  EXPECT_FALSE(view->UndoManager().CanUndo());

  AnswerTaskDialog(u"");
  view->OnNewClick();  // Cancel with the fields unchanged: nothing
  EXPECT_FALSE(view->UndoManager().CanUndo());
}

}  // namespace
