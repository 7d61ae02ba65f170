#include "platform/vcl/EventTable.h"

#include <array>

namespace vcl {

namespace {

using C = TCodeChange;
constexpr std::array kTable = {
    TEventFiring{C::FormShown, u"TCustomForm", u"Show / Visible = true", u"OnShow", true},
    TEventFiring{C::FormHidden, u"TCustomForm", u"Hide / Visible = false", u"OnHide", true},
    TEventFiring{C::FormClosed, u"TCustomForm", u"Close", u"OnCloseQuery, OnClose", true},
    TEventFiring{C::FormModalResultSet, u"TCustomForm", u"ModalResult =", u"OnCloseQuery (asked by the modal loop only)",
                 false},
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
};

}  // namespace

std::span<const TEventFiring> EventFiringTable() { return kTable; }

bool FiresInCode(TCodeChange change) {
  for (const TEventFiring& row : kTable)
    if (row.change == change) return row.fires;
  return false;
}

}  // namespace vcl
