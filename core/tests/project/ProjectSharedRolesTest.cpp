/*
 * Covers the roles a project summary shares with the team. The summary's role getters look for the
 * team member holding the role, and its role setters change members or add one, so the team is the
 * one source of these values. Changes travel the other way as notices: renaming, re-roling or
 * removing a member reaches the summary's observers under the key of the role concerned. The last
 * test saves and opens a whole project to show that this link is made again with the opened team.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/globaldata/DataStore.h"
#include "core/project/ProjectDocument.h"
#include "core/project/ProjectFinancial.h"
#include "core/project/ProjectMetrics.h"
#include "core/project/ProjectSummary.h"
#include "core/team/TeamDocument.h"
#include "core/team/TeamMember.h"
#include "core/tests/ContentsXml.h"
#include "core/tests/ProjectRecordTesting.h"

namespace {

using Strings = std::vector<std::string>;

// A project with its team and its summary in the store, where team members find it.
class ProjectSharedRolesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    team = project.GetTeamDoc();
    ASSERT_NE(team, nullptr);
    summary = project.GetProjectSummary();
    // If the project brings no summary of its own, one is made here and put into the store;
    // ownSummary stays empty otherwise.
    if (!summary) {
      ownSummary = std::make_unique<CProjectSummary>(&project);
      project.GetDataStore()->GetDataItems()->Add(ownSummary.get());
      summary = ownSummary.get();
    }
    // The log is attached last, so nothing from the set-up lands in it.
    log = std::make_unique<CRecordLog<CProjectSummary>>(*summary);
  }
  // The log observes the summary and therefore goes first, while the summary still exists.
  void TearDown() override { log.reset(); }

  // Name and role are filled in before the member joins the team, so observers of the team meet a
  // complete member.
  CTeamMember* AddMember(const char16_t* name, const char16_t* role) {
    auto* member = new CTeamMember(team);
    member->SetName(name);
    member->SetRole(role);
    team->GetTeamMembers()->Add(member);
    return member;
  }
  int32_t TeamSize() const { return team->GetTeamMembers()->GetCount(); }
  // What the summary's data-item observers heard, keys only.
  Strings ItemKeys() const {
    Strings keys;
    // The prefix "item 0 " is 7 characters long, so "item 0 champion" yields "champion"; "own 0 -"
    // entries are dropped.
    for (const std::string& entry : log->entries)
      if (entry.rfind("item 0 ", 0) == 0) keys.push_back(entry.substr(7));
    return keys;
  }

  // Declared first and so destroyed last: the summary made in SetUp is built on this project.
  CProjectDocument project;
  CTeamDocument* team = nullptr;
  CProjectSummary* summary = nullptr;
  std::unique_ptr<CProjectSummary> ownSummary;
  std::unique_ptr<CRecordLog<CProjectSummary>> log;
};

TEST_F(ProjectSharedRolesTest, RolesReadFromTheTeamIgnoringCase) {
  EXPECT_EQ(std::u16string(summary->GetChampion()), u"");
  EXPECT_EQ(summary->GetProperty(u"champion"), u"");
  // The role is written in lower case on purpose, as the match must not depend on case.
  AddMember(u"Ann Lee", u"champion");
  AddMember(u"Bo Chen", u"Project Leader");
  EXPECT_EQ(std::u16string(summary->GetChampion()), u"Ann Lee");
  EXPECT_EQ(summary->GetProperty(u"champion"), u"Ann Lee");
  EXPECT_EQ(summary->GetProperty(u"projectleader"), u"Bo Chen");
  EXPECT_EQ(std::u16string(summary->GetProcessOwner()), u"");
}

TEST_F(ProjectSharedRolesTest, GivingARoleToAKnownNameMovesItWithoutNewMembers) {
  CTeamMember* ann = AddMember(u"Ann Lee", u"Champion");
  CTeamMember* bo = AddMember(u"Bo Chen", u"Analyst");
  log->entries.clear();
  // The name also matches without regard to case, and the member keeps its own spelling: "BO CHEN"
  // finds "Bo Chen". A member has one role text, so Bo's "Analyst" is replaced.
  summary->SetChampion(u"BO CHEN");
  EXPECT_EQ(TeamSize(), 2);
  EXPECT_EQ(std::u16string(bo->GetRole()), u"Champion");
  EXPECT_EQ(std::u16string(ann->GetRole()), u"");
  EXPECT_EQ(std::u16string(summary->GetChampion()), u"Bo Chen");
  EXPECT_FALSE(ItemKeys().empty());
  // Several notices are acceptable here, for instance one per member changed, but none may name
  // another role.
  for (const std::string& key : ItemKeys()) EXPECT_EQ(key, "champion");
}

TEST_F(ProjectSharedRolesTest, GivingARoleToANewNameAppendsAMember) {
  CTeamMember* ann = AddMember(u"Ann Lee", u"Champion");
  summary->SetProperty(u"champion", u"Cy Diaz");
  ASSERT_EQ(TeamSize(), 2);
  // New members go to the end, so with Ann at index 0 the added one is at 1.
  CTeamMember* cy = team->GetTeamMembers()->GetAt(1);
  EXPECT_EQ(std::u16string(cy->GetName()), u"Cy Diaz");
  // The member receives the role's display text "Champion", not the property key "champion".
  EXPECT_EQ(std::u16string(cy->GetRole()), u"Champion");
  EXPECT_EQ(std::u16string(ann->GetRole()), u"");
  EXPECT_EQ(summary->GetProperty(u"champion"), u"Cy Diaz");
}

// A form field bound to the role reads it again at every notice: the last reading is the
// new holder, also when the holder had to be added to the team.
TEST_F(ProjectSharedRolesTest, ObserversReadingTheRoleAtItsNoticeEndWithTheNewHolder) {
  class CRoleReader : public CObserver<CDataItem> {
   public:
    // The qualified call selects the data-item subject, whose notices carry the key of the changed
    // property.
    explicit CRoleReader(CProjectSummary& summary) : m_summary(summary) { summary.CSubject<CDataItem>::Attach(this); }
    void OnNotify(CDataItem*, int kind, std::intptr_t data) override {
      // For kind 0 the data is a pointer to the key text. Reading inside the callback catches a
      // notice sent before the new holder is in place.
      if (kind == 0 && data) last = m_summary.GetProperty(reinterpret_cast<const char16_t*>(data));
    }
    std::u16string last = u"(none)";

   private:
    CProjectSummary& m_summary;
  };
  CRoleReader reader(*summary);
  AddMember(u"Ann Lee", u"Champion");
  // The names cover a new member, a known one in other spelling, and another new one. "ann lee"
  // reuses Ann, so the team ends with three.
  for (const char16_t* name : {u"Cy Diaz", u"ann lee", u"Dee Ho"}) {
    // Reset each round, so a missing notice cannot pass on the strength of an earlier reading.
    reader.last = u"(none)";
    summary->SetChampion(name);
    EXPECT_EQ(reader.last, std::u16string(summary->GetChampion()));
  }
  EXPECT_EQ(reader.last, u"Dee Ho");
  EXPECT_EQ(TeamSize(), 3);
}

TEST_F(ProjectSharedRolesTest, AMemberTakingAnotherRoleLeavesTheFirstEmpty) {
  AddMember(u"Ann Lee", u"Project Leader");
  log->entries.clear();
  // Ann's single role text changes from one shared role to another, which empties the first.
  summary->SetProcessOwner(u"Ann Lee");
  EXPECT_EQ(std::u16string(summary->GetProcessOwner()), u"Ann Lee");
  EXPECT_EQ(std::u16string(summary->GetProjectLeader()), u"");
  const Strings keys = ItemKeys();
  // Both keys must be announced, since both values changed; their order is left open here.
  EXPECT_NE(std::find(keys.begin(), keys.end(), "projectleader"), keys.end());
  EXPECT_NE(std::find(keys.begin(), keys.end(), "processowner"), keys.end());
  // The summary marks nothing itself: the member's own setter did.
  EXPECT_FALSE(summary->IsDirty());
}

TEST_F(ProjectSharedRolesTest, AnEmptyNameClearsTheRoleAndKeepsTheMember) {
  CTeamMember* ann = AddMember(u"Ann Lee", u"Champion");
  summary->SetChampion(u"");
  EXPECT_EQ(TeamSize(), 1);
  EXPECT_EQ(std::u16string(ann->GetRole()), u"");
  EXPECT_EQ(std::u16string(summary->GetChampion()), u"");
  // Nobody holds the role: nothing happens.
  log->entries.clear();
  // A null name counts as an empty one, and with no holder left there is no member to change.
  summary->SetChampion(nullptr);
  EXPECT_TRUE(log->entries.empty());
}

TEST_F(ProjectSharedRolesTest, TeamChangesReachTheSummarysObservers) {
  CTeamMember* ann = AddMember(u"Ann Lee", u"Master Black Belt");
  log->entries.clear();
  ann->SetName(u"Ann Lee-Park");
  // The member's new name is the value of the role it holds, so that role's key is announced.
  EXPECT_EQ(log->entries, (Strings{"own 0 -", "item 0 masterblackbelt"}));
  EXPECT_EQ(std::u16string(summary->GetMasterBlackBelt()), u"Ann Lee-Park");

  log->entries.clear();
  ann->SetRole(u"General Manager");
  const Strings keys = ItemKeys();
  // A change of role touches two values: the role given up is announced first, then the one taken.
  EXPECT_EQ(keys, (Strings{"masterblackbelt", "generalmanager"}));
  EXPECT_EQ(summary->GetProperty(u"generalmanager"), u"Ann Lee-Park");

  // A role that is no shared role is none of the summary's business.
  log->entries.clear();
  AddMember(u"Bo Chen", u"Sponsor");
  EXPECT_TRUE(ItemKeys().empty());

  log->entries.clear();
  team->GetTeamMembers()->Remove(ann);
  // Removal is announced only for the role the member held at that moment, not for its earlier
  // one.
  EXPECT_EQ(ItemKeys(), (Strings{"generalmanager"}));
  EXPECT_EQ(std::u16string(summary->GetGeneralManager()), u"");
}

// A whole project saved and opened again: the records keep their values and identities,
// and the opened summary reads its roles from the opened team and hears its changes.
TEST(ProjectRecordsRoundTripTest, RecordsComeBackLinkedToTheOpenedTeam) {
  CProjectDocument project;
  ASSERT_NE(project.GetProjectSummary(), nullptr);
  project.GetProjectSummary()->SetProjectY(u"Fewer defects");
  // The team has no such member yet, so this adds one; it is the single member counted after
  // opening.
  project.GetProjectSummary()->SetChampion(u"Ann Lee");
  project.GetProjectFinancial()->SetTrackingPeriod(12);
  project.GetProjectMetrics()->SetDPMOBaseline(4000);
  // An opened project runs its formula fields: the stored result is the formula's.
  project.GetProjectMetrics()->SetDPMOFinal(3000);
  project.GetProjectMetrics()->SetProperty(u"percentdpmoreduce", u"0.25");
  const std::string text = SaveToContentsXml(project);

  CProjectDocument opened;
  ASSERT_TRUE(LoadFromContentsXml(opened, text));
  CProjectSummary* summary = opened.GetProjectSummary();
  ASSERT_NE(summary, nullptr);
  // The opened summary must belong to the opened project, not to the one it was saved from.
  EXPECT_EQ(summary->GetProject(), &opened);
  EXPECT_EQ(summary->GetProperty(u"dataid"), project.GetProjectSummary()->GetProperty(u"dataid"));
  EXPECT_EQ(std::u16string(summary->GetProjectY()), u"Fewer defects");
  EXPECT_EQ(std::u16string(summary->GetChampion()), u"Ann Lee");
  EXPECT_EQ(opened.GetProjectFinancial()->GetProperty(u"trackingperiod"), u"12");
  EXPECT_EQ(opened.GetProjectMetrics()->GetDPMOBaseline(), 4000);
  EXPECT_EQ(opened.GetProjectMetrics()->GetPercentDPMOReduction(), 0.25);
  EXPECT_EQ(opened.GetProjectMetrics()->GetProperty(u"dataid"), project.GetProjectMetrics()->GetProperty(u"dataid"));

  CRecordLog<CProjectSummary> log(*summary);
  ASSERT_NE(opened.GetTeamDoc(), nullptr);
  ASSERT_EQ(opened.GetTeamDoc()->GetTeamMembers()->GetCount(), 1);
  // Renaming through the opened team shows the observer link works again after loading, not just
  // the stored values.
  opened.GetTeamDoc()->GetTeamMembers()->GetAt(0)->SetName(u"Ann Lee-Park");
  EXPECT_EQ(log.entries, (Strings{"own 0 -", "item 0 champion"}));
  EXPECT_EQ(summary->GetProperty(u"champion"), u"Ann Lee-Park");
}

}  // namespace
