#pragma once
// What every dialog of the main program asks first: whether it offers help, and which
// product name it shows. The desktop edition offers help, the server edition none.

#include "presenters/application/ProductNameProvider.h"

namespace presenters {

class IGenericDialogViewModel {
 public:
  virtual bool IsHelpAvailable() = 0;
  // Owned by the view model.
  virtual IProductNameProvider* GetProductNameProvider() = 0;
  // Dialog view models are deleted through this interface by the window that asked for
  // them.
  virtual ~IGenericDialogViewModel() = default;
};

class CTraditionalGenericDialogViewModel : public virtual IGenericDialogViewModel {
 public:
  CTraditionalGenericDialogViewModel() : m_productNameProvider(skuTraditional) {}
  bool IsHelpAvailable() override { return true; }
  IProductNameProvider* GetProductNameProvider() override { return &m_productNameProvider; }

 private:
  CProductNameProvider m_productNameProvider;
};

class CTessarinGenericDialogViewModel : public virtual IGenericDialogViewModel {
 public:
  CTessarinGenericDialogViewModel() : m_productNameProvider(skuTessarin) {}
  bool IsHelpAvailable() override { return false; }
  IProductNameProvider* GetProductNameProvider() override { return &m_productNameProvider; }

 private:
  CProductNameProvider m_productNameProvider;
};

}  // namespace presenters
