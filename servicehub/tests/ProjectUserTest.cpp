/*
 * Checks how the service finds the project's user among the team members, and how a member's new
 * name spreads through the project. CreateProjectUser takes the name from the settings, or asks
 * for it, then finds or adds the member and fills in the details. A rename travels another way:
 * the member notifies its observers, and the service changes the places that hold the old name.
 * Each test opens a project from disk first, so the members it starts with have come through a
 * real load.
 */
#include <gtest/gtest.h>

#include "core/ballots/ConsensusDocument.h"
#include "core/document/DocumentSchedule.h"
#include "core/document/DocumentSummary.h"
#include "core/processmap/FlowActivity.h"
#include "core/survey/Respondent.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskDocument.h"
#include "core/team/TeamDocument.h"
#include "core/team/TeamMember.h"
#include "servicehub/tests/ProjectFixture.h"

namespace {

using ProjectUserTest = lvtest::ProjectServiceFixture;

// Returns the first member with exactly this name, or null. The loop has no count and relies on
// GetAt giving null past the end.
CTeamMember* Member(CProjectDocument* project, const char16_t* name) {
  CTeamMembers* members = project->GetTeamDoc()->GetTeamMembers();
  for (uint32_t i = 0; CTeamMember* member = members->GetAt(i); ++i)
    if (std::u16string(member->GetName()) == name) return member;
  return nullptr;
}

// The list takes the new member and nothing here deletes it; the pointer returned is for further
// use by the test.
CTeamMember* AddMember(CProjectDocument* project, const char16_t* name) {
  auto* member = new CTeamMember();
  member->SetName(name);
  project->GetTeamDoc()->GetTeamMembers()->Add(member);
  return member;
}

// Opens a project; the team members named are in it.
CProjectDocument* OpenWithTeam(lvtest::ProjectServiceFixture& fixture, std::initializer_list<const char16_t*> names) {
  // The members are written into the file before the service opens it, so they are there from the
  // load on, unlike one added later with AddMember.
  const std::string path = lvtest::FreshPath("user/Team.lvp");
  lvtest::WriteProject(path, [&](CProjectDocument& project) {
    for (const char16_t* name : names) AddMember(&project, name);
  });
  // Stays null if the open fails, and the cast then gives null too, which the callers check before
  // going on.
  CDocument* document = nullptr;
  fixture.Service()->OpenFile(lvtest::U(path).c_str(), &document);
  return dynamic_cast<CProjectDocument*>(document);
}

TEST_F(ProjectUserTest, TheUserBecomesProjectLeaderWithTheDetailsOfTheSettings) {
  settings.Set(u"\\User", u"Name", u"Ann");
  settings.Set(u"\\User", u"JobTitle", u"Engineer");
  settings.Set(u"\\User", u"Email", u"ann@example.org");
  settings.Set(u"\\User", u"Address", u"1 Main St & Co");
  // Two names that differ only in case show that the right member is picked. The count stays 2
  // because Ann is found, not added.
  CProjectDocument* project = OpenWithTeam(*this, {u"Ann", u"ann"});
  ASSERT_NE(project, nullptr);
  EXPECT_EQ(service->CreateProjectUser(), u"Ann");
  EXPECT_EQ(project->GetTeamDoc()->GetTeamMembers()->GetCount(), 2);
  CTeamMember* ann = Member(project, u"Ann");
  ASSERT_NE(ann, nullptr);
  EXPECT_EQ(std::u16string(ann->GetRole()), u"Project Leader");
  EXPECT_EQ(std::u16string(ann->GetJobTitle()), u"Engineer");
  EXPECT_EQ(std::u16string(ann->GetEmail()), u"ann@example.org");
  // The ampersand must come back as typed, not as an XML entity.
  EXPECT_EQ(ann->GetAddress(false), u"1 Main St & Co");
  EXPECT_EQ(std::u16string(Member(project, u"ann")->GetRole()), u"");  // the match is exact
  EXPECT_EQ(settings.m_depth, 0);
}

TEST_F(ProjectUserTest, AFullNameAloneIsWrittenBackAndAddedAndAnEmptyOneIsAskedFor) {
  // Only Fullname is set, so it has to serve as the name and be stored under Name as well.
  settings.Set(u"\\User", u"Fullname", u"Ann Lee");
  CProjectDocument* project = OpenWithTeam(*this, {u"Bob"});
  ASSERT_NE(project, nullptr);
  EXPECT_EQ(service->CreateProjectUser(), u"Ann Lee");
  EXPECT_EQ(settings.Get(u"\\User", u"Name"), u"Ann Lee");
  ASSERT_NE(Member(project, u"Ann Lee"), nullptr);
  EXPECT_TRUE(ui.calls.empty());

  // This also removes the Name written back above, so no name is left to use and the user is
  // asked. Bob, Ann Lee and the member added now make 3.
  settings.m_items.clear();
  ui.askedName = u"Cy";
  EXPECT_EQ(service->CreateProjectUser(), u"Cy");
  EXPECT_EQ(ui.calls, std::vector<std::u16string>{u"ask name"});
  // The member found or added is refreshed from the settings, which the dialog of the
  // program fills; this double's settings hold no name, so the member keeps none.
  EXPECT_EQ(project->GetTeamDoc()->GetTeamMembers()->GetCount(), 3);
}

TEST_F(ProjectUserTest, ARenameReachesTasksSummariesSchedulesAndOpenRespondents) {
  CProjectDocument* project = OpenWithTeam(*this, {u"Bob"});
  ASSERT_NE(project, nullptr);
  CTasks* tasks = project->GetTaskDoc()->GetTasks();
  auto* task = new CTask();
  task->SetAssignedTo(u"Bob");
  // Begins with the old name but is not equal to it, so it must survive: only whole names are
  // replaced.
  task->SetCreatedBy(u"Bobby");
  tasks->Add(task);
  auto* flow = new CFlowDocument(project);
  flow->GetSummary()->SetCreatedBy(u"Bob");
  flow->GetSummary()->SetModifiedBy(u"Bob");
  flow->GetSchedule()->SetAssigned(u"Bob");
  project->GetDocs()->Add(flow);
  auto* ballot = new CConsensusDocument(project);
  auto* open = new CRespondent(ballot);
  open->SetName(u"Bob");
  auto* finished = new CRespondent(ballot);
  finished->SetName(u"Bob");
  // A finished respondent keeps the name it was completed under, while the open one follows the
  // rename.
  finished->SetFinished(true);
  ballot->GetRespondents()->Add(open);
  ballot->GetRespondents()->Add(finished);
  project->GetDocs()->Add(ballot);

  // The team view announces the new name while the member still has the old one; a member
  // added after the open is observed too.
  CTeamMember* bob = Member(project, u"Bob");
  CTeamMember* late = AddMember(project, u"Dee");
  // The new name travels as a pointer inside the integer argument, and the old one is read from
  // the member, so SetName must not come first. A string literal is used, which outlives the call.
  static_cast<CSubject<CTeamMember>*>(bob)->Notify(bob, kNotifyMemberAdded, reinterpret_cast<std::intptr_t>(u"Rob"));
  EXPECT_EQ(std::u16string(task->GetAssignedTo()), u"Rob");
  EXPECT_EQ(std::u16string(task->GetCreatedBy()), u"Bobby");
  EXPECT_EQ(std::u16string(flow->GetSummary()->GetCreatedBy()), u"Rob");
  EXPECT_EQ(std::u16string(flow->GetSummary()->GetModifiedBy()), u"Rob");
  EXPECT_EQ(std::u16string(flow->GetSchedule()->GetAssigned()), u"Rob");
  EXPECT_EQ(std::u16string(open->GetName()), u"Rob");
  EXPECT_EQ(std::u16string(finished->GetName()), u"Bob");

  // Dee joined after the project was opened, so this field changes only if members added later are
  // observed as well.
  task->SetCreatedBy(u"Dee");
  static_cast<CSubject<CTeamMember>*>(late)->Notify(late, kNotifyMemberAdded, reinterpret_cast<std::intptr_t>(u"Di"));
  EXPECT_EQ(std::u16string(task->GetCreatedBy()), u"Di");
}

}  // namespace
