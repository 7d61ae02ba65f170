#pragma once
// The set-up frame's undo history and revote warnings, and the name look-ups it uses.
//
// An undo item holds the whole working copy of a ballot as fragment XML (every object
// keeps its GUID); undoing or redoing it swaps that state with the copy's current one, so
// one item serves both directions. It also names the frame page to show afterwards.
//
// The warning manager keeps the active revote warnings (text id to revote level) and
// writes them as bullet lines into the frame's rich edit. Ids below
// IDS_BALLOT_WARN_SEPARATOR are the warnings that erase answers; while one of them is
// written the others are left out, so the panel reads as one message.
//
// The warning predicates compare a working copy with the view's ballot by GUID; they are
// free functions so that every case can be tested without a frame. User-interface thread
// only: snapshots pass through the process-wide runtime manager.

#include <cstdint>
#include <map>
#include <string>

#include "platform/base/Com.h"

class CConsensusDocument;
class CQuestion;
class CRespondent;
class CTeamMember;
namespace vcl {
class TRichEdit;
}

// Exact, case-sensitive name matches.
class CRespondentFind {
 public:
  explicit CRespondentFind(std::u16string name) : m_name(std::move(name)) {}
  bool operator()(const CRespondent* respondent) const;

 private:
  std::u16string m_name;
};

class CTeamMemberFind {
 public:
  explicit CTeamMemberFind(std::u16string name) : m_name(std::move(name)) {}
  bool operator()(const CTeamMember* member) const;

 private:
  std::u16string m_name;
};

class CQuestionFind {
 public:
  explicit CQuestionFind(std::u16string caption) : m_caption(std::move(caption)) {}
  bool operator()(const CQuestion* question) const;

 private:
  std::u16string m_caption;
};

// The first member of the collection, in order, that the predicate accepts; null for none
// or for a null collection.
template <class Collection, class Pred>
auto* FindFirstMatch(const Collection* collection, const Pred& pred) {
  using T = typename Collection::ElementType;
  if (!collection) return static_cast<T*>(nullptr);
  for (uint32_t i = 0; T* member = collection->GetAt(i); ++i)
    if (pred(member)) return member;
  return static_cast<T*>(nullptr);
}

// One set-up edit: the ballot's state before it and the pages around it.
class CBallotUndoRedo {
 public:
  static constexpr int32_t kChanged = 1;
  // Takes the document's state now.
  CBallotUndoRedo(CConsensusDocument* document, int32_t undoPage, int32_t redoPage);
  virtual ~CBallotUndoRedo() = default;
  CBallotUndoRedo(const CBallotUndoRedo&) = delete;
  CBallotUndoRedo& operator=(const CBallotUndoRedo&) = delete;

  // Called just before the state is written or read; nothing for ballot items.
  virtual void OnPersist(CConsensusDocument*) {}
  // Both swap the document's state with the held one; false (nothing changed) when the
  // held state does not parse or there is no document.
  bool Undo(CConsensusDocument* document) { return Restore(document); }
  bool Redo(CConsensusDocument* document) { return Restore(document); }
  // Never merged with the item before it.
  bool IsSame(const CBallotUndoRedo*) const { return false; }

  int32_t GetType() const { return m_kind; }
  int32_t GetCount() const { return m_count; }
  GUID GetObjectId() const { return m_objectId; }
  const std::string& GetState() const { return m_state; }
  int32_t GetUndoPage() const { return m_undoPage; }
  int32_t GetRedoPage() const { return m_redoPage; }

 private:
  std::string Snapshot(CConsensusDocument* document);
  bool Restore(CConsensusDocument* document);

  int32_t m_kind = kChanged;
  GUID m_objectId{};
  std::string m_state;
  int32_t m_count = 1;
  int32_t m_undoPage;
  int32_t m_redoPage;
};

class CBallotWarningManager {
 public:
  // The rich edit is not owned; null renders nowhere.
  explicit CBallotWarningManager(vcl::TRichEdit* edit) : m_edit(edit) {}

  // On: inserts the id with its level when absent (a present id keeps its level); off:
  // erases it. Renders again only when the map changed.
  void SetWarning(int32_t id, int32_t level, bool on);
  void Refresh();
  // Empties the map; the rich edit is left as it is.
  void Clear() { m_warnings.clear(); }
  int GetCount() const { return static_cast<int>(m_warnings.size()); }
  // The highest level of the active warnings; 0 for none.
  int32_t GetMaxLevel() const;
  bool Has(int32_t id) const { return m_warnings.count(id) != 0; }

 private:
  std::map<int32_t, int32_t> m_warnings;
  vcl::TRichEdit* m_edit;
};

// The revote levels.
enum EBallotRevoteLevel : int32_t {
  rlInform = 0,
  rlVoterRevotes = 1,
  rlAllRevoteKeep = 2,
  rlAllRevoteErase = 3,
};

// The names of the hidden items that every ballot under set-up carries.
inline constexpr char16_t kGroupRespondentName[] = u"#GroupRespondent#";
inline constexpr char16_t kMultiQuestionName[] = u"#MultiQuestion#";
inline constexpr char16_t kGroupQuestionName[] = u"#GroupQuestion#";

// The warning predicates: `ballot` is the view's ballot, `copy` the working copy. A null
// document answers false.
bool IsBallotTypeChanged(const CConsensusDocument* ballot, const CConsensusDocument* copy);
bool IsAnonymityRemoved(const CConsensusDocument* ballot, bool anonymousTicked);
// The number after "..." in the scale text against the choices of the ballot's first
// criterion; false without "..." or when the copy is no rating ballot.
bool IsScaleChanged(const CConsensusDocument* ballot, const CConsensusDocument* copy, const std::u16string& scale);
bool IsWeightingEnabled(const CConsensusDocument* ballot, bool ratingSelected, bool weightingTicked);
bool IsCriterionAdded(const CConsensusDocument* ballot, const CConsensusDocument* copy);
bool IsCandidateAdded(const CConsensusDocument* ballot, const CConsensusDocument* copy);
bool IsCandidateRemoved(const CConsensusDocument* ballot, const CConsensusDocument* copy);
bool IsAbstainChanged(const CConsensusDocument* ballot, const CConsensusDocument* copy);
// A voter whose finished flag differs from the ballot's; its answers count as erased when
// the ballot's voter has some and the copy's none. True at the first such voter whose
// erased state is `erased`.
bool IsRevoteMarked(const CConsensusDocument* ballot, const CConsensusDocument* copy, bool erased);

// The integer after "..." in a scale text ("1...7" gives 7); -1 without "...", 0 when the
// rest is no number.
int ScaleSizeOf(const std::u16string& scale);
