/*
 * Shows a formula control's name, formula, result target and number format on two pages and turns
 * them back into markup. SetElement reads an existing element into the fields; without one the
 * constructor's defaults stand. UpdateControls works out which settings apply and then refreshes
 * the preview, and both the preview and GetHtml rely on those enabled states. The box holds the
 * formula in the user's notation, while the element stores the raw form; the target path is kept
 * apart in FTarget and joined to the formula only in GetHtml. OK checks the name, then the
 * formula, and replaces the element's markup if there is one.
 */
#include "lv/formdialogs/FormulaPropertiesDialog.h"

#include <algorithm>
#include <memory>

#include "core/forms/DataSrcNames.h"
#include "core/forms/FormCtrlDataValidation.h"
#include "core/forms/FormDoc.h"
#include "core/forms/FormFormulaProxy.h"
#include "core/formulas/FormulaText.h"
#include "core/formulas/FormulaValidation.h"
#include "groundwork/CurrencyUtil.h"
#include "groundwork/DateUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/formdialogs/ConditionalFormatDialog.h"
#include "lv/formdialogs/ControlElement.h"
#include "lv/formdialogs/DialogFoot.h"
#include "lv/formdialogs/FormDialogFrame.h"
#include "lv/formdialogs/FormulaDialog.h"
#include "lv/formdialogs/FormulaVariables.h"
#include "lv/formdialogs/SharedDataDialog.h"
#include "lv/htmlview/CondFormats.h"
#include "lv/htmlview/FormulaResults.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/Locale.h"
#include "webtext/dom/HtmlAttributes.h"

using namespace vcl;
using Map = CHtmlElementProperties;

namespace {

// The pages are 330 - 48 = 282 high and start at 4, so they end at 286; the 44 units below them
// hold the buttons.
constexpr int kClientWidth = 420, kClientHeight = 330, kPageHeight = kClientHeight - 48;
constexpr int kFieldLeft = 110, kPreviewWidth = 300;

// The item type of a repeating row or column's data source ("/risk" gives "risk").
std::u16string WithoutSlashes(std::u16string text) {
  std::erase(text, u'/');
  return text;
}

// The sample the preview formats: today for a date, a large number otherwise.
std::u16string PreviewSample(int format) {
  // Nine digits let the preview show the thousands separators. The number is turned into raw text
  // because the formatter takes its value as a string.
  const double sample = format == TFormulaPropertiesDialog::kDate ? groundwork::GetCurrentDate() : 123456789.0;
  return groundwork::DoubleToStr(sample, groundwork::eRawFormat);
}

}  // namespace

TFormulaPropertiesDialog::TFormulaPropertiesDialog(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"FormulaPropertiesDialog");
  SetCaption(u"Formula Properties");
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(kClientWidth);
  SetClientHeight(kClientHeight);
  pcPages = MakeControl<TPageControl>(this, this, u"pcPages", 4, 4, kClientWidth - 8, kPageHeight);
  BuildGeneral();
  BuildFormatting();
  BuildButtons();
  // The starting style of a new control. When an element is loaded, FStyle is handed to the
  // reading function.
  SetNoBorders(FStyle);
  // Together with the numeric data type, two decimal places and right alignment set while
  // building, this makes up the defaults of a new control.
  cbFormat->SetItemIndex(kNumber);
  // Needs the currency box, so it has to come after BuildFormatting.
  FillCurrencies();
  pcPages->SetActivePage(tsGeneral);
  SetHelpContext(kGeneralHelpContext);
  pcPages->OnChange = [this](TObject*) { TakeActivePageHelpContext(*this, *pcPages); };
  OnShow = [this](TObject* s) { OnShowDlg(s); };
}

// No change event may reach a dying dialog.
TFormulaPropertiesDialog::~TFormulaPropertiesDialog() {
  // These handlers reach into sibling controls, which may already be gone while the form is torn
  // down. A control that gets such a handler has to be added here as well.
  for (TComboBox* box : {cbDataType, cbFormat, cbCurrencySymbol}) box->OnChange = nullptr;
  seDecPlaces->OnChange = nullptr;
  xbUseDigitGroupSymbol->OnClick = nullptr;
  pcPages->OnChange = nullptr;
}

void TFormulaPropertiesDialog::BuildGeneral() {
  tsGeneral = MakeDialogPage(this, pcPages, u"tsGeneral", u"General", kGeneralHelpContext);
  MakeLabel(this, tsGeneral, u"lblName", u"&Name:", 8, 12)
      ->SetFocusControl(ebName = MakeControl<TEdit>(this, tsGeneral, u"ebName", kFieldLeft, 8, 200, 21));
  ebName->SetMaxLength(kNameLimit);
  MakeLabel(this, tsGeneral, u"lblDataType", u"&Data type:", 8, 40)
      ->SetFocusControl(cbDataType = MakeControl<TComboBox>(this, tsGeneral, u"cbDataType", kFieldLeft, 36, 120, 21));
  cbDataType->SetStyle(csDropDownList);
  // The item positions are used as kText and kNumeric, so the order of these two lines must match
  // those constants.
  cbDataType->Items().Add(u"Text");
  cbDataType->Items().Add(u"Numeric");
  cbDataType->SetItemIndex(kNumeric);
  cbDataType->OnChange = [this](TObject* s) { OnDataTypeChange(s); };
  MakeLabel(this, tsGeneral, u"lblFormula", u"&Formula:", 8, 68)
      ->SetFocusControl(mleFormula = MakeControl<TRichEdit>(this, tsGeneral, u"mleFormula", kFieldLeft, 64, 250, 64));
  mleFormula->SetPlainText(true);
  mleFormula->SetScrollBars(ssVertical);
  mleFormula->OnKeyPress = [this](TObject* s, char16_t& key) { OnFormulaKeyPress(s, key); };
  btnFormula = MakeControl<TButton>(this, tsGeneral, u"btnFormula", kFieldLeft + 256, 64, 25, 25);
  btnFormula->SetCaption(u"fx");
  btnFormula->SetHint(u"Formula Editor");
  btnFormula->SetShowHint(true);
  btnFormula->OnClick = [this](TObject* s) { OnFormulaBtnClick(s); };
  lblData = MakeLabel(this, tsGeneral, u"lblData", u"Data", 8, 144);
  lblStoreResult = MakeLabel(this, tsGeneral, u"lblStoreResult", u"Store results in (optional):", 8, 166);
  ebTargetField = MakeControl<TEdit>(this, tsGeneral, u"ebTargetField", 8, 186, 240, 21);
  // The user cannot type a target. The field only shows what ShowTarget derives from FTarget,
  // which the two buttons beside it change.
  ebTargetField->SetReadOnly(true);
  ebTargetField->SetEnabled(false);
  ebTargetField->SetMaxLength(kNameLimit);
  btnSelectField = MakeControl<TButton>(this, tsGeneral, u"btnSelectField", 254, 184, 104, 25);
  btnSelectField->SetCaption(u"&Select Target...");
  btnSelectField->OnClick = [this](TObject* s) { OnSelectFieldClick(s); };
  btnClearTargetField = MakeControl<TButton>(this, tsGeneral, u"btnClearTargetField", 362, 184, 25, 25);
  btnClearTargetField->SetCaption(u"X");
  btnClearTargetField->SetHint(u"Delete");
  btnClearTargetField->SetShowHint(true);
  btnClearTargetField->OnClick = [this](TObject* s) { OnClearTargetClick(s); };
}

// Builds the formatting page. The positions of the items in the alignment and format lists are
// stored as enumeration values by GetHtml, so the items may not be sorted or regrouped.
void TFormulaPropertiesDialog::BuildFormatting() {
  tsFormatting = MakeDialogPage(this, pcPages, u"tsFormatting", u"Formatting", kFormattingHelpContext);
  TLabel* label = nullptr;
  // Each call overwrites the shared label variable, so a label that is needed later has to be
  // picked up right after its own call, as for the format and the currency symbol.
  const auto list = [this, &label](const char16_t* name, const char16_t* labelName, const char16_t* caption, int top,
                                   std::initializer_list<const char16_t*> items) {
    auto* box = MakeControl<TComboBox>(this, tsFormatting, name, kFieldLeft, top, 150, 21);
    box->SetStyle(csDropDownList);
    for (const char16_t* item : items) box->Items().Add(item);
    label = MakeLabel(this, tsFormatting, labelName, caption, 8, top + 4);
    label->SetFocusControl(box);
    return box;
  };
  cbHorzAlign = list(u"cbHorzAlign", u"lblHorzAlign", u"&Alignment:", 8, {u"Left", u"Center", u"Right"});
  cbHorzAlign->SetItemIndex(CFormCtrlStyleProxy::eAlignRight);
  cbFormat = list(u"cbFormat", u"lblFormat", u"&Format:", 36,
                  {u"None", u"Number", u"Currency", u"Percent", u"Date", u"Scientific"});
  lblFormat = label;
  TntStaticText1 = MakeLabel(this, tsFormatting, u"TntStaticText1", u"Specific ", 8, 70);
  seDecPlaces = MakeControl<TSpinEdit>(this, tsFormatting, u"seDecPlaces", kFieldLeft, 92, 60, 21);
  // The range 0 to 9 is repeated as a clamp in LoadFormat; the two must be changed together.
  seDecPlaces->SetMin(0);
  seDecPlaces->SetMax(9);
  seDecPlaces->SetIncrement(1);
  seDecPlaces->SetValue(2);
  lblDecPlaces = MakeLabel(this, tsFormatting, u"lblDecPlaces", u"Decimal &places:", 8, 96);
  lblDecPlaces->SetFocusControl(seDecPlaces);
  // Created without items; FillCurrencies adds them once all pages exist.
  cbCurrencySymbol = list(u"cbCurrencySymbol", u"lblCurrencySymbol", u"&Symbol:", 120, {});
  cbCurrencySymbol->SetWidth(kClientWidth - kFieldLeft - 24);
  lblCurrencySymbol = label;
  xbUseDigitGroupSymbol =
      MakeControl<TCheckBox>(this, tsFormatting, u"xbUseDigitGroupSymbol", kFieldLeft, 150, 200, 17);
  xbUseDigitGroupSymbol->SetCaption(u"&Use 1000s separator");
  lblPreview = MakeLabel(this, tsFormatting, u"lblPreview", u"Preview", 8, 180);
  // Fixed width, so the label does not grow or shrink with each new sample.
  lblPreview->SetAutoSize(false);
  lblPreview->SetWidth(kPreviewWidth);
  btnCondFormat = MakeControl<TButton>(this, tsFormatting, u"btnCondFormat", 8, 210, 140, 25);
  btnCondFormat->SetCaption(u"C&onditional Format");
  btnCondFormat->OnClick = [this](TObject* s) { OnCondFormatClick(s); };
  // The handlers are attached only now, because UpdateControls touches controls of both pages and
  // setting a starting value earlier could have called it before they existed.
  for (TComboBox* box : {cbFormat, cbCurrencySymbol}) box->OnChange = [this](TObject*) { UpdateControls(); };
  seDecPlaces->OnChange = [this](TObject*) { UpdateControls(); };
  xbUseDigitGroupSymbol->OnClick = [this](TObject*) { UpdateControls(); };
}

void TFormulaPropertiesDialog::BuildButtons() {
  const CDialogFoot foot = MakeDialogFoot(*this, EHelpButton::kWith, kClientHeight - kPageHeight - 4);
  pnlButtons = foot.panel;
  btnHelp = foot.help;
  btnOk = foot.ok;
  btnCancel = foot.cancel;
  btnOk->OnClick = [this](TObject* s) { OnOKClick(s); };
}

// FCurrencies fills the box and is also asked to translate between its entries and locale ids, so
// the items should be added nowhere else.
void TFormulaPropertiesDialog::FillCurrencies() {
  FCurrencies.Fill(*cbCurrencySymbol, CCurrencyChoice::EText::kSymbolFirst);
}

void TFormulaPropertiesDialog::SelectCurrency(LCID lcid) { FCurrencies.Select(*cbCurrencySymbol, lcid); }

LCID TFormulaPropertiesDialog::SelectedCurrency() const { return FCurrencies.Selected(*cbCurrencySymbol); }

// Proposes a name without marking it as the stored one, so it is still checked as a new name.
// Loading an element afterwards replaces it.
void TFormulaPropertiesDialog::SetControlName(const std::u16string& name) { ebName->SetText(name); }

// Works out whether the result may be stored in a data field and which item type the field must
// belong to. Without a context, storing is not offered. The map is kept by pointer and written to
// later, so it has to outlive the dialog.
void TFormulaPropertiesDialog::SetInsertionContext(CHtmlElementProperties* context) {
  FContext = context;
  FTargetAllowed = false;
  FRepeatItemType.clear();
  if (!context) return;
  FTargetAllowed = true;
  const bool inRow = Map::GetProperty(*context, u"repeatrowindex") == u"true";
  const bool inCol = Map::GetProperty(*context, u"repeatcolindex") == u"true";
  // Inside both a repeating row and a repeating column there are two item types and not one, so no
  // target can be chosen.
  if (inRow && inCol) {
    FTargetAllowed = false;
  } else if (inRow || inCol) {
    // A row whose source is "/risk" gives the type "risk". A repeating row or column without a
    // source gives an empty type, and the next line then rules out a target.
    FRepeatItemType = WithoutSlashes(Map::GetProperty(*context, inRow ? u"datasrc-row" : u"datasrc-col"));
    FTargetAllowed = !FRepeatItemType.empty();
  }
}

// A null element loads nothing and leaves the fields as they are; the controls are still brought
// up to date.
void TFormulaPropertiesDialog::SetElement(IHTMLElement* element, CFormDocument* form) {
  FElement = element;
  FForm = form;
  LoadFromElement();
  UpdateControls();
}

void TFormulaPropertiesDialog::LoadFromElement() {
  if (!FElement) return;
  const CControlElementBasics basics = ReadControlElement(FElement.get(), FStyle, EStyleParts::kWithParagraph);
  FControlId = basics.id;
  // The name as stored in the element. ValidateName uses it to let an unchanged name pass, and the
  // formula editor receives it along with the edited one.
  FStoredName = basics.name;
  ebName->SetText(FStoredName);
  std::u16string formula;
  GetHTMLNodeAttribute(FElement.get(), u"clv:formula", formula);
  if (!formula.empty()) {
    std::u16string expression;
    // The counterpart of the SETDATA wrapping in GetHtml: the expression goes to the formula box
    // in the user's notation, and the target path to FTarget.
    BreakUpFormula(formula.c_str(), expression, FTarget);
    mleFormula->SetText(FormulaRawToUser(expression.c_str()));
  }
  const std::u16string align = groundwork::ToLower(basics.textAlign.c_str());
  // Compared in lower case. Everything but "center" and "right", an empty value included, is shown
  // as left.
  cbHorzAlign->SetItemIndex(align == u"center"  ? CFormCtrlStyleProxy::eAlignCenter
                            : align == u"right" ? CFormCtrlStyleProxy::eAlignRight
                                                : CFormCtrlStyleProxy::eAlignLeft);
  // An element without a size keeps the dialog's current one, so the value is replaced only when
  // there is something to take.
  if (!basics.width.empty()) FWidth = basics.width;
  if (!basics.height.empty()) FHeight = basics.height;
  LoadFormat();
  ReadCondFormats(FElement.get(), &FCondFormats);
}

void TFormulaPropertiesDialog::LoadFormat() {
  CFormCtrlDataValidation validation;
  InitDataValidationFromElement(validation, FElement.get());
  const bool numeric = validation.GetDataType() != eCtrlDataTypeText;
  cbDataType->SetItemIndex(numeric ? kNumeric : kText);
  // A text control has no number format, so the format fields keep their defaults in case the user
  // switches to numeric.
  if (!numeric) return;
  const int format = validation.GetDataFormat();
  cbFormat->SetItemIndex(format);
  // The format "None" has no decimal places, separator or currency to load.
  if (format == kNone) return;
  // A stored value outside the box's range is brought into it: 12 becomes 9, and a negative number
  // becomes 0.
  seDecPlaces->SetValue(std::clamp(validation.GetDecimalPlaces(), 0, 9));
  xbUseDigitGroupSymbol->SetChecked(validation.GetUseDigitGroupSymbol());
  if (format == kCurrency) SelectCurrency(validation.GetCurrencyLCID());
}

// Enables what fits the data type and format. Currency uses all the fields; Number and Percent all
// but the symbol; Scientific also drops the thousands separator; Date keeps only the preview. For
// text the format box itself is off.
void TFormulaPropertiesDialog::UpdateControls() {
  const bool numeric = IsNumeric();
  const int format = cbFormat->ItemIndex();
  EnableControlTree(lblFormat, numeric, false);
  EnableControlTree(cbFormat, numeric, false);
  EnableControlTree(lblPreview, numeric && format != kNone, false);
  const bool places = numeric && format != kNone && format != kDate;
  EnableControlTree(lblDecPlaces, places, false);
  EnableControlTree(seDecPlaces, places, false);
  const bool currency = numeric && format == kCurrency;
  EnableControlTree(lblCurrencySymbol, currency, false);
  EnableControlTree(cbCurrencySymbol, currency, false);
  EnableControlTree(xbUseDigitGroupSymbol, places && format != kScientific, false);
  EnableControlTree(lblStoreResult, FTargetAllowed, false);
  EnableControlTree(btnSelectField, FTargetAllowed, false);
  // Has to come last, because the preview reads the enabled states set above.
  UpdatePreview();
}

void TFormulaPropertiesDialog::UpdatePreview() {
  std::u16string sample;
  const int format = cbFormat->ItemIndex();
  // With a text control, no choice or "None" there is no sample, and the label shows only its
  // leading text.
  if (cbFormat->Enabled() && format > kNone) {
    CFormCtrlDataValidation validation;
    validation.SetDataType(eCtrlDataTypeDecimal);
    validation.SetDataFormat(static_cast<CFormCtrlFormatProxy::EDataFormat>(format));
    // An enabled control stands for a setting that applies to the format, so a leftover value,
    // such as the currency behind a percentage, does not reach the sample.
    if (seDecPlaces->Enabled()) validation.SetDecimalPlaces(static_cast<int>(seDecPlaces->Value()));
    if (xbUseDigitGroupSymbol->Enabled()) validation.SetUseDigitGroupSymbol(xbUseDigitGroupSymbol->Checked());
    if (cbCurrencySymbol->Enabled()) validation.SetCurrencyLCID(SelectedCurrency());
    sample = validation.Format(PreviewSample(format).c_str(), false);
  }
  lblPreview->SetCaption(LoadLvString(IDS_FORMULA_PREVIEW) + u" " + sample);
}

void TFormulaPropertiesDialog::ShowTarget() {
  // The path can be turned into a readable name only with the form's data store, so without a form
  // the field stays empty and the delete button is off.
  const bool shown = !FTarget.empty() && FForm;
  ebTargetField->SetText(shown ? DataSrcToUIPathName(FTarget.c_str(), FForm->GetDataStore()) : u"");
  btnClearTargetField->SetEnabled(shown);
}

void TFormulaPropertiesDialog::OnShowDlg(TObject*) {
  // The page is activated before the name box gets the focus, since a control on a hidden page
  // cannot take it.
  pcPages->SetActivePage(tsGeneral);
  TakeActivePageHelpContext(*this, *pcPages);
  ebName->SetFocus();
  UpdateControls();
  ShowTarget();
}

// A target chosen for one data type does not fit the other.
void TFormulaPropertiesDialog::OnDataTypeChange(TObject*) {
  FTarget.clear();
  UpdateControls();
  ShowTarget();
}

// Enter inserts no line break; Escape closes the dialog.
void TFormulaPropertiesDialog::OnFormulaKeyPress(TObject*, char16_t& Key) {
  // A key of 0 is dropped by the control. Breaks that arrive by pasting are not caught here;
  // RawFormula removes them.
  if (Key == 13) Key = 0;
  if (Key == 27) SetModalResult(mrCancel);
}

void TFormulaPropertiesDialog::OnClearTargetClick(TObject*) {
  FTarget.clear();
  ShowTarget();
}

void TFormulaPropertiesDialog::OnSelectFieldClick(TObject*) {
  if (!FContext) return;
  // The chooser works on the caller's map, so the current target is written there first as its
  // starting choice. After OK the new path is read from the same property; after Cancel FTarget
  // keeps its value.
  Map::SetProperty(*FContext, u"datasrc", FTarget.c_str());
  if (!FTargetAllowed) return;
  const auto chooser = std::make_unique<TSharedDataDialog>(this);
  chooser->SetCaption(LoadLvString(IDS_FORMULA_SELECT_TARGET));
  chooser->SetModes(FRepeatItemType.empty() ? cmSingleValue : cmOneType, fmTargetsFirst, pmFieldInfo | pmFieldHint,
                    ckFormulaTarget | ckFieldRequired);
  chooser->SetCategoryType(FRepeatItemType);
  // Offers fields by the control's data type, which is why changing that type clears the target.
  chooser->SetValueKind(IsNumeric() ? vkNumeric : vkText);
  chooser->Setup(FContext, u"datasrc", kTargetHelpContext);
  if (chooser->ShowModal() != mrOk) return;
  FTarget = Map::GetProperty(*FContext, u"datasrc");
  ShowTarget();
}

// The name is checked first because the editor uses it as the left side of the formula. The text
// goes in and comes back in the user's notation, and Cancel leaves it unchanged.
void TFormulaPropertiesDialog::OnFormulaBtnClick(TObject*) {
  if (!ValidateName()) return;
  // The host and the provider are only borrowed by the editor. Being declared before it, they are
  // destroyed after it.
  CFormFormulaValidatorHost host(FForm ? FForm->GetNoDataXmlDoc() : nullptr);
  CFormCtrlVariablesProvider variables(FForm, FStoredName, ebName->Text());
  const auto editor = std::make_unique<TFormulaDialog>(this, &host, &variables, kFormControlFormula);
  editor->SetFormula(mleFormula->Text());
  editor->SetRepeatItemType(FRepeatItemType);
  editor->SetDataSourceButtonVisible(true);
  if (editor->ShowModal() == mrOk) mleFormula->SetText(editor->GetFormula());
}

void TFormulaPropertiesDialog::OnCondFormatClick(TObject*) {
  if (!ValidateName()) return;
  const auto formats = std::make_unique<TConditionalFormatDialog>(this, EOverwriteOption::kShown, ebName->Text());
  formats->SetCondFormats(FCondFormats);
  formats->SetFormDocument(FForm);
  // The edited formats are taken over only on OK, and they reach the element only when GetHtml
  // writes them.
  if (formats->ShowModal() == mrOk) FCondFormats = formats->GetCondFormats();
}

void TFormulaPropertiesDialog::OnOKClick(TObject*) {
  // The formula is checked only after the name has passed, so the user sees one problem at a time.
  // mrNone keeps the dialog open.
  if (!ValidateName() || !ValidateFormula()) {
    SetModalResult(mrNone);
    return;
  }
  // For a new control nothing is written here.
  if (FElement) ReplaceElementMarkup(FElement.get(), GetHtml());
}

// An unchanged name passes as long as it is not empty. On a problem the message is shown at the
// name box on the General page.
bool TFormulaPropertiesDialog::ValidateName() {
  std::u16string message;
  if (CheckEditedControlName(ebName->Text(), FStoredName, FForm, EUnchangedName::kPassesWhenNotEmpty, message))
    return true;
  ShowDialogProblem(pcPages, tsGeneral, ebName, message);
  return false;
}

// Removes the line breaks before the conversion, so a formula spread over several lines is checked
// and stored as one. Both ValidateFormula and GetHtml use it, so what is stored is what was
// checked.
std::u16string TFormulaPropertiesDialog::RawFormula() const {
  std::u16string text = mleFormula->Text();
  groundwork::StringReplace(text, u"\r\n", u"");
  return FormulaUserToRaw(text.c_str());
}

// Validates the formula as an assignment to the control: the name "Total" and the formula "A+B"
// give "Total=A+B". The global function of the same name needs the leading colons, as this member
// hides it.
bool TFormulaPropertiesDialog::ValidateFormula() {
  std::u16string message;
  if (mleFormula->Text().empty()) {
    message = LoadLvString(IDS_FORMULA_PROPS_BLANK);
  } else {
    const std::u16string name = ebName->Text();
    CFormFormulaValidatorHost host(FForm ? FForm->GetNoDataXmlDoc() : nullptr);
    // Tells the host which type the control holds, a number or a text, before the formula is
    // checked against it.
    host.SetResultValueType(name.c_str(), IsNumeric() ? vtDouble : vtString);
    ::ValidateFormula((name + u"=" + RawFormula()).c_str(), &host, name.c_str(), message);
  }
  // The message alone decides: both the blank case and the validator report through it, and empty
  // means valid.
  if (message.empty()) return true;
  ShowDialogProblem(pcPages, tsGeneral, mleFormula, message);
  return false;
}

// Builds the markup from the fields as they stand, without checking them, so the validations have
// to come first.
std::u16string TFormulaPropertiesDialog::GetHtml() {
  CFormFormulaProxy proxy;
  proxy.SetID(FControlId.c_str());
  proxy.SetName(ebName->Text().c_str());
  proxy.SetDataType(IsNumeric() ? eCtrlDataTypeDecimal : eCtrlDataTypeText);
  std::u16string formula = RawFormula();
  // The target is stored inside the formula: "A+B" with the target "/x" becomes SETDATA(A+B,"/x").
  // The target is not part of what ValidateFormula checks.
  if (!FTarget.empty()) formula = u"SETDATA(" + formula + u",\"" + FTarget + u"\")";
  proxy.SetFormula(formula.c_str());
  CFormCtrlStyleProxy* style = proxy.GetStyleProxy();
  // A list without a selection reports -1, which is raised to 0, the first item.
  style->SetHorzAlign(static_cast<CFormCtrlStyleProxy::EHorzAlign>(std::max(cbHorzAlign->ItemIndex(), 0)));
  style->SetStyle(FStyle);
  if (!FWidth.empty()) style->SetWidth(FWidth.c_str());
  if (!FHeight.empty()) style->SetHeight(FHeight.c_str());
  CFormCtrlFormatProxy* format = proxy.GetFormatProxy();
  format->SetDataFormat(static_cast<CFormCtrlFormatProxy::EDataFormat>(std::max(cbFormat->ItemIndex(), 0)));
  format->SetUseDigitGroupSymbol(xbUseDigitGroupSymbol->Checked());
  // Decimal places and currency are written only when the format uses them. This reads the enabled
  // states, so UpdateControls must have run after the last change.
  if (seDecPlaces->Enabled()) format->SetDecimalPlaces(static_cast<int>(seDecPlaces->Value()));
  if (cbCurrencySymbol->Enabled()) format->SetCurrency(SelectedCurrency());
  *proxy.GetCondFormatProxy() = FCondFormats;
  const std::u16string html = proxy.CreateHTML();
  // Keeps the id that the proxy holds after creating the markup, so a further call writes the same
  // control and not a new one.
  FControlId = proxy.GetID();
  return html;
}

// The return value is the opposite of CallHelp: it is true when the help request is to be stopped.
bool TFormulaPropertiesDialog::CancelHelp(WORD, std::intptr_t, bool& CallHelp) {
  CallHelp = IsHelpRequestAllowed();
  return !CallHelp;
}
