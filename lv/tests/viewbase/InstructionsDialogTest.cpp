// The instructions shown before the web browser starts: the title and steps of each kind,
// and the per-kind choice not to show them again.

#include <gtest/gtest.h>

#include <string>

#include "lv/viewbase/InstructionsDialog.h"
#include "platform/base/Utf.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "servicehub/RegistryStore.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Gives each test a settings service over a fresh file, so a choice stored by one test is not seen
// by the next.
class InstructionsDialogTest : public VclTest {
 protected:
  void SetUp() override {
    settings = new CServiceObject<CRegistryService>();
    settings->OpenSettings(platform::FromUtf8(lvtest::FreshPath("instructions/settings.xml")).c_str());
    GetServiceBroker()->RegisterService(servicehub::kRegistryServiceGuid, settings);
  }
  void TearDown() override {
    GetServiceBroker()->UnregisterService(servicehub::kRegistryServiceGuid);
    VclTest::TearDown();
  }
  // Asks the service directly, past the dialog. The default is false, so a setting never written
  // and one written as false look the same here.
  bool Stored(EInstructionKind kind) {
    return settings->GetBool(u"General\\DontShow", TInstructionsDialog::SettingName(kind), false);
  }
  CRegistryService* settings = nullptr;
};

TEST_F(InstructionsDialogTest, EachKindHasItsTitleStepsAndSetting) {
  struct Case {
    EInstructionKind kind;
    const char16_t* setting;
    const char16_t* title;
    const char16_t* step2;
  };
  const Case cases[] = {
      {EInstructionKind::kRelated, u"Related", u"To add a web page related document, follow these instructions:",
       u"2. Navigate to the web page in the browser and copy its address."},
      {EInstructionKind::kCoach, u"Coach", u"To add a web page coach, follow these instructions:",
       u"2. Navigate to the Coach web page in the browser and copy its address."},
      {EInstructionKind::kHyperlink, u"Hyperlink", u"To add a web page hyperlink, follow these instructions:",
       u"2. Navigate to the Hyperlink web page in the browser and copy its address."},
  };
  // A new dialog for each kind, so text left from the kind before cannot satisfy the checks.
  for (const Case& c : cases) {
    TInstructionsDialog dialog(Application);
    dialog.SetInstructionKind(c.kind);
    EXPECT_EQ(std::u16string(TInstructionsDialog::SettingName(c.kind)), c.setting);
    EXPECT_EQ(dialog.lblTitle->Caption(), c.title);
    const std::u16string text = dialog.reInstructions->Text();
    EXPECT_NE(text.find(u"1. Click Go below to launch your browser."), std::u16string::npos);
    EXPECT_NE(text.find(c.step2), std::u16string::npos) << platform::ToUtf8(text);
    EXPECT_NE(text.find(u"4. Complete the dialog box and click OK."), std::u16string::npos);
    // The caret is back at the start after the text is filled in, so the steps are read from the
    // top.
    EXPECT_EQ(dialog.reInstructions->SelStart(), 0);
    EXPECT_FALSE(dialog.xbDontShow->Checked());
    EXPECT_EQ(dialog.btnOk->Caption(), u"Go");
  }
}

TEST_F(InstructionsDialogTest, TickingTheBoxSuppressesOnlyThatKindAndAnUntickedBoxNeverClearsIt) {
  {
    TInstructionsDialog dialog(Application);
    dialog.SetInstructionKind(EInstructionKind::kHyperlink);
    // The script is queued before Execute, because Execute does not return until the modal form
    // has been answered.
    ExpectModal(u"InstructionsDialog", [&](TCustomForm& form) {
      dialog.xbDontShow->SetChecked(true);
      Click(*dialog.btnOk);
      EXPECT_EQ(form.ModalResult(), mrOk);
    });
    EXPECT_EQ(dialog.Execute(), mrOk);
    // Execute only returns the answer; storing the tick is a separate call that the user of the
    // dialog has to make.
    dialog.SaveDontShow();
  }
  EXPECT_TRUE(Stored(EInstructionKind::kHyperlink));
  EXPECT_FALSE(Stored(EInstructionKind::kCoach));
  {
    // Already set: Go at once, nothing shown (no modal script is queued), true written again.
    TInstructionsDialog dialog(Application);
    dialog.SetInstructionKind(EInstructionKind::kHyperlink);
    // SetInstructionKind has read the stored choice into the box, which is what lets Execute
    // answer without showing the form.
    EXPECT_TRUE(dialog.xbDontShow->Checked());
    EXPECT_EQ(dialog.Execute(), mrOk);
    dialog.SaveDontShow();
    EXPECT_TRUE(Stored(EInstructionKind::kHyperlink));
  }
  {
    TInstructionsDialog dialog(Application);
    dialog.SetInstructionKind(EInstructionKind::kCoach);
    // Nothing is stored for this kind, so the dialog does show and needs a scripted answer,
    // although the hyperlink kind is already suppressed.
    ExpectModalResult(u"InstructionsDialog", mrOk);
    EXPECT_EQ(dialog.Execute(), mrOk);
    dialog.SaveDontShow();
    // Switching the same dialog to the suppressed kind ticks the box from the store; it is then
    // unticked by hand. Saving in that state must leave the earlier true in place, so the choice
    // cannot be taken back through this box.
    dialog.SetInstructionKind(EInstructionKind::kHyperlink);
    dialog.xbDontShow->SetChecked(false);
    dialog.SaveDontShow();
  }
  EXPECT_FALSE(Stored(EInstructionKind::kCoach));
  EXPECT_TRUE(Stored(EInstructionKind::kHyperlink)) << "an unticked box writes nothing";
}

TEST_F(InstructionsDialogTest, Screenshot) {
  TInstructionsDialog dialog(Application);
  dialog.SetInstructionKind(EInstructionKind::kHyperlink);
  // Show, not Execute: the form is not modal here, so no script has to be queued for it.
  dialog.Show();
  EXPECT_FALSE(SaveScreenshot(dialog, "instructions_dialog.png").empty());
  dialog.Hide();
}

}  // namespace
