#pragma once
// The project the project-level benchmarks open and save: "Plan" with one phase of 50
// process maps and 2,000 tasks, written as a package to a path. The texts of the tasks
// come from the caller, so each benchmark can weigh its own.

#include <functional>
#include <string>

#include "core/model/XmlStorage2.h"
#include "core/processmap/FlowActivity.h"
#include "core/project/Phase.h"
#include "core/project/ProjectDocument.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskDocument.h"
#include "platform/base/Utf.h"

namespace bench {

struct CPlanTexts {
  std::function<std::u16string(int)> subject;
  std::function<std::u16string(int)> description;
};

inline void WritePlanProject(const std::string& path, const CPlanTexts& texts) {
  CProjectDocument project;
  project.SetName(u"Plan");
  auto* phase = new CPhase();
  phase->SetName(u"Define");
  project.GetPhases()->Add(phase);
  for (int i = 0; i < 50; ++i) {
    auto* flow = new CFlowDocument(&project);
    flow->SetName((u"Map " + platform::FromUtf8(std::to_string(i))).c_str());
    project.GetDocs()->Add(flow);
    phase->GetDocs()->Add(flow);
  }
  for (int i = 0; i < 2000; ++i) {
    auto* task = new CTask();
    task->SetSubject(texts.subject(i).c_str());
    task->SetDescription(texts.description(i).c_str(), false);
    project.GetTaskDoc()->GetTasks()->Add(task);
  }
  CXmlStorage2 storage;
  storage.NewDoc();
  project.Save(&storage);
  storage.SaveToArchive(path.c_str());
}

}  // namespace bench
