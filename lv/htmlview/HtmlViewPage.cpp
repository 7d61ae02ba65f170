// The page load of an HTML view: the host handler, the DOM event wiring, the designers
// and the edit options of the page's mode, and the browser's events passed to hooks.

#include "lv/htmlview/HtmlFunctionObject.h"
#include "lv/htmlview/HtmlView.h"
#include "lv/viewbase/DocHostUIHandler.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "platform/html/mshtml/MsHtmlEdit.h"
#include "platform/vcl/Forms.h"
#include "platform/webctl/CppWebBrowser.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlUtil.h"

using platform::ComPtr;

namespace {

// The ids the body's function objects carry: the events' standard DISPIDs.
enum EBodyEvent : int {
  kClick = -600,
  kDblClick = -601,
  kKeyDown = -602,
  kKeyPress = -603,
  kKeyUp = -604,
  kMouseDown = -605,
  kMouseMove = -606,
  kMouseUp = -607,
  kScroll = 1014,
  kDrag = 1050,
  kDragStart = -2147418101,
  kDragEnd = 1051,
  kDragEnter = 1052,
  kDragOver = 1053,
  kDragLeave = 1054,
  kDrop = 1055,
  kResizeStart = 1064,
  kResizeEnd = 1065,
  kSelectionChange = 1037,
};

// The zero-border command is for browsers before this version.
constexpr int kZeroBorderBrowserVersion = 8;

// One row of the wiring table in WireDomEvents. The id comes back to the handler as its first
// argument, which is how one handler serves many events and tells them apart.
struct TBodyEventRow {
  const char16_t* name;
  EBodyEvent id;
  void (THtmlView::*handler)(int, IDispatch*, VARIANT*);
};

// Adopt takes over the reference that get_body hands out, so nothing has to release it by hand.
// The result is empty when there is no document or no body, and callers must allow for that.
ComPtr<IHTMLElement> Body(IHTMLDocument2* document) {
  IHTMLElement* body = nullptr;
  if (!document || FAILED(document->get_body(&body))) return {};
  return ComPtr<IHTMLElement>::Adopt(body);
}

// Cancels the default action of the event being dispatched: the handler's result says so,
// and so does the event's return value, which is what the engine reads.
void Cancel(IHTMLDocument2* document, VARIANT* result) {
  // The result slot is optional. The event's own return value below is set with or without it.
  if (result) {
    result->vt = VT_BOOL;
    result->boolVal = VARIANT_FALSE;
  }
  // The event object is reached through the window, which has one only while an event is being
  // dispatched. Cancel therefore works only when it is called from inside a handler, not from
  // deferred work.
  IHTMLWindow2* window = nullptr;
  if (!document || FAILED(document->get_parentWindow(&window)) || !window) return;
  auto heldWindow = ComPtr<IHTMLWindow2>::Adopt(window);
  IHTMLEventObj* event = nullptr;
  if (FAILED(window->get_event(&event)) || !event) return;
  auto heldEvent = ComPtr<IHTMLEventObj>::Adopt(event);
  VARIANT no{};
  no.vt = VT_BOOL;
  no.boolVal = VARIANT_FALSE;
  event->put_returnValue(no);
}

}  // namespace

// Runs the steps of a finished load in order: host handler, events, focus, designers, edit
// options. The hook comes last, so that a derived view finds the page wired and in its mode when
// DoDocumentComplete is called.
void THtmlView::OnDocumentComplete() {
  auto document = Document();
  if (!document) return;
  m_hostHandler->AttachToDocument();
  WireDomEvents(document.get());
  // A page that finishes loading while another application is in front does not ask for the focus.
  if (vcl::Application && vcl::Application->Active()) HtmlSetFocus(document.get());
  // The processor's doubles are IEEE through SSE on x86-64: there is no extended precision
  // to set after the load.
  BindDesigners(document.get());
  ApplyEditOptions();
  DoDocumentComplete();
}

void THtmlView::WireDomEvents(IHTMLDocument2* document) {
  // The selection event hangs on the document, not the body, and is attached before the body is
  // tested. A page without a usable body still reports its selection changes.
  CHtmlFunctionObject2<THtmlView>::Attach(this, &THtmlView::OnSelectionChangeEvent, kSelectionChange, document,
                                          u"onselectionchange");
  auto body = Body(document);
  // The queried interface is not kept: the query only tests that there is a body and that it is an
  // IHTMLElement2.
  if (!webtext::QueryAs<IHTMLElement2>(body.get(), IID_IHTMLElement2)) return;
  // Each name must stand beside the id its handler expects, because the handlers switch on the id
  // alone and never see the name.
  static constexpr TBodyEventRow kEvents[] = {
      {u"onclick", kClick, &THtmlView::OnBodyEvent},
      {u"ondblclick", kDblClick, &THtmlView::OnBodyEvent},
      {u"onmousedown", kMouseDown, &THtmlView::OnBodyEvent},
      {u"onmousemove", kMouseMove, &THtmlView::OnBodyEvent},
      {u"onmouseup", kMouseUp, &THtmlView::OnBodyEvent},
      {u"ondrag", kDrag, &THtmlView::OnDragEvent},
      {u"ondragstart", kDragStart, &THtmlView::OnDragEvent},
      {u"ondragend", kDragEnd, &THtmlView::OnDragEvent},
      {u"ondragenter", kDragEnter, &THtmlView::OnDragEvent},
      {u"ondragleave", kDragLeave, &THtmlView::OnDragEvent},
      {u"ondragover", kDragOver, &THtmlView::OnDragEvent},
      {u"ondrop", kDrop, &THtmlView::OnDragEvent},
      {u"onscroll", kScroll, &THtmlView::OnBodyEvent},
      {u"onkeyup", kKeyUp, &THtmlView::OnBodyEvent},
      {u"onkeydown", kKeyDown, &THtmlView::OnBodyEvent},
      {u"onkeypress", kKeyPress, &THtmlView::OnBodyEvent},
      {u"onresizestart", kResizeStart, &THtmlView::OnResizeEvent},
      {u"onresizeend", kResizeEnd, &THtmlView::OnResizeEvent},
  };
  for (const TBodyEventRow& row : kEvents)
    CHtmlFunctionObject<THtmlView>::Attach(this, row.handler, row.id, body.get(), document, row.name);
}

void THtmlView::BindDesigners(IHTMLDocument2* document) {
  const LONG window = static_cast<LONG>(wbBrowser->Handle());
  // The table designer gets the document in design mode only and null otherwise, while the
  // selector and the behaviour factory get it in both modes. Each of the three may be absent.
  if (m_tableDesigner) m_tableDesigner->SetDoc(m_designMode ? document : nullptr, window);
  if (m_tableSelector) m_tableSelector->SetDoc(document, window);
  if (m_behaviorFactory) m_behaviorFactory->SetDoc(document);
}

void THtmlView::ApplyEditOptions() {
  // Reading and designing exclude each other here: a page that is read gets atomic selection and
  // no caret, and returns before any of the designer's options is sent.
  if (!m_designMode) {
    ExecCommand(IDM_ATOMICSELECTION, OLECMDEXECOPT_DODEFAULT);
    HideCaret(Document().get());
    return;
  }
  // Version 7 is still sent the command, version 8 is not. The flag travels as the command's
  // argument, so hiding the borders is sent as explicitly as showing them.
  if (GetIEMajorVersion() < kZeroBorderBrowserVersion) {
    VARIANT show{};
    show.vt = VT_BOOL;
    show.boolVal = m_showZeroBorders ? VARIANT_TRUE : VARIANT_FALSE;
    ExecCommand(IDM_SHOWZEROBORDERATDESIGNTIME, OLECMDEXECOPT_DONTPROMPTUSER, &show);
  }
  ExecCommand(IDM_DISABLE_EDITFOCUS_UI, OLECMDEXECOPT_DODEFAULT);
  ExecCommand(IDM_MULTIPLESELECTION, OLECMDEXECOPT_DODEFAULT);
}

void THtmlView::OnSelectionChangeEvent(int) { DoSelectionChange(); }

void THtmlView::OnBodyEvent(int eventId, IDispatch*, VARIANT*) {
  switch (eventId) {
    case kClick: return DoClick();
    case kDblClick: return DoDblClick();
    // For a press, a move and a release the view's own handling runs before the hook, so a hook
    // sees the state already brought up to date.
    case kMouseDown: OnLeftButtonDown(); return DoMouseDown();
    case kMouseMove: OnMouseMoveScroll(); return DoMouseMove();
    case kMouseUp: OnLeftButtonUp(); return DoMouseUp();
    case kKeyUp: return DoKeyUp();
    case kKeyDown: return DoKeyDown();
    case kKeyPress: return DoKeyPress();
    // The page has scrolled, so the bars follow it. UpdateScrollBars reads scrollTop but does not
    // write it, so this does not scroll the page again. With false, the browser's width is set
    // anew only if the page's width differs from the one OnUpdateCommands last stored.
    case kScroll: return UpdateScrollBars(false);
    default: return;
  }
}

void THtmlView::OnDragEvent(int eventId, IDispatch* element, VARIANT* result) {
  auto html = webtext::QueryAs<IHTMLElement>(element, IID_IHTMLElement);
  // The hooks receive this by reference. Unless one sets it to true, the engine's default action
  // goes ahead.
  bool cancel = false;
  switch (eventId) {
    case kDrag:
      // During a drag the page may get no onmouseup, so the button is marked as released here
      // instead of waiting for kMouseUp.
      m_leftButtonDown = false;
      DoDrag(html.get(), cancel);
      break;
    case kDragStart: DoDragStart(html.get(), cancel); break;
    case kDragEnd: DoDragEnd(html.get(), cancel); break;
    case kDragEnter: DoDragEnter(html.get(), cancel); break;
    case kDragLeave: DoDragLeave(html.get(), cancel); break;
    case kDragOver: DoDragOver(html.get(), cancel); break;
    // This stands for kDrop, the one id of the seven wired to this handler that has no case. A
    // further drag event added to the table needs its own case, or it would arrive as a drop.
    default: DoDrop(html.get(), cancel); break;
  }
  if (cancel) Cancel(Document().get(), result);
}

void THtmlView::OnResizeEvent(int eventId, IDispatch* element, VARIANT* result) {
  auto html = webtext::QueryAs<IHTMLElement>(element, IID_IHTMLElement);
  bool cancel = false;
  // Only two ids are wired to this handler, so whatever is not the start is the end.
  if (eventId == kResizeStart)
    DoResizeStart(html.get(), cancel);
  else
    DoResizeEnd(html.get(), cancel);
  if (cancel) Cancel(Document().get(), result);
}

// The function objects listen to the window's "onunload": the unload is dispatched there,
// where a page that goes away dispatches it too.
void THtmlView::OnFormClose() {
  // Set before anything else and even without a document: OnFormResize returns at once when it is
  // set, so a closing view is not laid out again.
  m_closing = true;
  auto document = Document();
  auto* node = document ? html::NodeFromInterface(document.get()) : nullptr;
  // The type test is what makes the downcast to html::Document below valid.
  if (!node || node->Type() != html::NodeType::Document) return;
  html::EventInfo unload;
  unload.type = u"onunload";
  html::DispatchWindowEvent(static_cast<html::Document&>(*node), unload);
}

void THtmlView::OnNavigationComplete() { DoNavigationComplete(); }
void THtmlView::OnNavigationError() { DoNavigationError(); }
void THtmlView::OnPreFileDownload() { DoPreFileDownload(); }
void THtmlView::OnCommandStateChange(int command, VARIANT_BOOL enable) { DoCommandStateChange(command, enable); }

void THtmlView::OnBeforeNavigate2(const VARIANT* url, VARIANT_BOOL* cancel) {
  // The address counts only as a non-null BSTR inside the variant. For anything else the hook
  // still runs, with an empty string.
  const bool text = url && url->vt == VT_BSTR && url->bstrVal;
  bool refuse = false;
  DoBeforeNavigate(text ? std::u16string(url->bstrVal, platform::SysStringLen(url->bstrVal)) : u"", refuse);
  // The flag is only ever raised. When the hook does not refuse, the value the caller put there
  // stays as it was.
  if (cancel && refuse) *cancel = VARIANT_TRUE;
}

void THtmlView::OnNewWindow(IDispatch** newWindow, VARIANT_BOOL* cancel) {
  bool refuse = false;
  DoNewWindow(newWindow, refuse);
  if (cancel && refuse) *cancel = VARIANT_TRUE;
}
