#include "core/survey/SurveyDocument.h"

#include "groundwork/NumberUtil.h"

IMPLEMENT_PERSIST_CLASS(CSurveyDocument, "731374E9-A3E6-43B2-8178-9DA9A41C6E2C")
// clang-format off
BEGIN_PERSIST_MAP(CSurveyDocument)
  PersistEntry<&CSurveyDocument::m_autoInc>("AutoInc"),
END_PERSIST_MAP()
// clang-format on

IMPLEMENT_PERSIST_CLASS(CSection, "E0883BDB-97FF-416A-AA00-0870B551CB5C")
// clang-format off
BEGIN_PERSIST_MAP(CSection)
  PersistEntry<&CSection::m_survey, ptReference>("Survey"),
END_PERSIST_MAP()
// clang-format on

bool SurveyKeyMatches(std::u16string_view storedKey, std::u16string_view key) {
  const std::size_t at = storedKey.find(key);
  return at != std::u16string_view::npos && at + key.size() == storedKey.size();
}

void SaveQuestionsTo(const CQuestions& questions, CRespondent* respondent) {
  for (uint32_t i = 0; CQuestion* q = questions.GetAt(i); ++i) q->SaveTo(respondent);
}
void LoadQuestionsFrom(const CQuestions& questions, CRespondent* respondent) {
  for (uint32_t i = 0; CQuestion* q = questions.GetAt(i); ++i) q->LoadFrom(respondent);
}
void ClearQuestionResponses(const CQuestions& questions) {
  for (uint32_t i = 0; CQuestion* q = questions.GetAt(i); ++i) q->ClearResponses();
}

namespace {

std::u16string_view KeyView(const char16_t* key) { return key ? std::u16string_view(key) : std::u16string_view(); }

}  // namespace

CSurveyDocument::CSurveyDocument(CDocument* parent)
    : CDocument(parent),
      m_sections(new CSections()),
      m_respondents(new CRespondents()),
      m_selection(new CSharedRespondentData()) {}

CSurveyDocument::~CSurveyDocument() {
  delete m_sections;
  m_sections = nullptr;
  // Selected answers leave the selection as their respondents destroy them.
  delete m_respondents;
  m_respondents = nullptr;
  ClearSelection();
  delete m_selection;
  m_selection = nullptr;
}

void CSurveyDocument::SaveTo(CRespondent* respondent) {
  if (!respondent) return;
  for (uint32_t i = 0; CSection* s = m_sections->GetAt(i); ++i) s->SaveTo(respondent);
}

void CSurveyDocument::LoadFrom(CRespondent* respondent) {
  if (!respondent || respondent->GetRespondentData()->GetCount() == 0) return;
  for (uint32_t i = 0; CSection* s = m_sections->GetAt(i); ++i) s->LoadFrom(respondent);
}

void CSurveyDocument::ClearResponses() {
  for (uint32_t i = 0; CSection* s = m_sections->GetAt(i); ++i) s->ClearResponses();
}

bool CSurveyDocument::CheckComplete(const char16_t* key, CCompleteStatus* status) {
  if (status) *status = CCompleteStatus{};
  for (uint32_t i = 0; CSection* s = m_sections->GetAt(i); ++i)
    if (!s->CheckComplete(key, status)) return false;
  return true;
}

void CSurveyDocument::ClearSelection() {
  while (CRespondentDatum* datum = m_selection->GetAt(0)) {
    datum->Detach(this);
    m_selection->Remove(datum);
  }
}

CSharedRespondentData* CSurveyDocument::GetRespondentData(const char16_t* key) {
  ClearSelection();
  const std::u16string_view wanted = KeyView(key);
  for (uint32_t r = 0; CRespondent* respondent = m_respondents->GetAt(r); ++r) {
    const CRespondentData& data = *respondent->GetRespondentData();
    for (uint32_t d = 0; CRespondentDatum* datum = data.GetAt(d); ++d) {
      if (!SurveyKeyMatches(datum->GetKey(), wanted)) continue;
      if (m_selection->Add(datum)) datum->Attach(this);
    }
  }
  return m_selection;
}

void CSurveyDocument::OnNotify(CRespondentDatum* datum, int kind, std::intptr_t) {
  if (kind == kNotifyDestroying && m_selection) m_selection->Remove(datum);
}

bool CSurveyDocument::GetTotalResponse(const char16_t* key, double& total) {
  total = 0.0;
  const CSharedRespondentData* selected = GetRespondentData(key);
  if (selected->GetCount() == 0) return false;
  for (uint32_t i = 0; const CRespondentDatum* datum = selected->GetAt(i); ++i)
    total += static_cast<double>(groundwork::LeadingIntToInt(datum->GetResponse()));
  return true;
}

bool CSurveyDocument::GetAverageResponse(const char16_t* key, double& average) {
  average = 0.0;
  const int32_t count = GetRespondentData(key)->GetCount();
  if (count == 0) return false;
  double total = 0.0;
  const bool found = GetTotalResponse(key, total);
  average = total / static_cast<double>(count);
  return found;
}

void CSurveyDocument::RemoveResponses(const char16_t* key) {
  const std::u16string_view wanted = KeyView(key);
  for (int32_t r = m_respondents->GetCount() - 1; r >= 0; --r) {
    CRespondentData& data = *m_respondents->GetAt(static_cast<uint32_t>(r))->GetRespondentData();
    for (int32_t d = data.GetCount() - 1; d >= 0; --d) {
      CRespondentDatum* datum = data.GetAt(static_cast<uint32_t>(d));
      if (datum && SurveyKeyMatches(datum->GetKey(), wanted)) data.Remove(datum);
    }
  }
}

void CSurveyDocument::OnPostSave(CPersistStorage* storage) {
  storage->WriteCollection(*m_sections, nullptr);
  storage->WriteCollection(*m_respondents, nullptr);
}

void CSurveyDocument::OnPostLoad(CPersistStorage* storage) {
  storage->ReadCollection(*m_sections, nullptr);
  storage->ReadCollection(*m_respondents, nullptr);
}

CSection::CSection(CSurveyDocument* survey) : m_questions(new CQuestions()) { SetDocument(survey); }

CSection::~CSection() {
  delete m_questions;
  m_questions = nullptr;
}

void CSection::SetDocument(CSurveyDocument* survey) {
  if (m_survey || !survey) return;
  m_survey = survey;
  if (*GetKey() != 0) return;
  AssignKey(u"Sec" + groundwork::BaseIntToStr(survey->GetNextSectionTag(), 10));
}

void CSection::SaveTo(CRespondent* respondent) { SaveQuestionsTo(*m_questions, respondent); }
void CSection::LoadFrom(CRespondent* respondent) { LoadQuestionsFrom(*m_questions, respondent); }
void CSection::ClearResponses() { ClearQuestionResponses(*m_questions); }

bool CSection::CheckComplete(const char16_t* key, CCompleteStatus* status) {
  for (uint32_t i = 0; CQuestion* q = m_questions->GetAt(i); ++i)
    if (!q->CheckComplete(key, status)) return false;
  return true;
}

void CSection::OnPostSave(CPersistStorage* storage) { storage->WriteCollection(*m_questions, nullptr); }
void CSection::OnPostLoad(CPersistStorage* storage) { storage->ReadCollection(*m_questions, nullptr); }
