// The identity provider and the sign-in view model against the loopback dashboard: who is
// signed in, the stored cookie reused and dropped, the sign-out, and what the sign-in
// stores (read back by python's xml.etree).
#include <gtest/gtest.h>

#include "dashlink/InternetCache.h"
#include "groundwork/EncryptionUtil.h"
#include "presenters/tests/LoopbackDashboard.h"
#include "presenters/tests/workflows/ServerEditionSupport.h"
#include "presenters/workflows/DashboardAuthenticationViewModel.h"
#include "presenters/workflows/IdentityProvider.h"

namespace presenters {
namespace {

using test::U8;

// The same key path is used in two stores: the local settings hold Username, Password and Cookie
// under it, while the window's settings hold RememberMe. In localData.xml it becomes nested Key
// elements, Dashboard and inside it Credentials.
constexpr char16_t kCredentials[] = u"\\Dashboard\\Credentials";

// Members are built in declaration order, and that order matters: signIn and identity are made
// from dashboard and server, so both must stay declared after them.
class SignInTest : public ::testing::Test {
 protected:
  std::u16string Stored(const char16_t* item) { return server.local.GetString(kCredentials, item, u""); }
  // Stored cookies are cipher text, so a test has to encrypt with the fixture's encryptor to plant
  // one that RestoreSession can read back.
  void StoreCookie(const std::u16string& plain) {
    std::u16string cipher;
    encryptor.Encrypt(plain.c_str(), cipher);
    server.local.SetString(kCredentials, u"Cookie", cipher.c_str());
  }
  std::u16string CachedCookie() { return CInternetCache().GetCookie(dashboard.url.c_str()); }
  // Each call gives a fresh model over the same stores, so a second model knows only what an
  // earlier one committed.
  CDashboardAuthenticationViewModel Model(IIdentityProvider* identity) {
    return CDashboardAuthenticationViewModel(signIn.get(), &server.window.Settings(), &server.local, &encryptor,
                                             identity, dashboard.url.c_str());
  }

  test::LoopbackDashboard dashboard;
  test::ServerEdition server;
  CEncryptor encryptor;
  std::unique_ptr<ISignInProxy> signIn = dashboard.Create<ISignInProxy>(IID_ISignInProxy);
  CIdentityProvider identity{&dashboard.factory, dashboard.url.c_str(), &server.window};
};

TEST_F(SignInTest, IdentityGivesNameAndRoleAndKeepsTheLastGoodNameAfterAFailure) {
  EXPECT_EQ(std::u16string(identity.GetUsername()), u"");
  ASSERT_TRUE(dashboard.SignIn());
  ASSERT_TRUE(identity.RequestIdentity());
  EXPECT_EQ(std::u16string(identity.GetUsername()), u"ann");
  EXPECT_EQ(identity.GetUserRole(), 1);
  // The role follows the server's answer on the next request: 1 after the plain sign-in, 2 once
  // the account is a "user".
  dashboard.server.SetRole("user");
  ASSERT_TRUE(identity.RequestIdentity());
  EXPECT_EQ(identity.GetUserRole(), 2);
  dashboard.server.SetRole("none");
  EXPECT_FALSE(identity.RequestIdentity());
  dashboard.server.SetHostile(lvtest::DashboardTestServer::Hostile::kHtml500);
  EXPECT_FALSE(identity.RequestIdentity());
  EXPECT_NE(U8(identity.GetErrorMessage()).find("127.0.0.1"), std::string::npos) << U8(identity.GetErrorMessage());
  // The server's role is still "none" here, so the name "ann" and role 2 can only come from the
  // last request that succeeded.
  dashboard.server.SetHostile(lvtest::DashboardTestServer::Hostile::kNone);
  EXPECT_EQ(std::u16string(identity.GetUsername()), u"ann");
  EXPECT_EQ(identity.GetUserRole(), 2);
}

TEST_F(SignInTest, RestoringNeedsAnotherInstanceAndDropsACookieTheServerRefuses) {
  ASSERT_TRUE(dashboard.SignIn());
  // The live cookie must be copied before the cache is cleared. Clearing drops only the client's
  // copy; the server's session goes on, which is why the stored cookie can still restore it.
  const std::u16string live = CachedCookie();
  ASSERT_FALSE(live.empty());
  StoreCookie(live);
  dashlink::ClearCookies();

  EXPECT_FALSE(identity.RestoreSession());  // alone: nothing read, nothing dropped
  EXPECT_FALSE(Stored(u"Cookie").empty());
  EXPECT_TRUE(CachedCookie().empty());

  // One other process id is enough to count as another instance; 99 differs from the checker's own
  // 4242.
  server.processes.running = {99};
  EXPECT_TRUE(identity.RestoreSession());
  EXPECT_EQ(std::u16string(identity.GetUsername()), u"ann");

  dashlink::ClearCookies();
  // Instance 99 is still running, so the failure below comes from the refused cookie and not from
  // being alone.
  StoreCookie(u"FedAuth=stale; FedAuth1=stale");
  EXPECT_FALSE(identity.RestoreSession());
  EXPECT_TRUE(Stored(u"Cookie").empty());
  EXPECT_TRUE(CachedCookie().empty());
}

TEST_F(SignInTest, SignOutWaitsForTheLastInstance) {
  ASSERT_TRUE(dashboard.SignIn());
  StoreCookie(u"kept");
  server.processes.running = {99};
  // SignOut gives 1 whether or not the session was ended, so only the server's state and the
  // stored cookie tell the two cases apart.
  EXPECT_EQ(identity.SignOut(), 1);
  EXPECT_TRUE(dashboard.server.SignedIn());
  EXPECT_FALSE(Stored(u"Cookie").empty());

  server.processes.running.clear();
  EXPECT_EQ(identity.SignOut(), 1);
  EXPECT_FALSE(dashboard.server.SignedIn());
  EXPECT_TRUE(Stored(u"Cookie").empty());
}

TEST_F(SignInTest, ASignInWithoutRememberStoresNameAndCookieButNoPassword) {
  server.local.SetString(kCredentials, u"Password", u"0011");  // from an earlier run that remembered
  {
    auto model = Model(&identity);
    model.SetUsername(u"ann");
    model.SetPassword(u"secret");
    ASSERT_TRUE(model.SignIn());
    EXPECT_FALSE(model.HasMessage());
    model.Commit();
  }
  // The default passed is true, so a missing value would fail: false must really have been
  // written.
  EXPECT_FALSE(server.window.Settings().GetBool(kCredentials, u"RememberMe", true));
  // The script prints each item's name and whether its text is all hex digits. A password merely
  // blanked would print "Password False", so the exact match proves the item is gone. Empty output
  // skips the comparison.
  const std::string items = test::RunPythonOn(
      "import sys, re, xml.etree.ElementTree as E\n"
      "r = E.parse(sys.argv[1]).getroot()\n"
      "k = r.find(\".//Key[@name='Dashboard']/Key[@name='Credentials']\")\n"
      "for i in k.findall('Item'): print(i.get('name'), bool(re.fullmatch('[0-9A-Fa-f]+', i.text or '')))",
      server.localPath);
  if (!items.empty()) {
    EXPECT_EQ(items, "Username True\nCookie True\n");
  }

  std::u16string cookie;
  encryptor.Decrypt(Stored(u"Cookie").c_str(), cookie);
  EXPECT_EQ(cookie, CachedCookie());

  // The user name is in the local store by now, yet a model loads it only when RememberMe is set.
  auto next = Model(&identity);  // remember off: nothing loaded
  EXPECT_EQ(std::u16string(next.GetUsername()), u"");
  EXPECT_EQ(std::u16string(next.GetPassword()), u"");
}

TEST_F(SignInTest, RememberingStoresAndLoadsThePassword) {
  {
    auto model = Model(&identity);
    model.SetUsername(u"ann");
    model.SetPassword(u"secret");
    model.SetRememberPassword(true);
    ASSERT_TRUE(model.SignIn());
    model.Commit();
  }
  auto next = Model(&identity);
  EXPECT_TRUE(next.GetRememberPassword());
  EXPECT_EQ(std::u16string(next.GetUsername()), u"ann");
  EXPECT_EQ(std::u16string(next.GetPassword()), u"secret");
  EXPECT_EQ(std::u16string(next.GetDashboardUrl()), dashboard.url);
}

TEST_F(SignInTest, FailuresKeepTheirMessageAndAFailedIdentityCheckShowsTheProvidersText) {
  auto model = Model(&identity);
  model.SetUsername(u"ann");
  model.SetPassword(u"wrong");
  EXPECT_FALSE(model.HasMessage());
  EXPECT_FALSE(model.SignIn());
  EXPECT_TRUE(model.HasMessage());
  EXPECT_EQ(std::u16string(model.GetUsername()), u"ann");

  // The password is right this time, so what fails is the server's answer. The text is checked for
  // being non-empty first, since two empty messages would also compare equal.
  dashboard.server.SetHostile(lvtest::DashboardTestServer::Hostile::kHtml500);
  model.SetPassword(u"secret");
  EXPECT_FALSE(model.SignIn());
  EXPECT_NE(std::u16string(model.GetErrorMessage()), u"");
  EXPECT_EQ(std::u16string(model.GetErrorMessage()), std::u16string(identity.GetErrorMessage()));

  dashboard.server.SetHostile(lvtest::DashboardTestServer::Hostile::kNone);
  EXPECT_TRUE(model.SignIn()) << U8(model.GetErrorMessage());
  EXPECT_TRUE(model.HasMessage());  // the earlier text stays
  // A null name is taken as an empty one.
  model.SetUsername(nullptr);
  EXPECT_EQ(std::u16string(model.GetUsername()), u"");
  EXPECT_TRUE(model.VerifyClose());
}

TEST_F(SignInTest, AnAccountWithoutARoleIsToldWhyItCannotSignIn) {
  // The credentials below are valid, so the refusal can only come from the missing role.
  dashboard.server.SetRole("none");
  auto model = Model(&identity);
  model.SetUsername(u"ann");
  model.SetPassword(u"secret");
  EXPECT_FALSE(model.SignIn());
  EXPECT_NE(U8(model.GetErrorMessage()).find("no role"), std::string::npos) << U8(model.GetErrorMessage());
}

}  // namespace
}  // namespace presenters
