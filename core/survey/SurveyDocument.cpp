#include "core/survey/SurveyDocument.h"

#include <algorithm>
#include <unordered_map>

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

// The text after a key's last backslash; the whole key when it has none.
std::u16string_view LastSegment(std::u16string_view key) {
  const std::size_t at = key.rfind(u'\\');
  return at == std::u16string_view::npos ? key : key.substr(at + 1);
}

}  // namespace

// The stored answers grouped by their key, and the distinct keys grouped by their last
// segment. A key that selects K ends with K's last segment when it holds a backslash (its
// own last segment is then K's), and ends within it when it holds none: either way the
// candidates are few, and each is then tested by the selection rule itself.
//
// The keys are views of the answers' own texts. They are read only after Matches has
// found the respondents, every answer list and every key as they were when the index was
// built.
class CSurveyDocument::CAnswerIndex {
 public:
  struct Entry {
    std::size_t order;  // place in the walk over all stored answers
    CRespondentDatum* datum;
  };

  explicit CAnswerIndex(const CRespondents& respondents)
      : m_respondents(respondents.GetRevision()),
        m_lists(CRespondentData::GetLastRevision()),
        m_keys(CRespondentDatum::GetKeyRevision()) {
    std::size_t order = 0;
    for (uint32_t r = 0; CRespondent* respondent = respondents.GetAt(r); ++r) {
      const CRespondentData& data = *respondent->GetRespondentData();
      for (uint32_t d = 0; CRespondentDatum* datum = data.GetAt(d); ++d) {
        const std::u16string_view key = datum->GetKey();
        auto [at, added] = m_byKey.try_emplace(key);
        if (added) m_bySegment[LastSegment(key)].push_back(key);
        at->second.push_back({order++, datum});
      }
    }
  }

  // Answer lists of other surveys count too: any change of one makes the index stale.
  bool Matches(const CRespondents& respondents) const {
    return respondents.GetRevision() == m_respondents && CRespondentData::GetLastRevision() == m_lists &&
           CRespondentDatum::GetKeyRevision() == m_keys;
  }

  std::vector<CRespondentDatum*> Find(std::u16string_view key) const {
    std::vector<const std::vector<Entry>*> groups;
    auto consider = [&](std::u16string_view stored) {
      if (SurveyKeyMatches(stored, key)) groups.push_back(&m_byKey.at(stored));
    };
    if (key.empty()) {
      if (auto at = m_byKey.find(key); at != m_byKey.end()) groups.push_back(&at->second);
    } else if (key.find(u'\\') != std::u16string_view::npos) {
      if (auto at = m_bySegment.find(LastSegment(key)); at != m_bySegment.end())
        for (std::u16string_view stored : at->second) consider(stored);
    } else {
      for (const auto& [segment, keys] : m_bySegment)
        if (segment.ends_with(key))
          for (std::u16string_view stored : keys) consider(stored);
    }
    std::vector<Entry> entries;
    for (const std::vector<Entry>* group : groups) entries.insert(entries.end(), group->begin(), group->end());
    if (groups.size() > 1)
      std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
    std::vector<CRespondentDatum*> found;
    found.reserve(entries.size());
    for (const Entry& entry : entries) found.push_back(entry.datum);
    return found;
  }

 private:
  uint64_t m_respondents;
  uint64_t m_lists;  // the last revision of any answer list
  uint64_t m_keys;
  std::unordered_map<std::u16string_view, std::vector<Entry>> m_byKey;
  std::unordered_map<std::u16string_view, std::vector<std::u16string_view>> m_bySegment;
};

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

void CSurveyDocument::SelectByWalk(std::u16string_view key) {
  for (uint32_t r = 0; CRespondent* respondent = m_respondents->GetAt(r); ++r) {
    const CRespondentData& data = *respondent->GetRespondentData();
    for (uint32_t d = 0; CRespondentDatum* datum = data.GetAt(d); ++d) {
      if (!SurveyKeyMatches(datum->GetKey(), key)) continue;
      if (m_selection->Add(datum)) datum->Attach(this);
    }
  }
}

std::vector<CRespondentDatum*> CSurveyDocument::FindSelected(std::u16string_view key) {
  if (!m_index || !m_index->Matches(*m_respondents)) {
    m_index.reset();
    m_index = std::make_unique<CAnswerIndex>(*m_respondents);
  }
  return m_index->Find(key);
}

CSharedRespondentData* CSurveyDocument::GetRespondentData(const char16_t* key) {
  ClearSelection();
  const std::u16string_view wanted = KeyView(key);
  const uint64_t keys = CRespondentDatum::GetKeyRevision();
  for (CRespondentDatum* datum : FindSelected(wanted)) {
    // An observer of the selection that changed the stored answers meanwhile may have
    // destroyed what is still to come: the walk starts again over what is there now.
    if (CRespondentDatum::GetKeyRevision() != keys) {
      ClearSelection();
      SelectByWalk(wanted);
      break;
    }
    if (m_selection->Add(datum)) datum->Attach(this);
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
