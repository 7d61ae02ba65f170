// The list and drop-down controls of the page: repainting them for their name labels and
// keeping them inert in design mode.

#include "lv/formview/FormView.h"
#include "platform/html/browser/EditController.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/webctl/CppWebBrowser.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlWalkers.h"

using platform::ComPtr;

// Collects every SELECT on the page and invalidates each one's own rectangle.
void TFormView::InvalidateListWindows() {
  auto document = Document();
  if (!document) return;
  CHtmlElemFindByTagName selects(u"SELECT", /*stopAtFirst=*/false);
  IterateHtmlDoc(document.get(), &selects);
  for (int i = 0; i < selects.GetNumberOfElements(); ++i) {
    IHTMLElement* found = nullptr;
    selects.GetElement(&found, i);
    // Adopt takes over the reference from GetElement, so it is released on each turn, also when
    // the element is skipped.
    auto element = webtext::QueryAs<IHTMLElement2>(ComPtr<IHTMLElement>::Adopt(found).get(), IID_IHTMLElement2);
    ComPtr<IHTMLRect> box;
    // A control that gives no rectangle is passed over, and the remaining ones are still
    // repainted.
    if (!element || FAILED(element->getBoundingClientRect(ComOut(box))) || !box) continue;
    LONG left = 0, top = 0, right = 0, bottom = 0;
    box->get_left(&left);
    box->get_top(&top);
    box->get_right(&right);
    box->get_bottom(&bottom);
    const vcl::TRect rect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                          static_cast<int>(bottom)};
    InvalidateDocumentRect(&rect);
  }
}

// Closes a list that has dropped down on a design page. In fill-out mode, or before the browser
// control exists, it does nothing.
void TFormView::DisableListWindows() {
  if (IsDesignMode() && wbBrowser) wbBrowser->Browser().Input().CloseList();
}
