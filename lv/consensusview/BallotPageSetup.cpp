// The ballot set-up frame's set-up: beginning it on a working copy, loading the pages,
// moving between them, checking them and committing the copy back to the ballot.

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

// ---- The set-up ----

void TBallotPage::BeginSetup(CConsensusDocument* document, IBallotPageHost* host) {
  m_host = host;
  m_ballot = document;
  // The frame works on a clone: CommitSetup can then write the whole result back over m_ballot,
  // and the revote checks can compare the two. If cloning fails, m_copy stays null and the set-up
  // stops here, before anything is loaded.
  m_copy.reset(CloneDocument(document));
  if (!m_copy) return;
  m_undo = std::make_unique<CUndoRedoManager<CBallotUndoRedo>>();
  EnsureHiddenItems(m_copy.get());
  UpdateFromDocument(m_copy.get(), kGeneral);
  EnableNavigation(true);
  FocusAfterActivePage();
  if (m_host) {
    m_host->LayoutNavigationPanel(m_copy->GetBallotType());
    m_host->HighlightNavigationPage(ActivePage());
    m_host->ShowBallotTasksPane();
  }
  pnlTabButtons->SetVisible(true);
  // The visited pages are kept as a decimal bit mask in the property map. A stored value replaces
  // m_pagesVisited; without one, the current mask is stored.
  if (CPropertyMap* map = m_copy->GetPropertyMap()) {
    if (map->Contains(kPagesVisitedKey, false))
      m_pagesVisited = static_cast<uint16_t>(groundwork::BaseStrToInt(map->GetValue(kPagesVisitedKey), 0));
    else
      map->SetValue(kPagesVisitedKey, groundwork::BaseIntToStr(m_pagesVisited, 10).c_str());
  }
  SetAllPageIcons();
  // UpdateWarnings leaves out some warnings depending on the ballot type, so entries from an
  // earlier set-up are cleared first rather than left for it to overwrite.
  if (m_copy->GetVotingState() == vsSetup) {
    m_warnings->Clear();
    m_warnings->Refresh();
    pnlWarningText->BringToFront();
    pnlWarningText->SetVisible(false);
    UpdateWarnings();
  }
  // Loading writes to the copy too, for instance the visited mask and default legends, and that
  // must not count as an edit. CPersist is inherited once for each document class, hence the
  // qualified calls for both.
  m_copy->CPersist<CConsensusDocument>::SetTrackChanges(false);
  m_copy->CPersist<CConsensusDocument>::SetDirty(false);
  m_copy->CPersist<CSurveyDocument>::SetTrackChanges(false);
  m_copy->CPersist<CSurveyDocument>::SetDirty(false);
}

// Reloads every page from the document, both when the set-up begins and after an undo or redo. The
// order matters: page states first, then the options, then the grids, and the warnings last.
void TBallotPage::UpdateFromDocument(CConsensusDocument* document, int page) {
  if (!document) return;
  // Set after the only early return and cleared once the grids are filled. A new return in between
  // would have to clear it as well.
  m_loading = true;
  CMatrixQuestion* matrix = Matrix(document);
  RefreshTeamChoices();
  UpdateEnabledPages();
  // Showing a page as part of a reload is not a move by the user, so it is not recorded, unlike in
  // GoToPage.
  ShowPage(page, /*record=*/false);
  UpdateBackNext(ActivePage());
  if (m_host) m_host->HighlightNavigationPage(ActivePage());

  // The options are set from the document here, so their handlers are off to keep these
  // assignments from being taken for the user's changes.
  EnableOptionHandlers(false);
  const int type = document->GetBallotType();
  rbMulti->SetChecked(type == CConsensusDocument::btMultiVote);
  rbGroupMulti->SetChecked(type == CConsensusDocument::btGroupMultiVote);
  rbRating->SetChecked(type == CConsensusDocument::btRatingVote);
  xbWeighting->SetChecked(document->GetUseWeighting());
  xbAnonymous->SetChecked(document->GetAnonymous());
  // The limit is the number of candidates but at least 1: four candidates give 4, none or no
  // matrix gives 1. It is set before the value, so that the value meets the new limit and not that
  // of the last load.
  seVotes->SetMax(std::max(1, matrix ? matrix->GetItems()->GetCount() : 1));
  seVotes->SetValue(document->GetVotesPerVoter());
  EnableOptionHandlers(true);

  CSection* section = document->GetSections()->GetAt(0);
  ebCentralIssue->SetText(section ? section->GetCaption() : u"");
  ebCentralIssue->SetModified(false);

  // The loaders append at RowCount(), so rows from an earlier load must go first or they would be
  // listed twice.
  gvVoters->ClearRows();
  gvCandidates->ClearRows();
  gvCriteria->ClearRows();
  LoadVoters(document);
  SortComboStrings(gcName);
  gcCanAbstain->SetInputValue(YesNo(false));
  gcVoted->SetInputValue(YesNo(false));
  gcVoted->SetVisible(document->GetVotingState() != vsNew);
  LoadCandidates(document);
  HandOverCommentTarget(gvCandidates);
  LoadCriteria(document);
  m_loading = false;
  // Comes after the controls are filled, because the checks read the ballot type, weighting,
  // anonymity and scale from them and not only from the copy.
  if (document->GetVotingState() == vsSetup) UpdateWarnings();
  if (m_host) {
    m_host->LayoutNavigationPanel(type);
    SetAllPageIcons();
    m_host->RefreshBallotTasksPane();
  }
}

void TBallotPage::RefreshTeamChoices() {
  CTeamDocument* team = TeamDocument();
  if (!team) return;
  CTeamMembers* members = team->GetTeamMembers();
  // This method runs on every reload, so the observer is attached only if it is not attached yet.
  if (!members->IsAttached(m_teamObserver.get())) members->Attach(m_teamObserver.get());
  gcName->Items().Clear();
  for (uint32_t i = 0; CTeamMember* member = members->GetAt(i); ++i) {
    if (!member->CSubject<CTeamMember>::IsAttached(m_teamMemberObserver.get()))
      member->CSubject<CTeamMember>::Attach(m_teamMemberObserver.get());
    const std::u16string name = member->GetName();
    // Members who already are voters in the copy are not offered again. The match is by name, and
    // the test below likewise lists two members of the same name once.
    if (m_copy && FindFirstMatch(m_copy->GetRespondents(), CRespondentFind(name))) continue;
    if (ItemIndexOf(gcName->Items(), name) < 0) gcName->Items().Add(name);
  }
}

void TBallotPage::LoadVoters(CConsensusDocument* document) {
  // A group ballot lists no single voters, so the grid keeps the empty state its caller gave it.
  if (document->GetBallotType() == CConsensusDocument::btGroupMultiVote) return;
  // The change handler is taken out while rows are added, so that filling the grid does not count
  // as editing. It is set to null explicitly because a moved-from handler need not be empty. A
  // return before the end of the loop would lose it.
  auto handler = std::move(gvVoters->OnChange);
  gvVoters->OnChange = nullptr;
  for (uint32_t i = 0; CRespondent* voter = document->GetRespondents()->GetAt(i); ++i) {
    // Hidden respondents get no row, so a row number is not an index into the respondents: with a
    // hidden one at index 0, the voter at index 1 is in row 0.
    if (IsHiddenRespondent(voter)) continue;
    const int row = gvVoters->RowCount();
    gvVoters->AddRow();
    // The row refers to its voter through column 0. RowObject casts that reference without a
    // check, so readers must ask for the same column and type.
    gvVoters->Cell(0, row).SetObjectReference(voter);
    gvVoters->SetCells(0, row, voter->GetName());
    gvVoters->SetCells(1, row, YesNo(voter->GetAllowSkip()));
    gvVoters->SetCells(2, row, YesNo(voter->GetFinished()));
  }
  gvVoters->OnChange = std::move(handler);
}

void TBallotPage::LoadCandidates(CConsensusDocument* document) {
  CMatrixQuestion* matrix = Matrix(document);
  // Returns before the change handler is taken out, so there is nothing to restore.
  if (!matrix) return;
  auto handler = std::move(gvCandidates->OnChange);
  gvCandidates->OnChange = nullptr;
  for (uint32_t i = 0; CMatrixItem* candidate = matrix->GetItems()->GetAt(i); ++i) {
    const int row = gvCandidates->RowCount();
    gvCandidates->AddRow();
    // Column 0 shows the comments image here, so the object reference sits in column 1, as it does
    // for the criteria.
    gvCandidates->Cell(1, row).SetObjectReference(candidate);
    gvCandidates->SetCells(1, row, candidate->GetCaption());
    gvCandidates->Cell(0, row).SetAsInteger(*candidate->GetComments() ? kCommentsImage : kNoCommentsImage);
  }
  gvCandidates->OnChange = std::move(handler);
}

void TBallotPage::LoadCriteria(CConsensusDocument* document) {
  // These defaults stand if the ballot is no rating vote or has no criterion to list; the first
  // listed criterion replaces both.
  std::u16string legend = LoadLvString(IDS_BALLOT_LEGEND_LOW_HIGH);
  int scale = kDefaultScale;
  CMatrixQuestion* matrix = Matrix(document);
  if (matrix && document->GetBallotType() == CConsensusDocument::btRatingVote) {
    auto handler = std::move(gvCriteria->OnChange);
    gvCriteria->OnChange = nullptr;
    bool first = true;
    for (uint32_t i = 0; CQuestion* question = matrix->GetQuestions()->GetAt(i); ++i) {
      auto* criterion = dynamic_cast<CChoiceQuestion*>(question);
      // Only visible choice questions with a caption are listed, so here too row numbers can
      // differ from question indices.
      if (IsHiddenQuestion(question) || !criterion || !*criterion->GetCaption()) continue;
      // A criterion without a legend gets one written into the document: the low-to-high default
      // if it is the first listed, otherwise the legend of the first.
      if (!*criterion->GetInstructions()) criterion->SetInstructions(legend.c_str());
      const int row = gvCriteria->RowCount();
      gvCriteria->AddRow();
      gvCriteria->Cell(1, row).SetObjectReference(criterion);
      gvCriteria->SetCells(1, row, criterion->GetCaption());
      gvCriteria->SetCells(2, row, criterion->GetInstructions());
      gvCriteria->Cell(0, row).SetAsInteger(*criterion->GetComments() ? kCommentsImage : kNoCommentsImage);
      if (ItemIndexOf(gcLegend->Items(), criterion->GetInstructions()) < 0) {
        gcLegend->Items().Add(criterion->GetInstructions());
        SortComboStrings(gcLegend);
      }
      // The first listed criterion decides the legend and scale shown for the whole ballot. Fewer
      // than three points fall back to kDefaultScale: 2 points give 5, while 7 points stay 7.
      if (first) {
        legend = criterion->GetInstructions();
        const int points = criterion->GetChoiceItems()->GetCount();
        scale = points < 3 ? kDefaultScale : points;
        first = false;
      }
    }
    gvCriteria->OnChange = std::move(handler);
  }
  gcLegend->SetDefaultValue(legend);
  gcLegend->SetInputValue(legend);
  auto handler = std::move(cbScale->OnChange);
  cbScale->OnChange = nullptr;
  // The scale is found by its text, so 7 points look for "1...7". If the list has no such entry,
  // ItemIndexOf returns -1 and nothing is selected.
  cbScale->SetItemIndex(ItemIndexOf(cbScale->Items(), u"1..." + groundwork::BaseIntToStr(scale, 10)));
  cbScale->OnChange = std::move(handler);
}

// Takes the type from the copy, not from the option buttons. Group votes do without the voters
// page, and only rating votes have the criteria page.
void TBallotPage::UpdateEnabledPages() {
  if (!m_copy) return;
  const int type = m_copy->GetBallotType();
  tsVoters->SetEnabled(type != CConsensusDocument::btGroupMultiVote);
  tsCriteria->SetEnabled(type == CConsensusDocument::btRatingVote);
  // Both must be null before the searches, since each loop stops as soon as its pointer is set.
  m_firstEnabledPage = nullptr;
  m_lastEnabledPage = nullptr;
  for (int p = 0; p < kPageCount && !m_firstEnabledPage; ++p)
    if (PageSheet(p)->Enabled()) m_firstEnabledPage = PageSheet(p);
  for (int p = kPageCount - 1; p >= 0 && !m_lastEnabledPage; --p)
    if (PageSheet(p)->Enabled()) m_lastEnabledPage = PageSheet(p);
}

// Goes to the nearest enabled page further on, passing over disabled ones such as the voters of a
// group vote. The page states are worked out again first, as the type may have changed. If no
// enabled page follows, nothing happens.
void TBallotPage::OnNextClick() {
  UpdateEnabledPages();
  for (int p = ActivePage() + 1; p < kPageCount; ++p)
    if (PageSheet(p)->Enabled()) return GoToPage(p);
}

void TBallotPage::OnBackClick() {
  UpdateEnabledPages();
  for (int p = ActivePage() - 1; p >= 0; --p)
    if (PageSheet(p)->Enabled()) return GoToPage(p);
}

void TBallotPage::GoToPage(int page) {
  if (page == ActivePage() || !PageSheet(page)) return;
  UpdateBackNext(page);
  // These two steps come before ShowPage because they concern the page being left, which is the
  // active one only until then. Input rows are handled first, in the same order as in
  // OnFinishedClick.
  AddPendingInputRows();
  RecordPageLeft();
  ShowPage(page, /*record=*/true);
  if (m_host) {
    m_host->HighlightNavigationPage(page);
    // Candidates and criteria are the lists whose rows carry comments, so their pages bring up the
    // comments pane.
    if (page == kCandidates || page == kCriteria)
      m_host->ShowCommentsPane();
    else
      m_host->ShowBallotTasksPane();
  }
  FocusAfterActivePage();
}

// The keys go to the first control after the active page in the frame's tab order: the
// page's own first field (the General page's Central issue), so that what is typed at once
// after the set-up opens, or after Next, lands there.
void TBallotPage::FocusAfterActivePage() {
  TTabSheet* sheet = pcPages->ActivePage();
  if (!sheet) return;
  std::vector<TWinControl*> order;
  // The list holds a container ahead of its own children, so the entries right after the sheet are
  // the controls on it.
  GetTabOrderList(order);
  const auto at = std::find(order.begin(), order.end(), sheet);
  if (at == order.end()) return;
  // Controls that are no tab stop or cannot take the focus now are passed over. If none is left,
  // the focus stays where it is.
  for (auto next = at + 1; next != order.end(); ++next)
    if ((*next)->TabStop() && (*next)->CanFocus()) return (*next)->SetFocus();
}

// A page is complete with one row in its grid or, on the General page, with an issue that is more
// than blanks. CheckPageFilled refuses pages by the same conditions. An unknown page is never
// complete.
bool TBallotPage::IsPageComplete(int page) const {
  switch (page) {
    case kGeneral: return !Trimmed(ebCentralIssue->Text()).empty();
    case kVoters: return gvVoters->RowCount() > 0;
    case kCandidates: return gvCandidates->RowCount() > 0;
    case kCriteria: return gvCriteria->RowCount() > 0;
  }
  return false;
}

void TBallotPage::MarkPageVisited(int tag) {
  // The mask has 16 bits, so other tags are ignored instead of being shifted out of range.
  if (tag < 0 || tag >= 16) return;
  // Each page has the bit of its tag: marking tag 2 in mask 1 gives 1 | 4 = 5, stored as "5". The
  // value goes straight to m_ballot, not to the working copy.
  m_pagesVisited = static_cast<uint16_t>(m_pagesVisited | (1u << tag));
  if (m_ballot && m_ballot->GetPropertyMap())
    m_ballot->GetPropertyMap()->SetValue(kPagesVisitedKey, groundwork::BaseIntToStr(m_pagesVisited, 10).c_str());
}

void TBallotPage::ClearPageVisited(int tag) {
  if (tag < 0 || tag >= 16) return;
  // The reverse of marking: clearing tag 2 in mask 5 leaves 1. Clearing a bit that is not set
  // changes nothing.
  m_pagesVisited = static_cast<uint16_t>(m_pagesVisited & ~(1u << tag));
  if (m_ballot && m_ballot->GetPropertyMap())
    m_ballot->GetPropertyMap()->SetValue(kPagesVisitedKey, groundwork::BaseIntToStr(m_pagesVisited, 10).c_str());
}

// Returns true if the control has content. Otherwise it opens the control's page and explains in a
// balloon what is needed. A control that is neither the issue field nor a grid passes.
bool TBallotPage::CheckPageFilled(TControl* control) {
  bool passed = true;
  int failedPage = -1;
  if (control == ebCentralIssue && Trimmed(ebCentralIssue->Text()).empty()) {
    pcPages->SetActivePage(tsGeneral);
    ShowBalloonHintForControl(LoadLvString(IDS_BALLOT_NEED_ISSUE), kBalloonError, ebCentralIssue);
    passed = false;
    failedPage = kGeneral;
  } else if (auto* grid = dynamic_cast<TNextGrid*>(control); grid && grid->RowCount() == 0) {
    const TPoint at = GetGridCellScreenPos(grid, 0, -1);
    // Relies on each grid sitting directly on its tab sheet, with the page number as the sheet's
    // Tag. A panel put in between would break the unchecked cast.
    const int page = static_cast<TTabSheet*>(grid->Parent())->Tag();
    const unsigned message = page == kVoters       ? IDS_BALLOT_NEED_VOTER
                             : page == kCandidates ? IDS_BALLOT_NEED_CANDIDATE
                                                   : IDS_BALLOT_NEED_CRITERION;
    pcPages->SetActivePage(PageSheet(page));
    ShowBalloonHintAt(LoadLvString(message), kBalloonError, at.X, at.Y);
    if (m_host) {
      if (page == kCandidates)
        m_host->ShowCommentsPane();
      else
        m_host->ShowBallotTasksPane();
    }
    passed = false;
    failedPage = page;
  }
  // The failing page was opened directly and not through GoToPage, so its icon, highlight and
  // visited mark are brought up to date here.
  if (!passed) {
    if (m_host) {
      m_host->SetPageIcon(failedPage, true, IsPageComplete(failedPage));
      m_host->HighlightNavigationPage(failedPage);
    }
    MarkPageVisited(failedPage);
  }
  UpdateBackNext(ActivePage());
  return passed;
}

// Checks the pages, commits the copy and ends the set-up. The checks stop at the first failure, so
// the user sees one balloon at a time and the copy stays open for more work.
void TBallotPage::OnFinishedClick() {
  if (!m_copy) return;
  AddPendingInputRows();
  RecordPageLeft();
  if (!CheckPageFilled(ebCentralIssue)) return;
  // Voters are not asked for in a group vote, and criteria below only in a rating vote, in line
  // with the pages UpdateEnabledPages turns off.
  if (!rbGroupMulti->Checked() && !CheckPageFilled(gvVoters)) return;
  if (!CheckPageFilled(gvCandidates)) return;
  if (rbRating->Checked() && !CheckPageFilled(gvCriteria)) return;
  // The text of the issue may not have been left yet.
  OnCentralIssueExit();
  // This can only lower the number: 5 in the copy and 3 in the field give 3, but 2 in the copy and
  // 3 in the field stay 2.
  if (m_copy->GetBallotType() != CConsensusDocument::btGroupMultiVote)
    m_copy->SetVotesPerVoter(std::min(m_copy->GetVotesPerVoter(), static_cast<int>(seVotes->Value())));
  EnableNavigation(false);
  CommitSetup(/*final=*/true);
  // The copy may go only after the commit, which reads it. From here on the type has to come from
  // m_ballot.
  m_copy.reset();
  m_undo = std::make_unique<CUndoRedoManager<CBallotUndoRedo>>();
  const int type = m_ballot->GetBallotType();
  // Pages that the chosen type does not use lose their visited mark.
  if (type == CConsensusDocument::btMultiVote) ClearPageVisited(kCriteria);
  if (type == CConsensusDocument::btGroupMultiVote) {
    ClearPageVisited(kCriteria);
    ClearPageVisited(kVoters);
  }
  m_ballot->ClearResponses();
  if (m_host) m_host->OnSetupFinished();
}

// Writes the copy back over the ballot. Only a final commit strips the hidden items and what the
// chosen type does not need; otherwise they stay, so that the set-up can go on with them.
void TBallotPage::CommitSetup(bool final) {
  if (!m_copy || !m_ballot) return;
  CRuntimeManager& runtime = CRuntimeManager::Instance();
  // The commit must not change whether the runtime counts as dirty, so the flag is put back at the
  // end.
  const bool wasDirty = runtime.IsDirty();
  // Weights stored while weighting was on are removed once a rating ballot turns it off.
  if (m_copy->GetBallotType() == CConsensusDocument::btRatingVote && m_ballot->GetUseWeighting() &&
      !m_copy->GetUseWeighting())
    m_copy->RemoveResponses(kWeightSlot);
  CMatrixQuestion* matrix = Matrix(m_copy.get());
  if (final && matrix) {
    CQuestions* criteria = matrix->GetQuestions();
    CRespondents* voters = m_copy->GetRespondents();
    auto removeCriteria = [&](const GUID& keep) {
      // Runs backwards because removing an item moves the later ones down: going forwards,
      // removing index 1 would skip the one that was at index 2.
      for (int i = criteria->GetCount() - 1; i >= 0; --i) {
        CQuestion* criterion = criteria->GetAt(static_cast<uint32_t>(i));
        const GUID id = criterion->GetPersistID();
        if (!IsNull(keep) && SameGuid(id, keep)) continue;
        // An id kept in a member is reset along with its question, so that it does not name one
        // that is gone.
        if (SameGuid(id, m_groupQuestionId)) m_groupQuestionId = GUID_NULL;
        if (SameGuid(id, m_multiQuestionId)) m_multiQuestionId = GUID_NULL;
        criteria->Remove(criterion);
      }
    };
    // Takes the id by reference to reset the member itself, even if no question with that id is
    // found.
    auto removeHiddenCriterion = [&](GUID& id) {
      if (IsNull(id)) return;
      if (CQuestion* q = FindFirstMatch(criteria, CQuestionFindByID(id))) criteria->Remove(q);
      id = GUID_NULL;
    };
    auto removeGroupVoter = [&] {
      if (IsNull(m_groupRespondentId)) return;
      for (uint32_t i = 0; CRespondent* r = voters->GetAt(i); ++i)
        if (SameGuid(r->GetPersistID(), m_groupRespondentId)) {
          voters->Remove(r);
          break;
        }
      m_groupRespondentId = GUID_NULL;
    };
    switch (m_copy->GetBallotType()) {
      case CConsensusDocument::btRatingVote:
        // A rating vote keeps the user's criteria and voters, so just the helpers of the other two
        // types go.
        removeHiddenCriterion(m_groupQuestionId);
        removeHiddenCriterion(m_multiQuestionId);
        removeGroupVoter();
        break;
      case CConsensusDocument::btMultiVote:
        removeGroupVoter();
        // A null id would match no question and removeCriteria would empty the list, hence the
        // test.
        if (!IsNull(m_multiQuestionId)) removeCriteria(m_multiQuestionId);
        break;
      case CConsensusDocument::btGroupMultiVote:
        // A group vote keeps a single respondent, the one that stands for the group, so the user's
        // voters are removed.
        for (int i = voters->GetCount() - 1; i >= 0; --i) {
          CRespondent* r = voters->GetAt(static_cast<uint32_t>(i));
          if (!SameGuid(r->GetPersistID(), m_groupRespondentId)) voters->Remove(r);
        }
        if (!IsNull(m_groupQuestionId)) removeCriteria(m_groupQuestionId);
        break;
    }
    if (*m_copy->GetSource() && m_copy->GetBallotType() != CConsensusDocument::btRatingVote) m_copy->SetSource(u"");
  }
  // Must run before the copy is cloned back: it compares the voters with those of m_ballot, which
  // still has the earlier state.
  ApplyRevoteRule();
  SyncDocumentProperties();
  CloneDocument(m_copy.get(), m_ballot);
  if (auto* project = dynamic_cast<CProjectDocument*>(m_ballot->GetParent())) {
    CDataItem* item = m_ballot->GetDataItem();
    // The ballot's data item joins the project's store only if it is not there yet, so repeated
    // commits do not add it twice.
    CDataItems* items = project->GetDataStore() ? project->GetDataStore()->GetDataItems() : nullptr;
    if (item && items && !items->Contains(item)) items->Add(item);
  }
  m_copy->CPersist<CConsensusDocument>::SetTrackChanges(false);
  m_copy->CPersist<CConsensusDocument>::SetDirty(false);
  m_copy->CPersist<CSurveyDocument>::SetDirty(false);
  runtime.SetDirty(wasDirty);
}

void TBallotPage::ApplyRevoteRule() {
  if (m_copy->GetVotingState() != vsSetup) return;
  const int32_t level = m_warnings->GetMaxLevel();
  // At this level the voters concerned are already marked in the copy, so nobody else is touched.
  if (level == rlInform) return;
  for (uint32_t i = 0; CRespondent* voter = m_copy->GetRespondents()->GetAt(i); ++i) {
    if (level == rlVoterRevotes) {
      // Copy and ballot hold separate respondent objects, so the same voter is found by persistent
      // id, not by pointer.
      CRespondent* theirs = FindFirstMatch(m_ballot->GetRespondents(), [voter](const CRespondent* r) {
        return SameGuid(r->GetPersistID(), voter->GetPersistID());
      });
      // Only voters whose right to abstain differs from the ballot vote again. One newly added has
      // no counterpart and is left as is.
      if (theirs && theirs->GetAllowSkip() != voter->GetAllowSkip()) voter->SetFinished(false);
      continue;
    }
    // At the remaining levels everybody votes again; the erasing level also empties their earlier
    // answers.
    voter->SetFinished(false);
    if (level == rlAllRevoteErase) voter->GetRespondentData()->RemoveAll();
  }
}

void TBallotPage::UpdateControlStates() {
  if (!m_ballot) return;
  const int selected = GetSingleSelectedRow();
  auto listButtons = [&](TNextGrid* grid, TButton* up, TButton* down, TButton* remove, unsigned one, unsigned many,
                         bool tree) {
    const int count = grid->SelectedCount();
    // In a list of three rows, row 0 allows only down, row 2 only up, and -1 neither. Removing
    // needs just one or more selected rows.
    const bool upOn = selected > 0, downOn = selected >= 0 && selected<grid->RowCount() - 1, removeOn = count> 0;
    if (tree) {
      EnableControlTree(up, upOn, true);
      EnableControlTree(down, downOn, true);
      EnableControlTree(remove, removeOn, true);
    } else {
      up->SetEnabled(upOn);
      down->SetEnabled(downOn);
      remove->SetEnabled(removeOn);
    }
    remove->SetHint(LoadLvString(count < 2 ? one : many));
  };
  switch (ActivePage()) {
    case kGeneral: {
      // Read from the button and not from the copy, so the dependent options and the preview
      // follow the choice on screen.
      const bool rating = rbRating->Checked();
      EnableControlTree(xbWeighting, rating, true);
      EnableControlTree(cbScale, rating, true);
      EnableControlTree(xbAnonymous, !rbGroupMulti->Checked(), true);
      // The labels copy the state their control ended up with, so they run after the
      // EnableControlTree calls.
      lblWeighting->SetEnabled(xbWeighting->Enabled());
      lblScale->SetEnabled(cbScale->Enabled());
      lblScaleDesc->SetEnabled(cbScale->Enabled());
      lblAnonymousDesc->SetEnabled(xbAnonymous->Enabled());
      imgPreviewMulti->SetVisible(rbMulti->Checked());
      imgPreviewGroupMulti->SetVisible(rbGroupMulti->Checked());
      imgPreviewRating->SetVisible(rating);
      break;
    }
    case kVoters:
      listButtons(gvVoters, btnVotersSelectUp, btnVotersSelectDown, btnRemoveVoter, IDS_BALLOT_REMOVE_VOTER,
                  IDS_BALLOT_REMOVE_VOTERS, true);
      btnAddAll->SetEnabled(TeamDocument() != nullptr);
      break;
    case kCandidates:
      listButtons(gvCandidates, btnCandidatesSelectUp, btnCandidatesSelectDown, btnRemoveCandidate,
                  IDS_BALLOT_REMOVE_CANDIDATE, IDS_BALLOT_REMOVE_CANDIDATES, false);
      // The number of votes applies to multi votes only; its labels follow the field.
      seVotes->SetVisible(rbMulti->Checked());
      lblVotes->SetVisible(seVotes->Visible());
      lblVotesDesc->SetVisible(seVotes->Visible());
      break;
    case kCriteria:
      listButtons(gvCriteria, btnCriteriaSelectUp, btnCriteriaSelectDown, btnRemoveCriterion,
                  IDS_BALLOT_REMOVE_CRITERION, IDS_BALLOT_REMOVE_CRITERIA, true);
      break;
  }
}

void TBallotPage::ShowActivePageState() {
  // Page icons are refreshed here only for a ballot in the set-up state, and only if a host is
  // there to show them.
  if (!m_ballot || !m_host || m_ballot->GetVotingState() != vsSetup) return;
  const int active = ActivePage();
  if (active >= 0) m_host->SetPageIcon(active, true, IsPageComplete(active));
}
