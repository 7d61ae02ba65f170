/*
 * Asks the server who the user is, and restores or ends a session around that answer. The cookie
 * exists in two places: enciphered in the local settings, and in the internet cache, which
 * RestoreSession fills from the settings. Another running application instance has opposite
 * effects: RestoreSession requires one, while SignOut refuses to act when there is one.
 */
#include "presenters/workflows/IdentityProvider.h"

#include "dashlink/IdentityResponse.h"
#include "dashlink/InternetCache.h"
#include "dashlink/Proxies.h"
#include "groundwork/EncryptionUtil.h"
#include "groundwork/ProcessChecker.h"
#include "presenters/PresentersStrings.h"
#include "presenters/application/DependencyResolver.h"
#include "presenters/application/InterfaceIds.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"

namespace presenters {

namespace {

// CDashboardAuthenticationViewModel::Commit writes the cookie under the same key and item name; if
// the two spellings differ, RestoreSession finds nothing.
constexpr char16_t kCredentialsKey[] = u"\\Dashboard\\Credentials";
constexpr char16_t kCookieItem[] = u"Cookie";

}  // namespace

CIdentityProvider::CIdentityProvider(IProxyFactory* factory, const char16_t* serverAddress,
                                     IDependencyResolver* resolver)
    : m_factory(factory),
      m_identityProxy(CreateProxy<IIdentityProxy>(factory, IID_IIdentityProxy)),
      m_localSettings(ResolveRequired<ILocalRegistryService>(resolver, servicehub::kLocalRegistryServiceGuid,
                                                             "ILocalRegistryService")),
      m_processChecker(ResolveOrMake<IProcessChecker, groundwork::CProcessChecker>(resolver, IID_IProcessChecker,
                                                                                   m_ownProcessChecker)),
      m_cache(ResolveOrMake<IInternetCache, CInternetCache>(resolver, IID_IInternetCache, m_ownCache)),
      m_encryptor(ResolveOrMake<IEncryptor, CEncryptor>(resolver, IID_IEncryptor, m_ownEncryptor)),
      m_serverAddress(serverAddress ? serverAddress : u"") {}

CIdentityProvider::~CIdentityProvider() = default;

bool CIdentityProvider::RequestIdentity() {
  if (!m_identityProxy) return false;
  std::unique_ptr<CIdentityResponse> reply(m_identityProxy->GetIdentity(m_serverAddress));
  if (!reply) return false;
  // Role and name change only on success, so a failed request keeps the values of the last
  // successful one.
  if (reply->GetSucceeded()) {
    m_userRole = reply->GetUserRole();
    m_userName = reply->GetUsername();
    return true;
  }
  m_errorMessage = reply->GetErrorMessage();
  // The server answers a user without a role with no text of its own: the user must still
  // learn why the sign-in failed.
  if (m_errorMessage.empty() && reply->GetErrorCode() == kDashNoRole)
    m_errorMessage = LoadPresentersString(IDS_DASHBOARD_NO_ROLE);
  return false;
}

bool CIdentityProvider::RestoreSession() {
  if (!m_processChecker->FindAnotherApplicationInstance()) return false;
  const std::u16string stored = m_localSettings->GetString(kCredentialsKey, kCookieItem, u"");
  if (stored.empty()) return false;
  std::u16string cookie;
  m_encryptor->Decrypt(stored.c_str(), cookie);
  // Must come before RequestIdentity: GetIdentity is given only the address, so the cookie has to
  // be in the cache by then.
  m_cache->SetCookie(m_serverAddress.c_str(), cookie.c_str());
  const bool restored = RequestIdentity();
  // Every failure counts, a missing reply included. With the stored item gone, the next
  // RestoreSession stops at the empty text without asking the server.
  if (!restored) {
    DeleteStoredCookie();
    ClearCookie();
  }
  return restored;
}

int CIdentityProvider::SignOut() {
  // Nothing is sent and the stored cookie stays; the 1 tells the caller to leave the cached cookie
  // alone too.
  if (m_processChecker->FindAnotherApplicationInstance()) return 1;
  int result = 0;
  if (auto proxy = CreateProxy<ISignOutProxy>(m_factory, IID_ISignOutProxy)) {
    std::unique_ptr<CSignOutResponse> reply(proxy->SignOut(m_serverAddress));
    // The condition is the whole && expression, so a missing reply gives 0, just as a zero result
    // from the server does.
    result = reply && reply->GetSignOutResult() ? 1 : 0;
  }
  // Done whatever the server answered; the cached cookie is left to the caller, who removes it
  // with ClearCookie.
  DeleteStoredCookie();
  return result;
}

void CIdentityProvider::ClearCookie() { m_cache->DeleteCookie(m_serverAddress.c_str()); }

void CIdentityProvider::DeleteStoredCookie() { m_localSettings->DeleteItem(kCredentialsKey, kCookieItem); }

}  // namespace presenters
