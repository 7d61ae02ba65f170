/*
 * Keeps the named values of a user-defined record, or of the custom data attached to another item,
 * and migrates them when the definition of its category changes. The item owns a collection of
 * properties and observes both the collection and its members: an added property gets the item as
 * observer, and its later changes are passed on to the item's own observers. Reads and writes by
 * key go through a cached name list, which those same notices mark as stale. UpdateDataProperties
 * first converts existing values through the Apply functions, then adds missing fields and removes
 * vanished ones last.
 */
#include "core/globaldata/CustomDataItem.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/catalog/CustomDefChange.h"
#include "core/globaldata/Filter.h"
#include "core/globaldata/RichTextData.h"
#include "core/model/IdentityEvents.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/HtmlUtil.h"
#include "groundwork/MathUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"

IMPLEMENT_PERSIST_CLASS(CCustomDataProperty, "AFF5ED4A-F944-4C6E-B83F-CB28B41CAACE")
// clang-format off
BEGIN_PERSIST_MAP(CCustomDataProperty)
  PersistEntry<&CCustomDataProperty::m_name>("Name"),
  PersistEntry<&CCustomDataProperty::m_value>("Value"),
END_PERSIST_MAP()
// clang-format on

IMPLEMENT_PERSIST_CLASS(CCustomDataItem, "80ACDC28-6FEE-4497-B2F7-462E2EE8BF6D")
// clang-format off
BEGIN_PERSIST_MAP(CCustomDataItem)
  PersistEntry<&CCustomDataItem::m_type>("ItemType"),
END_PERSIST_MAP()
// clang-format on

namespace {

using groundwork::eRawFormat;
using groundwork::eUserFormat;

const char16_t* OrEmpty(const char16_t* text) { return text ? text : u""; }

}  // namespace

// ---- CCustomDataProperty ----

CCustomDataProperty::~CCustomDataProperty() { CSubject<CCustomDataProperty>::Notify(this, kNotifyDestroying, 0); }

// Callers store the new text first, so an observer that reads the property during the notice sees
// the new state.
void CCustomDataProperty::Changed(std::intptr_t data) {
  Notify(this, kNotifyChanged, data);
  SetDirty(true);
}

void CCustomDataProperty::SetName(const char16_t* name) {
  if (m_name == OrEmpty(name)) return;
  m_name = OrEmpty(name);
  Changed(0);
}

void CCustomDataProperty::SetValue(const char16_t* value) {
  if (m_value == OrEmpty(value)) return;
  m_value = OrEmpty(value);
  // The address of the name is non-zero even for an empty name, which is how the owning item tells
  // a value change from a rename (data 0). It points into m_name, so an observer that needs the
  // name later must copy it.
  Changed(reinterpret_cast<std::intptr_t>(m_name.c_str()));
}

// ---- CCustomDataItem ----

CCustomDataItem::CCustomDataItem(const char16_t* type)
    : m_type(OrEmpty(type)), m_properties(new CCustomDataProperties()) {
  m_properties->Attach(static_cast<CObserver<CCustomDataProperties>*>(this));
}

void CCustomDataItem::SetItemType(const char16_t* type) {
  m_type = OrEmpty(type);
  // The cast to void yields the address of the complete object, whichever of the several base
  // classes the caller holds.
  IdentityOfObjectMayHaveChanged(dynamic_cast<const void*>(this));
}

CCustomDataItem::~CCustomDataItem() {
  // Observers are told while the properties still exist, so they can read the item's values one
  // last time.
  CSubject<CCustomDataItem>::Notify(this, kNotifyDestroying, 0);
  NotifyDestroying();
  delete m_properties;
  m_properties = nullptr;
}

CDataStore* CCustomDataItem::GetDataStore() const {
  // An attached item without a store of its own asks its owner; with neither, the result is null.
  if (CDataStore* own = CDataItem::GetDataStore()) return own;
  return m_attachedTo ? m_attachedTo->GetDataStore() : nullptr;
}

void CCustomDataItem::AddCustomDataProperty(const char16_t* name, const char16_t* value) {
  m_properties->Add(new CCustomDataProperty(OrEmpty(name), OrEmpty(value)));
}

// Looks the key up in the cached list and confirms the hit against the property itself. If the
// list says "A" but the property is now called "B", the list is rebuilt and a second pass decides;
// the rebuilt names are current, so two passes are enough.
CCustomDataProperty* CCustomDataItem::FindProperty(const char16_t* key) {
  const std::u16string_view name = OrEmpty(key);
  for (int pass = 0; pass < 2; ++pass) {
    if (m_namesStale) {
      m_names.clear();
      for (uint32_t i = 0; CCustomDataProperty* property = m_properties->GetAt(i); ++i)
        m_names.emplace_back(property->GetName(), property);
      m_namesStale = false;
    }
    bool renamed = false;
    for (const auto& [known, property] : m_names) {
      if (known != name) continue;
      // The property is read or written next anyway; a name that changed unheard (its
      // notices held) makes the list stale.
      if (name == property->GetName()) return property;
      renamed = true;
      break;
    }
    if (!renamed) return nullptr;
    m_namesStale = true;
  }
  return nullptr;
}

bool CCustomDataItem::IsListField(const char16_t* key) {
  CCatalogItem* catalog = GetCatalogItem();
  return catalog && ReadFlagNumber(catalog->GetPropertyFlag(OrEmpty(key), PF_CONTROLTYPE, nullptr)) == CONTROLTYPE_LIST;
}

std::u16string CCustomDataItem::GetPropertyImpl(const char16_t* key, EPropertyAccessOption option) {
  std::u16string result;
  if (CCustomDataProperty* property = FindProperty(key)) {
    result = property->GetValue();
    if ((option & paoListValue) && IsListField(key)) result = ConvertListIndexToValue(key, result.c_str());
  }
  // Tested after the lookup, so the GUID replaces whatever a stored property of this name
  // supplied.
  if (std::u16string_view(OrEmpty(key)) == u"dataid")
    result = groundwork::GUIDToString(GetGUID(), /*withoutBraces=*/false);
  return result;
}

void CCustomDataItem::SetPropertyImpl(const char16_t* key, const char16_t* value, EPropertyAccessOption option) {
  CCustomDataProperty* property = FindProperty(key);
  if (!property) return;
  if ((option & paoListValue) && IsListField(key)) {
    property->SetValue(ConvertListValueToIndex(key, OrEmpty(value)).c_str());
    return;
  }
  property->SetValue(OrEmpty(value));
}

void CCustomDataItem::OnNotify(CCustomDataProperties*, int hint, std::intptr_t data) {
  // Set for any hint, removals included, because the cached list holds plain pointers to the
  // properties.
  m_namesStale = true;
  if (hint != kNotifyMemberAdded || data == 0) return;
  reinterpret_cast<CCustomDataProperty*>(data)->Attach(static_cast<CObserver<CCustomDataProperty>*>(this));
}

void CCustomDataItem::OnNotify(CCustomDataProperty*, int hint, std::intptr_t data) {
  // A new name (data 0) or a property going: the name list no longer holds.
  if (hint != kNotifyChanged || data == 0) m_namesStale = true;
  if (hint != kNotifyChanged) return;
  // Observers may be registered for either kind of subject, so both get the notice with the data
  // unchanged.
  CSubject<CCustomDataItem>::Notify(this, kNotifyChanged, data);
  CSubject<CDataItem>::Notify(this, kNotifyChanged, data);
}

void CCustomDataItem::OnPostSave(CPersistStorage* storage) { storage->WriteCollection(*m_properties, nullptr); }

void CCustomDataItem::OnPostLoad(CPersistStorage* storage) { storage->ReadCollection(*m_properties, nullptr); }

namespace {

// The value of a field whose control type or data format changed, converted as the change
// list says; clear and validate tell what the caller does with it afterwards.
struct CFieldUpdate {
  std::u16string value;
  // Takes precedence over validate: the caller empties the property without asking the category.
  bool clear = false;
  bool validate = true;
};

// Clears by default and lists the exceptions: a single field turned into a memo keeps its text,
// and a memo turned into a single string field keeps it as plain text. A memo turned into a list
// is cleared, for example, unless ApplyListChange sets a value afterwards.
void ApplyControlTypeChange(CFieldUpdate& u, const CCustomDefChange& change, int controlType, int dataFormat) {
  u.clear = true;
  const int oldType = groundwork::BaseStrToInt(change.GetOldValue().c_str(), 0);
  if (oldType == CONTROLTYPE_SINGLE) {
    u.clear = controlType != CONTROLTYPE_MEMO;
  } else if (oldType == CONTROLTYPE_MEMO && controlType == CONTROLTYPE_SINGLE && dataFormat == DATAFORMAT_STRING) {
    RemoveRichTextImgData(u.value);
    u.value = groundwork::ConvertHtmlToPlainText(u.value.c_str(), /*keepLineBreaks=*/false);
    // Line breaks are dropped without a space in their place: "a\r\nb" becomes "ab".
    groundwork::StringReplace(u.value, u"\r\n", u"");
    u.clear = false;
    u.validate = false;
  }
}

void ApplySingleFormatChange(CFieldUpdate& u, const CCustomDefChange& change, int dataFormat) {
  const int oldFormat = groundwork::BaseStrToInt(change.GetOldValue().c_str(), 0);
  double number = 0;
  // Empty text or text that is no raw number fails this test and passes through the float
  // conversions untouched; number is meaningful only when it holds.
  const bool isRaw = !u.value.empty() && groundwork::StrToDouble(u.value.c_str(), &number, eRawFormat);
  if (oldFormat == DATAFORMAT_FLOAT && dataFormat == DATAFORMAT_INT) {
    // Rounds rather than truncates: 2.7 becomes 3.
    if (isRaw) u.value = groundwork::DoubleToStr(Round(number, 0), eRawFormat);
  } else if (oldFormat == DATAFORMAT_FLOAT && dataFormat == DATAFORMAT_STRING) {
    if (isRaw) u.value = groundwork::DoubleToStr(number, eUserFormat);
  } else if (oldFormat == DATAFORMAT_STRING && (dataFormat == DATAFORMAT_FLOAT || dataFormat == DATAFORMAT_INT)) {
    // A text in the user's number form becomes the raw form; the validation then refuses
    // what an integer field cannot hold.
    std::u16string raw;
    if (groundwork::UserToRaw(u.value.c_str(), raw)) u.value = raw;
  }
}

// The change's new value lists, for each new position, the old position that moved there. With
// "2,0,1" a stored "0" is found at index 1 and becomes "1", while a stored "3" is not found and
// gets the default. Empty entries are kept when splitting because they count as positions too: in
// "2,,0" a stored "0" becomes "2".
void ApplyListChange(CFieldUpdate& u, const CCustomDefChange& change, const std::u16string& defaultValue) {
  std::vector<std::u16string> oldPositions;
  groundwork::Split(change.GetNewValue().c_str(), oldPositions, u",", /*skipEmpty=*/false);
  const auto at = std::find(oldPositions.begin(), oldPositions.end(), u.value);
  u.value = at != oldPositions.end() ? groundwork::BaseIntToStr(static_cast<int>(at - oldPositions.begin()), 10)
                                     : defaultValue;
  // Cancels a clear requested by a control type change, since the value has just been replaced by
  // a position or the default.
  u.clear = false;
  u.validate = false;
}

// For a field that is now a memo: a raw float is rewritten in the user's number form, and other
// text stays as it is.
void ApplyMemoFormatChange(CFieldUpdate& u, const CCustomDefChange& change) {
  if (groundwork::BaseStrToInt(change.GetOldValue().c_str(), 0) != DATAFORMAT_FLOAT) return;
  double number = 0;
  if (!u.value.empty() && groundwork::StrToDouble(u.value.c_str(), &number, eRawFormat))
    u.value = groundwork::DoubleToStr(number, eUserFormat);
}

}  // namespace

void CCustomDataItem::UpdateDataProperties(CCustomCatalogItem* category, CCustomDefUpdateDetails* changes) {
  if (!category) return;
  const std::u16string type = category->GetItemFlag(IF_TYPE);
  // A renamed type must reach the item before this call, as CDataDocument::UpdateCustomDataItems
  // arranges; otherwise the item is taken for another category's and left alone.
  if (type != m_type) return;
  using Find = CCustomDefUpdateDetails;
  // Vanished fields are collected and removed after the loop, because removing one here would
  // shift the indexes being walked.
  std::vector<CCustomDataProperty*> orphans;
  orphans.reserve(static_cast<std::size_t>(m_properties->GetCount()));
  // Starts with all fields of the category; those that turn out to have a property are struck off,
  // and the rest are created below.
  std::vector<std::u16string> toCreate = category->GetPropertyList();

  const uint32_t count = static_cast<uint32_t>(m_properties->GetCount());
  for (uint32_t i = 0; i < count; ++i) {
    CCustomDataProperty* property = m_properties->GetAt(i);
    std::u16string name = property->GetName();
    // Built before any rename is applied, so the changes below are looked up under the field's old
    // name, while the category's flags are read under the new one.
    const std::u16string path = u"/" + type + u"/" + name;
    bool orphaned = category->GetProperty(name.c_str()) == nullptr;
    if (orphaned && name != u"dataid" && changes) {
      // The rename of this category's field: a field of the same old name in another
      // category must not hide it, or the property would be deleted with its values.
      for (const CCustomDefChange& renamed : changes->GetAllChanges()) {
        if (renamed.GetChangeType() != CCustomDefChange::ctPropertyNameChanged || renamed.GetOldValue() != name)
          continue;
        std::u16string itemPart, keyPart;
        SplitDataSrcPath(renamed.GetDataSource().c_str(), itemPart, keyPart);
        if (itemPart != type) continue;
        name = renamed.GetNewValue();
        property->SetName(name.c_str());
        orphaned = false;
        break;
      }
    }
    if (orphaned) {
      orphans.push_back(property);
      continue;
    }
    const int controlType = ReadFlagNumber(category->GetPropertyFlag(name.c_str(), PF_CONTROLTYPE, nullptr));
    const int dataFormat = ReadFlagNumber(category->GetPropertyFlag(name.c_str(), PF_DATAFORMAT, nullptr));
    CFieldUpdate update{property->GetValue()};
    if (changes) {
      if (const CCustomDefChange* c = changes->Find(CCustomDefChange::ctControlTypeChanged, path, Find::fbDataSource))
        ApplyControlTypeChange(update, *c, controlType, dataFormat);
      const CCustomDefChange* format = changes->Find(CCustomDefChange::ctDataFormatChanged, path, Find::fbDataSource);
      if (format && controlType == CONTROLTYPE_SINGLE) ApplySingleFormatChange(update, *format, dataFormat);
      if (controlType == CONTROLTYPE_LIST)
        if (const CCustomDefChange* c = changes->Find(CCustomDefChange::ctListValuesChanged, path, Find::fbDataSource))
          ApplyListChange(update, *c, category->GetPropertyFlag(name.c_str(), PF_DEFAULT, nullptr));
      if (format && controlType == CONTROLTYPE_MEMO) ApplyMemoFormatChange(update, *format);
      // Stored before the check below, which validates what the property holds. Without a change
      // list the value is not converted, but it is still validated.
      property->SetValue(update.value.c_str());
    }
    if (update.clear)
      property->SetValue(u"");
    else if (update.validate &&
             !category->Validate(this, name.c_str(), property->GetValue(), CCatalogItem::voListIndex))
      property->SetValue(u"");
    // Uses the name after a rename; with the old one, the renamed field would be created a second
    // time.
    toCreate.erase(std::remove(toCreate.begin(), toCreate.end(), name), toCreate.end());
  }

  for (const std::u16string& name : toCreate) {
    auto* property = new CCustomDataProperty();
    // Name and default are set before the property joins the collection, when the item does not
    // observe it yet, so they cause no change notices from the item.
    property->SetName(name.c_str());
    property->SetValue(category->GetPropertyFlag(name.c_str(), PF_DEFAULT, nullptr).c_str());
    m_properties->Add(property);
  }
  // Membership is checked again for each orphan before it is removed; a locked collection keeps
  // its orphans.
  for (CCustomDataProperty* orphan : orphans)
    if (!m_properties->IsLocked() && m_properties->Contains(orphan)) m_properties->Remove(orphan);
}
