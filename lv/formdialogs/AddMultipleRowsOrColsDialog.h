#pragma once
// How many rows or columns to add to a table, on which side of the current one, and for
// rows of a data table whose rows are grouped, how many of the current row's grouping
// values the new rows carry. Only collects the answer; the caller adds the rows or
// columns. Created for one use and shown modally; user-interface thread only.

#include <string>
#include <vector>

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"

class TAddMutipleRowsOrColsDialog : public vcl::TForm {
 public:
  static constexpr int kRowsHelpContext = 2157, kColumnsHelpContext = 2159;
  // The dialog's least size in 96-dpi units; without values its height is fixed.
  static constexpr int kMinWidth = 300, kMinHeight = 160, kMaxListWidth = 800;
  enum EMode : int { kRows = 0, kColumns = 1 };

  explicit TAddMutipleRowsOrColsDialog(vcl::TComponent* AOwner);

  // Mode 0 for rows, any other for columns; the largest count; the grouping values of
  // the current row (null or empty for none). Called once before ShowModal.
  void Initialize(int mode, int maximum, const std::vector<std::u16string>* values);
  int GetCount() const;
  bool IsBefore() const { return rbBefore->Checked(); }
  // -1 for no values or "None"; else the index of the last value the chosen entry covers.
  int GetValueIndex() const;
  bool CancelHelp(WORD Command, std::intptr_t Data, bool& CallHelp);

  vcl::TLabel* lblNumberOf;
  vcl::TSpinEdit* seNumberOf;
  vcl::TLabel* lblLocation;
  vcl::TPanel* pnlBeforeOrAfter;
  vcl::TRadioButton* rbBefore;
  vcl::TRadioButton* rbAfter;
  vcl::TLabel* lblValues;
  vcl::TComboBox* cbValues;
  vcl::TPanel* pnlButtons;
  vcl::TPaintBox* pbGripper;
  vcl::TBitBtn* btnHelp;
  vcl::TButton* btnOK;
  vcl::TButton* btnCancel;

 private:
  void BuildControls();
  void FillValues(const std::vector<std::u16string>& values);
};
