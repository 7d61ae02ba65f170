#pragma once
// The middle button on the class library's edits, internal to platform/vcl: the window
// system's input route hands the press over, the edits (StdCtrls.cpp) take it.

#include "platform/vcl/Types.h"

namespace vcl {
class TControl;

// A middle press at `at` on a one-line edit: the edit takes the focus, the caret goes to
// the character boundary nearest the press and the primary selection's first line is typed
// there as a paste is (a read-only edit takes nothing). False when the control is no such
// edit (a memo, a rich edit, which pastes at its own press), which leaves the press as it
// was.
bool PasteSelectionAt(TControl& control, TPoint at);

}  // namespace vcl
