/*
 * Builds the toolbar of a one-page window and serves its keys. The items returned by
 * MakePageToolbar are what RunPageShortCut clicks, so a key runs the same handler as its button. A
 * window first asks IsBrowserPageWindow whether a key-down was meant for the page, then passes the
 * message on.
 */
#include "lv/viewbase/PageToolbar.h"

#include "lv/viewbase/UIModule.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ToolWin.h"
#include "platform/webctl/BrowserWindows.h"
#include "platform/webctl/CppWebBrowser.h"

using namespace vcl;

TPageToolbarItems MakePageToolbar(TComponent* owner, TTBXDock* dock, const char16_t* name, TTBXToolbar*& toolbar) {
  toolbar = new TTBXToolbar(owner);
  toolbar->SetName(name);
  toolbar->SetCaption(u"Main");
  toolbar->SetCanFloat(false);
  // Without the module the toolbar is still made, only without pictures.
  if (UIModule) toolbar->SetImages(UIModule->imlStandard);
  struct ItemRow {
    TMenuItem* TPageToolbarItems::*field;
    const char16_t *name, *caption;
    int image;
    const char16_t* shortCut;
  };
  static constexpr ItemRow kItems[] = {{&TPageToolbarItems::save, u"tbiSave", u"Save", 2, u"Ctrl+S"},
                                       {&TPageToolbarItems::print, u"tbiPrint", u"Print", 3, u"Ctrl+P"},
                                       {&TPageToolbarItems::copy, u"tbiCopy", u"Copy", 6, u"Ctrl+C"}};
  TPageToolbarItems items;
  for (const ItemRow& row : kItems) {
    auto* item = new TTBXItem(owner);
    item->SetName(row.name);
    item->SetCaption(row.caption);
    item->SetHint(row.caption);
    item->SetImageIndex(row.image);
    item->SetShortCut(TextToShortCut(row.shortCut));
    toolbar->Items()->Add(item);
    // The row's member pointer picks the field, so one table fills both the toolbar and the
    // returned record.
    items.*row.field = item;
  }
  toolbar->SetCurrentDock(dock);  // docked once its items are there, so that it is sized for them
  return items;
}

void RunPageShortCut(const TPageToolbarItems& items, TMsg& message, bool& handled) {
  // The key pipeline gives the shift state of a key message in lParam.
  if (!(static_cast<TShiftState>(message.lParam) & ssCtrl)) return;
  TMenuItem* item = nullptr;
  switch (message.wParam) {
    case 'C': item = items.copy; break;
    case 'S': item = items.save; break;
    case 'P': item = items.print; break;
    // Clears the flag even if the caller had set it, and skips the click below.
    default: handled = false; return;
  }
  handled = true;
  item->Click();  // may show a modal dialog; the window stays
}

bool IsBrowserPageWindow(const TCppWebBrowser* browser, HWND window) {
  TBrowserServer* server = browser ? browser->ServerWindow() : nullptr;
  if (!server || !window) return false;
  if (window == server->Handle() || (server->Parent() && window == server->Parent()->Handle())) return true;
  // Covers the server's direct children that are controls of this program; deeper descendants do
  // not match.
  TWinControl* control = FindControl(window);
  return control && control->Parent() == server;
}
