/*
 * Turns grid items into XML text and such text back into new items. Both directions run inside a
 * guard object that puts the shared runtime manager in fragment mode and undoes it when the scope
 * ends, also on an exception. Writing saves the non-null items one after another; reading builds
 * objects from the elements in turn and keeps those whose item type equals the caller's, up to a
 * limit.
 */
#include "lv/customdata/GridClipboard.h"

#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/model/Persist.h"
#include "core/model/PersistError.h"
#include "core/model/RuntimeManager.h"
#include "core/model/XmlStorage2.h"

namespace {

// Fragment mode with the data document as identity 0, left with the running objects
// cleared.
class CGridFragmentPass {
 public:
  explicit CGridFragmentPass(CDataDocument* document) {
    CRuntimeManager& manager = CRuntimeManager::Instance();
    manager.IsFragment(/*fragment=*/true, kPersistFlagKeepMarkedMembers);
    // A null document still leaves fragment mode on; just the registration is skipped.
    if (!document) return;
    CDocument* part = document;  // the part that references to the document name
    const ULONG key = CRuntimeManager::GetRunningKey(part);
    manager.SetRunningObjectAlias(key, 0);
    manager.SetRunningObject(key, part);
  }
  ~CGridFragmentPass() {
    CRuntimeManager& manager = CRuntimeManager::Instance();
    manager.ClearRunningObjects();
    manager.IsFragment(/*fragment=*/false, kPersistFlagKeepMarkedMembers);
  }
  CGridFragmentPass(const CGridFragmentPass&) = delete;
  CGridFragmentPass& operator=(const CGridFragmentPass&) = delete;
};

// The object at the cursor when it is a custom data item, read; otherwise the cursor
// moves past it and nothing is made.
std::unique_ptr<CCustomDataItem> ReadItem(CXmlStorage2& storage) {
  CRuntimeManager& manager = CRuntimeManager::Instance();
  const std::string type = manager.ReadType(&storage);
  std::unique_ptr<CPersistBase> made(manager.Create(type.c_str()));
  // A null from Create casts to null as well, so it is skipped like an object of another class.
  auto* item = dynamic_cast<CCustomDataItem*>(made.get());
  if (!item) {
    storage.ReadObjectBegin(type.c_str(), 0);
    storage.ReadObjectEnd();
    return nullptr;
  }
  // Ownership passes to `owned` before Load, so an item whose Load throws is still destroyed.
  made.release();
  std::unique_ptr<CCustomDataItem> owned(item);
  owned->Load(&storage);
  return owned;
}

}  // namespace

std::string WriteGridItems(CDataDocument* document, const std::vector<CDataItem*>& items) {
  CXmlStorage2 storage;
  storage.NewDoc();
  {
    CGridFragmentPass pass(document);
    for (CDataItem* item : items)
      if (item) item->Save(&storage);
  }
  const char* text = storage.SaveToText();
  return text ? text : "";
}

std::vector<std::unique_ptr<CDataItem>> ReadGridItems(std::string_view text, CDataDocument* document,
                                                      const std::u16string& type) {
  std::vector<std::unique_ptr<CDataItem>> items;
  CXmlStorage2 storage;
  // The size is tested before the text is copied; the copy supplies the terminating NUL that a
  // view lacks.
  if (text.empty() || text.size() > kMaxGridClipboardBytes || !storage.LoadFromText(std::string(text).c_str()))
    return items;
  CGridFragmentPass pass(document);
  // A CPersistError ends the reading but keeps the items already pushed.
  try {
    // The limit counts items kept, not elements read, so skipped ones do not use it up.
    while (storage.NextToken() == 2 && items.size() < kMaxPastedGridItems) {
      std::unique_ptr<CCustomDataItem> item = ReadItem(storage);
      const char16_t* itemType = item ? item->GetItemType() : nullptr;
      if (itemType && type == itemType) items.push_back(std::move(item));
    }
  } catch (const CPersistError&) {
  }
  return items;
}
