// The tool properties dialog: what it shows of a tool and of the project, how it keeps the
// schedule's dates, status and percentage consistent, what OK refuses and what it writes,
// and the custom fields of its Custom Data tab.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/brainstorm/BrainstormDocument.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/document/CustomHelp.h"
#include "core/document/DocumentSchedule.h"
#include "core/document/DocumentSummary.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataStore.h"
#include "core/project/ProjectDocument.h"
#include "core/project/StatusLogic.h"
#include "core/team/TeamDocument.h"
#include "core/team/TeamMember.h"
#include "lv/LvStrings.h"
#include "lv/formdialogs/CustomDataPanel.h"
#include "lv/formdialogs/DocumentPropertyDialog.h"
#include "lv/tests/customdata/CustomGridFixture.h"
#include "lv/tests/dialogs/MessageBoxAnswer.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/CoachPage.h"
#include "platform/base/Utf.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Whole day numbers, so adding 1 gives the next day. A date of 0 stands for no date.
constexpr double kMay1 = 45413, kMay10 = 45422, kMay20 = 45432;

// Builds a project with two tools and two team members and opens the dialog on it without a modal
// loop, so that a test can work the controls step by step. Refusals appear as balloons, which are
// separate forms: a test takes them with TakeBalloon, and TearDown deletes what is left.
class DocumentPropertyDialogTest : public VclTest {
 protected:
  void SetUp() override {
    tool = AddTool(u"Causes");
    // The second tool is there for its name, which the first one must not be given.
    other = AddTool(u"Voice of Customer");
    // Added out of alphabetical order, so that the sorting of the assignee list can be seen.
    for (const char16_t* name : {u"Zoe", u"Adam"}) {
      auto* member = new CTeamMember(project.GetTeamDoc());
      member->SetName(name);
      project.GetTeamDoc()->GetTeamMembers()->Add(member);
    }
  }
  void TearDown() override {
    for (TBalloonHint* balloon : Balloons()) delete balloon;
    VclTest::TearDown();
  }
  CBrainstormDocument* AddTool(const char16_t* name) {
    auto* document = new CBrainstormDocument(&project);
    document->SetName(name);
    project.GetDocs()->Add(document);
    return document;
  }
  std::unique_ptr<TDocumentPropertyDialog> Open(CDocument* document, int page = TDocumentPropertyDialog::spGeneral,
                                                EToolFields fields = EToolFields::Shown,
                                                EDocumentEditing editing = EDocumentEditing::Editable) {
    auto dialog = std::make_unique<TDocumentPropertyDialog>(Application);
    // The document is set before the dialog is shown, so the page and the focus are already
    // decided when it appears.
    dialog->SetDocument(document, page, fields, editing);
    dialog->Show();
    return dialog;
  }
  static std::vector<TBalloonHint*> Balloons() {
    std::vector<TBalloonHint*> open;
    // The balloons are gathered into a list first. Callers delete them afterwards, which changes
    // the screen's list of forms and would upset a walk still going on.
    for (int i = Screen->FormCount() - 1; i >= 0; --i)
      if (auto* balloon = dynamic_cast<TBalloonHint*>(Screen->Forms(i))) open.push_back(balloon);
    return open;
  }
  // The text of the one open balloon, which is closed; "" when none or several are open.
  static std::u16string TakeBalloon() {
    const std::vector<TBalloonHint*> open = Balloons();
    // The text is copied before the loop deletes the balloon that holds it.
    std::u16string text = open.size() == 1 ? open[0]->lblMessage->Caption() : u"";
    for (TBalloonHint* balloon : open) delete balloon;
    return text;
  }
  static bool ClickOk(TDocumentPropertyDialog& dialog) {
    Click(*dialog.btnOk);
    // The dialog is not modal here, so its modal result is what tells an accepted OK from a
    // refused one.
    return dialog.ModalResult() == mrOk;
  }
  static std::vector<std::u16string> Items(TComboBox& box) {
    std::vector<std::u16string> items;
    for (int i = 0; i < box.Items().Count(); ++i) items.push_back(box.Items().Strings(i));
    return items;
  }
  static std::u16string Selected(TComboBox& box) {
    // An index of -1 means that nothing is selected, and there is no item to read then.
    return box.ItemIndex() < 0 ? u"" : box.Items().Strings(box.ItemIndex());
  }

  CProjectDocument project;
  CBrainstormDocument* tool = nullptr;
  CBrainstormDocument* other = nullptr;
};

TEST_F(DocumentPropertyDialogTest, AToolShowsItsFieldsAndItsTeamAndAnUnnamedOneIsUntitled) {
  tool->GetSummary()->SetCategory(u"Analysis");
  // Stored as plain text, so the less-than sign must come back in the memo as typed and not as
  // markup.
  tool->GetSummary()->SetComments(u"a < b", /*markup=*/false);
  tool->GetSchedule()->SetAssigned(u"Zoe");
  tool->GetSchedule()->SetStatus(CStatusLogic::slWaiting);
  auto dialog = Open(tool);
  EXPECT_EQ(dialog->Caption(), u"Causes - Properties");
  EXPECT_EQ(Items(*dialog->cbAssignedTo), (std::vector<std::u16string>{u"Adam", u"Zoe"}));
  EXPECT_EQ(dialog->cbAssignedTo->Text(), u"Zoe");
  EXPECT_EQ(dialog->ebCategory->Text(), u"Analysis");
  EXPECT_EQ(dialog->mleComments->Text(), u"a < b");
  EXPECT_EQ(Selected(*dialog->cbStatus), u"Waiting on Someone Else");
  EXPECT_EQ(Selected(*dialog->cbPercentComplete), u"0%");
  EXPECT_EQ(dialog->lblCreatedText->Caption(), u"NA") << "a creation date of 0";
  EXPECT_TRUE(dialog->tsSchedule->TabVisible());
  EXPECT_EQ(dialog->ActiveControl(), dialog->ebName);

  tool->SetName(u"");
  tool->GetSchedule()->SetPercentComplete(0.25);
  // The new dialog is built completely before the assignment destroys the old one, so two dialogs
  // on the same tool exist for a moment.
  dialog = Open(tool, /*page=*/7);
  EXPECT_EQ(dialog->Caption(), u"Untitled - Properties");
  EXPECT_EQ(dialog->pcPages->ActivePage(), dialog->tsGeneral) << "a page out of range";
  // The box offers fixed steps. A stored 0.25 matches none of them and is left unselected, not
  // rounded to a neighbour.
  EXPECT_EQ(dialog->cbPercentComplete->ItemIndex(), -1) << "25 % is no choice";
}

TEST_F(DocumentPropertyDialogTest, WithoutToolFieldsTheScheduleAssigneeAndCategoryAreHidden) {
  auto dialog = Open(tool, TDocumentPropertyDialog::spSummary, EToolFields::Hidden);
  EXPECT_FALSE(dialog->tsSchedule->TabVisible());
  EXPECT_FALSE(dialog->tsCoach->TabVisible());
  EXPECT_FALSE(dialog->cbAssignedTo->Visible());
  EXPECT_FALSE(dialog->ebKeywords->Visible());
  // Hiding the fields above frees 56 units, so the memo that stood at 68 now stands at 12.
  EXPECT_EQ(dialog->mleDescription->Top(), 68 - 56) << "the memos move up";
  // The dialog was opened on the summary page, where focus must not go to a control that is
  // hidden.
  EXPECT_NE(dialog->ActiveControl(), dialog->ebCategory) << "the hidden category takes no focus";
}

TEST_F(DocumentPropertyDialogTest, TheProjectShowsOnlyItsCoachAndCustomData) {
  project.SetName(u"Reduce Wait Times");
  auto dialog = Open(&project);
  EXPECT_EQ(dialog->Caption(), u"Reduce Wait Times - Properties");
  for (TTabSheet* page : {dialog->tsGeneral, dialog->tsSummary, dialog->tsSchedule})
    EXPECT_FALSE(page->TabVisible()) << platform::ToUtf8(page->Caption());
  EXPECT_TRUE(dialog->tsCoach->TabVisible());
  EXPECT_TRUE(dialog->tsCustomData->TabVisible());
  // The dialog was asked for the general page, which is hidden for a project, so the coach page
  // takes its place.
  EXPECT_EQ(dialog->pcPages->ActivePage(), dialog->tsCoach);
  EXPECT_TRUE(ClickOk(*dialog)) << "no name is checked for the project";
}

TEST_F(DocumentPropertyDialogTest, TypedDatesAreClearedOrRefused) {
  tool->GetSchedule()->SetStartDate(kMay1);
  auto dialog = Open(tool, TDocumentPropertyDialog::spSchedule);
  TNxDatePicker& start = *dialog->dtpStartDate;
  for (const char16_t* empty : {u"none", u"NONE", u"  "}) {
    // Each round starts from a real date, otherwise the picker would still be empty from the round
    // before and prove nothing.
    start.SetDate(kMay1);
    dialog->EnterDateText(&start, empty);
    EXPECT_EQ(start.Date(), 0) << platform::ToUtf8(empty);
    EXPECT_EQ(start.Text(), u"None");
  }
  // An empty due date sets no limit, so the start is not compared with it.
  dialog->EnterDateText(&start, ShortDateText(kMay10));
  EXPECT_EQ(start.Date(), kMay10) << "a date is taken while the due date is empty";
  std::u16string asked;
  // The answer is arranged beforehand, because the message box waits for one as soon as the text
  // is entered.
  lvtest::AnswerMessageBox(mrOk, &asked);
  // 45 is neither a day nor a month, so the text is refused in whichever order the two are read.
  dialog->EnterDateText(&start, u"13/45/2024");
  EXPECT_EQ(asked, u"The date entered does not exist.");
  EXPECT_EQ(start.Date(), kMay10) << "the last accepted date comes back";
}

TEST_F(DocumentPropertyDialogTest, AnEndBeforeItsStartIsRefusedAtThePicker) {
  struct Case {
    const char* what;
    // Pointers to members let one table name the pickers of each dialog, as a new dialog is opened
    // for every row. The changed picker is either the start or the end of the same row.
    TNxDatePicker* TDocumentPropertyDialog::*start;
    TNxDatePicker* TDocumentPropertyDialog::*end;
    TNxDatePicker* TDocumentPropertyDialog::*changed;
    const char16_t* message;
  };
  using D = TDocumentPropertyDialog;
  const Case cases[] = {
      {"due", &D::dtpStartDate, &D::dtpDueDate, &D::dtpDueDate, u"The due date cannot occur before the start date."},
      {"planned start", &D::dtpStartDate, &D::dtpDueDate, &D::dtpStartDate,
       u"The start date cannot occur after the due date."},
      {"completion", &D::dtpActualStartDate, &D::dtpCompletionDate, &D::dtpCompletionDate,
       u"The completion date cannot occur before the actual start date."},
      {"actual start", &D::dtpActualStartDate, &D::dtpCompletionDate, &D::dtpActualStartDate,
       u"The actual start date cannot occur after the completion date."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto dialog = Open(tool, TDocumentPropertyDialog::spSchedule);
    TNxDatePicker& start = *((*dialog).*c.start);
    TNxDatePicker& end = *((*dialog).*c.end);
    dialog->EnterDateText(&start, ShortDateText(kMay10));
    dialog->EnterDateText(&end, ShortDateText(kMay20));
    TNxDatePicker& changed = *((*dialog).*c.changed);
    const double before = changed.Date();
    changed.UserDropDown();
    // The valid range runs from the 10th to the 20th. A changed start goes to the 21st, a day past
    // its end, and a changed end goes to the 1st, before its start.
    changed.UserChooseDate(&changed == &start ? kMay20 + 1 : kMay1);
    // Runs the queued messages, so that whatever the choice has posted is done before the balloon
    // is looked for.
    Application->ProcessMessages();
    EXPECT_EQ(TakeBalloon(), c.message);
    // A refusal has to put the picker back as well as explain itself, or the refused date would
    // stay in the dialog.
    EXPECT_EQ(changed.Date(), before);
  }
}

// An accepted start is remembered also while its end is set, so that a later refusal puts
// back the start the user last saw accepted, not the one the dialog loaded.
TEST_F(DocumentPropertyDialogTest, ARefusedStartGoesBackToTheStartLastAccepted) {
  using D = TDocumentPropertyDialog;
  const struct {
    const char* what;
    TNxDatePicker* D::*start;
    TNxDatePicker* D::*end;
    const char16_t* message;
  } cases[] = {
      {"planned", &D::dtpStartDate, &D::dtpDueDate, u"The start date cannot occur after the due date."},
      {"actual", &D::dtpActualStartDate, &D::dtpCompletionDate,
       u"The actual start date cannot occur after the completion date."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto dialog = Open(tool, D::spSchedule);
    TNxDatePicker* start = (*dialog).*c.start;
    // The start goes to the 1st, the end to the 20th and the start on to the 10th, all accepted.
    // The 21st is then refused, and the start must return to the 10th and not to the 1st.
    dialog->EnterDateText(start, ShortDateText(kMay1));
    dialog->EnterDateText((*dialog).*c.end, ShortDateText(kMay20));
    dialog->EnterDateText(start, ShortDateText(kMay10));
    // Also closes nothing when all went well: an empty text here means that the step to the 10th
    // was accepted, which the last check relies on.
    EXPECT_EQ(TakeBalloon(), u"");
    dialog->EnterDateText(start, ShortDateText(kMay20 + 1));
    EXPECT_EQ(TakeBalloon(), c.message);
    EXPECT_EQ(start->Date(), kMay10);
  }
}

// What a status rule chose is the accepted selection: a change that leaves the box empty
// takes the rule's choice back, not the one loaded.
TEST_F(DocumentPropertyDialogTest, ABoxLeftEmptyTakesBackWhatTheLastRuleChose) {
  auto dialog = Open(tool, TDocumentPropertyDialog::spSchedule);
  // The loaded status differs from the one the rule is about to choose, so the final check can
  // tell the two apart.
  ASSERT_EQ(Selected(*dialog->cbStatus), u"Not Started");
  Choose(*dialog->cbPercentComplete, u"100%");
  ASSERT_EQ(Selected(*dialog->cbStatus), u"Completed");
  dialog->cbStatus->SetItemIndex(-1);
  // Setting the index from code does not raise the event, so the handler is called by hand as a
  // user's selection would call it.
  dialog->cbStatus->OnSelect(dialog->cbStatus);
  EXPECT_EQ(Selected(*dialog->cbStatus), u"Completed");
  EXPECT_EQ(Selected(*dialog->cbPercentComplete), u"100%");
}

// The three controls are changed in turn, and each change must carry the other two along. 100 %
// gives Completed and today's date; Not Started takes both back; a completion date gives Completed
// and 100 %; 40 % gives In Progress and clears the date. A rule that updates only one of its
// partners would leave a contradictory schedule for OK to write.
TEST_F(DocumentPropertyDialogTest, StatusPercentageAndCompletionFollowTheRules) {
  auto dialog = Open(tool, TDocumentPropertyDialog::spSchedule);
  Choose(*dialog->cbPercentComplete, u"100%");
  EXPECT_EQ(Selected(*dialog->cbStatus), u"Completed");
  EXPECT_EQ(dialog->dtpCompletionDate->Date(), TodayDate());
  Choose(*dialog->cbStatus, u"Not Started");
  EXPECT_EQ(Selected(*dialog->cbPercentComplete), u"0%");
  EXPECT_EQ(dialog->dtpCompletionDate->Date(), 0);

  dialog->EnterDateText(dialog->dtpCompletionDate, ShortDateText(kMay10));
  EXPECT_EQ(Selected(*dialog->cbStatus), u"Completed") << "a completion date completes the tool";
  EXPECT_EQ(Selected(*dialog->cbPercentComplete), u"100%");
  Choose(*dialog->cbPercentComplete, u"40%");
  EXPECT_EQ(Selected(*dialog->cbStatus), u"In Progress");
  EXPECT_EQ(dialog->dtpCompletionDate->Date(), 0);

  ASSERT_TRUE(ClickOk(*dialog));
  CDocumentSchedule* schedule = tool->GetSchedule();
  EXPECT_EQ(schedule->GetStatus(), CStatusLogic::slInProgress);
  // The box shows a percentage while the schedule stores a fraction, so 40% is written as 0.4.
  EXPECT_DOUBLE_EQ(schedule->GetPercentComplete(), 0.4);
  EXPECT_EQ(schedule->GetCompletionDate(), 0);
}

TEST_F(DocumentPropertyDialogTest, OkRefusesAnEmptyOrTakenNameAndKeepsTheToolsOwn) {
  auto dialog = Open(tool, TDocumentPropertyDialog::spSummary);
  struct Case {
    const char16_t* name;
    const char16_t* message;
  } const refused[] = {{u"", u"Please enter a valid name."},
                       {u"VOICE of customer", u"Tool already exists with specified name."}};
  for (const Case& c : refused) {
    // The summary page is brought up again each round, so that the general page can only be active
    // afterwards because the refusal went there to show the name.
    dialog->pcPages->SetActivePage(dialog->tsSummary);
    dialog->ebName->SetText(c.name);
    EXPECT_FALSE(ClickOk(*dialog));
    EXPECT_EQ(TakeBalloon(), c.message);
    EXPECT_EQ(dialog->pcPages->ActivePage(), dialog->tsGeneral);
    // After a refusal the user must be able to correct the name and press OK again.
    EXPECT_TRUE(dialog->btnOk->Enabled());
  }
  // The refused attempts must not have written anything to the tool.
  EXPECT_EQ(tool->GetName(), std::u16string(u"Causes"));

  // The comparison of names ignores case, so the tool itself has to be left out of it. Otherwise
  // changing only the case of its name would count as a clash.
  dialog->ebName->SetText(u"causes");
  dialog->ebKeywords->SetText(u"fishbone");
  // Tags typed into the memo are text. Read back without markup they have to be the same
  // characters.
  dialog->mleDescription->SetText(u"<b>why</b>");
  // This person is not in the team, so the name is not among the items of the box.
  dialog->cbAssignedTo->SetText(u"Someone New");
  ASSERT_TRUE(ClickOk(*dialog)) << "its own name in another case";
  EXPECT_EQ(tool->GetName(), std::u16string(u"causes"));
  EXPECT_EQ(tool->GetSummary()->GetKeywords(), std::u16string(u"fishbone"));
  EXPECT_EQ(tool->GetSummary()->GetDescription(/*markup=*/false), u"<b>why</b>");
  EXPECT_EQ(tool->GetSchedule()->GetAssigned(), std::u16string(u"Someone New")) << "a typed name is kept";
}

TEST_F(DocumentPropertyDialogTest, ACoachLocationWithoutATitleIsRefusedOnTheCoachPage) {
  auto dialog = Open(tool);
  dialog->CoachPage->ebCoachFile->SetText(u"http://example.org/coach.htm");
  dialog->CoachPage->ebTitle->SetText(u"");
  EXPECT_FALSE(ClickOk(*dialog));
  EXPECT_EQ(TakeBalloon(), u"Please enter a valid title.");
  // The dialog opened on the general page, so it is the refusal that brings up the page with the
  // missing title.
  EXPECT_EQ(dialog->pcPages->ActivePage(), dialog->tsCoach);
}

TEST_F(DocumentPropertyDialogTest, AReadOnlyDialogOnlyCloses) {
  // With OK hidden, the remaining button has nothing to cancel and is labelled accordingly.
  auto dialog = Open(tool, TDocumentPropertyDialog::spGeneral, EToolFields::Shown, EDocumentEditing::ReadOnly);
  EXPECT_FALSE(dialog->btnOk->Visible());
  EXPECT_EQ(dialog->btnCancel->Caption(), u"Close");
  EXPECT_FALSE(dialog->ebName->Enabled());
  EXPECT_FALSE(dialog->dtpDueDate->Enabled());
}

TEST_F(DocumentPropertyDialogTest, Pictures) {
  // Gives the schedule page real dates to show in its picture.
  tool->GetSchedule()->SetStartDate(kMay1);
  tool->GetSchedule()->SetEndDate(kMay20);
  for (int page : {TDocumentPropertyDialog::spGeneral, TDocumentPropertyDialog::spSummary,
                   TDocumentPropertyDialog::spSchedule, TDocumentPropertyDialog::spCoach}) {
    auto dialog = Open(tool, page);
    // An empty result means that no picture was saved. The page number keeps the file names apart.
    EXPECT_FALSE(SaveScreenshot(*dialog, "DocumentPropertyDialog" + std::to_string(page) + ".png").empty());
  }
}

// The tool's custom fields ("tool" fields of its project) on the Custom Data tab, through
// the modal dialog: OK commits a typed value, Cancel restores the stored one, and an
// invalid value keeps the dialog open on that tab with the tool unchanged.
class DocumentCustomDataTest : public DocumentPropertyDialogTest {
 protected:
  void SetUp() override {
    // The base has to run first, since it creates the tool whose data item is used below.
    DocumentPropertyDialogTest::SetUp();
    CCustomCatalogItem* fields = lvtest::MakeCategory(u"tool");
    lvtest::AddField(fields, u"_cost", DATAFORMAT_INT, CONTROLTYPE_SINGLE);
    fields->SetPropertyFlag(u"_cost", PF_UINAME, u"Cost");
    project.GetDataDoc()->GetCustomCatalogItems()->Add(fields);
    data = tool->GetDataItem();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the pointer
    // without checking it.
    ASSERT_NE(data, nullptr);
    data->CreateAttachedDataItem();
    data->SetProperty(u"_cost", u"5");
  }
  CDataItem* data = nullptr;
};

// Three ways out from a stored 5: 12 with OK is stored, 12 with Cancel leaves the 5, and 4x with
// OK is refused. The last one keeps the dialog open and has to be cancelled, which again leaves
// the 5.
TEST_F(DocumentCustomDataTest, OkCommitsTheTabsValuesAndCancelRestoresThem) {
  enum class EAnswer { kOk, kCancel };
  struct Case {
    const char16_t* typed;
    EAnswer answer;
    TModalResult result;
    const char16_t* stored;
  } cases[] = {{u"12", EAnswer::kOk, mrOk, u"12"},
               {u"12", EAnswer::kCancel, mrCancel, u"5"},
               {u"4x", EAnswer::kOk, mrNone, u"5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.typed));
    // The first row leaves 12 behind, so the stored value is set back before the dialog loads it.
    data->SetProperty(u"_cost", u"5");
    auto dialog = std::make_unique<TDocumentPropertyDialog>(Application);
    dialog->SetDocument(tool, TDocumentPropertyDialog::spGeneral, EToolFields::Shown, EDocumentEditing::Editable);
    // The steps are registered before ShowModal, which runs them while the dialog is up and
    // returns once one of them has closed it.
    ExpectModal(u"TDocumentPropertyDialog", [&](TCustomForm&) {
      ASSERT_TRUE(dialog->tsCustomData->TabVisible());
      ASSERT_NE(dialog->CustomDataPanel, nullptr);
      auto* cost = dynamic_cast<TEdit*>(dialog->CustomDataPanel->EditorOf(u"_cost"));
      ASSERT_NE(cost, nullptr);
      EXPECT_EQ(cost->Text(), u"5");
      if (c.answer == EAnswer::kOk && c.result == mrOk) {
        dialog->pcPages->SetActivePage(dialog->tsCustomData);
        EXPECT_FALSE(SaveScreenshot(*dialog, "DocumentPropertyDialogCustomData.png").empty());
      }
      cost->SetText(c.typed);
      Click(c.answer == EAnswer::kOk ? *dialog->btnOk : *dialog->btnCancel);
      // In the other rows the click has already closed the dialog. What follows is for the refused
      // value.
      if (c.result != mrNone) return;
      EXPECT_EQ(dialog->ModalResult(), mrNone);
      EXPECT_EQ(dialog->pcPages->ActivePage(), dialog->tsCustomData);
      EXPECT_FALSE(TakeBalloon().empty()) << "the panel says why";
      EXPECT_TRUE(dialog->btnOk->Enabled());
      // The refusal left the dialog open, so without this click ShowModal would not return.
      Click(*dialog->btnCancel);
    });
    const TModalResult result = dialog->ShowModal();
    // The mrNone of the refused row describes the moment after OK. ShowModal itself ends with the
    // Cancel that followed.
    EXPECT_EQ(result, c.result == mrNone ? mrCancel : c.result);
    EXPECT_EQ(data->GetProperty(u"_cost"), c.stored);
  }
}

}  // namespace
