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

TNxDatePicker* MakeScheduleDatePicker(TComponent* owner, TWinControl* parent, const char16_t* name, int left, int top) {
  auto* picker = MakeControl<TNxDatePicker>(owner, parent, name, left, top, 160, 21);
  picker->SetAllowEmpty(true);
  picker->SetEmptyText(u"None");
  picker->SetNoneCaption(u"None");
  picker->SetTodayCaption(u"Today");
  picker->SetNoneButtonVisible(true);
  picker->SetDate(0);
  return picker;
}
