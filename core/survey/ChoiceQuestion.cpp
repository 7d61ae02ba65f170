#include "core/survey/ChoiceQuestion.h"

#include "core/survey/Respondent.h"
#include "core/survey/SurveyDocument.h"
#include "groundwork/NumberUtil.h"

IMPLEMENT_PERSIST_CLASS(CChoiceItem, "D4C8F5C3-1897-4107-9861-1B5AB80D5CCD")
// clang-format off
BEGIN_PERSIST_MAP(CChoiceItem)
  PersistEntry<&CChoiceItem::m_caption>("Caption"),
  PersistEntry<&CChoiceItem::m_key>("Key"),
  PersistEntry<&CChoiceItem::m_parent, ptReference>("ChoiceQuestion"),
END_PERSIST_MAP()
// clang-format on

IMPLEMENT_PERSIST_CLASS(CChoiceQuestion, "CA8CD369-7BF9-438D-AE5A-B92977CA33C8")
// clang-format off
BEGIN_PERSIST_MAP(CChoiceQuestion)
  PersistEntry<&CChoiceQuestion::m_choiceType>("ChoiceType"),
  PersistEntry<&CChoiceQuestion::m_displayType>("DisplayType"),
END_PERSIST_MAP()
// clang-format on

namespace {

constexpr char16_t kWeightSlot[] = u"_WEIGHT";

}  // namespace

void CChoiceResponse::SetValue(int value) {
  if (m_value == value) return;
  m_value = value;
  if (m_parent) m_parent->OnResponse(this);
}

CChoiceItem::~CChoiceItem() {
  ClearResponses();
  CSubject<CChoiceItem>::Notify(this, kNotifyDestroying, 0);
}

void CChoiceItem::Changed() {
  CSubject<CChoiceItem>::Notify(this, kNotifyChanged, 0);
  SetDirty(true);
}

void CChoiceItem::SetCaption(const char16_t* text) {
  if (AssignSurveyText(m_caption, text)) Changed();
}
void CChoiceItem::SetKey(const char16_t* text) {
  if (AssignSurveyText(m_key, text)) Changed();
}

CChoiceResponse* CChoiceItem::GetResponse(const char16_t* key, bool create) {
  return GetMapResponse(m_responses, this, key, create);
}

void CChoiceItem::OnResponse(CChoiceResponse* response) {
  if (m_parent) m_parent->OnChoiceChange(this, response);
}

void CChoiceItem::SaveTo(CRespondent* respondent) {
  if (!m_parent || !respondent) return;
  for (const auto& [key, response] : m_responses)
    if (response && response->GetValue() != 0) respondent->AddDatum(SurveyAnswerKey(*m_parent, key), m_key);
}

bool CChoiceItem::CheckComplete(const char16_t* key) {
  if (!key || !*key) return !m_responses.empty();
  const CChoiceResponse* response = GetResponse(key, /*create=*/false);
  return response && response->GetValue() != 0;
}

CChoiceQuestion::CChoiceQuestion(CQuestion* parent) : CQuestion(parent), m_items(new CChoiceItems()) {}

CChoiceQuestion::~CChoiceQuestion() {
  delete m_items;
  m_items = nullptr;
}

void CChoiceQuestion::SetChoiceType(CChoiceType type) {
  if (AssignSurveyValue(m_choiceType, type)) Changed();
}
void CChoiceQuestion::SetDisplayType(CDisplayType type) {
  if (AssignSurveyValue(m_displayType, type)) Changed();
}
void CChoiceQuestion::SetWeight(int weight) {
  if (AssignSurveyValue(m_weight, weight)) Changed();
}

void CChoiceQuestion::OnChoiceChange(CChoiceItem*, CChoiceResponse* response) {
  if (m_inChange || !response) return;
  if (m_choiceType != ctExclusive && m_choiceType != ctExclusiveAlt) return;
  m_inChange = true;
  const std::u16string key = response->GetKey();
  for (uint32_t i = 0; CChoiceItem* item = m_items->GetAt(i); ++i) {
    CChoiceResponse* other = item->GetResponse(key.c_str(), /*create=*/false);
    if (other && other != response) other->SetValue(0);
  }
  m_inChange = false;
}

void CChoiceQuestion::SaveTo(CRespondent* respondent) {
  if (!respondent) return;
  for (uint32_t i = 0; CChoiceItem* item = m_items->GetAt(i); ++i) item->SaveTo(respondent);
  if (m_weight != 0) respondent->AddDatum(SurveyAnswerKey(*this, kWeightSlot), groundwork::BaseIntToStr(m_weight, 10));
}

void CChoiceQuestion::LoadFrom(CRespondent* respondent) {
  if (!respondent) return;
  const std::u16string prefix = SurveyAnswerKey(*this, u"");
  const std::u16string weightKey = prefix + kWeightSlot;
  const CRespondentData& data = *respondent->GetRespondentData();
  for (uint32_t d = 0; const CRespondentDatum* datum = data.GetAt(d); ++d) {
    const std::u16string_view key = datum->GetKey();
    if (key == weightKey) {
      m_weight = groundwork::LeadingIntToInt(datum->GetResponse());
      return;
    }
    if (key.substr(0, prefix.size()) != prefix) continue;
    const int n = groundwork::LeadingIntToInt(datum->GetResponse());
    if (n == 0) continue;
    const int32_t count = m_items->GetCount();
    CChoiceItem* item = count == 1 ? m_items->GetAt(0)
                                   : (n >= 1 && n <= count ? m_items->GetAt(static_cast<uint32_t>(n - 1)) : nullptr);
    if (!item) continue;
    const std::u16string slot(key.substr(prefix.size()));
    item->GetResponse(slot.c_str(), /*create=*/true)->SetValue(1);
  }
}

void CChoiceQuestion::ClearResponses() {
  for (uint32_t i = 0; CChoiceItem* item = m_items->GetAt(i); ++i) item->ClearResponses();
  m_weight = 0;
}

bool CChoiceQuestion::CheckComplete(const char16_t* key, CCompleteStatus* status) {
  if (status) ++status->Total;
  for (uint32_t i = 0; CChoiceItem* item = m_items->GetAt(i); ++i) {
    if (!item->CheckComplete(key)) continue;
    if (status) ++status->Answered;
    return true;
  }
  return false;
}

void CChoiceQuestion::OnPostSave(CPersistStorage* storage) { storage->WriteCollection(*m_items, nullptr); }
void CChoiceQuestion::OnPostLoad(CPersistStorage* storage) { storage->ReadCollection(*m_items, nullptr); }
