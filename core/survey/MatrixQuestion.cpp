#include "core/survey/MatrixQuestion.h"

#include "core/survey/SurveyDocument.h"
#include "groundwork/NumberUtil.h"

IMPLEMENT_PERSIST_CLASS(CMatrixItem, "22E59EDB-F171-4B37-B463-1E62DFDB4CD6")
// clang-format off
BEGIN_PERSIST_MAP(CMatrixItem)
  PersistEntry<&CMatrixItem::m_caption>("Caption"),
  PersistEntry<&CMatrixItem::m_comments>("Comments"),
  PersistEntry<&CMatrixItem::m_key>("Key"),
  PersistEntry<&CMatrixItem::m_parent, ptReference>("MatrixQuestion"),
END_PERSIST_MAP()
// clang-format on

IMPLEMENT_PERSIST_CLASS(CMatrixQuestion, "03834F1C-3C29-406F-BE3F-25E6E440A559")
// clang-format off
BEGIN_PERSIST_MAP(CMatrixQuestion)
  PersistEntry<&CMatrixQuestion::m_autoInc>("AutoInc"),
END_PERSIST_MAP()
// clang-format on

CMatrixItem::CMatrixItem(CMatrixQuestion* parent) { SetParent(parent); }

CMatrixItem::~CMatrixItem() { CSubject<CMatrixItem>::Notify(this, kNotifyDestroying, 0); }

void CMatrixItem::Changed() {
  CSubject<CMatrixItem>::Notify(this, kNotifyChanged, 0);
  SetDirty(true);
}

void CMatrixItem::SetCaption(const char16_t* text) {
  if (AssignSurveyText(m_caption, text)) Changed();
}
void CMatrixItem::SetComments(const char16_t* text) {
  if (AssignSurveyText(m_comments, text)) Changed();
}

void CMatrixItem::SetParent(CMatrixQuestion* parent) {
  if (m_parent || !parent) return;
  m_parent = parent;
  if (m_key.empty()) m_key = u"MI" + groundwork::BaseIntToStr(parent->GetNextItemTag(), 10);
}

CMatrixQuestion::CMatrixQuestion(CSection* section)
    : CQuestion(section), m_questions(new CQuestions()), m_items(new CMatrixItems()) {}

CMatrixQuestion::~CMatrixQuestion() {
  delete m_questions;
  m_questions = nullptr;
  delete m_items;
  m_items = nullptr;
}

void CMatrixQuestion::SaveTo(CRespondent* respondent) { SaveQuestionsTo(*m_questions, respondent); }
void CMatrixQuestion::LoadFrom(CRespondent* respondent) { LoadQuestionsFrom(*m_questions, respondent); }
void CMatrixQuestion::ClearResponses() { ClearQuestionResponses(*m_questions); }

bool CMatrixQuestion::CheckComplete(const char16_t*, CCompleteStatus* status) {
  bool complete = true;
  for (uint32_t i = 0; CMatrixItem* item = m_items->GetAt(i); ++i)
    for (uint32_t q = 0; CQuestion* question = m_questions->GetAt(q); ++q)
      if (!question->CheckComplete(item->GetKey(), status)) complete = false;
  return complete;
}

void CMatrixQuestion::OnPostSave(CPersistStorage* storage) {
  storage->WriteCollection(*m_questions, nullptr);
  storage->WriteCollection(*m_items, nullptr);
}

void CMatrixQuestion::OnPostLoad(CPersistStorage* storage) {
  storage->ReadCollection(*m_questions, nullptr);
  storage->ReadCollection(*m_items, nullptr);
}
