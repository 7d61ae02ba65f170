/*
 * Wraps COM activation in calls that answer true or false, and turns automation strings into plain
 * pointers or owned copies; nothing is kept between calls.
 */
#include "groundwork/ComUtil.h"

#include "platform/base/ComActivation.h"

namespace groundwork {

bool CreateCOMObj(const char16_t* /*fileName*/, GUID clsid, GUID iid, void** out) {
  if (!out) return false;
  return SUCCEEDED(platform::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, out));
}

bool GetClassObj(const char16_t* /*fileName*/, GUID clsid, IClassFactory** out) {
  if (!out) return false;
  // Starts null, so an activation that fails without writing it hands the caller null.
  void* factory = nullptr;
  const HRESULT result = platform::CoGetClassObject(clsid, CLSCTX_SERVER, nullptr, IID_IClassFactory, &factory);
  *out = static_cast<IClassFactory*>(factory);
  return SUCCEEDED(result);
}

const char16_t* SafeBSTRPtr(const ATL::CComBSTR& text) { return text.m_str ? text.m_str : u""; }

bool VariantToBSTR(const tagVARIANT* value, ATL::CComBSTR& target) {
  if (!value || value->vt != VT_BSTR) return false;
  BSTR copy = nullptr;
  if (value->bstrVal) {
    // The length is taken from the string itself, so characters after an embedded NUL are copied
    // too.
    copy = platform::SysAllocStringLen(value->bstrVal, platform::SysStringLen(value->bstrVal));
    if (!copy) return false;
  }
  target.Attach(copy);
  return true;
}

}  // namespace groundwork
