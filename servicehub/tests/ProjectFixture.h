#pragma once
// The fixture of the project service's tests: the service registered with the broker, the
// settings and session doubles beside it, a scripted user interface, and helpers that write
// project files.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/model/RuntimeManager.h"
#include "core/model/XmlStorage2.h"
#include "core/project/Phase.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/StringUtil.h"
#include "platform/base/Utf.h"
#include "servicehub/ProjectService.h"
#include "servicehub/tests/ServiceDoubles.h"
#include "testkit/TestFiles.h"

namespace lvtest {

using ProjectBuilder = std::function<void(CProjectDocument&)>;

// The project's XML as the service would write it.
inline std::string ProjectXml(const ProjectBuilder& build, const char* format = "20110228") {
  CProjectDocument project;
  project.SetName(u"Plan");
  auto* phase = new CPhase();
  phase->SetName(u"Define");
  project.GetPhases()->Add(phase);
  if (build) build(project);
  CRuntimeManager::Instance().SetFileVersionAndFormat("3", format);
  CXmlStorage2 storage;
  storage.NewDoc();
  project.Save(&storage);
  CRuntimeManager::Instance().SetFileVersionAndFormat("3", "20110228");
  return storage.SaveToText();
}

// A project package at the path (UTF-8), with the project the builder makes.
inline void WriteProject(const std::string& path, const ProjectBuilder& build = {}, const char* format = "20110228") {
  CXmlStorage2 storage;
  ASSERT_TRUE(storage.LoadFromText(ProjectXml(build, format).c_str()));
  ASSERT_TRUE(storage.SaveToArchive(path.c_str()));
}

inline std::u16string U(const std::string& text) { return platform::FromUtf8(text); }

// Moves the file's time the seconds into the past (negative: the future).
inline void AgeFile(const std::string& path, int seconds) {
  struct timespec times[2];
  clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= seconds;
  times[1] = times[0];
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

class ProjectServiceFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    service = new CServiceObject<CProjectService>();
    GetServiceBroker()->RegisterService(servicehub::kProjectServiceGuid, service);
    GetServiceBroker()->RegisterService(servicehub::kRegistryServiceGuid, &settings);
    GetServiceBroker()->RegisterService(servicehub::kSessionServiceGuid, &session);
    service->SetUIHandler(&ui);
  }
  void TearDown() override {
    ui.allowClose = true;
    service->SetViewer(true);  // closes without a question
    service->CloseProject();
    GetServiceBroker()->UnregisterService(servicehub::kSessionServiceGuid);
    GetServiceBroker()->UnregisterService(servicehub::kRegistryServiceGuid);
    GetServiceBroker()->UnregisterService(servicehub::kProjectServiceGuid);  // destroys the service
  }

  // Opens the project file; expects it to open.
  CProjectDocument* Open(const std::string& path) {
    CDocument* document = nullptr;
    EXPECT_EQ(service->OpenFile(U(path).c_str(), &document), ocRead);
    return dynamic_cast<CProjectDocument*>(document);
  }

 public:
  CProjectService* Service() { return service; }

 protected:
  CProjectService* service = nullptr;
  CMemoryRegistry settings;
  CFixedSession session;
  CScriptedUI ui;
};

}  // namespace lvtest
