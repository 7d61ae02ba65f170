#pragma once
// The behaviour and painter of a form's date field: a small calendar icon in the
// bottom-right corner of the field, the arrow cursor over it (outside design mode), and a
// press on it reported to the host, which opens its date pop-up. The print factory hides
// the icon outside design mode. Assistive technologies see the icon as a button inside the
// field (IHTMLPainterButton), named kCalendarButtonName, pressed as a click on it is; the
// host opens the pop-up from the field by kCalendarButtonKeys as well.

#include "editsurface/Module.h"
#include "platform/base/ComPtr.h"
#include "webtext/dom/DesignerTlb.h"

namespace vcl {
class TBitmap;
}

namespace editsurface {

inline constexpr char16_t kCalendarButtonName[] = u"Choose date";
inline constexpr char16_t kCalendarButtonKeys[] = u"Alt+Down";

class TDatePickerBehaviorImpl final
    : public platform::ServerObject<IDatePickerBehavior, IElementBehavior, platform::IObjectSafety, IHTMLPainter,
                                    IHTMLPainterButton> {
 public:
  TDatePickerBehaviorImpl(platform::ServerModule& module, IUnknown* outer);

  // IDatePickerBehavior
  HRESULT Advise(IDatePickerEvents* events) override;
  HRESULT HideIcon(VARIANT_BOOL hide) override;
  // IElementBehavior
  HRESULT Init(IElementBehaviorSite* site) override;
  HRESULT Notify(LONG event, VARIANT* value) override { return value ? E_NOTIMPL : E_POINTER; }
  HRESULT Detach() override { return S_OK; }
  // IObjectSafety
  HRESULT GetInterfaceSafetyOptions(REFIID riid, DWORD* supported, DWORD* enabled) override {
    return m_safety.Get(static_cast<IDatePickerBehavior*>(this), riid, supported, enabled);
  }
  HRESULT SetInterfaceSafetyOptions(REFIID, DWORD mask, DWORD enabled) override { return m_safety.Set(mask, enabled); }
  // IHTMLPainter
  HRESULT Draw(RECT bounds, RECT update, LONG drawFlags, HDC dc, void* drawObject) override;
  HRESULT OnResize(SIZE) override { return S_OK; }
  HRESULT GetPainterInfo(HTML_PAINTER_INFO* info) override;
  HRESULT HitTestPoint(POINT point, BOOL* hit, LONG* partId) override;
  // IHTMLPainterButton: the icon where it was drawn last; a press tells the host as a
  // click on the icon does.
  HRESULT GetButton(BSTR* name, BSTR* keys, RECT* box) override;
  HRESULT Press() override;
  // IDispatch: the element's mouse events; the behaviour's own methods are reached
  // through the virtual table only.
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;

  // Where the icon was drawn last, from the element box's top-left corner.
  const RECT& IconRect() const { return m_iconRect; }

 private:
  void* Find(REFIID riid) override;
  vcl::TBitmap* PickIcon() const;
  bool HitsIcon() const;
  void TellClick();

  platform::ComPtr<IHTMLElement> m_element;
  platform::ComPtr<IDatePickerEvents> m_events;
  RECT m_iconRect{0, 0, 0, 0};
  POINT m_lastHit{0, 0};
  vcl::TBitmap* m_largeIcon;  // shared resources, not owned
  vcl::TBitmap* m_smallIcon;
  VARIANT_BOOL m_hideIcon = VARIANT_FALSE;
  bool m_designMode = false;
  TObjectSafetyOptions m_safety;
};

extern const platform::DispatchMember kDatePickerMembers[];

}  // namespace editsurface
