/*
 * Edits a form check box through plain controls and turns them back into markup. For an existing
 * element, SetElement stores it and LoadFromElement fills the controls; for a new one the setters
 * supply a name and width, and the element stays null. The chosen data type governs the two value
 * boxes: their length limit, the keys they take, and the conversion between the user's number
 * format and the stored one. OnOKClick checks the name first and only then swaps in the result of
 * GetHtml, which also carries along the id, size and style that the dialog does not show.
 */
#include "lv/formdialogs/CheckBoxPropertiesDialog.h"

#include <cmath>

#include "core/forms/FormCheckBoxProxy.h"
#include "groundwork/HtmlUtil.h"
#include "groundwork/NumberUtil.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/formdialogs/ControlElement.h"
#include "lv/formdialogs/DialogFoot.h"
#include "lv/formdialogs/FormDialogFrame.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/ComBSTR.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlWalkers.h"

using namespace vcl;
using platform::ComPtr;

namespace {

constexpr int kClientWidth = 370, kClientHeight = 262, kFieldLeft = 168;

// The first element of the tag inside the control, or null.
ComPtr<IHTMLElement> FirstInside(IHTMLElement* control, const char16_t* tag) {
  // The search stops at the first hit, so index 0 is the only one to ask for; without a hit the
  // result stays null.
  CHtmlElemFindByTagName finder(tag, /*stopAtFirst=*/true);
  IterateHtmlDocDown(control, &finder);
  IHTMLElement* found = nullptr;
  finder.GetElement(&found, 0);
  return ComPtr<IHTMLElement>::Adopt(found);
}

}  // namespace

TCheckBoxPropertiesDialog::TCheckBoxPropertiesDialog(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"CheckBoxPropertiesDialog");
  SetCaption(u"Check Properties");
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(kClientWidth);
  SetClientHeight(kClientHeight);
  BuildControls();
  // A new check box starts from this borderless style; SetElement later hands the same FStyle to
  // ReadControlElement.
  SetNoBorders(FStyle);
  SetHelpContext(kHelpContext);
  OnShow = [this](TObject* s) { OnShowDlg(s); };
}

// No change event may reach a dying dialog.
TCheckBoxPropertiesDialog::~TCheckBoxPropertiesDialog() { cbDataType->OnChange = nullptr; }

void TCheckBoxPropertiesDialog::BuildControls() {
  const auto edit = [this](const char16_t* name, const char16_t* label, const char16_t* caption, int top) {
    auto* box = MakeControl<TEdit>(this, this, name, kFieldLeft, top, 190, 21);
    MakeLabel(this, this, label, caption, 12, top + 4)->SetFocusControl(box);
    return box;
  };
  ebName = edit(u"ebName", u"lblName", u"&Name:", 10);
  ebName->SetMaxLength(kNameLimit);
  MakeLabel(this, this, u"TntStaticText1", u"Specific ", 12, 42);
  cbDataType = MakeControl<TComboBox>(this, this, u"cbDataType", kFieldLeft, 60, 120, 21);
  cbDataType->SetStyle(csDropDownList);
  // The items must stand in the order of EFormCtrlDataType, because DataType casts the index
  // straight to it.
  for (const char16_t* type : {u"Text", u"Integer", u"Decimal"}) cbDataType->Items().Add(type);
  cbDataType->SetItemIndex(eCtrlDataTypeText);
  // Attached only after the first selection is made: the handler uses the value boxes, which are
  // created further down.
  cbDataType->OnChange = [this](TObject* s) { OnDataTypeChange(s); };
  MakeLabel(this, this, u"lblDataType", u"&Data type:", 12, 64)->SetFocusControl(cbDataType);
  ebDisplayName = edit(u"ebDisplayName", u"lblDisplayName", u"D&isplay name:", 88);
  MakeLabel(this, this, u"lblDefaultState", u"Default state:", 12, 118);
  rbNotSelected = MakeControl<TRadioButton>(this, this, u"rbNotSelected", kFieldLeft, 116, 96, 17);
  rbNotSelected->SetCaption(u"N&ot checked");
  rbNotSelected->SetChecked(true);
  rbSelected = MakeControl<TRadioButton>(this, this, u"rbSelected", kFieldLeft + 100, 116, 90, 17);
  rbSelected->SetCaption(u"&Checked");
  ebValueChecked = edit(u"ebValueChecked", u"lblValueChecked", u"Value when c&hecked:", 142);
  ebValueUnchecked = edit(u"ebValueUnchecked", u"lblValueUnchecked", u"Value when no&t checked:", 170);
  for (TEdit* box : {ebValueChecked, ebValueUnchecked})
    box->OnKeyPress = [this, box](TObject*, char16_t& key) { OnValueKeyPress(*box, key); };
  const CDialogFoot foot = MakeDialogFoot(*this, EHelpButton::kWith);
  pnlButtons = foot.panel;
  btnHelp = foot.help;
  btnOk = foot.ok;
  btnCancel = foot.cancel;
  btnOk->OnClick = [this](TObject* s) { OnOKClick(s); };
}

void TCheckBoxPropertiesDialog::SetControlName(const std::u16string& name) {
  // FStoredName is left alone, so for a new check box it stays empty and the name check on OK has
  // no earlier name to compare with.
  ebName->SetText(name);
  ebDisplayName->SetText(name);
}

void TCheckBoxPropertiesDialog::SetElement(IHTMLElement* element, CFormDocument* form) {
  FElement = element;
  FForm = form;
  LoadFromElement();
}

EFormCtrlDataType TCheckBoxPropertiesDialog::DataType() const {
  // Without a selection the index is -1, which is raised to 0, the first type.
  return static_cast<EFormCtrlDataType>(std::max(cbDataType->ItemIndex(), 0));
}

void TCheckBoxPropertiesDialog::LoadFromElement() {
  // With a null element the dialog keeps the defaults set by BuildControls.
  if (!FElement) return;
  const CControlElementBasics basics = ReadControlElement(FElement.get(), FStyle, EStyleParts::kFontBackgroundBorder);
  FControlId = basics.id;
  FStoredName = basics.name;
  ebName->SetText(FStoredName);
  std::u16string type;
  GetHTMLNodeAttribute(FElement.get(), u"clv:datatype", type);
  // This must come before the values are read, since DataType looks at the box to decide whether
  // they need converting. A missing or unknown type counts as decimal.
  cbDataType->SetItemIndex(type == u"text"      ? eCtrlDataTypeText
                           : type == u"integer" ? eCtrlDataTypeInteger
                                                : eCtrlDataTypeDecimal);
  for (auto [box, name] :
       {std::pair{ebValueChecked, u"clv:value-checked"}, {ebValueUnchecked, u"clv:value-unchecked"}}) {
    std::u16string value, shown;
    GetHTMLNodeAttribute(FElement.get(), name, value);
    // A stored number that cannot be converted is shown as it is stored.
    if (DataType() != eCtrlDataTypeText && groundwork::RawToUser(value.c_str(), shown)) value = shown;
    box->SetText(value);
  }
  ebDisplayName->SetText(ElementInnerText(FirstInside(FElement.get(), u"LABEL").get()));
  const bool checked = IsCheckedInput(FirstInside(FElement.get(), u"INPUT").get());
  (checked ? rbSelected : rbNotSelected)->SetChecked(true);
  // An empty size in the element does not wipe out one set earlier, for example by
  // SetControlWidth.
  if (!basics.width.empty()) FWidth = basics.width;
  if (!basics.height.empty()) FHeight = basics.height;
}

void TCheckBoxPropertiesDialog::SetValueLimits() {
  const int limit = DataType() == eCtrlDataTypeText ? kTextValueLimit : kNumberValueLimit;
  for (TEdit* box : {ebValueChecked, ebValueUnchecked}) box->SetMaxLength(limit);
}

void TCheckBoxPropertiesDialog::OnShowDlg(TObject*) {
  ebName->SetFocus();
  // Done on showing because the type may have changed through SetElement since the controls were
  // built.
  SetValueLimits();
}

// Whole numbers round halves away from zero.
std::u16string TCheckBoxPropertiesDialog::AdjustedValue(const std::u16string& value) const {
  const EFormCtrlDataType type = DataType();
  if (value.empty() || type == eCtrlDataTypeText) return value;
  double number = 0;
  if (!groundwork::IsNumber(value.c_str(), groundwork::eUserFormat) ||
      !groundwork::StrToDouble(value.c_str(), &number, groundwork::eUserFormat))
    return {};
  return type == eCtrlDataTypeInteger ? groundwork::DoubleToStr(std::round(number), groundwork::eUserFormat) : value;
}

void TCheckBoxPropertiesDialog::OnDataTypeChange(TObject*) {
  // The texts are adjusted to the new type before its length limit is set.
  for (TEdit* box : {ebValueChecked, ebValueUnchecked}) box->SetText(AdjustedValue(box->Text()));
  SetValueLimits();
}

void TCheckBoxPropertiesDialog::OnValueKeyPress(TEdit& box, char16_t& Key) {
  const EFormCtrlDataType type = DataType();
  if (type == eCtrlDataTypeText) return;
  // The selection goes along as a start and an end because the typed key replaces it: with "125"
  // and the last two digits selected, the range is 1 to 3.
  IsNumericKeyAllowed(Key, box.Text(), box.SelStart(), box.SelStart() + box.SelLength(), type == eCtrlDataTypeInteger,
                      /*noNegatives=*/false);
}

void TCheckBoxPropertiesDialog::OnOKClick(TObject*) {
  std::u16string message;
  if (!CheckEditedControlName(ebName->Text(), FStoredName, FForm, EUnchangedName::kPassesWhenNotEmpty, message)) {
    ShowDialogProblem(nullptr, nullptr, ebName, message);
    // Clearing the modal result keeps the dialog open so that the name can be corrected; the
    // element is untouched at this point.
    SetModalResult(mrNone);
    return;
  }
  // A new check box has no element, so nothing is replaced and the caller fetches the markup
  // itself.
  if (FElement) ReplaceElementMarkup(FElement.get(), GetHtml());
}

std::u16string TCheckBoxPropertiesDialog::StoredValue(const TEdit& box) const {
  std::u16string stored;
  // The counterpart of the conversion in LoadFromElement. A text that UserToRaw does not accept is
  // stored as typed.
  if (DataType() == eCtrlDataTypeText || !groundwork::UserToRaw(box.Text().c_str(), stored)) return box.Text();
  return stored;
}

// The proxy escapes the name as an attribute value; the display name is label content,
// which the proxy writes as it comes, so it is escaped here.
std::u16string TCheckBoxPropertiesDialog::GetHtml() {
  CFormCheckBoxProxy proxy;
  proxy.SetName(ebName->Text().c_str());
  proxy.SetID(FControlId.c_str());
  proxy.SetDataType(DataType());
  proxy.SetChecked(rbSelected->Checked());
  proxy.SetDisplayName(groundwork::HtmlEscape(ebDisplayName->Text().c_str(), false, false, false).c_str());
  proxy.SetValueChecked(StoredValue(*ebValueChecked).c_str());
  proxy.SetValueUnchecked(StoredValue(*ebValueUnchecked).c_str());
  CFormCtrlStyleProxy* style = proxy.GetStyleProxy();
  style->SetStyle(FStyle);
  style->SetWidth(FWidth.c_str());
  style->SetHeight(FHeight.c_str());
  const std::u16string html = proxy.CreateHTML();
  // Read back after CreateHTML and kept, so a further call passes in the id that the proxy
  // reported for this markup. This is why the method is not const.
  FControlId = proxy.GetID();
  return html;
}

bool TCheckBoxPropertiesDialog::CancelHelp(WORD, std::intptr_t, bool& CallHelp) {
  CallHelp = IsHelpRequestAllowed();
  return !CallHelp;
}
