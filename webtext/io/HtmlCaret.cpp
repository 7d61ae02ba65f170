// The caret, the selection and text ranges inside controls (declared in HtmlUtil.h).
#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "platform/base/DataObject.h"
#include "platform/vcl/Forms.h"
#include "platform/webctl/CppWebBrowser.h"
#include "webtext/dom/HtmlEvents.h"
#include "webtext/dom/HtmlLoading.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlUtil.h"

using platform::ComPtr;
using webtext::QueryAs;

namespace {

// The most characters a range start is moved back to find its distance from the start.
constexpr LONG kMaxMoveBack = 1000000;
// Moving by characters stops after this many steps even when a move makes no progress.
constexpr int kMaxCharacterSteps = 1000000;

const ATL::CComBSTR kCharacter(u"character");

LONG Compare(IHTMLTxtRange* a, const char16_t* how, IHTMLTxtRange* b) {
  LONG result = -2;
  if (FAILED(a->compareEndPoints(ATL::CComBSTR(how), b, &result))) return -2;
  return result;
}

ComPtr<IHTMLTxtRange> SelectionRange(IHTMLDocument2* document) {
  IHTMLSelectionObject* raw = nullptr;
  if (!document || FAILED(document->get_selection(&raw)) || !raw) return {};
  auto selection = ComPtr<IHTMLSelectionObject>::Adopt(raw);
  IDispatch* range = nullptr;
  if (FAILED(selection->createRange(&range))) return {};
  return QueryAs<IHTMLTxtRange>(ComPtr<IDispatch>::Adopt(range).get(), IID_IHTMLTxtRange);
}

ComPtr<IHTMLDocument2> DocumentOf(IHTMLElement* element) {
  IDispatch* owner = nullptr;
  if (!element || FAILED(element->get_document(&owner))) return {};
  return QueryAs<IHTMLDocument2>(ComPtr<IDispatch>::Adopt(owner).get(), IID_IHTMLDocument2);
}

ComPtr<IHTMLTxtRange> ElementRange(IHTMLElement* element) {
  IHTMLTxtRange* range = nullptr;
  CreateTxtRange(element, &range);
  return ComPtr<IHTMLTxtRange>::Adopt(range);
}

ComPtr<IHTMLTxtRange> SelectionOf(IHTMLElement* element) {
  IHTMLTxtRange* range = nullptr;
  CreateTxtRangeFromSelection(DocumentOf(element).get(), &range);
  return ComPtr<IHTMLTxtRange>::Adopt(range);
}

int TextLength(IHTMLTxtRange* range) {
  ATL::CComBSTR text;
  if (FAILED(range->get_text(&text.m_str))) return 0;
  return static_cast<int>(text.Length());
}

// Moves the start of `range` one character at a time while it lies before the given end
// point of `limit` ("StartToStart" or "StartToEnd"); the characters moved.
int StepStartUntil(IHTMLTxtRange* range, const char16_t* how, IHTMLTxtRange* limit) {
  int moved = 0;
  for (int step = 0; step < kMaxCharacterSteps && Compare(range, how, limit) < 0; ++step) {
    LONG actual = 0;
    if (FAILED(range->moveStart(kCharacter, 1, &actual)) || actual == 0) break;
    moved += actual;
  }
  return moved;
}

ComPtr<IDisplayServices> DisplayOf(IDispatch* document) {
  return QueryAs<IDisplayServices>(document, IID_IDisplayServices);
}

ComPtr<IHTMLCaret> CaretOf(IDispatch* document) {
  auto display = DisplayOf(document);
  IHTMLCaret* caret = nullptr;
  if (!display || FAILED(display->GetCaret(&caret))) return {};
  return ComPtr<IHTMLCaret>::Adopt(caret);
}

}  // namespace

void CreateTxtRangeFromSelection(IHTMLDocument2* document, IHTMLTxtRange** range) {
  if (!range) return;
  ComPtr<IHTMLTxtRange> selected = SelectionRange(document);
  IHTMLTxtRange* copy = nullptr;
  if (selected && SUCCEEDED(selected->duplicate(&copy))) *range = copy;
}

bool DoesRangeOverlap(IHTMLTxtRange* a, IHTMLTxtRange* b) {
  if (!a || !b) return false;
  const LONG startStart = Compare(a, u"StartToStart", b), startEnd = Compare(a, u"StartToEnd", b);
  const LONG endStart = Compare(a, u"EndToStart", b), endEnd = Compare(a, u"EndToEnd", b);
  if (startStart >= 0 && endEnd <= 0) return true;  // a within b
  if (startStart <= 0 && endEnd >= 0) return true;  // a holds b
  if (endStart >= 0 && endEnd <= 0) return true;    // a's end within b
  return startStart >= 0 && startEnd <= 0;          // a's start within b
}

void GetRelativeSelectionRangePos(IHTMLElement* element, int* start, int* length) {
  if (!element || !start || !length) return;
  ComPtr<IHTMLTxtRange> text = ElementRange(element), selection = SelectionOf(element);
  if (!text || !selection) return;
  if (Compare(text.get(), u"StartToStart", selection.get()) > 0 ||
      Compare(text.get(), u"EndToEnd", selection.get()) < 0)
    return;
  *start = StepStartUntil(text.get(), u"StartToStart", selection.get());
  *length = StepStartUntil(text.get(), u"StartToEnd", selection.get());
}

void SetRelativeSelectionRangePos(IHTMLElement* element, int start, int length) {
  ComPtr<IHTMLTxtRange> text = ElementRange(element);
  if (!text) return;
  LONG actual = 0;
  for (int moved = 0; moved < start && SUCCEEDED(text->moveStart(kCharacter, 1, &actual)) && actual > 0;)
    moved += actual;
  text->collapse(VARIANT_TRUE);
  for (int covered = 0; covered < length && SUCCEEDED(text->moveEnd(kCharacter, 1, &actual)) && actual > 0;)
    covered += actual;
  text->select();
}

void GetInputCursorPos(IHTMLInputElement* input, int* start, int* end) {
  if (!start || !end) return;
  *start = *end = 0;
  ComPtr<IHTMLTxtRange> selection = SelectionOf(QueryAs<IHTMLElement>(input, IID_IHTMLElement).get());
  if (!selection) return;
  const int length = TextLength(selection.get());
  LONG moved = 0;
  selection->moveStart(kCharacter, -kMaxMoveBack, &moved);
  *start = static_cast<int>(-moved);
  *end = *start + length;
}

void GetElementCursorPos(IHTMLElement* element, int* start, int* end) {
  if (!start || !end) return;
  *start = *end = 0;
  ComPtr<IHTMLTxtRange> text = ElementRange(element), selection = SelectionOf(element);
  if (!text || !selection) return;
  const int length = TextLength(selection.get());
  LONG textMoved = 0, selectionMoved = 0;
  text->moveStart(kCharacter, -kMaxMoveBack, &textMoved);
  selection->moveStart(kCharacter, -kMaxMoveBack, &selectionMoved);
  *start = static_cast<int>(textMoved - selectionMoved);
  *end = *start + length;
}

int GetElementCursorState(IHTMLElement* element) {
  ComPtr<IHTMLTxtRange> text = ElementRange(element), selection = SelectionOf(element);
  if (!text || !selection) return 0;
  int state = 0;
  if (Compare(text.get(), u"StartToStart", selection.get()) == 0) state |= kCursorAtStart;
  if (Compare(text.get(), u"EndToEnd", selection.get()) == 0) state |= kCursorAtEnd;
  if (TextLength(selection.get()) > 0) state |= kCursorHasText;
  return state;
}

void SelectElementText(IHTMLElement* element) {
  ComPtr<IHTMLTxtRange> text = ElementRange(element);
  if (!text) return;
  if (auto element2 = QueryAs<IHTMLElement2>(element, IID_IHTMLElement2)) element2->focus();
  text->select();
}

void UnselectTxtRange(IDispatch* document) {
  ComPtr<IHTMLTxtRange> selection = SelectionRange(QueryAs<IHTMLDocument2>(document, IID_IHTMLDocument2).get());
  if (!selection) return;
  VARIANT none;
  platform::VariantInit(&none);
  VARIANT_BOOL done = VARIANT_FALSE;
  selection->execCommand(ATL::CComBSTR(u"Unselect"), VARIANT_FALSE, none, &done);
}

void ShowCaret(IDispatch* document, TCaretScroll scroll) {
  if (auto caret = CaretOf(document)) caret->Show(scroll == TCaretScroll::kIntoView);
}

void HideCaret(IDispatch* document) {
  if (auto caret = CaretOf(document)) caret->Hide();
}

bool GetCaretPosition(IDispatch* document, int* x, int* y) {
  auto caret = CaretOf(document);
  POINT at{0, 0};
  if (!caret || !x || !y || FAILED(caret->GetLocation(&at, TRUE))) return false;
  *x = at.x;
  *y = at.y;
  return true;
}

bool GetDroppedData(IDispatch* document, unsigned int format, std::string& out) {
  IHTMLEventObj* raw = nullptr;
  GetLastEvent(document, &raw);
  auto event = QueryAs<IHTMLEventObj2>(ComPtr<IHTMLEventObj>::Adopt(raw).get(), IID_IHTMLEventObj2);
  IHTMLDataTransfer* transfer = nullptr;
  if (!event || FAILED(event->get_dataTransfer(&transfer)) || !transfer) return false;
  auto services = QueryAs<IServiceProvider>(ComPtr<IHTMLDataTransfer>::Adopt(transfer).get(), IID_IServiceProvider);
  IDataObject* data = nullptr;
  if (!services || FAILED(services->QueryService(IID_IDataObject, IID_IDataObject, reinterpret_cast<void**>(&data))))
    return false;
  std::string bytes;
  if (!platform::ReadDataBlock(ComPtr<IDataObject>::Adopt(data).get(), format, bytes)) return false;
  out += bytes;
  return true;
}

namespace {

// The browser control below `parent` (or `parent` itself) whose browser object is `browser`.
vcl::TCppWebBrowser* FindBrowserControl(vcl::TWinControl* parent, IWebBrowser2* browser) {
  if (auto* control = dynamic_cast<vcl::TCppWebBrowser*>(parent); control && control->ControlInterface() == browser)
    return control;
  for (int i = 0; i < parent->ControlCount(); ++i)
    if (auto* child = dynamic_cast<vcl::TWinControl*>(parent->Controls(i)))
      if (vcl::TCppWebBrowser* found = FindBrowserControl(child, browser)) return found;
  return nullptr;
}

}  // namespace

vcl::HWND GetBrowserHWND(IHTMLDocument2* document) {
  ComPtr<IWebBrowser2> browser = WebBrowserOfDocument(document);
  if (!browser || !vcl::Screen) return 0;
  for (int i = 0; i < vcl::Screen->FormCount(); ++i)
    if (vcl::TCppWebBrowser* control = FindBrowserControl(vcl::Screen->Forms(i), browser.get()))
      return control->Handle();
  return 0;
}

void RepaintHtmlListCtrls(vcl::HWND browserWindow) {
  auto* control = dynamic_cast<vcl::TCppWebBrowser*>(vcl::FindControl(browserWindow));
  if (!control) return;
  control->InvalidateArea(control->ClientRect());
  control->Repaint();
}
