/*
 * Drives the process-wide broker through registration, lookup, unregistration and the exit
 * routine, watching reference counts and destruction. Probe objects append their name to a vector
 * of the running test when they are destroyed, so a test reads both whether and in what order
 * objects died. The fixture points the global at that vector before each test and destroys the
 * broker afterwards, so no registration reaches the next test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

namespace {

// Null outside a running fixture test; the probe's destructor checks for that before it writes.
std::vector<std::string>* g_destroyed = nullptr;

class CProbe : public IBaseService {
 public:
  explicit CProbe(std::string name) : m_name(std::move(name)) {}
  virtual ~CProbe() {
    if (g_destroyed) g_destroyed->push_back(m_name);
  }
  bool IsAvailable() override { return true; }

 private:
  std::string m_name;
};

using CProbeObject = CServiceObject<CProbe>;

class ServiceBrokerTest : public ::testing::Test {
 protected:
  void SetUp() override { g_destroyed = &destroyed; }
  void TearDown() override {
    // The broker goes first: probes it still holds are destroyed here and write into the vector,
    // which must still be reachable through the global.
    servicehub::DestroyServiceBroker();
    g_destroyed = nullptr;
  }
  std::vector<std::string> destroyed;
};

TEST_F(ServiceBrokerTest, RegistrationTakesOneReferenceAndUnregisteringGivesItBack) {
  IServiceBroker* broker = GetServiceBroker();
  EXPECT_EQ(broker, GetServiceBroker());
  const GUID& guid = servicehub::kProjectServiceGuid;
  EXPECT_EQ(broker->QueryService(guid), nullptr);

  auto* first = new CProbeObject("first");
  // On the stack, because the broker refuses it and so takes no reference that could later delete
  // it. The first probe is on the heap, since its last Release deletes it.
  CProbeObject second("second");
  EXPECT_EQ(first->GetRefCount(), 0);
  EXPECT_TRUE(broker->RegisterService(guid, first));
  EXPECT_EQ(first->GetRefCount(), 1);
  EXPECT_FALSE(broker->RegisterService(guid, &second));  // taken: the first stays
  EXPECT_EQ(second.GetRefCount(), 0);
  EXPECT_EQ(broker->QueryService(guid), first);
  EXPECT_EQ(first->GetRefCount(), 1);  // a lookup takes no reference
  EXPECT_EQ(servicehub::FindService<CProbe>(guid), first);

  // A caller's own reference keeps the object past its unregistration.
  first->AddRef();
  EXPECT_TRUE(broker->UnregisterService(guid));
  EXPECT_TRUE(destroyed.empty());
  EXPECT_EQ(broker->QueryService(guid), nullptr);
  EXPECT_FALSE(broker->UnregisterService(guid));
  // The returned 0 is the count after the release; the object is gone by then and may not be
  // touched again.
  EXPECT_EQ(first->Release(), 0);
  EXPECT_EQ(destroyed, std::vector<std::string>{"first"});

  // Without other references, unregistering destroys before it returns.
  auto* third = new CProbeObject("third");
  broker->RegisterService(guid, third);
  EXPECT_TRUE(broker->UnregisterService(guid));
  EXPECT_EQ(destroyed, (std::vector<std::string>{"first", "third"}));
}

TEST_F(ServiceBrokerTest, TheExitRoutineReleasesWhatIsLeftInKeyOrder) {
  IServiceBroker* broker = GetServiceBroker();
  // The session GUID (0x253593AD) orders before the project GUID (0x5A88223E), which
  // orders before the local settings (0xE72BCCE0), whatever the order of registration.
  broker->RegisterService(servicehub::kLocalRegistryServiceGuid, new CProbeObject("local"));
  broker->RegisterService(servicehub::kProjectServiceGuid, new CProbeObject("project"));
  broker->RegisterService(servicehub::kSessionServiceGuid, new CProbeObject("session"));
  servicehub::DestroyServiceBroker();
  EXPECT_EQ(destroyed, (std::vector<std::string>{"session", "project", "local"}));
  servicehub::DestroyServiceBroker();  // once only
  EXPECT_EQ(destroyed.size(), 3u);
  // Asking for the broker after the exit routine gives a usable, empty one, which TearDown
  // destroys in turn.
  EXPECT_EQ(GetServiceBroker()->QueryService(servicehub::kProjectServiceGuid), nullptr);
}

}  // namespace
