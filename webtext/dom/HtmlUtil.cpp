#include "webtext/dom/HtmlUtil.h"

#include "platform/html/mshtml/MsHtmlEdit.h"
#include "webtext/dom/HtmlQuery.h"

using platform::ComPtr;

void GetElementPositionOnBody(IHTMLElement* element, int* x, int* y) {
  if (!x || !y) return;
  // Offset parents form a chain to the body; the bound stops a chain that would not end.
  ComPtr<IHTMLElement> current(element);
  for (int step = 0; current && step < 100000; ++step) {
    LONG left = 0, top = 0;
    if (SUCCEEDED(current->get_offsetLeft(&left)) && SUCCEEDED(current->get_offsetTop(&top))) {
      *x += left;
      *y += top;
    }
    IHTMLElement* parent = nullptr;
    if (FAILED(current->get_offsetParent(&parent))) parent = nullptr;
    current = ComPtr<IHTMLElement>::Adopt(parent);
  }
}

void GetElementPosition(IHTMLElement* element, int* x, int* y) {
  if (!x || !y) return;
  *x = *y = 0;
  GetElementPositionOnBody(element, x, y);
}

void GetElementPosition(IHTMLElement* element, gfx::Rect* rect) {
  if (!rect) return;
  int x = 0, y = 0;
  GetElementPosition(element, &x, &y);
  LONG width = 0, height = 0;
  if (element) {
    if (FAILED(element->get_offsetWidth(&width))) width = 0;
    if (FAILED(element->get_offsetHeight(&height))) height = 0;
  }
  *rect = gfx::Rect{x, y, x + width, y + height};
}

int CheckHTMLEditCmndStatus(IDispatch* document, unsigned long command, unsigned int mask, bool* result) {
  auto target = webtext::QueryAs<IOleCommandTarget>(document, IID_IOleCommandTarget);
  if (!target || !result) return 0;
  OLECMD state{static_cast<ULONG>(command), 0};
  if (SUCCEEDED(target->QueryStatus(&CGID_MSHTML, 1, &state, nullptr))) *result = (state.cmdf & mask) != 0;
  return 0;
}

void CreateTxtRange(IHTMLElement* element, IHTMLTxtRange** range) {
  if (!element || !range) return;
  IDispatch* owner = nullptr;
  if (FAILED(element->get_document(&owner))) owner = nullptr;
  auto document = webtext::QueryAs<IHTMLDocument2>(ComPtr<IDispatch>::Adopt(owner).get(), IID_IHTMLDocument2);
  if (!document) return;
  IHTMLElement* found = nullptr;
  if (FAILED(document->get_body(&found))) found = nullptr;
  auto body = webtext::QueryAs<IHTMLBodyElement>(ComPtr<IHTMLElement>::Adopt(found).get(), IID_IHTMLBodyElement);
  if (!body) return;
  IHTMLTxtRange* made = nullptr;
  if (FAILED(body->createTextRange(&made)) || !made) return;
  ComPtr<IHTMLTxtRange> text = ComPtr<IHTMLTxtRange>::Adopt(made);
  text->moveToElementText(element);
  *range = text.Detach();
}

void MoveCaret(IHTMLElement* element, int flags) {
  if (!element) return;
  IDispatch* owner = nullptr;
  if (FAILED(element->get_document(&owner))) owner = nullptr;
  ComPtr<IDispatch> document = ComPtr<IDispatch>::Adopt(owner);
  auto markup = webtext::QueryAs<IMarkupServices>(document.get(), IID_IMarkupServices);
  auto display = webtext::QueryAs<IDisplayServices>(document.get(), IID_IDisplayServices);
  if (!markup || !display) return;
  IMarkupPointer* rawMarkup = nullptr;
  if (FAILED(markup->CreateMarkupPointer(&rawMarkup))) rawMarkup = nullptr;
  ComPtr<IMarkupPointer> at = ComPtr<IMarkupPointer>::Adopt(rawMarkup);
  if (!at || FAILED(at->MoveAdjacentToElement(element, (flags & 4) ? ELEM_ADJ_AfterBegin : ELEM_ADJ_BeforeEnd))) return;
  IDisplayPointer* rawDisplay = nullptr;
  if (FAILED(display->CreateDisplayPointer(&rawDisplay))) rawDisplay = nullptr;
  ComPtr<IDisplayPointer> shown = ComPtr<IDisplayPointer>::Adopt(rawDisplay);
  if (!shown || FAILED(shown->MoveToMarkupPointer(at.get(), nullptr))) return;
  IHTMLCaret* rawCaret = nullptr;
  if (FAILED(display->GetCaret(&rawCaret))) rawCaret = nullptr;
  ComPtr<IHTMLCaret> caret = ComPtr<IHTMLCaret>::Adopt(rawCaret);
  if (caret) caret->MoveCaretToPointerEx(shown.get(), (flags & 1) != 0, (flags & 2) != 0, CARET_DIRECTION_SAME);
}
