/*
 * Keeps a document's dates and progress values, and brings status, percent complete, completion
 * date and actual start into line with one another through rule objects. The planned dates, the
 * actual start and the assignee are just stored and announced, while a changed completion date,
 * status or percent complete is also handed to ApplyStatusLogic. That function writes the results
 * back through the same setters, so one outside call can re-enter them several levels deep, and
 * observers can be notified before the outermost setter has finished.
 */
#include "core/document/DocumentSchedule.h"

#include <cmath>

#include "core/project/StatusLogic.h"

IMPLEMENT_PERSIST_CLASS(CDocumentSchedule, "463AC9E0-9050-4a93-9DC2-8A39C7AD313A")
// clang-format off
BEGIN_PERSIST_MAP(CDocumentSchedule)
  PersistEntry<&CDocumentSchedule::m_assigned>("AssignedTo"),
  PersistEntry<&CDocumentSchedule::m_startDate, ptDateTime>("Start"),
  PersistEntry<&CDocumentSchedule::m_endDate, ptDateTime>("End"),
  PersistEntry<&CDocumentSchedule::m_actualStartDate, ptDateTime>("ActualStart"),
  PersistEntry<&CDocumentSchedule::m_completionDate, ptDateTime>("Completion"),
  PersistEntry<&CDocumentSchedule::m_status>("Status"),
  PersistEntry<&CDocumentSchedule::m_percentComplete>("PercentComplete"),
END_PERSIST_MAP()
// clang-format on

namespace {

// Runs one rule over the schedule's progress values, read and written back through the
// schedule's own virtual getters and setters.
void ApplyStatusLogic(CDocumentSchedule* schedule, CStatusLogic* rule) {
  if (!schedule || !rule) return;
  double actualStart = schedule->GetActualStartDate();
  double completionDate = schedule->GetCompletionDate();
  double percentComplete = schedule->GetPercentComplete();
  auto status = static_cast<CStatusLogic::CStatusLevel>(schedule->GetStatus());
  // The rule gets local copies and no pointer to the schedule, so its results reach the fields
  // only through the write-back below.
  rule->OnStatusChange(actualStart, completionDate, percentComplete, status);
  schedule->SetStatus(status);
  // SetStatus may already have run a nested rule that changed these fields; the remaining calls
  // still write what this rule left in the locals.
  schedule->SetPercentComplete(percentComplete);
  schedule->SetCompletionDate(completionDate);
  schedule->SetActualStartDate(actualStart);
}

}  // namespace

CDocumentSchedule::~CDocumentSchedule() { Notify(this, kNotifyDestroying, 0); }

void CDocumentSchedule::SetAssigned(const char16_t* value) {
  const std::u16string_view text = value ? std::u16string_view(value) : std::u16string_view();
  if (m_assigned == text) return;
  m_assigned.assign(text);
  Changed(u"assignedto");
}

void CDocumentSchedule::SetStartDate(double value) { Assign(m_startDate, value, u"startdate"); }
void CDocumentSchedule::SetEndDate(double value) { Assign(m_endDate, value, u"enddate"); }
void CDocumentSchedule::SetActualStartDate(double value) { Assign(m_actualStartDate, value, u"actualstartdate"); }

void CDocumentSchedule::SetCompletionDate(double value) {
  if (std::isnan(value) || !Assign(m_completionDate, value, u"completiondate")) return;
  CCompletionDateChange rule;
  ApplyStatusLogic(this, &rule);
}

void CDocumentSchedule::SetStatus(int value) {
  if (m_status == value) return;
  // Stored before the rule runs: the write-back calls SetStatus again, and an unchanged value then
  // returns at the test above instead of recursing.
  m_status = value;
  Changed(u"status");
  CStatusChange rule;
  ApplyStatusLogic(this, &rule);
}

void CDocumentSchedule::SetPercentComplete(double value) {
  if (std::isnan(value) || !Assign(m_percentComplete, value, u"percentcomplete")) return;
  CPercentCompleteChange rule;
  ApplyStatusLogic(this, &rule);
}

bool CDocumentSchedule::GetFinished() const { return m_status == CStatusLogic::slCompleted; }

bool CDocumentSchedule::Assign(double& field, double value, const char16_t* key) {
  // The result tells the caller whether a rule has to run: 0.5 over 0.5 gives false and stays
  // silent, 0.5 over 0.25 is stored, announced and gives true.
  if (field == value) return false;
  field = value;
  Changed(key);
  return true;
}

void CDocumentSchedule::Changed(const char16_t* key) {
  NotifyText(this, kNotifyChanged, key);
  SetDirty(true);
}
