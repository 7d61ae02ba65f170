#pragma once
// QueryInterface into an owning pointer: the one step every helper of this library takes
// between the engine's interfaces. A null object or a refused interface gives null.

#include <string>

#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"

namespace webtext {

template <class T>
platform::ComPtr<T> QueryAs(IUnknown* object, REFIID iid) {
  void* result = nullptr;
  if (!object || FAILED(object->QueryInterface(iid, &result)) || !result) return {};
  return platform::ComPtr<T>::Adopt(static_cast<T*>(result));
}

// Two pointers to one object: the same IUnknown (two nulls count as the same).
inline bool SameObject(IUnknown* a, IUnknown* b) {
  return QueryAs<IUnknown>(a, IID_IUnknown).get() == QueryAs<IUnknown>(b, IID_IUnknown).get();
}

// The number of items of a collection (0 when it cannot be read).
inline LONG CollectionLength(IHTMLElementCollection* collection) {
  LONG length = 0;
  if (!collection || FAILED(collection->get_length(&length))) return 0;
  return length;
}

// Item `index` of a collection (null when it cannot be fetched).
inline platform::ComPtr<IDispatch> CollectionItem(IHTMLElementCollection* collection, LONG index) {
  VARIANT position;
  platform::VariantInit(&position);
  position.vt = VT_I4;
  position.lVal = index;
  IDispatch* item = nullptr;
  if (!collection || FAILED(collection->item(position, position, &item)) || !item) return {};
  return platform::ComPtr<IDispatch>::Adopt(item);
}

// The element's tag name as the engine spells it ("" when it has none).
inline std::u16string TagName(IHTMLElement* element) {
  BSTR tag = nullptr;
  if (!element || FAILED(element->get_tagName(&tag)) || !tag) return {};
  std::u16string name(tag, platform::SysStringLen(tag));
  platform::SysFreeString(tag);
  return name;
}

// The element's id ("" for none or a null element).
inline std::u16string ElementId(IHTMLElement* element) {
  BSTR id = nullptr;
  if (!element || FAILED(element->get_id(&id)) || !id) return {};
  std::u16string text(id, platform::SysStringLen(id));
  platform::SysFreeString(id);
  return text;
}

// A variant that clears itself; the text form holds a copy of the text (VT_BSTR).
struct ScopedVariant {
  VARIANT v;
  ScopedVariant() { platform::VariantInit(&v); }
  explicit ScopedVariant(const char16_t* text) : ScopedVariant() {
    v.vt = VT_BSTR;
    v.bstrVal = platform::SysAllocString(text ? text : u"");
  }
  ~ScopedVariant() { platform::VariantClear(&v); }
  ScopedVariant(const ScopedVariant&) = delete;
  ScopedVariant& operator=(const ScopedVariant&) = delete;
};

// The text of a string the engine handed out ("" for a null string).
inline std::u16string BstrText(const ATL::CComBSTR& text) {
  return text.m_str ? std::u16string(text.m_str, text.Length()) : std::u16string();
}

}  // namespace webtext
