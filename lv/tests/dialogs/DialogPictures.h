#pragma once
// Pictures of dialogs for a person to look at, written offscreen to the build's screenshot
// folder; the check is only that each was written and that every control lies inside its
// form.

#include <gtest/gtest.h>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "testkit/TestKit.h"

namespace lvtest {

// Every visible control lies inside its parent: the form's client area, or the bounds
// of a panel or group box (whose children are placed from its top-left corner).
inline void ExpectInside(vcl::TWinControl& parent, int width, int height) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    vcl::TControl* control = parent.Controls(i);
    if (!control->Visible()) continue;
    EXPECT_LE(control->Left() + control->Width(), width) << Utf8(control->Name());
    EXPECT_LE(control->Top() + control->Height(), height) << Utf8(control->Name());
    if (auto* windowed = dynamic_cast<vcl::TWinControl*>(control);
        windowed && !dynamic_cast<vcl::TCustomRadioGroup*>(control))
      ExpectInside(*windowed, windowed->Width(), windowed->Height());
  }
}

inline void Picture(vcl::TForm& form, const char* name) {
  ExpectInside(form, form.ClientWidth(), form.ClientHeight());
  EXPECT_FALSE(vcltest::SaveScreenshot(form, name).empty()) << name;
}

}  // namespace lvtest
