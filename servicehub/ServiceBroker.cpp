#include "servicehub/ServiceBroker.h"

#include <new>

namespace {

// The broker lives in static storage, built in place on first use, so that its end is the
// library's exit routine and not the order of static destructors.
alignas(CServiceBroker) unsigned char g_brokerStorage[sizeof(CServiceBroker)];
int g_brokerMade = 0;

CServiceBroker* Broker() { return std::launder(reinterpret_cast<CServiceBroker*>(g_brokerStorage)); }

struct CBrokerExit {
  ~CBrokerExit() { servicehub::DestroyServiceBroker(); }
} g_brokerExit;

}  // namespace

CServiceBroker::~CServiceBroker() {
  // Take the entries out first: an object released here may look services up.
  std::map<GUID, IBaseService*> services;
  services.swap(m_services);
  for (auto& [guid, object] : services) object->Release();
}

bool CServiceBroker::RegisterService(const GUID& service, IBaseService* object) {
  if (!object) return false;
  auto [it, added] = m_services.emplace(service, object);
  if (!added) return false;
  object->AddRef();
  return true;
}

bool CServiceBroker::UnregisterService(const GUID& service) {
  const auto it = m_services.find(service);
  if (it == m_services.end()) return false;
  IBaseService* object = it->second;
  m_services.erase(it);
  object->Release();
  return true;
}

IBaseService* CServiceBroker::QueryService(const GUID& service) {
  const auto it = m_services.find(service);
  return it == m_services.end() ? nullptr : it->second;
}

extern "C" IServiceBroker* GetServiceBroker() {
  if (g_brokerMade == 0) {
    new (g_brokerStorage) CServiceBroker();
    ++g_brokerMade;
  }
  return Broker();
}

namespace servicehub {
void DestroyServiceBroker() {
  if (g_brokerMade == 0) return;
  g_brokerMade = 0;
  Broker()->~CServiceBroker();
}
}  // namespace servicehub
