#include "platform/base/Com.h"

#include <pthread.h>
#include <sys/random.h>
#include <uuid/uuid.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/base/Utf.h"

namespace platform {

// ---- GUID ----

namespace {

// Random version-4 GUIDs are drawn from a per-thread pool of kernel randomness filled 4 KiB
// at a time: a project of many objects needs one system call per 256 GUIDs instead of one
// each. A child process starts with a fresh pool, so parent and child never hand out the
// same bytes. Should the kernel refuse, libuuid makes the GUID.
struct RandomPool {
  unsigned char bytes[4096];
  std::size_t used = sizeof(bytes);
  unsigned generation = 0;
};

std::atomic<unsigned> g_forkGeneration{0};
thread_local RandomPool t_pool;

void OnForkChild() { g_forkGeneration.fetch_add(1, std::memory_order_relaxed); }

bool FillPool(RandomPool& pool) {
  std::size_t got = 0;
  while (got < sizeof(pool.bytes)) {
    const ssize_t n = getrandom(pool.bytes + got, sizeof(pool.bytes) - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    got += static_cast<std::size_t>(n);
  }
  pool.used = 0;
  return true;
}

void RandomGuidBytes(uuid_t bytes) {
  static const bool forkHandled = pthread_atfork(nullptr, nullptr, OnForkChild) == 0;
  (void)forkHandled;
  RandomPool& pool = t_pool;
  const unsigned generation = g_forkGeneration.load(std::memory_order_relaxed);
  if (pool.generation != generation) {
    pool.generation = generation;
    pool.used = sizeof(pool.bytes);
  }
  if (pool.used + sizeof(uuid_t) > sizeof(pool.bytes) && !FillPool(pool)) {
    uuid_generate_random(bytes);
    return;
  }
  std::memcpy(bytes, pool.bytes + pool.used, sizeof(uuid_t));
  pool.used += sizeof(uuid_t);
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
}

}  // namespace

HRESULT CoCreateGuid(GUID* guid) {
  if (!guid) return E_INVALIDARG;
  uuid_t bytes;
  RandomGuidBytes(bytes);
  // The fields are laid out most significant byte first, as RFC 4122 writes them.
  guid->Data1 = (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
  guid->Data2 = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
  guid->Data3 = static_cast<uint16_t>((bytes[6] << 8) | bytes[7]);
  std::memcpy(guid->Data4, bytes + 8, 8);
  return S_OK;
}

namespace {

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

OLECHAR* PutHex(OLECHAR* out, uint32_t value, int digits) {
  for (int i = digits - 1; i >= 0; --i) *out++ = kHexDigits[(value >> (i * 4)) & 0xF];
  return out;
}

// The value of each ASCII character as a hexadecimal digit, -1 for none: a table, as the
// digits of a GUID come in no order a branch could guess.
constexpr std::array<int8_t, 128> MakeHexValues() {
  std::array<int8_t, 128> values{};
  for (int c = 0; c < 128; ++c)
    values[static_cast<std::size_t>(c)] = static_cast<int8_t>(platform::HexDigitValue(char32_t(c)));
  return values;
}
constexpr std::array<int8_t, 128> kHexValues = MakeHexValues();

// Reads `digits` hexadecimal digits at text; false when any is not a digit.
bool GetHex(const OLECHAR* text, int digits, uint32_t& value) {
  value = 0;
  for (int i = 0; i < digits; ++i) {
    const char16_t c = text[i];
    const int d = c < 128 ? kHexValues[c] : -1;
    if (d < 0) return false;  // a NUL among them ends the text: nothing past it is read
    value = (value << 4) | uint32_t(d);
  }
  return true;
}

constexpr int kGuidTextLength = 38;

}  // namespace

int StringFromGUID2(REFGUID guid, OLECHAR* buffer, int capacity) {
  if (!buffer || capacity < kGuidTextLength + 1) return 0;
  OLECHAR* p = buffer;
  *p++ = u'{';
  p = PutHex(p, guid.Data1, 8);
  *p++ = u'-';
  p = PutHex(p, guid.Data2, 4);
  *p++ = u'-';
  p = PutHex(p, guid.Data3, 4);
  *p++ = u'-';
  p = PutHex(p, guid.Data4[0], 2);
  p = PutHex(p, guid.Data4[1], 2);
  *p++ = u'-';
  for (int i = 2; i < 8; ++i) p = PutHex(p, guid.Data4[i], 2);
  *p++ = u'}';
  *p = 0;
  return kGuidTextLength + 1;
}

HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid) {
  if (!text || !clsid) return E_INVALIDARG;
  *clsid = CLSID_NULL;
  // Every position up to 38 must be present and the 39th must end the text; the checks run
  // in order, so a short text stops at its NUL before anything past it is read.
  static constexpr int kHyphens[] = {9, 14, 19, 24};
  if (text[0] != u'{') return CO_E_CLASSSTRING;
  GUID g{};
  uint32_t v = 0;
  if (!GetHex(text + 1, 8, v)) return CO_E_CLASSSTRING;
  g.Data1 = v;
  if (text[kHyphens[0]] != u'-' || !GetHex(text + 10, 4, v)) return CO_E_CLASSSTRING;
  g.Data2 = static_cast<uint16_t>(v);
  if (text[kHyphens[1]] != u'-' || !GetHex(text + 15, 4, v)) return CO_E_CLASSSTRING;
  g.Data3 = static_cast<uint16_t>(v);
  if (text[kHyphens[2]] != u'-') return CO_E_CLASSSTRING;
  for (int i = 0; i < 2; ++i) {
    if (!GetHex(text + 20 + 2 * i, 2, v)) return CO_E_CLASSSTRING;
    g.Data4[i] = static_cast<uint8_t>(v);
  }
  if (text[kHyphens[3]] != u'-') return CO_E_CLASSSTRING;
  for (int i = 0; i < 6; ++i) {
    if (!GetHex(text + 25 + 2 * i, 2, v)) return CO_E_CLASSSTRING;
    g.Data4[2 + i] = static_cast<uint8_t>(v);
  }
  if (text[37] != u'}' || text[kGuidTextLength] != 0) return CO_E_CLASSSTRING;
  *clsid = g;
  return S_OK;
}

// ---- BSTR ----

namespace {

// The count before the characters is a byte count, as on Windows.
constexpr std::size_t kPrefix = sizeof(uint32_t);
constexpr UINT kMaxLength = std::numeric_limits<uint32_t>::max() / sizeof(OLECHAR);

std::size_t Length(const OLECHAR* text) {
  std::size_t n = 0;
  while (text[n]) ++n;
  return n;
}

}  // namespace

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  if (length > kMaxLength) return nullptr;
  const std::size_t bytes = std::size_t(length) * sizeof(OLECHAR);
  auto* block = static_cast<unsigned char*>(std::malloc(kPrefix + bytes + sizeof(OLECHAR)));
  if (!block) return nullptr;
  const uint32_t count = static_cast<uint32_t>(bytes);
  std::memcpy(block, &count, kPrefix);
  BSTR result = reinterpret_cast<BSTR>(block + kPrefix);
  if (text)
    std::memcpy(result, text, bytes);
  else
    std::memset(result, 0, bytes);
  result[length] = 0;
  return result;
}

BSTR SysAllocString(const OLECHAR* text) {
  if (!text) return nullptr;
  const std::size_t n = Length(text);
  if (n > kMaxLength) return nullptr;
  return SysAllocStringLen(text, static_cast<UINT>(n));
}

void SysFreeString(BSTR text) {
  if (text) std::free(reinterpret_cast<unsigned char*>(text) - kPrefix);
}

UINT SysStringLen(BSTR text) {
  if (!text) return 0;
  uint32_t count;
  std::memcpy(&count, reinterpret_cast<const unsigned char*>(text) - kPrefix, kPrefix);
  return count / sizeof(OLECHAR);
}

INT SysReAllocString(BSTR* target, const OLECHAR* text) {
  if (!target) return FALSE;
  // Copy before freeing: `text` may lie inside the old string.
  BSTR copy = nullptr;
  if (text) {
    copy = SysAllocString(text);
    if (!copy) return FALSE;
  }
  SysFreeString(*target);
  *target = copy;
  return TRUE;
}

// ---- VARIANT ----

namespace {

bool IsCarriedType(VARTYPE vt) {
  if (vt & VT_ARRAY) return false;
  const VARTYPE base = vt & VT_TYPEMASK;
  if (vt & ~(VT_TYPEMASK | VT_BYREF)) return false;
  switch (base) {
    case VT_EMPTY:
    case VT_NULL: return !(vt & VT_BYREF);
    case VT_VARIANT: return (vt & VT_BYREF) != 0;
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_ERROR:
    case VT_BOOL:
    case VT_UNKNOWN:
    case VT_I1:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_I8:
    case VT_UI8:
    case VT_INT:
    case VT_UINT: return true;
    default: return false;
  }
}

}  // namespace

void VariantInit(VARIANTARG* v) {
  if (!v) return;
  v->vt = VT_EMPTY;
  v->wReserved1 = v->wReserved2 = v->wReserved3 = 0;
}

HRESULT VariantClear(VARIANTARG* v) {
  if (!v) return E_INVALIDARG;
  if (!IsCarriedType(v->vt)) return DISP_E_BADVARTYPE;
  switch (v->vt) {
    case VT_BSTR: SysFreeString(v->bstrVal); break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
      // IDispatch derives from IUnknown; both sit at the same place of the union.
      if (v->punkVal) v->punkVal->Release();
      break;
    default: break;
  }
  v->vt = VT_EMPTY;
  v->llVal = 0;
  return S_OK;
}

HRESULT VariantCopy(VARIANTARG* dest, const VARIANTARG* source) {
  if (!dest || !source) return E_INVALIDARG;
  if (dest == source) return S_OK;
  if (!IsCarriedType(source->vt)) return DISP_E_BADVARTYPE;
  // Copy the source's value before clearing: the source may be held by the destination
  // (a string or an object it references).
  VARIANT copy = *source;
  if (source->vt == VT_BSTR && source->bstrVal) {
    copy.bstrVal = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
    if (!copy.bstrVal) {
      VariantClear(dest);
      return E_OUTOFMEMORY;
    }
  } else if ((source->vt == VT_DISPATCH || source->vt == VT_UNKNOWN) && source->punkVal) {
    source->punkVal->AddRef();
  }
  HRESULT hr = VariantClear(dest);
  if (FAILED(hr)) {
    VariantClear(&copy);
    return hr;
  }
  *dest = copy;
  return S_OK;
}

}  // namespace platform
