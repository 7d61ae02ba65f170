#include "lv/viewbase/GridClipboard.h"

#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/model/Persist.h"
#include "core/model/PersistError.h"
#include "core/model/RuntimeManager.h"
#include "core/model/XmlStorage2.h"

CGridFragmentPass::CGridFragmentPass(CDocument* document) {
  CRuntimeManager& manager = CRuntimeManager::Instance();
  manager.IsFragment(/*fragment=*/true, kPersistFlagKeepMarkedMembers);
  if (!document) return;
  const ULONG key = CRuntimeManager::GetRunningKey(document);
  manager.SetRunningObjectAlias(key, 0);
  manager.SetRunningObject(key, document);
}

CGridFragmentPass::~CGridFragmentPass() {
  CRuntimeManager& manager = CRuntimeManager::Instance();
  manager.ClearRunningObjects();
  manager.IsFragment(/*fragment=*/false, kPersistFlagKeepMarkedMembers);
}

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
  if (text.empty() || text.size() > kMaxGridClipboardBytes || !storage.LoadFromText(std::string(text).c_str()))
    return items;
  CGridFragmentPass pass(document);
  try {
    while (storage.NextToken() == 2 && items.size() < kMaxPastedGridItems) {
      std::unique_ptr<CCustomDataItem> item = ReadGridObject<CCustomDataItem>(storage);
      const char16_t* itemType = item ? item->GetItemType() : nullptr;
      if (itemType && type == itemType) items.push_back(std::move(item));
    }
  } catch (const CPersistError&) {
  }
  return items;
}
