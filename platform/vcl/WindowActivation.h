#pragma once
// Forms that show without taking the activation: a window that only tells the user
// something (a balloon pointing at a field) must leave the keyboard where it was, or the
// next key typed goes to it instead of the field. On Windows such a window is shown with
// "no activate"; here the window system is told the window takes no focus, and showing the
// form does not make it the active form. User-interface thread only.

namespace vcl {

class TCustomForm;

// Whether showing the form makes it the active window (true for every form until set).
bool ActivatesOnShow(const TCustomForm& form);
void SetActivatesOnShow(TCustomForm& form, bool activates);

namespace peer {
class ControlPeer;
// A window that shows without taking the activation or the keyboard focus.
void SetShowWithoutActivating(ControlPeer& peer, bool without);
}  // namespace peer

}  // namespace vcl
