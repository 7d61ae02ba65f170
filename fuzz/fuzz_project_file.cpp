// Opening a file as the project service does, over crafted files: the first byte picks
// how the rest is used: as a project, tool or records file opened into an open project
// (format check, container, loaders and record merges), or as the lock file of another
// user (its age and the holder's name). Nothing may crash, leak or hang, and no load may
// leave fragment mode on. Task records set aside at the open are read after it, as
// their first use does.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "core/model/RuntimeManager.h"
#include "core/project/ProjectDocument.h"
#include "core/tasks/TaskDocument.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "servicehub/LockFile.h"
#include "servicehub/ProjectService.h"
#include "servicehub/ServiceGuids.h"

namespace {

// Answers every question so that loading goes as far as it can.
class CYesUI : public IProjectUIHandler {
 public:
  bool GetSaveFileName(std::u16string&) override { return false; }
  void ShowErrorMessage(const char16_t*) override {}
  bool ConfirmFileInUse(const char16_t*, const char16_t*, const char16_t*, const char16_t*) override { return true; }
  bool AskUserName(std::u16string&) override { return false; }
  void ShowFileFormatError(int, const char16_t*) override {}
  void QuerySaveChanges(const char16_t*, bool, bool*) override {}
  void RequestAutoSave(bool) override {}
  bool ConfirmReplaceData(const char16_t*) override { return true; }
  void ShowImportSummary(CImportLVDSummary*, const char16_t*) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string folder = fuzz::ScratchFolder();
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) {
    const std::string path = folder + "~Plan.lvp";
    platform::WriteFileAtomically(path, bytes);
    const CLockFile lock(platform::FromUtf8(path));
    (void)lock.ReadUserName();
    (void)lock.IsLocked();
    return 0;
  }
  static CYesUI ui;
  auto* service = new CServiceObject<CProjectService>();
  GetServiceBroker()->RegisterService(servicehub::kProjectServiceGuid, service);
  service->SetUIHandler(&ui);
  service->SetViewer(true);  // no lock files, no holds, no questions on closing
  // A blank project to load tools and records into, then the input as the file opened.
  service->LoadNewProject(u"");
  const char* names[] = {"input.lvf", "input.lvp", "input.lvt", "input.lvd"};
  const std::string path = folder + names[(data[0] >> 1) & 3];
  platform::WriteFileAtomically(path, bytes);
  CDocument* document = nullptr;
  service->SetViewer((data[0] & 8) != 0);
  service->OpenFile(platform::FromUtf8(path).c_str(), &document);
  FUZZ_CHECK(!CRuntimeManager::Instance().IsFragment());
  // Task records set aside at the open are read at their first use, which must read them
  // all or report the file damaged.
  if (CProjectDocument* project = service->GetProjectDoc(); project && project->GetTaskDoc()) {
    CTaskDocument* tasks = project->GetTaskDoc();
    const std::size_t summaries = tasks->GetTaskSummaries() ? tasks->GetTaskSummaries()->size() : 0;
    const bool read = tasks->LoadSetAsideTasks();
    FUZZ_CHECK(!read || summaries == 0 || static_cast<std::size_t>(tasks->GetTasks()->GetCount()) == summaries);
    FUZZ_CHECK(!CRuntimeManager::Instance().IsStreaming());
  }
  service->SetViewer(true);
  service->CloseProject();
  GetServiceBroker()->UnregisterService(servicehub::kProjectServiceGuid);
  return 0;
}
