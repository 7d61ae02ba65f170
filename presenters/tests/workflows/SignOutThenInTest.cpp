// Signing in again after a successful sign-out, in the same process: through the
// dashboard client alone, and through the sign-in view model and the identity provider.

#include <gtest/gtest.h>

#include "groundwork/EncryptionUtil.h"
#include "presenters/tests/LoopbackDashboard.h"
#include "presenters/tests/workflows/ServerEditionSupport.h"
#include "presenters/workflows/DashboardAuthenticationViewModel.h"
#include "presenters/workflows/IdentityProvider.h"

namespace presenters::test {
namespace {

TEST(SignOutThenInTest, TheClientSignsInAgainAfterASignOut) {
  LoopbackDashboard dashboard;
  ASSERT_TRUE(dashboard.SignIn());
  auto signOut = dashboard.Create<ISignOutProxy>(IID_ISignOutProxy);
  // The proxy hands back a raw pointer that the caller owns, hence the unique_ptr.
  std::unique_ptr<CSignOutResponse> out(signOut->SignOut(dashboard.url));
  EXPECT_TRUE(out->GetSignOutResult());
  EXPECT_FALSE(dashboard.server.SignedIn());
  auto proxy = dashboard.Create<ISignInProxy>(IID_ISignInProxy);
  // A new proxy does not mean a new client: cookies live in a cache shared across the process, so
  // anything left from the first session would still be there for this sign-in.
  std::unique_ptr<SignInResponse> again(proxy->SignIn(dashboard.url.c_str(), u"ann", u"secret"));
  EXPECT_TRUE(again->GetSucceeded()) << U8(again->GetErrorMessage());
  EXPECT_TRUE(dashboard.server.SignedIn());
}

TEST(SignOutThenInTest, TheViewModelSignsInAgainAfterTheIdentityProvidersSignOut) {
  LoopbackDashboard dashboard;
  ServerEdition server;
  CEncryptor encryptor;
  auto signIn = dashboard.Create<ISignInProxy>(IID_ISignInProxy);
  CIdentityProvider identity{&dashboard.factory, dashboard.url.c_str(), &server.window};
  // Round 0 signs in from a clean start; round 1 is the real check, since it follows a sign-out.
  // The model is new each time, while the identity provider, the encryptor and both settings
  // stores carry over.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    CDashboardAuthenticationViewModel model(signIn.get(), &server.window.Settings(), &server.local, &encryptor,
                                            &identity, dashboard.url.c_str());
    model.SetUsername(u"ann");
    model.SetPassword(u"secret");
    ASSERT_TRUE(model.SignIn()) << U8(model.GetErrorMessage());
    model.Commit();
    EXPECT_TRUE(dashboard.server.SignedIn());
    // No other instance is listed in the process checker, so this ends the server's session. With
    // one listed, the result would still be 1 but the session would stay.
    EXPECT_EQ(identity.SignOut(), 1);
    identity.ClearCookie();
    EXPECT_FALSE(dashboard.server.SignedIn());
  }
}

}  // namespace
}  // namespace presenters::test
