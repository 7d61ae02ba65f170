#pragma once
// The foot of the form dialogs: a panel across the bottom of the client area (42 pixels
// high unless the dialog says otherwise) with Help at the left (asking for the dialog's
// help context) and the default and cancel buttons at the right, OK and Cancel unless the
// dialog names them otherwise. A resizable dialog's foot keeps to the bottom edge, its two
// buttons keep to its right edge, and a size grip sits in its bottom right corner.
// User-interface thread only.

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
  vcl::TPaintBox* grip = nullptr;  // null for a dialog of fixed size
};

inline constexpr int kDialogFootHeight = 42;

enum class EDialogSizing { kFixed, kResizable };

// What a dialog's foot may change. The default button presses on Enter and closes the
// dialog with its result (mrNone: the dialog's own handler decides); the cancel button
// presses on Escape and closes with mrCancel.
struct CDialogFootStyle {
  EHelpButton help = EHelpButton::kWith;
  int height = kDialogFootHeight;
  EDialogSizing sizing = EDialogSizing::kFixed;
  const char16_t* okName = u"btnOk";
  const char16_t* okCaption = u"OK";
  vcl::TModalResult okResult = vcl::mrOk;
  const char16_t* cancelCaption = u"Cancel";
};

// Placed by the dialog's client size, which must be set first; the dialog owns them all.
CDialogFoot MakeDialogFoot(vcl::TForm& dialog, const CDialogFootStyle& style);
inline CDialogFoot MakeDialogFoot(vcl::TForm& dialog, EHelpButton help, int height = kDialogFootHeight) {
  return MakeDialogFoot(dialog, CDialogFootStyle{.help = help, .height = height});
}
