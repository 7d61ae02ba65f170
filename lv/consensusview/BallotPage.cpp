#include "lv/consensusview/BallotPage.h"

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

namespace {

constexpr char16_t kPagesVisitedKey[] = u"\\Navigation\\PagesVisited";
constexpr int kBalloonError = 1;
constexpr int kDefaultScale = 5;
constexpr int kFrameHeight = 440, kWarningPanelHeight = 84;
// The survey stores a criterion weight under its key path and this slot.
constexpr char16_t kWeightSlot[] = u"_WEIGHT";

bool SameGuid(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }
bool IsNull(const GUID& g) { return SameGuid(g, GUID_NULL); }

std::u16string YesNo(bool yes) { return LoadLvString(yes ? IDS_BALLOT_YES : IDS_BALLOT_NO); }
std::u16string Trimmed(const std::u16string& text) { return groundwork::Trim(text.c_str()); }

template <class Control>
Control* Place(TWinControl* parent, TComponent* owner, const char16_t* name, const char16_t* caption, int left, int top,
               int width, int height) {
  auto* control = new Control(owner);
  if (name) control->SetName(name);
  control->SetParent(parent);
  if (caption) control->SetCaption(caption);
  control->SetBounds(left, top, width, height);
  return control;
}

TLabel* Blurb(TWinControl* parent, TComponent* owner, const char16_t* name, const char16_t* text, int top) {
  auto* label = Place<TLabel>(parent, owner, name, text, 8, top, 560, 44);
  label->SetWordWrap(true);
  label->SetAutoSize(false);
  return label;
}

// Whether another row than `except` shows the text in the column.
bool OtherRowHas(TNextGrid* grid, int column, int except, const std::u16string& text) {
  for (int r = 0; r < grid->RowCount(); ++r)
    if (r != except && grid->Cells(column, r) == text) return true;
  return false;
}

int ItemIndexOf(const TStrings& items, const std::u16string& text) {
  for (int i = 0; i < items.Count(); ++i)
    if (items.Strings(i) == text) return i;
  return -1;
}

int HighestSelected(TNextGrid* grid) {
  for (int r = grid->RowCount() - 1; r >= 0; --r)
    if (grid->Selected(r)) return r;
  return -1;
}

template <class T>
T* RowObject(TNextGrid* grid, int column, int row) {
  if (row < 0 || row >= grid->RowCount()) return nullptr;
  return static_cast<T*>(grid->Cell(column, row).ObjectReference());
}

// Holds the notifications of a subject while the document properties are copied.
template <class S>
class CHeld {
 public:
  explicit CHeld(S* subject) : m_subject(subject) {
    if (m_subject) m_subject->BeginUpdate();
  }
  ~CHeld() {
    if (m_subject) m_subject->EndUpdate();
  }
  CHeld(const CHeld&) = delete;
  CHeld& operator=(const CHeld&) = delete;

 private:
  S* m_subject;
};

// The stored bytes of a storage, in their form (text, UTF-8 or binary).
void CopyStorage(const CDataStorage& from, CDataStorage& to) {
  switch (from.GetType()) {
    case CDataStorage::ftBinary: {
      int32_t count = 0;
      from.GetBinary(nullptr, &count);
      std::vector<unsigned char> bytes(static_cast<size_t>(std::max(0, count)));
      if (count > 0 && from.GetBinary(bytes.data(), &count))
        to.SetBinary(bytes.data(), count);
      else
        to.Clear();
      break;
    }
    case CDataStorage::ftUTF8: to.SetUTF8(from.GetUTF8()); break;
    default: to.SetText(const_cast<CDataStorage&>(from).GetText()); break;
  }
}

}  // namespace

// ---- Construction ----

TBallotPage::TBallotPage(TComponent* owner) : TFrame(owner) {
  SetName(u"BallotPage");
  SetWidth(600);
  SetHeight(kFrameHeight);
  m_undo = std::make_unique<CUndoRedoManager<CBallotUndoRedo>>();
  m_teamObserver = std::make_unique<CObserverHelper<CTeamMembers, TBallotPage>>();
  m_teamObserver->SetOwner(this);
  m_teamMemberObserver = std::make_unique<CObserverHelper<CTeamMember, TBallotPage>>();
  m_teamMemberObserver->SetOwner(this);
  CreateControls();
  m_warnings = std::make_unique<CBallotWarningManager>(reWarningText);
  pcPages->SetActivePage(tsGeneral);
}

TBallotPage::~TBallotPage() {
  m_undo.reset();
  m_teamObserver.reset();
  m_teamMemberObserver.reset();
  m_warnings.reset();
  m_copy.reset();
}

void TBallotPage::CreateControls() {
  pnlWarningText = Place<TPanel>(this, this, u"pnlWarningText", u"", 0, 0, 600, kWarningPanelHeight);
  pnlWarningText->SetAlign(alTop);
  pnlWarningText->SetColor(clInfoBk);
  pnlWarningText->SetBevelOuter(bvNone);
  pnlWarningText->SetVisible(false);
  imgWarningImage = Place<TImage>(pnlWarningText, this, u"imgWarningImage", nullptr, 8, 8, 32, 32);
  reWarningText =
      Place<TRichEdit>(pnlWarningText, this, u"reWarningText", nullptr, 48, 6, 540, kWarningPanelHeight - 12);
  reWarningText->SetReadOnly(true);
  reWarningText->SetBorderStyle(TBorderStyle::bsNone);
  reWarningText->SetBorderVisible(false);
  reWarningText->Font().SetSize(8);
  reWarningText->DefAttributes().SetSize(8);
  reWarningText->SetTabStop(false);
  reWarningText->SetColor(clInfoBk);

  pcPages = Place<TPageControl>(this, this, u"pcPages", nullptr, 0, 64, 600, 336);
  pcPages->SetAlign(alClient);
  auto sheet = [&](const char16_t* name, const char16_t* caption, int tag) {
    auto* page = new TTabSheet(this);
    page->SetName(name);
    page->SetCaption(caption);
    page->SetPageControl(pcPages);
    page->SetTag(tag);
    page->SetTabVisible(false);
    return page;
  };
  tsGeneral = sheet(u"tsGeneral", u"General", kGeneral);
  tsVoters = sheet(u"tsVoters", u"Voters", kVoters);
  tsCandidates = sheet(u"tsCandidates", u"Candidates", kCandidates);
  tsCriteria = sheet(u"tsCriteria", u"Criteria", kCriteria);

  // General.
  lblGeneralBlurb = Blurb(tsGeneral, this, u"lblGeneralBlurb",
                          u"Enter the central issue that the team decides on and choose how the team votes.", 8);
  stIssue = Place<TLabel>(tsGeneral, this, u"stIssue", u"&Central issue:", 8, 48, 100, 16);
  ebCentralIssue = Place<TEdit>(tsGeneral, this, u"ebCentralIssue", nullptr, 8, 66, 560, 22);
  stIssue->SetFocusControl(ebCentralIssue);
  ebCentralIssue->OnExit = [this](TObject*) { OnCentralIssueExit(); };
  ebCentralIssue->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
    if (ebCentralIssue->CanFocus()) ebCentralIssue->SetFocus();
  };
  pnlBallotType = Place<TPanel>(tsGeneral, this, u"pnlBallotType", u"", 8, 100, 330, 200);
  pnlBallotType->SetBevelOuter(bvNone);
  Place<TLabel>(pnlBallotType, this, u"lblBallotType", u"Ballot type", 0, 0, 200, 16);
  Place<TLabel>(tsGeneral, this, u"lblBallotPreview", u"Ballot preview", 350, 100, 200, 16);
  struct TypeRow {
    TRadioButton** button;
    const char16_t* name;
    const char16_t* caption;
    const char16_t* description;
    TImage** preview;
    const char16_t* previewName;
  };
  const TypeRow types[] = {
      {&rbMulti, u"rbMulti", u"&Multi-vote", u"Each voter votes for a set number of candidates.", &imgPreviewMulti,
       u"imgPreviewMulti"},
      {&rbGroupMulti, u"rbGroupMulti", u"&Group multi-vote", u"The group as a whole casts votes for each candidate.",
       &imgPreviewGroupMulti, u"imgPreviewGroupMulti"},
      {&rbRating, u"rbRating", u"&Rating-vote", u"Each voter evaluates the candidates on a set of criteria.",
       &imgPreviewRating, u"imgPreviewRating"},
  };
  for (int i = 0; i < 3; ++i) {
    const TypeRow& row = types[i];
    *row.button = Place<TRadioButton>(pnlBallotType, this, row.name, row.caption, 0, 24 + i * 56, 300, 20);
    (*row.button)->SetTag(i);
    (*row.button)->OnClick = [this](TObject* sender) { OnBallotTypeChange(sender); };
    auto* description = Place<TLabel>(pnlBallotType, this, nullptr, row.description, 18, 46 + i * 56, 300, 28);
    description->SetWordWrap(true);
    description->SetAutoSize(false);
    *row.preview = Place<TImage>(tsGeneral, this, row.previewName, nullptr, 350, 124, 200, 150);
  }
  rbMulti->SetChecked(true);

  // Voters.
  lblVotersBlurb =
      Blurb(tsVoters, this, u"lblVotersBlurb",
            u"Add the voters: pick team members from the list, type other names, or add the whole team.", 8);
  auto makeGrid = [&](TWinControl* parent, const char16_t* name, int tag) {
    auto* grid = Place<TNextGrid>(parent, this, name, nullptr, 8, 56, 440, 208);
    grid->SetTag(tag);
    grid->SetOptions(goHeader | goMultiSelect | goSelectFullRow | goGrid);
    grid->SetShowInput(true);
    grid->SetGridLinesColor(clSilver);
    grid->OnEnter = [this, grid](TObject*) { OnGridViewEnter(grid); };
    grid->OnInputAdded = [this](TObject*) { OnGridInputAdded(); };
    grid->OnKeyDown = [this, grid](TObject*, WORD& key, TShiftState) { OnGridKeyDown(grid, key); };
    grid->OnEditAccept = [this](TObject* sender, int c, int r, std::u16string& value, bool& accept) {
      OnGridEditAccept(sender, c, r, value, accept);
    };
    return grid;
  };
  gvVoters = makeGrid(tsVoters, u"gvVoters", 0);
  gvVoters->SetInputCaption(u"Click here to add a voter");
  gcName = new TNxComboBoxColumn(gvVoters);
  gcName->SetName(u"gcName");
  gcName->Header().SetCaption(u"Name");
  gcName->SetWidth(220);
  gvVoters->Columns().AddColumn(gcName);
  gcCanAbstain = new TNxComboBoxColumn(gvVoters);
  gcCanAbstain->SetName(u"gcCanAbstain");
  gcCanAbstain->Header().SetCaption(u"Can Abstain");
  gcCanAbstain->SetStyle(cbsDropDownList);
  gcCanAbstain->Items().Add(YesNo(false));
  gcCanAbstain->Items().Add(YesNo(true));
  gcCanAbstain->SetDefaultValue(YesNo(false));
  gcCanAbstain->SetWidth(100);
  gvVoters->Columns().AddColumn(gcCanAbstain);
  gcVoted = new TNxTextColumn(gvVoters);
  gcVoted->SetName(u"gcVoted");
  gcVoted->Header().SetCaption(u"Voted");
  gcVoted->SetDefaultValue(YesNo(false));
  gcVoted->SetOptions(gcVoted->Options() & ~coEditing);
  gcVoted->SetWidth(80);
  gvVoters->Columns().AddColumn(gcVoted);
  gvVoters->OnInputAccept = [this](TObject*, bool& accept) { OnAddVoter(accept); };
  gvVoters->OnChange = [this](TObject*, int c, int r) { OnVotersChange(c, r); };
  auto button = [&](TWinControl* parent, const char16_t* name, const char16_t* caption, int top, int tag) {
    auto* b = Place<TButton>(parent, this, name, caption, 456, top, 130, 24);
    b->SetTag(tag);
    return b;
  };
  btnVotersSelectUp = button(tsVoters, u"btnVotersSelectUp", u"Move Up", 56, -1);
  btnVotersSelectDown = button(tsVoters, u"btnVotersSelectDown", u"Move Down", 84, 1);
  btnRemoveVoter = button(tsVoters, u"btnRemoveVoter", u"Remove voter", 120, 0);
  btnAddAll = button(tsVoters, u"btnAddAll", u"Add all team members", 148, 0);
  btnVotersSelectUp->OnClick = [this](TObject*) { OnMoveRowClick(-1); };
  btnVotersSelectDown->OnClick = [this](TObject*) { OnMoveRowClick(1); };
  btnRemoveVoter->OnClick = [this](TObject*) { OnRemoveVotersClick(); };
  btnAddAll->OnClick = [this](TObject*) { OnAddAllClick(); };
  xbAnonymous = Place<TCheckBox>(tsVoters, this, u"xbAnonymous", u"Use &anonymous voting", 8, 274, 300, 20);
  xbAnonymous->OnClick = [this](TObject*) { OnAnonymousClick(); };
  lblAnonymousDesc =
      Place<TLabel>(tsVoters, this, u"lblAnonymousDesc",
                    u"Individual voting results are not available for an anonymous vote.", 26, 296, 540, 16);

  // Candidates.
  lblCandidatesBlurb = Blurb(tsCandidates, this, u"lblCandidatesBlurb",
                             u"Add the candidates: the options among which the team chooses.", 8);
  gvCandidates = makeGrid(tsCandidates, u"gvCandidates", 1);
  gvCandidates->SetInputCaption(u"Click here to add a candidate");
  gcComments = new TNxImageColumn(gvCandidates);
  gcComments->SetName(u"gcComments");
  gcComments->SetWidth(24);
  gcComments->SetDefaultValue(u"3");
  gcComments->SetOptions(gcComments->Options() & ~(coCanInput | coEditing));
  if (UIModule) gcComments->SetImages(UIModule->imlConsensusCommon);
  gvCandidates->Columns().AddColumn(gcComments);
  gcCandidate = new TNxTextColumn(gvCandidates);
  gcCandidate->SetName(u"gcCandidate");
  gcCandidate->Header().SetCaption(u"Candidate");
  gcCandidate->SetWidth(380);
  gvCandidates->Columns().AddColumn(gcCandidate);
  gvCandidates->OnInputAccept = [this](TObject*, bool& accept) { OnAddCandidate(accept); };
  gvCandidates->OnChange = [this](TObject*, int c, int r) { OnCandidatesChange(c, r); };
  gvCandidates->OnSelectCell = [this](TObject*, int, int) { OnCandidatesSelect(); };
  gvCandidates->OnCellClick = [this](TObject*, int c, int) {
    if (c == 0 && m_host) m_host->EditComments();
  };
  btnCandidatesSelectUp = button(tsCandidates, u"btnCandidatesSelectUp", u"Move Up", 56, -1);
  btnCandidatesSelectDown = button(tsCandidates, u"btnCandidatesSelectDown", u"Move Down", 84, 1);
  btnRemoveCandidate = button(tsCandidates, u"btnRemoveCandidate", u"Remove candidate", 120, 0);
  btnCandidatesSelectUp->OnClick = [this](TObject*) { OnMoveRowClick(-1); };
  btnCandidatesSelectDown->OnClick = [this](TObject*) { OnMoveRowClick(1); };
  btnRemoveCandidate->OnClick = [this](TObject*) { OnRemoveCandidatesClick(); };
  lblVotes = Place<TLabel>(tsCandidates, this, u"lblVotes", u"&Choices per voter:", 8, 276, 120, 16);
  seVotes = Place<TSpinEdit>(tsCandidates, this, u"seVotes", nullptr, 130, 272, 60, 22);
  seVotes->SetMin(1);
  seVotes->SetMax(1);
  seVotes->SetValue(1);
  seVotes->SetIncrement(1);
  lblVotes->SetFocusControl(seVotes);
  seVotes->OnChange = [this](TObject*) { OnChoicesPerVoterChange(); };
  lblVotesDesc = Place<TLabel>(tsCandidates, this, u"lblVotesDesc",
                               u"Each voter is allowed to vote for a specific number of eligible candidates. The "
                               u"number of allowed choices is usually less than the number of candidates.",
                               8, 300, 560, 32);
  lblVotesDesc->SetWordWrap(true);
  lblVotesDesc->SetAutoSize(false);

  // Criteria.
  lblCriteriaBlurb = Blurb(tsCriteria, this, u"lblCriteriaBlurb",
                           u"Enter criteria values from negative to positive, for example, Strongly Disagree to "
                           u"Strongly Agree. Negative criteria are associated with low numbers on the scale; positive "
                           u"criteria are associated with high numbers on the scale.",
                           8);
  gvCriteria = makeGrid(tsCriteria, u"gvCriteria", 2);
  gvCriteria->SetInputCaption(u"Click here to add a criterion");
  gcCriteriaComments = new TNxImageColumn(gvCriteria);
  gcCriteriaComments->SetName(u"gcCriteriaComments");
  gcCriteriaComments->SetWidth(24);
  gcCriteriaComments->SetDefaultValue(u"3");
  gcCriteriaComments->SetOptions(gcCriteriaComments->Options() & ~(coCanInput | coEditing));
  if (UIModule) gcCriteriaComments->SetImages(UIModule->imlConsensusCommon);
  gvCriteria->Columns().AddColumn(gcCriteriaComments);
  gcCriteria = new TNxTextColumn(gvCriteria);
  gcCriteria->SetName(u"gcCriteria");
  gcCriteria->Header().SetCaption(u"Criteria");
  gcCriteria->SetWidth(200);
  gvCriteria->Columns().AddColumn(gcCriteria);
  gcLegend = new TNxComboBoxColumn(gvCriteria);
  gcLegend->SetName(u"gcLegend");
  gcLegend->Header().SetCaption(u"Legend");
  gcLegend->SetWidth(190);
  for (unsigned id = IDS_BALLOT_LEGEND_LOW_HIGH; id <= IDS_BALLOT_LEGEND_COLD_HOT; ++id)
    gcLegend->Items().Add(LoadLvString(id));
  SortComboStrings(gcLegend);
  gvCriteria->Columns().AddColumn(gcLegend);
  gvCriteria->OnInputAccept = [this](TObject*, bool& accept) { OnAddCriterion(accept); };
  gvCriteria->OnChange = [this](TObject*, int c, int r) { OnCriteriaChange(c, r); };
  gvCriteria->OnSelectCell = [this](TObject*, int, int) { OnCriteriaSelect(); };
  gvCriteria->OnCellClick = [this](TObject*, int c, int) {
    if (c == 0 && m_host) m_host->EditComments();
  };
  btnCriteriaSelectUp = button(tsCriteria, u"btnCriteriaSelectUp", u"Move Up", 56, -1);
  btnCriteriaSelectDown = button(tsCriteria, u"btnCriteriaSelectDown", u"Move Down", 84, 1);
  btnRemoveCriterion = button(tsCriteria, u"btnRemoveCriterion", u"Remove criterion", 120, 0);
  btnCriteriaSelectUp->OnClick = [this](TObject*) { OnMoveRowClick(-1); };
  btnCriteriaSelectDown->OnClick = [this](TObject*) { OnMoveRowClick(1); };
  btnRemoveCriterion->OnClick = [this](TObject*) { OnRemoveCriterionClick(); };
  lblScale = Place<TLabel>(tsCriteria, this, u"lblScale", u"&Scale:", 8, 276, 50, 16);
  cbScale = Place<TComboBox>(tsCriteria, this, u"cbScale", nullptr, 60, 272, 90, 22);
  cbScale->SetStyle(csDropDownList);
  for (int n = 3; n <= 10; ++n) cbScale->Items().Add(u"1..." + groundwork::BaseIntToStr(n, 10));
  lblScale->SetFocusControl(cbScale);
  cbScale->OnChange = [this](TObject*) { OnScaleChange(); };
  lblScaleDesc = Place<TLabel>(tsCriteria, this, u"lblScaleDesc", u"The number of points on which voters rate.", 160,
                               276, 300, 16);
  xbWeighting = Place<TCheckBox>(tsCriteria, this, u"xbWeighting", u"Each &user weights criteria", 8, 304, 300, 20);
  xbWeighting->OnClick = [this](TObject*) { OnUseWeightingClick(); };
  lblWeighting = Place<TLabel>(tsCriteria, this, u"lblWeighting",
                               u"Every voter also says how much each criterion counts.", 26, 326, 540, 16);

  // Back, Next and Finish.
  pnlTabButtons = Place<TPanel>(this, this, u"pnlTabButtons", u"", 0, 400, 600, 40);
  pnlTabButtons->SetAlign(alBottom);
  pnlTabButtons->SetBevelOuter(bvNone);
  btnBack = Place<TButton>(pnlTabButtons, this, u"btnBack", u"< &Back", 330, 8, 80, 24);
  btnNext = Place<TButton>(pnlTabButtons, this, u"btnNext", u"&Next >", 414, 8, 80, 24);
  btnNext->SetDefault(true);
  btnFinish = Place<TButton>(pnlTabButtons, this, u"btnFinish", u"Finis&h", 508, 8, 80, 24);
  btnBack->OnClick = [this](TObject*) { OnBackClick(); };
  btnNext->OnClick = [this](TObject*) { OnNextClick(); };
  btnFinish->OnClick = [this](TObject*) { OnFinishedClick(); };
}

// ---- Helpers ----

TTabSheet* TBallotPage::PageSheet(int page) const {
  switch (page) {
    case kGeneral: return tsGeneral;
    case kVoters: return tsVoters;
    case kCandidates: return tsCandidates;
    case kCriteria: return tsCriteria;
  }
  return nullptr;
}

int TBallotPage::ActivePage() const { return pcPages->ActivePageIndex(); }

CMatrixQuestion* TBallotPage::Matrix(CConsensusDocument* document) const {
  return document ? document->GetMatrixQuestion() : nullptr;
}

CTeamDocument* TBallotPage::TeamDocument() const {
  if (!m_ballot) return nullptr;
  return dynamic_cast<CTeamDocument*>(m_ballot->QueryDocument(CTeamDocument::GetClassGuid()));
}

bool TBallotPage::IsHiddenRespondent(const CRespondent* respondent) const {
  return respondent && SameGuid(respondent->GetPersistID(), m_groupRespondentId) && !IsNull(m_groupRespondentId);
}

bool TBallotPage::IsHiddenQuestion(const CQuestion* question) const {
  if (!question) return false;
  const GUID id = question->GetPersistID();
  return (!IsNull(m_multiQuestionId) && SameGuid(id, m_multiQuestionId)) ||
         (!IsNull(m_groupQuestionId) && SameGuid(id, m_groupQuestionId));
}

bool TBallotPage::ErrorBox(unsigned id) {
  ShowMessageBox(LoadLvString(id), mtError, MsgDlgSet({mbOK}));
  return false;
}

void TBallotPage::RecordEdit(int undoPage, int redoPage) {
  if (!m_copy) return;
  const int active = ActivePage();
  m_undo->Add(new CBallotUndoRedo(m_copy.get(), undoPage < 0 ? active : undoPage, redoPage < 0 ? active : redoPage));
  // Edits reach the copy's parts, whose flags the copy does not see: every recorded edit
  // marks the copy itself (change tracking is off, so the project's flag stays).
  m_copy->CPersist<CConsensusDocument>::SetDirty(true);
}

void TBallotPage::UpdateBackNext(int page) {
  UpdateEnabledPages();
  btnBack->SetEnabled(PageSheet(page) != m_firstEnabledPage);
  btnNext->SetEnabled(PageSheet(page) != m_lastEnabledPage);
}

void TBallotPage::SetAllPageIcons() {
  if (!m_host) return;
  for (int page = kGeneral; page < kPageCount; ++page)
    m_host->SetPageIcon(page, IsPageVisited(PageSheet(page)->Tag()), IsPageComplete(page));
}

void TBallotPage::AddPendingInputRows() {
  for (TNextGrid* grid : {gvVoters, gvCandidates, gvCriteria})
    if (grid->Editing() && grid->EditingRow() == kNxInputRow) grid->ApplyEditing();
  // A row typed into the input row but not yet entered.
  for (TNextGrid* grid : {gvVoters, gvCandidates, gvCriteria})
    if (!IsGridInputRowUnchanged(grid)) grid->AcceptInput();
}

void TBallotPage::RecordPageLeft() {
  const int active = ActivePage();
  if (active < 0) return;
  if (m_host) m_host->SetPageIcon(active, true, IsPageComplete(active));
  MarkPageVisited(pcPages->ActivePage()->Tag());
}

// ---- The set-up ----

void TBallotPage::BeginSetup(CConsensusDocument* document, IBallotPageHost* host) {
  m_host = host;
  m_ballot = document;
  m_copy.reset(CloneDocument(document));
  if (!m_copy) return;
  m_undo = std::make_unique<CUndoRedoManager<CBallotUndoRedo>>();
  EnsureHiddenItems(m_copy.get());
  UpdateFromDocument(m_copy.get(), kGeneral);
  EnableNavigation(true);
  if (m_host) {
    m_host->LayoutNavigationPanel(m_copy->GetBallotType());
    m_host->HighlightNavigationPage(ActivePage());
    m_host->ShowBallotTasksPane();
  }
  pnlTabButtons->SetVisible(true);
  if (CPropertyMap* map = m_copy->GetPropertyMap()) {
    if (map->Contains(kPagesVisitedKey, false))
      m_pagesVisited = static_cast<uint16_t>(groundwork::BaseStrToInt(map->GetValue(kPagesVisitedKey), 0));
    else
      map->SetValue(kPagesVisitedKey, groundwork::BaseIntToStr(m_pagesVisited, 10).c_str());
  }
  SetAllPageIcons();
  if (m_copy->GetVotingState() == vsSetup) {
    m_warnings->Clear();
    m_warnings->Refresh();
    pnlWarningText->BringToFront();
    pnlWarningText->SetVisible(false);
    UpdateWarnings();
  }
  m_copy->CPersist<CConsensusDocument>::SetTrackChanges(false);
  m_copy->CPersist<CConsensusDocument>::SetDirty(false);
  m_copy->CPersist<CSurveyDocument>::SetTrackChanges(false);
  m_copy->CPersist<CSurveyDocument>::SetDirty(false);
}

void TBallotPage::UpdateFromDocument(CConsensusDocument* document, int page) {
  if (!document) return;
  m_loading = true;
  CMatrixQuestion* matrix = Matrix(document);
  RefreshTeamChoices();
  UpdateEnabledPages();
  ShowPage(page, /*record=*/false);
  UpdateBackNext(ActivePage());
  if (m_host) m_host->HighlightNavigationPage(ActivePage());

  EnableOptionHandlers(false);
  const int type = document->GetBallotType();
  rbMulti->SetChecked(type == CConsensusDocument::btMultiVote);
  rbGroupMulti->SetChecked(type == CConsensusDocument::btGroupMultiVote);
  rbRating->SetChecked(type == CConsensusDocument::btRatingVote);
  xbWeighting->SetChecked(document->GetUseWeighting());
  xbAnonymous->SetChecked(document->GetAnonymous());
  seVotes->SetMax(std::max(1, matrix ? matrix->GetItems()->GetCount() : 1));
  seVotes->SetValue(document->GetVotesPerVoter());
  EnableOptionHandlers(true);

  CSection* section = document->GetSections()->GetAt(0);
  ebCentralIssue->SetText(section ? section->GetCaption() : u"");
  ebCentralIssue->SetModified(false);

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
  if (!members->IsAttached(m_teamObserver.get())) members->Attach(m_teamObserver.get());
  gcName->Items().Clear();
  for (uint32_t i = 0; CTeamMember* member = members->GetAt(i); ++i) {
    if (!member->CSubject<CTeamMember>::IsAttached(m_teamMemberObserver.get()))
      member->CSubject<CTeamMember>::Attach(m_teamMemberObserver.get());
    const std::u16string name = member->GetName();
    if (m_copy && FindFirstMatch(m_copy->GetRespondents(), CRespondentFind(name))) continue;
    if (ItemIndexOf(gcName->Items(), name) < 0) gcName->Items().Add(name);
  }
}

void TBallotPage::LoadVoters(CConsensusDocument* document) {
  if (document->GetBallotType() == CConsensusDocument::btGroupMultiVote) return;
  auto handler = std::move(gvVoters->OnChange);
  gvVoters->OnChange = nullptr;
  for (uint32_t i = 0; CRespondent* voter = document->GetRespondents()->GetAt(i); ++i) {
    if (IsHiddenRespondent(voter)) continue;
    const int row = gvVoters->RowCount();
    gvVoters->AddRow();
    gvVoters->Cell(0, row).SetObjectReference(voter);
    gvVoters->SetCells(0, row, voter->GetName());
    gvVoters->SetCells(1, row, YesNo(voter->GetAllowSkip()));
    gvVoters->SetCells(2, row, YesNo(voter->GetFinished()));
  }
  gvVoters->OnChange = std::move(handler);
}

void TBallotPage::LoadCandidates(CConsensusDocument* document) {
  CMatrixQuestion* matrix = Matrix(document);
  if (!matrix) return;
  auto handler = std::move(gvCandidates->OnChange);
  gvCandidates->OnChange = nullptr;
  for (uint32_t i = 0; CMatrixItem* candidate = matrix->GetItems()->GetAt(i); ++i) {
    const int row = gvCandidates->RowCount();
    gvCandidates->AddRow();
    gvCandidates->Cell(1, row).SetObjectReference(candidate);
    gvCandidates->SetCells(1, row, candidate->GetCaption());
    gvCandidates->Cell(0, row).SetAsInteger(*candidate->GetComments() ? kCommentsImage : kNoCommentsImage);
  }
  gvCandidates->OnChange = std::move(handler);
}

void TBallotPage::LoadCriteria(CConsensusDocument* document) {
  std::u16string legend = LoadLvString(IDS_BALLOT_LEGEND_LOW_HIGH);
  int scale = kDefaultScale;
  CMatrixQuestion* matrix = Matrix(document);
  if (matrix && document->GetBallotType() == CConsensusDocument::btRatingVote) {
    auto handler = std::move(gvCriteria->OnChange);
    gvCriteria->OnChange = nullptr;
    bool first = true;
    for (uint32_t i = 0; CQuestion* question = matrix->GetQuestions()->GetAt(i); ++i) {
      auto* criterion = dynamic_cast<CChoiceQuestion*>(question);
      if (IsHiddenQuestion(question) || !criterion || !*criterion->GetCaption()) continue;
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
  cbScale->SetItemIndex(ItemIndexOf(cbScale->Items(), u"1..." + groundwork::BaseIntToStr(scale, 10)));
  cbScale->OnChange = std::move(handler);
}

void TBallotPage::UpdateEnabledPages() {
  if (!m_copy) return;
  const int type = m_copy->GetBallotType();
  tsVoters->SetEnabled(type != CConsensusDocument::btGroupMultiVote);
  tsCriteria->SetEnabled(type == CConsensusDocument::btRatingVote);
  m_firstEnabledPage = nullptr;
  m_lastEnabledPage = nullptr;
  for (int p = 0; p < kPageCount && !m_firstEnabledPage; ++p)
    if (PageSheet(p)->Enabled()) m_firstEnabledPage = PageSheet(p);
  for (int p = kPageCount - 1; p >= 0 && !m_lastEnabledPage; --p)
    if (PageSheet(p)->Enabled()) m_lastEnabledPage = PageSheet(p);
}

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
  AddPendingInputRows();
  RecordPageLeft();
  ShowPage(page, /*record=*/true);
  if (m_host) {
    m_host->HighlightNavigationPage(page);
    if (page == kCandidates || page == kCriteria)
      m_host->ShowCommentsPane();
    else
      m_host->ShowBallotTasksPane();
  }
}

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
  if (tag < 0 || tag >= 16) return;
  m_pagesVisited = static_cast<uint16_t>(m_pagesVisited | (1u << tag));
  if (m_ballot && m_ballot->GetPropertyMap())
    m_ballot->GetPropertyMap()->SetValue(kPagesVisitedKey, groundwork::BaseIntToStr(m_pagesVisited, 10).c_str());
}

void TBallotPage::ClearPageVisited(int tag) {
  if (tag < 0 || tag >= 16) return;
  m_pagesVisited = static_cast<uint16_t>(m_pagesVisited & ~(1u << tag));
  if (m_ballot && m_ballot->GetPropertyMap())
    m_ballot->GetPropertyMap()->SetValue(kPagesVisitedKey, groundwork::BaseIntToStr(m_pagesVisited, 10).c_str());
}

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

void TBallotPage::OnFinishedClick() {
  if (!m_copy) return;
  AddPendingInputRows();
  RecordPageLeft();
  if (!CheckPageFilled(ebCentralIssue)) return;
  if (!rbGroupMulti->Checked() && !CheckPageFilled(gvVoters)) return;
  if (!CheckPageFilled(gvCandidates)) return;
  if (rbRating->Checked() && !CheckPageFilled(gvCriteria)) return;
  // The text of the issue may not have been left yet.
  OnCentralIssueExit();
  if (m_copy->GetBallotType() != CConsensusDocument::btGroupMultiVote)
    m_copy->SetVotesPerVoter(std::min(m_copy->GetVotesPerVoter(), static_cast<int>(seVotes->Value())));
  EnableNavigation(false);
  CommitSetup(/*final=*/true);
  m_copy.reset();
  m_undo = std::make_unique<CUndoRedoManager<CBallotUndoRedo>>();
  const int type = m_ballot->GetBallotType();
  if (type == CConsensusDocument::btMultiVote) ClearPageVisited(kCriteria);
  if (type == CConsensusDocument::btGroupMultiVote) {
    ClearPageVisited(kCriteria);
    ClearPageVisited(kVoters);
  }
  m_ballot->ClearResponses();
  if (m_host) m_host->OnSetupFinished();
}

void TBallotPage::CommitSetup(bool final) {
  if (!m_copy || !m_ballot) return;
  CRuntimeManager& runtime = CRuntimeManager::Instance();
  const bool wasDirty = runtime.IsDirty();
  if (m_copy->GetBallotType() == CConsensusDocument::btRatingVote && m_ballot->GetUseWeighting() &&
      !m_copy->GetUseWeighting())
    m_copy->RemoveResponses(kWeightSlot);
  CMatrixQuestion* matrix = Matrix(m_copy.get());
  if (final && matrix) {
    CQuestions* criteria = matrix->GetQuestions();
    CRespondents* voters = m_copy->GetRespondents();
    auto removeCriteria = [&](const GUID& keep) {
      for (int i = criteria->GetCount() - 1; i >= 0; --i) {
        CQuestion* criterion = criteria->GetAt(static_cast<uint32_t>(i));
        const GUID id = criterion->GetPersistID();
        if (!IsNull(keep) && SameGuid(id, keep)) continue;
        if (SameGuid(id, m_groupQuestionId)) m_groupQuestionId = GUID_NULL;
        if (SameGuid(id, m_multiQuestionId)) m_multiQuestionId = GUID_NULL;
        criteria->Remove(criterion);
      }
    };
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
        removeHiddenCriterion(m_groupQuestionId);
        removeHiddenCriterion(m_multiQuestionId);
        removeGroupVoter();
        break;
      case CConsensusDocument::btMultiVote:
        removeGroupVoter();
        if (!IsNull(m_multiQuestionId)) removeCriteria(m_multiQuestionId);
        break;
      case CConsensusDocument::btGroupMultiVote:
        for (int i = voters->GetCount() - 1; i >= 0; --i) {
          CRespondent* r = voters->GetAt(static_cast<uint32_t>(i));
          if (!SameGuid(r->GetPersistID(), m_groupRespondentId)) voters->Remove(r);
        }
        if (!IsNull(m_groupQuestionId)) removeCriteria(m_groupQuestionId);
        break;
    }
    if (*m_copy->GetSource() && m_copy->GetBallotType() != CConsensusDocument::btRatingVote) m_copy->SetSource(u"");
  }
  ApplyRevoteRule();
  SyncDocumentProperties();
  CloneDocument(m_copy.get(), m_ballot);
  if (auto* project = dynamic_cast<CProjectDocument*>(m_ballot->GetParent())) {
    CDataItem* item = m_ballot->GetDataItem();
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
  if (level == rlInform) return;
  for (uint32_t i = 0; CRespondent* voter = m_copy->GetRespondents()->GetAt(i); ++i) {
    if (level == rlVoterRevotes) {
      CRespondent* theirs = FindFirstMatch(m_ballot->GetRespondents(), [voter](const CRespondent* r) {
        return SameGuid(r->GetPersistID(), voter->GetPersistID());
      });
      if (theirs && theirs->GetAllowSkip() != voter->GetAllowSkip()) voter->SetFinished(false);
      continue;
    }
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
      const bool rating = rbRating->Checked();
      EnableControlTree(xbWeighting, rating, true);
      EnableControlTree(cbScale, rating, true);
      EnableControlTree(xbAnonymous, !rbGroupMulti->Checked(), true);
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
  if (!m_ballot || !m_host || m_ballot->GetVotingState() != vsSetup) return;
  const int active = ActivePage();
  if (active >= 0) m_host->SetPageIcon(active, true, IsPageComplete(active));
}

// ---- Options ----

void TBallotPage::EnsureHiddenItems(CConsensusDocument* copy) {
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

void TBallotPage::ShowPage(int page, bool record) {
  if (record) RecordEdit(ActivePage(), page);
  EnableOptionHandlers(false);
  if (TTabSheet* sheet = PageSheet(page)) pcPages->SetActivePage(sheet);
  EnableOptionHandlers(true);
}

void TBallotPage::EnableOptionHandlers(bool on) { m_optionHandlers = on; }

void TBallotPage::EnableNavigation(bool on) {
  pcPages->SetEnabled(on);
  pnlTabButtons->SetEnabled(on);
  if (m_host) m_host->EnableNavigationPanel(on);
}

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
    if (copyContent && content && help->GetInternalStorage())
      CopyStorage(*content, *copyContent);
    else if (copyContent)
      copyContent->Clear();
  }
}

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
  return m_copy && (m_copy->CPersist<CConsensusDocument>::IsDirty() || m_copy->CPersist<CSurveyDocument>::IsDirty());
}

void TBallotPage::SetCommentsIcon(TNextGrid* grid, const std::u16string& comments, int row) {
  if (!grid || row < 0 || row >= grid->RowCount()) return;
  auto handler = std::move(grid->OnChange);
  grid->OnChange = nullptr;
  grid->Cell(0, row).SetAsInteger(comments.empty() ? kNoCommentsImage : kCommentsImage);
  grid->OnChange = std::move(handler);
  grid->Invalidate();
}

void TBallotPage::OnBallotTypeChange(TObject* sender) {
  auto* button = dynamic_cast<TRadioButton*>(sender);
  if (!button || !m_optionHandlers || !m_copy) return;
  if (button->Tag() == m_copy->GetBallotType()) return;
  RecordEdit();
  m_copy->SetBallotType(static_cast<CConsensusDocument::CBallotType>(button->Tag()));
  UpdateWarnings();
  UpdateBackNext(ActivePage());
  if (m_host) {
    m_host->LayoutNavigationPanel(m_copy->GetBallotType());
    for (int page : {kVoters, kCriteria}) m_host->SetPageIcon(page, IsPageVisited(page), IsPageComplete(page));
  }
}

void TBallotPage::OnAnonymousClick() {
  if (!m_optionHandlers || !m_copy) return;
  RecordEdit();
  m_copy->SetAnonymous(xbAnonymous->Checked());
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
  if (seVotes->Text() == u"0") {
    auto handler = std::move(seVotes->OnChange);
    seVotes->OnChange = nullptr;
    seVotes->SetText(groundwork::BaseIntToStr(static_cast<int>(seVotes->Value()), 10));
    seVotes->OnChange = std::move(handler);
  }
  const int typed = groundwork::BaseStrToInt(seVotes->Text().c_str(), -1);
  if (!m_copy || typed == -1) return;
  RecordEdit();
  m_copy->SetVotesPerVoter(static_cast<int>(seVotes->Value()));
}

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
  if (!section || !ebCentralIssue->Modified() || ebCentralIssue->Text() == section->GetCaption()) return;
  RecordEdit();
  section->SetCaption(ebCentralIssue->Text().c_str());
}

void TBallotPage::OnGridEditAccept(TObject* sender, int column, int row, std::u16string& value, bool& accept) {
  if (!accept || row < 0) return;
  // The Can Abstain choice records its own step.
  if (sender == gvVoters && column == 1) return OnAbstainChange(value);
  RecordEdit();
}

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
  if (m_host) m_host->CommitPaneComments();
  HandOverCommentTarget(gvCandidates);
}

void TBallotPage::OnCriteriaSelect() {
  if (m_host) m_host->CommitPaneComments();
  HandOverCommentTarget(gvCriteria);
}

// ---- The lists ----

TNextGrid* TBallotPage::GetActiveGrid() const {
  switch (ActivePage()) {
    case kVoters: return gvVoters;
    case kCandidates: return gvCandidates;
    case kCriteria: return gvCriteria;
  }
  return nullptr;
}

int TBallotPage::GetSingleSelectedRow(TNextGrid* grid) const {
  if (!grid) grid = GetActiveGrid();
  if (!grid || grid->SelectedCount() != 1) return -1;
  for (int r = 0; r < grid->RowCount(); ++r)
    if (grid->Selected(r)) return r;
  return -1;
}

void TBallotPage::OnAddVoter(bool& accept) {
  const std::u16string name = Trimmed(gcName->InputValue());
  gcName->SetInputValue(name);
  if (name.empty() || Trimmed(gcCanAbstain->InputValue()).empty()) {
    accept = false;
    return;
  }
  if (OtherRowHas(gvVoters, 0, -1, name)) {
    accept = false;
    ErrorBox(IDS_BALLOT_DUPLICATE_VOTERS);
    gcName->SetInputValue(u"");
    return;
  }
  accept = true;
  RecordEdit();
  gcCanAbstain->SetDefaultValue(gcCanAbstain->InputValue());
  gcVoted->SetInputValue(YesNo(false));
}

void TBallotPage::OnVotersChange(int column, int row) {
  if (column < 0 || column >= gvVoters->Columns().Count() || row < 0 || row >= gvVoters->RowCount() || !m_copy) return;
  CRespondent* voter = RowObject<CRespondent>(gvVoters, 0, row);
  if (!voter && column == 0) {
    voter = new CRespondent(m_copy.get());
    m_copy->GetRespondents()->Add(voter);
    gvVoters->Cell(0, row).SetObjectReference(voter);
    gvVoters->ScrollToRow(row);
  }
  if (!voter) return;
  const std::u16string text = Trimmed(gvVoters->Cells(column, row));
  if (text.empty()) {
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
    if (CTeamDocument* team = TeamDocument(); team && *voter->GetName())
      if (FindFirstMatch(team->GetTeamMembers(), CTeamMemberFind(voter->GetName()))) AddVoterChoice(voter->GetName());
    voter->SetName(text.c_str());
    RemoveVoterChoice(text);
    SortComboStrings(gcName);
  } else if (column == 1) {
    voter->SetAllowSkip(text == YesNo(true));
  }
}

void TBallotPage::OnRemoveVotersClick() {
  if (gvVoters->SelectedCount() == 0 || !m_copy) return;
  RecordEdit();
  gvVoters->EndEditing();
  const int highest = HighestSelected(gvVoters);
  CTeamDocument* team = TeamDocument();
  for (int r = gvVoters->RowCount() - 1; r >= 0; --r) {
    if (!gvVoters->Selected(r)) continue;
    CRespondent* voter = RowObject<CRespondent>(gvVoters, 0, r);
    if (!voter) continue;
    gvVoters->ScrollToRow(r);
    if (team && FindFirstMatch(team->GetTeamMembers(), CTeamMemberFind(gvVoters->Cells(0, r))))
      AddVoterChoice(gvVoters->Cells(0, r));
    gvVoters->DeleteRow(r);
    m_copy->GetRespondents()->Remove(voter);
    if (m_copy->GetVotingState() == vsSetup) {
      m_warnings->SetWarning(IDS_BALLOT_WARN_ABSTAIN, rlVoterRevotes, IsAbstainChanged());
      UpdateWarningPanel();
    }
  }
  AfterRemoval(gvVoters, highest);
}

void TBallotPage::AfterRemoval(TNextGrid* grid, int highest) {
  SelectGridRow(grid, std::min(highest, grid->RowCount() - 1) < 0 ? 0 : std::min(highest, grid->RowCount() - 1));
}

void TBallotPage::OnAddAllClick() {
  CTeamDocument* team = TeamDocument();
  if (!team || !m_copy) return;
  std::vector<CTeamMember*> members;
  for (uint32_t i = 0; CTeamMember* member = team->GetTeamMembers()->GetAt(i); ++i) {
    const std::u16string name = member->GetName();
    if (FindFirstMatch(m_copy->GetRespondents(), CRespondentFind(name))) continue;
    if (std::any_of(members.begin(), members.end(), [&](CTeamMember* m) { return name == m->GetName(); })) continue;
    members.push_back(member);
  }
  std::stable_sort(members.begin(), members.end(), [](CTeamMember* a, CTeamMember* b) {
    return groundwork::ToLower(a->GetName()) < groundwork::ToLower(b->GetName());
  });
  RecordEdit();
  const bool abstain = gcCanAbstain->InputValue() == YesNo(true);
  auto handler = std::move(gvVoters->OnChange);
  gvVoters->OnChange = nullptr;
  for (CTeamMember* member : members) {
    auto* voter = new CRespondent(m_copy.get());
    voter->SetName(member->GetName());
    voter->SetEmail(member->GetEmail());
    if (abstain) voter->SetAllowSkip(true);
    m_copy->GetRespondents()->Add(voter);
    RemoveVoterChoice(member->GetName());
    const int row = gvVoters->RowCount();
    gvVoters->AddRow();
    gvVoters->Cell(0, row).SetObjectReference(voter);
    gvVoters->SetCells(0, row, voter->GetName());
    gvVoters->SetCells(1, row, gcCanAbstain->InputValue());
    gvVoters->SetCells(2, row, YesNo(voter->GetFinished()));
  }
  gvVoters->OnChange = std::move(handler);
}

void TBallotPage::AddVoterChoice(const std::u16string& name) {
  if (ItemIndexOf(gcName->Items(), name) >= 0) return;
  gvVoters->EndEditing();
  gcName->Items().Add(name);
}

void TBallotPage::RemoveVoterChoice(const std::u16string& name) {
  for (int i = gcName->Items().Count() - 1; i >= 0; --i)
    if (gcName->Items().Strings(i) == name) {
      gvVoters->EndEditing();
      gcName->Items().Delete(i);
    }
}

void TBallotPage::OnSubjectNotify(CTeamMembers*, int hint, std::intptr_t data) {
  if (hint != kNotifyMemberAdded || !data) return;
  auto* member = reinterpret_cast<CTeamMember*>(data);
  if (!member->CSubject<CTeamMember>::IsAttached(m_teamMemberObserver.get()))
    member->CSubject<CTeamMember>::Attach(m_teamMemberObserver.get());
}

void TBallotPage::OnSubjectNotify(CTeamMember* member, int hint, std::intptr_t data) {
  if (!member) return;
  if (hint == kNotifyDestroying) {
    RemoveVoterChoice(member->GetName());
    member->CSubject<CTeamMember>::Detach(m_teamMemberObserver.get());
    return;
  }
  if (hint != 2 || !data) return;
  const std::u16string text = reinterpret_cast<const char16_t*>(data);
  const std::u16string present = member->GetName();
  if (present.empty() && !text.empty()) {
    AddVoterChoice(text);
  } else if (!present.empty() && !text.empty() && present != text) {
    RemoveVoterChoice(present);
    AddVoterChoice(text);
  }
}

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

void TBallotPage::UpdateVotesMaximum() {
  auto handler = std::move(seVotes->OnChange);
  seVotes->OnChange = nullptr;
  seVotes->SetMax(std::max(1, gvCandidates->RowCount()));
  seVotes->OnChange = std::move(handler);
}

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
    }
  }
  UpdateVotesMaximum();
}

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
    m_copy->RemoveResponses(candidate->GetKey());
    if (matrix) matrix->GetItems()->Remove(candidate);
  }
  AfterRemoval(gvCandidates, highest);
  auto handler = std::move(seVotes->OnChange);
  seVotes->OnChange = nullptr;
  seVotes->SetMax(std::max(1, gvCandidates->RowCount()));
  seVotes->SetValue(std::min(seVotes->Value(), seVotes->Max()));
  m_copy->SetVotesPerVoter(static_cast<int>(seVotes->Value()));
  seVotes->OnChange = std::move(handler);
  m_warnings->SetWarning(IDS_BALLOT_WARN_CANDIDATE_REMOVED, rlAllRevoteKeep,
                         m_copy->GetBallotType() != CConsensusDocument::btRatingVote && IsCandidateRemoved());
  m_warnings->SetWarning(IDS_BALLOT_WARN_CANDIDATE_ADDED, rlAllRevoteKeep, IsCandidateAdded());
  UpdateWarningPanel();
}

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
  if (ItemIndexOf(gcLegend->Items(), legend) < 0) {
    gcLegend->Items().Add(legend);
    SortComboStrings(gcLegend);
  }
  gcLegend->SetDefaultValue(legend);
  gcLegend->SetInputValue(legend);
}

void TBallotPage::OnCriteriaChange(int column, int row) {
  if (column < 0 || column >= gvCriteria->Columns().Count() || row < 0 || row >= gvCriteria->RowCount() || !m_copy)
    return;
  CMatrixQuestion* matrix = Matrix(m_copy.get());
  auto* criterion = RowObject<CChoiceQuestion>(gvCriteria, 1, row);
  if (!criterion && matrix) {
    criterion = new CChoiceQuestion(matrix);
    matrix->GetQuestions()->Add(criterion);
    if (cbScale->Text().find(u"...") != std::u16string::npos)
      SetScaleOf(criterion, std::max(0, ScaleSizeOf(cbScale->Text())));
    gvCriteria->Cell(1, row).SetObjectReference(criterion);
    gvCriteria->ScrollToRow(row);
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
  } else if (column == 2) {
    criterion->SetInstructions(text.c_str());
    if (ItemIndexOf(gcLegend->Items(), text) < 0) {
      gcLegend->Items().Add(gvCriteria->Cells(2, row));
      SortComboStrings(gcLegend);
    }
  }
  SetCommentsIcon(gvCriteria, criterion->GetComments(), row);
}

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

void TBallotPage::OnMoveRowClick(int direction) {
  TNextGrid* grid = GetActiveGrid();
  if (!grid || !m_copy) return;
  const int s = GetSingleSelectedRow(grid);
  const int count = grid->RowCount();
  const bool canMove = direction < 0 ? (s >= 1 && s <= count - 1) : (s >= 0 && s <= count - 2);
  if (canMove) {
    const int t = s + direction;
    const int objectColumn = grid == gvVoters ? 0 : 1;
    void* a = grid->Cell(objectColumn, s).ObjectReference();
    void* b = grid->Cell(objectColumn, t).ObjectReference();
    if (a && b) {
      RecordEdit();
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

void TBallotPage::OnGridViewEnter(TNextGrid* grid) {
  if (!grid || grid->SelectedCount() > 0 || grid->Editing()) return;
  const int column = grid == gvVoters ? 0 : 1;
  // Focus coming back from the input row's own editor keeps what was typed there.
  if (!grid->Columns()[column]->InputValue().empty()) return;
  grid->InputColumn(column, u"");
}

void TBallotPage::OnGridInputAdded() { PostMessage(Handle(), WM_BALLOT_REENTER_INPUT, 0, 0); }

void TBallotPage::ReenterInputRow() {
  switch (ActivePage()) {
    case kVoters:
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

void TBallotPage::OnGridKeyDown(TNextGrid* grid, WORD& key) {
  if (!grid || grid->SelectedCount() == 0) return;
  if (key == VK_DELETE) {
    if (grid == gvVoters) OnRemoveVotersClick();
    if (grid == gvCandidates) OnRemoveCandidatesClick();
    if (grid == gvCriteria) OnRemoveCriterionClick();
  } else if (key == VK_F2) {
    grid->EditCell(std::max(0, grid->SelectedColumn()), grid->SelectedRow());
  }
}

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
  for (int r = 0; r < grid->RowCount(); ++r)
    if (grid->Cells(1, r) == comments.caption) return SetCommentsIcon(grid, comments.comments, r);
}

// The revote of a set-up reopened on an activated ballot: the voters picked in the
// revoting dialog (from the working copy's finished voters) are unfinished in the copy,
// with their answers erased when asked; one undo step and a notice. Finish writes it back.
void TBallotPage::RevoteVoters() {
  if (!m_copy) return;
  if (gvVoters->Editing()) gvVoters->ApplyEditing();
  gvVoters->EndEditing();
  std::unique_ptr<TRevotingDialog> dialog(New<TRevotingDialog>(this));
  dialog->SetBallot(m_copy.get());
  if (dialog->ShowModal() != mrOk) return;
  std::vector<CRespondent*> voters;
  dialog->GetSelectedVoters(voters);
  if (voters.empty()) return;
  const bool erase = dialog->IsEraseVotes();
  RecordEdit();
  m_warnings->SetWarning(erase ? IDS_BALLOT_WARN_REVOTE_ERASED : IDS_BALLOT_WARN_REVOTE_KEPT, rlInform, true);
  UpdateWarningPanel();
  SendVotersToRevote(voters, erase);
  for (CRespondent* voter : voters)
    for (int row = 0; row < gvVoters->RowCount(); ++row)
      if (auto* shown = RowObject<CRespondent>(gvVoters, 0, row);
          shown && shown->GetPersistID() == voter->GetPersistID())
        gvVoters->SetCells(2, row, YesNo(false));
}

// ---- Warnings and undo ----

bool TBallotPage::IsBallotTypeChanged() const { return ::IsBallotTypeChanged(m_ballot, m_copy.get()); }
bool TBallotPage::IsAnonymityRemoved() const { return ::IsAnonymityRemoved(m_ballot, xbAnonymous->Checked()); }
bool TBallotPage::IsScaleChanged() const { return ::IsScaleChanged(m_ballot, m_copy.get(), cbScale->Text()); }
bool TBallotPage::IsWeightingEnabled() const {
  return ::IsWeightingEnabled(m_ballot, rbRating->Checked(), xbWeighting->Checked());
}
bool TBallotPage::IsCriterionAdded() const { return ::IsCriterionAdded(m_ballot, m_copy.get()); }
bool TBallotPage::IsCandidateAdded() const { return ::IsCandidateAdded(m_ballot, m_copy.get()); }
bool TBallotPage::IsCandidateRemoved() const { return ::IsCandidateRemoved(m_ballot, m_copy.get()); }
bool TBallotPage::IsAbstainChanged() const { return ::IsAbstainChanged(m_ballot, m_copy.get()); }
bool TBallotPage::IsRevoteMarked(bool erased) const { return ::IsRevoteMarked(m_ballot, m_copy.get(), erased); }

void TBallotPage::UpdateWarnings() {
  if (!m_ballot || !m_copy) return;
  const int type = m_ballot->GetBallotType();
  if (type == CConsensusDocument::btRatingVote) {
    m_warnings->SetWarning(IDS_BALLOT_WARN_SCALE, rlAllRevoteErase, IsScaleChanged());
    m_warnings->SetWarning(IDS_BALLOT_WARN_WEIGHTING, rlAllRevoteKeep, IsWeightingEnabled());
    m_warnings->SetWarning(IDS_BALLOT_WARN_CRITERION_ADDED, rlAllRevoteKeep, rbRating->Checked() && IsCriterionAdded());
  }
  if (type != CConsensusDocument::btGroupMultiVote)
    m_warnings->SetWarning(IDS_BALLOT_WARN_ANONYMITY, rlAllRevoteErase,
                           !rbGroupMulti->Checked() && IsAnonymityRemoved());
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
  const bool show = m_copy && m_copy->GetVotingState() == vsSetup && m_warnings->GetCount() != 0;
  pnlWarningText->SetVisible(show);
  // The panel takes its room above the pages, which keep theirs.
  if (Align() == alNone) SetHeight(kFrameHeight + (show ? kWarningPanelHeight : 0));
  if (show) reWarningText->SetSelStart(0);
}

void TBallotPage::Undo() {
  if (!m_copy) return;
  if (CSection* section = m_copy->GetSections()->GetAt(0); section && ebCentralIssue->Text() != section->GetCaption()) {
    RecordEdit();
    section->SetCaption(ebCentralIssue->Text().c_str());
  }
  for (TNextGrid* grid : {gvVoters, gvCandidates, gvCriteria})
    if (grid->Editing()) grid->ApplyEditing();
  for (TNextGrid* grid : {gvVoters, gvCandidates, gvCriteria}) grid->EndEditing();
  CBallotUndoRedo* item = m_undo->Undo();
  if (!item || !item->Undo(m_copy.get())) return;
  if (item->GetUndoPage() >= 0) UpdateFromDocument(m_copy.get(), item->GetUndoPage());
}

void TBallotPage::Redo() {
  if (!m_copy) return;
  for (TNextGrid* grid : {gvVoters, gvCandidates})
    if (grid->Editing()) grid->ApplyEditing();
  for (TNextGrid* grid : {gvVoters, gvCandidates, gvCriteria}) grid->EndEditing();
  CBallotUndoRedo* item = m_undo->Redo();
  if (!item || !item->Redo(m_copy.get())) return;
  if (item->GetRedoPage() >= 0) UpdateFromDocument(m_copy.get(), item->GetRedoPage());
}

bool TBallotPage::CanUndo() const {
  if (m_undo->CanUndo()) return true;
  CSection* section = m_copy ? m_copy->GetSections()->GetAt(0) : nullptr;
  return section && !ebCentralIssue->Text().empty() && ebCentralIssue->Text() != section->GetCaption();
}

bool TBallotPage::CanRedo() const { return m_undo->CanRedo(); }
