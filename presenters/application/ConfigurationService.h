#pragma once
// The configuration service: the entry of the view models into the main program. The main
// program registers one under kConfigurationServiceGuid; its windows ask it for the view
// models of the edition that runs, for where the settings files lie and for the main
// window's icon and first caption. Every object it creates is owned by the caller and
// deleted through the interface's virtual destructor. User-interface thread only.
//
// The slot order of IConfigurationService is the interface's contract.

#include <memory>
#include <string>

#include "presenters/application/DependencyResolver.h"
#include "presenters/application/Edition.h"
#include "servicehub/ServiceBroker.h"

class IProxyFactory;

namespace presenters {

class IApplicationViewModel;
class IIdentityProvider;
class IDependencyResolver;
class IGenericDialogViewModel;
class ISplashScreenViewModel;
class ITessarinApplicationSettings;

class IConfigurationService : public IBaseService {
 public:
  // Stores the edition and the main window's resolver; called once, before the factories.
  virtual void Initialize(ESKUType edition, IDependencyResolver* resolver) = 0;
  // Null before Initialize and for an unknown edition.
  virtual IApplicationViewModel* CreateApplicationViewModel() = 0;
  virtual IGenericDialogViewModel* CreateGenericDialogViewModel() = 0;
  // Decided by the argument, not the stored edition (the splash shows before Initialize).
  virtual ISplashScreenViewModel* CreateSplashScreenViewModel(ESKUType edition) = 0;
  // The settings files' full paths; empty for an edition without one.
  virtual std::u16string GetSharedSettingsLocation(ESKUType edition) = 0;
  virtual std::u16string GetLocalSettingsLocation(ESKUType edition) = 0;
  // Valid until the next call or the service's destruction.
  virtual const char* GetAppIconResourceId(ESKUType edition) = 0;
  virtual std::u16string GetInitialMainWindowCaption(ESKUType edition) = 0;
  virtual ~IConfigurationService() = default;
};

// The service itself. The main program's service-object template supplies AddRef and
// Release. Before Initialize it knows no edition and no parent: it creates no application
// or generic dialog view model and resolves nothing; the operations that take an edition
// work in both states. Any edition but skuTraditional and skuTessarin is unknown.
//
// The server edition's view model needs a signed-in user: the first call makes the
// identity provider, kept for the run, and restores the session of another instance or
// shows the sign-in dialog. A user who leaves the dialog gets null, and the main window
// ends the program. The provider signs the user out when the view model goes.
class CConfigurationService : public IConfigurationService, public IDependencyResolver {
 public:
  CConfigurationService();
  ~CConfigurationService() override;

  bool IsAvailable() override { return true; }
  void Initialize(ESKUType edition, IDependencyResolver* resolver) override;
  IApplicationViewModel* CreateApplicationViewModel() override;
  IGenericDialogViewModel* CreateGenericDialogViewModel() override;
  ISplashScreenViewModel* CreateSplashScreenViewModel(ESKUType edition) override;
  // "Corvanta/Lumivane/settings.xml" or "Corvanta/Tessarin Tools/settings.xml" in the
  // application-data folder, the folder created when missing.
  std::u16string GetSharedSettingsLocation(ESKUType edition) override;
  // "Corvanta/Tessarin Tools/localData.xml" in the local data folder for the server
  // edition only.
  std::u16string GetLocalSettingsLocation(ESKUType edition) override;
  // "IDI_MAINAPP" or "IDI_MAINAPP_TESSARIN"; the previous answer for an unknown edition.
  const char* GetAppIconResourceId(ESKUType edition) override;
  // "Tessarin Tools" for the server edition, "Lumivane" for every other value.
  std::u16string GetInitialMainWindowCaption(ESKUType edition) override;
  // Forwards to the parent; answers nothing of its own.
  bool Resolve(const GUID& iid, void** out) override;

 private:
  // Null when the user left the sign-in dialog.
  IApplicationViewModel* CreateServerApplicationViewModel();
  // The sign-in dialog over the provider; true when the user signed in.
  bool ShowSignIn(ITessarinApplicationSettings* settings);

  ESKUType m_edition = skuUnknown;
  IDependencyResolver* m_parent = nullptr;  // not owned: the main window
  std::string m_iconResourceName;
  // The server edition's sign-in, made on first use and kept for the run; the provider
  // uses the factory.
  std::unique_ptr<IProxyFactory> m_proxyFactory;
  std::unique_ptr<IIdentityProvider> m_identity;
};

}  // namespace presenters
