// The actions one by one: every code of each action's table with its link, and the work
// each does on the run's context.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "presenters/dialogs/ResultInfo.h"
#include "presenters/tests/workflows/WorkflowTestSupport.h"
#include "presenters/workflows/CloseProjectResult.h"
#include "presenters/workflows/OpenActions.h"
#include "presenters/workflows/QueryActions.h"
#include "presenters/workflows/RepositoryActions.h"
#include "presenters/workflows/SaveActions.h"
#include "presenters/workflows/UploadActions.h"
#include "presenters/workflows/ViewModelCodes.h"

namespace presenters::test {
namespace {

// Shared bench for the action tests. To() makes the links an action can take, Execute() runs the
// action on a fresh context and copies what is left into the fields, and the checks compare those
// fields and run.log. The log, the result and the state of the fakes carry over from one Execute
// to the next, so tests clear or set them between runs.
struct ActionTest : ::testing::Test {
  // A probe named after the link it stands for.
  IAction* To(const std::string& name) {
    // The probes are held through unique_ptr, so their addresses stay put while the vector grows,
    // and an action may keep the bare pointer for the rest of the test.
    probes.push_back(std::make_unique<Probe>(run.log, name));
    return probes.back().get();
  }
  // Runs the action on a context with the current record (an uploaded one unless given)
  // and, when asked, a new record; `prepare` may change the context first.
  void Execute(IAction& action, std::function<void(CActionArgs&)> prepare = {}) {
    // A record put into `current` serves one run: it is moved into the context here, and the next
    // run gets an uploaded record again unless the test sets another.
    CActionArgs args(&result, current ? std::move(current) : run.UploadedRecord(), &run.edition.window);
    if (prepare) prepare(args);
    action.Execute(&args);
    // The context dies with this function, so everything a test looks at is copied out. If the
    // action throws, the fields keep the values of the run before.
    after = *args.GetProjectInfo();
    // A run without a new record leaves newAfter as it was, so a check for null is meaningful only
    // until some run in the same test has produced a record.
    if (args.GetNewProjectInfo()) newAfter = std::make_unique<CTessarinProjectInfo>(*args.GetNewProjectInfo());
    skipSave = args.GetValue(kSkipSaveLocallyKey);
    dirtyKey = args.GetValue(kDirtyInMemoryKey);
    checkInId = args.GetValue(kCheckInProjectIdKey);
    folderId = args.GetValue(kFolderIdKey);
  }
  // The links that server requests have in common. A test adds the ones its action has beyond
  // these.
  void WireServerEnds(CServerAction& action) {
    action.SetAuthorizationFailedAction(To("authorizationFailed"));
    action.SetLostCommunicationAction(To("lostCommunication"));
    action.SetServerErrorAction(To("serverError"));
    action.SetUnexpectedResultAction(To("unexpected"));
  }
  void WireUploadEnds(CFileUploadAction& action) {
    WireServerEnds(action);
    action.SetFileRejectedAction(To("fileRejected"));
    action.SetFileRejected2Action(To("fileRejected2"));
    action.SetFileRejected3Action(To("fileRejected3"));
    action.SetWrongRepositoryForProjectAction(To("wrongRepositoryForProject"));
    action.SetWrongRepositoryForTemplateAction(To("wrongRepositoryForTemplate"));
    action.SetNoFilesFoundAction(To("noFilesFound"));
  }
  std::unique_ptr<CTessarinProjectInfo> NewRecord(const std::u16string& itemId, const std::u16string& serverPath) {
    return CTessarinProjectInfoFactory(&run.edition.window).CreateRepositoryProjectInfo(itemId, serverPath, false);
  }

  WorkflowRun run;
  std::vector<std::unique_ptr<Probe>> probes;
  CCloseProjectResultInfo result;
  std::unique_ptr<CTessarinProjectInfo> current;
  CTessarinProjectInfo after;
  std::unique_ptr<CTessarinProjectInfo> newAfter;
  std::u16string skipSave, dirtyKey, checkInId, folderId;
};

// ---- Questions ----

struct QuestionRow {
  const char* what;
  std::function<IAction*(ActionTest&)> make;
  // The script for the fake questions: the name of the question and the answer it gets. It is
  // empty for rows where no answer is needed.
  std::vector<Answer> answers;
  Log expected;
};

TEST_F(ActionTest, EachQuestionTakesTheLinkOfItsAnswer) {
  IDependencyResolver* r = &run.edition.window;
  auto saveAs = [r](ActionTest& t, auto* action) {
    action->SetSaveAsAction(t.To("saveAs"));
    action->SetDiscardAction(t.To("discard"));
    return action;
  };
  // Keeps the rows' actions alive until the test ends. keep() takes ownership but returns the
  // concrete type, so that the link setters can still be called.
  std::vector<std::unique_ptr<IAction>> owned;
  auto keep = [&owned](auto* action) {
    owned.emplace_back(action);
    return action;
  };
  // Closing this question without a choice gives 0, which leads to another try; the recovery file
  // needs an explicit 1.
  auto lostConnection = [&](ActionTest& t) -> IAction* {
    auto* a = keep(new CQueryLostCommunicationAction(r));
    a->SetTryAgainAction(t.To("tryAgain"));
    a->SetSaveRecoveryFileAction(t.To("saveRecoveryFile"));
    return a;
  };
  auto relatedCheck = [&](bool open) {
    // `open` is copied because it is a parameter of the outer lambda and is gone by the time the
    // loop calls this one.
    return [&, open](ActionTest& t) -> IAction* {
      t.run.related.open = open;
      auto* a = keep(new CRelatedDocumentCheckAction(r));
      a->SetContinueAction(t.To("continue"));
      a->SetCancelAction(t.To("cancel"));
      return a;
    };
  };
  const QuestionRow rows[] = {
      {"checked out, save as",
       [&](ActionTest& t) { return saveAs(t, keep(new CQueryAlreadyCheckedOutAction(r))); },
       {{"CheckedOut?", 1}},
       {"CheckedOut?", "->saveAs"}},
      {"checked out, discard",
       [&](ActionTest& t) { return saveAs(t, keep(new CQueryAlreadyCheckedOutAction(r))); },
       {{"CheckedOut?", 0}},
       {"CheckedOut?", "->discard"}},
      {"deleted, save as",
       [&](ActionTest& t) { return saveAs(t, keep(new CQueryItemDoesNotExistAction(r))); },
       {{"Deleted?", 1}},
       {"Deleted?", "->saveAs"}},
      {"duplicate, cancel",
       [&](ActionTest& t) {
         auto* a = keep(new CQueryDuplicateDataAction(r));
         a->SetContinueAction(t.To("continue"));
         a->SetCancelAction(t.To("cancel"));
         return a;
       },
       {{"Duplicate?", 0}},
       {"Duplicate?", "->cancel"}},
      {"lost connection closed without a choice",
       lostConnection,
       {{"LostConnection?", 0}},
       {"LostConnection?", "->tryAgain"}},
      {"lost connection, recovery file",
       lostConnection,
       {{"LostConnection?", 1}},
       {"LostConnection?", "->saveRecoveryFile"}},
      {"related document open, no", relatedCheck(true), {{"RelatedOpen?", daNo}}, {"RelatedOpen?", "->cancel"}},
      {"related document open, yes", relatedCheck(true), {{"RelatedOpen?", daYes}}, {"RelatedOpen?", "->continue"}},
      {"no related document open: no question", relatedCheck(false), {}, {"->continue"}},
      {"a view refuses to close",
       [&](ActionTest& t) {
         t.run.questions.canClose = false;
         auto* a = keep(new CActiveToolCheckAction(r));
         a->SetCanCloseAction(t.To("canClose"));
         a->SetCannotCloseAction(t.To("cannotClose"));
         return a;
       },
       {},
       {"->cannotClose"}},
      {"a notice keeps the code",
       [&](ActionTest& t) {
         // This row has to stay last, because the check after the loop reads the code set here.
         t.result.SetResultCode(29160);
         auto* a = keep(new CConfirmAction(r, 9028, mbtWarning));
         a->SetNextAction(t.To("next"));
         return a;
       },
       {},
       {"Notice(9028)", "->next"}},
  };
  for (const QuestionRow& row : rows) {
    SCOPED_TRACE(row.what);
    run.log.clear();
    run.questions.answers.assign(row.answers.begin(), row.answers.end());
    IAction* action = row.make(*this);
    Execute(*action);
    EXPECT_EQ(run.log, row.expected);
  }
  EXPECT_EQ(result.GetResultCode(), 29160) << "the notice recorded nothing";
}

TEST_F(ActionTest, TheSaveQuestionNamesTheProjectAndNoSkipsTheLocalSave) {
  CQuerySaveAction question(&run.edition.window);
  question.SetSaveAction(To("save"));
  question.SetDiscardAction(To("discard"));
  question.SetCancelAction(To("cancel"));
  // The question has a link for each of these answers, but daNo is the one that also stores "true"
  // under the skip key, which CSaveLocallyAction reads to pass over the save.
  const std::pair<int, const char*> answers[] = {{daYes, "->save"}, {daCancel, "->cancel"}, {daNo, "->discard"}};
  for (const auto& [answer, link] : answers) {
    run.log.clear();
    run.questions.answers = {{"Save?", answer}};
    Execute(question);
    EXPECT_EQ(run.log, Log({"Save?", link}));
    EXPECT_EQ(skipSave, answer == daNo ? u"true" : u"");
  }
  EXPECT_NE(run.questions.lastMessage.find("'/Plans/Old.lvp'"), std::string::npos) << run.questions.lastMessage;

  run.log.clear();
  // daOk matches none of the three links, so the question is logged and nothing follows. The
  // default record has no server path, and the message falls back to 'Untitled'.
  run.questions.answers = {{"Save?", daOk}};
  current = std::make_unique<CTessarinProjectInfo>();
  Execute(question);
  EXPECT_EQ(run.log, Log({"Save?"})) << "an answer the question does not know ends the run";
  EXPECT_NE(run.questions.lastMessage.find("'Untitled'"), std::string::npos) << run.questions.lastMessage;
}

// Tried first with a new record in the context, where the mark goes to it and the current record
// stays writable, then without one, where the current record is marked. The code 29304 is cleared
// by either answer, so it is set again before the refusal.
TEST_F(ActionTest, YesToTheReadOnlyOfferMarksTheNewRecordElseTheCurrentOne) {
  CQueryOpenReadOnlyAction question(&run.edition.window);
  question.SetOpenReadOnlyAction(To("openReadOnly"));
  question.SetCancelAction(To("cancel"));
  result.SetResultCode(29304);
  run.questions.answers = {{"ReadOnly?", daYes}};
  Execute(question, [&](CActionArgs& args) { args.SetNewProjectInfo(NewRecord(u"item-9", u"/A/B.lvp")); });
  EXPECT_TRUE(newAfter->GetReadOnly());
  EXPECT_FALSE(after.GetReadOnly());
  EXPECT_EQ(result.GetResultCode(), 0);

  run.questions.answers = {{"ReadOnly?", daYes}};
  Execute(question);
  EXPECT_TRUE(after.GetReadOnly());
  result.SetResultCode(29304);
  run.questions.answers = {{"ReadOnly?", daNo}};
  Execute(question);
  EXPECT_EQ(result.GetResultCode(), 0);
  EXPECT_EQ(run.log.back(), "->cancel");
}

TEST_F(ActionTest, QuestionsNeedTheirCallbacks) {
  run.edition.window.Omit(IID_IViewCloseQueryCallback);
  // The callback is looked up in the constructor, so a missing one shows when the action is built
  // and not when it runs.
  EXPECT_THROW(CActiveToolCheckAction action(&run.edition.window), std::runtime_error);
  // Here a missing interface is no error: the action falls back to a checker that finds no related
  // document open, and the run continues.
  run.edition.window.Omit(IID_IRelatedDocumentInfo);
  CRelatedDocumentCheckAction ownChecker(&run.edition.window);  // makes its own checker
  ownChecker.SetContinueAction(To("continue"));
  Execute(ownChecker);
  EXPECT_EQ(run.log, Log({"->continue"}));
}

// ---- Repository requests ----

struct CodeRow {
  // One server answer and what must come of it: the code the fake returns, the code recorded in
  // the result and the link taken.
  int serverCode;
  int resultCode;
  const char* link;
};

// Nine answers map to nine codes and nine links, one to one. Each run must log a single request
// for the current record's item, followed by one link.
TEST_F(ActionTest, CheckOutCodes) {
  CCheckOutAction action(&run.edition.window);
  WireServerEnds(action);
  action.SetSucceededAction(To("succeeded"));
  action.SetItemNotFoundAction(To("itemNotFound"));
  action.SetAlreadyCheckedOutAction(To("alreadyCheckedOut"));
  action.SetCheckedOutToAnotherUserAction(To("checkedOutToAnotherUser"));
  action.SetInvalidDataAction(To("invalidData"));
  action.SetFolderAction(To("folder"));
  const CodeRow rows[] = {{1101, 0, "succeeded"},
                          {1200, 29300, "invalidData"},
                          {1201, 29301, "folder"},
                          {1202, 29302, "itemNotFound"},
                          {1203, 29303, "alreadyCheckedOut"},
                          {1205, 29304, "checkedOutToAnotherUser"},
                          {1102, 29305, "lostCommunication"},
                          {1103, 29306, "authorizationFailed"},
                          {1104, 29307, "serverError"}};
  for (const CodeRow& row : rows) {
    run.log.clear();
    // One code for one run: once the list is used up the fake answers success, which the runs
    // after the tables in other tests rely on.
    run.repository.codes["CheckOut"] = {row.serverCode};
    Execute(action);
    EXPECT_EQ(result.GetResultCode(), row.resultCode) << row.serverCode;
    EXPECT_EQ(run.log, Log({"CheckOut(11111111-aaaa-bbbb-cccc-000000000001)", std::string("->") + row.link}));
  }
}

TEST_F(ActionTest, CheckInCodesAndTheItemsItGivesBack) {
  CCheckInAction context(&run.edition.window, ECheckInMode::kContext);
  CCheckInAction record(&run.edition.window, ECheckInMode::kRecord);
  for (CCheckInAction* action : {&context, &record}) {
    WireServerEnds(*action);
    action->SetSucceededAction(To("succeeded"));
    action->SetInvalidDataAction(To("invalidData"));
    action->SetItemErrorAction(To("itemError"));
    action->SetCheckedOutToAnotherUserAction(To("checkedOutToAnotherUser"));
  }
  // 1201 and 1202 share the itemError link and are told apart by their codes, 29601 and 29602.
  // 1203, which has a link of its own at check-out, counts as a server error here.
  const CodeRow rows[] = {{1101, 0, "succeeded"},
                          {1200, 29600, "invalidData"},
                          {1201, 29601, "itemError"},
                          {1202, 29602, "itemError"},
                          {1205, 29603, "checkedOutToAnotherUser"},
                          {1102, 29604, "lostCommunication"},
                          {1103, 29605, "authorizationFailed"},
                          {1203, 29606, "serverError"}};
  for (const CodeRow& row : rows) {
    run.log.clear();
    run.repository.codes["CheckIn"] = {row.serverCode};
    Execute(record);
    EXPECT_EQ(result.GetResultCode(), row.resultCode) << row.serverCode;
    EXPECT_EQ(run.log, Log({"CheckIn(11111111-aaaa-bbbb-cccc-000000000001)", std::string("->") + row.link}));
  }
  run.log.clear();
  Execute(context);
  EXPECT_EQ(run.log, Log({"->succeeded"})) << "nothing under CHECK_IN_PROJECT_ID: nothing sent";
  EXPECT_EQ(result.GetResultCode(), 0);
  run.log.clear();
  Execute(context, [](CActionArgs& args) { args.SetValue(kCheckInProjectIdKey, u"item-7"); });
  EXPECT_EQ(run.log, Log({"CheckIn(item-7)", "->succeeded"}));
  run.log.clear();
  // The record has an item id, so it is the read-only mark alone that keeps the request from being
  // sent.
  current = run.UploadedRecord();
  current->SetReadOnly(true);
  Execute(record);
  EXPECT_EQ(run.log, Log({"->succeeded"})) << "a read-only project is not checked in";
}

TEST_F(ActionTest, DownloadCodesAndTheFolderReported) {
  CDownloadFileAction action(&run.edition.window, EDownloadMode::kProject);
  WireServerEnds(action);
  action.SetSucceededAction(To("succeeded"));
  action.SetItemNotFoundAction(To("itemNotFound"));
  action.SetFolderNotAccessibleAction(To("folderNotAccessible"));
  action.SetInvalidIdAction(To("invalidId"));
  action.SetInvalidResponseAction(To("invalidResponse"));
  // 1104 has its own code and link here, 29505 and invalidResponse, where check-out treats it as a
  // server error; 1600 is the unexpected answer that ends in serverError.
  const CodeRow rows[] = {{1101, 0, "succeeded"},
                          {1300, 29503, "itemNotFound"},
                          {1301, 29502, "invalidId"},
                          {1302, 29504, "folderNotAccessible"},
                          {1104, 29505, "invalidResponse"},
                          {1102, 29500, "lostCommunication"},
                          {1103, 29501, "authorizationFailed"},
                          {1600, 29510, "serverError"}};
  for (const CodeRow& row : rows) {
    run.log.clear();
    run.repository.codes["Download"] = {row.serverCode};
    Execute(action);
    EXPECT_EQ(result.GetResultCode(), row.resultCode) << row.serverCode;
    EXPECT_EQ(run.log, Log({"Download(11111111-aaaa-bbbb-cccc-000000000001)", std::string("->") + row.link}));
  }
  EXPECT_EQ(result.GetValue(kResultFolderValue), run.edition.edition.download) << "a folder below the download folder";

  // The uploaded record's copy lies below the download folder, and that folder itself is reported.
  // This copy lies elsewhere, so the folder that holds it is reported, with its trailing
  // separator.
  const std::string elsewhere = lvtest::FreshFolder("Elsewhere");
  current = std::make_unique<CTessarinProjectInfo>();
  current->SetLocalPath(platform::FromUtf8(elsewhere + "Plan.lvp"));
  run.repository.codes["Download"] = {1302};
  Execute(action);
  EXPECT_EQ(result.GetValue(kResultFolderValue), platform::FromUtf8(elsewhere));

  // Template mode takes the id from the run's values and downloads into the new record, so both
  // are set up in the context. The links not wired here are not reached because the download
  // succeeds.
  CDownloadFileAction templates(&run.edition.window, EDownloadMode::kTemplate);
  templates.SetSucceededAction(To("succeeded"));
  run.log.clear();
  Execute(templates, [&](CActionArgs& args) {
    args.SetValue(kOpenTemplateIdKey, u"template-1");
    args.SetNewProjectInfo(CTessarinProjectInfoFactory(&run.edition.window).CreateBlankProjectInfo());
  });
  EXPECT_EQ(run.log, Log({"Download(template-1)", "->succeeded"}));
  EXPECT_EQ(newAfter->GetFileTime(), groundwork::FileGetTime(newAfter->GetLocalPath())) << "the copy's time";
  EXPECT_GT(newAfter->GetFileTime(), 0);
}

TEST_F(ActionTest, TheFriendlyPathFollowsTheRepositoryNameUnchanged) {
  // Storing changes the server path of the new record that is already there; creating replaces
  // that record with one built from the path.
  CGetFriendlyServerPathAction store(&run.edition.window, EServerPathMode::kStoreInNewRecord);
  CGetFriendlyServerPathAction create(&run.edition.window, EServerPathMode::kCreateRecord);
  for (CGetFriendlyServerPathAction* action : {&store, &create}) {
    WireServerEnds(*action);
    action->SetSucceededAction(To("succeeded"));
    action->SetItemNotFoundAction(To("itemNotFound"));
    action->SetInvalidIdAction(To("invalidId"));
  }
  const CodeRow rows[] = {{1900, 29400, "invalidId"},
                          {1901, 29401, "itemNotFound"},
                          {1102, 29402, "lostCommunication"},
                          {1103, 29403, "authorizationFailed"},
                          {1302, 29404, "serverError"}};
  for (const CodeRow& row : rows) {
    run.log.clear();
    run.repository.codes["Path"] = {row.serverCode};
    Execute(store);
    EXPECT_EQ(result.GetResultCode(), row.resultCode);
    EXPECT_EQ(run.log.back(), std::string("->") + row.link);
  }
  run.repository.path = u"Plans/Q3.lvp";
  Execute(store, [&](CActionArgs& args) { args.SetNewProjectInfo(NewRecord(u"item-2", u"")); });
  // The repository name and the path are joined with no separator: "Project Repository" and
  // "Plans/Q3.lvp" give "Project RepositoryPlans/Q3.lvp".
  EXPECT_EQ(newAfter->GetServerPath(), u"Project RepositoryPlans/Q3.lvp");
  EXPECT_EQ(after.GetServerPath(), u"/Plans/Old.lvp") << "the current record keeps its path";

  Execute(create, [&](CActionArgs& args) {
    // The replaced record's item id and read-only mark must be carried into the new one. Its local
    // file name comes from the last part of the path, Q3.lvp.
    auto record = NewRecord(u"item-3", u"");
    record->SetReadOnly(true);
    args.SetNewProjectInfo(std::move(record));
  });
  EXPECT_EQ(newAfter->GetServerPath(), u"Project RepositoryPlans/Q3.lvp");
  EXPECT_EQ(newAfter->GetDashboardId(), u"item-3");
  EXPECT_TRUE(newAfter->GetReadOnly());
  EXPECT_EQ(FileNameOf(newAfter->GetLocalPath()), "Q3.lvp") << "the new record is named after the item";
}

TEST_F(ActionTest, ThePathActionThatCannotMakeARecordFailsAndKeepsTheEarlierOne) {
  CGetFriendlyServerPathAction create(&run.edition.window, EServerPathMode::kCreateRecord);
  WireServerEnds(create);
  create.SetSucceededAction(To("succeeded"));
  Execute(create, [&](CActionArgs& args) {
    args.SetNewProjectInfo(NewRecord(u"item-3", u""));
    // Changed after NewRecord has run, so the earlier record still gets its folder and the
    // action's own attempt is the one that fails. No folder can be created below /proc.
    run.edition.edition.download = u"/proc/no-such-folder/";
  });
  EXPECT_EQ(result.GetResultCode(), 29504);
  // 29504 is the code that a download reports with its folderNotAccessible link. This action takes
  // serverError for it, and the context keeps the record it had.
  EXPECT_EQ(run.log.back(), "->serverError");
  EXPECT_EQ(newAfter->GetDashboardId(), u"item-3");
}

// The value stored here is what CCheckInAction in context mode sends. For a read-only project
// nothing is stored, and that check-in then succeeds without a request.
TEST_F(ActionTest, TheCheckInIdIsKeptOnlyForAWritableUploadedProject) {
  CSetCheckInIdAction action;
  action.SetNextAction(To("next"));
  Execute(action);
  EXPECT_EQ(checkInId, u"11111111-aaaa-bbbb-cccc-000000000001");
  current = run.UploadedRecord();
  current->SetReadOnly(true);
  Execute(action);
  EXPECT_EQ(checkInId, u"");
}

// ---- Upload and overwrite ----

TEST_F(ActionTest, OverwriteCodes) {
  COverwriteProjectAction action(&run.edition.window);
  WireUploadEnds(action);
  action.SetSucceededAction(To("succeeded"));
  action.SetItemNotFoundAction(To("itemNotFound"));
  action.SetCheckedOutToAnotherUserAction(To("checkedOutToAnotherUser"));
  action.SetInvalidIdAction(To("invalidId"));
  action.SetNotAFileAction(To("notAFile"));
  // These codes come from the request itself, so the log shows no poll after them. 1600 ends as
  // serverError here, while an upload reports it as nameExists.
  const CodeRow rows[] = {{1501, 29150, "invalidId"},         {1502, 29151, "itemNotFound"},
                          {1503, 29162, "notAFile"},          {1504, 29163, "checkedOutToAnotherUser"},
                          {1505, 29153, "fileRejected"},      {1506, 29154, "fileRejected2"},
                          {1507, 29155, "fileRejected3"},     {1508, 29175, "noFilesFound"},
                          {1102, 29165, "lostCommunication"}, {1103, 29166, "authorizationFailed"},
                          {1600, 29160, "serverError"}};
  for (const CodeRow& row : rows) {
    run.log.clear();
    run.repository.codes["Overwrite"] = {row.serverCode};
    Execute(action);
    EXPECT_EQ(result.GetResultCode(), row.resultCode) << row.serverCode;
    EXPECT_EQ(run.log, Log({"Overwrite(11111111-aaaa-bbbb-cccc-000000000001)", std::string("->") + row.link}));
  }
  run.log.clear();
  // The job is still running at the first poll and finished at the second, hence two polls in the
  // log.
  run.repository.codes["Poll"] = {0, 1101};
  current = run.UploadedRecord();
  // A stale time, so that the equality below shows that a successful overwrite refreshed it from
  // the file.
  current->SetFileTime(1);
  Execute(action);
  EXPECT_EQ(run.log,
            Log({"Overwrite(11111111-aaaa-bbbb-cccc-000000000001)", "Poll(job-1)", "Poll(job-1)", "->succeeded"}));
  EXPECT_EQ(after.GetFileTime(), groundwork::FileGetTime(after.GetLocalPath()));
  EXPECT_EQ(run.edition.window.Calls().front(), "ShowProgressDialog()");
}

TEST_F(ActionTest, UploadCodesAndTheNewItemsId) {
  CUploadProjectAction action(&run.edition.window);
  WireUploadEnds(action);
  action.SetSucceededAction(To("succeeded"));
  action.SetNameExistsAction(To("nameExists"));
  action.SetFolderNotFoundAction(To("folderNotFound"));
  action.SetInvalidIdAction(To("invalidId"));
  action.SetNotAFolderAction(To("notAFolder"));
  action.SetUploadRefusedAction(To("uploadRefused"));
  const CodeRow rows[] = {{1601, 29150, "invalidId"},
                          {1600, 29152, "nameExists"},
                          {1602, 29167, "folderNotFound"},
                          {1603, 29171, "notAFolder"},
                          {1605, 29153, "fileRejected"},
                          {1608, 29172, "wrongRepositoryForProject"},
                          {1609, 29173, "wrongRepositoryForTemplate"},
                          {1610, 29174, "uploadRefused"},
                          {1611, 29175, "noFilesFound"},
                          {1102, 29165, "lostCommunication"},
                          {1103, 29166, "authorizationFailed"},
                          {1502, 29159, "serverError"}};
  for (const CodeRow& row : rows) {
    run.log.clear();
    run.repository.codes["Upload"] = {row.serverCode};
    Execute(action);
    EXPECT_EQ(result.GetResultCode(), row.resultCode) << row.serverCode;
    EXPECT_EQ(run.log, Log({"Upload()", std::string("->") + row.link})) << "no FOLDER_ID: an empty folder id";
    EXPECT_EQ(after.GetDashboardId(), u"11111111-aaaa-bbbb-cccc-000000000001") << "a failed upload changes nothing";
  }
  run.log.clear();
  // With a new record in the context, that record is uploaded. It has no item id until the job
  // reports one, and its file is written first because its time is read once the upload is done.
  Execute(action, [&](CActionArgs& args) {
    args.SetValue(kFolderIdKey, u"folder-5");
    args.SetNewProjectInfo(CTessarinProjectInfoFactory(&run.edition.window).CreateNewFileProjectInfo(u"Q4.lvp"));
    WriteEditionFile(args.GetNewProjectInfo()->GetLocalPath());
  });
  EXPECT_EQ(run.log, Log({"Upload(folder-5)", "Poll(job-2)", "->succeeded"}));
  EXPECT_EQ(newAfter->GetDashboardId(), run.repository.newItemId);
  EXPECT_EQ(newAfter->GetFileTime(), groundwork::FileGetTime(newAfter->GetLocalPath()));
}

TEST_F(ActionTest, AnUploadWithoutABatchFactoryRaisesBeforeSending) {
  run.edition.window.Omit(IID_IActionBatchFactory);
  // The construction stands outside EXPECT_THROW: the missing factory is no error until the action
  // runs, and then it stops the action before the upload request.
  CUploadProjectAction action(&run.edition.window);
  EXPECT_THROW(Execute(action), std::runtime_error);
  EXPECT_TRUE(run.log.empty());
}

// ---- Saves and their state ----

TEST_F(ActionTest, SaveOrSaveAs) {
  CSaveOrSaveAsAction action;
  action.SetSaveAction(To("save"));
  action.SetSaveAsAction(To("saveAs"));
  // Five runs in the order of the log below: a plain uploaded project is saved; "true" forces
  // save-as; "TRUE" does not, since the value is compared exactly; a read-only project and one
  // without an item id go to save-as.
  Execute(action);
  Execute(action, [](CActionArgs& args) { args.SetValue(kForceSaveAsKey, u"true"); });
  Execute(action, [](CActionArgs& args) { args.SetValue(kForceSaveAsKey, u"TRUE"); });
  current = run.UploadedRecord();
  current->SetReadOnly(true);
  Execute(action);
  current = run.UploadedRecord();
  current->SetDashboardId(u"");
  Execute(action);
  EXPECT_EQ(run.log, Log({"->save", "->saveAs", "->save", "->saveAs", "->saveAs"}));
}

TEST_F(ActionTest, TheLocalSaveKeepsTheFirstDirtyStateAndItsCode) {
  CSaveLocallyAction action(&run.edition.window);
  action.SetSucceededAction(To("succeeded"));
  action.SetFailedAction(To("failed"));
  // The dirty state is written into the run's values for a later rollback, which uses it to mark
  // the project dirty again.
  run.runtime.dirty = true;
  Execute(action);
  EXPECT_EQ(dirtyKey, u"true");
  EXPECT_EQ(run.log, Log({"SaveProject(Old.lvp)", "->succeeded"}));

  run.log.clear();
  Execute(action, [](CActionArgs& args) { args.SetValue(kDirtyInMemoryKey, u"false"); });
  EXPECT_EQ(dirtyKey, u"false") << "written once per run";

  run.log.clear();
  run.projects.saveStatuses = {3};
  Execute(action);
  EXPECT_EQ(result.GetResultCode(), 29101);
  EXPECT_EQ(run.log.back(), "->failed");

  run.log.clear();
  // Skipping leaves out both the save and the note of the dirty state, resets the code left by the
  // failed run and goes on as a success.
  Execute(action, [](CActionArgs& args) { args.SetValue(kSkipSaveLocallyKey, u"true"); });
  EXPECT_EQ(run.log, Log({"->succeeded"}));
  EXPECT_EQ(result.GetResultCode(), 0);
  EXPECT_EQ(dirtyKey, u"");
}

TEST_F(ActionTest, DirtyInMemoryAndOnDisk) {
  CProjectDirtyInMemoryAction memory(&run.edition.window);
  memory.SetDirtyAction(To("dirty"));
  memory.SetCleanAction(To("clean"));
  Execute(memory);
  current = run.UploadedRecord();
  current->SetRecovered(true);
  Execute(memory);
  EXPECT_EQ(run.log, Log({"->clean", "->dirty"}));

  CProjectDirtyOnDiskAction disk;
  disk.SetDirtyAction(To("dirty"));
  disk.SetCleanAction(To("clean"));
  run.log.clear();
  const double noon = 45000.5;                          // far from a rounding step of the eighth place
  // The times are compared to eight decimals: 45000.499999999 rounds to 45000.5 and is clean,
  // while 45000.49999 stays different and is dirty.
  for (double recorded : {noon - 1e-9, noon - 1e-5}) {  // beyond the eighth place, then within
    current = run.UploadedRecord();
    groundwork::FileSetTime(current->GetLocalPath(), noon);
    ASSERT_EQ(groundwork::FileGetTime(current->GetLocalPath()), noon);
    current->SetFileTime(recorded);
    Execute(disk);
  }
  EXPECT_EQ(run.log, Log({"->clean", "->dirty"}));
}

TEST_F(ActionTest, TheSaveDialogMakesTheTargetRecord) {
  CSaveDialogAction dialog(&run.edition.window);
  dialog.SetOverwriteAction(To("overwrite"));
  dialog.SetNewFileAction(To("newFile"));
  dialog.SetCancelAction(To("cancel"));
  result.SetResultCode(29152);
  run.questions.answers = {{"SaveDialog", 0}};
  Execute(dialog);
  EXPECT_EQ(result.GetResultCode(), 0) << "a cancelled dialog records success";

  // An accepted dialog with an item id means overwriting that item. In the run after this one the
  // id is empty and a folder is given, so the record stays without an id and the folder goes into
  // the run's values for the upload.
  run.questions.answers = {{"SaveDialog", 1, u"Q4.lvp", u"item-4"}};
  Execute(dialog);
  EXPECT_EQ(newAfter->GetDashboardId(), u"item-4");
  EXPECT_EQ(FileNameOf(newAfter->GetLocalPath()), "Q4.lvp");

  run.questions.answers = {{"SaveDialog", 1, u"Q5.lvp", u"", u"folder-2"}};
  Execute(dialog);
  EXPECT_EQ(newAfter->GetDashboardId(), u"");
  EXPECT_EQ(folderId, u"folder-2");
  EXPECT_EQ(run.log, Log({"SaveDialog", "->cancel", "SaveDialog", "->overwrite", "SaveDialog", "->newFile"}));

  run.log.clear();
  // The action needs the proxy before it can show the dialog at all: neither the dialog nor a link
  // is logged.
  run.repository.makeProxy = false;
  Execute(dialog);
  EXPECT_TRUE(run.log.empty()) << "without a repository proxy the run ends";
}

TEST_F(ActionTest, ASaveTargetWithoutALocalFolderIsNotSavedOverTheOpenProject) {
  CSaveDialogAction dialog(&run.edition.window);
  dialog.SetCancelAction(To("cancel"));
  // Built before the download folder is changed, since the uploaded record's own copy lies below
  // that folder.
  current = run.UploadedRecord();
  run.edition.edition.download = u"/proc/no-such-folder/";
  run.questions.answers = {{"SaveDialog", 1, u"Q5.lvp", u"", u"folder-2"}};
  Execute(dialog);
  // The dialog was accepted, but no record can be made for the target. The run leaves through
  // cancel with 29504 and no new record, so that no later action saves onto the open project's
  // file.
  EXPECT_EQ(result.GetResultCode(), 29504);
  EXPECT_EQ(result.GetValue(kResultFolderValue), u"/proc/no-such-folder/");
  EXPECT_EQ(newAfter, nullptr);
  EXPECT_EQ(run.log.back(), "->cancel");
}

TEST_F(ActionTest, ARollbackRestoresTheProjectBeforeTheRunAndDeletesTheNewFolder) {
  CRollbackAction rollback(&run.edition.window);
  rollback.SetNextAction(To("next"));
  Execute(rollback);
  EXPECT_EQ(run.log, Log({"->next"})) << "nothing to undo without a new record";

  run.log.clear();
  std::u16string newPath;
  // The log below fixes the order: the project is saved back to its old copy, its time stamp is
  // set, and the dirty state stored here is restored. The new record's folder goes too, with the
  // file written into it.
  Execute(rollback, [&](CActionArgs& args) {
    args.SetValue(kDirtyInMemoryKey, u"true");
    args.SetNewProjectInfo(NewRecord(u"item-2", u"/A/New.lvp"));
    newPath = args.GetNewProjectInfo()->GetLocalPath();
    WriteEditionFile(newPath);
  });
  EXPECT_EQ(run.log, Log({"SaveProject(Old.lvp)", "SetProjectFileTimeStamp", "SetDirty(true)", "->next"}));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(platform::ToUtf8(newPath)).parent_path()));
  ASSERT_NE(newAfter, nullptr) << "the new record stays in the context";
}

// A failed open that closed the old project left none open.
TEST_F(ActionTest, ARollbackAfterAnOpenThatClosedTheProjectOpensTheOldCopyAgain) {
  CRollbackAction rollback(&run.edition.window);
  rollback.SetNextAction(To("next"));
  // With no project open, the old copy has to be opened again after the save and before the time
  // stamp is set. No dirty value is stored in this run, so SetDirty is not called.
  run.projects.open = false;
  Execute(rollback, [&](CActionArgs& args) { args.SetNewProjectInfo(NewRecord(u"item-2", u"/A/New.lvp")); });
  EXPECT_EQ(run.log, Log({"SaveProject(Old.lvp)", "OpenFile(Old.lvp)", "SetProjectFileTimeStamp", "->next"}));
  EXPECT_TRUE(run.projects.open);
}

TEST_F(ActionTest, CorruptCopyRecoveryFileTerminateAndCancelledClose) {
  CCopyCorruptFileAction copy(&run.edition.window);
  CSaveRecoveryFileAction recovery(&run.edition.window);
  CTerminateApplicationAction terminate(&run.edition.window);
  CCancelCloseProjectAction cancel;
  // The three actions are linked into one chain, so running the first runs them all. The
  // terminating action has no link after it, and the recovery file is named after the copy with
  // as_ in front.
  copy.SetNextAction(&recovery);
  recovery.SetNextAction(&terminate);
  Execute(copy);
  EXPECT_EQ(run.log, Log({"SaveCorruptFile", "DoAutoSave(as_Old.lvp)", "TerminateApplication"}));

  cancel.SetNextAction(To("next"));
  Execute(cancel);
  EXPECT_FALSE(result.GetSucceeded());
  // With a plain CResultInfo the cancel has no close result to change and must still go on to its
  // link. The context is built by hand because Execute uses the fixture's result.
  CResultInfo plain;
  CActionArgs args(&plain, run.UploadedRecord());
  run.log.clear();
  cancel.Execute(&args);
  EXPECT_EQ(run.log, Log({"->next"}));
}

// ---- Records and the open ----

TEST_F(ActionTest, TheNewRecordOfARun) {
  CCreateNewProjectInfoAction item(&run.edition.window, ENewRecordKind::kRepositoryItem);
  CCreateNewProjectInfoAction blank(&run.edition.window, ENewRecordKind::kBlank);
  for (auto* action : {&item, &blank}) {
    action->SetNextAction(To("next"));
    action->SetFailedAction(To("failed"));
  }
  Execute(item);
  EXPECT_EQ(newAfter, nullptr) << "no OPEN_PRROJECT_ID: nothing made";
  Execute(item, [](CActionArgs& args) { args.SetValue(kOpenProjectIdKey, u"item-8"); });
  EXPECT_EQ(newAfter->GetDashboardId(), u"item-8");
  EXPECT_EQ(newAfter->GetServerPath(), u"");
  EXPECT_FALSE(newAfter->GetReadOnly());
  Execute(blank);
  EXPECT_EQ(newAfter->GetDashboardId(), u"");
  EXPECT_EQ(FileNameOf(newAfter->GetLocalPath()), "Untitled.lvp");
  EXPECT_EQ(run.log, Log(3, "->next"));
}

// Without a new record the open went on with the open project's own copy.
TEST_F(ActionTest, ARecordTheFactoryCannotMakeFailsTheRun) {
  CCreateNewProjectInfoAction item(&run.edition.window, ENewRecordKind::kRepositoryItem);
  item.SetNextAction(To("next"));
  item.SetFailedAction(To("failed"));
  // Set up while the download folder still works; otherwise Execute would make its default record
  // with the broken one.
  current = run.UploadedRecord();
  run.edition.edition.download = u"/proc/no-such-folder/";
  Execute(item, [](CActionArgs& args) { args.SetValue(kOpenProjectIdKey, u"item-8"); });
  EXPECT_EQ(run.log, Log({"->failed"}));
  EXPECT_EQ(result.GetResultCode(), 29504);
  EXPECT_EQ(result.GetValue(kResultFolderValue), u"/proc/no-such-folder/");
}

TEST_F(ActionTest, OpenCodesSelectTheirLinks) {
  COpenProjectAction open(&run.edition.window);
  COpenNewProjectAction openNew(&run.edition.window);
  for (COpenProjectActionBase* action :
       {static_cast<COpenProjectActionBase*>(&open), static_cast<COpenProjectActionBase*>(&openNew)}) {
    action->SetSucceededAction(To("succeeded"));
    action->SetWrongEditionAction(To("wrongEdition"));
    action->SetFailedAction(To("failed"));
  }
  Execute(open);
  // One failing status, used up by the next open: 5 becomes 29708. The context has no new record
  // here, and COpenNewProjectAction opens Old.lvp, the current copy.
  run.projects.openStatuses = {5};
  Execute(openNew);
  EXPECT_EQ(result.GetResultCode(), 29708);
  current = run.UploadedRecord();
  // A copy written for the other edition is found out before the open, so the last run logs
  // wrongEdition without an OpenFile.
  WriteEditionFile(current->GetLocalPath(), skuTraditional);
  Execute(open);
  EXPECT_EQ(result.GetResultCode(), 29050);
  EXPECT_EQ(run.log, Log({"OpenFile(Old.lvp)", "->succeeded", "OpenFile(Old.lvp)", "->failed", "->wrongEdition"}));
}

TEST_F(ActionTest, TheRecordUpdateCommitsAndAnnouncesAndTheRecentFilesGetTheNewItem) {
  CUpdateRecentFilesAction recent(&run.edition.window);
  CUpdateProjectInfoAction announce(&run.edition.window, EProjectInfoUpdate::kAnnounce);
  CUpdateProjectInfoAction clear(&run.edition.window, EProjectInfoUpdate::kClear);
  CCloseProjectServiceProjectAction close(&run.edition.window);
  // The recent files come first in the chain because the announcing action commits the new record,
  // after which the context no longer has one to add.
  recent.SetNextAction(&announce);
  announce.SetNextAction(To("next"));
  close.SetNextAction(&clear);
  clear.SetNextAction(To("cleared"));
  Execute(recent);
  EXPECT_EQ(run.log, Log({"SetProjectInfo(11111111-aaaa-bbbb-cccc-000000000001)", "->next"}))
      << "a plain save leaves the recent files alone";
  run.log.clear();
  Execute(recent, [&](CActionArgs& args) { args.SetNewProjectInfo(NewRecord(u"item-2", u"/A/New.lvp")); });
  EXPECT_EQ(run.log, Log({"AddRecent(item-2)", "SetProjectInfo(item-2)", "->next"}));
  EXPECT_EQ(after.GetDashboardId(), u"item-2") << "committed";
  EXPECT_EQ(newAfter, nullptr);
  run.log.clear();
  Execute(close);
  EXPECT_EQ(run.log, Log({"CloseProject", "ClearProjectInfo", "->cleared"}));
}

}  // namespace
}  // namespace presenters::test
