#pragma once
// Pluggable protocols of the browser: a scheme ("zid") is served by objects that a class
// factory registered with the session makes. The browser starts a protocol object with the
// address as given and a sink; the object reports its data and its end to the sink, and the
// browser reads the bytes (UTF-8, a byte-order mark allowed).

#include <cstdint>
#include <string_view>

#include "platform/base/Com.h"

inline constexpr IID IID_IInternetProtocolRoot{
    0x79EAC9E3, 0xBAF9, 0x11CE, {0x8C, 0x82, 0x00, 0xAA, 0x00, 0x4B, 0xA9, 0x0B}};
inline constexpr IID IID_IInternetProtocol{
    0x79EAC9E4, 0xBAF9, 0x11CE, {0x8C, 0x82, 0x00, 0xAA, 0x00, 0x4B, 0xA9, 0x0B}};
inline constexpr IID IID_IInternetProtocolSink{
    0x79EAC9E5, 0xBAF9, 0x11CE, {0x8C, 0x82, 0x00, 0xAA, 0x00, 0x4B, 0xA9, 0x0B}};
inline constexpr IID IID_IInternetSession{0x79EAC9E7, 0xBAF9, 0x11CE, {0x8C, 0x82, 0x00, 0xAA, 0x00, 0x4B, 0xA9, 0x0B}};

constexpr HRESULT INET_E_INVALID_URL = static_cast<HRESULT>(0x800C0002u);
constexpr HRESULT INET_E_RESOURCE_NOT_FOUND = static_cast<HRESULT>(0x800C0005u);
constexpr HRESULT INET_E_UNKNOWN_PROTOCOL = static_cast<HRESULT>(0x800C000Du);
constexpr HRESULT INET_E_DATA_NOT_AVAILABLE = static_cast<HRESULT>(0x800C0007u);

constexpr DWORD BSCF_FIRSTDATANOTIFICATION = 0x01;
constexpr DWORD BSCF_LASTDATANOTIFICATION = 0x04;
constexpr DWORD BSCF_DATAFULLYAVAILABLE = 0x08;

struct IInternetBindInfo;  // not used by this layer: protocols receive null
struct PROTOCOLDATA;

struct IInternetProtocolSink : IUnknown {
  virtual HRESULT Switch(PROTOCOLDATA* data) = 0;
  virtual HRESULT ReportProgress(ULONG status, LPCOLESTR text) = 0;
  virtual HRESULT ReportData(DWORD flags, ULONG progress, ULONG progressMax) = 0;
  virtual HRESULT ReportResult(HRESULT result, DWORD error, LPCOLESTR text) = 0;
};

struct IInternetProtocolRoot : IUnknown {
  virtual HRESULT Start(LPCOLESTR url, IInternetProtocolSink* sink, IInternetBindInfo* bindInfo, DWORD flags,
                        uintptr_t reserved) = 0;
  virtual HRESULT Continue(PROTOCOLDATA* data) = 0;
  virtual HRESULT Abort(HRESULT reason, DWORD options) = 0;
  virtual HRESULT Terminate(DWORD options) = 0;
  virtual HRESULT Suspend() = 0;
  virtual HRESULT Resume() = 0;
};

struct IInternetProtocol : IInternetProtocolRoot {
  // S_OK while bytes remain after the call, S_FALSE once the last byte was handed out.
  virtual HRESULT Read(void* buffer, ULONG size, ULONG* read) = 0;
  virtual HRESULT Seek(LONGLONG move, DWORD origin, ULONGLONG* position) = 0;
  virtual HRESULT LockRequest(DWORD options) = 0;
  virtual HRESULT UnlockRequest() = 0;
};

// The process's registrations of schemes. A later registration of a scheme comes before an
// earlier one; unregistering removes the registration of that factory.
struct IInternetSession : IUnknown {
  virtual HRESULT RegisterNameSpace(IClassFactory* factory, REFCLSID clsid, LPCOLESTR scheme, DWORD patterns,
                                    const LPCOLESTR* pattern, DWORD reserved) = 0;
  virtual HRESULT UnregisterNameSpace(IClassFactory* factory, LPCOLESTR scheme) = 0;
};

namespace html::browser {
// CoInternetGetSession: the one session of the process (mode and reserved must be 0).
HRESULT CoInternetGetSession(DWORD mode, IInternetSession** session, DWORD reserved);
// The factory registered last for the scheme (any case), with a reference; null when none.
IClassFactory* FindNameSpace(std::u16string_view scheme);
}  // namespace html::browser
