#pragma once
// The dashboard page of the server edition's options dialog: the dashboard's address and
// whether the sign-in credentials are remembered. The flag is read from the shared
// settings at construction and written back only by Save.

#include "presenters/application/DependencyResolver.h"

class IRegistryService;

namespace presenters {

class IDashboardUrlProvider;

class IDashboardSettingsViewModel {
 public:
  virtual void Save() = 0;
  virtual bool GetRememberMe() = 0;
  virtual void SetRememberMe(bool rememberMe) = 0;
  virtual const char16_t* GetDashboardUrl() = 0;

 protected:
  ~IDashboardSettingsViewModel() = default;
};

// Where the flag is kept in the shared settings.
inline constexpr char16_t kCredentialsKey[] = u"\\Dashboard\\Credentials";
inline constexpr char16_t kRememberMeItem[] = u"RememberMe";

class CDashboardSettingsViewModel : public IDashboardSettingsViewModel {
 public:
  // Throws std::runtime_error "Cannot resolve dependency IRegistryService." or "...
  // IDashboardUrlProvider." when the resolver lacks one of them.
  explicit CDashboardSettingsViewModel(IDependencyResolver* resolver);
  virtual ~CDashboardSettingsViewModel() = default;

  void Save() override;
  bool GetRememberMe() override { return m_rememberMe; }
  void SetRememberMe(bool rememberMe) override { m_rememberMe = rememberMe; }
  const char16_t* GetDashboardUrl() override;

 private:
  bool m_rememberMe = false;
  IRegistryService* m_settings;          // not owned
  IDashboardUrlProvider* m_urlProvider;  // not owned
};

}  // namespace presenters
