// The team view's task panes on their pages in the headless browser: the member tasks'
// properties block, the additional data of the one selected member with its undo step,
// field names from a project file kept inert, and the panes' coupling to the host.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lv/formdialogs/CustomDataPanel.h"
#include "lv/teamview/TeamMemberPropertyDialog.h"
#include "lv/teamview/TeamTaskPanes.h"
#include "lv/tests/teamview/TeamViewFixture.h"
#include "lv/tests/viewbase/PaneTestSupport.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/webctl/CppWebBrowser.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

namespace {

// Loads the team view's two task panes as pages in a headless browser and checks both the page and
// the member behind it. A fixture test opens the view on Ann in row 0 and Bob in row 1, shows one
// pane with ShowData or ShowTasks, then changes the grid selection or calls the pane. What the
// page made of it is read back as text through Eval, and what was stored is read from the member's
// properties. Two tests register a fake pane host with the service broker before opening the view,
// so that the view's own calls to its panes can be followed.
constexpr int kMemo = 4;

// The catalog gets one memo field and one field of control type 0, so a test can tell which of
// them reaches the data pane. Ann alone has a value for notes; Bob has none.
struct TeamTaskPanesTest : lvtest::TeamViewFixture {
  void SetUp() override {
    TeamViewFixture::SetUp();
    AddCustomField(u"notes", u"Notes & <More>", 0, kMemo);
    AddCustomField(u"budget", u"Budget", 0, 0);
    SetCustom(ann, u"notes", u"first");
  }
  void TearDown() override {
    // The browser goes first, while the view and the panes whose page it shows still exist; the
    // base TearDown then deletes the view.
    browser.reset();
    TeamViewFixture::TearDown();
  }
  // Custom fields must be added before this call, so that the catalog holds them when the page is
  // loaded. A failing ASSERT leaves this helper alone, and the calling test runs on.
  void ShowData() {
    Open();
    ASSERT_FALSE(panetest::ShowPage(*browser, *view->AdditionalDataPane(), *view->AdditionalDataPane()).empty());
  }
  void ShowTasks() {
    Open();
    ASSERT_FALSE(panetest::ShowPage(*browser, *view->TaskPane(), *view->TaskPane()).empty());
  }
  // Results come back as text, so callers wrap numbers and booleans in String(...) and end a
  // script that is run for its effect with a string literal.
  std::string Eval(const std::u16string& expression) { return panetest::Eval(*browser, expression); }
  // Clearing first leaves exactly one selected row; a test then adds a second one with
  // SetSelected(1, true).
  void SelectOnly(int row) {
    Grid().ClearSelection();
    Grid().SelectCell(TTeamView::kNameColumn, row);
  }
  std::unique_ptr<html::browser::HtmlBrowser> browser = std::make_unique<html::browser::HtmlBrowser>();
};

TEST_F(TeamTaskPanesTest, TheDataBoxesFollowTheSingleSelectionAndOtherwiseAreDisabled) {
  ShowData();
  EXPECT_EQ(Eval(u"String(document.getElementsByTagName('textarea').length)"), "1") << "memo fields only";
  // innerText is the decoded text, so seeing the "&" and "<" of the caption unchanged shows that
  // the page escaped them. The colon is added by the pane.
  EXPECT_EQ(Eval(u"document.getElementsByTagName('span')[0].innerText"), "Notes & <More>:");
  SelectOnly(0);
  view->AdditionalDataPane()->ShowTeamMember(ann, u"", true);
  EXPECT_EQ(Eval(u"byId('notes').value"), "first");
  EXPECT_EQ(Eval(u"String(byId('notes').disabled)"), "false");
  Grid().SetSelected(1, true);
  view->AdditionalDataPane()->ShowTeamMember(nullptr, u"Select a single team member to enter additional data", false);
  EXPECT_EQ(Eval(u"byId('notes').value"), "");
  EXPECT_EQ(Eval(u"String(byId('notes').disabled)"), "true");
  EXPECT_EQ(Eval(u"byId('message').textContent"), "Select a single team member to enter additional data");
  // The same member and message again do not reload the boxes.
  Eval(u"byId('notes').value = 'typed'; ''");
  // A reload would have emptied the box as the first such call did, so the surviving text proves
  // that this call left the page alone.
  view->AdditionalDataPane()->ShowTeamMember(nullptr, u"Select a single team member to enter additional data", false);
  EXPECT_EQ(Eval(u"byId('notes').value"), "typed");
}

TEST_F(TeamTaskPanesTest, AnEditIsStoredAsTypedWithOneUndoStepUnlessOnlyItsBlanksDiffer) {
  ShowData();
  SelectOnly(0);
  view->AdditionalDataPane()->Refresh();
  // Refresh has taken the member from the grid's selection. The edits below go to this shown
  // member, so the test stops here if it is not Ann.
  ASSERT_EQ(view->AdditionalDataPane()->ShownMember(), ann);
  CDataItem* item = ann;
  // Without its outer blanks this equals the stored "first", so nothing is written and no undo
  // step arises.
  view->AdditionalDataPane()->SetValue(u"notes", u"  first ");
  EXPECT_FALSE(view->UndoManager().CanUndo());
  EXPECT_EQ(item->GetProperty(u"notes", CDataItem::paoPlainText), u"first");
  // Setting a value by script fires no change event, so savePaneState() has to hand the text over.
  // " second " differs from "first" by more than blanks and is therefore stored with its blanks.
  Eval(u"byId('notes').value = ' second '; savePaneState(); ''");
  EXPECT_EQ(item->GetProperty(u"notes", CDataItem::paoPlainText), u" second ");
  ASSERT_TRUE(view->UndoManager().CanUndo());
  view->OnEditUndoClick();
  EXPECT_EQ(item->GetProperty(u"notes", CDataItem::paoPlainText), u"first");
  // An edit for a member that is no longer the single selection is ignored.
  Grid().SetSelected(1, true);
  view->AdditionalDataPane()->SetValue(u"notes", u"late");
  EXPECT_EQ(item->GetProperty(u"notes", CDataItem::paoPlainText), u"first");
}

TEST_F(TeamTaskPanesTest, AFieldNameFromAProjectFileStaysInertInScriptAndAttribute) {
  // The quote and bracket would end a string argument in a script call, and the "\">" would close
  // an attribute and open a b element.
  const char16_t* hostile = u"x')+alert(1)+('\"><b id=\"bold\">";
  AddCustomField(hostile, u"<i>Odd</i>", 0, kMemo);
  ShowData();
  EXPECT_EQ(Eval(u"String(document.getElementsByTagName('b').length)"), "0");
  EXPECT_EQ(Eval(u"String(document.getElementsByTagName('i').length)"), "0");
  // Index 1 is the box after notes. Its id equals the raw name, so the escaping is undone exactly
  // once by the page's parser.
  EXPECT_EQ(Eval(u"document.getElementsByTagName('textarea')[1].id"), platform::ToUtf8(hostile));
  Eval(u"var asked = null; editData = function (key) { asked = key; }; ''");
  Eval(u"eval(document.getElementsByTagName('span')[1].getAttribute('onclick')); ''");
  EXPECT_EQ(Eval(u"asked"), platform::ToUtf8(hostile));
}

TEST(TeamCustomSectionTest, NoCustomMemoFieldsGiveAnEmptySection) {
  EXPECT_EQ(BuildTeamCustomSection(nullptr), u"");
  auto custom = std::make_unique<CCustomCatalogItem>();
  custom->CreateProperty(u"budget", u"Budget", u"Budget", 0, 0, u"", u"", u"", u"", u"");
  EXPECT_EQ(BuildTeamCustomSection(custom.get()), u"");
}

TEST_F(TeamTaskPanesTest, ThePropertiesBlockShowsForOneSelectedMemberOnly) {
  ShowTasks();
  EXPECT_EQ(Eval(u"document.getElementById('properties').style.display"), "none");
  view->TaskPane()->UpdateCommands(true);
  EXPECT_EQ(Eval(u"document.getElementById('properties').style.display"), "inline");
  EXPECT_EQ(Eval(u"document.getElementById('properties_blurb').style.display"), "block");
  view->TaskPane()->UpdateCommands(false);
  EXPECT_EQ(Eval(u"document.getElementById('properties_blurb').style.display"), "none");
  int events = 0;
  view->TaskPane()->GetElementEvents(u"comments", &events);
  EXPECT_EQ(events, 1);
  TaskPaneInfo info{};
  view->TaskPane()->GetInfo(&info);
  EXPECT_EQ(std::u16string(info.title), u"Team Member Tasks");
  EXPECT_EQ(info.flags, 4);
  EXPECT_NE(panetest::PagePath(*view->TaskPane()).find("/1033/panes/team_tasks.htm"), std::string::npos);
}

TEST_F(TeamTaskPanesTest, TheViewAddsBothPanesAndBringsBackTheOneShownWhenItWasLeft) {
  // The host is registered before the view is activated, so that OnActivate finds it and adds the
  // panes there.
  auto* host = new CServiceObject<panetest::FakeTaskPanes>();
  GetServiceBroker()->RegisterService(servicehub::kTaskPaneServiceGuid, host);
  Open();
  view->OnActivate();
  ASSERT_EQ(host->added.size(), 2u);
  EXPECT_EQ(host->showing, std::vector<ITaskPane*>{view->TaskPane()});
  EXPECT_EQ(host->shown, std::vector<int>{spOtherKindOnly});
  view->OnAdditionalDataClick();
  EXPECT_EQ(host->shown.back(), spOpenDock);
  // The fake does not choose an active pane here, so the test sets it. The selection of Bob's row
  // then reaches the data pane without a direct call.
  host->active = view->AdditionalDataPane();
  SelectOnly(1);
  EXPECT_EQ(view->AdditionalDataPane()->ShownMember(), bob);
  view->OnDeactivate();
  EXPECT_EQ(host->removed.size(), 2u);
  // Dropping the earlier records leaves just what the second activation shows: the pane that was
  // active on leaving, not the task pane of the first time.
  host->showing.clear();
  view->OnActivate();
  EXPECT_EQ(host->showing, std::vector<ITaskPane*>{view->AdditionalDataPane()});
  view->OnDeactivate();
  GetServiceBroker()->UnregisterService(servicehub::kTaskPaneServiceGuid);
}

// The member's dialog holds the member's observer while it writes, so the pane is told once
// OK has closed it.
TEST_F(TeamTaskPanesTest, AfterThePropertiesDialogTheDataPaneShowsTheValuesItGave) {
  auto* host = new CServiceObject<panetest::FakeTaskPanes>();
  GetServiceBroker()->RegisterService(servicehub::kTaskPaneServiceGuid, host);
  ShowData();
  host->active = view->AdditionalDataPane();
  SelectOnly(0);
  ASSERT_EQ(Eval(u"byId('notes').value"), "first");
  // The handler must be set up before OnPropertiesClick, which opens the dialog modally and comes
  // back once it is closed. A failing ASSERT in it leaves the lambda before OK is clicked.
  vcltest::ExpectModal(u"TeamMemberPropertyDialog", [&](vcl::TCustomForm& form) {
    auto& dialog = dynamic_cast<TTeamMemberPropertyDialog&>(form);
    ASSERT_NE(dialog.CustomDataPanel, nullptr);
    auto* notes = dynamic_cast<vcl::TMemo*>(dialog.CustomDataPanel->EditorOf(u"notes"));
    ASSERT_NE(notes, nullptr);
    notes->SetText(u"given in the dialog");
    vcltest::Click(*dialog.btnOk);
  });
  view->OnPropertiesClick();
  CDataItem* item = ann;
  ASSERT_EQ(item->GetProperty(u"notes", CDataItem::paoPlainText), u"given in the dialog");
  // The test never calls the pane after the dialog, so the new text in the box shows that the view
  // refreshed it.
  EXPECT_EQ(Eval(u"byId('notes').value"), "given in the dialog");
  GetServiceBroker()->UnregisterService(servicehub::kTaskPaneServiceGuid);
}

TEST_F(TeamTaskPanesTest, PicturesOfBothPanesBesideTheGrid) {
  Open();
  auto* form = vcl::New<vcl::TForm>(vcl::Application);
  form->SetBounds(0, 0, 1000, 360);
  auto* pane = new vcl::TCppWebBrowser(form);
  pane->SetParent(form);
  pane->SetAlign(vcl::alRight);
  pane->SetWidth(260);
  view->SetParent(form);
  // The view takes 730 of the form's 1000 pixels and the browser 260 at the right edge, which
  // leaves a gap of 10 between them.
  view->SetBounds(0, 0, 730, 360);
  form->Show();
  view->Show();
  SelectOnly(0);
  ASSERT_FALSE(panetest::ShowPage(pane->Browser(), *view->TaskPane(), *view->TaskPane()).empty());
  view->TaskPane()->UpdateCommands(true);
  vcl::Application->ProcessMessages();
  EXPECT_FALSE(vcltest::SaveScreenshot(*form, "team_tasks_pane.png").empty());
  ASSERT_FALSE(panetest::ShowPage(pane->Browser(), *view->AdditionalDataPane(), *view->AdditionalDataPane()).empty());
  vcl::Application->ProcessMessages();
  EXPECT_FALSE(vcltest::SaveScreenshot(*form, "team_additional_data_pane.png").empty());
  // The view is taken off the form before the form is deleted, because the fixture's TearDown
  // deletes the view itself.
  view->SetParent(nullptr);
  delete form;
}

}  // namespace
