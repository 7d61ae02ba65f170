#pragma once
// The page engine's copy, cut and paste through the program's clipboard: the engine writes
// its "HTML Format" block and the plain text, and reads either back. Installed once for
// the process by every browser control; user-interface thread only, as the clipboard.

namespace vcl {

void InstallEngineClipboard();

}  // namespace vcl
