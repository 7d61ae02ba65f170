// A project file opened the way the user opens one: the bytes are a file on disk (a zip
// package or bare contents XML), read by the contents storage and loaded by the project
// service into the whole object graph of a project, which is then saved again into a new
// contents document. Nothing of this may crash, leak or run away, whatever the file holds.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/model/RuntimeManager.h"
#include "core/model/XmlStorage2.h"
#include "core/project/ProjectDocument.h"
#include "fuzz/FuzzSupport.h"
#include "groundwork/StringUtil.h"
#include "servicehub/ProjectService.h"

namespace {
// The service on the stack: its count is never used to delete it.
class CLocalProjectService : public CProjectService {
 public:
  int AddRef() override { return 1; }
  int Release() override { return 1; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const std::string path = fuzz::ScratchFolder() + "Opened.lvp";
  static const std::u16string widePath = groundwork::FromUtf8(path);
  if (!fuzz::WriteFile(path, fuzz::Bytes(data, size))) return 0;

  CXmlStorage2 storage;
  if (!storage.LoadFromFile(path.c_str())) return 0;
  (void)storage.WasRecovered();
  CLocalProjectService service;
  (void)service.QueryStorageType(&storage);
  try {
    service.LoadProjectFromStorage(&storage, widePath.c_str());
  } catch (const std::runtime_error&) {
    // A stored version this program does not know: the load is refused as a whole.
    FUZZ_CHECK(!service.IsAvailable());
    CRuntimeManager::Instance().Reset();
    return 0;
  }
  FUZZ_CHECK(service.GetProjectDoc() != nullptr);
  CXmlStorage2 again;
  again.NewDoc();
  service.GetProjectDoc()->Save(&again);
  (void)again.SaveToText();
  service.ShutdownProject();
  CRuntimeManager::Instance().Reset();
  return 0;
}
