// Writes the sample project that the program's run command and its Getting Started pane
// open: a small improvement project made with the program's own services and documents,
// so that it always matches the format this build writes.
//
//   lv_make_sample <output path>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/brainstorm/BrainstormDocument.h"
#include "core/processmap/FlowActivity.h"
#include "core/project/Phase.h"
#include "core/project/ProjectDocument.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskDocument.h"
#include "core/team/TeamDocument.h"
#include "core/team/TeamMember.h"
#include "platform/base/Folders.h"
#include "platform/base/Utf.h"
#include "servicehub/ProjectService.h"
#include "servicehub/RegistryStore.h"
#include "servicehub/ServiceGuids.h"

namespace {

CPhase* AddPhase(CProjectDocument& project, const char16_t* name) {
  auto* phase = new CPhase();
  phase->SetName(name);
  project.GetPhases()->Add(phase);
  return phase;
}

void AddTool(CProjectService& service, CPhase& phase, CDocument* tool, const char16_t* name) {
  tool->SetName(name);
  service.AddDocToProject(tool);
  phase.GetDocs()->Add(tool);
}

// The new project's own user (unnamed without a session) becomes the first member.
void AddMember(CProjectDocument& project, const char16_t* name) {
  CTeamMembers* members = project.GetTeamDoc()->GetTeamMembers();
  CTeamMember* unnamed = members->Find([](CTeamMember* m) { return !*m->GetName(); });
  if (unnamed) {
    unnamed->SetName(name);
    return;
  }
  auto* member = new CTeamMember();
  member->SetName(name);
  members->Add(member);
}

void AddTask(CProjectDocument& project, const char16_t* subject) {
  auto* task = new CTask();
  task->SetSubject(subject);
  project.GetTaskDoc()->GetTasks()->Add(task);
}

void Fill(CProjectService& service, CProjectDocument& project) {
  project.SetName(u"Demo");
  project.GetPhases()->RemoveAll();
  CPhase* define = AddPhase(project, u"Define");
  AddPhase(project, u"Measure");
  CPhase* analyze = AddPhase(project, u"Analyze");
  AddTool(service, *define, new CFlowDocument(&project), u"Current Process");
  AddTool(service, *analyze, new CBrainstormDocument(&project), u"Causes");
  AddMember(project, u"Ann Lee");
  AddMember(project, u"Ben Ode");
  AddTask(project, u"Map the process");
  AddTask(project, u"Collect data");
}

// The settings live in a private folder for the run: nothing of the user's is read or
// written, and the built-in project template is what the new project starts from.
int Make(const std::string& output) {
  const std::string settingsPath = platform::PrivateTempFolder() + "/sample-settings.xml";
  auto* settings = new CServiceObject<CRegistryService>();
  if (!settings->OpenSettings(platform::FromUtf8(settingsPath).c_str())) {
    std::fprintf(stderr, "lv_make_sample: cannot open settings at %s\n", settingsPath.c_str());
    return 1;
  }
  auto* service = new CServiceObject<CProjectService>();
  GetServiceBroker()->RegisterService(servicehub::kRegistryServiceGuid, settings);
  GetServiceBroker()->RegisterService(servicehub::kProjectServiceGuid, service);
  int result = 1;
  CDocument* document = nullptr;
  if (service->NewProject(u"Demo", u"Project", &document) == ocRead) {
    if (auto* project = dynamic_cast<CProjectDocument*>(document)) {
      Fill(*service, *project);
      std::filesystem::create_directories(std::filesystem::path(output).parent_path());
      result = service->SaveProject(platform::FromUtf8(output).c_str(), false) == fsSaved ? 0 : 1;
    }
  }
  service->SetViewer(true);  // closes without a question
  service->CloseProject();
  GetServiceBroker()->UnregisterService(servicehub::kProjectServiceGuid);
  GetServiceBroker()->UnregisterService(servicehub::kRegistryServiceGuid);
  std::error_code ignored;
  std::filesystem::remove(settingsPath, ignored);
  if (result != 0) std::fprintf(stderr, "lv_make_sample: could not write %s\n", output.c_str());
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lv_make_sample <output path>\n");
    return 2;
  }
  return Make(argv[1]);
}
