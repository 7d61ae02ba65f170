#include "lv/viewbase/TaskPane.h"

namespace dispatch_detail {

namespace {

// A by-reference value as a plain variant that borrows what it points at; false for a
// type without a conversion.
bool Dereference(const VARIANT& source, VARIANT& value) {
  if (!source.pbVal) return false;
  value.vt = source.vt & VT_TYPEMASK;
  switch (value.vt) {
    case VT_I2: value.iVal = *source.piVal; return true;
    case VT_I4: value.lVal = *source.plVal; return true;
    case VT_R8: value.dblVal = *source.pdblVal; return true;
    case VT_BOOL: value.boolVal = *source.pboolVal; return true;
    case VT_BSTR: value.bstrVal = *source.pbstrVal; return true;
    case VT_DISPATCH: value.pdispVal = *source.ppdispVal; return true;
    case VT_UNKNOWN: value.punkVal = *source.ppunkVal; return true;
    default: return false;
  }
}

}  // namespace

HRESULT ConvertArgument(VARIANT& dest, const VARIANT& source, VARTYPE vt) {
  const VARIANT* from = &source;
  while (from->vt == (VT_BYREF | VT_VARIANT)) {
    if (!from->pvarVal) return DISP_E_TYPEMISMATCH;
    from = from->pvarVal;
  }
  VARIANT borrowed;
  platform::VariantInit(&borrowed);
  if (from->vt & VT_BYREF) {
    if (!Dereference(*from, borrowed)) return DISP_E_TYPEMISMATCH;
    from = &borrowed;
  }
  return platform::VariantChangeType(&dest, from, 0, vt);
}

}  // namespace dispatch_detail
