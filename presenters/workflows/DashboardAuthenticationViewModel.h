#pragma once
// The model of the server edition's sign-in dialog: the user name, the password, the
// remember choice and the dashboard address it shows; the sign-in and the identity check
// after it; the error text; and, after a successful sign-in, the stored credentials. The
// remember choice lives in the shared settings ("\Dashboard\Credentials" "RememberMe"),
// the enciphered user name, password and sign-in cookie in the local, machine-bound ones
// ("Username", "Password", "Cookie"). The password is stored only while the user asks to
// be remembered: Commit deletes a stored one otherwise. The next start reads the cookie
// back (CIdentityProvider::RestoreSession) and, with remember on, the name and password.

#include <string>

class IEncryptor;
class ILocalRegistryService;
class IRegistryService;
class ISignInProxy;

namespace presenters {

class IIdentityProvider;

class CDashboardAuthenticationViewModel {
 public:
  // Every collaborator is borrowed; a null address counts as empty. Loads the remember
  // choice and, when it is on, the stored user name and password.
  CDashboardAuthenticationViewModel(ISignInProxy* signIn, IRegistryService* settings,
                                    ILocalRegistryService* localSettings, IEncryptor* encryptor,
                                    IIdentityProvider* identity, const char16_t* dashboardUrl);

  const char16_t* GetUsername() const { return m_userName.c_str(); }
  const char16_t* GetPassword() const { return m_password.c_str(); }
  const char16_t* GetDashboardUrl() const { return m_dashboardUrl.c_str(); }
  const char16_t* GetErrorMessage() const { return m_errorMessage.c_str(); }
  // Null counts as empty.
  void SetUsername(const char16_t* text) { m_userName = text ? text : u""; }
  void SetPassword(const char16_t* text) { m_password = text ? text : u""; }
  bool GetRememberPassword() const { return m_rememberPassword; }
  void SetRememberPassword(bool remember) { m_rememberPassword = remember; }
  bool HasMessage() const { return !m_errorMessage.empty(); }

  // Signs in and checks who the server says the user is; a failure keeps its text.
  bool SignIn();
  bool VerifyClose() const { return true; }
  // After a successful SignIn: stores the choice, the user name, the cookie and, only
  // with remember on, the password (deleting a stored one otherwise).
  void Commit();

 private:
  void Store(const char16_t* item, const std::u16string& plain);

  std::u16string m_userName;
  std::u16string m_password;
  bool m_rememberPassword = false;
  std::u16string m_cookie;
  std::u16string m_errorMessage;
  std::u16string m_dashboardUrl;
  ISignInProxy* m_signIn;                  // not owned
  IRegistryService* m_settings;            // not owned
  ILocalRegistryService* m_localSettings;  // not owned
  IEncryptor* m_encryptor;                 // not owned
  IIdentityProvider* m_identity;           // not owned
};

}  // namespace presenters
