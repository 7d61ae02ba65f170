/*
 * Checks what the session service reports as project name and user name, and what it falls back to
 * when the services behind it are closed, unregistered or destroyed. The fixture tests work with
 * an open project and settings held by the test; the others register and unregister their services
 * with the broker themselves. A session must be asked IsAvailable before it can see the project
 * service.
 */
#include <gtest/gtest.h>

#include "servicehub/SessionServiceImpl.h"
#include "servicehub/tests/ProjectFixture.h"

namespace {

using Session = lvtest::CCountedService<CSessionService>;
using SessionServiceTest = lvtest::ProjectServiceFixture;

std::u16string Project(Session& session) { return session.GetProject(); }

TEST_F(SessionServiceTest, TheProjectNameFollowsTheOpenProject) {
  // Gets no IsAvailable call in this test, so it keeps answering "Untitled" while the other
  // session follows the project.
  Session unbound;
  Session session;
  ASSERT_TRUE(session.IsAvailable());
  EXPECT_EQ(Project(session), u"Untitled");

  const std::string path = lvtest::FreshPath("session/Plan.lvp");
  lvtest::WriteProject(path);
  CProjectDocument* project = Open(path);
  ASSERT_NE(project, nullptr);
  ASSERT_NE(std::u16string(project->GetName()), u"");
  EXPECT_EQ(Project(session), project->GetName());
  EXPECT_EQ(Project(unbound), u"Untitled") << "IsAvailable binds the project service";
  // An open project with an empty name reads the same as no project at all.
  project->SetName(u"");
  EXPECT_EQ(Project(session), u"Untitled");
  project->SetName(u"Plan");
  EXPECT_EQ(Project(session), u"Plan");

  service->SetViewer(true);
  service->CloseProject();
  EXPECT_EQ(Project(session), u"Untitled");
}

TEST_F(SessionServiceTest, TheUserNameIsReadFromTheSettingsAtEveryCall) {
  Session session;
  ASSERT_TRUE(session.IsAvailable());
  EXPECT_EQ(std::u16string(session.GetName()), u"");
  settings.Set(u"\\User", u"Name", u"Ann");
  const char16_t* first = session.GetName();
  EXPECT_EQ(std::u16string(first), u"Ann");
  settings.Set(u"\\User", u"Name", u"Bob");
  EXPECT_EQ(std::u16string(session.GetName()), u"Bob");
  // The earlier pointer now shows the later name, so a caller that wants to keep a name must copy
  // it.
  EXPECT_EQ(std::u16string(first), u"Bob") << "the text lives in the service";

  GetServiceBroker()->UnregisterService(servicehub::kRegistryServiceGuid);
  EXPECT_EQ(std::u16string(session.GetName()), u"Bob") << "without settings the last name stays";
  // Puts back what was removed above, so the fixture's later steps find the settings registered.
  GetServiceBroker()->RegisterService(servicehub::kRegistryServiceGuid, &settings);
}

TEST(SessionServiceAlone, AProjectServiceGoneSinceItWasBoundIsNotReached) {
  auto* projects = new CServiceObject<CProjectService>();
  ASSERT_TRUE(GetServiceBroker()->RegisterService(servicehub::kProjectServiceGuid, projects));
  Session session;
  ASSERT_TRUE(session.IsAvailable());
  GetServiceBroker()->UnregisterService(servicehub::kProjectServiceGuid);  // destroys it
  // The session was bound to an object that no longer exists; it must answer with the fallback
  // instead of reading through a stale pointer.
  EXPECT_EQ(Project(session), u"Untitled");
  // The session counts as available even with no project service registered.
  EXPECT_TRUE(session.IsAvailable());
  EXPECT_EQ(Project(session), u"Untitled");
}

// The program registers the service as the broker's own counted object: the broker's
// reference is the only one, and unregistering destroys it.
TEST(SessionServiceAlone, RegistersWithTheBrokerAsACountedObject) {
  auto* session = new CServiceObject<CSessionService>();
  ASSERT_TRUE(GetServiceBroker()->RegisterService(servicehub::kSessionServiceGuid, session));
  EXPECT_EQ(session->GetRefCount(), 1);
  auto* found = servicehub::FindService<ISessionService>(servicehub::kSessionServiceGuid);
  ASSERT_EQ(found, session);
  EXPECT_TRUE(found->IsAvailable());
  EXPECT_EQ(std::u16string(found->GetProject()), u"Untitled");
  // The broker drops the last reference here, so neither session nor found may be used below; the
  // next check asks the broker instead.
  EXPECT_TRUE(GetServiceBroker()->UnregisterService(servicehub::kSessionServiceGuid));
  EXPECT_EQ(GetServiceBroker()->QueryService(servicehub::kSessionServiceGuid), nullptr);
}

}  // namespace
