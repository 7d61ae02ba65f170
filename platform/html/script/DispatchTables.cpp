// The member tables through which the engine's objects answer IDispatch by name: one table
// per interface, each entry naming a member and the vtable functions behind it. Thunks made
// from the member function pointers convert the arguments (given last first) to the
// parameter types and the out parameter back to a VARIANT. Names compare without case.
//
// An object answers for the members of every table interface it gives through
// QueryInterface, so an element's IDispatch covers all of its tear-offs. A DISPID holds the
// table (high word, from 1) and the member (low word, from 1). A property get on a method
// gives DISP_E_MEMBERNOTFOUND: the script binding takes that for "call it".
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/Ascii.h"
#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/ComSupport.h"
#include "platform/html/mshtml/MsHtmlEdit.h"
#include "platform/html/xml/XmlDom.h"

namespace html::detail {

namespace {

using Thunk = HRESULT (*)(void* iface, DISPPARAMS* params, VARIANT* result);

// One scriptable name and its thunks. A null thunk means that kind of access does not exist: a
// read-only property has no put, a plain method has neither get nor put, and TableInvoke answers
// DISP_E_MEMBERNOTFOUND for the gap.
struct Member {
  // A view without a copy. The macros and Extra pass string literals, which outlive the tables; a
  // name built at run time would dangle here.
  std::u16string_view name;
  Thunk get;
  Thunk put;
  Thunk call;
};

// The position of a Table in Tables() and of a Member in its vector are what a DISPID encodes, so
// both orders carry meaning.
struct Table {
  // Points at the IID constant itself: Face dereferences it for QueryInterface, while Extra
  // compares the address, not the contents.
  const IID* iid;
  std::vector<Member> members;
};

// Negative, so it lies outside the positive ids that TableGetIDsOfNames builds. A caller must know
// this number beforehand, and TableInvoke has to handle it before its range check, which turns
// away ids of zero or less.
constexpr DISPID kDispidReadyState = -525;

// ---- Arguments ----

template <class I>
const IID& IidOf();
// Only interfaces with a specialization here can be method parameters, because the general
// template has no body. A table entry whose method takes another interface pointer needs its own
// IidOf before it will build.
template <>
const IID& IidOf<IDispatch>() {
  return IID_IDispatch;
}
template <>
const IID& IidOf<IHTMLDOMNode>() {
  return IID_IHTMLDOMNode;
}
template <>
const IID& IidOf<IHTMLElement>() {
  return IID_IHTMLElement;
}

// Follows a single level of VT_BYREF | VT_VARIANT. A null pvarVal is not followed, and other
// by-reference types come back as they are, to be dealt with by the conversion after it. The
// result refers to the caller's storage, so nothing here may clear it.
const VARIANT& Deref(const VARIANT& v) { return (v.vt == (VT_BYREF | VT_VARIANT) && v.pvarVal) ? *v.pvarVal : v; }

// Script truth rather than VARIANT conversion: an empty or null string is false and any other
// string true, so "0" and "false" both count as true. Objects are true unless the pointer is null.
bool Truthy(const VARIANT& v) {
  switch (v.vt) {
    case VT_EMPTY:
    case VT_NULL: return false;
    case VT_BOOL: return v.boolVal != VARIANT_FALSE;
    case VT_BSTR: return platform::SysStringLen(v.bstrVal) > 0;
    case VT_DISPATCH:
    case VT_UNKNOWN: return v.punkVal != nullptr;
    // The self-comparison fails only for NaN, which is false in script. Floats are tested directly
    // since a trip through an integer would make 0.4 false.
    case VT_R4: return v.fltVal != 0 && v.fltVal == v.fltVal;
    case VT_R8: return v.dblVal != 0 && v.dblVal == v.dblVal;
    default: {
      VARIANT n;
      platform::VariantInit(&n);
      // The remaining types are compared as 64-bit integers, so a VT_I4 of 0 is false and of 7
      // true. A value that cannot become a number is still a value, hence true.
      if (platform::VariantChangeType(&n, &v, 0, VT_I8) != S_OK) return true;
      return n.llVal != 0;
    }
  }
}

// Converts one incoming argument to parameter type T. Set receives the caller's VARIANT, or null
// when the argument was left out, and each specialization decides whether that is an error or a
// default. Get hands the value to the method. The Arg objects sit in CallWith's tuple until the
// method has returned, so whatever they own stays valid during the call. The second template
// parameter exists for the enable_if of the interface case.
template <class T, class = void>
struct Arg;

// Owns its string and frees it after the call, so the method must copy what it wants to keep. An
// Arg<BSTR> must not be copied either, as both copies would free the same string; CallWith builds
// it in place.
template <>
struct Arg<BSTR> {
  BSTR value = nullptr;
  ~Arg() { platform::SysFreeString(value); }
  HRESULT Set(const VARIANT* given) {
    if (!given) return DISP_E_BADPARAMCOUNT;
    const VARIANT& v = Deref(*given);
    // Empty and null become a null BSTR and not an error, while an argument that was left out
    // altogether is refused above.
    if (v.vt == VT_EMPTY || v.vt == VT_NULL) return S_OK;
    // Booleans are spelled out here in lower case, as script writes them, so that the text does
    // not depend on how VariantChangeType renders VT_BOOL.
    if (v.vt == VT_BOOL) {
      value = platform::SysAllocString(v.boolVal ? u"true" : u"false");
      return S_OK;
    }
    VARIANT s;
    platform::VariantInit(&s);
    HRESULT hr = platform::VariantChangeType(&s, &v, 0, VT_BSTR);
    if (FAILED(hr)) return DISP_E_TYPEMISMATCH;
    // Ownership of the converted string passes to value, which is why s is not cleared.
    value = s.bstrVal;
    return S_OK;
  }
  BSTR Get() { return value; }
};

template <>
struct Arg<LONG> {
  LONG value = 0;
  HRESULT Set(const VARIANT* given) {
    if (!given) return S_OK;  // optional flags and indexes read 0
    const VARIANT& v = Deref(*given);
    // An explicit empty value reads 0 like a missing argument, and skips the conversion.
    if (v.vt == VT_EMPTY) return S_OK;
    VARIANT n;
    platform::VariantInit(&n);
    HRESULT hr = platform::VariantChangeType(&n, &v, 0, VT_I4);
    // Overflow is passed on unchanged so that the caller can tell a number too large for 32 bits
    // from something that is no number; other failures become a type mismatch.
    if (FAILED(hr)) return hr == DISP_E_OVERFLOW ? hr : DISP_E_TYPEMISMATCH;
    value = n.lVal;
    return S_OK;
  }
  LONG Get() { return value; }
};

// Cannot fail: every value has a truth value, and a missing argument is false. The result is
// exactly VARIANT_TRUE or VARIANT_FALSE, whatever number the caller stored.
template <>
struct Arg<VARIANT_BOOL> {
  VARIANT_BOOL value = VARIANT_FALSE;
  HRESULT Set(const VARIANT* given) {
    if (given) value = Truthy(Deref(*given)) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  VARIANT_BOOL Get() { return value; }
};

// A missing argument reaches the method as VT_EMPTY. There is deliberately no destructor that
// clears the value: it is a shallow copy, and the string or object in it still belongs to the
// caller.
template <>
struct Arg<VARIANT> {
  VARIANT value{};
  HRESULT Set(const VARIANT* given) {
    platform::VariantInit(&value);
    if (given) value = Deref(*given);  // borrowed for the call
    return S_OK;
  }
  VARIANT Get() { return value; }
};

// For a method that takes a VARIANT by pointer as input, before its last parameter; a VARIANT* in
// last place is treated as the out parameter by kIsOut. The pointer leads to a local shallow copy,
// so a new value written through it does not reach the caller's VARIANT.
template <>
struct Arg<VARIANT*> {
  VARIANT value{};
  HRESULT Set(const VARIANT* given) {
    platform::VariantInit(&value);
    if (given) value = Deref(*given);
    return S_OK;
  }
  VARIANT* Get() { return &value; }
};

// Takes any object that gives interface I, whichever of its interfaces the caller passed. ComPtr
// holds the reference until the method has returned.
template <class I>
struct Arg<I*, std::enable_if_t<std::is_base_of_v<IUnknown, I>>> {
  platform::ComPtr<I> value;
  HRESULT Set(const VARIANT* given) {
    if (!given) return DISP_E_BADPARAMCOUNT;
    const VARIANT& v = Deref(*given);
    // Null, empty and an object VARIANT with a null pointer all reach the method as a null
    // interface pointer, so methods with such parameters have to expect one. Only leaving the
    // argument out is an error.
    if (v.vt == VT_NULL || v.vt == VT_EMPTY) return S_OK;
    if ((v.vt != VT_DISPATCH && v.vt != VT_UNKNOWN)) return DISP_E_TYPEMISMATCH;
    if (!v.punkVal) return S_OK;
    void* p = nullptr;
    // The query is needed even for VT_DISPATCH, since the pointer given may be a different
    // interface of the object, with another vtable. punkVal can be read for both types because the
    // union members share storage and IDispatch derives from IUnknown.
    if (v.punkVal->QueryInterface(IidOf<I>(), &p) != S_OK || !p) return DISP_E_TYPEMISMATCH;
    // QueryInterface already added a reference, so it is adopted and not counted a second time.
    value = platform::ComPtr<I>::Adopt(static_cast<I*>(p));
    return S_OK;
  }
  I* Get() { return value.get(); }
};

// ---- Results ----

template <class T, class = void>
struct Out;

// An Out receives what the method wrote and To moves it into the result VARIANT, passing ownership
// along; with no result it releases the value instead. To overwrites the VARIANT without clearing
// it, so it must hold nothing beforehand, which TableInvoke ensures. A null BSTR stays VT_BSTR,
// which Automation reads as an empty string.
template <>
struct Out<BSTR> {
  BSTR value = nullptr;
  void To(VARIANT* r) {
    if (!r) return platform::SysFreeString(value);
    r->vt = VT_BSTR;
    r->bstrVal = value;
  }
};
template <>
struct Out<LONG> {
  LONG value = 0;
  void To(VARIANT* r) {
    if (!r) return;
    r->vt = VT_I4;
    r->lVal = value;
  }
};
// Any nonzero value is normalised, so a method that writes 1 still yields VARIANT_TRUE, which is
// -1.
template <>
struct Out<VARIANT_BOOL> {
  VARIANT_BOOL value = VARIANT_FALSE;
  void To(VARIANT* r) {
    if (!r) return;
    r->vt = VT_BOOL;
    r->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  }
};
// The method picks the type itself. The VARIANT is moved bit by bit, and must not be cleared
// afterwards because r now owns its contents.
template <>
struct Out<VARIANT> {
  VARIANT value{};
  // Gives a method that leaves its out parameter alone a defined VT_EMPTY result.
  Out() { platform::VariantInit(&value); }
  void To(VARIANT* r) {
    if (r)
      *r = value;
    else
      platform::VariantClear(&value);
  }
};
// The method's reference moves into the VARIANT with no further AddRef. Whoever clears the VARIANT
// releases the object.
template <class I>
struct Out<I*, std::enable_if_t<std::is_base_of_v<IUnknown, I>>> {
  I* value = nullptr;
  void To(VARIANT* r) {
    if (!r) {
      if (value) value->Release();
      return;
    }
    // A missing object, such as the parent of a root, becomes VT_NULL, so script sees null and not
    // an object VARIANT with an empty pointer.
    if (!value) {
      r->vt = VT_NULL;
      return;
    }
    r->vt = VT_DISPATCH;
    r->pdispVal = value;  // every interface of the engine derives from IDispatch
  }
};

// ---- Thunks ----

template <class P>
constexpr bool kIsOut =
    std::is_pointer_v<P> && !std::is_same_v<P, BSTR> && !std::is_base_of_v<IUnknown, std::remove_pointer_t<P>>;

// Splits a member function pointer into its interface and parameters. Only non-const methods
// returning HRESULT match; anything else in a table fails to compile, as the general template is
// not defined.
template <class F>
struct Sig;
template <class I, class... A>
struct Sig<HRESULT (I::*)(A...)> {
  using Iface = I;
  using Params = std::tuple<A...>;
  // For parameters (BSTR, LONG, VARIANT*) kCount is 3, kHasOut is true and kIn is 2. For (BSTR)
  // alone there is no out parameter, because BSTR is excluded from kIsOut although it is a
  // pointer, so kIn is 1.
  static constexpr size_t kCount = sizeof...(A);
  // Only the last parameter can be the out one. An interface pointer I* counts as input and I** as
  // output. The extra void* keeps tuple_element_t valid for a method without parameters, where
  // index 0 would otherwise not exist.
  static constexpr bool kHasOut =
      kCount > 0 && kIsOut<std::tuple_element_t<(kCount ? kCount - 1 : 0), std::tuple<A..., void*>>>;
  static constexpr size_t kIn = kCount - (kHasOut ? 1 : 0);
};

// Does the work of every generated thunk: converts the arguments, calls M on self and stores the
// out value. K runs over the input parameters in declared order, 0 to kIn - 1.
template <auto M, size_t... K>
HRESULT CallWith(void* self, DISPPARAMS* p, VARIANT* result, std::index_sequence<K...>) {
  using S = Sig<decltype(M)>;
  using I = typename S::Iface;
  UINT given = p ? p->cArgs : 0;
  // Too many arguments are refused here. Too few are left to each Arg, as a flag may be omitted
  // but a string or interface may not.
  if (given > S::kIn) return DISP_E_BADPARAMCOUNT;
  std::tuple<Arg<std::tuple_element_t<K, typename S::Params>>...> args;
  // The fold runs from left to right and stops converting at the first failure. rgvarg holds the
  // last argument first: with 2 given for 3 parameters, K = 0 reads rgvarg[1], K = 1 reads
  // rgvarg[0] and K = 2 gets null, meaning omitted.
  HRESULT hr = S_OK;
  ((hr = SUCCEEDED(hr) ? std::get<K>(args).Set(K < given ? &p->rgvarg[given - 1 - K] : nullptr) : hr), ...);
  if (FAILED(hr)) return hr;
  // A cast from void* cannot adjust the address, so self must be the very pointer QueryInterface
  // returned for this table's interface, as Face supplies it.
  I* object = static_cast<I*>(self);
  if constexpr (S::kHasOut) {
    // The out type is the last parameter less one pointer: LONG* gives Out<LONG>, and
    // IHTMLElement** gives Out<IHTMLElement*>.
    Out<std::remove_pointer_t<std::tuple_element_t<S::kCount - 1, typename S::Params>>> out;
    hr = (object->*M)(std::get<K>(args).Get()..., &out.value);
    // The result is filled only on success; after a failure it stays as TableInvoke initialised
    // it.
    if (SUCCEEDED(hr)) out.To(result);
    return hr;
  } else {
    return (object->*M)(std::get<K>(args).Get()...);
  }
}

// Fits CallWith to the Thunk signature, so each member has its own plain function pointer with the
// method fixed at compile time.
template <auto M>
HRESULT Call(void* self, DISPPARAMS* p, VARIANT* result) {
  return CallWith<M>(self, p, result, std::make_index_sequence<Sig<decltype(M)>::kIn>());
}

// The empty u"" joined to the stringised name makes the whole literal UTF-16. Both accessors must
// exist on the interface. A getter with just an out parameter has kIn 0, so a get with arguments
// fails with DISP_E_BADPARAMCOUNT.
#define LV_PROP(I, n) \
  Member { u"" #n, &Call<&I::get_##n>, &Call<&I::put_##n>, nullptr }
// Read-only: a put finds no thunk and TableInvoke answers DISP_E_MEMBERNOTFOUND.
#define LV_GET(I, n) \
  Member { u"" #n, &Call<&I::get_##n>, nullptr, nullptr }
#define LV_PUT(I, n) \
  Member { u"" #n, nullptr, &Call<&I::put_##n>, nullptr }
// The call thunk alone is set, so the member runs only when DISPATCH_METHOD is among the flags.
#define LV_METHOD(I, n) \
  Member { u"" #n, nullptr, nullptr, &Call<&I::n> }

// A select element is its own options collection.
HRESULT SelectOptions(void* self, DISPPARAMS* p, VARIANT* result) {
  // The collection itself is read without arguments, so an index passed along with the name is
  // refused.
  if (p && p->cArgs) return DISP_E_BADPARAMCOUNT;
  auto* select = static_cast<IHTMLSelectElement*>(self);
  if (result) {
    // The caller's VARIANT will release the object when cleared, so it needs a reference of its
    // own besides the one TableInvoke holds during the call.
    select->AddRef();
    result->vt = VT_DISPATCH;
    result->pdispVal = select;
  }
  return S_OK;
}

// Built on the first call and unchanged afterwards. Order matters twice. It fixes the DISPIDs:
// IHTMLElement2 is table 2 and focus its member 2, so focus is 0x00020002, or 131074. It also
// settles shared names: where an object gives several interfaces with the same member, the earlier
// table wins. Moving or inserting an entry therefore renumbers those behind it, and ids must not
// be stored beyond the running program.
const std::vector<Table>& Tables() {
  static const std::vector<Table> tables = {
      {&IID_IHTMLElement,
       {
           LV_METHOD(IHTMLElement, setAttribute),
           LV_METHOD(IHTMLElement, getAttribute),
           LV_METHOD(IHTMLElement, removeAttribute),
           LV_PROP(IHTMLElement, className),
           LV_PROP(IHTMLElement, id),
           LV_GET(IHTMLElement, tagName),
           LV_GET(IHTMLElement, parentElement),
           LV_GET(IHTMLElement, style),
           LV_GET(IHTMLElement, document),
           LV_PROP(IHTMLElement, title),
           LV_PROP(IHTMLElement, onclick),
           LV_METHOD(IHTMLElement, scrollIntoView),
           LV_METHOD(IHTMLElement, contains),
           LV_GET(IHTMLElement, sourceIndex),
           LV_GET(IHTMLElement, offsetLeft),
           LV_GET(IHTMLElement, offsetTop),
           LV_GET(IHTMLElement, offsetWidth),
           LV_GET(IHTMLElement, offsetHeight),
           LV_GET(IHTMLElement, offsetParent),
           LV_PROP(IHTMLElement, innerHTML),
           LV_PROP(IHTMLElement, innerText),
           LV_PROP(IHTMLElement, outerText),
           LV_PROP(IHTMLElement, outerHTML),
           LV_METHOD(IHTMLElement, insertAdjacentHTML),
           LV_METHOD(IHTMLElement, click),
           LV_GET(IHTMLElement, all),
           LV_GET(IHTMLElement, children),
       }},
      {&IID_IHTMLElement2,
       {
           LV_GET(IHTMLElement2, runtimeStyle),
           LV_METHOD(IHTMLElement2, focus),
           LV_METHOD(IHTMLElement2, blur),
           LV_GET(IHTMLElement2, clientHeight),
           LV_GET(IHTMLElement2, clientWidth),
           LV_GET(IHTMLElement2, clientTop),
           LV_GET(IHTMLElement2, clientLeft),
           LV_METHOD(IHTMLElement2, attachEvent),
           LV_METHOD(IHTMLElement2, detachEvent),
           LV_PROP(IHTMLElement2, scrollTop),
           LV_PROP(IHTMLElement2, scrollLeft),
           LV_GET(IHTMLElement2, scrollHeight),
           LV_GET(IHTMLElement2, scrollWidth),
           LV_METHOD(IHTMLElement2, getElementsByTagName),
           LV_METHOD(IHTMLElement2, addBehavior),
           LV_METHOD(IHTMLElement2, removeBehavior),
           LV_METHOD(IHTMLElement2, createControlRange),
           LV_GET(IHTMLElement2, currentStyle),
           LV_METHOD(IHTMLElement2, getBoundingClientRect),
       }},
      {&IID_IHTMLTextRangeMetrics,
       {
           LV_GET(IHTMLTextRangeMetrics, offsetTop),
           LV_GET(IHTMLTextRangeMetrics, offsetLeft),
           LV_GET(IHTMLTextRangeMetrics, boundingTop),
           LV_GET(IHTMLTextRangeMetrics, boundingLeft),
           LV_GET(IHTMLTextRangeMetrics, boundingWidth),
           LV_GET(IHTMLTextRangeMetrics, boundingHeight),
       }},
      {&IID_IHTMLRect,
       {
           LV_GET(IHTMLRect, left),
           LV_GET(IHTMLRect, top),
           LV_GET(IHTMLRect, right),
           LV_GET(IHTMLRect, bottom),
       }},
      {&IID_IHTMLCurrentStyle,
       {
           LV_GET(IHTMLCurrentStyle, width),
           LV_GET(IHTMLCurrentStyle, height),
           LV_GET(IHTMLCurrentStyle, display),
           LV_GET(IHTMLCurrentStyle, visibility),
           LV_GET(IHTMLCurrentStyle, fontFamily),
           LV_GET(IHTMLCurrentStyle, fontSize),
           LV_GET(IHTMLCurrentStyle, fontWeight),
           LV_GET(IHTMLCurrentStyle, fontStyle),
           LV_GET(IHTMLCurrentStyle, color),
           LV_GET(IHTMLCurrentStyle, backgroundColor),
           LV_GET(IHTMLCurrentStyle, textAlign),
           LV_GET(IHTMLCurrentStyle, borderTopWidth),
           LV_GET(IHTMLCurrentStyle, borderRightWidth),
           LV_GET(IHTMLCurrentStyle, borderBottomWidth),
           LV_GET(IHTMLCurrentStyle, borderLeftWidth),
           LV_GET(IHTMLCurrentStyle, borderTopStyle),
           LV_GET(IHTMLCurrentStyle, borderTopColor),
           LV_GET(IHTMLCurrentStyle, paddingTop),
           LV_GET(IHTMLCurrentStyle, paddingRight),
           LV_GET(IHTMLCurrentStyle, paddingBottom),
           LV_GET(IHTMLCurrentStyle, paddingLeft),
       }},
      {&IID_IHTMLElement3,
       {
           LV_PROP(IHTMLElement3, contentEditable),
           LV_GET(IHTMLElement3, isContentEditable),
           LV_PROP(IHTMLElement3, disabled),
           LV_GET(IHTMLElement3, isDisabled),
           LV_METHOD(IHTMLElement3, fireEvent),
       }},
      {&IID_IHTMLDOMNode,
       {
           LV_GET(IHTMLDOMNode, nodeType),
           LV_GET(IHTMLDOMNode, parentNode),
           LV_METHOD(IHTMLDOMNode, hasChildNodes),
           LV_GET(IHTMLDOMNode, childNodes),
           LV_GET(IHTMLDOMNode, attributes),
           LV_METHOD(IHTMLDOMNode, insertBefore),
           LV_METHOD(IHTMLDOMNode, removeChild),
           LV_METHOD(IHTMLDOMNode, replaceChild),
           LV_METHOD(IHTMLDOMNode, cloneNode),
           LV_METHOD(IHTMLDOMNode, removeNode),
           LV_METHOD(IHTMLDOMNode, appendChild),
           LV_GET(IHTMLDOMNode, nodeName),
           LV_PROP(IHTMLDOMNode, nodeValue),
           LV_GET(IHTMLDOMNode, firstChild),
           LV_GET(IHTMLDOMNode, lastChild),
           LV_GET(IHTMLDOMNode, previousSibling),
           LV_GET(IHTMLDOMNode, nextSibling),
       }},
      {&IID_IHTMLDOMNode2,
       {
           LV_GET(IHTMLDOMNode2, ownerDocument),
       }},
      {&IID_IHTMLDOMTextNode,
       {
           LV_PROP(IHTMLDOMTextNode, data),
           LV_GET(IHTMLDOMTextNode, length),
       }},
      {&IID_IHTMLDOMAttribute,
       {
           LV_GET(IHTMLDOMAttribute, nodeName),
           LV_PROP(IHTMLDOMAttribute, nodeValue),
           LV_GET(IHTMLDOMAttribute, specified),
       }},
      {&IID_IHTMLTable,
       {
           LV_PROP(IHTMLTable, border),
           LV_PROP(IHTMLTable, width),
           LV_PROP(IHTMLTable, height),
           LV_PROP(IHTMLTable, cellSpacing),
           LV_PROP(IHTMLTable, cellPadding),
           LV_PROP(IHTMLTable, bgColor),
           LV_PROP(IHTMLTable, borderColor),
           LV_PROP(IHTMLTable, align),
           LV_GET(IHTMLTable, rows),
           LV_GET(IHTMLTable, tHead),
           LV_GET(IHTMLTable, tFoot),
           LV_GET(IHTMLTable, tBodies),
           LV_METHOD(IHTMLTable, createTHead),
           LV_METHOD(IHTMLTable, deleteTHead),
           LV_METHOD(IHTMLTable, createTFoot),
           LV_METHOD(IHTMLTable, deleteTFoot),
           LV_METHOD(IHTMLTable, insertRow),
           LV_METHOD(IHTMLTable, deleteRow),
       }},
      {&IID_IHTMLTableSection,
       {
           LV_PROP(IHTMLTableSection, align),
           LV_PROP(IHTMLTableSection, vAlign),
           LV_PROP(IHTMLTableSection, bgColor),
           LV_GET(IHTMLTableSection, rows),
           LV_METHOD(IHTMLTableSection, insertRow),
           LV_METHOD(IHTMLTableSection, deleteRow),
       }},
      {&IID_IHTMLTableRow,
       {
           LV_PROP(IHTMLTableRow, align),
           LV_PROP(IHTMLTableRow, vAlign),
           LV_PROP(IHTMLTableRow, bgColor),
           LV_GET(IHTMLTableRow, rowIndex),
           LV_GET(IHTMLTableRow, sectionRowIndex),
           LV_GET(IHTMLTableRow, cells),
           LV_METHOD(IHTMLTableRow, insertCell),
           LV_METHOD(IHTMLTableRow, deleteCell),
       }},
      {&IID_IHTMLTableCell,
       {
           LV_PROP(IHTMLTableCell, rowSpan),
           LV_PROP(IHTMLTableCell, colSpan),
           LV_PROP(IHTMLTableCell, align),
           LV_PROP(IHTMLTableCell, vAlign),
           LV_PROP(IHTMLTableCell, bgColor),
           LV_PROP(IHTMLTableCell, noWrap),
           LV_PROP(IHTMLTableCell, borderColor),
           LV_PROP(IHTMLTableCell, width),
           LV_PROP(IHTMLTableCell, height),
           LV_GET(IHTMLTableCell, cellIndex),
       }},
      {&IID_IHTMLTableCol,
       {
           LV_PROP(IHTMLTableCol, span),
           LV_PROP(IHTMLTableCol, width),
           LV_PROP(IHTMLTableCol, align),
           LV_PROP(IHTMLTableCol, vAlign),
       }},
      {&IID_IHTMLBodyElement,
       {
           LV_PROP(IHTMLBodyElement, background),
           LV_PROP(IHTMLBodyElement, bgColor),
           LV_PROP(IHTMLBodyElement, scroll),
           LV_METHOD(IHTMLBodyElement, createTextRange),
       }},
      {&IID_IHTMLParaElement,
       {
           LV_PROP(IHTMLParaElement, align),
       }},
      {&IID_IHTMLImgElement,
       {
           LV_PROP(IHTMLImgElement, src),
           LV_PROP(IHTMLImgElement, alt),
           LV_PROP(IHTMLImgElement, border),
           LV_PROP(IHTMLImgElement, width),
           LV_PROP(IHTMLImgElement, height),
           LV_GET(IHTMLImgElement, complete),
       }},
      {&IID_IHTMLInputElement,
       {
           LV_PROP(IHTMLInputElement, type),
           LV_PROP(IHTMLInputElement, value),
           LV_PROP(IHTMLInputElement, name),
           LV_PROP(IHTMLInputElement, checked),
           LV_PROP(IHTMLInputElement, readOnly),
           LV_PROP(IHTMLInputElement, maxLength),
           LV_PROP(IHTMLInputElement, size),
           LV_METHOD(IHTMLInputElement, select),
       }},
      {&IID_IHTMLSelectElement,
       {
           LV_PROP(IHTMLSelectElement, name),
           LV_GET(IHTMLSelectElement, length),
           LV_PROP(IHTMLSelectElement, selectedIndex),
           LV_PROP(IHTMLSelectElement, value),
           LV_GET(IHTMLSelectElement, type),
           LV_METHOD(IHTMLSelectElement, item),
       }},
      {&IID_IHTMLTextAreaElement,
       {
           LV_PROP(IHTMLTextAreaElement, value),
           LV_PROP(IHTMLTextAreaElement, name),
           LV_PROP(IHTMLTextAreaElement, readOnly),
           LV_METHOD(IHTMLTextAreaElement, select),
           LV_METHOD(IHTMLTextAreaElement, createTextRange),
       }},
      {&IID_IHTMLScriptElement,
       {
           LV_PROP(IHTMLScriptElement, src),
           LV_PROP(IHTMLScriptElement, type),
           LV_PROP(IHTMLScriptElement, text),
       }},
      {&IID_IHTMLLinkElement,
       {
           LV_PROP(IHTMLLinkElement, href),
           LV_PROP(IHTMLLinkElement, rel),
           LV_PROP(IHTMLLinkElement, type),
       }},
      {&IID_IHTMLDocument2,
       {
           LV_GET(IHTMLDocument2, all),
           LV_GET(IHTMLDocument2, body),
           LV_GET(IHTMLDocument2, activeElement),
           LV_GET(IHTMLDocument2, images),
           LV_GET(IHTMLDocument2, scripts),
           LV_PROP(IHTMLDocument2, designMode),
           LV_GET(IHTMLDocument2, readyState),
           LV_GET(IHTMLDocument2, frames),
           LV_PROP(IHTMLDocument2, title),
           LV_PROP(IHTMLDocument2, charset),
           LV_GET(IHTMLDocument2, parentWindow),
           LV_METHOD(IHTMLDocument2, createElement),
           LV_METHOD(IHTMLDocument2, elementFromPoint),
           LV_GET(IHTMLDocument2, selection),
       }},
      {&IID_IHTMLDocument3,
       {
           LV_GET(IHTMLDocument3, documentElement),
           LV_METHOD(IHTMLDocument3, attachEvent),
           LV_METHOD(IHTMLDocument3, detachEvent),
           LV_METHOD(IHTMLDocument3, createTextNode),
           LV_METHOD(IHTMLDocument3, getElementsByName),
           LV_METHOD(IHTMLDocument3, getElementById),
           LV_METHOD(IHTMLDocument3, getElementsByTagName),
       }},
      {&IID_IHTMLDocument5,
       {
           LV_METHOD(IHTMLDocument5, createAttribute),
           LV_METHOD(IHTMLDocument5, createComment),
           LV_GET(IHTMLDocument5, compatMode),
       }},
      {&IID_IXMLDOMNode,
       {
           LV_GET(IXMLDOMNode, nodeName),
           LV_GET(IXMLDOMNode, nodeValue),
           LV_GET(IXMLDOMNode, nodeType),
           LV_GET(IXMLDOMNode, parentNode),
           LV_GET(IXMLDOMNode, childNodes),
           LV_GET(IXMLDOMNode, firstChild),
           LV_GET(IXMLDOMNode, lastChild),
           LV_GET(IXMLDOMNode, previousSibling),
           LV_GET(IXMLDOMNode, nextSibling),
           LV_GET(IXMLDOMNode, attributes),
           LV_GET(IXMLDOMNode, ownerDocument),
           LV_METHOD(IXMLDOMNode, hasChildNodes),
           LV_PROP(IXMLDOMNode, text),
           LV_GET(IXMLDOMNode, xml),
           LV_METHOD(IXMLDOMNode, selectNodes),
           LV_METHOD(IXMLDOMNode, selectSingleNode),
       }},
      {&IID_IXMLDOMElement,
       {
           LV_GET(IXMLDOMElement, tagName),
           LV_METHOD(IXMLDOMElement, getAttribute),
           LV_METHOD(IXMLDOMElement, setAttribute),
           LV_METHOD(IXMLDOMElement, removeAttribute),
           LV_METHOD(IXMLDOMElement, getElementsByTagName),
       }},
      {&IID_IXMLDOMDocument,
       {
           LV_METHOD(IXMLDOMDocument, loadXML),
           LV_METHOD(IXMLDOMDocument, load),
           LV_GET(IXMLDOMDocument, documentElement),
           LV_METHOD(IXMLDOMDocument, getElementsByTagName),
           LV_PROP(IXMLDOMDocument, async),
           LV_METHOD(IXMLDOMDocument, setProperty),
       }},
      {&IID_IXMLDOMNodeList,
       {
           LV_GET(IXMLDOMNodeList, length),
           LV_METHOD(IXMLDOMNodeList, item),
           LV_METHOD(IXMLDOMNodeList, nextNode),
           LV_METHOD(IXMLDOMNodeList, reset),
       }},
      {&IID_IXMLDOMNamedNodeMap,
       {
           LV_GET(IXMLDOMNamedNodeMap, length),
           LV_METHOD(IXMLDOMNamedNodeMap, item),
           LV_METHOD(IXMLDOMNamedNodeMap, getNamedItem),
       }},
      {&IID_IHTMLFramesCollection2,
       {
           LV_GET(IHTMLFramesCollection2, length),
           LV_METHOD(IHTMLFramesCollection2, item),
       }},
      {&IID_IHTMLElementCollection,
       {
           LV_GET(IHTMLElementCollection, length),
           LV_METHOD(IHTMLElementCollection, item),
           LV_METHOD(IHTMLElementCollection, tags),
       }},
      {&IID_IHTMLDOMChildrenCollection,
       {
           LV_GET(IHTMLDOMChildrenCollection, length),
           LV_METHOD(IHTMLDOMChildrenCollection, item),
       }},
      {&IID_IHTMLAttributeCollection,
       {
           LV_GET(IHTMLAttributeCollection, length),
           LV_METHOD(IHTMLAttributeCollection, item),
       }},
      {&IID_IHTMLStyle,
       {
           LV_PROP(IHTMLStyle, fontFamily),
           LV_PROP(IHTMLStyle, fontStyle),
           LV_PROP(IHTMLStyle, fontWeight),
           LV_PROP(IHTMLStyle, fontSize),
           LV_PROP(IHTMLStyle, color),
           LV_PROP(IHTMLStyle, backgroundColor),
           LV_PROP(IHTMLStyle, textDecorationUnderline),
           LV_PROP(IHTMLStyle, textDecorationLineThrough),
           LV_PROP(IHTMLStyle, verticalAlign),
           LV_PROP(IHTMLStyle, textAlign),
           LV_PROP(IHTMLStyle, textIndent),
           LV_PROP(IHTMLStyle, lineHeight),
           LV_PROP(IHTMLStyle, paddingTop),
           LV_PROP(IHTMLStyle, paddingRight),
           LV_PROP(IHTMLStyle, paddingBottom),
           LV_PROP(IHTMLStyle, paddingLeft),
           LV_PROP(IHTMLStyle, border),
           LV_PROP(IHTMLStyle, borderColor),
           LV_PROP(IHTMLStyle, borderWidth),
           LV_PROP(IHTMLStyle, borderTopColor),
           LV_PROP(IHTMLStyle, borderRightColor),
           LV_PROP(IHTMLStyle, borderBottomColor),
           LV_PROP(IHTMLStyle, borderLeftColor),
           LV_PROP(IHTMLStyle, borderTopStyle),
           LV_PROP(IHTMLStyle, borderRightStyle),
           LV_PROP(IHTMLStyle, borderBottomStyle),
           LV_PROP(IHTMLStyle, borderLeftStyle),
           LV_PROP(IHTMLStyle, width),
           LV_PROP(IHTMLStyle, height),
           LV_PROP(IHTMLStyle, left),
           LV_PROP(IHTMLStyle, top),
           LV_PROP(IHTMLStyle, display),
           LV_PROP(IHTMLStyle, visibility),
           LV_PROP(IHTMLStyle, cssText),
           LV_METHOD(IHTMLStyle, setAttribute),
           LV_METHOD(IHTMLStyle, getAttribute),
           LV_METHOD(IHTMLStyle, removeAttribute),
       }},
      {&IID_IHTMLStyle2,
       {
           LV_PROP(IHTMLStyle2, tableLayout),
           LV_PROP(IHTMLStyle2, borderCollapse),
           LV_PROP(IHTMLStyle2, position),
       }},
      {&IID_IHTMLStyle3,
       {
           LV_PROP(IHTMLStyle3, writingMode),
           LV_PROP(IHTMLStyle3, wordWrap),
       }},
      {&IID_IHTMLStyle4,
       {
           LV_PROP(IHTMLStyle4, minHeight),
       }},
      {&IID_IHTMLWindow2,
       {
           LV_GET(IHTMLWindow2, document),
           LV_GET(IHTMLWindow2, event),
           LV_METHOD(IHTMLWindow2, focus),
           LV_METHOD(IHTMLWindow2, blur),
       }},
      {&IID_IHTMLWindow3,
       {
           LV_GET(IHTMLWindow3, screenLeft),
           LV_GET(IHTMLWindow3, screenTop),
           LV_METHOD(IHTMLWindow3, attachEvent),
           LV_METHOD(IHTMLWindow3, detachEvent),
       }},
      {&IID_IHTMLEventObj,
       {
           LV_GET(IHTMLEventObj, srcElement),
           LV_GET(IHTMLEventObj, altKey),
           LV_GET(IHTMLEventObj, ctrlKey),
           LV_GET(IHTMLEventObj, shiftKey),
           LV_PROP(IHTMLEventObj, returnValue),
           LV_PROP(IHTMLEventObj, cancelBubble),
           LV_GET(IHTMLEventObj, fromElement),
           LV_GET(IHTMLEventObj, toElement),
           LV_PROP(IHTMLEventObj, keyCode),
           LV_GET(IHTMLEventObj, button),
           LV_GET(IHTMLEventObj, type),
           LV_GET(IHTMLEventObj, x),
           LV_GET(IHTMLEventObj, y),
           LV_GET(IHTMLEventObj, clientX),
           LV_GET(IHTMLEventObj, clientY),
           LV_GET(IHTMLEventObj, offsetX),
           LV_GET(IHTMLEventObj, offsetY),
           LV_GET(IHTMLEventObj, screenX),
           LV_GET(IHTMLEventObj, screenY),
       }},
      {&IID_IHTMLEventObj2,
       {
           LV_GET(IHTMLEventObj2, dataTransfer),
       }},
      {&IID_IHTMLDataTransfer,
       {
           LV_METHOD(IHTMLDataTransfer, setData),
           LV_METHOD(IHTMLDataTransfer, getData),
           LV_METHOD(IHTMLDataTransfer, clearData),
           LV_PROP(IHTMLDataTransfer, dropEffect),
           LV_PROP(IHTMLDataTransfer, effectAllowed),
       }},
  };
  return tables;
}

// Holds the one member with a handwritten thunk, which the macros cannot make because no
// get_options stands behind it. It sits in the get slot, so options reads as a property and cannot
// be assigned.
const Member* Extra(const Table& t, std::u16string_view name) {
  static const Member options{u"options", &SelectOptions, nullptr, nullptr};
  if (t.iid == &IID_IHTMLSelectElement && platform::EqualsNoCaseAscii(name, u"options")) return &options;
  return nullptr;
}

// The low word that marks the extra member. It cannot meet an ordinary one as long as each table
// has fewer than 65535 members.
constexpr UINT kExtraIndex = 0xFFFF;

// The interface of `self` for table `t`, with one reference, or null.
void* Face(IUnknown* self, const Table& t) {
  // Any answer but S_OK counts as the interface being absent.
  void* p = nullptr;
  if (self->QueryInterface(*t.iid, &p) != S_OK) return nullptr;
  return p;
}

// The static type was lost in the void*, so the pointer goes back through IDispatch, from which
// the table interfaces derive, before Release is called. It takes only pointers obtained for such
// an interface.
void ReleaseFace(void* p) { static_cast<IUnknown*>(static_cast<IDispatch*>(p))->Release(); }

}  // namespace

// Finds the first table that both lists the name and whose interface the object gives. Names are
// compared first, so QueryInterface is asked only for tables that could match.
HRESULT TableGetIDsOfNames(IUnknown* self, LPOLESTR* names, UINT count, DISPID* ids) {
  if (!names || !ids || count == 0) return E_INVALIDARG;
  // Names after the first would be named arguments. They are never looked up, so their ids keep
  // DISPID_UNKNOWN.
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  std::u16string_view name = View(names[0]);
  const auto& tables = Tables();
  for (size_t ti = 0; ti < tables.size(); ++ti) {
    const Table& t = tables[ti];
    const auto& members = t.members;
    size_t found = members.size();
    for (size_t mi = 0; mi < members.size(); ++mi)
      if (platform::EqualsNoCaseAscii(members[mi].name, name)) {
        found = mi;
        break;
      }
    // Indexes start at 1 so that 0 can mean "not in this table". The extra member is tried only
    // after the ordinary ones.
    UINT index = found < members.size() ? UINT(found + 1) : (Extra(t, name) ? kExtraIndex : 0);
    if (!index) continue;
    void* face = Face(self, t);
    // A name match alone is not enough. nodeName is listed for IHTMLDOMNode, IHTMLDOMAttribute and
    // IXMLDOMNode, and an XML node has to pass over the first two to reach its own table.
    if (!face) continue;
    // The interface was needed only as proof. The DISPID records the table, and TableInvoke
    // queries for it again.
    ReleaseFace(face);
    // Table 1, member 4 (className of IHTMLElement) gives 0x00010004, which is 65540.
    ids[0] = DISPID(((ti + 1) << 16) | index);
    // With several names the first id is still filled in, although the call as a whole reports an
    // unknown name.
    return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;  // named arguments are not taken
  }
  return DISP_E_UNKNOWNNAME;
}

// Decodes the DISPID, picks a thunk by the flags and runs it on the table's interface. The id is
// not tied to the object that handed it out, so everything is checked again here.
HRESULT TableInvoke(IUnknown* self, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                    UINT* argErr) {
  // Thunks do not say which argument failed, so the index is 0 whatever the error.
  if (argErr) *argErr = 0;
  // Done before any early return, so a failing call leaves VT_EMPTY. VariantInit releases nothing,
  // so the caller must not pass a VARIANT that still owns a value.
  if (result) platform::VariantInit(result);
  // Named arguments are let through for puts because Automation marks the new value of a property
  // with the name DISPID_PROPERTYPUT.
  if (params && params->cNamedArgs && !(flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)))
    return DISP_E_BADPARAMCOUNT;
  if (id == kDispidReadyState) {
    void* doc = nullptr;
    // Only documents answer this id. The query is just a test, so its reference is released at
    // once.
    if (self->QueryInterface(IID_IHTMLDocument2, &doc) != S_OK) return DISP_E_MEMBERNOTFOUND;
    ReleaseFace(doc);
    if (!(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
    if (result) {
      result->vt = VT_I4;
      result->lVal = 4;  // complete: a document is whole once its load returns
    }
    return S_OK;
  }
  const auto& tables = Tables();
  // The unsigned cast makes the shift bring in zeros. For 131074 this gives ti = 2 and mi = 2,
  // which is tables[1].members[1], the focus method.
  size_t ti = size_t(uint32_t(id) >> 16);
  UINT mi = UINT(id) & 0xFFFF;
  if (id <= 0 || ti == 0 || ti > tables.size() || mi == 0) return DISP_E_MEMBERNOTFOUND;
  const Table& t = tables[ti - 1];
  // The id does not keep the name, so the marker stands for "options" itself, and a second extra
  // member would need an index of its own. For any table but the select element's, Extra returns
  // null and the id is refused.
  const Member* m = mi == kExtraIndex ? Extra(t, u"options") : mi <= t.members.size() ? &t.members[mi - 1] : nullptr;
  if (!m) return DISP_E_MEMBERNOTFOUND;
  Thunk thunk = nullptr;
  DISPPARAMS value{};
  DISPPARAMS* args = params;
  // Put flags are tested first and win over the others. Assignment by value and by reference share
  // the same put thunk.
  if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
    if (!params || params->cArgs != 1) return DISP_E_BADPARAMCOUNT;
    thunk = m->put;
    // The thunk gets the new value as one ordinary argument, without the naming that came with it.
    value = {params->rgvarg, nullptr, 1, 0};
    args = &value;
  } else if ((flags & DISPATCH_METHOD) && m->call) {
    // Callers may set METHOD and PROPERTYGET together when they cannot tell which is meant. The
    // table then decides: focus has a call thunk and runs here, while clientWidth has none and
    // falls through to its getter.
    thunk = m->call;
  } else if (flags & DISPATCH_PROPERTYGET) {
    thunk = m->get;
  }
  if (!thunk) return DISP_E_MEMBERNOTFOUND;
  // Supplies the exact interface pointer that the thunk casts to, and refuses an id whose
  // interface this object lacks. The reference also keeps the object alive if the member drops the
  // last other one, for instance by removing its own element.
  void* face = Face(self, t);
  if (!face) return DISP_E_MEMBERNOTFOUND;
  VARIANT scratch;
  platform::VariantInit(&scratch);
  // Without a result the value goes to scratch, and clearing that releases a returned string or
  // object. When the caller did pass a result, scratch is still empty and clearing it does
  // nothing.
  HRESULT hr = thunk(face, args, result ? result : &scratch);
  platform::VariantClear(&scratch);
  ReleaseFace(face);
  return hr;
}

}  // namespace html::detail
