/*
 * Checks how a dialog with three buttons lays itself out around its message, how it grows with the
 * text and how its modal result becomes an answer. The fixture registers a configuration service
 * with the global broker for the length of a test, and the dialog's caption depends on that
 * service. The tests build the dialog after the registration and call Setup with the message
 * before they read the geometry or run the dialog modally. The last test takes the service away
 * first.
 */
#include <gtest/gtest.h>

#include "groundwork/Format.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/OverwriteSaveAsMessageDialog.h"
#include "lv/tests/dialogs/DataDialogFixture.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

class OverwriteSaveAsMessageDialogTest : public VclTest {
 protected:
  void SetUp() override { GetServiceBroker()->RegisterService(servicehub::kConfigurationServiceGuid, &configuration); }
  void TearDown() override {
    // The broker was given the address of a member, so the registration has to end before the
    // fixture object is destroyed.
    GetServiceBroker()->UnregisterService(servicehub::kConfigurationServiceGuid);
    VclTest::TearDown();
  }
  lvtest::CDesktopHelpConfiguration configuration;
};

TEST_F(OverwriteSaveAsMessageDialogTest, ASingleLineKeepsTheHeightAndTheButtonsAreCentred) {
  TOverwriteSaveAsMessageDialog dialog(Application);
  EXPECT_EQ(dialog.Caption(), u"Lumivane");
  // Both sizes are read before Setup, so the comparison below shows what Setup itself changes.
  const int height = dialog.Height(), width = dialog.Width();
  dialog.Setup(u"Plan.lvp has been upgraded.", 0);
  EXPECT_EQ(dialog.Height(), height);
  EXPECT_EQ(dialog.Width(), width);
  EXPECT_EQ(dialog.lblMessage->Width(), TOverwriteSaveAsMessageDialog::kBaseLabelWidth);
  const int middle = dialog.ClientWidth() / 2;
  // Halving whole numbers can lose half a pixel. A button 75 wide centred in 400 starts at 162,
  // and its middle is 162 + 37 = 199 against 200, hence the tolerance of 1.
  EXPECT_LE(std::abs(dialog.btnSaveAs->Left() + dialog.btnSaveAs->Width() / 2 - middle), 1);
  EXPECT_EQ(dialog.btnCancel->Left(), dialog.btnSaveAs->Left() + dialog.btnSaveAs->Width() + 4);
  EXPECT_EQ(dialog.btnOverwrite->Left() + dialog.btnOverwrite->Width() + 4, dialog.btnSaveAs->Left());
}

TEST_F(OverwriteSaveAsMessageDialogTest, ALongMessageMakesTheDialogTallerByItsExtraLines) {
  TOverwriteSaveAsMessageDialog dialog(Application);
  const int height = dialog.Height();
  const std::u16string message = groundwork::Format(
      LoadLvString(IDS_OVERWRITE_UPGRADED).c_str(),
      std::u16string(u"/home/ann/Projects/Quality/2024/Reduce waiting times in the outpatient clinic.lvp"));
  dialog.Setup(message, 0);
  EXPECT_GT(dialog.lblMessage->Height(), TAutoResizeDialog::kLineHeight);
  // The first line is already part of the base height: a label three lines high adds two line
  // heights to the dialog.
  EXPECT_EQ(dialog.Height(), height + dialog.lblMessage->Height() - TAutoResizeDialog::kLineHeight);
  EXPECT_EQ(dialog.lblMessage->Width(), TOverwriteSaveAsMessageDialog::kBaseLabelWidth);
  dialog.Show();
  // The buttons must move down with the label, neither covered by the text nor pushed out of the
  // client area.
  EXPECT_LE(dialog.btnOverwrite->Top() + dialog.btnOverwrite->Height(), dialog.ClientHeight());
  EXPECT_GE(dialog.btnOverwrite->Top(), dialog.lblMessage->Top() + dialog.lblMessage->Height());
  EXPECT_FALSE(SaveScreenshot(dialog, "overwrite-save-as.png").empty());
}

TEST_F(OverwriteSaveAsMessageDialogTest, ResultsMapToOverwriteSaveAsAndCancel) {
  struct Case {
    const char16_t* button;
    EOverwriteAnswer answer;
  };
  for (const Case& c :
       {Case{u"btnOverwrite", oaOverwrite}, Case{u"btnSaveAs", oaSaveAs}, Case{u"btnCancel", oaCancel}}) {
    TOverwriteSaveAsMessageDialog dialog(Application);
    dialog.Setup(u"Question", 3);
    // The handler is set before ShowModal, which does not return until the dialog has been closed.
    ExpectModal(u"OverwriteSaveAsMessageDialog", [&c](TCustomForm& form) { Click(Find<TButton>(form, c.button)); });
    EXPECT_EQ(TOverwriteSaveAsMessageDialog::AnswerOf(dialog.ShowModal()), c.answer);
  }
  EXPECT_EQ(TOverwriteSaveAsMessageDialog::AnswerOf(mrAbort), oaCancel);
}

TEST_F(OverwriteSaveAsMessageDialogTest, WithoutTheConfigurationServiceTheCaptionStaysEmpty) {
  // Removed before the dialog is built, so that neither the constructor nor Setup can find the
  // service.
  GetServiceBroker()->UnregisterService(servicehub::kConfigurationServiceGuid);
  TOverwriteSaveAsMessageDialog dialog(Application);
  dialog.Setup(u"Question", 1);
  EXPECT_EQ(dialog.Caption(), u"");
  // Put back so that TearDown finds the registration it removes.
  GetServiceBroker()->RegisterService(servicehub::kConfigurationServiceGuid, &configuration);
}

}  // namespace
