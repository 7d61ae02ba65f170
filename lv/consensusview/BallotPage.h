#pragma once
// The ballot set-up frame: a wizard of four pages (General, Voters, Candidates, Criteria)
// on which a team enters the central issue and the ballot type, the voters (picked from
// the project team or typed), the candidates and, for a rating vote, the criteria with
// their scale. The frame never edits the view's ballot: BeginSetup clones it into a
// working copy, every edit changes the copy (after pushing an undo snapshot of it), and
// CommitSetup writes the copy back. Finish checks the pages, commits for good (dropping
// the hidden items the chosen type does not use) and ends the set-up.
//
// Every ballot under set-up carries three hidden items: the voter "#GroupRespondent#",
// the choice criterion "#MultiQuestion#" and the input criterion "#GroupQuestion#"; no
// list shows them. Each grid row carries its voter, candidate or criterion as the object
// of one cell (voters column 0, the others column 1); a row without one was just added
// from the input row.
//
// In the set-up state vsSetup (a set-up opened again on an activated ballot) edits that
// invalidate cast votes raise revote warnings, and the strongest decides what a commit
// does to the voters' finished flags and answers. A commit never changes whether the
// project counts as modified.
//
// The frame reaches its view only through IBallotPageHost. User-interface thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ballots/ConsensusDocument.h"
#include "core/team/TeamDocument.h"
#include "lv/consensusview/BallotUndo.h"
#include "lv/viewbase/EventSinks.h"
#include "lv/viewbase/UndoRedoManager.h"
#include "platform/vcl/Forms.h"

class CCommentsHelper;
class CMatrixQuestion;
namespace vcl {
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TImage;
class TLabel;
class TNextGrid;
class TNxComboBoxColumn;
class TNxCustomColumn;
class TNxImageColumn;
class TNxTextColumn;
class TPageControl;
class TPanel;
class TRadioButton;
class TRichEdit;
class TSpinEdit;
class TTabSheet;
}  // namespace vcl

// What the frame asks of the view that hosts it.
class IBallotPageHost {
 public:
  virtual ~IBallotPageHost() = default;
  virtual void LayoutNavigationPanel(int ballotType) = 0;
  virtual void HighlightNavigationPage(int page) = 0;
  // Complete wins over visited.
  virtual void SetPageIcon(int page, bool visited, bool complete) = 0;
  virtual void EnableNavigationPanel(bool enable) = 0;
  virtual void ShowCommentsPane() = 0;
  virtual void ShowBallotTasksPane() = 0;
  // The candidate or criterion whose comments the comments pane edits; null for none.
  virtual void SetCommentTarget(const CCommentsHelper* target) = 0;
  virtual void RefreshBallotTasksPane() = 0;
  // Text typed into the comments pane, when it is the pane shown, is kept by its item
  // before the frame names another.
  virtual void CommitPaneComments() {}
  // The comments picture of a row was clicked: the comments pane comes up with the focus.
  virtual void EditComments() { ShowCommentsPane(); }
  // Finish has written the set-up into the view's ballot.
  virtual void OnSetupFinished() = 0;
};

// Posted by the frame to itself after a grid added a row from its input row.
inline constexpr UINT WM_BALLOT_REENTER_INPUT = 4125;

class TBallotPage : public vcl::TFrame {
 public:
  enum EPage : int { kGeneral = 0, kVoters = 1, kCandidates = 2, kCriteria = 3, kPageCount = 4 };
  // Pictures of the comments columns.
  static constexpr int kNoCommentsImage = 3, kCommentsImage = 4;

  explicit TBallotPage(vcl::TComponent* owner);
  ~TBallotPage() override;

  // The controls.
  vcl::TPageControl* pcPages = nullptr;
  vcl::TTabSheet* tsGeneral = nullptr;
  vcl::TTabSheet* tsVoters = nullptr;
  vcl::TTabSheet* tsCandidates = nullptr;
  vcl::TTabSheet* tsCriteria = nullptr;
  vcl::TLabel* stIssue = nullptr;
  vcl::TEdit* ebCentralIssue = nullptr;
  vcl::TPanel* pnlBallotType = nullptr;
  vcl::TRadioButton* rbMulti = nullptr;
  vcl::TRadioButton* rbGroupMulti = nullptr;
  vcl::TRadioButton* rbRating = nullptr;
  vcl::TImage* imgPreviewMulti = nullptr;
  vcl::TImage* imgPreviewGroupMulti = nullptr;
  vcl::TImage* imgPreviewRating = nullptr;
  vcl::TLabel* lblGeneralBlurb = nullptr;
  vcl::TNextGrid* gvVoters = nullptr;
  vcl::TNxComboBoxColumn* gcName = nullptr;
  vcl::TNxComboBoxColumn* gcCanAbstain = nullptr;
  vcl::TNxTextColumn* gcVoted = nullptr;
  vcl::TButton* btnVotersSelectUp = nullptr;
  vcl::TButton* btnVotersSelectDown = nullptr;
  vcl::TButton* btnRemoveVoter = nullptr;
  vcl::TButton* btnAddAll = nullptr;
  vcl::TCheckBox* xbAnonymous = nullptr;
  vcl::TLabel* lblAnonymousDesc = nullptr;
  vcl::TLabel* lblVotersBlurb = nullptr;
  vcl::TNextGrid* gvCandidates = nullptr;
  vcl::TNxImageColumn* gcComments = nullptr;
  vcl::TNxTextColumn* gcCandidate = nullptr;
  vcl::TButton* btnCandidatesSelectUp = nullptr;
  vcl::TButton* btnCandidatesSelectDown = nullptr;
  vcl::TButton* btnRemoveCandidate = nullptr;
  vcl::TSpinEdit* seVotes = nullptr;
  vcl::TLabel* lblVotes = nullptr;
  vcl::TLabel* lblVotesDesc = nullptr;
  vcl::TLabel* lblCandidatesBlurb = nullptr;
  vcl::TNextGrid* gvCriteria = nullptr;
  vcl::TNxImageColumn* gcCriteriaComments = nullptr;
  vcl::TNxTextColumn* gcCriteria = nullptr;
  vcl::TNxComboBoxColumn* gcLegend = nullptr;
  vcl::TButton* btnCriteriaSelectUp = nullptr;
  vcl::TButton* btnCriteriaSelectDown = nullptr;
  vcl::TButton* btnRemoveCriterion = nullptr;
  vcl::TComboBox* cbScale = nullptr;
  vcl::TLabel* lblScale = nullptr;
  vcl::TLabel* lblScaleDesc = nullptr;
  vcl::TCheckBox* xbWeighting = nullptr;
  vcl::TLabel* lblWeighting = nullptr;
  vcl::TLabel* lblCriteriaBlurb = nullptr;
  vcl::TPanel* pnlTabButtons = nullptr;
  vcl::TButton* btnBack = nullptr;
  vcl::TButton* btnNext = nullptr;
  vcl::TButton* btnFinish = nullptr;
  vcl::TPanel* pnlWarningText = nullptr;
  vcl::TImage* imgWarningImage = nullptr;
  vcl::TRichEdit* reWarningText = nullptr;

  // ---- The set-up ----
  void BeginSetup(CConsensusDocument* document, IBallotPageHost* host);
  // Reloads every page from the document; nothing for null.
  void UpdateFromDocument(CConsensusDocument* document, int page);
  void UpdateEnabledPages();
  void GoToPage(int page);
  void OnNextClick();
  void OnBackClick();
  bool IsPageComplete(int page) const;
  void MarkPageVisited(int tag);
  void ClearPageVisited(int tag);
  bool IsPageVisited(int tag) const { return tag >= 0 && tag < 16 && (m_pagesVisited >> tag) & 1u; }
  uint16_t PagesVisited() const { return m_pagesVisited; }
  // True when the control passes; a failure activates its page and shows a balloon.
  bool CheckPageFilled(vcl::TControl* control);
  void OnFinishedClick();
  void CommitSetup(bool final);
  void UpdateControlStates();
  void ShowActivePageState();
  int ActivePage() const;

  // ---- Options (ballot type, scale, hidden items) ----
  void EnsureHiddenItems(CConsensusDocument* copy);
  void ShowPage(int page, bool record);
  void EnableOptionHandlers(bool on);
  void EnableNavigation(bool on);
  void SyncDocumentProperties();
  CConsensusDocument* GetWorkingDocument();
  bool HasFinishedVoters() const;
  bool IsModified() const;
  void SetCommentsIcon(vcl::TNextGrid* grid, const std::u16string& comments, int row);
  void OnBallotTypeChange(vcl::TObject* sender);
  void OnAnonymousClick();
  void OnUseWeightingClick();
  void OnChoicesPerVoterChange();
  void OnScaleChange();
  // The Can Abstain choice of the selected voter row, as its editor accepts it.
  void OnAbstainChange(const std::u16string& choice);
  void OnCentralIssueExit();
  void OnGridEditAccept(vcl::TObject* sender, int column, int row, std::u16string& value, bool& accept);
  void OnCandidatesSelect();
  void OnCriteriaSelect();

  // ---- The lists ----
  void OnAddVoter(bool& accept);
  void OnAddCandidate(bool& accept);
  void OnAddCriterion(bool& accept);
  void OnVotersChange(int column, int row);
  void OnCandidatesChange(int column, int row);
  void OnCriteriaChange(int column, int row);
  void OnRemoveVotersClick();
  void OnRemoveCandidatesClick();
  void OnRemoveCriterionClick();
  void OnAddAllClick();
  // d: -1 up, +1 down.
  void OnMoveRowClick(int direction);
  void OnGridViewEnter(vcl::TNextGrid* grid);
  void OnGridInputAdded();
  void OnGridKeyDown(vcl::TNextGrid* grid, WORD& key);
  void OnGridEscape(vcl::TNextGrid* grid, WORD& key);
  void ReenterInputRow();
  vcl::TNextGrid* GetActiveGrid() const;
  int GetSingleSelectedRow(vcl::TNextGrid* grid = nullptr) const;
  void AddVoterChoice(const std::u16string& name);
  void RemoveVoterChoice(const std::u16string& name);
  void OnSubjectNotify(CTeamMembers* members, int hint, std::intptr_t data);
  void OnSubjectNotify(CTeamMember* member, int hint, std::intptr_t data);
  void FollowMemberName(CTeamMember* member);
  void ApplyComments(const CCommentsHelper& comments);
  // The view's Revote in vsSetup: the voters picked in the revoting dialog vote
  // again once the set-up is finished, keeping or losing their answers.
  void RevoteVoters();

  // ---- Warnings and undo ----
  void UpdateWarnings();
  void UpdateWarningPanel();
  void Undo();
  void Redo();
  bool CanUndo() const;
  bool CanRedo() const;
  // The predicates over the working copy and the view's ballot (BallotUndo.h).
  bool IsBallotTypeChanged() const;
  bool IsAnonymityRemoved() const;
  bool IsScaleChanged() const;
  bool IsWeightingEnabled() const;
  bool IsCriterionAdded() const;
  bool IsCandidateAdded() const;
  bool IsCandidateRemoved() const;
  bool IsAbstainChanged() const;
  bool IsRevoteMarked(bool erased) const;
  // Pushes the working copy's state before an edit (both pages the active one by default).
  void RecordEdit(int undoPage = -1, int redoPage = -1);

  CConsensusDocument* BallotDocument() const { return m_ballot; }
  CConsensusDocument* WorkingCopy() const { return m_copy.get(); }
  CBallotWarningManager& Warnings() { return *m_warnings; }
  CUndoRedoManager<CBallotUndoRedo>& UndoManager() { return *m_undo; }
  GUID GroupRespondentId() const { return m_groupRespondentId; }
  GUID GroupQuestionId() const { return m_groupQuestionId; }
  GUID MultiQuestionId() const { return m_multiQuestionId; }
  CTeamDocument* TeamDocument() const;

 protected:
  void Dispatch(vcl::TMessage& message) override;

 private:
  // The controls, built page by page.
  void CreateControls();
  void CreateWarningPanel();
  void CreatePages();
  void CreateGeneralPage();
  void CreateVotersPage();
  void CreateCandidatesPage();
  void CreateCriteriaPage();
  void CreateNavigation();
  vcl::TNextGrid* MakeListGrid(vcl::TWinControl* parent, const char16_t* name, int tag);
  vcl::TNxImageColumn* AddCommentsColumn(vcl::TNextGrid* grid, const char16_t* name);
  vcl::TButton* MakeRowButton(vcl::TWinControl* parent, const char16_t* name, const char16_t* caption, int top,
                              int tag);
  vcl::TTabSheet* PageSheet(int page) const;
  CMatrixQuestion* Matrix(CConsensusDocument* document) const;
  void LoadVoters(CConsensusDocument* document);
  void LoadCandidates(CConsensusDocument* document);
  void LoadCriteria(CConsensusDocument* document);
  void UpdateBackNext(int page);
  void FocusAfterActivePage();
  void RecordPageLeft();
  void SetAllPageIcons();
  void AddPendingInputRows();
  void UpdateVotesMaximum();
  void RefreshTeamChoices();
  bool IsHiddenRespondent(const CRespondent* respondent) const;
  bool IsHiddenQuestion(const CQuestion* question) const;
  void SetScaleOf(CQuestion* criterion, int size);
  void ApplyRevoteRule();
  void AfterRemoval(vcl::TNextGrid* grid, int highest);
  void HandOverCommentTarget(vcl::TNextGrid* grid);
  static bool ErrorBox(unsigned id);

  CConsensusDocument* m_ballot = nullptr;
  std::unique_ptr<CConsensusDocument> m_copy;
  IBallotPageHost* m_host = nullptr;
  std::unique_ptr<CBallotWarningManager> m_warnings;
  std::unique_ptr<CUndoRedoManager<CBallotUndoRedo>> m_undo;
  std::unique_ptr<CObserverHelper<CTeamMembers, TBallotPage>> m_teamObserver;
  std::unique_ptr<CObserverHelper<CTeamMember, TBallotPage>> m_teamMemberObserver;
  GUID m_groupRespondentId{};
  GUID m_groupQuestionId{};
  GUID m_multiQuestionId{};
  vcl::TTabSheet* m_firstEnabledPage = nullptr;
  vcl::TTabSheet* m_lastEnabledPage = nullptr;
  uint16_t m_pagesVisited = 0;
  bool m_optionHandlers = true;
  bool m_loading = false;
  // An Escape in a list's new row reaches the list as its editor closes: that one clears the
  // row, and only an Escape on the list itself leaves it.
  bool m_escapeInNewRow = false;
  std::unique_ptr<CCommentsHelper> m_commentTarget;
};
