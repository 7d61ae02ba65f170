// The task view's two panes on their pages in the headless browser: the command blocks of
// "Task Tasks", the long texts of "Additional Data" with their undo steps, the memo
// section built from the custom fields, and the panes' place in the task-pane host.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/DataDocument.h"
#include "groundwork/ResourceUtil.h"
#include "lv/taskview/TaskTaskPanes.h"
#include "lv/tests/taskview/TaskViewFixture.h"
#include "lv/tests/viewbase/PaneTestSupport.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/vcl/Forms.h"
#include "platform/webctl/CppWebBrowser.h"
#include "presenters/commands/Command.h"
#include "presenters/tools/TaskPaneViewModel.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

namespace {

// The notify command, enabled only for a selection.
struct FakeNotify : presenters::ICommand {
  // Counting the runs lets a test tell a command that was executed from one that was only asked
  // whether it is enabled.
  void Execute(presenters::ICommandArg*) override { ++runs; }
  // The cast is unchecked, so the pane has to pass exactly this kind of argument.
  bool IsEnabled(presenters::ICommandArg* arg) override {
    return static_cast<presenters::CNotifyAssigneeCommandArgs*>(arg)->HasSelection();
  }
  bool IsAvailable(presenters::ICommandArg*) override { return true; }
  const char16_t* GetCaption() override { return u"Notify"; }
  int runs = 0;
};
// Stands in for the view model of the tasks pane. It holds the command by value, so the command
// lives as long as the fixture.
struct FakeTasksPaneModel : presenters::ITasksTaskPaneViewModel {
  int GetHelpCommand() override { return presenters::hcHelpContext; }
  int GetHelpContext() override { return 0; }
  const char16_t* GetHelpText() override { return u"Task help"; }
  presenters::ICommand* GetNotifyAssigneeCommand() override { return &notify; }
  FakeNotify notify;
};

// Puts a recording fake in place of the task-pane host. The fake notes which panes are added,
// removed and shown, and the test sets its active pane to say which one is on show. The pages
// themselves run in a real headless browser with the pane as their external object.
struct TaskTaskPanesTest : lvtest::TaskViewFixture {
  void SetUp() override {
    TaskViewFixture::SetUp();
    fake = new CServiceObject<panetest::FakeTaskPanes>();
    GetServiceBroker()->RegisterService(servicehub::kTaskPaneServiceGuid, fake);
  }
  void TearDown() override {
    // The page is cut off from the pane first, so that closing the browser cannot call into it.
    // The base class comes last, after the service is unregistered.
    browser.SetExternal(nullptr);
    browser.Close();
    GetServiceBroker()->UnregisterService(servicehub::kTaskPaneServiceGuid);
    TaskViewFixture::TearDown();
  }
  // The control type decides what the panes do with the field: a memo field gets a text box on the
  // summary page, a single-line field does not.
  static void AddField(CCustomCatalogItem* custom, const char16_t* name, const char16_t* caption, int control) {
    custom->CreateProperty(name, caption, caption, DATAFORMAT_STRING, control, u"", u"", u"", u"", u"");
  }
  // The summary pane on show with its page loaded.
  CTaskSummaryTaskPane& ShowSummary() {
    CTaskSummaryTaskPane& pane = *view->SummaryPane();
    // Set before the page loads, so that the host already reports this pane as the one on show.
    fake->active = &pane;
    EXPECT_NE(panetest::ShowPage(browser, pane, pane), "");
    return pane;
  }
  CTaskTaskPane& ShowTasks() {
    CTaskTaskPane& pane = *view->TasksPane();
    // The model comes first because the page shows its help text as soon as it is loaded, without
    // an update in between.
    pane.SetViewModel(&model);
    EXPECT_NE(panetest::ShowPage(browser, pane, pane), "");
    return pane;
  }
  std::string Eval(const std::u16string& expression) { return panetest::Eval(browser, expression); }
  // Reads the display value set on the element itself, not the computed one, so the answer is
  // exactly what the pane wrote.
  std::string Shown(const char16_t* id) {
    return Eval(u"document.getElementById('" + std::u16string(id) + u"').style.display");
  }
  // The numbers are grid rows, matching RowTask, and not positions in the task collection. An
  // empty list leaves nothing selected.
  void SelectRows(std::initializer_list<int> rows) {
    Grid().ClearSelection();
    for (int row : rows) Grid().SetSelected(row, true);
  }

  CServiceObject<panetest::FakeTaskPanes>* fake = nullptr;
  FakeTasksPaneModel model;
  html::browser::HtmlBrowser browser;
};

TEST_F(TaskTaskPanesTest, PanesNameTheirRecordsAndPages) {
  Open();
  const std::string folder = platform::ToUtf8(groundwork::GetLocaleResourcePath(true));
  const struct {
    ITaskPane* pane;
    const char16_t* title;
    GUID id;
    const char* page;
  } kPanes[] = {{view->TasksPane(), u"Task Tasks", kTaskTasksPaneId, "panes/tasks_tasks.htm"},
                {view->SummaryPane(), u"Additional Data", kTaskSummaryPaneId, "panes/tasks_summary.htm"}};
  for (const auto& c : kPanes) {
    // Starts out zeroed, so the values compared below can only come from GetInfo.
    TaskPaneInfo info{};
    c.pane->GetInfo(&info);
    EXPECT_EQ(std::u16string(info.title), c.title);
    EXPECT_EQ(info.kind, 2);
    EXPECT_EQ(info.flags, 4);
    EXPECT_EQ(info.paneId, c.id);
    EXPECT_EQ(panetest::PagePath(*c.pane), folder + c.page);
    EXPECT_TRUE(c.pane->CanLeave());
  }
}

TEST_F(TaskTaskPanesTest, ActivationShowsTheTasksPaneFirstAndLaterThePaneItLeftOn) {
  Open();
  view->OnActivate();
  ASSERT_EQ(fake->added.size(), 2u);
  EXPECT_EQ(fake->added[0], std::make_pair(static_cast<ITaskPane*>(view->TasksPane()), true));
  EXPECT_EQ(fake->added[1], std::make_pair(static_cast<ITaskPane*>(view->SummaryPane()), false));
  EXPECT_EQ(fake->showing.back(), view->TasksPane());
  EXPECT_EQ(fake->shown.back(), spShow);
  // The view notes the active pane when it is deactivated. The next activation therefore brings
  // back the summary pane, with spOtherKindOnly in place of the first activation's spShow.
  fake->active = view->SummaryPane();
  view->OnDeactivate();
  EXPECT_EQ(fake->removed, (std::vector<ITaskPane*>{view->TasksPane(), view->SummaryPane()}));
  view->OnActivate();
  EXPECT_EQ(fake->showing.back(), view->SummaryPane());
  EXPECT_EQ(fake->shown.back(), spOtherKindOnly);
  // The View menu's item opens the dock on the summary pane.
  view->OnTaskSummaryClick();
  EXPECT_EQ(fake->shown.back(), spOpenDock);
  EXPECT_EQ(fake->showing.back(), view->SummaryPane());
}

TEST_F(TaskTaskPanesTest, TheCommandBlocksFollowTheSelectionAndTheLinksRunTheCommands) {
  Open();
  SelectRows({});
  ShowTasks();
  EXPECT_EQ(Shown(u"properties"), "none");
  EXPECT_EQ(Eval(u"document.getElementById('help_text').innerText"), "Task help");
  // The property commands need exactly one row, while the notify command needs at least one. Rows
  // {1} show both blocks, {0, 1} only the notify block, and {} neither.
  SelectRows({1});
  view->UpdateTaskPanes(false);
  EXPECT_EQ(Shown(u"properties"), "inline");
  EXPECT_EQ(Shown(u"properties_blurb"), "block");
  EXPECT_EQ(Shown(u"notify"), "block");
  SelectRows({0, 1});
  view->UpdateTaskPanes(false);
  EXPECT_EQ(Shown(u"properties"), "none");
  EXPECT_EQ(Shown(u"notify_blurb"), "block");
  SelectRows({});
  view->UpdateTaskPanes(false);
  EXPECT_EQ(Shown(u"notify"), "none") << "the command is not enabled without a selection";
  // Calls the external object as the page's link does. A count of exactly 1 also shows that the
  // updates above only asked the command and never ran it. The closing empty string gives the
  // script a plain text result.
  Eval(u"window.external.notifyAssignee(); ''");
  EXPECT_EQ(model.notify.runs, 1);
  // "Add a column" runs the field dialog.
  bool asked = false;
  // Registered before the script runs, because the dialog opens inside that call.
  vcltest::ExpectModal(u"NewFieldDialog", [&asked](vcl::TCustomForm& form) {
    asked = true;
    form.SetModalResult(vcl::mrCancel);
  });
  Eval(u"window.external.addNewClick(); ''");
  EXPECT_TRUE(asked);
}

TEST_F(TaskTaskPanesTest, SeveralRowsDisableTheBoxesWithTheMessage) {
  Open();
  CTaskSummaryTaskPane& pane = ShowSummary();
  SelectRows({0, 2});
  // With two rows there is no single task to show, so the boxes are emptied and disabled and the
  // message takes their place.
  view->UpdateTaskPanes(true);
  EXPECT_EQ(pane.ShownTask(), nullptr);
  EXPECT_EQ(Eval(u"String(byId('description').disabled)"), "true");
  EXPECT_EQ(Eval(u"byId('description').value"), "");
  EXPECT_EQ(Eval(u"byId('error').innerText"), "Select a single task to enter additional data");
  SelectRows({1});
  // No forced reload is needed here, because the shown task changes from none to the one in row 1.
  view->UpdateTaskPanes(false);
  EXPECT_EQ(pane.ShownTask(), RowTask(1));
  EXPECT_EQ(Eval(u"String(byId('comments').disabled)"), "false");
  EXPECT_EQ(Eval(u"byId('error').style.display"), "none");
}

TEST_F(TaskTaskPanesTest, TheSameTaskAndMessageAgainDoNotReloadTheBoxes) {
  Open();
  CTaskSummaryTaskPane& pane = ShowSummary();
  SelectRows({0});
  view->UpdateTaskPanes(true);
  // The value is set by script without leaving the box, so it exists only on the page. An update
  // with false keeps it, as task and message are the same; an update with true loads the boxes
  // again and it is gone.
  Eval(u"byId('description').value = 'typed'; ''");
  view->UpdateTaskPanes(false);
  EXPECT_EQ(Eval(u"byId('description').value"), "typed");
  view->UpdateTaskPanes(true);
  EXPECT_EQ(Eval(u"byId('description').value"), "");
  EXPECT_EQ(pane.ShownTask(), RowTask(0));
}

TEST_F(TaskTaskPanesTest, TypedTextsAreTrimmedUndoStepsAndBlanksAloneChangeNothing) {
  Open();
  CTaskSummaryTaskPane& pane = ShowSummary();
  SelectRows({0});
  view->UpdateTaskPanes(true);
  CTask* task = RowTask(0);
  task->SetDescription(u"Scope", false);
  // Trimmed, this equals the stored "Scope", so nothing is written and no undo step appears.
  pane.SetDescription(u"  Scope \t");
  EXPECT_FALSE(view->UndoManager().CanUndo());
  // Goes through the page's own blur handler, the way a user's text reaches the pane; the text is
  // stored without its outer blanks.
  Eval(u"var box = byId('description'); box.value = '  Agree the scope  '; on_blur(box); ''");
  EXPECT_EQ(task->GetDescription(false), u"Agree the scope");
  ASSERT_TRUE(view->UndoManager().CanUndo());
  // An edit for a task that is no longer the single selection is ignored.
  SelectRows({0, 1});
  pane.SetComments(u"late");
  EXPECT_EQ(task->GetComments(false), u"");
  // Text typed and not yet written back is the first thing an undo takes away.
  SelectRows({0});
  view->UpdateTaskPanes(true);
  // No blur follows, so the task does not have this text yet. The first undo takes it away and
  // leaves the description alone; only the second one turns "Agree the scope" back into "Scope".
  Eval(u"byId('comments').value = 'Typed, never left'; ''");
  view->OnEditUndoClick();
  EXPECT_EQ(RowTask(0)->GetComments(false), u"");
  EXPECT_EQ(RowTask(0)->GetDescription(false), u"Agree the scope");
  view->OnEditUndoClick();
  EXPECT_EQ(RowTask(0)->GetDescription(false), u"Scope");
}

TEST_F(TaskTaskPanesTest, MemoFieldsGetEscapedBoxesAndKeepTheirBlanks) {
  CCustomCatalogItem* custom = MakeCustom();
  AddField(custom, u"_notes", u"Notes <b>&</b>", CONTROLTYPE_MEMO);
  AddField(custom, u"_site", u"Site", CONTROLTYPE_SINGLE);
  // A name with quotes and brackets checks the escaping in both places where the name is used.
  AddField(custom, u"x')+alert(1)+('\"", u"Odd", CONTROLTYPE_MEMO);
  const std::u16string section = BuildTaskMemoSection(custom);
  EXPECT_EQ(section.find(u"<b>"), std::u16string::npos);
  EXPECT_NE(section.find(u"Notes &lt;b&gt;&amp;&lt;/b&gt;:"), std::u16string::npos);
  EXPECT_EQ(section.find(u"_site"), std::u16string::npos) << "only memo fields";
  EXPECT_NE(section.find(u"onclick=\"editData('x\\')+alert(1)+(\\'\\u0022')\""), std::u16string::npos);
  EXPECT_NE(section.find(u"id=\"x')+alert(1)+('&quot;\""), std::u16string::npos);
  EXPECT_EQ(BuildTaskMemoSection(nullptr), u"");
  project.GetDataDoc()->UpdateCustomDataItems(nullptr);  // the tasks get their custom data
  Open();
  CTaskSummaryTaskPane& pane = ShowSummary();
  // Two fixed boxes, description and comments, plus one for each of the two memo fields; the
  // single-line field adds none.
  EXPECT_EQ(Eval(u"String(document.getElementsByTagName('textarea').length)"), "4");
  EXPECT_EQ(Eval(u"String(byId('_notes').disabled)"), "true");
  SelectRows({2});
  view->UpdateTaskPanes(true);
  EXPECT_EQ(Eval(u"String(byId('_notes').disabled)"), "false");
  // Unlike the description, a memo field keeps its leading blanks.
  Eval(u"var box = byId('_notes'); box.value = '  indented'; on_blur(box); ''");
  EXPECT_EQ(RowTask(2)->GetProperty(u"_notes", CDataItem::paoPlainText), u"  indented");
  // The comparison still ignores outer blanks: both texts trim to "indented", so the stored one
  // stays and no step is added. That is why a single undo below is enough to empty the field.
  pane.SetValue(u"_notes", u"indented  ");
  EXPECT_EQ(RowTask(2)->GetProperty(u"_notes", CDataItem::paoPlainText), u"  indented") << "same when trimmed";
  view->OnEditUndoClick();
  EXPECT_EQ(RowTask(2)->GetProperty(u"_notes", CDataItem::paoPlainText), u"");
}

TEST_F(TaskTaskPanesTest, AProjectWithoutMemoFieldsHasAnEmptySection) {
  AddField(MakeCustom(), u"_site", u"Site", CONTROLTYPE_SINGLE);
  Open();
  ShowSummary();
  EXPECT_EQ(Eval(u"byId('custom_section').innerHTML"), "");
  // Only the description and comments boxes remain.
  EXPECT_EQ(Eval(u"String(document.getElementsByTagName('textarea').length)"), "2");
}

TEST_F(TaskTaskPanesTest, ANewMemoFieldOpensTheSummaryPaneAndATextFieldDoesNot) {
  CCustomCatalogItem* custom = MakeCustom();
  // The view opens before any field exists, so each field added below is new to it when the
  // notification arrives.
  Open();
  AddField(custom, u"_site", u"Site", CONTROLTYPE_SINGLE);
  view->OnGlobalDataNotify(0, nullptr);
  EXPECT_TRUE(fake->showing.empty());
  AddField(custom, u"_notes", u"Notes", CONTROLTYPE_MEMO);
  view->OnGlobalDataNotify(0, nullptr);
  // Exactly one request after two notifications: the single-line field caused none.
  ASSERT_EQ(fake->showing.size(), 1u);
  EXPECT_EQ(fake->showing.back(), view->SummaryPane());
  EXPECT_EQ(fake->shown.back(), spOpenDock);
  // With the summary pane on show a later change reloads it; known fields open nothing.
  fake->active = view->SummaryPane();
  // Nothing was added since the last notification, so the pane is reloaded and the dock is not
  // opened again.
  view->OnGlobalDataNotify(0, nullptr);
  EXPECT_EQ(fake->shown.back(), spReload);
}

}  // namespace

namespace {

// Both panes as the dock shows them, 300 pixels wide: the commands for one selected task,
// and the additional data of a task with a memo field.
TEST_F(TaskTaskPanesTest, Pictures) {
  // The memo field is defined before the view opens, so the summary page is built with its box.
  CCustomCatalogItem* custom = MakeCustom();
  AddField(custom, u"_notes", u"Lessons learned", CONTROLTYPE_MEMO);
  Tasks()->GetTasks()->GetAt(0)->SetDescription(u"Agree the scope and the goal with the sponsor.", false);
  Open();
  SelectRows({0});
  auto* dock = vcl::New<vcl::TForm>(vcl::Application);
  dock->SetBounds(0, 0, 300, 560);
  auto* web = new vcl::TCppWebBrowser(dock);
  web->SetParent(dock);
  web->SetAlign(vcl::alClient);
  dock->Show();
  CTaskTaskPane& tasks = *view->TasksPane();
  tasks.SetViewModel(&model);
  panetest::ShowPage(web->Browser(), tasks, tasks);
  tasks.UpdateCommands(true, true);
  // Lets the pending messages run, so that the browser has painted the updated page before the
  // picture is taken.
  vcl::Application->ProcessMessages();
  EXPECT_NE(vcltest::SaveScreenshot(*dock, "task-pane-tasks.png"), "");
  CTaskSummaryTaskPane& summary = *view->SummaryPane();
  fake->active = &summary;
  panetest::ShowPage(web->Browser(), summary, summary);
  vcl::Application->ProcessMessages();
  EXPECT_NE(vcltest::SaveScreenshot(*dock, "task-pane-summary.png"), "");
  // The third picture shows the summary page with its boxes disabled and the message for several
  // rows.
  SelectRows({0, 1});
  view->UpdateTaskPanes(true);
  vcl::Application->ProcessMessages();
  EXPECT_NE(vcltest::SaveScreenshot(*dock, "task-pane-summary-two-rows.png"), "");
  // The summary pane is still the page's external object and belongs to the view, so it is
  // detached before the form and its browser are deleted.
  web->Browser().SetExternal(nullptr);
  delete dock;
}

}  // namespace
