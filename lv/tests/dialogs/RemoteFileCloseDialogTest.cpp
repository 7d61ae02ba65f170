/*
 * Checks the dialog that asks what to do with a checked-out file when it is closed. Setup takes
 * the file's address and whether it has changes; it puts the decoded file name into the header and
 * shows one of two panels of radio buttons. GetAction then turns the checked button into an
 * action, which the tests read after Setup and after clicks. The fixture keeps a configuration
 * service registered while a test runs.
 */
#include <gtest/gtest.h>

#include "lv/dialogs/RemoteFileCloseDialog.h"
#include "lv/tests/dialogs/DataDialogFixture.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

class RemoteFileCloseDialogTest : public VclTest {
 protected:
  void SetUp() override { GetServiceBroker()->RegisterService(servicehub::kConfigurationServiceGuid, &configuration); }
  void TearDown() override {
    // The broker holds the address of a member, so it must let go of it before the fixture is
    // destroyed.
    GetServiceBroker()->UnregisterService(servicehub::kConfigurationServiceGuid);
    VclTest::TearDown();
  }
  lvtest::CDesktopHelpConfiguration configuration;
};

TEST_F(RemoteFileCloseDialogTest, TheHeaderNamesTheDecodedFileOfTheUrl) {
  struct Case {
    const char16_t* url;
    const char16_t* header;
  };
  // The name is what follows the last slash, with %20 turned back into a blank. An address that
  // ends in a slash leaves the name empty, so the header starts with the blank before "is"; text
  // without a slash is taken whole.
  const Case cases[] = {
      {u"https://team.example.org/sites/q/Shared%20Documents/Clinic%20Wait.lvp",
       u"Clinic Wait.lvp is checked out by you."},
      {u"https://team.example.org/sites/q/", u" is checked out by you."},
      {u"Plan.lvp", u"Plan.lvp is checked out by you."},
  };
  for (const Case& c : cases) {
    TRemoteFileCloseDialog dialog(Application);
    dialog.Setup(c.url, EFileChanges::Unchanged);
    EXPECT_EQ(dialog.lblHeader->Caption(), c.header);
  }
}

TEST_F(RemoteFileCloseDialogTest, ACleanFileOffersCheckInFirst) {
  TRemoteFileCloseDialog dialog(Application);
  EXPECT_EQ(dialog.HelpContext(), TRemoteFileCloseDialog::kHelpContext);
  EXPECT_TRUE(dialog.btnHelp->Visible());
  dialog.Setup(u"https://x/Plan.lvp", EFileChanges::Unchanged);
  dialog.Show();
  EXPECT_TRUE(dialog.pnlClean->Visible());
  EXPECT_FALSE(dialog.pnlChanged->Visible());
  // Setup has already checked a button, so an answer is there before the user touches anything.
  EXPECT_EQ(dialog.GetAction(), ciCheckIn);
  // The table holds pointers to the dialog's own buttons, so it can be filled once the dialog
  // exists. Check-in is missing because it was tested above as the first choice.
  const std::pair<TRadioButton*, ECheckInAction> cases[] = {{dialog.rbKeepCheckedOut, ciKeepCheckedOut},
                                                            {dialog.rbCleanUndoCheckOut, ciDiscardAndUndoCheckOut}};
  for (const auto& [button, action] : cases) {
    Click(*button);
    EXPECT_EQ(dialog.GetAction(), action);
  }
  EXPECT_FALSE(SaveScreenshot(dialog, "check-in-clean.png").empty());
}

TEST_F(RemoteFileCloseDialogTest, AChangedFileOffersSavingAndDiscarding) {
  TRemoteFileCloseDialog dialog(Application);
  dialog.Setup(u"https://x/Plan.lvp", EFileChanges::Changed);
  dialog.Show();
  EXPECT_TRUE(dialog.pnlChanged->Visible());
  EXPECT_FALSE(dialog.pnlClean->Visible());
  EXPECT_EQ(dialog.GetAction(), ciSaveAndCheckIn);
  // rbSaveAndCheckIn comes last because it is checked from the start: clicked first, it would
  // prove nothing, but here it has to take the choice back from another button. Undoing the
  // check-out gives the same action as its counterpart on the panel for unchanged files.
  const std::pair<TRadioButton*, ECheckInAction> cases[] = {{dialog.rbSaveAndKeep, ciSaveAndKeepCheckedOut},
                                                            {dialog.rbChangedUndoCheckOut, ciDiscardAndUndoCheckOut},
                                                            {dialog.rbDiscardAndKeep, ciDiscardAndKeepCheckedOut},
                                                            {dialog.rbSaveAndCheckIn, ciSaveAndCheckIn}};
  for (const auto& [button, action] : cases) {
    Click(*button);
    EXPECT_EQ(dialog.GetAction(), action);
  }
  EXPECT_FALSE(SaveScreenshot(dialog, "check-in-changed.png").empty());
}

TEST_F(RemoteFileCloseDialogTest, NothingCheckedKeepsTheCheckOutAndALongNameGrowsTheDialog) {
  TRemoteFileCloseDialog dialog(Application);
  EXPECT_EQ(dialog.GetAction(), ciKeepCheckedOut);  // before Setup nothing is checked
  // Read before Setup, because it is the long header text set there that makes the dialog taller.
  const int height = dialog.Height();
  dialog.Setup(
      u"https://x/A%20very%20long%20name%20of%20a%20quality%20improvement%20project%20of%20the%20"
      u"outpatient%20clinic.lvp",
      EFileChanges::Unchanged);
  EXPECT_GT(dialog.Height(), height);
  dialog.Show();
  // A taller header has to push down what stands below it: first the question, then the panel
  // under the question.
  EXPECT_GE(dialog.lblQuestion->Top(), dialog.lblHeader->Top() + dialog.lblHeader->Height());
  EXPECT_GE(dialog.pnlClean->Top(), dialog.lblQuestion->Top() + dialog.lblQuestion->Height());
}

}  // namespace
