/*
 * Edits an ordered list of formatting conditions through a list view and one set of editors that
 * the rows share. FFormats holds the data, and row i of the list stands for entry i. Choosing a
 * row loads its entry into the editors, and leaving it writes the editors back. Add, move and
 * delete first store the current row, then change FFormats and rebuild the list from it. OK stores
 * the current row and checks the entries in order; the first one refused is selected, gets a
 * balloon hint and keeps the dialog open.
 */
#include "lv/formdialogs/ConditionalFormatDialog.h"

#include <memory>

#include "core/forms/FormDoc.h"
#include "core/formulas/FormulaText.h"
#include "core/formulas/FormulaValidation.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/formdialogs/FormulaDialog.h"
#include "lv/formdialogs/FormulaVariables.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/UIUtil.h"
#include "webtext/dom/HtmlConversions.h"

using namespace vcl;

namespace {

constexpr int kClientWidth = 480, kClientHeight = 372, kButtonsTop = kClientHeight - 37;

// The three states of a style box: grayed leaves the attribute as the control has it.
void SetStyleCheckBox(TCheckBox& box, bool apply, bool value) {
  // "Not applied" wins over the value: with apply false, a stored true shows as grayed too.
  box.SetState(!apply ? TCheckBoxState::cbGrayed : value ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked);
}
// The reverse of SetStyleCheckBox. Grayed gives apply false and also value false, so a value kept
// under a cleared apply flag doesn't survive a store.
template <class Apply, class Set>
void StoreStyleCheckBox(const TCheckBox& box, Apply apply, Set set) {
  apply(box.State() != TCheckBoxState::cbGrayed);
  set(box.State() == TCheckBoxState::cbChecked);
}

// Conditions store colours in HTML byte order; the colour boxes work in the system's.
TColor ShownColor(bool apply, uint32_t stored) { return apply ? TColor(FlipColor(stored)) : clNoColor; }

}  // namespace

// Builds the controls but no rows; those appear in OnShowDlg, so SetCondFormats has to be called
// before the dialog is shown.
TConditionalFormatDialog::TConditionalFormatDialog(TComponent* AOwner, EOverwriteOption overwrite,
                                                   const std::u16string& controlName)
    : TForm(AOwner), FOverwrite(overwrite), FControlName(controlName) {
  SetName(u"ConditionalFormatDialog");
  SetCaption(u"Conditional Format");
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(kClientWidth);
  SetClientHeight(kClientHeight);
  FPlaceholder = LoadLvString(IDS_COND_PLACEHOLDER);
  BuildList();
  BuildEditors();
  BuildButtons();
  SetHelpContext(kHelpContext);
  ApplyHelpButtonRule(*btnHelp);
  OnShow = [this](TObject* s) { OnShowDlg(s); };
}

// No selection event may reach a dying dialog.
TConditionalFormatDialog::~TConditionalFormatDialog() { lvConditions->OnSelectItem = nullptr; }

void TConditionalFormatDialog::BuildList() {
  TLabel* label = MakeLabel(this, this, u"lblConditions", u"&Conditions with formatting:", 8, 8);
  lvConditions = MakeControl<TListView>(this, this, u"lvConditions", 8, 24, 368, 112);
  lvConditions->SetViewStyle(TViewStyle::vsReport);
  lvConditions->SetShowColumnHeaders(false);
  lvConditions->SetReadOnly(true);
  lvConditions->SetRowSelect(true);
  // Keeps the chosen row marked while the focus is in the editors below, which act on that row.
  lvConditions->SetHideSelection(false);
  lvConditions->AddColumn()->SetWidth(360);
  lvConditions->OnKeyUp = [this](TObject* s, WORD& key, TShiftState) {
    if (key == VK_DELETE) OnClickDelete(s);
  };
  label->SetFocusControl(lvConditions);
  // The table is local and gone when BuildList returns. Its button pointers are used only inside
  // the loop, and each click handler takes its own copy of the function.
  const struct {
    TButton** button;
    const char16_t *name, *caption, *hint;
    std::function<void()> click;
  } buttons[] = {
      {&btnAdd, u"btnAdd", u"&Add", u"", [this] { OnClickAdd(nullptr); }},
      {&btnUp, u"btnUp", u"Up", u"Move Up", [this] { OnMove(-1); }},
      {&btnDown, u"btnDown", u"Down", u"Move Down", [this] { OnMove(+1); }},
      {&btnDelete, u"btnDelete", u"Delete", u"Delete", [this] { OnClickDelete(nullptr); }},
  };
  // Four buttons, 29 apart: tops 24, 53, 82 and 111.
  int top = 24;
  for (const auto& b : buttons) {
    *b.button = MakeButton(this, this, b.name, b.caption, 386, top, mrNone);
    (*b.button)->SetHint(b.hint);
    (*b.button)->SetShowHint(*b.hint != 0);
    (*b.button)->OnClick = [click = b.click](TObject*) { click(); };
    top += 29;
  }
}

// `kind` goes into the component names, so it must differ between calls: "Bg" gives cbBgColor and
// pmBgColor. With left 240 the box covers 350 to 460 of the 480 wide client area.
TColorDropDown TConditionalFormatDialog::BuildColor(const char16_t* kind, const char16_t* caption, int left, int top) {
  const std::u16string name(kind);
  TColorDropDown d = MakeColorDropDown(this, this, ENoLineItem::kWith, nullptr, nullptr);
  d.combo->SetName(u"cb" + name + u"Color");
  d.menu->SetName(u"pm" + name + u"Color");
  d.noLine->SetName(u"tbi" + name + u"DoNotChange");
  d.noLine->SetCaption(u"Do not change");
  d.palette->SetName(u"tbi" + name + u"Palette");
  d.moreColors->SetName(u"tbi" + name + u"MoreColors");
  d.dialog->SetName(u"dlg" + name + u"OfficeColor");
  d.combo->SetNoneCaption(u"Do not change");
  d.combo->SetSelectedColor(clNoColor);
  d.combo->SetBounds(left + 110, top - 3, 110, 22);
  MakeLabel(this, this, (u"lbl" + name + u"Color").c_str(), caption, left, top);
  return d;
}

void TConditionalFormatDialog::BuildEditors() {
  MakeLabel(this, this, u"lblCondition", u"If &this condition is true:", 8, 146);
  ebCondition = MakeControl<TEdit>(this, this, u"ebCondition", 8, 162, 338, 21);
  ebCondition->OnChange = [this](TObject* s) { OnConditionChange(s); };
  btnFormula = MakeButton(this, this, u"btnFormula", u"fx", 352, 160, mrNone);
  btnFormula->SetBounds(352, 160, 25, 25);
  btnFormula->OnClick = [this](TObject* s) { OnFormulaBtnClick(s); };
  lblFormat = MakeLabel(this, this, u"lblFormat", u"Then apply this formatting:", 8, 194);
  bgColor = BuildColor(u"Bg", u"&Background color:", 8, 218);
  fontColor = BuildColor(u"Font", u"&Font color:", 240, 218);
  int left = 8;
  // Left edges come out at 8, 118, 228 and 338. The third state has to be allowed, as it is how a
  // box says that its attribute isn't applied.
  for (auto [box, name, caption] : {std::tuple{&xbBold, u"xbBold", u"B&old"},
                                    {&xbItalic, u"xbItalic", u"&Italic"},
                                    {&xbUnderline, u"xbUnderline", u"&Underline"},
                                    {&xbStrikeThrough, u"xbStrikeThrough", u"&Strikethrough"}}) {
    *box = MakeControl<TCheckBox>(this, this, name, left, 248, 100, 17);
    (*box)->SetCaption(caption);
    (*box)->SetAllowGrayed(true);
    (*box)->SetState(TCheckBoxState::cbGrayed);
    left += 110;
  }
  xbOverwrite = MakeControl<TCheckBox>(this, this, u"xbOverwrite", 8, 276, 170, 17);
  xbOverwrite->SetCaption(u"O&verwrite formula result:");
  xbOverwrite->OnClick = [this](TObject*) { UpdateControls(); };
  ebOverwriteText = MakeControl<TEdit>(this, this, u"ebOverwriteText", 180, 274, 196, 21);
  ebOverwriteText->SetMaxLength(kOverwriteTextLimit);
  lblConditionsNote =
      MakeLabel(this, this, u"lblConditionsNote",
                u"Conditions are evaluated in listed order. Use up and down buttons to change order.", 8, 306);
}

void TConditionalFormatDialog::BuildButtons() {
  btnHelp = MakeHelpButton(this, this, 8, kButtonsTop, [this](TObject*) { Application->HelpContext(HelpContext()); });
  btnOk = MakeButton(this, this, u"btnOk", u"OK", kClientWidth - 170, kButtonsTop, mrOk, EButtonRole::Default);
  btnOk->OnClick = [this](TObject* s) { OnClickOk(s); };
  btnCancel =
      MakeButton(this, this, u"btnCancel", u"Cancel", kClientWidth - 87, kButtonsTop, mrCancel, EButtonRole::Cancel);
}

// The list index serves as the index into FFormats, which holds because FillList adds one row per
// entry in the same order. Returns -1 with no row selected.
int TConditionalFormatDialog::SelectedIndex() const {
  const TListItem* item = lvConditions->Selected();
  if (!item) return -1;
  for (int i = 0; i < lvConditions->Items().Count(); ++i)
    if (lvConditions->Items().Item(i) == item) return i;
  return -1;
}

// Rebuilds the rows from FFormats and selects `index`. Text still in the editors is dropped, so
// callers that may have pending edits run StoreSelected first.
void TConditionalFormatDialog::FillList(int index) {
  // Off while the rows are replaced: a deselect event during Clear would store the editors into
  // whatever entry now has that index, for instance the neighbour after a Swap.
  lvConditions->OnSelectItem = nullptr;
  lvConditions->Items().Clear();
  for (int i = 0; i < FFormats.GetSize(); ++i)
    lvConditions->Items().Add()->SetCaption(FormulaRawToUser(FFormats.Get(i)->GetCondition()));
  lvConditions->OnSelectItem = [this](TObject* s, TListItem* item, bool selected) {
    OnLvSelectItem(s, item, selected);
  };
  // Selecting the row raises OnLvSelectItem, which loads the editors. An index outside the list,
  // such as 0 for an empty one, shows a blank condition instead.
  if (index >= 0 && index < lvConditions->Items().Count()) {
    lvConditions->SetSelected(lvConditions->Items().Item(index));
  } else {
    ShowCondition(CFormCondFormatCore());
  }
  UpdateControls();
}

void TConditionalFormatDialog::ShowCondition(const CFormCondFormatCore& c) {
  // The handler is taken off because OnConditionChange copies the text to the selected row's
  // caption; blanking the editors would otherwise blank a row.
  const auto follow = ebCondition->OnChange;
  ebCondition->OnChange = nullptr;
  ebCondition->SetText(FormulaRawToUser(c.GetCondition()));
  ebCondition->OnChange = follow;
  bgColor.combo->SetSelectedColor(ShownColor(c.GetApplyBgColor(), c.GetBgColor()));
  fontColor.combo->SetSelectedColor(ShownColor(c.GetApplyFontColor(), c.GetFontColor()));
  SetStyleCheckBox(*xbBold, c.GetApplyBold(), c.IsBold());
  SetStyleCheckBox(*xbItalic, c.GetApplyItalic(), c.IsItalic());
  SetStyleCheckBox(*xbUnderline, c.GetApplyUnderline(), c.IsUnderline());
  SetStyleCheckBox(*xbStrikeThrough, c.GetApplyStrikeThrough(), c.IsStrikeThrough());
  xbOverwrite->SetChecked(c.GetOverwriteFormulaResult());
  ebOverwriteText->SetText(c.GetOverwriteText());
}

void TConditionalFormatDialog::StoreCondition(CFormCondFormatCore& c) const {
  c.SetCondition(FormulaUserToRaw(ebCondition->Text().c_str()).c_str());
  const TColor bg = bgColor.combo->SelectedColor(), font = fontColor.combo->SelectedColor();
  // For "Do not change" only the apply flag is cleared and the stored colour stays, unlike the
  // style boxes, whose value becomes false.
  c.SetApplyBgColor(bg != clNoColor);
  if (bg != clNoColor) c.SetBgColor(FlipColor(static_cast<unsigned long>(bg)));
  c.SetApplyFontColor(font != clNoColor);
  if (font != clNoColor) c.SetFontColor(FlipColor(static_cast<unsigned long>(font)));
  StoreStyleCheckBox(
      *xbBold, [&](bool a) { c.SetApplyBold(a); }, [&](bool v) { c.SetBold(v); });
  StoreStyleCheckBox(
      *xbItalic, [&](bool a) { c.SetApplyItalic(a); }, [&](bool v) { c.SetItalic(v); });
  StoreStyleCheckBox(
      *xbUnderline, [&](bool a) { c.SetApplyUnderline(a); }, [&](bool v) { c.SetUnderline(v); });
  StoreStyleCheckBox(
      *xbStrikeThrough, [&](bool a) { c.SetApplyStrikeThrough(a); }, [&](bool v) { c.SetStrikeThrough(v); });
  c.SetOverwriteFormulaResult(xbOverwrite->Checked());
  c.SetOverwriteText(ebOverwriteText->Text().c_str());
}

// An empty condition becomes the placeholder, so that OK can point at it.
void TConditionalFormatDialog::StoreSelected() {
  const int index = SelectedIndex();
  if (index < 0) return;
  if (ebCondition->Text().empty()) ebCondition->SetText(FPlaceholder);
  StoreCondition(*FFormats.Get(index));
}

void TConditionalFormatDialog::UpdateControls() {
  const int index = SelectedIndex();
  const bool selected = index >= 0;
  for (TControl* editor : std::initializer_list<TControl*>{ebCondition, btnFormula, bgColor.combo, fontColor.combo,
                                                           xbBold, xbItalic, xbUnderline, xbStrikeThrough})
    EnableControlTree(editor, selected, /*children=*/false);
  if (FOverwrite == EOverwriteOption::kShown) {
    EnableControlTree(xbOverwrite, selected, false);
    EnableControlTree(ebOverwriteText, selected && xbOverwrite->Checked(), false);
  }
  // With three rows and index 2, Down is off (3 < 3 fails) and Up is on; with a single row both
  // are off.
  btnDown->SetEnabled(selected && index + 1 < lvConditions->Items().Count());
  btnUp->SetEnabled(selected && index > 0);
  btnDelete->SetEnabled(selected);
  if (!selected) ShowCondition(CFormCondFormatCore());
}

void TConditionalFormatDialog::OnShowDlg(TObject*) {
  xbOverwrite->SetVisible(FOverwrite == EOverwriteOption::kShown);
  ebOverwriteText->SetVisible(FOverwrite == EOverwriteOption::kShown);
  FillList(0);
  if (lvConditions->Items().Count() == 0) {
    btnAdd->SetFocus();
  } else {
    lvConditions->SetFocus();
  }
}

// Moving from row 0 to row 1 gives two events: the deselect stores the editors into entry 0, the
// select then loads entry 1. This works only in that order, since the editors hold one row at a
// time.
void TConditionalFormatDialog::OnLvSelectItem(TObject*, TListItem* item, bool selected) {
  if (!item) return;
  int index = -1;
  for (int i = 0; i < lvConditions->Items().Count(); ++i)
    if (lvConditions->Items().Item(i) == item) index = i;
  if (index < 0) return;
  if (selected) {
    ShowCondition(*FFormats.Get(index));
  } else {
    if (ebCondition->Text().empty()) {
      ebCondition->SetText(FPlaceholder);
      // Set directly, because OnConditionChange updates the selected row and this one is losing
      // the selection.
      item->SetCaption(FPlaceholder);
    }
    // Must come before UpdateControls, which blanks the editors when no row is selected.
    StoreCondition(*FFormats.Get(index));
  }
  UpdateControls();
}

// Keeps the row's caption equal to the text while typing; the entry itself is written later by
// StoreCondition.
void TConditionalFormatDialog::OnConditionChange(TObject*) {
  if (TListItem* item = lvConditions->Selected()) item->SetCaption(ebCondition->Text());
}

void TConditionalFormatDialog::OnClickAdd(TObject*) {
  StoreSelected();
  FFormats.AppendNew(FControlName.c_str());
  FillList(FFormats.GetSize() - 1);
  if (ebCondition->Enabled() && ebCondition->CanFocus()) ebCondition->SetFocus();
}

// `step` is -1 or +1. A move past either end is ignored; otherwise the selection follows the row:
// index 2 with step -1 swaps entries 2 and 1 and selects row 1.
void TConditionalFormatDialog::OnMove(int step) {
  const int index = SelectedIndex();
  if (index < 0 || index + step < 0 || index + step >= FFormats.GetSize()) return;
  StoreSelected();
  FFormats.Swap(index, index + step);
  FillList(index + step);
  if (lvConditions->CanFocus()) lvConditions->SetFocus();
}

void TConditionalFormatDialog::OnClickDelete(TObject*) {
  const int index = SelectedIndex();
  if (index < 0) return;
  StoreSelected();
  FFormats.Delete(index);
  // Selects the row above the deleted one: deleting row 2 selects row 1. Deleting row 0 selects
  // the new row 0, or none if the list is now empty.
  FillList(index > 0 ? index - 1 : 0);
  if (lvConditions->CanFocus()) lvConditions->SetFocus();
}

void TConditionalFormatDialog::OnFormulaBtnClick(TObject*) {
  _xmlDoc* noData = FForm ? FForm->GetNoDataXmlDoc() : nullptr;
  CFormFormulaValidatorHost host(noData);
  CFormCtrlVariablesProvider variables(FForm, u"", u"");
  const auto editor = std::make_unique<TFormulaDialog>(Application, &host, &variables, kFormControlFormula);
  editor->SetFormula(ebCondition->Text());
  // Also changes the row's caption through OnConditionChange; the entry gets the text at the next
  // store.
  if (editor->ShowModal() == mrOk) ebCondition->SetText(editor->GetFormula());
}

// Selecting the row loads its condition into ebCondition, so that the balloon points at the text
// it is about.
void TConditionalFormatDialog::Refuse(int index, const std::u16string& message) {
  lvConditions->SetSelected(lvConditions->Items().Item(index));
  ShowBalloonHintForControl(message, 0, ebCondition);
}

// Works on FFormats and not on the editors, so the current row must be stored first. Stops at the
// first refusal.
bool TConditionalFormatDialog::ValidateConditions() {
  for (int i = 0; i < FFormats.GetSize(); ++i) {
    const std::u16string condition = FFormats.Get(i)->GetCondition();
    if (condition.empty() || condition == FPlaceholder) {
      Refuse(i, LoadLvString(IDS_COND_ENTER_CONDITION));
      return false;
    }
    CFormFormulaValidatorHost host(FForm ? FForm->GetNoDataXmlDoc() : nullptr);
    std::u16string message;
    // A condition is an expression, and the prefix makes it an assignment for the validator:
    // `Amount > 5` is checked as `DummyOutputVar = Amount > 5`. ValidateFormula supplies the
    // message for Refuse.
    if (ValidateFormula((u"DummyOutputVar = " + condition).c_str(), &host, u"", message)) continue;
    Refuse(i, message);
    return false;
  }
  return true;
}

void TConditionalFormatDialog::OnClickOk(TObject*) {
  StoreSelected();
  // The button has already set mrOk; mrNone takes it back and the modal dialog stays open.
  if (!ValidateConditions()) SetModalResult(mrNone);
}
