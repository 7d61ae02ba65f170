#pragma once
// The dialogs of the layout-table cell commands of a form: into how many columns or rows
// each selected cell is split, and one column width or row height in the display units
// (lv/formdialogs/TableLengths.h). They only collect the answer; the caller changes the
// table inside one undo unit. Created for one use and shown modally; user-interface
// thread only.

#include "lv/formdialogs/TableLengths.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"

class TSplitCellsDialog : public vcl::TForm {
 public:
  static constexpr int kHelpContext = 2155;
  static constexpr int kMinParts = 2, kMaxParts = 100;

  explicit TSplitCellsDialog(vcl::TComponent* AOwner);

  // The number of parts: a text that is no whole number counts as 2, and any count is
  // held to 2..100, so that no typed text splits a cell into thousands.
  int GetCount() const;
  bool IntoColumns() const { return rbSplitIntoColumns->Checked(); }
  bool CancelHelp(WORD Command, std::intptr_t Data, bool& CallHelp);

  vcl::TLabel* lblNumberOf;
  vcl::TSpinEdit* seNumberOf;
  vcl::TLabel* lblDirection;
  vcl::TRadioButton* rbSplitIntoColumns;
  vcl::TRadioButton* rbSplitIntoRows;
  vcl::TPanel* pnlButtons;
  vcl::TBitBtn* btnHelp;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancel;

 private:
  void OnSplitIntoClick();
  void OnNumberOfExit();
};

class TSetWidthOrHeightDialog : public vcl::TForm {
 public:
  enum EKind : int { kColumnWidth = 0, kRowHeight = 1 };

  TSetWidthOrHeightDialog(vcl::TComponent* AOwner, EKind kind);

  // Shows a length given in horizontal pixels.
  void SetLength(int pixels);
  // The confirmed length in whole pixels; 0 before OK.
  int GetLength() const { return FLength; }
  TDisplayUnits DisplayUnits() const { return FUnits; }

  vcl::TLabel* lblWidthOrHeight;
  vcl::TSpinEdit* seLength;
  vcl::TPanel* pnlButtons;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancel;

 private:
  TDisplayUnits FUnits;
  int FLength = 0;
};
