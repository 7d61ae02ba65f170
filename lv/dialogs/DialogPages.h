#pragma once
// Builders of the parts that the property dialogs share: a page of their page control and
// a schedule date picker. User-interface thread only.

#include "platform/vcl/ComCtrls.h"

// A page of the page control with its caption and help context.
vcl::TTabSheet* MakeTabSheet(vcl::TComponent* owner, vcl::TPageControl* pages, const char16_t* name,
                             const char16_t* caption, int helpContext);
// A schedule date picker, 160 by 21: no date allowed and shown as "None", with the None
// and Today buttons; it starts without a date.
vcl::TNxDatePicker* MakeScheduleDatePicker(vcl::TComponent* owner, vcl::TWinControl* parent, const char16_t* name,
                                           int left, int top);
