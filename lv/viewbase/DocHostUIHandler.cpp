/*
 * Each callback answers from the handler's few fields and the document the browser holds at that
 * moment. AttachToDocument must run after every load, because it hands this object to the new
 * document and stores the design-mode state that the key filter reads later. TranslateAccelerator
 * joins two tests, one on the command and one on the key message; both may ask which element is
 * active. References gained from queries are adopted or released within the call, except the one
 * GetExternal passes to its caller.
 */
#include "lv/viewbase/DocHostUIHandler.h"

#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"
#include "platform/vcl/Menus.h"
#include "platform/webctl/CppWebBrowser.h"

using platform::ComPtr;

namespace {

constexpr WPARAM kBackspace = 0x08, kEnter = 0x0D, kLeft = 0x25, kRight = 0x27, kF5 = 0x74;

// The page's document, or null.
ComPtr<IHTMLDocument2> DocumentOf(vcl::TCppWebBrowser* browser) {
  if (!browser || !browser->Document()) return {};
  void* document = nullptr;
  if (FAILED(browser->Document()->QueryInterface(IID_IHTMLDocument2, &document))) return {};
  // QueryInterface has already added a reference, so Adopt takes that one over; adding another
  // would keep the document alive for good.
  return ComPtr<IHTMLDocument2>::Adopt(static_cast<IHTMLDocument2*>(document));
}

// Whether the object supports the interface. Only the yes or no matters, so the reference a
// successful query adds is given back at once.
bool Answers(IUnknown* object, REFIID iid) {
  void* answer = nullptr;
  if (!object || FAILED(object->QueryInterface(iid, &answer)) || !answer) return false;
  static_cast<IUnknown*>(answer)->Release();
  return true;
}

bool IsContentEditable(IHTMLElement* element) {
  void* answer = nullptr;
  if (FAILED(element->QueryInterface(IID_IHTMLElement3, &answer)) || !answer) return false;
  auto element3 = ComPtr<IHTMLElement3>::Adopt(static_cast<IHTMLElement3*>(answer));
  VARIANT_BOOL editable = VARIANT_FALSE;
  return SUCCEEDED(element3->get_isContentEditable(&editable)) && editable != VARIANT_FALSE;
}

// The text must be exactly "On"; a failed call, a null string or another value such as "Inherit"
// counts as off. The string belongs to the caller, so it is freed whatever the answer.
bool IsDesignModeOn(IHTMLDocument2& document) {
  BSTR mode = nullptr;
  bool on = SUCCEEDED(document.get_designMode(&mode)) && mode &&
            std::u16string_view(mode, platform::SysStringLen(mode)) == u"On";
  platform::SysFreeString(mode);
  return on;
}

}  // namespace

// The count starts at 0, so the owner's AddRef must come before the browser sees the object;
// otherwise the browser's first matching Release would delete it.
CDocHostUIHandlerImpl::CDocHostUIHandlerImpl(vcl::TCppWebBrowser* browser) : m_browser(browser) {}

HRESULT CDocHostUIHandlerImpl::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_INVALIDARG;
  *object = nullptr;
  if (riid != IID_IUnknown && riid != IID_IDocHostUIHandler) return E_NOINTERFACE;
  *object = static_cast<IDocHostUIHandler*>(this);
  AddRef();
  return S_OK;
}

ULONG CDocHostUIHandlerImpl::AddRef() { return ++m_refCount; }

ULONG CDocHostUIHandlerImpl::Release() {
  // The new count is kept in a local because the member may not be read after the object has
  // deleted itself.
  const ULONG count = --m_refCount;
  if (count == 0) delete this;
  return count;
}

void CDocHostUIHandlerImpl::AttachToDocument() {
  ComPtr<IHTMLDocument2> document = DocumentOf(m_browser);
  if (!document) return;
  void* custom = nullptr;
  if (SUCCEEDED(document->QueryInterface(IID_ICustomDoc, &custom)) && custom) {
    auto doc = ComPtr<ICustomDoc>::Adopt(static_cast<ICustomDoc*>(custom));
    doc->SetUIHandler(this);
  }
  m_designMode = IsDesignModeOn(*document);
}

// S_OK tells the browser that the host has dealt with the menu, so its own stays away even when
// nothing is shown here. The suppress flag covers one call and is cleared by it.
HRESULT CDocHostUIHandlerImpl::ShowContextMenu(DWORD, POINT* point, IUnknown*, IDispatch*) {
  if (m_suppressContextMenu) {
    m_suppressContextMenu = false;
    return S_OK;
  }
  auto* menu = m_browser ? dynamic_cast<vcl::TPopupMenu*>(m_browser->PopupMenu()) : nullptr;
  if (menu && point) menu->Popup(point->x, point->y);
  return S_OK;
}

HRESULT CDocHostUIHandlerImpl::GetHostInfo(DOCHOSTUIINFO* info) {
  if (!info) return E_POINTER;
  info->cbSize = 20;
  // Flags from SetHostFlags are added to these two, so an owner can't switch either of them off.
  info->dwFlags = m_hostFlags | DOCHOSTUIFLAG_IME_ENABLE_RECONVERSION | DOCHOSTUIFLAG_THEME;
  info->dwDoubleClick = 0;
  return S_OK;
}

HRESULT CDocHostUIHandlerImpl::ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                                      IOleInPlaceUIWindow*) {
  return S_OK;
}

HRESULT CDocHostUIHandlerImpl::GetExternal(IDispatch** external) {
  if (!m_external) return E_NOTIMPL;
  if (!external) return E_POINTER;
  void* answer = nullptr;
  HRESULT hr = m_external->QueryInterface(IID_IDispatch, &answer);
  // On success the caller owns the reference the query added; on failure its pointer is left as it
  // was.
  if (SUCCEEDED(hr)) *external = static_cast<IDispatch*>(answer);
  return hr;
}

bool CDocHostUIHandlerImpl::ActiveElementTakesText(EEditable which) const {
  ComPtr<IHTMLDocument2> document = DocumentOf(m_browser);
  IHTMLElement* active = nullptr;
  if (!document || FAILED(document->get_activeElement(&active)) || !active) return false;
  auto element = ComPtr<IHTMLElement>::Adopt(active);
  if (Answers(active, IID_IHTMLTextAreaElement) || Answers(active, IID_IHTMLInputTextElement)) return true;
  return which == EEditable::kTextFieldsOrEditable && IsContentEditable(active);
}

// Commands other than copy, cut and paste pass, and so does everything while there is no document.
// The default branch covers ckmNever.
bool CDocHostUIHandlerImpl::WithholdsClipboardCommand(DWORD command) const {
  if (command != IDM_COPY && command != IDM_CUT && command != IDM_PASTE) return false;
  if (!DocumentOf(m_browser)) return false;
  switch (m_clipboardKeyMode) {
    case ckmInTextFields: return !ActiveElementTakesText(EEditable::kTextFields);
    case ckmAlways: return false;
    default: return true;
  }
}

bool CDocHostUIHandlerImpl::WithholdsKey(const MSG& msg) const {
  const html::browser::KeyModifiers held = html::browser::CurrentKeyModifiers();
  const WPARAM key = msg.wParam;
  if (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) {
    // Letter keys carry the code of their capital letter, so these tests hold with or without
    // Shift.
    if (held.ctrl && (key == 'F' || key == 'N' || key == 'P' || key == 'B' || key == 'I' || key == 'U')) return true;
    if (key == kF5) return true;
    if (held.alt && key == kEnter) return true;
    // Outside editing, Backspace would leave the page. It passes in design mode, where the page
    // itself is being edited, and in text fields or content-editable elements.
    if (key == kBackspace)
      return DocumentOf(m_browser) && !m_designMode && !ActiveElementTakesText(EEditable::kTextFieldsOrEditable);
    return false;
  }
  if (msg.message == WM_SYSKEYDOWN || msg.message == WM_SYSKEYUP) return held.alt && (key == kLeft || key == kRight);
  return false;
}

// With mode ckmInTextFields and a link active, IDM_COPY gives S_OK and the browser copies nothing;
// in a text area the same command gives S_FALSE. A null message skips only the key test.
HRESULT CDocHostUIHandlerImpl::TranslateAccelerator(const MSG* msg, const GUID*, DWORD command) {
  bool withheld = WithholdsClipboardCommand(command) || command == IDM_FIND || command == IDM_PROPERTIES;
  if (msg && WithholdsKey(*msg)) withheld = true;
  return withheld ? S_OK : S_FALSE;
}
