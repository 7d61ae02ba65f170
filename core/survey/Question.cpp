#include "core/survey/Question.h"

#include <algorithm>
#include <vector>

#include "groundwork/NumberUtil.h"

IMPLEMENT_PERSIST_CLASS(CQuestion, "545DA99D-362F-4D05-99DE-1E12F22699C8")
// clang-format off
BEGIN_PERSIST_MAP(CQuestion)
  PersistEntry<&CQuestion::m_caption>("Caption"),
  PersistEntry<&CQuestion::m_comments>("Comments"),
  PersistEntry<&CQuestion::m_key>("Key"),
  PersistEntry<&CQuestion::m_instructions>("Instructions"),
  PersistEntry<&CQuestion::m_autoInc>("AutoInc"),
  PersistEntry<&CQuestion::m_source>("Source"),
  PersistEntry<&CQuestion::m_parent, ptReference>("Parent"),
END_PERSIST_MAP()
// clang-format on

CQuestion::CQuestion(CQuestion* parent) { SetParent(parent); }

CQuestion::~CQuestion() { CSubject<CQuestion>::Notify(this, kNotifyDestroying, 0); }

void CQuestion::Changed() {
  CSubject<CQuestion>::Notify(this, kNotifyChanged, 0);
  // Dirty whichever part the caller asks: the question part and the whole object.
  CPersist<CQuestion>::SetDirty(true);
  if (CPersistBase* whole = GetPersistObject(); whole != static_cast<CPersistBase*>(this)) whole->SetDirty(true);
}

void CQuestion::AssignText(std::u16string& member, const char16_t* text) {
  const std::u16string_view value = text ? std::u16string_view(text) : std::u16string_view();
  if (member == value) return;
  member.assign(value);
  Changed();
}

void CQuestion::SetCaption(const char16_t* text) { AssignText(m_caption, text); }
void CQuestion::SetComments(const char16_t* text) { AssignText(m_comments, text); }
void CQuestion::SetSource(const char16_t* text) { AssignText(m_source, text); }
void CQuestion::SetInstructions(const char16_t* text) { AssignText(m_instructions, text); }

void CQuestion::SetParent(CQuestion* parent) {
  if (m_parent || !parent) return;
  m_parent = parent;
  m_key = u"Q" + groundwork::BaseIntToStr(parent->GetNextQuestionTag(), 10);
}

const char16_t* CQuestion::GetKeyPath() {
  if (!GetParent()) return GetKey();
  // Walked upwards without recursion: parents come from the file.
  std::vector<CQuestion*> chain{this};
  for (CQuestion* q = GetParent(); q && std::find(chain.begin(), chain.end(), q) == chain.end(); q = q->GetParent())
    chain.push_back(q);
  m_keyPath.clear();
  for (auto q = chain.rbegin(); q != chain.rend(); ++q) {
    if (q != chain.rbegin()) m_keyPath += u'\\';
    m_keyPath += (*q)->GetKey();
  }
  return m_keyPath.c_str();
}

bool CQuestion::CheckComplete(const char16_t*, CCompleteStatus*) { return false; }

std::u16string SurveyAnswerKey(CQuestion& question, const std::u16string& slot) {
  std::u16string key = question.GetKeyPath();
  key += u'\\';
  key += slot;
  return key;
}
