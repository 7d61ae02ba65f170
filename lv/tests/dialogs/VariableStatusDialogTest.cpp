/*
 * Checks the variable status dialog by filling it through SetValues, working its controls as a
 * user would and reading the results back through its getters. The central rule is the date:
 * changing the status stamps today's date until the user sets a date by hand, after which the date
 * is left alone. The remaining tests cover which date texts are accepted and what Enter and Escape
 * do. The fixture registers a configuration service before it creates the dialog and destroys the
 * dialog before withdrawing that service.
 */
#include <gtest/gtest.h>

#include "groundwork/DateUtil.h"
#include "lv/dialogs/VariableStatusDialog.h"
#include "lv/tests/dialogs/DataDialogFixture.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

class VariableStatusDialogTest : public VclTest {
 protected:
  void SetUp() override {
    GetServiceBroker()->RegisterService(servicehub::kConfigurationServiceGuid, &configuration);
    dialog = std::make_unique<TVariableStatusDialog>(Application);
  }
  void TearDown() override {
    // The dialog goes first, so that it never outlives the service registered for it.
    dialog.reset();
    GetServiceBroker()->UnregisterService(servicehub::kConfigurationServiceGuid);
    VclTest::TearDown();
  }
  static constexpr double kMarch15 = 45000;  // 15 March 2023
  lvtest::CDesktopHelpConfiguration configuration;
  std::unique_ptr<TVariableStatusDialog> dialog;
};

TEST_F(VariableStatusDialogTest, ValuesGoInAndComeBackOut) {
  EXPECT_EQ(dialog->GetStatus(), vsPotential);  // before SetValues
  EXPECT_EQ(dialog->HelpContext(), TVariableStatusDialog::kHelpContext);
  EXPECT_TRUE(dialog->btnHelp->Visible());
  dialog->SetValues(vsCritical, u"Pareto", kMarch15, u"Confirmed", u"Line one\r\nLine two");
  dialog->Show();
  EXPECT_EQ(dialog->cbStatus->Text(), u"Critical");
  EXPECT_EQ(dialog->GetStatus(), vsCritical);
  EXPECT_EQ(dialog->GetStatusDate(), kMarch15);
  EXPECT_EQ(dialog->GetAnalysisTool(), u"Pareto");
  EXPECT_EQ(dialog->GetResult(), u"Confirmed");
  EXPECT_EQ(dialog->GetComments(), u"Line one\r\nLine two");
  // Editing the texts never stamps the date.
  TypeText(*dialog->ebResult, u" again");
  EXPECT_EQ(dialog->GetStatusDate(), kMarch15);
}

// 5 lies beyond the last status, so nothing is selected and GetStatus gives -1. A date of 0 stands
// for no date and is shown as "None".
TEST_F(VariableStatusDialogTest, AStatusOutsideTheListSelectsNothingAndNoDateReadsAsZero) {
  dialog->SetValues(5, u"", 0, u"", u"");
  EXPECT_EQ(dialog->GetStatus(), -1);
  EXPECT_EQ(dialog->GetStatusDate(), 0);
  EXPECT_EQ(dialog->dtpDate->Text(), u"None");
}

TEST_F(VariableStatusDialogTest, ChangingTheStatusStampsTodayUntilTheDateIsSetByHand) {
  dialog->SetValues(vsCritical, u"", kMarch15, u"", u"");
  dialog->Show();
  Choose(*dialog->cbStatus, u"Eliminated");
  EXPECT_EQ(dialog->GetStatusDate(), groundwork::GetCurrentDate());

  // Loading values again restores the starting date, so the second half does not depend on the
  // stamp made above.
  dialog->SetValues(vsCritical, u"", kMarch15, u"", u"");
  Choose(*dialog->cbStatus, u"Potential");  // stamps today and listens to the date
  // Seven days later than the loaded date and different from today, so the last check can tell a
  // kept date from a new stamp.
  SetDate(*dialog->dtpDate, kMarch15 + 7);  // by hand
  Choose(*dialog->cbStatus, u"Critical");
  EXPECT_EQ(dialog->GetStatusDate(), kMarch15 + 7);
}

TEST_F(VariableStatusDialogTest, TheDateCheckAcceptsDatesAndNoneAndRefusesTheRest) {
  dialog->Show();
  // Blank text and "none" both mean no date, whatever the case or the spaces around it, and bring
  // up no message box.
  for (const char16_t* accepted : {u"", u"   ", u"none", u"NoNe", u" NONE "}) {
    EXPECT_TRUE(dialog->CheckDateText(accepted));
    EXPECT_EQ(MessageBoxes().size(), 0u);
  }
  std::u16string shown;
  // Must be arranged before the failing check, which shows the box and waits for its answer.
  ExpectModal(u"TMessageForm", [&shown](TCustomForm& form) {
    shown = Find<TLabel>(form, u"Message").Caption();
    form.SetModalResult(mrOk);
  });
  // Focus starts on another control, so the later check proves that the refusal moved it to the
  // date.
  dialog->SetActiveControl(dialog->ebResult);
  EXPECT_FALSE(dialog->CheckDateText(u"the 40th of Smarch"));
  std::u16string today;
  groundwork::ConvertDateToStr(groundwork::GetCurrentDate(), u"ddddd", today, LOCALE_USER_DEFAULT);
  EXPECT_EQ(shown, u"Invalid date or date format, use format: " + today);
  EXPECT_EQ(dialog->ActiveControl(), dialog->dtpDate);
  // A date typed in the user's form is written back in the short form.
  EXPECT_TRUE(dialog->CheckDateText(u" " + today + u" "));
  EXPECT_EQ(dialog->GetStatusDate(), groundwork::GetCurrentDate());
}

TEST_F(VariableStatusDialogTest, EnterInTheDateRunsTheCheck) {
  dialog->SetValues(vsPotential, u"", kMarch15, u"", u"");
  dialog->Show();
  // The date is valid, so the check passes without a box and leaves it unchanged.
  PhysicalKey(*dialog->dtpDate, VK_RETURN);
  EXPECT_EQ(dialog->GetStatusDate(), kMarch15);
  EXPECT_EQ(PendingScripts(), 0);
}

TEST_F(VariableStatusDialogTest, EscapeInTheCommentsCancels) {
  dialog->Show();
  PhysicalKey(*dialog->mleComments, VK_ESCAPE);
  EXPECT_EQ(dialog->ModalResult(), mrCancel);
}

TEST_F(VariableStatusDialogTest, Picture) {
  dialog->SetValues(vsCritical, u"Fishbone", kMarch15, u"Root cause", u"Seen on three shifts.");
  dialog->Show();
  EXPECT_FALSE(SaveScreenshot(*dialog, "variable-status.png").empty());
}

}  // namespace
