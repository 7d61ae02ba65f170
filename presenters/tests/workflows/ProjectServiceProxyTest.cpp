// The server edition's project service proxy with its own user-interface handler, and the
// SharePoint proxy of the desktop edition.

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/catalog/ImportLVDSummary.h"
#include "core/document/DocumentSummary.h"
#include "presenters/tests/workflows/WorkflowTestSupport.h"
#include "presenters/workflows/ProjectServiceUIHandler.h"
#include "presenters/workflows/TessarinProjectServiceProxy.h"
#include "servicehub/RegistryService.h"

namespace presenters::test {
namespace {

struct ProxyTest : ::testing::Test {
  ProxyTest() {
    projects.SetUIHandler(&mainWindowHandler);
    WriteEditionFile(serverFile);
    WriteEditionFile(desktopFile, skuTraditional);
  }
  WorkflowRun run;
  // A shorthand into run, which therefore has to be declared first.
  FakeProjectService& projects = run.projects;
  CProjectServiceUIHandler mainWindowHandler{nullptr};  // stands for the main window's
  std::u16string serverFile = platform::FromUtf8(lvtest::Scratch("server.lvp"));
  std::u16string desktopFile = platform::FromUtf8(lvtest::Scratch("desktop.lvp"));
};

TEST_F(ProxyTest, AFileOfTheDesktopEditionIsRefusedBeforeTheServiceSeesIt) {
  CTessarinProjectServiceProxy proxy(&run.edition.window);
  EXPECT_EQ(proxy.Open(desktopFile), 29050);
  EXPECT_EQ(proxy.OpenNewProject(desktopFile), 29050);
  EXPECT_EQ(proxy.OpenTool(desktopFile), 29050);
  // An empty log shows that the service was never called, so the refusal comes from reading the
  // file and not from a service status.
  EXPECT_TRUE(run.log.empty());
  EXPECT_EQ(projects.GetUIHandler(), &mainWindowHandler);
}

TEST_F(ProxyTest, CallsRunUnderTheProxysHandlerAndTheEarlierOneComesBack) {
  CTessarinProjectServiceProxy proxy(&run.edition.window);
  EXPECT_EQ(proxy.Open(serverFile), 0);
  // Noted by the fake during the call: a handler was installed, and it was not the main window's.
  EXPECT_NE(projects.handlerDuringCall, nullptr);
  EXPECT_NE(projects.handlerDuringCall, &mainWindowHandler);
  EXPECT_EQ(projects.GetUIHandler(), &mainWindowHandler);
  // Status 3 makes the next save fail, which takes the restore through the failure path.
  projects.saveStatuses = {3};
  EXPECT_EQ(proxy.Save(serverFile), 29101);
  EXPECT_EQ(projects.GetUIHandler(), &mainWindowHandler) << "also after a failed call";
}

// An exception inside a call left the proxy's handler installed after the proxy
// was gone.
TEST_F(ProxyTest, AnExceptionInsideACallPutsTheEarlierHandlerBack) {
  projects.onCall = [](IProjectUIHandler*) { throw std::runtime_error("storage gone"); };
  {
    // The proxy lives in its own block, so the check below runs after it is gone, when a handler
    // left installed would be a dangling pointer.
    CTessarinProjectServiceProxy proxy(&run.edition.window);
    EXPECT_THROW(proxy.Save(serverFile), std::runtime_error);
  }
  EXPECT_EQ(projects.GetUIHandler(), &mainWindowHandler);
}

TEST_F(ProxyTest, StatusesBecomeViewModelCodes) {
  // Keeps the project open after a failed open, so one failing row doesn't change the starting
  // point of the next.
  projects.closesOnFailedOpen = false;
  CTessarinProjectServiceProxy proxy(&run.edition.window);
  // Status 1 is the success of an open and maps to 0; the failures each have a code of their own.
  const std::pair<int, int> opens[] = {{1, 0}, {0, 29700}, {3, 29706}, {4, 29707}, {5, 29708}, {6, 29709}};
  for (const auto& [status, code] : opens) {
    projects.openStatuses = {status};
    EXPECT_EQ(proxy.Open(serverFile), code) << "open status " << status;
  }
  // The codes do not follow the order of the statuses: 4 gives 29103 and 5 gives 29102.
  const std::pair<int, int> saves[] = {{1, 0}, {2, 29100}, {3, 29101}, {4, 29103}, {5, 29102}};
  for (const auto& [status, code] : saves) {
    projects.saveStatuses = {status};
    EXPECT_EQ(proxy.Save(serverFile), code) << "save status " << status;
    // Scripted again because each call uses up one status.
    projects.saveStatuses = {status};
    EXPECT_EQ(proxy.SaveAsTemplate(serverFile), code) << "template save status " << status;
  }
  // Auto-save folds every status tried here into the single code 29104.
  for (int status : {0, 2, 3, 4}) {
    projects.autoSaveStatuses = {status};
    EXPECT_EQ(proxy.SaveRecoveryFile(serverFile), 29104) << "auto-save status " << status;
  }
  // No status is scripted any more, and the fake then reports success.
  EXPECT_EQ(proxy.SaveRecoveryFile(serverFile), 0);
}

TEST_F(ProxyTest, ANewProjectIsStampedWithTheUserAndOneTimeAndIsNotDirty) {
  run.edition.window.Settings().SetString(u"\\User", u"Name", u"Ann Lee");
  for (const char16_t* name : {u"Flow", u"Causes", u"Review"}) {
    auto* tool = new CDocument();
    tool->SetName(name);
    projects.project.GetDocs()->Add(tool);
  }
  // Set beforehand, so the clean state at the end can only come from the call.
  run.runtime.dirty = true;
  CTessarinProjectServiceProxy proxy(&run.edition.window);
  ASSERT_EQ(proxy.OpenNewProject(serverFile), 0);
  // The project and its three tools, four documents in all, must carry the same stamp.
  std::vector<CDocument*> stamped = {&projects.project};
  for (int32_t i = 0; i < projects.project.GetDocs()->GetCount(); ++i)
    stamped.push_back(projects.project.GetDocs()->GetAt(static_cast<uint32_t>(i)));
  ASSERT_EQ(stamped.size(), 4u);
  // The project's time is the reference. The others are compared for exact equality, so the clock
  // has to be read once for all of them.
  const double when = stamped[0]->GetSummary()->GetCreated();
  EXPECT_GT(when, 0);
  for (CDocument* document : stamped) {
    EXPECT_EQ(std::u16string(document->GetOwner()), u"Ann Lee");
    EXPECT_EQ(std::u16string(document->GetSummary()->GetCreatedBy()), u"Ann Lee");
    EXPECT_EQ(std::u16string(document->GetSummary()->GetModifiedBy()), u"Ann Lee");
    EXPECT_EQ(document->GetSummary()->GetCreated(), when);
    EXPECT_EQ(document->GetSummary()->GetModified(), when);
  }
  EXPECT_FALSE(run.runtime.dirty);
}

TEST_F(ProxyTest, AnOpenedToolIsShownInItsDefaultView) {
  CTessarinProjectServiceProxy proxy(&run.edition.window);
  EXPECT_EQ(proxy.OpenTool(serverFile), 0);
  ASSERT_EQ(run.views.shown.size(), 1u);
  // The view is requested with a null class, which stands for the default view.
  EXPECT_TRUE(run.views.nullClass);
  EXPECT_EQ(proxy.Open(serverFile), 0);
  EXPECT_EQ(run.views.shown.size(), 1u) << "a project shows no view";
}

TEST_F(ProxyTest, CloseAndTheOpenProjectAndTheFileTimeGoToTheService) {
  CTessarinProjectServiceProxy proxy(&run.edition.window);
  EXPECT_TRUE(proxy.IsProjectOpen());
  EXPECT_TRUE(proxy.CloseProject());
  EXPECT_FALSE(proxy.IsProjectOpen());
  proxy.SetProjectFileTimeStamp(45000.5);
  // IsProjectOpen leaves no trace in the log; the other two calls appear in order.
  EXPECT_EQ(run.log, Log({"CloseProject", "SetProjectFileTimeStamp"}));
}

TEST_F(ProxyTest, AMissingServiceFailsTheConstruction) {
  run.edition.window.Omit(servicehub::kViewServiceGuid);
  // Caught by hand instead of with EXPECT_THROW because the message has to name the missing
  // interface.
  try {
    CTessarinProjectServiceProxy proxy(&run.edition.window);
    FAIL() << "built without a view service";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Cannot resolve dependency IViewService.");
  }
}

// ---- The handler ----

TEST_F(ProxyTest, TheHandlerAnswersEveryQuestionWithoutAskingAndForwardsOnlyTheImportSummary) {
  CProjectServiceUIHandler handler(&run.edition.window);
  std::u16string text;
  EXPECT_FALSE(handler.GetSaveFileName(text));
  EXPECT_FALSE(handler.ConfirmFileInUse(u"a.lvp", u"bob", nullptr, nullptr));
  EXPECT_FALSE(handler.AskUserName(text));
  EXPECT_FALSE(handler.ConfirmReplaceData(u"Data"));
  // Starts as false, so the true below has to be written by the handler.
  bool goOn = false;
  handler.QuerySaveChanges(u"Plan", false, &goOn);
  EXPECT_TRUE(goOn);
  handler.RequestAutoSave(true);
  handler.ShowErrorMessage(u"boom");
  handler.ShowFileFormatError(4, u"a.lvp");
  EXPECT_TRUE(run.edition.window.Calls().empty()) << "nothing is shown";

  CImportLVDSummary summary;
  handler.ShowImportSummary(&summary, u"/data/Defs.lvd");
  // The one call that reaches the window; everything before it was answered inside the handler.
  EXPECT_EQ(run.edition.window.Calls(), std::vector<std::string>({"ShowImportSummary(/data/Defs.lvd)"}));
}

TEST_F(ProxyTest, AFileInUseDuringAProxyCallIsDeclinedWithoutADialog) {
  bool inUse = true, autoSaved = false;
  // Runs inside the service call and talks to the handler installed at that moment, as the service
  // would.
  projects.onCall = [&](IProjectUIHandler* handler) {
    inUse = handler->ConfirmFileInUse(u"a.lvp", u"bob", nullptr, nullptr);
    handler->RequestAutoSave(true);
    CImportLVDSummary summary;
    handler->ShowImportSummary(&summary, u"/data/Defs.lvd");
  };
  CTessarinProjectServiceProxy proxy(&run.edition.window);
  EXPECT_EQ(proxy.Open(serverFile), 0);
  EXPECT_FALSE(inUse);
  EXPECT_FALSE(autoSaved);
  EXPECT_EQ(run.edition.window.Calls(), std::vector<std::string>({"ShowImportSummary(/data/Defs.lvd)"}));
}

TEST_F(ProxyTest, TheImportSummaryNeedsTheMainWindowsCallback) {
  run.edition.window.Omit(IID_ICustomDataImportCallback);
  // Building the handler succeeds without the callback; it is looked up when a summary is to be
  // shown, and that call throws.
  CProjectServiceUIHandler handler(&run.edition.window);
  CImportLVDSummary summary;
  EXPECT_THROW(handler.ShowImportSummary(&summary, u"/data/Defs.lvd"), std::runtime_error);
}

// ---- SharePoint ----

struct SharePointService : FakeProjectService {
  using FakeProjectService::FakeProjectService;
  // Logs both arguments, hands out the tool or the project depending on documentType, and returns
  // the next scripted status.
  int OpenFile(const char16_t* address, const char16_t* version, CDocument** document) override {
    log.push_back("OpenFile(" + platform::ToUtf8(address) + "|" + platform::ToUtf8(version) + ")");
    *document = documentType == 1 ? &tool : static_cast<CDocument*>(&project);
    return Take(openStatuses);
  }
  int QueryDocumentType(CDocument*) override { return documentType; }
  int documentType = 0;
  CDocument tool;
};

TEST(SharepointProxyTest, TheStatusTextGoesInEveryCaseAndOnlyAToolIsShown) {
  Log log;
  SharePointService service(log);
  FakeViewService views;
  const std::u16string url = u"http://sp/sites/q/Plan.lvp";
  CSharepointProjectServiceProxy proxy(url, u"14.0", &service, &views);
  EXPECT_EQ(proxy.Open(), 0);
  EXPECT_TRUE(views.shown.empty()) << "a project shows no view";
  service.documentType = 1;
  EXPECT_EQ(proxy.Open(), 0);
  EXPECT_EQ(views.shown.size(), 1u);
  service.openStatuses = {6};
  // The same status 6 gives 29705 here and 29709 in the server edition's proxy, so the two
  // mappings must stay separate.
  EXPECT_EQ(proxy.Open(), 29705);
  EXPECT_EQ(log, Log(3, "OpenFile(http://sp/sites/q/Plan.lvp|14.0)"));
  // Three opens with two texts each: the message before the call and an empty text after it, also
  // when the open failed.
  ASSERT_EQ(views.statusTexts.size(), 6u);
  for (std::size_t i = 0; i < 6; i += 2) {
    EXPECT_EQ(views.statusTexts[i], "Opening Project '" + test::Quoted("http://sp/sites/q/Plan.lvp") + "'");
    EXPECT_EQ(views.statusTexts[i + 1], "");
  }
  // Without a service, Open returns 0 and does nothing that fails.
  CSharepointProjectServiceProxy without(url, u"14.0", nullptr, &views);
  EXPECT_EQ(without.Open(), 0);
}

}  // namespace
}  // namespace presenters::test
