#pragma once
// The base of the listener interfaces that services call back.

#include "platform/base/Com.h"

class IBaseEvents {
 public:
  // Whether the listener serves the service in that mode; no service of this library asks.
  virtual bool SupportsService(const GUID& service, int mode) = 0;

 protected:
  ~IBaseEvents() = default;
};
