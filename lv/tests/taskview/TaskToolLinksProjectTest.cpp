// The task view's tool links against the open project of the project service: a link
// chosen in the link dialog with OK, and the links checked again when the grid loads.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/document/Hyperlink.h"
#include "core/document/PropertyMap.h"
#include "core/team/TeamDocument.h"
#include "groundwork/EncodingUtil.h"
#include "lv/ViewGuids.h"
#include "lv/dialogs/ToolHyperlinkDialog.h"
#include "lv/taskview/TaskView.h"
#include "lv/tests/dialogs/DataDialogFixture.h"
#include "lv/tests/viewbase/ViewServiceStub.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/GridUtil.h"
#include "lv/viewbase/UIModule.h"
#include "platform/vcl/Timers.h"
#include "presenters/dialogs/OptionsDialogViewModel.h"

using namespace vcl;

namespace task_tool_links_project_test {

class CDefaultViews : public CViewServiceStub {
 public:
  // Both arguments are ignored: whatever document is asked about, the answer is the team view.
  GUID GetViewClass(CDocument*, const std::u16string&) override { return CLSID_TTeamView; }
};

// Builds on the data dialog fixture, whose project is reached through a pointer, and adds two
// tasks without links. The view stays null until a test calls Open, so a test can first set links
// for the loading grid to meet.
struct TaskToolLinksProjectTest : lvtest::TViewTest<lvtest::DataDialogTest> {
  void SetUp() override {
    TViewTest::SetUp();
    module = vcl::New<TUIModule>(vcl::Application);
    views = new CServiceObject<CDefaultViews>();
    // The stub is registered before a view is opened and unregistered in TearDown; the fixture
    // itself never deletes it.
    GetServiceBroker()->RegisterService(servicehub::kViewServiceGuid, views);
    presenters::ProjectManagerState shown;  // the dialog lists every Management node
    for (bool* flag :
         {&shown.ProjectToday, &shown.Team, &shown.Tasks, &shown.Financial, &shown.ProcessMap, &shown.YMetrics,
          &shown.RelatedDocs, &shown.Custom, &shown.ProjectData, &shown.ProjectSummary, &shown.CapabilityMetrics})
      *flag = true;
    // The flags sit in a local, so the dialog can learn of them only through the project's
    // property map. ChooseTeam relies on them for its Team Members node.
    shown.WriteTo(*project->GetPropertyMap());
    for (const char16_t* subject : {u"Charter", u"Baseline"}) {
      auto* task = new CTask(project->GetTaskDoc());
      task->SetSubject(subject);
      project->GetTaskDoc()->GetTasks()->Add(task);
    }
  }
  void TearDown() override {
    // The view goes first, while the task list, the service and the module it was opened with
    // still exist. For a test that opened none, deleting null does nothing.
    delete view;
    GetServiceBroker()->UnregisterService(servicehub::kViewServiceGuid);
    delete module;
    TViewTest::TearDown();
  }
  // Counts in the order of the task list, which need not be that of the grid; Row finds the grid
  // row of a task.
  CTask* Task(int i) { return project->GetTaskDoc()->GetTasks()->GetAt(i); }
  void Open() {
    view = vcl::New<TTaskView>(nullptr, nullptr, project->GetTaskDoc());
    view->SetBounds(0, 0, 1200, 300);
    view->InitView();
    view->Show();
  }
  int Row(CTask* task) { return view->Grid()->FindObjectRow(tcImage, task); }
  // OnGridClickAt takes a point, not a column and row, so this gives the middle of the cell: one
  // reaching from 100 to 140 is hit at 120.
  TPoint ToolCell(int row) {
    const TRect r = view->Grid()->GetCellRect(tcTool, row);
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  // Picks the node "Management/Team Members" in the dialog and presses OK.
  static void ChooseTeam(TToolHyperlinkDialog& dialog) {
    TTreeNode* node = dialog.tvTools->Items().GetFirstNode();
    while (node && node->Text() != u"Management") node = node->GetNextSibling();
    // If Management was not found, node is null and this loop does not run, so either missing node
    // ends at the assertion below.
    for (node = node ? node->GetFirstChild() : nullptr; node && node->Text() != u"Team Members";)
      node = node->GetNextSibling();
    // A failing ASSERT_NE returns from this helper alone: the selection and the OK click are
    // skipped, but the calling test goes on.
    ASSERT_NE(node, nullptr);
    dialog.tvTools->Select(node);
    vcltest::Click(*dialog.btnOk);
  }

  TUIModule* module = nullptr;
  CDefaultViews* views = nullptr;
  TTaskView* view = nullptr;
};

TEST_F(TaskToolLinksProjectTest, OkWritesTheChosenLinkAsOneUndoStepAndRefreshesTheCell) {
  Open();
  const int row = Row(Task(1));
  SelectGridRow(view->Grid(), row);
  view->OnGridClickAt(ToolCell(row));
  // The click opens nothing by itself; it starts the timer, and the dialog comes once that has run
  // out.
  ASSERT_TRUE(view->ClickTimer()->Enabled());
  // The answer is queued before the clock moves, because a modal dialog would otherwise wait for
  // one inside the calls below.
  vcltest::ExpectModal(u"TToolHyperlinkDialog",
                       [](TCustomForm& form) { ChooseTeam(static_cast<TToolHyperlinkDialog&>(form)); });
  vcltest::Advance(view->ClickTimer()->Interval());
  Application->ProcessMessages();
  // A script still pending here would mean that the dialog never appeared.
  EXPECT_EQ(vcltest::PendingScripts(), 0);
  EXPECT_EQ(Task(1)->GetToolGUID(), project->GetTeamDoc()->GetPersistID());
  EXPECT_EQ(Task(1)->GetToolViewGUID(), CLSID_TTeamView);
  EXPECT_EQ(std::u16string(Task(1)->GetToolViewHint()), u"Team Members");
  EXPECT_EQ(Task(0)->GetToolGUID(), GUID_NULL);
  // With start position 0, rfind can match only at the beginning, so this is a starts-with test
  // and lets more text follow the name.
  EXPECT_EQ(view->Grid()->Cell(tcTool, row).Hint().rfind(u"Team Members", 0), 0u) << "the cell names the tool";
  EXPECT_EQ(view->Grid()->SelectedRow(), row);
  // One step back removes the link again.
  ASSERT_TRUE(view->UndoManager().CanUndo());
  view->OnEditUndoClick();
  EXPECT_EQ(Task(1)->GetToolGUID(), GUID_NULL);
  // The link consists of three values, yet a single undo leaves nothing more to take back.
  EXPECT_FALSE(view->UndoManager().CanUndo());
}

// Links into the project's data categories are checked when the grid loads: a renamed
// category renews the cell's name, a category whose type changed renews the task's hint,
// a vanished one empties both.
TEST_F(TaskToolLinksProjectTest, LoadingTheGridRepairsCategoryLinks) {
  CCustomCatalogItem* risk = AddCategory(u"_risk", u"Risk");
  CCustomCatalogItem* cost = AddCategory(u"_cost", u"Cost");
  // The tool is the data document as a whole; the hint carries the category's type and so tells
  // one category's link from another's.
  auto link = [this](CTask* task, const char16_t* hint) {
    task->SetToolGUID(project->GetDataDoc()->GetPersistID());
    task->SetToolViewGUID(CLSID_TCustomGridView);
    task->SetToolViewHint(hint);
  };
  link(Task(0), u"_risk");
  link(Task(1), u"_cost");
  Open();
  const int riskRow = Row(Task(0));
  ASSERT_EQ(view->Grid()->Cell(tcTool, riskRow).Hint().rfind(u"Risk", 0), 0u);
  // Nothing changed: nothing is repaired.
  view->ValidateToolLinks();
  EXPECT_EQ(std::u16string(Task(0)->GetToolViewHint()), u"_risk");
  // Just the displayed name changes. The hint refers to the type, so it stays "_risk" while the
  // cell takes the new name.
  risk->SetItemFlag(IF_UINAME, u"Risks");
  cost->SetItemFlag(IF_TYPE, u"_costs");
  view->ValidateToolLinks();
  EXPECT_EQ(view->Grid()->Cell(tcTool, riskRow).Hint(), u"Risks");
  EXPECT_EQ(std::u16string(Task(0)->GetToolViewHint()), u"_risk");
  EXPECT_EQ(std::u16string(Task(1)->GetToolViewHint()), u"_costs");
  EXPECT_FALSE(view->UndoManager().CanUndo()) << "repairs are no undo steps";
  project->GetDataDoc()->GetCustomCatalogItems()->Remove(risk);
  delete risk;  // out of the document, the category is the remover's
  view->ValidateToolLinks();
  EXPECT_EQ(std::u16string(Task(0)->GetToolViewHint()), u"");
  EXPECT_EQ(view->Grid()->Cell(tcTool, riskRow).Hint(), u"");
  // Removing one category leaves the link to the other, with its repaired hint, alone.
  EXPECT_EQ(std::u16string(Task(1)->GetToolViewHint()), u"_costs");
}

}  // namespace task_tool_links_project_test
