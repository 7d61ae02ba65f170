// The server application view model over the real project service on temporary folders
// and the fake main window: construction and its collaborators, the resolver, the current
// record, the project commands, start-up and the recovery offer.
#include <filesystem>
#include <stdexcept>

#include "dashlink/Proxies.h"
#include "presenters/application/ApplicationSettings.h"
#include "presenters/application/ProjectManagerViewModel.h"
#include "presenters/application/ProjectRuntimeManager.h"
#include "presenters/application/RecentFilesViewModel.h"
#include "presenters/commands/Command.h"
#include "presenters/dialogs/ResultInfo.h"
#include "presenters/tests/application/TessarinViewModelFixture.h"
#include "presenters/tests/workflows/WorkflowTestSupport.h"
#include "presenters/tools/GettingStartedTaskPaneViewModel.h"
#include "presenters/tools/ToolViewModelFactory.h"
#include "presenters/workflows/Action.h"
#include "presenters/workflows/CorruptFileHandler.h"
#include "presenters/workflows/ViewModelCodes.h"

namespace presenters {
namespace {

using test::TessarinViewModelFixture;
using test::U;
using test::U8;
using TessarinApplicationViewModelTest = TessarinViewModelFixture;

// What the FileVersion part of a server project holds. It is compared with the version the project
// service carries and with the part read from a written file.
constexpr char kServerMark[] = "{18729777-9BA9-407f-BB97-556C8A7BC22D}";

// True when some call starts with the prefix. Searching backwards from position 0 can match at the
// start alone, so the same text further inside a call does not count. An empty list gives false.
bool Contains(const std::vector<std::string>& calls, const std::string& prefix) {
  for (const std::string& call : calls)
    if (call.rfind(prefix, 0) == 0) return true;
  return false;
}

TEST_F(TessarinApplicationViewModelTest, AssemblesTheEditionsObjects) {
  CTessarinApplicationViewModel& vm = ViewModel();
  // The same object seen through its interface, so that the checks below use what callers of the
  // interface get.
  IApplicationViewModel& application = vm;
  EXPECT_EQ(std::u16string(application.GetProductName()), u"Tessarin Tools");
  // Making the view model has already given the project service the server mark, before any
  // project exists.
  EXPECT_EQ(service->GetPackageFileVersion(), kServerMark);
  for (ICommand* command : test::FilledCommands(application)) EXPECT_NE(command, nullptr);
  // The one command that is expected to be null, so it is checked apart from the filled ones.
  EXPECT_EQ(application.GetReservedCommand(), nullptr);
  EXPECT_EQ(application.GetSaveAsTemplateCommand(), application.GetSaveProjectAsTemplateCommand());
  ASSERT_NE(application.GetProjectInfo(), nullptr);
  // Before start-up there is a record, but it names no local copy. It carries this process's id,
  // which later tells a running owner from one that ended without closing.
  EXPECT_TRUE(application.GetProjectInfo()->GetLocalPath().empty());
  EXPECT_EQ(application.GetProjectInfo()->GetPID(), checker.pid);
  EXPECT_NE(application.GetDialogFactory(), nullptr);
  ASSERT_NE(application.GetToolViewModelFactory(), nullptr);
  // Tools resolve through the view model rather than the window, so they also reach the interfaces
  // that the view model adds itself. The cast gives the address of that base part, which is what
  // the factory holds.
  EXPECT_EQ(application.GetToolViewModelFactory()->GetDependencyResolver(), static_cast<IDependencyResolver*>(&vm));
  EXPECT_EQ(application.GetProjectManagerViewModel()->GetToolFactory(), application.GetToolViewModelFactory());
  ASSERT_NE(application.GetGettingStartedViewModel(), nullptr);
  EXPECT_FALSE(application.GetGettingStartedViewModel()->ShowsSamples());
  EXPECT_EQ(application.GetGettingStartedViewModel()->GetOpenCommand(), application.GetOpenCommand());
  EXPECT_EQ(vm.GetStartMode(), smNormal);
  application.GetAboutCommand()->Execute(nullptr);
  EXPECT_EQ(window.Calls().back(), "ShowAboutDialog()");
}

TEST_F(TessarinApplicationViewModelTest, EachRequiredCollaboratorIsResolvedAtConstruction) {
  // Shows that the complete window is enough, so the throws below come from what is omitted.
  EXPECT_NO_THROW(ViewModel());
  for (const GUID& iid : {servicehub::kProjectServiceGuid, servicehub::kRegistryServiceGuid, IID_IRecentFilesUICallback,
                          IID_ITessarinApplicationSettings}) {
    window.Omit(iid);
    // Calls the constructor directly, because ViewModel() would hand back the object made above
    // and run no constructor.
    EXPECT_THROW(CTessarinApplicationViewModel(1, &window, &user), std::runtime_error);
  }
  // The help and web callbacks may be missing.
  test::FakeMainWindow bare;
  // A new window has none of the fixture's objects, so they are given again. The registry service
  // is not among them, since the fake window brings its own.
  bare.Provide(servicehub::kProjectServiceGuid, static_cast<IProjectService*>(service));
  bare.Provide(IID_ITessarinApplicationSettings, static_cast<ITessarinApplicationSettings*>(&edition));
  bare.Provide(IID_IProcessChecker, static_cast<IProcessChecker*>(&checker));
  for (const GUID& iid : {IID_ITessarinShowHomeCallback, IID_IShowWebpageCallback, IID_IShowFeedbackCallback,
                          IID_IShowAboutDialogCallback})
    bare.Omit(iid);
  EXPECT_NO_THROW(CTessarinApplicationViewModel(1, &bare, &user));
}

TEST_F(TessarinApplicationViewModelTest, AnswersItsOwnInterfacesOnlyWhenTheCreatorHasNone) {
  CTessarinApplicationViewModel& vm = ViewModel();
  void* out = nullptr;
  // The fake edition settings are no IApplicationSettings: that one answers nothing.
  const GUID own[] = {IID_IDashboardUrlProvider, IID_IProxyFactory,         IID_IDisplaySystemInfoCallback,
                      IID_IProductNameProvider,  IID_IWindowsRegistryProxy, IID_ISaveAsTemplateCallback,
                      IID_IActionBatchFactory,   IID_ICorruptFileHandler,   IID_IProjectStateHolder,
                      IID_IUpdateRecentFiles,    IID_IProjectRuntimeManager};
  // The message gives the index of the failing id, for example 2 for the system-info callback.
  // This needs iid to be a reference: a copy would not lie inside own.
  for (const GUID& iid : own) EXPECT_TRUE(vm.Resolve(iid, &out) && out) << &iid - own;
  EXPECT_TRUE(vm.Resolve(IID_IProjectStateHolder, &out));
  // out is a void pointer to one base part of the view model, so vm is cast to that interface
  // before the addresses are compared.
  EXPECT_EQ(out, static_cast<IProjectStateHolder*>(&vm));
  EXPECT_TRUE(vm.Resolve(IID_IProcessChecker, &out));
  EXPECT_EQ(out, static_cast<IProcessChecker*>(&checker));  // the creator's
  EXPECT_FALSE(vm.Resolve(IID_IApplicationSettings, &out));
  EXPECT_FALSE(vm.Resolve(IID_IEncryptor, &out));
  // out still held the checker's address before the two refusals, so the null shows that a failed
  // Resolve clears it.
  EXPECT_EQ(out, nullptr);
}

TEST_F(TessarinApplicationViewModelTest, HandsOutTheCreatorsProxyFactoryElseItsOwn) {
  test::Log log;
  test::ScriptedRepository repository{log};
  // Provided before the view model is made, so that the creator's factory is there from the start.
  window.Provide(IID_IProxyFactory, static_cast<IProxyFactory*>(&repository));
  void* out = nullptr;
  {
    // The inner block ends this view model before the next one is made over the same project
    // service.
    CTessarinApplicationViewModel vm(1, &window, &user);
    ASSERT_TRUE(vm.Resolve(IID_IProxyFactory, &out));
    EXPECT_EQ(out, static_cast<IProxyFactory*>(&repository));
  }
  // This window gets the same collaborators but no proxy factory, so the view model has to fall
  // back on its own.
  test::FakeMainWindow other{"settings.xml"};
  other.Provide(servicehub::kProjectServiceGuid, static_cast<IProjectService*>(service));
  other.Provide(IID_ITessarinApplicationSettings, static_cast<ITessarinApplicationSettings*>(&edition));
  other.Provide(IID_IProcessChecker, static_cast<IProcessChecker*>(&checker));
  CTessarinApplicationViewModel vm(1, &other, &user);
  ASSERT_TRUE(vm.Resolve(IID_IProxyFactory, &out));
  // The void pointer must first go back to the interface it was handed out as. From there
  // dynamic_cast can look for the concrete class.
  EXPECT_NE(dynamic_cast<CProxyFactory*>(static_cast<IProxyFactory*>(out)), nullptr);
}

TEST_F(TessarinApplicationViewModelTest, OnlyTemplateAuthorsMaySaveTemplates) {
  for (const int role : {0, 1, 2}) {
    CTessarinApplicationViewModel vm(role, &window, &user);
    // Role 1 is the template author; the neighbours 0 and 2 must both be refused, so a comparison
    // such as "at least 1" would fail.
    const bool author = role == 1;
    EXPECT_EQ(vm.GetSaveProjectAsTemplateCommand()->IsAvailable(nullptr), author) << role;
    EXPECT_EQ(vm.GetSaveToolAsTemplateCommand()->IsAvailable(nullptr), author) << role;
  }
}

TEST_F(TessarinApplicationViewModelTest, FillsAnEmptyUserNameOnceFromTheSignedInUser) {
  ViewModel();
  EXPECT_EQ(std::u16string(window.Settings().GetString(u"\\User", u"Name", u"")), u"Ann Lee");
  // The stored name is no longer empty, so the second construction leaves it alone: "Bo Park" is
  // not written and "Ann Lee" stays.
  user.name = u"Bo Park";
  CTessarinApplicationViewModel second(1, &window, &user);
  EXPECT_EQ(std::u16string(window.Settings().GetString(u"\\User", u"Name", u"")), u"Ann Lee");
}

TEST_F(TessarinApplicationViewModelTest, MakingARecordCurrentForgetsThePreviousOne) {
  CTessarinApplicationViewModel& vm = ViewModel();
  auto first = LeftRecord(u"item-1");
  // The pointer is lent. The test still owns first and reads its path again after another record
  // has become current.
  vm.SetProjectInfo(first.get());
  EXPECT_EQ(window.Calls().back(), "NotifyProjectInfoChanged(Left.lvp|writable)");
  // The same values again: nothing happens.
  window.ClearCalls();
  auto same = std::make_unique<CTessarinProjectInfo>();
  // A different object with equal values, so the check for "no change" must compare values and not
  // addresses.
  same->CopyFrom(*first);
  vm.SetProjectInfo(same.get());
  EXPECT_TRUE(window.Calls().empty());
  // A record in another folder: the previous folder and entry go first.
  auto second = LeftRecord(u"item-2");
  vm.SetProjectInfo(second.get());
  EXPECT_FALSE(groundwork::FileExists(first->GetLocalPath()));
  // An entry left behind would look like that of a run that ended abnormally, and a later start
  // would offer it for recovery.
  EXPECT_FALSE(Registered(*first));
  EXPECT_TRUE(Registered(*second));
  EXPECT_EQ(vm.GetProjectInfo()->GetLocalPath(), second->GetLocalPath());
  // Null: the current record's copy and entry go.
  vm.SetProjectInfo(nullptr);
  EXPECT_FALSE(groundwork::FileExists(second->GetLocalPath()));
  EXPECT_FALSE(Registered(*second));
}

TEST_F(TessarinApplicationViewModelTest, TheOpenRecordHandedBackWithNewValuesKeepsItsLocalCopy) {
  CTessarinApplicationViewModel& vm = ViewModel();
  auto open = LeftRecord(u"item-1");
  vm.SetProjectInfo(open.get());
  // Another item could not be fetched: the workflows hand back the open project's record.
  auto updated = std::make_unique<CTessarinProjectInfo>();
  updated->CopyFrom(*open);
  // The new time makes the values differ, so this is not the "nothing happens" case. The local
  // path is the same, however, so clearing away the previous record would delete the copy of the
  // project that is still open.
  updated->SetFileTime(open->GetFileTime() + 1);
  vm.SetProjectInfo(updated.get());
  EXPECT_TRUE(groundwork::FileExists(open->GetLocalPath()));
  EXPECT_TRUE(Registered(*updated));
  auto* current = dynamic_cast<ITessarinProjectInfo*>(vm.GetProjectInfo());
  ASSERT_TRUE(current);
  // The new time has arrived, so the copy was not kept merely because the call was ignored.
  EXPECT_EQ(current->GetFileTime(), updated->GetFileTime());
}

// ---- Project commands ----

TEST_F(TessarinApplicationViewModelTest, ALocalFileIsNeverOpenedAsARepositoryProject) {
  const std::string file = Project("local.lvp");
  const std::unique_ptr<IResultInfo> result = ViewModel().OpenProject(U(file));
  EXPECT_EQ(result->GetResultCode(), 29050);
  // The refusal comes before the user is asked to save the open project, so a wrong path costs no
  // needless question.
  EXPECT_FALSE(Contains(window.Calls(), "AskSaveProject"));
}

TEST_F(TessarinApplicationViewModelTest, OpeningTheOpenProjectAgainDoesNothing) {
  CTessarinApplicationViewModel& vm = ViewModel();
  auto record = LeftRecord(u"item-1");
  vm.SetProjectInfo(record.get());
  window.ClearCalls();
  COpenCommandArgs args(u"item-1");
  vm.GetOpenCommand()->Execute(&args);
  // The id equals that of the current record, so the command ends before any question, message or
  // notification.
  EXPECT_TRUE(window.Calls().empty());
  // No id and a cancelled dialog: nothing either.
  window.Script({"ShowTessarinOpenDialog", 0, /*accepted=*/false});
  vm.GetOpenCommand()->Execute(nullptr);
  EXPECT_EQ(window.Calls(), std::vector<std::string>{"ShowTessarinOpenDialog()"});
  // Fails if a scripted answer was not used, so a dialog that did not come up cannot pass
  // unnoticed.
  window.ExpectScriptDone();
}

TEST_F(TessarinApplicationViewModelTest, AnAutoSaveFailureIsSaidOnceAndTheProgramGoesOn) {
  CTessarinApplicationViewModel& vm = ViewModel();
  // Start-up makes the blank project, which gives the auto-save a record with a folder that can
  // then be removed.
  vm.ProcessCommandLine(u"lv");
  // The record's folder is gone: the auto-save copy cannot be written.
  std::filesystem::remove_all(
      groundwork::ToNativePath(groundwork::ExtractFilePath(vm.GetProjectInfo()->GetLocalPath())));
  window.ClearCalls();
  vm.GetAutoSaveCommand()->Execute(nullptr);
  // Run twice on purpose: both attempts fail, yet the size of 1 below allows one message in total.
  // Otherwise a timer-driven save could repeat the same message again and again.
  vm.GetAutoSaveCommand()->Execute(nullptr);
  ASSERT_EQ(window.Calls().size(), 1u);
  EXPECT_TRUE(Contains(window.Calls(), "ShowMessage(Error|The recovery copy of your project could not be written"));
}

TEST_F(TessarinApplicationViewModelTest, ASaveThatWroteNothingReportsNotSaved) {
  CTessarinApplicationViewModel& vm = ViewModel();
  // No project record names a local copy: the save workflow has nothing to write.
  CSaveCommandArgs args(ESaveKind::kSave);
  window.Script({"ShowTessarinSaveDialog", 0, /*accepted=*/false});
  vm.GetSaveCommand()->Execute(&args);
  // GetSaved tells the caller whether the project was stored. It must stay false here, or a caller
  // that goes on to close would take unsaved work for saved.
  EXPECT_FALSE(args.GetSaved());
}

TEST_F(TessarinApplicationViewModelTest, AFailedTemplateDownloadNamesTheFolderItCouldNotWrite) {
  test::Log log;
  test::ScriptedRepository repository{log};
  // Scripts the result of the download: the first call answers with this code.
  repository.codes["Download"] = {1302};
  // Must come before ViewModel(), which builds the object on its first call.
  window.Provide(IID_IProxyFactory, static_cast<IProxyFactory*>(&repository));
  const std::unique_ptr<IResultInfo> result = ViewModel().OpenToolTemplate(u"template-1");
  EXPECT_EQ(log, std::vector<std::string>{"Download(template-1)"});
  // The repository's 1302 is turned into a code of the view model, and the folder travels as a
  // value of the result so that a message can name it. For a tool template that is the temporary
  // folder.
  EXPECT_EQ(result->GetResultCode(), vmcTemplateFolderInaccessible);
  EXPECT_EQ(result->GetValue(kResultFolderValue), groundwork::GetTempFileDir());
  const std::vector<std::string> waited = {"ShowProgressDialog()", "SetTitle(File Download)",
                                           "SetMessage(Tessarin Tools is downloading the file from the repository.)",
                                           "Close()"};
  // The progress dialog is closed after a failure too. No error message is among the calls: the
  // caller gets the result and decides what to show.
  EXPECT_EQ(window.Calls(), waited);
}

// ---- Start-up ----

TEST_F(TessarinApplicationViewModelTest, APlainStartCreatesOneBlankProject) {
  for (const bool openMostRecent : {false, true}) {
    // The fixture has deleted the list of recent files, so with the flag on there is nothing to
    // reopen and the start must still end with a blank project.
    window.Settings().SetBool(u"General\\Display", u"OpenMostRecent", openMostRecent);
    service->SetViewer(true);  // the previous round's project closes without a question
    service->CloseProject();
    // Made anew in each round, after the flag is stored and the last project is closed.
    // ViewModel() would return the same object twice; its call to Initialize is therefore repeated
    // by hand.
    CTessarinApplicationViewModel vm(1, &window, &user);
    vm.GetRecentFilesViewModel()->Initialize();
    vm.ProcessCommandLine(u"/opt/lumivane/lv");
    EXPECT_EQ(vm.GetStartMode(), smNormal);
    const IProjectInfo* record = vm.GetProjectInfo();
    EXPECT_EQ(record->GetFileName(), u"Untitled");
    EXPECT_EQ(std::u16string(service->GetProjectFile()), record->GetLocalPath());
    EXPECT_TRUE(groundwork::FileExists(record->GetLocalPath()));
    test::ExpectSoundPackage(U8(record->GetLocalPath()));
    // A blank project is registered like an opened one, so work in it can be recovered even if the
    // run ends before the first save.
    EXPECT_TRUE(Registered(dynamic_cast<const CTessarinProjectInfo&>(*record)));
  }
}

TEST_F(TessarinApplicationViewModelTest, TheBlankProjectCarriesTheServerMark) {
  const std::string path = Fresh("blank.lvp");
  ASSERT_TRUE(CTessarinApplicationViewModel::WriteBlankProject(U(path)));
  if (!lvtest::RequireTool("unzip")) return;
  // The project file is a zip package. With -p, unzip prints the named part to standard output and
  // leaves no extracted files behind.
  EXPECT_EQ(lvtest::RunCommand("unzip -p " + lvtest::ShellQuoted(path) + " FileVersion").output, kServerMark);
  // A folder that does not exist gives false, not an exception.
  EXPECT_FALSE(CTessarinApplicationViewModel::WriteBlankProject(u"/nonexistent-folder/blank.lvp"));
}

TEST_F(TessarinApplicationViewModelTest, AProjectIdOnTheCommandLineSendsEveryRecoveryRecordToANewProcess) {
  // The record is stored before the start, as if an earlier run had left it.
  auto left = LeftRecord(u"item-9");
  test::Log log;
  test::ScriptedRepository repository{log};
  repository.codes["CheckOut"] = {1102};  // no reply: the open fails
  window.Provide(IID_IProxyFactory, static_cast<IProxyFactory*>(&repository));
  CTessarinApplicationViewModel& vm = ViewModel();
  // Opening another project first asks whether the views can close; accepting lets the open go on
  // to the check-out.
  window.Script({"CanCloseAllViews", 0, /*accepted=*/true});
  // The first word is the program and the second is the item id, which reaches the repository
  // unchanged as "CheckOut(item-1)".
  vm.ProcessCommandLine(u"/opt/lumivane/lv item-1");
  EXPECT_EQ(vm.GetStartMode(), smProjectId);
  // The whole log is compared, so nothing more was asked of the repository after the failed
  // check-out.
  EXPECT_EQ(log, std::vector<std::string>{"CheckOut(item-1)"});
  EXPECT_TRUE(Contains(window.Calls(), "ShowMessage(Error|"));
  EXPECT_EQ(vm.GetProjectInfo()->GetFileName(), u"Untitled");  // the blank project stays
  window.ClearCalls();
  window.Script({"ShowRecoverFileMessage", daOk});
  vm.GetStartupCommand()->Execute(nullptr);
  // In a normal start this single record would be opened here. This process was started for a
  // particular item, so even the first record goes to a new process, which is given the program
  // path and the record id.
  EXPECT_EQ(window.Calls().back(), "OpenRecoveryFile(/opt/lumivane/lv|" + U8(left->GetRecordId()) + ")");
  window.ExpectScriptDone();
}

TEST_F(TessarinApplicationViewModelTest, OpenRecoversTheFirstRecordHereAndStartsAProcessForTheNext) {
  auto first = LeftRecord(u"item-1");
  auto second = LeftRecord(u"item-2");
  CTessarinApplicationViewModel& vm = ViewModel();
  vm.ProcessCommandLine(u"lv");
  window.ClearCalls();
  // One scripted answer for two records: the user is asked once for all of them.
  window.Script({"ShowRecoverFileMessage", daOk});
  vm.GetStartupCommand()->Execute(nullptr);
  window.ExpectScriptDone();
  // The exact number of calls rules out a second question or a second new process.
  ASSERT_EQ(window.Calls().size(), 3u);
  EXPECT_TRUE(Contains(window.Calls(), "ShowRecoverFileMessage(Tessarin Tools|Tessarin recovered"));
  // The locator's order decides which record stays here.
  const std::u16string here = vm.GetProjectInfo()->GetLocalPath();
  // Picks the two roles by the path that is now open, so the test holds for either order. If
  // neither record had been opened, this would choose second and the comparison below would fail.
  const auto& opened = here == first->GetLocalPath() ? first : second;
  const auto& sent = here == first->GetLocalPath() ? second : first;
  EXPECT_EQ(here, opened->GetLocalPath());
  EXPECT_EQ(window.Calls().back(), "OpenRecoveryFile(/opt/lumivane/lv|" + U8(sent->GetRecordId()) + ")");
  // The recovered record now carries the id of this process in the stored settings, so it no
  // longer counts as left behind by a dead one.
  EXPECT_EQ(CTessarinRecoveryFileLocator(&window).LoadProjectInfo(opened->GetRecordId())->GetPID(), checker.pid);
}

TEST_F(TessarinApplicationViewModelTest, OnlyTheDeleteButtonDeletesTheRecoveryRecords) {
  auto record = LeftRecord(u"item-1");
  CTessarinApplicationViewModel& vm = ViewModel();
  // Closed without an answer: every record and copy stays for the next start.
  window.Script({"ShowRecoverFileMessage", 0});
  vm.GetStartupCommand()->Execute(nullptr);
  // A closed message gives 0, which is not a decision. Deleting on it would destroy work the user
  // never agreed to lose.
  EXPECT_TRUE(Registered(*record));
  EXPECT_TRUE(groundwork::FileExists(record->GetLocalPath()));
  // daCancel is what the delete button answers. The same records are offered again because the
  // first round changed nothing.
  window.Script({"ShowRecoverFileMessage", daCancel});
  vm.GetStartupCommand()->Execute(nullptr);
  EXPECT_FALSE(Registered(*record));
  // The whole folder of the record goes, not just the project file in it.
  EXPECT_FALSE(groundwork::DirectoryExists(groundwork::ExtractFilePath(record->GetLocalPath())));
  window.ExpectScriptDone();
}

TEST_F(TessarinApplicationViewModelTest, ARecoveryProcessOpensItsRecordAndOffersNothing) {
  auto record = LeftRecord(u"item-1");
  // The auto-save copy is newer: it is brought into the local copy first.
  const std::u16string autoSave = record->GetAutoSavePath();
  ASSERT_TRUE(CTessarinApplicationViewModel::WriteBlankProject(autoSave));
  // Sets the local copy's time back behind the record's, so the auto-save copy just written is
  // clearly the newer of the two.
  groundwork::FileSetTime(record->GetLocalPath(), record->GetFileTime() - 1);
  CTessarinApplicationViewModel& vm = ViewModel();
  // The joined string is a temporary that lives until the end of this statement, so its pointer is
  // good for the length of the call.
  vm.ProcessCommandLine((u"lv -RecoverDocument " + record->GetRecordId()).c_str());
  EXPECT_EQ(vm.GetStartMode(), smRecovery);
  EXPECT_EQ(vm.GetProjectInfo()->GetLocalPath(), record->GetLocalPath());
  EXPECT_EQ(std::u16string(service->GetProjectFile()), record->GetLocalPath());
  // The local copy was set back above, so having the record's time again shows that it was
  // replaced and its time restored. The tolerance allows for rounding when file times are stored.
  EXPECT_NEAR(groundwork::FileGetTime(record->GetLocalPath()), record->GetFileTime(), 1e-5);
  window.ClearCalls();
  vm.GetStartupCommand()->Execute(nullptr);
  // A process started for one record must not offer the others, or each new process would ask
  // about the same records again.
  EXPECT_TRUE(window.Calls().empty());
}

TEST_F(TessarinApplicationViewModelTest, ARecoveredCopyThatWillNotOpenGoesToSupportAndABlankProjectFollows) {
  auto record = LeftRecord(u"item-1");
  // Spoils the content but leaves the file and its entry in place, so the record is found and the
  // failure comes when the project is opened.
  lvtest::WriteAll(U8(record->GetLocalPath()), "not a project");
  CTessarinApplicationViewModel& vm = ViewModel();
  vm.ProcessCommandLine((u"lv -RecoverDocument " + record->GetRecordId()).c_str());
  // The record id is a folder of its own under the support folder, so two projects that are both
  // called Left.lvp do not overwrite each other.
  const std::u16string support = edition.corrupt + record->GetRecordId() + u"/Left.lvp";
  EXPECT_EQ(lvtest::ReadAll(U8(support)), "not a project");
  // With the content kept for support, the entry and the local copy go; otherwise the next start
  // would offer the same unreadable file again.
  EXPECT_FALSE(Registered(*record));
  EXPECT_FALSE(groundwork::FileExists(record->GetLocalPath()));
  EXPECT_EQ(vm.GetProjectInfo()->GetFileName(), u"Untitled");
}

TEST_F(TessarinApplicationViewModelTest, AnUnknownOrForeignRecoveryRecordGivesABlankProject) {
  // An entry whose auto-save copy lies outside its own folder is never copied over.
  auto foreign = LeftRecord(u"item-1");
  const std::string outside = Fresh("outside.lvp");
  lvtest::WriteAll(outside, "someone else's file");
  foreign->SetAutoSavePath(U(outside));
  // The auto-save copy looks newer here, as in the recovery that succeeds, so its place outside
  // the record's folder is what must stop the copying.
  groundwork::FileSetTime(foreign->GetLocalPath(), foreign->GetFileTime() - 1);
  // LeftRecord stored the entry with its original path, so the changed record has to be saved
  // again to be seen at start-up.
  CLocalFileLocator(&window).SaveProjectInfo(*foreign);
  const std::string before = lvtest::ReadAll(U8(foreign->GetLocalPath()));
  // Three ids that must not lead to a project: one with no entry, one that would climb to another
  // settings key if it were joined as a path, and the record changed above.
  for (const std::u16string& id : {std::u16string(u"{00000000-0000-0000-0000-000000000000}"),
                                   std::u16string(u"..\\..\\General"), foreign->GetRecordId()}) {
    // A command line is handled once per start, so each id gets a view model of its own.
    CTessarinApplicationViewModel vm(1, &window, &user);
    vm.ProcessCommandLine((u"lv -RecoverDocument " + id).c_str());
    EXPECT_EQ(vm.GetStartMode(), smRecovery);
    EXPECT_EQ(vm.GetProjectInfo()->GetFileName(), u"Untitled") << U8(id);
  }
  // The refused record is left as it was: the copy keeps its content and the entry stays. This
  // differs from a copy that was tried and would not open, which is moved away and forgotten.
  EXPECT_EQ(lvtest::ReadAll(U8(foreign->GetLocalPath())), before);
  EXPECT_TRUE(Registered(*foreign));
}

}  // namespace
}  // namespace presenters
