// The revoting dialog: which finished voters vote again, keeping or erasing their answers.

#include "lv/consensusview/RevotingDialog.h"

#include "core/ballots/ConsensusDocument.h"
#include "core/survey/Respondent.h"
#include "lv/LvStrings.h"
#include "lv/consensusview/BallotUndo.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/StdCtrls.h"

using namespace vcl;

// A null entry is skipped. With erase false only the finished flag changes and the earlier answers
// stay; with erase true the voter's data, if there is any, is emptied as well.
void SendVotersToRevote(const std::vector<CRespondent*>& voters, bool erase) {
  for (CRespondent* voter : voters) {
    if (!voter) continue;
    voter->SetFinished(false);
    if (erase && voter->GetRespondentData()) voter->GetRespondentData()->RemoveAll();
  }
}

// BuildForm has to come first: btnHelp is null until it has run, and ApplyHelpButtonRule is given
// the dereferenced button.
TRevotingDialog::TRevotingDialog(TComponent* owner) : TForm(owner) {
  BuildForm();
  SetHelpContext(kHelpContext);
  ApplyHelpButtonRule(*btnHelp);
}

void TRevotingDialog::BuildForm() {
  SetName(u"RevotingDialog");
  SetCaption(LoadLvString(IDS_REVOTE_CAPTION));
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(352);
  SetClientHeight(292);
  TntLabel1 = MakeLabel(this, this, u"TntLabel1", LoadLvString(IDS_REVOTE_SELECT_VOTERS), 12, 10);
  gvVoters = MakeControl<TNextGrid>(this, this, u"gvVoters", 12, 28, 240, 180);
  gvVoters->SetOptions(gvVoters->Options() | goMultiSelect | goSelectFullRow);
  gvVoters->SetGridLinesColor(clSilver);
  gcCheckBoxColumn = new TNxCheckBoxColumn(gvVoters);
  gcCheckBoxColumn->SetName(u"gcCheckBoxColumn");
  gcCheckBoxColumn->SetWidth(24);
  // Columns are numbered in the order they are added: the tick boxes become column 0, the names
  // column 1. SetBallot, GetSelectedVoters and SetAllChecked use these numbers, so a change of
  // order here must be made there too.
  gvVoters->Columns().AddColumn(gcCheckBoxColumn);
  gcVoterName = new TNxTextColumn(gvVoters);
  gcVoterName->SetName(u"gcVoterName");
  gcVoterName->Header().SetCaption(LoadLvString(IDS_REVOTE_NAME));
  gcVoterName->SetWidth(212);
  gvVoters->Columns().AddColumn(gcVoterName);
  btnSelectAll = MakeButton(this, this, u"btnSelectAll", LoadLvString(IDS_REVOTE_SELECT_ALL), 264, 28, mrNone);
  btnSelectAll->OnClick = [this](TObject* s) { OnSelectAllClick(s); };
  btnDeselectAll = MakeButton(this, this, u"btnDeselectAll", LoadLvString(IDS_REVOTE_DESELECT_ALL), 264, 60, mrNone);
  btnDeselectAll->OnClick = [this](TObject* s) { OnDeselectAllClick(s); };
  rbMaintainVotes = MakeControl<TRadioButton>(this, this, u"rbMaintainVotes", 12, 216, 240, 18);
  rbMaintainVotes->SetCaption(LoadLvString(IDS_REVOTE_MAINTAIN));
  rbEraseVotes = MakeControl<TRadioButton>(this, this, u"rbEraseVotes", 12, 236, 240, 18);
  rbEraseVotes->SetCaption(LoadLvString(IDS_REVOTE_ERASE));
  rbMaintainVotes->SetChecked(true);
  btnHelp = MakeButton(this, this, u"btnHelp", u"Help", 12, 260, mrNone);
  btnHelp->OnClick = [this](TObject* s) { OnHelpClick(s); };
  btnOk = MakeButton(this, this, u"btnOk", u"OK", 184, 260, mrOk, EButtonRole::Default);
  btnOk->OnClick = [this](TObject* s) { OnOkClick(s); };
  btnCancel = MakeButton(this, this, u"btnCancel", u"Cancel", 264, 260, mrCancel, EButtonRole::Cancel);
}

void TRevotingDialog::SetBallot(CConsensusDocument* ballot) {
  m_ballot = ballot;
  if (!ballot) return;
  CRespondents* voters = ballot->GetRespondents();
  // GetAt gives null past the last voter, which ends the loop; a ballot without a voter list ends
  // it at once.
  for (uint32_t i = 0; CRespondent* voter = voters ? voters->GetAt(i) : nullptr; ++i) {
    if (!voter->GetFinished()) continue;
    // The count before AddRow is the new row's index. It can differ from the voter's index because
    // unfinished voters are skipped: if only voters 0 and 2 have finished, an empty grid gets them
    // as rows 0 and 1.
    const int row = gvVoters->RowCount();
    gvVoters->AddRow();
    gvVoters->Cell(0, row).SetObjectReference(voter);
    gvVoters->Cell(0, row).SetAsBoolean(false);
    const std::u16string name = voter->GetName();
    gvVoters->SetCells(1, row, name == kGroupRespondentName ? LoadLvString(IDS_BALLOT_GROUP_VOTER) : name);
  }
}

// Goes by the tick boxes, not by the highlighted rows. The cast holds because SetBallot stores a
// CRespondent in column 0 of each row it adds.
void TRevotingDialog::GetSelectedVoters(std::vector<CRespondent*>& voters) const {
  for (int row = 0; row < gvVoters->RowCount(); ++row)
    if (gvVoters->Cell(0, row).AsBoolean())
      voters.push_back(static_cast<CRespondent*>(gvVoters->Cell(0, row).ObjectReference()));
}

bool TRevotingDialog::IsEraseVotes() const { return rbEraseVotes->Checked(); }

void TRevotingDialog::SetAllChecked(bool checked) {
  for (int row = 0; row < gvVoters->RowCount(); ++row) gvVoters->Cell(0, row).SetAsBoolean(checked);
  gvVoters->Invalidate();
}

void TRevotingDialog::OnSelectAllClick(TObject*) { SetAllChecked(true); }

void TRevotingDialog::OnDeselectAllClick(TObject*) { SetAllChecked(false); }

void TRevotingDialog::OnOkClick(TObject*) {
  std::vector<CRespondent*> voters;
  GetSelectedVoters(voters);
  // The button itself carries mrOk, so ticked voters need no action here. With none ticked
  // mrCancel takes its place, and the caller sees no confirmed revote with an empty list.
  if (voters.empty()) SetModalResult(mrCancel);
}

void TRevotingDialog::OnHelpClick(TObject*) {
  if (IsHelpRequestAllowed()) Application->HelpContext(HelpContext());
}

// The result is the opposite of callHelp: allowed help gives callHelp true and returns false,
// refused help gives callHelp false and returns true.
bool TRevotingDialog::CancelHelp(WORD, std::intptr_t, bool& callHelp) {
  callHelp = IsHelpRequestAllowed();
  return !callHelp;
}
