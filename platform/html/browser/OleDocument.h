#pragma once
// The container side of the engine's documents and of the browser: a document's client
// site (IOleObject), its ambient properties (IOleControl), its ready-state notifications
// (IConnectionPointContainer with IPropertyNotifySink), loading and saving through a stream
// (IPersistStreamInit), and the browser object (IWebBrowser2) that the document's
// IServiceProvider gives for IID_IWebBrowserApp.
//
// Loading is synchronous: when IPersistStreamInit::Load returns, the document is whole and
// complete (DISPID_READYSTATE reads VT_I4 4) and every advised IPropertyNotifySink has been
// told OnChanged(DISPID_READYSTATE). A document of a browser loads through its browser (its
// events fire, and scripts run only when the browser trusts stream loads); a document made
// on its own (CreateParserDocument) is a parser only: no scripts, no pictures, no frames,
// nothing fetched.

#include <cstdint>

#include "platform/base/DataObject.h"  // DVASPECT_CONTENT
#include "platform/base/Stream.h"
#include "platform/html/mshtml/MsHtmlEdit.h"

inline constexpr IID IID_IOleClientSite{0x00000118, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IOleObject{0x00000112, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IOleControl{0xB196B288, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
inline constexpr IID IID_IPropertyNotifySink{
    0x9BFBBC02, 0xEFF1, 0x101A, {0x84, 0xED, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
inline constexpr IID IID_IPersistStreamInit{
    0x7FD52380, 0x4E07, 0x101B, {0xAE, 0x2D, 0x08, 0x00, 0x2B, 0x2E, 0xC7, 0x13}};
inline constexpr IID IID_IWebBrowser2{0xD30C1661, 0xCDAF, 0x11D0, {0x8A, 0x3E, 0x00, 0xC0, 0x4F, 0xC9, 0xE2, 0x6E}};
inline constexpr IID IID_IWebBrowserApp{0x0002DF05, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr GUID SID_SWebBrowserApp = IID_IWebBrowserApp;
inline constexpr CLSID CLSID_HTMLDocument{0x25336920, 0x03F9, 0x11CF, {0x8F, 0xD0, 0x00, 0xAA, 0x00, 0x68, 0x6F, 0x13}};

constexpr DISPID DISPID_READYSTATE = -525;
constexpr DISPID DISPID_AMBIENT_USERMODE = -709;
constexpr DISPID DISPID_AMBIENT_DLCONTROL = -5512;

enum READYSTATE : int32_t {
  READYSTATE_UNINITIALIZED = 0,
  READYSTATE_LOADING = 1,
  READYSTATE_LOADED = 2,
  READYSTATE_INTERACTIVE = 3,
  READYSTATE_COMPLETE = 4,
};

// The commands of IWebBrowser2::ExecWB that the browser carries.
enum OLECMDID : int32_t {
  OLECMDID_PRINT = 6,
  OLECMDID_REFRESH = 22,
  OLECMDID_STOP = 23,
};
using OLECMDEXECOPT = DWORD;

// What the container of a document implements.
struct IOleClientSite : IUnknown {
  virtual HRESULT SaveObject() = 0;
  virtual HRESULT GetMoniker(DWORD assign, DWORD which, IUnknown** moniker) = 0;
  virtual HRESULT GetContainer(IUnknown** container) = 0;
  virtual HRESULT ShowObject() = 0;
  virtual HRESULT OnShowWindow(BOOL show) = 0;
  virtual HRESULT RequestNewObjectLayout() = 0;
};

struct IPropertyNotifySink : IUnknown {
  virtual HRESULT OnChanged(DISPID id) = 0;
  virtual HRESULT OnRequestEdit(DISPID id) = 0;
};

// What the document implements.
struct IOleObject : IDispatch {
  virtual HRESULT SetClientSite(IOleClientSite* site) = 0;   // null removes it
  virtual HRESULT GetClientSite(IOleClientSite** site) = 0;  // S_OK with null without one
};

struct IOleControl : IDispatch {
  // The site changed an ambient property: nothing of this engine depends on them (it
  // never runs scripts of its own, fetches nothing and always works in user mode).
  virtual HRESULT OnAmbientPropertyChange(DISPID id) = 0;
  virtual HRESULT FreezeEvents(BOOL freeze) = 0;
};

struct IPersistStreamInit : IDispatch {
  virtual HRESULT GetClassID(CLSID* clsid) = 0;
  virtual HRESULT IsDirty() = 0;  // S_FALSE: this engine keeps no saved state to compare
  // Reads the stream from its position to its end (UTF-8, a byte-order mark allowed) and
  // replaces the document's content with it; the document keeps its identity.
  virtual HRESULT Load(IStream* stream) = 0;
  // Writes the markup of the root element as UTF-8.
  virtual HRESULT Save(IStream* stream, BOOL clearDirty) = 0;
  virtual HRESULT GetSizeMax(ULONGLONG* size) = 0;
  virtual HRESULT InitNew() = 0;
};

// Drawing a document into a device context (the content aspect only).
inline constexpr IID IID_IViewObject{0x0000010D, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr HRESULT DV_E_DVASPECT = static_cast<HRESULT>(0x8004006Bu);
constexpr HRESULT OLE_E_BLANK = static_cast<HRESULT>(0x80040007u);
struct RECTL {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
struct IViewObject : IUnknown {
  // Draws the document's content with its view (the browser's client area) stretched over
  // `bounds` of `drawDc`; the target device, the window bounds and the continue callback
  // are not used. DV_E_DVASPECT for another aspect, E_INVALIDARG without a device context
  // or bounds, OLE_E_BLANK when the document has no layout to draw.
  virtual HRESULT Draw(DWORD aspect, LONG index, void* aspectInfo, void* targetDevice, HDC targetDc, HDC drawDc,
                       const RECTL* bounds, const RECTL* windowBounds, BOOL (*proceed)(std::uintptr_t),
                       std::uintptr_t proceedArgument) = 0;
  virtual HRESULT Freeze(DWORD aspect, LONG index, void* aspectInfo, DWORD* freeze) = 0;  // E_NOTIMPL
  virtual HRESULT Unfreeze(DWORD freeze) = 0;                                             // E_NOTIMPL
};

// The browser, as its documents and its owner's code reach it.
struct IWebBrowser2 : IDispatch {
  // flags: navNoHistory (2) keeps the history; target "_blank" asks for a new window
  // (NewWindow2); post data and headers are not taken. Each may be null or a missing
  // optional argument (VT_ERROR with DISP_E_PARAMNOTFOUND).
  virtual HRESULT Navigate(BSTR url, VARIANT* flags, VARIANT* target, VARIANT* postData, VARIANT* headers) = 0;
  virtual HRESULT GoBack() = 0;
  virtual HRESULT GoForward() = 0;
  virtual HRESULT Refresh() = 0;
  virtual HRESULT Stop() = 0;  // loads never outlive their call: nothing to stop
  virtual HRESULT get_Document(IDispatch** document) = 0;
  virtual HRESULT get_LocationURL(BSTR* url) = 0;
  virtual HRESULT get_Busy(VARIANT_BOOL* busy) = 0;
  virtual HRESULT get_ReadyState(READYSTATE* state) = 0;
  virtual HRESULT ExecWB(OLECMDID command, OLECMDEXECOPT option, VARIANT* in, VARIANT* out) = 0;
};

namespace html::browser {

// A document of its own, outside any browser: the parser document (an empty page until
// loaded through IPersistStreamInit). CoCreateInstance of CLSID_HTMLDocument gives the same:
// the library registers the class with the platform's class table when it is loaded.
HRESULT CreateParserDocument(IHTMLDocument2** document);

}  // namespace html::browser
