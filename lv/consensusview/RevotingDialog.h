#pragma once
// The revoting dialog: lists the voters of a ballot who have cast their ballot, lets the
// user tick those who vote again and choose whether their previous answers are kept or
// erased. It only returns the choice; its callers change the voters. OK without a ticked
// voter closes the dialog as Cancel does. User-interface thread only.

#include <cstdint>
#include <vector>

#include "platform/vcl/Forms.h"

class CConsensusDocument;
class CRespondent;
namespace vcl {
class TButton;
class TLabel;
class TNextGrid;
class TNxCheckBoxColumn;
class TNxTextColumn;
class TRadioButton;
}  // namespace vcl

// What a confirmed revote does to each chosen voter: it is no longer finished and, when
// erasing, loses all of its answers.
void SendVotersToRevote(const std::vector<CRespondent*>& voters, bool erase);

class TRevotingDialog : public vcl::TForm {
 public:
  static constexpr int kHelpContext = 2402;

  explicit TRevotingDialog(vcl::TComponent* owner);

  vcl::TLabel* TntLabel1 = nullptr;
  vcl::TNextGrid* gvVoters = nullptr;
  vcl::TNxCheckBoxColumn* gcCheckBoxColumn = nullptr;
  vcl::TNxTextColumn* gcVoterName = nullptr;
  vcl::TButton* btnSelectAll = nullptr;
  vcl::TButton* btnDeselectAll = nullptr;
  vcl::TRadioButton* rbMaintainVotes = nullptr;
  vcl::TRadioButton* rbEraseVotes = nullptr;
  vcl::TButton* btnHelp = nullptr;
  vcl::TButton* btnOk = nullptr;
  vcl::TButton* btnCancel = nullptr;

  // Lists the ballot's finished voters, none ticked; the group voter as "Group".
  void SetBallot(CConsensusDocument* ballot);
  // Appends the voter of every ticked row, in row order.
  void GetSelectedVoters(std::vector<CRespondent*>& voters) const;
  bool IsEraseVotes() const;

  void OnSelectAllClick(vcl::TObject* sender);
  void OnDeselectAllClick(vcl::TObject* sender);
  void OnOkClick(vcl::TObject* sender);
  void OnHelpClick(vcl::TObject* sender);
  bool CancelHelp(WORD command, std::intptr_t data, bool& callHelp);

 private:
  void BuildForm();
  void SetAllChecked(bool checked);

  CConsensusDocument* m_ballot = nullptr;  // not owned
};
