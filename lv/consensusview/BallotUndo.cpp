// The set-up frame's undo items (snapshots of the working copy as fragment XML), its revote
// warnings and the name look-ups and change predicates behind them.

#include "lv/consensusview/BallotUndo.h"

#include <algorithm>
#include <cstring>

#include "core/ballots/ConsensusDocUtil.h"
#include "core/ballots/ConsensusDocument.h"
#include "core/model/XmlStorage2.h"
#include "core/survey/ChoiceQuestion.h"
#include "core/survey/MatrixQuestion.h"
#include "core/team/TeamMember.h"
#include "groundwork/NumberUtil.h"
#include "lv/LvStrings.h"
#include "platform/vcl/RichEdit.h"

namespace {

// Keeps ballot states as XML text and swaps them with a live document, writes the active revote
// warnings, and works out how a working copy differs from the view's ballot. Snapshot serves both
// the constructor and Restore, which parses the held text first, loads it, and then keeps the
// replaced state for the opposite direction. The predicates that compare members pair them by GUID
// through FindFirstMatch, so renaming a voter, candidate or criterion does not make it a new one.
// They change neither document.
bool SameGuid(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

class CRespondentFindByID {
 public:
  explicit CRespondentFindByID(const GUID& id) : m_id(id) {}
  bool operator()(const CRespondent* respondent) const {
    // FindFirstMatch stops at a null member by itself; the check here keeps the predicate usable
    // on its own with a null pointer.
    return respondent && SameGuid(respondent->GetPersistID(), m_id);
  }

 private:
  GUID m_id;
};

// Looks up the ballot's counterpart of a voter taken from the copy. Both arguments are
// dereferenced, so callers check them first; the result is null when the ballot has no voter with
// that GUID.
CRespondent* FindVoter(const CConsensusDocument* ballot, const CRespondent* like) {
  return FindFirstMatch(ballot->GetRespondents(), CRespondentFindByID(like->GetPersistID()));
}

bool IsHiddenCriterion(const CQuestion* criterion) {
  const std::u16string caption = criterion->GetCaption();
  return caption == kMultiQuestionName || caption == kGroupQuestionName;
}

}  // namespace

bool CRespondentFind::operator()(const CRespondent* respondent) const {
  return respondent && m_name == respondent->GetName();
}

bool CTeamMemberFind::operator()(const CTeamMember* member) const { return member && m_name == member->GetName(); }

bool CQuestionFind::operator()(const CQuestion* question) const {
  return question && m_caption == question->GetCaption();
}

// ---- Undo items ----

CBallotUndoRedo::CBallotUndoRedo(CConsensusDocument* document, int32_t undoPage, int32_t redoPage)
    : m_undoPage(undoPage), m_redoPage(redoPage) {
  // Without a document m_state stays empty, and Restore refuses an empty state, so such an item
  // can be held but never changes anything.
  if (!document) return;
  m_objectId = document->CPersist<CConsensusDocument>::GetPersistID();
  m_state = Snapshot(document);
}

std::string CBallotUndoRedo::Snapshot(CConsensusDocument* document) {
  CXmlStorage2 storage;
  storage.NewDoc();
  {
    // The block limits the fragment pass to the write itself; it has ended before the storage is
    // turned into text.
    CBallotFragmentPass pass(kPersistFlagTakeStoredGuid, document->GetParent(), /*parentWritten=*/true);
    OnPersist(document);
    document->Save(&storage);
  }
  return storage.SaveToText();
}

bool CBallotUndoRedo::Restore(CConsensusDocument* document) {
  if (!document || m_state.empty()) return false;
  std::string current;
  // The current state has to be captured before Load overwrites it. If the item holds A and the
  // document is at B, an undo leaves the document at A and the item at B, and the redo swaps them
  // back.
  if (m_kind == kChanged) current = Snapshot(document);
  CXmlStorage2 storage;
  // Parsing comes before anything is loaded, so text that does not parse leaves both the document
  // and m_state untouched.
  if (!storage.LoadFromText(m_state.c_str())) return false;
  {
    CBallotFragmentPass pass(kPersistFlagTakeStoredGuid, document->GetParent(), /*parentWritten=*/true);
    OnPersist(document);
    document->Load(&storage);
  }
  // The held state is replaced only after the load; doing it earlier would lose the text being
  // restored.
  if (m_kind == kChanged) m_state = std::move(current);
  return true;
}

// ---- Warnings ----

void CBallotWarningManager::SetWarning(int32_t id, int32_t level, bool on) {
  bool changed = false;
  // emplace reports false for an id already present and erase returns 0 for an absent one, so
  // repeating a call does not redraw the panel.
  if (on)
    changed = m_warnings.emplace(id, level).second;
  else
    changed = m_warnings.erase(id) != 0;
  if (changed) Refresh();
}

void CBallotWarningManager::Refresh() {
  if (!m_edit) return;
  m_edit->Lines().Clear();
  bool dataLossWritten = false;
  // The map runs in ascending id order, so the ids below the separator are met first and
  // dataLossWritten is settled before the first id above it.
  const int separator = static_cast<int>(IDS_BALLOT_WARN_SEPARATOR);
  for (const auto& [id, level] : m_warnings) {
    if (id == separator) continue;
    if (id > separator && dataLossWritten) continue;
    const std::u16string text = LoadLvString(static_cast<unsigned>(id));
    // An id without text is passed over before the flag is set, so it cannot hide the later
    // warnings while showing nothing itself.
    if (text.empty()) continue;
    // A bulleted line, then an empty one without the bullet.
    m_edit->SetSelStart(static_cast<int>(m_edit->Text().size()));
    m_edit->Paragraph().SetNumbering(vcl::nsBullet);
    m_edit->SetSelText(text + u"\r");
    m_edit->Paragraph().SetNumbering(vcl::nsNone);
    m_edit->SetSelText(u"\r");
    if (id < separator) dataLossWritten = true;
  }
}

int32_t CBallotWarningManager::GetMaxLevel() const {
  int32_t level = 0;
  // Starting from 0 makes an empty map and one holding only rlInform warnings give the same
  // answer.
  for (const auto& entry : m_warnings) level = std::max(level, entry.second);
  return level;
}

// ---- Predicates ----

int ScaleSizeOf(const std::u16string& scale) {
  const std::size_t at = scale.find(u"...");
  if (at == std::u16string::npos) return -1;
  // For "0...10" the dots are found at 1, so the text from 4 on, "10", is converted. With nothing
  // after the dots the substring is empty and the default 0 is returned.
  return groundwork::BaseStrToInt(scale.substr(at + 3).c_str(), 0);
}

bool IsBallotTypeChanged(const CConsensusDocument* ballot, const CConsensusDocument* copy) {
  return ballot && copy && ballot->GetBallotType() != copy->GetBallotType();
}

bool IsAnonymityRemoved(const CConsensusDocument* ballot, bool anonymousTicked) {
  // One direction counts: making a named ballot anonymous answers false.
  return ballot && ballot->GetAnonymous() && !anonymousTicked;
}

bool IsScaleChanged(const CConsensusDocument* ballot, const CConsensusDocument* copy, const std::u16string& scale) {
  if (!ballot || !copy) return false;
  CMatrixQuestion* matrix = ballot->GetMatrixQuestion();
  // The type is read from the copy, but the choices counted below belong to the ballot.
  if (!matrix || copy->GetBallotType() != CConsensusDocument::btRatingVote) return false;
  const int size = ScaleSizeOf(scale);
  if (size < 0) return false;
  // The first criterion stands for the whole matrix. An empty matrix gives null here, and the cast
  // keeps it null, so the answer is false.
  auto* first = dynamic_cast<CChoiceQuestion*>(matrix->GetQuestions()->GetAt(0));
  if (!first) return false;
  // With five choices in the ballot, "1...7" gives 7 and counts as changed, while "1...5" does
  // not.
  return size != first->GetChoiceItems()->GetCount();
}

bool IsWeightingEnabled(const CConsensusDocument* ballot, bool ratingSelected, bool weightingTicked) {
  return ballot && ratingSelected && ballot->GetBallotType() == CConsensusDocument::btRatingVote &&
         !ballot->GetUseWeighting() && weightingTicked;
}

bool IsCriterionAdded(const CConsensusDocument* ballot, const CConsensusDocument* copy) {
  CMatrixQuestion* theirs = ballot ? ballot->GetMatrixQuestion() : nullptr;
  CMatrixQuestion* ours = copy ? copy->GetMatrixQuestion() : nullptr;
  if (!theirs || !ours) return false;
  // The hidden criteria are skipped so that the set-up's own items are not reported as additions.
  // A criterion deleted and created again under the same caption has a new GUID and does count.
  for (uint32_t i = 0; CQuestion* criterion = ours->GetQuestions()->GetAt(i); ++i)
    if (!IsHiddenCriterion(criterion) &&
        !FindFirstMatch(theirs->GetQuestions(), CQuestionFindByID(criterion->GetPersistID())))
      return true;
  return false;
}

bool IsCandidateAdded(const CConsensusDocument* ballot, const CConsensusDocument* copy) {
  CMatrixQuestion* theirs = ballot ? ballot->GetMatrixQuestion() : nullptr;
  CMatrixQuestion* ours = copy ? copy->GetMatrixQuestion() : nullptr;
  if (!theirs || !ours) return false;
  for (uint32_t i = 0; CMatrixItem* candidate = ours->GetItems()->GetAt(i); ++i)
    if (!FindFirstMatch(theirs->GetItems(), CMatrixItemFindByID(candidate->GetPersistID()))) return true;
  return false;
}

bool IsCandidateRemoved(const CConsensusDocument* ballot, const CConsensusDocument* copy) {
  CMatrixQuestion* theirs = ballot ? ballot->GetMatrixQuestion() : nullptr;
  CMatrixQuestion* ours = copy ? copy->GetMatrixQuestion() : nullptr;
  if (!theirs || !ours) return false;
  // Counts the ballot's candidates that survive in the copy. With A, B, C in the ballot and A, C,
  // D in the copy, found is 2 of 3, so one was removed; the added D plays no part.
  int found = 0;
  for (uint32_t i = 0; CMatrixItem* candidate = theirs->GetItems()->GetAt(i); ++i)
    if (FindFirstMatch(ours->GetItems(), CMatrixItemFindByID(candidate->GetPersistID()))) ++found;
  return found < theirs->GetItems()->GetCount();
}

bool IsAbstainChanged(const CConsensusDocument* ballot, const CConsensusDocument* copy) {
  if (!ballot || !copy) return false;
  // A voter that exists only in the copy has no counterpart to differ from and is passed over.
  for (uint32_t i = 0; CRespondent* voter = copy->GetRespondents()->GetAt(i); ++i)
    if (CRespondent* theirs = FindVoter(ballot, voter); theirs && theirs->GetAllowSkip() != voter->GetAllowSkip())
      return true;
  return false;
}

bool IsRevoteMarked(const CConsensusDocument* ballot, const CConsensusDocument* copy, bool erased) {
  if (!ballot || !copy) return false;
  for (uint32_t i = 0; CRespondent* voter = copy->GetRespondents()->GetAt(i); ++i) {
    CRespondent* theirs = FindVoter(ballot, voter);
    // A change of the finished flag in either direction goes on to the answer check; new voters
    // and unchanged ones do not.
    if (!theirs || theirs->GetFinished() == voter->GetFinished()) continue;
    const bool answersErased =
        theirs->GetRespondentData()->GetCount() > 0 && voter->GetRespondentData()->GetCount() == 0;
    // The search continues past voters of the other kind. If one voter lost its answers and
    // another kept them, the calls with true and with false both return true.
    if (answersErased == erased) return true;
  }
  return false;
}
