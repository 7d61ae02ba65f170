#include "presenters/workflows/Sequences.h"

#include "presenters/workflows/OpenActions.h"
#include "presenters/workflows/QueryActions.h"
#include "presenters/workflows/RepositoryActions.h"
#include "presenters/workflows/SaveActions.h"
#include "presenters/workflows/UploadActions.h"

namespace presenters {

namespace {

// The notices the sequences show.
constexpr int kNameExistsNotice = 9024;
constexpr int kFolderDeletedNotice = 9025;
constexpr int kFileCorruptedNotice = 9026;
constexpr int kSaveFailedNotice = 9028;

// The four ends of a server request: refused or unanswered, and everything else.
void WireServerEnds(CServerAction* action, IAction* noConnection, IAction* failed) {
  action->SetAuthorizationFailedAction(noConnection);
  action->SetLostCommunicationAction(noConnection);
  action->SetServerErrorAction(failed);
  action->SetUnexpectedResultAction(failed);
}

// The outcomes overwrite and upload share, besides those of WireServerEnds.
void WireUploadEnds(CFileUploadAction* action, IAction* noConnection, IAction* corrupt, IAction* failed) {
  WireServerEnds(action, noConnection, failed);
  action->SetFileRejectedAction(corrupt);
  action->SetFileRejected2Action(corrupt);
  action->SetFileRejected3Action(corrupt);
  action->SetWrongRepositoryForProjectAction(failed);
  action->SetWrongRepositoryForTemplateAction(failed);
  action->SetNoFilesFoundAction(failed);
}

void WireOverwrite(COverwriteProjectAction* overwrite, IAction* succeeded, IAction* noConnection, IAction* corrupt,
                   IAction* itemGone, IAction* checkedOut, IAction* failed) {
  WireUploadEnds(overwrite, noConnection, corrupt, failed);
  overwrite->SetSucceededAction(succeeded);
  overwrite->SetItemNotFoundAction(itemGone);
  overwrite->SetCheckedOutToAnotherUserAction(checkedOut);
  overwrite->SetInvalidIdAction(failed);
  overwrite->SetNotAFileAction(failed);
}

// Check-out in the save-as chain: success and "already checked out" go on.
void WireSaveCheckOut(CCheckOutAction* checkOut, IAction* succeeded, IAction* noConnection, IAction* itemGone,
                      IAction* checkedOut, IAction* failed) {
  WireServerEnds(checkOut, noConnection, failed);
  checkOut->SetSucceededAction(succeeded);
  checkOut->SetAlreadyCheckedOutAction(succeeded);
  checkOut->SetItemNotFoundAction(itemGone);
  checkOut->SetCheckedOutToAnotherUserAction(checkedOut);
  checkOut->SetInvalidDataAction(failed);
  checkOut->SetFolderAction(failed);
}

void WireAllCheckInLinks(CCheckInAction* checkIn, IAction* next) {
  WireServerEnds(checkIn, next, next);
  checkIn->SetSucceededAction(next);
  checkIn->SetInvalidDataAction(next);
  checkIn->SetItemErrorAction(next);
  checkIn->SetCheckedOutToAnotherUserAction(next);
}

void WireDownload(CDownloadFileAction* download, IAction* succeeded, IAction* failed) {
  WireServerEnds(download, failed, failed);
  download->SetSucceededAction(succeeded);
  download->SetItemNotFoundAction(failed);
  download->SetFolderNotAccessibleAction(failed);
  download->SetInvalidIdAction(failed);
  download->SetInvalidResponseAction(failed);
}

void WireOpen(COpenProjectActionBase* open, IAction* succeeded, IAction* failed) {
  open->SetSucceededAction(succeeded);
  open->SetWrongEditionAction(failed);
  open->SetFailedAction(failed);
}

}  // namespace

CConfirmAction* CSequence::MakeNotice(int messageId) {
  return Make<CConfirmAction>(m_resolver, messageId, messageId == kFileCorruptedNotice ? mbtError : mbtWarning);
}

// ---- Save as ----

CSaveProjectAsSequence::CSaveProjectAsSequence(IDependencyResolver* resolver)
    : CSequence(resolver),
      m_cancelExit(Make<CRelayAction>()),
      m_start(Make<CRelayAction>()),
      m_doneExit(Make<CRelayAction>()),
      m_corruptFileExit(Make<CRelayAction>()),
      m_giveUpExit(Make<CRelayAction>()) {
  m_entry = m_start;
  auto* dialog = Make<CSaveDialogAction>(resolver);
  auto* saveForOverwrite = Make<CSaveLocallyAction>(resolver);
  auto* saveForUpload = Make<CSaveLocallyAction>(resolver);
  auto* checkOutOverwritten = Make<CCheckOutAction>(resolver);
  auto* checkOutUploaded = Make<CCheckOutAction>(resolver);
  auto* overwrite = Make<COverwriteProjectAction>(resolver);
  auto* upload = Make<CUploadProjectAction>(resolver);
  auto* path = Make<CGetFriendlyServerPathAction>(resolver, EServerPathMode::kStoreInNewRecord);
  auto* checkIn = Make<CCheckInAction>(resolver, ECheckInMode::kRecord);
  auto* recentFiles = Make<CUpdateRecentFilesAction>(resolver);
  auto* update = Make<CUpdateProjectInfoAction>(resolver, EProjectInfoUpdate::kAnnounce);
  auto* rollbackToDialog = Make<CRollbackAction>(resolver);
  CConfirmAction* failed = MakeNotice(kSaveFailedNotice);
  CConfirmAction* nameExists = MakeNotice(kNameExistsNotice);
  CConfirmAction* folderDeleted = MakeNotice(kFolderDeletedNotice);
  CConfirmAction* itemGone = MakeNotice(kSaveFailedNotice);
  CConfirmAction* checkedOut = MakeNotice(kSaveFailedNotice);
  // One lost-connection question per request; Try Again repeats that request.
  auto lostConnection = [&](IAction* retry) {
    auto* question = Make<CQueryLostCommunicationAction>(resolver);
    question->SetTryAgainAction(retry);
    question->SetSaveRecoveryFileAction(m_giveUpExit);
    return question;
  };

  m_start->SetNextAction(dialog);
  dialog->SetOverwriteAction(saveForOverwrite);
  dialog->SetNewFileAction(saveForUpload);
  dialog->SetCancelAction(m_cancelExit);
  saveForOverwrite->SetSucceededAction(checkOutOverwritten);
  saveForOverwrite->SetFailedAction(m_corruptFileExit);
  WireSaveCheckOut(checkOutOverwritten, overwrite, lostConnection(checkOutOverwritten), itemGone, checkedOut, failed);
  WireOverwrite(overwrite, path, lostConnection(overwrite), m_corruptFileExit, itemGone, checkedOut, failed);
  saveForUpload->SetSucceededAction(upload);
  saveForUpload->SetFailedAction(m_corruptFileExit);
  WireUploadEnds(upload, lostConnection(upload), m_corruptFileExit, failed);
  upload->SetSucceededAction(checkOutUploaded);
  upload->SetNameExistsAction(nameExists);
  upload->SetFolderNotFoundAction(folderDeleted);
  upload->SetInvalidIdAction(failed);
  upload->SetNotAFolderAction(failed);
  upload->SetUploadRefusedAction(failed);
  WireSaveCheckOut(checkOutUploaded, path, lostConnection(checkOutUploaded), itemGone, checkedOut, failed);
  WireServerEnds(path, lostConnection(path), failed);
  path->SetSucceededAction(checkIn);
  path->SetItemNotFoundAction(itemGone);
  path->SetInvalidIdAction(failed);
  WireAllCheckInLinks(checkIn, recentFiles);
  recentFiles->SetNextAction(update);
  update->SetNextAction(m_doneExit);
  for (CConfirmAction* notice : {failed, nameExists, folderDeleted, itemGone, checkedOut})
    notice->SetNextAction(rollbackToDialog);
  rollbackToDialog->SetNextAction(dialog);  // the user chooses again
  WireExits();
}

void CSaveProjectAsSequence::WireExits() {
  auto* copyCorrupt = Make<CCopyCorruptFileAction>(m_resolver);
  CConfirmAction* corrupted = MakeNotice(kFileCorruptedNotice);
  auto* rollback = Make<CRollbackAction>(m_resolver);
  auto* recovery = Make<CSaveRecoveryFileAction>(m_resolver);
  auto* terminate = Make<CTerminateApplicationAction>(m_resolver);
  m_corruptFileExit->SetNextAction(copyCorrupt);
  copyCorrupt->SetNextAction(corrupted);
  corrupted->SetNextAction(rollback);
  m_giveUpExit->SetNextAction(rollback);
  rollback->SetNextAction(recovery);
  recovery->SetNextAction(terminate);
}

CSaveProjectSequence::CSaveProjectSequence(IDependencyResolver* resolver) : CSaveProjectAsSequence(resolver) {
  auto* choice = Make<CSaveOrSaveAsAction>();
  auto* saveLocally = Make<CSaveLocallyAction>(resolver);
  m_end = Make<CEndAction>();
  IAction* end = m_end;
  m_entry = choice;
  choice->SetSaveAction(saveLocally);
  choice->SetSaveAsAction(GetStart());
  saveLocally->SetSucceededAction(end);
  saveLocally->SetFailedAction(GetCorruptFileExit());
  GetCancelExit()->SetNextAction(end);
  GetDoneExit()->SetNextAction(end);
}

// ---- Close ----

CCloseSequence::CCloseSequence(IDependencyResolver* resolver)
    : CSequence(resolver),
      m_continue(Make<CRelayAction>()),
      m_finished(Make<CRelayAction>()),
      m_abort(Make<CRelayAction>()) {
  m_end = Make<CEndAction>();
  auto* activeTool = Make<CActiveToolCheckAction>(resolver);
  auto* related = Make<CRelatedDocumentCheckAction>(resolver);
  auto* dirtyInMemory = Make<CProjectDirtyInMemoryAction>(resolver);
  auto* querySave = Make<CQuerySaveAction>(resolver);
  auto* dirtyOnDisk = Make<CProjectDirtyOnDiskAction>();
  auto* choice = Make<CSaveOrSaveAsAction>();
  auto* saveLocally = Make<CSaveLocallyAction>(resolver);
  auto* overwrite = Make<COverwriteProjectAction>(resolver);
  CConfirmAction* failed = MakeNotice(kSaveFailedNotice);
  auto* lostConnection = Make<CQueryLostCommunicationAction>(resolver);
  auto* itemGone = Make<CQueryItemDoesNotExistAction>(resolver);
  auto* checkedOut = Make<CQueryAlreadyCheckedOutAction>(resolver);
  auto* duplicate = Make<CQueryDuplicateDataAction>(resolver);
  auto* update = Make<CUpdateProjectInfoAction>(resolver, EProjectInfoUpdate::kAnnounce);
  auto* setCheckInId = Make<CSetCheckInIdAction>();
  auto* saveAsA = Make<CSaveProjectAsSequence>(resolver);
  auto* saveAsB = Make<CSaveProjectAsSequence>(resolver);
  auto* saveAsC = Make<CSaveProjectAsSequence>(resolver);
  auto* cancelClose = Make<CCancelCloseProjectAction>();
  auto* checkIn = Make<CCheckInAction>(resolver, ECheckInMode::kContext);
  m_entry = activeTool;

  activeTool->SetCanCloseAction(related);
  activeTool->SetCannotCloseAction(cancelClose);
  related->SetContinueAction(dirtyInMemory);
  related->SetCancelAction(cancelClose);
  dirtyInMemory->SetDirtyAction(querySave);
  dirtyInMemory->SetCleanAction(dirtyOnDisk);
  querySave->SetSaveAction(choice);
  querySave->SetDiscardAction(dirtyOnDisk);
  querySave->SetCancelAction(cancelClose);
  dirtyOnDisk->SetDirtyAction(overwrite);
  dirtyOnDisk->SetCleanAction(setCheckInId);
  choice->SetSaveAction(saveLocally);
  choice->SetSaveAsAction(saveAsA->GetStart());
  saveLocally->SetSucceededAction(overwrite);
  saveLocally->SetFailedAction(saveAsA->GetCorruptFileExit());
  WireOverwrite(overwrite, update, lostConnection, saveAsA->GetCorruptFileExit(), itemGone, checkedOut, failed);
  failed->SetNextAction(saveAsA->GetGiveUpExit());
  lostConnection->SetTryAgainAction(overwrite);
  lostConnection->SetSaveRecoveryFileAction(saveAsA->GetGiveUpExit());
  itemGone->SetSaveAsAction(saveAsB->GetStart());
  itemGone->SetDiscardAction(m_continue);
  checkedOut->SetSaveAsAction(duplicate);
  checkedOut->SetDiscardAction(m_continue);
  duplicate->SetContinueAction(saveAsC->GetStart());
  duplicate->SetCancelAction(checkedOut);
  update->SetNextAction(setCheckInId);
  setCheckInId->SetNextAction(m_continue);
  // A cancelled save dialog asks again the question that led to it.
  const std::pair<CSaveProjectAsSequence*, IAction*> embedded[] = {
      {saveAsA, querySave}, {saveAsB, itemGone}, {saveAsC, checkedOut}};
  for (const auto& [saveAs, askAgain] : embedded) {
    saveAs->GetDoneExit()->SetNextAction(setCheckInId);
    saveAs->GetCancelExit()->SetNextAction(askAgain);
  }
  cancelClose->SetNextAction(m_end);
  m_finished->SetNextAction(checkIn);
  WireAllCheckInLinks(checkIn, m_end);
  m_abort->SetNextAction(m_end);
}

CCloseProjectSequence::CCloseProjectSequence(IDependencyResolver* resolver) : CCloseSequence(resolver) {
  auto* close = Make<CCloseProjectServiceProjectAction>(resolver);
  auto* clear = Make<CUpdateProjectInfoAction>(resolver, EProjectInfoUpdate::kClear);
  m_continue->SetNextAction(close);
  close->SetNextAction(clear);
  clear->SetNextAction(m_finished);
}

CNewProjectSequence::CNewProjectSequence(IDependencyResolver* resolver) : CCloseSequence(resolver) {
  auto* create = Make<CCreateNewProjectInfoAction>(resolver, ENewRecordKind::kBlank);
  auto* download = Make<CDownloadFileAction>(resolver, EDownloadMode::kTemplate);
  auto* open = Make<COpenNewProjectAction>(resolver);
  auto* update = Make<CUpdateProjectInfoAction>(resolver, EProjectInfoUpdate::kAnnounce);
  auto* rollback = Make<CRollbackAction>(resolver);
  m_continue->SetNextAction(create);
  create->SetNextAction(download);
  create->SetFailedAction(rollback);
  WireDownload(download, open, rollback);
  WireOpen(open, update, rollback);
  update->SetNextAction(m_finished);
  rollback->SetNextAction(m_abort);
}

COpenProjectSequence::COpenProjectSequence(IDependencyResolver* resolver) : CCloseSequence(resolver) {
  auto* create = Make<CCreateNewProjectInfoAction>(resolver, ENewRecordKind::kRepositoryItem);
  auto* checkOut = Make<CCheckOutAction>(resolver);
  auto* readOnly = Make<CQueryOpenReadOnlyAction>(resolver);
  auto* path = Make<CGetFriendlyServerPathAction>(resolver, EServerPathMode::kCreateRecord);
  auto* download = Make<CDownloadFileAction>(resolver, EDownloadMode::kProject);
  auto* open = Make<COpenProjectAction>(resolver);
  auto* recentFiles = Make<CUpdateRecentFilesAction>(resolver);
  auto* update = Make<CUpdateProjectInfoAction>(resolver, EProjectInfoUpdate::kAnnounce);
  auto* rollback = Make<CRollbackAction>(resolver);
  m_continue->SetNextAction(create);
  create->SetNextAction(checkOut);
  create->SetFailedAction(rollback);
  WireServerEnds(checkOut, rollback, rollback);
  checkOut->SetSucceededAction(path);
  checkOut->SetAlreadyCheckedOutAction(path);
  checkOut->SetCheckedOutToAnotherUserAction(readOnly);
  checkOut->SetItemNotFoundAction(rollback);
  checkOut->SetInvalidDataAction(rollback);
  checkOut->SetFolderAction(rollback);
  readOnly->SetOpenReadOnlyAction(path);
  readOnly->SetCancelAction(rollback);
  WireServerEnds(path, rollback, rollback);
  path->SetSucceededAction(download);
  path->SetItemNotFoundAction(rollback);
  path->SetInvalidIdAction(rollback);
  WireDownload(download, open, rollback);
  WireOpen(open, recentFiles, rollback);
  recentFiles->SetNextAction(update);
  update->SetNextAction(m_finished);
  rollback->SetNextAction(m_abort);
}

}  // namespace presenters
