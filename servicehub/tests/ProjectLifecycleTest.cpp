/*
 * Takes the project service through opening, holding, locking and closing project files, and
 * through the upkeep around them: leftover folders, related documents and file times. OpenFile
 * looks at the lock file beside the project, asks the scripted user interface when somebody else
 * holds it, and then tells the advised sinks. The tests read the outcome from three places: the
 * recorded interface calls, the sinks' event lists and the files on disk.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "core/document/RelatedDocument.h"
#include "groundwork/FileUtil.h"
#include "groundwork/RelatedFiles.h"
#include "platform/base/Folders.h"
#include "servicehub/tests/ProjectFixture.h"

namespace {

using lvtest::U;
using ProjectLifecycleTest = lvtest::ProjectServiceFixture;

TEST_F(ProjectLifecycleTest, OpenHoldsAndLocksCloseReleasesInOrder) {
  EXPECT_FALSE(service->IsAvailable());
  EXPECT_EQ(service->GetProjectDoc(), nullptr);
  EXPECT_FALSE(service->IsBusy());
  EXPECT_TRUE(service->QueryCloseProject());  // nothing open: no question
  EXPECT_TRUE(ui.calls.empty());

  lvtest::CEventLog a(u"A "), b(u"B ");
  service->Advise(&a);
  service->Advise(&b);
  // Advising the same sink twice must not deliver twice; the exact event list of the first sink
  // below would show a duplicate.
  service->Advise(&a);
  const std::string path = lvtest::FreshPath("life/Plan.lvp");
  lvtest::WriteProject(path);
  CProjectDocument* project = Open(path);
  ASSERT_NE(project, nullptr);
  // Opening announces a close first, with "none" when no project was open, so a sink sees the pair
  // even for the first project.
  EXPECT_EQ(a.events, (std::vector<std::u16string>{u"A closed none", u"A opened " + U(path)}));
  EXPECT_EQ(b.events.size(), 2u);
  EXPECT_TRUE(service->IsHolding());
  EXPECT_FALSE(service->GetReadOnly());
  const std::string lock = lvtest::Scratch("life/~Plan.lvp");
  // The lock carries the user's name, and state 1 means the refresher is running. Without it the
  // lock would grow stale and another process could take the project over.
  EXPECT_EQ(CLockFile(U(lock)).ReadUserName(), u"Ann");
  EXPECT_EQ(service->GetReadOnlyUpdate()->GetState(), 1);
  EXPECT_EQ(std::u16string(service->GetProjectSource()), U(path));

  // The user keeps the project open: nothing changes.
  ui.allowClose = false;
  // A refused close must leave everything as it was: the same document object, the hold on the
  // file and the lock.
  EXPECT_FALSE(service->CloseProject());
  EXPECT_EQ(ui.calls.back(), u"query close " + U(path));
  EXPECT_EQ(service->GetProjectDoc(), project);
  EXPECT_TRUE(service->IsHolding());
  EXPECT_TRUE(std::filesystem::exists(lock));

  ui.allowClose = true;
  service->Unadvise(&b);
  // A second Unadvise of the same sink does nothing. That sink stays at two events while the other
  // one still hears of the close.
  service->Unadvise(&b);
  EXPECT_TRUE(service->CloseProject());
  EXPECT_EQ(a.events.back(), u"A closed");
  EXPECT_EQ(b.events.size(), 2u);
  EXPECT_FALSE(service->IsAvailable());
  EXPECT_EQ(std::u16string(service->GetProjectFile()), u"");
  EXPECT_FALSE(service->IsHolding());
  EXPECT_FALSE(std::filesystem::exists(lock));
  // The sinks are locals of this test, and TearDown closes the project again after they are gone,
  // so none may stay registered.
  service->Unadvise(&a);
}

TEST_F(ProjectLifecycleTest, AProjectInUseOpensReadOnlyAndLeavesTheHoldersLock) {
  const std::string path = lvtest::FreshPath("life/Shared.lvp");
  lvtest::WriteProject(path);
  const std::string lock = lvtest::Scratch("life/~Shared.lvp");
  // A lock written just now counts as live, so the service must ask before it opens the project.
  ASSERT_TRUE(CLockFile(U(lock)).Write(u"Bob"));
  ui.confirmInUse = true;
  ASSERT_NE(Open(path), nullptr);
  EXPECT_EQ(ui.calls.front(), u"in use " + U(path) + u" by Bob");
  EXPECT_TRUE(service->GetReadOnly());
  EXPECT_FALSE(service->IsHolding());
  EXPECT_EQ(std::u16string(service->GetLockFilePath()), U(lock));
  EXPECT_EQ(CLockFile(U(lock)).ReadUserName(), u"Bob");  // not ours
  service->SetViewer(true);
  EXPECT_TRUE(service->CloseProject());
  // Closing deletes a lock just when the service holds the project; here the lock is Bob's and
  // must survive.
  EXPECT_EQ(CLockFile(U(lock)).ReadUserName(), u"Bob");
  EXPECT_TRUE(service->GetReadOnly());  // kept until the next open

  // Refused: nothing opens.
  service->SetViewer(false);
  ui.confirmInUse = false;
  CDocument* document = nullptr;
  // A refusal still returns ocRead. The null document is what tells the caller that nothing was
  // opened.
  EXPECT_EQ(service->OpenFile(U(path).c_str(), &document), ocRead);
  EXPECT_EQ(document, nullptr);
  EXPECT_FALSE(service->IsAvailable());
}

TEST_F(ProjectLifecycleTest, OrphanedRelatedFoldersOfEndedProcessesGo) {
  const std::string root = groundwork::TemporaryRelatedFilesFolder();
  ASSERT_FALSE(root.empty());
  // An id far beyond pid_max names no process; the parent of this test runs.
  const std::string ended = root + "4000000001";
  // Folders are named after the process id that made them. The parent process is sure to be
  // running, so its folder must stay.
  const std::string running = root + std::to_string(::getppid());
  // The last two names are not plain numbers. They stay, even the one that ends in the id of a
  // process that does not exist.
  for (const std::string& folder : {ended, running, root + "upgrade_4000000001", root + "notes"}) {
    std::filesystem::create_directories(folder);
    lvtest::WriteAll(folder + "/file.txt", "x");
  }
  service->CleanUpOrphanedRelatedDocumentFolders();
  EXPECT_FALSE(std::filesystem::exists(ended));
  EXPECT_TRUE(std::filesystem::exists(running));
  EXPECT_TRUE(std::filesystem::exists(root + "upgrade_4000000001"));
  EXPECT_TRUE(std::filesystem::exists(root + "notes"));
  for (const std::string& folder : {running, root + "upgrade_4000000001", root + "notes"})
    std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

TEST_F(ProjectLifecycleTest, AFileFromTheBrowserCacheOpensReadOnlyWithoutAQuestion) {
  const std::u16string cache = groundwork::GetSpecialFolder(platform::CSIDL_INTERNET_CACHE);
  ASSERT_FALSE(cache.empty());
  const std::string path = platform::ToUtf8(cache) + "Cached.lvp";
  lvtest::WriteProject(path);
  // Asking for the status opens nothing, and the cache folder alone settles it as read-only, so
  // the user interface is not called.
  EXPECT_EQ(service->GetOpenStatus(U(path).c_str()), CProjectService::osReadOnly);
  EXPECT_TRUE(ui.calls.empty());
  // Its lock is live and the user refuses: not opened.
  ASSERT_TRUE(CLockFile(CLockFile::PathFor(U(path))).Write(u"Bob"));
  // A live lock outweighs the cache folder: the user is asked after all, and a refusal turns
  // read-only into do not open.
  ui.confirmInUse = false;
  EXPECT_EQ(service->GetOpenStatus(U(path).c_str()), CProjectService::osDoNotOpen);
  // This path does not come from FreshPath, so the test removes the project and its lock itself.
  std::filesystem::remove(path);
  std::filesystem::remove(platform::ToUtf8(CLockFile::PathFor(U(path))));
}

TEST_F(ProjectLifecycleTest, RelatedDocumentsOfPhasesComeFirstAndTheTimeStampKeepsTheHold) {
  const std::string path = lvtest::FreshPath("life/Stamp.lvp");
  lvtest::WriteProject(path);
  CProjectDocument* project = Open(path);
  ASSERT_NE(project, nullptr);
  auto* own = new CRelatedDocument(project);
  project->GetDocs()->Add(own);  // the project owns it; its own list refers to it
  project->GetProjectDocs()->Add(own);
  auto* inPhase = new CRelatedDocument(project);
  project->GetDocs()->Add(inPhase);
  project->GetPhases()->GetAt(0)->GetDocs()->Add(inPhase);
  // The project's own document was added first but comes second, because phases are walked before
  // the project's list. Both are also in the project's full document list, yet each is returned
  // once.
  EXPECT_EQ(service->GetAllRelatedDocuments(), (std::vector<CRelatedDocument*>{inPhase, own}));

  const double stamp = 40000.5;  // 2009-07-06 12:00 local time
  service->SetProjectFileTimeStamp(stamp);
  // Times count in days, so 1.0 / 86400 allows a difference of one second.
  EXPECT_NEAR(groundwork::FileGetTime(U(path)), stamp, 1.0 / 86400);
  // The time is changed while the project is open, and the service must still hold the file
  // afterwards.
  EXPECT_TRUE(service->IsHolding());
}

}  // namespace
