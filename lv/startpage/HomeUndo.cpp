/*
 * Turns one edit of a task or a document into a record and plays it backwards or forwards. Record
 * compares a memento captured before the edit with the target's present fields and adds a record
 * only when one differs. Step takes a record, captures the target afresh, lets the two exchange
 * states and writes the result back. Between calls the history keeps ids, not pointers, so both
 * look the target up in the project they are given.
 */
#include "lv/startpage/HomeUndo.h"

#include "core/document/Document.h"
#include "core/document/DocumentSchedule.h"
#include "core/document/DocumentSummary.h"
#include "core/project/ProjectDocument.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskDocument.h"

// The map decides what the exchange in Step carries. Kind and target are left out, so a fresh
// memento keeps its own after the swap, and the record holds copies to find the target by. A new
// field needs an entry here as well as a line in capture, match and apply, or undo would miss it.
IMPLEMENT_PERSIST_CLASS(CUndoRedoMomento, "F8446F2F-2C26-451B-8A31-70DC2945CDB5")

// clang-format off
BEGIN_PERSIST_MAP(CUndoRedoMomento)
  PersistEntry<&CUndoRedoMomento::m_name>("Name"),
  PersistEntry<&CUndoRedoMomento::m_subject>("Subject"),
  PersistEntry<&CUndoRedoMomento::m_tool>("Tool"),
  PersistEntry<&CUndoRedoMomento::m_priority>("Priority"),
  PersistEntry<&CUndoRedoMomento::m_category>("Category"),
  PersistEntry<&CUndoRedoMomento::m_keywords>("Keywords"),
  PersistEntry<&CUndoRedoMomento::m_description>("Description"),
  PersistEntry<&CUndoRedoMomento::m_comments>("Comments"),
  PersistEntry<&CUndoRedoMomento::m_assignedTo>("AssignedTo"),
  PersistEntry<&CUndoRedoMomento::m_start, ptDateTime>("Start"),
  PersistEntry<&CUndoRedoMomento::m_end, ptDateTime>("End"),
  PersistEntry<&CUndoRedoMomento::m_status>("Status"),
  PersistEntry<&CUndoRedoMomento::m_percentComplete>("PercentComplete"),
END_PERSIST_MAP()
// clang-format on

namespace {

// Reads, comparisons and writes all pass this flag; a mixture could report a difference where
// nothing was edited, or lose the markup on undo.
constexpr bool kRich = true;  // descriptions and comments keep their markup

// Holds a subject's notifications until the end of the scope; a null subject holds nothing.
template <class T>
class CHeldNotifications {
 public:
  explicit CHeldNotifications(T* subject) : m_subject(subject) {
    if (m_subject) static_cast<CSubject<T>*>(m_subject)->BeginUpdate();
  }
  // Runs on early returns too, so a hold cannot outlive its scope.
  ~CHeldNotifications() {
    if (m_subject) static_cast<CSubject<T>*>(m_subject)->EndUpdate();
  }
  // A copy would call EndUpdate a second time for a single BeginUpdate.
  CHeldNotifications(const CHeldNotifications&) = delete;
  CHeldNotifications& operator=(const CHeldNotifications&) = delete;

 private:
  T* m_subject;
};

CTask* FindTask(CProjectDocument* project, const GUID& id) {
  CTaskDocument* document = project ? project->GetTaskDoc() : nullptr;
  CTasks* tasks = document ? document->GetTasks() : nullptr;
  // A null project, task document or task list ends here as well: tasks is null and the loop body
  // does not run.
  for (int32_t i = 0; tasks && i < tasks->GetCount(); ++i) {
    CTask* task = tasks->GetAt(static_cast<uint32_t>(i));
    if (task && task->GetPersistID() == id) return task;
  }
  return nullptr;
}

CDocument* FindDocument(CProjectDocument* project, const GUID& id) {
  if (!project) return nullptr;
  // The project is itself a document and may be the target, so its own id is compared before the
  // search.
  if (project->GetPersistID() == id) return project;
  return project->FindDocument(id);
}

// Both directions swap the record's state with the fresh memento's.
void Swap(CHomeUndoRedo& record, EHomeUndoStep step, CUndoRedoMomento* fresh) {
  if (step == EHomeUndoStep::kUndo)
    record.Undo(fresh);
  else
    record.Redo(fresh);
}

}  // namespace

// Needs a task that is not null. Name, category and keywords stay empty because a task memento
// does not use them; CaptureDocument likewise leaves subject, tool and priority at their defaults.
std::unique_ptr<CUndoRedoMomento> CUndoRedoMomento::CaptureTask(CTask* task) {
  auto memento = std::make_unique<CUndoRedoMomento>();
  memento->m_kind = mkTask;
  memento->m_target = task->GetPersistID();
  memento->m_subject = task->GetSubject();
  memento->m_tool = task->GetToolGUID();
  memento->m_priority = task->GetPriority();
  memento->m_description = task->GetDescription(kRich);
  memento->m_comments = task->GetComments(kRich);
  memento->m_assignedTo = task->GetAssignedTo();
  memento->m_start = task->GetStartDate();
  memento->m_end = task->GetDueDate();
  memento->m_status = task->GetStatus();
  memento->m_percentComplete = task->GetPercentComplete();
  return memento;
}

std::unique_ptr<CUndoRedoMomento> CUndoRedoMomento::CaptureDocument(CDocument* document) {
  auto memento = std::make_unique<CUndoRedoMomento>();
  memento->m_kind = mkDocument;
  memento->m_target = document->GetPersistID();
  memento->m_name = document->GetName();
  // Without a summary or a schedule its fields keep their defaults; MatchesDocument and
  // ApplyToDocument skip the same part.
  if (const CDocumentSummary* summary = document->GetSummary()) {
    memento->m_category = summary->GetCategory();
    memento->m_keywords = summary->GetKeywords();
    memento->m_description = summary->GetDescription(kRich);
    memento->m_comments = summary->GetComments(kRich);
  }
  if (const CDocumentSchedule* schedule = document->GetSchedule()) {
    memento->m_assignedTo = schedule->GetAssigned();
    memento->m_start = schedule->GetStartDate();
    memento->m_end = schedule->GetEndDate();
    memento->m_status = schedule->GetStatus();
    memento->m_percentComplete = schedule->GetPercentComplete();
  }
  return memento;
}

// Dates and percentage are compared exactly, without a tolerance: both sides come from the same
// getters, with no arithmetic in between.
bool CUndoRedoMomento::MatchesTask(const CTask* task) const {
  return m_subject == task->GetSubject() && m_tool == task->GetToolGUID() && m_priority == task->GetPriority() &&
         m_description == task->GetDescription(kRich) && m_comments == task->GetComments(kRich) &&
         m_assignedTo == task->GetAssignedTo() && m_start == task->GetStartDate() && m_end == task->GetDueDate() &&
         m_status == task->GetStatus() && m_percentComplete == task->GetPercentComplete();
}

bool CUndoRedoMomento::MatchesDocument(const CDocument* document) const {
  if (m_name != document->GetName()) return false;
  const CDocumentSummary* summary = document->GetSummary();
  if (summary && (m_category != summary->GetCategory() || m_keywords != summary->GetKeywords() ||
                  m_description != summary->GetDescription(kRich) || m_comments != summary->GetComments(kRich)))
    return false;
  const CDocumentSchedule* schedule = document->GetSchedule();
  return !schedule || (m_assignedTo == schedule->GetAssigned() && m_start == schedule->GetStartDate() &&
                       m_end == schedule->GetEndDate() && m_status == schedule->GetStatus() &&
                       m_percentComplete == schedule->GetPercentComplete());
}

void CUndoRedoMomento::ApplyToTask(CTask* task) const {
  // Held across all the setters, so that observers are not notified of a half-restored task.
  CHeldNotifications<CTask> held(task);
  task->SetSubject(m_subject.c_str());
  task->SetToolGUID(m_tool);
  task->SetPriority(static_cast<int>(m_priority));
  task->SetDescription(m_description.c_str(), kRich);
  task->SetComments(m_comments.c_str(), kRich);
  task->SetAssignedTo(m_assignedTo.c_str());
  task->SetStartDate(m_start);
  task->SetDueDate(m_end);
  task->SetStatus(static_cast<int>(m_status));
  task->SetPercentComplete(m_percentComplete);
}

// Released in reverse: the schedule's, the summary's, then the document's notifications.
void CUndoRedoMomento::ApplyToDocument(CDocument* document) const {
  CHeldNotifications<CDocument> heldDocument(document);
  CDocumentSummary* summary = document->GetSummary();
  CHeldNotifications<CDocumentSummary> heldSummary(summary);
  CDocumentSchedule* schedule = document->GetSchedule();
  CHeldNotifications<CDocumentSchedule> heldSchedule(schedule);
  document->SetName(m_name.c_str());
  if (summary) {
    summary->SetCategory(m_category.c_str());
    summary->SetKeywords(m_keywords.c_str());
    summary->SetDescription(m_description.c_str(), kRich);
    summary->SetComments(m_comments.c_str(), kRich);
  }
  if (!schedule) return;
  schedule->SetAssigned(m_assignedTo.c_str());
  schedule->SetStartDate(m_start);
  schedule->SetEndDate(m_end);
  schedule->SetStatus(static_cast<int>(m_status));
  schedule->SetPercentComplete(m_percentComplete);
}

void CHomeUndoHistory::Record(CUndoRedoMomento& before, CProjectDocument* project) {
  if (before.GetKind() == CUndoRedoMomento::mkTask) {
    CTask* task = FindTask(project, before.GetTarget());
    if (!task || before.MatchesTask(task)) return;
  } else {
    CDocument* document = FindDocument(project, before.GetTarget());
    if (!document || before.MatchesDocument(document)) return;
  }
  // The record takes the state before the edit; the state after it is not stored until the first
  // undo captures it.
  m_manager.Add(new CHomeUndoRedo(ukChanged, &before));
}

void CHomeUndoHistory::Step(EHomeUndoStep step, CProjectDocument* project) {
  CHomeUndoRedo* record = step == EHomeUndoStep::kUndo ? m_manager.Undo() : m_manager.Redo();
  if (!record) return;
  if (record->GetMementoKind() == CUndoRedoMomento::mkTask) {
    CTask* task = FindTask(project, record->GetTarget());
    // The manager has already moved the record by now, so the next step in the same direction goes
    // on to the one after it.
    if (!task) return;
    std::unique_ptr<CUndoRedoMomento> fresh = CUndoRedoMomento::CaptureTask(task);
    // With priority 1 edited to 2, the record holds 1 and fresh holds 2. After the swap fresh
    // holds 1, which is applied, and the record holds 2, ready for redo.
    Swap(*record, step, fresh.get());
    fresh->ApplyToTask(task);
    return;
  }
  CDocument* document = FindDocument(project, record->GetTarget());
  if (!document) return;
  // Captured before anything is written, since the opposite step will need the state that is about
  // to be replaced.
  std::unique_ptr<CUndoRedoMomento> fresh = CUndoRedoMomento::CaptureDocument(document);
  Swap(*record, step, fresh.get());
  fresh->ApplyToDocument(document);
}
