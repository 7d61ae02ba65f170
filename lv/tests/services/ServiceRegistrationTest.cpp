// Registration of the program's services with the broker, and their teardown order.

#include <gtest/gtest.h>

#include "lv/services/ServiceRegistration.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

using namespace servicehub;

namespace {

// Stands in for the configuration service: notes what was still registered when it went.
class CWitnessService : public IBaseService {
 public:
  explicit CWitnessService(std::vector<std::string>& log) : m_log(log) {}
  // Runs while UnregisterServices is still at work, so the broker has to answer queries in the
  // middle of the teardown. The text written tells whether the project service went first.
  virtual ~CWitnessService() {
    m_log.push_back(GetServiceBroker()->QueryService(kProjectServiceGuid) ? "project still there" : "project gone");
  }
  bool IsAvailable() override { return true; }

 private:
  std::vector<std::string>& m_log;
};

class ServiceRegistrationTest : public vcltest::VclTest {};

}  // namespace

TEST_F(ServiceRegistrationTest, EveryServiceIsRegisteredOnceWithOneReference) {
  std::vector<std::string> log;
  // Not deleted in this test: the reference held by the broker is the last one, and unregistering
  // the service destroys it. `log` is declared before it because the destructor still writes
  // there.
  auto* witness = new CServiceObject<CWitnessService>(log);
  GetServiceBroker()->RegisterService(kConfigurationServiceGuid, witness);
  RegisterServices();  // the stand-in configuration service stays
  ASSERT_EQ(RegistrationOrder().size(), 12u);
  for (const GUID& guid : RegistrationOrder()) {
    IBaseService* service = GetServiceBroker()->QueryService(guid);
    ASSERT_NE(service, nullptr);
    // A count of 2 after one AddRef means that the broker held the single reference. The Release
    // below must follow, or the service would outlive its unregistration.
    EXPECT_EQ(service->AddRef(), 2);
    EXPECT_EQ(service->Release(), 1) << "a release that leaves a count keeps the object";
  }
  // Both GUIDs have an object of their own, so user and local settings do not share one service.
  EXPECT_NE(GetServiceBroker()->QueryService(kRegistryServiceGuid),
            GetServiceBroker()->QueryService(kLocalRegistryServiceGuid));
  UnregisterServices();
  for (const GUID& guid : RegistrationOrder()) EXPECT_EQ(GetServiceBroker()->QueryService(guid), nullptr);
  EXPECT_EQ(log, std::vector<std::string>{"project gone"}) << "destroyed once, after the project service";
}

TEST_F(ServiceRegistrationTest, TheTeardownOrderIsNoMirror) {
  const std::vector<GUID> expected = {kBallotServiceGuid,     kTemplateServiceGuid, kMailServiceGuid,
                                      kSpellCheckServiceGuid, kPrintServiceGuid,    kFindReplaceServiceGuid,
                                      kViewServiceGuid,       kRegistryServiceGuid, kLocalRegistryServiceGuid,
                                      kSessionServiceGuid,    kProjectServiceGuid,  kConfigurationServiceGuid};
  // A mirrored order would begin with the configuration service and take the local registry
  // service before the registry service. Here the configuration service goes last, and the
  // registry service goes before the local one.
  EXPECT_EQ(UnregistrationOrder(), expected);
  EXPECT_EQ(RegistrationOrder()[2], kRegistryServiceGuid);
  EXPECT_EQ(RegistrationOrder()[3], kLocalRegistryServiceGuid);
  EXPECT_EQ(RegistrationOrder().back(), kConfigurationServiceGuid);
}
