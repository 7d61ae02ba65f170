// The template property and user information dialogs.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/brainstorm/BrainstormDocument.h"
#include "core/document/CustomHelp.h"
#include "core/document/Document.h"
#include "core/document/DocumentSummary.h"
#include "groundwork/FileUtil.h"
#include "lv/dialogs/CreatedDate.h"
#include "lv/dialogs/RequiredFieldDialog.h"
#include "lv/dialogs/TemplatePropertyDialog.h"
#include "lv/dialogs/UserInfoDialog.h"
#include "lv/tests/dialogs/DataDialogFixture.h"
#include "lv/viewbase/CoachPage.h"
#include "platform/base/Process.h"
#include "platform/base/Utf.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "servicehub/RegistryStore.h"
#include "testkit/TestFiles.h"

using namespace vcl;
using namespace vcltest;

namespace {

// The data dialogs' fixture gives the settings store on a test file and the balloons.
class PropertyDialogsTest : public lvtest::DataDialogTest {
 protected:
  void SetUp() override {
    // The base class sets up the settings store and the project first; the configuration service
    // is this fixture's addition.
    lvtest::DataDialogTest::SetUp();
    GetServiceBroker()->RegisterService(servicehub::kConfigurationServiceGuid, &configuration);
    document = std::make_unique<CDocument>();
  }
  void TearDown() override {
    // The service is a member of the fixture, so the broker has to let go of it before the fixture
    // is destroyed.
    GetServiceBroker()->UnregisterService(servicehub::kConfigurationServiceGuid);
    lvtest::DataDialogTest::TearDown();
  }
  static std::u16string Stored(const char16_t* item) {
    auto* settings = servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid);
    return settings->GetString(TUserInfoDialog::kSettingsKey, item, u"<none>");
  }

  // OK with a required field left empty: the first field the missing-fields list names.
  static std::u16string FirstMissingFieldOnOk(TTemplatePropertyDialog& dialog) {
    std::u16string listed;
    // Set before the click on OK, because that click opens the list and does not return until the
    // list is closed. The handler reads the first entry while the form is still there and then
    // closes it.
    ExpectModal(u"RequiredFieldDialog", [&listed](TCustomForm& form) {
      auto& missing = static_cast<TRequiredFieldDialog&>(form);
      listed = missing.lbFields->Items().Strings(0);
      Click(*missing.btnOk);
    });
    Click(*dialog.btnOk);
    // Stays empty if the list did not open, so comparing it with a field name also proves that OK
    // was refused.
    return listed;
  }

  lvtest::CDesktopHelpConfiguration configuration;
  // Dialogs get a bare pointer to the document. They are locals of the test bodies and so are gone
  // before the fixture frees it.
  std::unique_ptr<CDocument> document;
};

TEST_F(PropertyDialogsTest, TheToolsNameAndDescriptionAreShownAndWrittenOnOk) {
  document->SetName(u"Charter");
  document->GetSummary()->SetCreatedBy(u"Ann");
  // The fraction is half a day, so that the label has a time to show as well as a date.
  document->GetSummary()->SetCreated(45000.5);
  document->GetSummary()->SetDescription(u"What it is for", false);
  TTemplatePropertyDialog dialog(Application);
  // Setup reads the document into the controls, so the document is filled before this call; later
  // changes go the other way, on OK.
  dialog.Setup(GetServiceBroker(), document.get(), TTemplatePropertyDialog::kGeneralPage, EPropertyEditing::Editable);
  dialog.Show();
  EXPECT_EQ(dialog.Caption(), u"Charter - Template Properties");
  EXPECT_EQ(dialog.ebName->Text(), u"Charter");
  EXPECT_EQ(dialog.lblCreatedByText->Caption(), u"Ann");
  EXPECT_EQ(dialog.lblCreatedText->Caption(), FormatCreatedDate(45000.5, ETimeShown::Shown));
  EXPECT_NE(dialog.lblCreatedText->Caption().find(u' '), std::u16string::npos);  // date and time
  EXPECT_EQ(dialog.mleDescription->Text(), u"What it is for");
  EXPECT_EQ(dialog.ActiveControl(), dialog.ebName);
  EXPECT_TRUE(dialog.btnHelp->Visible());
  EXPECT_FALSE(dialog.tsCoach->TabVisible());

  // The leading blanks matter: a name with some text in it passes the check for blank names, and
  // that check must not trim what is written.
  dialog.ebName->SetText(u"  X");
  dialog.mleDescription->SetText(u"New text");
  Click(*dialog.btnOk);
  EXPECT_EQ(dialog.ModalResult(), mrOk);
  EXPECT_EQ(std::u16string(document->GetName()), u"  X");  // kept as typed
  EXPECT_EQ(document->GetSummary()->GetDescription(false), u"New text");
}

TEST_F(PropertyDialogsTest, ABlankNameIsRefusedThroughTheMissingFieldsList) {
  TTemplatePropertyDialog dialog(Application);
  dialog.Setup(nullptr, document.get(), TTemplatePropertyDialog::kGeneralPage, EPropertyEditing::Editable);
  dialog.Show();
  EXPECT_EQ(dialog.Caption(), u"Untitled - Template Properties");
  EXPECT_EQ(dialog.ebName->Text(), u"");
  // Zero stands for a document without a creation date. The check after this one makes sure that
  // the date shown instead is a real one and not zero again.
  EXPECT_EQ(dialog.lblCreatedText->Caption(), FormatCreatedDate(0, ETimeShown::Shown));  // the program's date
  EXPECT_GT(CreatedOrProgramDate(0), 0);
  // Three blanks are text to the edit box but count as a missing name.
  dialog.ebName->SetText(u"   ");
  const std::u16string listed = FirstMissingFieldOnOk(dialog);
  EXPECT_EQ(listed, u"Name");
  // mrNone is the state of a dialog that goes on. The focus returns to the field to be filled in,
  // and the document keeps its old, empty name.
  EXPECT_EQ(dialog.ModalResult(), mrNone);
  EXPECT_EQ(dialog.ActiveControl(), dialog.ebName);
  EXPECT_EQ(std::u16string(document->GetName()), u"");
}

TEST_F(PropertyDialogsTest, NotEditableMakesTheFormReadOnlyAndWritesNothing) {
  document->SetName(u"Charter");
  TTemplatePropertyDialog dialog(Application);
  // The Coach page is asked for on purpose: a document without a coach must fall back to the
  // General page and not open on a hidden tab.
  dialog.Setup(nullptr, document.get(), TTemplatePropertyDialog::kCoachPage, EPropertyEditing::ReadOnly);
  EXPECT_EQ(dialog.pcPages->ActivePage(), dialog.tsGeneral);  // no coach page to show
  EXPECT_FALSE(dialog.ebName->Enabled());
  // Without an OK button there is no way to write, and the one left is named Close because there
  // is nothing to cancel.
  EXPECT_FALSE(dialog.btnOk->Visible());
  EXPECT_EQ(dialog.btnCancel->Caption(), u"Close");
}

// A tool with a coach shows it on the Coach page, which OK writes back; a location
// without a title is refused through the missing-fields list.
TEST_F(PropertyDialogsTest, AToolsCoachIsEditedOnTheCoachPage) {
  // Declared before the dialog, so it outlives the pointer that Setup hands over.
  CBrainstormDocument tool;
  tool.SetName(u"Causes");
  // The coach belongs to the tool. The same pointer is used below to see what the dialog has and
  // has not written.
  CCustomHelp* coach = tool.GetCustomHelp();
  ASSERT_NE(coach, nullptr);
  coach->SetTitle(u"Steps");
  coach->SetLocation(u"http://example.org/steps.htm");
  TTemplatePropertyDialog dialog(Application);
  dialog.Setup(nullptr, &tool, TTemplatePropertyDialog::kCoachPage, EPropertyEditing::Editable);
  dialog.Show();
  ASSERT_TRUE(dialog.tsCoach->TabVisible());
  EXPECT_EQ(dialog.pcPages->ActivePage(), dialog.tsCoach);
  EXPECT_EQ(dialog.ActiveControl(), dialog.CoachPage->ebTitle);
  EXPECT_EQ(dialog.CoachPage->ebTitle->Text(), u"Steps");
  EXPECT_EQ(dialog.CoachPage->rbSaveInside->Caption(), u"&Save copy of coach in the template");

  // The location is still set, and that is what makes the title a required field.
  dialog.CoachPage->ebTitle->SetText(u"");
  const std::u16string listed = FirstMissingFieldOnOk(dialog);
  EXPECT_EQ(listed, u"Title");
  EXPECT_EQ(dialog.ModalResult(), mrNone);
  // A refused OK writes nothing at all, so the coach still has its first title.
  EXPECT_EQ(std::u16string(coach->GetTitle()), u"Steps");

  dialog.CoachPage->ebTitle->SetText(u"First steps");
  dialog.CoachPage->xbSeparateWindow->SetChecked(true);
  // The same dialog takes a second OK, as the refusal left it open with what was typed.
  Click(*dialog.btnOk);
  EXPECT_EQ(dialog.ModalResult(), mrOk);
  EXPECT_EQ(std::u16string(coach->GetTitle()), u"First steps");
  EXPECT_TRUE(coach->GetSeparateWindow());
}

TEST_F(PropertyDialogsTest, EscapeInTheDescriptionCancels) {
  TTemplatePropertyDialog dialog(Application);
  dialog.Setup(nullptr, document.get(), 0, EPropertyEditing::Editable);
  dialog.Show();
  // The key goes to the memo itself, which has the focus while someone types there and must still
  // let Escape close the dialog.
  PhysicalKey(*dialog.mleDescription, VK_ESCAPE);
  EXPECT_EQ(dialog.ModalResult(), mrCancel);
}

TEST_F(PropertyDialogsTest, AnEmptyStoredNameShowsTheLogonNameAndOkStoresEveryDetail) {
  TUserInfoDialog dialog(Application, EUserInfoCancel::Allowed);
  const std::u16string logon = platform::FromUtf8(platform::CurrentUserName());
  // With nothing stored, the dialog offers the logon name cut to kMaxLogonName characters, or
  // "Unknown" where the system gives no name.
  EXPECT_EQ(dialog.GetName(), logon.empty() ? u"Unknown" : logon.substr(0, TUserInfoDialog::kMaxLogonName));
  EXPECT_EQ(dialog.HelpContext(), TUserInfoDialog::kHelpContext);
  EXPECT_TRUE(dialog.btnCancel->Enabled());
  dialog.SetName(u"");  // ignored
  EXPECT_FALSE(dialog.GetName().empty());
  dialog.SetName(u"Ann Lee");
  dialog.ebJobTitle->SetText(u"Lead");
  dialog.ebEmail->SetText(u"ann@example.org");
  // The address has two lines, to show that the line break survives storing and loading.
  dialog.mleAddress->SetText(u"1 Road\r\nTown");
  dialog.Show();
  Click(*dialog.btnOk);
  EXPECT_EQ(dialog.ModalResult(), mrOk);
  EXPECT_EQ(Stored(u"Name"), u"Ann Lee");
  EXPECT_EQ(Stored(u"JobTitle"), u"Lead");
  EXPECT_EQ(Stored(u"Department"), u"");
  EXPECT_EQ(Stored(u"Email"), u"ann@example.org");
  EXPECT_EQ(Stored(u"BusinessPhone"), u"");
  EXPECT_EQ(Stored(u"MobilePhone"), u"");
  EXPECT_EQ(Stored(u"Address"), u"1 Road\r\nTown");

  // A second dialog reads the store when it is built, so these values cannot come from the first
  // one's controls.
  TUserInfoDialog again(Application, EUserInfoCancel::Allowed);
  EXPECT_EQ(again.GetName(), u"Ann Lee");
  EXPECT_EQ(again.ebEmail->Text(), u"ann@example.org");
  EXPECT_EQ(again.mleAddress->Text(), u"1 Road\r\nTown");
}

TEST_F(PropertyDialogsTest, AnEmptyNameIsRefusedWithABalloonAndNothingStored) {
  TUserInfoDialog dialog(Application, EUserInfoCancel::Allowed);
  dialog.Show();
  dialog.ebName->SetText(u"");
  Click(*dialog.btnOk);
  EXPECT_EQ(dialog.ModalResult(), mrNone);
  // This dialog reports a missing name with a balloon, where the template dialog opens a list.
  EXPECT_EQ(Balloons(), std::vector<std::u16string>{u"Please enter a valid Name."});
  EXPECT_EQ(Stored(u"Name"), u"<none>");
}

TEST_F(PropertyDialogsTest, WithoutCancelOnlyEscapeInTheAddressLeaves) {
  TUserInfoDialog dialog(Application, EUserInfoCancel::Forbidden);
  EXPECT_FALSE(dialog.btnCancel->Enabled());
  EXPECT_FALSE(dialog.btnCancel->Visible()) << "it would hide OK, which takes its place";
  EXPECT_EQ(dialog.btnOk->Left(), dialog.btnCancel->Left());
  dialog.Show();
  EXPECT_FALSE(SaveScreenshot(dialog, "user-info-without-cancel.png").empty());
  // The address is among the details, which start closed, so they are opened before it gets a key.
  Click(*dialog.btnDetails);
  PhysicalKey(*dialog.mleAddress, VK_ESCAPE);
  // A caller that forbids cancelling must still be ready for mrCancel, because Escape in the
  // address gives it. The dialog has a name to offer even then.
  EXPECT_EQ(dialog.ModalResult(), mrCancel);
  EXPECT_FALSE(dialog.GetName().empty());
}

TEST_F(PropertyDialogsTest, DetailsOpenAndCloseAtTheirScaledHeights) {
  // The heights are 96-dpi units: on the screen they grow with its pixels per inch once.
  for (int ppi : {96, 144}) {
    SCOPED_TRACE(ppi);
    // Set before the dialog is built, so that it is laid out for this resolution from the start.
    Screen->SetPixelsPerInch(ppi);
    TUserInfoDialog dialog(Application, EUserInfoCancel::Allowed);
    dialog.Show();
    EXPECT_FALSE(dialog.DetailsShown());
    EXPECT_EQ(dialog.btnDetails->Caption(), u"&Details >>");
    // Height is given in 96-dpi units, so it equals the constant at both resolutions.
    EXPECT_EQ(dialog.Height(), TUserInfoDialog::kCollapsedHeight);
    Click(*dialog.btnDetails);
    EXPECT_TRUE(dialog.DetailsShown());
    EXPECT_EQ(dialog.btnDetails->Caption(), u"&Details <<");
    // Here the height is compared in real pixels: at 144 it is 1.5 times the constant. An odd
    // height such as 301 would give 451.5, which no whole pixel count meets, hence the tolerance
    // of one half.
    EXPECT_NEAR(TControl::ScaleToPixels(dialog.Height()), TUserInfoDialog::kExpandedHeight * ppi / 96.0, 0.5);
    Click(*dialog.btnDetails);
    EXPECT_FALSE(dialog.DetailsShown());
    EXPECT_EQ(dialog.Height(), TUserInfoDialog::kCollapsedHeight);
  }
}

TEST_F(PropertyDialogsTest, WithoutASettingsStoreNothingIsLoadedOrSaved) {
  GetServiceBroker()->UnregisterService(servicehub::kRegistryServiceGuid);
  TUserInfoDialog dialog(Application, EUserInfoCancel::Allowed);
  // Without a store the name stays empty; the logon name is not offered either.
  EXPECT_EQ(dialog.GetName(), u"");
  dialog.ebName->SetText(u"Ann");
  dialog.Show();
  Click(*dialog.btnOk);
  // OK still closes the dialog: having nowhere to save is no reason to refuse.
  EXPECT_EQ(dialog.ModalResult(), mrOk);
  auto* settings = new CServiceObject<CRegistryService>();  // for the fixture to free
  // The new store gets a file of its own and is opened before it is registered, so that whoever
  // finds the service finds it ready.
  settings->OpenSettings(platform::FromUtf8(lvtest::FreshPath("dialogs/other-settings.xml")).c_str());
  GetServiceBroker()->RegisterService(servicehub::kRegistryServiceGuid, settings);
}

TEST_F(PropertyDialogsTest, Pictures) {
  document->SetName(u"Project Charter");
  document->GetSummary()->SetCreatedBy(u"Ann Lee");
  document->GetSummary()->SetDescription(u"Defines the scope, goals and team of the project.", false);
  TTemplatePropertyDialog properties(Application);
  properties.Setup(nullptr, document.get(), 0, EPropertyEditing::Editable);
  properties.Show();
  // The checks ask no more than that a picture was made; its look is not compared with anything.
  EXPECT_FALSE(SaveScreenshot(properties, "template-properties.png").empty());
  TUserInfoDialog user(Application, EUserInfoCancel::Allowed);
  user.Show();
  EXPECT_FALSE(SaveScreenshot(user, "user-info-collapsed.png").empty());
  Click(*user.btnDetails);
  EXPECT_FALSE(SaveScreenshot(user, "user-info-details.png").empty());
}

}  // namespace
