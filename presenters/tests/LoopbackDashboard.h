#pragma once
// The loopback dashboard for the view models' tests: the test server, a proxy factory and
// a signed-in session (the process's cookie store is emptied before and after).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dashlink/CookieJar.h"
#include "dashlink/Proxies.h"
#include "groundwork/StringUtil.h"
#include "testkit/DashboardTestServer.h"

namespace presenters::test {

class LoopbackDashboard {
 public:
  LoopbackDashboard() : url(groundwork::FromUtf8(server.DashboardUrl())) { dashlink::ClearCookies(); }
  ~LoopbackDashboard() {
    dashlink::ClearCookies();
    const auto violations = server.Violations();
    EXPECT_TRUE(violations.empty()) << violations.front();
  }

  // A new proxy of the interface, the caller's.
  template <class T>
  std::unique_ptr<T> Create(const GUID& iid) {
    void* out = nullptr;
    factory.Create(iid, &out);
    return std::unique_ptr<T>(static_cast<T*>(out));
  }

  bool SignIn(const char16_t* user = u"ann", const char16_t* password = u"secret") {
    auto proxy = Create<ISignInProxy>(IID_ISignInProxy);
    std::unique_ptr<SignInResponse> response(proxy->SignIn(url.c_str(), user, password));
    return response->GetSucceeded();
  }

  lvtest::DashboardTestServer server;
  std::u16string url;
  CProxyFactory factory;
};

}  // namespace presenters::test
