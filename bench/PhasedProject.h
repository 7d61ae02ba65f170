#pragma once
// A project of numbered phases, each with the same number of numbered tools, for the
// benchmarks of what shows a project's road map.

#include <memory>
#include <string>

#include "core/project/Phase.h"
#include "core/project/ProjectDocument.h"
#include "platform/base/Utf.h"

namespace bench {

// Fills `project` with numbered phases ("Phase 0", ...), each holding `toolsPerPhase` tools
// that `makeTool(project, n)` makes for the project's n-th tool (counted over all phases).
template <class MakeTool>
void AddPhases(CProjectDocument& project, int phases, int toolsPerPhase, MakeTool makeTool) {
  project.SetName(u"Benchmark");
  project.GetPhases()->RemoveAll();
  for (int p = 0; p < phases; ++p) {
    auto* phase = new CPhase();
    phase->SetName((u"Phase " + platform::FromUtf8(std::to_string(p))).c_str());
    project.GetPhases()->Add(phase);
    for (int t = 0; t < toolsPerPhase; ++t) {
      CDocument* tool = makeTool(project, p * toolsPerPhase + t);
      project.GetDocs()->Add(tool);
      phase->GetDocs()->Add(tool);
    }
  }
}

// The name of the n-th tool: `stem` and the number.
inline std::u16string NumberedName(const char16_t* stem, int n) { return stem + platform::FromUtf8(std::to_string(n)); }

inline std::unique_ptr<CProjectDocument> MakePhasedProject(int phases, int toolsPerPhase) {
  auto project = std::make_unique<CProjectDocument>();
  AddPhases(*project, phases, toolsPerPhase, [](CProjectDocument& owner, int n) {
    auto* tool = new CDocument(&owner);
    tool->SetName(NumberedName(u"Tool ", n).c_str());
    return tool;
  });
  return project;
}

}  // namespace bench
