/*
 * Serves an item's values from a list of named properties, matched by exact key, and reads the
 * GUID made at construction through "dataid". Writes reach only properties added beforehand, and
 * observers hear of a write only when it changes the value.
 */
#include "core/CustomDataItem.h"

#include <string_view>

#include "groundwork/EncodingUtil.h"

CCustomDataItem::CCustomDataItem(const char16_t* type) : m_type(type ? type : u"") { platform::CoCreateGuid(&m_guid); }

// Notifies here, while the type and the properties still exist for observers that read them.
CCustomDataItem::~CCustomDataItem() { NotifyDestroying(); }

CDataStore* CCustomDataItem::GetDataStore() const {
  if (CDataStore* own = CDataItem::GetDataStore()) return own;
  return m_attachedTo ? m_attachedTo->GetDataStore() : nullptr;
}

void CCustomDataItem::AddCustomDataProperty(const char16_t* name, const char16_t* value) {
  m_properties.Add(new CCustomDataProperty(name ? name : u"", value ? value : u""));
}

CCustomDataProperty* CCustomDataItem::FindProperty(const char16_t* key) const {
  const std::u16string_view k = key ? key : u"";
  return m_properties.Find([&](CCustomDataProperty* p) { return k == p->GetName(); });
}

std::u16string CCustomDataItem::GetPropertyImpl(const char16_t* key, EPropertyAccessOption) {
  if (std::u16string_view(key ? key : u"") == u"dataid") return groundwork::GUIDToString(m_guid, false);
  CCustomDataProperty* property = FindProperty(key);
  return property ? property->GetValue() : u"";
}

void CCustomDataItem::SetPropertyImpl(const char16_t* key, const char16_t* value, EPropertyAccessOption) {
  CCustomDataProperty* property = FindProperty(key);
  const std::u16string_view v = value ? value : u"";
  // A null value counts as empty, so writing null over an empty value notifies nobody.
  if (!property || v == property->GetValue()) return;
  property->SetValue(value);
  NotifyText(this, 0, key);
}
