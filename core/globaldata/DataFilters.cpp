/*
 * Answers for one object at a time whether it meets a criterion fixed at construction. The type,
 * property, flag or GUID is read afresh on each call, so a later change of the object can change
 * the answer.
 */
#include "core/globaldata/DataFilters.h"

#include "core/catalog/CatalogItem.h"
#include "core/globaldata/DataItem.h"

namespace {
// A null type therefore matches a filter for the empty type.
bool SameText(const char16_t* text, const std::u16string& expected) { return (text ? text : u"") == expected; }
}  // namespace

bool CDataTypeFilter::IsValid(CDataItem* item) const { return SameText(item->GetItemType(), m_type); }

bool CFilterByPropertyValue::IsValid(CDataItem* item) const {
  if (!SameText(item->GetItemType(), m_type)) return false;
  const auto option = m_listValue ? CDataItem::paoListValue : CDataItem::paoDefault;
  return item->GetProperty(m_key.c_str(), option) == m_value;
}

bool CCollectionTypeFilter::IsValid(CCatalogItem* item) const {
  return ReadFlagNumber(item->GetItemFlag(IF_COLLECTIONTYPE)) == m_collectionType;
}

// Without m_isSet, an item whose own GUID is null would match a search for the null GUID.
bool CDataItemFindByGUID::operator()(CDataItem* item) const { return m_isSet && item->GetGUID() == m_guid; }

bool CCatalogTypeFind::operator()(CCatalogItem* item) const { return item->GetItemFlag(IF_TYPE) == m_type; }

bool CCatalogPropertyFind::operator()(CCatalogProperty* property) const {
  return property->GetPropertyFlag(PF_NAME) == m_name;
}
