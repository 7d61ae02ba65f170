// The ballot set-up frame's lists: voters, candidates and criteria added, changed,
// removed and moved in their grids, the team's changes followed, and comments applied.

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "core/ballots/ConsensusDocUtil.h"
#include "core/document/CustomHelp.h"
#include "core/document/DataStorage.h"
#include "core/document/DocumentSchedule.h"
#include "core/document/DocumentSummary.h"
#include "core/document/PropertyMap.h"
#include "core/globaldata/DataStore.h"
#include "core/model/RuntimeManager.h"
#include "core/project/ProjectDocument.h"
#include "core/survey/ChoiceQuestion.h"
#include "core/survey/InputQuestion.h"
#include "core/survey/MatrixQuestion.h"
#include "core/team/TeamMember.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/consensusview/BallotPage.h"
#include "lv/consensusview/BallotPageSupport.h"
#include "lv/consensusview/ConsensusVwUtil.h"
#include "lv/consensusview/RevotingDialog.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/GridUtil.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/UIModule.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/RichEdit.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"

using namespace vcl;
using namespace ballotpage;

// ---- The lists ----

TNextGrid* TBallotPage::GetActiveGrid() const {
  // The page shown decides the grid. On a page without a list the result is null, which callers
  // have to test for.
  switch (ActivePage()) {
    case kVoters: return gvVoters;
    case kCandidates: return gvCandidates;
    case kCriteria: return gvCriteria;
  }
  return nullptr;
}

// A null grid stands for the active one. The result is -1 unless exactly one row is selected: with
// rows 2 and 4 both selected it is -1, not 2. OnMoveRowClick and HandOverCommentTarget rest on
// that.
int TBallotPage::GetSingleSelectedRow(TNextGrid* grid) const {
  if (!grid) grid = GetActiveGrid();
  if (!grid || grid->SelectedCount() != 1) return -1;
  for (int r = 0; r < grid->RowCount(); ++r)
    if (grid->Selected(r)) return r;
  return -1;
}

// Tests the input row before it becomes a voter. The trimmed name is written back, so the row is
// added without outer blanks, and a refusal through accept comes before any undo step is recorded.
// The respondent itself is made in OnVotersChange.
void TBallotPage::OnAddVoter(bool& accept) {
  const std::u16string name = Trimmed(gcName->InputValue());
  gcName->SetInputValue(name);
  if (name.empty() || Trimmed(gcCanAbstain->InputValue()).empty()) {
    accept = false;
    return;
  }
  // The row to leave out of the comparison is -1, as the new name has no row of its own yet. A
  // change to an existing cell passes its own row instead, or it would clash with itself.
  if (OtherRowHas(gvVoters, 0, -1, name)) {
    accept = false;
    ErrorBox(IDS_BALLOT_DUPLICATE_VOTERS);
    gcName->SetInputValue(u"");
    return;
  }
  accept = true;
  RecordEdit();
  // The abstain choice becomes the default, so several voters can be entered in a row with the
  // same answer.
  gcCanAbstain->SetDefaultValue(gcCanAbstain->InputValue());
  gcVoted->SetInputValue(YesNo(false));
}

// Carries a changed cell over to the respondent behind the row. The respondent is referenced from
// the cell in column 0, so it is looked up there whatever column changed. No undo step is recorded
// here: OnAddVoter and OnGridEditAccept do that.
void TBallotPage::OnVotersChange(int column, int row) {
  if (column < 0 || column >= gvVoters->Columns().Count() || row < 0 || row >= gvVoters->RowCount() || !m_copy) return;
  CRespondent* voter = RowObject<CRespondent>(gvVoters, 0, row);
  if (!voter && column == 0) {
    // A row without a respondent is a new one. The copy's list and the cell get the same pointer,
    // and through that cell the handlers for moving, removing and revoting find the voter again.
    voter = new CRespondent(m_copy.get());
    m_copy->GetRespondents()->Add(voter);
    gvVoters->Cell(0, row).SetObjectReference(voter);
    gvVoters->ScrollToRow(row);
  }
  if (!voter) return;
  const std::u16string text = Trimmed(gvVoters->Cells(column, row));
  if (text.empty()) {
    // A blank name brings a message and the old name back into the cell. A blank in another column
    // is passed over without a message, and the voter keeps its setting.
    if (column == 0) {
      ErrorBox(IDS_BALLOT_BLANK_VOTER);
      gvVoters->SetCells(0, row, voter->GetName());
    }
    if (gvVoters->CanFocus()) gvVoters->SetFocus();
    return;
  }
  if (column == 0) {
    if (OtherRowHas(gvVoters, 0, row, text)) {
      ErrorBox(IDS_BALLOT_DUPLICATE_VOTERS);
      gvVoters->SetCells(0, row, voter->GetName());
      return;
    }
    // The old name returns to the choices if a team member bears it, which has to happen before
    // SetName overwrites it. Renaming Ann to Bob, both of them members, offers Ann again and takes
    // Bob off the list.
    if (CTeamDocument* team = TeamDocument(); team && *voter->GetName())
      if (FindFirstMatch(team->GetTeamMembers(), CTeamMemberFind(voter->GetName()))) AddVoterChoice(voter->GetName());
    voter->SetName(text.c_str());
    RemoveVoterChoice(text);
    SortComboStrings(gcName);
  } else if (column == 1) {
    voter->SetAllowSkip(text == YesNo(true));
  }
}

// Removes the selected voters from the grid and the copy together, as one undo step, and offers
// the names of team members again in the input row's choices.
void TBallotPage::OnRemoveVotersClick() {
  if (gvVoters->SelectedCount() == 0 || !m_copy) return;
  RecordEdit();
  gvVoters->EndEditing();
  // Read before the loop, because deleting the rows takes their selection with them.
  const int highest = HighestSelected(gvVoters);
  CTeamDocument* team = TeamDocument();
  // Goes from the last row up, so that a deletion does not renumber rows still to be tested: with
  // rows 1 and 3 selected, 3 goes first and 1 keeps its number.
  for (int r = gvVoters->RowCount() - 1; r >= 0; --r) {
    if (!gvVoters->Selected(r)) continue;
    CRespondent* voter = RowObject<CRespondent>(gvVoters, 0, r);
    if (!voter) continue;
    gvVoters->ScrollToRow(r);
    // The name is read from the cell, so this has to come before DeleteRow. A name that no team
    // member bears is not offered again.
    if (team && FindFirstMatch(team->GetTeamMembers(), CTeamMemberFind(gvVoters->Cells(0, r))))
      AddVoterChoice(gvVoters->Cells(0, r));
    gvVoters->DeleteRow(r);
    m_copy->GetRespondents()->Remove(voter);
    // The condition is worked out anew after the voter has left the copy, since a removal can
    // change its answer. In other voting states the warning stays as it was.
    if (m_copy->GetVotingState() == vsSetup) {
      m_warnings->SetWarning(IDS_BALLOT_WARN_ABSTAIN, rlVoterRevotes, IsAbstainChanged());
      UpdateWarningPanel();
    }
  }
  AfterRemoval(gvVoters, highest);
}

// Selects the row that moved up into the gap, or the last row if the gap was at the end. With 5
// rows and rows 1 and 3 removed, highest is 3 and 3 rows remain, so min(3, 2) selects row 2. An
// emptied grid gives -1, which becomes 0.
void TBallotPage::AfterRemoval(TNextGrid* grid, int highest) {
  SelectGridRow(grid, std::min(highest, grid->RowCount() - 1) < 0 ? 0 : std::min(highest, grid->RowCount() - 1));
}

// Adds the team members who are not voters yet, in alphabetical order and as one undo step. The
// members are gathered and sorted first, so neither the copy nor the grid changes while the team
// is being read.
void TBallotPage::OnAddAllClick() {
  CTeamDocument* team = TeamDocument();
  if (!team || !m_copy) return;
  std::vector<CTeamMember*> members;
  for (uint32_t i = 0; CTeamMember* member = team->GetTeamMembers()->GetAt(i); ++i) {
    const std::u16string name = member->GetName();
    if (FindFirstMatch(m_copy->GetRespondents(), CRespondentFind(name))) continue;
    // Two members may share a name, but voters are told apart by name, so the first one found is
    // taken and the later ones are skipped.
    if (std::any_of(members.begin(), members.end(), [&](CTeamMember* m) { return name == m->GetName(); })) continue;
    members.push_back(member);
  }
  // Sorted without regard to case, so "adam" comes before "Bob". Being stable, the sort leaves
  // names that differ in case alone in team order.
  std::stable_sort(members.begin(), members.end(), [](CTeamMember* a, CTeamMember* b) {
    return groundwork::ToLower(a->GetName()) < groundwork::ToLower(b->GetName());
  });
  RecordEdit();
  const bool abstain = gcCanAbstain->InputValue() == YesNo(true);
  // The rows are filled in completely below, so the grid's change handler is taken off meanwhile
  // and does not run for each cell written. It has to be put back after the loop, or later edits
  // in the grid would no longer reach the copy.
  auto handler = std::move(gvVoters->OnChange);
  gvVoters->OnChange = nullptr;
  for (CTeamMember* member : members) {
    auto* voter = new CRespondent(m_copy.get());
    voter->SetName(member->GetName());
    voter->SetEmail(member->GetEmail());
    if (abstain) voter->SetAllowSkip(true);
    m_copy->GetRespondents()->Add(voter);
    RemoveVoterChoice(member->GetName());
    // The count before AddRow is the index of the row about to be added: with 3 rows, numbered 0
    // to 2, the new one is row 3.
    const int row = gvVoters->RowCount();
    gvVoters->AddRow();
    gvVoters->Cell(0, row).SetObjectReference(voter);
    gvVoters->SetCells(0, row, voter->GetName());
    gvVoters->SetCells(1, row, gcCanAbstain->InputValue());
    gvVoters->SetCells(2, row, YesNo(voter->GetFinished()));
  }
  gvVoters->OnChange = std::move(handler);
}

// Does nothing for a name already in the choices. Otherwise editing is ended first, so that the
// list does not change under an open editor.
void TBallotPage::AddVoterChoice(const std::u16string& name) {
  if (ItemIndexOf(gcName->Items(), name) >= 0) return;
  gvVoters->EndEditing();
  gcName->Items().Add(name);
}

// Removes each entry that equals the name exactly, going backwards so that a deletion does not
// shift the entries still to be compared. Editing ends only when there is something to delete.
void TBallotPage::RemoveVoterChoice(const std::u16string& name) {
  for (int i = gcName->Items().Count() - 1; i >= 0; --i)
    if (gcName->Items().Strings(i) == name) {
      gvVoters->EndEditing();
      gcName->Items().Delete(i);
    }
}

// A member who joins the team is observed from then on, so that a later change of name reaches the
// choices. The test for an existing attachment keeps the observer from being attached twice.
void TBallotPage::OnSubjectNotify(CTeamMembers*, int hint, std::intptr_t data) {
  if (hint != kNotifyMemberAdded || !data) return;
  auto* member = reinterpret_cast<CTeamMember*>(data);
  if (!member->CSubject<CTeamMember>::IsAttached(m_teamMemberObserver.get()))
    member->CSubject<CTeamMember>::Attach(m_teamMemberObserver.get());
}

// Keeps the name choices in step with one member. On destruction the name is read and taken out
// while the member can still give it, and then the observer is detached.
void TBallotPage::OnSubjectNotify(CTeamMember* member, int hint, std::intptr_t data) {
  if (!member) return;
  if (hint == kNotifyDestroying) {
    RemoveVoterChoice(member->GetName());
    member->CSubject<CTeamMember>::Detach(m_teamMemberObserver.get());
  } else if (hint == 2 && data) {
    // Here data carries the new name while GetName still gives the present one, so both are at
    // hand. A first name is just added; a changed one replaces the old. An empty new text or an
    // unchanged name leaves the choices alone.
    const std::u16string text = reinterpret_cast<const char16_t*>(data);
    const std::u16string present = member->GetName();
    if (present.empty() && !text.empty()) {
      AddVoterChoice(text);
    } else if (!present.empty() && !text.empty() && present != text) {
      RemoveVoterChoice(present);
      AddVoterChoice(text);
    }
  } else if (hint == kNotifyChanged) {
    FollowMemberName(member);
  }
  // A member added or renamed takes its place in the alphabetical list of names.
  SortComboStrings(gcName);
}

// The team's members tell a change after it, without the old name: a choice that no member
// has any more goes, and the member's name comes in unless a voter has it already.
void TBallotPage::FollowMemberName(CTeamMember* member) {
  CTeamDocument* team = TeamDocument();
  if (!team) return;
  // The old name is not known here, so it is found by elimination: a choice without a matching
  // member has to go. With Ann, Bob and Cy listed and Bob now called Rob, Bob matches nobody and
  // is removed.
  for (int i = gcName->Items().Count() - 1; i >= 0; --i) {
    const std::u16string choice = gcName->Items().Strings(i);
    if (!FindFirstMatch(team->GetTeamMembers(), CTeamMemberFind(choice.c_str()))) RemoveVoterChoice(choice);
  }
  const std::u16string name = member->GetName();
  // A member who is already a voter is not offered again, because the grid refuses a second voter
  // of the same name.
  if (name.empty() || (m_copy && FindFirstMatch(m_copy->GetRespondents(), CRespondentFind(name)))) return;
  AddVoterChoice(name);
}

// Tests a new candidate's text in the input row. Nothing is added to the copy here: accepting lets
// the row in, and OnCandidatesChange makes the matrix item for it. A duplicate also empties the
// input, while a blank is refused without a message.
void TBallotPage::OnAddCandidate(bool& accept) {
  const std::u16string text = Trimmed(gcCandidate->InputValue());
  gcCandidate->SetInputValue(text);
  if (text.empty()) {
    accept = false;
    return;
  }
  if (OtherRowHas(gvCandidates, 1, -1, text)) {
    accept = false;
    ErrorBox(IDS_BALLOT_DUPLICATE_CANDIDATES);
    gcCandidate->SetInputValue(u"");
    return;
  }
  accept = true;
  RecordEdit();
}

// A voter can have at most as many choices as there are candidates, but the maximum never falls
// below 1, even with an empty list. The handler is off meanwhile, since OnChoicesPerVoterChange
// would otherwise take an adjustment by the control for an edit and record a step.
void TBallotPage::UpdateVotesMaximum() {
  auto handler = std::move(seVotes->OnChange);
  seVotes->OnChange = nullptr;
  seVotes->SetMax(std::max(1, gvCandidates->RowCount()));
  seVotes->OnChange = std::move(handler);
}

// Carries a changed candidate cell over to the matrix item referenced from column 1; column 0
// holds the comments picture. A row without an item gets one when its text arrives, and the
// warning about an added candidate goes up with it.
void TBallotPage::OnCandidatesChange(int column, int row) {
  if (column < 0 || column >= gvCandidates->Columns().Count() || !m_copy) return;
  CMatrixQuestion* matrix = Matrix(m_copy.get());
  CMatrixItem* candidate = RowObject<CMatrixItem>(gvCandidates, 1, row);
  if (!candidate && column == 1 && matrix && row >= 0 && row < gvCandidates->RowCount()) {
    candidate = new CMatrixItem(matrix);
    matrix->GetItems()->Add(candidate);
    gvCandidates->Cell(1, row).SetObjectReference(candidate);
    gvCandidates->ScrollToRow(row);
    m_warnings->SetWarning(IDS_BALLOT_WARN_CANDIDATE_ADDED, rlAllRevoteKeep, true);
    UpdateWarningPanel();
  }
  if (candidate && column == 1) {
    const std::u16string text = Trimmed(gvCandidates->Cells(1, row));
    // A blank or duplicate text never reaches the item: the cell is set back to the item's
    // caption, which is still the old one at this point.
    if (text.empty()) {
      ErrorBox(IDS_BALLOT_BLANK_CANDIDATE);
      gvCandidates->SetCells(1, row, candidate->GetCaption());
      if (gvCandidates->CanFocus()) gvCandidates->SetFocus();
    } else if (OtherRowHas(gvCandidates, 1, row, text)) {
      ErrorBox(IDS_BALLOT_DUPLICATE_CANDIDATES);
      gvCandidates->SetCells(1, row, candidate->GetCaption());
    } else {
      candidate->SetCaption(text.c_str());
      SetCommentsIcon(gvCandidates, candidate->GetComments(), row);
      // The comments pane names the selected candidate: a rename shows there at once.
      if (GetSingleSelectedRow(gvCandidates) == row) HandOverCommentTarget(gvCandidates);
    }
  }
  // Also done after a refused text, because a new row counts towards the number of candidates as
  // soon as it is in the grid.
  UpdateVotesMaximum();
}

// Removes the selected candidates with the answers given to them, then fits the choices per voter
// to the shorter list and brings both candidate warnings up to date.
void TBallotPage::OnRemoveCandidatesClick() {
  if (CanFocus()) SetFocus();
  if (gvCandidates->SelectedCount() == 0 || !m_copy) return;
  gvCandidates->EndEditing();
  RecordEdit();
  const int highest = HighestSelected(gvCandidates);
  CMatrixQuestion* matrix = Matrix(m_copy.get());
  for (int r = gvCandidates->RowCount() - 1; r >= 0; --r) {
    if (!gvCandidates->Selected(r)) continue;
    CMatrixItem* candidate = RowObject<CMatrixItem>(gvCandidates, 1, r);
    if (!candidate) continue;
    gvCandidates->ScrollToRow(r);
    gvCandidates->DeleteRow(r);
    // The answers are found by the candidate's key, so they are removed while the candidate is
    // still in the matrix and can give it.
    m_copy->RemoveResponses(candidate->GetKey());
    if (matrix) matrix->GetItems()->Remove(candidate);
  }
  AfterRemoval(gvCandidates, highest);
  // With the handler off, the lowered value has to be stored in the copy by hand. With 5
  // candidates and 4 choices, removing 2 candidates makes the maximum 3, the value min(4, 3) = 3,
  // and 3 is what the copy gets.
  auto handler = std::move(seVotes->OnChange);
  seVotes->OnChange = nullptr;
  seVotes->SetMax(std::max(1, gvCandidates->RowCount()));
  seVotes->SetValue(std::min(seVotes->Value(), seVotes->Max()));
  m_copy->SetVotesPerVoter(static_cast<int>(seVotes->Value()));
  seVotes->OnChange = std::move(handler);
  // Both conditions are worked out anew: taking out a candidate can call for the one warning and,
  // if it was a newly added one, end the other. A rating vote does not get the warning about
  // removal.
  m_warnings->SetWarning(IDS_BALLOT_WARN_CANDIDATE_REMOVED, rlAllRevoteKeep,
                         m_copy->GetBallotType() != CConsensusDocument::btRatingVote && IsCandidateRemoved());
  m_warnings->SetWarning(IDS_BALLOT_WARN_CANDIDATE_ADDED, rlAllRevoteKeep, IsCandidateAdded());
  UpdateWarningPanel();
}

// A criterion needs both a text and a legend, and is refused without a message if either is blank.
// The question object is made in OnCriteriaChange once the row is in the grid.
void TBallotPage::OnAddCriterion(bool& accept) {
  const std::u16string text = Trimmed(gcCriteria->InputValue());
  gcCriteria->SetInputValue(text);
  const std::u16string legend = Trimmed(gcLegend->InputValue());
  if (text.empty() || legend.empty()) {
    accept = false;
    return;
  }
  if (OtherRowHas(gvCriteria, 1, -1, text)) {
    accept = false;
    ErrorBox(IDS_BALLOT_DUPLICATE_CRITERIA);
    gcCriteria->SetInputValue(u"");
    return;
  }
  accept = true;
  RecordEdit();
  // A legend not met before joins the choices in alphabetical order. It also becomes the default,
  // so the next criterion starts with the same legend.
  if (ItemIndexOf(gcLegend->Items(), legend) < 0) {
    gcLegend->Items().Add(legend);
    SortComboStrings(gcLegend);
  }
  gcLegend->SetDefaultValue(legend);
  gcLegend->SetInputValue(legend);
}

// Carries a changed cell over to the question referenced from column 1: column 1 is its caption
// and column 2 its instructions, shown as the legend. Unlike the voters and candidates, a new row
// gets its object whichever column is written first.
void TBallotPage::OnCriteriaChange(int column, int row) {
  if (column < 0 || column >= gvCriteria->Columns().Count() || row < 0 || row >= gvCriteria->RowCount() || !m_copy)
    return;
  CMatrixQuestion* matrix = Matrix(m_copy.get());
  auto* criterion = RowObject<CChoiceQuestion>(gvCriteria, 1, row);
  if (!criterion && matrix) {
    criterion = new CChoiceQuestion(matrix);
    matrix->GetQuestions()->Add(criterion);
    // A new criterion takes the scale now chosen, so it has the same points as the others. A scale
    // text without "..." gives no size, and the question is left without points.
    if (cbScale->Text().find(u"...") != std::u16string::npos)
      SetScaleOf(criterion, std::max(0, ScaleSizeOf(cbScale->Text())));
    gvCriteria->Cell(1, row).SetObjectReference(criterion);
    gvCriteria->ScrollToRow(row);
    // The type tested is that of m_ballot, not of the working copy, so choosing another type in
    // this set-up does not change the answer.
    m_warnings->SetWarning(IDS_BALLOT_WARN_CRITERION_ADDED, rlAllRevoteKeep,
                           m_ballot->GetBallotType() == CConsensusDocument::btRatingVote);
    UpdateWarningPanel();
  }
  if (!criterion || column == 0) return;
  const std::u16string text = Trimmed(gvCriteria->Cells(column, row));
  if (text.empty()) {
    ErrorBox(column == 1 ? IDS_BALLOT_BLANK_CRITERION : IDS_BALLOT_BLANK_LEGEND);
    gvCriteria->SetCells(column, row, column == 1 ? criterion->GetCaption() : criterion->GetInstructions());
    if (gvCriteria->CanFocus()) gvCriteria->SetFocus();
    return;
  }
  if (column == 1) {
    if (OtherRowHas(gvCriteria, 1, row, text)) {
      ErrorBox(IDS_BALLOT_DUPLICATE_CRITERIA);
      gvCriteria->SetCells(1, row, criterion->GetCaption());
      return;
    }
    criterion->SetCaption(text.c_str());
    // The comments pane holds the selected criterion's caption, so a rename of that row is passed
    // on at once.
    if (GetSingleSelectedRow(gvCriteria) == row) HandOverCommentTarget(gvCriteria);
  } else if (column == 2) {
    criterion->SetInstructions(text.c_str());
    if (ItemIndexOf(gcLegend->Items(), text) < 0) {
      gcLegend->Items().Add(gvCriteria->Cells(2, row));
      SortComboStrings(gcLegend);
    }
  }
  SetCommentsIcon(gvCriteria, criterion->GetComments(), row);
}

// Works like the removal of candidates, from the last row up, but has no answers or vote maximum
// to adjust. The warning is worked out anew, as removing a newly added criterion can end it.
void TBallotPage::OnRemoveCriterionClick() {
  if (gvCriteria->SelectedCount() == 0 || !m_copy) return;
  gvCriteria->EndEditing();
  RecordEdit();
  const int highest = HighestSelected(gvCriteria);
  CMatrixQuestion* matrix = Matrix(m_copy.get());
  for (int r = gvCriteria->RowCount() - 1; r >= 0; --r) {
    if (!gvCriteria->Selected(r)) continue;
    auto* criterion = RowObject<CQuestion>(gvCriteria, 1, r);
    if (!criterion) continue;
    gvCriteria->ScrollToRow(r);
    gvCriteria->DeleteRow(r);
    if (matrix) matrix->GetQuestions()->Remove(criterion);
  }
  AfterRemoval(gvCriteria, highest);
  m_warnings->SetWarning(IDS_BALLOT_WARN_CRITERION_ADDED, rlAllRevoteKeep, IsCriterionAdded());
  UpdateWarningPanel();
}

// Moves the one selected row by direction, -1 for up or 1 for down, in the copy's list and in the
// grid.
void TBallotPage::OnMoveRowClick(int direction) {
  TNextGrid* grid = GetActiveGrid();
  if (!grid || !m_copy) return;
  const int s = GetSingleSelectedRow(grid);
  const int count = grid->RowCount();
  // The row must have a neighbour on that side. With 4 rows, row 3 cannot go down (3 <= 2 fails)
  // and row 0 cannot go up. Without a single selection s is -1, which fails both tests.
  const bool canMove = direction < 0 ? (s >= 1 && s <= count - 1) : (s >= 0 && s <= count - 2);
  if (canMove) {
    const int t = s + direction;
    const int objectColumn = grid == gvVoters ? 0 : 1;
    void* a = grid->Cell(objectColumn, s).ObjectReference();
    void* b = grid->Cell(objectColumn, t).ObjectReference();
    if (a && b) {
      RecordEdit();
      // The object is placed relative to its neighbour and not by row number, since the copy's
      // lists also hold hidden items that EnsureHiddenItems adds. The casts below need the EPlace
      // types to number their places alike.
      const auto place = direction < 0 ? CRespondents::EPlace::kBefore : CRespondents::EPlace::kAfter;
      if (grid == gvVoters) {
        m_copy->GetRespondents()->Move(static_cast<CRespondent*>(a), static_cast<CRespondent*>(b), place);
      } else if (CMatrixQuestion* matrix = Matrix(m_copy.get()); matrix && grid == gvCandidates) {
        matrix->GetItems()->Move(static_cast<CMatrixItem*>(a), static_cast<CMatrixItem*>(b),
                                 static_cast<CMatrixItems::EPlace>(place));
      } else if (matrix) {
        matrix->GetQuestions()->Move(static_cast<CQuestion*>(a), static_cast<CQuestion*>(b),
                                     static_cast<CQuestions::EPlace>(place));
      }
    }
    grid->SetSelected(s, false);
    grid->MoveRow(s, t);
    grid->SetSelected(t, true);
    grid->SetSelectedRow(t);
  }
  SelectGridRow(grid, grid->SelectedRow());
}

// Keys coming to a list that rests on its new row (after Next, or Shift+Tab back to it) go
// into the row's text: a candidate typed at once lands in its cell, not on its picture.
void TBallotPage::OnGridViewEnter(TNextGrid* grid) {
  // Leaves the grid alone while a cell is being edited or while ordinary rows are selected, so
  // that entering the list does not take the user away from them.
  if (!grid || grid->Editing() || (grid->SelectedCount() > 0 && !grid->InputSelected())) return;
  const int column = grid == gvVoters ? 0 : 1;
  // Focus coming back from the input row's own editor keeps what was typed there.
  if (!grid->Columns()[column]->InputValue().empty()) return;
  grid->InputColumn(column, u"");
}

// Posted rather than called, so the grid finishes adding its row before ReenterInputRow opens the
// input row again.
void TBallotPage::OnGridInputAdded() { PostMessage(Handle(), WM_BALLOT_REENTER_INPUT, 0, 0); }

void TBallotPage::ReenterInputRow() {
  switch (ActivePage()) {
    case kVoters:
      // The voter just added is the last row. The name leaves the choices here, so it is not
      // offered for the next voter.
      if (gvVoters->RowCount() > 0) RemoveVoterChoice(gvVoters->Cells(0, gvVoters->RowCount() - 1));
      gvVoters->InputColumn(0, u"");
      break;
    case kCandidates: gvCandidates->InputColumn(1, u""); break;
    case kCriteria: gvCriteria->InputColumn(1, u""); break;
  }
}

void TBallotPage::Dispatch(TMessage& message) {
  if (message.Msg == WM_BALLOT_REENTER_INPUT) return ReenterInputRow();
  TFrame::Dispatch(message);
}

// Escape is handled before the test for a selection, because it must also work while nothing but
// the input row is in use. Delete and F2 act on selected rows.
void TBallotPage::OnGridKeyDown(TNextGrid* grid, WORD& key) {
  if (grid && key == VK_ESCAPE) return OnGridEscape(grid, key);
  if (!grid || grid->SelectedCount() == 0) return;
  if (key == VK_DELETE) {
    if (grid == gvVoters) OnRemoveVotersClick();
    if (grid == gvCandidates) OnRemoveCandidatesClick();
    if (grid == gvCriteria) OnRemoveCriterionClick();
  } else if (key == VK_F2) {
    grid->EditCell(std::max(0, grid->SelectedColumn()), grid->SelectedRow());
  }
}

// Escape in the new row's editor drops what the row holds (the editor closes without it); a
// second Escape, on the list, leaves the list for the page's next control, as Tab does at the
// row's last cell.
void TBallotPage::OnGridEscape(TNextGrid* grid, WORD& key) {
  // Reads the flag and clears it in one step, so one Escape empties the row and the next one gets
  // past this branch.
  if (std::exchange(m_escapeInNewRow, false)) {
    if (grid == gvVoters)
      ClearGridInputRow(grid, {});
    else
      ClearGridInputRow(grid, {0});  // the comments picture
    return;
  }
  // Setting the key to 0 marks it as used, so that the Escape is not handled a second time after
  // the focus has moved.
  key = 0;
  grid->LeaveGrid(/*forward=*/true);
}

// Stores comments written in the pane. The object is found by its ID, and an undo step is recorded
// only if the text differs, so committing an unchanged pane on each selection adds no steps.
void TBallotPage::ApplyComments(const CCommentsHelper& comments) {
  CMatrixQuestion* matrix = Matrix(m_copy.get());
  if (!matrix || comments.kind == CCommentsHelper::kNone) return;
  TNextGrid* grid = nullptr;
  if (comments.kind == CCommentsHelper::kCriterion) {
    auto* criterion =
        dynamic_cast<CChoiceQuestion*>(FindFirstMatch(matrix->GetQuestions(), CQuestionFindByID(comments.id)));
    if (criterion && comments.comments != criterion->GetComments()) {
      RecordEdit();
      criterion->SetComments(comments.comments.c_str());
    }
    grid = gvCriteria;
  } else {
    CMatrixItem* candidate = FindFirstMatch(matrix->GetItems(), CMatrixItemFindByID(comments.id));
    if (candidate && comments.comments != candidate->GetComments()) {
      RecordEdit();
      candidate->SetComments(comments.comments.c_str());
    }
    grid = gvCandidates;
  }
  // The row is found by caption, which the duplicate checks keep distinct within a grid. The
  // picture then shows whether there are comments.
  for (int r = 0; r < grid->RowCount(); ++r)
    if (grid->Cells(1, r) == comments.caption) return SetCommentsIcon(grid, comments.comments, r);
}

// The revote of a set-up reopened on an activated ballot: the voters picked in the
// revoting dialog (from the working copy's finished voters) are unfinished in the copy,
// with their answers erased when asked; one undo step and a notice. Finish writes it back.
void TBallotPage::RevoteVoters() {
  if (!m_copy) return;
  // Text still in the editor is taken over first, so that it is in the copy before the dialog
  // reads the voters from it.
  if (gvVoters->Editing()) gvVoters->ApplyEditing();
  gvVoters->EndEditing();
  std::unique_ptr<TRevotingDialog> dialog(New<TRevotingDialog>(this));
  dialog->SetBallot(m_copy.get());
  if (dialog->ShowModal() != mrOk) return;
  std::vector<CRespondent*> voters;
  dialog->GetSelectedVoters(voters);
  if (voters.empty()) return;
  const bool erase = dialog->IsEraseVotes();
  // The step is recorded after the last way out and before the voters are changed, so a cancelled
  // dialog or an empty choice leaves nothing to undo.
  RecordEdit();
  m_warnings->SetWarning(erase ? IDS_BALLOT_WARN_REVOTE_ERASED : IDS_BALLOT_WARN_REVOTE_KEPT, rlInform, true);
  UpdateWarningPanel();
  SendVotersToRevote(voters, erase);
  // The rows' voted column is set to no by hand. Rows and chosen voters are matched by persistent
  // ID, not by pointer or row number.
  for (CRespondent* voter : voters)
    for (int row = 0; row < gvVoters->RowCount(); ++row)
      if (auto* shown = RowObject<CRespondent>(gvVoters, 0, row);
          shown && shown->GetPersistID() == voter->GetPersistID())
        gvVoters->SetCells(2, row, YesNo(false));
}
