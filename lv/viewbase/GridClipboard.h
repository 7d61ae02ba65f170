#pragma once
// The custom grid view's own clipboard content: the copied data items of one category as
// the text of an object-storage XML fragment in which the data document is identity 0.
//
// Any program can put text under the category's format, so the reader treats it as
// outside input: text above kMaxGridClipboardBytes, text that does not parse and objects
// of any class other than a custom data item of the category's type are dropped (each
// object read is freed when it is not kept); at most kMaxPastedGridItems items are read.
// An error of the storage mid-way keeps the items read before it. Fragment mode is left
// on every path. User-interface thread only (the process-wide runtime manager).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/PersistBase.h"
#include "core/model/RuntimeManager.h"
#include "core/model/XmlStorage2.h"

class CDataDocument;
class CDataItem;
class CDocument;

inline constexpr std::size_t kMaxGridClipboardBytes = std::size_t(64) << 20;
inline constexpr std::size_t kMaxPastedGridItems = 100000;

// The items in the given order; the document (may be null) is written as identity 0.
std::string WriteGridItems(CDataDocument* document, const std::vector<CDataItem*>& items);
// The items of `type` that the text holds, not yet in any collection, with new object GUIDs.
std::vector<std::unique_ptr<CDataItem>> ReadGridItems(std::string_view text, CDataDocument* document,
                                                      const std::u16string& type);

// Fragment mode for one copy or paste with the document (may be null) as identity 0, so
// that the objects' references to their document resolve to it; left with the running
// objects cleared on every exit. Shared by the grid views' clipboard readers and writers.
class CGridFragmentPass {
 public:
  explicit CGridFragmentPass(CDocument* document);
  ~CGridFragmentPass();
  CGridFragmentPass(const CGridFragmentPass&) = delete;
  CGridFragmentPass& operator=(const CGridFragmentPass&) = delete;
};

// The object at the storage's cursor when its class makes a T, read; any other object is
// freed and the cursor moves past it, and nothing is returned.
template <class T>
std::unique_ptr<T> ReadGridObject(CXmlStorage2& storage) {
  CRuntimeManager& manager = CRuntimeManager::Instance();
  const std::string type = manager.ReadType(&storage);
  std::unique_ptr<CPersistBase> made(manager.Create(type.c_str()));
  auto* object = dynamic_cast<T*>(made.get());
  if (!object) {
    storage.ReadObjectBegin(type.c_str(), 0);
    storage.ReadObjectEnd();
    return nullptr;
  }
  made.release();
  std::unique_ptr<T> owned(object);
  owned->Load(&storage);
  return owned;
}
