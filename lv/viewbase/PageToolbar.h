#pragma once
// What the windows that show one page with a Save, Print and Copy toolbar share: the
// toolbar itself, its Ctrl shortcuts, and the test whether a window is one of the page's
// inner windows (the document view, the browser server or a child of it), whose key-downs
// meet the shortcuts before the page sees them. User-interface thread only.

#include "platform/vcl/Controls.h"

namespace vcl {
class TCppWebBrowser;
class TMenuItem;
class TTBXDock;
class TTBXToolbar;
}  // namespace vcl

struct TPageToolbarItems {
  vcl::TMenuItem* save = nullptr;
  vcl::TMenuItem* print = nullptr;
  vcl::TMenuItem* copy = nullptr;
};

// The toolbar "Main" with the items Save, Print and Copy, docked in the dock.
TPageToolbarItems MakePageToolbar(vcl::TComponent* owner, vcl::TTBXDock* dock, const char16_t* name,
                                  vcl::TTBXToolbar*& toolbar);
// With Ctrl held: C clicks Copy, S Save and P Print, and the key counts as handled; another
// key with Ctrl is not handled; without Ctrl nothing changes.
void RunPageShortCut(const TPageToolbarItems& items, vcl::TMsg& message, bool& handled);
bool IsBrowserPageWindow(const vcl::TCppWebBrowser* browser, vcl::HWND window);
