#pragma once
// The behaviour of an optional section, the part of a form that the person filling it out
// can collapse and expand. It widens the section's painting area by a band on its left
// and draws: in design mode the section's icon and name in its bottom-left corner (and a
// dotted border when asked); in fill-out mode, while collapsed, the same icon and name (a
// click anywhere on the section expands it); while expanded and under the mouse, a dotted
// border and the icon in the band with a minus box (a click on them collapses it).
//
// The state (design, expanded, collapsed) is read from the page at every use, never kept;
// the click rectangle follows the latest paint.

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

extern const platform::DispatchMember kOptionalSectionMembers[];

// The section's state as the page shows it now.
enum class TSectionState { kNone = 0, kDesign = 1, kExpanded = 2, kCollapsed = 3 };

class TOptionalSectionBehaviorImpl final
    : public platform::ServerObject<IOptionalSectionBehavior, IElementBehavior, platform::IObjectSafety, IHTMLPainter> {
 public:
  // The band added on the section's left, in pixels.
  static constexpr int kBandWidth = 20;

  TOptionalSectionBehaviorImpl(platform::ServerModule& module, IUnknown* outer);

  // IOptionalSectionBehavior
  HRESULT SetCollapsedByDefault(VARIANT_BOOL collapsed) override;
  HRESULT SetAlwaysShowBorderInDesign(VARIANT_BOOL show) override;
  // IElementBehavior
  HRESULT Init(IElementBehaviorSite* site) override;
  HRESULT Notify(LONG, VARIANT* value) override { return value ? E_NOTIMPL : E_POINTER; }
  HRESULT Detach() override;
  // IObjectSafety
  HRESULT GetInterfaceSafetyOptions(REFIID riid, DWORD* supported, DWORD* enabled) override {
    return m_safety.Get(static_cast<IOptionalSectionBehavior*>(this), riid, supported, enabled);
  }
  HRESULT SetInterfaceSafetyOptions(REFIID, DWORD mask, DWORD enabled) override { return m_safety.Set(mask, enabled); }
  // IHTMLPainter
  HRESULT Draw(RECT bounds, RECT update, LONG drawFlags, HDC dc, void* drawObject) override;
  HRESULT OnResize(SIZE) override { return S_OK; }
  HRESULT GetPainterInfo(HTML_PAINTER_INFO* info) override;
  HRESULT HitTestPoint(POINT point, BOOL* hit, LONG* partId) override;
  // IDispatch: the element's events; the two setters are reached through the virtual
  // table only.
  HRESULT GetTypeInfoCount(UINT* count) override { return NoTypeInfoCount(count); }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override { return NoTypeInfo(info); }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return platform::TableGetIDsOfNames(kOptionalSectionMembers, names, count, ids);
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;

  TSectionState State() const;
  // In the paint site's global coordinates.
  const RECT& ClickRect() const { return m_clickRect; }
  VARIANT_BOOL CollapsedByDefault() const { return m_collapsedByDefault; }

 private:
  struct Borders {
    int left = 0, right = 0, bottom = 0;
  };
  void* Find(REFIID riid) override;
  vcl::TBitmap* Icon() const;
  Borders BorderWidths() const;
  POINT GlobalOrigin() const;
  void DrawNameAndIcon(gfx::DeviceContext& dc, const RECT& bounds, vcl::TBitmap& icon, const Borders& borders);
  void DrawCollapseMarker(gfx::DeviceContext& dc, const RECT& bounds, vcl::TBitmap& icon, const Borders& borders);

  platform::ComPtr<IHTMLElement> m_element;
  platform::ComPtr<IHTMLPaintSite> m_paintSite;
  TElementEventConnection m_connection;
  vcl::TBitmap* m_icons[8];  // shared resources, not owned: the default, then the named ones
  RECT m_clickRect{0, 0, 0, 0};
  POINT m_hitPoint{0, 0};
  bool m_hover = false;
  VARIANT_BOOL m_collapsedByDefault = VARIANT_FALSE;  // kept for the host; nothing drawn reads it
  VARIANT_BOOL m_alwaysShowBorderInDesign = VARIANT_FALSE;
  TObjectSafetyOptions m_safety;
};

}  // namespace editsurface
