#pragma once
// The properties of a check box of a form: its name, data type, the label beside the box,
// its default state and the values the form stores when it is checked and when not. For
// a new check box the form view takes the markup from GetHtml after OK; for an existing
// one OK replaces the element. Created for one use and shown modally; user-interface
// thread only.

#include <string>

#include "core/document/Style.h"
#include "core/forms/FormCtrlMarkup.h"
#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class CFormDocument;

class TCheckBoxPropertiesDialog : public vcl::TForm {
 public:
  static constexpr int kHelpContext = 2105;
  static constexpr int kNameLimit = 30, kTextValueLimit = 50, kNumberValueLimit = 15;

  explicit TCheckBoxPropertiesDialog(vcl::TComponent* AOwner);
  ~TCheckBoxPropertiesDialog() override;

  void SetFormDocument(CFormDocument* form) { FForm = form; }
  // The proposed name of a new check box, also its display name.
  void SetControlName(const std::u16string& name);
  void SetControlWidth(const std::u16string& width) { FWidth = width; }
  // Edits this element of the form: loads the dialog from it; OK replaces it.
  void SetElement(IHTMLElement* element, CFormDocument* form);
  // The check box's whole markup as the dialog shows it.
  std::u16string GetHtml();
  EFormCtrlDataType DataType() const;
  // A help request (F1) goes ahead only where the edition offers help.
  bool CancelHelp(WORD Command, std::intptr_t Data, bool& CallHelp);

  vcl::TEdit* ebName;
  vcl::TComboBox* cbDataType;
  vcl::TEdit* ebDisplayName;
  vcl::TRadioButton* rbNotSelected;
  vcl::TRadioButton* rbSelected;
  vcl::TEdit* ebValueChecked;
  vcl::TEdit* ebValueUnchecked;
  vcl::TPanel* pnlButtons;
  vcl::TBitBtn* btnHelp;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancel;

 private:
  void BuildControls();
  void LoadFromElement();
  void SetValueLimits();
  // A value as the new data type takes it: kept, cleared or rounded.
  std::u16string AdjustedValue(const std::u16string& value) const;
  // The value box's text in storage form (unchanged for text).
  std::u16string StoredValue(const vcl::TEdit& box) const;

  void OnShowDlg(vcl::TObject* Sender);
  void OnDataTypeChange(vcl::TObject* Sender);
  void OnValueKeyPress(vcl::TEdit& box, char16_t& Key);
  void OnOKClick(vcl::TObject* Sender);

  platform::ComPtr<IHTMLElement> FElement;
  CFormDocument* FForm = nullptr;  // not owned
  std::u16string FStoredName;
  std::u16string FControlId;
  std::u16string FWidth, FHeight;
  CScratchStyle FStyle;
};
