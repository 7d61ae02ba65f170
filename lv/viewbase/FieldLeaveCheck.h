#pragma once
// The check that lets the caret leave a page's field (its value validated, or stored), which
// the main window asks at idle passes and each command that leaves the view asks first. A
// field the check accepted and that has not changed since is accepted again without being
// read: a long text costs nothing at a pass with no typing since the last, and is read once
// after a change. A refused value is checked again at every asking, so that its message
// shows each time. The form view and the data page views share it. User-interface thread only.

#include <functional>

#include "webtext/dom/FieldChangeWatch.h"

class CFieldLeaveCheck {
 public:
  // Runs `check` on `field` unless the field was accepted and is unchanged since; remembers
  // a field `check` accepts. Only a field whose value is its content (an editable text) is
  // remembered: a list's or a button's choice is checked at every asking. A null field
  // passes unchecked.
  bool Passes(IHTMLElement* field, const std::function<bool()>& check);
  // The next asking checks again (what the check depends on besides the text changed).
  void Forget() { m_accepted.Forget(); }
  // How many times a check ran.
  int Checks() const { return m_checks; }

 private:
  CHtmlFieldChangeWatch m_accepted;
  int m_checks = 0;
};
