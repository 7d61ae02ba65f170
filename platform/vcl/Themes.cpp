/*
 * Collects the disabled and focused flags that a control's themed elements are to be drawn with.
 */
#include "platform/vcl/Themes.h"

namespace vcl {

TThemedState ThemeStateOf(const TControl& control) {
  TThemedState state = tsNormal;
  if (!control.Enabled()) state |= tsDisabled;
  if (auto* windowed = dynamic_cast<const TWinControl*>(&control); windowed && windowed->Focused()) state |= tsFocused;
  return state;
}

}  // namespace vcl
