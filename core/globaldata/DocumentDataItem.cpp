/*
 * Presents a document as a data item by matching a property key against the document, then its
 * summary, then its schedule, and passing the read or write to the one that owns the value.
 * Changes travel the other way: notifications from those three meet in one relay, which sends them
 * on to the item's own observers. Init must come before Connect, because Connect reaches the
 * summary and the schedule through the bound document. An unbound item reads as empty text and
 * ignores writes.
 */
#include "core/globaldata/DocumentDataItem.h"

#include <string_view>

#include "core/document/Document.h"
#include "core/document/DocumentSchedule.h"
#include "core/document/DocumentSummary.h"
#include "core/globaldata/AttachedDataItemPersist.h"
#include "core/model/IdentityEvents.h"
#include "core/project/Phase.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/MathUtil.h"
#include "groundwork/NumberUtil.h"

IMPLEMENT_PERSIST_CLASS(CDocumentDataItem, "C7BBEA9A-43E7-427e-B632-0A0C47A08CEE")
// clang-format off
BEGIN_PERSIST_MAP(CDocumentDataItem)
  AttachedDataItemEntry<CDocumentDataItem, &CDocumentDataItem::SetAttachedDataItem>(),
END_PERSIST_MAP()
// clang-format on

namespace {

using groundwork::eRawFormat;

// Uses the same eRawFormat that SetNumber parses, so the text of a numeric property can be written
// back.
std::u16string RawNumber(double value) { return groundwork::DoubleToStr(value, eRawFormat); }

// A schedule date: empty for no date.
std::u16string DateText(double value) { return IsDoubleEqual(value, 0) ? std::u16string() : RawNumber(value); }

// The setter receives the number, 0 for empty text; other text is ignored.
template <class Setter>
void SetNumber(const std::u16string& text, Setter set) {
  // Empty text is let through so that a date shown as empty can be written back: "" reaches the
  // setter as 0, which DateText shows as empty again. Text such as "abc" leaves the stored value
  // alone.
  if (text.empty() || groundwork::IsNumber(text.c_str(), eRawFormat))
    set(groundwork::StrToDouble(text.c_str(), eRawFormat, 0));
}

}  // namespace

CDocumentDataItem::CDocumentDataItem(CDocument* document, const char16_t* itemType) {
  Init(document, itemType);
  Connect();
}

CDocumentDataItem::~CDocumentDataItem() {
  // Observers are told first, while the members still exist and the item can still answer from its
  // document.
  NotifyDestroying();
  if (m_pDocument) m_pDocument->CSubject<CDocument>::Detach(static_cast<CObserver<CDocument>*>(this));
}

void CDocumentDataItem::Init(CDocument* document, const char16_t* itemType) {
  m_pDocument = document;
  if (document) document->CSubject<CDocument>::Attach(static_cast<CObserver<CDocument>*>(this));
  m_strItemType = itemType ? itemType : u"";
  // GetGUID answers from m_pDocument, so binding changes the item's id. The cast yields the
  // address of the whole object, the same one whichever base the item is reached through.
  IdentityOfObjectMayHaveChanged(dynamic_cast<const void*>(this));
}

void CDocumentDataItem::Connect() {
  if (!m_pDocument) return;
  if (CDocumentSummary* summary = m_pDocument->GetSummary()) summary->Attach(this);
  if (CDocumentSchedule* schedule = m_pDocument->GetSchedule()) schedule->Attach(this);
}

// This is the document's id, not the item's own persist id. It is also what "dataid" returns, so a
// manual filter names the item by its document.
GUID CDocumentDataItem::GetGUID() const { return m_pDocument ? m_pDocument->GetPersistID() : GUID_NULL; }

const char16_t* CDocumentDataItem::GetPhase() {
  const CPhase* phase = m_pDocument ? m_pDocument->GetPhase() : nullptr;
  return phase ? phase->GetName() : u"";
}

namespace {
// The index of the document in the collection, -1 when it is not there.
int PositionIn(const CPhaseDocuments* docs, const CDocument* document) {
  // A null collection ends the loop at once and counts as not listed. Callers add 1 to the result,
  // which turns -1 into 0.
  for (int32_t i = 0; docs && i < docs->GetCount(); ++i)
    if (docs->GetAt(static_cast<uint32_t>(i)) == document) return i;
  return -1;
}
}  // namespace

// The phase's number and the document's number within it, each from 1 (0 for a document
// the phase does not list). Without a phase "0.", followed, for a document of the project,
// by its number among the project-level documents (0 when it is not one of them).
const char16_t* CDocumentDataItem::GetDisplayOrder() {
  CPhase* phase = m_pDocument ? m_pDocument->GetPhase() : nullptr;
  if (!phase) {
    m_strDisplayOrder = u"0.";
    auto* project = m_pDocument ? dynamic_cast<CProjectDocument*>(m_pDocument->GetParent()) : nullptr;
    // A parent that is not a project fails the cast and leaves "0."; the second project-level
    // document gets "0.2".
    if (project)
      m_strDisplayOrder += groundwork::BaseIntToStr(PositionIn(project->GetProjectDocs(), m_pDocument) + 1, 10);
    return m_strDisplayOrder.c_str();
  }
  // Both numbers count from 0 inside, so phase order 1 and position 2 give "2.3", and a document
  // the phase does not list gives "2.0". The text lives in a member because the caller gets a bare
  // pointer into it.
  m_strDisplayOrder = groundwork::BaseIntToStr(phase->GetDisplayOrder() + 1, 10) + u"." +
                      groundwork::BaseIntToStr(PositionIn(phase->GetDocs(), m_pDocument) + 1, 10);
  return m_strDisplayOrder.c_str();
}

void CDocumentDataItem::OnNotify(CDocument* subject, int kind, std::intptr_t data) { Relay(subject, kind, data); }
void CDocumentDataItem::OnNotify(CDocumentSummary* subject, int kind, std::intptr_t data) {
  Relay(subject, kind, data);
}
void CDocumentDataItem::OnNotify(CDocumentSchedule* subject, int kind, std::intptr_t data) {
  Relay(subject, kind, data);
}

void CDocumentDataItem::Relay(const void* subject, int kind, std::intptr_t data) {
  if (!subject || kind != kNotifyChanged) return;
  // Observers see this item as the sender, with the data passed on unchanged. The base is spelled
  // out because the class inherits more than one CSubject.
  CSubject<CDataItem>::Notify(this, kNotifyChanged, data);
}

// The persist map hands over the attached item, and observing it is a separate step made here. The
// map has no entry for the document, so a loaded item still needs Init.
void CDocumentDataItem::OnPostLoad(CPersistStorage*) { ObserveAttachedDataItem(); }

std::u16string CDocumentDataItem::GetPropertyImpl(const char16_t* keyText, EPropertyAccessOption option) {
  const std::u16string_view key = keyText ? keyText : u"";
  CDocument* document = m_pDocument;
  if (!document) return {};
  if (key == u"name") return document->GetName();
  if (key == u"dataid") return groundwork::GUIDToString(GetGUID(), /*withoutBraces=*/false);
  if (key == u"type") return document->GetTemplateKey();
  if (key == u"phase") return GetPhase();
  if (key == u"displayorder") return GetDisplayOrder();

  // Without a summary its keys match nothing further down and end as empty text; the schedule's
  // keys behave the same way.
  if (const CDocumentSummary* summary = document->GetSummary()) {
    if (key == u"createdby") return summary->GetCreatedBy();
    if (key == u"created") return RawNumber(summary->GetCreated());
    if (key == u"description") return summary->GetDescription(true);
    if (key == u"comments") return summary->GetComments(true);
    if (key == u"category") return summary->GetCategory();
    if (key == u"keywords") return summary->GetKeywords();
  }
  if (const CDocumentSchedule* schedule = document->GetSchedule()) {
    if (key == u"assignedto") return schedule->GetAssigned();
    if (key == u"startdate") return DateText(schedule->GetStartDate());
    if (key == u"enddate") return DateText(schedule->GetEndDate());
    if (key == u"actualstartdate") return DateText(schedule->GetActualStartDate());
    if (key == u"completiondate") return DateText(schedule->GetCompletionDate());
    // The option is tested as a bit, so other flags may be set beside it. At 50 percent the raw
    // read gives the number's own text, the other read the position of that text in the catalog's
    // list.
    const bool raw = (option & paoListValue) != 0;
    if (key == u"percentcomplete") {
      const std::u16string value = RawNumber(schedule->GetPercentComplete());
      return raw ? value : ConvertListValueToIndex(keyText, value.c_str());
    }
    if (key == u"status") {
      const std::u16string value = groundwork::BaseIntToStr(schedule->GetStatus(), 10);
      return raw ? value : ConvertListValueToIndex(keyText, value.c_str());
    }
  }
  return {};
}

void CDocumentDataItem::SetPropertyImpl(const char16_t* keyText, const char16_t* valueText,
                                        EPropertyAccessOption option) {
  const std::u16string_view key = keyText ? keyText : u"";
  std::u16string value = valueText ? valueText : u"";
  CDocument* document = m_pDocument;
  if (!document) return;
  // List positions are turned into raw values before any key is dispatched, so the branches below
  // handle raw values only. With paoListValue the text is already raw and skips this step.
  const bool list = key == u"percentcomplete" || key == u"status";
  if (list && !(option & paoListValue)) {
    if (!groundwork::IsInteger(value.c_str(), eRawFormat)) return;
    value = ConvertListIndexToValue(keyText, value.c_str());
    // A position outside the list (or an item without catalog) names no value: taking
    // it as 0 would turn a completed tool back into one not started.
    if (value.empty()) return;
  }
  if (key == u"name") {
    document->SetName(value.c_str());
    return;
  }
  if (CDocumentSummary* summary = document->GetSummary()) {
    if (key == u"description") return summary->SetDescription(value.c_str(), /*markup=*/true);
    if (key == u"comments") return summary->SetComments(value.c_str(), /*markup=*/true);
    if (key == u"category") return summary->SetCategory(value.c_str());
    if (key == u"keywords") return summary->SetKeywords(value.c_str());
  }
  CDocumentSchedule* schedule = document->GetSchedule();
  if (!schedule) return;
  if (key == u"assignedto") {
    schedule->SetAssigned(value.c_str());
  } else if (key == u"startdate") {
    SetNumber(value, [&](double v) { schedule->SetStartDate(v); });
  } else if (key == u"enddate") {
    SetNumber(value, [&](double v) { schedule->SetEndDate(v); });
  } else if (key == u"actualstartdate") {
    SetNumber(value, [&](double v) { schedule->SetActualStartDate(v); });
  } else if (key == u"completiondate") {
    SetNumber(value, [&](double v) { schedule->SetCompletionDate(v); });
  } else if (key == u"percentcomplete") {
    SetNumber(value, [&](double v) { schedule->SetPercentComplete(v); });
  } else if (key == u"status") {
    // Text that is not an integer leaves the status as it was, and so does empty text that came
    // from a failed list lookup, which has returned earlier.
    if (groundwork::IsInteger(value.c_str(), eRawFormat))
      schedule->SetStatus(groundwork::BaseStrToInt(value.c_str(), 0));
  }
}
