#pragma once
// The session service: who the user is (the item "Name" under "\User" of the shared
// settings) and what the open project is called ("Untitled" when none is open or its name
// is empty). Callers call IsAvailable first; it also binds the project service.
//
// The texts answered are kept by the service, valid until the next call of the same
// operation.

#include "servicehub/ServiceBroker.h"

class ISessionService : public IBaseService {
 public:
  virtual const char16_t* GetName() = 0;
  virtual const char16_t* GetProject() = 0;

 protected:
  ~ISessionService() = default;
};
