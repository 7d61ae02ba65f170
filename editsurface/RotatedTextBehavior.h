#pragma once
// The behaviour of a rotated-text control: paints the control's shown value (its
// "clv:display-value") turned by 90 degrees, reading upwards, in the font and paragraph
// settings of its inline style, and reports a double click to the host, which opens its
// editor for the value; Refresh repaints after the value changed. The host's sink is held
// with a reference. Whether a double click repaints follows the page's mode at the latest
// paint.

#include "editsurface/Module.h"
#include "editsurface/PainterSupport.h"
#include "platform/base/ComPtr.h"
#include "webtext/dom/DesignerTlb.h"

namespace editsurface {

extern const platform::DispatchMember kRotatedTextMembers[];

class TRotatedTextBehaviorImpl final
    : public platform::ServerObject<IRotatedTextBehavior, IElementBehavior, platform::IObjectSafety, IHTMLPainter> {
 public:
  TRotatedTextBehaviorImpl(platform::ServerModule& module, IUnknown* outer) : ServerObject(module, outer) {}

  // IRotatedTextBehavior
  HRESULT Advise(IRotatedTextEvents* events) override;
  HRESULT Refresh() override;
  // IElementBehavior
  HRESULT Init(IElementBehaviorSite* site) override;
  HRESULT Notify(LONG, VARIANT* value) override { return value ? E_NOTIMPL : E_POINTER; }
  HRESULT Detach() override;
  // IObjectSafety
  HRESULT GetInterfaceSafetyOptions(REFIID riid, DWORD* supported, DWORD* enabled) override {
    return m_safety.Get(static_cast<IRotatedTextBehavior*>(this), riid, supported, enabled);
  }
  HRESULT SetInterfaceSafetyOptions(REFIID, DWORD mask, DWORD enabled) override { return m_safety.Set(mask, enabled); }
  // IHTMLPainter
  HRESULT Draw(RECT bounds, RECT update, LONG drawFlags, HDC dc, void* drawObject) override;
  HRESULT OnResize(SIZE) override { return S_OK; }
  HRESULT GetPainterInfo(HTML_PAINTER_INFO* info) override;
  HRESULT HitTestPoint(POINT, BOOL*, LONG*) override { return S_OK; }
  // IDispatch: the element's events; the behaviour's methods are reached through the
  // virtual table only.
  HRESULT GetTypeInfoCount(UINT* count) override { return NoTypeInfoCount(count); }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override { return NoTypeInfo(info); }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return platform::TableGetIDsOfNames(kRotatedTextMembers, names, count, ids);
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;

 private:
  void* Find(REFIID riid) override;

  platform::ComPtr<IHTMLElement> m_element;
  platform::ComPtr<IHTMLPaintSite> m_paintSite;
  platform::ComPtr<IRotatedTextEvents> m_events;
  TElementEventConnection m_connection;
  bool m_designMode = false;
  TObjectSafetyOptions m_safety;
};

}  // namespace editsurface
