// The scan of a project's task records over crafted contents texts: it stays within the
// text, and every task it reads reads the same, field for field and in the same order, as
// a full read of the project reads it (the texts it gives to the full reader are that
// reader's to judge).

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "core/globaldata/GlobalDataMonitor.h"
#include "core/model/RuntimeManager.h"
#include "core/model/XmlStorage2.h"
#include "core/project/ProjectDocument.h"
#include "core/tasks/TaskDocument.h"
#include "core/tasks/TaskRecordScan.h"

namespace {

bool SameAsRead(const STaskSummary& read, const CTask& task) {
  // Numbers compare by their bits' meaning: both sides come from the same parsers.
  return read.subject == task.GetSubject() && read.assignedTo == task.GetAssignedTo() &&
         read.dueDate == task.GetDueDate() && read.startDate == task.GetStartDate() &&
         read.actualStart == task.GetActualStartDate() && read.completion == task.GetCompletionDate() &&
         read.status == task.GetStatus() && read.percentComplete == task.GetPercentComplete();
}

void CompareWithFullRead(const std::string& text, const CTaskRecordScan& scan) {
  CXmlStorage2 storage;
  if (!storage.LoadFromText(text.c_str()) || storage.WasRecovered()) return;
  CProjectDocument project;
  try {
    project.Load(&storage);
  } catch (const std::exception&) {
    return;  // an object elsewhere in the text stops the read
  }
  CTasks* tasks = project.GetTaskDoc()->GetTasks();
  FUZZ_CHECK(static_cast<std::size_t>(tasks->GetCount()) == scan.tasks.size());
  for (std::size_t i = 0; i < scan.tasks.size() && i < static_cast<std::size_t>(tasks->GetCount()); ++i)
    FUZZ_CHECK(SameAsRead(scan.tasks[i], *tasks->GetAt(static_cast<uint32_t>(i))));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const CTaskRecordScan scan = ScanTaskRecords(text);
  if (scan.verdict != ETaskScan::kIndexed) return 0;
  FUZZ_CHECK(scan.tasksBegin < scan.tasksEnd && scan.tasksEnd <= size);
  for (const STaskSummary& task : scan.tasks)
    FUZZ_CHECK(scan.tasksBegin < task.begin && task.begin < task.end && task.end < scan.tasksEnd);
  // Set aside, the records are the element as it stands and the contents the text around
  // an empty collection, whichever of the two the set-aside copies.
  std::string contents = text;
  if (auto kept = SetTaskRecordsAside(contents, size);
      auto* records = dynamic_cast<CTaskRecordsSetAside*>(kept.get())) {
    const std::string element = text.substr(scan.tasksBegin, scan.tasksEnd - scan.tasksBegin);
    FUZZ_CHECK(records->Element() == element && records->summaries.size() == scan.tasks.size());
    FUZZ_CHECK(contents.size() < text.size() && contents.compare(0, scan.tasksBegin, text, 0, scan.tasksBegin) == 0);
    FUZZ_CHECK(std::string(records->AsPackage()) == "<Package>" + element + "</Package>" ||
               element.find('\0') != std::string::npos);
  }
  // The full read takes the text up to its first NUL; so does a file's parse.
  if (text.find('\0') == std::string::npos) CompareWithFullRead(text, scan);
  CGlobalDataMonitor::Instance().EndMonitoring();
  CRuntimeManager::Instance().Reset();
  return 0;
}
