#include "core/survey/InputQuestion.h"

#include "core/survey/Respondent.h"
#include "core/survey/SurveyDocument.h"

IMPLEMENT_PERSIST_CLASS(CInputQuestion, "0B70F04E-621A-40A7-8348-80FAF8A2F96D")
// clang-format off
BEGIN_PERSIST_MAP(CInputQuestion)
END_PERSIST_MAP()
// clang-format on

CInputQuestion::~CInputQuestion() { ClearResponses(); }

CInputResponse* CInputQuestion::GetResponse(const char16_t* key, bool create) {
  return GetMapResponse(m_responses, this, key, create);
}

void CInputQuestion::RemoveResponse(const char16_t* key) { m_responses.erase(key ? key : u""); }

void CInputQuestion::SaveTo(CRespondent* respondent) {
  if (!respondent) return;
  for (const auto& [key, response] : m_responses)
    if (response) respondent->AddDatum(SurveyAnswerKey(*this, key), response->GetValue());
}

void CInputQuestion::LoadFrom(CRespondent* respondent) {
  if (!respondent) return;
  const std::u16string prefix = SurveyAnswerKey(*this, u"");
  const CRespondentData& data = *respondent->GetRespondentData();
  for (uint32_t d = 0; const CRespondentDatum* datum = data.GetAt(d); ++d) {
    const std::u16string_view key = datum->GetKey();
    if (key.substr(0, prefix.size()) != prefix) continue;
    const std::u16string slot(key.substr(prefix.size()));
    GetResponse(slot.c_str(), /*create=*/true)->SetValue(datum->GetResponse());
  }
}

bool CInputQuestion::CheckComplete(const char16_t* key, CCompleteStatus* status) {
  if (status) ++status->Total;
  const bool answered = (!key || !*key) ? !m_responses.empty() : m_responses.count(key) != 0;
  if (answered && status) ++status->Answered;
  return answered;
}
