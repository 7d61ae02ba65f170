#pragma once
// The push buttons of the shared dialogs, made in one call: caption, place, the modal
// result they close with and whether Enter (default) or Escape (cancel) presses them.

#include <string>

#include "platform/vcl/Buttons.h"
#include "platform/vcl/StdCtrls.h"

enum class EButtonRole { Plain, Default, Cancel, DefaultAndCancel };

// A 75 x 25 button owned by `owner` on `parent`.
vcl::TButton* MakeButton(vcl::TComponent* owner, vcl::TWinControl* parent, const char16_t* name,
                         const std::u16string& caption, int left, int top, vcl::TModalResult result,
                         EButtonRole role = EButtonRole::Plain);

// The 25 x 25 Help button, shown and enabled exactly when the edition offers help.
vcl::TBitBtn* MakeHelpButton(vcl::TComponent* owner, vcl::TWinControl* parent, int left, int top,
                             vcl::TNotifyEvent click);
