#include "presenters/application/ConfigurationService.h"

#include "dashlink/Proxies.h"
#include "dashlink/SignIn.h"
#include "dashlink/WebRequest.h"
#include "groundwork/EncryptionUtil.h"
#include "groundwork/FileUtil.h"
#include "groundwork/PathBuilder.h"
#include "presenters/PresentersStrings.h"
#include "presenters/application/ApplicationSettings.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/application/TessarinApplicationViewModel.h"
#include "presenters/application/TraditionalApplicationViewModel.h"
#include "presenters/application/UICallbacks.h"
#include "presenters/dialogs/GenericDialogViewModel.h"
#include "presenters/dialogs/SplashScreenViewModel.h"
#include "presenters/workflows/DashboardAuthenticationViewModel.h"
#include "presenters/workflows/IdentityProvider.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"

namespace presenters {
namespace {

constexpr int kApplicationDataFolder = 26;
constexpr int kLocalDataFolder = 28;

bool IsKnown(ESKUType edition) { return edition == skuTraditional || edition == skuTessarin; }

// "<special folder>Corvanta/<product folder>/<file>", the folder created when missing (a
// failure is left to whoever opens the file).
std::u16string SettingsFile(int specialFolder, const char16_t* productFolder, const char16_t* fileName) {
  const std::u16string root = groundwork::GetSpecialFolder(specialFolder);
  if (root.empty()) return {};
  groundwork::CPathBuilder path(root.c_str());
  path.AddFolder(u"Corvanta");
  path.AddFolder(productFolder);
  groundwork::CreateFolder(path.GetDirectory());
  path.SetFileName(fileName);
  return path.GetPath();
}

}  // namespace

CConfigurationService::CConfigurationService() = default;
CConfigurationService::~CConfigurationService() = default;

void CConfigurationService::Initialize(ESKUType edition, IDependencyResolver* resolver) {
  m_edition = edition;
  m_parent = resolver;
}

IApplicationViewModel* CConfigurationService::CreateApplicationViewModel() {
  switch (m_edition) {
    case skuTraditional: return new CTraditionalApplicationViewModel(static_cast<IDependencyResolver*>(this));
    case skuTessarin: return CreateServerApplicationViewModel();
    default: return nullptr;
  }
}

IApplicationViewModel* CConfigurationService::CreateServerApplicationViewModel() {
  auto* self = static_cast<IDependencyResolver*>(this);
  auto* settings = ResolveRequired<ITessarinApplicationSettings>(self, IID_ITessarinApplicationSettings,
                                                                 "ITessarinApplicationSettings");
  if (!m_identity) {
    m_proxyFactory = std::make_unique<CProxyFactory>();
    m_identity = std::make_unique<CIdentityProvider>(m_proxyFactory.get(), settings->GetDashboardUrl(), self);
  }
  if (!m_identity->RestoreSession() && !ShowSignIn(settings)) return nullptr;
  return new CTessarinApplicationViewModel(m_identity->GetUserRole(), self, m_identity.get());
}

bool CConfigurationService::ShowSignIn(ITessarinApplicationSettings* settings) {
  auto* self = static_cast<IDependencyResolver*>(this);
  auto* dialog = ResolveRequired<ITessarinSignInUICallback>(self, IID_ITessarinSignInUICallback);
  WebRequestFactory requests;
  CSignInProxy signIn(&requests);
  CEncryptor encryptor;
  CDashboardAuthenticationViewModel viewModel(
      &signIn, ResolveRequired<IRegistryService>(self, servicehub::kRegistryServiceGuid, "IRegistryService"),
      ResolveRequired<ILocalRegistryService>(self, servicehub::kLocalRegistryServiceGuid, "ILocalRegistryService"),
      &encryptor, m_identity.get(), settings->GetDashboardUrl());
  return dialog->ShowSignInDialog(&viewModel);
}

IGenericDialogViewModel* CConfigurationService::CreateGenericDialogViewModel() {
  switch (m_edition) {
    case skuTraditional: return new CTraditionalGenericDialogViewModel();
    case skuTessarin: return new CTessarinGenericDialogViewModel();
    default: return nullptr;
  }
}

ISplashScreenViewModel* CConfigurationService::CreateSplashScreenViewModel(ESKUType edition) {
  switch (edition) {
    case skuTraditional: return new CTraditionalSplashScreenViewModel();
    case skuTessarin: return new CTessarinSplashScreenViewModel();
    default: return nullptr;
  }
}

std::u16string CConfigurationService::GetSharedSettingsLocation(ESKUType edition) {
  if (!IsKnown(edition)) return {};
  return SettingsFile(kApplicationDataFolder, edition == skuTraditional ? u"Lumivane" : u"Tessarin Tools",
                      u"settings.xml");
}

std::u16string CConfigurationService::GetLocalSettingsLocation(ESKUType edition) {
  if (edition != skuTessarin) return {};
  return SettingsFile(kLocalDataFolder, u"Tessarin Tools", u"localData.xml");
}

const char* CConfigurationService::GetAppIconResourceId(ESKUType edition) {
  if (edition == skuTraditional) m_iconResourceName = "IDI_MAINAPP";
  if (edition == skuTessarin) m_iconResourceName = "IDI_MAINAPP_TESSARIN";
  return m_iconResourceName.c_str();
}

std::u16string CConfigurationService::GetInitialMainWindowCaption(ESKUType edition) {
  return LoadPresentersString(edition == skuTessarin ? IDS_MAIN_WINDOW_CAPTION_SERVER
                                                     : IDS_MAIN_WINDOW_CAPTION_DESKTOP);
}

bool CConfigurationService::Resolve(const GUID& iid, void** out) {
  *out = nullptr;
  return m_parent && m_parent->Resolve(iid, out) && *out;
}

}  // namespace presenters
