// The password, paste special and missing-fields dialogs.

#include <gtest/gtest.h>

#include <string>

#include "lv/dialogs/PasswordDialog.h"
#include "lv/dialogs/PasteSpecialDialog.h"
#include "lv/dialogs/RequiredFieldDialog.h"
#include "lv/tests/dialogs/DataDialogFixture.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "testkit/TestFiles.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Covers the password, paste special and missing-fields dialogs by filling their boxes, clicking
// and reading the result. Most are shown without a modal loop, so a test can press OK again and
// again on the same dialog. Whatever opens modally, a message box or the missing-fields list, must
// be announced with ExpectModal before the click or call that opens it. The fixture registers a
// configuration service that the dialogs need in order to show their Help buttons.
class SmallDialogsTest : public VclTest {
 protected:
  void SetUp() override { GetServiceBroker()->RegisterService(servicehub::kConfigurationServiceGuid, &configuration); }
  void TearDown() override {
    // The broker was given the address of a fixture member, so the entry has to go before the
    // fixture is destroyed.
    GetServiceBroker()->UnregisterService(servicehub::kConfigurationServiceGuid);
    VclTest::TearDown();
  }
  // The next message box records its text and is answered with OK.
  static void ExpectMessage(std::u16string* text) {
    // The script runs later, when the box opens, and writes through the pointer; the caller's
    // string has to live until then.
    ExpectModal(u"TMessageForm", [text](TCustomForm& form) {
      *text = Find<TLabel>(form, u"Message").Caption();
      form.SetModalResult(mrOk);
    });
  }
  // Types both boxes (the confirmation only when shown) and presses OK.
  static void Submit(TPasswordDialog& dialog, const std::u16string& password, const std::u16string& confirm = u"") {
    dialog.ebPassword->SetText(password);
    // The confirmation box shows only in set mode, so in the other modes the confirm argument is
    // ignored.
    if (dialog.ebConfirm->Visible()) dialog.ebConfirm->SetText(confirm);
    // Clears the result of an earlier attempt, so that what is read after the click comes from
    // this click alone.
    dialog.SetModalResult(mrNone);
    Click(*dialog.btnOk);
  }

  // A member, so that it lives as long as the broker may hand it out.
  lvtest::CDesktopHelpConfiguration configuration;
};

TEST_F(SmallDialogsTest, SetModeShowsTheConfirmationAndFlipsToCheckOnAMatch) {
  TPasswordDialog dialog(Application);
  dialog.Setup(pmSet, u"");
  dialog.Show();
  EXPECT_EQ(dialog.Caption(), u"Start Enforcing Protection");
  EXPECT_EQ(dialog.HelpContext(), TPasswordDialog::kSetHelpContext);
  EXPECT_TRUE(dialog.ebConfirm->Visible() && dialog.lblConfirm->Visible() && dialog.lblOptional->Visible());
  EXPECT_TRUE(dialog.btnHelp->Visible());
  EXPECT_EQ(dialog.ebPassword->PasswordChar(), u'\u25CF');

  std::u16string message;
  ExpectMessage(&message);
  Submit(dialog, u"Secret", u"secret");  // differs in letter case only
  EXPECT_EQ(message, u"Password and Confirm Password do not match.");
  // A mismatch keeps the dialog open in the same mode and puts the focus back on the password box.
  EXPECT_EQ(dialog.ModalResult(), mrNone);
  EXPECT_EQ(dialog.GetMode(), pmSet);
  EXPECT_EQ(dialog.ActiveControl(), dialog.ebPassword);

  Submit(dialog, u"Secret", u"Secret");
  EXPECT_EQ(dialog.ModalResult(), mrOk);
  // On success the mode turns to the one needed next: after setting a password the next step is to
  // check it.
  EXPECT_EQ(dialog.GetMode(), pmCheck);
  // An MD5 hash has 16 bytes, written here as 32 hex digits.
  EXPECT_EQ(dialog.GetPasswordHash().size(), 32u);
}

TEST_F(SmallDialogsTest, AnEmptyPasswordIsAcceptedWithAnEmptyHash) {
  TPasswordDialog dialog(Application);
  dialog.Setup(pmSet, u"");
  dialog.Show();
  Submit(dialog, u"", u"");
  EXPECT_EQ(dialog.ModalResult(), mrOk);
  EXPECT_EQ(dialog.GetMode(), pmCheck);
  // The empty password is stored as an empty string and not as the hash of no bytes.
  EXPECT_EQ(dialog.GetPasswordHash(), u"");
}

TEST_F(SmallDialogsTest, CheckModeAcceptsOnlyTheExactPasswordAndAsksAgainWithoutLimit) {
  // A dialog that is never set up or shown serves as the hash maker: the hash comes from the text
  // of the password box alone.
  TPasswordDialog maker(Application);
  maker.ebPassword->SetText(u"Secret");
  const std::u16string stored = maker.GetPasswordHash();

  TPasswordDialog dialog(Application);
  dialog.Setup(pmCheck, stored);
  dialog.Show();
  EXPECT_EQ(dialog.Caption(), u"Stop Protection");
  EXPECT_EQ(dialog.HelpContext(), TPasswordDialog::kCheckHelpContext);
  EXPECT_FALSE(dialog.ebConfirm->Visible() || dialog.lblConfirm->Visible() || dialog.lblOptional->Visible());
  // The list tries letter case, a trailing blank, the empty text and plain wrong words. The seven
  // refusals in a row also show that no count of attempts closes the dialog.
  for (const char16_t* wrong : {u"secret", u"SECRET", u"Secret ", u"", u"x", u"y", u"z"}) {
    std::u16string message;
    ExpectMessage(&message);
    Submit(dialog, wrong);
    EXPECT_EQ(message, u"Incorrect Password.") << platform::ToUtf8(wrong);
    EXPECT_EQ(dialog.ModalResult(), mrNone);
  }
  Submit(dialog, u"Secret");
  EXPECT_EQ(dialog.ModalResult(), mrOk);
  // The right password turns the mode back to pmSet, the reverse of what set mode does.
  EXPECT_EQ(dialog.GetMode(), pmSet);
}

TEST_F(SmallDialogsTest, AnotherModeClosesWithoutACheck) {
  TPasswordDialog dialog(Application);
  // A mode that is neither pmSet nor pmCheck: OK accepts any text, ignores the stored hash and
  // leaves the mode as it was.
  dialog.Setup(2, u"ABC");
  dialog.Show();
  Submit(dialog, u"anything");
  EXPECT_EQ(dialog.ModalResult(), mrOk);
  EXPECT_EQ(dialog.GetMode(), 2);
}

// Stored documents hold this hash: python's MD5 of the UTF-16LE bytes says what it is.
TEST_F(SmallDialogsTest, ThePasswordHashIsTheMd5OfTheUtf16CodeUnits) {
  // The texts cover one code unit, accents, Chinese, a surrogate pair and outer blanks, which must
  // not be trimmed. The letter a, for example, is hashed as the two bytes 61 00.
  for (const char16_t* text : {u"a", u"Secret", u"pässwörd", u"\u4E2D\u6587", u"\U0001F600 smile", u"  spaced  "}) {
    TPasswordDialog dialog(Application);
    dialog.ebPassword->SetText(text);
    const std::string utf8 = platform::ToUtf8(text);
    // The text travels to Python as UTF-8 and is encoded there again as UTF-16LE, which adds no
    // byte order mark. The digest is put in upper case because the dialog's hash is.
    const std::string expected = lvtest::RunTool(
        "python3 -c 'import hashlib,sys; "
        "print(hashlib.md5(sys.argv[1].encode(\"utf-16-le\")).hexdigest().upper(), end=\"\")' " +
        lvtest::ShellQuoted(utf8));
    EXPECT_EQ(platform::ToUtf8(dialog.GetPasswordHash()), expected) << utf8;
  }
}

TEST_F(SmallDialogsTest, PasteFormatsSelectTheFirstOrTheOneAsked) {
  TPasteSpecialDialog dialog(Application);
  EXPECT_EQ(dialog.HelpContext(), TPasteSpecialDialog::kHelpContext);
  EXPECT_TRUE(dialog.btnHelp->Visible());
  EXPECT_EQ(dialog.GetSelectedFormat(), -1);
  // The first format is selected even with Keep, so a list that is not empty has a selection from
  // the start. Later ones take it over only with Select.
  dialog.AddFormat(7, u"Diagram", EFormatSelection::Keep);
  EXPECT_EQ(dialog.GetSelectedFormat(), 7);
  dialog.AddFormat(3, u"Text", EFormatSelection::Keep);
  EXPECT_EQ(dialog.GetSelectedFormat(), 7);
  dialog.AddFormat(12, u"Picture", EFormatSelection::Select);
  EXPECT_EQ(dialog.GetSelectedFormat(), 12);
  dialog.Show();
  // Row 1 is the second format added, whose number is 3: the dialog returns the caller's number
  // and not the row.
  PhysicalClick(*dialog.lbFormats, {20, dialog.lbFormats->ItemRect(1).Top + 2});
  EXPECT_EQ(dialog.GetSelectedFormat(), 3);
}

TEST_F(SmallDialogsTest, WithoutTheConfigurationServiceHelpStaysHidden) {
  // The service is taken away before the dialogs are made, so they never see it.
  GetServiceBroker()->UnregisterService(servicehub::kConfigurationServiceGuid);
  TPasteSpecialDialog paste(Application);
  TPasswordDialog password(Application);
  password.Setup(pmSet, u"");
  EXPECT_FALSE(paste.btnHelp->Visible());
  EXPECT_FALSE(password.btnHelp->Visible());
  // Registered again because TearDown unregisters it for each test.
  GetServiceBroker()->RegisterService(servicehub::kConfigurationServiceGuid, &configuration);
}

// A dialog with a field on each of two tab sheets, as the template property dialog has.
class TTwoPageForm : public TForm {
 public:
  explicit TTwoPageForm(TComponent* owner) : TForm(owner) {
    SetClientWidth(300);
    SetClientHeight(200);
    pages = new TPageControl(this);
    pages->SetParent(this);
    pages->SetBounds(0, 0, 300, 200);
    // Goes over the addresses of the two members, so one body makes a sheet and an edit box for
    // each. The form owns all of them as their Owner and frees them with itself.
    for (TEdit** edit : {&first, &second}) {
      auto* sheet = new TTabSheet(this);
      sheet->SetPageControl(pages);
      *edit = new TEdit(this);
      (*edit)->SetParent(sheet);
    }
    // Starts on the first page, so that a jump to the second field has to change the page.
    pages->SetActivePage(pages->Pages(0));
  }
  TPageControl* pages;
  TEdit* first;
  TEdit* second;
};

TEST_F(SmallDialogsTest, MissingFieldsTakeTheUserToTheFieldAndItsPage) {
  TTwoPageForm target(Application);
  target.Show();
  {
    TRequiredFieldDialog dialog(Application, &target);
    // A filled field is not added to the list, so ShowIfAny has nothing to show and returns false
    // without opening the dialog.
    dialog.AddFieldIfEmpty(u"Name", EFieldFilled::Filled, target.first);
    EXPECT_FALSE(dialog.ShowIfAny());  // nothing listed: nothing shown
    EXPECT_EQ(PendingScripts(), 0);
  }
  TRequiredFieldDialog dialog(Application, &target);
  dialog.AddFieldIfEmpty(u"Owner", EFieldFilled::Empty, target.second);
  dialog.AddFieldIfEmpty(u"Name", EFieldFilled::Filled, target.first);
  dialog.AddFieldIfEmpty(u"A much longer caption of a required field", EFieldFilled::Empty, target.first);
  EXPECT_EQ(dialog.lbFields->Count(), 2);
  // The scroll width follows the widest caption, so a long one can be read in full.
  EXPECT_EQ(dialog.ScrollWidth(), dialog.lbFields->Canvas().TextWidth(u"A much longer caption of a required field"));
  ExpectModal(u"RequiredFieldDialog", [](TCustomForm& form) {
    auto& shown = static_cast<TRequiredFieldDialog&>(form);
    EXPECT_EQ(shown.Caption(), u"Missing Fields Error");
    EXPECT_EQ(shown.lbFields->ItemIndex(), -1);
    // With no row selected OK takes row 0, which is Owner, and its field is on the second page.
    Click(*shown.btnOk);  // no selection: the first field
  });
  EXPECT_TRUE(dialog.ShowIfAny());
  EXPECT_EQ(target.pages->ActivePage(), target.pages->Pages(1));
  EXPECT_EQ(target.ActiveControl(), target.second);

  ExpectModal(u"RequiredFieldDialog", [](TCustomForm& form) {
    auto& shown = static_cast<TRequiredFieldDialog&>(form);
    // Row 1 is the long caption, since the filled Name was never listed. Its field is on the first
    // page, so the page has to change back.
    shown.lbFields->SetItemIndex(1);
    DoubleClick(*shown.lbFields);
  });
  // The same dialog is shown a second time and still holds its two rows.
  EXPECT_TRUE(dialog.ShowIfAny());
  EXPECT_EQ(target.pages->ActivePage(), target.pages->Pages(0));
  EXPECT_EQ(target.ActiveControl(), target.first);
}

TEST_F(SmallDialogsTest, Pictures) {
  TPasswordDialog password(Application);
  password.Setup(pmSet, u"");
  password.Show();
  EXPECT_FALSE(SaveScreenshot(password, "password-set.png").empty());
  TPasswordDialog check(Application);
  check.Setup(pmCheck, u"X");
  check.Show();
  EXPECT_FALSE(SaveScreenshot(check, "password-check.png").empty());
  TPasteSpecialDialog paste(Application);
  paste.AddFormat(1, u"Process Map Shapes", EFormatSelection::Keep);
  paste.AddFormat(2, u"Unformatted Text", EFormatSelection::Keep);
  paste.AddFormat(3, u"Picture (PNG)", EFormatSelection::Keep);
  paste.Show();
  EXPECT_FALSE(SaveScreenshot(paste, "paste-special.png").empty());
  // No target form and no controls are given: the dialog is only shown for the picture, and OK is
  // never pressed.
  TRequiredFieldDialog fields(Application, nullptr);
  fields.AddField(u"Template Name", nullptr);
  fields.AddField(u"Category", nullptr);
  fields.Show();
  EXPECT_FALSE(SaveScreenshot(fields, "missing-fields.png").empty());
}

}  // namespace
