// The Tool cells of the task grid: the picture and hint of every kind of link, dead links
// and vanished data categories cleared without an undo step, and "Remove Tool".

#include <gtest/gtest.h>

#include <string>

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "core/globaldata/DataStore.h"
#include "core/team/TeamDocument.h"
#include "groundwork/NumberUtil.h"
#include "lv/ViewGuids.h"
#include "lv/taskview/TaskToolLinks.h"
#include "lv/tests/taskview/TaskViewFixture.h"
#include "lv/tests/viewbase/ViewServiceStub.h"
#include "lv/viewbase/GridUtil.h"
#include "lv/viewbase/UIModule.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/SystemFacts.h"
#include "platform/vcl/Timers.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;

namespace task_tool_links_test {

// The tail that follows the label in the hint of a linked cell; the tests append it to compare
// whole hints.
constexpr char16_t kClick[] = u" - Click to edit the value.  Double click to open linked tool.";
// A class id that matches none of the view classes in the table below.
constexpr GUID kUnknownView = ParseClassGuid("11111111-2222-3333-4444-555555555555");

// Every document opens in the process map view unless the link names another class.
class CDefaultViews : public CViewServiceStub {
 public:
  GUID GetViewClass(CDocument*, const std::u16string&) override { return CLSID_TFlowView; }
};

// Adds to the three-task fixture what the Tool cells need: the module with its toolkit pictures, a
// view service and a team document with a known name. Tests that check loading call Link before
// Open; the others relink a row of the open grid.
struct TaskToolLinksTest : lvtest::TaskViewFixture {
  void SetUp() override {
    lvtest::TaskViewFixture::SetUp();
    module = vcl::New<TUIModule>(vcl::Application);
    // The number of toolkit pictures is where the pictures behind them start. It is read from the
    // module, so expected values follow when the toolkit grows, and it is 0 when there is no image
    // list.
    toolkit = module->imlToolkit ? module->imlToolkit->Count() : 0;
    views = new CServiceObject<CDefaultViews>();
    GetServiceBroker()->RegisterService(servicehub::kViewServiceGuid, views);
    project.GetTeamDoc()->SetName(u"Core team");
  }
  void TearDown() override {
    // The base comes first here because it deletes the view, which must be gone before the service
    // and the module are.
    lvtest::TaskViewFixture::TearDown();
    GetServiceBroker()->UnregisterService(servicehub::kViewServiceGuid);
    delete module;
  }
  // Sets the three values that make up a link directly on the task, without pushing an undo
  // record.
  void Link(CTask* task, const GUID& tool, const GUID& viewClass, const char16_t* hint) {
    task->SetToolGUID(tool);
    task->SetToolViewGUID(viewClass);
    task->SetToolViewHint(hint);
  }
  // A Tool cell holds its picture's index as decimal text, so picture 12 is compared as "12".
  std::u16string Image(int offset) { return groundwork::BaseIntToStr(offset, 10); }
  GUID Team() { return project.GetTeamDoc()->GetPersistID(); }

  TUIModule* module = nullptr;
  CDefaultViews* views = nullptr;
  int toolkit = 0;
};

TEST_F(TaskToolLinksTest, EachViewClassShowsItsPictureAndHint) {
  CCatalogItem* category = project.GetDataStore()->GetCatalogItemByType(u"task");
  ASSERT_NE(category, nullptr);
  // Taken from the category, not spelled out, so the expected label holds whatever the data store
  // calls it.
  const std::u16string categoryName = category->GetItemFlag(IF_UINAME);
  struct Case {
    const char* what;
    GUID view;
    const char16_t* hint;
    int image;  // past the toolkit's pictures when `pastToolkit`
    bool pastToolkit;
    std::u16string label;
  };
  // Each case links the same team document, so a label other than "Core team" comes from the view
  // class or the category. CLSID_TProjectView appears twice because its hint decides: "project"
  // gives picture 1 and the document's name, "task" the category's picture and name.
  const Case cases[] = {
      {"the document's default view", GUID_NULL, u"", 2, false, u"Core team"},
      {"team view", CLSID_TTeamView, u"", 4, true, u"Team Members"},
      {"task view", CLSID_TTaskView, u"", 5, true, u"Tasks"},
      {"home view", CLSID_THomeView, u"", 3, true, u"Project Today"},
      {"process data", CLSID_TProcessView, u"", 6, true, u"Process Map Data"},
      {"metrics", CLSID_TMetricsView, u"", 7, true, u"Y Metrics"},
      {"value stream map", CLSID_TVsmView, u"", 12, false, u"Core team"},
      {"slides", CLSID_TSlideView, u"", 9, false, u"Core team"},
      {"form", CLSID_TFormView, u"", 3, false, u"Core team"},
      {"consensus", CLSID_TConsensusView, u"", 8, false, u"Core team"},
      {"brainstorm", CLSID_TBrainstormView, u"", 5, false, u"Core team"},
      {"related document", CLSID_RelatedDocument, u"", 7, false, u"Core team"},
      {"project view", CLSID_TProjectView, u"project", 1, false, u"Core team"},
      {"project data category", CLSID_TProjectView, u"task", 9, true, categoryName},
      {"custom grid", CLSID_TCustomGridView, u"task", 11, true, categoryName},
      {"custom data", CLSID_TCustomDataView, u"task", 12, true, categoryName},
  };
  Open();
  for (const Case& c : cases) {
    Link(RowTask(0), Team(), c.view, c.hint);
    // The row is filled by a direct call, so the check does not depend on the view noticing the
    // changed link.
    view->FillTaskRow(0, RowTask(0));
    // With 40 toolkit pictures, for example, the team view case expects 4 + 40 and so "44", while
    // the form case expects plain "3".
    EXPECT_EQ(Grid().Cells(tcTool, 0), Image(c.image + (c.pastToolkit ? toolkit : 0))) << c.what;
    EXPECT_EQ(Grid().Cell(tcTool, 0).Hint(), c.label + kClick) << c.what;
    // Filling a row also clears dead links, so this makes sure that a live one was kept.
    EXPECT_EQ(RowTask(0)->GetToolGUID(), Team()) << c.what;
  }
  Link(RowTask(0), Team(), kUnknownView, u"");
  view->FillTaskRow(0, RowTask(0));
  // The expected picture is the one the last case of the table left in the cell, custom data with
  // 12 past the toolkit. A case added after it changes this value.
  EXPECT_EQ(Grid().Cells(tcTool, 0), Image(12 + toolkit)) << "another class leaves the cell";
}

TEST_F(TaskToolLinksTest, UnlinkedDeadAndVanishedLinksShowTheBlankPicture) {
  const GUID gone = ParseClassGuid("9A9A9A9A-0000-4000-8000-000000000001");
  // Two ways for a link to be dead: here no document has the tool's id, and on the next line the
  // document exists but its category does not. The third task has no link, and all three must end
  // up alike.
  Link(Tasks()->GetTasks()->GetAt(0), gone, CLSID_TFlowView, u"");
  Link(Tasks()->GetTasks()->GetAt(1), Team(), CLSID_TCustomGridView, u"nosuchcategory");
  Open();
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(Grid().Cells(tcTool, row), u"0") << row;
    EXPECT_EQ(Grid().Cell(tcTool, row).Hint(), u"Click to add a value") << row;
    EXPECT_EQ(RowTask(row)->GetToolGUID(), GUID_NULL) << row;
    EXPECT_EQ(RowTask(row)->GetToolViewGUID(), GUID_NULL) << row;
  }
  EXPECT_EQ(std::u16string(RowTask(1)->GetToolViewHint()), u"");
  EXPECT_FALSE(view->UndoManager().CanUndo());  // clearing dead links is no step
}

// The view follows the tool documents: a new name reaches the hint at once, and a tool
// that is destroyed takes the links of its tasks along, without an undo step.
TEST_F(TaskToolLinksTest, LinksFollowTheToolsNameAndDestruction) {
  Link(Tasks()->GetTasks()->GetAt(0), Team(), GUID_NULL, u"");
  // A link to the task document itself serves as the counterpart that must outlive the team
  // document's links.
  Link(Tasks()->GetTasks()->GetAt(2), Tasks()->GetPersistID(), CLSID_TTaskView, u"");
  Open();
  // No row is refilled by the test; the view has to learn of the new name from the document.
  project.GetTeamDoc()->SetName(u"Sponsors");
  EXPECT_EQ(Grid().Cell(tcTool, 0).Hint(), std::u16string(u"Sponsors") + kClick);
  // The notice is sent by hand while the team document still exists, so the project stays whole
  // for the rest of the test and for TearDown.
  view->OnDocumentNotify(project.GetTeamDoc(), kNotifyDestroying);
  EXPECT_EQ(RowTask(0)->GetToolGUID(), GUID_NULL);
  EXPECT_EQ(RowTask(2)->GetToolGUID(), Tasks()->GetPersistID());  // another tool keeps its link
  EXPECT_FALSE(view->UndoManager().CanUndo());
}

TEST_F(TaskToolLinksTest, RemoveToolClearsTheLinkOfOneSelectedRowAsOneStep) {
  Link(Tasks()->GetTasks()->GetAt(0), Team(), GUID_NULL, u"");
  Link(Tasks()->GetTasks()->GetAt(1), Team(), GUID_NULL, u"");
  Open();
  // This selects more than one row, and Remove Tool acts on a single selected row only.
  view->OnEditSelectAllClick();
  view->OnRemoveToolClick();  // two rows: nothing
  EXPECT_EQ(RowTask(0)->GetToolGUID(), Team());
  SelectGridRow(&Grid(), 0);
  // The refused command must not have left an empty undo step, or the check after the second call
  // would prove nothing.
  ASSERT_FALSE(view->UndoManager().CanUndo());
  view->OnRemoveToolClick();
  EXPECT_EQ(RowTask(0)->GetToolGUID(), GUID_NULL);
  EXPECT_EQ(Grid().Cells(tcTool, 0), u"0");
  EXPECT_TRUE(view->UndoManager().CanUndo());
  view->OnEditUndoClick();
  EXPECT_EQ(RowTask(0)->GetToolGUID(), Team());
  // Undo brings back the cell's hint as well as the task's link.
  EXPECT_EQ(Grid().Cell(tcTool, 0).Hint(), std::u16string(u"Core team") + kClick);
}

// A single click on a Tool cell waits 1.1 double-click times for a second click; then the
// link dialog shows. Cancel changes no task and records no step; a double click on a
// linked cell opens the tool and no dialog follows.
TEST_F(TaskToolLinksTest, AClickOnAToolCellShowsTheLinkDialogUnlessADoubleClickFollows) {
  Link(Tasks()->GetTasks()->GetAt(0), Team(), GUID_NULL, u"");
  Open();
  auto centre = [this](int col, int row) {
    const TRect r = Grid().GetCellRect(col, row);
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  };
  view->OnGridClickAt(centre(tcSubject, 1));
  EXPECT_FALSE(view->ClickTimer()->Enabled()) << "another column";
  SelectGridRow(&Grid(), 1);
  view->OnGridClickAt(centre(tcTool, 1));
  ASSERT_TRUE(view->ClickTimer()->Enabled());
  // The cast drops the fraction: a double-click time of 500 ms gives an interval of 550.
  EXPECT_EQ(view->ClickTimer()->Interval(), static_cast<std::uint32_t>(GetDoubleClickTime() * 1.1));
  bool shown = false;
  vcltest::ExpectModal(u"TToolHyperlinkDialog", [&shown](TCustomForm& form) {
    shown = true;
    form.SetModalResult(mrCancel);
  });
  vcltest::Advance(view->ClickTimer()->Interval());
  Application->ProcessMessages();
  EXPECT_TRUE(shown);
  // The timer stops after firing, so one click cannot bring up the dialog twice.
  EXPECT_FALSE(view->ClickTimer()->Enabled());
  EXPECT_EQ(RowTask(1)->GetToolGUID(), GUID_NULL);
  EXPECT_EQ(Grid().SelectedRow(), 1);
  EXPECT_FALSE(view->UndoManager().CanUndo());

  view->OnGridClickAt(centre(tcTool, 0));
  // The first click has started the timer again; the double click has to stop it before it runs
  // out.
  view->OnGridDblClickAt(centre(tcTool, 0));
  EXPECT_FALSE(view->ClickTimer()->Enabled()) << "the linked tool opens instead";
  EXPECT_EQ(vcltest::PendingScripts(), 0);
}

}  // namespace task_tool_links_test
