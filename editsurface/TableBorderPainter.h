#pragma once
// The painter of the body of a page being designed: faint outlines over the page, not
// part of the document, of every cell of every table (a table nested in a cell outlined
// only inside that cell) and of the sides without a border style of their own of form
// controls laid out as SPAN or DIV. Each paint walks the body's subtree once.

#include "editsurface/Module.h"
#include "editsurface/PainterSupport.h"
#include "platform/base/ComPtr.h"
#include "platform/gfx/Types.h"
#include "webtext/dom/DesignerTlb.h"

namespace editsurface {

extern const platform::DispatchMember kTableBorderPainterMembers[];

// The outlines' pen colour, ARGB.
inline constexpr gfx::Color kTempBorderColor{0x40B0B0B0};
// Painted above the page's flow.
inline constexpr LONG kZOrderAboveFlow = 6;

class TTableBorderPainterImpl final
    : public platform::ServerObject<ITableBorderPainter, IElementBehavior, platform::IObjectSafety, IHTMLPainter> {
 public:
  TTableBorderPainterImpl(platform::ServerModule& module, IUnknown* outer) : ServerObject(module, outer) {}

  // IElementBehavior
  HRESULT Init(IElementBehaviorSite* site) override;
  HRESULT Notify(LONG, VARIANT* value) override { return value ? E_NOTIMPL : E_POINTER; }
  HRESULT Detach() override { return S_OK; }
  // IObjectSafety
  HRESULT GetInterfaceSafetyOptions(REFIID riid, DWORD* supported, DWORD* enabled) override {
    return m_safety.Get(static_cast<ITableBorderPainter*>(this), riid, supported, enabled);
  }
  HRESULT SetInterfaceSafetyOptions(REFIID, DWORD mask, DWORD enabled) override { return m_safety.Set(mask, enabled); }
  // IHTMLPainter
  HRESULT Draw(RECT bounds, RECT update, LONG drawFlags, HDC dc, void* drawObject) override;
  HRESULT OnResize(SIZE) override { return S_OK; }
  HRESULT GetPainterInfo(HTML_PAINTER_INFO* info) override;
  HRESULT HitTestPoint(POINT, BOOL*, LONG*) override { return S_OK; }
  // IDispatch: element events have no effect.
  HRESULT GetTypeInfoCount(UINT* count) override { return NoTypeInfoCount(count); }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override { return NoTypeInfo(info); }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return platform::TableGetIDsOfNames(kTableBorderPainterMembers, names, count, ids);
  }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return S_OK; }

 private:
  void* Find(REFIID riid) override;

  platform::ComPtr<IHTMLElement> m_element;
  platform::ComPtr<IHTMLPaintSite> m_paintSite;
  TElementEventConnection m_connection;
  TObjectSafetyOptions m_safety;
};

}  // namespace editsurface
