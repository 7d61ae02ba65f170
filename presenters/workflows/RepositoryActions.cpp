/*
 * Sends one request to the dashboard's repository per action and turns the reply into the next
 * step of the run. RepositoryRequest gathers the settings, address and proxy; the response's error
 * code goes through ServerCode and the action's own Map function, and LinkFor selects the link for
 * the mapped code. RecordAndExecute then stores the code before it follows the link. Check-in can
 * skip the request when there is no item, and the path action can still turn a successful reply
 * into a failure. Data for later actions is left in the args, their records or the result record.
 */
#include "presenters/workflows/RepositoryActions.h"

#include "dashlink/Proxies.h"
#include "groundwork/FileUtil.h"
#include "groundwork/PathBuilder.h"
#include "presenters/PresentersStrings.h"
#include "presenters/application/ApplicationSettings.h"
#include "presenters/application/DependencyResolver.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/dialogs/IndeterminateProgressDialog.h"
#include "presenters/dialogs/ResultInfo.h"
#include "presenters/workflows/ViewModelCodes.h"

namespace presenters {

namespace {

// The dashboard's code for a request that could not be made (no proxy).
constexpr int kNoProxyCode = 1100;

// A missing response is given a code of its own, so the mapping and link selection work the same
// with or without a proxy.
int ServerCode(IReadOnlyResponse* response) {
  return response ? static_cast<int>(response->GetErrorCode()) : kNoProxyCode;
}

std::u16string FolderOf(const std::u16string& path) {
  if (path.empty()) return {};
  return groundwork::CPathBuilder(path.c_str()).GetDirectory();
}

}  // namespace

RepositoryRequest::RepositoryRequest(IDependencyResolver* resolver)
    : settings(ResolveRequired<ITessarinApplicationSettings>(resolver, IID_ITessarinApplicationSettings)) {
  auto* factory = ResolveRequired<IProxyFactory>(resolver, IID_IProxyFactory);
  const char16_t* url = settings->GetDashboardUrl();
  // A null address becomes an empty string, as a std::u16string cannot be built from a null
  // pointer.
  server = url ? url : u"";
  void* out = nullptr;
  factory->Create(IID_IRepositoryProxy, &out);
  // The factory hands the proxy out through a void pointer, and the unique_ptr takes ownership of
  // it. If the factory leaves the pointer null, proxy stays null and the actions skip their call.
  proxy.reset(static_cast<IRepositoryProxy*>(out));
}

// Defined here, where IRepositoryProxy is complete; the header only forward-declares it.
RepositoryRequest::~RepositoryRequest() = default;

void RecordAndExecute(IActionArgs* args, int code, IAction* link) {
  // Recorded first, because the linked actions may read this code or replace it with their own.
  args->GetResultInfo()->SetResultCode(code);
  ExecuteLink(link, args);
}

// ---- Check-out ----

IAction* CCheckOutAction::LinkFor(int code) const {
  // Expects the mapped code, not the server's own. For example, 29303 selects m_alreadyCheckedOut,
  // and a number without a case selects m_unexpectedResult.
  switch (code) {
    case 0: return m_succeeded;
    case 29300: return m_invalidData;
    case 29301: return m_folder;
    case 29302: return m_itemNotFound;
    case 29303: return m_alreadyCheckedOut;
    case 29304: return m_checkedOutToAnotherUser;
    case 29305: return m_lostCommunication;
    case 29306: return m_authorizationFailed;
    case 29307: return m_serverError;
    default: return m_unexpectedResult;
  }
}

void CCheckOutAction::Execute(IActionArgs* args) {
  int code;
  {
    // The inner scope destroys the response and then the proxy before the link executes, so a
    // chain that comes back here for another try does not pile them up.
    RepositoryRequest request(m_resolver);
    std::unique_ptr<CCheckInOutResponse> response;
    if (request.proxy) response.reset(request.proxy->CheckOut(request.server, WorkingRecord(args)->GetDashboardId()));
    code = MapCheckOutCode(ServerCode(response.get()));
  }
  RecordAndExecute(args, code, LinkFor(code));
}

// ---- Check-in ----

IAction* CCheckInAction::LinkFor(int code) const {
  switch (code) {
    case 0: return m_succeeded;
    case 29600: return m_invalidData;
    // Two different codes share one link; the exact one can still be read from the result record.
    case 29601:
    case 29602: return m_itemError;
    case 29603: return m_checkedOutToAnotherUser;
    case 29604: return m_lostCommunication;
    case 29605: return m_authorizationFailed;
    case 29606: return m_serverError;
    default: return m_unexpectedResult;
  }
}

std::u16string CCheckInAction::ItemId(IActionArgs* args) const {
  if (m_mode == ECheckInMode::kContext) return args->GetValue(kCheckInProjectIdKey);
  const CTessarinProjectInfo* current = args->GetProjectInfo();
  // A read-only record yields no item, so Execute sends no request for it.
  if (!current || current->GetReadOnly()) return {};
  return current->GetDashboardId();
}

void CCheckInAction::Execute(IActionArgs* args) {
  const std::u16string itemId = ItemId(args);
  // Stays 0 when there is no item, and LinkFor(0) then takes the succeeded link, so a run with
  // nothing to give back simply goes on.
  int code = 0;
  if (!itemId.empty()) {
    RepositoryRequest request(m_resolver);
    std::unique_ptr<CCheckInOutResponse> response;
    if (request.proxy) response.reset(request.proxy->CheckIn(request.server, itemId));
    code = MapCheckInCode(ServerCode(response.get()));
  }
  RecordAndExecute(args, code, LinkFor(code));
}

// ---- Download ----

IAction* CDownloadFileAction::LinkFor(int code) const {
  switch (code) {
    case 0: return m_succeeded;
    case 29500: return m_lostCommunication;
    case 29501: return m_authorizationFailed;
    case 29502: return m_invalidId;
    case 29503: return m_itemNotFound;
    case 29504: return m_folderNotAccessible;
    case 29505: return m_invalidResponse;
    case 29510: return m_serverError;
    default: return m_unexpectedResult;
  }
}

void ReportInaccessibleFolder(IActionArgs* args, ITessarinApplicationSettings* settings,
                              const CTessarinProjectInfo& record) {
  std::u16string folder = FolderOf(record.GetLocalPath());
  const std::u16string download = settings->GetDownloadFilePath() ? settings->GetDownloadFilePath() : u"";
  // The rfind call with position 0 is a prefix test. With download folder D:\Down, a record folder
  // D:\Down\7 matches at 0 and D:\Down is reported, while E:\Work is reported as it is. An empty
  // download folder would match everything and erase the record's folder, hence the check for it.
  if (folder.empty() || (!download.empty() && folder.rfind(download, 0) == 0)) folder = download;
  args->GetResultInfo()->SetValue(kResultFolderValue, folder);
}

void ReportDownloadFolder(IActionArgs* args, ITessarinApplicationSettings* settings) {
  const char16_t* folder = settings->GetDownloadFilePath();
  args->GetResultInfo()->SetValue(kResultFolderValue, folder ? folder : u"");
}

void CDownloadFileAction::Execute(IActionArgs* args) {
  CTessarinProjectInfo* record = WorkingRecord(args);
  // The mode changes only which item is fetched; the target is the working record's local path in
  // both cases.
  const std::u16string itemId =
      m_mode == EDownloadMode::kTemplate ? args->GetValue(kOpenTemplateIdKey) : record->GetDashboardId();
  RepositoryRequest request(m_resolver);
  std::unique_ptr<IDownloadFileResponse> response;
  if (request.proxy) {
    response.reset(request.proxy->DownloadFile(request.server, itemId, record->GetLocalPath()));
    RunWithProgressDialog(m_resolver, response.get(), LoadPresentersString(IDS_FILE_DOWNLOAD_TITLE).c_str(),
                          LoadPresentersString(IDS_FILE_DOWNLOAD_MESSAGE).c_str());
  }
  // Read after the progress dialog has returned, not straight after the request was started.
  const int code = MapDownloadCode(ServerCode(response.get()));
  // Taken from the downloaded file only on success, and before the link, so that later actions
  // find the new time in the record.
  if (code == 0) record->SetFileTime(groundwork::FileGetTime(record->GetLocalPath()));
  // The folder must be in the result record before the link executes, since the message for this
  // code needs it.
  if (code == 29504) ReportInaccessibleFolder(args, request.settings, *record);
  RecordAndExecute(args, code, LinkFor(code));
}

// ---- Friendly path ----

IAction* CGetFriendlyServerPathAction::LinkFor(int code) const {
  switch (code) {
    case 0: return m_succeeded;
    case 29400: return m_invalidId;
    case 29401: return m_itemNotFound;
    case 29402: return m_lostCommunication;
    case 29403: return m_authorizationFailed;
    case 29404: return m_serverError;
    default: return m_unexpectedResult;
  }
}

bool CGetFriendlyServerPathAction::UsePath(IActionArgs* args, ITessarinApplicationSettings* settings,
                                           const std::u16string& serverPath) {
  CTessarinProjectInfo* newRecord = args->GetNewProjectInfo();
  if (m_mode == EServerPathMode::kStoreInNewRecord) {
    if (newRecord) newRecord->SetServerPath(serverPath);
    return true;
  }
  const CTessarinProjectInfo* working = WorkingRecord(args);
  // The new record made below replaces the earlier one, so its read-only choice is carried over.
  // Without an earlier record the flag is false.
  const bool readOnly = newRecord && newRecord->GetReadOnly();
  auto record = CTessarinProjectInfoFactory(m_resolver)
                    .CreateRepositoryProjectInfo(working->GetDashboardId(), serverPath, readOnly);
  if (!record) {
    // Only the folder is stored here; Execute sets the failure code and the link when it sees
    // false.
    ReportDownloadFolder(args, settings);
    return false;
  }
  args->SetNewProjectInfo(std::move(record));
  return true;
}

void CGetFriendlyServerPathAction::Execute(IActionArgs* args) {
  RepositoryRequest request(m_resolver);
  std::unique_ptr<CPathResponse> response;
  if (request.proxy) response.reset(request.proxy->GetPath(request.server, WorkingRecord(args)->GetDashboardId()));
  int code = MapServerPathCode(ServerCode(response.get()));
  IAction* link = LinkFor(code);
  // UsePath runs only for code 0, because only then is there a path to use.
  if (code == 0 &&
      !UsePath(args, request.settings, LoadPresentersString(IDS_SERVER_PATH_PREFIX) + response->GetPath())) {
    code = 29504;  // no local folder for the record
    // Set by hand, because LinkFor has no case for 29504 and would give m_unexpectedResult.
    link = m_serverError;
  }
  RecordAndExecute(args, code, link);
}

void CSetCheckInIdAction::Execute(IActionArgs* args) {
  const CTessarinProjectInfo* current = args->GetProjectInfo();
  // When a condition fails, any id stored earlier stays under the key. A later CCheckInAction in
  // kContext mode reads this value, so it does not depend on which record is current by then.
  if (current && !current->GetDashboardId().empty() && !current->GetReadOnly())
    args->SetValue(kCheckInProjectIdKey, current->GetDashboardId());
  ExecuteLink(m_next, args);
}

}  // namespace presenters
