/*
 * Builds the formula editor's controls in code and inserts text into one formula box from the
 * variable lists, the function list, the operator buttons and the data source chooser. The
 * constructor creates the controls and the categories; variables, functions and first selections
 * are filled in when the dialog is shown. Insertions go through InsertText, which replaces the
 * current selection, and this is what lets a selected argument placeholder be overwritten by the
 * next choice. Choosing a function loads the placeholder queue, and choosing a variable moves it
 * on by one. OK converts and validates the text, and keeps it as the result or holds the dialog
 * open with a hint.
 */
#include "lv/formdialogs/FormulaDialog.h"

#include "core/formulas/FormulaText.h"
#include "core/formulas/FormulaValidation.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/formdialogs/DialogFoot.h"
#include "lv/formdialogs/FormulaVariables.h"
#include "lv/formdialogs/HtmlElementProperties.h"
#include "lv/formdialogs/SharedDataDialog.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/Locale.h"
#include "platform/vcl/SystemFacts.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;

namespace {

// The client area in which the controls are placed: 700 - 16 = 684 wide and 485 - 39 = 446 high.
// The coordinates below are fixed within it, and the anchors take over when the form is resized.
constexpr int kClientWidth = TFormulaDialog::kMinWidth - 16, kClientHeight = TFormulaDialog::kMinHeight - 39;
constexpr int kButtonsHeight = 41, kLeftWidth = 220, kRightLeft = 240;
constexpr char16_t kSettingsKey[] = u"General\\Windows\\Formula";

// The operator and digit buttons: name, caption, hint and the text inserted; the index
// in the table is the button's tag.
struct OperatorButton {
  // The rows' positions matter: kDecimalTag and kParenthesesTag are indexes into the table, so a
  // row may not be inserted or removed before them without changing both. The decimal row has no
  // text because its symbol is looked up at the click.
  const char16_t *name, *caption, *hint, *text;
};
// clang-format off
constexpr OperatorButton kOperators[] = {
    {u"btnZero", u"0", u"", u"0"},   {u"btnOne", u"1", u"", u"1"},     {u"btnTwo", u"2", u"", u"2"},
    {u"btnThree", u"3", u"", u"3"},  {u"btnFour", u"4", u"", u"4"},    {u"btnFive", u"5", u"", u"5"},
    {u"btnSix", u"6", u"", u"6"},    {u"btnSeven", u"7", u"", u"7"},   {u"btnEight", u"8", u"", u"8"},
    {u"btnNine", u"9", u"", u"9"},   {u"btnDecimal", u".", u"Decimal symbol", nullptr},
    {u"btnAdd", u"+", u"Add", u" + "},
    {u"btnSubtract", u"\u2014", u"Subtract", u" - "},
    {u"btnMultiply", u"*", u"Multiply", u" * "},
    {u"btnDivide", u"/", u"Divide", u" / "},
    {u"btnPower", u"^", u"Raise to a power", u" ^ "},
    {u"btnParentheses", u"( )", u"Parentheses", u" ( ) "},
    {nullptr, nullptr, nullptr, nullptr}, {nullptr, nullptr, nullptr, nullptr},  // tags 17 and 18 are free
    {u"btnEqual", u"=", u"Equal to", u" = "},
    {u"btnNotEqual", u"<>", u"Not equal to", u" <> "},
    {u"btnGreater", u">", u"Greater than", u" > "},
    {u"btnGreaterOrEqual", u">=", u"Greater than or equal to", u" >= "},
    {u"btnSmaller", u"<", u"Less than", u" < "},
    {u"btnSmallerOrEqual", u"<=", u"Less than or equal to", u" <= "},
};
// clang-format on
constexpr int kDecimalTag = 10, kParenthesesTag = 16;

// The decimal symbol of the user's locale.
std::u16string DecimalSymbol() { return platform::GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL).value_or(u"."); }

// The rich edit's text with its line breaks removed, and the control's own position of
// an index into that text.
std::u16string JoinedLines(TRichEdit& edit) {
  // Joining the lines lets a placeholder be found even where a line break splits it, but the index
  // found no longer matches the control's own positions; ControlPosition converts it back.
  std::u16string text;
  for (int i = 0; i < edit.Lines().Count(); ++i) text += edit.Lines().Strings(i);
  return text;
}
int ControlPosition(TRichEdit& edit, size_t joinedIndex) {
  for (int i = 0; i < edit.Lines().Count(); ++i) {
    // With the lines "ab" and "cdef", index 3 is past the first line, becomes 3 - 2 = 1 and gives
    // the second line's start plus 1. Index 2 still counts as the end of the first line.
    const size_t length = edit.Lines().Strings(i).size();
    if (joinedIndex <= length) return edit.Editor().Text().PositionOf(static_cast<size_t>(i)) + int(joinedIndex);
    joinedIndex -= length;
  }
  // An index beyond the joined text gives the end of the control's text.
  return edit.Editor().Text().Length();
}

}  // namespace

TFormulaDialog::TFormulaDialog(TComponent* AOwner, IFormulaValidatorHost* host, IFormulaDlgVariableProvider* variables,
                               int mode)
    : TForm(AOwner), FHost(host), FVariables(variables), FMode(mode) {
  SetName(u"FormulaDialog");
  SetCaption(u"Formula");
  SetBorderStyle(bsSizeable);
  SetPosition(poMainFormCenter);
  SetClientWidth(kClientWidth);
  SetClientHeight(kClientHeight);
  // Read once, here. It becomes the left side of the formula checked on OK, and stays empty
  // without a provider.
  if (FVariables) FOutputName = FVariables->GetOutputName();
  BuildVariables();
  BuildFormula();
  BuildOperators();
  BuildFunctions();
  BuildButtons();
  SetConstraints({kMinWidth, kMinHeight, 0, 0});
  CResizeDialog(this).Resize(kMinWidth, kMinHeight);
  FunctionCatalogue();  // filled once per process, by the first editor
  for (unsigned int id : FunctionCategoryIds()) cbCategory->Items().Add(LoadLvString(id));
  cbCategory->SetItemIndex(0);
  // The mode sets only the help context, the label and its focus control. Which of the two lists
  // is visible depends on the provider's categories, in FillVariables.
  if (FMode == kFormControlFormula || FMode == kGlobalDataFormula) {
    const bool controls = FMode == kFormControlFormula;
    SetHelpContext(controls ? kControlsHelpContext : kFieldsHelpContext);
    lblField->SetCaption(controls ? u"&Controls:" : u"&Fields:");
    lblField->SetFocusControl(controls ? static_cast<TWinControl*>(lvControls) : tvFields);
  }
  ApplyHelpButtonRule(*btnHelp);
  // Attached after the resize above, so the handlers find all controls built and the form at its
  // starting size.
  OnShow = [this](TObject* s) { OnShowDlg(s); };
  OnResize = [this](TObject* s) { OnDlgResize(s); };
}

// The size goes into the shared settings in 96-dpi units; nothing reads it back yet.
TFormulaDialog::~TFormulaDialog() {
  auto* settings = servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid);
  // Without the settings service the size is simply not kept.
  if (!settings) return;
  CSettingsUpdate update(settings);
  settings->SetNumeric(kSettingsKey, u"Width", Width());
  settings->SetNumeric(kSettingsKey, u"Height", Height());
}

// Lays the flat list and the tree over the same rectangle. The tree starts hidden, and
// FillVariables shows one of the two when the dialog opens.
void TFormulaDialog::BuildVariables() {
  lblField = MakeLabel(this, this, u"lblField", u"&Controls:", 8, 8);
  lvControls = MakeControl<TListView>(this, this, u"lvControls", 8, 24, kLeftWidth, 330);
  lvControls->SetViewStyle(TViewStyle::vsList);
  lvControls->SetHideSelection(false);
  lvControls->OnChange = [this](TObject*, TListItem*, TItemChange) {
    btnSelectField->SetEnabled(lvControls->Selected() != nullptr);
  };
  lvControls->OnDblClick = [this](TObject* s) { OnSelectCtrlClick(s); };
  tvFields = MakeControl<TTreeView>(this, this, u"tvFields", 8, 24, kLeftWidth, 330);
  tvFields->SetVisible(false);
  tvFields->SetHideSelection(false);
  // Top-level nodes are categories and carry no text, so only a node with a parent enables the
  // button. A change without a node leaves the button as it was.
  tvFields->OnChange = [this](TObject*, TTreeNode* node) {
    if (node) btnSelectField->SetEnabled(node->Parent() != nullptr);
  };
  // A double click on a category must not insert anything, so the same parent test is made here.
  tvFields->OnDblClick = [this](TObject* s) {
    if (tvFields->Selected() && tvFields->Selected()->Parent()) OnSelectCtrlClick(s);
  };
  for (TControl* list : {static_cast<TControl*>(lvControls), static_cast<TControl*>(tvFields)})
    list->SetAnchors(akLeft | akTop | akBottom);
  btnSelectField = MakeButton(this, this, u"btnSelectField", u"&Select", 8, 362, mrNone);
  btnSelectField->OnClick = [this](TObject* s) { OnSelectCtrlClick(s); };
  btnSelectGlobalData = MakeButton(this, this, u"btnSelectGlobalData", u"Select &Data Source...", 88, 362, mrNone);
  btnSelectGlobalData->SetWidth(140);
  btnSelectGlobalData->OnClick = [this](TObject* s) { OnSelectGlobalDataClick(s); };
  for (TControl* button : {static_cast<TControl*>(btnSelectField), static_cast<TControl*>(btnSelectGlobalData)})
    button->SetAnchors(akLeft | akBottom);
}

void TFormulaDialog::BuildFormula() {
  lblFormula = MakeLabel(this, this, u"lblFormula", u"F&ormula:", kRightLeft, 8);
  mleFormula = MakeControl<TRichEdit>(this, this, u"mleFormula", kRightLeft, 24, kClientWidth - kRightLeft - 8, 96);
  mleFormula->SetPlainText(true);
  // The selection stays visible while the focus is in a list, so the user can see which
  // placeholder the next choice will replace.
  mleFormula->SetHideSelection(false);
  mleFormula->SetAnchors(akLeft | akTop | akRight);
  mleFormula->OnKeyPress = [this](TObject* s, char16_t& key) { OnFormulaKeyPress(s, key); };
  lblFormula->SetFocusControl(mleFormula);
}

// Places the buttons in two rows, 34 apart. The first row ends with the decimal button, tag 10;
// the second starts again at the left edge, at 126 + 29 = 155.
void TFormulaDialog::BuildOperators() {
  int left = kRightLeft, top = 126;
  for (size_t tag = 0; tag < std::size(kOperators); ++tag) {
    const OperatorButton& row = kOperators[tag];
    // Skipped before the position moves on, so the free tags leave no gap between the buttons.
    if (!row.name) continue;
    auto* button = MakeButton(this, this, row.name, row.caption, left, top, mrNone);
    button->SetBounds(left, top, 30, 25);
    button->SetTag(static_cast<std::intptr_t>(tag));
    button->SetHint(row.hint);
    button->SetShowHint(*row.hint != 0);
    button->OnClick = [this](TObject* s) { OnClickOperator(s); };
    // Kept because the caption is replaced by the locale's symbol when the dialog is shown.
    if (tag == kDecimalTag) btnDecimal = button;
    left += 34;
    if (tag == kDecimalTag) left = kRightLeft, top += 29;
  }
}

void TFormulaDialog::BuildFunctions() {
  constexpr int top = 190, listWidth = 210;
  lblFunctions = MakeLabel(this, this, u"lblFunctions", u"F&unctions:", kRightLeft, top);
  cbCategory = MakeControl<TComboBox>(this, this, u"cbCategory", kRightLeft, top + 16, listWidth, 21);
  cbCategory->SetStyle(csDropDownList);
  cbCategory->OnChange = [this](TObject* s) { OnCategoryChange(s); };
  lblFunctions->SetFocusControl(cbCategory);
  lvFunctions = MakeControl<TListView>(this, this, u"lvFunctions", kRightLeft, top + 42, listWidth, 172);
  lvFunctions->SetViewStyle(TViewStyle::vsReport);
  lvFunctions->SetShowColumnHeaders(false);
  lvFunctions->SetHideSelection(false);
  // Leaves room for a vertical scroll bar, so that the single column fits beside it.
  lvFunctions->AddColumn()->SetWidth(listWidth - GetSystemMetrics(SM_CXVSCROLL) - 5);
  lvFunctions->SetAnchors(akLeft | akTop | akBottom);
  lvFunctions->OnChange = [this](TObject* s, TListItem*, TItemChange) { OnFunctionChange(s); };
  lvFunctions->OnDblClick = [this](TObject* s) { OnSelectFunction(s); };
  const int right = kRightLeft + listWidth + 10, rightWidth = kClientWidth - right - 8;
  mleDescOutput = MakeControl<TMemo>(this, this, u"mleDescOutput", right, top + 42, rightWidth, 90);
  mleDescOutput->SetReadOnly(true);
  mleDescOutput->SetWordWrap(true);
  mleDescOutput->SetAnchors(akLeft | akTop | akRight);
  // The focused control gets the key, so the read-only description needs the handler too for
  // Escape to work from there.
  mleDescOutput->OnKeyPress = [this](TObject* s, char16_t& key) { OnFormulaKeyPress(s, key); };
  // Marking the request as handled keeps the memo's own context menu from opening.
  mleDescOutput->OnContextPopup = [](TObject*, TPoint, bool& handled) { handled = true; };
  lblFormulaPreview = MakeLabel(this, this, u"lblFormulaPreview", u"Formula...", right, top + 140);
  btnSelectFunction = MakeButton(this, this, u"btnSelectFunction", u"S&elect", right, top + 189, mrNone);
  btnSelectFunction->OnClick = [this](TObject* s) { OnSelectFunction(s); };
}

void TFormulaDialog::BuildButtons() {
  const CDialogFoot foot = MakeDialogFoot(*this, {.height = kButtonsHeight, .sizing = EDialogSizing::kResizable});
  pnlButtons = foot.panel;
  pbGripper = foot.grip;
  btnHelp = foot.help;
  btnOk = foot.ok;
  // The handler may still refuse: it sets the modal result to mrNone when the formula does not
  // pass.
  btnOk->OnClick = [this](TObject* s) { OnOKClick(s); };
  btnCancel = foot.cancel;
}

// Takes the formula in the user's form, the same form GetFormula returns, so no conversion is made
// here.
void TFormulaDialog::SetFormula(const std::u16string& text) { mleFormula->SetText(text); }

void TFormulaDialog::OnShowDlg(TObject*) {
  OnCategoryChange(nullptr);
  FillVariables();
  // The buttons are switched off before the first items are selected below, since those selections
  // can switch them on again through the change handlers. In the other order an item could be
  // selected with its button still grey.
  btnSelectField->SetEnabled(false);
  btnSelectFunction->SetEnabled(false);
  lblFormulaPreview->SetCaption(u"");
  // Also the case when the variables are shown in the tree, because the flat list is then left
  // empty.
  if (lvControls->Items().Count() == 0) {
    mleFormula->SetFocus();
  } else {
    lvControls->SetSelected(lvControls->Items().Item(0));
  }
  if (lvFunctions->Items().Count() > 0) lvFunctions->SetSelected(lvFunctions->Items().Item(0));
  btnDecimal->SetCaption(DecimalSymbol());
  // The flag takes effect only here, so the caller has to set it before showing the dialog.
  btnSelectGlobalData->SetVisible(FDataSourceButton);
}

void TFormulaDialog::OnDlgResize(TObject*) {
  // Refits the single column with the same allowance as in BuildFunctions.
  if (lvFunctions->ColumnCount() > 0)
    lvFunctions->Column(0)->SetWidth(lvFunctions->Width() - GetSystemMetrics(SM_CXVSCROLL) - 5);
}

void TFormulaDialog::FillVariables() {
  // Without a provider the flat list stays visible and empty, and the formula can still be typed.
  if (!FVariables) return;
  std::vector<std::u16string> categories;
  FVariables->GetCategories(categories);
  // No categories means a flat list, asked for with an empty category name. Otherwise the tree
  // gets one top-level node for each category.
  lvControls->SetVisible(categories.empty());
  tvFields->SetVisible(!categories.empty());
  if (categories.empty()) {
    std::vector<IFormulaDlgVariableProvider::Variable> variables;
    FVariables->GetVariables(u"", variables);
    for (const auto& [caption, text] : variables) {
      TListItem* item = lvControls->Items().Add();
      item->SetCaption(caption);
      // The item holds a bare pointer to the text. A deque keeps its elements in place when more
      // are added at the end; a vector could move them and leave earlier items pointing at freed
      // memory.
      item->SetData(&FInsertedTexts.emplace_back(text));
    }
    return;
  }
  for (const std::u16string& category : categories) {
    TTreeNode* node = tvFields->Items().AddChild(nullptr, category);
    std::vector<IFormulaDlgVariableProvider::Variable> variables;
    FVariables->GetVariables(category, variables);
    for (const auto& [caption, text] : variables)
      tvFields->Items().AddChildObject(node, caption, &FInsertedTexts.emplace_back(text));
    // The current category is opened one level deep and selected as a starting point. Being a
    // top-level node, it cannot be inserted itself.
    if (!FVariables->IsCurrentCategory(category)) continue;
    node->Expand(/*recurse=*/false);
    tvFields->SetSelected(node);
  }
}

// Refills the list by comparing the loaded category texts, since the box holds texts and not ids.
// The captions are the catalogue's keys and come in its order; SelectedFunction relies on that to
// find the entry again.
void TFormulaDialog::OnCategoryChange(TObject*) {
  lvFunctions->Items().Clear();
  const std::u16string category = cbCategory->Text();
  const bool all = category == LoadLvString(IDS_FUNC_CATEGORY_ALL);
  for (const auto& [display, entry] : FunctionCatalogue())
    if (all || entry.Category == category) lvFunctions->Items().Add()->SetCaption(display);
}

const FormulaData* TFormulaDialog::SelectedFunction() const {
  const TListItem* item = lvFunctions->Selected();
  if (!item) return nullptr;
  const auto found = FunctionCatalogue().find(item->Caption());
  // The pointer leads into the process-wide catalogue, not into the list, so it outlives a refill
  // of the list.
  return found == FunctionCatalogue().end() ? nullptr : &found->second;
}

// Uses the spelling formulas need, not the display name. With a semicolon as separator, ROUND
// gives "ROUND(number; num_digits)"; only the commas change, so the queued " num_digits" is still
// found.
std::u16string TFormulaDialog::SyntaxText(const FormulaData& entry) {
  std::u16string arguments = entry.ArgumentList;
  groundwork::StringReplace(arguments, u",", GetFormulaArgSeparator().c_str());
  return entry.Name + arguments;
}

void TFormulaDialog::OnFunctionChange(TObject*) {
  // A change event also comes when an item loses its selection; the last description then stays in
  // place.
  if (!lvFunctions->Selected()) return;
  btnSelectFunction->SetEnabled(true);
  const FormulaData* entry = SelectedFunction();
  if (!entry) return;
  mleDescOutput->SetText(entry->Description);
  lblFormulaPreview->SetCaption(SyntaxText(*entry));
}

void TFormulaDialog::InsertText(const std::u16string& text) {
  mleFormula->SetSelText(text);
  // Focusing a control that cannot take the focus raises an error in the VCL, hence the test.
  if (mleFormula->CanFocus()) mleFormula->SetFocus();
}

// For ROUND the formula receives the name with its arguments and "number" is selected. Inserting a
// variable then replaces "number" and selects " num_digits", and the next variable replaces that
// one.
void TFormulaDialog::OnSelectFunction(TObject*) {
  const FormulaData* entry = SelectedFunction();
  if (!entry) return;
  InsertText(SyntaxText(*entry));
  // Replaces the whole queue, so placeholders still pending from an earlier function are no longer
  // visited.
  FPlaceholders = entry->Placeholders;
  SelectNextPlaceholder();
}

void TFormulaDialog::OnSelectCtrlClick(TObject*) {
  const void* data = nullptr;
  // The visible list decides where the text comes from, as a hidden one may still have a
  // selection.
  if (lvControls->Visible()) {
    if (lvControls->Selected()) data = lvControls->Selected()->Data();
  } else if (TTreeNode* node = tvFields->Selected(); node && node->Parent()) {
    data = node->Data();
  }
  // Nothing selected, or a category node: neither the formula nor the placeholder queue changes.
  if (!data) return;
  InsertText(*static_cast<const std::u16string*>(data));
  SelectNextPlaceholder();
}

// The placeholder is searched in the whole formula, not only in the text just inserted.
void TFormulaDialog::SelectNextPlaceholder() {
  if (FPlaceholders.empty()) return;
  const std::u16string placeholder = FPlaceholders.front();
  // Taken off the queue before the search, so a placeholder that the user has already typed over
  // is used up and cannot block those after it.
  FPlaceholders.pop_front();
  if (placeholder.empty()) return;
  const size_t found = JoinedLines(*mleFormula).find(placeholder);
  if (found == std::u16string::npos) return;
  // The start is set before the length, because moving the start collapses the selection.
  mleFormula->SetSelStart(ControlPosition(*mleFormula, found));
  mleFormula->SetSelLength(static_cast<int>(placeholder.size()));
}

// Inserts the text of the button's table row. Operators and digits leave the placeholder queue
// alone, so the user can go on building the current argument.
void TFormulaDialog::OnClickOperator(TObject* Sender) {
  const auto tag = static_cast<size_t>(static_cast<TComponent*>(Sender)->Tag());
  if (tag >= std::size(kOperators) || !kOperators[tag].name) return;
  // The decimal row's text is null and must not reach the string constructor; the condition takes
  // the locale's symbol instead.
  InsertText(tag == kDecimalTag ? DecimalSymbol() : std::u16string(kOperators[tag].text));
  if (tag != kParenthesesTag) return;
  // The text " ( ) " is five characters long and leaves the caret behind it. Going back three
  // lands on the blank between the parentheses, and selecting that one character lets the next
  // insertion replace it.
  mleFormula->SetSelStart(mleFormula->SelStart() - 3);
  mleFormula->SetSelLength(1);
}

void TFormulaDialog::OnSelectGlobalDataClick(TObject*) {
  // A map for this call only. The chooser is given its address, and the chosen path is read back
  // from it after OK.
  CHtmlElementProperties map;
  const std::unique_ptr<TSharedDataDialog> dialog = std::make_unique<TSharedDataDialog>(this);
  dialog->SetCaption(LoadLvString(IDS_SELECT_DATA_SOURCE));
  dialog->SetModes(FRepeatItemType.empty() ? 1 : 3, 5, 12, 4);
  dialog->SetCategoryType(FRepeatItemType);
  dialog->Setup(&map, u"datasrc", kDataSourceHelpContext);
  if (dialog->ShowModal() != mrOk) return;
  InsertText(u"GETDATA(\"" + CHtmlElementProperties::GetProperty(map, u"datasrc") + u"\")");
}

void TFormulaDialog::OnFormulaKeyPress(TObject*, char16_t& Key) {
  // Escape (27) cancels the dialog from either text box; other keys pass through unchanged.
  if (Key == 27) SetModalResult(mrCancel);
}

// Strips line breaks and outer blanks, turns display names and then the user's notation into the
// stored form, and validates the result as an assignment.
void TFormulaDialog::OnOKClick(TObject*) {
  std::u16string text = mleFormula->Text();
  groundwork::StringReplace(text, u"\r\n", u"");
  text = groundwork::Trim(text.c_str());
  const std::u16string checked = FVariables ? FVariables->DisplayToFormula(text.c_str()) : text;
  // An empty formula is not validated: the modal result is left alone and FResult is not set.
  if (checked.empty()) return;
  // The validator gets an assignment, so a formula without an output name is given the left side
  // "Dummy". The real name, even when empty, is still passed separately.
  const std::u16string formula =
      (FOutputName.empty() ? std::u16string(u"Dummy") : FOutputName) + u"=" + FormulaUserToRaw(checked.c_str());
  std::u16string message;
  if (ValidateFormula(formula.c_str(), FHost, FOutputName.c_str(), message)) {
    // Keeps the text as the user wrote it, not the converted one, so the caller can show it again
    // as it is.
    FResult = text;
    return;
  }
  ShowBalloonHintForControl(message, 0, mleFormula);
  // Keeps the dialog open, with the hint at the formula box.
  SetModalResult(mrNone);
}

// Reports the answer twice, in opposite senses: when help is allowed, CallHelp becomes true and
// the function returns false.
bool TFormulaDialog::CancelHelp(WORD, std::intptr_t, bool& CallHelp) {
  CallHelp = IsHelpRequestAllowed();
  return !CallHelp;
}
