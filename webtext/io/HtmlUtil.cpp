#include "webtext/io/HtmlUtil.h"

#include "groundwork/DebugHelper.h"
#include "groundwork/HtmlUtil.h"
#include "platform/base/Ascii.h"
#include "platform/html/mshtml/MsHtmlEdit.h"
#include "platform/vcl/Classes.h"
#include "platform/webctl/CppWebBrowser.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"

using platform::ComPtr;

void GetElementPositionOnBody(IHTMLElement* element, int* x, int* y) {
  if (!x || !y) return;
  // Offset parents form a chain to the body. The offsets of an element whose offset parent
  // is the body are page positions already, so the body's own offset counts only when it
  // is the element asked about. The bound stops a chain that would not end.
  ComPtr<IHTMLElement> current(element);
  for (int step = 0; current && step < 100000; ++step) {
    if (step > 0 && platform::EqualsNoCaseAscii(webtext::TagName(current.get()), u"BODY")) break;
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

namespace {

ComPtr<IHTMLDocument2> DocumentOf(IHTMLElement* element) {
  IDispatch* owner = nullptr;
  if (!element || FAILED(element->get_document(&owner))) return {};
  return webtext::QueryAs<IHTMLDocument2>(ComPtr<IDispatch>::Adopt(owner).get(), IID_IHTMLDocument2);
}

// The body's vertical scroll offset; false when it cannot be read.
bool BodyScrollTop(IHTMLDocument2* document, int* top) {
  IHTMLElement* found = nullptr;
  if (!document || FAILED(document->get_body(&found))) return false;
  auto body = webtext::QueryAs<IHTMLElement2>(ComPtr<IHTMLElement>::Adopt(found).get(), IID_IHTMLElement2);
  LONG scroll = 0;
  if (!body || FAILED(body->get_scrollTop(&scroll))) return false;
  *top = scroll;
  return true;
}

ComPtr<IHTMLWindow3> WindowOf(IHTMLDocument2* document) {
  IHTMLWindow2* window = nullptr;
  if (!document || FAILED(document->get_parentWindow(&window))) return {};
  return webtext::QueryAs<IHTMLWindow3>(ComPtr<IHTMLWindow2>::Adopt(window).get(), IID_IHTMLWindow3);
}

// The window's screen position; false unless both halves can be read.
bool ScreenPosition(IHTMLWindow3* window, int* left, int* top) {
  LONG x = 0, y = 0;
  if (!window || FAILED(window->get_screenLeft(&x)) || FAILED(window->get_screenTop(&y))) return false;
  *left = x;
  *top = y;
  return true;
}

}  // namespace

void GetElementPositionOnClient(IHTMLElement* element, int* x, int* y) {
  int scroll = 0;
  if (!x || !y || !BodyScrollTop(DocumentOf(element).get(), &scroll)) return;
  GetElementPosition(element, x, y);
  *y -= scroll;
}

void GetElementPositionOnClient(IHTMLElement* element, gfx::Rect* rect) {
  if (!rect) return;
  GetElementPosition(element, rect);
  int scroll = 0;
  if (!BodyScrollTop(DocumentOf(element).get(), &scroll)) {
    *rect = gfx::Rect{0, 0, rect->right - rect->left, rect->bottom - rect->top};
    return;
  }
  rect->top -= scroll;
  rect->bottom -= scroll;
}

void GetElementPositionOnScreen(IHTMLElement* element, int* x, int* y) {
  if (!x || !y) return;
  *x = *y = 0;
  ComPtr<IHTMLDocument2> document = DocumentOf(element);
  ComPtr<IHTMLWindow3> window = WindowOf(document.get());
  if (!window) return;
  GetElementPosition(element, x, y);
  GetScreenOffsets(document.get(), x, y, TScroll::kSubtract);
}

void GetElementPositionOnScreen(IHTMLElement* element, gfx::Rect* rect) {
  ComPtr<IHTMLDocument2> document = DocumentOf(element);
  ComPtr<IHTMLWindow3> window = WindowOf(document.get());
  if (!rect || !window) return;
  GetElementPosition(element, rect);
  int left = 0, top = 0, scroll = 0;
  if (!ScreenPosition(window.get(), &left, &top)) return;
  BodyScrollTop(document.get(), &scroll);
  *rect = gfx::Rect{rect->left + left, rect->top + top - scroll, rect->right + left, rect->bottom + top - scroll};
}

void GetElementPositionOnScreen(IHTMLElement* element, int* x, int* y, int dx, int dy) {
  if (!x || !y) return;
  *x = *y = 0;
  if (!element) return;
  GetElementPosition(element, x, y);
  *x += dx;
  *y += dy;
}

void GetScreenOffsets(IHTMLDocument2* document, int* x, int* y, TScroll scroll) {
  int left = 0, top = 0;
  if (!document || !x || !y || !ScreenPosition(WindowOf(document).get(), &left, &top)) return;
  *x += left;
  *y += top;
  int offset = 0;
  if (scroll == TScroll::kSubtract && BodyScrollTop(document, &offset)) *y -= offset;
}

HRESULT GetElementSize(IHTMLElement* element, int* width, int* height) {
  if (!element) {
    DebugHlpr_MASSERT("pElement", "HtmlUtil", __LINE__);
    return E_POINTER;
  }
  LONG w = 0, h = 0;
  HRESULT hr = element->get_offsetWidth(&w);
  if (FAILED(hr)) return hr;
  hr = element->get_offsetHeight(&h);
  if (FAILED(hr)) return hr;
  if (width) *width = w;
  if (height) *height = h;
  return S_OK;
}

namespace {

int InputControlType(IHTMLElement* element) {
  auto input = webtext::QueryAs<IHTMLInputElement>(element, IID_IHTMLInputElement);
  ATL::CComBSTR type;
  if (!input || FAILED(input->get_type(&type.m_str))) return kHtmlNoControl;
  std::u16string kind = webtext::BstrText(type);
  if (kind == u"text") return kHtmlTextInput;
  if (kind == u"checkbox") return kHtmlCheckBox;
  if (kind == u"radio") return kHtmlOptionGroup;
  return kHtmlNoControl;
}

}  // namespace

int GetHTMLControlType(IHTMLElement* element) {
  const std::u16string tag = webtext::TagName(element);
  if (tag == u"INPUT") return InputControlType(element);
  if (tag == u"TEXTAREA") return kHtmlTextArea;
  if (tag == u"IMG") return kHtmlImage;
  if (tag == u"OBJECT") return kHtmlObject;
  if (tag == u"SELECT") {
    auto select = webtext::QueryAs<IHTMLSelectElement>(element, IID_IHTMLSelectElement);
    ATL::CComBSTR type;
    if (select) select->get_type(&type.m_str);
    return webtext::BstrText(type) == u"select-multiple" ? kHtmlListBox : kHtmlDropDown;
  }
  const std::u16string control = GetHTMLNodeAttributeText(element, u"clv:control");
  if (tag == u"SPAN" && control == u"check") return kHtmlCheckBox;
  if (tag == u"SPAN" && control == u"optiongroup") return kHtmlOptionGroup;
  if (tag == u"SPAN" && control == u"formula") return kHtmlFormula;
  if (tag == u"DIV" && control == u"richtext") return kHtmlRichText;
  return kHtmlNoControl;
}

bool IsInListEditMode(IDispatch* document) {
  auto target = webtext::QueryAs<IOleCommandTarget>(document, IID_IOleCommandTarget);
  if (!target) return false;
  OLECMD states[2] = {{IDM_ORDERLIST, 0}, {IDM_UNORDERLIST, 0}};
  if (FAILED(target->QueryStatus(&CGID_MSHTML, 2, states, nullptr))) return false;
  return ((states[0].cmdf | states[1].cmdf) & OLECMDF_LATCHED) != 0;
}

void HtmlSetFocus(IHTMLDocument2* document) {
  IHTMLWindow2* window = nullptr;
  if (!document || FAILED(document->get_parentWindow(&window)) || !window) return;
  ComPtr<IHTMLWindow2>::Adopt(window)->focus();
}

bool IsWebPageOrWebFile(const char16_t* path, const char16_t* extensions) {
  if (!path) return false;
  const std::u16string upper = platform::AsciiUpper(path);
  if (upper.rfind(u"HTTP://", 0) == 0 || upper.rfind(u"HTTPS://", 0) == 0) return true;
  const std::u16string file(path);
  const std::size_t dot = file.find_last_of(u'.');
  const std::size_t slash = file.find_last_of(u"/\\");
  if (dot == std::u16string::npos || (slash != std::u16string::npos && slash > dot)) return false;
  const std::u16string extension = platform::AsciiLower(file.substr(dot));
  vcl::TStringList items;
  items.SetCommaText(extensions ? extensions : u"");
  for (int i = 0; i < items.Count(); ++i)
    if (items.Strings(i) == extension) return true;
  return false;
}

std::u16string HtmlEscape(const std::u16string& text, bool spaces, bool lineBreaks, bool dashes) {
  return groundwork::HtmlEscape(text.c_str(), spaces, lineBreaks, dashes);
}

bool FindElementByID(const std::u16string& id, IUnknown* document, IHTMLElement** element) {
  auto document3 = webtext::QueryAs<IHTMLDocument3>(document, IID_IHTMLDocument3);
  if (!document3 || !element) return false;
  IHTMLElement* found = nullptr;
  if (FAILED(document3->getElementById(ATL::CComBSTR(id.c_str()), &found)) || !found) return false;
  *element = found;
  return true;
}

bool FindElementByID(const std::u16string& id, vcl::TCppWebBrowser* browser, IHTMLElement** element) {
  return browser && FindElementByID(id, browser->Document(), element);
}
