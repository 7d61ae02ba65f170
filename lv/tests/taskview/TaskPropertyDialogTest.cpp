// The task property dialog: what it shows of a task, how it keeps the schedule consistent,
// what OK refuses and writes, the tool link, the custom fields of the Custom Data page,
// and the entry points of the view and the start page.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/brainstorm/BrainstormDocument.h"
#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/project/ProjectDocument.h"
#include "core/project/StatusLogic.h"
#include "core/tasks/TaskDocument.h"
#include "lv/ViewGuids.h"
#include "lv/formdialogs/CustomDataPanel.h"
#include "lv/taskview/TaskPropertyDialog.h"
#include "lv/tests/dialogs/MessageBoxAnswer.h"
#include "lv/tests/taskview/TaskViewFixture.h"
#include "lv/viewbase/BalloonHint.h"
#include "platform/base/Utf.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Drives the task property dialog against one task in an in-memory project, then checks both the
// controls and the task. Tests that look at the dialog itself show it through Open, so they keep
// running while it is up. Tests of the entry points use ExpectModal, which has to be given its
// handler before the call that opens the dialog, because that handler plays the user. A test that
// sets a control from code then runs the matching handler itself, through EnterDateText, Choose or
// Click. The dates are whole day numbers, so kMay10 is kMay1 + 9 and kMay1 - 1 is the day before.
constexpr double kMay1 = 45413, kMay10 = 45422, kMay20 = 45432;

// The project is a member, so it outlives the dialogs that the test bodies hold. The task is
// handed to the project's collection, and the fixture keeps only a plain pointer to it, which it
// never deletes.
class TaskPropertyDialogTest : public VclTest {
 protected:
  void SetUp() override {
    task = new CTask(project.GetTaskDoc());
    task->SetSubject(u"Map the process");
    task->SetPriority(2);
    task->SetAssignedTo(u"Zoe");
    task->SetDescription(u"a < b", /*rich=*/false);
    // The start date stays unset, which the dialog shows as 0. The first start date a test enters
    // is therefore compared with kMay10 and with no earlier start.
    task->SetDueDate(kMay10);
    // The number comes with joining the collection: this task shows id 1 and is found under 1,
    // while a task merely constructed on the same document shows no id at all.
    project.GetTaskDoc()->GetTasks()->Add(task);
  }
  void TearDown() override {
    // The list of open balloons does not belong to one dialog. One left open here could be counted
    // by the next test, and TakeBalloon would then see two and return "".
    lvtest::CloseBalloons();
    VclTest::TearDown();
  }
  // Shows the dialog without a modal loop, so ModalResult can be read while it is still up. The
  // caller owns the dialog and must let go of it before the task it shows.
  std::unique_ptr<TTaskPropertyDialog> Open(CTask* shown, ETaskEditing editing = ETaskEditing::kEditable) {
    auto dialog = std::make_unique<TTaskPropertyDialog>(Application);
    dialog->SetTask(shown, editing);
    dialog->Show();
    return dialog;
  }
  // The text of the one open balloon, which is closed; "" when none or several are open.
  static std::u16string TakeBalloon() {
    // The texts are fetched before the balloons are closed. Since two balloons read the same as
    // none, a match with an expected text also proves that no second balloon came up.
    const std::vector<std::u16string> open = lvtest::OpenBalloons();
    lvtest::CloseBalloons();
    return open.size() == 1 ? open[0] : u"";
  }
  static std::u16string Selected(TComboBox& box) {
    // An index below 0 means that nothing is selected, and there is no item to ask for.
    return box.ItemIndex() < 0 ? u"" : box.Items().Strings(box.ItemIndex());
  }
  static void Choose(TComboBox& box, const std::u16string& text) {
    box.SetItemIndex(box.Items().IndexOf(text));
    // The handler is called by hand so that the coupling rules behind the box run as they do for a
    // user's choice.
    if (box.OnSelect) box.OnSelect(&box);
  }

  CProjectDocument project;
  CTask* task = nullptr;
};

TEST_F(TaskPropertyDialogTest, ShowsEveryFieldOfTheTask) {
  auto dialog = Open(task);
  EXPECT_EQ(dialog->Caption(), u"Task Properties");
  EXPECT_EQ(dialog->lblTaskIDText->Caption(), u"1");
  EXPECT_TRUE(dialog->lblTaskID->Visible());
  EXPECT_EQ(dialog->ebSubject->Text(), u"Map the process");
  // Priority 2 is shown as "High"; the OK test covers the other direction, where "Lowest" is
  // written as 5.
  EXPECT_EQ(Selected(*dialog->cbPriority), u"High");
  EXPECT_EQ(dialog->cbAssignedTo->Text(), u"Zoe");
  EXPECT_EQ(dialog->mleDescription->Text(), u"a < b");
  EXPECT_EQ(dialog->dtpDueDate->Date(), kMay10);
  EXPECT_EQ(dialog->dtpStartDate->Date(), 0);
  EXPECT_EQ(Selected(*dialog->cbStatus), u"Not Started");
  EXPECT_EQ(Selected(*dialog->cbPercentComplete), u"0%");
  // Eleven entries fit steps of ten from 0% to 100%: 100 / 10 + 1.
  EXPECT_EQ(dialog->cbPercentComplete->Items().Count(), 11);
  EXPECT_EQ(dialog->pcPages->ActivePage(), dialog->tsGeneral);
  EXPECT_TRUE(dialog->tsCustomData->TabVisible());
  EXPECT_FALSE(dialog->btnHelp->Visible()) << "no configuration service";
  EXPECT_TRUE(dialog->ToolImageIndex.empty()) << "no link";

  // Declared before the dialog that shows it, so the dialog is destroyed first and never outlives
  // its task.
  CTask fresh(project.GetTaskDoc());  // never numbered
  auto second = Open(&fresh);
  EXPECT_FALSE(second->lblTaskID->Visible());
  EXPECT_FALSE(second->lblTaskIDText->Visible());
}

TEST_F(TaskPropertyDialogTest, DatesOutOfOrderGoBackToTheLastAcceptedOne) {
  auto dialog = Open(task);
  struct Case {
    const char* what;
    TNxDatePicker* picker;
    double typed;
    double kept;
    const char16_t* balloon;
  };
  // The cases build on each other, so their order matters. 45413 is before the due date 45422 and
  // is accepted; 45432 is after it, so the start goes back to 45413; a due date of 45412 is before
  // that start, so it goes back to 45422.
  const Case cases[] = {
      {"a start before the due date", dialog->dtpStartDate, kMay1, kMay1, u""},
      {"a start after it", dialog->dtpStartDate, kMay20, kMay1, u"The start date cannot occur after the due date."},
      {"a due date before the start", dialog->dtpDueDate, kMay1 - 1, kMay10,
       u"The due date cannot occur before the start date."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.picker->SetDate(c.typed);
    // Passing the picker's own text keeps the test free of the date format in use.
    dialog->EnterDateText(c.picker, c.picker->Text());
    EXPECT_EQ(c.picker->Date(), c.kept);
    EXPECT_EQ(TakeBalloon(), c.balloon);
  }
  // The word clears the date, just as empty text does for the completion date in the next test.
  // Afterwards kMay1 is entered again, to be the last accepted date for the unreadable text below.
  dialog->EnterDateText(dialog->dtpStartDate, u"NONE");
  EXPECT_EQ(dialog->dtpStartDate->Date(), 0);
  dialog->dtpStartDate->SetDate(kMay1);
  dialog->EnterDateText(dialog->dtpStartDate, dialog->dtpStartDate->Text());
  std::u16string asked;
  // The answer has to be in place first, because the message box opens inside EnterDateText. Text
  // that is no date is reported by a message box, not by a balloon as the dates out of order are.
  lvtest::AnswerMessageBox(mrOk, &asked);
  dialog->EnterDateText(dialog->dtpStartDate, u"the day after");
  EXPECT_EQ(asked, u"The date entered does not exist.");
  EXPECT_EQ(dialog->dtpStartDate->Date(), kMay1);
}

// One dialog goes through a chain of changes, each starting from the state the last one left: a
// completion date, no completion date, a percentage, a status.
TEST_F(TaskPropertyDialogTest, TheStatusRulesCoupleStatusPercentAndCompletion) {
  auto dialog = Open(task);
  dialog->dtpCompletionDate->SetDate(kMay10);
  dialog->EnterDateText(dialog->dtpCompletionDate, dialog->dtpCompletionDate->Text());
  EXPECT_EQ(Selected(*dialog->cbStatus), u"Completed");
  EXPECT_EQ(Selected(*dialog->cbPercentComplete), u"100%");
  // Taking the date away leads to "In Progress" at 0%, not back to the "Not Started" that the task
  // began with.
  dialog->EnterDateText(dialog->dtpCompletionDate, u"");
  EXPECT_EQ(Selected(*dialog->cbStatus), u"In Progress");
  EXPECT_EQ(Selected(*dialog->cbPercentComplete), u"0%");
  Choose(*dialog->cbPercentComplete, u"100%");
  EXPECT_EQ(Selected(*dialog->cbStatus), u"Completed");
  // Reaching 100% fills in the completion date by itself; the test asks only that there is one,
  // not which day it is.
  EXPECT_NE(dialog->dtpCompletionDate->Date(), 0);
  Choose(*dialog->cbStatus, u"Not Started");
  EXPECT_EQ(Selected(*dialog->cbPercentComplete), u"0%");
  EXPECT_EQ(dialog->dtpCompletionDate->Date(), 0);
}

TEST_F(TaskPropertyDialogTest, OkRefusesAnEmptySubjectAndWritesEverythingElse) {
  auto dialog = Open(task);
  // Blanks alone count as an empty subject.
  dialog->ebSubject->SetText(u"  ");
  // OK is pressed from another page to show that the refusal also brings back the General page,
  // where the subject box is.
  dialog->pcPages->SetActivePage(dialog->tsSchedule);
  Click(*dialog->btnOk);
  EXPECT_EQ(dialog->ModalResult(), mrNone);
  EXPECT_EQ(TakeBalloon(), u"Please enter a task subject.");
  EXPECT_EQ(dialog->pcPages->ActivePage(), dialog->tsGeneral);
  EXPECT_EQ(std::u16string(task->GetSubject()), u"Map the process");
  // The same dialog goes on after the refusal, so a refused OK must leave it usable and the task
  // unwritten.
  dialog->ebSubject->SetText(u"Map & measure");
  Choose(*dialog->cbPriority, u"Lowest");
  dialog->cbAssignedTo->SetText(u"Adam");
  // The line break and the angle brackets must come back unchanged from the plain-text getter.
  dialog->mleComment->SetText(u"first line\r\nsecond <line>");
  // Only the percentage is chosen; the status of slInProgress checked below follows from the
  // coupling rules.
  Choose(*dialog->cbPercentComplete, u"50%");
  Click(*dialog->btnOk);
  EXPECT_EQ(dialog->ModalResult(), mrOk);
  EXPECT_EQ(std::u16string(task->GetSubject()), u"Map & measure");
  EXPECT_EQ(task->GetPriority(), 5);
  EXPECT_EQ(std::u16string(task->GetAssignedTo()), u"Adam");
  EXPECT_EQ(task->GetComments(false), u"first line\r\nsecond <line>");
  EXPECT_DOUBLE_EQ(task->GetPercentComplete(), 0.5);
  EXPECT_EQ(task->GetStatus(), CStatusLogic::slInProgress);
  EXPECT_EQ(task->GetDueDate(), kMay10);
}

TEST_F(TaskPropertyDialogTest, AReadOnlyDialogShowsTheTaskAndWritesNothing) {
  auto dialog = Open(task, ETaskEditing::kReadOnly);
  EXPECT_EQ(dialog->ebSubject->Text(), u"Map the process");
  dialog->ebSubject->SetText(u"Changed");
  // The handler is called directly, so the test holds whatever state the OK button is in: the
  // handler itself must leave a read-only task alone.
  dialog->OnOkClick(nullptr);
  EXPECT_EQ(std::u16string(task->GetSubject()), u"Map the process");
}

TEST_F(TaskPropertyDialogTest, RemovingTheLinkClearsItAndCancelPutsItBack) {
  auto* tool = new CBrainstormDocument(&project);
  tool->SetName(u"Causes");
  project.GetDocs()->Add(tool);
  // A link has three parts, the tool, its view and a hint, and Cancel must bring back all three.
  task->SetToolGUID(tool->GetPersistID());
  task->SetToolViewGUID(CLSID_TBrainstormView);
  task->SetToolViewHint(u"Causes");
  ExpectModal(u"TaskPropertyDialog", [](TCustomForm& form) {
    auto& dialog = static_cast<TTaskPropertyDialog&>(form);
    dialog.OnRemoveLinkClick(nullptr);
    // After a removal the index reads "0", which differs from the empty text of a task that never
    // had a link.
    EXPECT_EQ(dialog.ToolImageIndex, u"0");
    form.SetModalResult(mrCancel);
  });
  EXPECT_FALSE(RunTaskPropertyDialog(task, ETaskEditing::kEditable));
  EXPECT_EQ(task->GetToolGUID(), tool->GetPersistID());
  EXPECT_EQ(task->GetToolViewGUID(), CLSID_TBrainstormView);
  EXPECT_EQ(std::u16string(task->GetToolViewHint()), u"Causes");
}

TEST_F(TaskPropertyDialogTest, TheStartPageOpensTheTaskByItsId) {
  ExpectModal(u"TaskPropertyDialog", [](TCustomForm& form) {
    auto& dialog = static_cast<TTaskPropertyDialog&>(form);
    EXPECT_EQ(dialog.ebSubject->Text(), u"Map the process");
    dialog.ebSubject->SetText(u"From the start page");
    Click(*dialog.btnOk);
  });
  EXPECT_TRUE(ShowTaskPropertyDialog(&project, 1));
  EXPECT_EQ(std::u16string(task->GetSubject()), u"From the start page");
  EXPECT_FALSE(ShowTaskPropertyDialog(&project, 2));  // no such task: nothing opens
  EXPECT_FALSE(ShowTaskPropertyDialog(nullptr, 1));
}

// The task's custom fields on the Custom Data page, through the modal dialog: OK commits a
// typed value, Cancel restores the stored one, an invalid value keeps the dialog open on
// that page with the task unchanged.
TEST_F(TaskPropertyDialogTest, OkCommitsTheCustomDataPageAndCancelRestoresIt) {
  // The field reaches the dialog in steps: an item for the type "task", a property on it, a
  // caption, and then a place in the project's custom items. The task is older than the field, so
  // its own data item is created last, before SetProperty stores a value.
  auto* fields = new CCustomCatalogItem();
  fields->SetItemFlag(IF_TYPE, u"task");
  fields->CreateProperty(u"_cost", u"_cost", u"_cost", DATAFORMAT_INT, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u"");
  fields->SetPropertyFlag(u"_cost", PF_UINAME, u"Cost");
  project.GetDataDoc()->GetCustomCatalogItems()->Add(fields);
  task->CreateAttachedDataItem();
  enum class EAnswer { kOk, kCancel };
  // Each case starts from a stored 5. "12" with OK is stored, "12" with Cancel leaves 5, and "4x"
  // is refused because the field is an integer, which leaves 5 as well.
  struct Case {
    const char16_t* typed;
    EAnswer answer;
    bool accepted;
    const char16_t* stored;
  } cases[] = {
      {u"12", EAnswer::kOk, true, u"12"}, {u"12", EAnswer::kCancel, false, u"5"}, {u"4x", EAnswer::kOk, false, u"5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.typed));
    // Stored afresh for each case, since the first one leaves 12 behind.
    task->SetProperty(u"_cost", u"5");
    ExpectModal(u"TaskPropertyDialog", [&c](TCustomForm& form) {
      auto& dialog = static_cast<TTaskPropertyDialog&>(form);
      ASSERT_TRUE(dialog.tsCustomData->TabVisible());
      ASSERT_NE(dialog.CustomDataPanel, nullptr);
      auto* cost = dynamic_cast<TEdit*>(dialog.CustomDataPanel->EditorOf(u"_cost"));
      ASSERT_NE(cost, nullptr);
      EXPECT_EQ(cost->Text(), u"5");
      cost->SetText(c.typed);
      Click(c.answer == EAnswer::kOk ? *dialog.btnOk : *dialog.btnCancel);
      // Only a refused OK goes on from here; in the other cases the dialog already has its result.
      if (c.answer == EAnswer::kCancel || c.accepted) return;
      EXPECT_EQ(dialog.ModalResult(), mrNone);
      EXPECT_EQ(dialog.pcPages->ActivePage(), dialog.tsCustomData);
      EXPECT_FALSE(TakeBalloon().empty()) << "the panel says why";
      // The refused dialog is still open, and its modal loop needs a result before
      // RunTaskPropertyDialog can return.
      Click(*dialog.btnCancel);
    });
    EXPECT_EQ(RunTaskPropertyDialog(task, ETaskEditing::kEditable), c.accepted);
    EXPECT_EQ(task->GetProperty(u"_cost"), c.stored);
  }
}

}  // namespace
