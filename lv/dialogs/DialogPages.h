#pragma once
// Builders of the parts that the property dialogs share: a page of their page control (the
// Schedule page is lv/viewbase/SchedulePage.h). User-interface thread only.

#include "platform/vcl/ComCtrls.h"

// A page of the page control with its caption and help context.
vcl::TTabSheet* MakeTabSheet(vcl::TComponent* owner, vcl::TPageControl* pages, const char16_t* name,
                             const char16_t* caption, int helpContext);
