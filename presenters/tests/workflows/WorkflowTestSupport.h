/*
 * Replaces the services, the repository and the user with scripted fakes, so that a workflow runs
 * without a server or a window. A test fills the queues of statuses, codes and answers first; each
 * fake takes the next entry when it is called and notes the call in the one log that WorkflowRun
 * owns. Because that log is shared, its order shows how calls to different collaborators followed
 * each other. Empty status and code queues mean success, whereas a question without a matching
 * answer fails the test.
 */
#pragma once
// Test doubles for the server edition's workflows, all writing into one ordered log: a
// project service whose statuses a test scripts, a repository (proxy factory and proxy)
// whose every call answers a scripted dashboard code, the window's questions answered
// from a script, and the application's holders. WorkflowRun provides them all through a
// fake main window, with the edition settings and folders of ServerEdition.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/project/ProjectDocument.h"
#include "dashlink/Proxies.h"
#include "groundwork/FileUtil.h"
#include "groundwork/Zip.h"
#include "platform/base/Utf.h"
#include "presenters/PresentersStrings.h"
#include "presenters/application/Edition.h"
#include "presenters/application/ProductNameProvider.h"
#include "presenters/application/ProjectRuntimeManager.h"
#include "presenters/application/RecentFiles.h"
#include "presenters/application/RecentFilesViewModel.h"
#include "presenters/application/RelatedDocumentInfo.h"
#include "presenters/dialogs/MessageBoxStates.h"
#include "presenters/dialogs/TessarinSaveDialog.h"
#include "presenters/tests/workflows/ServerEditionSupport.h"
#include "presenters/workflows/Action.h"
#include "presenters/workflows/CorruptFileHandler.h"
#include "presenters/workflows/ProjectStateHolder.h"
#include "servicehub/IProjectService.h"
#include "servicehub/ViewService.h"

namespace presenters::test {

using Log = std::vector<std::string>;

// A link that only notes in the log that it was taken.
struct Probe : IAction {
  // The log is held by reference and must outlive the probe. The name follows "->" in the log, so
  // "done" would appear as "->done".
  Probe(Log& log, std::string name) : log(log), name(std::move(name)) {}
  void Execute(IActionArgs*) override { log.push_back("->" + name); }
  std::vector<IAction*> Links() const override { return {}; }
  Log& log;
  std::string name;
};

// Drops the folders, so the expected log lines do not depend on where a test keeps its files:
// "/tmp/x/Plan.lvp" is logged as "Plan.lvp".
inline std::string FileNameOf(const std::u16string& path) {
  return std::filesystem::path(platform::ToUtf8(path)).filename().string();
}

// A package that the edition check takes for one of the server edition (or, with
// skuTraditional, of the desktop edition).
inline void WriteEditionFile(const std::u16string& path, ESKUType edition = skuTessarin,
                             const std::string& contents = "<Package/>") {
  std::filesystem::create_directories(std::filesystem::path(platform::ToUtf8(path)).parent_path());
  groundwork::CZip zip;
  // A failed assertion leaves this helper but not the test that called it, so the test goes on
  // with the file missing or incomplete.
  ASSERT_TRUE(zip.Open(path.c_str(), false));
  zip.AddPart(u"Package.xml", contents.data(), static_cast<unsigned>(contents.size()));
  // The mark in the FileVersion part sets the edition. Any value other than skuTessarin gets the
  // second mark.
  const std::string mark =
      edition == skuTessarin ? kTessarinPackageFileVersion : "{00000000-0000-0000-0000-0000000000AB}";
  zip.AddPart(u"FileVersion", mark.data(), static_cast<unsigned>(mark.size()));
  ASSERT_TRUE(zip.Close());
}

// ---- The project service ----

struct FakeProjectService : IProjectService {
  explicit FakeProjectService(Log& log) : log(log) {}
  bool IsAvailable() override { return true; }
  int AddRef() override { return 1; }
  int Release() override { return 1; }
  void Advise(IProjectEvents*) override {}
  void Unadvise(IProjectEvents*) override {}
  void SetUIHandler(IProjectUIHandler* h) override { handler = h; }
  IProjectUIHandler* GetUIHandler() override { return handler; }
  int NewProject(const char16_t*, const char16_t*, CDocument**) override { return 0; }
  // Runs in a fixed order: log the call, remember the handler, let onCall ask its questions, then
  // take the scripted status. On success the path is stored and the one shared project document
  // handed out; on failure neither the path nor the caller's pointer is touched.
  int OpenFile(const char16_t* path, CDocument** document) override {
    log.push_back("OpenFile(" + FileNameOf(path) + ")");
    // A copy is kept because a workflow may set another handler after the call; a test can still
    // see which one was in place while the service was working.
    handlerDuringCall = handler;
    if (onCall) onCall(handler);
    open = true;  // the service closes the open project first
    const int status = Take(openStatuses);
    if (status != ocRead) {
      // By default a failed open leaves no project at all, as the earlier one is already closed. A
      // test sets closesOnFailedOpen to false to have a project remain open after the failure.
      open = !closesOnFailedOpen;
      return status;
    }
    openPath = path;
    *document = &project;
    return status;
  }
  int OpenFile(const char16_t*, const char16_t*, CDocument**) override { return 0; }
  int QueryDocumentType(CDocument* document) override { return document ? 0 : 2; }
  // A status is taken from the queue even when no project is open, but the answer is then
  // fsNotSaved whatever was scripted. For example, after CloseProject a queue holding fsSaved
  // still yields fsNotSaved, and that entry is used up.
  int SaveProject(const char16_t* path, bool asTemplate) override {
    log.push_back(std::string(asTemplate ? "SaveTemplate(" : "SaveProject(") + FileNameOf(path) + ")");
    handlerDuringCall = handler;
    if (onCall) onCall(handler);
    const int status = Take(saveStatuses);
    // The file is written just for a successful save, so code that goes on to upload the file or
    // read its time finds one there.
    if (status == fsSaved && open) WriteEditionFile(path);
    return open ? status : fsNotSaved;
  }
  bool CloseProject() override {
    log.push_back("CloseProject");
    open = false;
    return true;
  }
  bool SearchProject(const char16_t*, SEARCHINFO*) override { return false; }
  bool EnumSearchResults(SEARCHRESULTSINFO*) override { return false; }
  // Null once the project is closed, while GetProjectFile keeps returning the last path that was
  // set.
  CProjectDocument* GetProjectDoc() override { return open ? &project : nullptr; }
  const char16_t* GetProjectFile() override { return openPath.c_str(); }
  const char16_t* GetHttpAddress() override { return u""; }
  CDocument* LoadDocFromStorage(CPersistStorage*, const char16_t*) override { return nullptr; }
  void DeleteDocFromProject(CDocument*) override {}
  int SaveDocToFile(CDocument*, const char16_t*) override { return 0; }
  int SaveDocAndCustomDataDefToFile(CDocument*, const char16_t*, const char16_t*,
                                    std::map<std::u16string, std::set<std::u16string>>*) override {
    return 0;
  }
  void SetReadOnly(bool) override {}
  bool GetReadOnly() override { return false; }
  bool IsBusy() override { return false; }
  bool GetFileUpgraded() override { return false; }
  void SetAutoSave(int) override {}
  // Logs and answers, but writes no file; a test that needs the auto-saved file has to create it.
  int DoAutoSave(const char16_t* path, std::string_view) override {
    log.push_back("DoAutoSave(" + FileNameOf(path) + ")");
    return Take(autoSaveStatuses);
  }
  void PrepareAutoSave() override {}
  void SetViewer(bool) override {}
  std::u16string GetLastCustomDataOpened() override { return {}; }
  const char16_t* GetProjectSource() override { return u""; }
  void SetPackageFileVersion(const std::string&) override {}
  std::string GetPackageFileVersion() override { return {}; }
  void SetProjectFileTimeStamp(double) override { log.push_back("SetProjectFileTimeStamp"); }

  // Removes the front entry, so a queue of {2, 1} answers 2, then 1, and then 1 for every later
  // call.
  static int Take(std::deque<int>& statuses) {
    if (statuses.empty()) return 1;
    const int status = statuses.front();
    statuses.pop_front();
    return status;
  }

  Log& log;
  IProjectUIHandler* handler = nullptr;
  // The handler seen by the latest open or save; null until one of them has run.
  IProjectUIHandler* handlerDuringCall = nullptr;
  // Runs after the call is logged and before the status is taken, so it can still change the
  // queues or the open flag. It receives the current handler, which may be null.
  std::function<void(IProjectUIHandler*)> onCall;                // what the service asks during a call
  std::deque<int> openStatuses, saveStatuses, autoSaveStatuses;  // 1 when none is left
  // Starts true, as a run begins with a project already open.
  bool open = true;
  bool closesOnFailedOpen = true;
  std::u16string openPath;
  CProjectDocument project;
};

struct FakeViewService : IViewService {
  bool IsAvailable() override { return true; }
  int AddRef() override { return 1; }
  int Release() override { return 1; }
  void SetUIHandler(IViewUIHandler*) override {}
  void SetDropInProgress(bool) override {}
  bool IsDropInProgress() override { return false; }
  GUID GetViewClass(CDocument*, const std::u16string&) override { return GUID_NULL; }
  TBaseView* OpenView(CDocument*, const GUID&, const std::u16string&) override { return nullptr; }
  // Notes the document and returns no view, so callers under test must manage without one.
  TBaseView* ShowDocument(CDocument* document, const GUID* viewClass, const std::u16string&) override {
    shown.push_back(document);
    // True just when a class was passed and it is GUID_NULL; a null pointer gives false. It
    // describes the latest call, not the whole run.
    nullClass = viewClass && *viewClass == GUID_NULL;
    return nullptr;
  }
  bool IsToolbarDocked(EViewToolbarType) override { return false; }
  void ShowToolbar(EViewToolbarType, bool) override {}
  void SetStatusText(const std::u16string& text, int) override { statusTexts.push_back(platform::ToUtf8(text)); }
  void ClearStatusText() override {}
  void SetStatusIndicator(int, int, const std::u16string&) override {}
  bool FollowHyperlink(const CHyperlink&) override { return false; }
  void RequestIdleUpdate() override {}
  void RunPendingUpdates() override {}
  bool IsViewClassOf(const GUID&, CDocument*) override { return false; }

  std::vector<CDocument*> shown;
  bool nullClass = false;
  std::vector<std::string> statusTexts;
};

// ---- The repository ----

// Each call of a kind answers the next scripted dashboard code of that kind (1101 when
// none is left); a download that succeeds writes `downloadContent` as a server file.
struct ScriptedRepository : IProxyFactory {
  explicit ScriptedRepository(Log& log) : log(log) {}
  bool Create(const GUID& iid, void** out) override;
  // With codes["CheckOut"] set to {1200}, the first check-out answers 1200 and the second 1101.
  // Asking for a kind that was never scripted creates an empty queue, which reads as success, so a
  // misspelt key in a test has no effect and gives no warning.
  int Next(const std::string& kind) {
    auto& queue = codes[kind];
    if (queue.empty()) return 1101;
    const int code = queue.front();
    queue.pop_front();
    return code;
  }
  Log& log;
  std::map<std::string, std::deque<int>>
      codes;  // "CheckOut", "CheckIn", "Download", "Overwrite", "Upload", "Path", "Poll"
  std::u16string path = u"/Plans/Plan.lvp";
  std::u16string newItemId = u"99999999-9999-9999-9999-999999999999";
  // Set to false to make Create fail, as if no repository proxy could be had.
  bool makeProxy = true;
  // The edition mark written into downloaded files; changing it lets a download succeed and yet
  // deliver a file of the other edition.
  ESKUType downloadEdition = skuTessarin;
};

// Gives a response type a fixed outcome by overriding its two result queries, so no server reply
// has to be parsed. Success is code 1101 and nothing else.
template <class Base>
struct Coded : Base {
  explicit Coded(int code) : code(code) {}
  bool GetSucceeded() override { return code == 1101; }
  double GetErrorCode() override { return code; }
  int code;
};

struct CodedJob : Coded<COverwriteFileResponse> {
  using Coded::Coded;
  // A refused start has no job to poll, so its id is empty. The id differs from that of an upload,
  // which lets the log tell "Poll(job-1)" from "Poll(job-2)".
  const char16_t* GetJobId() override { return code == 1101 ? u"job-1" : u""; }
};

struct CodedUpload : Coded<CUploadFileResponse> {
  using Coded::Coded;
  const char16_t* GetJobId() override { return code == 1101 ? u"job-2" : u""; }
};

// Complete from the moment it is made, so a caller waiting for the download never has to wait. The
// destination is reported for failed downloads too, although no file was written there.
struct FinishedDownload : IDownloadFileResponse {
  FinishedDownload(int code, std::u16string destination) : code(code), destination(std::move(destination)) {}
  bool IsComplete() override { return true; }
  bool GetSucceeded() override { return code == 1101; }
  double GetErrorCode() override { return code; }
  std::u16string GetFileDestination() override { return destination; }
  int code;
  std::u16string destination;
};

struct PollReply : IPollStatusResponse {
  // Code and status are separate because the exchange can succeed while the job is still running:
  // code 1101 together with JOB_RUNNING.
  PollReply(int code, int32_t status, std::u16string itemId) : code(code), status(status), itemId(std::move(itemId)) {}
  bool GetSucceeded() override { return code == 1101; }
  double GetErrorCode() override { return code; }
  int32_t GetStatus() override { return status; }
  std::u16string GetItemId() override { return itemId; }
  int code;
  int32_t status;
  std::u16string itemId;
};

struct ScriptedRepositoryProxy : IRepositoryProxy {
  // Refers back to the script that created it, so codes a test adds later still take effect. The
  // script must outlive the proxy.
  explicit ScriptedRepositoryProxy(ScriptedRepository& script) : s(script) {}
  void Log(const std::string& call, const std::u16string& id) {
    s.log.push_back(call + "(" + platform::ToUtf8(id) + ")");
  }
  // Replies are made with new and no pointer to them is kept here, so the caller owns them. This
  // holds for the other calls that return a reply too.
  CCheckInOutResponse* CheckOut(const std::u16string&, const std::u16string& id) override {
    Log("CheckOut", id);
    return new Coded<CCheckInOutResponse>(s.Next("CheckOut"));
  }
  CCheckInOutResponse* CheckIn(const std::u16string&, const std::u16string& id) override {
    Log("CheckIn", id);
    return new Coded<CCheckInOutResponse>(s.Next("CheckIn"));
  }
  IDownloadFileResponse* DownloadFile(const std::u16string&, const std::u16string& id,
                                      const std::u16string& destination) override {
    Log("Download", id);
    const int code = s.Next("Download");
    // The file is in place before the response is returned, since that response already claims to
    // be complete.
    if (code == 1101) WriteEditionFile(destination, s.downloadEdition);
    return new FinishedDownload(code, destination);
  }
  COverwriteFileResponse* OverwriteFile(const std::u16string&, const std::u16string& id,
                                        const std::u16string&) override {
    Log("Overwrite", id);
    return new CodedJob(s.Next("Overwrite"));
  }
  CUploadFileResponse* UploadFile(const std::u16string&, const std::u16string& folder, const std::u16string&) override {
    // An upload has no item id yet, so the target folder is logged where the other calls log the
    // item.
    Log("Upload", folder);
    return new CodedUpload(s.Next("Upload"));
  }
  IGetFolderContentsResponse* GetFolderContents(const std::u16string&, const std::u16string&) override {
    return nullptr;
  }
  // Success goes through an ordinary CPathResponse fed with XML, so the path is read by the same
  // parsing as a server reply; failures need just a code. The scripted path goes into the XML
  // unescaped and must not contain characters such as "&" or "<".
  CPathResponse* GetPath(const std::u16string&, const std::u16string& id) override {
    Log("GetPath", id);
    const int code = s.Next("Path");
    if (code != 1101) return new Coded<CPathResponse>(code);
    auto* reply = new CPathResponse();
    const std::string xml = "<ResponseData><Path>" + platform::ToUtf8(s.path) + "</Path></ResponseData>";
    reply->SetServerResponse(std::vector<char>(xml.begin(), xml.end()), 200);
    return reply;
  }
  CCreateFolderResponse* CreateFolder(const std::u16string&, const std::u16string&, const std::u16string&) override {
    return nullptr;
  }
  CDeleteResponse* Delete(const std::u16string&, const std::u16string&) override { return nullptr; }
  // Serves both upload and overwrite jobs from the one "Poll" queue. With {0, 1102, 1101} the
  // first two polls report a running job and the third a finished one; with an empty queue the
  // first poll finishes.
  IPollStatusResponse* Poll(const std::u16string& job) {
    Log("Poll", job);
    const int code = s.Next("Poll");
    // 0 scripts a job still running; a failed exchange (1102) reads as running too.
    if (code == 0) return new PollReply(1101, JOB_RUNNING, u"");
    // Any code besides 1101 and 1102 ends the job as failed, so 1600 gives JOB_FAILED with error
    // code 1600.
    const int32_t status = code == 1101 ? JOB_FINISHED : code == 1102 ? JOB_RUNNING : JOB_FAILED;
    return new PollReply(code, status, s.newItemId);
  }
  IPollStatusResponse* PollUploadFileStatus(const std::u16string&, const std::u16string& job) override {
    return Poll(job);
  }
  IPollStatusResponse* PollOverwriteFileStatus(const std::u16string&, const std::u16string& job) override {
    return Poll(job);
  }
  ScriptedRepository& s;
};

// Defined down here because it needs the complete proxy type, and inline because the header may be
// included by several source files.
inline bool ScriptedRepository::Create(const GUID& iid, void** out) {
  *out = nullptr;
  // The output is already null at this point, so a refused request never leaves a stale pointer
  // with the caller.
  if (iid != IID_IRepositoryProxy || !makeProxy) return false;
  *out = static_cast<IRepositoryProxy*>(new ScriptedRepositoryProxy(*this));
  return true;
}

// ---- The window's questions ----

// One scripted answer: the question it is for, the button (or true for the OK-role
// button and an accepted dialog), and for the save dialog the target.
struct Answer {
  std::string call;
  // 0 stands for "no" or a cancelled dialog where the question has two outcomes. Where it has
  // more, the number is cast to EDialogAnswer.
  int code = 0;
  std::u16string fileName = {};     // save dialog: the name
  std::u16string overwriteId = {};  // save dialog: the item replaced (else a new file)
  std::u16string folderId = {};     // save dialog: the folder of a new file
};

struct ScriptedQuestions : ISaveUICallback,
                           IConfirmationCallback,
                           ISaveProjectDecisionCallback,
                           IRelatedDocumentCurrentlyOpenCallback,
                           IOpenProjectReadOnlyCallback,
                           IViewCloseQueryCallback {
  explicit ScriptedQuestions(Log& log) : log(log) {}
  // Answers must be scripted in the order the questions come. When the front entry is for another
  // question it is left in the queue and an answer with code 0 is returned, so the workflow goes
  // on along its declining path and later questions can still match.
  Answer Next(const std::string& call) {
    log.push_back(call);
    if (answers.empty() || answers.front().call != call) {
      // ADD_FAILURE records the failure without returning, which is required here: the fatal
      // assertions of GoogleTest can be used in void functions only.
      ADD_FAILURE() << "unscripted question: " << call;
      return Answer{call};
    }
    Answer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void TerminateApplication() override { log.push_back("TerminateApplication"); }
  void ShowErrorMessage(const char16_t*) override { log.push_back("ShowErrorMessage"); }
  EUpgradedFileAnswer AskOverwriteUpgradedFile(const char16_t*) override { return ufCancel; }
  bool GetSaveFileName(const char16_t*, const char16_t*, int&, std::u16string&) override { return false; }
  bool ShowTessarinSaveDialog(CTessarinSaveDialogState* state) override {
    const Answer answer = Next("SaveDialog");
    // A cancelled dialog leaves the state untouched; the target is filled in just for an accepted
    // one.
    if (!answer.code) return false;
    state->SetSaveFileName(answer.fileName);
    // A scripted item id makes this an overwrite; without one, the folder id says where the new
    // file goes.
    state->SetIsOverwrite(!answer.overwriteId.empty());
    state->SetOverwriteFileId(answer.overwriteId);
    state->SetParentFolderId(answer.folderId);
    return true;
  }
  void ShowCheckedOutMessage(CSaveAsMessageBoxState& state) override { state.SetSaveAs(Next("CheckedOut?").code); }
  void ShowDuplicateDataMessage(CDuplicateDataMessageBoxState& state) override {
    state.SetContinue(Next("Duplicate?").code);
  }
  void ShowItemDeletedMessage(CSaveAsMessageBoxState& state) override { state.SetSaveAs(Next("Deleted?").code); }
  void ShowLostConnectionMessage(CLostConnectionMessageBoxState& state) override {
    state.SetSaveRecoveryFile(Next("LostConnection?").code);
  }
  void ShowRecoverFileMessage(CRecoverFileMessageBoxState&) override {}
  void ShowConfirmation(CConfirmMessageBoxState& state) override {
    // Notices are recognised by comparing their text with these string resources, so the log holds
    // stable numbers instead of wording. Message 9024 shown as an error becomes
    // "Notice(9024,error)". A text that matches none is logged as "Notice(?)" and shows up when
    // the log is compared. No scripted answer is used up.
    for (unsigned id : {9024u, 9025u, 9026u, 9028u})
      if (state.GetDisplayMessage() == LoadPresentersString(id)) {
        log.push_back("Notice(" + std::to_string(id) + (state.GetMessageBoxType() == mbtError ? ",error)" : ")"));
        return;
      }
    log.push_back("Notice(?)");
  }
  EDialogAnswer AskSaveProject(CBaseMessageBoxState& state) override {
    // Kept before the answer is taken, so a test can check the wording of the latest save question
    // even if that question was not scripted.
    lastMessage = platform::ToUtf8(state.GetDisplayMessage());
    return static_cast<EDialogAnswer>(Next("Save?").code);
  }
  EDialogAnswer AskContinue(CBaseMessageBoxState&) override {
    return static_cast<EDialogAnswer>(Next("RelatedOpen?").code);
  }
  EDialogAnswer AskOpenReadOnly(CBaseMessageBoxState&) override {
    return static_cast<EDialogAnswer>(Next("ReadOnly?").code);
  }
  // Not logged and not part of the answer queue; a test changes canClose to refuse.
  bool CanCloseAllViews() override { return canClose; }

  Log& log;
  std::deque<Answer> answers;
  bool canClose = true;
  std::string lastMessage;
};

// ---- The application's side ----

struct FakeRuntime : IProjectRuntimeManager {
  explicit FakeRuntime(Log& log) : log(log) {}
  bool IsDirty() override { return dirty; }
  void SetDirty(bool value) override {
    // Logged even when the value does not change, so repeated calls can be counted.
    log.push_back(value ? "SetDirty(true)" : "SetDirty(false)");
    dirty = value;
  }
  Log& log;
  bool dirty = false;
};

struct FakeStateHolder : IProjectStateHolder {
  explicit FakeStateHolder(Log& log) : log(log) {}
  void SetProjectInfo(CTessarinProjectInfo* record) override {
    log.push_back(record ? "SetProjectInfo(" + platform::ToUtf8(record->GetDashboardId()) + ")" : "ClearProjectInfo");
    // Copied, because the caller's record may be gone by the time a test looks. Clearing does not
    // reset the copy: after a set and a clear, cleared is true and announced still holds the
    // earlier record.
    if (record) announced = *record;
    cleared = !record;
  }
  Log& log;
  CTessarinProjectInfo announced;
  bool cleared = false;
};

struct FakeRecentFiles : IUpdateRecentFiles {
  explicit FakeRecentFiles(Log& log) : log(log) {}
  void Add(const CTessarinRecentFileInfo& entry) override {
    log.push_back("AddRecent(" + platform::ToUtf8(entry.GetId()) + ")");
  }
  Log& log;
};

struct FakeRelatedDocuments : IRelatedDocumentInfo {
  bool IsRelatedDocumentOpen() override { return open; }
  bool open = false;
};

struct FakeCorruptFiles : ICorruptFileHandler {
  explicit FakeCorruptFiles(Log& log) : log(log) {}
  // Logs the request but saves nothing, and the empty string tells the caller there is no file
  // name.
  std::u16string SaveCorruptFile(const ITessarinProjectInfo*, const std::u16string&) override {
    log.push_back("SaveCorruptFile");
    return {};
  }
  Log& log;
};

// Every collaborator of a run, provided through the fake main window. The current
// record names an uploaded project whose local copy exists and is not newer than the
// record's file time.
struct WorkflowRun {
  WorkflowRun();
  ~WorkflowRun();
  // A record as the factory makes one for the item, its local copy written.
  std::unique_ptr<CTessarinProjectInfo> UploadedRecord(
      const std::u16string& itemId = u"11111111-aaaa-bbbb-cccc-000000000001");
  // Runs the action (a sequence) with the current record, the keys and the result.
  void Run(IAction& action, std::unique_ptr<CTessarinProjectInfo> current,
           std::initializer_list<std::pair<std::u16string, std::u16string>> keys, CResultInfo& result);

  ServerEdition edition;
  // Declared ahead of the fakes that hold a reference to it. Members are built in this order and
  // destroyed in reverse, so the log outlives them.
  Log log;
  FakeProjectService projects{log};
  FakeViewService views;
  ScriptedRepository repository{log};
  ScriptedQuestions questions{log};
  FakeRuntime runtime{log};
  FakeStateHolder holder{log};
  FakeRecentFiles recentFiles{log};
  FakeRelatedDocuments related;
  FakeCorruptFiles corruptFiles{log};
  CActionBatchFactory batches;
  CProductNameProvider productName{skuTessarin};
  // What the run left: the context's records at the end of the run.
  CTessarinProjectInfo currentAtEnd;
  // Whether the context held a new record when the run ended; the record itself is not kept.
  bool hadNewRecord = false;
};

}  // namespace presenters::test
