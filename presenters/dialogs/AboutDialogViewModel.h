#pragma once
// The about box: caption, the edition's picture, the legal notice above, and below either
// the installed products (version, the program's date, the registered owner) or the
// contact text; "&System Info" starts the system information program when the registry
// names one that exists. The box implements IAboutDialogView and hands itself to
// Initialize when it is shown; the view model is created by the edition's dialog factory
// for each showing and deleted when the box has closed.
//
// The texts are RTF resources of presenters: the legal notice (its "<--other-->"
// paragraph emptied), the contact text, and the products template whose "<--user-->" and
// "<--modules-->" are filled once, at the first Initialize. Where the system records no
// owner, the box is licensed to the program's user (the name of the user's settings);
// where the installation records no version, the version the program was built as shows.
// Other missing values leave their parts empty; a program file that cannot be read leaves
// the date empty.

#include <string>

#include "presenters/application/ProductNameProvider.h"
#include "presenters/dialogs/GenericDialogViewModel.h"

namespace groundwork {
class IWindowsRegistryProxy;
}
class IRegistryService;

namespace presenters {

class IApplicationSettings;
class IDependencyResolver;
class IScreenInfoProvider;

// Implemented by the about box.
class IAboutDialogView {
 public:
  virtual void SetCreditsText(const char16_t* text) = 0;
  virtual void SetCreditsCaret(int position) = 0;
  virtual void ScrollCreditsToCaret() = 0;
  virtual void SetModulesText(const char16_t* text) = 0;
  virtual void SetModulesCaret(int position) = 0;
  virtual void ScrollModulesToCaret() = 0;
  // Each shows that edition's picture and hides the others.
  virtual void ShowServerEditionImage() = 0;
  virtual void ShowDesktopEditionImage() = 0;
  virtual void SetCaption(const char16_t* caption) = 0;
  // Multiplies the font sizes of the buttons and text areas.
  virtual void ScaleFonts(double factor) = 0;
  virtual void ShowSystemInfoButton(bool show) = 0;

 protected:
  ~IAboutDialogView() = default;
};

// Starts the system information program; each application view model owns one.
class IDisplaySystemInfoCallback {
 public:
  virtual void DisplaySystemInfo(const char16_t* path) = 0;

 protected:
  ~IDisplaySystemInfoCallback() = default;
};

// Starts the program at the path directly, without a shell and without arguments; a
// failure is not reported.
class CDisplaySystemInfoCallback : public IDisplaySystemInfoCallback {
 public:
  void DisplaySystemInfo(const char16_t* path) override;
};

class IAboutDialogViewModel : public virtual IGenericDialogViewModel {
 public:
  virtual void Initialize(IAboutDialogView* view) = 0;
  // Each does nothing before Initialize.
  virtual void ShowInstalledProducts() = 0;
  virtual void ShowContactInformation() = 0;
  virtual void ShowSystemInformation() = 0;
};

// The short date (user locale) of the file's last write; empty when it cannot be read.
std::u16string ShortFileDate(const std::u16string& path);

class CBaseAboutDialogViewModel : public IAboutDialogViewModel {
 public:
  bool IsHelpAvailable() override { return false; }
  IProductNameProvider* GetProductNameProvider() override { return &m_productNameProvider; }
  void Initialize(IAboutDialogView* view) override;
  void ShowInstalledProducts() override;
  void ShowContactInformation() override;
  void ShowSystemInformation() override;

 protected:
  // Throws "Cannot resolve dependency" without the application settings, the
  // system-information callback, the screen information or the registry proxy.
  CBaseAboutDialogViewModel(IDependencyResolver* resolver, ESKUType edition, unsigned int captionId);

  // The date of the program file, as the products text shows it: the running program's
  // own file, in both editions.
  virtual std::u16string GetProgramFileDate();
  virtual void ShowEditionImage(IAboutDialogView* view) = 0;

 private:
  void BuildInstalledProducts();
  void ShowModules(const std::u16string& text);

  std::u16string m_caption;
  std::u16string m_systemInfoPath;
  std::u16string m_creditsText;
  std::u16string m_installedProductsText;  // built at the first Initialize
  std::u16string m_contactText;
  groundwork::IWindowsRegistryProxy* m_registry;     // not owned
  IDisplaySystemInfoCallback* m_systemInfoCallback;  // not owned
  IApplicationSettings* m_settings;                  // not owned
  IScreenInfoProvider* m_screen;                     // not owned
  // The program's own settings, whose user's name stands in for a registered owner the
  // system does not record; not owned, null when the resolver has none.
  IRegistryService* m_userSettings;
  IAboutDialogView* m_view = nullptr;  // not owned; set by Initialize
  CProductNameProvider m_productNameProvider;
};

class CTraditionalAboutDialogViewModel : public CBaseAboutDialogViewModel {
 public:
  explicit CTraditionalAboutDialogViewModel(IDependencyResolver* resolver);

 protected:
  void ShowEditionImage(IAboutDialogView* view) override;
};

class CTessarinAboutDialogViewModel : public CBaseAboutDialogViewModel {
 public:
  explicit CTessarinAboutDialogViewModel(IDependencyResolver* resolver);

 protected:
  void ShowEditionImage(IAboutDialogView* view) override;
};

}  // namespace presenters
