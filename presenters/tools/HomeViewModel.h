#pragma once
// The view models of the project home page ("Project Today") of both editions: the HTML
// of the "Welcome" section, the customize-home-page dialog's view model, the command that
// adds a tool from a template and the product name. The home view owns its view model.

#include <string>

#include "presenters/application/ProductNameProvider.h"

namespace presenters {

class ICommand;
class IApplicationViewModel;
class ICustomizeHomepageDialogViewModel;

// Whether the welcome section's content shows.
enum class EWelcomeSection { kExpanded, kCollapsed };

class IHomeViewModel {
 public:
  virtual ~IHomeViewModel() = default;
  // Valid until the next call or the view model's end; the view copies it at once.
  virtual const char16_t* GetWelcomeHtml(EWelcomeSection section) = 0;
  // A new object on every call, owned by the caller.
  virtual ICustomizeHomepageDialogViewModel* CreateCustomizeHomepageDialogViewModel() = 0;
  // The application view model's new-from-template command; borrowed.
  virtual ICommand* GetNewCommand() = 0;
  // Valid while the view model lives.
  virtual const char16_t* GetProductName() = 0;
};

// The desktop edition: a fixed welcome section of three columns of links, whose heading
// arrow collapses or expands it. One buffer, reserved once, is rebuilt on every call.
class CTraditionalHomeViewModel : public IHomeViewModel {
 public:
  explicit CTraditionalHomeViewModel(IApplicationViewModel* application);
  const char16_t* GetWelcomeHtml(EWelcomeSection section) override;
  ICustomizeHomepageDialogViewModel* CreateCustomizeHomepageDialogViewModel() override;
  ICommand* GetNewCommand() override;
  const char16_t* GetProductName() override { return m_productName.GetProductName(); }

  // Room for the built section (about 1,400 characters).
  static constexpr size_t kWelcomeCapacity = 2000;

 private:
  std::u16string m_welcomeHtml;
  IApplicationViewModel* m_application;  // not owned
  CProductNameProvider m_productName{skuTraditional};
};

// The server edition's home page has no welcome section: the text is always empty.
class CTessarinHomeViewModel : public IHomeViewModel {
 public:
  explicit CTessarinHomeViewModel(IApplicationViewModel* application);
  const char16_t* GetWelcomeHtml(EWelcomeSection) override { return m_welcomeHtml.c_str(); }
  ICustomizeHomepageDialogViewModel* CreateCustomizeHomepageDialogViewModel() override;
  ICommand* GetNewCommand() override;
  const char16_t* GetProductName() override { return m_productName.GetProductName(); }

  static constexpr size_t kWelcomeCapacity = 100;

 private:
  IApplicationViewModel* m_application;  // not owned
  std::u16string m_welcomeHtml;
  CProductNameProvider m_productName{skuTessarin};
};

}  // namespace presenters
