#pragma once
// The properties of a rich text control of a form: its name and either its default text
// (no data sharing) or the global-data property it shows and edits, with a read-only
// flag. OK rebuilds the control's markup in place of the element. Created for one use and
// shown modally; user-interface thread only.

#include <memory>
#include <string>

#include "core/document/Style.h"
#include "lv/formdialogs/DataSharingPanel.h"
#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class CFormDocument;

class TRichEditPropertiesDialog : public vcl::TForm {
 public:
  static constexpr int kHelpContext = 2129;
  static constexpr int kNameLimit = 30;

  explicit TRichEditPropertiesDialog(vcl::TComponent* AOwner);
  ~TRichEditPropertiesDialog() override;

  // The context of the control's place; borrowed, may be null.
  void SetInsertionContext(CHtmlElementProperties* context);
  void SetFormDocument(CFormDocument* form);
  // Edits this element of the form: loads the dialog from it; OK replaces it.
  void SetElement(IHTMLElement* element, CFormDocument* form);
  std::u16string GetHtml();
  bool CancelHelp(WORD Command, std::intptr_t Data, bool& CallHelp);

  vcl::TPageControl* pcPages;
  vcl::TTabSheet* tsGeneral;
  vcl::TEdit* ebName;
  std::unique_ptr<TDataSharingPanel> sharing;
  vcl::TMemo* mleDefaultValue;
  vcl::TPanel* pnlButtons;
  vcl::TBitBtn* btnHelp;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancel;

 private:
  void BuildControls();
  void LoadFromElement();
  bool CheckSource();
  void OnShowDlg(vcl::TObject* Sender);
  void OnOKClick(vcl::TObject* Sender);

  platform::ComPtr<IHTMLElement> FElement;
  CFormDocument* FForm = nullptr;              // not owned
  CHtmlElementProperties* FContext = nullptr;  // not owned
  std::u16string FStoredName;
  std::u16string FControlId;
  std::u16string FWidth, FHeight;
  CScratchStyle FStyle;
};
