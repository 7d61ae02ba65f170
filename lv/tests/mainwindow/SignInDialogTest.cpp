// The server edition's sign-in dialog over its view model: what it shows with and without
// a message, a refused sign-in, and what a successful one leaves in the settings.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "dashlink/SignIn.h"
#include "groundwork/EncryptionUtil.h"
#include "lv/dialogs/SignInDialog.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "presenters/workflows/DashboardAuthenticationViewModel.h"
#include "presenters/workflows/IdentityProvider.h"
#include "servicehub/RegistryStore.h"
#include "servicehub/ServiceBroker.h"
#include "testkit/TestFiles.h"

using namespace vcl;
using namespace vcltest;

namespace {

constexpr char16_t kDashboard[] = u"https://dashboard.example/";
// It has only letters, digits and a hyphen, which XML writes unescaped, so a plain text search of
// the settings files would find it if it were stored as it is.
constexpr char16_t kSecret[] = u"s3cret-Pa55";

// Accepts only kSecret; a refusal carries the server's text when there is one.
class FakeSignIn : public ISignInProxy {
 public:
  // Each call hands out a new response and keeps no pointer to it, so releasing it is up to the
  // caller. The first two arguments are ignored: the password alone decides.
  SignInResponse* SignIn(const char16_t*, const char16_t*, const char16_t* password) override {
    auto* response = new SignInResponse();
    ++calls;
    if (std::u16string(password) != kSecret) {
      response->SetSucceeded(false);
      response->SetErrorMessage(refusal.c_str());
    }
    // An accepted sign-in never calls SetSucceeded, so it relies on a new response counting as
    // succeeded.
    response->SetCookie(u"FedAuth=abc");
    return response;
  }
  // A test may change this between two clicks; when cleared, the response gets an empty text, not
  // a null pointer.
  std::u16string refusal = u"The user name or password is incorrect.";
  // Counts refused and accepted attempts alike.
  int calls = 0;
};

// Fixed answers without state: no earlier session can be restored, and the user is "ann".
class FakeIdentity : public presenters::IIdentityProvider {
 public:
  bool RequestIdentity() override { return true; }
  const char16_t* GetErrorMessage() override { return u""; }
  bool RestoreSession() override { return false; }
  int SignOut() override { return 1; }
  int GetUserRole() override { return 1; }
  void ClearCookie() override {}
  const char16_t* GetUsername() override { return u"ann"; }
};

class SignInDialog : public VclTest {
 protected:
  void SetUp() override {
    // Two stores in separate files let a test tell which of them a value was written to.
    folder = lvtest::FreshFolder("sign-in-dialog");
    shared.OpenSettings(platform::FromUtf8(folder + "shared.xml").c_str());
    local.OpenSettings(platform::FromUtf8(folder + "local.xml").c_str());
  }
  // The model gets bare pointers to the fixture's members, so it must not outlive the test. Models
  // made one after another share the same stores and see what earlier ones saved.
  std::unique_ptr<presenters::CDashboardAuthenticationViewModel> Model() {
    return std::make_unique<presenters::CDashboardAuthenticationViewModel>(&signIn, &shared, &local, &encryptor,
                                                                           &identity, kDashboard);
  }
  // Reads the raw bytes, past the registry service. A file that cannot be opened gives an empty
  // string, in which a search for unwanted text finds nothing either.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string folder;
  CServiceObject<CRegistryService> shared, local;
  CEncryptor encryptor;
  FakeSignIn signIn;
  FakeIdentity identity;
};

}  // namespace

TEST_F(SignInDialog, WithoutAMessageTheInfoPanelIsGoneAndTheFieldsComeFromTheModel) {
  auto model = Model();
  // Set before the dialog is made, because the fields are checked before Show and so must be
  // filled by construction.
  model->SetUsername(u"ann");
  auto* dialog = New<TDashboardAuthenticationDialog>(Application, model.get());
  EXPECT_EQ(dialog->Caption(), u"Authenticate");
  EXPECT_EQ(dialog->ClientHeight(), TDashboardAuthenticationDialog::kPlainHeight);
  EXPECT_FALSE(dialog->pnlInfoText->Visible());
  EXPECT_EQ(dialog->stDashboardUrl->Caption(), std::u16string(u"Sign in to ") + kDashboard);
  EXPECT_EQ(dialog->ebUsername->Text(), u"ann");
  EXPECT_EQ(dialog->ebPassword->PasswordChar(), u'*');
  dialog->Show();
  SaveScreenshot(*dialog, "sign-in-dialog.png");
}

TEST_F(SignInDialog, ARefusedSignInShowsTheMessageAndKeepsTheDialogAndTheFields) {
  auto model = Model();
  // Registered before ShowModal, which returns only once the dialog is closed; the steps run while
  // it is open.
  ExpectModal(u"TDashboardAuthenticationDialog", [&](TCustomForm& form) {
    auto& dialog = static_cast<TDashboardAuthenticationDialog&>(form);
    TypeText(*dialog.ebUsername, u"ann");
    TypeText(*dialog.ebPassword, u"wrong");
    Click(*dialog.btnSignIn);
    // mrNone keeps the modal loop running, so the same dialog can take the second click.
    EXPECT_EQ(dialog.ModalResult(), mrNone);
    EXPECT_EQ(dialog.ClientHeight(), TDashboardAuthenticationDialog::kMessageHeight);
    EXPECT_TRUE(dialog.pnlInfoText->Visible());
    EXPECT_EQ(dialog.reInfo->Text(), u"The user name or password is incorrect.");
    EXPECT_EQ(dialog.ebPassword->Text(), u"wrong");
    SaveScreenshot(dialog, "sign-in-dialog-refused.png");
    // A refusal without a text changes nothing visible.
    signIn.refusal.clear();
    Click(*dialog.btnSignIn);
    EXPECT_EQ(dialog.reInfo->Text(), u"The user name or password is incorrect.");
    Click(*dialog.btnExit);
  });
  auto* dialog = New<TDashboardAuthenticationDialog>(Application, model.get());
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
  // The second click reached the proxy as well, so the unchanged message above is not due to a
  // skipped attempt.
  EXPECT_EQ(signIn.calls, 2);
  delete dialog;
}

// The password reaches the settings only enciphered, and only when it is to be remembered.
TEST_F(SignInDialog, ASignInWithoutRememberStoresTheFlagClearedAndNoPassword) {
  for (const bool remember : {false, true}) {
    SCOPED_TRACE(remember ? "remembered" : "not remembered");
    auto model = Model();
    // The model starts with the opposite of what the user picks, so the result can only come from
    // the check box.
    model->SetRememberPassword(!remember);
    ExpectModal(u"TDashboardAuthenticationDialog", [&](TCustomForm& form) {
      auto& dialog = static_cast<TDashboardAuthenticationDialog&>(form);
      TypeText(*dialog.ebUsername, u"ann");
      TypeText(*dialog.ebPassword, kSecret);
      Check(*dialog.xbRememberMe, remember);
      Click(*dialog.btnSignIn);
    });
    auto* dialog = New<TDashboardAuthenticationDialog>(Application, model.get());
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    delete dialog;
    // The default is the opposite of the expected value, so a missing entry fails: with remember
    // true, it would read as false.
    EXPECT_EQ(shared.GetBool(u"\\Dashboard\\Credentials", u"RememberMe", !remember), remember);
    // Compares the first character with the terminator, so this is true for a password that is not
    // empty.
    EXPECT_EQ(*local.GetString(u"\\Dashboard\\Credentials", u"Password", u"") != 0, remember);
    const std::string secret = platform::ToUtf8(kSecret);
    EXPECT_EQ(Read(folder + "shared.xml").find(secret), std::string::npos);
    const std::string stored = Read(folder + "local.xml");
    // Proves that local.xml was written and read, without which the search below would pass on an
    // empty file.
    EXPECT_NE(stored.find("Cookie"), std::string::npos) << "the credentials were written";
    EXPECT_EQ(stored.find(secret), std::string::npos);
  }
}
