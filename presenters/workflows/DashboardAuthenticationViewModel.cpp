/*
 * Takes the credentials from the local settings through the dialog to the server and back. SignIn
 * needs two answers, the password check and then the identity check, and changes nothing in the
 * settings itself. The cookie it keeps waits in memory until Commit enciphers it together with the
 * other items.
 */
#include "presenters/workflows/DashboardAuthenticationViewModel.h"

#include <memory>

#include "dashlink/SignIn.h"
#include "groundwork/EncryptionUtil.h"
#include "presenters/workflows/IdentityProvider.h"
#include "servicehub/RegistryService.h"

namespace presenters {

namespace {

constexpr char16_t kCredentialsKey[] = u"\\Dashboard\\Credentials";

std::u16string Deciphered(IEncryptor* encryptor, const char16_t* stored) {
  std::u16string plain;
  encryptor->Decrypt(stored, plain);
  return plain;
}

}  // namespace

CDashboardAuthenticationViewModel::CDashboardAuthenticationViewModel(ISignInProxy* signIn, IRegistryService* settings,
                                                                     ILocalRegistryService* localSettings,
                                                                     IEncryptor* encryptor, IIdentityProvider* identity,
                                                                     const char16_t* dashboardUrl)
    : m_dashboardUrl(dashboardUrl ? dashboardUrl : u""),
      m_signIn(signIn),
      m_settings(settings),
      m_localSettings(localSettings),
      m_encryptor(encryptor),
      m_identity(identity) {
  if (!m_settings) return;
  m_rememberPassword = m_settings->GetBool(kCredentialsKey, u"RememberMe", false);
  // Leaves before the encryptor is used. Commit stores the user name even with remember off, but
  // it is not shown again in that case.
  if (!m_rememberPassword) return;
  m_userName = Deciphered(m_encryptor, m_localSettings->GetString(kCredentialsKey, u"Username", u""));
  m_password = Deciphered(m_encryptor, m_localSettings->GetString(kCredentialsKey, u"Password", u""));
}

bool CDashboardAuthenticationViewModel::SignIn() {
  std::unique_ptr<SignInResponse> response(
      m_signIn->SignIn(m_dashboardUrl.c_str(), m_userName.c_str(), m_password.c_str()));
  if (!response || !response->GetSucceeded()) {
    // Without a reply the text is emptied, so a message from an earlier attempt does not linger
    // and HasMessage is false.
    m_errorMessage = response ? response->GetErrorMessage() : u"";
    return false;
  }
  // The cookie is taken over only once the identity is confirmed; a failed attempt leaves m_cookie
  // as it was.
  if (m_identity->RequestIdentity()) {
    m_cookie = response->GetCookie();
    return true;
  }
  // The password was accepted but the identity was not, so the session is ended again.
  // CIdentityProvider::SignOut returns 1 while another application instance runs, and the cached
  // cookie then stays.
  if (m_identity->SignOut() == 0) m_identity->ClearCookie();
  m_errorMessage = m_identity->GetErrorMessage();
  return false;
}

void CDashboardAuthenticationViewModel::Commit() {
  if (m_settings) m_settings->SetBool(kCredentialsKey, u"RememberMe", m_rememberPassword);
  const CSettingsUpdate update(m_localSettings);
  Store(u"Username", m_userName);
  if (m_rememberPassword)
    Store(u"Password", m_password);
  else
    m_localSettings->DeleteItem(kCredentialsKey, u"Password");
  Store(u"Cookie", m_cookie);
}

void CDashboardAuthenticationViewModel::Store(const char16_t* item, const std::u16string& plain) {
  std::u16string cipher;
  m_encryptor->Encrypt(plain.c_str(), cipher);
  m_localSettings->SetString(kCredentialsKey, item, cipher.c_str());
}

}  // namespace presenters
