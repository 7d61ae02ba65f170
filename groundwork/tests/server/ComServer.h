#pragma once
// The interface and class ids of the COM server library that the tests load.

#include "platform/base/Com.h"

struct ITestGreeter : IUnknown {
  virtual int Answer() = 0;
  // Live objects of the server, factories included.
  virtual int LiveObjects() = 0;
};

inline constexpr IID IID_ITestGreeter{0x6B1D2C40, 0x1A2B, 0x4C3D, {0x8E, 0x9F, 0x10, 0x21, 0x32, 0x43, 0x54, 0x65}};
inline constexpr CLSID CLSID_TestGreeter{0x6B1D2C41, 0x1A2B, 0x4C3D, {0x8E, 0x9F, 0x10, 0x21, 0x32, 0x43, 0x54, 0x65}};
// Bound to the server in the tests, but not served by it.
inline constexpr CLSID CLSID_TestUnserved{0x6B1D2C42, 0x1A2B, 0x4C3D, {0x8E, 0x9F, 0x10, 0x21, 0x32, 0x43, 0x54, 0x65}};
