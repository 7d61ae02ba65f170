#pragma once
// When a change made in code fires an event. Windows' controls notify their parents of some
// changes made in code and not of others; the class library follows that, and so do we.
// This is the one statement of those rules: the classes behave as their rows say (the
// tests check each row against them), and code where a change made in code and a user's
// action share a path asks FiresInCode. A user's action always fires the events of that
// action.

#include <span>
#include <string_view>

namespace vcl {

enum class TCodeChange {
  FormShown,                 // TCustomForm::Show or SetVisible(true)
  FormHidden,                // TCustomForm::Hide or SetVisible(false)
  FormClosed,                // TCustomForm::Close
  FormModalResultSet,        // SetModalResult on a modal form
  ControlResized,            // SetBounds with a new size
  ControlMoved,              // SetBounds with the same size
  ControlCaptionSet,         // SetCaption
  ControlClickCalled,        // Click()
  FocusSet,                  // SetFocus or SetActiveControl
  TimerEnabled,              // TTimer::SetEnabled(true)
  StringListChanged,         // a change to a TStringList outside BeginUpdate/EndUpdate
  ApplicationHintSet,        // TApplication::SetHint with another text
  CheckBoxChecked,           // a check box's Checked set
  ComboItemIndexSet,         // a combo box's ItemIndex set
  EditTextSet,               // an edit's Text set
  RadioButtonChecked,        // a radio button's Checked set to true
  RadioGroupItemIndexSet,    // a radio group's ItemIndex set
  ListBoxItemIndexSet,       // a list box's ItemIndex set
  CheckListBoxCheckedSet,    // a check list box's Checked[i] set
  MemoLinesChanged,          // a memo's Lines changed (Add, Text =, ...)
  SpinEditValueSet,          // a spin edit's Value set
  DatePickerDateSet,         // a date picker's Date set
  DatePickerTextSet,         // a date picker's Text set
  ScrollBarPositionSet,      // a scroll bar's Position set: its OnChange
  ScrollBarPositionScroll,   // a scroll bar's Position set: its OnScroll
  PageControlActivePageSet,  // a page control's ActivePage set
  TabSetTabIndexSet,         // a tab set's TabIndex set
  SpeedButtonDownSet,        // a speed button's Down set
  ComboTextSet,              // a combo box's Text set
};

struct TEventFiring {
  TCodeChange change;
  std::u16string_view className;  // the class the row is about
  std::u16string_view what;       // the change made in code
  std::u16string_view event;      // the event it concerns
  bool fires;
};

// The table, one row per kind of change.
std::span<const TEventFiring> EventFiringTable();
// Whether the change, made in code, fires its event.
bool FiresInCode(TCodeChange change);

}  // namespace vcl
