#pragma once
// Small builders of user categories for tests.

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CustomCatalogItem.h"

// A category of the type (also its display name), of many records ("1") or one ("2").
inline CCustomCatalogItem* MakeCategory(const char16_t* type, const char16_t* collectionType = u"1") {
  auto* category = new CCustomCatalogItem();
  category->SetItemFlag(IF_TYPE, type);
  category->SetItemFlag(IF_UINAME, type);
  category->SetItemFlag(IF_COLLECTIONTYPE, collectionType);
  return category;
}

// A field whose display names are its name.
inline void AddField(CCatalogItem* category, const char16_t* name, int dataFormat, int controlType,
                     const char16_t* defaultValue = u"") {
  category->CreateProperty(name, name, name, dataFormat, controlType, u"", u"", u"", u"", defaultValue);
}
