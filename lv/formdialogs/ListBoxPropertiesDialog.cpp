/*
 * Builds the property pages for a list box, drop-down list or option group and turns what the user
 * enters into the control's markup. An existing element is first read into the fields by
 * LoadFromElement; a new control starts from SetListType and the other setters. The items live in
 * the grid, while text still standing in the grid's input row is read separately and counts as an
 * item when the markup is made. FKind steers the captions, the rule for blank names and the
 * default item, so it must be settled before the dialog is shown. OK checks the fields and either
 * refuses to close, replaces the element, or leaves the caller to ask GetListHtml.
 */
#include "lv/formdialogs/ListBoxPropertiesDialog.h"

#include <algorithm>
#include <cmath>

#include "core/forms/FormDoc.h"
#include "groundwork/DebugHelper.h"
#include "groundwork/NumberUtil.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/formdialogs/ControlElement.h"
#include "lv/formdialogs/DialogFoot.h"
#include "lv/formdialogs/FormDialogFrame.h"
#include "lv/htmlview/DataSourceChecks.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/GridUtil.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/ComBSTR.h"
#include "platform/vcl/SystemFacts.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlWalkers.h"

using namespace vcl;
using platform::ComPtr;
using Proxy = CFormListBoxProxy;

namespace {

// The pages take 388 - 48 = 340 pixels, starting at 4; BuildButtons gives the foot the remaining
// 388 - 340 - 4 = 44.
constexpr int kClientWidth = 440, kClientHeight = 388, kPageHeight = kClientHeight - 48, kFieldLeft = 110;
constexpr int kGridWidth = 360, kGridHeight = 200;

// The result of the lookup is dropped, so a missing attribute cannot be told from an empty one
// here. LoadOptions calls GetHTMLNodeAttribute itself because there the presence matters.
std::u16string Attribute(IHTMLElement* element, const char16_t* name) {
  std::u16string value;
  GetHTMLNodeAttribute(element, name, value);
  return value;
}

bool IsUserNumber(const std::u16string& text) { return groundwork::IsNumber(text.c_str(), groundwork::eUserFormat); }

}  // namespace

TListBoxPropertiesDialog::TListBoxPropertiesDialog(TComponent* AOwner) : CControlPropertiesDialog(AOwner) {
  SetName(u"ListBoxPropertiesDialog");
  SetCaption(LoadLvString(IDS_LISTBOX_CAPTION_LIST));
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(kClientWidth);
  SetClientHeight(kClientHeight);
  // The Build methods place their pages on pcPages, so it has to exist before they run, and
  // tsGeneral has to exist before it can be made the active page.
  pcPages = MakeControl<TPageControl>(this, this, u"pcPages", 4, 4, kClientWidth - 8, kPageHeight);
  BuildGeneral();
  BuildLayout();
  BuildButtons();
  pcPages->SetActivePage(tsGeneral);
  SetHelpContext(kListHelpContext);
  pcPages->OnChange = [this](TObject*) { TakeActivePageHelpContext(*this, *pcPages); };
  FIdle = new TApplicationEvents(this);
  FIdle->OnIdle = [this](TObject* s, bool& done) { OnIdle(s, done); };
  OnShow = [this](TObject* s) { OnDlgShow(s); };
}

// No event may reach a dying dialog.
TListBoxPropertiesDialog::~TListBoxPropertiesDialog() {
  // The handlers capture this. The dialog's components are freed by the base classes, after this
  // class's own members are gone, so an event fired during that time would run a method on a
  // half-destroyed object.
  FIdle->OnIdle = nullptr;
  pcPages->OnChange = nullptr;
  cbDataType->OnChange = nullptr;
  sharing->cbDataSharing->OnChange = nullptr;
  sharing->btnDataSource->OnClick = nullptr;
  sharing->OnSourceChosen = nullptr;
  gvListItems->OnChange = nullptr;
  gvListItems->OnEnter = nullptr;
}

void TListBoxPropertiesDialog::BuildGeneral() {
  tsGeneral = MakeDialogPage(this, pcPages, u"tsGeneral", u"General", kListHelpContext);
  ebName = MakeControl<TEdit>(this, tsGeneral, u"ebName", kFieldLeft, 8, 200, 21);
  ebName->SetMaxLength(kNameLimit);
  MakeLabel(this, tsGeneral, u"lblName", u"&Name:", 8, 12)->SetFocusControl(ebName);
  sharing = std::make_unique<TDataSharingPanel>(this, tsGeneral, 40, kClientWidth - 16, nullptr, nullptr);
  // The grid starts at 32 and is 200 high, so it ends at 232 within the panel's 240.
  sharing->pnlNoSharing->SetHeight(kGridHeight + 40);
  // The data type and the grid are children of the panel for the unshared case, so they show and
  // hide with it.
  TPanel* panel = sharing->pnlNoSharing;
  cbDataType = MakeControl<TComboBox>(this, panel, u"cbDataType", kFieldLeft, 4, 120, 21);
  cbDataType->SetStyle(csDropDownList);
  // DataType casts the item index straight to EFormCtrlDataType, so these entries must keep the
  // order of that enumeration.
  for (const char16_t* item : {u"Text", u"Integer", u"Decimal"}) cbDataType->Items().Add(item);
  cbDataType->SetItemIndex(eCtrlDataTypeText);
  cbDataType->OnChange = [this](TObject* s) { OnDataTypeChange(s); };
  MakeLabel(this, panel, u"lblDataType", u"Data &type:", 8, 8)->SetFocusControl(cbDataType);
  BuildGrid(panel);
}

void TListBoxPropertiesDialog::BuildGrid(TWinControl* parent) {
  gvListItems = MakeControl<TNextGrid>(this, parent, u"gvListItems", 8, 32, kGridWidth, kGridHeight);
  // A click without Shift or Ctrl selects that row alone.
  gvListItems->SetOptions(goGrid | goHeader | goSelectFullRow | goMultiSelect);
  gvListItems->SetGridLinesColor(clSilver);
  gvListItems->SetShowInput(true);
  gvListItems->SetInputCaption(u"Click here to add new item");
  // Indexed by EColumn, so the entries must stay in its order. The widths add up to 170 + 110 + 56
  // = 336 of the grid's 360 pixels.
  const struct {
    const char16_t* caption;
    int width;
  } columns[] = {{u"Display Name", 170}, {u"Value", 110}, {u"Default", 56}};
  for (int i = kColChoice; i <= kColSelected; ++i) {
    TNxCustomColumn* column = i == kColSelected ? static_cast<TNxCustomColumn*>(new TNxCheckBoxColumn(gvListItems))
                                                : new TNxTextColumn(gvListItems);
    column->Header().SetCaption(columns[i].caption);
    column->SetWidth(columns[i].width);
    // Cells are addressed by EColumn number throughout; with moving disabled the user cannot put
    // the columns in another order.
    column->SetOptions(column->Options() | coDisableMoving);
    // The input row takes a name and a value but no default mark, which is why AddItems writes a
    // pending item as not selected.
    if (i == kColSelected) column->SetOptions(column->Options() & ~coCanInput);
    gvListItems->Columns().AddColumn(column);
  }
  gvListItems->OnInputAccept = [this](TObject* s, bool& a) { OnGridViewInputAccept(s, a); };
  gvListItems->OnInputAdded = [this](TObject* s) { OnGridViewInputAdded(s); };
  gvListItems->OnEditAccept = [this](TObject* s, int c, int r, std::u16string& v, bool& a) {
    OnGridViewEditAccept(s, c, r, v, a);
  };
  gvListItems->OnChange = [this](TObject* s, int c, int r) { OnGridViewChange(s, c, r); };
  gvListItems->OnCellEditorKeyPress = [this](TObject* s, char16_t& k) { OnGridViewCellEditorKeyPress(s, k); };
  // Remembers whether the last key in the cell editor was Enter; another key resets it.
  // OnGridViewInputAccept reads and clears the flag to tell Enter from other ways of leaving the
  // input row.
  gvListItems->OnCellEditorKeyDown = [this](TObject*, WORD& key, TShiftState) { FEnterPressed = key == VK_RETURN; };
  gvListItems->OnEnter = [this](TObject* s) { OnGridEnter(s); };
  const auto button = [&](const char16_t* name, const char16_t* caption, const char16_t* hint, int top) {
    auto* b = MakeControl<TBitBtn>(this, parent, name, kGridWidth + 16, top, 28, 25);
    b->SetCaption(caption);
    b->SetHint(hint);
    b->SetShowHint(true);
    // The buttons start disabled because nothing is selected yet; OnIdle enables them from the
    // grid's selection.
    b->SetEnabled(false);
    return b;
  };
  btnSelectUp = button(u"btnSelectUp", u"\u25B2", u"Move Up", 60);
  btnSelectRemove = button(u"btnSelectRemove", u"\u2715", u"Delete", 90);
  btnSelectDown = button(u"btnSelectDown", u"\u25BC", u"Move Down", 120);
  btnSelectUp->OnClick = [this](TObject*) { MoveSelection(-1); };
  btnSelectDown->OnClick = [this](TObject*) { MoveSelection(+1); };
  btnSelectRemove->OnClick = [this](TObject* s) { OnSelectRemoveClick(s); };
}

void TListBoxPropertiesDialog::BuildLayout() {
  tsLayout = MakeDialogPage(this, pcPages, u"tsLayout", u"Layout", kOptionLayoutHelpContext);
  // Hidden until OnDlgShow knows the kind and shows the page for an option group.
  tsLayout->SetTabVisible(false);
  MakeLabel(this, tsLayout, u"lblOptions", u"Options:", 8, 8);
  rbOptionStack = MakeControl<TRadioButton>(this, tsLayout, u"rbOptionStack", 16, 30, 300, 17);
  rbOptionStack->SetCaption(u"&Stack controls vertically");
  // Stacking is the preset, so a loaded group whose layout attribute is neither "flow" nor "stack"
  // counts as stacked.
  rbOptionStack->SetChecked(true);
  rbOptionFlow = MakeControl<TRadioButton>(this, tsLayout, u"rbOptionFlow", 16, 54, 300, 17);
  rbOptionFlow->SetCaption(u"Allow controls to &float inside the group");
}

void TListBoxPropertiesDialog::BuildButtons() {
  const CDialogFoot foot = MakeDialogFoot(*this, EHelpButton::kWith, kClientHeight - kPageHeight - 4);
  pnlButtons = foot.panel;
  btnHelp = foot.help;
  btnOk = foot.ok;
  btnCancel = foot.cancel;
  btnOk->OnClick = [this](TObject* s) { OnOKClick(s); };
}

void TListBoxPropertiesDialog::SetListType(Proxy::EListTypeControl kind) {
  FKind = kind;
  // LoadFromElement sets FKind directly instead of calling this method, so the border read from an
  // existing option group is kept.
  if (kind == Proxy::eOptionGroup) SetNoBorders(FStyle);
}

// --- Loading ---------------------------------------------------------------------------

void TListBoxPropertiesDialog::LoadFromElement() {
  // Without an element this is a new control, and the fields keep what the constructor and the
  // setters put there.
  if (!FElement) return;
  IHTMLElement* element = FElement.get();
  const std::u16string kind = Attribute(element, u"clv:control");
  const std::u16string type = Attribute(element, u"clv:datatype");
  // The data type must be set before the items are loaded, because ShownValue reads this combo to
  // decide whether a stored value has to be converted for display.
  cbDataType->SetItemIndex(type == u"integer"   ? eCtrlDataTypeInteger
                           : type == u"decimal" ? eCtrlDataTypeDecimal
                                                : eCtrlDataTypeText);
  // A kind that is not recognized falls back to a list box. The check below then reports it and
  // loads no items, but the name, size and data source are still read.
  FKind = kind == u"dropdown" ? Proxy::eDropDown : kind == u"optiongroup" ? Proxy::eOptionGroup : Proxy::eListBox;
  const CControlElementBasics basics = ReadControlElement(
      element, FStyle,
      FKind == Proxy::eOptionGroup ? EStyleParts::kFontBackgroundBorder : EStyleParts::kFontBackground);
  FControlId = basics.id;
  FStoredName = basics.name;
  ebName->SetText(FStoredName);
  if (kind == u"list" || kind == u"dropdown")
    LoadOptions();
  else if (kind == u"optiongroup")
    LoadOptionButtons();
  else
    DebugHlpr_MASSERT("Invalid Control Type", "FormView\\ListBoxPropDlg", __LINE__);
  // An element without a width or height leaves the earlier value standing instead of clearing it.
  if (!basics.width.empty()) FWidth = basics.width;
  if (!basics.height.empty()) FHeight = basics.height;
  CDataStore* store = FForm ? FForm->GetDataStore() : nullptr;
  // A source that does not pass CheckControlDataSource is dropped: the path becomes empty, and
  // DataType then answers from cbDataType.
  sharing->SetPath(CheckControlDataSource(element, store) == kDataSourceGood ? Attribute(element, u"clv:datasrc")
                                                                             : u"");
  sharing->xbReadOnly->SetChecked(Attribute(element, u"clv:read-only") == u"true");
}

void TListBoxPropertiesDialog::LoadOptions() {
  for (const ComPtr<IHTMLElement>& option : ElementsBelow(FElement.get(), u"OPTION")) {
    std::u16string selected;
    // The return value decides, not the text: in HTML the selected attribute counts by being
    // present, whatever its value.
    const bool isSelected = GetHTMLNodeAttribute(option.get(), u"selected", selected);
    AddItemRow(ElementInnerText(option.get()), ShownValue(Attribute(option.get(), u"value")), isSelected);
  }
}

void TListBoxPropertiesDialog::LoadOptionButtons() {
  const std::u16string layout = Attribute(FElement.get(), u"clv:controllayout");
  if (layout == u"flow") rbOptionFlow->SetChecked(true);
  if (layout == u"stack") rbOptionStack->SetChecked(true);
  // Each button with its label, in their order; a group whose counts differ (a pasted or
  // hand-written page) lists the pairs it has, and saving writes the group anew from them.
  const auto inputs = ElementsBelow(FElement.get(), u"INPUT");
  // Inputs and labels are paired by position, not by a label's "for" attribute. With three inputs
  // and two labels the first two pairs become rows and the third input gets none.
  const auto labels = ElementsBelow(FElement.get(), u"LABEL");
  for (size_t i = 0; i < std::min(inputs.size(), labels.size()); ++i)
    AddItemRow(ElementInnerText(labels[i].get()), ShownValue(Attribute(inputs[i].get(), u"value")),
               IsCheckedInput(inputs[i].get()));
}

void TListBoxPropertiesDialog::AddItemRow(const std::u16string& display, const std::u16string& value, bool selected) {
  // Duplicates and values that do not fit the data type are not checked here, so the items of a
  // page appear as they are stored.
  gvListItems->AddRow();
  const int row = gvListItems->RowCount() - 1;
  gvListItems->SetCells(kColChoice, row, display);
  gvListItems->SetCells(kColValue, row, value);
  gvListItems->Cell(kColSelected, row).SetAsBoolean(selected);
}

std::u16string TListBoxPropertiesDialog::ShownValue(const std::u16string& stored) const {
  std::u16string shown;
  // A value that cannot be converted is shown as stored rather than lost. With a decimal comma in
  // the user's format, a stored 1.5 appears as 1,5, and StoredValue turns it back when saving.
  if (cbDataType->ItemIndex() == eCtrlDataTypeText || !groundwork::RawToUser(stored.c_str(), shown)) return stored;
  return shown;
}

// Only decimals change form; integers are stored as typed.
std::u16string TListBoxPropertiesDialog::StoredValue(const std::u16string& shown) const {
  std::u16string stored;
  // Text that does not convert is stored as typed, the mirror of what ShownValue does when
  // loading.
  if (DataType() != eCtrlDataTypeDecimal || !groundwork::UserToRaw(shown.c_str(), stored)) return shown;
  return stored;
}

// --- Markup ----------------------------------------------------------------------------

EFormCtrlDataType TListBoxPropertiesDialog::DataType() const {
  // No choice in the combo is index -1; the maximum turns it into 0, the first entry, Text.
  if (sharing->Path().empty()) return static_cast<EFormCtrlDataType>(std::max(cbDataType->ItemIndex(), 0));
  const std::optional<EFormCtrlDataType> bound =
      DataTypeForDataSrc(sharing->Path(), FForm ? FForm->GetDataStore() : nullptr);
  // A bound property whose type cannot be determined is treated as text, which switches off the
  // numeric checks.
  return bound.value_or(eCtrlDataTypeText);
}

std::u16string TListBoxPropertiesDialog::GetListHtml() {
  Proxy proxy(FKind);
  CFormCtrlStyleProxy* style = proxy.GetStyleProxy();
  if (!style) DebugHlpr_MASSERT("pStyleProxy", "FormView\\ListBoxPropDlg", __LINE__);
  proxy.SetName(ebName->Text().c_str());
  proxy.SetID(FControlId.c_str());
  proxy.SetDataType(DataType());
  // A shared control carries its source and the read-only mark in place of items; the grid's rows
  // are then left out of the markup, though they stay in the dialog.
  if (sharing->cbDataSharing->ItemIndex() == TDataSharingPanel::kApplySharing) {
    proxy.SetDataSrc(sharing->Path().c_str());
    proxy.SetReadOnly(sharing->xbReadOnly->Checked());
  } else {
    AddItems(proxy);
  }
  style->SetStyle(FStyle);
  style->SetWidth(FWidth.c_str());
  style->SetHeight(FHeight.c_str());
  proxy.SetRadioGroupOption(rbOptionStack->Checked() ? Proxy::eRadioStack : Proxy::eRadioFlow);
  const std::u16string html = proxy.CreateHTML();
  // Keeps the ID the proxy ended with, so that a further call starts from the same ID instead of
  // the one held before.
  FControlId = proxy.GetID();
  return html;
}

// The grid's rows, then a typed but not accepted input row unless its name repeats.
void TListBoxPropertiesDialog::AddItems(Proxy& proxy) const {
  // A drop-down list without a default gets its first row selected in the markup: with rows A and
  // B and no mark, A is written as selected. The grid itself is not changed, and a list box or
  // option group stays without a default.
  bool anyDefault = false;
  for (int row = 0; row < gvListItems->RowCount(); ++row)
    anyDefault = anyDefault || gvListItems->Cell(kColSelected, row).AsBoolean();
  for (int row = 0; row < gvListItems->RowCount(); ++row) {
    const bool selected =
        gvListItems->Cell(kColSelected, row).AsBoolean() || (FKind == Proxy::eDropDown && !anyDefault && row == 0);
    proxy.AddListItem({gvListItems->Cells(kColChoice, row), StoredValue(gvListItems->Cells(kColValue, row)), selected});
  }
  const std::u16string display = gvListItems->Columns()[kColChoice]->InputValue();
  // The row number -1 exempts no row, so a pending name that repeats a grid row is left out
  // without a message.
  if (!display.empty() && !DisplayTaken(display, -1))
    proxy.AddListItem({display, StoredValue(gvListItems->Columns()[kColValue]->InputValue()), false});
}

// --- Show and OK -----------------------------------------------------------------------

void TListBoxPropertiesDialog::OnDlgShow(TObject*) {
  pcPages->SetActivePage(tsGeneral);
  // Opening the input row comes before focusing the name, so that the name field has the focus in
  // the end.
  ReopenInput(kColChoice);
  ebName->SetFocus();
  // Indexed by FKind, so the entries must follow the order list box, drop-down list, option group.
  const struct {
    int general, layout;
    unsigned int caption;
  } kinds[] = {{kListHelpContext, kListHelpContext, IDS_LISTBOX_CAPTION_LIST},
               {kDropDownHelpContext, kDropDownHelpContext, IDS_LISTBOX_CAPTION_DROPDOWN},
               {kOptionGeneralHelpContext, kOptionLayoutHelpContext, IDS_LISTBOX_CAPTION_OPTIONS}};
  const auto& kind = kinds[FKind];
  tsGeneral->SetHelpContext(kind.general);
  tsLayout->SetHelpContext(kind.layout);
  tsLayout->SetTabVisible(FKind == Proxy::eOptionGroup);
  SetCaption(LoadLvString(kind.caption));
  // Has to follow the page contexts set above; taken earlier, it would give the dialog the context
  // of the list box that BuildGeneral used.
  TakeActivePageHelpContext(*this, *pcPages);
  sharing->Update();
}

void TListBoxPropertiesDialog::OnOKClick(TObject*) {
  std::u16string message;
  // Checks run in order and the first problem is the one shown, with the focus target it concerns.
  const bool shared = sharing->cbDataSharing->ItemIndex() == TDataSharingPanel::kApplySharing;
  // An existing control may keep its name: an edited name equal to FStoredName passes.
  if (!CheckEditedControlName(ebName->Text(), FStoredName, FForm, EUnchangedName::kPasses, message)) {
    ShowDialogProblem(pcPages, tsGeneral, ebName, message);
  } else if (!shared && gvListItems->RowCount() == 0 && gvListItems->Columns()[kColChoice]->InputValue().empty()) {
    // A typed but not accepted name is enough, since AddItems writes it too; with no rows in the
    // grid it cannot be a duplicate.
    ShowDialogProblem(pcPages, tsGeneral, gvListItems, LoadLvString(IDS_LISTBOX_NEEDS_ITEM));
  } else if (shared && sharing->Path().empty()) {
    ShowDialogProblem(pcPages, tsGeneral, sharing->cbDataSharing, LoadLvString(IDS_LISTBOX_NEEDS_SOURCE));
  } else {
    // A new control has no element to replace; its markup is fetched by the caller after the
    // dialog closes.
    if (FElement) ReplaceElementMarkup(FElement.get(), GetListHtml());
    // Leaving here keeps the modal result that the OK button set, so the dialog closes.
    return;
  }
  // The VCL sets the button's result before it calls OnClick; resetting it to mrNone keeps the
  // dialog open for a correction.
  SetModalResult(mrNone);
}

bool TListBoxPropertiesDialog::CancelHelp(WORD, std::intptr_t, bool& CallHelp) {
  CallHelp = IsHelpRequestAllowed();
  return !CallHelp;
}

void TListBoxPropertiesDialog::Dispatch(TMessage& Message) {
  if (Message.Msg != kReopenInputMessage) return TForm::Dispatch(Message);
  // Any wParam other than kReopenValue reopens the name column.
  ReopenInput(Message.WParam == kReopenValue ? kColValue : kColChoice);
}

// --- Entering items --------------------------------------------------------------------

bool TListBoxPropertiesDialog::DisplayTaken(const std::u16string& display, int exceptRow) const {
  // The comparison is exact, so "Red" and "red" are two names. exceptRow lets a row that is being
  // edited keep its own name; -1 compares with all rows.
  for (int row = 0; row < gvListItems->RowCount(); ++row)
    if (row != exceptRow && gvListItems->Cells(kColChoice, row) == display) return true;
  return false;
}

bool TListBoxPropertiesDialog::ValueFitsType(const std::u16string& value) const {
  // An empty value is not handled specially here; OnGridViewInputAccept tests for it first,
  // because an item may go without a value.
  switch (DataType()) {
    case eCtrlDataTypeInteger: return groundwork::IsInteger(value.c_str(), groundwork::eUserFormat);
    case eCtrlDataTypeDecimal: return IsUserNumber(value);
    default: return true;
  }
}

void TListBoxPropertiesDialog::ReopenInput(EColumn column) {
  // Hands the column's own text back to it, so reopening the editor does not lose what was typed.
  gvListItems->InputColumn(column, gvListItems->Columns()[column]->InputValue());
}

void TListBoxPropertiesDialog::PostReopen(EReopen column) {
  // Posted rather than called, so the input row is reopened from the message loop, after the grid
  // has finished the accept event that asked for it.
  vcl::PostMessage(Handle(), kReopenInputMessage, column, 0);
}

void TListBoxPropertiesDialog::OnGridViewInputAccept(TObject*, bool& Accept) {
  // The open editor may hold text that the column does not have yet; it must be applied before
  // InputValue is read below.
  if (gvListItems->Editing()) gvListItems->ApplyEditing();
  // Enter counts if the editor saw it as its last key or if the key is down right now.
  const bool enter = FEnterPressed || GetKeyState(VK_RETURN) < 0;
  // Cleared at once, or a later accept without Enter would be taken for one with it.
  FEnterPressed = false;
  const std::u16string display = gvListItems->Columns()[kColChoice]->InputValue();
  const std::u16string value = gvListItems->Columns()[kColValue]->InputValue();
  Accept = false;
  if (display.empty()) {
    // A blank name is accepted on Enter alone, so merely leaving the empty input row adds nothing.
    // An option group may have several blank names, the other kinds one.
    Accept = enter && (FKind == Proxy::eOptionGroup || !DisplayTaken(u"", -1));
  } else if (DisplayTaken(display, -1)) {
    ShowBalloonHintForControl(LoadLvString(IDS_LISTBOX_DUPLICATE_ITEMS), bkWarning, gvListItems);
    return PostReopen(kReopenDisplay);
  } else {
    Accept = true;
  }
  // The name has passed by now, but the value can still refuse the row. With the type Integer,
  // "Red" with the value "abc" is turned back, and the input row reopens in the value column.
  if (Accept && !value.empty() && !ValueFitsType(value)) {
    Accept = false;
    PostReopen(kReopenValue);
  }
}

void TListBoxPropertiesDialog::OnGridViewInputAdded(TObject*) {
  const int last = gvListItems->RowCount() - 1;
  // The added row becomes the sole selection, so the move and delete buttons act on it, while the
  // input row opens blank for the next item.
  gvListItems->ClearSelection();
  gvListItems->SetSelected(last, true);
  gvListItems->InputColumn(kColChoice, u"");
}

void TListBoxPropertiesDialog::OnGridViewEditAccept(TObject*, int ACol, int ARow, std::u16string& Value, bool& Accept) {
  if (ACol == kColChoice) {
    // Accept is left as the grid passed it; an option button may have no label text.
    if (Value.empty() && FKind == Proxy::eOptionGroup) return;
    if (!DisplayTaken(Value, ARow)) return;
    Accept = false;
    ShowBalloonHintForControl(LoadLvString(IDS_LISTBOX_DUPLICATE_ITEMS), bkWarning, gvListItems);
  } else if (ACol == kColValue && !Value.empty() && DataType() != eCtrlDataTypeText) {
    const bool fits = DataType() == eCtrlDataTypeInteger ? groundwork::IsInteger(Value.c_str(), groundwork::eUserFormat)
                                                         : IsDoubleText(Value, /*userFormat=*/true);
    // A refused value gets no balloon here, unlike a repeated name.
    Accept = fits;
  }
}

void TListBoxPropertiesDialog::OnGridViewCellEditorKeyPress(TObject* Sender, char16_t& Key) {
  // Names and text values take any key; the filter is for numeric values.
  if (DataType() == eCtrlDataTypeText || gvListItems->EditingColumn() != kColValue) return;
  auto* edit = dynamic_cast<TCustomEdit*>(Sender);
  // The event may come from something other than the edit itself; the grid's in-place editor is
  // then asked instead.
  if (!edit) edit = dynamic_cast<TCustomEdit*>(gvListItems->InplaceEditor());
  if (!edit) return;
  // The end of the selection is passed as well as its start, since the key would replace the
  // selected text. The result is not used: the key is passed by reference, and a refusal shows in
  // it.
  IsNumericKeyAllowed(Key, edit->Text(), edit->SelStart(), edit->SelStart() + edit->SelLength(),
                      /*noDecimals=*/DataType() == eCtrlDataTypeInteger, /*noNegatives=*/false);
}

// At most one item is the default.
void TListBoxPropertiesDialog::OnGridViewChange(TObject*, int ACol, int ARow) {
  // Unticking ends here, so having no default is allowed. Should clearing another row below raise
  // this event again, that call ends here too, because that row's mark is already off.
  if (ACol != kColSelected || ARow < 0 || !gvListItems->Cell(kColSelected, ARow).AsBoolean()) return;
  for (int row = 0; row < gvListItems->RowCount(); ++row)
    if (row != ARow) gvListItems->Cell(kColSelected, row).SetAsBoolean(false);
  gvListItems->Invalidate();
}

// The focus that an opened editor takes enters the grid too; that editor stays.
void TListBoxPropertiesDialog::OnGridEnter(TObject*) {
  // With rows selected the input row stays closed, so entering the grid does not disturb a
  // selection meant for moving or deleting.
  if (gvListItems->SelectedCount() == 0 && !gvListItems->Editing()) ReopenInput(kColChoice);
}

// --- Data type -------------------------------------------------------------------------

// Integers round halves up.
std::u16string TListBoxPropertiesDialog::NormalizeValue(const std::u16string& value) const {
  double number = 0;
  if (!TryParseDouble(value, &number, /*userFormat=*/true)) return {};
  // 2.5 becomes floor(3.0) = 3 and -2.5 becomes floor(-2.0) = -2. Text that is no number, empty
  // text included, was already turned into an empty value above; a decimal keeps its typed form.
  return DataType() == eCtrlDataTypeInteger ? FormatDouble(std::floor(number + 0.5), /*userFormat=*/true) : value;
}

void TListBoxPropertiesDialog::OnDataTypeChange(TObject*) {
  // Text takes any value, so nothing is converted. The numeric conversions cannot be undone: 2.5
  // turned to 3 by Integer stays 3 after a change back to Decimal.
  if (cbDataType->ItemIndex() == eCtrlDataTypeText) return;
  for (int row = 0; row < gvListItems->RowCount(); ++row)
    gvListItems->SetCells(kColValue, row, NormalizeValue(gvListItems->Cells(kColValue, row)));
  TNxCustomColumn* value = gvListItems->Columns()[kColValue];
  // The pending input follows the new type as well, since it may still become an item.
  value->SetInputValue(NormalizeValue(value->InputValue()));
}

// --- Moving and deleting ---------------------------------------------------------------

bool TListBoxPropertiesDialog::SelectedBlock(int& first, int& last) const {
  first = last = -1;
  for (int row = 0; row < gvListItems->RowCount(); ++row) {
    if (!gvListItems->Selected(row)) continue;
    if (first < 0) first = row;
    // A gap ends the search: with rows 1, 2 and 4 selected, last is 2 when row 4 is reached, and 2
    // is not 3. first and last then hold a partial result that callers must not use.
    if (last >= 0 && last != row - 1) return false;
    last = row;
  }
  return first >= 0;
}

void TListBoxPropertiesDialog::OnIdle(TObject*, bool&) {
  int first = -1, last = -1;
  const int rows = gvListItems->RowCount();
  const bool block = rows > 0 && SelectedBlock(first, last);
  // Deleting works for any selection, moving needs an unbroken block with room on the side it
  // moves to.
  btnSelectRemove->SetEnabled(rows > 0 && gvListItems->SelectedCount() > 0);
  btnSelectUp->SetEnabled(block && first > 0);
  btnSelectDown->SetEnabled(block && last < rows - 1);
}

// The row beside the block takes its place on the other side; the block stays selected.
void TListBoxPropertiesDialog::MoveSelection(int step) {
  int first = -1, last = -1;
  if (!SelectedBlock(first, last)) return;
  if ((step < 0 && first == 0) || (step > 0 && last == gvListItems->RowCount() - 1)) return;
  // With rows 2 to 4 selected, moving up takes row 1 to index 4 and the block becomes 1 to 3;
  // moving down takes row 5 to index 2 and the block becomes 3 to 5.
  if (step < 0)
    gvListItems->MoveRow(first - 1, last);
  else
    gvListItems->MoveRow(last + 1, first);
  gvListItems->ClearSelection();
  for (int row = first + step; row <= last + step; ++row) gvListItems->SetSelected(row, true);
  gvListItems->ScrollToRow(first + step);
  // The enter handler is taken off while the grid gets the focus, so the move cannot open the
  // input row. It is set to null explicitly because moving from it need not leave it empty.
  const TNotifyEvent enter = std::move(gvListItems->OnEnter);
  gvListItems->OnEnter = nullptr;
  if (gvListItems->CanFocus()) gvListItems->SetFocus();
  gvListItems->OnEnter = enter;
}

void TListBoxPropertiesDialog::OnSelectRemoveClick(TObject*) {
  int next = -1;
  // Runs from the bottom up, so a deletion does not shift the rows still to be visited.
  for (int row = gvListItems->RowCount() - 1; row >= 0; --row) {
    if (!gvListItems->Selected(row)) continue;
    if (next < 0) next = row + 1;
    gvListItems->DeleteRow(row);
    // next follows the row below the lowest deleted one. With rows 1 and 3 selected it starts at
    // 4, drops to 3 and then to 2, which is where the old row 4 now stands.
    --next;
  }
  if (next < 0) return;
  gvListItems->ClearSelection();
  SelectGridRow(gvListItems, next);
}
