#pragma once
// The properties of a rich text control of a form: its name and either its default text
// (no data sharing) or the global-data property it shows and edits, with a read-only
// flag. OK rebuilds the control's markup in place of the element. Created for one use and
// shown modally; user-interface thread only.

#include <memory>
#include <string>

#include "core/document/Style.h"
#include "lv/formdialogs/ControlPropertiesDialog.h"
#include "lv/formdialogs/DataSharingPanel.h"
#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class CFormDocument;

class TRichEditPropertiesDialog : public CControlPropertiesDialog {
 public:
  static constexpr int kHelpContext = 2129;
  static constexpr int kNameLimit = 30;

  explicit TRichEditPropertiesDialog(vcl::TComponent* AOwner);
  ~TRichEditPropertiesDialog() override;

  std::u16string GetHtml();
  bool CancelHelp(WORD Command, std::intptr_t Data, bool& CallHelp);

  vcl::TPageControl* pcPages;
  vcl::TTabSheet* tsGeneral;
  vcl::TEdit* ebName;
  vcl::TMemo* mleDefaultValue;
  vcl::TPanel* pnlButtons;
  vcl::TBitBtn* btnHelp;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancel;

 private:
  void BuildControls();
  void LoadFromElement() override;
  bool CheckSource();
  void OnShowDlg(vcl::TObject* Sender);
  void OnOKClick(vcl::TObject* Sender);

  std::u16string FStoredName;
  std::u16string FControlId;
  std::u16string FWidth, FHeight;
  CScratchStyle FStyle;
};
