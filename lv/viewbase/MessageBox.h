#pragma once
// The one message box of the program. Every question, warning and error goes through
// ShowMessageBoxEx, which adjusts the platform's message dialog ("TMessageForm"): the
// caption is the product name of the running edition unless a caller gives one, "&" in the
// message shows as itself, an optional link shows under the message, and the buttons can
// carry captions of the caller's choosing, are placed in the program's order and grow to
// fit them. Each routine returns the modal result (1 OK, 2 Cancel, 3 Abort, 4 Retry,
// 5 Ignore, 6 Yes, 7 No, 8 All, 9 No to all, 10 Yes to all); a button answers the result
// of its kind whatever its caption. Nothing outlives a call. User-interface thread only.
//
// A link is opened only when it is a web or mail address, or, after a question, an
// existing ordinary file that is no program, script or launcher; any other text opens
// nothing (core/document/LinkOpener.h).

#include <string>

#include "platform/vcl/Dialogs.h"

namespace Corvanta {

// One caption per button; an empty one keeps the button's standard caption.
struct MessageBoxButtonNames {
  std::u16string OK, Yes, YesToAll, No, NoToAll, All, Abort, Retry, Ignore, Cancel, Help;
};

// What Escape does. By the dialog's own rule it presses Cancel, or No where there is no
// Cancel. Where No loses the user's work, Escape only closes the box as its close box does,
// answering 2 whatever buttons it has.
enum class EEscapeKey { kCancelOrNo, kClosesOnly };

}  // namespace Corvanta

// The icon kinds and button kinds of ShowMessageBoxWithCaption and ShowProductMessageBox.
// An icon kind outside 0..3 gives the warning icon; a buttons kind outside the table gives
// a dialog without buttons, which only its close box ends (answering 2).
enum EMessageIconKind : int { mikWarning = 0, mikError = 1, mikInformation = 2, mikConfirmation = 3 };
enum EMessageButtonsKind : int { mbkOk = 0, mbkOkCancel = 1, mbkYesNoCancel = 3, mbkYesNo = 4 };

// Captioned with the product name; standard button captions.
int ShowMessageBox(const std::u16string& message, vcl::TMsgDlgType type, vcl::TMsgDlgButtons buttons,
                   int helpContext = 0, const std::u16string* link = nullptr);
int ShowMessageBoxWithCaption(const std::u16string& message, const std::u16string& caption, int iconKind,
                              int buttonsKind);
int ShowProductMessageBox(const std::u16string& message, int iconKind, int buttonsKind);
int ShowMessageBoxEx(const std::u16string& caption, const std::u16string& message, vcl::TMsgDlgType type,
                     vcl::TMsgDlgButtons buttons, Corvanta::MessageBoxButtonNames buttonNames, int helpContext,
                     const std::u16string* link, Corvanta::EEscapeKey escape = Corvanta::EEscapeKey::kCancelOrNo);

// The product name of the running edition from the configuration service, fetched anew
// each time; empty without the service.
std::u16string GetProductName();
