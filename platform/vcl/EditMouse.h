#pragma once
// The middle button on the class library's edits, internal to platform/vcl: the window
// system's input route hands the press over, the edits (StdCtrls.cpp) take it.

#include "platform/vcl/Types.h"

namespace vcl {
class TControl;

// A middle press at `at` on an edit or a memo: it takes the focus, the caret goes to the
// character boundary nearest the press (in a memo on the line pressed) and the primary
// selection is typed there as a paste is, a one-line edit taking its first line (a
// read-only one takes nothing). False when the control is no such edit (a rich edit, which
// pastes at its own press), which leaves the press as it was.
bool PasteSelectionAt(TControl& control, TPoint at);

}  // namespace vcl
