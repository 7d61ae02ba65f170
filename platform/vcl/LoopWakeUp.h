#pragma once
// Waking the application's message loop from another thread.

namespace vcl {

// Safe from any thread: a TApplication::HandleMessage waiting for input returns, or the
// next one does not wait, so that the loop runs another idle pass (for a request that a
// worker thread raised and an idle handler serves).
void WakeUpMessageLoop();

}  // namespace vcl
