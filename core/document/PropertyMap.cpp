/*
 * Keeps settings as a list of name/value records and answers key queries by walking that list.
 * Exact lookups, replacements and removals share the private Find, so they act on the same first
 * match, while the substring forms run their own loops. The collection owns a record once an add
 * succeeds and deletes it on removal. Loading and saving pass the whole collection through the
 * storage, since the map's own field table is empty.
 */
#include "core/document/PropertyMap.h"

#include "core/model/PersistError.h"

namespace {

// The view borrows the caller's text and must not outlive it. The null check is needed because
// building a string view from a null pointer is undefined.
std::u16string_view TextOf(const char16_t* text) { return text ? std::u16string_view(text) : std::u16string_view(); }

}  // namespace

// ---- CProperty ----

IMPLEMENT_PERSIST_CLASS(CProperty, "7B0900F4-32F2-4c4d-AA31-E0D3EBE70FAE")
// clang-format off
BEGIN_PERSIST_MAP(CProperty)
  PersistEntry<&CProperty::m_name>("Name"),
  PersistEntry<&CProperty::m_value>("Value"),
END_PERSIST_MAP()
// clang-format on

CProperty::CProperty(const char16_t* name, const char16_t* value) : m_name(TextOf(name)), m_value(TextOf(value)) {}

void CProperty::SetName(const char16_t* name) { m_name = TextOf(name); }

void CProperty::SetValue(const char16_t* value) { m_value = TextOf(value); }

// ---- CPropertyMap ----

IMPLEMENT_PERSIST_CLASS(CPropertyMap, "5FDCE811-6DFA-49b2-8DBE-A8AC285D4ADC")
// clang-format off
BEGIN_PERSIST_MAP(CPropertyMap)
END_PERSIST_MAP()
// clang-format on

// The walk of CPropertyFind, without copying the key for every lookup.
CProperty* CPropertyMap::Find(const char16_t* key) const {
  const std::u16string_view wanted = TextOf(key);
  return m_properties.Find([wanted](const CProperty* property) { return wanted == property->GetName(); });
}

void CPropertyMap::SetValue(const char16_t* key, const char16_t* value) {
  if (CProperty* property = Find(key)) {
    property->SetValue(value);
    return;
  }
  auto* property = new CProperty(key, value);
  // A refused add leaves ownership here, so the new property is deleted and the map stays
  // unchanged.
  if (!m_properties.Add(property)) delete property;
}

const char16_t* CPropertyMap::GetValue(const char16_t* key) const {
  if (const CProperty* property = Find(key)) return property->GetValue();
  throw CPersistError(CPersistError::Reason::MissingMember, "missing property");
}

const char16_t* CPropertyMap::FindValue(const char16_t* key) const {
  const CProperty* property = Find(key);
  return property ? property->GetValue() : nullptr;
}

bool CPropertyMap::Contains(const char16_t* key, bool partial) const {
  if (!partial) return Find(key) != nullptr;
  const std::u16string_view part = TextOf(key);
  // The index is signed so that an empty map starts at -1 and skips the loop.
  for (int32_t i = m_properties.GetCount() - 1; i >= 0; --i)
    if (TextOf(m_properties.GetAt(static_cast<uint32_t>(i))->GetName()).find(part) != std::u16string_view::npos)
      return true;
  return false;
}

void CPropertyMap::Remove(const char16_t* key, bool partial) {
  if (!partial) {
    // Find has finished with the key before the property goes, so no copy is needed even when the
    // key is that property's own name.
    if (CProperty* property = Find(key)) m_properties.Remove(property);
    return;
  }
  if (m_properties.IsLocked()) return;
  // A copy: the key may be the name of a property that goes.
  const std::u16string part(TextOf(key));
  // From the back, so that the positions still to visit stay where they are.
  for (int32_t i = m_properties.GetCount() - 1; i >= 0; --i) {
    CProperty* property = m_properties.GetAt(static_cast<uint32_t>(i));
    if (property && TextOf(property->GetName()).find(part) != std::u16string_view::npos) m_properties.Remove(property);
  }
}

void CPropertyMap::Clear() { m_properties.RemoveAll(); }

void CPropertyMap::OnPostLoad(CPersistStorage* storage) { storage->ReadCollection(m_properties, nullptr); }

void CPropertyMap::OnPostSave(CPersistStorage* storage) { storage->WriteCollection(m_properties, nullptr); }
