#pragma once
// Who is signed in to the dashboard server: the user's name and role as the server tells
// them, the server's text when it cannot, the stored sign-in cookie reused while another
// instance of the program runs, and the sign-out. The stored cookie is the local setting
// "\Dashboard\Credentials" "Cookie", enciphered; the sign-in view model writes it, the
// provider reads and deletes it. User-interface thread only.

#include <memory>
#include <string>

class IEncryptor;
class IIdentityProxy;
class IInternetCache;
class ILocalRegistryService;
class IProcessChecker;
class IProxyFactory;

namespace presenters {

class IDependencyResolver;

class IIdentityProvider {
 public:
  virtual ~IIdentityProvider() = default;
  virtual bool RequestIdentity() = 0;
  // The server's text for the last failed identity request.
  virtual const char16_t* GetErrorMessage() = 0;
  // Reuses the stored cookie when another instance runs; a cookie the server no longer
  // takes is deleted.
  virtual bool RestoreSession() = 0;
  // 1 without signing out while another instance runs; otherwise the server's answer
  // (1 signed out, 0 not) and the stored cookie is deleted.
  virtual int SignOut() = 0;
  virtual int GetUserRole() = 0;
  // Removes the server address's cookies from the process's cookie store.
  virtual void ClearCookie() = 0;
  virtual const char16_t* GetUsername() = 0;
};

class CIdentityProvider : public IIdentityProvider {
 public:
  // Resolves the local settings (required), and the process checker, the cookie store and
  // the encryptor, making its own of those three when the resolver has none.
  CIdentityProvider(IProxyFactory* factory, const char16_t* serverAddress, IDependencyResolver* resolver);
  ~CIdentityProvider() override;
  CIdentityProvider(const CIdentityProvider&) = delete;
  CIdentityProvider& operator=(const CIdentityProvider&) = delete;

  bool RequestIdentity() override;
  const char16_t* GetErrorMessage() override { return m_errorMessage.c_str(); }
  bool RestoreSession() override;
  int SignOut() override;
  int GetUserRole() override { return m_userRole; }
  void ClearCookie() override;
  const char16_t* GetUsername() override { return m_userName.c_str(); }

 private:
  void DeleteStoredCookie();

  IProxyFactory* m_factory;  // not owned
  std::unique_ptr<IIdentityProxy> m_identityProxy;
  ILocalRegistryService* m_localSettings;  // not owned
  // Made here when the resolver had none; the pointers below name these or the resolved ones.
  std::unique_ptr<IProcessChecker> m_ownProcessChecker;
  std::unique_ptr<IInternetCache> m_ownCache;
  std::unique_ptr<IEncryptor> m_ownEncryptor;
  IProcessChecker* m_processChecker;
  IInternetCache* m_cache;
  IEncryptor* m_encryptor;
  std::u16string m_serverAddress;
  std::u16string m_errorMessage;
  std::u16string m_userName;
  int m_userRole = 0;
};

}  // namespace presenters
