/*
 * Asks the change watch first, runs the check only when the watch cannot vouch for the field, then
 * updates it.
 */
#include "lv/viewbase/FieldLeaveCheck.h"

#include "webtext/io/HtmlControlState.h"

bool CFieldLeaveCheck::Passes(IHTMLElement* field, const std::function<bool()>& check) {
  if (!field || m_accepted.Unchanged(field)) return true;
  ++m_checks;
  if (!check()) {
    m_accepted.Forget();
    return false;
  }
  m_accepted.Watch(IsElementContentEditable(field) ? field : nullptr);
  return true;
}
