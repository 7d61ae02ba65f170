// The process data view: construction, tabs, captions, commands and message 4127.

#include <memory>
#include <string>
#include <vector>

#include "lv/ViewGuids.h"
#include "lv/processdataview/ProcessTaskPanes.h"
#include "lv/processmap/ProcessPanes.h"
#include "lv/tests/processdataview/ProcessViewFixture.h"
#include "lv/tests/viewbase/MenuDump.h"
#include "lv/tests/viewbase/PaneTestSupport.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

namespace lvtest {
namespace {

using ProcessViewTest = ProcessViewFixture;

// Checks the view as a whole: what its four grids hold, how the tabs, menus and registered actions
// follow its state, and what it tells its task panes. Tests fill the project, call Open and read
// the view's members; after changing a selection they call OnUpdateCommands before reading enabled
// states. Actions are registered with CEventHandler under numeric ids, and the view sets their
// captions and enabled flags. A second fixture, near the end, puts a recording pane host into the
// service broker to follow activation and deactivation.
TEST_F(ProcessViewTest, OpensWithFourGridsOfTheirItemsAndTheXVariablesShown) {
  Add(u"xvariable", u"Speed");
  Add(u"xvariable", u"Heat");
  Add(u"yvariable", u"Yield");
  AddActivity(u"Drill");
  Open();
  EXPECT_EQ(view->Caption(), u"Process Map Data");
  EXPECT_EQ(view->gvInput->RowCount(), 2);
  EXPECT_EQ(view->gvOutput->RowCount(), 1);
  // The single activity fills this grid and the Lean grid, which show the same items with
  // different columns.
  EXPECT_EQ(view->gvProcess->RowCount(), 1);
  EXPECT_EQ(view->gvLean->RowCount(), 1);
  EXPECT_EQ(view->GetActiveGrid(), view->gvInput);
  EXPECT_EQ(view->gvProcess->Columns()[pcTradYield]->Header().Caption(), u"Yield.TRAD%");
  // This column holds the throughput yield, whatever its constant suggests: its property, mapped
  // in a later test, is yieldthroughput.
  EXPECT_EQ(view->gvProcess->Columns()[pcRight1stYield]->Header().Caption(), u"Yield.TP%");
  GUID type{};
  view->GetViewTypeId(type);
  EXPECT_EQ(type, CLSID_TProcessView);
}

TEST_F(ProcessViewTest, TheMenusAreAsKept) {
  Add(u"xvariable", u"Speed");
  AddActivity(u"Drill");
  Open();
  // Brings the menu items up to date before they are compared with the kept dump.
  view->OnUpdateCommands();
  ExpectMenusAsKept(*view, "processdata");
}

TEST_F(ProcessViewTest, ATabShowsExactlyItsGridAndNamesTheSaveCommand) {
  auto* action = new vcl::TAction(nullptr);
  std::unique_ptr<vcl::TAction> owned(action);
  CEventHandler::Instance().AddItem(107, action, 0);
  Open();
  view->OnUpdateCommands();
  EXPECT_EQ(action->Caption(), u"Save X Variables &As...");
  // The view opens on ptInput, so listing that tab last makes every step of the loop a real tab
  // change.
  const std::pair<int, const char16_t*> tabs[] = {{ptOutput, u"Save Y Variables &As..."},
                                                  {ptProcess, u"Save Process Data &As..."},
                                                  {ptLean, u"Save Lean Data &As..."},
                                                  {ptInput, u"Save X Variables &As..."}};
  for (const auto& [tab, caption] : tabs) {
    // Set on the tab control instead of through SetActiveTab, so the control's own change has to
    // switch the grid.
    view->tbxTabs->SetTabIndex(tab);
    // Each visible grid adds 1, so the sum is the number of grids on show.
    int shown = 0;
    for (vcl::TNextGrid* grid : {view->gvInput, view->gvOutput, view->gvProcess, view->gvLean})
      shown += grid->Visible();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(view->GetActiveGrid(), view->GridOfTab(tab));
    EXPECT_EQ(action->Caption(), caption);
    // Activities cannot be deleted from these grids, so Delete is hidden there, while the command
    // for rows with data shows up.
    const bool activities = tab == ptProcess || tab == ptLean;
    EXPECT_EQ(view->miDelete->Visible(), !activities);
    EXPECT_EQ(view->miShowDataFilledRows->Visible(), activities);
  }
}

TEST_F(ProcessViewTest, TheRoutersCommandsFollowTheSelectionTheEditorTheClipboardAndTheUndoStacks) {
  // The order of the ids fixes the order of the digits in the expected strings: 111 gives the
  // first, undo, and 121 the last, properties.
  const int ids[] = {111, 112, 113, 114, 115, 117, 118, 121};
  std::vector<std::unique_ptr<vcl::TAction>> actions;
  for (int id : ids) {
    actions.push_back(std::make_unique<vcl::TAction>(nullptr));
    CEventHandler::Instance().AddItem(id, actions.back().get(), 0);
  }
  // Which of undo, redo, copy, cut, paste, delete, select all and properties are enabled.
  auto states = [&] {
    // Recomputed on each call, so a string tells the state at the moment of asking.
    view->OnUpdateCommands();
    std::string on;
    for (const auto& action : actions) on += action->Enabled() ? '1' : '0';
    return on;
  };
  Add(u"xvariable", u"Speed");
  Add(u"xvariable", u"Heat");
  Open();
  vcl::TNextGrid* grid = view->gvInput;
  // The clipboard is shared with everything else that runs, so leftovers could enable paste.
  vcl::Clipboard().Clear();
  grid->ClearSelection();
  EXPECT_EQ(states(), "00000010") << "select all only, with rows";
  grid->SelectCell(icName, 0);
  EXPECT_EQ(states(), "00110110") << "copy, cut and delete of the selected row";
  ASSERT_TRUE(grid->EditCell(icName, 0));
  auto* editor = static_cast<vcl::TCustomEdit*>(grid->InplaceEditor());
  editor->SetText(u"Feed");
  // The row is still selected, but while an editor is open its text selection decides; with none,
  // copy, cut and delete go off.
  editor->SetSelLength(0);
  EXPECT_EQ(states(), "00000010") << "an open editor without a selection";
  editor->SelectAll();
  vcl::Clipboard().SetAsText(u"Rate");
  EXPECT_EQ(states(), "00111110") << "the editor's selection and the clipboard's text";
  ASSERT_TRUE(grid->ApplyEditing());
  grid->EndEditing();
  // Read from the left: undo on, redo off, copy and cut on, paste off, delete and select all on,
  // properties off. The text Rate is still on the clipboard but counts only while an editor is
  // open.
  EXPECT_EQ(states(), "10110110") << "text is no row to paste, the edit can be undone";
  view->OnEditUndoClick();
  // Just the first two digits change places: the entry has moved from undo to redo.
  EXPECT_EQ(states(), "01110110");
  // Leaves no text behind for whatever runs next.
  vcl::Clipboard().Clear();
}

TEST_F(ProcessViewTest, Message4127ShowsTheTabOfItsFirstParameter) {
  // One message number goes by two names; the build stops if just one of them is changed.
  static_assert(WM_PROCESS_SHOW_TAB == kSelectProcessDataTabMessage, "the process map's panes post this message");
  Open();
  // Posted, not sent, so nothing happens until ProcessMessages empties the queue.
  vcl::PostMessage(view->Handle(), WM_PROCESS_SHOW_TAB, ptProcess, 0);
  vcl::Application->ProcessMessages();
  EXPECT_EQ(view->GetActiveGrid(), view->gvProcess);
  EXPECT_EQ(view->tbxTabs->TabIndex(), ptProcess);
  // The view was moved off its opening tab before, so a fallback to that tab would be noticed here
  // as well.
  vcl::PostMessage(view->Handle(), WM_PROCESS_SHOW_TAB, 9, 0);
  vcl::Application->ProcessMessages();
  EXPECT_EQ(view->GetActiveGrid(), view->gvProcess) << "no such tab";
}

TEST_F(ProcessViewTest, TheCommentsPaneGetsTheOneSelectedItemOrTheMessage) {
  CDataItem* speed = Add(u"xvariable", u"Speed");
  Add(u"xvariable", u"Heat");
  Open();
  vcl::TNextGrid* grid = view->gvInput;
  grid->ClearSelection();
  grid->SetSelectedRow(view->FindItemRow(speed, grid));
  view->OnUpdateCommands();
  EXPECT_EQ(view->CommentsPaneItem(), speed);
  EXPECT_EQ(view->GetSelectedItem(), speed);
  // One row is selected already; selecting both by index gives two, whichever of them is Speed.
  grid->SetSelected(0, true);
  grid->SetSelected(1, true);
  view->OnUpdateCommands();
  EXPECT_EQ(view->CommentsPaneItem(), nullptr);
  EXPECT_EQ(view->CommentsPaneMessage(), u"Select a single row to enter additional data");
  EXPECT_EQ(view->GetSelectedItem(), nullptr);
  // Cut and Delete need a variable grid.
  view->OnUpdateCommands();
  // Two rows are still selected: unlike the comments pane, cut accepts several.
  EXPECT_TRUE(view->miCut->Enabled());
  AddActivity(u"Drill");
  view->SetActiveTab(ptProcess);
  view->gvProcess->SetSelected(0, true);
  view->OnUpdateCommands();
  EXPECT_FALSE(view->miCut->Enabled());
  EXPECT_FALSE(view->miDelete->Enabled());
  EXPECT_TRUE(view->miCopy->Enabled());
}

TEST_F(ProcessViewTest, PropertiesAndColumnsMapBothWays) {
  Open();
  struct Case {
    vcl::TNextGrid* grid;
    const char16_t* property;
    int column;
  };
  // The same property can differ by grid: shape is column 0 in the activity grids and has no
  // column, given as -1, in gvInput.
  const Case cases[] = {{view->gvInput, u"statusdate", icStatusDate},
                        {view->gvInput, u"activity", icActivity},
                        {view->gvInput, u"shape", -1},
                        {view->gvInput, u"path", -1},
                        {view->gvOutput, u"upperlimit", ocUpperLimit},
                        {view->gvProcess, u"shape", 0},
                        {view->gvProcess, u"path", pcActivity},
                        {view->gvProcess, u"yieldthroughput", pcRight1stYield},
                        {view->gvLean, u"shape", 0},
                        {view->gvLean, u"avgqueue", lcAvgQueue},
                        {view->gvLean, u"scrap", -1},
                        {nullptr, u"name", -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(view->GetPropertyColumn(c.property, c.grid), c.column) << platform::ToUtf8(c.property);
    // Only columns above 0 map back to their property. Column 0 answers with an empty name, as
    // checked below, and -1 is no column at all.
    if (c.column > 0) {
      EXPECT_EQ(view->GetColumnProperty(c.column, c.grid), c.property);
    }
  }
  EXPECT_EQ(view->GetColumnProperty(0, view->gvProcess), u"");
  EXPECT_EQ(view->GetItemTypeOfGrid(view->gvLean), std::u16string_view(u"activity"));
  // A control that is none of the four grids has no item type, and the answer is null.
  EXPECT_EQ(view->GetItemTypeOfGrid(view->tbxTabs), nullptr);
  // A custom property listed twice in the map gives its last column.
  view->CustomColumnProperties(ptLean)[20] = u"owner";
  view->CustomColumnProperties(ptLean)[22] = u"owner";
  EXPECT_EQ(view->GetPropertyColumn(u"owner", view->gvLean), 22);
}

TEST_F(ProcessViewTest, ThePictureOfTheXVariables) {
  CDataItem* speed = Add(u"xvariable", u"Speed");
  speed->SetProperty(u"target", u"12.5");
  Add(u"xvariable", u"Heat");
  Add(u"yvariable", u"Yield")->SetProperty(u"units", u"%");
  CFlowActivity* drill = AddActivity(u"Drill");
  drill->SetProperty(u"vapct", u"0.3");
  drill->SetProperty(u"bvapct", u"0.3");
  drill->SetProperty(u"nvapct", u"0.3");
  AddActivity(u"Paint")->SetProperty(u"cycletime", u"4");
  Open();
  vcltest::Advance(1001);
  // An empty result counts as failure; what the picture shows is not compared here.
  EXPECT_NE(vcltest::SaveScreenshot(*view, "process_x_variables.png"), "");
  ASSERT_TRUE(view->gvInput->EditCell(icStatus, 0));
  EXPECT_NE(vcltest::SaveScreenshot(*view, "process_status_editor.png"), "");
  // Closes the status editor, so that it is not left open when the tab changes for the next
  // picture.
  view->gvInput->EndEditing();
  view->SetActiveTab(ptOutput);
  EXPECT_NE(vcltest::SaveScreenshot(*view, "process_y_variables.png"), "");
  view->SetActiveTab(ptProcess);
  EXPECT_NE(vcltest::SaveScreenshot(*view, "process_process_data.png"), "");
  view->SetActiveTab(ptLean);
  EXPECT_NE(vcltest::SaveScreenshot(*view, "process_lean_data.png"), "");
}

}  // namespace
}  // namespace lvtest

namespace lvtest {
namespace {

// The view fixture with a fake pane host, which records in order what the view adds, shows and
// removes.
struct ProcessViewPanesTest : ProcessViewFixture {
  void SetUp() override {
    // Registered before a test opens the view, so that the first activation finds it.
    host = new CServiceObject<panetest::FakeTaskPanes>();
    GetServiceBroker()->RegisterService(servicehub::kTaskPaneServiceGuid, host);
  }
  void TearDown() override {
    // The view is deleted while the host is still registered, so it can reach the host on its way
    // down.
    ProcessViewFixture::TearDown();
    GetServiceBroker()->UnregisterService(servicehub::kTaskPaneServiceGuid);
  }
  // Owned by the broker, so the fixture does not delete it.
  panetest::FakeTaskPanes* host = nullptr;
};

TEST_F(ProcessViewPanesTest, ActivationAddsBothPanesAndShowsTheRememberedOne) {
  Open();
  ITaskPane* tasks = view->TasksPane();
  ITaskPane* comments = view->CommentsPane();
  view->Activate();
  ASSERT_EQ(host->added.size(), 2u);
  // The order of adding counts, and so does the flag, which is true for the tasks pane and false
  // for the comments pane.
  EXPECT_EQ(host->added[0], std::make_pair(tasks, true));
  EXPECT_EQ(host->added[1], std::make_pair(comments, false));
  // Nothing is remembered at the first activation, so the tasks pane is the one to show.
  EXPECT_EQ(host->showing.back(), tasks);
  EXPECT_EQ(host->shown.back(), int(spOtherKindOnly));
  // Has to be set before Deactivate, which remembers the host's active pane for the next
  // activation.
  host->active = comments;
  view->Deactivate();
  EXPECT_EQ(host->removed, (std::vector<ITaskPane*>{tasks, comments}));
  view->Activate();
  EXPECT_EQ(host->showing.back(), comments) << "the pane on show at the deactivation";
  view->OnInsertCommentsClick();
  EXPECT_EQ(host->showing.back(), comments);
  // The command asks with spOpenDock, where the first activation asked with spOtherKindOnly.
  EXPECT_EQ(host->shown.back(), int(spOpenDock));
  // A tab change brings the tasks pane forward and tells it the tab's item type.
  view->SetActiveTab(ptLean);
  EXPECT_EQ(host->showing.back(), tasks);
  EXPECT_EQ(view->TasksPane()->ItemType(), u"activity");
}

}  // namespace
}  // namespace lvtest
