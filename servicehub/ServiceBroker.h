#pragma once
// The service broker: the one registry of the process through which the deliverables find
// each other's services by GUID (ServiceGuids.h). The main program registers its service
// objects when its main window is made and unregisters them when it goes; everything else
// only looks services up, each time it needs one, and skips the feature when the service
// is missing or is not of the interface it asked for.
//
// The broker holds exactly one counted reference to each registered object: registering
// takes it (AddRef), unregistering gives it back (Release), a lookup takes none. Every
// object therefore keeps its own count and destroys itself at zero (CServiceObject).
//
// No lock: registration and lookups belong to the user-interface thread.

#include <map>

#include "platform/base/Com.h"

// The base of every service.
class IBaseService {
 public:
  // Whether the service can serve now (the project service: whether a project is open).
  virtual bool IsAvailable() = 0;
  // One reference more; the new count.
  virtual int AddRef() = 0;
  // One reference less; the new count. At zero the object destroys itself.
  virtual int Release() = 0;

 protected:
  ~IBaseService() = default;
};

class IServiceBroker {
 public:
  // False, with the offered service untouched, when the GUID is registered already.
  virtual bool RegisterService(const GUID& service, IBaseService* object) = 0;
  // Removes the entry and releases the broker's reference; false when there was none.
  virtual bool UnregisterService(const GUID& service) = 0;
  // The registered object or null; no reference is taken.
  virtual IBaseService* QueryService(const GUID& service) = 0;

 protected:
  ~IServiceBroker() = default;
};

class CServiceBroker : public IServiceBroker {
 public:
  CServiceBroker() = default;
  // Releases every object still registered once, in ascending GUID order.
  ~CServiceBroker();
  CServiceBroker(const CServiceBroker&) = delete;
  CServiceBroker& operator=(const CServiceBroker&) = delete;

  bool RegisterService(const GUID& service, IBaseService* object) override;
  bool UnregisterService(const GUID& service) override;
  IBaseService* QueryService(const GUID& service) override;

 private:
  // GUIDs ordered by Data1, Data2, Data3 as unsigned numbers, then the last 8 bytes.
  std::map<GUID, IBaseService*> m_services;
};

// The broker of the process, made on the first call; never null, never freed by callers.
extern "C" IServiceBroker* GetServiceBroker();

namespace servicehub {
// The library's exit routine: destroys the broker, releasing what is still registered,
// when it was made. The next GetServiceBroker makes a new, empty one.
void DestroyServiceBroker();

// The service registered under the GUID as the interface I, or null when none is there
// or the object is of another kind.
template <class I>
I* FindService(const GUID& service) {
  return dynamic_cast<I*>(GetServiceBroker()->QueryService(service));
}
}  // namespace servicehub

// Gives a service class the reference count the broker relies on: it starts at 0, and the
// object deletes itself when Release brings it back to 0. While the object tears itself
// down the count stands at 1, so that a reference taken and given back by its own
// destructor cannot delete it a second time.
template <class T>
class CServiceObject : public T {
 public:
  template <class... Args>
  explicit CServiceObject(Args&&... args) : T(static_cast<Args&&>(args)...) {}
  ~CServiceObject() override { m_count = 1; }

  int AddRef() override { return ++m_count; }
  int Release() override {
    const int count = --m_count;
    if (count == 0) delete this;
    return count;
  }
  int GetRefCount() const { return m_count; }

 private:
  int m_count = 0;
};
