/*
 * Builds the layout dialog in code and moves its choices between the controls and the document's
 * property map. Setup has to run before the dialog is shown: it takes the document and the display
 * unit, then fills the controls through ReadKey and ShowWidth. While the dialog is open,
 * OnChangeLayout decides which layout controls are visible and the idle handler which width box is
 * enabled. OnOkClick turns the controls back into keys through WriteKey and StoredWidth. Both
 * directions share m_doc and m_units, so a width is read back in the unit it was shown in.
 */
#include "lv/brainstormview/LayoutDialog.h"

#include <cmath>

#include "core/brainstorm/BrainstormDocument.h"
#include "core/document/PropertyMap.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/UnitConvert.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/viewbase/UIUtil.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;

namespace {

// These paths are part of the stored document: Setup reads them and OnOkClick writes them, and
// after a rename existing documents would read as 0 for that option.
constexpr const char16_t* kTypeKey = u"\\Layout\\Type";
constexpr const char16_t* kDirectionKey = u"\\Layout\\Direction";
constexpr const char16_t* kChangeOutlineKey = u"\\Layout\\ChangeOutlineLayout";
constexpr const char16_t* kChangeLevelKey = u"\\Layout\\ChangeLevel";
constexpr const char16_t* kWidthTypeKey = u"\\Layout\\ShapeWidthType";
constexpr const char16_t* kGrowMaxWidthKey = u"\\Layout\\GrowMaxWidth";
constexpr const char16_t* kFixWidthKey = u"\\Layout\\FixWidth";
constexpr const char16_t* kOverrideWidthsKey = u"\\Layout\\OverrideWidths";

// The list indexes the options are stored as.
constexpr int kTreeLayout = 1;
// Position of "top to bottom" in the direction list, counted from 0. It is the one direction that
// offers the outline switch.
constexpr int kTopToBottom = 3;

// clang-format off
constexpr TWidthUnit kWidthUnits[] = {
    {u" in", 0.5, 4,    0.25},
    {u" cm", 1,   10,   1},
    {u" mm", 10,  100,  10},
    {u" tw", 720, 5760, 360},
};
// clang-format on

constexpr int kClientWidth = 380;

// The owner is also the parent, by an unchecked cast, so it must be a windowed control such as the
// form. The drop-down list style keeps the user from typing text that has no index to store.
TComboBox* MakeList(TComponent* owner, const char16_t* name, int top) {
  auto* combo = MakeControl<TComboBox>(owner, static_cast<TWinControl*>(owner), name, 140, top, 180, 21);
  combo->SetStyle(csDropDownList);
  return combo;
}

TSpinEdit* MakeSpin(TComponent* owner, TWinControl* parent, const char16_t* name, int left, int top) {
  auto* spin = MakeControl<TSpinEdit>(owner, parent, name, left, top, 90, 21);
  spin->SetPrecision(2);
  return spin;
}

// Hands the new controls back through the reference parameters, so the caller's members are set.
// The line starts at 70 and is 380 - 82 = 298 wide, ending at 368: the same 12 pixel margin as on
// the left.
void MakeSection(TForm* form, TLabel*& label, TBevel*& bevel, const char16_t* name, const char16_t* caption, int top) {
  label = MakeLabel(form, form, name, caption, 12, top);
  bevel = MakeControl<TBevel>(form, form, (std::u16string(name) + u"Bevel").c_str(), 70, top + 7, kClientWidth - 82, 2);
  bevel->SetShape(TBevelShape::bsTopLine);
}

// A missing service or a number without a row in the unit table gives 0, inches. ShowWidth relies
// on this, as it dereferences the table row without a check.
int ReadDisplayUnits() {
  auto* settings = servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid);
  const int units = settings ? ReadSettingInt(settings, u"\\General\\Display", u"DisplayUnits", 0) : 0;
  return WidthUnitOf(units) ? units : 0;
}

}  // namespace

// The index is also cast to CUnitConvert's unit enum, so the rows must keep that enum's order. The
// inch and twip rows describe the same range: 0.5 to 4 inches in steps of 0.25 is 720 to 5760
// twips in steps of 360.
const TWidthUnit* WidthUnitOf(int displayUnits) {
  return displayUnits >= 0 && displayUnits < static_cast<int>(std::size(kWidthUnits)) ? &kWidthUnits[displayUnits]
                                                                                      : nullptr;
}

TLayoutDialog::TLayoutDialog(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"LayoutDialog");
  SetCaption(u"Layout");
  SetBorderStyle(bsDialog);
  SetPosition(poOwnerFormCenter);
  SetClientWidth(kClientWidth);
  SetClientHeight(318);
  BuildLayoutSection();
  BuildShapesSection();
  btnOk = MakeButton(this, this, u"btnOk", u"OK", 130, 284, mrOk, EButtonRole::Default);
  btnOk->OnClick = [this](TObject* s) { OnOkClick(s); };
  btnCancel = MakeButton(this, this, u"btnCancel", u"Cancel", 211, 284, mrCancel, EButtonRole::Cancel);
  btnHelp = MakeButton(this, this, u"btnHelp", u"Help", 292, 284, mrNone);
  btnHelp->OnClick = [this](TObject* s) { btnHelpClick(s); };
  SetHelpContext(kHelpContext);
  ApplyHelpButtonRule(*btnHelp);
  aeIdle = New<TApplicationEvents>(this);
  aeIdle->OnIdle = [this](TObject* s, bool& done) { OnFormIdle(s, done); };
  OnShow = [this](TObject* s) { OnFormShow(s); };
}

void TLayoutDialog::BuildLayoutSection() {
  const TNotifyEvent changed = [this](TObject* s) { OnChangeLayout(s); };
  MakeSection(this, lblLayout, bvlLayout, u"lblLayout", u"Layout", 10);
  lblLayoutStyle = MakeLabel(this, this, u"lblLayoutStyle", u"&Layout style:", 24, 38);
  cbLayoutStyle = MakeList(this, u"cbLayoutStyle", 34);
  // The item's position is the number stored in the document, so the order is fixed: fishbone 0,
  // tree 1 (kTreeLayout). New styles belong at the end.
  for (LvStringId id : {IDS_BS_LAYOUT_FISHBONE, IDS_BS_LAYOUT_TREE}) cbLayoutStyle->Items().Add(LoadLvString(id));
  cbLayoutStyle->OnChange = changed;
  lblDirection = MakeLabel(this, this, u"lblDirection", u"&Direction:", 24, 66);
  cbDirection = MakeList(this, u"cbDirection", 62);
  // Stored by position as well: left to right 0, right to left 1, centre 2, top to bottom 3
  // (kTopToBottom).
  for (LvStringId id : {IDS_BS_DIRECTION_LEFT_TO_RIGHT, IDS_BS_DIRECTION_RIGHT_TO_LEFT, IDS_BS_DIRECTION_CENTRE,
                        IDS_BS_DIRECTION_TOP_TO_BOTTOM})
    cbDirection->Items().Add(LoadLvString(id));
  cbDirection->OnChange = changed;
  xbChangeLevel = MakeControl<TCheckBox>(this, this, u"xbChangeLevel", 24, 94, 260, 17);
  xbChangeLevel->SetCaption(u"Change to &outline layout starting at level:");
  xbChangeLevel->OnClick = changed;
  seLevel = MakeControl<TSpinEdit>(this, this, u"seLevel", 290, 92, 50, 21);
  seLevel->SetMin(1);
  seLevel->SetMax(10);
  seLevel->SetIncrement(1);
  seLevel->SetValue(1);
}

void TLayoutDialog::BuildShapesSection() {
  const TNotifyEvent changed = [this](TObject* s) { OnChangeLayout(s); };
  MakeSection(this, lblShapes, bvlShapes, u"lblShapes", u"Shapes", 126);
  xbChangeWidths = MakeControl<TCheckBox>(this, this, u"xbChangeWidths", 24, 150, 340, 17);
  xbChangeWidths->SetCaption(u"&Change width of shapes that have been manually resized");
  xbChangeWidths->OnClick = changed;
  pnlWidth = MakePanel(this, this, u"pnlWidth", 24, 174, 340, 100);
  // The panel must exist by now, as it is the parent of both choices. Each box ends 43 pixels
  // below its choice's top, so the second choice fits at 52 and ends at 95 within the panel's 100.
  MakeWidthChoice(
      {u"rbGrowWidth", u"&Adjust width of shape to fit text", u"lblMaxWidth", u"Ma&ximum width:", u"seGrowWidth", 0},
      rbGrowWidth, lblMaxWidth, seGrowWidth);
  MakeWidthChoice({u"rbFixWidth", u"&Fix width of shape", u"lblFixWidth", u"&Width:", u"seFixWidth", 52}, rbFixWidth,
                  lblFixWidth, seFixWidth);
}

// A width rule: its radio button, and the label and box of its width below it.
void TLayoutDialog::MakeWidthChoice(const TWidthChoice& choice, TRadioButton*& button, TLabel*& label,
                                    TSpinEdit*& box) {
  const TNotifyEvent changed = [this](TObject* s) { OnChangeLayout(s); };
  button = MakeControl<TRadioButton>(this, pnlWidth, choice.button, 0, choice.top, 300, 17);
  button->SetCaption(choice.caption);
  button->OnClick = changed;
  label = MakeLabel(this, pnlWidth, choice.label, choice.labelCaption, 18, choice.top + 26);
  box = MakeSpin(this, pnlWidth, choice.box, 120, choice.top + 22);
  box->OnChange = changed;
}

// Without a document or without the key the result is 0, which stands for the fishbone, left to
// right, no outline and the growing width.
int TLayoutDialog::ReadKey(const char16_t* key) const {
  const char16_t* value = m_doc ? m_doc->GetPropertyMap()->FindValue(key) : nullptr;
  return value ? groundwork::BaseStrToInt(value, 0) : 0;
}

// Needs a document; OnOkClick returns early without one.
void TLayoutDialog::WriteKey(const char16_t* key, int value) {
  m_doc->GetPropertyMap()->SetValue(key, groundwork::BaseIntToStr(value, 10).c_str());
}

// The bounds are set before the value, so that the value does not meet the range of another unit.
// A stored 2160 twips shows as 1.5 with the suffix " in".
void TLayoutDialog::ShowWidth(TSpinEdit& box, const char16_t* key) {
  const TWidthUnit& unit = *WidthUnitOf(m_units);
  box.SetMin(unit.min);
  box.SetMax(unit.max);
  box.SetIncrement(unit.step);
  box.SetSuffix(unit.suffix);
  const auto shown = static_cast<CUnitConvert::CMeasurementUnits>(m_units);
  box.SetValue(CUnitConvert(CUnitConvert::Twips).BaseToUnit(ReadKey(key), shown));
}

// The box's value in twips, cut toward zero.
int TLayoutDialog::StoredWidth(const TSpinEdit& box) const {
  // 2.5 inches become 3600 twips; 1 cm is about 566.93 twips and is stored as 566.
  const auto shown = static_cast<CUnitConvert::CMeasurementUnits>(m_units);
  return static_cast<int>(std::trunc(CUnitConvert(CUnitConvert::Twips).UnitToBase(box.Value(), shown)));
}

// Without a document OK is disabled and the controls keep their initial state; the unit is read
// even then, so DisplayUnits is valid.
void TLayoutDialog::Setup(EEditPermission permission, CBrainstormDocument* document) {
  m_doc = document;
  btnOk->SetEnabled(permission == EEditPermission::kEdit && document);
  m_units = ReadDisplayUnits();
  if (!m_doc) return;
  const int type = ReadKey(kTypeKey), direction = ReadKey(kDirectionKey);
  // An index outside the list, such as 2 with two styles, shows as no selection instead of
  // reaching the list.
  cbLayoutStyle->SetItemIndex(type >= 0 && type < cbLayoutStyle->Items().Count() ? type : -1);
  cbDirection->SetItemIndex(direction >= 0 && direction < cbDirection->Items().Count() ? direction : -1);
  xbChangeLevel->SetChecked(ReadKey(kChangeOutlineKey) != 0);
  seLevel->SetValue(ReadKey(kChangeLevelKey));
  const int widthType = ReadKey(kWidthTypeKey);
  rbGrowWidth->SetChecked(widthType == 0);
  rbFixWidth->SetChecked(widthType == 1);
  ShowWidth(*seGrowWidth, kGrowMaxWidthKey);
  ShowWidth(*seFixWidth, kFixWidthKey);
  // The override choice is not read back from the document: it starts cleared at every Setup,
  // though OK stores it.
  xbChangeWidths->SetChecked(false);
  // Brings the visibility in line with the loaded values, whichever handlers the setters above
  // have fired.
  OnChangeLayout(nullptr);
  // Runs the idle step by hand so that the width boxes are right before the application is first
  // idle; the flag is needed just for the call.
  bool done = true;
  OnFormIdle(nullptr, done);
}

void TLayoutDialog::OnFormShow(TObject*) { SetActiveControl(cbLayoutStyle); }

// The outline controls depend on two lists: they show for the tree with top to bottom and vanish
// as soon as either changes. Hiding them does not clear their values, so switching back brings the
// earlier choice up again.
void TLayoutDialog::OnChangeLayout(TObject*) {
  const bool tree = cbLayoutStyle->ItemIndex() == kTreeLayout;
  const bool outline = tree && cbDirection->ItemIndex() == kTopToBottom;
  cbDirection->SetVisible(tree);
  lblDirection->SetVisible(tree);
  xbChangeLevel->SetVisible(outline);
  seLevel->SetVisible(outline);
  seLevel->SetEnabled(xbChangeLevel->Checked());
}

// The radio buttons' click handler does not touch the boxes; their enabled state follows here, at
// the next idle.
void TLayoutDialog::OnFormIdle(TObject*, bool&) {
  EnableControlTree(seGrowWidth, rbGrowWidth->Checked(), /*children=*/true);
  EnableControlTree(seFixWidth, rbFixWidth->Checked(), /*children=*/true);
}

void TLayoutDialog::OnOkClick(TObject*) {
  if (!m_doc) return;
  const int type = cbLayoutStyle->ItemIndex();
  WriteKey(kTypeKey, type);
  // With another direction than top to bottom the two outline keys stay as stored, just as they do
  // for a fishbone.
  if (type == kTreeLayout) {
    const int direction = cbDirection->ItemIndex();
    WriteKey(kDirectionKey, direction);
    if (direction == kTopToBottom && xbChangeLevel->Checked()) {
      WriteKey(kChangeOutlineKey, 1);
      WriteKey(kChangeLevelKey, static_cast<int>(seLevel->Value()));
    } else if (direction == kTopToBottom) {
      // Clears the switch but not the level, so a stored level of 3 is offered again the next time
      // the dialog opens.
      WriteKey(kChangeOutlineKey, 0);
    }
  }
  // The width of the rule not chosen keeps its stored value. With neither button checked, which a
  // stored type other than 0 or 1 leads to, type and widths stay untouched.
  if (rbGrowWidth->Checked()) {
    WriteKey(kWidthTypeKey, 0);
    WriteKey(kGrowMaxWidthKey, StoredWidth(*seGrowWidth));
  } else if (rbFixWidth->Checked()) {
    WriteKey(kWidthTypeKey, 1);
    WriteKey(kFixWidthKey, StoredWidth(*seFixWidth));
  }
  WriteKey(kOverrideWidthsKey, xbChangeWidths->Checked() ? 1 : 0);
}

void TLayoutDialog::btnHelpClick(TObject*) { Application->HelpContext(HelpContext()); }

// Returning true reports the request as handled, so help is called exactly when the request is
// allowed.
bool TLayoutDialog::CancelHelp(WORD, std::intptr_t, bool& callHelp) {
  callHelp = IsHelpRequestAllowed();
  return !callHelp;
}
