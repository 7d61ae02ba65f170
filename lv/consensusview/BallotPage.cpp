// The ballot set-up frame: its construction, one builder per wizard page, and the helpers
// its other parts use. The set-up, the options, the lists and the warnings with undo each
// have a file of their own (BallotPageSetup.cpp, BallotPageOptions.cpp,
// BallotPageLists.cpp, BallotPageWarnings.cpp).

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

// ---- Construction ----

TBallotPage::TBallotPage(TComponent* owner) : TFrame(owner) {
  SetName(u"BallotPage");
  // The frame is built to a fixed start size; the controls below are placed by pixel against a
  // width of 600.
  SetWidth(600);
  SetHeight(kFrameHeight);
  // The undo manager and both observers exist before CreateControls wires any handler. RecordEdit
  // returns at once while m_copy is null, so nothing is recorded during construction.
  m_undo = std::make_unique<CUndoRedoManager<CBallotUndoRedo>>();
  m_teamObserver = std::make_unique<CObserverHelper<CTeamMembers, TBallotPage>>();
  m_teamObserver->SetOwner(this);
  m_teamMemberObserver = std::make_unique<CObserverHelper<CTeamMember, TBallotPage>>();
  m_teamMemberObserver->SetOwner(this);
  CreateControls();
  // This has to follow CreateControls: the warning manager is handed reWarningText, which stays
  // null until CreateWarningPanel has run.
  m_warnings = std::make_unique<CBallotWarningManager>(reWarningText);
  pcPages->SetActivePage(tsGeneral);
}

TBallotPage::~TBallotPage() {
  // The undo records are built on the raw pointer m_copy.get(), so they go first and the working
  // copy last. The observers, which have this frame as owner, and the warning manager, which was
  // given reWarningText, also go here, before TFrame's own destructor runs.
  m_undo.reset();
  m_teamObserver.reset();
  m_teamMemberObserver.reset();
  m_warnings.reset();
  m_copy.reset();
}

void TBallotPage::CreateControls() {
  CreateWarningPanel();
  // CreatePages comes before the four page builders because they use the tab sheets as parents;
  // called earlier, they would place their controls on null.
  CreatePages();
  CreateGeneralPage();
  CreateVotersPage();
  CreateCandidatesPage();
  CreateCriteriaPage();
  CreateNavigation();
}

void TBallotPage::CreateWarningPanel() {
  // Docked at the top and hidden, the panel takes no room at first. Once shown, it pushes down the
  // page control, which fills whatever space is left.
  pnlWarningText = Place<TPanel>(this, this, u"pnlWarningText", u"", 0, 0, 600, kWarningPanelHeight);
  pnlWarningText->SetAlign(alTop);
  pnlWarningText->SetColor(clInfoBk);
  pnlWarningText->SetBevelOuter(bvNone);
  pnlWarningText->SetVisible(false);
  imgWarningImage = Place<TImage>(pnlWarningText, this, u"imgWarningImage", nullptr, 8, 8, 32, 32);
  // The text starts at 48, which is the picture's 8 + 32 plus a gap of 8. Its top of 6 and a
  // height 12 less than the panel's leave a margin of 6 above and below.
  reWarningText =
      Place<TRichEdit>(pnlWarningText, this, u"reWarningText", nullptr, 48, 6, 540, kWarningPanelHeight - 12);
  reWarningText->SetReadOnly(true);
  reWarningText->SetBorderStyle(TBorderStyle::bsNone);
  reWarningText->SetBorderVisible(false);
  reWarningText->Font().SetSize(8);
  reWarningText->DefAttributes().SetSize(8);
  reWarningText->SetTabStop(false);
  reWarningText->SetColor(clInfoBk);
}

// The four wizard pages, their tabs hidden: Back, Next and the page icons move between them.
void TBallotPage::CreatePages() {
  // These bounds are a starting point: with alClient the control is resized to the space that the
  // docked panels leave.
  pcPages = Place<TPageControl>(this, this, u"pcPages", nullptr, 0, 64, 600, 336);
  pcPages->SetAlign(alClient);
  auto sheet = [&](const char16_t* name, const char16_t* caption, int tag) {
    auto* page = new TTabSheet(this);
    page->SetName(name);
    page->SetCaption(caption);
    page->SetPageControl(pcPages);
    // The tag repeats the page number and is the bit that IsPageVisited tests in m_pagesVisited.
    // It therefore has to stay between 0 and 15.
    page->SetTag(tag);
    page->SetTabVisible(false);
    return page;
  };
  // The sheets are created in EPage order, because ActivePage returns a sheet's index and its
  // callers use that as a page number. tsCandidates, created third, has index 2, which is
  // kCandidates. A new page has to go into the enum and into this sequence at the same place.
  tsGeneral = sheet(u"tsGeneral", u"General", kGeneral);
  tsVoters = sheet(u"tsVoters", u"Voters", kVoters);
  tsCandidates = sheet(u"tsCandidates", u"Candidates", kCandidates);
  tsCriteria = sheet(u"tsCriteria", u"Criteria", kCriteria);
}

// A list grid of a page: multi-select rows, an input row, and the page's handlers.
TNextGrid* TBallotPage::MakeListGrid(TWinControl* parent, const char16_t* name, int tag) {
  // Builds what the three lists share; each page builder then adds its own columns and its accept
  // and change handlers. The tag numbers the grids 0 to 2 (voters, candidates, criteria), so it is
  // one less than the page number and cannot stand in for it.
  auto* grid = Place<TNextGrid>(parent, this, name, nullptr, 8, 56, 440, 208);
  grid->SetTag(tag);
  grid->SetOptions(goHeader | goMultiSelect | goSelectFullRow | goGrid);
  grid->SetShowInput(true);
  grid->SetGridLinesColor(clSilver);
  // The lambda captures the grid because the event delivers a plain TObject, while the handler
  // needs the TNextGrid itself.
  grid->OnEnter = [this, grid](TObject*) { OnGridViewEnter(grid); };
  grid->OnInputAdded = [this](TObject*) { OnGridInputAdded(); };
  grid->OnKeyDown = [this, grid](TObject*, WORD& key, TShiftState) { OnGridKeyDown(grid, key); };
  // Every key pressed in a cell editor overwrites the flag. Escape in the input row sets it;
  // another key, or Escape in an ordinary row, clears it again, so an old Escape does not linger.
  grid->OnCellEditorKeyDown = [this, grid](TObject*, WORD& key, TShiftState) {
    m_escapeInNewRow = key == VK_ESCAPE && grid->EditingRow() == kNxInputRow;
  };
  // The value and the accept flag pass through by reference, so the handler can change the text or
  // refuse the edit.
  grid->OnEditAccept = [this](TObject* sender, int c, int r, std::u16string& value, bool& accept) {
    OnGridEditAccept(sender, c, r, value, accept);
  };
  return grid;
}

// The comments icon column of the candidates and criteria: a click on it edits the row's
// comments; it takes no input.
TNxImageColumn* TBallotPage::AddCommentsColumn(TNextGrid* grid, const char16_t* name) {
  auto* column = new TNxImageColumn(grid);
  column->SetName(name);
  column->SetWidth(24);
  // This is kNoCommentsImage written as text, so a new row starts with the picture for no
  // comments. If that constant changes, this string has to change with it.
  column->SetDefaultValue(u"3");
  // Just these two options are removed; the column keeps its other defaults.
  column->SetOptions(column->Options() & ~(coCanInput | coEditing));
  // Without the UI module the column is still added, but has no image list to draw from.
  if (UIModule) column->SetImages(UIModule->imlConsensusCommon);
  grid->Columns().AddColumn(column);
  return column;
}

// A button beside a page's grid; the tag gives a move's direction.
TButton* TBallotPage::MakeRowButton(TWinControl* parent, const char16_t* name, const char16_t* caption, int top,
                                    int tag) {
  auto* button = Place<TButton>(parent, this, name, caption, 456, top, 130, 24);
  button->SetTag(tag);
  return button;
}

namespace {

// The order is tied to the rows of the types table in CreateGeneralPage, which casts its loop
// index to this enum. Reordering one without the other would draw the wrong picture beside a
// ballot type.
enum class EPreview { kMulti, kGroupMulti, kRating };

// A small picture of the ballot a voter sees for the type: the candidates down the left
// and, beside each, a check box to tick (multi-vote), a count of votes (group multi-vote)
// or a score for each of two criteria (rating).
void DrawBallotPreview(TImage& image, EPreview kind) {
  // The rows start at 30, 54, 78 and 102. The last one ends at 102 + 24 - 2 = 124, inside the
  // height of 150; a row more would end at 148 and just fit.
  constexpr int kWidth = 200, kHeight = 150, kRowHeight = 24, kRows = 4, kTop = 30;
  TBitmap& bitmap = image.Picture().Bitmap();
  bitmap.SetSize(kWidth, kHeight);
  TCanvas& c = bitmap.Canvas();
  c.Brush().SetColor(clWindow);
  c.Pen().SetColor(clGray);
  c.Rectangle(0, 0, kWidth, kHeight);
  c.Brush().SetColor(TColor(0xF2E6DD));  // the pages' header blue
  c.Rectangle(0, 0, kWidth, 20);
  c.Font().SetSize(7);
  c.Font().SetColor(clWindowText);
  // The clear brush keeps the text from painting a box over the header band. The solid style is
  // put back afterwards, since the shapes that follow need their fill; the digits below do the
  // same.
  c.Brush().SetStyle(bsClear);
  c.TextOut(6, 4, kind == EPreview::kRating ? u"Rate each candidate" : u"Vote for the candidates");
  c.Brush().SetStyle(bsSolid);
  // The group preview uses just the first number of each row (4, 5, 2, 3); the rating preview uses
  // both, one for each criterion.
  static constexpr int kScores[kRows][2] = {{4, 2}, {5, 3}, {2, 4}, {3, 1}};
  for (int row = 0; row < kRows; ++row) {
    const int top = kTop + row * kRowHeight;
    c.Brush().SetColor(row % 2 ? clWindow : TColor(0xFAF3EE));
    c.Pen().SetColor(TColor(0xE8DDD6));
    // The stripe is 2 pixels shorter than the row pitch, which leaves a gap: row 0 covers 30 to 52
    // and row 1 starts at 54.
    c.Rectangle(4, top, kWidth - 4, top + kRowHeight - 2);
    c.Brush().SetColor(clSilver);  // the candidate's name, as a grey bar
    c.Pen().SetColor(clSilver);
    // The bars alternate between 60 and 76 pixels wide, so that they look like names of different
    // lengths.
    c.Rectangle(10, top + 8, 70 + (row % 2) * 16, top + 14);
    c.Brush().SetColor(clWindow);
    c.Pen().SetColor(clGray);
    switch (kind) {
      case EPreview::kMulti:
        c.Rectangle(150, top + 5, 162, top + 17);
        // Rows 0 and 2 get a tick. The black pen needs no reset here, as the next row sets its own
        // pen before it draws.
        if (row % 2 == 0) {
          c.Pen().SetColor(clBlack);
          c.MoveTo(152, top + 11);
          c.LineTo(155, top + 14);
          c.LineTo(160, top + 7);
        }
        break;
      case EPreview::kGroupMulti:
        c.Rectangle(140, top + 4, 172, top + 18);
        c.Brush().SetStyle(bsClear);
        // Adding the score to the character 0 gives one digit, so the scores in the table have to
        // stay between 0 and 9.
        c.TextOut(152, top + 5, std::u16string(1, static_cast<char16_t>(u'0' + kScores[row][0])));
        c.Brush().SetStyle(bsSolid);
        break;
      case EPreview::kRating:
        for (int criterion = 0; criterion < 2; ++criterion) {
          // The two boxes span 112 to 142 and 152 to 182, inside the stripe that ends at 196. A
          // third would start at 192 and run past it.
          const int left = 112 + criterion * 40;
          c.Rectangle(left, top + 4, left + 30, top + 18);
          c.Brush().SetStyle(bsClear);
          c.TextOut(left + 11, top + 5, std::u16string(1, static_cast<char16_t>(u'0' + kScores[row][criterion])));
          c.Brush().SetStyle(bsSolid);
        }
        break;
    }
  }
  image.Invalidate();
}

}  // namespace

void TBallotPage::CreateGeneralPage() {
  lblGeneralBlurb = Blurb(tsGeneral, this, u"lblGeneralBlurb",
                          u"Enter the central issue that the team decides on and choose how the team votes.", 8);
  stIssue = Place<TLabel>(tsGeneral, this, u"stIssue", u"&Central issue:", 8, 48, 100, 16);
  ebCentralIssue = Place<TEdit>(tsGeneral, this, u"ebCentralIssue", nullptr, 8, 66, 560, 22);
  // The label's accelerator key moves the focus to this edit, since a label cannot take it.
  stIssue->SetFocusControl(ebCentralIssue);
  ebCentralIssue->OnExit = [this](TObject*) { OnCentralIssueExit(); };
  // The focus is set by hand on a mouse press. CanFocus is asked first because SetFocus on a
  // control that is hidden or disabled raises an exception in the VCL.
  ebCentralIssue->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
    if (ebCentralIssue->CanFocus()) ebCentralIssue->SetFocus();
  };
  pnlBallotType = Place<TPanel>(tsGeneral, this, u"pnlBallotType", u"", 8, 100, 330, 200);
  pnlBallotType->SetBevelOuter(bvNone);
  Place<TLabel>(pnlBallotType, this, u"lblBallotType", u"Ballot type", 0, 0, 200, 16);
  Place<TLabel>(tsGeneral, this, u"lblBallotPreview", u"Ballot preview", 350, 100, 200, 16);
  // Each row holds the addresses of the frame's own control pointers, so the loop below can fill
  // those members while it creates the controls.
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
  // The index serves as the button's tag, its position and its preview kind. The buttons stand at
  // 24, 80 and 136 and their descriptions at 46, 102 and 158; the last ends at 186, within the
  // panel's 200.
  for (int i = 0; i < 3; ++i) {
    const TypeRow& row = types[i];
    *row.button = Place<TRadioButton>(pnlBallotType, this, row.name, row.caption, 0, 24 + i * 56, 300, 20);
    (*row.button)->SetTag(i);
    (*row.button)->OnClick = [this](TObject* sender) { OnBallotTypeChange(sender); };
    auto* description = Place<TLabel>(pnlBallotType, this, nullptr, row.description, 18, 46 + i * 56, 300, 28);
    description->SetWordWrap(true);
    description->SetAutoSize(false);
    *row.preview = Place<TImage>(tsGeneral, this, row.previewName, nullptr, 350, 124, 200, 150);
    // All three pictures occupy the same rectangle, so one covers another when several are
    // visible. This loop does not choose which of them shows.
    DrawBallotPreview(**row.preview, static_cast<EPreview>(i));
  }
  // In the VCL, checking a radio button by code also raises its OnClick. OnBallotTypeChange can
  // therefore run here, while m_copy and m_host are null and the controls of the three later pages
  // do not exist.
  rbMulti->SetChecked(true);
}

void TBallotPage::CreateVotersPage() {
  lblVotersBlurb =
      Blurb(tsVoters, this, u"lblVotersBlurb",
            u"Add the voters: pick team members from the list, type other names, or add the whole team.", 8);
  gvVoters = MakeListGrid(tsVoters, u"gvVoters", 0);
  gvVoters->SetInputCaption(u"Click here to add a voter");
  // The name goes in first because a row's voter object hangs on column 0. This grid has no
  // comments column, so its cells are numbered differently from those of the other two lists.
  gcName = new TNxComboBoxColumn(gvVoters);
  gcName->SetName(u"gcName");
  gcName->Header().SetCaption(u"Name");
  gcName->SetWidth(220);
  gvVoters->Columns().AddColumn(gcName);
  gcCanAbstain = new TNxComboBoxColumn(gvVoters);
  gcCanAbstain->SetName(u"gcCanAbstain");
  gcCanAbstain->Header().SetCaption(u"Can Abstain");
  // The list style confines the choice to the two entries. gcName is given no such style, as names
  // outside the team can be typed there.
  gcCanAbstain->SetStyle(cbsDropDownList);
  // The text for false is entry 0 and the text for true entry 1, so an entry's index matches the
  // flag. The default has to be one of these same texts.
  gcCanAbstain->Items().Add(YesNo(false));
  gcCanAbstain->Items().Add(YesNo(true));
  gcCanAbstain->SetDefaultValue(YesNo(false));
  gcCanAbstain->SetWidth(100);
  gvVoters->Columns().AddColumn(gcCanAbstain);
  gcVoted = new TNxTextColumn(gvVoters);
  gcVoted->SetName(u"gcVoted");
  gcVoted->Header().SetCaption(u"Voted");
  gcVoted->SetDefaultValue(YesNo(false));
  // The vote state is shown but cannot be edited; a new row gets the text for false from the
  // default value.
  gcVoted->SetOptions(gcVoted->Options() & ~coEditing);
  gcVoted->SetWidth(80);
  gvVoters->Columns().AddColumn(gcVoted);
  // The row is not yet in the list at this point: by clearing accept, the handler can turn it
  // down.
  gvVoters->OnInputAccept = [this](TObject*, bool& accept) { OnAddVoter(accept); };
  gvVoters->OnChange = [this](TObject*, int c, int r) { OnVotersChange(c, r); };
  btnVotersSelectUp = MakeRowButton(tsVoters, u"btnVotersSelectUp", u"Move Up", 56, -1);
  btnVotersSelectDown = MakeRowButton(tsVoters, u"btnVotersSelectDown", u"Move Down", 84, 1);
  btnRemoveVoter = MakeRowButton(tsVoters, u"btnRemoveVoter", u"Remove voter", 120, 0);
  btnAddAll = MakeRowButton(tsVoters, u"btnAddAll", u"Add all team members", 148, 0);
  // The direction handed on is this literal, not the button's tag. Anyone changing a button's
  // direction has to change both.
  btnVotersSelectUp->OnClick = [this](TObject*) { OnMoveRowClick(-1); };
  btnVotersSelectDown->OnClick = [this](TObject*) { OnMoveRowClick(1); };
  btnRemoveVoter->OnClick = [this](TObject*) { OnRemoveVotersClick(); };
  btnAddAll->OnClick = [this](TObject*) { OnAddAllClick(); };
  xbAnonymous = Place<TCheckBox>(tsVoters, this, u"xbAnonymous", u"Use &anonymous voting", 8, 274, 300, 20);
  xbAnonymous->OnClick = [this](TObject*) { OnAnonymousClick(); };
  lblAnonymousDesc =
      Place<TLabel>(tsVoters, this, u"lblAnonymousDesc",
                    u"Individual voting results are not available for an anonymous vote.", 26, 296, 540, 16);
}

void TBallotPage::CreateCandidatesPage() {
  lblCandidatesBlurb = Blurb(tsCandidates, this, u"lblCandidatesBlurb",
                             u"Add the candidates: the options among which the team chooses.", 8);
  gvCandidates = MakeListGrid(tsCandidates, u"gvCandidates", 1);
  gvCandidates->SetInputCaption(u"Click here to add a candidate");
  // The comments column has to be added first: the click handler below looks for column 0, and a
  // row's candidate object sits on column 1.
  gcComments = AddCommentsColumn(gvCandidates, u"gcComments");
  gcCandidate = new TNxTextColumn(gvCandidates);
  gcCandidate->SetName(u"gcCandidate");
  gcCandidate->Header().SetCaption(u"Candidate");
  gcCandidate->SetWidth(380);
  gvCandidates->Columns().AddColumn(gcCandidate);
  gvCandidates->OnInputAccept = [this](TObject*, bool& accept) { OnAddCandidate(accept); };
  gvCandidates->OnChange = [this](TObject*, int c, int r) { OnCandidatesChange(c, r); };
  // The two lists with comments follow the selection, which the voters grid is not wired to do.
  gvCandidates->OnSelectCell = [this](TObject*, int, int) { OnCandidatesSelect(); };
  // The handler passes no row on; the host works with the item last named to it through
  // SetCommentTarget. Until a set-up has begun m_host is null and a click does nothing.
  gvCandidates->OnCellClick = [this](TObject*, int c, int) {
    if (c == 0 && m_host) m_host->EditComments();
  };
  btnCandidatesSelectUp = MakeRowButton(tsCandidates, u"btnCandidatesSelectUp", u"Move Up", 56, -1);
  btnCandidatesSelectDown = MakeRowButton(tsCandidates, u"btnCandidatesSelectDown", u"Move Down", 84, 1);
  btnRemoveCandidate = MakeRowButton(tsCandidates, u"btnRemoveCandidate", u"Remove candidate", 120, 0);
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
  // The handler is attached after the starting range and value are set, so that these assignments
  // do not count as a choice by the user.
  seVotes->OnChange = [this](TObject*) { OnChoicesPerVoterChange(); };
  lblVotesDesc = Place<TLabel>(tsCandidates, this, u"lblVotesDesc",
                               u"Each voter is allowed to vote for a specific number of eligible candidates. The "
                               u"number of allowed choices is usually less than the number of candidates.",
                               8, 300, 560, 32);
  // Wrapping needs the automatic size off; the text then breaks inside the fixed box of 560 by 32.
  lblVotesDesc->SetWordWrap(true);
  lblVotesDesc->SetAutoSize(false);
}

void TBallotPage::CreateCriteriaPage() {
  lblCriteriaBlurb = Blurb(tsCriteria, this, u"lblCriteriaBlurb",
                           u"Enter criteria values from negative to positive, for example, Strongly Disagree to "
                           u"Strongly Agree. Negative criteria are associated with low numbers on the scale; positive "
                           u"criteria are associated with high numbers on the scale.",
                           8);
  gvCriteria = MakeListGrid(tsCriteria, u"gvCriteria", 2);
  gvCriteria->SetInputCaption(u"Click here to add a criterion");
  gcCriteriaComments = AddCommentsColumn(gvCriteria, u"gcCriteriaComments");
  gcCriteria = new TNxTextColumn(gvCriteria);
  gcCriteria->SetName(u"gcCriteria");
  gcCriteria->Header().SetCaption(u"Criteria");
  gcCriteria->SetWidth(200);
  gvCriteria->Columns().AddColumn(gcCriteria);
  // The legend column is given no list style, in contrast to gcCanAbstain, and its entries are
  // suggestions loaded from the string table.
  gcLegend = new TNxComboBoxColumn(gvCriteria);
  gcLegend->SetName(u"gcLegend");
  gcLegend->Header().SetCaption(u"Legend");
  gcLegend->SetWidth(190);
  // The loop relies on the legend ids being consecutive. An id added between the two ends appears
  // in the list by itself; one added after the last needs the upper bound moved.
  for (unsigned id = IDS_BALLOT_LEGEND_LOW_HIGH; id <= IDS_BALLOT_LEGEND_COLD_HOT; ++id)
    gcLegend->Items().Add(LoadLvString(id));
  // Once sorted, an entry's position says nothing about its string id, so a legend has to be
  // handled by its text and not by its index.
  SortComboStrings(gcLegend);
  gvCriteria->Columns().AddColumn(gcLegend);
  gvCriteria->OnInputAccept = [this](TObject*, bool& accept) { OnAddCriterion(accept); };
  gvCriteria->OnChange = [this](TObject*, int c, int r) { OnCriteriaChange(c, r); };
  gvCriteria->OnSelectCell = [this](TObject*, int, int) { OnCriteriaSelect(); };
  gvCriteria->OnCellClick = [this](TObject*, int c, int) {
    if (c == 0 && m_host) m_host->EditComments();
  };
  btnCriteriaSelectUp = MakeRowButton(tsCriteria, u"btnCriteriaSelectUp", u"Move Up", 56, -1);
  btnCriteriaSelectDown = MakeRowButton(tsCriteria, u"btnCriteriaSelectDown", u"Move Down", 84, 1);
  btnRemoveCriterion = MakeRowButton(tsCriteria, u"btnRemoveCriterion", u"Remove criterion", 120, 0);
  btnCriteriaSelectUp->OnClick = [this](TObject*) { OnMoveRowClick(-1); };
  btnCriteriaSelectDown->OnClick = [this](TObject*) { OnMoveRowClick(1); };
  btnRemoveCriterion->OnClick = [this](TObject*) { OnRemoveCriterionClick(); };
  lblScale = Place<TLabel>(tsCriteria, this, u"lblScale", u"&Scale:", 8, 276, 50, 16);
  cbScale = Place<TComboBox>(tsCriteria, this, u"cbScale", nullptr, 60, 272, 90, 22);
  cbScale->SetStyle(csDropDownList);
  // The entry index is the scale's top value minus 3: index 0 reads 1...3, index 2 reads 1...5 and
  // index 7 reads 1...10. Code that turns a selection into a size depends on this offset.
  for (int n = 3; n <= 10; ++n) cbScale->Items().Add(u"1..." + groundwork::BaseIntToStr(n, 10));
  lblScale->SetFocusControl(cbScale);
  cbScale->OnChange = [this](TObject*) { OnScaleChange(); };
  lblScaleDesc = Place<TLabel>(tsCriteria, this, u"lblScaleDesc", u"The number of points on which voters rate.", 160,
                               276, 300, 16);
  xbWeighting = Place<TCheckBox>(tsCriteria, this, u"xbWeighting", u"Each &user weights criteria", 8, 304, 300, 20);
  xbWeighting->OnClick = [this](TObject*) { OnUseWeightingClick(); };
  lblWeighting = Place<TLabel>(tsCriteria, this, u"lblWeighting",
                               u"Every voter also says how much each criterion counts.", 26, 326, 540, 16);
}

// Back, Next and Finish.
void TBallotPage::CreateNavigation() {
  // The panel is docked at the bottom, so the position 400 is nominal. Being outside the page
  // control, the buttons stay in view on all four pages.
  pnlTabButtons = Place<TPanel>(this, this, u"pnlTabButtons", u"", 0, 400, 600, 40);
  pnlTabButtons->SetAlign(alBottom);
  pnlTabButtons->SetBevelOuter(bvNone);
  btnBack = Place<TButton>(pnlTabButtons, this, u"btnBack", u"< &Back", 330, 8, 80, 24);
  btnNext = Place<TButton>(pnlTabButtons, this, u"btnNext", u"&Next >", 414, 8, 80, 24);
  // As the default button, Next also answers the Enter key when the focused control does not use
  // the key itself.
  btnNext->SetDefault(true);
  btnFinish = Place<TButton>(pnlTabButtons, this, u"btnFinish", u"Finis&h", 508, 8, 80, 24);
  btnBack->OnClick = [this](TObject*) { OnBackClick(); };
  btnNext->OnClick = [this](TObject*) { OnNextClick(); };
  btnFinish->OnClick = [this](TObject*) { OnFinishedClick(); };
}

// ---- Helpers ----

TTabSheet* TBallotPage::PageSheet(int page) const {
  // A number outside EPage gives null. SetAllPageIcons uses the result unchecked, which holds
  // because its loop stays below kPageCount.
  switch (page) {
    case kGeneral: return tsGeneral;
    case kVoters: return tsVoters;
    case kCandidates: return tsCandidates;
    case kCriteria: return tsCriteria;
  }
  return nullptr;
}

// The index counts the sheets even though their tabs are hidden. It is -1 when no page is active.
int TBallotPage::ActivePage() const { return pcPages->ActivePageIndex(); }

CMatrixQuestion* TBallotPage::Matrix(CConsensusDocument* document) const {
  return document ? document->GetMatrixQuestion() : nullptr;
}

CTeamDocument* TBallotPage::TeamDocument() const {
  // The team is looked up through the view's ballot, not the working copy. The result is null
  // before a set-up, or when the query yields no team document, so callers have to test it.
  if (!m_ballot) return nullptr;
  return dynamic_cast<CTeamDocument*>(m_ballot->QueryDocument(CTeamDocument::GetClassGuid()));
}

bool TBallotPage::IsHiddenRespondent(const CRespondent* respondent) const {
  // A group id that is not set yet matches nobody; without that test, a voter whose own id is null
  // would be taken for the hidden one.
  return respondent && SameGuid(respondent->GetPersistID(), m_groupRespondentId) && !IsNull(m_groupRespondentId);
}

bool TBallotPage::IsHiddenQuestion(const CQuestion* question) const {
  if (!question) return false;
  const GUID id = question->GetPersistID();
  // Each id is tested by itself, so one that is still unset does not stop the other from being
  // recognised.
  return (!IsNull(m_multiQuestionId) && SameGuid(id, m_multiQuestionId)) ||
         (!IsNull(m_groupQuestionId) && SameGuid(id, m_groupQuestionId));
}

bool TBallotPage::ErrorBox(unsigned id) {
  // The box is modal. The constant false lets a failing check show its message and report failure
  // in a single return statement.
  ShowMessageBox(LoadLvString(id), mtError, MsgDlgSet({mbOK}));
  return false;
}

void TBallotPage::RecordEdit(int undoPage, int redoPage) {
  // Call this before the change, since the record is meant to hold the state to go back to.
  // Without a working copy there is nothing to record.
  if (!m_copy) return;
  const int active = ActivePage();
  // A negative page stands for the active one. On the Voters page, RecordEdit(-1, kCriteria)
  // stores 1 as the undo page and 3 as the redo page. The frame keeps no pointer to the new
  // record; it is left to the undo manager.
  m_undo->Add(new CBallotUndoRedo(m_copy.get(), undoPage < 0 ? active : undoPage, redoPage < 0 ? active : redoPage));
  // Edits reach the copy's parts, whose flags the copy does not see: every recorded edit
  // marks the copy itself (change tracking is off, so the project's flag stays).
  m_copy->CPersist<CConsensusDocument>::SetDirty(true);
}

void TBallotPage::UpdateBackNext(int page) {
  // The enabled range is refreshed first, because the two comparisons below read its ends. They
  // use the page passed in, which need not be the active one.
  UpdateEnabledPages();
  btnBack->SetEnabled(PageSheet(page) != m_firstEnabledPage);
  btnNext->SetEnabled(PageSheet(page) != m_lastEnabledPage);
}

void TBallotPage::SetAllPageIcons() {
  // The icons belong to the host, so without one there is nothing to update.
  if (!m_host) return;
  for (int page = kGeneral; page < kPageCount; ++page)
    m_host->SetPageIcon(page, IsPageVisited(PageSheet(page)->Tag()), IsPageComplete(page));
}

void TBallotPage::AddPendingInputRows() {
  // Two passes are needed. The first closes an editor still open in an input row, so that its text
  // reaches the row; an editor open in an ordinary row is left alone. The second enters each input
  // row that has been changed. Accepting first would miss text still held by the editor.
  for (TNextGrid* grid : {gvVoters, gvCandidates, gvCriteria})
    if (grid->Editing() && grid->EditingRow() == kNxInputRow) grid->ApplyEditing();
  // A row typed into the input row but not yet entered.
  for (TNextGrid* grid : {gvVoters, gvCandidates, gvCriteria})
    if (!IsGridInputRowUnchanged(grid)) grid->AcceptInput();
}

void TBallotPage::RecordPageLeft() {
  const int active = ActivePage();
  // With no active page there is no sheet whose tag could be read below.
  if (active < 0) return;
  // The host is told outright that the page was visited, because the page's bit is set just
  // afterwards.
  if (m_host) m_host->SetPageIcon(active, true, IsPageComplete(active));
  MarkPageVisited(pcPages->ActivePage()->Tag());
}
