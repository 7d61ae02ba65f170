#pragma once
// The program's print dialog: the printer with its state and driver settings, the page
// range, copies and collation, and an optional comment page. It edits a PRINTJOBINFO
// (LoadSettings before showing, SaveSettings after OK); copies and collation go straight
// into the chosen printer's device mode on OK, from where the print run takes them.
//
// Choosing a printer in the list only reads its state; the printing object's current
// printer changes on Properties and on OK. A range whose end lies before its start keeps
// the dialog open with a warning balloon at the start page.

#include "lv/viewbase/PrintJobInfo.h"
#include "platform/vcl/Dialogs.h"

namespace vcl {
class TButton;
class TCheckBox;
class TCheckListBox;
class TComboBox;
class TGroupBox;
class TImage;
class TLabel;
class TRadioButton;
class TSpinEdit;
}  // namespace vcl

class TCustomPrintDialog : public vcl::TTntForm {
 public:
  static constexpr int kHelpContext = 1623;
  static constexpr int kHeightWithoutComments = 316;  // at 96 pixels per inch
  static constexpr int kMaxCopies = 32767;

  explicit TCustomPrintDialog(vcl::TComponent* owner);
  void LoadSettings(const PRINTJOBINFO& settings);
  void SaveSettings(PRINTJOBINFO& settings) const;

  void OnPrinterChange(vcl::TObject* sender);
  void OnPropertiesClick(vcl::TObject* sender);
  void OnOkClick(vcl::TObject* sender);
  void OnCollateClick(vcl::TObject* sender);
  void OnFormShow(vcl::TObject* sender);
  void OnHelpClick(vcl::TObject* sender);
  void OnRangeAllClick(vcl::TObject* sender);
  void OnRangeSelectionClick(vcl::TObject* sender);
  void OnRangePagesClick(vcl::TObject* sender);
  void OnPagesChange(vcl::TObject* sender);
  // The form's help event: F1 help goes ahead only when help is available.
  bool CancelHelp(WORD command, std::intptr_t data, bool& callHelp);

  // Form components, owned by the form.
  vcl::TGroupBox* gbPrinter = nullptr;
  vcl::TComboBox* cbPrinters = nullptr;
  vcl::TButton* btnProperties = nullptr;
  vcl::TLabel* lblStatusValue = nullptr;
  vcl::TLabel* lblTypeValue = nullptr;
  vcl::TLabel* lblWhereValue = nullptr;
  vcl::TLabel* lblCommentValue = nullptr;
  vcl::TGroupBox* gbRange = nullptr;
  vcl::TRadioButton* rbRangeAll = nullptr;
  vcl::TRadioButton* rbRangeSelection = nullptr;
  vcl::TRadioButton* rbRangePages = nullptr;
  vcl::TSpinEdit* seFromPage = nullptr;
  vcl::TSpinEdit* seToPage = nullptr;
  vcl::TGroupBox* gbCopies = nullptr;
  vcl::TSpinEdit* seNumberCopies = nullptr;
  vcl::TCheckBox* xbCollate = nullptr;
  vcl::TImage* imgCollated = nullptr;
  vcl::TImage* imgNotCollated = nullptr;
  vcl::TGroupBox* gbPrintWhat = nullptr;
  vcl::TCheckListBox* lbPrintWhat = nullptr;
  vcl::TButton* btnOk = nullptr;
  vcl::TButton* btnCancel = nullptr;
  vcl::TButton* btnHelp = nullptr;

 private:
  void BuildPrinterGroup();
  void BuildRangeGroup();
  void BuildCopiesGroup();
  void BuildButtons();
  void RestoreCommentPage();

  bool m_helpAvailable = true;
  bool m_commentOffered = false;
  int m_commentIndex = -1;
  bool m_commentTakenByRange = false;
};
