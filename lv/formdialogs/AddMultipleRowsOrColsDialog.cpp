/*
 * Builds a small form that asks for a count, a side and, when the caller has values, how many
 * leading values to take over. The constructor lays it out for rows with the values hidden;
 * Initialize then fits captions, limits and size to the actual request and calls FillValues if
 * there are values. After the dialog closes, the getters read the answer straight from the
 * controls, so the form must still exist then.
 */
#include "lv/formdialogs/AddMultipleRowsOrColsDialog.h"

#include <algorithm>

#include "groundwork/TextExtent.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/formdialogs/DialogFoot.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/vcl/SystemFacts.h"

using namespace vcl;
using Dialog = TAddMutipleRowsOrColsDialog;

namespace {

constexpr int kClientWidth = 284, kFieldLeft = 130;
// The list width comes out right only as far as the box draws its text in this font and size.
constexpr const char16_t* kMeasureFont = u"MS Sans Serif";
constexpr int kMeasureSize = 8;

}  // namespace

TAddMutipleRowsOrColsDialog::TAddMutipleRowsOrColsDialog(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"AddMutipleRowsOrColsDialog");
  SetCaption(u"Add Multiple Rows");
  SetBorderStyle(bsSizeable);
  SetPosition(poMainFormCenter);
  SetClientWidth(kClientWidth);
  SetClientHeight(130);
  BuildControls();
  SetHelpContext(kRowsHelpContext);
}

void TAddMutipleRowsOrColsDialog::BuildControls() {
  lblNumberOf = MakeLabel(this, this, u"lblNumberOf", u"&Number of rows:", 12, 14);
  seNumberOf = MakeControl<TSpinEdit>(this, this, u"seNumberOf", kFieldLeft, 10, 60, 21);
  seNumberOf->SetMin(1);
  seNumberOf->SetMax(50);
  seNumberOf->SetIncrement(1);
  seNumberOf->SetValue(2);
  lblNumberOf->SetFocusControl(seNumberOf);
  lblLocation = MakeLabel(this, this, u"lblLocation", u"Location:", 12, 42);
  // The panel is the parent of both radio buttons, which makes them a group of their own.
  pnlBeforeOrAfter = MakePanel(this, this, u"pnlBeforeOrAfter", kFieldLeft, 38, 140, 24);
  rbBefore = MakeControl<TRadioButton>(this, pnlBeforeOrAfter, u"rbBefore", 0, 2, 70, 17);
  rbAfter = MakeControl<TRadioButton>(this, pnlBeforeOrAfter, u"rbAfter", 70, 2, 70, 17);
  rbAfter->SetChecked(true);
  lblValues = MakeLabel(this, this, u"lblValues", u"&Values:", 12, 74);
  cbValues = MakeControl<TComboBox>(this, this, u"cbValues", kFieldLeft, 70, kClientWidth - kFieldLeft - 12, 21);
  cbValues->SetStyle(csDropDownList);
  // Anchored on both sides, the box widens with the form; FillValues relies on this.
  cbValues->SetAnchors(akLeft | akRight | akTop);
  lblValues->SetFocusControl(cbValues);
  for (TControl* control : {static_cast<TControl*>(lblValues), static_cast<TControl*>(cbValues)})
    control->SetVisible(false);
  const CDialogFoot foot = MakeDialogFoot(*this, {.sizing = EDialogSizing::kResizable, .okName = u"btnOK"});
  pnlButtons = foot.panel;
  pbGripper = foot.grip;
  btnHelp = foot.help;
  btnOK = foot.ok;
  btnCancel = foot.cancel;
}

// Whether the values show depends on the list alone, not on the mode, so a call for columns passes
// null or an empty list to keep them hidden.
void TAddMutipleRowsOrColsDialog::Initialize(int mode, int maximum, const std::vector<std::u16string>* values) {
  SetConstraints({kMinWidth, kMinHeight, 0, 0});
  CResizeDialog(this).Resize(kMinWidth, kMinHeight);
  seNumberOf->SetMax(maximum);
  if (!values || values->empty()) {
    TSizeConstraints limits = Constraints();
    // Equal least and greatest heights stop vertical sizing, while the width stays free to grow.
    limits.MinHeight = limits.MaxHeight = kMinHeight;
    SetConstraints(limits);
  } else {
    FillValues(*values);
  }
  const bool rows = mode == kRows;
  SetCaption(rows ? u"Add Multiple Rows" : u"Add Multiple Columns");
  lblNumberOf->SetCaption(rows ? u"&Number of rows:" : u"&Number of columns:");
  rbBefore->SetCaption(rows ? u"&Above" : u"&Left");
  rbAfter->SetCaption(rows ? u"&Below" : u"&Right");
  SetHelpContext(rows ? kRowsHelpContext : kColumnsHelpContext);
}

// Each entry adds the next value to the ones before it: "None", "A", "A / B" ...
void TAddMutipleRowsOrColsDialog::FillValues(const std::vector<std::u16string>& values) {
  lblValues->SetVisible(true);
  cbValues->SetVisible(true);
  cbValues->Items().Clear();
  cbValues->Items().Add(u"None");
  std::u16string running;
  int widest = 0;
  for (const std::u16string& value : values) {
    // For "A" and "B" the entries are "None", "A" and "A / B", so the entry at position n covers
    // the first n values.
    running += (running.empty() ? u"" : u" / ") + value;
    cbValues->Items().Add(running);
    SIZE size{};
    groundwork::GetTextExtent(running.c_str(), kMeasureSize, kMeasureFont, &size);
    widest = std::max<int>(widest, size.cx);
  }
  // The text is measured in screen pixels; the form is laid out in 96-dpi units.
  const int wanted = std::min(TControl::ScaleFromPixels(widest + 2 * GetSystemMetrics(SM_CXVSCROLL)), kMaxListWidth);
  // The form grows by what the box lacks: at a form width of 300, a box of 142 and a wanted width
  // of 200, the form becomes 358 wide. It is never made narrower here.
  if (cbValues->Width() < wanted) SetWidth(wanted + Width() - cbValues->Width());
  cbValues->SetItemIndex(0);
}

int TAddMutipleRowsOrColsDialog::GetCount() const { return static_cast<int>(seNumberOf->Value()); }

// "None" at 0 gives -1, "A" at 1 gives 0 and "A / B" at 2 gives 1. The visibility test covers a
// dialog without values, whose box was never filled.
int TAddMutipleRowsOrColsDialog::GetValueIndex() const { return cbValues->Visible() ? cbValues->ItemIndex() - 1 : -1; }

bool TAddMutipleRowsOrColsDialog::CancelHelp(WORD, std::intptr_t, bool& CallHelp) {
  // The flag and the result are opposites: with help allowed, CallHelp is true and the method
  // returns false.
  CallHelp = IsHelpRequestAllowed();
  return !CallHelp;
}
