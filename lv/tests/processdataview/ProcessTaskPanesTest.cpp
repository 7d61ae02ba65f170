// The process data view's task panes on their pages in the headless browser: the tasks
// page's texts after the tab, its links, the additional data of the one selected row with
// its undo entries, the section of the row's kind and the custom memo fields of its
// category; and pictures of both panes beside the grid.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "lv/processdataview/ProcessTaskPanes.h"
#include "lv/tests/processdataview/ProcessOutputFixture.h"
#include "lv/tests/viewbase/PaneTestSupport.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/webctl/CppWebBrowser.h"
#include "presenters/tools/ToolViewModelFactory.h"
#include "presenters/tools/ToolViewModels.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

namespace lvtest {
namespace {

// Drives the view's two task panes through a browser: a test fills the project, opens the view,
// loads a pane's page with ShowPage and runs script on it with Eval, comparing page elements with
// item properties. Control passes both ways, as page script calls back into the pane through
// window.external or savePaneState, while tests call SetItem, SetValue or Refresh directly. A fake
// pane host stands in the service broker before the view opens. Open comes before any use of the
// panes, since they are reached through the view.
constexpr int kMemo = 4;

struct ProcessTaskPanesTest : ProcessOutputFixture {
  void SetUp() override {
    // In place before a test body calls Open, so the view and its panes can reach the host from
    // the start.
    host = new CServiceObject<panetest::FakeTaskPanes>();
    GetServiceBroker()->RegisterService(servicehub::kTaskPaneServiceGuid, host);
  }
  void TearDown() override {
    // The browser goes first, while the view and the panes whose pages it displays still exist;
    // the base TearDown deletes the view.
    browser.reset();
    ProcessOutputFixture::TearDown();
    // Comes after the view's deletion, so the host is still registered while the view goes down.
    GetServiceBroker()->UnregisterService(servicehub::kTaskPaneServiceGuid);
  }
  // Gives the pane a type and category but a null item, then loads its page; a test that needs an
  // item selects a row and calls SetItem or Refresh afterwards. The ASSERT leaves only this
  // helper, not the calling test, which goes on with its own checks.
  void ShowComments(const char16_t* type, const char16_t* category = u"") {
    host->active = view->CommentsPane();
    view->CommentsPane()->SetItem(nullptr, u"", true, type, category);
    ASSERT_FALSE(panetest::ShowPage(*browser, *view->CommentsPane(), *view->CommentsPane()).empty());
  }
  std::string Eval(const std::u16string& expression) { return panetest::Eval(*browser, expression); }
  // Clears first, so that rows selected by an earlier step do not add up to a multiple selection.
  // The column is one of the X variable grid, so this is meant for gvInput.
  void SelectOnly(vcl::TNextGrid* grid, int row) {
    grid->ClearSelection();
    grid->SelectCell(icName, row);
  }
  panetest::FakeTaskPanes* host = nullptr;  // owned by the broker
  // gtest builds a new fixture object for each test, so no page or script state carries over.
  std::unique_ptr<html::browser::HtmlBrowser> browser = std::make_unique<html::browser::HtmlBrowser>();
};

TEST_F(ProcessTaskPanesTest, TheTasksPageNamesVariablesOrActivitiesAfterTheTabAndItsLinksShowTabs) {
  Open();
  ASSERT_FALSE(panetest::ShowPage(*browser, *view->TasksPane(), *view->TasksPane()).empty());
  EXPECT_EQ(Eval(u"document.getElementById('insertComments_header').innerText"), "Additional Variable Data");
  EXPECT_EQ(Eval(u"document.getElementById('insertComments_blurb').innerText"),
            "Edit additional data associated with a variable.");
  // The trailing expression gives the script a plain string result in place of whatever the call
  // returns.
  Eval(u"window.external.showProcessData(); ''");
  EXPECT_EQ(view->GetActiveTab(), ptProcess);
  EXPECT_EQ(view->TasksPane()->ItemType(), u"activity");
  // The page is not loaded again: the tab change alone has to rewrite the header and the blurb.
  EXPECT_EQ(Eval(u"document.getElementById('insertComments_header').innerText"), "Additional Activity Data");
  EXPECT_EQ(Eval(u"document.getElementById('insertComments_blurb').innerText"),
            "Edit additional data associated with an activity.");
  Eval(u"window.external.showYVar(); ''");
  EXPECT_EQ(view->GetActiveTab(), ptOutput);
  Eval(u"window.external.insertComments(); ''");
  EXPECT_EQ(host->showing.back(), view->CommentsPane());
  TaskPaneInfo info{};
  view->TasksPane()->GetInfo(&info);
  EXPECT_EQ(std::u16string(info.title), u"Process Map Data Tasks");
  EXPECT_EQ(info.paneId, kProcessTasksPaneId);
  EXPECT_EQ(info.flags, 4);
  // The same struct is passed again, so this pane has to overwrite the title and id left by the
  // tasks pane.
  view->CommentsPane()->GetInfo(&info);
  EXPECT_EQ(std::u16string(info.title), u"Additional Data");
  EXPECT_EQ(info.paneId, kProcessCommentsPaneId);
}

TEST_F(ProcessTaskPanesTest, TheCommentsOfTheSelectedRowAreStoredTrimmedWithAnUndoEntry) {
  CDataItem* speed = Add(u"xvariable", u"Speed");
  speed->SetProperty(u"comments", u"first");
  Add(u"xvariable", u"Heat");
  Open();
  ShowComments(u"xvariable");
  // Looked up rather than taken from the order of adding; the multiple selection below needs it
  // too.
  const int row = view->FindItemRow(speed, view->gvInput);
  SelectOnly(view->gvInput, row);
  view->CommentsPane()->SetItem(speed, u"", true, u"xvariable", nullptr);
  EXPECT_EQ(Eval(u"byId('input').style.display"), "block");
  EXPECT_EQ(Eval(u"byId('output').style.display"), "none");
  EXPECT_EQ(Eval(u"byId('input_comments').value"), "first");
  EXPECT_EQ(Eval(u"String(byId('input_comments').disabled)"), "false");
  // Saving takes both fields to the item: the comments lose their outer blanks, '  typed  '
  // becoming 'typed', and the history goes to the property statuscomments.
  Eval(u"byId('input_comments').value = '  typed  '; byId('input_history').value = 'hist'; savePaneState(); ''");
  EXPECT_EQ(speed->GetProperty(u"comments"), u"typed");
  EXPECT_EQ(speed->GetProperty(u"statuscomments"), u"hist");
  EXPECT_TRUE(view->UndoManager().CanUndo());
  // What the page holds, as the undo command stores it first.
  Eval(u"byId('input_comments').value = ' again '; byId('input_history').value = 'more'; ''");
  // Read as typed, with the blanks, because trimming belongs to storing. Nothing is saved here, so
  // the item keeps 'typed' up to the last check.
  EXPECT_EQ(view->CommentsPane()->GetCommentsText(u"input"), u" again ");
  EXPECT_EQ(view->CommentsPane()->GetHistoryText(), u"more");
  // Several rows: the fields are empty and disabled and the page says why.
  view->gvInput->SetSelected(row == 0 ? 1 : 0, true);
  // The project has two X variables, so the row just added to the selection is 1 when Speed is at
  // 0 and 0 otherwise. The unsaved ' again ' has to leave the page without reaching the item.
  view->UpdateCommentsPane(false);
  EXPECT_EQ(Eval(u"byId('input_comments').value"), "");
  EXPECT_EQ(Eval(u"String(byId('input_comments').disabled)"), "true");
  EXPECT_EQ(Eval(u"byId('message').textContent"), "Select a single row to enter additional data");
  view->CommentsPane()->SetComments(u"late");
  EXPECT_EQ(speed->GetProperty(u"comments"), u"typed") << "no single selection: nothing is written";
}

TEST_F(ProcessTaskPanesTest, ACustomMemoValueKeepsItsBlanksAndOnlyAChangeBeyondThemIsWritten) {
  // The caption holds markup characters, so it reads back whole only if the page escapes them.
  AddCustomField(u"xvariable", u"notes", u"Notes & <More>", kMemo);
  CDataItem* speed = Add(u"xvariable", u"Speed");
  Open();
  ShowComments(u"xvariable");
  SelectOnly(view->gvInput, view->FindItemRow(speed, view->gvInput));
  // ShowComments left the pane without an item; Refresh has to take the one of the selected row.
  view->CommentsPane()->Refresh();
  ASSERT_EQ(view->CommentsPane()->ShownItem(), speed);
  EXPECT_EQ(Eval(u"document.getElementById('custom_section').getElementsByTagName('span')[0].innerText"),
            "Notes & <More>:");
  view->CommentsPane()->SetValue(u"notes", u" kept ");
  EXPECT_EQ(speed->GetProperty(u"notes"), u" kept ");
  // Remembered now, because the loop below empties the undo stack; checked at the end.
  const bool undo = view->UndoManager().CanUndo();
  while (view->UndoManager().CanUndo()) view->UndoManager().Undo();
  view->CommentsPane()->SetValue(u"notes", u"kept");
  EXPECT_EQ(speed->GetProperty(u"notes"), u" kept ") << "only blanks differ";
  EXPECT_FALSE(view->UndoManager().CanUndo());
  EXPECT_TRUE(undo);
}

TEST_F(ProcessTaskPanesTest, TheActivitySectionShowsWithTheMemoFieldsOfTheRowsCategoryOnly) {
  // Both fields belong to the same item type and differ in category, so only the category can keep
  // one of them off the page.
  AddCustomField(u"activity", u"leannote", u"Lean Note", kMemo, u"lean");
  AddCustomField(u"activity", u"procnote", u"Process Note", kMemo, u"process");
  AddActivity(u"Drill");
  Open();
  view->SetActiveTab(ptLean);
  // The item passed on is null, so the section and its fields have to follow from type and
  // category alone.
  ShowComments(u"activity", u"lean");
  EXPECT_EQ(Eval(u"byId('activity').style.display"), "block");
  EXPECT_EQ(Eval(u"byId('output').style.display"), "none");
  EXPECT_EQ(Eval(u"String(byId('leannote') != null)"), "true");
  EXPECT_EQ(Eval(u"String(byId('procnote') != null)"), "false");
}

TEST_F(ProcessTaskPanesTest, BothPagesShowTheHelpOfTheViewModelsPanes) {
  presenters::CTraditionalToolViewModelFactory tools(nullptr, nullptr);
  // Open hands this to the view's constructor, so it has to be set before.
  factory = &tools;
  Open();
  ASSERT_NE(view->ViewModel(), nullptr);
  const std::u16string tasksHelp = view->ViewModel()->GetTasksTaskPaneViewModel()->GetHelpText();
  const std::u16string commentsHelp = view->ViewModel()->GetCommentsTaskPaneViewModel()->GetHelpText();
  ASSERT_FALSE(tasksHelp.empty());
  ASSERT_FALSE(commentsHelp.empty());
  ASSERT_FALSE(panetest::ShowPage(*browser, *view->TasksPane(), *view->TasksPane()).empty());
  EXPECT_EQ(Eval(u"document.getElementById('help_text').innerText"), platform::ToUtf8(tasksHelp));
  ShowComments(u"xvariable");
  // The element is called helptext on this page and help_text on the tasks page.
  EXPECT_EQ(Eval(u"document.getElementById('helptext').innerText"), platform::ToUtf8(commentsHelp));
}

TEST_F(ProcessTaskPanesTest, PicturesOfBothPanesBesideTheGrid) {
  AddCustomField(u"activity", u"leannote", u"Lean Note", kMemo, u"lean");
  CDataItem* drill = AddActivity(u"Drill");
  drill->SetProperty(u"cycletime", u"12");
  drill->SetProperty(u"comments", u"Check the drill bits weekly.");
  AddActivity(u"Paint")->SetProperty(u"cycletime", u"30");
  Open();
  auto* form = vcl::New<vcl::TForm>(vcl::Application);
  form->SetBounds(0, 0, 1100, 380);
  auto* pane = new vcl::TCppWebBrowser(form);
  pane->SetParent(form);
  pane->SetAlign(vcl::alRight);
  pane->SetWidth(260);
  view->SetParent(form);
  // The view's 830 pixels and the pane's 260 leave 10 of the form's 1100, so neither covers the
  // other.
  view->SetBounds(0, 0, 830, 380);
  form->Show();
  view->Show();
  view->SetActiveTab(ptLean);
  // Loaded into the browser control on the form, not the fixture's browser, so that the page is
  // part of the screenshot.
  ASSERT_FALSE(panetest::ShowPage(pane->Browser(), *view->TasksPane(), *view->TasksPane()).empty());
  vcl::Application->ProcessMessages();
  EXPECT_FALSE(vcltest::SaveScreenshot(*form, "process_tasks_pane.png").empty());
  host->active = view->CommentsPane();
  // Done by hand, as SelectOnly uses a column of the X variable grid.
  view->gvLean->ClearSelection();
  view->gvLean->SelectCell(lcName, view->FindItemRow(drill, view->gvLean));
  view->CommentsPane()->SetItem(drill, u"", true, u"activity", u"lean");
  ASSERT_FALSE(panetest::ShowPage(pane->Browser(), *view->CommentsPane(), *view->CommentsPane()).empty());
  vcl::Application->ProcessMessages();
  EXPECT_FALSE(vcltest::SaveScreenshot(*form, "process_comments_pane.png").empty());
  // A VCL parent destroys the controls on it. Taken off the form, the view survives for the
  // fixture's TearDown, which deletes it.
  view->SetParent(nullptr);
  delete form;
}

}  // namespace
}  // namespace lvtest
