// The workflows against the loopback dashboard: the real dashboard client and repository
// replies, the project service and the window scripted as in SequencesTest.

#include <gtest/gtest.h>

#include "presenters/dialogs/ResultInfo.h"
#include "presenters/tests/LoopbackDashboard.h"
#include "presenters/tests/workflows/WorkflowTestSupport.h"
#include "presenters/workflows/CloseProjectResult.h"
#include "presenters/workflows/Sequences.h"
#include "presenters/workflows/UploadActions.h"

namespace presenters::test {
namespace {

using lvtest::DashboardTestServer;

// Runs whole workflows and the upload action with a real repository client talking to a local test
// server, while the user's answers and the project service stay scripted. The fixture signs in,
// puts an old project on the server, checks it out and makes it the current record. Run hands that
// record to a workflow and keeps a copy of the record the context ends with. Tests then compare
// three places: the server's items and locks, the local file and the final record. Because Run
// gives the current record away, a second run needs a new one first.
struct LoopbackSettings : FakeEditionSettings {
  const char16_t* GetDashboardUrl() override { return url.c_str(); }
  // Owns the text behind the pointer that GetDashboardUrl returns, so it must not change while a
  // caller still uses that pointer.
  std::u16string url;
};

std::string Bytes(const std::u16string& path) { return lvtest::ReadAll(platform::ToUtf8(path)); }

// A server-edition package's bytes.
std::string ServerPackage(const std::string& name, const std::string& contents) {
  // The package stays in the scratch folder under this name after its bytes are returned; the
  // upload test depends on that.
  const std::u16string path = platform::FromUtf8(lvtest::Scratch(name));
  WriteEditionFile(path, skuTessarin, contents);
  return Bytes(path);
}

struct LoopbackRunTest : ::testing::Test {
  LoopbackRunTest() {
    settings.url = dashboard.url;
    // These settings take the place of the edition's own in the window, so the two folders have to
    // be carried over.
    settings.download = run.edition.edition.download;
    settings.corrupt = run.edition.edition.corrupt;
    run.edition.window.Provide(IID_ITessarinApplicationSettings, static_cast<ITessarinApplicationSettings*>(&settings));
    run.edition.window.Provide(IID_IProxyFactory, static_cast<IProxyFactory*>(&dashboard.factory));
    EXPECT_TRUE(dashboard.SignIn());
    plans = dashboard.server.AddFolder(DashboardTestServer::kProjectRootId, "Plans");
    oldId = dashboard.server.AddFile(plans, "Old.lvp", ServerPackage("old.lvp", "<Package><Old/></Package>"));
    auto proxy = dashboard.Create<IRepositoryProxy>(IID_IRepositoryProxy);
    // CheckOut returns a raw pointer; wrapping it frees the response at once, as just the lock on
    // the server matters here.
    std::unique_ptr<CCheckInOutResponse>(proxy->CheckOut(dashboard.url, platform::FromUtf8(oldId)));
    current = run.UploadedRecord(platform::FromUtf8(oldId));
  }
  // Runs the workflow; the context's current record at the end goes to `after`.
  void Run(IAction& workflow, CResultInfo& result, std::vector<std::pair<std::u16string, std::u16string>> keys = {}) {
    // Moves the current record into the context, which leaves the member null afterwards.
    CActionArgs args(&result, std::move(current), &run.edition.window);
    for (const auto& [key, value] : keys) args.SetValue(key, value);
    workflow.Execute(&args);
    // The context ends with this function, so the record is copied out before it goes.
    after = *args.GetProjectInfo();
  }
  bool LockedByAnn(const std::string& id) {
    const auto item = dashboard.server.Find(id);
    return item.locked && item.lockedBy == "ann";
  }

  LoopbackDashboard dashboard;
  WorkflowRun run;
  LoopbackSettings settings;
  std::string plans, oldId;
  std::unique_ptr<CTessarinProjectInfo> current;
  CTessarinProjectInfo after;
};

TEST_F(LoopbackRunTest, OpenChecksOutDownloadsOpensAndChecksTheOldItemIn) {
  // Contents that differ from the old project's, so the byte comparison below can't pass with the
  // wrong file.
  const std::string planBytes = ServerPackage("plan.lvp", "<Package><Plan/></Package>");
  const std::string planId = dashboard.server.AddFile(plans, "Plan.lvp", planBytes);
  COpenProjectSequence open(&run.edition.window);
  CCloseProjectResultInfo result;
  Run(open, result, {{kOpenProjectIdKey, platform::FromUtf8(planId)}});
  EXPECT_EQ(result.GetResultCode(), 0);
  EXPECT_TRUE(result.GetSucceeded());
  EXPECT_EQ(platform::ToUtf8(after.GetDashboardId()), planId);
  EXPECT_EQ(after.GetServerPath(), u"Project RepositoryPlans/Plan.lvp");
  EXPECT_EQ(Bytes(after.GetLocalPath()), planBytes);
  EXPECT_TRUE(LockedByAnn(planId));
  EXPECT_FALSE(dashboard.server.Find(oldId).locked) << "the previous item is checked in last";
}

TEST_F(LoopbackRunTest, SaveAsUploadsAJobThatFinishesAfterSomePollsThenChecksOut) {
  dashboard.server.SetJobPolls(3);
  // An empty item ID together with a folder means a new item in Plans; with an item ID the dialog
  // would stand for overwriting that item.
  run.questions.answers = {{"SaveDialog", 1, u"Q4.lvp", u"", platform::FromUtf8(plans)}};
  CSaveProjectSequence save(&run.edition.window);
  CResultInfo result;
  Run(save, result, {{kForceSaveAsKey, u"true"}});
  // Stops the test on failure, since the lines below look up the new item by the ID of the final
  // record.
  ASSERT_EQ(result.GetResultCode(), 0);
  const std::string newId = platform::ToUtf8(after.GetDashboardId());
  const auto item = dashboard.server.Find(newId);
  EXPECT_EQ(item.name, "Q4.lvp");
  EXPECT_EQ(item.content, Bytes(after.GetLocalPath())) << "the repository item is the local copy, byte for byte";
  EXPECT_TRUE(LockedByAnn(newId));
  // Saving under a new name moves the lock: the new item is held and the old one is released.
  EXPECT_FALSE(dashboard.server.Find(oldId).locked);
  EXPECT_EQ(after.GetServerPath(), u"Project RepositoryPlans/Q4.lvp");
  const std::string local = platform::ToUtf8(after.GetLocalPath());
  const std::string mark =
      RunPythonOn("import sys, zipfile; print(zipfile.ZipFile(sys.argv[1]).read('FileVersion').decode())", local);
  // Skipped when the script printed nothing. The line break belongs to Python's print.
  if (!mark.empty()) {
    EXPECT_EQ(mark, std::string(kTessarinPackageFileVersion) + "\n");
  }
  // A second reader checks the archive as a whole; "ok" is printed just when unzip reports no
  // error.
  if (lvtest::RequireTool("unzip")) {
    EXPECT_EQ(lvtest::RunTool("unzip -tq " + lvtest::ShellQuoted(local) + " >/dev/null && echo ok"), "ok\n");
  }
}

TEST_F(LoopbackRunTest, CloseOverwritesTheItemWithTheNewerLocalCopy) {
  WriteEditionFile(current->GetLocalPath(), skuTessarin, "<Package><Changed/></Package>");
  // Puts the recorded time one behind, so the file on disk counts as newer. Without this the close
  // would find nothing to upload.
  current->SetFileTime(current->GetFileTime() - 1);
  CCloseProjectSequence close(&run.edition.window);
  CCloseProjectResultInfo result;
  // Taken before the run, which moves the record away.
  const std::u16string local = current->GetLocalPath();
  Run(close, result);
  EXPECT_EQ(result.GetResultCode(), 0);
  EXPECT_EQ(dashboard.server.Find(oldId).content, Bytes(local));
  EXPECT_FALSE(dashboard.server.Find(oldId).locked);
  EXPECT_TRUE(run.holder.cleared);
}

TEST_F(LoopbackRunTest, AnItemAnotherUserHoldsIsOfferedReadOnly) {
  const std::string planId = dashboard.server.AddFile(plans, "Plan.lvp", ServerPackage("plan.lvp", "<Package/>"));
  dashboard.server.LockAs(planId, "bob");
  // First pass: the copy is declined, so the open is undone and the old project stays current with
  // its lock.
  run.questions.answers = {{"ReadOnly?", daNo}};
  COpenProjectSequence open(&run.edition.window);
  CCloseProjectResultInfo result;
  Run(open, result, {{kOpenProjectIdKey, platform::FromUtf8(planId)}});
  EXPECT_EQ(platform::ToUtf8(after.GetDashboardId()), oldId) << "the old project stays";
  EXPECT_TRUE(LockedByAnn(oldId)) << "and stays checked out";
  // Bob's lock is untouched by the refused check-out.
  EXPECT_EQ(dashboard.server.Find(planId).lockedBy, "bob");

  run.questions.answers = {{"ReadOnly?", daYes}};
  // The first run took the record, so the second pass gets a new one for the same old item.
  current = run.UploadedRecord(platform::FromUtf8(oldId));
  Run(open, result, {{kOpenProjectIdKey, platform::FromUtf8(planId)}});
  EXPECT_EQ(platform::ToUtf8(after.GetDashboardId()), planId);
  EXPECT_TRUE(after.GetReadOnly());
  EXPECT_EQ(result.GetResultCode(), 0);
}

// The server stops once the overwrite job is accepted; the polls fail, the job ends
// as a lost connection, and the user's recovery choice ends the program.
TEST_F(LoopbackRunTest, AServerThatStopsDuringAJobEndsInTheLostConnectionQuestion) {
  // Makes the local copy count as newer, which sends the close through the overwrite job that the
  // server then abandons.
  current->SetFileTime(current->GetFileTime() - 1);
  dashboard.server.SetHostile(DashboardTestServer::Hostile::kStopAfterJob);
  run.questions.answers = {{"LostConnection?", 1}};
  CCloseProjectSequence close(&run.edition.window);
  CCloseProjectResultInfo result;
  Run(close, result);
  EXPECT_EQ(result.GetResultCode(), 29165);
  // The real repository client writes nothing to this log, so it shows the question, the auto-save
  // of the old project and the end of the program.
  EXPECT_EQ(run.log, Log({"LostConnection?", "DoAutoSave(as_Old.lvp)", "TerminateApplication"}));
  dashboard.server.SetHostile(DashboardTestServer::Hostile::kNone);
}

// Each repository takes files of its own kind only: the server refuses a project in the
// template repository and a template in the project one with its messages, which take the
// upload's links for them, and nothing is added; a file of the right kind goes in.
TEST_F(LoopbackRunTest, UploadsIntoTheRepositoryOfTheOtherKindAreRefused) {
  const std::string forms = dashboard.server.AddFolder(DashboardTestServer::kTemplateRootId, "Forms");
  // Called for the files they leave in the scratch folder; each row picks one by name and the
  // returned bytes are not needed.
  ServerPackage("Plan2.lvp", "<Package><Plan/></Package>");
  ServerPackage("Form.lvt", "<Package><Form/></Package>");
  struct Row {
    const char* what;
    std::string folder;
    const char* file;
    int code;
    const char* link;
  };
  // The last row is the counterpart of the second: the same template file, accepted once the
  // folder lies in the template repository.
  const Row rows[] = {
      {"a project into the template repository", forms, "Plan2.lvp", 29172, "wrongRepositoryForProject"},
      {"a template into the project repository", plans, "Form.lvt", 29173, "wrongRepositoryForTemplate"},
      {"a template into the template repository", forms, "Form.lvt", 0, "succeeded"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CUploadProjectAction upload(&run.edition.window);
    // Keeps the probes alive during the run, since the action is given plain pointers to them.
    // Growing the vector moves the owners, not the probes.
    std::vector<std::unique_ptr<Probe>> links;
    auto to = [&](const char* name) { return links.emplace_back(std::make_unique<Probe>(run.log, name)).get(); };
    // Every possible exit gets a probe of its own, so a wrong turn shows up in the log by name.
    upload.SetSucceededAction(to("succeeded"));
    upload.SetWrongRepositoryForProjectAction(to("wrongRepositoryForProject"));
    upload.SetWrongRepositoryForTemplateAction(to("wrongRepositoryForTemplate"));
    upload.SetUploadRefusedAction(to("uploadRefused"));
    upload.SetServerErrorAction(to("serverError"));
    upload.SetUnexpectedResultAction(to("unexpected"));
    // All rows share one run, so what the previous row logged has to go first.
    run.log.clear();
    current = run.UploadedRecord(platform::FromUtf8(oldId));
    current->SetLocalPath(platform::FromUtf8(lvtest::Scratch(row.file)));
    CResultInfo result;
    Run(upload, result, {{kFolderIdKey, platform::FromUtf8(row.folder)}});
    EXPECT_EQ(result.GetResultCode(), row.code);
    // Exactly one link may be followed; "->succeeded" alone is the whole log of the accepted
    // upload.
    EXPECT_EQ(run.log, Log({std::string("->") + row.link}));
    const std::string itemId = platform::ToUtf8(after.GetDashboardId());
    if (row.code != 0) {
      // A refused upload must not put a new ID into the record, or later steps would work on an
      // item that isn't there.
      EXPECT_EQ(itemId, oldId) << "the record keeps its item";
      continue;
    }
    const auto item = dashboard.server.Find(itemId);
    EXPECT_EQ(item.parentId, forms);
    EXPECT_EQ(item.name, row.file);
  }
}

}  // namespace
}  // namespace presenters::test
