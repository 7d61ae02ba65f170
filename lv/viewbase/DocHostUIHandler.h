#pragma once
// The host object every embedded browser of the program gets. It decides four things for
// the browser: the context menu (the owning control's popup menu, never the browser's),
// the host flags the page renders with, the object page scripts reach as window.external,
// and which keys the browser may act on itself (the key filter: no reload, new window,
// print, find or properties keys, no history keys, Backspace only where text is edited,
// and the clipboard keys as the clipboard-key mode says).
//
// Reference counted: the owner calls AddRef once after making it and Release once when
// done; the object deletes itself at zero. The browser control and the external object
// are not owned; an owner clears the external object before it frees it. The count is
// atomic; everything else runs on the user-interface thread.

#include <atomic>

#include "platform/html/browser/DocHost.h"

namespace vcl {
class TCppWebBrowser;
}

// When the browser may act on the copy, cut and paste keys itself.
enum EClipboardKeyMode : int {
  ckmNever = 0,         // the owner handles them everywhere
  ckmInTextFields = 1,  // only in text areas and text inputs
  ckmAlways = 2,
};

class CDocHostUIHandlerImpl : public IDocHostUIHandler {
 public:
  explicit CDocHostUIHandlerImpl(vcl::TCppWebBrowser* browser);

  void SetExternal(IDispatch* external) { m_external = external; }
  // Extra DOCHOSTUIFLAG values, set before the first page loads.
  void SetHostFlags(DWORD flags) { m_hostFlags = flags; }
  void SetClipboardKeyMode(EClipboardKeyMode mode) { m_clipboardKeyMode = mode; }
  // The next ShowContextMenu shows nothing.
  void SuppressNextContextMenu() { m_suppressContextMenu = true; }
  // After each completed load: installs the handler on the document and notes whether it
  // is in design mode. Nothing without a control or a document.
  void AttachToDocument();

  HRESULT QueryInterface(REFIID riid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT ShowContextMenu(DWORD id, POINT* point, IUnknown* target, IDispatch* object) override;
  HRESULT GetHostInfo(DOCHOSTUIINFO* info) override;
  HRESULT ShowUI(DWORD id, IOleInPlaceActiveObject* active, IOleCommandTarget* target, IOleInPlaceFrame* frame,
                 IOleInPlaceUIWindow* doc) override;
  HRESULT HideUI() override { return S_OK; }
  HRESULT UpdateUI() override { return E_NOTIMPL; }
  HRESULT EnableModeless(BOOL) override { return E_NOTIMPL; }
  HRESULT OnDocWindowActivate(BOOL) override { return E_NOTIMPL; }
  HRESULT OnFrameWindowActivate(BOOL) override { return E_NOTIMPL; }
  HRESULT ResizeBorder(const void*, IOleInPlaceUIWindow*, BOOL) override { return E_NOTIMPL; }
  // S_FALSE lets the browser act on the key, S_OK withholds it.
  HRESULT TranslateAccelerator(const MSG* msg, const GUID* group, DWORD command) override;
  HRESULT GetOptionKeyPath(LPOLESTR*, DWORD) override { return E_NOTIMPL; }
  HRESULT GetDropTarget(IDropTarget*, IDropTarget**) override { return E_NOTIMPL; }
  HRESULT GetExternal(IDispatch** external) override;
  HRESULT TranslateUrl(DWORD, LPOLESTR, LPOLESTR*) override { return E_NOTIMPL; }
  HRESULT FilterDataObject(IDataObject*, IDataObject**) override { return E_NOTIMPL; }

 private:
  ~CDocHostUIHandlerImpl() override = default;
  bool WithholdsClipboardCommand(DWORD command) const;
  bool WithholdsKey(const MSG& msg) const;
  // Whether the document's active element takes typed text (with `editable`, also
  // content-editable elements).
  enum class EEditable { kTextFields, kTextFieldsOrEditable };
  bool ActiveElementTakesText(EEditable which) const;

  std::atomic<ULONG> m_refCount{0};
  EClipboardKeyMode m_clipboardKeyMode = ckmInTextFields;
  DWORD m_hostFlags = 0;
  vcl::TCppWebBrowser* m_browser;   // not owned
  IDispatch* m_external = nullptr;  // not owned
  bool m_designMode = false;
  bool m_suppressContextMenu = false;
};
