#pragma once
// Quit requests from outside the program: SIGTERM and SIGINT, and the desktop session
// ending. Each runs the handler on the user-interface thread, from the outer event loop
// (the signal itself only writes one byte to a pipe): the modal dialogs and message boxes
// open at that moment end first as if the user cancelled them, innermost first, and a burst
// of requests runs the handler once (see AfterEndingModals). The program closes its main
// window there, as File > Exit does, so that the close query may still keep it open.

#include <functional>

namespace vcl {

// Installs the handler (replacing an earlier one); the application must exist. Returns
// false when the signals could not be caught (the pipe or the handlers failed).
bool InstallQuitRequestHandler(std::function<void()> handler);
// Restores the signals' default actions and drops the handler.
void RemoveQuitRequestHandler();

}  // namespace vcl
