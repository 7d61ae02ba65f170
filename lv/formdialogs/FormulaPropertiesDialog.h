#pragma once
// The properties of a formula control: its name, data type and formula, an optional
// global-data target that receives the result ("Store results in"), its alignment and
// number format with a preview, and its conditional formats. For a new control the form
// view takes the markup from GetHtml after OK; for an existing one OK replaces the element.
// Created for one use and shown modally; user-interface thread only.

#include <string>
#include <vector>

#include "core/document/Style.h"
#include "core/forms/FormCondFormatProxy.h"
#include "lv/formdialogs/FormDialogFrame.h"
#include "lv/formdialogs/HtmlElementProperties.h"
#include "platform/base/ComPtr.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/RichEdit.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"

class CFormDocument;

class TFormulaPropertiesDialog : public vcl::TForm {
 public:
  static constexpr int kGeneralHelpContext = 2119, kFormattingHelpContext = 2117, kTargetHelpContext = 2162;
  static constexpr int kNameLimit = 30;
  enum EDataTypeItem : int { kText = 0, kNumeric = 1 };
  enum EFormatItem : int { kNone = 0, kNumber, kCurrency, kPercent, kDate, kScientific };

  explicit TFormulaPropertiesDialog(vcl::TComponent* AOwner);
  ~TFormulaPropertiesDialog() override;

  void SetControlName(const std::u16string& name);
  void SetFormDocument(CFormDocument* form) { FForm = form; }
  void SetControlWidth(const std::u16string& width) { FWidth = width; }
  // The context of the control's place; borrowed, may be null (no target can be chosen).
  void SetInsertionContext(CHtmlElementProperties* context);
  // Edits this element of the form: loads the dialog from it; OK replaces it.
  void SetElement(IHTMLElement* element, CFormDocument* form);
  // The control's whole markup as the dialog shows it.
  std::u16string GetHtml();

  bool TargetAllowed() const { return FTargetAllowed; }
  const std::u16string& Target() const { return FTarget; }
  const std::u16string& RepeatItemType() const { return FRepeatItemType; }
  const CFormCondFormatProxy& CondFormats() const { return FCondFormats; }
  // A help request (F1) goes ahead only where the edition offers help.
  bool CancelHelp(WORD Command, std::intptr_t Data, bool& CallHelp);

  vcl::TPageControl* pcPages;
  vcl::TTabSheet* tsGeneral;
  vcl::TTabSheet* tsFormatting;
  vcl::TEdit* ebName;
  vcl::TComboBox* cbDataType;
  vcl::TRichEdit* mleFormula;
  vcl::TButton* btnFormula;
  vcl::TLabel* lblData;
  vcl::TLabel* lblStoreResult;
  vcl::TEdit* ebTargetField;
  vcl::TButton* btnSelectField;
  vcl::TButton* btnClearTargetField;
  vcl::TComboBox* cbHorzAlign;
  vcl::TLabel* lblFormat;
  vcl::TComboBox* cbFormat;
  vcl::TLabel* lblDecPlaces;
  vcl::TSpinEdit* seDecPlaces;
  vcl::TLabel* lblCurrencySymbol;
  vcl::TComboBox* cbCurrencySymbol;
  vcl::TCheckBox* xbUseDigitGroupSymbol;
  vcl::TLabel* lblPreview;
  vcl::TLabel* TntStaticText1;
  vcl::TButton* btnCondFormat;
  vcl::TPanel* pnlButtons;
  vcl::TBitBtn* btnHelp;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancel;

 private:
  void BuildGeneral();
  void BuildFormatting();
  void BuildButtons();
  void FillCurrencies();
  void SelectCurrency(LCID lcid);
  LCID SelectedCurrency() const;

  void LoadFromElement();
  void LoadFormat();
  void UpdateControls();
  void UpdatePreview();
  void ShowTarget();
  bool ValidateName();
  bool ValidateFormula();
  // The formula without line breaks, in raw form.
  std::u16string RawFormula() const;
  bool IsNumeric() const { return cbDataType->ItemIndex() == kNumeric; }

  void OnShowDlg(vcl::TObject* Sender);
  void OnDataTypeChange(vcl::TObject* Sender);
  void OnFormulaKeyPress(vcl::TObject* Sender, char16_t& Key);
  void OnClearTargetClick(vcl::TObject* Sender);
  void OnSelectFieldClick(vcl::TObject* Sender);
  void OnFormulaBtnClick(vcl::TObject* Sender);
  void OnCondFormatClick(vcl::TObject* Sender);
  void OnOKClick(vcl::TObject* Sender);

  platform::ComPtr<IHTMLElement> FElement;
  CFormDocument* FForm = nullptr;              // not owned
  CHtmlElementProperties* FContext = nullptr;  // not owned
  std::u16string FStoredName;
  std::u16string FControlId;
  std::u16string FWidth, FHeight;
  CScratchStyle FStyle;
  CFormCondFormatProxy FCondFormats;
  std::u16string FTarget;
  bool FTargetAllowed = false;
  std::u16string FRepeatItemType;
  CCurrencyChoice FCurrencies;
};
