// The user as a member of the project team, and renames that follow a member's new name.
#include "core/document/DocumentSchedule.h"
#include "core/document/DocumentSummary.h"
#include "core/project/ProjectDocument.h"
#include "core/survey/Respondent.h"
#include "core/survey/SurveyDocument.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskDocument.h"
#include "core/team/TeamDocument.h"
#include "core/team/TeamMember.h"
#include "servicehub/ProjectService.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/ServicehubStrings.h"

namespace {

constexpr const char16_t* kUserKey = u"\\User";

// A null from the settings is read as an empty string, since building a string from null is
// undefined.
std::u16string Setting(IRegistryService* settings, const char16_t* item) {
  const char16_t* value = settings->GetString(kUserKey, item, u"");
  return value ? value : u"";
}

// A member matches when its name equals the name exactly.
class CTeamMemberFind {
 public:
  explicit CTeamMemberFind(std::u16string name) : m_name(std::move(name)) {}
  bool operator()(CTeamMember* member) const { return m_name == member->GetName(); }

 private:
  std::u16string m_name;
};

}  // namespace

// Settles the user's name from the settings or by asking, then brings the matching team member up
// to date or adds one. Without an open project the name is still settled and returned; without the
// settings service the answer is empty.
std::u16string CProjectService::CreateProjectUser() {
  auto* settings = servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid);
  if (!settings) return {};
  settings->BeginUpdate();
  std::u16string name = Setting(settings, u"Name");
  const std::u16string fullName = Setting(settings, u"Fullname");
  if (!SettingsNameTheUser(settings)) {
    std::u16string asked;
    if (m_uiHandler && m_uiHandler->AskUserName(asked)) name = asked;
  } else if (name.empty()) {
    // The full name stands in for a missing name and is stored at once, because the member's name
    // is read from the settings again further down.
    name = fullName;
    settings->SetString(kUserKey, u"Name", name.c_str());
  }
  CTeamDocument* team = m_project ? m_project->GetTeamDoc() : nullptr;
  if (team) {
    CTeamMembers* members = team->GetTeamMembers();
    // Looking the name up first means that opening a project again updates the user's member
    // instead of adding a second one.
    CTeamMember* member = members->Find(CTeamMemberFind(name));
    if (!member) {
      member = new CTeamMember();
      member->SetName(name.c_str());
      member->SetDocument(team);
      // A member the list refuses still belongs to this method, so it is deleted here, and the
      // null pointer skips the field updates.
      if (!members->Add(member)) {
        delete member;
        member = nullptr;
      }
    }
    if (member) {
      // These values also replace what an existing member held, the role included.
      member->SetRole(ServicehubString(IDS_PROJECT_LEADER).c_str());
      member->SetName(Setting(settings, u"Name").c_str());
      member->SetJobTitle(Setting(settings, u"JobTitle").c_str());
      member->SetDepartment(Setting(settings, u"Department").c_str());
      member->SetEmail(Setting(settings, u"Email").c_str());
      member->SetBusinessPhone(Setting(settings, u"BusinessPhone").c_str());
      member->SetMobilePhone(Setting(settings, u"MobilePhone").c_str());
      member->SetAddress(Setting(settings, u"Address").c_str(), /*rich=*/false);
    }
  }
  settings->EndUpdate();
  return name;
}

// Carries a member's rename into tasks, documents and surveys. `data` points to the new name while
// the member still has the old one, so the notification must come before the name is changed.
// Going from "Ann" to "Anna", a task assigned to "Ann" ends up with "Anna".
void CProjectService::OnNotify(CTeamMember* member, int hint, std::intptr_t data) {
  if (hint != kNotifyMemberAdded || !member || !data || !m_project) return;
  const std::u16string from = member->GetName();
  const std::u16string to = reinterpret_cast<const char16_t*>(data);
  // An empty old name would match every task that has no assignee or creator, and fill in the new
  // name there.
  if (from.empty()) return;
  if (CTaskDocument* tasks = m_project->GetTaskDoc()) {
    CTasks* list = tasks->GetTasks();
    for (uint32_t i = 0; CTask* task = list->GetAt(i); ++i) {
      if (from == task->GetAssignedTo()) task->SetAssignedTo(to.c_str());
      if (from == task->GetCreatedBy()) task->SetCreatedBy(to.c_str());
    }
  }
  CDocuments* documents = m_project->GetDocs();
  for (uint32_t i = 0; documents && i < static_cast<uint32_t>(documents->GetCount()); ++i) {
    CDocument* document = documents->GetAt(i);
    // This loop runs by count and steps over null entries, whereas the task loop above ends at the
    // first null.
    if (!document) continue;
    if (CDocumentSummary* summary = document->GetSummary()) {
      if (*summary->GetCreatedBy() && from == summary->GetCreatedBy()) summary->SetCreatedBy(to.c_str());
      if (*summary->GetModifiedBy() && from == summary->GetModifiedBy()) summary->SetModifiedBy(to.c_str());
    }
    if (CDocumentSchedule* schedule = document->GetSchedule())
      if (*schedule->GetAssigned() && from == schedule->GetAssigned()) schedule->SetAssigned(to.c_str());
    if (auto* survey = dynamic_cast<CSurveyDocument*>(document)) {
      CRespondents* respondents = survey->GetRespondents();
      for (uint32_t j = 0; CRespondent* respondent = respondents->GetAt(j); ++j)
        if (!respondent->GetFinished() && from == respondent->GetName()) respondent->SetName(to.c_str());
    }
  }
}

// Starts observing a member that joins the team, so that its later renames reach the overload
// above. `data` must have been made from a CTeamMember pointer.
void CProjectService::OnNotify(CTeamMembers*, int hint, std::intptr_t data) {
  if (hint != kNotifyMemberAdded || !data || !m_teamMemberObserver) return;
  CSubject<CTeamMember>* member = reinterpret_cast<CTeamMember*>(data);
  // The check keeps a member from being attached twice, which could run the rename twice.
  if (!member->IsAttached(m_teamMemberObserver.get())) member->Attach(m_teamMemberObserver.get());
}
