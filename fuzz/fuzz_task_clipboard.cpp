// The text that any program may put on the clipboard under "CLV Task Format", pasted into
// the task view. The reader keeps its promise: only tasks, within the bound, none of them
// in the task list yet, nothing else of the project changed, and fragment mode is off again.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/model/RuntimeManager.h"
#include "core/project/ProjectDocument.h"
#include "core/tasks/TaskDocument.h"
#include "core/team/TeamDocument.h"
#include "fuzz/FuzzSupport.h"
#include "lv/taskview/TaskClipboard.h"

namespace {

CProjectDocument* g_project = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_project = new CProjectDocument();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input = fuzz::Bytes(data, size);
  CTaskDocument* document = g_project->GetTaskDoc();
  const int before = document->GetTasks()->GetCount();
  const int members = g_project->GetTeamDoc()->GetTeamMembers()->GetCount();
  const auto tasks = ReadTaskFragment(input, document);
  FUZZ_CHECK(tasks.size() <= kMaxPastedTasks);
  for (const auto& task : tasks) {
    FUZZ_CHECK(task != nullptr);
    FUZZ_CHECK(!document->GetTasks()->Contains(task.get()));
  }
  FUZZ_CHECK(!CRuntimeManager::Instance().IsFragment());
  FUZZ_CHECK(document->GetTasks()->GetCount() == before);
  FUZZ_CHECK(g_project->GetTeamDoc()->GetTeamMembers()->GetCount() == members);
  return 0;
}
