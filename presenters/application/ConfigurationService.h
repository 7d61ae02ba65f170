#pragma once
// The configuration service: the entry of the view models into the main program. The main
// program registers one under kConfigurationServiceGuid; its windows ask it for the view
// models of the edition that runs, for where the settings files lie and for the main
// window's icon and first caption. Every object it creates is owned by the caller and
// deleted through the interface's virtual destructor. User-interface thread only.
//
// Declared here ahead of its implementation; the slot order is the interface's contract.

#include <string>

#include "presenters/application/Edition.h"
#include "servicehub/ServiceBroker.h"

namespace presenters {

class IApplicationViewModel;
class IDependencyResolver;
class IGenericDialogViewModel;
class ISplashScreenViewModel;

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

}  // namespace presenters
