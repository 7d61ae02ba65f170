/*
 * Turns data items into fragment text and back; reading checks size and syntax first, then enters
 * fragment mode and filters the objects one by one.
 */
#include "lv/viewbase/GridClipboard.h"

#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/model/Persist.h"
#include "core/model/PersistError.h"
#include "core/model/RuntimeManager.h"
#include "core/model/XmlStorage2.h"

std::string WriteGridItems(CDataDocument* document, const std::vector<CDataItem*>& items) {
  return WriteFragment(document, items);
}

std::vector<std::unique_ptr<CDataItem>> ReadGridItems(std::string_view text, CDataDocument* document,
                                                      const std::u16string& type) {
  std::vector<std::unique_ptr<CDataItem>> items;
  CXmlStorage2 storage;
  // The size is tested before the text is copied and parsed, so an oversized text costs neither.
  // The copy supplies the terminating null that a string_view does not promise.
  if (text.empty() || text.size() > kMaxGridClipboardBytes || !storage.LoadFromText(std::string(text).c_str()))
    return items;
  const CFragmentPass pass(document, CFragmentPass::EReading::kYes);
  try {
    // Reading ends at the first token other than 2, even if more objects follow it.
    while (storage.NextToken() == 2 && items.size() < kMaxPastedGridItems) {
      std::unique_ptr<CCustomDataItem> item = ReadFragmentObject<CCustomDataItem>(storage);
      const char16_t* itemType = item ? item->GetItemType() : nullptr;
      if (itemType && type == itemType) items.push_back(std::move(item));
    }
  } catch (const CPersistError&) {
  }
  return items;
}
