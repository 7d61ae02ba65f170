#pragma once
// A project of numbered phases, each with the same number of numbered tools, for the
// benchmarks of what shows a project's road map.

#include <memory>
#include <string>

#include "core/project/Phase.h"
#include "core/project/ProjectDocument.h"
#include "platform/base/Utf.h"

namespace bench {

inline std::unique_ptr<CProjectDocument> MakePhasedProject(int phases, int toolsPerPhase) {
  auto project = std::make_unique<CProjectDocument>();
  project->SetName(u"Benchmark");
  project->GetPhases()->RemoveAll();
  for (int p = 0; p < phases; ++p) {
    auto* phase = new CPhase();
    phase->SetName((u"Phase " + platform::FromUtf8(std::to_string(p))).c_str());
    project->GetPhases()->Add(phase);
    for (int t = 0; t < toolsPerPhase; ++t) {
      auto* tool = new CDocument(project.get());
      tool->SetName((u"Tool " + platform::FromUtf8(std::to_string(p * toolsPerPhase + t))).c_str());
      project->GetDocs()->Add(tool);
      phase->GetDocs()->Add(tool);
    }
  }
  return project;
}

}  // namespace bench
