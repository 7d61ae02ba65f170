// The ballot set-up frame's revote warnings, shown while an activated ballot is set up
// again, and its undo and redo over snapshots of the working copy.

#include <algorithm>
#include <cstring>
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

// ---- Warnings and undo ----

bool TBallotPage::IsBallotTypeChanged() const { return ::IsBallotTypeChanged(m_ballot, m_copy.get()); }
// The checks take m_ballot as the state to compare with. This one reads the check box instead of
// the copy. The leading :: is needed because the member hides the free function of the same name.
bool TBallotPage::IsAnonymityRemoved() const { return ::IsAnonymityRemoved(m_ballot, xbAnonymous->Checked()); }
bool TBallotPage::IsScaleChanged() const { return ::IsScaleChanged(m_ballot, m_copy.get(), cbScale->Text()); }
bool TBallotPage::IsWeightingEnabled() const {
  return ::IsWeightingEnabled(m_ballot, rbRating->Checked(), xbWeighting->Checked());
}
bool TBallotPage::IsCriterionAdded() const { return ::IsCriterionAdded(m_ballot, m_copy.get()); }
bool TBallotPage::IsCandidateAdded() const { return ::IsCandidateAdded(m_ballot, m_copy.get()); }
bool TBallotPage::IsCandidateRemoved() const { return ::IsCandidateRemoved(m_ballot, m_copy.get()); }
bool TBallotPage::IsAbstainChanged() const { return ::IsAbstainChanged(m_ballot, m_copy.get()); }
// One check serves both notices: the argument chooses between voters whose answers were erased and
// those whose answers were kept.
bool TBallotPage::IsRevoteMarked(bool erased) const { return ::IsRevoteMarked(m_ballot, m_copy.get(), erased); }

// Tests every condition again on each call and passes the result on, true or false, so a warning
// can also be withdrawn when the user takes a change back. The levels set here decide what
// ApplyRevoteRule does on commit.
void TBallotPage::UpdateWarnings() {
  if (!m_ballot || !m_copy) return;
  const int type = m_ballot->GetBallotType();
  // Goes by the type of the ballot, not of the copy: scale, weighting and criteria matter only if
  // the earlier votes were ratings.
  if (type == CConsensusDocument::btRatingVote) {
    m_warnings->SetWarning(IDS_BALLOT_WARN_SCALE, rlAllRevoteErase, IsScaleChanged());
    m_warnings->SetWarning(IDS_BALLOT_WARN_WEIGHTING, rlAllRevoteKeep, IsWeightingEnabled());
    // If the user has left the rating type, the warning about the type covers it, so added
    // criteria are not reported as well.
    m_warnings->SetWarning(IDS_BALLOT_WARN_CRITERION_ADDED, rlAllRevoteKeep, rbRating->Checked() && IsCriterionAdded());
  }
  if (type != CConsensusDocument::btGroupMultiVote)
    m_warnings->SetWarning(IDS_BALLOT_WARN_ANONYMITY, rlAllRevoteErase,
                           !rbGroupMulti->Checked() && IsAnonymityRemoved());
  // Removing a candidate raises no warning when the copy is a rating vote.
  m_warnings->SetWarning(IDS_BALLOT_WARN_CANDIDATE_REMOVED, rlAllRevoteKeep,
                         m_copy->GetBallotType() != CConsensusDocument::btRatingVote && IsCandidateRemoved());
  m_warnings->SetWarning(IDS_BALLOT_WARN_CANDIDATE_ADDED, rlAllRevoteKeep, IsCandidateAdded());
  m_warnings->SetWarning(IDS_BALLOT_WARN_TYPE, rlAllRevoteErase, IsBallotTypeChanged());
  m_warnings->SetWarning(IDS_BALLOT_WARN_ABSTAIN, rlVoterRevotes, IsAbstainChanged());
  // The voters of a revote are already marked in the copy, one by one: the notices make
  // no one else vote again, whether the revote dialog raised them or a redo brought the
  // marks back.
  m_warnings->SetWarning(IDS_BALLOT_WARN_REVOTE_ERASED, rlInform, IsRevoteMarked(true));
  m_warnings->SetWarning(IDS_BALLOT_WARN_REVOTE_KEPT, rlInform, IsRevoteMarked(false));
  UpdateWarningPanel();
}

void TBallotPage::UpdateWarningPanel() {
  // The panel needs a copy in the set-up state and at least one warning. With it the frame is 440
  // + 84 = 524 high, without it 440.
  const bool show = m_copy && m_copy->GetVotingState() == vsSetup && m_warnings->GetCount() != 0;
  pnlWarningText->SetVisible(show);
  // The panel takes its room above the pages, which keep theirs.
  if (Align() == alNone) SetHeight(kFrameHeight + (show ? kWarningPanelHeight : 0));
  if (show) reWarningText->SetSelStart(0);
}

void TBallotPage::Undo() {
  if (!m_copy) return;
  // Text typed into the issue field may not have reached the copy yet. It is made a step of its
  // own, so that this undo takes back just the typing. RecordEdit comes first, while the section
  // still has the old caption.
  if (CSection* section = m_copy->GetSections()->GetAt(0); section && ebCentralIssue->Text() != section->GetCaption()) {
    RecordEdit();
    section->SetCaption(ebCentralIssue->Text().c_str());
  }
  // A cell still being edited is applied and its editor closed before the reload below clears the
  // rows.
  for (TNextGrid* grid : {gvVoters, gvCandidates, gvCriteria})
    if (grid->Editing()) grid->ApplyEditing();
  for (TNextGrid* grid : {gvVoters, gvCandidates, gvCriteria}) grid->EndEditing();
  CBallotUndoRedo* item = m_undo->Undo();
  if (!item || !item->Undo(m_copy.get())) return;
  // The reload opens the page that belongs to the step, so the user sees what changed. A negative
  // page means no reload.
  if (item->GetUndoPage() >= 0) UpdateFromDocument(m_copy.get(), item->GetUndoPage());
}

void TBallotPage::Redo() {
  if (!m_copy) return;
  for (TNextGrid* grid : {gvVoters, gvCandidates})
    if (grid->Editing()) grid->ApplyEditing();
  for (TNextGrid* grid : {gvVoters, gvCandidates, gvCriteria}) grid->EndEditing();
  // Steps back forward through the snapshots. Without a step, or if it cannot be applied, the
  // controls stay as they are.
  CBallotUndoRedo* item = m_undo->Redo();
  if (!item || !item->Redo(m_copy.get())) return;
  if (item->GetRedoPage() >= 0) UpdateFromDocument(m_copy.get(), item->GetRedoPage());
}

bool TBallotPage::CanUndo() const {
  if (m_undo->CanUndo()) return true;
  CSection* section = m_copy ? m_copy->GetSections()->GetAt(0) : nullptr;
  // Issue text that differs from the copy counts as something to undo even with no step recorded,
  // because Undo records it first.
  return section && !ebCentralIssue->Text().empty() && ebCentralIssue->Text() != section->GetCaption();
}

bool TBallotPage::CanRedo() const { return m_undo->CanRedo(); }
