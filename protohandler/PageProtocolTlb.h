#pragma once
// The declarations of the page protocol server: the protocol object's interface, the class
// object's, and the provider that a view gives to answer requests. Callers include this
// header and reach the classes through the activation table; they never link the library.

#include "platform/base/Com.h"

inline constexpr GUID LIBID_protohandler{0xBB6FD6D3, 0xD0EC, 0x4703, {0xBF, 0xDE, 0x52, 0x0F, 0x35, 0x57, 0xC3, 0xA9}};
inline constexpr IID IID_IPageProtocol{0xD020E3A8, 0x7C61, 0x4629, {0xA9, 0xFD, 0x18, 0xE3, 0x26, 0x88, 0xA1, 0xE2}};
inline constexpr CLSID CLSID_PageProtocol{0x7AD7800E, 0xBB1A, 0x45F1, {0xB5, 0x20, 0x1C, 0xBE, 0x7F, 0xF0, 0x6D, 0x38}};
inline constexpr IID IID_IPageProtocolInit{
    0x9E2CC4A6, 0x6289, 0x4519, {0xBA, 0x87, 0xE8, 0x86, 0x9E, 0x76, 0xF3, 0xD1}};
inline constexpr IID IID_IPageProtocolProvider{
    0xD940D65D, 0x71D7, 0x47F8, {0x80, 0x72, 0x7C, 0xDF, 0x86, 0x5C, 0xC4, 0x62}};

// The protocol object's own interface (dual).
struct IPageProtocol : IDispatch {
  virtual HRESULT SetHTML(BSTR html) = 0;               // dispid 0x60020000
  virtual HRESULT SetProvider(IUnknown* provider) = 0;  // dispid 0x60020001
};

// The class object's: what every protocol object made afterwards starts with (dual).
struct IPageProtocolInit : IDispatch {
  virtual HRESULT SetHTML(BSTR html) = 0;               // dispid 1
  virtual HRESULT SetProvider(IUnknown* provider) = 0;  // dispid 2
};

// Answers one request: may replace *data (freeing the old string) and set *isBinary
// (VARIANT_TRUE: *data is the base64 text of the bytes). Text is served as UTF-8. The
// result is not looked at.
struct IPageProtocolProvider : IUnknown {
  virtual HRESULT GetData(BSTR url, BSTR protocol, BSTR domain, BSTR item, VARIANT_BOOL* isBinary,
                          BSTR* data) = 0;  // dispid 1
};
