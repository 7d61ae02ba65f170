/*
 * Holds a fixed table that pairs each kind of change made in code with the event it concerns and
 * whether that event fires. One function hands out the whole table for reading, the other looks up
 * a single change and returns its flag. Both read the same constant rows, so an edited row changes
 * both answers, and there is no state to set up first.
 */
#include "platform/vcl/EventTable.h"

#include <array>

namespace vcl {

namespace {

using C = TCodeChange;
// The array's length and element type are deduced from the rows, so a row can be added without
// adjusting a count, but each must spell out TEventFiring for the deduction to work.
constexpr std::array kTable = {
    TEventFiring{C::FormShown, u"TCustomForm", u"Show / Visible = true", u"OnShow", true},
    TEventFiring{C::FormHidden, u"TCustomForm", u"Hide / Visible = false", u"OnHide", true},
    TEventFiring{C::FormClosed, u"TCustomForm", u"Close", u"OnCloseQuery, OnClose", true},
    TEventFiring{C::FormModalResultSet, u"TCustomForm", u"ModalResult =",
                 u"OnCloseQuery (asked by the modal loop only)", false},
    TEventFiring{C::ControlResized, u"TControl", u"SetBounds, new size", u"OnResize", true},
    TEventFiring{C::ControlMoved, u"TControl", u"SetBounds, same size", u"OnResize", false},
    TEventFiring{C::ControlCaptionSet, u"TControl", u"Caption =", u"OnClick / OnResize", false},
    TEventFiring{C::ControlClickCalled, u"TControl", u"Click()", u"OnClick", true},
    TEventFiring{C::FocusSet, u"TWinControl", u"SetFocus / ActiveControl =", u"OnExit, OnEnter", true},
    TEventFiring{C::TimerEnabled, u"TTimer", u"Enabled = true", u"OnTimer (only once the interval has passed)", false},
    TEventFiring{C::StringListChanged, u"TStringList", u"Add, Delete, Strings[] =, ...", u"OnChanging, OnChange", true},
    TEventFiring{C::ApplicationHintSet, u"TApplication", u"Hint =", u"OnHint", true},
    TEventFiring{C::CheckBoxChecked, u"TCheckBox", u"Checked =", u"OnClick", true},
    TEventFiring{C::ComboItemIndexSet, u"TComboBox", u"ItemIndex =", u"OnChange", false},
    TEventFiring{C::EditTextSet, u"TEdit", u"Text =", u"OnChange", true},
    TEventFiring{C::RadioButtonChecked, u"TRadioButton", u"Checked = true", u"OnClick", true},
    TEventFiring{C::RadioGroupItemIndexSet, u"TRadioGroup", u"ItemIndex =", u"OnClick", true},
    TEventFiring{C::ListBoxItemIndexSet, u"TListBox", u"ItemIndex =", u"OnClick", false},
    TEventFiring{C::CheckListBoxCheckedSet, u"TCheckListBox", u"Checked[i] =", u"OnClickCheck", false},
    TEventFiring{C::MemoLinesChanged, u"TMemo", u"Lines.Add, Lines.Text =, ...", u"OnChange", true},
    TEventFiring{C::SpinEditValueSet, u"TSpinEdit", u"Value =", u"OnChange", true},
    TEventFiring{C::DatePickerDateSet, u"TDateTimePicker", u"Date =", u"OnChange", true},
    TEventFiring{C::DatePickerTextSet, u"TDateTimePicker", u"Text =", u"OnChange", true},
    TEventFiring{C::ScrollBarPositionSet, u"TScrollBar", u"Position =", u"OnChange", true},
    TEventFiring{C::ScrollBarPositionScroll, u"TScrollBar", u"Position =", u"OnScroll", false},
    TEventFiring{C::PageControlActivePageSet, u"TPageControl", u"ActivePage =", u"OnChanging, OnChange", false},
    TEventFiring{C::TabSetTabIndexSet, u"TTabSet", u"TabIndex =", u"OnChange (may refuse), OnClick", true},
    TEventFiring{C::SpeedButtonDownSet, u"TSpeedButton", u"Down =", u"OnClick", false},
    TEventFiring{C::ComboTextSet, u"TComboBox", u"Text =", u"OnChange", false},
};

}  // namespace

// The span refers to the table itself, which has static storage, so callers may keep it; the rows
// are const.
std::span<const TEventFiring> EventFiringTable() { return kTable; }

// The key is the change, not the property text: both scroll bar rows say "Position =", yet
// ScrollBarPositionSet gives true and ScrollBarPositionScroll gives false.
bool FiresInCode(TCodeChange change) {
  // Rows are matched by value, so their order need not follow the enum; with duplicates the first
  // would win.
  for (const TEventFiring& row : kTable)
    if (row.change == change) return row.fires;
  // A change without a row counts as silent, so a new enumerator needs a row before it can answer
  // true.
  return false;
}

}  // namespace vcl
