#pragma once
// The status dialog of an X variable ("Edit Status"): the status (Critical, Potential,
// Eliminated), its date, the analysis or tool behind it, the result and comments. It
// touches no document: the caller hands the values in with SetValues and reads them back
// on OK.
//
// After SetValues a change of the status stamps today's date, until the user sets the
// date by hand. A date text that is no date is refused with a message and the focus goes
// back to the date. User-interface thread only.

#include <string>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

enum EVariableStatus : int { vsCritical = 0, vsPotential = 1, vsEliminated = 2 };

class TVariableStatusDialog : public vcl::TForm {
 public:
  static constexpr int kHelpContext = 2010;

  explicit TVariableStatusDialog(vcl::TComponent* AOwner);

  void SetValues(int status, const std::u16string& analysisTool, double statusDate, const std::u16string& result,
                 const std::u16string& comments);
  // The selected status, -1 when none is.
  int GetStatus() const { return cbStatus->ItemIndex(); }
  // 0 for no date.
  double GetStatusDate() const { return dtpDate->Date(); }
  std::u16string GetAnalysisTool() const { return ebAnalysisTool->Text(); }
  std::u16string GetResult() const { return ebResult->Text(); }
  // Lines joined by CR LF.
  std::u16string GetComments() const { return mleComments->Text(); }

  // The exit check of the date field on a text: blank passes, a date is rewritten in the
  // short form, "none" in any letter case passes; anything else is refused with the
  // message and the focus goes back to the date. True when accepted.
  bool CheckDateText(const std::u16string& text);

  vcl::TLabel* lblStatus;
  vcl::TComboBox* cbStatus;
  vcl::TBevel* bvlSep;
  vcl::TLabel* lblInstructions;
  vcl::TLabel* lblDate;
  vcl::TDateTimePicker* dtpDate;
  vcl::TLabel* lblAnalysisTool;
  vcl::TEdit* ebAnalysisTool;
  vcl::TLabel* lblResult;
  vcl::TEdit* ebResult;
  vcl::TLabel* lblComments;
  vcl::TMemo* mleComments;
  vcl::TButton* btnHelp;
  vcl::TButton* btnOK;
  vcl::TButton* btnCancel;

  void OnEditFieldChange(vcl::TObject* Sender);
  void OnDateChange(vcl::TObject* Sender);
  void OnDateExit(vcl::TObject* Sender);
  void OnDatePressEnter(vcl::TObject* Sender, WORD& Key, vcl::TShiftState Shift);
  void OnMemoKeyDown(vcl::TObject* Sender, WORD& Key, vcl::TShiftState Shift);
  void OnHelpClick(vcl::TObject* Sender);
  bool CancelHelp(WORD Command, std::intptr_t Data, bool& CallHelp);

 private:
  void BuildFields();
  void BuildButtons();
};
