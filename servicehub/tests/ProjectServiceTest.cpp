/*
 * Checks that the project service recovers from a load that throws partway, using projects made as
 * XML text in memory, with no project file to open. One service goes through a failed load, a good
 * load and a shutdown in that order, and each stage starts from the state the one before it left.
 * An event log advised on the service records what listeners are told at each stage.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/globaldata/GlobalDataMonitor.h"
#include "core/model/PersistError.h"
#include "core/model/RuntimeManager.h"
#include "core/model/XmlStorage2.h"
#include "core/project/ProjectDocument.h"
#include "servicehub/ProjectService.h"
#include "servicehub/tests/ServiceDoubles.h"

namespace {

using lvtest::CEventLog;

// A saved project with two phases; with `damaged` its second phase claims a newer version.
std::string ProjectText(bool damaged) {
  CProjectDocument project;
  project.SetName(u"Plan");
  for (const char16_t* name : {u"Define", u"Measure"}) {
    auto* phase = new CPhase();
    phase->SetName(name);
    project.GetPhases()->Add(phase);
  }
  CXmlStorage2 storage;
  storage.NewDoc();
  project.Save(&storage);
  std::string text = storage.SaveToText();
  if (damaged) {
    // The search starts at the first phase's name, so the next Phase tag is the second phase. The
    // replacement has the same 11 characters as the text it replaces. If the saved form changed
    // and the text were not found, replace would throw instead of passing an undamaged project on.
    const std::size_t phase = text.find("<Phase classtype=", text.find("<Name>Define</Name>"));
    const std::size_t version = text.find("version=\"1\"", phase);
    text.replace(version, 11, "version=\"2\"");
  }
  return text;
}

// A load that fails leaves no project open and global data unwatched; the next good load
// opens the project and watches its data again.
TEST(ProjectServiceTest, AFailedLoadLeavesNoHalfProject) {
  lvtest::CCountedService<CProjectService> service;
  CEventLog log;
  service.Advise(&log);
  // Advising the same log twice must not double its events: each one below is expected once.
  service.Advise(&log);

  CXmlStorage2 good;
  ASSERT_TRUE(good.LoadFromText(ProjectText(false).c_str()));
  EXPECT_EQ(service.QueryStorageType(&good), CProjectService::stProject);
  CXmlStorage2 empty;
  EXPECT_EQ(service.QueryStorageType(&empty), CProjectService::stNone);

  CXmlStorage2 damaged;
  ASSERT_TRUE(damaged.LoadFromText(ProjectText(true).c_str()));
  EXPECT_THROW(service.LoadProjectFromStorage(&damaged, u"/tmp/Plan.lvp"), CPersistError);
  EXPECT_FALSE(service.IsAvailable());
  EXPECT_EQ(service.GetProjectDoc(), nullptr);
  EXPECT_EQ(std::u16string(service.GetProjectFile()), u"");
  EXPECT_FALSE(CGlobalDataMonitor::Instance().IsMonitoring());
  EXPECT_EQ(log.events, std::vector<std::u16string>{u"closed none"});

  CDocument* document = service.LoadProjectFromStorage(&good, u"/tmp/Plan.LVP");
  ASSERT_NE(document, nullptr);
  CProjectDocument* project = service.GetProjectDoc();
  EXPECT_EQ(document, static_cast<CDocument*>(project));
  EXPECT_EQ(std::u16string(project->GetName()), u"Plan");
  EXPECT_EQ(project->GetPhases()->GetCount(), 2);
  EXPECT_TRUE(CGlobalDataMonitor::Instance().IsMonitoring());
  EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());
  EXPECT_EQ(std::u16string(service.GetProjectFile()), u"/tmp/Plan.LVP");
  // The lock file stands beside the project, with a tilde before the name and the case of the
  // extension kept.
  EXPECT_EQ(std::u16string(service.GetLockFilePath()), u"/tmp/~Plan.LVP");
  EXPECT_EQ(log.opened, project);
  // The good load adds a close of its own before the open, though no project was there to close.
  EXPECT_EQ(log.events, (std::vector<std::u16string>{u"closed none", u"closed none", u"opened /tmp/Plan.LVP"}));

  service.ShutdownProject();
  EXPECT_FALSE(service.IsAvailable());
  EXPECT_FALSE(CGlobalDataMonitor::Instance().IsMonitoring());
  EXPECT_EQ(log.events.back(), u"closed");
  // The log is destroyed before the service, being declared after it, so it is taken off first.
  service.Unadvise(&log);
}

}  // namespace
