/*
 * Checks the search through a whole project: how a hit names its place, which fields are looked at
 * under which flags, and how the hits are read. SearchProject runs the search and
 * EnumSearchResults then hands out the hits one by one, so the service keeps them between the
 * calls. Tasks are expected first, then team members, then documents under their phase.
 */
#include <gtest/gtest.h>

#include "core/document/DocumentSummary.h"
#include "core/processmap/FlowActivity.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskDocument.h"
#include "core/team/TeamDocument.h"
#include "core/team/TeamMember.h"
#include "servicehub/tests/ProjectFixture.h"

namespace {

using ProjectSearchTest = lvtest::ProjectServiceFixture;

// Reads until false, so a search without a match gives an empty list. Reading on after that false
// would start the same hits over.
std::vector<std::pair<std::u16string, int>> Hits(CProjectService* service, const char16_t* pattern, int flags) {
  SEARCHINFO info;
  info.flags = flags;
  service->SearchProject(pattern, &info);
  std::vector<std::pair<std::u16string, int>> hits;
  SEARCHRESULTSINFO hit;
  while (service->EnumSearchResults(&hit)) hits.emplace_back(hit.path, hit.flags);
  return hits;
}

TEST_F(ProjectSearchTest, HitsNameTheirPlaceAndWhereTheTextWasFound) {
  SEARCHRESULTSINFO none;
  EXPECT_FALSE(service->EnumSearchResults(&none));
  EXPECT_FALSE(service->SearchProject(u"Plan", nullptr));  // no project

  const std::string path = lvtest::FreshPath("search/Plan.lvp");
  lvtest::WriteProject(path);
  ASSERT_NE(Open(path), nullptr);
  CProjectDocument* project = service->GetProjectDoc();
  auto* task = new CTask();
  task->SetSubject(u"Order parts");
  task->SetDescription(u"Plan the budget", /*rich=*/false);
  task->SetComments(u"Plan B", /*rich=*/false);
  project->GetTaskDoc()->GetTasks()->Add(task);
  auto* member = new CTeamMember();
  member->SetName(u"Planner Pat");
  project->GetTeamDoc()->GetTeamMembers()->Add(member);
  auto* second = new CPhase();
  second->SetName(u"Measure");
  project->GetPhases()->Add(second);
  // Each flow goes into the project's list and into one phase's list, yet it is expected once,
  // under the phase.
  for (CPhase* phase : {project->GetPhases()->GetAt(0), second}) {
    auto* flow = new CFlowDocument(project);
    flow->SetName(u"Map");
    flow->GetSummary()->SetKeywords(u"Plan");
    project->GetDocs()->Add(flow);
    phase->GetDocs()->Add(flow);
  }

  using Hit = std::pair<std::u16string, int>;
  // The 4 marks the description and the 1 the name. Without flags, the matches in the task's
  // comments and the flows' keywords are left out.
  EXPECT_EQ(Hits(service, u"Plan", 0),
            (std::vector<Hit>{{u".\\Tasks\\Order parts", 4}, {u".\\TeamMembers\\Planner Pat", 1}}));
  // Flag 8 brings in comments and flag 2 keywords. The task now matches in two fields but stays
  // one hit with both bits set, 4 | 8 = 12.
  EXPECT_EQ(Hits(service, u"Plan", 2 | 8), (std::vector<Hit>{{u".\\Tasks\\Order parts", 4 | 8},
                                                             {u".\\TeamMembers\\Planner Pat", 1},
                                                             {u".\\Define\\Map", 2},
                                                             {u".\\Measure\\Map", 2}}));
  EXPECT_TRUE(Hits(service, u"plan", 0).empty());  // case counts
  EXPECT_EQ(Hits(service, u"Map", 0).size(), 2u);

  // After the last hit comes false, then the first again.
  ASSERT_TRUE(service->SearchProject(u"Order", nullptr));
  SEARCHRESULTSINFO hit;
  EXPECT_TRUE(service->EnumSearchResults(&hit));
  EXPECT_FALSE(service->EnumSearchResults(&hit));
  EXPECT_TRUE(service->EnumSearchResults(&hit));
  EXPECT_EQ(std::u16string(hit.path), u".\\Tasks\\Order parts");
}

}  // namespace
