#pragma once
// The application view model as the tool view models see it: a product name, a
// new-from-template command and a resolver that answers the product name and, through
// the fake main window, the window's callbacks.

#include <memory>
#include <string>

#include "presenters/application/ApplicationViewModel.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/commands/Command.h"
#include "presenters/tests/FakeMainWindow.h"

namespace presenters::test {

class FakeApplication : public CApplicationViewModel, public IDependencyResolver {
 public:
  explicit FakeApplication(std::u16string productName) {
    m_productName = std::move(productName);
    m_newTemplateCommand = std::make_unique<CDisabledCommand>();
  }
  IProjectInfo* GetProjectInfo() override { return nullptr; }
  void ProcessCommandLine(const char16_t*) override {}

  // The product name here, everything else from the window.
  bool Resolve(const GUID& iid, void** out) override {
    if (iid == IID_IProductNameProvider) {
      *out = static_cast<IProductNameProvider*>(this);
      return true;
    }
    return window.Resolve(iid, out);
  }

  FakeMainWindow window;
};

}  // namespace presenters::test
