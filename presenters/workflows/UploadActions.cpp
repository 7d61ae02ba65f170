/*
 * Runs an overwrite or upload job and turns its result code into the action that follows. Both
 * Execute methods take the working record from the arguments, run the job through RunJob with a
 * context of their own, update the record when the code is 0, and then hand the code and its link
 * to RecordAndExecute.
 */
#include "presenters/workflows/UploadActions.h"

#include "groundwork/FileUtil.h"
#include "presenters/PresentersStrings.h"
#include "presenters/application/DependencyResolver.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/dialogs/IndeterminateProgressDialog.h"

namespace presenters {

IAction* CFileUploadAction::SharedLinkFor(int code) const {
  switch (code) {
    case 29153: return m_fileRejected;
    case 29154: return m_fileRejected2;
    case 29155: return m_fileRejected3;
    case 29172: return m_wrongRepositoryForProject;
    case 29173: return m_wrongRepositoryForTemplate;
    case 29175: return m_noFilesFound;
    case 29165: return m_lostCommunication;
    case 29166: return m_authorizationFailed;
    default: return nullptr;
  }
}

// The start and poll operations are chosen by the same flag and must stay a pair; any kind other
// than kOverwrite runs as an upload.
int CFileUploadAction::RunJob(IDependencyResolver* resolver, IActionContext* context, EJobKind kind) {
  const bool overwrite = kind == EJobKind::kOverwrite;
  return RunServerJob(
      resolver, context,
      overwrite ? &CAsyncServerActionDelegates::OverwriteProjectJob : &CAsyncServerActionDelegates::UploadProjectJob,
      overwrite ? &CAsyncServerActionDelegates::PollOverwriteProjectJob
                : &CAsyncServerActionDelegates::PollUploadProjectJob);
}

void CFileUploadAction::TakeFileTime(CTessarinProjectInfo& record) {
  record.SetFileTime(groundwork::FileGetTime(record.GetLocalPath()));
}

IAction* COverwriteProjectAction::LinkFor(int code) const {
  // A shared code whose link was never set also gives null here; the switch below has no case for
  // it, so it ends at m_unexpectedResult.
  if (IAction* shared = SharedLinkFor(code)) return shared;
  switch (code) {
    case 0: return m_succeeded;
    case 29150: return m_invalidId;
    case 29151: return m_itemNotFound;
    case 29162: return m_notAFile;
    case 29163: return m_checkedOutToAnotherUser;
    case 29160: return m_serverError;
    default: return m_unexpectedResult;
  }
}

void COverwriteProjectAction::Execute(IActionArgs* args) {
  CTessarinProjectInfo* record = WorkingRecord(args);
  int code;
  {
    // The inner block destroys the context before the result is passed on.
    COverwriteContext context(record->GetDashboardId(), record->GetLocalPath());
    code = RunJob(m_resolver, &context, EJobKind::kOverwrite);
  }
  if (code == 0) TakeFileTime(*record);
  RecordAndExecute(args, code, LinkFor(code));
}

IAction* CUploadProjectAction::LinkFor(int code) const {
  if (IAction* shared = SharedLinkFor(code)) return shared;
  // The cases and the shared ones cover what MapProjectUploadCode yields, including its fallback
  // 29159, which goes to m_serverError.
  switch (code) {
    case 0: return m_succeeded;
    case 29150: return m_invalidId;
    case 29152: return m_nameExists;
    case 29167: return m_folderNotFound;
    case 29171: return m_notAFolder;
    case 29174: return m_uploadRefused;
    case 29159: return m_serverError;
    default: return m_unexpectedResult;
  }
}

void CUploadProjectAction::Execute(IActionArgs* args) {
  CTessarinProjectInfo* record = WorkingRecord(args);
  int code;
  std::u16string newItemId;
  {
    CUploadContext context(args->GetValue(kFolderIdKey), record->GetLocalPath());
    code = RunJob(m_resolver, &context, EJobKind::kUpload);
    // Copied out because the context ends with this block; it is used only when the code is 0.
    newItemId = context.GetNewItemId();
  }
  if (code == 0) {
    record->SetDashboardId(newItemId);
    TakeFileTime(*record);
  }
  RecordAndExecute(args, code, LinkFor(code));
}

}  // namespace presenters
