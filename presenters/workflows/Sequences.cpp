/*
 * Builds the workflows as graphs of linked actions; the constructors only connect, and the work
 * happens when a run enters at m_entry. The helpers at the top map the many outcomes of a server
 * action to a few targets. Relays serve as fixed joints: a chain can link to one before its target
 * is known, and the embedding or derived sequence sets that target later. The close chain leads to
 * m_continue, where a derived chain takes over and comes back through m_finished, or through
 * m_abort after a rollback. The save-as chain is embedded wherever a new repository target may be
 * needed.
 */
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
  // A refused authorization shares the target of a lost connection, so where that target is a
  // question, both can be tried again.
  action->SetAuthorizationFailedAction(noConnection);
  action->SetLostCommunicationAction(noConnection);
  action->SetServerErrorAction(failed);
  action->SetUnexpectedResultAction(failed);
}

// The outcomes overwrite and upload share, besides those of WireServerEnds.
void WireUploadEnds(CFileUploadAction* action, IAction* noConnection, IAction* corrupt, IAction* failed) {
  // Leaves the success, invalid-id and item or folder links unset; the callers add them, because
  // overwrite and upload differ there.
  WireServerEnds(action, noConnection, failed);
  // The three kinds of file rejection are treated like a corrupt file and not like a failed
  // request.
  action->SetFileRejectedAction(corrupt);
  action->SetFileRejected2Action(corrupt);
  action->SetFileRejected3Action(corrupt);
  action->SetWrongRepositoryForProjectAction(failed);
  action->SetWrongRepositoryForTemplateAction(failed);
  action->SetNoFilesFoundAction(failed);
}

void WireOverwrite(COverwriteProjectAction* overwrite, IAction* succeeded, IAction* noConnection, IAction* corrupt,
                   IAction* itemGone, IAction* checkedOut, IAction* failed) {
  // The gone and checked-out targets are passed in apart from the general failure because the
  // callers differ: save as shows notices for them, the close chain asks questions.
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
  // Even a failed check-in goes on to the same action. By then the project has been saved or
  // opened, and the item's lock is no reason to stop the run.
  WireServerEnds(checkIn, next, next);
  checkIn->SetSucceededAction(next);
  checkIn->SetInvalidDataAction(next);
  checkIn->SetItemErrorAction(next);
  checkIn->SetCheckedOutToAnotherUserAction(next);
}

void WireDownload(CDownloadFileAction* download, IAction* succeeded, IAction* failed) {
  // One target is enough for all failures, since the callers roll back whatever the reason was.
  WireServerEnds(download, failed, failed);
  download->SetSucceededAction(succeeded);
  download->SetItemNotFoundAction(failed);
  download->SetFolderNotAccessibleAction(failed);
  download->SetInvalidIdAction(failed);
  download->SetInvalidResponseAction(failed);
}

void WireOpen(COpenProjectActionBase* open, IAction* succeeded, IAction* failed) {
  open->SetSucceededAction(succeeded);
  // A project of the wrong edition is handled like one that did not open: the caller's failure
  // target has to bring the earlier project back.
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
  // Embedding sequences link to this relay and not to the dialog, so they need to know nothing of
  // what follows it.
  m_entry = m_start;
  auto* dialog = Make<CSaveDialogAction>(resolver);
  auto* rollbackToDialog = Make<CRollbackAction>(resolver);
  const Notices notices{MakeNotice(kSaveFailedNotice), MakeNotice(kSaveFailedNotice), MakeNotice(kSaveFailedNotice)};
  CConfirmAction* nameExists = MakeNotice(kNameExistsNotice);
  CConfirmAction* folderDeleted = MakeNotice(kFolderDeletedNotice);
  m_start->SetNextAction(dialog);
  dialog->SetCancelAction(m_cancelExit);
  // Built before the two branches because both end in it: its first action is the success target
  // of the overwrite and of the check-out after an upload.
  IAction* path = MakeFinish(notices);
  dialog->SetOverwriteAction(MakeOverwriteBranch(path, notices));
  dialog->SetNewFileAction(MakeUploadBranch(path, notices, nameExists, folderDeleted));
  // After a notice the rollback removes the failed try's folder and restores the project, so the
  // dialog starts the next try from the state before it. For example, a name that exists leads to
  // its notice, the rollback and the dialog, where another name can be given.
  for (CConfirmAction* notice : {notices.failed, notices.itemGone, notices.checkedOut, nameExists, folderDeleted})
    notice->SetNextAction(rollbackToDialog);
  rollbackToDialog->SetNextAction(dialog);  // the user chooses again
  WireExits();
}

CQueryLostCommunicationAction* CSaveProjectAsSequence::LostConnection(IAction* retry) {
  // Each request gets a question of its own, since the try-again link holds a single target. A
  // connection lost during the overwrite thus repeats the overwrite only, not the local save or
  // the check-out before it.
  auto* question = Make<CQueryLostCommunicationAction>(m_resolver);
  question->SetTryAgainAction(retry);  // repeats that request
  question->SetSaveRecoveryFileAction(m_giveUpExit);
  return question;
}

IAction* CSaveProjectAsSequence::MakeOverwriteBranch(IAction* path, const Notices& notices) {
  auto* save = Make<CSaveLocallyAction>(m_resolver);
  auto* checkOut = Make<CCheckOutAction>(m_resolver);
  auto* overwrite = Make<COverwriteProjectAction>(m_resolver);
  // The local save comes first because its file is what gets sent; if it fails, the server has not
  // been touched. The check-out comes before the overwrite, so an item held by another user is
  // noticed before any content is sent.
  save->SetSucceededAction(checkOut);
  save->SetFailedAction(m_corruptFileExit);
  WireSaveCheckOut(checkOut, overwrite, LostConnection(checkOut), notices.itemGone, notices.checkedOut, notices.failed);
  WireOverwrite(overwrite, path, LostConnection(overwrite), m_corruptFileExit, notices.itemGone, notices.checkedOut,
                notices.failed);
  return save;
}

IAction* CSaveProjectAsSequence::MakeUploadBranch(IAction* path, const Notices& notices, IAction* nameExists,
                                                  IAction* folderDeleted) {
  auto* save = Make<CSaveLocallyAction>(m_resolver);
  auto* upload = Make<CUploadProjectAction>(m_resolver);
  auto* checkOut = Make<CCheckOutAction>(m_resolver);
  // Here the upload comes before the check-out, the reverse of the overwrite branch: a new item
  // must exist in the repository before it can be checked out.
  save->SetSucceededAction(upload);
  save->SetFailedAction(m_corruptFileExit);
  WireUploadEnds(upload, LostConnection(upload), m_corruptFileExit, notices.failed);
  upload->SetSucceededAction(checkOut);
  // A taken name and a deleted folder have notices of their own, as the user can cure both by
  // choosing differently in the dialog.
  upload->SetNameExistsAction(nameExists);
  upload->SetFolderNotFoundAction(folderDeleted);
  upload->SetInvalidIdAction(notices.failed);
  upload->SetNotAFolderAction(notices.failed);
  upload->SetUploadRefusedAction(notices.failed);
  WireSaveCheckOut(checkOut, path, LostConnection(checkOut), notices.itemGone, notices.checkedOut, notices.failed);
  return save;
}

IAction* CSaveProjectAsSequence::MakeFinish(const Notices& notices) {
  auto* path = Make<CGetFriendlyServerPathAction>(m_resolver, EServerPathMode::kStoreInNewRecord);
  auto* checkIn = Make<CCheckInAction>(m_resolver, ECheckInMode::kRecord);
  auto* recentFiles = Make<CUpdateRecentFilesAction>(m_resolver);
  auto* update = Make<CUpdateProjectInfoAction>(m_resolver, EProjectInfoUpdate::kAnnounce);
  // The path request is the last step that can send the user back to the dialog. From the check-in
  // on, each link leads forward to the done exit.
  WireServerEnds(path, LostConnection(path), notices.failed);
  path->SetSucceededAction(checkIn);
  path->SetItemNotFoundAction(notices.itemGone);
  path->SetInvalidIdAction(notices.failed);
  // Concerns the item that was open before, so it has to run before the record update at the end
  // of this chain.
  WireAllCheckInLinks(checkIn, recentFiles);
  recentFiles->SetNextAction(update);
  update->SetNextAction(m_doneExit);
  return path;
}

void CSaveProjectAsSequence::WireExits() {
  auto* copyCorrupt = Make<CCopyCorruptFileAction>(m_resolver);
  CConfirmAction* corrupted = MakeNotice(kFileCorruptedNotice);
  auto* rollback = Make<CRollbackAction>(m_resolver);
  auto* recovery = Make<CSaveRecoveryFileAction>(m_resolver);
  auto* terminate = Make<CTerminateApplicationAction>(m_resolver);
  // The corrupt file is copied before the rollback, because the rollback may save over the current
  // record's local copy.
  m_corruptFileExit->SetNextAction(copyCorrupt);
  copyCorrupt->SetNextAction(corrupted);
  corrupted->SetNextAction(rollback);
  // Giving up joins the corrupt-file way at the rollback: there is no corrupt file to keep or
  // report. Both ways then write the recovery file and end the program, so neither returns to an
  // embedding sequence.
  m_giveUpExit->SetNextAction(rollback);
  // The rollback comes first so that the recovery file is written from the restored project.
  rollback->SetNextAction(recovery);
  recovery->SetNextAction(terminate);
}

CSaveProjectSequence::CSaveProjectSequence(IDependencyResolver* resolver) : CSaveProjectAsSequence(resolver) {
  auto* choice = Make<CSaveOrSaveAsAction>();
  auto* saveLocally = Make<CSaveLocallyAction>(resolver);
  m_end = Make<CEndAction>();
  IAction* end = m_end;
  // Replaces the entry the base constructor set. A plain save must not open the dialog, so the
  // choice comes first and reaches the inherited chain only through the start relay.
  m_entry = choice;
  choice->SetSaveAction(saveLocally);
  choice->SetSaveAsAction(GetStart());
  saveLocally->SetSucceededAction(end);
  saveLocally->SetFailedAction(GetCorruptFileExit());
  // A cancelled and a finished save as both simply end the run. The other two exits need no target
  // here, as the base class has wired them.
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
  auto* setCheckInId = Make<CSetCheckInIdAction>();
  // Besides serving the save-as choice, this instance lends its corrupt-file and give-up exits to
  // the local save and the overwrite below.
  auto* saveAsA = Make<CSaveProjectAsSequence>(resolver);
  auto* cancelClose = Make<CCancelCloseProjectAction>();
  auto* checkIn = Make<CCheckInAction>(resolver, ECheckInMode::kContext);
  // Needs setCheckInId and saveAsA as targets, so both have to be made first.
  IAction* overwrite = MakeOverwrite(setCheckInId, saveAsA);
  m_entry = activeTool;

  activeTool->SetCanCloseAction(related);
  activeTool->SetCannotCloseAction(cancelClose);
  related->SetContinueAction(dirtyInMemory);
  related->SetCancelAction(cancelClose);
  dirtyInMemory->SetDirtyAction(querySave);
  // A project clean in memory can still have a newer local copy, because a plain save does not
  // reach the repository. That copy is sent now.
  dirtyInMemory->SetCleanAction(dirtyOnDisk);
  querySave->SetSaveAction(choice);
  // Discarding drops the changes in memory only. Changes saved locally before still go through the
  // on-disk check and may be sent.
  querySave->SetDiscardAction(dirtyOnDisk);
  querySave->SetCancelAction(cancelClose);
  dirtyOnDisk->SetDirtyAction(overwrite);
  dirtyOnDisk->SetCleanAction(setCheckInId);
  choice->SetSaveAction(saveLocally);
  choice->SetSaveAsAction(saveAsA->GetStart());
  // The copy has just been written, so the on-disk check is skipped and the overwrite follows at
  // once.
  saveLocally->SetSucceededAction(overwrite);
  saveLocally->SetFailedAction(saveAsA->GetCorruptFileExit());
  // Save as has already put the project into the repository, so no overwrite follows.
  saveAsA->GetDoneExit()->SetNextAction(setCheckInId);
  saveAsA->GetCancelExit()->SetNextAction(querySave);  // the save question is asked again
  // The check-in id is stored before the derived chain runs, because that chain clears or replaces
  // the project record. The check-in after m_finished takes the id from the context.
  setCheckInId->SetNextAction(m_continue);
  cancelClose->SetNextAction(m_end);
  m_finished->SetNextAction(checkIn);
  WireAllCheckInLinks(checkIn, m_end);
  // Goes round the check-in: after an abort the earlier project is open again, and its item must
  // stay checked out.
  m_abort->SetNextAction(m_end);
}

IAction* CCloseSequence::MakeOverwrite(IAction* setCheckInId, CSaveProjectAsSequence* saveAsA) {
  auto* overwrite = Make<COverwriteProjectAction>(m_resolver);
  CConfirmAction* failed = MakeNotice(kSaveFailedNotice);
  auto* lostConnection = Make<CQueryLostCommunicationAction>(m_resolver);
  auto* itemGone = Make<CQueryItemDoesNotExistAction>(m_resolver);
  auto* checkedOut = Make<CQueryAlreadyCheckedOutAction>(m_resolver);
  auto* duplicate = Make<CQueryDuplicateDataAction>(m_resolver);
  auto* update = Make<CUpdateProjectInfoAction>(m_resolver, EProjectInfoUpdate::kAnnounce);
  // Separate instances are needed because a cancel exit has one target: here it leads back to the
  // question about the missing item, in the next one to the checked-out question, and in saveAsA
  // to the save question.
  auto* saveAsB = Make<CSaveProjectAsSequence>(m_resolver);
  auto* saveAsC = Make<CSaveProjectAsSequence>(m_resolver);
  WireOverwrite(overwrite, update, lostConnection, saveAsA->GetCorruptFileExit(), itemGone, checkedOut, failed);
  // A general failure offers no new target: after the notice, the run takes the give-up exit and
  // ends the program.
  failed->SetNextAction(saveAsA->GetGiveUpExit());
  lostConnection->SetTryAgainAction(overwrite);
  lostConnection->SetSaveRecoveryFileAction(saveAsA->GetGiveUpExit());
  itemGone->SetSaveAsAction(saveAsB->GetStart());
  // Discarding goes straight to m_continue, past setCheckInId, so this run stores no check-in id
  // for an item that is gone or, below, held by another user.
  itemGone->SetDiscardAction(m_continue);
  // Saving a copy beside an item another user holds needs one more confirmation; declining it
  // returns to the checked-out question.
  checkedOut->SetSaveAsAction(duplicate);
  checkedOut->SetDiscardAction(m_continue);
  duplicate->SetContinueAction(saveAsC->GetStart());
  duplicate->SetCancelAction(checkedOut);
  update->SetNextAction(setCheckInId);
  // A cancelled save dialog asks again the question that led to it.
  for (auto [saveAs, askAgain] :
       {std::pair<CSaveProjectAsSequence*, IAction*>{saveAsB, itemGone}, {saveAsC, checkedOut}}) {
    saveAs->GetDoneExit()->SetNextAction(setCheckInId);
    saveAs->GetCancelExit()->SetNextAction(askAgain);
  }
  return overwrite;
}

CCloseProjectSequence::CCloseProjectSequence(IDependencyResolver* resolver) : CCloseSequence(resolver) {
  auto* close = Make<CCloseProjectServiceProjectAction>(resolver);
  auto* clear = Make<CUpdateProjectInfoAction>(resolver, EProjectInfoUpdate::kClear);
  // The project is closed first and its record cleared after that. The check-in that follows can
  // do without the record, since it uses the id stored by the close chain.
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
  // There is no separate close step: the current record stays in place until the update after a
  // successful open, so the rollback knows which project to return to.
  m_continue->SetNextAction(create);
  create->SetNextAction(download);
  create->SetFailedAction(rollback);
  WireDownload(download, open, rollback);
  WireOpen(open, update, rollback);
  update->SetNextAction(m_finished);
  // Leaves through the abort relay, so a failed new project does not check in the item of the one
  // that stays.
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
  // The check-out comes before the download, so the right to edit is settled before a copy is
  // fetched.
  create->SetNextAction(checkOut);
  create->SetFailedAction(rollback);
  // Unlike in save as, a lost connection is not offered for another try: nothing of the user's is
  // at stake in the new item, and the rollback returns to the earlier project.
  WireServerEnds(checkOut, rollback, rollback);
  checkOut->SetSucceededAction(path);
  checkOut->SetAlreadyCheckedOutAction(path);
  // Another user's check-out need not stop the run. If the user agrees to read-only, the chain
  // goes on at the path request, just as after a successful check-out.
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
  // The recent files are updated only after the open has succeeded, so an item that failed to open
  // is not added by this run.
  WireOpen(open, recentFiles, rollback);
  recentFiles->SetNextAction(update);
  update->SetNextAction(m_finished);
  rollback->SetNextAction(m_abort);
}

}  // namespace presenters
