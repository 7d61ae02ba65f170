// The project contents XML over crafted documents: every object stored at the top level
// is created by its class GUID text and read, whatever the document claims (counts, ids,
// pointers, classes), without reading outside the tree or leaking.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/document/CustomHelp.h"
#include "core/model/Persist.h"
#include "core/model/PersistError.h"
#include "core/model/XmlStorage2.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CXmlStorage2 storage;
  if (!storage.LoadFromText(text.c_str())) return 0;
  storage.IsValidXml();
  CRuntimeManager& manager = CRuntimeManager::Instance();
  for (int objects = 0; storage.NextToken() == 2 && objects < 1000; ++objects) {
    bool isReference = false;
    std::unique_ptr<CPersistBase> object(manager.Create(&storage, isReference));
    if (!object) break;
    try {
      CPersistPass pass;
      object->Read(&storage);
    } catch (const CPersistError&) {
      break;  // a stored version above 1; anything else is a finding
    }
  }
  manager.Reset();
  return 0;
}
