// VariantChangeType over the scalar types this layer carries.
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/base/Ascii.h"
#include "platform/base/Com.h"
#include "platform/base/Utf.h"

namespace platform {

namespace {

// Booleans and dates count as numbers here. A type added to this list also needs a case in
// NumberOf and FromNumber, because VariantChangeType does not look at NumberOf's result.
bool IsNumberType(VARTYPE vt) {
  switch (vt) {
    case VT_I1:
    case VT_I2:
    case VT_I4:
    case VT_I8:
    case VT_INT:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_UI8:
    case VT_UINT:
    case VT_R4:
    case VT_R8:
    case VT_BOOL:
    case VT_DATE: return true;
    default: return false;
  }
}

// The numeric value of a scalar variant (empty reads 0).
bool NumberOf(const VARIANT& v, double& d, bool& integral, long long& i) {
  // Integers come back exactly in i with integral set, other values in d alone. When the type is
  // refused, neither d nor i is written.
  integral = true;
  switch (v.vt) {
    case VT_EMPTY: i = 0; break;
    case VT_I1: i = v.cVal; break;
    case VT_I2: i = v.iVal; break;
    case VT_I4:
    case VT_INT: i = v.lVal; break;
    case VT_I8: i = v.llVal; break;
    case VT_UI1: i = v.bVal; break;
    case VT_UI2: i = v.uiVal; break;
    case VT_UI4:
    case VT_UINT: i = v.ulVal; break;
    case VT_UI8:
      // Too large for i, so it travels as a rounded double; NumberText therefore prints VT_UI8
      // from the variant itself.
      if (v.ullVal > uint64_t(std::numeric_limits<long long>::max())) {
        integral = false;
        d = double(v.ullVal);
        return true;
      }
      i = (long long)v.ullVal;
      break;
    // Any nonzero boolVal reads as -1, so true converted to VT_UI1 ends in DISP_E_OVERFLOW.
    case VT_BOOL: i = v.boolVal ? -1 : 0; break;
    case VT_R4:
      integral = false;
      d = v.fltVal;
      return true;
    case VT_R8:
    case VT_DATE:
      integral = false;
      d = v.dblVal;
      return true;
    default: return false;
  }
  // Inexact beyond 2^53: 9007199254740993 becomes 9007199254740992 here, which is why FitInt
  // prefers i.
  d = double(i);
  return true;
}

bool ParseNumber(std::u16string_view text, double& d) {
  size_t b = 0, e = text.size();
  while (b < e && (text[b] == u' ' || text[b] == u'\t')) ++b;
  while (e > b && (text[e - 1] == u' ' || text[e - 1] == u'\t')) --e;
  // Blank text is no number, so an empty string gives a type mismatch where VT_EMPTY gives 0.
  if (b == e || e - b > 64) return false;
  std::string ascii;
  for (size_t k = b; k < e; ++k) {
    if (text[k] > 0x7F) return false;
    ascii += char(text[k]);
  }
  const char* first = ascii.c_str();
  // from_chars does not accept a leading plus sign.
  if (*first == '+') ++first;
  auto r = std::from_chars(first, ascii.c_str() + ascii.size(), d);
  // The whole text must be used up: "12abc" stops at the a and "1,5" at the comma, whatever the
  // locale. "inf" and "nan" do parse, and isfinite turns them away.
  return r.ec == std::errc() && r.ptr == ascii.c_str() + ascii.size() && std::isfinite(d);
}

// Gives the shortest text that reads back to the same value. VT_R4 is printed as a float, since
// 0.1f widened to double would show as 0.10000000149011612. A date prints as its plain number.
std::u16string NumberText(const VARIANT& v) {
  char buf[40];
  double d;
  bool integral;
  long long i;
  NumberOf(v, d, integral, i);
  std::to_chars_result r{};
  if (v.vt == VT_UI8)
    r = std::to_chars(buf, buf + sizeof buf, (unsigned long long)v.ullVal);
  else if (integral)
    r = std::to_chars(buf, buf + sizeof buf, i);
  else if (v.vt == VT_R4)
    r = std::to_chars(buf, buf + sizeof buf, v.fltVal);
  else
    r = std::to_chars(buf, buf + sizeof buf, d);
  // to_chars writes no terminator, so r.ptr marks the end.
  return std::u16string(buf, r.ptr);
}

template <class T>
bool FitInt(double d, bool integral, long long i, T& out) {
  if (integral) {
    // The upper limit is compared as unsigned because the maximum of a 64-bit unsigned T does not
    // fit long long; i > 0 keeps negative values out of that cast.
    if (i < (long long)std::numeric_limits<T>::min() ||
        (i > 0 && (unsigned long long)i > (unsigned long long)std::numeric_limits<T>::max()))
      return false;
    out = T(i);
    return true;
  }
  // Round half to even, as the automation conversions do.
  double r = std::nearbyint(d);
  // The rounded value is tested: for VT_UI1, 255.4 becomes 255 and fits, while 255.5 becomes 256
  // and does not. The negated form also refuses NaN, for which both comparisons are false.
  if (!(r >= double(std::numeric_limits<T>::min()) && r <= double(std::numeric_limits<T>::max()))) return false;
  out = T(r);
  return true;
}

HRESULT FromNumber(double d, bool integral, long long i, VARTYPE vt, VARIANT& out) {
  VariantInit(&out);
  bool ok = true;
  switch (vt) {
    case VT_I1: ok = FitInt(d, integral, i, out.cVal); break;
    case VT_I2: ok = FitInt(d, integral, i, out.iVal); break;
    case VT_I4:
    case VT_INT: {
      // The range checked is that of 32 bits, whatever type lVal has.
      int32_t x = 0;
      ok = FitInt(d, integral, i, x);
      out.lVal = x;
      break;
    }
    case VT_I8: ok = FitInt(d, integral, i, out.llVal); break;
    case VT_UI1: ok = FitInt(d, integral, i, out.bVal); break;
    case VT_UI2: ok = FitInt(d, integral, i, out.uiVal); break;
    case VT_UI4:
    case VT_UINT: {
      uint32_t x = 0;
      ok = FitInt(d, integral, i, x);
      out.ulVal = x;
      break;
    }
    case VT_UI8: ok = FitInt(d, integral, i, out.ullVal); break;
    case VT_R4:
      if (std::fabs(d) > std::numeric_limits<float>::max()) ok = false;
      out.fltVal = float(d);
      break;
    case VT_R8:
    case VT_DATE: out.dblVal = d; break;
    case VT_BOOL: out.boolVal = (integral ? i != 0 : d != 0) ? VARIANT_TRUE : VARIANT_FALSE; break;
    default: return DISP_E_TYPEMISMATCH;
  }
  if (!ok) return DISP_E_OVERFLOW;
  // Set only on success, so after a failure out is still VT_EMPTY and owns nothing.
  out.vt = vt;
  return S_OK;
}

std::u16string_view Trimmed(std::u16string_view t) {
  while (!t.empty() && (t.front() == u' ' || t.front() == u'\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == u' ' || t.back() == u'\t')) t.remove_suffix(1);
  return t;
}

bool IsCarried(VARTYPE vt) {
  return vt == VT_EMPTY || vt == VT_NULL || vt == VT_BSTR || vt == VT_DISPATCH || vt == VT_UNKNOWN || vt == VT_ERROR ||
         IsNumberType(vt);
}

}  // namespace

HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* source, USHORT flags, VARTYPE vt) {
  if (!dest || !source) return E_INVALIDARG;
  const VARIANT& s = *source;
  // Array and by-reference types match nothing in the list, so they are refused even when both
  // types are equal.
  if (!IsCarried(s.vt) || !IsCarried(vt)) return DISP_E_BADVARTYPE;
  VARIANT out;
  VariantInit(&out);
  HRESULT hr = S_OK;
  // Must come before the mismatch tests, so that VT_NULL to VT_NULL or VT_ERROR to VT_ERROR is a
  // copy. The VT_EMPTY target comes early too and accepts any carried source.
  if (s.vt == vt) {
    hr = VariantCopy(&out, &s);
  } else if (vt == VT_EMPTY) {
    // nothing to carry
  } else if (s.vt == VT_NULL || vt == VT_NULL || s.vt == VT_ERROR || vt == VT_ERROR) {
    hr = DISP_E_TYPEMISMATCH;
  } else if (vt == VT_DISPATCH || vt == VT_UNKNOWN) {
    if (s.vt != VT_DISPATCH && s.vt != VT_UNKNOWN) {
      hr = DISP_E_TYPEMISMATCH;
    } else {
      void* p = nullptr;
      // A null object pointer converts to a null pointer of the other interface type, with
      // success.
      if (s.punkVal) {
        hr = s.punkVal->QueryInterface(vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown, &p);
        if (hr == E_NOINTERFACE) hr = DISP_E_TYPEMISMATCH;
      }
      if (SUCCEEDED(hr)) {
        out.vt = vt;
        // The reference QueryInterface took passes to out.
        out.punkVal = static_cast<IUnknown*>(p);
      }
    }
  } else if (s.vt == VT_DISPATCH || s.vt == VT_UNKNOWN) {
    // An object is not asked for a default value.
    hr = DISP_E_TYPEMISMATCH;
  } else if (vt == VT_BSTR) {
    // VT_EMPTY becomes an empty string; NumberText would have made it "0".
    std::u16string text;
    if (s.vt == VT_EMPTY)
      text.clear();
    else if (s.vt == VT_BOOL)
      text = (flags & VARIANT_ALPHABOOL) ? (s.boolVal ? u"True" : u"False") : (s.boolVal ? u"-1" : u"0");
    else
      text = NumberText(s);
    out.vt = VT_BSTR;
    out.bstrVal = SysAllocStringLen(text.data(), UINT(text.size()));
    if (!out.bstrVal) hr = E_OUTOFMEMORY;
  } else if (s.vt == VT_BSTR) {
    std::u16string_view text(s.bstrVal ? s.bstrVal : u"", SysStringLen(s.bstrVal));
    double d = 0;
    if (ParseNumber(text, d)) {
      // Text counts as a fraction, so "2.5" to VT_I4 rounds to 2 and "300" to VT_UI1 overflows.
      // For VT_BOOL, numbers win over the words below: "0" is false.
      hr = FromNumber(d, false, 0, vt, out);
    } else if (vt == VT_BOOL &&
               (EqualsNoCaseAscii(Trimmed(text), u"true") || EqualsNoCaseAscii(Trimmed(text), u"false"))) {
      out.vt = VT_BOOL;
      out.boolVal = EqualsNoCaseAscii(Trimmed(text), u"true") ? VARIANT_TRUE : VARIANT_FALSE;
    } else {
      hr = DISP_E_TYPEMISMATCH;
    }
  } else {
    double d = 0;
    bool integral = true;
    long long i = 0;
    // Only numbers and VT_EMPTY get this far as a source, and NumberOf takes them all.
    NumberOf(s, d, integral, i);
    hr = FromNumber(d, integral, i, vt, out);
  }
  if (FAILED(hr)) {
    VariantClear(&out);
    return hr;
  }
  // dest is released only once the result is complete, so it keeps its value on failure and may be
  // the same variant as source. It must hold a valid variant beforehand. The assignment hands over
  // the string or reference in out, which is therefore not cleared.
  VariantClear(dest);
  *dest = out;
  return S_OK;
}

}  // namespace platform
