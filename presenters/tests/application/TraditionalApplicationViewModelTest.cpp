// The desktop application view model over the real project service on temporary folders
// and the fake main window: construction and its collaborators, the resolver, the project
// commands and their messages.
#include <filesystem>
#include <stdexcept>

#include "core/model/RuntimeManager.h"
#include "presenters/application/ApplicationSettings.h"
#include "presenters/application/ProjectManagerViewModel.h"
#include "presenters/application/RecentFilesViewModel.h"
#include "presenters/commands/Command.h"
#include "presenters/dialogs/AboutDialogViewModel.h"
#include "presenters/tests/application/TraditionalViewModelFixture.h"
#include "presenters/tools/GettingStartedTaskPaneViewModel.h"
#include "presenters/tools/ToolViewModelFactory.h"

namespace presenters {
namespace {

using test::TraditionalViewModelFixture;
using test::U;
using TraditionalApplicationViewModelTest = TraditionalViewModelFixture;

// Checks the object graph the constructor leaves: every filled command exists, and the parts that
// must share an object hand out the same one. Pointers are compared rather than contents, because
// a second factory or recent files list with equal content would still be a separate object.
TEST_F(TraditionalApplicationViewModelTest, AssemblesTheEditionsObjects) {
  CTraditionalApplicationViewModel& vm = ViewModel();
  IApplicationViewModel& application = vm;
  EXPECT_EQ(std::u16string(application.GetProductName()), u"Lumivane");
  for (ICommand* command : test::FilledCommands(application)) EXPECT_NE(command, nullptr);
  // The reserved command is the one slot expected to be null, so it is checked on its own, apart
  // from the filled commands above.
  EXPECT_EQ(application.GetReservedCommand(), nullptr);
  EXPECT_EQ(application.GetProjectInfo(), nullptr);
  EXPECT_EQ(application.UploadTemplate(), 0);
  EXPECT_NE(application.GetRecentFilesViewModel(), nullptr);
  EXPECT_NE(application.GetDialogFactory(), nullptr);
  ASSERT_NE(application.GetProjectManagerViewModel(), nullptr);
  EXPECT_EQ(application.GetProjectManagerViewModel()->GetNewTemplateCommand(), application.GetNewTemplateCommand());
  // The tool view models resolve through the application view model; the project tree
  // hands out the same factory.
  ASSERT_NE(application.GetToolViewModelFactory(), nullptr);
  // The cast picks the resolver interface within the view model. The factory must hold exactly
  // that object, or the tools would look up their services somewhere else.
  EXPECT_EQ(application.GetToolViewModelFactory()->GetDependencyResolver(), static_cast<IDependencyResolver*>(&vm));
  EXPECT_EQ(application.GetProjectManagerViewModel()->GetToolFactory(), application.GetToolViewModelFactory());
  ASSERT_NE(application.GetGettingStartedViewModel(), nullptr);
  EXPECT_TRUE(application.GetGettingStartedViewModel()->ShowsSamples());
  EXPECT_EQ(application.GetGettingStartedViewModel()->GetRecentFilesViewModel(), application.GetRecentFilesViewModel());
  EXPECT_EQ(application.GetGettingStartedViewModel()->GetOpenCommand(), application.GetOpenCommand());
  EXPECT_EQ(vm.GetStartupState(), ssNothingOpened);
  // The about command reaches the main window's callback.
  application.GetAboutCommand()->Execute(nullptr);
  // Only the last call is compared, so calls the window may have received earlier do not matter
  // here.
  EXPECT_EQ(window.Calls().back(), "ShowAboutDialog()");
}

// Eleven collaborators are left out one at a time, and each gap must make the constructor throw
// std::runtime_error. A collaborator that becomes optional, or that is looked up only on first
// use, fails its round here.
TEST_F(TraditionalApplicationViewModelTest, EachRequiredCollaboratorIsResolvedAtConstruction) {
  const GUID required[] = {
      IID_IRecentFilesUICallback,      IID_ITraditionalShowHomeCallback, IID_IShowWebpageCallback,
      IID_IShowContentsCallback,       IID_ICheckForUpdatesCallback,     IID_IShowFeedbackCallback,
      IID_IShowAboutDialogCallback,    IID_IInstallTemplatesCallback,    servicehub::kRegistryServiceGuid,
      servicehub::kProjectServiceGuid, servicehub::kViewServiceGuid};
  // Supplies the project and view services, which a new fake window does not get from the fixture.
  // The other nine interfaces in the list must be answered by the fake window itself.
  auto bareWindow = [this](test::FakeMainWindow& bare) {
    bare.Provide(servicehub::kProjectServiceGuid, static_cast<IProjectService*>(service));
    bare.Provide(servicehub::kViewServiceGuid, static_cast<IViewService*>(&views));
  };
  // The control case: with nothing left out the constructor must not throw. Without it, a window
  // that lacked something else would make every round below pass for the wrong reason.
  test::FakeMainWindow complete;
  bareWindow(complete);
  EXPECT_NO_THROW(CTraditionalApplicationViewModel{&complete});
  for (const GUID& iid : required) {
    // Each round takes a new window, so exactly one interface is missing at a time. On a shared
    // window the omissions would add up, and from the second round on the throw would prove
    // nothing about the current one.
    test::FakeMainWindow bare;
    bareWindow(bare);
    bare.Omit(iid);
    EXPECT_THROW(CTraditionalApplicationViewModel{&bare}, std::runtime_error);
  }
}

// Follows the order of lookup: what the parent window offers is returned as the parent's own
// object, and the view model's answer counts where the parent has none. The result comes back as
// void*, so each comparison first casts the expected object to the interface that was asked for.
TEST_F(TraditionalApplicationViewModelTest, ResolvesThroughItsParentFirstThenAnswersItsOwnFive) {
  CTraditionalApplicationViewModel& vm = ViewModel();
  void* out = nullptr;
  ASSERT_TRUE(vm.Resolve(IID_IProcessChecker, &out));
  EXPECT_EQ(out, static_cast<IProcessChecker*>(&checker));  // the parent's
  ASSERT_TRUE(vm.Resolve(IID_IMessageUIHandler, &out));
  EXPECT_EQ(out, static_cast<IMessageUIHandler*>(&window));
  ASSERT_TRUE(vm.Resolve(IID_IProductNameProvider, &out));
  EXPECT_EQ(std::u16string(static_cast<IProductNameProvider*>(out)->GetProductName()), u"Lumivane");
  for (const GUID& iid : {IID_IDisplaySystemInfoCallback, IID_IApplicationSettings, IID_IWindowsRegistryProxy}) {
    out = nullptr;
    EXPECT_TRUE(vm.Resolve(iid, &out));
    EXPECT_NE(out, nullptr);
  }
  // Puts some non-null address into the result, so that the null check below proves the failed
  // lookup cleared it and did not merely leave it alone.
  out = &out;
  EXPECT_FALSE(vm.Resolve(IID_IEncryptor, &out));
  EXPECT_EQ(out, nullptr);

  // Without the parent's process checker it makes and answers its own.
  window.Omit(IID_IProcessChecker);
  // A second view model is built after the omission, so its whole construction also runs without
  // the parent's checker.
  CTraditionalApplicationViewModel own(&window);
  ASSERT_TRUE(own.Resolve(IID_IProcessChecker, &out));
  // The view model's own checker cannot be reached for a pointer comparison. Its process id is
  // compared with that of a newly made real checker instead, which tells it from the fixture's
  // fake.
  EXPECT_EQ(static_cast<IProcessChecker*>(out)->GetProcessId(), groundwork::CProcessChecker().GetProcessId());
}

// The same command and arguments are asked before and after a template is added, so availability
// has to be worked out on each call and not remembered. With no template, "User Defined" is
// refused, while a null argument is still available.
TEST_F(TraditionalApplicationViewModelTest, UserDefinedTemplatesAreOfferedOnlyWhenOneExists) {
  ICommand* command = ViewModel().GetNewTemplateCommand();
  CNewTemplateCommandArgs userDefined(u"User Defined");
  CNewTemplateCommandArgs lowerCase(u"user defined");
  EXPECT_FALSE(command->IsAvailable(&userDefined));
  // The category is compared with case: "user defined" is not the special category, so it stays
  // available although no such template exists.
  EXPECT_TRUE(command->IsAvailable(&lowerCase));
  EXPECT_TRUE(command->IsAvailable(nullptr));
  templates.Add(u"User Defined", u"/t/Mine.lvt");
  EXPECT_TRUE(command->IsAvailable(&userDefined));
  // The record reads category, bar, file name. Nothing follows the bar because availability asks
  // about the whole category and not about one template.
  EXPECT_EQ(templates.asked.front(), "User Defined|");
}

// A tool template named in the argument, with one match, is added straight to the open project.
// The name "Survey" is looked up as the file "Survey.lvt".
TEST_F(TraditionalApplicationViewModelTest, OneNamedToolTemplateOpensWithoutTheDialog) {
  ASSERT_EQ(ViewModel().OpenFile(U(Project("Plan.lvp"))), vmcSuccess);
  const std::string form = ToolTemplate("Survey.lvt", u"Survey");
  templates.Add(u"Form", U(form));
  // Opening the project has already notified the window, so both records are emptied to leave only
  // what the new-template command causes.
  window.ClearCalls();
  views.calls.clear();

  CNewTemplateCommandArgs args(u"Form", u"Survey");
  ViewModel().GetNewTemplateCommand()->Execute(&args);
  EXPECT_TRUE(args.GetSuccess());
  EXPECT_EQ(templates.asked.back(), "Form|Survey.lvt");
  EXPECT_TRUE(window.Calls().empty());
  EXPECT_EQ(views.calls, (std::vector<std::string>{"show Survey"}));
}

// Even a named project template with a single match goes through the dialog, unlike a named tool.
// The fake dialog records each showing in states and answers with the paths in choose, so choose
// must be set before Execute.
TEST_F(TraditionalApplicationViewModelTest, AProjectTemplateAlwaysGoesThroughTheDialogWithOneSelection) {
  const std::string plan = Project("Plan.lvt");
  templates.Add(u"Project", U(plan));
  newTemplate.choose = {U(plan)};
  CNewTemplateCommandArgs args(u"Project", u"Plan");
  ViewModel().GetNewTemplateCommand()->Execute(&args);
  ASSERT_EQ(newTemplate.states.size(), 1u);
  EXPECT_FALSE(newTemplate.states[0].multiSelect);
  EXPECT_EQ(newTemplate.states[0].offered, (std::vector<std::u16string>{U(plan)}));
  EXPECT_TRUE(args.GetSuccess());
  EXPECT_TRUE(service->GetProjectDoc());

  // Tools from the dialog open one after another; no selection changes nothing.
  const std::string a = ToolTemplate("A.lvt", u"A");
  const std::string b = ToolTemplate("B.lvt", u"B");
  templates.Add(u"Form", U(a));
  templates.Add(u"Form", U(b));
  newTemplate.choose = {U(a), U(b)};
  views.calls.clear();
  // No template name is given, so the dialog is shown and, for tools, allows several selections.
  // The project opened above is still open and receives them in the order chosen: A, then B.
  CNewTemplateCommandArgs forms(u"Form");
  ViewModel().GetNewTemplateCommand()->Execute(&forms);
  EXPECT_TRUE(newTemplate.states[1].multiSelect);
  EXPECT_EQ(views.calls, (std::vector<std::string>{"show A", "show B"}));
  newTemplate.choose.clear();
  CNewTemplateCommandArgs none(u"Form");
  ViewModel().GetNewTemplateCommand()->Execute(&none);
  EXPECT_FALSE(none.GetSuccess());
}

TEST_F(TraditionalApplicationViewModelTest, TheOpenCommandAsksForAFileAndCancellingOpensNothing) {
  ICommand* open = ViewModel().GetOpenCommand();
  // The scripted false is the user cancelling. The dialog must then be the only call, with no
  // message and no project notification.
  window.Script({"ShowTraditionalOpenDialog", 0, false});
  open->Execute(nullptr);
  EXPECT_EQ(window.Calls(), (std::vector<std::string>{"ShowTraditionalOpenDialog()"}));
  EXPECT_FALSE(service->GetProjectDoc());

  const std::string path = Project("Plan.lvp");
  window.Script({"ShowTraditionalOpenDialog", 0, true, U(path)});
  open->Execute(nullptr);
  EXPECT_EQ(window.Calls().back(), "NotifyProjectInfoChanged(Plan.lvp|writable)");
  EXPECT_EQ(std::u16string(service->GetProjectFile()), U(path));

  // A path of the argument opens without the dialog; a failure shows its message.
  window.ClearCalls();
  COpenCommandArgs missing(U(lvtest::Scratch("none.lvp")).c_str());
  open->Execute(&missing);
  ASSERT_EQ(window.Calls().size(), 1u);
  // Finding the prefix at position 0 means the call starts with it. Only the kind of message is
  // fixed here, not its wording.
  EXPECT_EQ(window.Calls()[0].rfind("ShowMessage(Error|", 0), 0u);
  window.ExpectScriptDone();
}

TEST_F(TraditionalApplicationViewModelTest, SavingTellsTheWindowAndTheArgument) {
  ASSERT_EQ(ViewModel().OpenFile(U(Project("Plan.lvp"))), vmcSuccess);
  window.ClearCalls();
  CSaveCommandArgs save(ESaveKind::kSave);
  ViewModel().GetSaveCommand()->Execute(&save);
  EXPECT_TRUE(save.GetSaved());
  EXPECT_EQ(window.Calls(), (std::vector<std::string>{"NotifyProjectInfoChanged(Plan.lvp|writable)"}));

  window.ClearCalls();
  CSaveCommandArgs saveAs(ESaveKind::kSaveAs);
  // The user cancels the file name dialog: the argument reports not saved, and the dialog is the
  // only call the window gets.
  window.Script({"GetSaveFileName", sfkProject, false});
  ViewModel().GetSaveCommand()->Execute(&saveAs);
  EXPECT_FALSE(saveAs.GetSaved());
  EXPECT_EQ(window.Calls().size(), 1u);
  ViewModel().GetSaveCommand()->Execute(nullptr);  // no argument: nothing
  window.ExpectScriptDone();
}

// A saved project needs no recovery copy: Save drops this process's copy (also one it took
// over from a dead run when it opened its copy), so that a kill afterwards leaves nothing
// older than the file to offer at the next start; other runs' copies stay.
TEST_F(TraditionalApplicationViewModelTest, ASaveThatKeepsEveryChangeDropsThisProcessesRecoveryCopy) {
  ASSERT_EQ(ViewModel().OpenFile(U(Project("Plan.lvp"))), vmcSuccess);
  // Marks unsaved work on the process-wide runtime manager, so that the save below has a change to
  // keep.
  CRuntimeManager::Instance().SetDirty(true);
  ViewModel().GetAutoSaveCommand()->Execute(nullptr);
  const std::u16string own = RecoveryFolder() + u"as4242.lvp";
  ASSERT_TRUE(groundwork::FileExists(own));
  // Stands for the copy of another run, which the save must leave alone.
  RecoveryFile(u"as100.lvp");
  CSaveCommandArgs save(ESaveKind::kSave);
  ViewModel().GetSaveCommand()->Execute(&save);
  ASSERT_TRUE(save.GetSaved());
  EXPECT_FALSE(groundwork::FileExists(own)) << "the saved work is offered no more";
  EXPECT_FALSE(std::filesystem::exists(test::U8(own) + ".origin"));
  EXPECT_TRUE(groundwork::FileExists(RecoveryFolder() + u"as100.lvp"));
}

// A recovery copy that cannot be written is said once; the program goes on and the next
// periods try again, and once a copy has been written a later failure is said again.
TEST_F(TraditionalApplicationViewModelTest, AutoSaveWritesThisProcessesRecoveryFileAndAFailureIsSaidOnce) {
  ASSERT_EQ(ViewModel().OpenFile(U(Project("Plan.lvp"))), vmcSuccess);
  window.ClearCalls();
  ViewModel().GetAutoSaveCommand()->Execute(nullptr);
  const std::u16string recovery = RecoveryFolder() + u"as4242.lvp";
  EXPECT_TRUE(groundwork::FileExists(recovery));
  test::ExpectSoundPackage(test::U8(recovery));
  EXPECT_TRUE(window.Calls().empty());

  // The file has to go first, since a folder cannot be created under a name that a file still
  // holds.
  groundwork::DeleteFile(recovery);
  ASSERT_TRUE(groundwork::CreateFolder(recovery));  // a folder where the file should go
  const std::vector<std::string> said{
      "ShowMessage(Error|The recovery copy of your project could not be written (the disk may be full, or its folder "
      "cannot be written). Lumivane goes on working and tries again at the next auto-save. Save your project to "
      "keep your changes.|0)"};
  ViewModel().GetAutoSaveCommand()->Execute(nullptr);
  EXPECT_EQ(window.Calls(), said);
  ViewModel().GetAutoSaveCommand()->Execute(nullptr);
  EXPECT_EQ(window.Calls(), said) << "said once while it fails";
  // This removes a folder only when it is empty and throws otherwise, so the failed attempts must
  // have left nothing inside it.
  std::filesystem::remove(groundwork::ToNativePath(recovery));
  // This successful write ends the silence: it says nothing itself, but the next failure must be
  // reported again.
  ViewModel().GetAutoSaveCommand()->Execute(nullptr);
  test::ExpectSoundPackage(test::U8(recovery));
  EXPECT_EQ(window.Calls(), said);
  groundwork::DeleteFile(recovery);
  ASSERT_TRUE(groundwork::CreateFolder(recovery));
  window.ClearCalls();
  ViewModel().GetAutoSaveCommand()->Execute(nullptr);
  EXPECT_EQ(window.Calls(), said) << "said again after a copy was written";
  // Takes the blocking folder away again, so that it does not outlive the test under the recovery
  // file's name.
  std::filesystem::remove(groundwork::ToNativePath(recovery));
}

// Closing removes the copy named for this process, as4242.lvp, and keeps as100.lvp, which may hold
// another run's unsaved work.
TEST_F(TraditionalApplicationViewModelTest, ClosingDeletesOnlyThisProcessesRecoveryFile) {
  ASSERT_EQ(ViewModel().OpenFile(U(Project("Plan.lvp"))), vmcSuccess);
  ViewModel().GetAutoSaveCommand()->Execute(nullptr);
  RecoveryFile(u"as100.lvp");
  CCloseProjectCommandArgs close;
  ViewModel().GetCloseProjectCommand()->Execute(&close);
  EXPECT_TRUE(close.GetSucceeded());
  EXPECT_FALSE(service->GetProjectDoc());
  EXPECT_FALSE(groundwork::FileExists(RecoveryFolder() + u"as4242.lvp"));
  EXPECT_TRUE(groundwork::FileExists(RecoveryFolder() + u"as100.lvp"));
}

}  // namespace
}  // namespace presenters
