// The ballot set-up frame's options: the hidden items, the working copy's document
// properties and the handlers of the ballot type, anonymity, weighting, choices per voter,
// scale, abstaining and the central issue.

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

// ---- Options ----

void TBallotPage::EnsureHiddenItems(CConsensusDocument* copy) {
  // Finds or makes the group respondent and the two hidden questions, so it can be called
  // repeatedly without adding duplicates. Their IDs are noted for later use, whether the items
  // were found or new.
  CMatrixQuestion* matrix = Matrix(copy);
  if (!copy || !matrix) return;
  CRespondent* group = FindFirstMatch(copy->GetRespondents(), CRespondentFind(kGroupRespondentName));
  if (!group) {
    group = new CRespondent(copy);
    group->SetName(kGroupRespondentName);
    copy->GetRespondents()->Add(group);
  }
  CQuestions* criteria = matrix->GetQuestions();
  auto* multi = dynamic_cast<CChoiceQuestion*>(FindFirstMatch(criteria, CQuestionFind(kMultiQuestionName)));
  if (!multi) {
    multi = new CChoiceQuestion(matrix);
    multi->SetCaption(kMultiQuestionName);
    criteria->Add(multi);
    // A new multi question starts with a single point, whose key is "1".
    auto* point = new CChoiceItem(multi);
    point->SetKey(u"1");
    multi->GetChoiceItems()->Add(point);
  }
  auto* groupQuestion = dynamic_cast<CInputQuestion*>(FindFirstMatch(criteria, CQuestionFind(kGroupQuestionName)));
  if (!groupQuestion) {
    groupQuestion = new CInputQuestion(matrix);
    groupQuestion->SetCaption(kGroupQuestionName);
    criteria->Add(groupQuestion);
  }
  m_groupRespondentId = group->GetPersistID();
  m_multiQuestionId = multi->GetPersistID();
  m_groupQuestionId = groupQuestion->GetPersistID();
}

// The step is recorded before the switch, while ActivePage still gives the page being left. The
// option handlers are off during the switch, so controls that report a change meanwhile do not
// count as edits.
void TBallotPage::ShowPage(int page, bool record) {
  if (record) RecordEdit(ActivePage(), page);
  EnableOptionHandlers(false);
  if (TTabSheet* sheet = PageSheet(page)) pcPages->SetActivePage(sheet);
  EnableOptionHandlers(true);
}

// The handlers for ballot type, anonymity, weighting and choices per voter test this flag. It is a
// plain switch, not a counter: after nested use the first call with true turns them on again.
void TBallotPage::EnableOptionHandlers(bool on) { m_optionHandlers = on; }

void TBallotPage::EnableNavigation(bool on) {
  pcPages->SetEnabled(on);
  pnlTabButtons->SetEnabled(on);
  if (m_host) m_host->EnableNavigationPanel(on);
}

// Copies one way, from m_ballot to the working copy: name, summary, schedule and custom help are
// taken over as they stand in the ballot, replacing what the copy had.
void TBallotPage::SyncDocumentProperties() {
  if (!m_copy || !m_ballot) return;
  m_copy->SetName(m_ballot->GetName());
  CDocumentSummary* from = m_ballot->GetSummary();
  CDocumentSummary* to = m_copy->GetSummary();
  if (from && to) {
    to->SetCategory(from->GetCategory());
    to->SetKeywords(from->GetKeywords());
    to->SetDescription(from->GetDescription(true).c_str(), true);
    to->SetComments(from->GetComments(true).c_str(), true);
  }
  CDocumentSchedule* plan = m_ballot->GetSchedule();
  CDocumentSchedule* copyPlan = m_copy->GetSchedule();
  if (plan && copyPlan) {
    copyPlan->SetAssigned(plan->GetAssigned());
    copyPlan->SetStartDate(plan->GetStartDate());
    copyPlan->SetEndDate(plan->GetEndDate());
    copyPlan->SetStatus(plan->GetStatus());
    copyPlan->SetPercentComplete(plan->GetPercentComplete());
  }
  CCustomHelp* help = m_ballot->GetCustomHelp();
  CCustomHelp* copyHelp = m_copy->GetCustomHelp();
  if (help && copyHelp) {
    copyHelp->SetTitle(help->GetTitle());
    copyHelp->SetLocation(help->GetLocation());
    copyHelp->SetSeparateWindow(help->GetSeparateWindow());
    CDataStorage* content = help->GetStorage();
    CDataStorage* copyContent = copyHelp->GetStorage();
    // Help content is copied only if the ballot keeps it internally. Otherwise the copy's storage
    // is emptied, so that content from an earlier call does not linger.
    if (copyContent && content && help->GetInternalStorage())
      CopyStorage(*content, *copyContent);
    else if (copyContent)
      copyContent->Clear();
  }
}

// Brings the properties up to date before handing out the copy. The frame keeps ownership, and the
// result is null while there is no copy.
CConsensusDocument* TBallotPage::GetWorkingDocument() {
  SyncDocumentProperties();
  return m_copy.get();
}

bool TBallotPage::HasFinishedVoters() const {
  if (!m_copy) return false;
  for (uint32_t i = 0; CRespondent* voter = m_copy->GetRespondents()->GetAt(i); ++i)
    if (voter->GetFinished()) return true;
  return false;
}

bool TBallotPage::IsModified() const {
  // The document has two persistent bases, each with its own dirty flag, so both are asked by
  // qualified name. A change noted by either one counts.
  return m_copy && (m_copy->CPersist<CConsensusDocument>::IsDirty() || m_copy->CPersist<CSurveyDocument>::IsDirty());
}

void TBallotPage::SetCommentsIcon(TNextGrid* grid, const std::u16string& comments, int row) {
  if (!grid || row < 0 || row >= grid->RowCount()) return;
  // The grids' change handlers call this method themselves. With OnChange empty, writing the
  // picture cell cannot start them again.
  auto handler = std::move(grid->OnChange);
  grid->OnChange = nullptr;
  grid->Cell(0, row).SetAsInteger(comments.empty() ? kNoCommentsImage : kCommentsImage);
  grid->OnChange = std::move(handler);
  grid->Invalidate();
}

void TBallotPage::OnBallotTypeChange(TObject* sender) {
  auto* button = dynamic_cast<TRadioButton*>(sender);
  if (!button || !m_optionHandlers || !m_copy) return;
  // Each button's tag has to hold its ballot type value. Clicking the type already in force ends
  // here, without an undo step.
  if (button->Tag() == m_copy->GetBallotType()) return;
  RecordEdit();
  m_copy->SetBallotType(static_cast<CConsensusDocument::CBallotType>(button->Tag()));
  UpdateWarnings();
  UpdateBackNext(ActivePage());
  if (m_host) {
    m_host->LayoutNavigationPanel(m_copy->GetBallotType());
    // Whether these pages are complete is asked again under the new type, so their icons are set
    // anew.
    for (int page : {kVoters, kCriteria}) m_host->SetPageIcon(page, IsPageVisited(page), IsPageComplete(page));
  }
}

void TBallotPage::OnAnonymousClick() {
  if (!m_optionHandlers || !m_copy) return;
  RecordEdit();
  m_copy->SetAnonymous(xbAnonymous->Checked());
  // The condition is worked out on every click, so ticking the box again can take the warning
  // back.
  m_warnings->SetWarning(IDS_BALLOT_WARN_ANONYMITY, rlAllRevoteErase, IsAnonymityRemoved());
  UpdateWarningPanel();
}

void TBallotPage::OnUseWeightingClick() {
  if (!m_optionHandlers || !m_copy) return;
  RecordEdit();
  m_copy->SetUseWeighting(xbWeighting->Checked());
  m_warnings->SetWarning(IDS_BALLOT_WARN_WEIGHTING, rlAllRevoteKeep, IsWeightingEnabled());
  UpdateWarningPanel();
}

void TBallotPage::OnChoicesPerVoterChange() {
  if (!m_optionHandlers) return;
  // A typed 0 is replaced by the number the control holds. The handler is off meanwhile, since
  // writing the text would call it again from within itself.
  if (seVotes->Text() == u"0") {
    auto handler = std::move(seVotes->OnChange);
    seVotes->OnChange = nullptr;
    seVotes->SetText(groundwork::BaseIntToStr(static_cast<int>(seVotes->Value()), 10));
    seVotes->OnChange = std::move(handler);
  }
  // A result of -1 leaves the copy as it is and records no step. Otherwise the control's own value
  // is stored, not the number parsed here.
  const int typed = groundwork::BaseStrToInt(seVotes->Text().c_str(), -1);
  if (!m_copy || typed == -1) return;
  RecordEdit();
  m_copy->SetVotesPerVoter(static_cast<int>(seVotes->Value()));
}

// Replaces a criterion's points with the keys "1" to size: a size of 3 gives "1", "2" and "3", and
// 0 leaves none. Questions that offer no choices are passed over.
void TBallotPage::SetScaleOf(CQuestion* question, int size) {
  auto* criterion = dynamic_cast<CChoiceQuestion*>(question);
  if (!criterion) return;
  CChoiceItems* points = criterion->GetChoiceItems();
  while (CChoiceItem* point = points->GetAt(0)) points->Remove(point);
  for (int n = 1; n <= size; ++n) {
    auto* point = new CChoiceItem(criterion);
    point->SetKey(groundwork::BaseIntToStr(n, 10).c_str());
    points->Add(point);
  }
}

void TBallotPage::OnScaleChange() {
  if (!m_copy) return;
  RecordEdit();
  const std::u16string text = cbScale->Text();
  // A text without "..." is not read as a scale, and the criteria keep their points.
  if (CMatrixQuestion* matrix = Matrix(m_copy.get()); matrix && text.find(u"...") != std::u16string::npos) {
    const int size = std::max(0, ScaleSizeOf(text));
    for (uint32_t i = 0; CQuestion* criterion = matrix->GetQuestions()->GetAt(i); ++i) SetScaleOf(criterion, size);
  }
  m_warnings->SetWarning(IDS_BALLOT_WARN_SCALE, rlAllRevoteErase,
                         IsScaleChanged() && m_ballot->GetBallotType() == CConsensusDocument::btRatingVote);
  UpdateWarningPanel();
}

void TBallotPage::OnAbstainChange(const std::u16string& choice) {
  const int row = gvVoters->SelectedRow();
  CRespondent* voter = RowObject<CRespondent>(gvVoters, 0, row);
  if (!voter || !m_copy) return;
  const std::u16string text = Trimmed(choice);
  // The step is recorded only if the answer really changes, so accepting the same choice adds
  // nothing to undo. The warning is refreshed in either case.
  if (text != YesNo(voter->GetAllowSkip())) {
    RecordEdit();
    voter->SetAllowSkip(text == YesNo(true));
  }
  m_warnings->SetWarning(IDS_BALLOT_WARN_ABSTAIN, rlVoterRevotes, IsAbstainChanged());
  UpdateWarningPanel();
}

void TBallotPage::OnCentralIssueExit() {
  if (!m_copy) return;
  CSection* section = m_copy->GetSections()->GetAt(0);
  // Leaving the field counts as an edit only if its text was touched and differs from the caption,
  // so tabbing through it records nothing.
  if (!section || !ebCentralIssue->Modified() || ebCentralIssue->Text() == section->GetCaption()) return;
  RecordEdit();
  section->SetCaption(ebCentralIssue->Text().c_str());
}

void TBallotPage::OnGridEditAccept(TObject* sender, int column, int row, std::u16string& value, bool& accept) {
  // A refused edit records nothing, nor does a negative row; new rows get their step in the OnAdd
  // methods.
  if (!accept || row < 0) return;
  // The Can Abstain choice records its own step.
  if (sender == gvVoters && column == 1) return OnAbstainChange(value);
  RecordEdit();
}

// Passes the selected candidate or criterion to the comments pane, or null if there is none. The
// frame owns the helper and the host gets a bare pointer, so SetCommentTarget has to follow each
// reset.
void TBallotPage::HandOverCommentTarget(TNextGrid* grid) {
  if (!m_host) return;
  const int row = GetSingleSelectedRow(grid);
  m_commentTarget.reset();
  if (grid == gvCandidates) {
    if (CMatrixItem* candidate = RowObject<CMatrixItem>(grid, 1, row))
      m_commentTarget = std::make_unique<CCommentsHelper>(candidate);
  } else if (CQuestion* criterion = RowObject<CQuestion>(grid, 1, row)) {
    m_commentTarget = std::make_unique<CCommentsHelper>(criterion);
  }
  m_host->SetCommentTarget(m_commentTarget.get());
}

void TBallotPage::OnCandidatesSelect() {
  // The pane's text still belongs to the previous candidate, so it is committed before the target
  // changes. The other way round, it could end up with the newly selected one.
  if (m_host) m_host->CommitPaneComments();
  HandOverCommentTarget(gvCandidates);
}

void TBallotPage::OnCriteriaSelect() {
  if (m_host) m_host->CommitPaneComments();
  HandOverCommentTarget(gvCriteria);
}
