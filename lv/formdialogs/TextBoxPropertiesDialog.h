#pragma once
// The properties of a text box of a form: its name, data type, default value and limits
// or data sharing, its alignment, number format, rotation, wrapping, grouping in data
// tables, conditional formats and quick fill. OK rebuilds the control's markup in place
// of the element. Created for one use and shown modally; user-interface thread only.

#include <memory>
#include <string>
#include <vector>

#include "core/document/Style.h"
#include "core/forms/FormCondFormatProxy.h"
#include "core/forms/FormCtrlFormatProxy.h"
#include "core/forms/FormCtrlMarkup.h"
#include "lv/formdialogs/ControlPropertiesDialog.h"
#include "lv/formdialogs/DataSharingPanel.h"
#include "lv/formdialogs/QuickFillSettings.h"
#include "platform/base/ComPtr.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"

class CFormCtrlDataValidation;
class CFormDocument;

class TTextBoxPropertiesDialog : public CControlPropertiesDialog {
 public:
  static constexpr int kGeneralHelpContext = 2137, kFormattingHelpContext = 2136;
  // The items of cbFormat by index; Percent and Scientific only for a decimal.
  enum EFormatItem : int { kNone = 0, kNumber = 1, kCurrency = 2, kPercent = 3, kScientific = 4 };
  // Where the control lies, as the form view tells.
  enum class ERepeatingRow { kNo, kOnly };
  enum class ETableCell { kNo, kYes };

  explicit TTextBoxPropertiesDialog(vcl::TComponent* AOwner);
  ~TTextBoxPropertiesDialog() override;

  // Edits this element of the form: loads the dialog from it; OK replaces it.
  void SetElement(IHTMLElement* element, CFormDocument* form, ERepeatingRow row, ETableCell cell);
  std::u16string GetHtml();
  // The type the control takes: cbDataType's, or with a source the bound property's.
  EFormCtrlDataType EffectiveDataType() const;
  CFormCtrlFormatProxy::EDataFormat SelectedDataFormat() const;
  // Runs after every change: enabling, limits, formats, grouping, quick fill, preview.
  void UpdateControls();
  bool CancelHelp(WORD Command, std::intptr_t Data, bool& CallHelp);

  vcl::TPageControl* pcPages;
  vcl::TTabSheet* tsGeneral;
  vcl::TTabSheet* tsFormatting;
  vcl::TTabSheet* tsQuickFillSheet;
  vcl::TEdit* ebName;
  vcl::TComboBox* cbDataType;
  vcl::TEdit* ebDefaultValue;
  vcl::TCheckBox* xbMin;
  vcl::TCheckBox* xbMax;
  vcl::TEdit* ebMin;
  vcl::TEdit* ebMax;
  vcl::TCheckBox* xbReadOnlyNoShare;
  vcl::TPanel* pnlPercentValueHint;
  vcl::TComboBox* cbHorzAlign;
  vcl::TCheckBox* xbRotateText;
  vcl::TCheckBox* xbWrapText;
  vcl::TLabel* lblFormat;
  vcl::TComboBox* cbFormat;
  vcl::TLabel* lblDecPlaces;
  vcl::TSpinEdit* seDecPlaces;
  vcl::TLabel* lblCurrencySymbol;
  vcl::TComboBox* cbCurrencySymbol;
  vcl::TCheckBox* xbUseDigitGroupSymbol;
  vcl::TLabel* lblPreview;
  vcl::TLabel* lblGrouping;
  vcl::TBevel* bvlGrouping;
  vcl::TCheckBox* xbAutoPopulate;
  vcl::TCheckBox* xbMergeCells;
  vcl::TButton* btnCondFormat;
  std::unique_ptr<TQuickFillPage> quickFill;
  vcl::TPanel* pnlButtons;
  vcl::TBitBtn* btnHelp;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancel;

 private:
  void BuildGeneral();
  void BuildLimits(vcl::TWinControl* parent);
  void BuildFormatting();
  void BuildNumberFormat();
  void BuildButtons();
  void FillCurrencies();
  void LoadFromElement() override;
  // The place's context fills the quick-fill options.
  void OnInsertionContext() override;
  void LoadFormat(IHTMLElement* element);
  void FillFormatItems();
  void NormaliseLimit(vcl::TEdit* edit);
  void UpdateFormatting();
  void UpdatePreview();
  CFormCtrlDataValidation MakeValidation(bool withLimits) const;
  bool CheckLimits();
  bool CheckLimit(vcl::TCheckBox* box, vcl::TEdit* edit);
  bool CheckDefaultValue();
  void WriteSizeAndRotation(CFormCtrlStyleProxy& style) const;
  LCID SelectedCurrency() const;
  void SelectCurrency(LCID lcid);

  void OnShowDlg(vcl::TObject* Sender);
  void OnDataTypeChange(vcl::TObject* Sender);
  void OnMinOrMaxKeyPress(vcl::TObject* Sender, char16_t& Key);
  void OnClickConditionalFormat(vcl::TObject* Sender);
  void OnOkClick(vcl::TObject* Sender);
  bool ValidateName();

  std::u16string FStoredName;
  std::u16string FControlId;
  std::u16string FControlKind = u"text";
  std::u16string FWidth, FHeight;
  CScratchStyle FStyle;
  CFormCondFormatProxy FCondFormats;
  ERepeatingRow FRepeatingRow = ERepeatingRow::kNo;
  ETableCell FTableCell = ETableCell::kNo;
  CCurrencyChoice FCurrencies;
};
