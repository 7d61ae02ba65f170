// The process data view's column menus and user-defined columns: the items of each grid,
// the two column groups of the X variables, the header popup's commands, the popups that
// do not open, the shared width of the activity columns, custom columns kept in step with
// the catalog (by category, renamed, memo fields), one undo step for a column change, the
// deletion's question and the Columns submenu.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/catalog/CustomCatalogItem.h"
#include "lv/processdataview/ProcessColumnMenus.h"
#include "lv/processdataview/ProcessCustomColumns.h"
#include "lv/processdataview/ProcessTaskPanes.h"
#include "lv/tests/processdataview/ProcessOutputFixture.h"
#include "lv/tests/viewbase/PaneTestSupport.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

namespace lvtest {
namespace {

using vcl::TMenuItem;

// The helpers read a grid's items through view->ColumnItemsOfGrid(), the same list that the header
// popup and the Columns submenu link to, so what they find is what either menu can show. They need
// the view, so each test calls Open() before using them.
struct ProcessColumnMenusTest : ProcessOutputFixture {
  // The captions of a grid's menu items, "-" for a separator.
  std::vector<std::u16string> Captions(vcl::TNextGrid* grid) {
    // Captions are taken as stored, so an ampersand that is to be displayed appears doubled here.
    std::vector<std::u16string> captions;
    TMenuItem* root = view->ColumnItemsOfGrid(grid)->Items();
    for (int i = 0; i < root->Count(); ++i) captions.push_back(root->Items(i)->Caption());
    return captions;
  }
  // An item's Tag holds the index of its column. Separators are skipped because one whose Tag is 0
  // would otherwise be taken for the item of column 0. Null means that the column has no item,
  // which the tests use to show that a column cannot be hidden.
  TMenuItem* ItemOfColumn(vcl::TNextGrid* grid, int column) {
    TMenuItem* root = view->ColumnItemsOfGrid(grid)->Items();
    for (int i = 0; i < root->Count(); ++i)
      if (root->Items(i)->Tag() == column && !root->Items(i)->IsSeparator()) return root->Items(i);
    return nullptr;
  }
  // Finds the nth item, counted from 0, among those that share a tag. The count goes down only on
  // a tag match, since && does not evaluate nth-- otherwise. With nth = 1 the first match compares
  // 1 with 0 and leaves 0, and the second match is returned.
  TMenuItem* ItemWithTag(vcl::TNextGrid* grid, int tag, int nth = 0) {
    TMenuItem* root = view->ColumnItemsOfGrid(grid)->Items();
    for (int i = 0; i < root->Count(); ++i)
      if (root->Items(i)->Tag() == tag && nth-- == 0) return root->Items(i);
    return nullptr;
  }
  static int IndexOf(const std::vector<std::u16string>& captions, const std::u16string& caption) {
    for (size_t i = 0; i < captions.size(); ++i)
      if (captions[i] == caption) return static_cast<int>(i);
    return -1;
  }
  // The x of the middle of a column's header.
  int HeaderX(vcl::TNextGrid* grid, int column) {
    // The rectangle is in the grid's client coordinates, so a column out of view has to be
    // scrolled in first. A header from 100 to 180 gives 140.
    const vcl::TRect r = grid->GetCellRect(column, vcl::kNxHeaderRow);
    return (r.Left + r.Right) / 2;
  }
};

TEST_F(ProcessColumnMenusTest, EachGridHasAnItemPerColumnThatCanBeHiddenThenTheColumnCommands) {
  Open();
  const std::vector<std::u16string> input = Captions(view->gvInput);
  // Stops the test before the fixed indexes and end() - 4 below could reach outside a shorter
  // list.
  ASSERT_GE(input.size(), 4u);
  EXPECT_EQ(input[0], u"Data");
  EXPECT_EQ(input[1], u"Status History");
  EXPECT_EQ(input[2], u"-");
  // The activity and name columns have no item, so the user cannot hide the columns that tell
  // which row is which.
  EXPECT_EQ(ItemOfColumn(view->gvInput, icActivity), nullptr);
  EXPECT_EQ(ItemOfColumn(view->gvInput, icName), nullptr);
  ASSERT_NE(ItemOfColumn(view->gvInput, icUnits), nullptr);
  EXPECT_EQ(ItemOfColumn(view->gvInput, icUnits)->Name(), u"miInputColumn13");
  EXPECT_EQ(std::vector<std::u16string>(input.end() - 4, input.end()),
            (std::vector<std::u16string>{u"-", u"Add a Column...", u"Edit Column...", u"Delete Column"}));
  EXPECT_NE(ItemOfColumn(view->gvProcess, pcSequenceId), nullptr) << "Seq ID";
  EXPECT_EQ(ItemOfColumn(view->gvProcess, pcActivity), nullptr) << "the activity path";
  EXPECT_EQ(ItemOfColumn(view->gvProcess, pcTradYield)->Caption(), u"Yield.TRAD%");
  EXPECT_EQ(ItemOfColumn(view->gvLean, lcCycleTime)->Name(), u"miLeanColumn5");
  // The way back from an item to its grid has to work for a column item and, on the next line, for
  // the item of a column group as well.
  EXPECT_EQ(GetGridOfMenuItem(*view, ItemOfColumn(view->gvLean, lcCycleTime)), view->gvLean);
  EXPECT_EQ(GetGridOfMenuItem(*view, view->miInputShowData), view->gvInput);
  // A column item toggles its column.
  OnColumnItemClick(*view, ItemOfColumn(view->gvLean, lcCost));
  EXPECT_FALSE(view->gvLean->Columns()[lcCost]->Visible());
  OnColumnItemClick(*view, ItemOfColumn(view->gvLean, lcCost));
  EXPECT_TRUE(view->gvLean->Columns()[lcCost]->Visible());
}

// Two settings decide whether a column shows: the check mark of its own item and that of its
// group. The group hides columns without touching their check marks, so that showing the group
// again brings back the earlier choice.
TEST_F(ProcessColumnMenusTest, TheDataGroupHidesItsColumnsAndGreysTheirItemsWhichThenCannotBeToggled) {
  Open();
  vcl::TNextGrid* grid = view->gvInput;
  // One column is hidden on its own first, so that the end of the test can tell restoring the
  // earlier state from simply showing the whole group.
  OnColumnItemClick(*view, ItemOfColumn(grid, icTarget));  // hidden by its own item
  ASSERT_FALSE(grid->Columns()[icTarget]->Visible());
  view->miInputShowData->Click();
  EXPECT_FALSE(view->miInputShowData->Checked());
  for (int column : {icType, icDataType, icUnits, icUpperLimit, icTarget, icLowerLimit, icOptimal}) {
    EXPECT_FALSE(grid->Columns()[column]->Visible()) << column;
    EXPECT_FALSE(ItemOfColumn(grid, column)->Enabled()) << column;
  }
  // Status belongs to the other group, which has its own switch and is tried at the end.
  EXPECT_TRUE(grid->Columns()[icStatus]->Visible());
  // The handler is called directly rather than through Click(), so the handler itself has to
  // refuse a disabled item.
  OnColumnItemClick(*view, ItemOfColumn(grid, icUnits));
  EXPECT_FALSE(grid->Columns()[icUnits]->Visible()) << "a greyed item does not toggle";
  // The check mark outlives the hiding by the group. It is the memory from which the next click on
  // the group item shows Units again.
  EXPECT_TRUE(ItemOfColumn(grid, icUnits)->Checked());
  view->miInputShowData->Click();
  EXPECT_TRUE(grid->Columns()[icUnits]->Visible());
  EXPECT_FALSE(grid->Columns()[icTarget]->Visible()) << "its own item is still unchecked";
  view->miInputShowStatusHistory->Click();
  for (int column : {icStatus, icAnalysis, icResult, icStatusDate}) EXPECT_FALSE(grid->Columns()[column]->Visible());
}

TEST_F(ProcessColumnMenusTest, TheHeaderPopupOffersEditAndDeleteOnlyOverAUserDefinedColumn) {
  AddCustomField(u"yvariable", u"rd", u"R&D");
  Add(u"yvariable", u"Yield");
  Open();
  view->SetActiveTab(ptOutput);
  vcl::TNextGrid* grid = view->gvOutput;
  // User-defined columns come after the built-in ones, so the single custom field is the last
  // column. The assertion below confirms this before the index is used.
  const int custom = grid->Columns().Count() - 1;
  ASSERT_EQ(view->GetColumnProperty(custom, grid), u"rd");
  // A single ampersand in a menu caption marks the accelerator key and is not displayed. "R&D"
  // therefore has to become "R&&D" in the item.
  EXPECT_EQ(ItemOfColumn(grid, custom)->Caption(), u"R&&D") << "the ampersand shows";
  // One built-in and one user-defined column go through the same steps. The cast gives both list
  // elements the type int, which the braced list needs.
  for (int column : {static_cast<int>(ocUnits), custom}) {
    grid->ScrollToColumn(column);
    // The expected popup has to be announced before the call that opens it.
    vcltest::ExpectPopup(u"pmHeaderMenu", u"");
    bool handled = false;
    OnGridContextPopup(*view, grid, vcl::TPoint{HeaderX(grid, column), 5}, handled);
    EXPECT_TRUE(handled);
    // The view remembers the column under the popup, because the commands chosen from it have no
    // other way to know which column is meant.
    EXPECT_EQ(view->HeaderMenuColumn(), column);
    EXPECT_TRUE(ItemWithTag(grid, kAddColumnTag)->Visible());
    // The edit and delete commands share one tag, so they are told apart by their order, 0 and 1.
    EXPECT_EQ(ItemWithTag(grid, kCustomColumnCommandTag, 0)->Visible(), column == custom);
    EXPECT_EQ(ItemWithTag(grid, kCustomColumnCommandTag, 1)->Visible(), column == custom);
  }
  // The View menu's Columns submenu never shows the commands.
  view->OnViewColumnsPopup();
  // The last pass of the loop ran over the custom column and left the commands visible. As both
  // menus share the items, the submenu has to set their visibility again each time it opens.
  EXPECT_FALSE(ItemWithTag(grid, kAddColumnTag)->Visible());
  EXPECT_FALSE(ItemWithTag(grid, kCustomColumnCommandTag)->Visible());
  EXPECT_TRUE(ItemOfColumn(grid, ocUnits)->Visible());
}

TEST_F(ProcessColumnMenusTest, NoPopupOpensOverTheStatusColumnsCellsOrWhileARowIsDragged) {
  Add(u"xvariable", u"Speed");
  Open();
  vcl::TNextGrid* grid = view->gvInput;
  grid->ScrollToColumn(icStatus);
  const vcl::TRect cell = grid->GetCellRect(icStatus, 0);
  bool handled = false;
  OnGridContextPopup(*view, grid, vcl::TPoint{(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2}, handled);
  EXPECT_TRUE(handled) << "no popup, and not the grid's own";
  // The flag is passed by reference and still holds true from the call before, so it is cleared
  // before each new call.
  handled = false;
  grid->SelectCell(icStatus, 0);
  // The point (-1, -1) means that the popup was asked for by keyboard. There is no mouse position
  // then, and the selected cell decides.
  OnGridContextPopup(*view, grid, vcl::TPoint{-1, -1}, handled);
  EXPECT_TRUE(handled) << "the menu key on the status cell";
  // Another cell below the header leaves the popup to the grid.
  handled = false;
  // The Status cell is still selected here, so this also shows that with a real mouse position the
  // cell under the point counts, not the selection.
  const vcl::TRect name = grid->GetCellRect(icName, 0);
  OnGridContextPopup(*view, grid, vcl::TPoint{name.Left + 2, name.Top + 2}, handled);
  EXPECT_FALSE(handled);
}

TEST_F(ProcessColumnMenusTest, TheMenuKeyAndShiftF10OpenTheGridsPopupAtTheSelectedCell) {
  Add(u"xvariable", u"Speed");
  Add(u"yvariable", u"Yield");
  Open();
  struct Case {
    vcl::TNextGrid* grid;
    int column;
    int row;
    WORD key;
    vcl::TShiftState shift;
  };
  const Case cases[] = {{view->gvInput, icName, 0, vcl::VK_APPS, 0},
                        {view->gvInput, icUnits, 0, vcl::VK_F10, vcl::ssShift},
                        {view->gvOutput, ocName, 0, vcl::VK_APPS, 0},
                        {view->gvOutput, ocUnits, vcl::kNxInputRow, vcl::VK_APPS, 0}};
  for (const Case& c : cases) {
    // The tab of the grid under test is brought to the front before its cell is selected and the
    // key is sent.
    view->SetActiveTab(c.grid == view->gvInput ? ptInput : ptOutput);
    c.grid->SelectCell(c.column, c.row);
    // The last case selects in the input row instead of a data row. This makes sure that the
    // selection really landed on the kind of row the case asks for.
    ASSERT_EQ(c.grid->InputSelected(), c.row == vcl::kNxInputRow);
    const vcl::TRect cell = c.grid->GetCellRect(c.column, c.row);
    vcltest::ExpectPopup(u"pmProcess", u"");
    vcl::input::KeyDown(*c.grid, c.key, c.shift);
    // ExpectPopup queued one script, so none pending means that the key did open the popup.
    EXPECT_EQ(vcltest::PendingScripts(), 0) << c.column;
    // The popup belongs at the lower left corner of the cell, in screen coordinates. With the
    // grid's client area at (100, 200) and a cell with Left 40 and Bottom 36, that is (140, 236).
    const vcl::TPoint at = c.grid->ClientToScreen(vcl::TPoint{cell.Left, cell.Bottom});
    EXPECT_EQ(view->pmProcess->PopupPoint().X, at.X) << c.column;
    EXPECT_EQ(view->pmProcess->PopupPoint().Y, at.Y) << c.column;
  }
  // On the X variables' Status cell the menu key opens nothing, not even the status editor.
  view->SetActiveTab(ptInput);
  // No popup is announced for this key press, and the cell must not fall back to opening its
  // editor either.
  view->gvInput->SelectCell(icStatus, 0);
  vcl::input::KeyDown(*view->gvInput, vcl::VK_APPS, 0);
  EXPECT_FALSE(view->gvInput->Editing());
  // Ctrl+F10 is no menu key.
  view->gvInput->SelectCell(icName, 0);
  vcl::input::KeyDown(*view->gvInput, vcl::VK_F10, vcl::ssCtrl);
  EXPECT_EQ(vcltest::PendingScripts(), 0);
}

TEST_F(ProcessColumnMenusTest, BothColumnMenusShowOnlyTheActiveGridsItems) {
  Open();
  // Whatever the two menus held of their own is freed when they are linked again; the
  // grids' items stay.
  auto* stray = new TMenuItem(view);
  view->pmHeaderMenu->Items()->Add(stray);
  view->miShowColumns->Add(new TMenuItem(view));
  // Changing the tab is what links both menus to the new grid's items.
  view->SetActiveTab(ptLean);
  // Count() covers the items a menu owns, not the linked ones, so it is 0 although the menu shows
  // the Lean grid's items.
  EXPECT_EQ(view->pmHeaderMenu->Items()->Count(), 0);
  EXPECT_EQ(view->miShowColumns->Count(), 0);
  // Both menus link to the same root, so a check mark or visibility set for one of them shows in
  // the other too.
  EXPECT_EQ(view->pmHeaderMenu->Items()->LinkSubitems(), view->ColumnItemsOfGrid(view->gvLean)->Items());
  EXPECT_EQ(view->miShowColumns->LinkSubitems(), view->ColumnItemsOfGrid(view->gvLean)->Items());
  EXPECT_NE(ItemOfColumn(view->gvInput, icUnits), nullptr);
  const std::vector<TMenuItem*> shown = view->pmHeaderMenu->Items()->ShownItems();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(GetGridOfMenuItem(*view, shown.front()), view->gvLean);
  // Linking to null detaches both menus, which then show nothing.
  view->LinkColumnMenus(nullptr);
  EXPECT_TRUE(view->pmHeaderMenu->Items()->ShownItems().empty());
  EXPECT_TRUE(view->miShowColumns->ShownItems().empty());
}

TEST_F(ProcessColumnMenusTest, TheActivityColumnsOfTheFourGridsShareOneWidth) {
  Open();
  view->gvOutput->Columns()[ocActivity]->SetWidth(333);
  // The handler is called by hand after the width is set. It takes the width from the grid it is
  // given and copies it to the activity column of the other three, whose column constants differ.
  view->OnColumnResize(view->gvOutput, ocActivity);
  EXPECT_EQ(view->gvInput->Columns()[icActivity]->Width(), 333);
  EXPECT_EQ(view->gvProcess->Columns()[pcActivity]->Width(), 333);
  EXPECT_EQ(view->gvLean->Columns()[lcActivity]->Width(), 333);
  EXPECT_EQ(view->gvOutput->RowSize(), 18);
  view->gvLean->Columns()[lcCost]->SetWidth(90);
  view->OnColumnResize(view->gvLean, lcCost);
  EXPECT_EQ(view->gvInput->Columns()[icActivity]->Width(), 333) << "another column changes nothing";
}

TEST_F(ProcessColumnMenusTest, ACustomFieldGetsAColumnInTheGridOfItsCategoryOnlyAndMovesWhenRenamed) {
  AddActivity(u"Drill");
  Open();
  // The counts are taken before the fields are added, so they are also the indexes at which the
  // first custom column of each grid will appear.
  const int lean = view->gvLean->Columns().Count();
  const int process = view->gvProcess->Columns().Count();
  AddCustomField(u"activity", u"owner", u"Owner", 1, u"lean");
  AddCustomField(u"activity", u"audit", u"Audit", 1, u"process");
  AddCustomField(u"activity", u"spare", u"Spare", 1, u"lean");
  // The columns are brought in step with the catalog in this notification, so it has to follow a
  // catalog change before the columns are looked at.
  view->OnGlobalDataNotify(0, nullptr);
  ASSERT_EQ(view->gvLean->Columns().Count(), lean + 2);
  ASSERT_EQ(view->gvProcess->Columns().Count(), process + 1);
  EXPECT_EQ(view->GetColumnProperty(lean, view->gvLean), u"owner");
  EXPECT_EQ(view->GetColumnProperty(process, view->gvProcess), u"audit");
  EXPECT_NE(ItemOfColumn(view->gvLean, lean), nullptr) << "the menu follows";
  // A new caption changes the property's definition: the column goes to the end.
  CustomCatalog(u"activity")->GetProperty(u"owner")->SetPropertyFlag(PF_UINAME, u"Owner Name");
  view->OnGlobalDataNotify(0, nullptr);
  // With lean = 10, Owner was column 10 and Spare 11. After the new caption Spare is 10 and Owner
  // 11. An index kept from before the notification may thus name another field, so look columns up
  // by property.
  EXPECT_EQ(view->GetColumnProperty(lean, view->gvLean), u"spare");
  EXPECT_EQ(view->GetColumnProperty(lean + 1, view->gvLean), u"owner");
  EXPECT_EQ(view->gvLean->Columns()[lean + 1]->Header().Caption(), u"Owner Name");
  EXPECT_EQ(ItemOfColumn(view->gvLean, lean + 1)->Caption(), u"Owner Name");
}

TEST_F(ProcessColumnMenusTest, AMemoFieldGetsNoColumnAndOpensTheAdditionalDataPane) {
  auto* host = new CServiceObject<panetest::FakeTaskPanes>();
  // The host is registered before Open(), so that the view finds it when it asks for a pane to be
  // shown.
  GetServiceBroker()->RegisterService(servicehub::kTaskPaneServiceGuid, host);
  Open();
  const int columns = view->gvInput->Columns().Count();
  AddCustomField(u"xvariable", u"notes", u"Notes", 4);
  view->OnGlobalDataNotify(0, nullptr);
  EXPECT_EQ(view->gvInput->Columns().Count(), columns);
  ASSERT_FALSE(host->showing.empty());
  EXPECT_EQ(host->showing.back(), view->CommentsPane());
  // The view is destroyed while the service is still registered, so nothing in its teardown meets
  // a missing host. The pointer is cleared because it belongs to the fixture and would otherwise
  // dangle.
  delete view;
  view = nullptr;
  GetServiceBroker()->UnregisterService(servicehub::kTaskPaneServiceGuid);
}

TEST_F(ProcessColumnMenusTest, OneUndoAfterAColumnChangeRestoresTheCatalogAndEveryRow) {
  CDataItem* speed = Add(u"xvariable", u"Speed");
  Add(u"xvariable", u"Heat");
  Open();
  view->SetActiveTab(ptInput);
  // Begin records the state before the change and keeps it pending in the view. Commit turns it
  // into an undo step and Discard drops it, so a change that is to be undoable has to lie between
  // Begin and Commit.
  BeginColumnChangeUndo(*view);
  ASSERT_NE(view->m_pendingCatalogUndo, nullptr) << "the custom catalog item is made when missing";
  // Speed and Heat are the two rows. Both are recorded, although only Speed gets a value below.
  EXPECT_EQ(view->m_pendingEntries.size(), 2u) << "one entry per row";
  CCatalogItem* custom = Catalog(u"xvariable")->GetAttachedCatalogItem();
  ASSERT_NE(custom, nullptr);
  custom->CreateProperty(u"gauge", u"Gauge", u"Gauge", 0, 1, u"", u"", u"", u"", u"");
  // The value is written before the commit, so the row's change belongs to the same undo step as
  // the new property.
  SetCustom(speed, u"gauge", u"G7");
  CommitColumnChangeUndo(*view);
  EXPECT_EQ(view->m_pendingCatalogUndo, nullptr);
  view->OnGlobalDataNotify(0, nullptr);
  // A positive result means that the property has a column. It is checked before the undo, so that
  // the field is known to have reached the grid.
  ASSERT_GT(view->GetPropertyColumn(u"gauge", view->gvInput), 0);
  view->OnEditUndoClick();
  // The pointer fetched before the undo is still used, so the undo has to restore the catalog item
  // in place and not replace it with another object.
  EXPECT_EQ(custom->GetProperty(u"gauge"), nullptr);
  EXPECT_EQ(speed->GetProperty(u"gauge"), u"");
  EXPECT_FALSE(view->UndoManager().CanUndo()) << "one step";
  // Without OK nothing is recorded.
  BeginColumnChangeUndo(*view);
  DiscardColumnChangeUndo(*view);
  EXPECT_FALSE(view->UndoManager().CanUndo());
}

// The field dialog of "Add a Column..." and of a memo caption in the additional-data pane:
// closed without OK it leaves no undo entry, with OK one group.
TEST_F(ProcessColumnMenusTest, TheFieldDialogLeavesAnUndoGroupOnlyWhenClosedWithOk) {
  AddActivity(u"Drill");
  Open();
  view->SetActiveTab(ptLean);
  // The answer is set before the command runs, because the dialog is modal and the call returns
  // only once it has closed.
  vcltest::ExpectModalResult(u"TNewFieldDialog", vcl::mrCancel);
  OnProcessNewField(*view);
  EXPECT_FALSE(view->UndoManager().CanUndo());
  EXPECT_EQ(view->m_pendingCatalogUndo, nullptr);
  vcltest::ExpectModalResult(u"TNewFieldDialog", vcl::mrCancel);
  // The pane's caption leads to the same dialog by another path, and cancelling there has to drop
  // the pending undo as well.
  view->CommentsPane()->editData(u"leannote");
  EXPECT_FALSE(view->UndoManager().CanUndo());
  vcltest::ExpectModalResult(u"TNewFieldDialog", vcl::mrOk);
  OnProcessNewField(*view);
  ASSERT_TRUE(view->UndoManager().CanUndo());
  // Undo is called on the manager itself rather than through the menu handler, because it returns
  // the entry that closes the group, which holds the type, count and tab checked below.
  CProcessDataGridChangeUndoRedo* closing = view->UndoManager().Undo();
  ASSERT_NE(closing, nullptr);
  EXPECT_EQ(closing->GetType(), ukGroup);
  // One activity was added, so there is one row entry: 2 + 1 = 3.
  EXPECT_EQ(closing->GetCount(), 3) << "the catalog twice and the one row";
  EXPECT_EQ(closing->GetTabIndex(), ptLean);
}

TEST_F(ProcessColumnMenusTest, DeletingAColumnAsksFirstAndNoLeavesEverythingAsItWas) {
  AddCustomField(u"yvariable", u"rd", u"R&D");
  Add(u"yvariable", u"Yield");
  Open();
  view->SetActiveTab(ptOutput);
  vcl::TNextGrid* grid = view->gvOutput;
  const int column = view->GetPropertyColumn(u"rd", grid);
  // Without a valid column the delete command would have nothing to act on, and the checks after
  // No would pass for the wrong reason.
  ASSERT_GT(column, 0);
  // The delete command takes its column from here. In use the header popup sets it, as no popup is
  // opened in this test.
  view->SetHeaderMenuColumn(column);
  vcltest::ExpectModalResult(u"TMessageForm", vcl::mrNo);
  OnProcessDeleteField(*view);
  EXPECT_NE(CustomCatalog(u"yvariable")->GetProperty(u"rd"), nullptr);
  EXPECT_FALSE(view->UndoManager().CanUndo());
  // The remembered column is cleared after No as well, so a later command cannot act on a stale
  // index. That is why it is set again before the second attempt.
  EXPECT_EQ(view->HeaderMenuColumn(), -1);
  view->SetHeaderMenuColumn(column);
  vcltest::ExpectModalResult(u"TMessageForm", vcl::mrYes);
  OnProcessDeleteField(*view);
  // The property leaves the catalog at once, while the grid's column is checked only after the
  // notification below.
  EXPECT_EQ(CustomCatalog(u"yvariable")->GetProperty(u"rd"), nullptr);
  EXPECT_TRUE(view->UndoManager().CanUndo());
  view->OnGlobalDataNotify(0, nullptr);
  EXPECT_LE(view->GetPropertyColumn(u"rd", grid), 0);
}

}  // namespace
}  // namespace lvtest
