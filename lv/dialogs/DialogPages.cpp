/*
 * Creates a tab sheet owned by the given component and joins it to the page control last, once
 * name, caption and help context are set.
 */
#include "lv/dialogs/DialogPages.h"

#include "lv/dialogs/DialogSupport.h"

using namespace vcl;

TTabSheet* MakeTabSheet(TComponent* owner, TPageControl* pages, const char16_t* name, const char16_t* caption,
                        int helpContext) {
  auto* page = new TTabSheet(owner);
  page->SetName(name);
  page->SetCaption(caption);
  page->SetHelpContext(helpContext);
  page->SetPageControl(pages);
  return page;
}
