#include "core/catalog/CustomCatalogItem.h"

#include <optional>
#include <string_view>

#include "core/catalog/CustomDefChange.h"
#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataFilters.h"
#include "groundwork/NumberUtil.h"

IMPLEMENT_PERSIST_CLASS(CCustomCatalogItem, "96423FD9-533F-41ED-8100-5211FCD13EC1")
// clang-format off
BEGIN_PERSIST_MAP(CCustomCatalogItem)
  PersistEntry<&CCustomCatalogItem::m_uiName>("UIItemName"),
  PersistEntry<&CCustomCatalogItem::m_uiNamePlural>("UIItemNamePlural"),
  PersistEntry<&CCustomCatalogItem::m_collectionType>("CollectionType"),
  PersistEntry<&CCustomCatalogItem::m_type>("ItemType"),
  PersistEntry<&CCustomCatalogItem::m_canCreate>("CanCreate"),
  PersistEntry<&CCustomCatalogItem::m_canDelete>("CanDelete"),
END_PERSIST_MAP()
// clang-format on

CCustomCatalogItem::CCustomCatalogItem(CDataDocument* document) : m_document(document) {}

CCustomCatalogItem::~CCustomCatalogItem() { CSubject<CCustomCatalogItem>::Notify(this, kNotifyDestroying, 0); }

std::u16string CCustomCatalogItem::GetItemFlag(int flag) const {
  switch (flag) {
    case IF_TYPE: return m_type;
    case IF_COLLECTIONTYPE: return groundwork::BaseIntToStr(m_collectionType, 10);
    case IF_UINAME: return m_uiName;
    case IF_UINAMEPLURAL: return m_uiNamePlural;
    case IF_CANCREATE: return m_canCreate ? u"1" : u"0";
    case IF_CANDELETE: return m_canDelete ? u"1" : u"0";
    default: return {};
  }
}

void CCustomCatalogItem::SetItemFlag(int flag, const char16_t* value) {
  const char16_t* text = value ? value : u"";
  bool changed = false;
  std::optional<CCustomDefChange> record;
  auto assignText = [&](std::u16string& field) {
    if (field == text) return;
    field = text;
    changed = true;
  };
  auto assignBool = [&](bool& field) {
    const bool on = groundwork::BaseStrToInt(text, 0) != 0;
    if (field == on) return;
    field = on;
    changed = true;
  };
  switch (flag) {
    case IF_TYPE:
      if (m_type != text) record.emplace(CCustomDefChange::ctItemTypeChanged, text, u"", m_type, text);
      assignText(m_type);
      break;
    case IF_COLLECTIONTYPE: {
      const int32_t type = ReadLeadingLong(text);
      changed = type != m_collectionType;
      m_collectionType = type;
      break;
    }
    case IF_UINAME:
      if (m_uiName != text) record.emplace(CCustomDefChange::ctItemUINameChanged, text, u"", m_uiName, text);
      assignText(m_uiName);
      break;
    case IF_UINAMEPLURAL: assignText(m_uiNamePlural); break;
    case IF_CANCREATE: assignBool(m_canCreate); break;
    case IF_CANDELETE: assignBool(m_canDelete); break;
    default: break;
  }
  if (!changed) return;
  if (record)
    CSubject<CCatalogItem>::NotifyCopy(this, kNotifyChanged, *record);
  else
    CSubject<CCatalogItem>::Notify(this, kNotifyChanged, 0);
}

void CCustomCatalogItem::DeleteProperty(const char16_t* property) {
  // Found as every lookup finds it; a definition of the attached category is not this
  // item's to remove (Remove leaves what it does not hold).
  if (CCatalogProperty* p = GetProperty(property)) GetProperties()->Remove(p);
}

void CCustomCatalogItem::AddItemToCollection(CDataItem* item) {
  if (!m_document || !item) return;
  if (std::u16string_view(item->GetItemType() ? item->GetItemType() : u"") != m_type) return;
  if (auto* record = dynamic_cast<CCustomDataItem*>(item)) m_document->GetCustomDataItems()->Add(record);
}

void CCustomCatalogItem::OnPostSave(CPersistStorage* storage) { storage->WriteCollection(*GetProperties(), nullptr); }

void CCustomCatalogItem::OnPostLoad(CPersistStorage* storage) {
  storage->ReadCollection(*GetProperties(), nullptr);
  for (uint32_t i = 0; CCatalogProperty* property = GetProperties()->GetAt(i); ++i)
    property->Attach(static_cast<CObserver<CCatalogProperty>*>(this));
}

void CCustomCatalogItem::SetPropertyFlag(const char16_t* property, int flag, const char16_t* value) {
  if (CCatalogProperty* p = GetProperty(property)) p->SetPropertyFlag(flag, value);
}

std::u16string CCustomCatalogItem::EscapeListString(const std::u16string& text) {
  std::u16string escaped;
  escaped.reserve(text.size());
  for (char16_t c : text) {
    if (c == u'/' || c == u'|' || c == u',') escaped += u'/';
    escaped += c;
  }
  return escaped;
}

std::u16string CCustomCatalogItem::MakeListValuesString(const CListValues& pairs) {
  std::u16string packed;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (i) packed += u',';
    packed += EscapeListString(pairs[i].first);
    packed += u'|';
    packed += EscapeListString(pairs[i].second);
  }
  return packed;
}

CListValues CCustomCatalogItem::EscapedPairsSplit(const char16_t* packed) {
  CListValues pairs;
  EscapedPairsSplit(packed, pairs);
  return pairs;
}

void CCustomCatalogItem::EscapedPairsSplit(const char16_t* packed, CListValues& pairs) {
  if (!packed || !*packed) return;
  std::u16string name, value;
  bool inValue = false;
  for (const char16_t* p = packed; *p; ++p) {
    if (*p == u'/') {
      // The next character is literal; a trailing escape adds nothing.
      if (!p[1]) break;
      (inValue ? value : name) += *++p;
    } else if (*p == u'|') {
      // A second separator in one pair is dropped; the value goes on.
      inValue = true;
    } else if (*p == u',') {
      pairs.emplace_back(std::move(name), std::move(value));
      name.clear();
      value.clear();
      inValue = false;
    } else {
      (inValue ? value : name) += *p;
    }
  }
  pairs.emplace_back(std::move(name), std::move(value));
}

CListValues CCustomCatalogItem::GetListValuesImpl(const char16_t* key) {
  return EscapedPairsSplit(GetPropertyFlag(key, PF_LISTVALUES, nullptr).c_str());
}

CDataItem* CCustomCatalogItem::CreateNewItemImpl() {
  auto* item = new CCustomDataItem(m_type.c_str());
  // Named and valued through the setters, so that a new record counts as a change.
  for (uint32_t i = 0; CCatalogProperty* definition = GetProperties()->GetAt(i); ++i) {
    auto* property = new CCustomDataProperty();
    property->SetName(definition->GetPropertyFlag(PF_NAME).c_str());
    property->SetValue(definition->GetPropertyFlag(PF_DEFAULT).c_str());
    item->GetCustomDataProperties()->Add(property);
  }
  return item;
}
