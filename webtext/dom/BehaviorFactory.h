#pragma once
// The editing designer's behaviour factory, as the page helpers see it, with its event
// interface. The designer implements them; webtext declares them so that both sides
// share one definition.

#include "platform/base/Com.h"

inline constexpr IID IID_IBehaviorFactory{0x0D3F08D4, 0xDCB8, 0x419E, {0xBA, 0xC3, 0x88, 0x73, 0xB7, 0x96, 0x7C, 0x31}};
inline constexpr IID IID_IBehaviorFactoryEvents{
    0x729AA7E0, 0x841E, 0x492F, {0x88, 0x47, 0x21, 0x52, 0xAD, 0x6A, 0x6E, 0x8E}};

struct IBehaviorFactoryEvents : IUnknown {
  virtual HRESULT OnCreate(IDispatch* behavior) = 0;  // dispid 1
};

struct IBehaviorFactory : IDispatch {
  virtual HRESULT SetDoc(IDispatch* document) = 0;             // dispid 1
  virtual HRESULT Advise(IBehaviorFactoryEvents* events) = 0;  // dispid 2
  // Attaches to the element and to every element inside it the behaviours that their
  // form-control attributes call for.
  virtual HRESULT SetElement(IDispatch* element) = 0;  // dispid 3
};
