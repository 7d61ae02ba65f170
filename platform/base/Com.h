#pragma once
// The COM types that the system's code is written against: GUIDs, the three base
// interfaces with their standard identifiers, automation strings (BSTR) and tagged values
// (VARIANT). Types carry their Windows names in the global namespace; the functions that
// work on them live in namespace platform.
//
// The interfaces are plain abstract classes compiled by this one compiler: nothing depends
// on the binary layout of Windows. IUnknown's virtual destructor comes after Release, so
// QueryInterface, AddRef and Release keep the first three slots; objects still end their
// life through Release, never through delete on an interface pointer.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>

#include "platform/base/WinTypes.h"

typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef float FLOAT;
typedef double DOUBLE;
typedef char CHAR;
typedef LONG SCODE;
typedef LONG DISPID;
typedef char16_t OLECHAR;
typedef OLECHAR* LPOLESTR;
typedef const OLECHAR* LPCOLESTR;

// ---- GUID ----------------------------------------------------------------------------

struct GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
};
static_assert(sizeof(GUID) == 16, "a GUID is its sixteen bytes");
typedef GUID IID;
typedef GUID CLSID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;

constexpr bool operator==(const GUID& a, const GUID& b) {
  // The fields fill the sixteen bytes without padding: at run time one compare of them all.
  if (!std::is_constant_evaluated()) return std::memcmp(&a, &b, sizeof(GUID)) == 0;
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return true;
}
constexpr bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }
// Field by field, Data4 byte by byte: the order of the GUIDs' text forms.
constexpr bool operator<(const GUID& a, const GUID& b) {
  if (a.Data1 != b.Data1) return a.Data1 < b.Data1;
  if (a.Data2 != b.Data2) return a.Data2 < b.Data2;
  if (a.Data3 != b.Data3) return a.Data3 < b.Data3;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return a.Data4[i] < b.Data4[i];
  return false;
}

template <>
struct std::hash<GUID> {
  std::size_t operator()(const GUID& g) const noexcept {
    uint64_t hi = (uint64_t(g.Data1) << 32) | (uint64_t(g.Data2) << 16) | g.Data3;
    uint64_t lo = 0;
    for (int i = 0; i < 8; ++i) lo = (lo << 8) | g.Data4[i];
    // Mix both halves (64-bit finaliser of MurmurHash3).
    uint64_t h = hi ^ (lo + 0x9E3779B97F4A7C15ull + (hi << 6) + (hi >> 2));
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return static_cast<std::size_t>(h);
  }
};

inline constexpr GUID GUID_NULL{0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr IID IID_NULL = GUID_NULL;
inline constexpr CLSID CLSID_NULL = GUID_NULL;
inline constexpr IID IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IClassFactory{0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IDispatch{0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// HRESULTs of GUID parsing.
constexpr HRESULT CO_E_CLASSSTRING = static_cast<HRESULT>(0x800401F3u);

// ---- Automation strings --------------------------------------------------------------

// A BSTR points at UTF-16 characters that follow a 32-bit byte count and end with a NUL
// character (which the count leaves out). It may hold NULs of its own; null stands for the
// empty string. Allocated and freed only through the Sys* functions below.
typedef OLECHAR* BSTR;

// ---- Interfaces ----------------------------------------------------------------------

struct IUnknown {
  virtual HRESULT QueryInterface(REFIID riid, void** ppvObject) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  virtual ~IUnknown() = default;
};

struct IClassFactory : IUnknown {
  virtual HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) = 0;
  virtual HRESULT LockServer(BOOL fLock) = 0;
};

// Type information is not provided by this layer: objects answer GetTypeInfoCount with 0.
struct ITypeInfo;

struct tagVARIANT;
typedef tagVARIANT VARIANT;
typedef tagVARIANT VARIANTARG;

struct DISPPARAMS {
  VARIANTARG* rgvarg;         // arguments in reverse order
  DISPID* rgdispidNamedArgs;  // ids of the named arguments
  UINT cArgs;
  UINT cNamedArgs;
};

struct EXCEPINFO {
  WORD wCode;
  WORD wReserved;
  BSTR bstrSource;
  BSTR bstrDescription;
  BSTR bstrHelpFile;
  DWORD dwHelpContext;
  void* pvReserved;
  HRESULT (*pfnDeferredFillIn)(EXCEPINFO*);
  SCODE scode;
};

constexpr DISPID DISPID_VALUE = 0;
constexpr DISPID DISPID_UNKNOWN = -1;
constexpr DISPID DISPID_PROPERTYPUT = -3;
constexpr WORD DISPATCH_METHOD = 0x1;
constexpr WORD DISPATCH_PROPERTYGET = 0x2;
constexpr WORD DISPATCH_PROPERTYPUT = 0x4;
constexpr WORD DISPATCH_PROPERTYPUTREF = 0x8;

struct IDispatch : IUnknown {
  virtual HRESULT GetTypeInfoCount(UINT* pctinfo) = 0;
  virtual HRESULT GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) = 0;
  virtual HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) = 0;
  virtual HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                         VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) = 0;
};

// ---- VARIANT -------------------------------------------------------------------------

typedef USHORT VARTYPE;

enum VARENUM : VARTYPE {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R4 = 4,
  VT_R8 = 5,
  VT_CY = 6,
  VT_DATE = 7,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_ERROR = 10,
  VT_BOOL = 11,
  VT_VARIANT = 12,  // only with VT_BYREF
  VT_UNKNOWN = 13,
  VT_I1 = 16,
  VT_UI1 = 17,
  VT_UI2 = 18,
  VT_UI4 = 19,
  VT_I8 = 20,
  VT_UI8 = 21,
  VT_INT = 22,
  VT_UINT = 23,
  VT_ARRAY = 0x2000,  // arrays are not carried by this layer: VariantClear and VariantCopy refuse them
  VT_BYREF = 0x4000,  // the variant points at a value it does not own
  VT_TYPEMASK = 0x0FFF,
};

// Currency: a 64-bit integer scaled by 10000.
union CY {
  struct {
    ULONG Lo;
    LONG Hi;
  };
  LONGLONG int64;
};

struct SAFEARRAY;

struct tagVARIANT {
  VARTYPE vt;
  WORD wReserved1;
  WORD wReserved2;
  WORD wReserved3;
  union {
    LONGLONG llVal;
    LONG lVal;
    BYTE bVal;
    SHORT iVal;
    FLOAT fltVal;
    DOUBLE dblVal;
    VARIANT_BOOL boolVal;
    SCODE scode;
    CY cyVal;
    DATE date;
    BSTR bstrVal;
    IUnknown* punkVal;
    IDispatch* pdispVal;
    SAFEARRAY* parray;
    CHAR cVal;
    USHORT uiVal;
    ULONG ulVal;
    ULONGLONG ullVal;
    INT intVal;
    UINT uintVal;
    // VT_BYREF forms
    BYTE* pbVal;
    SHORT* piVal;
    LONG* plVal;
    LONGLONG* pllVal;
    FLOAT* pfltVal;
    DOUBLE* pdblVal;
    VARIANT_BOOL* pboolVal;
    SCODE* pscode;
    CY* pcyVal;
    DATE* pdate;
    BSTR* pbstrVal;
    IUnknown** ppunkVal;
    IDispatch** ppdispVal;
    VARIANT* pvarVal;
    CHAR* pcVal;
    USHORT* puiVal;
    ULONG* pulVal;
    ULONGLONG* pullVal;
    INT* pintVal;
    UINT* puintVal;
    void* byref;
  };
};

namespace platform {

// ---- GUID functions ----

// A new random GUID (RFC 4122 version 4, from libuuid, which draws on the kernel's random
// source). S_OK; E_INVALIDARG for a null pointer.
HRESULT CoCreateGuid(GUID* guid);

// Writes the 38-character form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with upper-case
// digits and a NUL into `buffer`; returns 39 (characters written with the NUL), or 0 when
// `capacity` is below 39 or `buffer` is null.
int StringFromGUID2(REFGUID guid, OLECHAR* buffer, int capacity);

// Parses exactly the 38-character braced form (digits of either case; nothing before,
// after or between the parts). S_OK, or CO_E_CLASSSTRING with *clsid set to null; a null
// text or pointer gives E_INVALIDARG.
HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid);

// ---- BSTR functions ----

// A copy of the NUL-terminated text, or null for null text (or when out of memory).
BSTR SysAllocString(const OLECHAR* text);
// A string of `length` characters copied from `text`, which may hold NULs; with null text
// the characters are zero. Null when out of memory or too long for the 32-bit count.
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
// Frees a string of the functions above; null is allowed.
void SysFreeString(BSTR text);
// The string's length in characters (embedded NULs counted); 0 for null.
UINT SysStringLen(BSTR text);
// Replaces *target by a copy of `text` (which may point into *target). TRUE on success;
// FALSE, with *target unchanged, when out of memory or `target` is null.
INT SysReAllocString(BSTR* target, const OLECHAR* text);

// ---- VARIANT functions ----

// Marks the variant empty (VT_EMPTY) without looking at what it held.
void VariantInit(VARIANTARG* v);
// Frees what the variant owns (its string, its interface reference) and leaves it empty.
// Variants by reference own nothing. DISP_E_BADVARTYPE, leaving the variant as it was,
// for a type this layer does not carry (arrays among them); E_INVALIDARG for null.
HRESULT VariantClear(VARIANTARG* v);
// Clears `dest` and makes it a copy of `source`: a string is duplicated (embedded NULs
// kept), an interface gains a reference, a reference is copied as a reference. Copying a
// variant onto itself does nothing. DISP_E_BADVARTYPE for a source type this layer does not
// carry and E_OUTOFMEMORY when the string cannot be copied; `dest` is then left empty if
// it was cleared, or untouched when the source was refused.
HRESULT VariantCopy(VARIANTARG* dest, const VARIANTARG* source);

// Flags of VariantChangeType.
constexpr USHORT VARIANT_NOVALUEPROP = 0x1;  // accepted; objects are never asked for a value
constexpr USHORT VARIANT_ALPHABOOL = 0x2;    // booleans become "True"/"False" rather than "-1"/"0"

// Converts `source` to type `vt` into `dest` (which may be `source`; it is cleared first
// otherwise). Numbers, booleans, strings, empty and null convert among each other with
// the invariant conventions: decimal digits with '.', booleans true as -1; a string
// converts to a number when it holds one (blanks around it allowed), to a boolean when it
// is a number or "true"/"false" (any case). Empty gives 0, "" or false; null converts to
// nothing but null. Interfaces convert only to VT_DISPATCH/VT_UNKNOWN (by QueryInterface).
// DISP_E_TYPEMISMATCH for a pair without a conversion, DISP_E_OVERFLOW for a number out of
// the target's range, DISP_E_BADVARTYPE for a type this layer does not carry; `dest` is then
// unchanged.
HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* source, USHORT flags, VARTYPE vt);

}  // namespace platform
