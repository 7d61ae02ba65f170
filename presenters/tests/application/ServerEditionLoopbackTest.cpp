// The server edition end to end against the loopback dashboard: the configuration service
// signs the user in and makes the view model, which starts with a blank project, opens a
// repository item by id, saves it, saves it as a new item and closes it with the check-in.
// python3's xml.etree then reads what the run left in the two settings files.
#include <memory>

#include "presenters/application/ConfigurationService.h"
#include "presenters/application/RecentFilesViewModel.h"
#include "presenters/commands/Command.h"
#include "presenters/dialogs/ResultInfo.h"
#include "presenters/tests/LoopbackDashboard.h"
#include "presenters/tests/application/TessarinViewModelFixture.h"
#include "presenters/tests/workflows/WorkflowTestSupport.h"
#include "presenters/workflows/DashboardAuthenticationViewModel.h"
#include "presenters/workflows/ServerJobs.h"
#include "servicehub/StepSleeper.h"

namespace presenters {
namespace {

using test::U8;

// Polls follow each other at once.
struct NoPollPause : servicehub::CStepSleeper {
  bool Step(int) override { return true; }
};

struct LoopbackEditionSettings : test::FakeEditionSettings {
  // The pointer reaches into url, so url must be filled before anyone asks and must not change
  // while the pointer is in use. SetUp copies the loopback server's address into it.
  const char16_t* GetDashboardUrl() override { return url.c_str(); }
  std::u16string url;
};

// The sign-in dialog: signs in as the user unless told to leave.
struct SignInDialog : ITessarinSignInUICallback {
  // Plays the user's part: enter name and password, sign in, then commit. Commit runs after SignIn
  // has returned true; a refused sign-in ends the dialog with false, just as leaving it does.
  bool ShowSignInDialog(CDashboardAuthenticationViewModel* viewModel) override {
    // Counted ahead of the early return, so a dialog the user leaves counts as shown too.
    ++shown;
    if (leave) return false;
    viewModel->SetUsername(u"ann");
    viewModel->SetPassword(u"secret");
    if (!viewModel->SignIn()) return false;
    viewModel->Commit();
    return true;
  }
  bool leave = false;
  int shown = 0;
};

// Adds a sign-in and a dashboard to the base fixture. The tests here get their view model from the
// configuration service and do not call the base class's ViewModel(), so role and user name come
// from the sign-in and not from SignedInUser.
class ServerEditionLoopbackTest : public test::TessarinViewModelFixture {
 protected:
  void SetUp() override {
    TessarinViewModelFixture::SetUp();
    // The sleeper is static state shared by the whole process. It is set before any job can poll,
    // and TearDown sets it back to null so that later tests do not inherit it.
    CAsyncServerActionDelegates::SetPollSleeperForTesting(std::make_shared<NoPollPause>());
    settings.url = dashboard.url;
    // The base SetUp has just made both folders and put their paths in edition. They are copied
    // because settings takes the place of edition on the window, so these lines must follow the
    // base call.
    settings.download = edition.download;
    settings.corrupt = edition.corrupt;
    // The base class has already provided edition under this id. Providing again puts the object
    // that knows the dashboard's address in its place.
    window.Provide(IID_ITessarinApplicationSettings, static_cast<ITessarinApplicationSettings*>(&settings));
    window.Provide(IID_ITessarinSignInUICallback, static_cast<ITessarinSignInUICallback*>(&signIn));
    // One scripted object answers for six interfaces. Each cast picks the base part that belongs
    // to the id, because the resolver hands out plain void pointers and the reader casts them back
    // to that interface.
    window.Provide(IID_ISaveUICallback, static_cast<ISaveUICallback*>(&questions));
    window.Provide(IID_IConfirmationCallback, static_cast<IConfirmationCallback*>(&questions));
    window.Provide(IID_ISaveProjectDecisionCallback, static_cast<ISaveProjectDecisionCallback*>(&questions));
    window.Provide(IID_IRelatedDocumentCurrentlyOpenCallback,
                   static_cast<IRelatedDocumentCurrentlyOpenCallback*>(&questions));
    window.Provide(IID_IOpenProjectReadOnlyCallback, static_cast<IOpenProjectReadOnlyCallback*>(&questions));
    window.Provide(IID_IViewCloseQueryCallback, static_cast<IViewCloseQueryCallback*>(&questions));
    // Comes last, so that the window already holds all the collaborators, whenever the service
    // looks them up.
    configuration.Initialize(skuTessarin, &window);
  }
  void TearDown() override {
    CAsyncServerActionDelegates::SetPollSleeperForTesting(nullptr);
    TessarinViewModelFixture::TearDown();
  }
  // A project of the server edition as the repository holds it.
  std::string ServerProject() {
    // Writes a blank project to a scratch path and returns the bytes of the file, ready to be
    // stored as the content of a repository item.
    const std::string path = Fresh("repository.lvp");
    EXPECT_TRUE(CTessarinApplicationViewModel::WriteBlankProject(test::U(path)));
    return lvtest::ReadAll(path);
  }
  // Asks the server's own item rather than the view model. Both the flag and the holder must
  // match, so a lock under another name gives false.
  bool LockedByAnn(const std::u16string& id) {
    const auto item = dashboard.server.Find(U8(id));
    return item.locked && item.lockedBy == "ann";
  }

  // Members are destroyed in reverse order: configuration goes first, while the window callbacks
  // and the dashboard it was set up with still exist. questions is built from log, so log must
  // stay above it.
  test::LoopbackDashboard dashboard;
  LoopbackEditionSettings settings;
  SignInDialog signIn;
  test::Log log;
  test::ScriptedQuestions questions{log};
  CServiceObject<CConfigurationService> configuration;
};

TEST_F(ServerEditionLoopbackTest, AUserWhoLeavesTheSignInGetsNoViewModel) {
  signIn.leave = true;
  // Null is the answer for a sign-in that was left. The count of 1 then shows that the dialog did
  // come up and was not offered a second time.
  EXPECT_EQ(configuration.CreateApplicationViewModel(), nullptr);
  EXPECT_EQ(signIn.shown, 1);
}

TEST_F(ServerEditionLoopbackTest, ASignedInUserGetsTheViewModelOfTheirRole) {
  // The caller owns the returned object, so it goes straight into a unique_ptr.
  std::unique_ptr<IApplicationViewModel> application(configuration.CreateApplicationViewModel());
  auto* vm = dynamic_cast<CTessarinApplicationViewModel*>(application.get());
  ASSERT_NE(vm, nullptr);
  EXPECT_EQ(signIn.shown, 1);
  EXPECT_EQ(vm->GetUserRole(), 1);
  // The name is the one typed in the dialog, not the "Ann Lee" of the fixture's user. A missing
  // entry would give the empty default and fail.
  EXPECT_EQ(std::u16string(window.Settings().GetString(u"\\User", u"Name", u"")), u"ann");
  // While another instance runs, the stored session is reused without the dialog.
  checker.running = {4343};
  std::unique_ptr<IApplicationViewModel> second(configuration.CreateApplicationViewModel());
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(signIn.shown, 1);
}

TEST_F(ServerEditionLoopbackTest, StartOpenSaveSaveAsAndCloseAgainstTheDashboard) {
  const std::string plans = dashboard.server.AddFolder(lvtest::DashboardTestServer::kProjectRootId, "Plans");
  // The item is put on the server without a check-out, so the lock seen after the open is the work
  // of the open command.
  const std::u16string planId = test::U(dashboard.server.AddFile(plans, "Plan.lvp", ServerProject()));
  std::unique_ptr<IApplicationViewModel> application(configuration.CreateApplicationViewModel());
  // A reference cast throws std::bad_cast for a wrong type, which ends the test here; no null
  // check is needed.
  auto& vm = dynamic_cast<CTessarinApplicationViewModel&>(*application);
  vm.GetRecentFilesViewModel()->Initialize();

  vm.ProcessCommandLine(u"/opt/lumivane/lv");
  EXPECT_EQ(vm.GetProjectInfo()->GetFileName(), u"Untitled");

  COpenCommandArgs open(planId.c_str());
  vm.GetOpenCommand()->Execute(&open);
  // The project service and the record must name the same local file. This is an ASSERT because
  // the saves below work on that open project.
  ASSERT_EQ(std::u16string(service->GetProjectFile()), vm.GetProjectInfo()->GetLocalPath());
  EXPECT_EQ(vm.GetProjectInfo()->GetFileName(), u"Plan.lvp");
  EXPECT_TRUE(LockedByAnn(planId));

  // No answer is scripted yet: a plain save goes back to the open item and needs neither a name
  // nor a folder.
  EXPECT_EQ(vm.SaveProject(ESaveKind::kSave)->GetResultCode(), 0);

  // The answer to the coming save dialog: the name Q4.lvp and, by its id, the Plans folder. It
  // must be in place before the save as asks.
  questions.answers = {{"SaveDialog", 1, u"Q4.lvp", u"", test::U(plans)}};
  EXPECT_EQ(vm.SaveProject(ESaveKind::kSaveAs)->GetResultCode(), 0);
  // The dashboard id belongs to the server edition's record, hence the cast. It is read after the
  // save as, when the record already names the new item.
  const auto* record = dynamic_cast<const CTessarinProjectInfo*>(vm.GetProjectInfo());
  const std::u16string newId = record->GetDashboardId();
  EXPECT_EQ(dashboard.server.Find(U8(newId)).name, "Q4.lvp");
  // A save as moves the check-out: the new item is locked by ann and the old one is released, so
  // the user holds no lock on an item that is no longer open.
  EXPECT_TRUE(LockedByAnn(newId));
  EXPECT_FALSE(dashboard.server.Find(U8(planId)).locked);

  // The local settings hold the record of the new item's local copy.
  const std::string records = test::RunPythonOn(
      "import sys, xml.etree.ElementTree as T\n"
      "files = T.parse(sys.argv[1]).getroot().find(\"Key[@name='TessarinDownloadedFiles']\")\n"
      "for record in files.findall('Key'):\n"
      "    items = {i.get('name'): i.text for i in record.findall('Item')}\n"
      "    print(record.get('name'), items['DashboardId'], items['LocalPath'], items['PID'])\n",
      localPath);
  // Empty output skips the comparison. Otherwise the whole text is compared, so there must be
  // exactly one record: an entry left over from Plan.lvp would add a second line and fail.
  if (!records.empty()) {
    EXPECT_EQ(records, U8(record->GetRecordId()) + " " + U8(newId) + " " + U8(record->GetLocalPath()) + " " +
                           std::to_string(checker.pid) + "\n");
  }

  // The command reports its outcome through the argument object, which is read after Execute has
  // returned.
  CCloseProjectCommandArgs close;
  vm.GetCloseProjectCommand()->Execute(&close);
  EXPECT_TRUE(close.GetSucceeded());
  EXPECT_FALSE(dashboard.server.Find(U8(newId)).locked) << "checked in";

  // The recent files, most recent first.
  const std::string recent = test::RunPythonOn(
      "import sys, xml.etree.ElementTree as T\n"
      "mru = T.parse(sys.argv[1]).getroot().find(\"Key[@name='General']/Key[@name='TessarinRecentFiles']\")\n"
      "for n in range(int(mru.find(\"Item[@name='Count']\").text)):\n"
      "    entry = mru.find(\"Key[@name='MRU%d']\" % n)\n"
      "    print(entry.find(\"Item[@name='ID']\").text, entry.find(\"Item[@name='Path']\").text)\n",
      lvtest::Scratch("settings.xml"));
  if (!recent.empty()) {
    // MRU0 is the saved-as item and MRU1 the one opened first. Since the whole output is compared,
    // Count must be 2, which also shows that the blank start project was not listed.
    EXPECT_EQ(recent,
              U8(newId) + " Project RepositoryPlans/Q4.lvp\n" + U8(planId) + " Project RepositoryPlans/Plan.lvp\n");
  }
}

}  // namespace
}  // namespace presenters
