/*
 * Turns ballot scores and answers into display text, copies ballots through XML, and measures how
 * far the ratings of a cell diverge. A copy takes two fragment passes in a row: CopyText saves the
 * source in the first and closes it, then CloneDocument loads that text in the second. Both rely
 * on the state of the process-wide CRuntimeManager, which CBallotFragmentPass sets up and tears
 * down. The dispersion and the vote total walk the stored answers and read each as a whole number.
 */
#include "core/ballots/ConsensusDocUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "core/model/XmlStorage2.h"
#include "core/survey/ChoiceQuestion.h"
#include "core/survey/InputQuestion.h"
#include "core/survey/MatrixQuestion.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/MathUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"

namespace {

// GUID is 16 bytes without padding, so comparing the raw memory compares the fields and nothing
// else.
bool SameGuid(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

// The text of a cell or an answer that has none.
std::u16string NoValue(const CConsensusDocument& document) {
  return document.GetBallotType() == CConsensusDocument::btRatingVote ? u"*" : u"0";
}

// The ballot's XML as written by a copy pass (stored GUIDs kept on reading).
std::string CopyText(CConsensusDocument* source) {
  CXmlStorage2 storage;
  storage.NewDoc();
  {
    // The inner block ends this pass before the caller opens its own. Overlapping passes would
    // break each other, as the first destructor to run clears the running objects and leaves
    // fragment mode for both.
    CBallotFragmentPass pass(kPersistFlagTakeStoredGuid, source->GetParent(), /*parentWritten=*/true);
    source->Save(&storage);
  }
  return storage.SaveToText();
}

}  // namespace

CBallotFragmentPass::CBallotFragmentPass(int flags, CDocument* parent, bool parentWritten) {
  CRuntimeManager& manager = CRuntimeManager::Instance();
  manager.IsFragment(/*fragment=*/true, flags);
  if (!parent) return;
  const ULONG key = CRuntimeManager::GetRunningKey(parent);
  manager.SetRunningObjectAlias(key, 0);
  if (parentWritten) manager.SetRunningObject(key, parent);
}

CBallotFragmentPass::~CBallotFragmentPass() {
  CRuntimeManager& manager = CRuntimeManager::Instance();
  manager.ClearRunningObjects();
  manager.IsFragment(/*fragment=*/false, 1);
}

std::u16string GetScore(CConsensusDocument* document, CQuestion* criterion, CMatrixItem* candidate) {
  if (!document) return {};
  double score = 0.0;
  if (!document->GetScore(criterion, candidate, score)) return NoValue(*document);
  // Hundredths: a mean of 11 / 3 shows as 3.67, with the decimal separator of the locale.
  if (document->GetBallotType() == CConsensusDocument::btRatingVote)
    return groundwork::FormatNumber(Round(score, -2), 2, /*leadingZero=*/true, /*groupDigits=*/false);
  return groundwork::DoubleToStr(Round(score, 0), groundwork::eRawFormat);
}

std::u16string GetResponse(CConsensusDocument* document, CRespondent* respondent, const char16_t* key) {
  if (!document || !respondent) return {};
  return ResponseText(*document, respondent->GetResponse(key ? key : u""));
}

std::u16string ResponseText(const CConsensusDocument& document, const char16_t* response) {
  if (!response || !*response) return NoValue(document);
  return response;
}

CConsensusDocument* CloneDocument(CConsensusDocument* source) {
  if (!source) return nullptr;
  const std::string text = CopyText(source);
  CXmlStorage2 storage;
  if (!storage.LoadFromText(text.c_str())) return nullptr;
  CBallotFragmentPass pass(kPersistFlagTakeStoredGuid, source->GetParent(), /*parentWritten=*/true);
  bool isReference = false;
  CPersistBase* made = CRuntimeManager::Instance().Create(&storage, isReference);
  if (!made || isReference) return nullptr;
  // From here the guard deletes the new object if it is no ballot or if Load throws, until release
  // hands it to the caller.
  std::unique_ptr<CPersistBase> owned(made);
  auto* copy = dynamic_cast<CConsensusDocument*>(made);
  if (!copy) return nullptr;
  copy->Load(&storage);
  owned.release();
  return copy;
}

void CloneDocument(CConsensusDocument* source, CConsensusDocument* destination) {
  if (!source || !destination || source == destination) return;
  const std::string text = CopyText(source);
  CXmlStorage2 storage;
  // The text is parsed before the destination is touched, so text that cannot be read leaves the
  // destination as it was.
  if (!storage.LoadFromText(text.c_str())) return;
  CBallotFragmentPass pass(kPersistFlagTakeStoredGuid, source->GetParent(), /*parentWritten=*/true);
  destination->Load(&storage);
}

GUID ExtractGUIDFromSource(const char16_t* source) {
  GUID guid = groundwork::CreateNullGUID();
  std::vector<std::u16string> fields;
  // Empty fields are kept so that front() is the text before the first colon. For ":x" the front
  // is empty, whereas skipping empty fields would take x for the GUID.
  groundwork::Split(source ? source : u"", fields, u":", /*skipEmpty=*/false);
  if (!fields.empty()) guid = groundwork::StringToGUID(fields.front().c_str());
  return guid;
}

double GetConsensusThreshold(CConsensusDocument* document, GUID candidateId, GUID criterionId) {
  CMatrixQuestion* matrix = document ? document->GetMatrixQuestion() : nullptr;
  if (!matrix) return 0.0;
  CMatrixItem* candidate = matrix->GetItems()->Find(CMatrixItemFindByID(candidateId));
  CQuestion* found = matrix->GetQuestions()->Find(CQuestionFindByID(criterionId));
  auto* criterion = dynamic_cast<CChoiceQuestion*>(found);
  // The ids come from a page of the ballot: one that names no item of it (gone since, or
  // a damaged page) has no threshold, and is no failed check.
  if (!candidate || !criterion) return 0.0;
  const std::u16string key = BallotAnswerKey(criterion, candidate);
  double mean = 0.0;
  if (!document->GetAverageResponse(key.c_str(), mean)) return 0.0;
  const CSharedRespondentData& answers = *document->GetRespondentData(key.c_str());
  const int k = answers.GetCount();
  // The sample variance divides by k - 1, and a single answer has no spread.
  if (k <= 1) return 0.0;
  double squares = 0.0;
  for (uint32_t j = 0; const CRespondentDatum* answer = answers.GetAt(j); ++j) {
    const double r = groundwork::BaseStrToInt(answer->GetResponse(), 0);
    squares += (r - mean) * (r - mean);
  }
  const double variance = squares / (k - 1);
  // The most divided answers: half at the bottom of the scale, half at the top.
  const double top = static_cast<double>(criterion->GetChoiceItems()->GetCount());
  // Integer division splits the voters, and an odd one goes to the bottom. With k = 4 and five
  // choices, low = high = 2, m = (10 + 2) / 4 = 3 and most = (2 * 4 + 2 * 4) / 3 = 5.33. The
  // ratings 3, 3, 4, 4 have a variance of 0.333, which gives sqrt(0.333 / 5.33) = 0.25.
  const double low = (k + 1) / 2;
  const double high = k / 2;
  const double m = (high * top + low) / k;
  const double most = (low * (1.0 - m) * (1.0 - m) + high * (top - m) * (top - m)) / (k - 1);
  // On a scale of one choice the top is also the bottom, so most is 0 and cannot be a divisor.
  if (most == 0.0) return 0.0;
  return std::sqrt(variance) / std::sqrt(most);
}

int GetTotalGroupVotes(CConsensusDocument* document) {
  CMatrixQuestion* matrix = document ? document->GetMatrixQuestion() : nullptr;
  if (!matrix) return 0;
  // Entries come from files: the sum saturates instead of overflowing.
  int64_t total = 0;
  // Criteria that are not input questions fail the cast and add nothing. The clamp runs after each
  // addition, so a total held at INT32_MAX can still fall when a later entry is negative.
  for (uint32_t m = 0; CMatrixItem* candidate = matrix->GetItems()->GetAt(m); ++m)
    for (uint32_t c = 0; CQuestion* criterion = matrix->GetQuestions()->GetAt(c); ++c)
      if (auto* input = dynamic_cast<CInputQuestion*>(criterion))
        if (CInputResponse* response = input->GetResponse(candidate->GetKey(), /*create=*/true))
          total = std::clamp<int64_t>(total + groundwork::BaseStrToInt(response->GetValue(), 0), INT32_MIN, INT32_MAX);
  return static_cast<int>(total);
}

bool CMatrixItemFindByID::operator()(const CMatrixItem* item) const {
  return item && SameGuid(item->GetPersistID(), m_id);
}

bool CQuestionFindByID::operator()(const CQuestion* question) const {
  return question && SameGuid(question->GetPersistID(), m_id);
}
