#pragma once
// The painter of a form control. In design mode: an icon for the kind of value the control
// holds, and a label with its name while the mouse is over it, while it is the selected
// control or while the host asks for every label. In fill-out mode: a thin outline around
// the editable control under the mouse or holding the caret, and a quick-fill button in
// its bottom-right corner when the host has items for it. In both: a warning icon while
// its data source is marked invalid.
//
// The host's sink is kept without a reference (it outlives the painters of its page); a
// null Advise keeps the sink there was. Only a button drawn by the latest paint takes a
// click: a paint that leaves the button out empties its rectangle, so a control that
// became read-only, disabled or lost its items reports no click.

#include "editsurface/Module.h"
#include "editsurface/PainterSupport.h"
#include "platform/base/ComPtr.h"
#include "webtext/dom/DesignerTlb.h"

namespace gfx {
class DeviceContext;
}
namespace vcl {
class TBitmap;
}

namespace editsurface {

extern const platform::DispatchMember kFormPainterMembers[];

class TFormPainterImpl final
    : public platform::ServerObject<IFormPainter, IElementBehavior, platform::IObjectSafety, IHTMLPainter> {
 public:
  TFormPainterImpl(platform::ServerModule& module, IUnknown* outer);

  // IFormPainter
  HRESULT Advise(IFormPainterEvents* events) override;
  // IElementBehavior
  HRESULT Init(IElementBehaviorSite* site) override;
  HRESULT Notify(LONG, VARIANT* value) override { return value ? E_NOTIMPL : E_POINTER; }
  HRESULT Detach() override;
  // IObjectSafety
  HRESULT GetInterfaceSafetyOptions(REFIID riid, DWORD* supported, DWORD* enabled) override {
    return m_safety.Get(static_cast<IFormPainter*>(this), riid, supported, enabled);
  }
  HRESULT SetInterfaceSafetyOptions(REFIID, DWORD mask, DWORD enabled) override { return m_safety.Set(mask, enabled); }
  // IHTMLPainter
  HRESULT Draw(RECT bounds, RECT update, LONG drawFlags, HDC dc, void* drawObject) override;
  HRESULT OnResize(SIZE) override { return S_OK; }
  HRESULT GetPainterInfo(HTML_PAINTER_INFO* info) override;
  HRESULT HitTestPoint(POINT point, BOOL* hit, LONG* partId) override;
  // IDispatch: the element's events; Advise is reached through the virtual table only.
  HRESULT GetTypeInfoCount(UINT* count) override { return NoTypeInfoCount(count); }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override { return NoTypeInfo(info); }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return platform::TableGetIDsOfNames(kFormPainterMembers, names, count, ids);
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;

  // Where the quick-fill button was drawn by the latest paint, from the element box's
  // top-left corner; empty when that paint left it out.
  const RECT& QuickFillRect() const { return m_quickFillRect; }

 private:
  void* Find(REFIID riid) override;
  void PickIcons();
  bool ShowLabel(IDispatch* document);
  void DrawLabel(gfx::DeviceContext& dc, const RECT& bounds);
  platform::ComPtr<IHTMLElement> ControlWithSelection(IDispatch* document);
  bool Outlined(IDispatch* document);
  void DrawOutline(gfx::DeviceContext& dc, const RECT& bounds, LONG clientWidth);
  bool QuickFillShown();
  void DrawQuickFill(gfx::DeviceContext& dc, const RECT& bounds, LONG clientWidth);
  bool Editable() const;
  void ReportQuickFillClick();

  platform::ComPtr<IHTMLElement> m_element;
  platform::ComPtr<IElementBehaviorSite> m_site;
  platform::ComPtr<IHTMLPaintSite> m_paintSite;
  TElementEventConnection m_connection;
  IFormPainterEvents* m_events = nullptr;  // the host's, not owned
  std::u16string m_control;                // "clv:control" at Init
  vcl::TBitmap* m_typeIcon = nullptr;      // shared resources, not owned
  vcl::TBitmap* m_quickFillIcon = nullptr;
  vcl::TBitmap* m_invalidIcon = nullptr;
  RECT m_quickFillRect{0, 0, 0, 0};
  POINT m_lastHit{0, 0};
  bool m_hover = false;
  bool m_designMode = false;
  bool m_date = false;
  TObjectSafetyOptions m_safety;
};

}  // namespace editsurface
