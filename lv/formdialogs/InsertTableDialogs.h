#pragma once
// The dialogs that shape the layout tables of a form in design mode: the size, border
// and column widths of a new table, whose markup the form view inserts at the caret, and
// how many rows or columns to insert on which side of the selection. Lengths are shown in
// the display units (lv/formdialogs/TableLengths.h). Created for one use and shown
// modally; user-interface thread only.

#include <string>

#include "lv/formdialogs/TableLengths.h"
#include "lv/viewbase/FormatPages.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"

class TInsertTableDialog : public vcl::TForm {
 public:
  static constexpr int kHelpContext = 2106;
  static constexpr int kMaxRowsOrColumns = 30, kStartRowsOrColumns = 2;

  explicit TInsertTableDialog(vcl::TComponent* AOwner);

  // The width in pixels that "fit page" divides among the columns.
  void SetPageWidth(int pixels) { FPageWidth = pixels; }
  // The new table's markup as the dialog shows it; called after OK.
  std::u16string GetTableHtml() const;
  TDisplayUnits DisplayUnits() const { return FUnits; }
  bool CancelHelp(WORD Command, std::intptr_t Data, bool& CallHelp);

  vcl::TSpinEdit* seNumRows;
  vcl::TSpinEdit* seNumCols;
  vcl::TCheckBox* xbBorder;
  TColorDropDown border;  // the combo is cbBorderColor, its palette tbiBorderPalette
  vcl::TRadioButton* rbColWidthFitPage;
  vcl::TRadioButton* rbColWidth;
  vcl::TSpinEdit* seColWidth;
  vcl::TPanel* pnlButtons;
  vcl::TBitBtn* btnHelp;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancel;

 private:
  void BuildSize();
  void BuildBorder();
  void BuildWidth();
  void BuildButtons();
  int ColumnWidth(int columns) const;
  std::u16string CellStyle() const;
  // A count out of range or a width out of range: a balloon at its field, false.
  bool CheckCount(vcl::TSpinEdit& edit);
  bool CheckWidth();
  void OnBorderClick();
  void OnClickOK(vcl::TObject* Sender);

  TDisplayUnits FUnits;
  int FPageWidth = 0;
};

class TInsertTableRowOrColumnDialog : public vcl::TForm {
 public:
  static constexpr int kRowsHelpContext = 2115, kColumnsHelpContext = 2116;
  enum EKind : int { kRows = 0, kColumns = 1 };

  explicit TInsertTableRowOrColumnDialog(vcl::TComponent* AOwner);

  // Captions, help and the largest count by kind; the caller opens no dialog when the
  // table is already at its limit (a maximum below 1).
  void SetUp(EKind kind, int maximum);
  // The count, fractions dropped.
  int GetCount() const;
  // True unless "Above" or "Left" is chosen.
  bool IsAfter() const { return !rbBefore->Checked(); }
  bool CancelHelp(WORD Command, std::intptr_t Data, bool& CallHelp);

  vcl::TLabel* lblNumberOf;
  vcl::TSpinEdit* seNumberOf;
  vcl::TLabel* lblLocation;
  vcl::TRadioButton* rbBefore;
  vcl::TRadioButton* rbAfter;
  vcl::TPanel* pnlButtons;
  vcl::TBitBtn* btnHelp;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancel;

 private:
  EKind FKind = kRows;
};
