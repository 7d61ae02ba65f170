/*
 * Chooses the name once, at construction; GetProductName then hands out the stored string.
 */
#include "presenters/application/ProductNameProvider.h"

#include "presenters/PresentersStrings.h"

namespace presenters {

CProductNameProvider::CProductNameProvider(ESKUType edition) {
  // An edition matching neither branch leaves the string empty.
  if (edition == skuTraditional)
    m_productName = LoadPresentersString(IDS_PRODUCT_NAME_DESKTOP);
  else if (edition == skuTessarin)
    m_productName = LoadPresentersString(IDS_PRODUCT_NAME_SERVER);
}

}  // namespace presenters
