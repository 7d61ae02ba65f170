/*
 * Moves the data of process-map inputs and outputs between stored form, typed fields and text
 * properties looked up by key. The persist maps tie storage names to fields, while property reads
 * and writes go through GetPropertyImpl and SetPropertyImpl. Keys common to both classes are
 * handled by ReadSharedKey and WriteSharedKey; the input class then adds its own. A keyed write
 * first turns a list position into a stored value, then calls the same setter that typed callers
 * use, so both routes share one equality check and one notification path.
 */
#include "core/processmap/ProcessVariables.h"

#include <string_view>

#include "core/globaldata/AttachedDataItemPersist.h"
#include "core/globaldata/RecordFields.h"
#include "groundwork/DateUtil.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/MathUtil.h"
#include "groundwork/NumberUtil.h"

// Storage names are separate from property keys: m_result is "Result" here but "results" by key,
// and m_statusType is "StatusType" here but "status" by key. A new field that must be saved needs
// an entry in this map as well as a branch in both property methods.
IMPLEMENT_PERSIST_CLASS(CProcessInput, "06DB72E4-90FD-4675-A3ED-AA72A06ED7D3")
// clang-format off
BEGIN_PERSIST_MAP(CProcessInput)
  PersistEntry<&CProcessInput::m_name>("Name"),
  PersistEntry<&CProcessInput::m_type>("Type"),
  PersistEntry<&CProcessInput::m_dataType>("DataType"),
  PersistEntry<&CProcessInput::m_units>("Units"),
  PersistEntry<&CProcessInput::m_optimal>("Optimal"),
  PersistEntry<&CProcessInput::m_upperLimit>("UpperLimit"),
  PersistEntry<&CProcessInput::m_target>("Target"),
  PersistEntry<&CProcessInput::m_lowerLimit>("LowerLimit"),
  PersistEntry<&CProcessInput::m_comments>("Comments"),
  PersistEntry<&CProcessInput::m_statusType>("StatusType"),
  PersistEntry<&CProcessInput::m_statusDate, ptDateTime>("StatusDate"),
  PersistEntry<&CProcessInput::m_analysis>("Analysis"),
  PersistEntry<&CProcessInput::m_result>("Result"),
  PersistEntry<&CProcessInput::m_statusComments>("StatusComments"),
  PersistEntry<&CProcessInput::m_activityGuid>("ActivityGUID"),
  AttachedDataItemEntry<CProcessInput, &CProcessInput::SetAttachedDataItem>(),
END_PERSIST_MAP()
// clang-format on

IMPLEMENT_PERSIST_CLASS(CProcessOutput, "B88B87E9-3846-40D9-AD33-B71FE6DCF739")
// clang-format off
BEGIN_PERSIST_MAP(CProcessOutput)
  PersistEntry<&CProcessOutput::m_name>("Name"),
  PersistEntry<&CProcessOutput::m_dataType>("DataType"),
  PersistEntry<&CProcessOutput::m_units>("Units"),
  PersistEntry<&CProcessOutput::m_upperLimit>("UpperLimit"),
  PersistEntry<&CProcessOutput::m_target>("Target"),
  PersistEntry<&CProcessOutput::m_lowerLimit>("LowerLimit"),
  PersistEntry<&CProcessOutput::m_comments>("Comments"),
  PersistEntry<&CProcessOutput::m_activityGuid>("ActivityGUID"),
  AttachedDataItemEntry<CProcessOutput, &CProcessOutput::SetAttachedDataItem>(),
END_PERSIST_MAP()
// clang-format on

namespace {

using groundwork::eRawFormat;

// Building a string or a string_view from a null pointer is undefined, so both property methods
// pass their arguments through here first. A null key then matches no branch, and a null value
// acts as empty text.
const char16_t* OrEmpty(const char16_t* text) { return text ? text : u""; }

// A list key's stored value as the position in the catalog's list, unless the caller asks
// for the value itself.
std::u16string ListRead(CDataItem* item, const char16_t* key, std::u16string value,
                        CDataItem::EPropertyAccessOption option) {
  // The option is tested as a bit, so it may be combined with others.
  if (option & CDataItem::paoListValue) return value;
  return item->ConvertListValueToIndex(key, value.c_str());
}

// A position written to a list key turned into the stored value; false when the text is no
// position, which changes nothing.
bool ListWrite(CDataItem* item, const char16_t* key, std::u16string& text, CDataItem::EPropertyAccessOption option) {
  // The text is already the stored value and stays untouched; whether it fits the field is left to
  // the setter step that follows.
  if (option & CDataItem::paoListValue) return true;
  if (!groundwork::IsInteger(text.c_str(), eRawFormat)) return false;
  text = item->ConvertListIndexToValue(key, text.c_str());
  return true;
}

// Integer codes: changed only by an integer text.
template <class Setter>
void WriteCode(const std::u16string& text, Setter set) {
  // The check has to come before the conversion: with the fallback of 0, a text such as "abc"
  // would otherwise be written as code 0.
  if (groundwork::IsInteger(text.c_str(), eRawFormat)) set(groundwork::BaseStrToInt(text.c_str(), 0));
}

std::u16string Code(LONG code) { return groundwork::BaseIntToStr(static_cast<int>(code), 10); }

// An exact, case-sensitive match; the key sets differ between inputs and outputs, so each caller
// passes its own.
bool IsListKey(std::u16string_view key, std::initializer_list<std::u16string_view> keys) {
  for (std::u16string_view k : keys)
    if (k == key) return true;
  return false;
}

// F is deduced from both the field and the value, so the two types must agree exactly. That is why
// the integer setters cast their int argument to LONG before calling. The field is stored before
// the notification, so observers that read it back see the new value.
template <class V, class F>
void Assign(V& variable, F& field, const F& value, const char16_t* key) {
  if (field == value) return;
  field = value;
  NotifyRecordChange(variable, key);
}

// The current text is read in the same form, rich or plain, as the incoming text, so the two
// handed to AssignRecordMemo are comparable.
template <class V>
void AssignMemo(V& variable, std::u16string& field, const char16_t* text, bool rich, const char16_t* key) {
  AssignRecordMemo(variable, field, MemoReading(field, rich), text, rich, key);
}

// The keys inputs and outputs share; false for another key.
template <class V>
bool ReadSharedKey(V& v, std::u16string_view k, CDataItem::EPropertyAccessOption option, std::u16string& out) {
  // Memo text is read in rich form, matching WriteSharedKey, which writes it as rich; a value read
  // by key can be written back without being escaped again. "dataid" exists only on the reading
  // side.
  if (k == u"name")
    out = v.GetName();
  else if (k == u"datatype")
    out = ListRead(&v, u"datatype", Code(v.GetDataType()), option);
  else if (k == u"units")
    out = v.GetUnits();
  else if (k == u"upperlimit")
    out = v.GetUpperLimit();
  else if (k == u"target")
    out = v.GetTarget();
  else if (k == u"lowerlimit")
    out = v.GetLowerLimit();
  else if (k == u"comments")
    out = v.GetComments(true);
  else if (k == u"activity")
    out = ListRead(&v, u"activity", groundwork::GUIDToString(v.GetActivityGUID(), /*withoutBraces=*/false), option);
  else if (k == u"dataid")
    out = groundwork::GUIDToString(v.GetGUID(), /*withoutBraces=*/false);
  else
    return false;
  return true;
}

// Takes no access option because list positions must already have been converted by ListWrite.
// Returns true for a key it knows even when the value was rejected, for example "abc" for
// "datatype", so the caller stops looking. "dataid" is not handled here, and a write to it ends
// without effect.
template <class V>
bool WriteSharedKey(V& v, std::u16string_view k, const std::u16string& text) {
  if (k == u"name")
    v.SetName(text.c_str());
  else if (k == u"datatype")
    WriteCode(text, [&](int code) { v.SetDataType(code); });
  else if (k == u"units")
    v.SetUnits(text.c_str());
  else if (k == u"upperlimit")
    v.SetUpperLimit(text.c_str());
  else if (k == u"target")
    v.SetTarget(text.c_str());
  else if (k == u"lowerlimit")
    v.SetLowerLimit(text.c_str());
  else if (k == u"comments")
    v.SetComments(text.c_str(), /*rich=*/true);
  else if (k == u"activity")
    v.SetActivityGUID(groundwork::StringToGUID(text.c_str()));
  else
    return false;
  return true;
}

}  // namespace

// ---- CProcessInput ----

CProcessInput::~CProcessInput() {
  // Runs in the destructor body, while the fields still exist, so an observer reached from here
  // can still read them. Observers of this variable's own kind are told before NotifyDestroying
  // runs.
  CSubject<CProcessInput>::Notify(this, kNotifyDestroying, 0);
  NotifyDestroying();
}

// Each setter passes the property key of its field, and that key must match the one
// GetPropertyImpl answers to, since observers use it to tell what changed.
void CProcessInput::SetName(const char16_t* name) { AssignRecordText(*this, m_name, name, u"name"); }
void CProcessInput::SetType(int type) { Assign(*this, m_type, static_cast<LONG>(type), u"type"); }
void CProcessInput::SetDataType(int dataType) { Assign(*this, m_dataType, static_cast<LONG>(dataType), u"datatype"); }
void CProcessInput::SetUnits(const char16_t* units) { AssignRecordText(*this, m_units, units, u"units"); }
void CProcessInput::SetOptimal(const char16_t* optimal) { AssignRecordText(*this, m_optimal, optimal, u"optimal"); }
void CProcessInput::SetUpperLimit(const char16_t* limit) {
  AssignRecordText(*this, m_upperLimit, limit, u"upperlimit");
}
void CProcessInput::SetTarget(const char16_t* target) { AssignRecordText(*this, m_target, target, u"target"); }
void CProcessInput::SetLowerLimit(const char16_t* limit) {
  AssignRecordText(*this, m_lowerLimit, limit, u"lowerlimit");
}
void CProcessInput::SetAnalysis(const char16_t* analysis) {
  AssignRecordText(*this, m_analysis, analysis, u"analysis");
}
void CProcessInput::SetResult(const char16_t* result) { AssignRecordText(*this, m_result, result, u"results"); }
// Compared exactly, so any difference in the fraction counts as a change; 0 stands for no date.
void CProcessInput::SetStatusDate(double date) { Assign(*this, m_statusDate, date, u"statusdate"); }
void CProcessInput::SetActivityGUID(GUID activity) { Assign(*this, m_activityGuid, activity, u"activity"); }

void CProcessInput::SetComments(const char16_t* text, bool rich) {
  AssignMemo(*this, m_comments, text, rich, u"comments");
}

std::u16string CProcessInput::GetComments(bool rich) const { return MemoReading(m_comments, rich); }

void CProcessInput::SetStatusComments(const char16_t* text, bool rich) {
  AssignMemo(*this, m_statusComments, text, rich, u"statuscomments");
}

std::u16string CProcessInput::GetStatusComments(bool rich) const { return MemoReading(m_statusComments, rich); }

// Code 0 is never stored by this setter. On an eliminated input (3), passing 0 stores 2 and dates
// it; passing 3 again returns at once and keeps the old date.
void CProcessInput::SetStatusType(int status) {
  // Compared with the argument: 0 on a potential input stores 2 again and still dates it.
  if (status == m_statusType) return;
  // The status is stored before the date is set, because SetStatusDate notifies on its own:
  // observers of "statusdate" already see the new status, and the "status" notice follows. A
  // caller that wants a particular date must set the status first and the date afterwards, or the
  // current date replaces it.
  m_statusType = status == 0 ? 2 : status;
  SetStatusDate(groundwork::GetCurrentDate());
  NotifyRecordChange(*this, u"status");
}

void CProcessInput::NotifyActivityPathChange() {
  // Skips NotifyRecordChange, so the variable's own-kind observers hear nothing and this call does
  // not mark it dirty. The key travels as a pointer to a literal, which stays valid for the whole
  // run.
  CSubject<CDataItem>::Notify(this, kNotifyChanged, reinterpret_cast<std::intptr_t>(u"activity"));
}

void CProcessInput::OnPostLoad(CPersistStorage*) { ObserveAttachedDataItem(); }

// Shared keys are tried first, then the input's own; an unknown key reads as empty text.
std::u16string CProcessInput::GetPropertyImpl(const char16_t* key, EPropertyAccessOption option) {
  const std::u16string_view k = OrEmpty(key);
  std::u16string value;
  if (ReadSharedKey(*this, k, option, value)) return value;
  if (k == u"type") return ListRead(this, key, Code(m_type), option);
  if (k == u"optimal") return m_optimal;
  if (k == u"status") return ListRead(this, key, Code(m_statusType), option);
  // An unset date reads as empty text instead of "0", and SetPropertyImpl turns empty text back
  // into 0, so the unset state survives a read and a write.
  if (k == u"statusdate")
    return IsDoubleEqual(m_statusDate, 0) ? std::u16string() : groundwork::DoubleToStr(m_statusDate, eRawFormat);
  if (k == u"analysis") return m_analysis;
  if (k == u"results") return m_result;
  if (k == u"statuscomments") return m_statusComments;
  return {};
}

void CProcessInput::SetPropertyImpl(const char16_t* key, const char16_t* value, EPropertyAccessOption option) {
  const std::u16string_view k = OrEmpty(key);
  std::u16string text = OrEmpty(value);
  // Must run before any setter, since it replaces the position in text with the stored value.
  // Without the list-value option, "abc" for "type" stops here; with it, the text passes and
  // WriteCode rejects it instead.
  if (IsListKey(k, {u"type", u"datatype", u"status", u"activity"}) && !ListWrite(this, key, text, option)) return;
  if (WriteSharedKey(*this, k, text)) return;
  if (k == u"type")
    WriteCode(text, [&](int v) { SetType(v); });
  else if (k == u"optimal")
    SetOptimal(text.c_str());
  else if (k == u"status")
    WriteCode(text, [&](int v) { SetStatusType(v); });
  else if (k == u"statusdate") {
    // Empty text clears the date; other text that is no number leaves the old date in place.
    if (text.empty() || groundwork::IsNumber(text.c_str(), eRawFormat))
      SetStatusDate(groundwork::StrToDouble(text.c_str(), eRawFormat, 0));
  } else if (k == u"analysis")
    SetAnalysis(text.c_str());
  else if (k == u"results")
    SetResult(text.c_str());
  else if (k == u"statuscomments")
    SetStatusComments(text.c_str(), /*rich=*/true);
}

// ---- CProcessOutput ----

CProcessOutput::~CProcessOutput() {
  // Same order as for inputs: own-kind observers first, with the fields still intact.
  CSubject<CProcessOutput>::Notify(this, kNotifyDestroying, 0);
  NotifyDestroying();
}

void CProcessOutput::SetName(const char16_t* name) { AssignRecordText(*this, m_name, name, u"name"); }
void CProcessOutput::SetDataType(int dataType) { Assign(*this, m_dataType, static_cast<LONG>(dataType), u"datatype"); }
void CProcessOutput::SetUnits(const char16_t* units) { AssignRecordText(*this, m_units, units, u"units"); }
void CProcessOutput::SetUpperLimit(const char16_t* limit) {
  AssignRecordText(*this, m_upperLimit, limit, u"upperlimit");
}
void CProcessOutput::SetTarget(const char16_t* target) { AssignRecordText(*this, m_target, target, u"target"); }
void CProcessOutput::SetLowerLimit(const char16_t* limit) {
  AssignRecordText(*this, m_lowerLimit, limit, u"lowerlimit");
}
void CProcessOutput::SetActivityGUID(GUID activity) { Assign(*this, m_activityGuid, activity, u"activity"); }

void CProcessOutput::SetComments(const char16_t* text, bool rich) {
  AssignMemo(*this, m_comments, text, rich, u"comments");
}

std::u16string CProcessOutput::GetComments(bool rich) const { return MemoReading(m_comments, rich); }

void CProcessOutput::NotifyActivityPathChange() {
  // Reaches the data-item observers alone, as in the input class.
  CSubject<CDataItem>::Notify(this, kNotifyChanged, reinterpret_cast<std::intptr_t>(u"activity"));
}

void CProcessOutput::OnPostLoad(CPersistStorage*) { ObserveAttachedDataItem(); }

std::u16string CProcessOutput::GetPropertyImpl(const char16_t* key, EPropertyAccessOption option) {
  std::u16string value;
  // The result can be ignored: for an unknown key the value is left empty, which is also the
  // answer for an unknown key on an input.
  ReadSharedKey(*this, OrEmpty(key), option, value);
  return value;
}

void CProcessOutput::SetPropertyImpl(const char16_t* key, const char16_t* value, EPropertyAccessOption option) {
  const std::u16string_view k = OrEmpty(key);
  std::u16string text = OrEmpty(value);
  // Outputs have no "type" or "status", so just these two keys need converting from a position.
  if (IsListKey(k, {u"datatype", u"activity"}) && !ListWrite(this, key, text, option)) return;
  // All output keys are shared ones, so a key refused here has no further branch to try and the
  // write has no effect.
  WriteSharedKey(*this, k, text);
}
