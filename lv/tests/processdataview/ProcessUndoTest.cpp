// The process data view's clipboard commands and the undo of its grid changes.

#include <string>
#include <vector>

#include "groundwork/EncodingUtil.h"
#include "lv/tests/processdataview/ProcessViewFixture.h"
#include "lv/viewbase/BalloonHint.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/StdCtrls.h"

namespace lvtest {
namespace {

using namespace vcl;

// Calls the view's edit handlers directly and checks that the grid, the data store and the
// clipboard agree afterwards, also after undo and redo. A test fills the project, opens the view,
// selects rows or opens a cell editor, runs a handler and reads the results. Deleting variables
// asks for confirmation, so ExpectModalResult has to script the answer before the handler runs.
// Balloon hints are forms of their own, which TearDown deletes before the base class deletes the
// view.
struct ProcessUndoTest : ProcessViewFixture {
  void TearDown() override {
    // Counts down because a deleted form leaves the Screen's list; counting up would skip the form
    // that moves into the freed index.
    for (int i = Screen->FormCount() - 1; i >= 0; --i)
      if (auto* balloon = dynamic_cast<TBalloonHint*>(Screen->Forms(i))) delete balloon;
    ProcessViewFixture::TearDown();
  }
  // The messages of the open balloons, the last form in the Screen's list first; forms of other
  // kinds are passed over.
  std::vector<std::u16string> Balloons() {
    std::vector<std::u16string> open;
    for (int i = Screen->FormCount() - 1; i >= 0; --i)
      if (auto* balloon = dynamic_cast<TBalloonHint*>(Screen->Forms(i))) open.push_back(balloon->lblMessage->Caption());
    return open;
  }
  // Joins the names from top to bottom, as in Feed|Heat, so one comparison covers both the order
  // and the number of rows.
  std::u16string Names() { return Column(view->gvInput, icName); }
};

TEST_F(ProcessUndoTest, DeletedVariablesComeBackWithTheirGuidsInOneStep) {
  // The GUIDs are kept instead of the pointers, which cannot be relied on after the deletion; undo
  // has to make the items findable under the same GUIDs.
  const GUID speed = Add(u"xvariable", u"Speed")->GetGUID();
  Add(u"xvariable", u"Heat");
  const GUID feed = Add(u"xvariable", u"Feed")->GetGUID();
  Add(u"xvariable", u"Load");
  Open();
  TNextGrid* grid = view->gvInput;
  grid->ClickHeader(icName);
  ASSERT_EQ(Names(), u"Feed|Heat|Load|Speed");
  grid->ClearSelection();
  // In the sorted grid Speed is row 3 and Feed row 0, so the selection has a gap and removing Feed
  // shifts the rows below it.
  for (const GUID& id : {speed, feed}) grid->SetSelected(view->FindItemRow(Store()->FindDataItem(id), grid), true);
  vcltest::ExpectModalResult(u"TMessageForm", mrYes);
  view->OnEditDeleteClick();
  EXPECT_EQ(grid->RowCount(), 2);
  EXPECT_EQ(Store()->FindDataItem(speed), nullptr);
  view->OnEditUndoClick();
  EXPECT_EQ(grid->RowCount(), 4);
  ASSERT_NE(Store()->FindDataItem(speed), nullptr);
  ASSERT_NE(Store()->FindDataItem(feed), nullptr);
  EXPECT_EQ(Store()->FindDataItem(feed)->GetProperty(u"name"), u"Feed");
  EXPECT_EQ(Names(), u"Feed|Heat|Load|Speed") << "each row back at its sorted place";
  // One undo brought back both rows and emptied the stack, so the two deletions form a single
  // entry.
  EXPECT_FALSE(view->UndoManager().CanUndo());
  // No second answer is scripted, so redo has to delete without asking.
  view->OnEditRedoClick();
  EXPECT_EQ(grid->RowCount(), 2);
  EXPECT_EQ(Store()->FindDataItem(feed), nullptr);
}

TEST_F(ProcessUndoTest, DeletingTheFirstVariableLeavesTheVariablesBelowIt) {
  for (const char16_t* name : {u"Feed", u"Heat", u"Load"}) Add(u"xvariable", name);
  Open();
  TNextGrid* grid = view->gvInput;
  grid->ClearSelection();
  // With row 0 gone every remaining row moves up by one, and both have to survive that.
  grid->SetSelected(0, true);
  vcltest::ExpectModalResult(u"TMessageForm", mrYes);
  view->OnEditDeleteClick();
  EXPECT_EQ(grid->RowCount(), 2);
}

TEST_F(ProcessUndoTest, AnsweringNoDeletesNothingAndRecordsNothing) {
  Add(u"xvariable", u"Speed");
  Open();
  view->gvInput->SetSelected(0, true);
  vcltest::ExpectModalResult(u"TMessageForm", mrNo);
  view->OnEditDeleteClick();
  EXPECT_EQ(view->gvInput->RowCount(), 1);
  EXPECT_FALSE(view->UndoManager().CanUndo());
  // The activity grids delete nothing and ask nothing.
  AddActivity(u"Drill");
  view->SetActiveTab(ptProcess);
  view->gvProcess->SetSelected(0, true);
  view->OnEditDeleteClick();
  EXPECT_EQ(view->gvProcess->RowCount(), 1);
  // Zero means that the one scripted No was used up by the first delete.
  EXPECT_EQ(vcltest::PendingScripts(), 0);
}

TEST_F(ProcessUndoTest, AnEditIsUndoneAndRedoneOnItsTab) {
  CFlowActivity* drill = AddActivity(u"Drill");
  drill->SetProperty(u"dpmo", u"10");
  Open();
  view->SetActiveTab(ptProcess);
  const int row = view->FindItemRow(drill, view->gvProcess);
  ASSERT_TRUE(view->gvProcess->EditCell(pcDpmo, row));
  // The cast relies on this column being edited in a text control.
  static_cast<TCustomEdit*>(view->gvProcess->InplaceEditor())->SetText(u"20");
  ASSERT_TRUE(view->gvProcess->ApplyEditing());
  EXPECT_EQ(drill->GetProperty(u"dpmo"), u"20");
  // Leaves the tab of the edit, so that undo has to find its way back.
  view->SetActiveTab(ptInput);
  view->OnEditUndoClick();
  EXPECT_EQ(view->GetActiveGrid(), view->gvProcess) << "the tab of the entry comes back";
  EXPECT_EQ(drill->GetProperty(u"dpmo"), u"10");
  // The cell shows the catalog's display form, which need not be the stored text 10, so the
  // expected value comes from the catalog too.
  EXPECT_EQ(view->gvProcess->Cells(pcDpmo, row),
            view->GetCatalogOfGrid(view->gvProcess)->GetDisplayValue(u"dpmo", u"10"));
  view->OnEditRedoClick();
  EXPECT_EQ(drill->GetProperty(u"dpmo"), u"20");
}

TEST_F(ProcessUndoTest, UndoOfAnAddedRowRemovesItAndSelectsTheInputRowOfAnEmptyGrid) {
  Open();
  TNextGrid* grid = view->gvInput;
  grid->InputColumn(icName, u"Feed");
  grid->ApplyEditing();
  ASSERT_TRUE(grid->AcceptInput());
  // Lets messages still waiting after the new row run before the editor is closed and the rows are
  // counted.
  Application->ProcessMessages();
  grid->EndEditing();
  ASSERT_EQ(grid->RowCount(), 1);
  view->OnEditUndoClick();
  EXPECT_EQ(grid->RowCount(), 0);
  EXPECT_TRUE(Store()->GetDataItemsOfType(u"xvariable").empty());
  // With no data row left, the input row is the one place the selection can go.
  EXPECT_TRUE(grid->InputSelected());
  view->OnEditRedoClick();
  ASSERT_EQ(grid->RowCount(), 1);
  EXPECT_EQ(grid->Cells(icName, 0), u"Feed");
}

TEST_F(ProcessUndoTest, APasteTheCatalogRefusesIsTakenBack) {
  CFlowActivity* drill = AddActivity(u"Drill");
  Open();
  view->SetActiveTab(ptProcess);
  TNextGrid* grid = view->gvProcess;
  const int row = view->FindItemRow(drill, grid);
  grid->SetSelectedRow(row);
  ASSERT_TRUE(grid->EditCell(pcDpmo, row));
  auto* editor = static_cast<TCustomEdit*>(grid->InplaceEditor());
  editor->SetText(u"7");
  // The paste replaces all of the 7, so a refusal has to put the old text back, not just leave out
  // the new one.
  editor->SelectAll();
  Clipboard().SetAsText(u"abc");
  view->OnEditPasteClick();
  EXPECT_EQ(editor->Text(), u"7");
  EXPECT_EQ(Balloons(), std::vector<std::u16string>{u"Clipboard value cannot be pasted into this cell."});
  grid->EndEditing();
  ASSERT_TRUE(grid->EditCell(pcScrap, row));
  // Fetched again, since the control that edited the former cell cannot be assumed to serve this
  // one.
  editor = static_cast<TCustomEdit*>(grid->InplaceEditor());
  editor->SelectAll();
  Clipboard().SetAsText(u"12");
  view->OnEditPasteClick();
  EXPECT_EQ(editor->Text(), u"12") << "12 % checks as 0.12 and stays typed as a percentage";
}

TEST_F(ProcessUndoTest, CopyPutsThePictureTheHtmlAndTheTextOfTheSelectedRows) {
  Add(u"xvariable", u"Speed");
  Add(u"xvariable", u"Heat");
  Add(u"xvariable", u"Load");
  Open();
  TNextGrid* grid = view->gvInput;
  grid->ClearSelection();
  Clipboard().Clear();
  view->OnEditCopyClick();
  EXPECT_FALSE(Clipboard().HasFormat(CF_UNICODETEXT)) << "nothing without a selection";
  // Rows are found by the item they hold, so the test does not depend on the grid's order; at(0)
  // throws when the name is not found.
  const int speed = grid->FindObjectRow(0, Store()->FindDataItemsByName(u"xvariable", GUID_NULL, u"Speed").at(0));
  const int heat = grid->FindObjectRow(0, Store()->FindDataItemsByName(u"xvariable", GUID_NULL, u"Heat").at(0));
  grid->SetSelected(speed, true);
  grid->SetSelected(heat, true);
  view->OnEditCopyClick();
  EXPECT_TRUE(Clipboard().HasFormat(CF_BITMAP));
  // Windows gives the same id for the same format name, so this asks for the very format the view
  // registered.
  EXPECT_TRUE(Clipboard().HasFormat(RegisterClipboardFormat(u"HTML Format")));
  const std::u16string text = Clipboard().AsText();
  EXPECT_NE(text.find(u"Speed"), std::u16string::npos);
  EXPECT_NE(text.find(u"Heat"), std::u16string::npos);
  EXPECT_EQ(text.find(u"Load"), std::u16string::npos);
}

TEST_F(ProcessUndoTest, CutOnTheProcessTabCopiesAndDeletesNothing) {
  AddActivity(u"Drill");
  Open();
  view->SetActiveTab(ptProcess);
  view->gvProcess->SetSelected(0, true);
  // Emptied, so that the text found below can come only from this cut.
  Clipboard().Clear();
  // No answer is scripted: on an activity grid a cut comes down to a copy.
  view->OnEditCutClick();
  EXPECT_EQ(view->gvProcess->RowCount(), 1);
  EXPECT_NE(Clipboard().AsText().find(u"Drill"), std::u16string::npos);
}

}  // namespace
}  // namespace lvtest
