#pragma once
// The foot of the form dialogs: a panel across the bottom of the client area (42 pixels
// high unless the dialog says otherwise) with Help at the left (asking for the dialog's
// help context) and OK and Cancel at the right. User-interface thread only.

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

enum class EHelpButton { kWith, kWithout };

struct CDialogFoot {
  vcl::TPanel* panel = nullptr;
  vcl::TBitBtn* help = nullptr;  // null without
  vcl::TButton* ok = nullptr;
  vcl::TButton* cancel = nullptr;
};

inline constexpr int kDialogFootHeight = 42;

// Placed by the dialog's client size, which must be set first; the dialog owns them all.
CDialogFoot MakeDialogFoot(vcl::TForm& dialog, EHelpButton help, int height = kDialogFootHeight);
