#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <vector>

#include "core/document/RelatedDocument.h"
#include "core/team/TeamDocument.h"
#include "core/team/TeamMember.h"
#include "groundwork/FileUtil.h"
#include "platform/base/Folders.h"
#include "platform/base/Process.h"
#include "servicehub/tests/ProjectFixture.h"
#include "testkit/FileSizeLimit.h"
#include "testkit/ScopedEnv.h"

namespace {

using lvtest::U;
using ProjectSaveTest = lvtest::ProjectServiceFixture;

// The parts of the package in stored order, one a line.
std::string Parts(const std::string& path) {
  return lvtest::RunTool(
      "python3 -c \"import sys,zipfile; print('\\n'.join(zipfile.ZipFile(sys.argv[1]).namelist()))\" " +
      lvtest::ShellQuoted(path));
}

// Whether the package passes unzip -t and its Contents.xml passes xmllint.
void ExpectSoundPackage(const std::string& path) {
  if (!lvtest::RequireTool("unzip") || !lvtest::RequireTool("xmllint")) return;
  EXPECT_EQ(lvtest::RunCommand("unzip -tq " + lvtest::ShellQuoted(path)).status, 0) << path;
  EXPECT_EQ(lvtest::RunCommand("unzip -p " + lvtest::ShellQuoted(path) + " Contents.xml | xmllint --noout -").status,
            0);
}

// Files of the private temporary folder (packages being built would stay there).
std::size_t TempFileCount() {
  std::size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(platform::ToUtf8(groundwork::GetTempFileDir())))
    count += entry.is_regular_file() ? 1 : 0;
  return count;
}

// Whether the process holds a descriptor open on the file.
bool Held(const std::string& path) {
  const std::string resolved = std::filesystem::weakly_canonical(path).string();
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    if (std::filesystem::read_symlink(entry.path(), error).string() == resolved) return true;
  }
  return false;
}

void AddMembers(CProjectDocument& project) {
  for (const char16_t* name : {u"Ann", u"Bob"}) {
    auto* member = new CTeamMember();
    member->SetName(name);
    project.GetTeamDoc()->GetTeamMembers()->Add(member);
  }
}

TEST_F(ProjectSaveTest, SaveAndSaveAsMoveFileLockAndHold) {
  const std::string path = lvtest::FreshPath("save/Plan.lvp");
  lvtest::WriteProject(path);
  CProjectDocument* project = Open(path);
  ASSERT_NE(project, nullptr);
  lvtest::CEventLog log;
  service->Advise(&log);
  project->SetName(u"Plan 2");
  CRuntimeManager::Instance().SetDirty(true);

  EXPECT_EQ(service->SaveProject(U(path).c_str(), false), fsSaved);
  EXPECT_TRUE(ui.calls.empty());  // its own file, writable, unlocked: no dialog
  EXPECT_EQ(log.events, std::vector<std::u16string>{u"event"});
  EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());
  EXPECT_TRUE(Held(path));
  EXPECT_EQ(CLockFile(U(lvtest::Scratch("save/~Plan.lvp"))).ReadUserName(), u"Ann");
  if (lvtest::RequireTool("python3")) {
    EXPECT_EQ(Parts(path), "Contents.xml\n");
  }
  ExpectSoundPackage(path);
  EXPECT_NE(lvtest::RunTool("unzip -p " + lvtest::ShellQuoted(path) + " Contents.xml").find("<Name>Plan 2</Name>"),
            std::string::npos);

  const std::string other = lvtest::FreshPath("save/Copy.lvp");
  EXPECT_EQ(service->SaveProject(U(other).c_str(), false), fsSaved);
  EXPECT_EQ(std::u16string(service->GetProjectFile()), U(other));
  EXPECT_FALSE(std::filesystem::exists(lvtest::Scratch("save/~Plan.lvp")));
  EXPECT_TRUE(std::filesystem::exists(lvtest::Scratch("save/~Copy.lvp")));
  EXPECT_EQ(std::u16string(service->GetLockFilePath()), U(lvtest::Scratch("save/~Copy.lvp")));
  EXPECT_TRUE(Held(other));
  EXPECT_FALSE(Held(path));
  service->Unadvise(&log);
}

TEST_F(ProjectSaveTest, PartsInOrderWithRelatedDocumentsAndFileVersion) {
  const std::string path = lvtest::FreshPath("save/Related.lvp");
  lvtest::WriteProject(path);
  CProjectDocument* project = Open(path);
  ASSERT_NE(project, nullptr);
  const std::string source = lvtest::FreshPath("save/notes.txt");
  lvtest::WriteAll(source, "notes of the team");
  auto* related = new CRelatedDocument(project);
  related->SetInternalStorage(true);
  related->SetLink(U(source).c_str());
  ASSERT_TRUE(related->LoadStorageFromFile(U(source).c_str()));
  project->GetDocs()->Add(related);
  project->GetProjectDocs()->Add(related);
  service->SetPackageFileVersion("{18729777-9BA9-407f-BB97-556C8A7BC22D}");

  ASSERT_EQ(service->SaveProject(U(path).c_str(), false), fsSaved);
  if (lvtest::RequireTool("python3")) {
    const std::string parts = Parts(path);
    EXPECT_EQ(parts.substr(0, 31), "Contents.xml\nRelatedDocuments/{");
    EXPECT_NE(parts.find("}_notes.txt\nFileVersion\n"), std::string::npos) << parts;
  }
  ExpectSoundPackage(path);
  EXPECT_EQ(lvtest::RunTool("unzip -p " + lvtest::ShellQuoted(path) + " FileVersion"),
            "{18729777-9BA9-407f-BB97-556C8A7BC22D}");

  // The recovery file is the same package with its record of origin last, for its owner
  // alone; the project stays dirty and its file as it was.
  CRuntimeManager::Instance().SetDirty(true);
  const std::string recovery = lvtest::FreshPath("save/Recovery.lvp");
  const std::string before = lvtest::ReadAll(path);
  EXPECT_EQ(service->DoAutoSave(U(recovery).c_str(), std::string_view("/p/Plan.lvp\0Plan\0", 18)), fsSaved);
  EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());
  EXPECT_EQ(lvtest::ReadAll(path), before);
  if (lvtest::RequireTool("python3")) {
    EXPECT_EQ(Parts(recovery), Parts(path) + "RecoveryOrigin\n");
  }
  EXPECT_EQ(lvtest::RunTool("unzip -p " + lvtest::ShellQuoted(recovery) + " RecoveryOrigin"),
            std::string("/p/Plan.lvp\0Plan\0", 18));
  struct stat info {};
  ASSERT_EQ(::stat(recovery.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ExpectSoundPackage(recovery);
  EXPECT_EQ(service->SaveProject(U(path).c_str(), false), fsSaved);
}

// A stored copy that neither a working copy nor the file holds (a damaged or hand-edited
// package) does not keep the rest of the project from being saved; the user hears once
// which document lost it.
TEST_F(ProjectSaveTest, ARelatedDocumentsMissingStoredCopyIsToldOnceAndTheRestIsSaved) {
  const std::string path = lvtest::FreshPath("save/Lacking.lvp");
  lvtest::WriteProject(path);
  CProjectDocument* project = Open(path);
  ASSERT_NE(project, nullptr);
  auto* related = new CRelatedDocument(project);
  related->SetName(u"Team notes");
  related->SetLink(u"/nowhere/notes.txt");
  related->SetInternalStorage(true);
  project->GetDocs()->Add(related);
  project->GetProjectDocs()->Add(related);
  project->SetName(u"Kept work");
  ui.calls.clear();

  ASSERT_EQ(service->SaveProject(U(path).c_str(), false), fsSaved);
  ASSERT_EQ(ui.calls.size(), 1u);
  EXPECT_NE(ui.calls[0].find(u"Team notes"), std::u16string::npos) << platform::ToUtf8(ui.calls[0]);
  EXPECT_NE(lvtest::RunTool("unzip -p " + lvtest::ShellQuoted(path) + " Contents.xml").find("Kept work"),
            std::string::npos);
  if (lvtest::RequireTool("python3")) {
    EXPECT_EQ(Parts(path), "Contents.xml\n");
  }
  ExpectSoundPackage(path);
  EXPECT_EQ(service->SaveProject(U(path).c_str(), false), fsSaved);
  EXPECT_EQ(ui.calls.size(), 1u) << "told once";
}

TEST_F(ProjectSaveTest, ATemplateSaveDropsTheTeamAndLeavesTheProjectAsItWas) {
  const std::string path = lvtest::FreshPath("save/Team.lvp");
  lvtest::WriteProject(path, AddMembers);
  CProjectDocument* project = Open(path);
  ASSERT_NE(project, nullptr);
  const int members = project->GetTeamDoc()->GetTeamMembers()->GetCount();
  ASSERT_GE(members, 2);
  CRuntimeManager::Instance().SetDirty(true);
  lvtest::CEventLog log;
  service->Advise(&log);

  const std::string templ = lvtest::FreshPath("save/Team.lvt");
  EXPECT_EQ(service->SaveProject(U(templ).c_str(), true), fsSaved);
  const std::string contents = lvtest::RunTool("unzip -p " + lvtest::ShellQuoted(templ) + " Contents.xml");
  EXPECT_NE(contents.find("<TeamMembers count=\"0\"/>"), std::string::npos);
  EXPECT_EQ(contents.find("<Name>Bob</Name>"), std::string::npos);
  EXPECT_EQ(project->GetTeamDoc()->GetTeamMembers()->GetCount(), members);
  EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());
  EXPECT_EQ(std::u16string(service->GetProjectFile()), U(path));
  EXPECT_TRUE(log.events.empty());
  EXPECT_TRUE(std::filesystem::exists(lvtest::Scratch("save/~Team.lvp")));
  service->Unadvise(&log);
}

TEST_F(ProjectSaveTest, ALockedOrReadOnlyTargetAsksAndACancelSavesNothing) {
  const std::string path = lvtest::FreshPath("save/Mine.lvp");
  lvtest::WriteProject(path);
  ASSERT_NE(Open(path), nullptr);
  CRuntimeManager::Instance().SetDirty(true);

  // Someone else's file, locked 3 seconds ago: the dialog comes up; cancelling saves
  // nothing and says so (0, not "saved").
  const std::string theirs = lvtest::FreshPath("save/Theirs.lvp");
  lvtest::WriteAll(theirs, "their bytes");
  const std::string theirLock = lvtest::Scratch("save/~Theirs.lvp");
  ASSERT_TRUE(CLockFile(U(theirLock)).Write(u"Bob"));
  lvtest::AgeFile(theirLock, 3);
  EXPECT_EQ(service->SaveProject(U(theirs).c_str(), false), fsNotSaved);
  EXPECT_EQ(ui.calls, std::vector<std::u16string>{u"save " + U(theirs)});
  EXPECT_EQ(lvtest::ReadAll(theirs), "their bytes");
  EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());
  EXPECT_FALSE(IsUnrecoverableError(fsNotSaved));

  // 11 seconds old: the lock is stale, goes, and no dialog comes up.
  ui.calls.clear();
  lvtest::AgeFile(theirLock, 11);
  std::u16string target = U(theirs);
  EXPECT_EQ(service->GetSaveStatus(service->GetProjectFile(), target), CProjectService::stOtherFile);
  EXPECT_TRUE(ui.calls.empty());

  // A read-only target asks again until a writable one is chosen.
  const std::string readOnly = lvtest::FreshPath("save/ReadOnly.lvp");
  lvtest::WriteAll(readOnly, "x");
  ::chmod(readOnly.c_str(), 0444);
  const std::string chosen = lvtest::FreshPath("save/Chosen.lvp");
  ui.saveNames = {U(readOnly), U(chosen)};
  EXPECT_EQ(service->SaveProject(U(readOnly).c_str(), false), fsSaved);
  EXPECT_EQ(ui.calls.size(), 2u);
  EXPECT_EQ(std::u16string(service->GetProjectFile()), U(chosen));
  EXPECT_EQ(lvtest::ReadAll(readOnly), "x");
}

TEST_F(ProjectSaveTest, AFailedWriteLeavesTheTargetTheHoldAndTheProject) {
  const std::string path = lvtest::FreshPath("save/Kept.lvp");
  lvtest::WriteProject(path);
  CProjectDocument* project = Open(path);
  ASSERT_NE(project, nullptr);
  const std::string before = lvtest::ReadAll(path);
  CRuntimeManager::Instance().SetDirty(true);
  const std::size_t temps = TempFileCount();

  // A folder that may not be written and a device: reported (4), not fatal; the target, the
  // hold and the dirty state stay.
  const std::string missing = lvtest::Scratch("save/no such folder/Plan.lvp");
  EXPECT_EQ(service->SaveProject(U(missing).c_str(), false), fsMoveFailed);
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_EQ(LastSaveFailure().error, ENOENT);
  EXPECT_EQ(LastSaveFailure().folder, lvtest::Scratch("save/no such folder/"));
  EXPECT_EQ(service->SaveProject(u"/dev/full", false), fsMoveFailed);
  EXPECT_EQ(std::u16string(service->GetProjectFile()), U(path));
  EXPECT_EQ(lvtest::ReadAll(path), before);
  EXPECT_TRUE(Held(path));
  EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());
  EXPECT_EQ(TempFileCount(), temps);
  std::size_t strays = 0;
  for (const auto& entry : std::filesystem::directory_iterator(lvtest::Scratch("save")))
    strays += entry.path().filename().string().front() == '.' ? 1 : 0;
  EXPECT_EQ(strays, 0u);
}

// A folder in which the private temporary folder cannot be made: a file stands at its place.
std::string BlockedFolder(const std::string& name, const std::string& privateName) {
  const std::string folder = lvtest::FreshFolder(name);
  lvtest::WriteAll(folder + privateName, "not a folder");
  return folder;
}

// The runtime folder (a small memory file system in a session) that is full or cannot be
// written does not stop a save: the package is built in the temporary folder instead. With
// neither, the save fails as a write failure and the file, the hold and the changes stay.
TEST_F(ProjectSaveTest, AFullOrMissingRuntimeFolderGivesWayToTheTemporaryFolder) {
  const std::string path = lvtest::FreshPath("save/Busy.lvp");
  lvtest::WriteProject(path);
  CProjectDocument* project = Open(path);
  ASSERT_NE(project, nullptr);
  project->SetName(u"Changed");
  {
    const lvtest::ScopedEnv runtime("XDG_RUNTIME_DIR", BlockedFolder("blocked-run", "lumivane"));
    ASSERT_TRUE(platform::PrivateTempFolder().empty());
    EXPECT_EQ(service->SaveProject(U(path).c_str(), false), fsSaved);
    ExpectSoundPackage(path);
    EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());

    const std::string before = lvtest::ReadAll(path);
    CRuntimeManager::Instance().SetDirty(true);
    const lvtest::ScopedEnv temporary("TMPDIR",
                                      BlockedFolder("blocked-tmp", "lumivane-" + std::to_string(::geteuid())));
    EXPECT_EQ(service->SaveProject(U(path).c_str(), false), fsWriteFailed);
    EXPECT_EQ(lvtest::ReadAll(path), before);
    EXPECT_TRUE(Held(path));
    EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());
    EXPECT_EQ(std::u16string(service->GetProjectFile()), U(path));
  }
  // Full everywhere (a file size limit stands in for a full disk): nothing is left in
  // either folder, and the file is as it was.
  const std::string before = lvtest::ReadAll(path);
  const std::size_t temps = TempFileCount();
  {
    const lvtest::ScopedFileSizeLimit full(64);
    EXPECT_EQ(service->SaveProject(U(path).c_str(), false), fsWriteFailed);
    // The folder named is the last one that refused the package: the second.
    const std::u16string said = SaveFailureMessage(fsWriteFailed, U(path));
    EXPECT_NE(said.find(u"temporary folder '\u2068" + U(platform::SecondPrivateTempFolder()) + u"\u2069'"),
              std::u16string::npos)
        << platform::ToUtf8(said);
    EXPECT_NE(said.find(u"no space left"), std::u16string::npos) << platform::ToUtf8(said);
  }
  EXPECT_EQ(lvtest::ReadAll(path), before);
  EXPECT_EQ(TempFileCount(), temps);
  EXPECT_TRUE(std::filesystem::is_empty(platform::SecondPrivateTempFolder()));
  EXPECT_EQ(service->SaveProject(U(path).c_str(), false), fsSaved);
}

// What a save writes opens again, however densely it packs: a name of 30,000,000 letters
// packs some 400 : 1 into a package of a few dozen kilobytes.
TEST_F(ProjectSaveTest, AProjectThatPacksDenselyOpensAgain) {
  const std::string path = lvtest::FreshPath("save/Dense.lvp");
  lvtest::WriteProject(path);
  CProjectDocument* project = Open(path);
  ASSERT_NE(project, nullptr);
  const std::size_t length = 30'000'000;
  project->SetName(std::u16string(length, u'x').c_str());
  ASSERT_EQ(service->SaveProject(U(path).c_str(), false), fsSaved);
  EXPECT_LT(std::filesystem::file_size(path), 200'000u);
  ui.allowClose = true;
  ASSERT_TRUE(service->CloseProject());
  ui.calls.clear();
  project = Open(path);
  ASSERT_NE(project, nullptr);
  EXPECT_EQ(std::u16string_view(project->GetName()).size(), length);
  EXPECT_TRUE(ui.calls.empty()) << "opened whole, not as a damaged file";
}

TEST(SaveStatusTest, EachFailureIsToldWhatHappened) {
  const std::u16string target = u"/data/Plan.lvp";
  const std::u16string folder = U(platform::PrivateTempFolderPlace());
  // Without a reason from the system the folder is the private temporary folder.
  EXPECT_EQ(
      SaveFailureMessage(fsWriteFailed, target, SSaveFailure{}),
      u"'\u2068/data/Plan.lvp\u2069' could not be saved: the temporary folder '\u2068" + folder +
          u"\u2069' is full or cannot be written.\n\nNothing was written over the file, and the project stays open "
          u"with all its changes. Free some space in that folder, then save again.");
  EXPECT_EQ(SaveFailureMessage(fsFileVersionFailed, target, SSaveFailure{}),
            SaveFailureMessage(fsWriteFailed, target, SSaveFailure{}));
  EXPECT_NE(SaveFailureMessage(fsInvalidXml, target).find(u"shutting down"), std::u16string::npos);
  EXPECT_EQ(SaveFailureMessage(fsSaved, target), u"");
  EXPECT_EQ(SaveFailureMessage(fsNotSaved, target), u"");
}

// A target that could not be replaced says why, and that the project is still open and can
// be saved elsewhere; a temporary folder that refused the package is named, with the reason.
TEST(SaveStatusTest, AFailureSaysWhyAndThatTheProjectStaysOpen) {
  const std::u16string target = u"/data/Plan.lvp";
  const std::u16string rest =
      u"Nothing was written over the file, and the project stays open with all its changes: save it elsewhere with "
      u"Save As, or mend the cause and save again.";
  const struct {
    int error;
    const char16_t* reason;
  } cases[] = {
      {ENOSPC, u"There is no space left on the disk of the folder '\u2068/data/\u2069'."},
      {EDQUOT, u"There is no space left on the disk of the folder '\u2068/data/\u2069'."},
      {ENOENT, u"The folder '\u2068/data/\u2069' is not there: it may have been removed, renamed or disconnected."},
      {EACCES, u"You have no permission to write in the folder '\u2068/data/\u2069'."},
      {EROFS, u"The folder '\u2068/data/\u2069' is on a disk that can only be read."},
      {EIO, u"The system reported: Input/output error."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SaveFailureMessage(fsMoveFailed, target, SSaveFailure{c.error, "/data/"}),
              u"Error saving file:\n'\u2068/data/Plan.lvp\u2069'\n\n" + std::u16string(c.reason) + u"\n\n" + rest)
        << c.error;
  }
  EXPECT_EQ(SaveFailureMessage(fsMoveFailed, target, SSaveFailure{}),
            u"Error saving file:\n'\u2068/data/Plan.lvp\u2069'\n\n" + rest);
  EXPECT_EQ(SaveFailureMessage(fsWriteFailed, target, SSaveFailure{ENOSPC, "/tmp/lumivane-1/"}),
            u"'\u2068/data/Plan.lvp\u2069' could not be saved: the temporary folder '\u2068/tmp/lumivane-1/\u2069' "
            u"could not hold it.\n\nThere "
            u"is no space left on the disk of the folder '\u2068/tmp/lumivane-1/\u2069'.\n\nNothing was written over "
            u"the file, "
            u"and the project stays open with all its changes. Free some space in that folder, then save again.");
}

// What a process killed during a save left half-built is swept at the next start; what a
// running process is writing stays, whichever program it runs (the build's template writer
// beside a test program, another build's program), and so does every other file.
TEST_F(ProjectSaveTest, PackagesThatKilledProcessesLeftAreSweptAtStart) {
  const pid_t writer = ::fork();  // a running copy of this program, busy with its save
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    ::pause();
    ::_exit(0);
  }
  const pid_t other = ::fork();  // a running process of another program
  ASSERT_GE(other, 0);
  if (other == 0) {
    ::execlp("sleep", "sleep", "60", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  while (platform::ProcessExecutablePath(other) == platform::ExecutablePath()) ::usleep(1000);
  DWORD dead = 4194303;
  while (platform::ProcessIsRunning(dead)) --dead;
  const std::string folder = platform::ToUtf8(groundwork::GetTempFileDir());
  auto name = [](DWORD pid, const char* rest) { return "save-" + std::to_string(pid) + rest; };
  const std::vector<std::string> gone = {name(dead, "-A1.lvp"), name(dead, "-"), name(::getpid(), "-B2.lvp")};
  const std::vector<std::string> kept = {name(writer, "-C3.lvp"), name(other, "-F6.lvp"), "save-x-D4.lvp",
                                         "save--E5.lvp", "other.lvp"};
  for (const auto& list : {gone, kept})
    for (const std::string& file : list) lvtest::WriteAll(folder + file, "PK");
  CProjectService::SweepLeftPackages();
  for (const std::string& file : gone) EXPECT_FALSE(std::filesystem::exists(folder + file)) << file;
  for (const std::string& file : kept) EXPECT_TRUE(std::filesystem::exists(folder + file)) << file;
  for (const pid_t child : {writer, other}) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
  }
  CProjectService::SweepLeftPackages();
  EXPECT_FALSE(std::filesystem::exists(folder + kept[0])) << "its writer is gone now";
  EXPECT_FALSE(std::filesystem::exists(folder + kept[1])) << "its writer is gone now";
  for (const std::string& file : kept) std::filesystem::remove(folder + file);
}

TEST(SaveStatusTest, OnlyTwoThreeAndFiveAreFatal) {
  for (int status = 0; status <= 5; ++status)
    EXPECT_EQ(IsUnrecoverableError(status), status == 2 || status == 3 || status == 5) << status;
}

}  // namespace
