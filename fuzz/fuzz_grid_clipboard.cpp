// The text that any program may put on the clipboard under a category's format, pasted
// into the custom grid view. The reader keeps its promise: only custom data items of the
// category's type, within the bound, none of them in a collection yet, and fragment mode
// is off again.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/model/RuntimeManager.h"
#include "core/project/ProjectDocument.h"
#include "fuzz/FuzzSupport.h"
#include "lv/viewbase/GridClipboard.h"

namespace {

CProjectDocument* g_project = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_project = new CProjectDocument();
  auto* category = new CCustomCatalogItem();
  category->SetItemFlag(IF_TYPE, u"_part");
  category->CreateProperty(u"_name", u"Name", u"Name", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u"");
  g_project->GetDataDoc()->GetCustomCatalogItems()->Add(category);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input = fuzz::Bytes(data, size);
  CDataDocument* document = g_project->GetDataDoc();
  const int before = document->GetCustomDataItems()->GetCount();
  const auto items = ReadGridItems(input, document, u"_part");
  FUZZ_CHECK(items.size() <= kMaxPastedGridItems);
  for (const auto& item : items) {
    FUZZ_CHECK(item != nullptr);
    FUZZ_CHECK(std::u16string(item->GetItemType()) == u"_part");
    FUZZ_CHECK(!document->GetCustomDataItems()->Contains(static_cast<CCustomDataItem*>(item.get())));
  }
  FUZZ_CHECK(!CRuntimeManager::Instance().IsFragment());
  FUZZ_CHECK(document->GetCustomDataItems()->GetCount() == before);
  return 0;
}
