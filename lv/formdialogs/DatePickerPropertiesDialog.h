#pragma once
// The properties of a date control of a form: its name, default date or data sharing,
// and its display format, chosen from a fixed list shown with today's date. OK rebuilds
// the control's markup in place of the element. Created for one use and shown modally;
// user-interface thread only.

#include <memory>
#include <string>

#include "core/document/Style.h"
#include "lv/formdialogs/ControlPropertiesDialog.h"
#include "lv/formdialogs/DataSharingPanel.h"
#include "platform/base/ComPtr.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class CFormDocument;

class TDatePickerPropertiesDialog : public CControlPropertiesDialog {
 public:
  static constexpr int kGeneralHelpContext = 2112, kFormattingHelpContext = 2111;

  explicit TDatePickerPropertiesDialog(vcl::TComponent* AOwner);
  ~TDatePickerPropertiesDialog() override;

  std::u16string GetHtml();
  // The format string of a line of the format list (0 to 6).
  static const char16_t* DateFormat(int index);
  // A help request (F1) goes ahead only where the edition offers help.
  bool CancelHelp(WORD Command, std::intptr_t Data, bool& CallHelp);

  vcl::TPageControl* pcPages;
  vcl::TTabSheet* tsGeneral;
  vcl::TTabSheet* tsFormatting;
  vcl::TEdit* ebName;
  vcl::TDateTimePicker* dpDefaultValue;
  vcl::TListBox* lbDateFormat;
  vcl::TPanel* pnlFormatHint;
  vcl::TPanel* pnlButtons;
  vcl::TBitBtn* btnHelp;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancel;

 private:
  void BuildGeneral();
  void BuildFormatting();
  void BuildButtons();
  void LoadFromElement() override;
  bool CheckDefaultDate();

  void OnShowDlg(vcl::TObject* Sender);
  void OnDefaultValueExit(vcl::TObject* Sender);
  void OnClickOK(vcl::TObject* Sender);

  std::u16string FStoredName;
  std::u16string FControlId;
  std::u16string FWidth, FHeight;
  CScratchStyle FStyle;
};
