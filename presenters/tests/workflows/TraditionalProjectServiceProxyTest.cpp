// The desktop project service proxy over the real project service on temporary folders:
// opening projects, tools and recovery files, new projects and tools, every answer of the
// save dialog, upgraded and read-only files, data definitions and the recovery file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <thread>

#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/processmap/FlowActivity.h"
#include "groundwork/FileUtil.h"
#include "presenters/application/Edition.h"
#include "presenters/application/RecentFilesViewModel.h"
#include "presenters/tests/application/DesktopTestSupport.h"
#include "presenters/workflows/TraditionalProjectServiceProxy.h"
#include "presenters/workflows/TraditionalRecoveryFileLocator.h"
#include "presenters/workflows/ViewModelCodes.h"
#include "testkit/ScopedEnv.h"

namespace presenters {
namespace {

using test::U;

class TraditionalProjectServiceProxyTest : public test::DesktopFixture {
 protected:
  void SetUp() override {
    DesktopFixture::SetUp();
    window.Settings().DeleteKey(u"General\\RecentFiles");
    recentFiles.Initialize();
    window.ClearCalls();
  }
  CCustomCatalogItem* AddCategory(const char16_t* type) {
    auto* item = new CCustomCatalogItem(nullptr);
    item->SetItemFlag(IF_TYPE, type);
    item->SetItemFlag(IF_UINAME, u"Site");
    item->SetItemFlag(IF_UINAMEPLURAL, u"Sites");
    item->SetItemFlag(IF_COLLECTIONTYPE, u"1");
    EXPECT_TRUE(service->GetProjectDoc()->GetDataDoc()->GetCustomCatalogItems()->Add(item));
    return item;
  }

  CTraditionalRecentFilesViewModel recentFiles{5, nullptr, new CTraditionalRecentFilesSerializer(&window.Settings()),
                                               &window};
  CTraditionalProjectServiceProxy proxy{service, &views, &recentFiles, &window};
};

TEST_F(TraditionalProjectServiceProxyTest, OpeningAProjectShowsTheStatusAndAddsItToTheRecentFiles) {
  const std::string path = Project("Plan.lvp");
  EXPECT_EQ(proxy.Open(U(path).c_str()), vmcSuccess);
  EXPECT_TRUE(proxy.IsProjectOpen());
  EXPECT_EQ(proxy.GetProjectFile(), U(path));
  EXPECT_EQ(views.calls, (std::vector<std::string>{"status Opening Project '" + test::Quoted(path) + "'", "status"}));
  ASSERT_EQ(recentFiles.Count(), 1);
  EXPECT_EQ(window.RecentFiles().front().second, U(path));
  EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());
}

TEST_F(TraditionalProjectServiceProxyTest, ARecoveryFileOpensChangedAndOutsideTheRecentFiles) {
  const std::string path = Project("as77.lvp");
  EXPECT_EQ(proxy.OpenRecoveryFile(U(path).c_str()), vmcSuccess);
  EXPECT_TRUE(proxy.IsProjectOpen());
  EXPECT_EQ(recentFiles.Count(), 0);
  EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());
  // A failed open marks nothing.
  CRuntimeManager::Instance().SetDirty(false);
  EXPECT_NE(proxy.OpenRecoveryFile(U(Fresh("none.lvp")).c_str()), vmcSuccess);
  EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());
}

TEST_F(TraditionalProjectServiceProxyTest, AToolFileOpensItsViewWithoutARecentFilesEntry) {
  const std::string path = Project("Plan.lvp");
  ASSERT_EQ(proxy.Open(U(path).c_str()), vmcSuccess);
  auto* flow = new CFlowDocument(service->GetProjectDoc());
  flow->SetName(u"Map");
  service->GetProjectDoc()->GetDocs()->Add(flow);
  const std::string tool = Fresh("Map.lvf");
  ASSERT_EQ(service->SaveDocToFile(flow, U(tool).c_str()), fsSaved);
  views.calls.clear();

  EXPECT_EQ(proxy.Open(U(tool).c_str()), vmcSuccess);
  EXPECT_EQ(views.calls,
            (std::vector<std::string>{"status Opening Project '" + test::Quoted(tool) + "'", "status", "show Map 1"}));
  EXPECT_EQ(recentFiles.Count(), 1);  // the project's entry only
}

TEST_F(TraditionalProjectServiceProxyTest, FilesOfTheServerEditionAreRefusedBeforeTheServiceIsAsked) {
  const std::string path = Fresh("Server.lvp");
  CXmlStorage2 storage;
  ASSERT_TRUE(storage.LoadFromText(test::ProjectXml().c_str()));
  ASSERT_EQ(CProjectService::WriteProjectPackage(U(path).c_str(), &storage, kTessarinPackageFileVersion, u"", nullptr),
            fsSaved);
  EXPECT_EQ(proxy.Open(U(path).c_str()), vmcTessarinFileInDesktop);
  EXPECT_EQ(proxy.NewProject(U(path)), vmcTessarinFileInDesktop);
  EXPECT_EQ(proxy.NewTool(U(path)), vmcTessarinFileInDesktop);
  EXPECT_TRUE(views.calls.empty());
  EXPECT_FALSE(proxy.IsProjectOpen());
  // A missing template does nothing at all.
  EXPECT_EQ(proxy.NewProject(U(Fresh("none.lvt"))), vmcSuccess);
  EXPECT_EQ(proxy.NewTool(U(Fresh("none.lvt"))), vmcSuccess);
  EXPECT_FALSE(proxy.IsProjectOpen());
}

TEST_F(TraditionalProjectServiceProxyTest, TheBlankProjectHasNoFileAndSavingItAsksForAName) {
  ASSERT_EQ(proxy.OpenBlankProject(), ocRead);
  EXPECT_EQ(std::u16string(proxy.GetProjectFile()), u"");
  service->GetProjectDoc()->SetName(u"Line 4: cells?");
  // No custom definitions: the filter offers projects and templates only.
  window.Script({"GetSaveFileName", sfkProject, false});
  EXPECT_FALSE(proxy.Save(false));
  EXPECT_EQ(window.Calls(), (std::vector<std::string>{"GetSaveFileName(Save Project As|Lumivane Project (*.lvp)|*.lvp|"
                                                      "Lumivane Template (*.lvt)|*.lvt|Line 4  cells)"}));
  EXPECT_EQ(views.calls.back(), "status");  // cleared also when nothing was saved

  const std::u16string target = U(Fresh("Line 4"));
  window.Script({"GetSaveFileName", sfkProject, true, target});
  EXPECT_TRUE(proxy.Save(false));
  EXPECT_EQ(proxy.GetProjectFile(), target + u".lvp");
  EXPECT_EQ(window.RecentFiles().front().second, target + u".lvp");
  test::ExpectSoundPackage(test::U8(target + u".lvp"));
}

TEST_F(TraditionalProjectServiceProxyTest, TheDialogsKindsSaveATemplateOrOnlyTheDefinitions) {
  ASSERT_EQ(proxy.Open(U(Project("Plan.lvp")).c_str()), vmcSuccess);
  AddCategory(u"_site");
  const std::u16string folder = U(Fresh("kinds/"));

  window.Script({"GetSaveFileName", sfkTemplate, true, folder + u"Plan"});
  EXPECT_TRUE(proxy.Save(true));
  EXPECT_TRUE(groundwork::FileExists(folder + u"Plan.lvt"));
  EXPECT_EQ(recentFiles.Count(), 1);  // the opened project only
  test::ExpectSoundPackage(test::U8(folder + u"Plan.lvt"));

  window.ClearCalls();
  window.Script({"GetSaveFileName", sfkDefinitions, true, folder + u"Sites"});
  EXPECT_TRUE(proxy.Save(true));
  EXPECT_NE(window.Calls().front().find("|Lumivane Definitions (*.lvd)|*.lvd|"), std::string::npos);
  const std::string lvd = test::U8(folder + u"Sites.lvd");
  ASSERT_TRUE(groundwork::FileExists(U(lvd)));
  EXPECT_FALSE(groundwork::FileExists(folder + u"Sites.lvp"));
  if (lvtest::RequireTool("xmllint")) {
    EXPECT_EQ(lvtest::RunTool("xmllint --xpath 'name(/*)' " + lvtest::ShellQuoted(lvd)), "DataDefinitions\n");
  }
  // A kind the dialog does not list saves nothing.
  window.Script({"GetSaveFileName", 7, true, folder + u"Other"});
  EXPECT_FALSE(proxy.Save(true));
}

TEST_F(TraditionalProjectServiceProxyTest, AFailedDefinitionsWriteShowsThePath) {
  ASSERT_EQ(proxy.Open(U(Project("Plan.lvp")).c_str()), vmcSuccess);
  window.ClearCalls();
  const std::u16string target = U(Fresh("Locked.lvd"));
  ASSERT_TRUE(CTraditionalProjectServiceProxy::WriteDataToFile("old", target));
  groundwork::SetFileReadOnly(target);
  EXPECT_FALSE(proxy.SaveLVD(target));
  // Said as a project's failed save is: the path, why, and that the project stays open.
  ASSERT_EQ(window.Calls().size(), 1u);
  EXPECT_EQ(
      window.Calls()[0].rfind("ShowErrorMessage(Error saving file:\n'" + test::Quoted(test::U8(target)) + "'\n\n", 0),
      0u);
  EXPECT_NE(window.Calls()[0].find("the project stays open"), std::string::npos) << window.Calls()[0];
  EXPECT_EQ(lvtest::ReadAll(test::U8(target)), "old");
  groundwork::RemoveReadOnly(target);

  // A folder that is not there is named as such.
  window.ClearCalls();
  const std::u16string gone = U(Fresh("Gone")) + u"/Sites.lvd";
  EXPECT_FALSE(proxy.SaveLVD(gone));
  ASSERT_EQ(window.Calls().size(), 1u);
  EXPECT_NE(window.Calls()[0].find("is not there"), std::string::npos) << window.Calls()[0];
}

TEST_F(TraditionalProjectServiceProxyTest, AReadOnlyProjectIsNotSavedOverItselfInAnyLetterCase) {
  const std::string path = Project("Plan.lvp");
  ASSERT_EQ(proxy.Open(U(path).c_str()), vmcSuccess);
  window.ClearCalls();
  service->SetReadOnly(true);
  std::u16string upper = U(path);
  upper.replace(upper.size() - 8, 4, u"PLAN");
  window.Script({"GetSaveFileName", sfkProject, true, upper});
  EXPECT_FALSE(proxy.Save(false));
  EXPECT_EQ(window.Calls().back(),
            "ShowErrorMessage(This document has been locked for editing by another user.\n"
            " You cannot make changes to this document.)");
  // The proposed name of a read-only project is its document's name.
  EXPECT_NE(window.Calls().front().find("|*.lvt|Plan)"), std::string::npos);
}

TEST_F(TraditionalProjectServiceProxyTest, AnUpgradedFileAsksOnceAndEachAnswerIsHonoured) {
  const std::string path = Project("Old.lvp", "20100712");
  ASSERT_EQ(proxy.Open(U(path).c_str()), vmcSuccess);
  ASSERT_TRUE(service->GetFileUpgraded());
  window.ClearCalls();
  const std::string before = lvtest::ReadAll(path);

  window.Script({"AskOverwriteUpgradedFile", ufCancel});
  EXPECT_FALSE(proxy.Save(false));
  EXPECT_EQ(lvtest::ReadAll(path), before);

  window.Script({"AskOverwriteUpgradedFile", ufSaveAs});
  window.Script({"GetSaveFileName", sfkProject, false});
  EXPECT_FALSE(proxy.Save(false));
  EXPECT_EQ(window.Calls()[2].rfind("GetSaveFileName(", 0), 0u);

  window.ClearCalls();
  window.Script({"AskOverwriteUpgradedFile", ufOverwrite});
  EXPECT_TRUE(proxy.Save(false));
  EXPECT_EQ(window.Calls(), (std::vector<std::string>{"AskOverwriteUpgradedFile(Old.lvp)"}));
  EXPECT_NE(lvtest::ReadAll(path), before);
  window.ExpectScriptDone();
}

// A save that wrote nothing, or left the target as it was, is no save: a close after it
// would throw the changes away.
TEST_F(TraditionalProjectServiceProxyTest, OnlyAWrittenFileCountsAsSaved) {
  const std::string path = Project("Plan.lvp");
  ASSERT_EQ(proxy.Open(U(path).c_str()), vmcSuccess);
  window.ClearCalls();
  service->forcedStatus = fsNotSaved;
  EXPECT_FALSE(proxy.Save(false));
  EXPECT_TRUE(window.Calls().empty());

  service->forcedStatus = fsMoveFailed;
  EXPECT_FALSE(proxy.Save(false));
  EXPECT_EQ(window.Calls(), (std::vector<std::string>{"ShowErrorMessage(" +
                                                      test::U8(SaveFailureMessage(fsMoveFailed, U(path))) + ")"}));
  EXPECT_EQ(window.Calls()[0].rfind("ShowErrorMessage(Error saving file:\n'" + test::Quoted(path) + "'", 0), 0u);

  // A package that could not be built is no damage to the project: the user hears why and
  // goes on. Only a project that cannot be written as a document at all ends the program.
  for (const int status : {fsWriteFailed, fsFileVersionFailed}) {
    window.ClearCalls();
    service->forcedStatus = status;
    EXPECT_FALSE(proxy.Save(false));
    ASSERT_EQ(window.Calls().size(), 1u);
    EXPECT_EQ(window.Calls()[0].rfind(
                  "ShowErrorMessage('" + test::Quoted(path) + "' could not be saved: the temporary folder", 0),
              0u)
        << window.Calls()[0];
  }
  window.ClearCalls();
  service->forcedStatus = fsInvalidXml;
  EXPECT_FALSE(proxy.Save(false));
  EXPECT_EQ(window.Calls(), (std::vector<std::string>{"ShowErrorMessage(An unrecoverable error condition has been "
                                                      "encountered saving the file:\n\n" +
                                                          test::Quoted(path) + "\n\nLumivane is shutting down.)",
                                                      "TerminateApplication()"}));

  window.ClearCalls();
  service->forcedStatus.reset();
  EXPECT_TRUE(proxy.Save(false));
  EXPECT_TRUE(window.Calls().empty());
  EXPECT_EQ(views.calls.end()[-2], "status Saving Project '" + test::Quoted("Plan.lvp") + "'");
}

// Ctrl+S with the private temporary folder unusable in both its places: the save says which
// folder is at fault and the project stays open with its changes, so that a later save or
// Save As works once there is room.
TEST_F(TraditionalProjectServiceProxyTest, ASaveWithoutATemporaryFolderSaysWhyAndKeepsTheProjectOpen) {
  const std::string path = Project("Plan.lvp");
  ASSERT_EQ(proxy.Open(U(path).c_str()), vmcSuccess);
  service->GetProjectDoc()->SetName(u"Changed");
  const std::string before = lvtest::ReadAll(path);
  window.ClearCalls();
  {
    const std::string run = Fresh("run-blocked") + "/";
    const std::string tmp = Fresh("tmp-blocked") + "/";
    std::filesystem::create_directories(run);
    std::filesystem::create_directories(tmp);
    lvtest::WriteAll(run + "lumivane", "a file where the folder should be");
    lvtest::WriteAll(tmp + "lumivane-" + std::to_string(::geteuid()), "the same");
    const lvtest::ScopedEnv runtime("XDG_RUNTIME_DIR", run);
    const lvtest::ScopedEnv temporary("TMPDIR", tmp);
    EXPECT_FALSE(proxy.Save(false));
    EXPECT_EQ(window.Calls(), (std::vector<std::string>{"ShowErrorMessage('" + test::Quoted(path) +
                                                        "' could not be saved: the temporary folder '" +
                                                        test::Quoted(run + "lumivane") +
                                                        "' is full or cannot be written.\n\nNothing was "
                                                        "written over the file, and the project stays open with all "
                                                        "its changes. Free some space in that folder, then save "
                                                        "again.)"}));
  }
  EXPECT_EQ(lvtest::ReadAll(path), before);
  EXPECT_TRUE(proxy.IsProjectOpen());
  EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());
  EXPECT_TRUE(proxy.Save(false)) << "with the folder back, the same save goes through";
  EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());
}

TEST_F(TraditionalProjectServiceProxyTest, NewToolAndTheRecoveryFileTalkToTheOwnHandlerAndAlwaysPutTheOldOneBack) {
  ASSERT_EQ(proxy.Open(U(Project("Plan.lvp")).c_str()), vmcSuccess);
  EXPECT_EQ(service->seenHandler, &ui);
  const std::u16string recovery = U(Fresh("as4242.lvp"));
  EXPECT_EQ(proxy.SaveRecoveryFile(recovery), vmcSuccess);
  EXPECT_NE(service->seenHandler, &ui);
  EXPECT_NE(service->seenHandler, nullptr);
  EXPECT_EQ(service->GetUIHandler(), &ui);
  test::ExpectSoundPackage(test::U8(recovery));
  const std::string notAFolder = Fresh("plain");
  ASSERT_TRUE(CTraditionalProjectServiceProxy::WriteDataToFile("x", U(notAFolder)));
  EXPECT_EQ(proxy.SaveRecoveryFile(U(notAFolder + "/as1.lvp")), vmcRecoverySaveFailed);
  EXPECT_EQ(service->GetUIHandler(), &ui);

  const std::string tool = Project("Tool.lvt");
  service->fail = true;
  EXPECT_THROW(proxy.NewTool(U(tool)), std::runtime_error);
  EXPECT_EQ(service->GetUIHandler(), &ui);
  EXPECT_THROW(proxy.SaveRecoveryFile(recovery), std::runtime_error);
  EXPECT_EQ(service->GetUIHandler(), &ui);
}

// The project's name in a recovery copy, as its document holds it: "Alpha", "Beta", or
// empty for a copy that holds neither (or both).
std::string NameInCopy(const std::u16string& copy) {
  const std::string xml =
      lvtest::RunCommand("unzip -p " + lvtest::ShellQuoted(test::U8(copy)) + " Contents.xml").output;
  const bool alpha = xml.find("Alpha") != std::string::npos, beta = xml.find("Beta") != std::string::npos;
  return alpha == beta ? "" : alpha ? "Alpha" : "Beta";
}

// A record of another project beside the recovery file, one the program cannot write over
// in place: the next copy still never stands beside it.
TEST_F(TraditionalProjectServiceProxyTest, ARecoveryCopyNeverKeepsTheRecordOfAnotherProject) {
  ASSERT_EQ(proxy.Open(U(Project("Plan.lvp")).c_str()), vmcSuccess);
  const std::u16string recovery = U(Fresh("as4343.lvp"));
  ASSERT_TRUE(CTraditionalRecoveryFileLocator::WriteOrigin(recovery, {u"/elsewhere/Other.lvp", u"Other"}));
  ASSERT_EQ(::chmod((test::U8(recovery) + ".origin").c_str(), 0444), 0);
  ASSERT_EQ(proxy.SaveRecoveryFile(recovery), vmcSuccess);
  const SRecoveryOrigin origin = CTraditionalRecoveryFileLocator::ReadOrigin(recovery);
  EXPECT_NE(origin.name, u"Other");
  EXPECT_EQ(origin.name, u"Plan");

  // A copy that could not be written keeps the record of the copy that stays.
  const std::string notAFolder = Fresh("plain");
  ASSERT_TRUE(CTraditionalProjectServiceProxy::WriteDataToFile("x", U(notAFolder)));
  EXPECT_EQ(proxy.SaveRecoveryFile(U(notAFolder + "/as1.lvp")), vmcRecoverySaveFailed);
  EXPECT_EQ(CTraditionalRecoveryFileLocator::ReadOrigin(recovery).name, u"Plan");
}

// Thirty runs killed at random moments of their auto-saves, each of which alternates the
// project's name: whatever the moment, the copy that stays has its own record, naming the
// project it holds, and only its owner may read either. Each run is killed only after its
// first copy is written, however loaded the machine.
TEST_F(TraditionalProjectServiceProxyTest, KillsDuringAutoSavesLeaveEveryCopyWithItsOwnRecord) {
  const std::u16string own = U(Project("Plan.lvp"));
  ASSERT_EQ(proxy.Open(own.c_str()), vmcSuccess);
  const std::u16string recovery = U(Fresh("as4444.lvp"));
  std::mt19937 random(20261231);
  std::uniform_int_distribution<int> moment(0, 30);
  for (int kill = 0; kill < 30; ++kill) {
    int started[2];
    ASSERT_EQ(::pipe(started), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = kill;; ++i) {
        service->GetProjectDoc()->SetName(i % 2 ? u"Alpha" : u"Beta");
        proxy.SaveRecoveryFile(recovery);
        if (i == kill) (void)!::write(started[1], "s", 1);
      }
    }
    ::close(started[1]);
    char byte = 0;
    ASSERT_EQ(::read(started[0], &byte, 1), 1) << "the run wrote its first copy";
    ::close(started[0]);
    std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(groundwork::FileExists(recovery)) << "kill " << kill;
    const SRecoveryOrigin origin = CTraditionalRecoveryFileLocator::ReadOrigin(recovery);
    EXPECT_FALSE(origin.name.empty()) << "kill " << kill << ": a copy of unknown name";
    EXPECT_EQ(test::U8(origin.name), NameInCopy(recovery)) << "kill " << kill;
    EXPECT_EQ(origin.file, own) << "kill " << kill;
    struct stat info {};
    ASSERT_EQ(::stat(test::U8(recovery).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "kill " << kill;
  }
}

}  // namespace
}  // namespace presenters
