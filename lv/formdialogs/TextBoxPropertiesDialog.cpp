/*
 * Builds a properties dialog in code, fills it from one control's element and, when the checks on
 * OK pass, puts newly generated markup in that element's place. A change of type, source, limit
 * box or format leads to UpdateControls, which derives the format list, the enabled states and the
 * preview from the effective data type. Those enabled states are then input themselves:
 * MakeValidation and GetHtml take decimal places and currency only from enabled controls, so
 * UpdateControls has to run before them. Loading has an order too, because source and data type
 * decide which formats can be selected.
 */
#include "lv/formdialogs/TextBoxPropertiesDialog.h"

#include <algorithm>
#include <cmath>

#include "core/forms/FormCtrlDataValidation.h"
#include "core/forms/FormDoc.h"
#include "core/forms/FormTextBoxProxy.h"
#include "groundwork/CurrencyUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/formdialogs/ConditionalFormatDialog.h"
#include "lv/formdialogs/ControlElement.h"
#include "lv/formdialogs/DialogFoot.h"
#include "lv/formdialogs/FormDialogFrame.h"
#include "lv/htmlview/CondFormats.h"
#include "lv/htmlview/DataSourceChecks.h"
#include "lv/htmlview/FormulaResults.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/Locale.h"
#include "webtext/dom/HtmlAttributes.h"

using namespace vcl;
using Map = CHtmlElementProperties;

namespace {

// The pages take the client height less 48 pixels, 330 - 48 = 282. BuildButtons gives the foot
// what is left after the 4-pixel top margin, 330 - 282 - 4 = 44, so a change of either height
// moves both.
constexpr int kClientWidth = 460, kClientHeight = 330, kPageHeight = kClientHeight - 48, kFieldLeft = 120;
constexpr int kInformationIcon = 104, kPreviewWidth = 300, kLimitLength = 15;
constexpr const char16_t* kPreviewSample = u"123456789";

// The result starts empty, so an attribute that the call does not write reads as an empty string.
// The flags compared with "true" in LoadFromElement then count as off.
std::u16string Attribute(IHTMLElement* element, const char16_t* name) {
  std::u16string value;
  GetHTMLNodeAttribute(element, name, value);
  return value;
}

TCheckBox* MakeCheckBox(TComponent* owner, TWinControl* parent, const char16_t* name, const char16_t* caption, int left,
                        int top, int width) {
  auto* box = MakeControl<TCheckBox>(owner, parent, name, left, top, width, 17);
  box->SetCaption(caption);
  return box;
}

}  // namespace

// The order matters: the quick-fill page needs its sheet, and FillCurrencies needs the combo box
// that BuildFormatting makes. The page-change handler goes on last, after the first page has been
// activated and its help context set by hand.
TTextBoxPropertiesDialog::TTextBoxPropertiesDialog(TComponent* AOwner) : CControlPropertiesDialog(AOwner) {
  SetName(u"TextBoxPropertiesDialog");
  SetCaption(u"Text Box Properties");
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(kClientWidth);
  SetClientHeight(kClientHeight);
  pcPages = MakeControl<TPageControl>(this, this, u"pcPages", 4, 4, kClientWidth - 8, kPageHeight);
  BuildGeneral();
  BuildFormatting();
  tsQuickFillSheet = MakeDialogPage(this, pcPages, u"tsQuickFill", u"Quick Fill", TQuickFillPage::kHelpContext);
  quickFill = std::make_unique<TQuickFillPage>(this, tsQuickFillSheet);
  // The page asks for the type each time through this callback instead of keeping a copy, so it
  // follows both the list and a bound data source.
  quickFill->DataType = [this] { return EffectiveDataType(); };
  // No context is known yet; OnInsertionContext fills the options again once there is one.
  quickFill->SetOptions(nullptr);
  BuildButtons();
  SetNoBorders(FStyle);
  FillCurrencies();
  pcPages->SetActivePage(tsGeneral);
  SetHelpContext(kGeneralHelpContext);
  pcPages->OnChange = [this](TObject*) { TakeActivePageHelpContext(*this, *pcPages); };
  OnShow = [this](TObject* s) { OnShowDlg(s); };
}

// No event may reach a dying dialog.
TTextBoxPropertiesDialog::~TTextBoxPropertiesDialog() {
  // The handlers capture this and reach UpdateControls, which uses quickFill. That member is
  // destroyed after this body but before the base class destructors run, so a handler firing in
  // between would work on a dead object.
  pcPages->OnChange = nullptr;
  for (TComboBox* box : {cbDataType, cbFormat, cbCurrencySymbol, sharing->cbDataSharing}) box->OnChange = nullptr;
  for (TCheckBox* box : {xbMin, xbMax, xbRotateText, xbUseDigitGroupSymbol}) box->OnClick = nullptr;
  seDecPlaces->OnChange = nullptr;
  sharing->btnDataSource->OnClick = nullptr;
  sharing->OnSourceChosen = nullptr;
}

void TTextBoxPropertiesDialog::BuildGeneral() {
  tsGeneral = MakeDialogPage(this, pcPages, u"tsGeneral", u"General", kGeneralHelpContext);
  ebName = MakeControl<TEdit>(this, tsGeneral, u"ebName", kFieldLeft, 8, 200, 21);
  ebName->SetMaxLength(30);
  MakeLabel(this, tsGeneral, u"lblName", u"&Name:", 8, 12)->SetFocusControl(ebName);
  sharing = std::make_unique<TDataSharingPanel>(this, tsGeneral, 40, kClientWidth - 16, nullptr, nullptr);
  // The controls inside the panel end at 178, the hint's top of 142 plus its height of 36, so 180
  // just holds them. A control added below the hint needs a larger height here.
  sharing->pnlNoSharing->SetHeight(180);
  TPanel* panel = sharing->pnlNoSharing;
  cbDataType = MakeControl<TComboBox>(this, panel, u"cbDataType", kFieldLeft, 4, 120, 21);
  cbDataType->SetStyle(csDropDownList);
  // The item order has to match EFormCtrlDataType, because the selected index is cast to that type
  // and a loaded type is set as the index.
  for (const char16_t* item : {u"Text", u"Integer", u"Decimal"}) cbDataType->Items().Add(item);
  cbDataType->SetItemIndex(eCtrlDataTypeText);
  // From here on handlers lead to UpdateControls, which touches the Formatting controls and
  // quickFill. Neither exists yet, so nothing may trigger a handler before the constructor has
  // built all pages.
  cbDataType->OnChange = [this](TObject* s) { OnDataTypeChange(s); };
  MakeLabel(this, panel, u"lblDataType", u"Data &type:", 8, 8)->SetFocusControl(cbDataType);
  ebDefaultValue = MakeControl<TEdit>(this, panel, u"ebDefaultValue", kFieldLeft, 32, 200, 21);
  MakeLabel(this, panel, u"lblDefaultValue", u"Default &value:", 8, 36)->SetFocusControl(ebDefaultValue);
  BuildLimits(panel);
  // The sharing panel has its own handler on this list. It is copied and called first, so that the
  // panel has reacted to the new choice before UpdateControls reads it; replacing it outright
  // would cut the panel off.
  const TNotifyEvent panelChange = sharing->cbDataSharing->OnChange;
  sharing->cbDataSharing->OnChange = [this, panelChange](TObject* s) {
    if (panelChange) panelChange(s);
    UpdateControls();
  };
  sharing->OnSourceChosen = [this](const std::u16string&) { UpdateControls(); };
}

void TTextBoxPropertiesDialog::BuildLimits(TWinControl* parent) {
  xbMin = MakeCheckBox(this, parent, u"xbMin", u"&Minimum value:", 8, 62, 110);
  xbMax = MakeCheckBox(this, parent, u"xbMax", u"Ma&ximum value:", 8, 90, 110);
  ebMin = MakeControl<TEdit>(this, parent, u"ebMin", kFieldLeft, 60, 120, 21);
  ebMax = MakeControl<TEdit>(this, parent, u"ebMax", kFieldLeft, 88, 120, 21);
  // Both edits start disabled to match their unchecked boxes. UpdateControls enables an edit only
  // when the type is numeric and its box is checked.
  for (TEdit* edit : {ebMin, ebMax}) {
    edit->SetMaxLength(kLimitLength);
    edit->SetEnabled(false);
    edit->OnKeyPress = [this](TObject* s, char16_t& key) { OnMinOrMaxKeyPress(s, key); };
  }
  for (TCheckBox* box : {xbMin, xbMax}) box->OnClick = [this](TObject*) { UpdateControls(); };
  xbReadOnlyNoShare = MakeCheckBox(this, parent, u"xbReadOnlyNoShare", u"&Read only", 8, 118, 120);
  // Stays hidden until UpdateControls finds Percent selected; the values are fractions, so 25
  // percent is entered as 0.25.
  pnlPercentValueHint =
      MakeHintPanel(this, parent, u"pnlPercentValueHint", kInformationIcon,
                    u"Enter values between 0 and 1 to define the default, minimum, and maximum percent values.", 8, 142,
                    kClientWidth - 40, 36);
  pnlPercentValueHint->SetVisible(false);
}

void TTextBoxPropertiesDialog::BuildFormatting() {
  tsFormatting = MakeDialogPage(this, pcPages, u"tsFormatting", u"Formatting", kFormattingHelpContext);
  cbHorzAlign = MakeControl<TComboBox>(this, tsFormatting, u"cbHorzAlign", kFieldLeft, 8, 120, 21);
  cbHorzAlign->SetStyle(csDropDownList);
  // Index 0, 1 and 2 stand for left, center and right. LoadFromElement selects by these numbers
  // and GetHtml casts the index to EHorzAlign, so the order must stay in step with both.
  for (const char16_t* item : {u"Left", u"Center", u"Right"}) cbHorzAlign->Items().Add(item);
  cbHorzAlign->SetItemIndex(0);
  MakeLabel(this, tsFormatting, u"lblHorzAlign", u"&Alignment:", 8, 12)->SetFocusControl(cbHorzAlign);
  xbRotateText = MakeCheckBox(this, tsFormatting, u"xbRotateText", u"&Rotate text", 260, 10, 120);
  // Rotation and wrapping exclude each other. Checking rotation clears the wrap box here, and
  // UpdateControls then keeps that box disabled for as long as rotation is on.
  xbRotateText->OnClick = [this](TObject*) {
    if (xbRotateText->Checked()) xbWrapText->SetChecked(false);
    UpdateControls();
  };
  xbWrapText = MakeCheckBox(this, tsFormatting, u"xbWrapText", u"&Wrap text", 260, 32, 120);
  BuildNumberFormat();
  lblGrouping = MakeLabel(this, tsFormatting, u"lblGrouping", u"Grouping", 8, 178);
  bvlGrouping = MakeControl<TBevel>(this, tsFormatting, u"bvlGrouping", 64, 185, kClientWidth - 90, 2);
  xbAutoPopulate =
      MakeCheckBox(this, tsFormatting, u"xbAutoPopulate", u"&Copy value when adding a new row ", 16, 196, 260);
  xbMergeCells = MakeCheckBox(this, tsFormatting, u"xbMergeCells", u"&Merge cells for display", 16, 216, 260);
  btnCondFormat = MakeControl<TButton>(this, tsFormatting, u"btnCondFormat", kClientWidth - 166, 206, 140, 25);
  btnCondFormat->SetCaption(u"C&onditional Format");
  btnCondFormat->OnClick = [this](TObject* s) { OnClickConditionalFormat(s); };
}

void TTextBoxPropertiesDialog::BuildNumberFormat() {
  MakeLabel(this, tsFormatting, u"lblSpecific", u"Specific ", 8, 56);
  // The list is left empty here, because its items depend on the data type; FillFormatItems adds
  // them on the first UpdateControls.
  cbFormat = MakeControl<TComboBox>(this, tsFormatting, u"cbFormat", kFieldLeft, 74, 120, 21);
  cbFormat->SetStyle(csDropDownList);
  (lblFormat = MakeLabel(this, tsFormatting, u"lblFormat", u"&Format:", 16, 78))->SetFocusControl(cbFormat);
  seDecPlaces = MakeControl<TSpinEdit>(this, tsFormatting, u"seDecPlaces", kFieldLeft + 220, 74, 60, 21);
  // LoadFormat clamps a loaded value to the same 0 to 9, so a change of the range has to be made
  // in both places.
  seDecPlaces->SetMin(0);
  seDecPlaces->SetMax(9);
  seDecPlaces->SetIncrement(1);
  seDecPlaces->SetValue(0);
  lblDecPlaces = MakeLabel(this, tsFormatting, u"lblDecPlaces", u"Decimal &places:", kFieldLeft + 130, 78);
  lblDecPlaces->SetFocusControl(seDecPlaces);
  cbCurrencySymbol = MakeControl<TComboBox>(this, tsFormatting, u"cbCurrencySymbol", kFieldLeft, 102, 300, 21);
  cbCurrencySymbol->SetStyle(csDropDownList);
  lblCurrencySymbol = MakeLabel(this, tsFormatting, u"lblCurrencySymbol", u"&Symbol:", 16, 106);
  lblCurrencySymbol->SetFocusControl(cbCurrencySymbol);
  xbUseDigitGroupSymbol =
      MakeCheckBox(this, tsFormatting, u"xbUseDigitGroupSymbol", u"&Use 1000s separator", kFieldLeft, 130, 200);
  lblPreview = MakeLabel(this, tsFormatting, u"lblPreview", u"", 16, 154);
  // With automatic sizing off the label keeps a fixed width whatever sample it shows;
  // UpdatePreview sets the width again after each new caption.
  lblPreview->SetAutoSize(false);
  lblPreview->SetWidth(kPreviewWidth);
  // These handlers call the full update and not just the preview, since the chosen format also
  // decides whether decimal places, symbol, separator and percent hint apply.
  for (TComboBox* box : {cbFormat, cbCurrencySymbol}) box->OnChange = [this](TObject*) { UpdateControls(); };
  seDecPlaces->OnChange = [this](TObject*) { UpdateControls(); };
  xbUseDigitGroupSymbol->OnClick = [this](TObject*) { UpdateControls(); };
}

void TTextBoxPropertiesDialog::BuildButtons() {
  const CDialogFoot foot = MakeDialogFoot(*this, EHelpButton::kWith, kClientHeight - kPageHeight - 4);
  pnlButtons = foot.panel;
  btnHelp = foot.help;
  btnOk = foot.ok;
  btnCancel = foot.cancel;
  btnOk->OnClick = [this](TObject* s) { OnOkClick(s); };
}

// Must run before LoadFormat, which selects the stored currency in the filled list.
void TTextBoxPropertiesDialog::FillCurrencies() {
  FCurrencies.Fill(*cbCurrencySymbol, CCurrencyChoice::EText::kNameFirst);
}

void TTextBoxPropertiesDialog::SelectCurrency(LCID lcid) { FCurrencies.Select(*cbCurrencySymbol, lcid); }

LCID TTextBoxPropertiesDialog::SelectedCurrency() const { return FCurrencies.Selected(*cbCurrencySymbol); }

void TTextBoxPropertiesDialog::OnInsertionContext() { quickFill->SetOptions(FContext); }

void TTextBoxPropertiesDialog::SetElement(IHTMLElement* element, CFormDocument* form, ERepeatingRow row,
                                          ETableCell cell) {
  // The place is recorded before the element is handed on, because loading runs UpdateControls
  // through LoadFormat, and that reads FRepeatingRow for the grouping boxes.
  FRepeatingRow = row;
  FTableCell = cell;
  CControlPropertiesDialog::SetElement(element, form);
  // The update inside LoadFormat comes before the format, limits and default value are in the
  // controls. This second one brings enabled states and preview in line with the loaded values.
  UpdateControls();
}

// A stored source that the project cannot serve is dropped.
void TTextBoxPropertiesDialog::LoadFromElement() {
  // The source path has to be set before LoadFormat, and LoadFormat before the default value and
  // quick fill. The path takes part in the effective type, and the list's type decides how the
  // default value is converted.
  if (!FElement) return;
  IHTMLElement* element = FElement.get();
  const CControlElementBasics basics = ReadControlElement(element, FStyle, EStyleParts::kWithParagraph);
  FControlId = basics.id;
  // Kept apart from the edit's text so that ValidateName can tell an unchanged name from a new
  // one.
  FStoredName = basics.name;
  ebName->SetText(FStoredName);
  // Remembered for WriteSizeAndRotation, which compares it with the rotation box to see whether
  // the user turned the text.
  FControlKind = Attribute(element, u"clv:control");
  xbRotateText->SetChecked(FControlKind == u"rotatedtext");
  xbAutoPopulate->SetChecked(Attribute(element, u"clv:auto-populate") == u"true");
  xbMergeCells->SetChecked(Attribute(element, u"clv:merge-cells") == u"true");
  CDataStore* store = FForm ? FForm->GetDataStore() : nullptr;
  sharing->SetPath(CheckControlDataSource(element, store) == kDataSourceGood ? Attribute(element, u"clv:datasrc")
                                                                             : u"");
  const bool readOnly = Attribute(element, u"clv:read-only") == u"true";
  // The flag goes into both read-only boxes, since the user may switch the sharing choice
  // afterwards. GetHtml reads the one that belongs to the choice at that time.
  sharing->xbReadOnly->SetChecked(readOnly);
  xbReadOnlyNoShare->SetChecked(readOnly);
  // Compared in lower case; an empty or other alignment falls back to index 0, left.
  const std::u16string align = groundwork::ToLower(basics.textAlign.c_str());
  cbHorzAlign->SetItemIndex(align == u"center" ? 1 : align == u"right" ? 2 : 0);
  FWidth = basics.width;
  FHeight = basics.height;
  std::u16string style;
  GetHTMLNodeAttribute(element, u"style", style);
  // Wrapping has no attribute of its own and is recognised from the style text, in lower case and
  // with or without a space after the colon.
  xbWrapText->SetChecked(groundwork::ToLower(style.c_str()).find(u"white-space: normal") != std::u16string::npos ||
                         groundwork::ToLower(style.c_str()).find(u"white-space:normal") != std::u16string::npos);
  LoadFormat(element);
  // This is the type of the list, set by LoadFormat just before, not the effective type. Quick
  // fill is read, checked and written with the list's type throughout.
  const EFormCtrlDataType type = static_cast<EFormCtrlDataType>(cbDataType->ItemIndex());
  std::u16string value = Attribute(element, u"clv:default-value");
  // A numeric default is stored in raw form and shown in the user's number format; GetHtml
  // converts it back with UserToRaw. A text default goes through unchanged in both directions.
  if (type != eCtrlDataTypeText && !value.empty())
    groundwork::RawToUser(Attribute(element, u"clv:default-value").c_str(), value);
  ebDefaultValue->SetText(value);
  quickFill->Read(Attribute(element, u"clv:quick-fill"), type);
  ReadCondFormats(element, &FCondFormats);
}

void TTextBoxPropertiesDialog::LoadFormat(IHTMLElement* element) {
  CFormCtrlDataValidation validation;
  InitDataValidationFromElement(validation, element);
  // Type first, then UpdateControls, then the format: the update puts Percent and Scientific into
  // the list only for an effective decimal type. Selecting index 3 or 4 before that would aim at
  // an item that is not there.
  cbDataType->SetItemIndex(validation.GetDataType());
  UpdateControls();
  // A text type has neither number format nor limits, so those controls keep the state they had.
  if (validation.GetDataType() == eCtrlDataTypeText) return;
  const int format = validation.GetDataFormat();
  // Scientific is matched by its own constant. Other formats up to kPercent serve directly as the
  // list index, and whatever lies beyond becomes None.
  cbFormat->SetItemIndex(format == CFormCtrlFormatProxy::eFormatScientific ? kScientific
                         : format <= kPercent                              ? format
                                                                           : kNone);
  // Checks the box only if the element has the limit and its raw value converts to the user's
  // format. Otherwise both edit and box are left as they are.
  const auto showLimit = [](bool has, const std::u16string& raw, TCheckBox* box, TEdit* edit) {
    std::u16string shown;
    if (!has || !groundwork::RawToUser(raw.c_str(), shown)) return;
    edit->SetText(shown);
    box->SetChecked(true);
  };
  showLimit(validation.HasMinValue(), validation.GetMinValue(), xbMin, ebMin);
  showLimit(validation.HasMaxValue(), validation.GetMaxValue(), xbMax, ebMax);
  if (cbFormat->ItemIndex() > kNone) {
    // A stored 12 is shown as 9 and a negative number as 0.
    seDecPlaces->SetValue(std::clamp(validation.GetDecimalPlaces(), 0, 9));
    xbUseDigitGroupSymbol->SetChecked(validation.GetUseDigitGroupSymbol());
  }
  if (cbFormat->ItemIndex() == kCurrency) SelectCurrency(validation.GetCurrencyLCID());
}

// An empty source path means that the list decides, with no selection (-1) raised to 0, Text. With
// a path the list is ignored, and a property whose type cannot be found counts as text, which
// turns off limits and number formats.
EFormCtrlDataType TTextBoxPropertiesDialog::EffectiveDataType() const {
  if (sharing->Path().empty()) return static_cast<EFormCtrlDataType>(std::max(cbDataType->ItemIndex(), 0));
  const std::optional<EFormCtrlDataType> bound =
      DataTypeForDataSrc(sharing->Path(), FForm ? FForm->GetDataStore() : nullptr);
  return bound && *bound != eCtrlDataTypeText ? *bound : eCtrlDataTypeText;
}

// Inverse of the selection in LoadFormat. No selection and None both take the default branch.
CFormCtrlFormatProxy::EDataFormat TTextBoxPropertiesDialog::SelectedDataFormat() const {
  switch (cbFormat->ItemIndex()) {
    case kNumber: return CFormCtrlFormatProxy::eFormatNumber;
    case kCurrency: return CFormCtrlFormatProxy::eFormatCurrency;
    case kPercent: return CFormCtrlFormatProxy::eFormatPercent;
    case kScientific: return CFormCtrlFormatProxy::eFormatScientific;
    default: return CFormCtrlFormatProxy::eFormatNone;
  }
}

// Keeps the selected index across the rebuild if the new list still has it. With Percent (3)
// selected, a change from Decimal to Integer leaves three items, 3 < 3 fails and the format
// becomes None; Currency (2) survives. On the first call the index is -1, which gives None as
// well.
void TTextBoxPropertiesDialog::FillFormatItems() {
  const int kept = cbFormat->ItemIndex();
  cbFormat->Items().Clear();
  for (const char16_t* item : {u"None", u"Number", u"Currency"}) cbFormat->Items().Add(item);
  if (EffectiveDataType() == eCtrlDataTypeDecimal)
    for (const char16_t* item : {u"Percent", u"Scientific"}) cbFormat->Items().Add(item);
  cbFormat->SetItemIndex(kept >= 0 && kept < cbFormat->Items().Count() ? kept : kNone);
}

// Text that is no number goes; an integer limit is rounded half up.
void TTextBoxPropertiesDialog::NormaliseLimit(TEdit* edit) {
  const std::u16string text = edit->Text();
  // A disabled limit is left as typed, so switching its box off and on again does not lose the
  // text.
  if (!edit->Enabled() || text.empty()) return;
  double value = 0;
  // A text counts as a number if either parsing mode accepts it; only when both fail is the edit
  // emptied.
  if (!TryParseDouble(text, &value, true) && !TryParseDouble(text, &value, false)) {
    edit->SetText(u"");
    return;
  }
  // 2.5 becomes floor(3.0) = 3 and -2.5 becomes floor(-2.0) = -2. A whole number is not rewritten,
  // so its text stays as the user typed it.
  if (EffectiveDataType() == eCtrlDataTypeInteger && value != std::floor(value))
    edit->SetText(FormatDouble(std::floor(value + 0.5), true));
}

void TTextBoxPropertiesDialog::UpdateControls() {
  // Comes first, because the sharing choice and path it settles are read by everything below,
  // starting with the effective type.
  sharing->Update();
  const EFormCtrlDataType type = EffectiveDataType();
  const bool numeric = type != eCtrlDataTypeText;
  const bool noSharing = sharing->cbDataSharing->ItemIndex() == TDataSharingPanel::kNoSharing;
  // The limits sit on the panel for unshared controls, so with sharing they are neither enabled
  // nor normalised.
  if (noSharing) {
    EnableControlTree(xbMin, numeric, false);
    EnableControlTree(xbMax, numeric, false);
    EnableControlTree(ebMin, numeric && xbMin->Checked(), false);
    EnableControlTree(ebMax, numeric && xbMax->Checked(), false);
    // Runs after the enabling above, since NormaliseLimit passes over disabled edits. Typing in a
    // limit does not lead here; the text is normalised at the next change of another control.
    NormaliseLimit(ebMin);
    NormaliseLimit(ebMax);
  }
  EnableControlTree(xbWrapText, !xbRotateText->Checked(), false);
  UpdateFormatting();
  const bool row = FRepeatingRow == ERepeatingRow::kOnly;
  EnableControlTree(lblGrouping, row, false);
  bvlGrouping->SetEnabled(row);
  EnableControlTree(xbMergeCells, row, false);
  // In a data table whose rows come from a source, copying values into new rows does not apply:
  // the box is both cleared and disabled, so GetHtml writes it as off. Without a context the table
  // counts as having no such source.
  const bool rowsFromSource = FContext && Map::GetProperty(*FContext, u"control") == u"datatable" &&
                              !Map::GetProperty(*FContext, u"datasrc-row").empty();
  if (rowsFromSource) xbAutoPopulate->SetChecked(false);
  EnableControlTree(xbAutoPopulate, row && !rowsFromSource, false);
  quickFill->Update(FForm ? FForm->GetDataStore() : nullptr);
  pnlPercentValueHint->SetVisible(cbFormat->ItemIndex() == kPercent);
  // Last, because the preview goes by the format list's enabled state and by those of the number
  // controls, all set in UpdateFormatting.
  UpdatePreview();
}

void TTextBoxPropertiesDialog::UpdateFormatting() {
  // The items are rebuilt before the index is read, as a type change may have dropped the selected
  // format.
  FillFormatItems();
  const EFormCtrlDataType type = EffectiveDataType();
  const bool numeric = type != eCtrlDataTypeText;
  const int format = cbFormat->ItemIndex();
  const bool formatted = numeric && format != kNone;
  EnableControlTree(lblFormat, numeric, false);
  EnableControlTree(cbFormat, numeric, false);
  // An integer can be shown as Number or Currency but gets no decimal places; its spin edit stays
  // disabled and its value is then not passed on.
  EnableControlTree(lblDecPlaces, type == eCtrlDataTypeDecimal && format != kNone, false);
  EnableControlTree(seDecPlaces, type == eCtrlDataTypeDecimal && format != kNone, false);
  EnableControlTree(lblPreview, formatted, false);
  EnableControlTree(lblCurrencySymbol, numeric && format == kCurrency, false);
  EnableControlTree(cbCurrencySymbol, numeric && format == kCurrency, false);
  // Scientific is the one format besides None that takes no thousands separator.
  EnableControlTree(xbUseDigitGroupSymbol, formatted && format != kScientific, false);
}

void TTextBoxPropertiesDialog::UpdatePreview() {
  std::u16string sample;
  // Without a number format the sample stays empty and the caption ends after its label.
  if (cbFormat->Enabled() && cbFormat->ItemIndex() > kNone) {
    CFormCtrlDataValidation validation = MakeValidation(false);
    sample = validation.Format(kPreviewSample, false);
  }
  lblPreview->SetCaption(LoadLvString(IDS_FORMULA_PREVIEW) + u" " + sample);
  lblPreview->SetWidth(kPreviewWidth);
}

// The validator of the control as set now; with the limits that are checked.
CFormCtrlDataValidation TTextBoxPropertiesDialog::MakeValidation(bool withLimits) const {
  // A disabled control contributes nothing and leaves the validator's own default in place. The
  // type is the effective one, so a bound source decides here too.
  CFormCtrlDataValidation validation;
  validation.SetDataType(EffectiveDataType());
  validation.SetDataFormat(SelectedDataFormat());
  if (seDecPlaces->Enabled()) validation.SetDecimalPlaces(static_cast<int>(seDecPlaces->Value()));
  if (xbUseDigitGroupSymbol->Enabled()) validation.SetUseDigitGroupSymbol(xbUseDigitGroupSymbol->Checked());
  if (cbCurrencySymbol->Enabled()) validation.SetCurrencyLCID(SelectedCurrency());
  if (withLimits && xbMin->Checked()) validation.SetMinValue(ebMin->Text().c_str());
  if (withLimits && xbMax->Checked()) validation.SetMaxValue(ebMax->Text().c_str());
  return validation;
}

void TTextBoxPropertiesDialog::OnShowDlg(TObject*) {
  pcPages->SetActivePage(tsGeneral);
  // The help context is taken explicitly here, so that it is right for the General page without
  // relying on the page-change handler.
  TakeActivePageHelpContext(*this, *pcPages);
  // Focus is set when the dialog is shown and not at construction, and only after the page that
  // holds the name edit is active.
  ebName->SetFocus();
  UpdateControls();
}

void TTextBoxPropertiesDialog::OnDataTypeChange(TObject*) {
  // Picking a numeric type drops the quick-fill source path. This is done before the update, so
  // that the quick-fill page is refreshed without it.
  if (cbDataType->ItemIndex() != eCtrlDataTypeText) quickFill->ClearPath();
  UpdateControls();
}

void TTextBoxPropertiesDialog::OnMinOrMaxKeyPress(TObject* Sender, char16_t& Key) {
  const auto* edit = dynamic_cast<TEdit*>(Sender);
  if (!edit) return;
  // The selection goes in as start and end: start 2 with length 3 gives 2 and 5. An integer type
  // is flagged as such, and negative limits are permitted. Text that arrives other than by typing
  // does not pass here and is left to NormaliseLimit and CheckLimit.
  IsNumericKeyAllowed(Key, edit->Text(), edit->SelStart(), edit->SelStart() + edit->SelLength(),
                      EffectiveDataType() == eCtrlDataTypeInteger, /*noNegatives=*/false);
}

bool TTextBoxPropertiesDialog::ValidateName() {
  std::u16string message;
  // An unchanged name passes. On failure the message is shown at the name edit on the General
  // page, also when the call came from the Formatting page.
  if (CheckEditedControlName(ebName->Text(), FStoredName, FForm, EUnchangedName::kPasses, message)) return true;
  ShowDialogProblem(pcPages, tsGeneral, ebName, message);
  return false;
}

void TTextBoxPropertiesDialog::OnClickConditionalFormat(TObject*) {
  // The name is handed to the conditional format dialog, so it has to be valid before that opens.
  if (!ValidateName()) return;
  const auto formats = std::make_unique<TConditionalFormatDialog>(this, EOverwriteOption::kShown, ebName->Text());
  formats->SetCondFormats(FCondFormats);
  formats->SetFormDocument(FForm);
  // Only OK there takes over the new formats, and they reach the markup only when this dialog is
  // confirmed as well.
  if (formats->ShowModal() == mrOk) FCondFormats = formats->GetCondFormats();
}

// An empty checked limit is dropped; any other must be a value of the type.
bool TTextBoxPropertiesDialog::CheckLimit(TCheckBox* box, TEdit* edit) {
  if (!box->Checked()) return true;
  if (edit->Text().empty()) {
    box->SetChecked(false);
    return true;
  }
  std::u16string message;
  // Validated without limits, since a limit must not be tested against itself or its partner;
  // CheckLimits compares the two afterwards.
  if (MakeValidation(false).Validate(edit->Text().c_str(), message, true)) return true;
  ShowDialogProblem(pcPages, tsGeneral, edit, message);
  return false;
}

bool TTextBoxPropertiesDialog::CheckLimits() {
  if (!CheckLimit(xbMin, ebMin) || !CheckLimit(xbMax, ebMax)) return false;
  double low = 0, high = 0;
  // The boxes are read again because CheckLimit may just have cleared one. Only two checked limits
  // that both parse are compared, and equal ones pass, so 5 to 5 is a valid range.
  if (!xbMin->Checked() || !xbMax->Checked() || !TryParseDouble(ebMin->Text(), &low, true) ||
      !TryParseDouble(ebMax->Text(), &high, true) || low <= high)
    return true;
  ShowDialogProblem(pcPages, tsGeneral, ebMin, LoadLvString(IDS_TEXTBOX_MAX_BELOW_MIN));
  return false;
}

bool TTextBoxPropertiesDialog::CheckDefaultValue() {
  const std::u16string value = ebDefaultValue->Text();
  // With sharing no default value is written, so none is tested. An empty one means no default,
  // and text has no form to keep.
  if (sharing->cbDataSharing->ItemIndex() != TDataSharingPanel::kNoSharing ||
      EffectiveDataType() == eCtrlDataTypeText || value.empty())
    return true;
  std::u16string message;
  // Here the limits count: with a minimum of 10, a default of 5 is tested against it.
  if (MakeValidation(true).Validate(value.c_str(), message, true)) return true;
  ShowDialogProblem(pcPages, tsGeneral, ebDefaultValue, message);
  return false;
}

void TTextBoxPropertiesDialog::OnOkClick(TObject*) {
  const auto listType = static_cast<EFormCtrlDataType>(std::max(cbDataType->ItemIndex(), 0));
  // The chain stops at the first failure, so the user sees one message at a time. CheckLimits has
  // to come before the two checks that use MakeValidation(true), because it clears the boxes of
  // empty limits, which would otherwise go in as empty text.
  bool passes = ValidateName() && CheckLimits() && CheckDefaultValue() &&
                quickFill->Check(pcPages, listType, MakeValidation(true));
  // Sharing that is switched on but has no source chosen is turned down too, with the focus on the
  // sharing list.
  if (passes && sharing->cbDataSharing->ItemIndex() == TDataSharingPanel::kApplySharing && sharing->Path().empty()) {
    ShowDialogProblem(pcPages, tsGeneral, sharing->cbDataSharing, LoadLvString(IDS_DATE_NEEDS_SOURCE));
    passes = false;
  }
  if (!passes) {
    // The OK button has already set a modal result; resetting it keeps the dialog open for
    // correction.
    SetModalResult(mrNone);
    return;
  }
  if (FElement) ReplaceElementMarkup(FElement.get(), GetHtml());
}

// An unchanged rotation keeps the size; a change drops it, a cell's plain text fills it.
void TTextBoxPropertiesDialog::WriteSizeAndRotation(CFormCtrlStyleProxy& style) const {
  // A control with no loaded kind counts as "text", so leaving the box unchecked takes the first
  // branch. There the height is written only without wrapping, which leaves wrapped text free to
  // set its own height.
  const bool rotate = xbRotateText->Checked();
  if (rotate == (FControlKind == u"rotatedtext")) {
    style.SetWidth(FWidth.c_str());
    if (!xbWrapText->Checked()) style.SetHeight(FHeight.c_str());
  } else if (rotate) {
    style.SetRotated(true);
  } else {
    style.SetRotated(false);
    if (FTableCell == ETableCell::kYes) style.SetWidth(u"100%");
  }
}

std::u16string TTextBoxPropertiesDialog::GetHtml() {
  CFormTextBoxProxy proxy;
  const EFormCtrlDataType type = EffectiveDataType();
  proxy.SetID(FControlId.c_str());
  proxy.SetName(ebName->Text().c_str());
  proxy.SetDataType(type);
  CFormCtrlFormatProxy* format = proxy.GetFormatProxy();
  // With sharing, only the source and its read-only flag are written. Default value and limits in
  // the hidden controls are left out, even if the user filled them in earlier.
  if (sharing->cbDataSharing->ItemIndex() == TDataSharingPanel::kApplySharing) {
    proxy.SetDataSrc(sharing->Path().c_str());
    proxy.SetReadOnly(sharing->xbReadOnly->Checked());
  } else {
    std::u16string value = ebDefaultValue->Text();
    if (type != eCtrlDataTypeText && !value.empty()) groundwork::UserToRaw(ebDefaultValue->Text().c_str(), value);
    proxy.SetDefaultValue(value.c_str());
    double limit = 0;
    // A limit that does not parse is skipped without a message; OnOkClick has validated the limits
    // before it comes here.
    if (xbMin->Checked() && TryParseDouble(ebMin->Text(), &limit, true)) format->SetMin(limit);
    if (xbMax->Checked() && TryParseDouble(ebMax->Text(), &limit, true)) format->SetMax(limit);
    proxy.SetReadOnly(xbReadOnlyNoShare->Checked());
  }
  CFormCtrlStyleProxy* style = proxy.GetStyleProxy();
  style->SetHorzAlign(static_cast<CFormCtrlStyleProxy::EHorzAlign>(std::max(cbHorzAlign->ItemIndex(), 0)));
  style->SetStyle(FStyle);
  style->SetWrapText(xbWrapText->Checked());
  format->SetDataFormat(SelectedDataFormat());
  format->SetUseDigitGroupSymbol(xbUseDigitGroupSymbol->Checked());
  // Relies on the enabled states from the last UpdateControls: for an integer or an unformatted
  // number no decimal places are written.
  if (seDecPlaces->Enabled()) format->SetDecimalPlaces(static_cast<int>(seDecPlaces->Value()));
  if (cbCurrencySymbol->Enabled()) format->SetCurrency(SelectedCurrency());
  proxy.SetRotateText(xbRotateText->Checked());
  proxy.SetAutoPopulate(xbAutoPopulate->Checked());
  proxy.SetMergeCells(xbMergeCells->Checked());
  quickFill->Write(proxy, static_cast<EFormCtrlDataType>(std::max(cbDataType->ItemIndex(), 0)));
  WriteSizeAndRotation(*style);
  *proxy.GetCondFormatProxy() = FCondFormats;
  const std::u16string html = proxy.CreateHTML();
  // Read back after the markup is made, so that a further call writes the same id as this one.
  FControlId = proxy.GetID();
  return html;
}

bool TTextBoxPropertiesDialog::CancelHelp(WORD, std::intptr_t, bool& CallHelp) {
  // The two results are opposites: returning true means that the help request is cancelled.
  CallHelp = IsHelpRequestAllowed();
  return !CallHelp;
}
