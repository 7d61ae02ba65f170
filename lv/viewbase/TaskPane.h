#pragma once
// The contract between a task pane and the task-pane host, and the script dispatch of its
// page. Every page the host shows is backed by an ITaskPane object: it names the page,
// fills it once it has loaded, says which element events it wants, reacts to them and
// offers a context menu. The same object is the page's external object: page scripts call
// its methods by name through IDispatch, which CDispatchImpl answers from a static table
// of script-callable methods per class. Panes are not reference counted (AddRef and
// Release answer 1): the view that owns a pane makes and frees it. User-interface thread
// only.
//
// A script call with a name the table lacks, a wrong argument count or an argument that
// does not convert fails with the IDispatch error codes and calls nothing.

#include <array>
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/base/Ascii.h"
#include "platform/base/Com.h"
#include "servicehub/BaseEvents.h"

struct IHTMLDocument2;
struct IHTMLElement;
struct IHTMLEventObj;

// The size in bytes of the buffers of GetPage and GetContextMenu.
inline constexpr int kTaskPaneBufferBytes = 0x40000;

// Bits of GetElementEvents, and the dispatch ids OnElementEvent receives for them.
enum ETaskPaneEvent : int {
  teClick = 1,        // "onclick"
  teChange = 2,       // "onchange", hooked on input and text-area elements only
  teKeyDown = 4,      // "onkeydown"
  teKeyUp = 8,        // "onkeyup"
  teKeyPress = 0x10,  // "onkeypress"
};
inline constexpr DISPID kDispIdClick = -600;
inline constexpr DISPID kDispIdChange = 1001;
inline constexpr DISPID kDispIdKeyDown = -602;
inline constexpr DISPID kDispIdKeyUp = -604;
inline constexpr DISPID kDispIdKeyPress = -603;

// Bits of TaskPaneInfo::flags.
enum ETaskPaneFlags : int {
  tpfPageIsHtml = 2,      // GetPage writes the page's HTML text rather than its location
  tpfPageByLocation = 4,  // set by the page views' panes, whose GetPage gives a location; the
                          // host reads only 2 and 8, so the bit decides nothing shown
  tpfUnlisted = 8,        // the pane is not listed in the host's pane menu
};

// Bit of IsDatePickerElement: a click on the element opens the host's date picker.
inline constexpr int kDatePickerElement = 1;

struct TaskPaneInfo {
  char16_t title[256];  // the pane's name on the host's button and menu, terminated
  int kind;             // groups the pane menu: 0 and 1 first, 2 second
  int flags;            // ETaskPaneFlags
  GUID paneId;
};

class ITaskPane : public IBaseEvents {
 public:
  virtual void OnAdded() = 0;
  virtual void OnRemoved() = 0;
  virtual void GetInfo(TaskPaneInfo* info) = 0;
  // `events` is 0 on entry; the pane sets the ETaskPaneEvent bits it wants.
  virtual void GetElementEvents(const char16_t* elementId, int* events) = 0;
  // The page's location, or its HTML with tpfPageIsHtml, into a buffer of
  // kTaskPaneBufferBytes (empty on entry).
  virtual void GetPage(char* page) = 0;
  virtual void OnDocumentComplete(IHTMLDocument2* document) = 0;
  // Before the host shows another pane: the outer HTML of the page's document element.
  virtual void SaveState(const char* outerHtml) = 0;
  virtual void OnElementEvent(int dispId, IHTMLElement* element, IHTMLEventObj* event, IHTMLDocument2* document) = 0;
  // The context menu as XML into a buffer of kTaskPaneBufferBytes; empty: no pane menu.
  virtual void GetContextMenu(const char16_t* elementId, char* menu) = 0;
  virtual void OnContextMenuCommand(const char16_t* elementId, IHTMLElement* element, int command) = 0;
  // False keeps the pane (and, asked by the main window, the view).
  virtual bool CanLeave() = 0;
  virtual void IsDatePickerElement(const char16_t* elementId, int* bits) = 0;

 protected:
  ~ITaskPane() = default;
};

// ---- Script dispatch ---------------------------------------------------------------

// Named arguments are refused (the automation code; not among the platform's common codes).
inline constexpr HRESULT DISP_E_NONAMEDARGS = static_cast<HRESULT>(0x80020007u);

// Dispatch ids of a table entry with a special meaning.
inline constexpr DISPID kDispIdByPosition = -1;   // the entry's 1-based position in the table
inline constexpr DISPID kDispIdPropertyPut = -3;  // serves the property puts of the entry before
inline constexpr int kDispMaxParams = 8;

// One script-callable member of a class: name (matched without regard to case), dispatch
// id, invoke kind (DISPATCH_METHOD or DISPATCH_PROPERTYGET), result type (VT_EMPTY for
// none), parameter types, and the typed invoker that calls the member with arguments
// already converted to those types. A table ends with an entry without an invoker.
template <class Object>
struct CDispatchEntry {
  using Invoker = HRESULT (*)(Object& object, VARIANT* args, VARIANT* result);
  const char16_t* name;
  DISPID dispId;
  WORD invokeKind;
  VARTYPE resultType;
  int paramCount;
  std::array<VARTYPE, kDispMaxParams> paramTypes;
  Invoker invoke;
};

namespace dispatch_detail {

// The C++ types a script member may take and give, and their variant types.
template <class T>
struct DispType;
template <>
struct DispType<void> {
  static constexpr VARTYPE vt = VT_EMPTY;
};
template <>
struct DispType<bool> {
  static constexpr VARTYPE vt = VT_BOOL;
  static bool From(const VARIANT& v) { return v.boolVal != VARIANT_FALSE; }
  static void To(VARIANT& v, bool value) {
    v.vt = VT_BOOL;
    v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  }
};
template <>
struct DispType<int> {
  static constexpr VARTYPE vt = VT_I4;
  static int From(const VARIANT& v) { return v.lVal; }
  static void To(VARIANT& v, int value) {
    v.vt = VT_I4;
    v.lVal = value;
  }
};
template <>
struct DispType<double> {
  static constexpr VARTYPE vt = VT_R8;
  static double From(const VARIANT& v) { return v.dblVal; }
  static void To(VARIANT& v, double value) {
    v.vt = VT_R8;
    v.dblVal = value;
  }
};
template <>
struct DispType<std::u16string> {
  static constexpr VARTYPE vt = VT_BSTR;
  static std::u16string From(const VARIANT& v) {
    return v.bstrVal ? std::u16string(v.bstrVal, platform::SysStringLen(v.bstrVal)) : std::u16string();
  }
  static void To(VARIANT& v, const std::u16string& value) {
    v.vt = VT_BSTR;
    v.bstrVal = platform::SysAllocStringLen(value.data(), static_cast<UINT>(value.size()));
  }
};
template <>
struct DispType<IDispatch*> {
  static constexpr VARTYPE vt = VT_DISPATCH;
  static IDispatch* From(const VARIANT& v) { return v.pdispVal; }
  // The result takes a reference.
  static void To(VARIANT& v, IDispatch* value) {
    v.vt = VT_DISPATCH;
    v.pdispVal = value;
    if (value) value->AddRef();
  }
};

template <class T>
using Plain = std::remove_cvref_t<T>;

template <auto Member>
struct DispMember;

template <class Object, class R, class... A, R (Object::*Member)(A...)>
struct DispMember<Member> {
  static_assert(sizeof...(A) <= kDispMaxParams);
  using ObjectType = Object;
  static constexpr VARTYPE resultType = DispType<Plain<R>>::vt;
  static constexpr int paramCount = sizeof...(A);
  static constexpr std::array<VARTYPE, kDispMaxParams> ParamTypes() {
    std::array<VARTYPE, kDispMaxParams> types{};
    int i = 0;
    ((types[i++] = DispType<Plain<A>>::vt), ...);
    return types;
  }
  static HRESULT Invoke(Object& object, VARIANT* args, VARIANT* result) {
    return Call(object, args, result, std::index_sequence_for<A...>{});
  }
  template <std::size_t... I>
  static HRESULT Call(Object& object, VARIANT* args, VARIANT* result, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
      (object.*Member)(DispType<Plain<A>>::From(args[I])...);
    } else {
      DispType<Plain<R>>::To(*result, (object.*Member)(DispType<Plain<A>>::From(args[I])...));
    }
    return S_OK;
  }
};

}  // namespace dispatch_detail

// The table entry of a member function; its parameter and result types come from the
// member's signature (bool, int, double, std::u16string, IDispatch*, or void for none).
template <auto Member>
constexpr auto DispEntry(const char16_t* name, DISPID dispId = kDispIdByPosition, WORD invokeKind = DISPATCH_METHOD) {
  using M = dispatch_detail::DispMember<Member>;
  return CDispatchEntry<typename M::ObjectType>{name,          dispId,          invokeKind, M::resultType,
                                                M::paramCount, M::ParamTypes(), &M::Invoke};
}

// The end of a table.
template <class Object>
constexpr CDispatchEntry<Object> DispEnd() {
  return {nullptr, 0, 0, VT_EMPTY, 0, {}, nullptr};
}

// The IDispatch part of a pane or another script-callable object. The derived class
// `Object` gives its table as `static const CDispatchEntry<Object>* DispatchTable()`.
// QueryInterface answers *InterfaceId (GUID_NULL for panes), IID_IUnknown and IID_IDispatch.
template <class Object, const IID* InterfaceId = &GUID_NULL>
class CDispatchImpl : public IDispatch {
 public:
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (riid != *InterfaceId && riid != IID_IUnknown && riid != IID_IDispatch) return E_NOINTERFACE;
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (count) *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    HRESULT hr = S_OK;
    for (UINT i = 0; i < count; ++i) {
      ids[i] = FindName(names[i]);
      if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*, UINT*) override {
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    if (!params) params = &none;
    if (params->cNamedArgs > 0 && !(flags & DISPATCH_PROPERTYPUT)) return DISP_E_NONAMEDARGS;
    const CDispatchEntry<Object>* entry = FindEntry(id, flags);
    if (!entry) return DISP_E_MEMBERNOTFOUND;
    if (static_cast<int>(params->cArgs) != entry->paramCount) return DISP_E_BADPARAMCOUNT;
    return Call(*entry, *params, result);
  }

 protected:
  ~CDispatchImpl() override = default;

 private:
  static DISPID IdOf(const CDispatchEntry<Object>& entry, int position) {
    return entry.dispId == kDispIdByPosition ? position : entry.dispId;
  }
  static DISPID FindName(const OLECHAR* name) {
    if (!name) return DISPID_UNKNOWN;
    const CDispatchEntry<Object>* table = Object::DispatchTable();
    for (int i = 0; table[i].invoke; ++i)
      if (platform::EqualsNoCaseAscii(std::u16string_view(table[i].name), std::u16string_view(name)))
        return IdOf(table[i], i + 1);
    return DISPID_UNKNOWN;
  }
  static const CDispatchEntry<Object>* FindEntry(DISPID id, WORD flags) {
    const CDispatchEntry<Object>* table = Object::DispatchTable();
    for (int i = 0; table[i].invoke; ++i) {
      if (IdOf(table[i], i + 1) != id) continue;
      if ((flags & DISPATCH_PROPERTYPUT) && table[i + 1].invoke && table[i + 1].dispId == kDispIdPropertyPut)
        return &table[i + 1];
      return &table[i];
    }
    return nullptr;
  }
  HRESULT Call(const CDispatchEntry<Object>& entry, const DISPPARAMS& params, VARIANT* result);
};

namespace dispatch_detail {
// `source` with any reference followed, converted to `vt` into `dest` (VT_EMPTY on entry).
HRESULT ConvertArgument(VARIANT& dest, const VARIANT& source, VARTYPE vt);
}  // namespace dispatch_detail

template <class Object, const IID* InterfaceId>
HRESULT CDispatchImpl<Object, InterfaceId>::Call(const CDispatchEntry<Object>& entry, const DISPPARAMS& params,
                                                 VARIANT* result) {
  std::array<VARIANT, kDispMaxParams> args{};
  for (VARIANT& arg : args) platform::VariantInit(&arg);
  auto clearArgs = [&] {
    for (VARIANT& arg : args) platform::VariantClear(&arg);
  };
  // The arguments arrive last first.
  for (int i = 0; i < entry.paramCount; ++i) {
    const VARIANT& source = params.rgvarg[entry.paramCount - 1 - i];
    if (FAILED(dispatch_detail::ConvertArgument(args[i], source, entry.paramTypes[i]))) {
      clearArgs();
      return DISP_E_TYPEMISMATCH;
    }
  }
  VARIANT scratch;
  platform::VariantInit(&scratch);
  VARIANT* out = result ? result : &scratch;
  if (result) platform::VariantClear(result);
  HRESULT hr = entry.invoke(*static_cast<Object*>(this), args.data(), out);
  platform::VariantClear(&scratch);
  clearArgs();
  return hr;
}
