#pragma once
// The objects through which the editing designer and the page protocol reach an HTML
// view: the page protocol provider and the five designer event sinks. Each holds its view
// without owning it; the view clears that link when it is destroyed, after which every
// call answers S_OK and does nothing (designers and the protocol's class object may hold
// these objects longer than the view lives). The objects made are CComObjectWrapper
// instances of these bases. User-interface thread only.

#include "lv/htmlview/ComObjectWrapper.h"
#include "protohandler/PageProtocolTlb.h"
#include "webtext/dom/DesignerTlb.h"

class THtmlView;

// The one link every sink and the provider keep.
class CHtmlViewLink {
 public:
  void SetView(THtmlView* view) { m_view = view; }
  THtmlView* GetView() const { return m_view; }

 private:
  THtmlView* m_view = nullptr;  // not owned; null once the view is gone
};

// Answers the page protocol's requests through THtmlView::ProvideProtocolData. Text comes
// in and goes out as UTF-8, so an answer the view does not change keeps its characters.
class CPageProtocolProviderBase : public IPageProtocolProvider, public CHtmlViewLink {
 public:
  HRESULT GetData(BSTR url, BSTR protocol, BSTR domain, BSTR item, VARIANT_BOOL* isBinary, BSTR* data) override;
};

class CBehaviorFactoryEventsBase : public IBehaviorFactoryEvents, public CHtmlViewLink {
 public:
  HRESULT OnCreate(IDispatch* behavior) override;
};

class CTablePainterEventsBase : public ITablePainterEvents, public CHtmlViewLink {
 public:
  HRESULT OnClick(LONG x, LONG y, IDispatch* element, ETablePainterEvent eventId, LONG index,
                  VARIANT_BOOL rightClick) override;
};

class CFormPainterEventsBase : public IFormPainterEvents, public CHtmlViewLink {
 public:
  HRESULT OnShowAllLabels(VARIANT_BOOL* editMode) override;
  HRESULT OnQuickFillClick(IDispatch* element) override;
  HRESULT OnQuickFillHasItems(IDispatch* element, VARIANT_BOOL* hasItems) override;
};

class CDatePickerEventsBase : public IDatePickerEvents, public CHtmlViewLink {
 public:
  HRESULT OnClick(IDispatch* element) override;
};

class CRotatedTextEventsBase : public IRotatedTextEvents, public CHtmlViewLink {
 public:
  HRESULT OnClick(IDispatch* element, IDispatch* behavior) override;
};

using CPageProtocolProvider =
    CComObjectWrapper<CPageProtocolProviderBase, IPageProtocolProvider, IID_IPageProtocolProvider>;
using CBehaviorFactoryEvents =
    CComObjectWrapper<CBehaviorFactoryEventsBase, IBehaviorFactoryEvents, IID_IBehaviorFactoryEvents>;
using CTablePainterEvents = CComObjectWrapper<CTablePainterEventsBase, ITablePainterEvents, IID_ITablePainterEvents>;
using CFormPainterEvents = CComObjectWrapper<CFormPainterEventsBase, IFormPainterEvents, IID_IFormPainterEvents>;
using CDatePickerEvents = CComObjectWrapper<CDatePickerEventsBase, IDatePickerEvents, IID_IDatePickerEvents>;
using CRotatedTextEvents = CComObjectWrapper<CRotatedTextEventsBase, IRotatedTextEvents, IID_IRotatedTextEvents>;
