// The server module of the editing designer library and its four entry points.

#include "editsurface/Module.h"

#include "editsurface/BehaviorFactory.h"
#include "editsurface/DatePickerBehavior.h"
#include "editsurface/FormPainter.h"
#include "editsurface/OptionalSectionBehavior.h"
#include "editsurface/PageBreakBehavior.h"
#include "editsurface/PrintBehaviorFactory.h"
#include "editsurface/RotatedTextBehavior.h"
#include "editsurface/TableBorderPainter.h"
#include "editsurface/TableDesigner.h"
#include "editsurface/TablePainter.h"
#include "editsurface/TableSelector.h"

namespace editsurface {

namespace {

// The class table holds one instantiation per row, so the function pointer in a row already fixes
// the type to build and creation needs no switch over class identifiers.
template <class T>
HRESULT Create(IUnknown* outer, REFIID riid, void** out) {
  // Module() is called when an object is created, not when the table is filled in. The table can
  // therefore name this function although the module is itself built from the table.
  return platform::CreateServerObject<T>(Module(), outer, riid, out);
}

// In the order of the library's class list; the painters and table designers join it as
// they are built.
const platform::ServerClassEntry kClasses[] = {
    {&CLSID_BehaviorFactory, u"ZizeZuzozurad.BehaviorFactory", Create<TBehaviorFactoryImpl>, nullptr,
     kBehaviorFactoryMembers},
    {&CLSID_DatePickerBehavior, u"ZizeZuzozurad.DatePickerBehavior", Create<TDatePickerBehaviorImpl>, nullptr,
     kDatePickerMembers},
    {&CLSID_BehaviorFactoryForPrint, u"ZizeZuzozurad.BehaviorFactoryForPrint", Create<TBehaviorFactoryForPrintImpl>,
     nullptr, kPrintFactoryMembers},
    {&CLSID_FormPainter, u"ZizeZuzozurad.FormPainter", Create<TFormPainterImpl>, nullptr, kFormPainterMembers},
    {&CLSID_RotatedTextBehavior, u"ZizeZuzozurad.RotatedTextBehavior", Create<TRotatedTextBehaviorImpl>, nullptr,
     kRotatedTextMembers},
    {&CLSID_OptionalSectionBehavior, u"ZizeZuzozurad.OptionalSectionBehavior", Create<TOptionalSectionBehaviorImpl>,
     nullptr, kOptionalSectionMembers},
    {&CLSID_TablePainter, u"ZizeZuzozurad.TablePainter", Create<TTablePainterImpl>, nullptr, kTablePainterMembers},
    {&CLSID_TableDesigner, u"ZizeZuzozurad.TableDesigner", Create<TTableDesignerImpl>, nullptr, kTableDesignerMembers},
    {&CLSID_TableSelector, u"ZizeZuzozurad.TableSelector", Create<TTableSelectorImpl>, nullptr, kTableSelectorMembers},
    {&CLSID_TableBorderPainter, u"ZizeZuzozurad.TableBorderPainter", Create<TTableBorderPainterImpl>, nullptr,
     kTableBorderPainterMembers},
    {&CLSID_PagePainter, u"ZizeZuzozurad.PagePainter", Create<TPagePainterImpl>, nullptr, kPagePainterMembers},
    {&CLSID_PageBreakBehavior, u"ZizeZuzozurad.PageBreakBehavior", Create<TPageBreakBehaviorImpl>, nullptr,
     kPageBreakMembers},
};

}  // namespace

platform::ServerModule& Module() {
  // A function-local static is built on the first call, once even if threads race for it, and
  // later calls return the same object.
  static platform::ServerModule module(kClasses, std::size(kClasses), kClasses);
  return module;
}

// Works in two steps: the class info gives the identifier of the event interface, then the
// connection point for that identifier takes the sink. The element must not be null.
bool ConnectToElementEvents(IHTMLElement* element, IDispatch* sink) {
  IProvideClassInfo2* info = nullptr;
  if (FAILED(element->QueryInterface(IID_IProvideClassInfo2, reinterpret_cast<void**>(&info))) || !info) return false;
  GUID source = GUID_NULL;
  const HRESULT found = info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &source);
  info->Release();
  // The identifier starts as GUID_NULL, so a call that reports success without filling it in also
  // ends here.
  if (FAILED(found) || source == GUID_NULL) return false;
  IConnectionPointContainer* container = nullptr;
  if (FAILED(element->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container))) ||
      !container)
    return false;
  IConnectionPoint* point = nullptr;
  HRESULT hr = container->FindConnectionPoint(source, &point);
  // The container serves only the lookup and is released before the result is checked, so the
  // early return below holds no reference.
  container->Release();
  if (FAILED(hr) || !point) return false;
  DWORD cookie = 0;
  // The cookie is what a later Unadvise would need. It stays local, so callers get no means to end
  // the connection, and a second call with the same sink asks for a second connection.
  hr = point->Advise(sink, &cookie);
  point->Release();
  return SUCCEEDED(hr);
}

}  // namespace editsurface

LV_SERVER_ENTRY_POINTS(editsurface::Module())
