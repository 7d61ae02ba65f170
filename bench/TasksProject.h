#pragma once
// The project file of the start benchmarks: one phase of 20 process maps, showing Project
// Today, and a number of open tasks of the user ("Ann Lee"), each due in the weeks around
// today so that every one is listed. Saved as the program saves a project, stamped with this
// build's format.

#include <map>
#include <string>

#include "bench/PhasedProject.h"
#include "core/document/PropertyMap.h"
#include "core/model/RuntimeManager.h"
#include "core/model/XmlStorage2.h"
#include "core/processmap/FlowActivity.h"
#include "core/project/ProjectDocument.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskDocument.h"
#include "groundwork/DateUtil.h"
#include "platform/base/Utf.h"
#include "servicehub/ProjectServiceInternal.h"
#include "upgrade/Upgrade.h"

namespace bench {

inline constexpr int kToolsPerPhase = 20;

// What a project file saved now carries as its version and format, as the project service
// stamps it.
inline void StampLatestFormat() {
  const std::string format = platform::ToUtf8(Upgrade::GetLatestFormat());
  CRuntimeManager::Instance().SetFileVersionAndFormat(servicehub::kPackageVersion, format.c_str());
}

// One phase of 20 numbered process maps, as the first tools of `project`.
inline void AddOnePhaseOfMaps(CProjectDocument& project) {
  AddPhases(project, 1, kToolsPerPhase, [](CProjectDocument& owner, int n) {
    auto* map = new CFlowDocument(&owner);
    map->SetName(NumberedName(u"Map ", n).c_str());
    return map;
  });
}

// The project of `tasks` open tasks, written once into `folder` (ending with '/') as
// "tasks-<n>.lvp"; its path.
inline std::string WriteProjectWithTasks(const std::string& folder, int tasks) {
  static std::map<std::pair<std::string, int>, std::string> written;
  if (auto found = written.find({folder, tasks}); found != written.end()) return found->second;
  StampLatestFormat();
  CProjectDocument project;
  AddOnePhaseOfMaps(project);
  project.GetPropertyMap()->SetValue(u"\\View\\ProjectToday", u"1");
  const double today = groundwork::GetCurrentDate();
  for (int i = 0; i < tasks; ++i) {
    auto* task = new CTask();
    task->SetSubject(NumberedName(u"Task ", i).c_str());
    task->SetAssignedTo(u"Ann Lee");
    task->SetDueDate(today + (i * 7919) % 60 - 30);
    project.GetTaskDoc()->GetTasks()->Add(task);
  }
  const std::string path = folder + "tasks-" + std::to_string(tasks) + ".lvp";
  CXmlStorage2 storage;
  storage.NewDoc();
  project.Save(&storage);
  storage.SaveToArchive(path.c_str());
  return written[{folder, tasks}] = path;
}

}  // namespace bench
