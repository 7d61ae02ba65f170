#pragma once
// The host-handler slot of the browser: the owner's IDocHostUIHandler decides context
// menus, host flags, the external object, and which keys the browser may act on. A
// handler is installed on each document with ICustomDoc::SetUIHandler (a new document
// forgets it); HtmlBrowser::SetHostHandler gives the one asked when a document has none.

#include "platform/base/Com.h"
#include "platform/html/mshtml/MsHtmlEdit.h"

// A window message as the browser's key handling sees it.
struct MSG {
  void* hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};

constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;

struct DOCHOSTUIINFO {
  ULONG cbSize;
  DWORD dwFlags;
  DWORD dwDoubleClick;
  OLECHAR* pchHostCss;
  OLECHAR* pchHostNS;
};

constexpr DWORD DOCHOSTUIFLAG_SCROLL_NO = 0x8;
constexpr DWORD DOCHOSTUIFLAG_IME_ENABLE_RECONVERSION = 0x20000;
constexpr DWORD DOCHOSTUIFLAG_THEME = 0x40000;
constexpr DWORD CONTEXT_MENU_DEFAULT = 0;

struct IOleInPlaceActiveObject;
struct IOleInPlaceFrame;
struct IOleInPlaceUIWindow;
struct IDropTarget;
struct IDataObject;

inline constexpr IID IID_IDocHostUIHandler{
    0xBD3F23C0, 0xD43E, 0x11CF, {0x89, 0x3B, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x1A}};
inline constexpr IID IID_ICustomDoc{0x3050F3F0, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};
struct IDocHostUIHandler : IUnknown {
  // S_OK: the handler showed (or suppressed) the menu; anything else lets the browser show its own.
  virtual HRESULT ShowContextMenu(DWORD id, POINT* point, IUnknown* target, IDispatch* object) = 0;
  virtual HRESULT GetHostInfo(DOCHOSTUIINFO* info) = 0;
  virtual HRESULT ShowUI(DWORD id, IOleInPlaceActiveObject* active, IOleCommandTarget* target, IOleInPlaceFrame* frame,
                         IOleInPlaceUIWindow* doc) = 0;
  virtual HRESULT HideUI() = 0;
  virtual HRESULT UpdateUI() = 0;
  virtual HRESULT EnableModeless(BOOL enable) = 0;
  virtual HRESULT OnDocWindowActivate(BOOL activate) = 0;
  virtual HRESULT OnFrameWindowActivate(BOOL activate) = 0;
  virtual HRESULT ResizeBorder(const void* border, IOleInPlaceUIWindow* window, BOOL frame) = 0;
  // S_OK withholds the key from the browser; S_FALSE lets it act.
  virtual HRESULT TranslateAccelerator(const MSG* msg, const GUID* group, DWORD command) = 0;
  virtual HRESULT GetOptionKeyPath(LPOLESTR* key, DWORD reserved) = 0;
  virtual HRESULT GetDropTarget(IDropTarget* drop, IDropTarget** target) = 0;
  virtual HRESULT GetExternal(IDispatch** external) = 0;
  virtual HRESULT TranslateUrl(DWORD translate, LPOLESTR url, LPOLESTR* out) = 0;
  virtual HRESULT FilterDataObject(IDataObject* object, IDataObject** out) = 0;
};

// Answered by every document of the engine.
struct ICustomDoc : IUnknown {
  virtual HRESULT SetUIHandler(IDocHostUIHandler* handler) = 0;  // null removes it
};

namespace html::browser {
// The handler installed on the document (with a reference), or null.
IDocHostUIHandler* UIHandlerOf(IUnknown* document);
}  // namespace html::browser
