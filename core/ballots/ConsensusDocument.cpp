/*
 * Implements the ballot document: its settings, its fixed survey shape, its XML text and the
 * scoring of its votes. The setters go through Assign, which notifies and marks the ballot dirty.
 * Scoring runs in layers: GetAverageScore and GetMaxScore call GetScore cell by cell, GetScore and
 * GetCriterionWeight ask Selected, and Selected asks the survey for the average or total of the
 * answers under a key. While a CScoringScope is open, Selected and GetCriterionWeight keep their
 * results in m_memo, so the votes must stay unchanged until the outermost scope closes.
 */
#include "core/ballots/ConsensusDocument.h"

#include <algorithm>
#include <unordered_map>

#include "core/ballots/ConsensusDocUtil.h"
#include "core/document/CustomHelp.h"
#include "core/model/XmlStorage2.h"
#include "core/survey/ChoiceQuestion.h"
#include "core/survey/MatrixQuestion.h"
#include "groundwork/NumberUtil.h"

IMPLEMENT_PERSIST_CLASS(CConsensusDocument, "9CAAC758-EA4E-4DBF-A047-8491DB6D1338")
// clang-format off
BEGIN_PERSIST_MAP(CConsensusDocument)
  PersistEntry<&CConsensusDocument::m_ballotType, ptEnum>("BallotType"),
  PersistEntry<&CConsensusDocument::m_votesPerVoter>("VotesPerVoter"),
  PersistEntry<&CConsensusDocument::m_localMode>("LocalMode"),
  PersistEntry<&CConsensusDocument::m_anonymous>("Anonymous"),
  PersistEntry<&CConsensusDocument::m_useWeighting>("UseWeighting"),
  PersistEntry<&CConsensusDocument::m_recorder>("Recorder"),
  PersistEntry<&CConsensusDocument::m_votingState, ptEnum>("VotingState"),
  PersistEntry<&CConsensusDocument::m_threshold>("Threshold"),
  PersistEntry<&CConsensusDocument::m_source>("Source"),
END_PERSIST_MAP()
// clang-format on

std::u16string BallotAnswerKey(CQuestion* criterion, CMatrixItem* candidate) {
  std::u16string key = criterion->GetKeyPath();
  key += u'\\';
  key += candidate->GetKey();
  return key;
}

namespace {

// The weights that voters give a criterion are stored as answers under its key with this suffix.
// CWeightingDistributionGraph builds the same key by hand, so the two must change together.
std::u16string WeightKey(const CQuestion* criterion) { return std::u16string(criterion->GetKey()) + u"\\_WEIGHT"; }

}  // namespace

// Averages and totals have separate tables because one key can be asked for both. The bool keeps
// whether answers were found, so a miss is remembered as well. Weights are keyed by pointer, which
// holds only while the criteria stay in place.
struct CConsensusDocument::CScoringMemo {
  std::unordered_map<std::u16string, std::pair<bool, double>> averages;
  std::unordered_map<std::u16string, std::pair<bool, double>> totals;
  std::unordered_map<const CQuestion*, double> weights;
};

CConsensusDocument::CScoringScope::CScoringScope(CConsensusDocument& document) : m_document(document) {
  // The outermost scope creates the memo and its end drops it, so an inner scope reuses what is
  // already known.
  if (m_document.m_memoDepth++ == 0) m_document.m_memo = std::make_unique<CScoringMemo>();
}

CConsensusDocument::CScoringScope::~CScoringScope() {
  if (--m_document.m_memoDepth == 0) m_document.m_memo.reset();
}

bool CConsensusDocument::Selected(const std::u16string& key, bool average, double& value) {
  if (!m_memo) return average ? GetAverageResponse(key.c_str(), value) : GetTotalResponse(key.c_str(), value);
  auto& table = average ? m_memo->averages : m_memo->totals;
  // Looks up and inserts in one step: added is true just for the first request of a key, the one
  // that has to ask the survey.
  auto [it, added] = table.try_emplace(key);
  if (added) {
    double found = 0.0;
    const bool any = average ? GetAverageResponse(key.c_str(), found) : GetTotalResponse(key.c_str(), found);
    it->second = {any, found};
  }
  value = it->second.second;
  return it->second.first;
}

CConsensusDocument::CConsensusDocument(CDocument* parent) : CSurveyDocument(parent) {
  SetCustomHelp(new CCustomHelp());
  auto* section = new CSection(this);
  if (!GetSections()->Add(section)) {
    // Add refused the section, so nothing else owns it. The ballot is then left without a section,
    // and GetMatrixQuestion returns null.
    delete section;
    return;
  }
  auto* matrix = new CMatrixQuestion(section);
  if (!section->GetQuestions()->Add(matrix)) delete matrix;
}

CConsensusDocument::~CConsensusDocument() {
  // The constructor allocated the help object. The pointer is cleared because the base class
  // destructors still run after this one.
  delete GetCustomHelp();
  SetCustomHelp(nullptr);
}

template <class V>
void CConsensusDocument::Assign(V& field, const V& value) {
  // Setting an equal value neither notifies nor dirties the ballot. On a change the field is set
  // first, so that observers already read the new value when they are notified.
  if (field == value) return;
  field = value;
  CSubject<CDocument>::Notify(static_cast<CDocument*>(this), kNotifyChanged, 0);
  CPersist<CConsensusDocument>::SetDirty(true);
}

void CConsensusDocument::SetBallotType(CBallotType type) { Assign(m_ballotType, type); }
// Assign deduces one type V from both arguments, so the int has to be cast to the LONG of the
// member.
void CConsensusDocument::SetVotesPerVoter(int votes) { Assign(m_votesPerVoter, static_cast<LONG>(votes)); }
void CConsensusDocument::SetLocalMode(bool local) { Assign(m_localMode, local); }
void CConsensusDocument::SetAnonymous(bool anonymous) { Assign(m_anonymous, anonymous); }
void CConsensusDocument::SetUseWeighting(bool weighting) { Assign(m_useWeighting, weighting); }
void CConsensusDocument::SetVotingState(EVotingState state) { Assign(m_votingState, state); }
void CConsensusDocument::SetSortOrder(CSortOrder order) { Assign(m_sortOrder, order); }
void CConsensusDocument::SetConsensusThreshold(int threshold) { Assign(m_threshold, static_cast<LONG>(threshold)); }
void CConsensusDocument::SetSource(const char16_t* source) { Assign(m_source, std::u16string(source ? source : u"")); }

CMatrixQuestion* CConsensusDocument::GetMatrixQuestion() const {
  CSection* section = GetSections()->GetAt(0);
  if (!section) return nullptr;
  return dynamic_cast<CMatrixQuestion*>(section->GetQuestions()->GetAt(0));
}

bool CConsensusDocument::CheckComplete(const char16_t* key, CCompleteStatus* status) {
  const bool answered = CSurveyDocument::CheckComplete(key, status);
  if (!answered || !m_useWeighting) return answered;
  CMatrixQuestion* matrix = GetMatrixQuestion();
  if (!matrix) return true;
  for (uint32_t i = 0; CQuestion* criterion = matrix->GetQuestions()->GetAt(i); ++i)
    if (auto* choice = dynamic_cast<CChoiceQuestion*>(criterion); choice && choice->GetWeight() == 0) return false;
  return true;
}

std::string CConsensusDocument::GetMarkupType(unsigned int) { return ".html"; }
std::string CConsensusDocument::GetMarkup(unsigned int) { return "<HTML></HTML>"; }
unsigned int CConsensusDocument::GetPartCount() { return 1; }

std::string CConsensusDocument::GetXML() {
  CXmlStorage2 storage;
  storage.NewDoc();
  {
    CBallotFragmentPass pass(kPersistFlagKeepMarkedMembers, GetParent(), /*parentWritten=*/false);
    Save(&storage);
  }
  return storage.SaveToText();
}

// ---- Scoring ----

double CConsensusDocument::GetCriterionWeight(CQuestion* criterion) {
  auto* matrix = criterion ? dynamic_cast<CMatrixQuestion*>(criterion->GetParent()) : nullptr;
  if (!matrix) return 0.0;
  const CQuestions& criteria = *matrix->GetQuestions();
  const double n = static_cast<double>(criteria.GetCount());
  if (!m_useWeighting) return 1.0 / n;
  if (m_memo)
    if (const auto known = m_memo->weights.find(criterion); known != m_memo->weights.end()) return known->second;
  double sum = 0.0;
  double own = 0.0;
  bool ownFound = false;
  int unweighted = 0;
  for (uint32_t i = 0; CQuestion* c = criteria.GetAt(i); ++i) {
    double w = 0.0;
    const bool found = Selected(WeightKey(c), /*average=*/true, w);
    if (c == criterion) {
      own = w;
      ownFound = found;
    }
    sum += w;
    if (w == 0.0) ++unweighted;
  }
  double weight = 1.0 / n;
  // A nonzero sum means that some criterion has a weight, so n - unweighted is at least 1. With
  // the weights 3, 1 and none, sum becomes 4 + 1 * 4 / 2 = 6. The shares are 3/6, 1/6 and, for the
  // criterion without answers, the default 1/3, which together make 1.
  if (sum != 0.0) {
    // Each criterion without a weight counts as an average weighted one.
    sum += unweighted * sum / (n - unweighted);
    if (ownFound) weight = own / sum;
  }
  if (m_memo) m_memo->weights.emplace(criterion, weight);
  return weight;
}

bool CConsensusDocument::GetScore(CQuestion* criterion, CMatrixItem* candidate, double& score) {
  score = 0.0;
  if (!criterion || !candidate) return false;
  const std::u16string key = BallotAnswerKey(criterion, candidate);
  switch (m_ballotType) {
    case btRatingVote: return Selected(key, /*average=*/true, score);
    case btMultiVote:
    case btGroupMultiVote: Selected(key, /*average=*/false, score); return true;
    // The setter takes any value, so a type outside the enum ends here with a score of 0.
    default: return false;
  }
}

bool CConsensusDocument::GetAverageScore(CMatrixItem* candidate, double& average, bool weighted) {
  average = 0.0;
  CMatrixQuestion* matrix = candidate ? candidate->GetParent() : nullptr;
  if (!matrix) return false;
  const bool weigh = m_useWeighting && weighted;
  double total = 0.0;
  double weights = 0.0;
  int missing = 0;
  const CQuestions& criteria = *matrix->GetQuestions();
  for (uint32_t i = 0; CQuestion* criterion = criteria.GetAt(i); ++i) {
    double s = 0.0;
    // On rating ballots an unrated cell is left out of both the total and the divisor instead of
    // counting as 0: the ratings 4, 2 and none give 6 / 2 = 3.
    if (!GetScore(criterion, candidate, s)) {
      ++missing;
      continue;
    }
    if (weigh) {
      const double w = GetCriterionWeight(criterion);
      s *= w;
      weights += w;
    }
    total += s;
  }
  double divisor = 0.0;
  const CRespondents& voters = *GetRespondents();
  if (m_ballotType == btRatingVote) {
    divisor = static_cast<double>(criteria.GetCount() - missing);
  } else if (m_ballotType == btMultiVote) {
    for (uint32_t r = 0; CRespondent* voter = voters.GetAt(r); ++r) divisor += voter->GetRespondentData()->GetCount();
  } else if (CRespondent* group = voters.GetAt(0)) {
    // A group's entries are read from the first respondent, and the numbers entered are summed: 5,
    // 3 and 2 make a divisor of 10, so a candidate with 5 of them gets 50 percent.
    const CRespondentData& data = *group->GetRespondentData();
    for (uint32_t d = 0; CRespondentDatum* datum = data.GetAt(d); ++d)
      divisor += static_cast<double>(groundwork::LeadingIntToInt(datum->GetResponse()));
  }
  // Nothing to divide by: a rating ballot has no average then, while a vote ballot still succeeds
  // and hands back the plain total.
  if (divisor <= 0.0) {
    if (m_ballotType == btRatingVote) return false;
    average = total;
    return true;
  }
  if (m_ballotType != btRatingVote) {
    average = total / divisor * 100.0;
  } else if (weigh) {
    // weights covers the rated criteria only. With the shares 0.5, 0.3 and 0.2, the ratings 4 and
    // 2 and the third criterion unrated, total is 2.6, weights is 0.8 and the average is 3.25.
    // When the rated criteria all weigh 0 there is no average.
    if (weights == 0.0) return false;
    average = total / weights;
  } else {
    average = total / divisor;
  }
  return true;
}

int CConsensusDocument::GetMaxScale() {
  CMatrixQuestion* matrix = GetMatrixQuestion();
  if (m_ballotType != btRatingVote || !matrix) return 0;
  int scale = 0;
  // Criteria can have scales of different lengths and the longest one counts: 5 and 7 choices give
  // 7.
  for (uint32_t i = 0; CQuestion* criterion = matrix->GetQuestions()->GetAt(i); ++i)
    if (auto* choice = dynamic_cast<CChoiceQuestion*>(criterion))
      scale = std::max(scale, static_cast<int>(choice->GetChoiceItems()->GetCount()));
  return scale;
}

double CConsensusDocument::GetMaxScore() {
  CMatrixQuestion* matrix = GetMatrixQuestion();
  double best = 0.0;
  if (!matrix) return best;
  for (uint32_t m = 0; CMatrixItem* candidate = matrix->GetItems()->GetAt(m); ++m)
    for (uint32_t c = 0; CQuestion* criterion = matrix->GetQuestions()->GetAt(c); ++c)
      if (double s = 0.0; GetScore(criterion, candidate, s)) best = std::max(best, s);
  return best;
}
