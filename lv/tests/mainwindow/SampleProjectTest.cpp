// The sample project the build writes beside the program opens with the phases, tools,
// slides, team and tasks the run command and Getting Started promise.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/project/Phase.h"
#include "core/project/ProjectDocument.h"
#include "core/slides/Slide.h"
#include "core/slides/SlideDocument.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskDocument.h"
#include "core/team/TeamDocument.h"
#include "core/team/TeamMember.h"
#include "groundwork/FileUtil.h"
#include "groundwork/ResourceUtil.h"
#include "platform/base/Utf.h"
#include "servicehub/ProjectService.h"
#include "servicehub/RegistryStore.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

namespace {

using Names = std::vector<std::u16string>;

// Walks by index until `GetAt` gives null, which is how these collections mark their end, so no
// count is needed. The getter returns its own string, so the names do not depend on the members
// afterwards.
template <class Collection, class Get>
Names Collect(Collection* collection, Get get) {
  Names names;
  for (uint32_t i = 0; auto* member = collection->GetAt(i); ++i) names.push_back(get(member));
  return names;
}

TEST(SampleProject, OpensWithItsPhasesToolsTeamAndTasks) {
  const std::u16string sample = groundwork::GetLocaleResourcePath(true) + u"samples/Demo.lvp";
  ASSERT_TRUE(groundwork::FileExists(sample));
  auto* settings = new CServiceObject<CRegistryService>();
  // A settings file at a fresh path keeps the settings of earlier runs out of the result.
  ASSERT_TRUE(settings->OpenSettings(platform::FromUtf8(lvtest::FreshPath("sample/settings.xml")).c_str()));
  auto* service = new CServiceObject<CProjectService>();
  // Both services are in the broker before the project is opened, the settings first.
  GetServiceBroker()->RegisterService(servicehub::kRegistryServiceGuid, settings);
  GetServiceBroker()->RegisterService(servicehub::kProjectServiceGuid, service);
  service->SetViewer(true);  // read only, closes without a question

  CDocument* document = nullptr;
  ASSERT_EQ(service->OpenFile(sample.c_str(), &document), ocRead);
  // `OpenFile` hands back a general document; the cast proves that the sample was read as a
  // project before its parts are used.
  auto* project = dynamic_cast<CProjectDocument*>(document);
  ASSERT_NE(project, nullptr);
  EXPECT_EQ(std::u16string(project->GetName()), u"Shorten order cycle time");
  EXPECT_EQ(Collect(project->GetPhases(), [](CPhase* p) { return std::u16string(p->GetName()); }),
            (Names{u"Define", u"Measure", u"Analyze", u"Improve", u"Control"}));
  // Lists a phase's documents in their stored order, so the checks below fix the order as well as
  // the names. The indexes follow the phases checked above: 0 is Define, 4 is Control.
  const auto tools = [](CPhase* phase) {
    return Collect(phase->GetDocs(), [](CDocument* d) { return std::u16string(d->GetName()); });
  };
  EXPECT_EQ(tools(project->GetPhases()->GetAt(0)),
            (Names{u"Current Process", u"Project Charter", u"SIPOC", u"Customer Requirements"}));
  EXPECT_EQ(tools(project->GetPhases()->GetAt(1)), (Names{u"Findings", u"Order Value Stream"}));
  // Index 0 in the Measure phase is Findings, the first name just checked. A failed name check
  // does not stop the test, so the cast is asserted before the slides are read.
  auto* findings = dynamic_cast<CSlideDocument*>(project->GetPhases()->GetAt(1)->GetDocs()->GetAt(0));
  ASSERT_NE(findings, nullptr);
  EXPECT_EQ(Collect(findings->GetSlides(), [](CSlide* s) { return std::u16string(s->GetTitle()); }),
            (Names{u"Late orders: what we found", u"Where the time goes", u"Next steps"}));
  // The tag is searched for without its closing bracket, so that one with attributes matches too.
  // With no slides this loop would check nothing; the three titles above rule that out.
  for (uint32_t i = 0; CSlide* slide = findings->GetSlides()->GetAt(i); ++i)
    EXPECT_NE(std::string_view(slide->GetXml()->GetUTF8()).find("<Diagram"), std::string_view::npos) << i;
  EXPECT_EQ(tools(project->GetPhases()->GetAt(2)), (Names{u"Causes"}));
  EXPECT_EQ(tools(project->GetPhases()->GetAt(3)), (Names{u"Solution Ideas", u"Choose a Solution", u"Order Risks"}));
  EXPECT_EQ(tools(project->GetPhases()->GetAt(4)), (Names{u"Control Plan"}));
  EXPECT_EQ(
      Collect(project->GetTeamDoc()->GetTeamMembers(), [](CTeamMember* m) { return std::u16string(m->GetName()); }),
      (Names{u"Ann Lee", u"Ben Ode", u"Carla Diaz", u"Dev Patel", u"Maria Gomez"}))
      << "the sponsor joins the team";
  EXPECT_EQ(Collect(project->GetTaskDoc()->GetTasks(), [](CTask* t) { return std::u16string(t->GetSubject()); }),
            (Names{u"Map the process", u"Collect data", u"Sign the charter", u"Trace late orders", u"Plan the pilot"}));
  // Each done task was done on its due date, not on the day the sample was written; a task
  // under way or done started when planned.
  for (uint32_t i = 0; CTask* task = project->GetTaskDoc()->GetTasks()->GetAt(i); ++i) {
    SCOPED_TRACE(platform::ToUtf8(task->GetSubject()));
    // A date of 0.0 means none, so an unfinished task must not carry a completion date. The
    // comparison is exact: a finished task has to hold the very value of its due date, including
    // any time of day.
    EXPECT_EQ(task->GetCompletionDate(), task->GetFinished() ? task->GetDueDate() : 0.0);
    // Above 0 percent covers tasks under way and done alike; a task at 0 is left out, as it has
    // not begun.
    if (task->GetPercentComplete() > 0) {
      EXPECT_EQ(task->GetActualStartDate(), task->GetStartDate());
    }
  }

  // The project is closed while both services are still registered; they then leave in the reverse
  // order of their registration, so that later tests do not find them in the shared broker.
  service->CloseProject();
  GetServiceBroker()->UnregisterService(servicehub::kProjectServiceGuid);
  GetServiceBroker()->UnregisterService(servicehub::kRegistryServiceGuid);
}

}  // namespace
