/*
 * Lets the user add or edit a custom field of a catalog type and shows the inputs that fit the
 * chosen field type. Setup must run before the dialog is shown: it fills the type list from a mask
 * and, given a field name, loads that field from the data store. A change of type goes through
 * OnFieldTypeChange to ApplyLayout, which sets FControlType and FDataFormat and stacks the panels;
 * the result is then compared with the initial values to decide on the conversion warning. An
 * empty FFieldName means adding, any other editing, and several methods depend on that.
 */
#include "lv/formdialogs/NewFieldDialog.h"

#include <array>
#include <memory>

#include "core/catalog/CustomCatalogItem.h"
#include "core/catalog/CustomDefChange.h"
#include "core/formulas/FormulaText.h"
#include "core/formulas/FormulaValidation.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataStore.h"
#include "groundwork/DateUtil.h"
#include "groundwork/HtmlUtil.h"
#include "groundwork/NumberUtil.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/formdialogs/FormulaDialog.h"
#include "lv/formdialogs/FormulaVariables.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/vcl/SystemFacts.h"

using namespace vcl;

namespace {

constexpr int kClientWidth = 320, kInnerWidth = 288, kEditLeft = 88;
// kExpandedExtra is 13 more than kGroupTop, so the expanded panel ends 13 pixels below its group
// box whichever default panel the box holds.
constexpr int kMainHeight = 64, kCollapsedHeight = 24, kGroupTop = 123, kExpandedExtra = 136;
// The warning starts at 6 and is 32 - 6 = 26 high, so it fills the 32 pixels that PlaceButtons
// adds for it.
constexpr int kButtonsHeight = 40, kWarningHeight = 32, kActivityHeight = 60, kActivityGap = 5;

// The field types in mask-bit order: text, data format and control type (0 where the
// list or formula panel decides).
struct FieldTypeRow {
  unsigned int text;
  int controlType;
  int dataFormat;
};
// The order serves three uses: the bits of Setup's mask, the entries of cbFieldType, and the row
// ApplyLayout looks up. Moving a row means changing all three.
constexpr std::array<FieldTypeRow, 7> kFieldTypes = {{
    {IDS_FIELD_TYPE_TEXT, CONTROLTYPE_SINGLE, DATAFORMAT_STRING},
    {IDS_FIELD_TYPE_INTEGER, CONTROLTYPE_SINGLE, DATAFORMAT_INT},
    {IDS_FIELD_TYPE_DECIMAL, CONTROLTYPE_SINGLE, DATAFORMAT_FLOAT},
    {IDS_FIELD_TYPE_DATE, CONTROLTYPE_DATE, DATAFORMAT_DATE},
    {IDS_FIELD_TYPE_RICH_TEXT, CONTROLTYPE_MEMO, DATAFORMAT_STRING},
    {IDS_FIELD_TYPE_LIST, CONTROLTYPE_LIST, DATAFORMAT_STRING},
    {IDS_FIELD_TYPE_FORMULA, CONTROLTYPE_FORMULA, DATAFORMAT_FLOAT},
}};

// Catalog flags come back as text; this parses the ones that hold a number, such as the control
// type and data format read in LoadField.
int FlagAsInt(CCatalogItem& item, const std::u16string& key, int flag) {
  return groundwork::BaseStrToInt(item.GetPropertyFlag(key.c_str(), flag, nullptr).c_str(), -1);
}

// The Field ID of a stored key: the key without its leading "_".
std::u16string FieldIdOf(const std::u16string& key) { return !key.empty() && key[0] == u'_' ? key.substr(1) : key; }

TButton* MakeButton(TComponent* owner, TWinControl* parent, const char16_t* name, const std::u16string& caption,
                    TModalResult result, int left) {
  auto* button = MakeControl<TButton>(owner, parent, name, left, 8, 75, 25);
  button->SetCaption(caption);
  // A modal result on the button makes a click close the dialog, unless the click handler resets
  // the form's result.
  button->SetModalResult(result);
  return button;
}

}  // namespace

TNewFieldDialog::TNewFieldDialog(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"NewFieldDialog");
  SetCaption(u"Add Field");
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(kClientWidth);
  // The order matters: the type panels are placed in the group box that BuildAdvancedArea creates,
  // and ApplyLayout below touches parts from all the Build methods.
  BuildMainPanel();
  BuildAdvancedArea();
  BuildTypePanels();
  BuildListPanel();
  BuildFormulaPanel();
  BuildButtons();
  gvListValues->InputColumn(kColName, u"");
  gvListValues->EndEditing();
  cbListDataType->SetItemIndex(0);
  dtpDateDefault->SetText(u"");
  SetActiveControl(ebDisplayName);
  ApplyHelpButtonRule(*btnHelp);
  // The type list is still empty here, so no type panel is shown; Setup lays the form out again
  // once a type is selected.
  ApplyLayout();
}

void TNewFieldDialog::BuildMainPanel() {
  pnlMain = MakePanel(this, this, u"pnlMain", 0, 0, kClientWidth, kMainHeight);
  MakeLabel(this, pnlMain, u"lblFieldType", u"&Type:", 8, 12);
  cbFieldType = MakeControl<TComboBox>(this, pnlMain, u"cbFieldType", 64, 8, 248, 21);
  cbFieldType->SetStyle(csDropDownList);
  cbFieldType->OnChange = [this](TObject* s) { OnFieldTypeChange(s); };
  MakeLabel(this, pnlMain, u"lblDisplayName", u"&Name:", 8, 39);
  ebDisplayName = MakeControl<TEdit>(this, pnlMain, u"ebDisplayName", 64, 35, 248, 21);
  ebDisplayName->OnChange = [this](TObject* s) { OnDisplayNameChange(s); };
}

void TNewFieldDialog::BuildAdvancedArea() {
  // The expand image, the Advanced label and the minus image share this one handler, which flips
  // the state whichever is clicked.
  const auto toggle = [this](TObject* s) { OnAdvancedClick(s); };
  pnlAdvancedCollapsed = MakePanel(this, this, u"pnlAdvancedCollapsed", 0, kMainHeight, kClientWidth, kCollapsedHeight);
  imgExpandAdvanced = MakeControl<TImage>(this, pnlAdvancedCollapsed, u"imgExpandAdvanced", 10, 6, 11, 11);
  DrawToggleGlyph(*imgExpandAdvanced, EToggleGlyph::Expand);
  imgExpandAdvanced->SetCursor(crHandPoint);
  imgExpandAdvanced->OnClick = toggle;
  lblAdvanced = MakeLabel(this, pnlAdvancedCollapsed, u"lblAdvanced", u"Advanced", 28, 5);
  lblAdvanced->SetCursor(crHandPoint);
  lblAdvanced->OnClick = toggle;

  // Lies at the same top as the collapsed panel; ApplyLayout shows exactly one of the two.
  pnlAdvancedExpanded = MakePanel(this, this, u"pnlAdvancedExpanded", 0, kMainHeight, kClientWidth, kExpandedExtra);
  gbAdvanced = MakeControl<TGroupBox>(this, pnlAdvancedExpanded, u"gbAdvanced", 8, 0, 304, kGroupTop);
  // The leading blanks leave room for imgMinus, which lies over the caption line from 10 to 21.
  gbAdvanced->SetCaption(u"      Advanced");
  imgMinus = MakeControl<TImage>(this, gbAdvanced, u"imgMinus", 10, 1, 11, 11);
  DrawToggleGlyph(*imgMinus, EToggleGlyph::Collapse);
  imgMinus->SetCursor(crHandPoint);
  imgMinus->OnClick = toggle;
  MakeLabel(this, gbAdvanced, u"lblCodeName", u"Field &ID:", 8, 26);
  ebCodeName = MakeControl<TEdit>(this, gbAdvanced, u"ebCodeName", kEditLeft, 22, 200, 21);
  pnlCodeNameHint = MakeHintPanel(this, gbAdvanced, u"pnlCodeNameHint", kIconInformation,
                                  LoadLvString(IDS_FIELD_ID_HINT), 8, 50, kInnerWidth, 66);
}

TPanel* TNewFieldDialog::BuildDefaultPanel(const char16_t* name, int height) {
  // The panel starts where the bare group box ends, so it comes into view only after ApplyLayout
  // has made the box taller by the panel's height.
  TPanel* panel = MakePanel(this, gbAdvanced, name, 8, kGroupTop, kInnerWidth, height);
  // The label's name is derived from the panel's, because component names must be unique within
  // the dialog that owns them.
  MakeLabel(this, panel, (std::u16string(name) + u"DefaultLabel").c_str(), u"Default &Value:", 0, 4);
  panel->SetVisible(false);
  return panel;
}

void TNewFieldDialog::BuildBoundsRow(TPanel* panel, const std::u16string& name, const char16_t* caption, int top,
                                     BoundControls bound) {
  // bound is passed by value, but its members refer to the dialog's own fields: assigning box and
  // edit here is what sets, for example, xbIntegerMin and ebIntegerMin.
  bound.box = MakeControl<TCheckBox>(this, panel, (u"xb" + name).c_str(), 0, top + 2, 84, 17);
  bound.box->SetCaption(caption);
  bound.edit = MakeControl<TEdit>(this, panel, (u"eb" + name).c_str(), kEditLeft, top, 200, 21);
  // Disabled until its box is ticked; the click handlers set in BuildTypePanels keep the two in
  // step.
  bound.edit->SetEnabled(false);
}

// The Integer or Decimal panel: the default and the two bounds, all with the key filter.
TPanel* TNewFieldDialog::BuildNumberPanel(const std::u16string& kind, TEdit*& defaultEdit, BoundControls min,
                                          BoundControls max, const TKeyPressEvent& keys) {
  // Three rows at 0, 27 and 54 with edits 21 high end at 75, within the 80 given here.
  TPanel* panel = BuildDefaultPanel((u"pnl" + kind).c_str(), 80);
  defaultEdit = MakeControl<TEdit>(this, panel, (u"eb" + kind + u"Default").c_str(), kEditLeft, 0, 200, 21);
  BuildBoundsRow(panel, kind + u"Min", u"&Minimum:", 27, min);
  BuildBoundsRow(panel, kind + u"Max", u"Ma&ximum:", 54, max);
  // Must come after both bounds rows, which create min.edit and max.edit.
  for (TEdit* edit : {defaultEdit, min.edit, max.edit}) edit->OnKeyPress = keys;
  return panel;
}

void TNewFieldDialog::BuildTypePanels() {
  pnlText = BuildDefaultPanel(u"pnlText", 28);
  ebTextDefault = MakeControl<TEdit>(this, pnlText, u"ebTextDefault", kEditLeft, 0, 200, 21);

  pnlInteger =
      BuildNumberPanel(u"Integer", ebIntegerDefault, {xbIntegerMin, ebIntegerMin}, {xbIntegerMax, ebIntegerMax},
                       [this](TObject* s, char16_t& k) { OnIntegerKeyPress(s, k); });
  // Can be attached only now, since BuildNumberPanel has just created the check boxes.
  xbIntegerMin->OnClick = [this](TObject* s) { OnIntegerMinClick(s); };
  xbIntegerMax->OnClick = [this](TObject* s) { OnIntegerMaxClick(s); };
  pnlDecimal =
      BuildNumberPanel(u"Decimal", ebDecimalDefault, {xbDecimalMin, ebDecimalMin}, {xbDecimalMax, ebDecimalMax},
                       [this](TObject* s, char16_t& k) { OnDecimalKeyPress(s, k); });
  xbDecimalMin->OnClick = [this](TObject* s) { OnDecimalMinClick(s); };
  xbDecimalMax->OnClick = [this](TObject* s) { OnDecimalMaxClick(s); };

  pnlDate = BuildDefaultPanel(u"pnlDate", 28);
  dtpDateDefault = MakeControl<TDateTimePicker>(this, pnlDate, u"dtpDateDefault", kEditLeft, 0, 200, 21);
  // A date field may have no default, so the picker must be able to stay empty.
  dtpDateDefault->SetAllowEmpty(true);
  dtpDateDefault->SetNoneButtonVisible(true);
  dtpDateDefault->SetTodayButtonVisible(true);

  pnlRichEdit = BuildDefaultPanel(u"pnlRichEdit", 72);
  mmRichEditDefault = MakeControl<TMemo>(this, pnlRichEdit, u"mmRichEditDefault", kEditLeft, 0, 200, 64);
  mmRichEditDefault->SetScrollBars(ssVertical);
  mmRichEditDefault->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { OnMemoKeyDown(s, k, sh); };
}

void TNewFieldDialog::BuildFormulaPanel() {
  pnlFormula = MakePanel(this, this, u"pnlFormula", 0, 0, kClientWidth, 150);
  pnlFormula->SetVisible(false);
  MakeLabel(this, pnlFormula, u"lblFormulaDataType", u"&Data Type:", 8, 8);
  cbFormulaDataType = MakeControl<TComboBox>(this, pnlFormula, u"cbFormulaDataType", kEditLeft, 4, 120, 21);
  cbFormulaDataType->SetStyle(csDropDownList);
  // FormulaDataFormat takes index 0 as numeric and everything else as text, so Numeric must stay
  // first.
  cbFormulaDataType->Items().Add(u"Numeric");
  cbFormulaDataType->Items().Add(u"Text");
  cbFormulaDataType->SetItemIndex(0);
  cbFormulaDataType->OnChange = [this](TObject* s) { OnFormulaDataTypeChange(s); };
  MakeLabel(this, pnlFormula, u"lblFormula", u"&Formula:", 8, 34);
  mmFormula = MakeControl<TMemo>(this, pnlFormula, u"mmFormula", 8, 50, 270, 92);
  // Enter is not taken by the memo and goes to the default button, OK.
  mmFormula->SetWantReturns(false);
  mmFormula->SetScrollBars(ssVertical);
  mmFormula->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { OnMemoKeyDown(s, k, sh); };
  btnFormula = MakeControl<TButton>(this, pnlFormula, u"btnFormula", 284, 50, 28, 25);
  btnFormula->SetCaption(u"...");
  btnFormula->OnClick = [this](TObject* s) { OnFormulaClick(s); };

  // A child of the form and not of the formula panel, since it is shown by catalog type, whatever
  // the field type.
  rgActivity = MakeControl<TRadioGroup>(this, this, u"rgActivity", 8, 0, 304, kActivityHeight);
  rgActivity->SetCaption(u"Activity Type");
  rgActivity->SetColumns(2);
  rgActivity->Items().Add(u" L&ean");
  rgActivity->Items().Add(u" &Process");
  rgActivity->SetItemIndex(1);
  rgActivity->SetVisible(false);
}

void TNewFieldDialog::BuildButtons() {
  pnlButtons = MakePanel(this, this, u"pnlButtons", 0, 0, kClientWidth, kButtonsHeight);
  pnlEditTypeWarning = MakeHintPanel(this, pnlButtons, u"pnlEditTypeWarning", kIconWarning,
                                     LoadLvString(IDS_CONVERSION_LOSS), 8, 6, 304, kWarningHeight - 6);
  // The text label is fetched by name, so this string has to change together with the panel's name
  // above.
  stEditTypeWarning = static_cast<TLabel*>(FindComponent(u"pnlEditTypeWarningText"));
  pnlEditTypeWarning->SetVisible(false);
  btnHelp = MakeControl<TBitBtn>(this, pnlButtons, u"btnHelp", 8, 8, 25, 25);
  btnHelp->SetKind(TBitBtnKind::bkHelp);
  btnHelp->SetCaption(u"");
  btnHelp->OnClick = [this](TObject* s) { OnHelpClick(s); };
  // Deleting closes with mrOk just as OK does, so RunNewFieldDialog returns true for both.
  btnDeleteField = MakeButton(this, pnlButtons, u"btnDeleteField", u"Delete", mrOk, 40);
  btnDeleteField->OnClick = [this](TObject* s) { OnDeleteClick(s); };
  btnOk = MakeButton(this, pnlButtons, u"btnOk", u"OK", mrOk, 156);
  btnOk->SetDefault(true);
  btnOk->OnClick = [this](TObject* s) { OnOkClick(s); };
  btnCancel = MakeButton(this, pnlButtons, u"btnCancel", u"Cancel", mrCancel, 237);
  btnCancel->SetCancel(true);
}

void TNewFieldDialog::Setup(const char16_t* catalogType, const char16_t* propertyType, const char16_t* fieldName,
                            std::uint8_t typeMask) {
  // Null arguments become empty strings, so the rest of the code needs to test for empty text
  // alone.
  FCatalogType = catalogType ? catalogType : u"";
  FPropertyType = propertyType ? propertyType : u"";
  FFieldName = fieldName ? fieldName : u"";
  const bool editing = !FFieldName.empty();
  SetHelpContext(editing ? kHelpEditField : kHelpNewField);
  if (editing) SetCaption(LoadLvString(IDS_EDIT_FIELD));
  // Bit n offers row n of kFieldTypes. A mask of binary 101 gives Text and Decimal, which then
  // stand at combo indexes 0 and 1.
  for (size_t bit = 0; bit < kFieldTypes.size(); ++bit)
    if (typeMask & (1u << bit)) cbFieldType->Items().Add(LoadLvString(kFieldTypes[bit].text));
  // Selects the first type offered, so that the form has a panel and a layout even when no field
  // is loaded below.
  SelectType(0);
  if (!editing || FCatalogType.empty()) return;
  // If the catalog item is not found, the fields stay blank although the dialog keeps its editing
  // caption.
  if (CCatalogItem* item = FindCatalogItem()) LoadField(*item);
}

void TNewFieldDialog::SelectType(int index) {
  cbFieldType->SetItemIndex(index);
  // Setting the index from code does not raise OnChange, so the handler is called directly;
  // without it the panels and the type values would not follow.
  OnFieldTypeChange(cbFieldType);
}

CCatalogItem* TNewFieldDialog::FindCatalogItem() const {
  const CProjectData data = FindProjectData();
  // Without an open data document or store there is no item, and Setup goes on with nothing
  // loaded.
  if (!data.dataDoc || !data.store) return nullptr;
  return data.store->GetCatalogItemByType(FCatalogType.c_str());
}

void TNewFieldDialog::LoadField(CCatalogItem& item) {
  // The initial values must be recorded before any SelectType call, since that overwrites
  // FControlType and FDataFormat and compares them with the initial pair.
  FControlType = FInitialControlType = FlagAsInt(item, FFieldName, 4);
  FDataFormat = FInitialDataFormat = FlagAsInt(item, FFieldName, 3);
  const std::u16string uiName = item.GetPropertyFlag(FFieldName.c_str(), 2, nullptr);
  const std::u16string stored = item.GetPropertyFlag(FFieldName.c_str(), 9, nullptr);
  const std::u16string defaultValue = groundwork::ConvertHtmlToPlainText(stored.c_str(), /*keepLineBreaks=*/true);
  const int controlType = FControlType;
  // An unknown control type leaves the ID, the name and the defaults unfilled.
  if (controlType < CONTROLTYPE_SINGLE || controlType > CONTROLTYPE_FORMULA) return;
  ebCodeName->SetText(FieldIdOf(FFieldName));
  // This can raise OnDisplayNameChange, which returns at once while editing, so the ID set above
  // is not replaced by a proposed one.
  ebDisplayName->SetText(uiName);
  switch (controlType) {
    case CONTROLTYPE_SINGLE: LoadSingleValue(item, defaultValue); break;
    case CONTROLTYPE_DATE: {
      // The default is stored as a date serial in raw number form. If it is empty or either
      // conversion fails, the picker stays empty as the constructor left it.
      double serial = 0;
      std::u16string shown;
      if (!defaultValue.empty() && groundwork::StrToDouble(defaultValue.c_str(), &serial, groundwork::eRawFormat) &&
          groundwork::ConvertDateToStr(serial, u"ddddd", shown, LOCALE_USER_DEFAULT))
        dtpDateDefault->SetText(shown);
      // The numbers passed to SelectType are combo positions. They match the rows of kFieldTypes
      // when the mask offers every type, as with the ftmAll that RunNewFieldDialog passes.
      SelectType(3);
      break;
    }
    case CONTROLTYPE_MEMO:
      mmRichEditDefault->SetText(defaultValue);
      SelectType(4);
      break;
    case CONTROLTYPE_LIST: {
      // Saved because SelectType makes ApplyLayout take the format from cbListDataType, which
      // still shows its first entry. A stored integer list would turn into text there; the format
      // is put back afterwards and the combo set to match.
      const int format = FDataFormat;
      LoadListValues(item);
      SelectType(5);
      FDataFormat = format;
      cbListDataType->SetItemIndex(format == DATAFORMAT_INT ? 1 : format == DATAFORMAT_FLOAT ? 2 : 0);
      break;
    }
    case CONTROLTYPE_FORMULA: {
      const int format = FDataFormat;
      mmFormula->SetText(FormulaToShow(item.GetPropertyFlag(FFieldName.c_str(), 12, nullptr)));
      SelectType(6);
      cbFormulaDataType->SetItemIndex(format == DATAFORMAT_FLOAT ? 0 : 1);
      // Takes the format from the combo again. For a text formula, SelectType has just set the
      // numeric format and brought up the warning; this call restores the text format, finds
      // nothing changed and hides it.
      OnFormulaDataTypeChange(cbFormulaDataType);
      break;
    }
  }
}

void TNewFieldDialog::LoadSingleValue(CCatalogItem& item, const std::u16string& defaultValue) {
  // FDataFormat is tested before SelectType runs, while it still holds the stored format.
  if (FDataFormat == DATAFORMAT_STRING) {
    ebTextDefault->SetText(defaultValue);
    SelectType(0);
  } else if (FDataFormat == DATAFORMAT_INT) {
    ebIntegerDefault->SetText(defaultValue);
    SelectType(1);
    // Integer bounds are shown as stored; decimal ones, further down, go from the raw form to the
    // user's number format.
    LoadBounds(item, xbIntegerMin, ebIntegerMin, xbIntegerMax, ebIntegerMax, /*raw=*/false);
  } else if (FDataFormat == DATAFORMAT_FLOAT) {
    std::u16string shown;
    // A default that cannot be converted leaves the edit empty.
    if (groundwork::RawToUser(defaultValue.c_str(), shown)) ebDecimalDefault->SetText(shown);
    SelectType(2);
    LoadBounds(item, xbDecimalMin, ebDecimalMin, xbDecimalMax, ebDecimalMax, /*raw=*/true);
  }
}

void TNewFieldDialog::LoadBounds(CCatalogItem& item, TCheckBox* minBox, TEdit* minEdit, TCheckBox* maxBox,
                                 TEdit* maxEdit, bool raw) {
  const std::array<std::pair<TCheckBox*, TEdit*>, 2> bounds = {{{minBox, minEdit}, {maxBox, maxEdit}}};
  for (int i = 0; i < 2; ++i) {
    // Flag 5 holds the minimum and flag 6 the maximum, matching the order of the pairs above.
    const std::u16string stored = item.GetPropertyFlag(FFieldName.c_str(), 5 + i, nullptr);
    // No stored bound leaves the box unticked and its edit disabled; a decimal bound that does not
    // convert is passed over in the same way.
    if (stored.empty()) continue;
    std::u16string shown = stored;
    if (raw && !groundwork::RawToUser(stored.c_str(), shown)) continue;
    bounds[i].second->SetText(shown);
    // In the VCL a change of Checked raises OnClick, and that handler enables the edit.
    bounds[i].first->SetChecked(true);
  }
}

std::u16string TNewFieldDialog::GetPropertyName() {
  // Puts back the "_" that FieldIdOf removed: the ID Cost gives _Cost. The call also changes
  // FFieldName, so from then on the dialog counts as editing a field.
  FFieldName = u"_" + ebCodeName->Text();
  return FFieldName;
}

// --- Type panels and layout -------------------------------------------------------------

TNewFieldDialog::EFieldKind TNewFieldDialog::SelectedKind() const {
  const int index = cbFieldType->ItemIndex();
  if (index < 0) return EFieldKind::None;
  // Recognizes the type by its text, not its index, because the mask can leave types out: without
  // Integer, Decimal stands at index 1.
  const std::u16string text = cbFieldType->Items().Strings(index);
  constexpr std::array<std::pair<unsigned int, EFieldKind>, 7> kOrder = {{
      {IDS_FIELD_TYPE_TEXT, EFieldKind::Text},
      {IDS_FIELD_TYPE_INTEGER, EFieldKind::Integer},
      {IDS_FIELD_TYPE_DECIMAL, EFieldKind::Decimal},
      {IDS_FIELD_TYPE_DATE, EFieldKind::Date},
      {IDS_FIELD_TYPE_LIST, EFieldKind::List},
      {IDS_FIELD_TYPE_RICH_TEXT, EFieldKind::RichText},
      {IDS_FIELD_TYPE_FORMULA, EFieldKind::Formula},
  }};
  for (const auto& [id, kind] : kOrder)
    if (text == LoadLvString(id)) return kind;
  return EFieldKind::None;
}

TPanel* TNewFieldDialog::PanelOf(EFieldKind kind) const {
  switch (kind) {
    case EFieldKind::Text: return pnlText;
    case EFieldKind::Integer: return pnlInteger;
    case EFieldKind::Decimal: return pnlDecimal;
    case EFieldKind::Date: return pnlDate;
    case EFieldKind::RichText: return pnlRichEdit;
    case EFieldKind::List: return pnlList;
    case EFieldKind::Formula: return pnlFormula;
    case EFieldKind::None: break;
  }
  return nullptr;
}

void TNewFieldDialog::OnFieldTypeChange(TObject*) {
  for (TPanel* panel : {pnlText, pnlInteger, pnlDecimal, pnlDate, pnlRichEdit})
    if (panel != PanelOf(SelectedKind())) panel->SetVisible(false);
  // Hiding the List and Formula panels matters beyond looks: ApplyLayout sets the type values for
  // these two kinds only when their panel was hidden, so one left visible would keep old values on
  // the next visit.
  for (TPanel* panel : {pnlList, pnlFormula})
    if (panel != PanelOf(SelectedKind())) panel->SetVisible(false);
  // Hidden first so that ApplyLayout places the buttons without it; the line after the layout
  // decides again, once FControlType and FDataFormat hold the new type.
  pnlEditTypeWarning->SetVisible(false);
  ApplyLayout();
  ShowEditTypeWarning(IsLosslessChange());
}

void TNewFieldDialog::ShowEditTypeWarning(bool lossless) {
  // Going back to the original type makes both values equal again, and the warning disappears.
  const bool changed = FDataFormat != FInitialDataFormat || FControlType != FInitialControlType;
  pnlEditTypeWarning->SetVisible(!FFieldName.empty() && changed && !lossless);
  PlaceButtons();
}

// The warning, when shown, sits above the buttons; the form ends below them.
void TNewFieldDialog::PlaceButtons() {
  // Without the warning the buttons stand at 8 in a panel 40 high; with it they stand at 40 in a
  // panel 72 high.
  const int warning = pnlEditTypeWarning->Visible() ? kWarningHeight : 0;
  for (TControl* button : std::initializer_list<TControl*>{btnHelp, btnDeleteField, btnOk, btnCancel})
    button->SetTop(warning + 8);
  pnlButtons->SetHeight(warning + kButtonsHeight);
  // The form's height is derived from the panel's position, so pnlButtons must have its final top
  // before this runs.
  SetClientHeight(pnlButtons->Top() + pnlButtons->Height());
}

bool TNewFieldDialog::IsLosslessChange() const {
  switch (FInitialControlType) {
    case CONTROLTYPE_SINGLE:
      // A single value survives as text or rich text, and an integer survives as a decimal.
      // Decimal to Integer, or a change to a date, a list or a formula, does not count as
      // lossless.
      return (FDataFormat == DATAFORMAT_STRING && FControlType != CONTROLTYPE_LIST &&
              FControlType != CONTROLTYPE_FORMULA) ||
             (FInitialDataFormat == DATAFORMAT_INT && FDataFormat == DATAFORMAT_FLOAT &&
              FControlType == CONTROLTYPE_SINGLE);
    // A list that stays a list raises no warning, even if its data type changes.
    case CONTROLTYPE_LIST: return FControlType == CONTROLTYPE_LIST;
    case CONTROLTYPE_DATE:
    // Nothing is lossless from a date or rich text field, but ShowEditTypeWarning still stays
    // quiet while the type is unchanged.
    case CONTROLTYPE_MEMO: return false;
    case CONTROLTYPE_FORMULA:
      // A formula may become a text or rich text field, and a numeric one also a decimal field;
      // turning it into an integer, date or list counts as a loss.
      return (FDataFormat == DATAFORMAT_STRING && FControlType != CONTROLTYPE_LIST) ||
             (FDataFormat == DATAFORMAT_FLOAT && FControlType == CONTROLTYPE_SINGLE &&
              FInitialDataFormat == DATAFORMAT_FLOAT);
    default: return true;
  }
}

int TNewFieldDialog::ListDataFormat() const {
  constexpr std::array<int, 3> kFormats = {DATAFORMAT_STRING, DATAFORMAT_INT, DATAFORMAT_FLOAT};
  const int index = cbListDataType->ItemIndex();
  // No choice in the combo counts as text. The table's order matches the indexes that LoadField
  // sets: 0 text, 1 integer, 2 decimal.
  return index >= 0 && index < 3 ? kFormats[static_cast<size_t>(index)] : DATAFORMAT_STRING;
}

int TNewFieldDialog::FormulaDataFormat() const {
  return cbFormulaDataType->ItemIndex() == 0 ? DATAFORMAT_FLOAT : DATAFORMAT_STRING;
}

void TNewFieldDialog::OnFormulaDataTypeChange(TObject*) {
  FDataFormat = FormulaDataFormat();
  // Any change of a formula's data type counts as lossy; choosing the stored type again still
  // hides the warning, as nothing has changed then.
  ShowEditTypeWarning(/*lossless=*/false);
}

// Stacks the visible parts: the main panel, one Advanced panel, the List or Formula
// panel, the activity choice and the buttons.
void TNewFieldDialog::ApplyLayout() {
  pnlAdvancedExpanded->SetVisible(FAdvancedExpanded);
  pnlAdvancedCollapsed->SetVisible(!FAdvancedExpanded);
  const EFieldKind kind = SelectedKind();
  TPanel* panel = PanelOf(kind);
  int extra = 0;
  if (kind == EFieldKind::List || kind == EFieldKind::Formula) {
    // The type values are taken only when the panel first appears. Toggling Advanced runs this
    // method again, and must not overwrite a format set in the meantime.
    if (!panel->Visible()) {
      panel->SetVisible(true);
      FControlType = kind == EFieldKind::List ? CONTROLTYPE_LIST : CONTROLTYPE_FORMULA;
      FDataFormat = kind == EFieldKind::List ? ListDataFormat() : FormulaDataFormat();
    }
    gbAdvanced->SetHeight(kGroupTop);
    pnlAdvancedExpanded->SetHeight(kExpandedExtra);
    extra = panel->Height();
  } else if (panel) {
    // The first four kinds have the same numbers as their rows in kFieldTypes; rich text does not
    // and is mapped to row 4 by hand.
    const FieldTypeRow& row =
        kFieldTypes[static_cast<size_t>(kind == EFieldKind::RichText ? 4 : static_cast<int>(kind))];
    panel->SetVisible(true);
    panel->SetTop(kGroupTop);
    FControlType = row.controlType;
    FDataFormat = row.dataFormat;
    // With the 80-pixel Integer panel the box grows to 203 and the expanded panel to 216.
    gbAdvanced->SetHeight(kGroupTop + panel->Height());
    pnlAdvancedExpanded->SetHeight(panel->Height() + kExpandedExtra);
  }
  TPanel* advanced = FAdvancedExpanded ? pnlAdvancedExpanded : pnlAdvancedCollapsed;
  pnlAdvancedCollapsed->SetTop(pnlMain->Height());
  pnlAdvancedExpanded->SetTop(pnlMain->Height());
  // With Advanced collapsed this is 64 + 24 = 88; a Formula panel then adds its 150, which gives
  // 238.
  int bottom = pnlMain->Height() + advanced->Height();
  // Both panels get the same top because at most one of them is visible.
  pnlList->SetTop(bottom);
  pnlFormula->SetTop(bottom);
  bottom += extra;
  rgActivity->SetVisible(FCatalogType == u"activity" && FPropertyType.empty());
  if (rgActivity->Visible()) {
    rgActivity->SetTop(bottom + kActivityGap);
    bottom += rgActivity->Height() + kActivityGap;
  }
  // Must precede PlaceButtons, which computes the form's height from this top: a collapsed Text
  // field ends at 88 + 40 = 128.
  pnlButtons->SetTop(bottom);
  btnDeleteField->SetVisible(!FFieldName.empty());
  PlaceButtons();
}

void TNewFieldDialog::OnAdvancedClick(TObject*) {
  FAdvancedExpanded = !FAdvancedExpanded;
  ApplyLayout();
}

void TNewFieldDialog::Expand() {
  // Does nothing when the area is already open, where a plain toggle would close it.
  if (!FAdvancedExpanded) OnAdvancedClick(nullptr);
}

void TNewFieldDialog::OnDisplayNameChange(TObject*) {
  // An existing field keeps its ID when it is renamed. While adding, each change of the name
  // replaces the ID, including one typed by hand.
  if (!FFieldName.empty()) return;
  ebCodeName->SetText(ProposeCodeName(ebDisplayName->Text()));
}

// Unticking a bound disables its edit but keeps the text, so ticking it again brings the number
// back.
void TNewFieldDialog::OnIntegerMinClick(TObject*) { ebIntegerMin->SetEnabled(xbIntegerMin->Checked()); }
void TNewFieldDialog::OnIntegerMaxClick(TObject*) { ebIntegerMax->SetEnabled(xbIntegerMax->Checked()); }
void TNewFieldDialog::OnDecimalMinClick(TObject*) { ebDecimalMin->SetEnabled(xbDecimalMin->Checked()); }
void TNewFieldDialog::OnDecimalMaxClick(TObject*) { ebDecimalMax->SetEnabled(xbDecimalMax->Checked()); }

void TNewFieldDialog::OnIntegerKeyPress(TObject* Sender, char16_t& Key) {
  // The cast relies on this handler being attached to the edits of the number panel alone.
  auto* edit = static_cast<TCustomEdit*>(Sender);
  IsNumericKeyAllowed(Key, edit->Text(), edit->SelStart(), edit->SelStart() + edit->SelLength(), /*noDecimals=*/true,
                      /*noNegatives=*/false);
}

void TNewFieldDialog::OnDecimalKeyPress(TObject* Sender, char16_t& Key) {
  auto* edit = static_cast<TCustomEdit*>(Sender);
  // Same filter as for integers except that it lets a decimal separator through.
  IsNumericKeyAllowed(Key, edit->Text(), edit->SelStart(), edit->SelStart() + edit->SelLength(), /*noDecimals=*/false,
                      /*noNegatives=*/false);
}

void TNewFieldDialog::OnMemoKeyDown(TObject*, WORD& Key, TShiftState) {
  // Escape typed in a memo closes the dialog the way the Cancel button does.
  if (Key == VK_ESCAPE) SetModalResult(mrCancel);
}

// The formula editor lists the global data's fields, the field's own category first.
void TNewFieldDialog::OnFormulaClick(TObject*) {
  CDataStore* store = FindProjectData().store;
  CGlobalDataVariablesProvider variables(store, FCatalogType);
  CGlobalDataFormulaValidatorHost host(store);
  // The editor gets the addresses of host and variables, so both are declared before it and are
  // destroyed after it.
  const auto editor = std::make_unique<TFormulaDialog>(Application, &host, &variables, kGlobalDataFormula);
  editor->SetFormula(mmFormula->Text());
  // Cancelling the editor leaves the formula in the memo as it was.
  if (editor->ShowModal() == mrOk) mmFormula->SetText(editor->GetFormula());
}

void TNewFieldDialog::OnHelpClick(TObject*) { Application->HelpContext(HelpContext()); }

bool TNewFieldDialog::CancelHelp(WORD, std::intptr_t, bool& CallHelp) {
  // A refused request sets CallHelp to false and returns true; an allowed one does the opposite.
  CallHelp = IsHelpRequestAllowed();
  return !CallHelp;
}

bool RunNewFieldDialog(vcl::TComponent* owner, const char16_t* catalogType, const char16_t* propertyType,
                       const std::u16string& fieldName) {
  std::unique_ptr<TNewFieldDialog> dialog(vcl::New<TNewFieldDialog>(owner));
  // Runs before ShowModal because it offers the field types and loads the field; an empty
  // fieldName opens the dialog for adding.
  dialog->Setup(catalogType, propertyType, fieldName.c_str(), ftmAll);
  return dialog->ShowModal() == vcl::mrOk;
}
