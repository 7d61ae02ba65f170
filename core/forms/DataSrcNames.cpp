/*
 * Turns catalog types and properties into the names users read, orders property names by them, and
 * copies values between data items. The path overload splits its text, finds the type in the store
 * and leaves the joining to the item overload. The copy works in two phases: it first prepares the
 * custom properties of the target, then walks the catalog's property list and sets values one by
 * one.
 */
#include "core/forms/DataSrcNames.h"

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/forms/TextSortOrder.h"
#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataStore.h"
#include "core/globaldata/Filter.h"
#include "groundwork/NumberUtil.h"

std::u16string DataSrcToUIPathName(CCatalogItem* itemType, const char16_t* property) {
  if (!itemType || !property) return {};
  std::u16string text = itemType->GetItemFlag(IF_UINAME);
  // A type without a display name ends it here, even if the property has one, so the result cannot
  // start with " / ".
  if (text.empty()) return text;
  const std::u16string propertyText = itemType->GetPropertyFlag(property, PF_UINAME, nullptr);
  if (!propertyText.empty()) text += u" / " + propertyText;
  return text;
}

std::u16string DataSrcToUIPathName(const char16_t* dataSrcPath, CDataStore* store) {
  if (!dataSrcPath || !store) return {};
  std::u16string type;
  std::u16string property;
  SplitDataSrcPath(dataSrcPath, type, property);
  CCatalogItem* itemType = store->GetCatalogItemByType(type.c_str());
  return itemType ? DataSrcToUIPathName(itemType, property.c_str()) : std::u16string();
}

bool CompareDisplayStringPredicate::operator()(const std::u16string& a, const std::u16string& b) const {
  // Two properties with the same display name are equivalent here, so an ordered set or map using
  // this predicate would keep just one of them.
  return CTextSortKey(m_itemType->GetPropertyFlag(a.c_str(), PF_UINAME, nullptr)) <
         CTextSortKey(m_itemType->GetPropertyFlag(b.c_str(), PF_UINAME, nullptr));
}

void CopyDataItemValues(CDataItem* source, CDataItem* target) {
  if (!source || !target) return;
  CCatalogItem* catalog = source->GetCatalogItem();
  if (!catalog) catalog = target->GetCatalogItem();
  if (!catalog) return;

  // A custom target takes the properties its category defines before it can hold them.
  auto* customTarget = dynamic_cast<CCustomDataItem*>(target);
  // A target that is not custom itself may have an attached item, which is paired with the
  // attached catalog item. A custom target whose catalog is not custom gets null in the else
  // branch, so nothing is updated.
  if (auto* category = dynamic_cast<CCustomCatalogItem*>(catalog); customTarget && category) {
    customTarget->UpdateDataProperties(category, nullptr);
  } else if (CCustomDataItem* attached = customTarget ? nullptr : target->GetAttachedDataItem()) {
    if (auto* attachedCategory = dynamic_cast<CCustomCatalogItem*>(catalog->GetAttachedCatalogItem())) {
      attached->UpdateDataProperties(attachedCategory, nullptr);
    }
  }

  for (const std::u16string& name : catalog->GetPropertyList()) {
    const std::u16string value = source->GetProperty(name.c_str());
    if (target->GetProperty(name.c_str()) == value) continue;
    // The check sees the target with the earlier properties of the list already copied, so list
    // order can matter to a check that looks at other properties.
    if (!catalog->Validate(target, name.c_str(), value.c_str(), CCatalogItem::voListIndex)) continue;
    target->SetProperty(name.c_str(), value.c_str());
    // The HTML of a rich-text value names its pictures; without them it would show none.
    const std::u16string controlType = catalog->GetPropertyFlag(name.c_str(), PF_CONTROLTYPE, nullptr);
    if (groundwork::BaseStrToInt(controlType.c_str(), 0) == CONTROLTYPE_MEMO) {
      const std::u16string pictures = source->GetProperty(name.c_str(), CDataItem::paoImageData);
      if (!pictures.empty()) target->SetProperty(name.c_str(), pictures.c_str(), CDataItem::paoImageData);
    }
  }
}
