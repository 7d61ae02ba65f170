#pragma once
// Global data as users read it: data-source paths ("/type/property") shown by the display
// names of the catalog, property names sorted by their display names, and the copy of one
// data item's values into another.

#include <string>

class CCatalogItem;
class CDataItem;
class CDataStore;

// The type's display name, then " / " and the property's display name when it has one;
// empty when the type has no display name, or for a null item or property.
std::u16string DataSrcToUIPathName(CCatalogItem* itemType, const char16_t* property);
// The same for a data-source path, with the type looked up in the store; empty for a null
// path or store and for a type the store does not know.
std::u16string DataSrcToUIPathName(const char16_t* dataSrcPath, CDataStore* store);

// Orders property names of one type by their display names (names without one count as
// the empty text), in the order of TextSortOrder.h: numbers by value first, then the rest
// in natural order. The catalog item is borrowed, must not be null and must outlive the
// predicate.
class CompareDisplayStringPredicate {
 public:
  explicit CompareDisplayStringPredicate(CCatalogItem* itemType) : m_itemType(itemType) {}
  bool operator()(const std::u16string& a, const std::u16string& b) const;

 private:
  CCatalogItem* m_itemType;
};

// Copies into the target every property value of the source's type (the target's type
// when the source has none) that differs and that the type accepts for the target; a
// refused value leaves the target's. A custom target first takes the properties its
// category defines. A rich-text value comes with the pictures it shows. Nothing for a null
// item or when neither has a type.
void CopyDataItemValues(CDataItem* source, CDataItem* target);
