#pragma once
// Ending the modal loops that run, for a request that must not pull objects from under a
// dialog (the program told to quit while a dialog is open). Every modal goes through the
// one seam ModalDriver() returns; the seam counts the loops that run and cancels them.

#include <functional>

#include "platform/vcl/Types.h"

namespace vcl {

class TCustomForm;

// How many modal loops run now (forms, message boxes, dialogs, popup menus), nested.
int ModalDepth();
// The modal form whose loop runs innermost, the one that owns the input; null when no
// modal form runs.
TCustomForm* InnermostModalForm();

// Runs `action` from the outer event loop once no modal loop runs. Every modal running now
// ends first as if the user cancelled it: a form with mrCancel (its OnCloseQuery still
// asked), a message box with CancelAnswer, a dialog unaccepted, a popup menu with no
// choice. They unwind innermost first, so each caller takes its cancel path on live
// objects; a modal that starts while the action waits ends the same way at once. A request
// while one waits or while its action runs is dropped: a burst acts once. The action is
// posted even when no modal runs, so it never runs inside the requester's own code.
void AfterEndingModals(std::function<void()> action);
// Whether an action waits for the modals to end.
bool EndingModals();

// The answer a message box of these flags gives when it is cancelled, as Escape answers it:
// Cancel where it offers Cancel, else No, else Abort, else OK.
int CancelAnswer(UINT flags);

}  // namespace vcl
