#pragma once
// The product name of an edition, as every dialog and the main window's caption show it.

#include <string>

#include "presenters/application/Edition.h"

namespace presenters {

class IProductNameProvider {
 public:
  virtual ~IProductNameProvider() = default;
  // Owned by the provider, valid while it lives.
  virtual const char16_t* GetProductName() = 0;
};

// "Lumivane" for the desktop edition, "Tessarin Tools" for the server edition, empty for
// any other value.
class CProductNameProvider : public virtual IProductNameProvider {
 public:
  explicit CProductNameProvider(ESKUType edition);
  const char16_t* GetProductName() override { return m_productName.c_str(); }

 private:
  std::u16string m_productName;
};

}  // namespace presenters
