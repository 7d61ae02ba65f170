// Sign-in through the portal and sign-out, against the loopback dashboard and portal, and
// the readers of the portal's page.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dashlink/CookieJar.h"
#include "dashlink/DashlinkStrings.h"
#include "dashlink/SignIn.h"
#include "groundwork/StringUtil.h"
#include "testkit/DashboardTestServer.h"
#include "testkit/HttpTestServer.h"
#include "testkit/TestKit.h"

namespace sign_in_test {

using lvtest::DashboardTestServer;
using lvtest::HttpTestServer;

std::u16string U(const std::string& text) { return groundwork::FromUtf8(text); }

class SignInTest : public ::testing::Test {
 protected:
  void SetUp() override { dashlink::ClearCookies(); }
  void TearDown() override {
    dashlink::ClearCookies();
    EXPECT_TRUE(server.Violations().empty()) << server.Violations().front();
  }
  std::unique_ptr<SignInResponse> SignIn(const std::string& user, const std::string& password) {
    return std::unique_ptr<SignInResponse>(
        proxy.SignIn(U(server.DashboardUrl()).c_str(), U(user).c_str(), U(password).c_str()));
  }
  std::u16string ConnectionMessage() { return dashlink::ConnectionErrorMessage(U(server.DashboardUrl())); }

  DashboardTestServer server;
  WebRequestFactory factory;
  CSignInProxy proxy{&factory};
};

TEST_F(SignInTest, ConnectionMessageIsTheLibrarysString) {
  EXPECT_EQ(lvtest::Utf8(dashlink::ConnectionErrorMessage(u"https://a/%s")),
            "Tessarin Tools cannot connect with the Dashboard. Please verify that your internet connection is "
            "working. If it is, then verify with your system administrator that Tessarin Tools is using the correct "
            "URL (https://a/%s).");
}

TEST_F(SignInTest, ThreeStepsEndWithTheSessionCookies) {
  server.SetCredentials("ann lee@corp", "p\xC3\xA4ss&=?");
  auto response = SignIn("ann lee@corp", "p\xC3\xA4ss&=?");
  EXPECT_TRUE(response->GetSucceeded()) << lvtest::Utf8(response->GetErrorMessage());
  const std::u16string cookie = response->GetCookie();
  EXPECT_NE(cookie.find(u"FedAuth="), std::u16string::npos);
  EXPECT_NE(cookie.find(u"FedAuth1="), std::u16string::npos);
  EXPECT_TRUE(server.SignedIn());
  EXPECT_EQ(server.LastCredentials(), (std::pair<std::string, std::string>("ann lee@corp", "p\xC3\xA4ss&=?")));
  // The credentials went form-encoded: blank and at sign as %20 and %40.
  const auto posts = server.Portal().Requests();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].body, "userName=ann%20lee%40corp&password=p%C3%A4ss%26%3D%3F");

  // Signed in, the dashboard lets the first request through.
  auto again = SignIn("ann lee@corp", "p\xC3\xA4ss&=?");
  EXPECT_FALSE(again->GetSucceeded());
  EXPECT_EQ(std::u16string(again->GetErrorMessage()), u"Already signed in.");
  EXPECT_EQ(server.Portal().RequestCount(), 1u);  // no credentials sent

  CSignOutProxy signOut(&factory);
  std::unique_ptr<CSignOutResponse> out(signOut.SignOut(U(server.DashboardUrl())));
  EXPECT_TRUE(out->GetSucceeded());
  EXPECT_TRUE(out->GetSignOutResult());  // 302, followed, then 200
  EXPECT_FALSE(server.SignedIn());
  EXPECT_EQ(dashlink::CookieHeaderFor(server.DashboardUrl()), "");
}

TEST_F(SignInTest, RefusedCredentialsGiveThePortalsMessage) {
  auto response = SignIn("ann", "wrong");
  EXPECT_FALSE(response->GetSucceeded());
  EXPECT_EQ(lvtest::Utf8(response->GetErrorMessage()),
            "Incorrect user ID or password. Type the correct user ID and password, and try again.");
  EXPECT_FALSE(server.SignedIn());
}

TEST_F(SignInTest, UnreachableDashboard) {
  auto response = std::unique_ptr<SignInResponse>(proxy.SignIn(u"http://127.0.0.1:1/", u"a", u"b"));
  EXPECT_FALSE(response->GetSucceeded());
  EXPECT_EQ(std::u16string(response->GetErrorMessage()), dashlink::ConnectionErrorMessage(u"http://127.0.0.1:1/"));
  CSignOutProxy signOut(&factory);
  std::unique_ptr<CSignOutResponse> out(signOut.SignOut(u"http://127.0.0.1:1/"));
  EXPECT_TRUE(out->GetSucceeded());
  EXPECT_FALSE(out->GetSignOutResult());
}

// The steps against scripted answers: the portal address with the client's mode, and
// every way a step can fail.
class ScriptedSignInTest : public ::testing::Test {
 protected:
  void SetUp() override { dashlink::ClearCookies(); }
  void TearDown() override { dashlink::ClearCookies(); }
  std::unique_ptr<SignInResponse> SignIn(const std::string& url) {
    return std::unique_ptr<SignInResponse>(proxy.SignIn(U(url).c_str(), u"u", u"p"));
  }
  HttpTestServer dashboard;
  WebRequestFactory factory;
  CSignInProxy proxy{&factory};
};

TEST_F(ScriptedSignInTest, PortalAddressGetsTheClientsMode) {
  struct Case {
    std::string location;
    std::string target;
  } cases[] = {
      {"/p?a=1&mode=DB&b=2&mode=DB", "/p?a=1&mode=LV&b=2&mode=LV"},
      {"/p", "/p?mode=LV"},
      {"/p?a=1", "/p?a=1&mode=LV"},
  };
  for (const Case& c : cases) {
    dashboard.Enqueue(HttpTestServer::Reply::Redirect(302, dashboard.Url(c.location)));
    dashboard.Enqueue(HttpTestServer::Reply::Status(500));  // the portal's post fails: step two ends
    auto response = SignIn(dashboard.Url("/"));
    EXPECT_FALSE(response->GetSucceeded());
    EXPECT_EQ(dashboard.Requests().back().target, c.target);
    EXPECT_EQ(dashboard.Requests().back().Header("Content-Type"), "application/x-www-form-urlencoded");
  }
}

TEST_F(ScriptedSignInTest, FailuresOfTheSteps) {
  const std::string page =
      "<html><body><form action=\"%ACTION%\"><input type=\"Hidden\" name=\"a\" value=\"1 2\"/>"
      "<input type=\"password\" name=\"p\" value=\"x\"/><input type=\"hidden\" name=\"b\" value=\"&amp;\"/>"
      "</form></body></html>";
  auto portalPage = [&](const std::string& action) {
    std::string text = page;
    text.replace(text.find("%ACTION%"), 8, action);
    return text;
  };
  struct Case {
    const char* what;
    std::vector<HttpTestServer::Reply> replies;
    std::string message;  // "" for the connection message
    size_t requests;
  };
  const std::string action = dashboard.Url("/trust");
  HttpTestServer::Reply onlyFedAuth = HttpTestServer::Reply::Ok("");
  onlyFedAuth.headers.emplace_back("Set-Cookie", "FedAuth=1; path=/");
  HttpTestServer::Reply both = HttpTestServer::Reply::Status(500);  // the status is not consulted
  both.headers.emplace_back("Set-Cookie", "FedAuth=1; path=/");
  both.headers.emplace_back("Set-Cookie", "FedAuth1=2; path=/");
  std::vector<Case> cases = {
      {"first answer 404", {HttpTestServer::Reply::Status(404)}, "", 1},
      {"portal page not XML",
       {HttpTestServer::Reply::Redirect(302, dashboard.Url("/p")), HttpTestServer::Reply::Ok("<html><p>x</html>")},
       "Failed to find expected error",
       2},
      {"portal page without form",
       {HttpTestServer::Reply::Redirect(302, dashboard.Url("/p")),
        HttpTestServer::Reply::Ok("<r><failureMessage>Account locked.</failureMessage></r>")},
       "Account locked.",
       2},
      {"relative portal address", {HttpTestServer::Reply::Redirect(302, "/p")}, "", 1},
      {"portal not over http", {HttpTestServer::Reply::Redirect(302, "ftp://127.0.0.1/p")}, "", 1},
      {"form action not over http",
       {HttpTestServer::Reply::Redirect(302, dashboard.Url("/p")),
        HttpTestServer::Reply::Ok(portalPage("file:///etc/passwd"))},
       "",
       2},
      {"FedAuth1 missing",
       {HttpTestServer::Reply::Redirect(302, dashboard.Url("/p")), HttpTestServer::Reply::Ok(portalPage(action)),
        onlyFedAuth},
       "",
       3},
  };
  for (Case& c : cases) {
    dashlink::ClearCookies();
    const size_t before = dashboard.RequestCount();
    for (auto& reply : c.replies) dashboard.Enqueue(reply);
    auto response = SignIn(dashboard.Url("/"));
    EXPECT_FALSE(response->GetSucceeded()) << c.what;
    const std::u16string expected =
        c.message.empty() ? dashlink::ConnectionErrorMessage(U(dashboard.Url("/"))) : U(c.message);
    EXPECT_EQ(std::u16string(response->GetErrorMessage()), expected) << c.what;
    EXPECT_EQ(dashboard.RequestCount() - before, c.requests) << c.what;
  }
  // Hidden inputs in page order, their type in any case, values encoded, the body ending "&".
  dashlink::ClearCookies();
  dashboard.Enqueue(HttpTestServer::Reply::Redirect(302, dashboard.Url("/p")));
  dashboard.Enqueue(HttpTestServer::Reply::Ok(portalPage(action)));
  dashboard.Enqueue(both);
  auto response = SignIn(dashboard.Url("/"));
  EXPECT_TRUE(response->GetSucceeded()) << lvtest::Utf8(response->GetErrorMessage());
  EXPECT_EQ(dashboard.Requests().back().body, "a=1%202&b=%26&");
  EXPECT_EQ(dashboard.Requests().back().target, "/trust");
}

TEST(SignInPage, CredentialsGoOnlyOverHttpAndNeverDownFromHttps) {
  struct Case {
    const char16_t* target;
    const char16_t* dashboard;
    bool allowed;
  } cases[] = {
      {u"https://portal/adfs?mode=LV", u"https://dash/", true},
      {u"http://portal/adfs?mode=LV", u"https://dash/", false},
      {u"http://portal/adfs?mode=LV", u"http://dash/", true},
      {u"https://portal/adfs", u"http://dash/", true},
      {u"ftp://portal/adfs", u"http://dash/", false},
      {u"file:///etc/passwd", u"http://dash/", false},
      {u"/adfs/ls", u"http://dash/", false},
      {u"", u"http://dash/", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SignInPostAllowed(c.target, c.dashboard), c.allowed)
        << lvtest::Utf8(c.target) << " " << lvtest::Utf8(c.dashboard);
}

TEST(SignInPage, Readers) {
  EXPECT_EQ(GetFormAction("<html><form action=\"https://a/b?c=1\"/><form action=\"x\"/></html>"), u"https://a/b?c=1");
  EXPECT_EQ(GetFormAction("<html><form/></html>"), u"");
  EXPECT_EQ(GetFormAction("not xml"), u"");
  EXPECT_EQ(GetFormAction(nullptr), u"");
  EXPECT_EQ(GetHiddenFormFields("<f><input type=\"text\" name=\"t\" value=\"v\"/></f>"), u"");
  EXPECT_EQ(GetHiddenFormFields("<f><input type=\"HIDDEN\" name=\"n\" value=\"\xC3\xA9/\"/></f>"), u"n=%C3%A9%2F&");
  WebRequestFactory factory;
  CSignInProxy proxy(&factory);
  std::u16string error;
  proxy.GetErrorFromSubmitCredentialRequest(u"<a><b><failureMessage>No <i>way</i></failureMessage></b></a>", error);
  EXPECT_EQ(error, u"No way");
  proxy.GetErrorFromSubmitCredentialRequest(u"<a/>", error);
  EXPECT_EQ(error, u"Failed to find expected error");
}

}  // namespace sign_in_test
