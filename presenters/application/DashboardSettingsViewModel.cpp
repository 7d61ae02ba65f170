/*
 * Loads the remembered sign-in flag from the shared settings into a member, and lets it reach the
 * store again only through Save. The dashboard address is not cached: it is asked of the provider
 * on each call.
 */
#include "presenters/application/DashboardSettingsViewModel.h"

#include "presenters/application/ApplicationSettings.h"
#include "presenters/application/InterfaceIds.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"

namespace presenters {

CDashboardSettingsViewModel::CDashboardSettingsViewModel(IDependencyResolver* resolver)
    : m_settings(ResolveRequired<IRegistryService>(resolver, servicehub::kRegistryServiceGuid, "IRegistryService")),
      m_urlProvider(
          ResolveRequired<IDashboardUrlProvider>(resolver, IID_IDashboardUrlProvider, "IDashboardUrlProvider")) {
  // Runs only once both lookups have succeeded; the last argument is the fallback passed for an
  // absent value.
  m_rememberMe = m_settings->GetBool(kCredentialsKey, kRememberMeItem, false);
}

void CDashboardSettingsViewModel::Save() { m_settings->SetBool(kCredentialsKey, kRememberMeItem, m_rememberMe); }

const char16_t* CDashboardSettingsViewModel::GetDashboardUrl() { return m_urlProvider->GetDashboardUrl(); }

}  // namespace presenters
