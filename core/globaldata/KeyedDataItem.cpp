/*
 * Keeps an item's texts in a map whose keys are fixed at construction. Reads of unknown keys fall
 * back to an empty text, and writes reach only keys already there.
 */
#include "core/globaldata/KeyedDataItem.h"

#include <string_view>

#include "groundwork/EncodingUtil.h"

CKeyedDataItem::CKeyedDataItem(const char16_t* type, std::initializer_list<const char16_t*> keys) : m_type(type) {
  platform::CoCreateGuid(&m_guid);
  for (const char16_t* key : keys) m_values.emplace(key, std::u16string());
}

// Notifies here, while the map and the GUID still exist; the base destructor runs after both are
// gone.
CKeyedDataItem::~CKeyedDataItem() { NotifyDestroying(); }

const std::u16string& CKeyedDataItem::GetValue(const char16_t* key) const {
  // Static, so that the returned reference outlives the call.
  static const std::u16string kEmpty;
  auto it = m_values.find(std::u16string_view(key ? key : u""));
  return it == m_values.end() ? kEmpty : it->second;
}

std::u16string CKeyedDataItem::GetPropertyImpl(const char16_t* key, EPropertyAccessOption) {
  if (std::u16string_view(key ? key : u"") == u"dataid") return groundwork::GUIDToString(m_guid, false);
  return GetValue(key);
}

void CKeyedDataItem::SetPropertyImpl(const char16_t* key, const char16_t* value, EPropertyAccessOption) {
  auto it = m_values.find(std::u16string_view(key ? key : u""));
  const std::u16string_view v = value ? value : u"";
  if (it == m_values.end() || it->second == v) return;
  it->second = v;
  NotifyText(this, kNotifyChanged, key);
}
