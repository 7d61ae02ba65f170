/*
 * Keeps one task's values and passes each real change on to its observers. The setters share small
 * assign helpers that compare, store and then announce, so an equal value ends the call early.
 * Status, percent complete and completion date go one step further: their setters run a status
 * rule, which writes back through the same setters and may nest. The keyed property access at the
 * end converts between text and these setters, so edits by key follow the same path as direct
 * calls.
 */
#include "core/tasks/Task.h"

#include <cmath>
#include <string_view>

#include "core/globaldata/AttachedDataItemPersist.h"
#include "core/globaldata/RecordFields.h"
#include "core/project/StatusLogic.h"
#include "core/tasks/TaskDocument.h"
#include "groundwork/DateUtil.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/MathUtil.h"
#include "groundwork/NumberUtil.h"

// The class GUID and eight of the stored names below are also used by TaskRecordScan.cpp, which
// reads task summaries straight from the text. A member renamed here but not there would leave its
// summary value at the default of a new task. The entries bind to the fields themselves and not to
// the setters, so loading a value runs no status rule.
IMPLEMENT_PERSIST_CLASS(CTask, "8D901947-19BB-4d1c-85C9-562C569F755A")
// clang-format off
BEGIN_PERSIST_MAP(CTask)
  PersistEntry<&CTask::m_tag>("Tag"),
  PersistEntry<&CTask::m_created, ptDateTime>("Created"),
  PersistEntry<&CTask::m_createdBy>("CreatedBy"),
  PersistEntry<&CTask::m_subject>("Subject"),
  PersistEntry<&CTask::m_description>("Description"),
  PersistEntry<&CTask::m_priority>("Priority"),
  PersistEntry<&CTask::m_comments>("Comments"),
  PersistEntry<&CTask::m_assignedTo>("AssignedTo"),
  PersistEntry<&CTask::m_dueDate, ptDateTime>("DueDate"),
  PersistEntry<&CTask::m_startDate, ptDateTime>("StartDate"),
  PersistEntry<&CTask::m_actualStart, ptDateTime>("ActualStart"),
  PersistEntry<&CTask::m_completion, ptDateTime>("Completion"),
  PersistEntry<&CTask::m_status>("Status"),
  PersistEntry<&CTask::m_percentComplete>("PercentComplete"),
  PersistEntry<&CTask::m_tool>("Tool"),
  PersistEntry<&CTask::m_toolViewGuid>("ToolViewGuid"),
  PersistEntry<&CTask::m_toolViewHint>("ToolViewHint"),
  AttachedDataItemEntry<CTask, &CTask::SetAttachedDataItem>(),
END_PERSIST_MAP()
// clang-format on

namespace {

using groundwork::eRawFormat;

// Runs one rule over the task's progress values, read and written back through the
// task's own virtual getters and setters.
void ApplyStatusLogic(CTask* task, CStatusLogic& rule) {
  double actualStart = task->GetActualStartDate();
  double completion = task->GetCompletionDate();
  double percent = task->GetPercentComplete();
  auto status = static_cast<CStatusLogic::CStatusLevel>(task->GetStatus());
  // The rule works on local copies taken before anything is written. A setter below may start a
  // nested rule that writes the same fields, and the later lines then set them again from these
  // locals.
  rule.OnStatusChange(actualStart, completion, percent, status);
  task->SetStatus(status);
  task->SetPercentComplete(percent);
  task->SetCompletionDate(completion);
  // This setter runs no rule of its own, so nothing follows the last write.
  task->SetActualStartDate(actualStart);
}

// A task date by key: empty for no date.
std::u16string DateText(double value) {
  // Zero stands for no date, and the date keys accept empty text in return.
  return IsDoubleEqual(value, 0) ? std::u16string() : groundwork::DoubleToStr(value, eRawFormat);
}

// By default these keys exchange a list index instead of the stored value.
bool IsListKey(std::u16string_view key) {
  return key == u"priority" || key == u"status" || key == u"percentcomplete" || key == u"tool";
}

bool IsIntegerText(const std::u16string& text) { return groundwork::IsInteger(text.c_str(), eRawFormat); }

}  // namespace

// No tag is drawn here; that happens when the task joins the document's collection.
CTask::CTask(CTaskDocument* document) : m_created(groundwork::GetTickCount()) { SetDocument(document); }

// Both groups of observers hear of the end while every field is still there; the task
// document takes the task out of its collection at the first.
CTask::~CTask() {
  CSubject<CTask>::Notify(this, kNotifyDestroying, 0);
  NotifyDestroying();
}

void CTask::SetDocument(CTaskDocument* document) {
  if (!m_document && document) m_document = document;
}

void CTask::AssignTag() {
  // Writing the field directly avoids the notification that SetTag would send. In a new document
  // the first task gets 1, and a second call leaves both that tag and the counter alone.
  if (m_tag == -1 && m_document) m_tag = m_document->GetNextTag();
}

void CTask::SetTag(int tag) {
  if (m_tag == tag) return;
  // The document's counter does not follow: with the counter at 3, setting tag 7 still makes 4 the
  // next tag drawn.
  m_tag = tag;
  Changed(u"tag");
}

void CTask::SetCreatedBy(const char16_t* value) { AssignText(m_createdBy, value, u"createdby"); }
void CTask::SetCreated(double value) { AssignNumber(m_created, value, u"created"); }
void CTask::SetSubject(const char16_t* value) { AssignText(m_subject, value, u"subject"); }

void CTask::SetDescription(const char16_t* text, bool rich) {
  // The current text is passed in the same form as the new one, so writing back an unchanged plain
  // reading leaves stored rich formatting in place.
  AssignRecordMemo(*this, m_description, GetDescription(rich), text, rich, u"description");
}
std::u16string CTask::GetDescription(bool rich) const { return MemoReading(m_description, rich); }

void CTask::SetPriority(int value) {
  if (m_priority == value) return;
  m_priority = value;
  Changed(u"priority");
}

void CTask::SetComments(const char16_t* text, bool rich) {
  AssignRecordMemo(*this, m_comments, GetComments(rich), text, rich, u"comments");
}
std::u16string CTask::GetComments(bool rich) const { return MemoReading(m_comments, rich); }

void CTask::SetAssignedTo(const char16_t* value) { AssignText(m_assignedTo, value, u"assignedto"); }
void CTask::SetDueDate(double value) { AssignNumber(m_dueDate, value, u"enddate"); }
void CTask::SetStartDate(double value) { AssignNumber(m_startDate, value, u"startdate"); }
void CTask::SetActualStartDate(double value) { AssignNumber(m_actualStart, value, u"actualstartdate"); }

void CTask::SetCompletionDate(double value) {
  // Observers hear of the new date here, before the rule has adjusted the other values.
  if (std::isnan(value) || !AssignNumber(m_completion, value, u"completiondate")) return;
  CCompletionDateChange rule;
  ApplyStatusLogic(this, rule);
}

void CTask::SetStatus(int value) {
  if (m_status == value) return;
  // The field is stored before the rule runs, so when the rule writes the same status back, the
  // check above stops the recursion.
  m_status = value;
  Changed(u"status");
  CStatusChange rule;
  ApplyStatusLogic(this, rule);
}

void CTask::SetPercentComplete(double value) {
  if (std::isnan(value) || !AssignNumber(m_percentComplete, value, u"percentcomplete")) return;
  CPercentCompleteChange rule;
  ApplyStatusLogic(this, rule);
}

bool CTask::GetFinished() const { return IsFinished(m_status, m_percentComplete); }

bool CTask::IsFinished(int32_t status, double percentComplete) {
  // The comparison is exact: 0.999 is not finished, while a completed status is enough at any
  // percentage.
  return status == CStatusLogic::slCompleted || percentComplete == 1.0;
}

void CTask::SetToolGUID(GUID value) {
  if (AssignGuid(m_tool, value)) Changed(u"tool");
}
void CTask::SetToolViewGUID(GUID value) {
  if (AssignGuid(m_toolViewGuid, value)) Changed(u"tool");
}
void CTask::SetToolViewHint(const char16_t* value) { AssignText(m_toolViewHint, value, u"tool"); }

void CTask::OnPostLoad(CPersistStorage*) { ObserveAttachedDataItem(); }

// Call it only once the field holds its new value, because observers may read the task during the
// notification.
void CTask::Changed(const char16_t* key) { NotifyRecordChange(*this, key); }

bool CTask::AssignText(std::u16string& field, const char16_t* value, const char16_t* key) {
  return AssignRecordText(*this, field, value, key);
}

bool CTask::AssignNumber(double& field, double value, const char16_t* key) {
  // NaN never equals itself, so it would pass as a change every time; setters that run a rule
  // reject it beforehand.
  if (field == value) return false;
  field = value;
  Changed(key);
  return true;
}

// Unlike AssignNumber, this leaves the announcement to the caller, which lets SetToolLink combine
// several changes into one.
bool CTask::AssignGuid(GUID& field, GUID value) {
  if (field == value) return false;
  field = value;
  return true;
}

std::u16string CTask::GetToolLink() const {
  // The braces are needed: SetToolLink splits the text at "}", and the task page matches tool list
  // entries by this leading braced GUID.
  std::u16string link = groundwork::GUIDToString(m_tool, /*withoutBraces=*/false);
  if (!(m_toolViewGuid == GUID_NULL)) link += groundwork::GUIDToString(m_toolViewGuid, /*withoutBraces=*/false);
  return link + m_toolViewHint;
}

// The tool GUID up to the first "}", the view GUID up to the second, the hint after it;
// a text without "}" clears the link. The change is announced once.
void CTask::SetToolLink(const std::u16string& text) {
  // Parts that the text lacks stay null or empty and so clear the old ones.
  GUID tool = groundwork::CreateNullGUID();
  GUID view = groundwork::CreateNullGUID();
  std::u16string hint;
  const std::size_t first = text.find(u'}');
  if (first != std::u16string::npos) {
    tool = groundwork::StringToGUID(text.substr(0, first + 1).c_str());
    const std::size_t second = text.find(u'}', first + 1);
    if (second != std::u16string::npos) {
      // With braced GUIDs of 38 characters, the first "}" is at 37 and the second at 75, so the
      // view is the 38 characters from 38 and the hint starts at 76.
      view = groundwork::StringToGUID(text.substr(first + 1, second - first).c_str());
      hint = text.substr(second + 1);
    } else {
      // A single "}" means the view GUID was left out as null, as in "{tool}hint".
      hint = text.substr(first + 1);
    }
  }
  bool changed = AssignGuid(m_tool, tool);
  // The call stands before the "||" so that it runs even when the tool has already changed.
  changed = AssignGuid(m_toolViewGuid, view) || changed;
  if (m_toolViewHint != hint) {
    // Stored directly, since SetToolViewHint would send a notification of its own.
    m_toolViewHint = hint;
    changed = true;
  }
  if (changed) Changed(u"tool");
}

// An unknown key gives empty text.
std::u16string CTask::GetPropertyImpl(const char16_t* keyText, EPropertyAccessOption option) {
  const std::u16string_view key = RecordText(keyText);
  std::u16string result;
  if (key == u"tag")
    result = groundwork::BaseIntToStr(m_tag, 10);
  else if (key == u"created")
    result = groundwork::DoubleToStr(m_created, eRawFormat);
  else if (key == u"createdby")
    result = m_createdBy;
  else if (key == u"subject")
    result = m_subject;
  else if (key == u"description")
    result = GetDescription(true);
  else if (key == u"priority")
    result = groundwork::BaseIntToStr(m_priority, 10);
  else if (key == u"comments")
    result = GetComments(true);
  else if (key == u"assignedto")
    result = m_assignedTo;
  else if (key == u"enddate")
    result = DateText(m_dueDate);
  else if (key == u"startdate")
    result = DateText(m_startDate);
  else if (key == u"completiondate")
    result = DateText(m_completion);
  else if (key == u"actualstartdate")
    result = DateText(m_actualStart);
  else if (key == u"status")
    result = groundwork::BaseIntToStr(m_status, 10);
  else if (key == u"percentcomplete")
    result = groundwork::DoubleToStr(m_percentComplete, eRawFormat);
  else if (key == u"tool")
    result = GetToolLink();
  else if (key == u"dataid")
    result = groundwork::GUIDToString(GetGUID(), /*withoutBraces=*/false);
  // With paoListValue a priority of 3 is returned as "3"; without it, that text is first converted
  // to its list index.
  if (IsListKey(key) && !(option & paoListValue)) result = ConvertListValueToIndex(keyText, result.c_str());
  return result;
}

// The creator, creation time and data id can be read by key but have no branch here, so writing
// them does nothing, as with an unknown key.
void CTask::SetPropertyImpl(const char16_t* keyText, const char16_t* valueText, EPropertyAccessOption option) {
  const std::u16string_view key = RecordText(keyText);
  std::u16string value(RecordText(valueText));
  if (IsListKey(key) && !(option & paoListValue)) {
    if (!IsIntegerText(value)) return;
    // For priority, status and percent complete, the value from the list must still pass the
    // number check of its branch.
    value = ConvertListIndexToValue(keyText, value.c_str());
  }
  const auto setDate = [&value](CTask* task, void (CTask::*set)(double)) {
    // Empty text clears the date to 0, while other text that is not a number leaves it unchanged.
    // The call through the member pointer still reaches an overriding setter.
    if (value.empty() || groundwork::IsNumber(value.c_str(), eRawFormat))
      (task->*set)(groundwork::StrToDouble(value.c_str(), eRawFormat, 0.0));
  };
  const auto toInt = [&value] { return groundwork::BaseStrToInt(value.c_str(), 0); };
  if (key == u"tag") {
    if (IsIntegerText(value)) SetTag(toInt());
  } else if (key == u"subject") {
    SetSubject(value.c_str());
  } else if (key == u"description") {
    // Rich form matches what GetPropertyImpl returns, so text read and written back by key keeps
    // its markup.
    SetDescription(value.c_str(), /*rich=*/true);
  } else if (key == u"priority") {
    if (IsIntegerText(value)) SetPriority(toInt());
  } else if (key == u"comments") {
    SetComments(value.c_str(), /*rich=*/true);
  } else if (key == u"assignedto") {
    SetAssignedTo(value.c_str());
  } else if (key == u"enddate") {
    setDate(this, &CTask::SetDueDate);
  } else if (key == u"startdate") {
    setDate(this, &CTask::SetStartDate);
  } else if (key == u"completiondate") {
    setDate(this, &CTask::SetCompletionDate);
  } else if (key == u"actualstartdate") {
    setDate(this, &CTask::SetActualStartDate);
  } else if (key == u"status") {
    if (IsIntegerText(value)) SetStatus(toInt());
  } else if (key == u"percentcomplete") {
    // Empty text has no special case here, unlike the dates.
    if (groundwork::IsNumber(value.c_str(), eRawFormat))
      SetPercentComplete(groundwork::StrToDouble(value.c_str(), eRawFormat, 0.0));
  } else if (key == u"tool") {
    SetToolLink(value);
  }
}
