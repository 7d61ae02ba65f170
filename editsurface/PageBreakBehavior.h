#pragma once
// Where the printed pages of a form break. The page break behaviour paints a page-break
// element in design mode as a box with a dotted rule and the words "Page Break". The page
// painter, on the page's body, draws the break lines over the page with the pen its host
// sets: vertical lines every page width, horizontal ones at every page height or at a
// forced break (a page-break element), whichever comes first; in design mode the forced
// breaks are left to the page break behaviour. It also draws the table designer's resize
// guide while a border of this document window is dragged.
//
// A page size below one pixel draws no lines in that direction (GetBreakInfo still
// reports it), so no size makes the break lists grow without end.

#include <utility>
#include <vector>

#include "editsurface/Module.h"
#include "editsurface/PainterSupport.h"
#include "platform/base/ComPtr.h"
#include "webtext/dom/DesignerTlb.h"

namespace gfx {
class DeviceContext;
}

namespace editsurface {

extern const platform::DispatchMember kPageBreakMembers[];
extern const platform::DispatchMember kPagePainterMembers[];

class TPageBreakBehaviorImpl final
    : public platform::ServerObject<IPageBreakBehavior, IElementBehavior, platform::IObjectSafety, IHTMLPainter> {
 public:
  TPageBreakBehaviorImpl(platform::ServerModule& module, IUnknown* outer) : ServerObject(module, outer) {}

  // IElementBehavior
  HRESULT Init(IElementBehaviorSite* site) override;
  HRESULT Notify(LONG, VARIANT* value) override { return value ? E_NOTIMPL : E_POINTER; }
  HRESULT Detach() override;
  // IObjectSafety
  HRESULT GetInterfaceSafetyOptions(REFIID riid, DWORD* supported, DWORD* enabled) override {
    return m_safety.Get(static_cast<IPageBreakBehavior*>(this), riid, supported, enabled);
  }
  HRESULT SetInterfaceSafetyOptions(REFIID, DWORD mask, DWORD enabled) override { return m_safety.Set(mask, enabled); }
  // IHTMLPainter
  HRESULT Draw(RECT bounds, RECT update, LONG drawFlags, HDC dc, void* drawObject) override;
  HRESULT OnResize(SIZE) override { return S_OK; }
  HRESULT GetPainterInfo(HTML_PAINTER_INFO* info) override;
  HRESULT HitTestPoint(POINT point, BOOL* hit, LONG* partId) override;
  // IDispatch: the element's events, all ignored.
  HRESULT GetTypeInfoCount(UINT* count) override { return NoTypeInfoCount(count); }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override { return NoTypeInfo(info); }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return platform::TableGetIDsOfNames(kPageBreakMembers, names, count, ids);
  }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return S_OK; }

 private:
  void* Find(REFIID riid) override;

  platform::ComPtr<IHTMLElement> m_element;
  TElementEventConnection m_connection;
  bool m_designMode = false;
  TObjectSafetyOptions m_safety;
};

// One break line: its offset from the element's left or top edge, and whether a
// page-break element forced it.
struct PageBreak {
  int offset;
  bool forced;
  friend bool operator==(const PageBreak&, const PageBreak&) = default;
};

class TPagePainterImpl final
    : public platform::ServerObject<IPagePainter, IElementBehavior, platform::IObjectSafety, IHTMLPainter> {
 public:
  TPagePainterImpl(platform::ServerModule& module, IUnknown* outer) : ServerObject(module, outer) {}

  // IPagePainter
  HRESULT SetBreakInfo(PAGEBREAKINFO info) override;
  HRESULT SetShowBreaks(VARIANT_BOOL show) override;
  HRESULT GetBreakInfo(PAGEBREAKINFO* info) override;
  HRESULT GetShowBreaks(VARIANT_BOOL* show) override;
  // IElementBehavior
  HRESULT Init(IElementBehaviorSite* site) override;
  HRESULT Notify(LONG, VARIANT* value) override { return value ? E_NOTIMPL : E_POINTER; }
  HRESULT Detach() override;
  // IObjectSafety
  HRESULT GetInterfaceSafetyOptions(REFIID riid, DWORD* supported, DWORD* enabled) override {
    return m_safety.Get(static_cast<IPagePainter*>(this), riid, supported, enabled);
  }
  HRESULT SetInterfaceSafetyOptions(REFIID, DWORD mask, DWORD enabled) override { return m_safety.Set(mask, enabled); }
  // IHTMLPainter
  HRESULT Draw(RECT bounds, RECT update, LONG drawFlags, HDC dc, void* drawObject) override;
  HRESULT OnResize(SIZE) override { return S_OK; }
  HRESULT GetPainterInfo(HTML_PAINTER_INFO* info) override;
  HRESULT HitTestPoint(POINT, BOOL* hit, LONG* partId) override { return hit && partId ? E_NOTIMPL : E_POINTER; }
  // IDispatch: the methods by their dispids.
  HRESULT GetTypeInfoCount(UINT* count) override { return NoTypeInfoCount(count); }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override { return NoTypeInfo(info); }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return platform::TableGetIDsOfNames(kPagePainterMembers, names, count, ids);
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*, UINT*) override {
    return platform::TableInvoke(kPagePainterMembers, static_cast<IPagePainter*>(this), id, params, result);
  }

  // The break lists of the latest paint that showed the breaks.
  const std::vector<PageBreak>& VerticalBreaks() const { return m_vertical; }
  const std::vector<PageBreak>& HorizontalBreaks() const { return m_horizontal; }

 private:
  void* Find(REFIID riid) override;
  // `elementTop` is the painted element's page position: forced breaks are found by theirs.
  void RebuildBreaks(int width, int height, int elementTop);
  void DrawBreaks(gfx::DeviceContext& dc, const RECT& bounds);
  void DrawResizeGuide(gfx::DeviceContext& dc, const RECT& bounds);

  platform::ComPtr<IElementBehaviorSite> m_site;
  platform::ComPtr<IHTMLPaintSite> m_paintSite;
  platform::ComPtr<IHTMLDocument2> m_document;
  platform::ComPtr<IHTMLElement> m_element;
  VARIANT_BOOL m_showBreaks = VARIANT_FALSE;
  int m_pageWidth = 100, m_pageHeight = 100;  // screen pixels
  int m_lineStyle = 2;                        // PS_DOT
  int m_lineColor = 0x808080;
  int m_lineWidth = 1;
  bool m_designMode = false;
  std::vector<PageBreak> m_vertical;
  std::vector<PageBreak> m_horizontal;
  TObjectSafetyOptions m_safety;
};

}  // namespace editsurface
