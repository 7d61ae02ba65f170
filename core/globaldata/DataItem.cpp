/*
 * Reads and writes the properties of a data item on top of GetPropertyImpl and SetPropertyImpl,
 * which deal in the raw text. The control type from the store's catalog decides how that text is
 * encoded: a memo joins HTML and pictures with a marker, and a formula property can carry a marked
 * error message. An attached custom item shares the keys: writes go to it too, it fills in for
 * empty values, and its changes are reported as changes of its owner. Locks only record who holds
 * a key; the setters here do not consult them.
 */
#include "core/globaldata/DataItem.h"

#include <string_view>
#include <vector>

#include "core/catalog/CatalogItem.h"
#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataFilters.h"
#include "core/globaldata/DataStore.h"
#include "core/globaldata/RichTextData.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/HtmlUtil.h"
#include "groundwork/NumberUtil.h"

namespace {

const char16_t* OrEmpty(const char16_t* text) { return text ? text : u""; }

// The entries of a picture block, split at ",".
std::vector<std::u16string_view> PictureEntries(std::u16string_view block) {
  // The views point into the caller's text, which must outlive them. An empty block has no
  // entries, while a trailing comma adds an empty one: "a,b," gives "a", "b" and "".
  std::vector<std::u16string_view> entries;
  std::size_t start = 0;
  while (!block.empty()) {
    std::size_t end = block.find(u',', start);
    if (end == std::u16string_view::npos) end = block.size();
    entries.push_back(block.substr(start, end - start));
    if (end == block.size()) break;
    start = end + 1;
  }
  return entries;
}

// Appends to the block every entry of the new picture data that it does not hold yet as a
// whole entry.
void AddPictureData(std::u16string& block, std::u16string_view data) {
  if (block.empty()) {
    block = data;
    return;
  }
  const std::vector<std::u16string_view> present = PictureEntries(block);
  // New entries gather in a separate string, because growing the block inside the loop could move
  // its memory and leave the views in present dangling. Block "a,b" with data "b,c" ends as
  // "a,b,c".
  std::u16string added;
  for (std::u16string_view entry : PictureEntries(data)) {
    bool known = false;
    for (std::u16string_view old : present)
      if (old == entry) {
        known = true;
        break;
      }
    if (known) continue;
    added.append(u",").append(entry);
  }
  block += added;
}

}  // namespace

CDataItem::CDataItem() = default;

CDataItem::~CDataItem() {
  // Observers are told first, while the attached item and the locks still exist.
  NotifyDestroying();
  DeleteAttachedDataItem();
  m_locks.clear();
}

void CDataItem::NotifyDestroying() {
  if (m_destroyNotified) return;
  // Set before notifying, so that a repeated or nested call does not tell the observers twice.
  m_destroyNotified = true;
  Notify(this, kNotifyDestroying, 0);
}

void CDataItem::OnNotify(CDataItem*, int hint, std::intptr_t data) {
  // Only changes are passed on, with their key; other hints of the attached item, its destruction
  // among them, stop here.
  if (hint == kNotifyChanged) NotifyText(this, kNotifyChanged, reinterpret_cast<const char16_t*>(data));
}

GUID CDataItem::GetPersistID() {
  const std::u16string id = GetProperty(u"dataid", paoDefault);
  return groundwork::StringToGUID(id.c_str());
}

CCatalogItem* CDataItem::GetCatalogItem() {
  CDataStore* store = GetDataStore();
  return store ? store->GetCatalogItemByType(GetItemType()) : nullptr;
}

int CDataItem::ControlTypeOf(CCatalogItem* catalog, const char16_t* key) {
  // Without a catalog item the result is 0, which is neither memo nor formula, so the accessors
  // pass the text through undecoded.
  return catalog ? ReadFlagNumber(catalog->GetPropertyFlag(OrEmpty(key), PF_CONTROLTYPE, nullptr)) : 0;
}

int CDataItem::GetControlType(const char16_t* key) { return ControlTypeOf(GetCatalogItem(), key); }

std::u16string CDataItem::GetProperty(const char16_t* key, EPropertyAccessOption option) {
  return GetPropertyOfControlType(key, GetControlType(OrEmpty(key)), option);
}

std::u16string CDataItem::GetPropertyOfControlType(const char16_t* key, int controlType, EPropertyAccessOption option) {
  const char16_t* k = OrEmpty(key);
  std::u16string value = GetPropertyImpl(k, option);
  if (controlType == CONTROLTYPE_MEMO) {
    if (option & paoImageData) {
      value = ExtractRichTextImgData(value);
    } else {
      RemoveRichTextImgData(value);
      if (option & paoPlainText) value = groundwork::ConvertHtmlToPlainText(value.c_str(), /*keepLineBreaks=*/true);
    }
  } else if (controlType == CONTROLTYPE_FORMULA) {
    if (option & paoFormulaMessage)
      value = ExtractFormulaErrorMsgData(value);
    else
      RemoveFormulaErrorMsgData(value);
  }
  // Tested after decoding: a memo that holds only pictures counts as empty when its text is asked
  // for, and the attached item answers instead.
  if (value.empty() && m_attachedDataItem) value = m_attachedDataItem->GetProperty(k, option);
  return value;
}

void CDataItem::SetProperty(const char16_t* key, const char16_t* value, EPropertyAccessOption option) {
  SetPropertyOfControlType(key, value, GetControlType(OrEmpty(key)), option);
}

void CDataItem::SetPropertyOfControlType(const char16_t* key, const char16_t* value, int controlType,
                                         EPropertyAccessOption option) {
  const char16_t* k = OrEmpty(key);
  std::u16string v = OrEmpty(value);
  // The attached item gets the caller's text before any marker is added, because its own
  // SetProperty does the encoding for its own control type.
  if (m_attachedDataItem) m_attachedDataItem->SetProperty(k, v.c_str(), option);
  if (controlType == CONTROLTYPE_MEMO) {
    if (option & paoPlainText) {
      // Writing back the same plain text must not replace the stored rich text, or its formatting
      // would be lost.
      if (GetProperty(k, option) == v) return;
      v = PlainTextToRichTextData(v.c_str());
    } else if (option & paoImageData) {
      // Adding pictures rewrites the whole value, so the present HTML and pictures are read first
      // and joined again around the marker.
      const std::u16string html = GetProperty(k, paoDefault);
      std::u16string pictures = GetProperty(k, paoImageData);
      AddPictureData(pictures, v);
      v = html + kRichTextImageDataMarker + pictures;
    } else {
      // The new text comes without its pictures, so the stored ones are carried over, less those
      // that the clean-up against the new text removes. The marker is added only if some remain.
      std::u16string pictures = GetProperty(k, paoImageData);
      RemoveUnusedRichTextImgData(pictures, v.c_str());
      if (!pictures.empty()) v += kRichTextImageDataMarker + pictures;
    }
  } else if (controlType == CONTROLTYPE_FORMULA && (option & paoFormulaMessage)) {
    // The marker is what lets a later read tell the message from an ordinary value.
    v = kFormulaErrorMessageMarker + v;
  }
  SetPropertyImpl(k, v.c_str(), option);
}

std::u16string CDataItem::ConvertListIndexToValue(const char16_t* key, const char16_t* index) {
  const char16_t* i = OrEmpty(index);
  CCatalogItem* catalog = GetCatalogItem();
  // Text that is no integer and keys that are no list property give an empty string, so the
  // catalog is asked only for real positions.
  if (!catalog || !groundwork::IsInteger(i, groundwork::eRawFormat) || ControlTypeOf(catalog, key) != CONTROLTYPE_LIST)
    return {};
  return catalog->ListIndexToValue(OrEmpty(key), groundwork::BaseStrToInt(i, 0));
}

std::u16string CDataItem::ConvertListValueToIndex(const char16_t* key, const char16_t* value) {
  CCatalogItem* catalog = GetCatalogItem();
  if (!catalog || ControlTypeOf(catalog, key) != CONTROLTYPE_LIST) return {};
  return groundwork::BaseIntToStr(catalog->ListValueToIndex(OrEmpty(key), OrEmpty(value)), 10);
}

void CDataItem::CreateAttachedDataItem(CCatalogItem* catalogItem) {
  if (!catalogItem || m_attachedDataItem) return;
  CCatalogItem* attachedCatalog = catalogItem->GetAttachedCatalogItem();
  if (!attachedCatalog) return;
  CDataItem* created = attachedCatalog->CreateNewItem();
  m_attachedDataItem = dynamic_cast<CCustomDataItem*>(created);
  // An item of another class cannot be attached and has no other owner, so it is deleted here.
  if (!m_attachedDataItem) delete created;
  ObserveAttachedDataItem();
}

void CDataItem::CreateAttachedDataItem() {
  CDataStore* store = GetDataStore();
  if (!store) return;
  // Through the store's index of types: a walk over every type for each new item would make
  // adding many items quadratic.
  CreateAttachedDataItem(store->GetCatalogItemByType(GetItemType()));
}

void CDataItem::ObserveAttachedDataItem() {
  if (!m_attachedDataItem) return;
  // Both directions are needed: observing brings its changes to OnNotify, and SetAttachedTo tells
  // it which item it extends.
  m_attachedDataItem->Attach(this);
  m_attachedDataItem->SetAttachedTo(this);
}

void CDataItem::DeleteAttachedDataItem() {
  delete m_attachedDataItem;
  // Cleared so that later reads and writes skip the deleted item and a new one can be created.
  m_attachedDataItem = nullptr;
}

bool CDataItem::IsLocked(const char16_t* key) const { return m_locks.count(OrEmpty(key)) != 0; }

std::u16string CDataItem::GetLockID(const char16_t* key) const {
  auto it = m_locks.find(OrEmpty(key));
  return it == m_locks.end() ? std::u16string() : it->second.lockId;
}

std::u16string CDataItem::GetLockUIName(const char16_t* key) const {
  auto it = m_locks.find(OrEmpty(key));
  return it == m_locks.end() ? std::u16string() : it->second.lockUIName;
}

void CDataItem::Lock(const char16_t* key, const char16_t* lockId, const char16_t* uiName) {
  const std::u16string k = OrEmpty(key);
  auto it = m_locks.find(k);
  if (it == m_locks.end()) {
    m_locks.emplace(k, CDataItemLockInfo{OrEmpty(lockId), OrEmpty(uiName)});
  } else {
    // The first holder keeps the lock. After a lock with ID "7", a call with "8" is ignored
    // without notice, and a call with "7" only updates a changed display name. Callers can compare
    // GetLockID to see whether they hold it.
    if (it->second.lockId != OrEmpty(lockId) || it->second.lockUIName == OrEmpty(uiName)) return;
    it->second.lockUIName = OrEmpty(uiName);
  }
  NotifyText(this, kNotifyLockChanged, k.c_str());
}

void CDataItem::Unlock(const char16_t* key) {
  const std::u16string k = OrEmpty(key);
  // Removing a lock that does not exist notifies nobody.
  if (m_locks.erase(k) == 0) return;
  NotifyText(this, kNotifyLockChanged, k.c_str());
}
