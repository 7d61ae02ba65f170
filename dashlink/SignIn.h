#pragma once
// Sign-in with the dashboard server through its portal, in three exchanges: the dashboard
// sends the client to the portal (302), the portal answers the credentials with a form of
// hidden fields, and posting that form to its action makes the dashboard set its
// federated authentication cookies ("FedAuth" and "FedAuth1") in the process's cookie
// store. Credentials go only to an http or https portal, and only over https when the
// dashboard is reached over https; the form goes back the same way. The user name and the
// password are used for the one post and kept nowhere.

#include <string>

#include "dashlink/Response.h"
#include "dashlink/WebRequest.h"

class SignInResponse {
 public:
  bool GetSucceeded() const { return m_succeeded; }
  const char16_t* GetErrorMessage() const { return m_errorMessage.c_str(); }
  const char16_t* GetCookie() const { return m_cookie.c_str(); }
  void SetSucceeded(bool succeeded) { m_succeeded = succeeded; }
  void SetErrorMessage(const char16_t* message) { m_errorMessage = message ? message : u""; }
  void SetCookie(const char16_t* cookie) { m_cookie = cookie ? cookie : u""; }

 private:
  friend class CSignInProxy;
  std::u16string m_errorMessage;
  std::u16string m_cookie;
  bool m_succeeded = true;
  std::u16string m_portalUrl;
  std::u16string m_formAction;
  std::u16string m_hiddenFormFields;
};

class ISignInProxy {
 public:
  virtual ~ISignInProxy() = default;
  virtual SignInResponse* SignIn(const char16_t* dashboardUrl, const char16_t* userName, const char16_t* password) = 0;
};

class CSignInProxy : public ISignInProxy {
 public:
  explicit CSignInProxy(IRequestFactory* factory) : m_requestFactory(factory) {}
  // A new response, never null; the caller owns it.
  SignInResponse* SignIn(const char16_t* dashboardUrl, const char16_t* userName, const char16_t* password) override;

  void ConnectToDashboard(const char16_t* dashboardUrl, SignInResponse* response);
  void SubmitUserDataToPortal(const char16_t* userName, const char16_t* password, SignInResponse* response);
  void GetFederatedAuthCookie(SignInResponse* response);
  // The portal's "failureMessage", else "Failed to find expected error".
  void GetErrorFromSubmitCredentialRequest(const char16_t* page, std::u16string& error);

 private:
  void Fail(SignInResponse* response, std::u16string message);

  IRequestFactory* m_requestFactory;
  std::u16string m_dashboardUrl;
};

// Whether the sign-in may post to the address: an absolute http or https URL, and https
// whenever the dashboard is reached over https.
bool SignInPostAllowed(const std::u16string& target, const std::u16string& dashboardUrl);

// The action of the page's first form; empty when the page is not XML or has none.
std::u16string GetFormAction(const char* page);
// The page's hidden inputs as a form body: name "=" escaped value "&", in page order.
std::u16string GetHiddenFormFields(const char* page);

class CSignOutResponse : public CBaseResponse {
 public:
  // The reply is not read: a filled sign-out response always succeeds.
  void ParseServerResponse() override { m_errorCode = kDashSucceeded; }
  virtual void InitErrorMaps() {}
  // Whether the server answered 200.
  bool GetSignOutResult() { return GetStatusCode() == 200; }
};

class ISignOutProxy {
 public:
  virtual ~ISignOutProxy() = default;
  virtual CSignOutResponse* SignOut(const std::u16string& serverAddress) = 0;
};

class CSignOutProxy : public ISignOutProxy {
 public:
  explicit CSignOutProxy(IRequestFactory* factory) : m_requestFactory(factory) {}
  CSignOutResponse* SignOut(const std::u16string& serverAddress) override;

 private:
  IRequestFactory* m_requestFactory;
};
