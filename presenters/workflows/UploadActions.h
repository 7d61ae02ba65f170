#pragma once
// The actions that write the local copy into the repository as a server job: overwrite an
// existing item, or upload a new file into a folder. The job runs on an action batch's
// worker thread behind the modal progress dialog (ServerJobs.h); the job's code selects
// the link. Context, batch and delegates live for one execution, so a Try Again repeats
// the whole job.

#include "presenters/workflows/RepositoryActions.h"
#include "presenters/workflows/ServerJobs.h"

namespace presenters {

// The outcomes overwrite and upload share.
class CFileUploadAction : public CServerAction {
 public:
  void SetFileRejectedAction(IAction* link) { m_fileRejected = link; }
  void SetFileRejected2Action(IAction* link) { m_fileRejected2 = link; }
  void SetFileRejected3Action(IAction* link) { m_fileRejected3 = link; }
  void SetWrongRepositoryForProjectAction(IAction* link) { m_wrongRepositoryForProject = link; }
  void SetWrongRepositoryForTemplateAction(IAction* link) { m_wrongRepositoryForTemplate = link; }
  void SetNoFilesFoundAction(IAction* link) { m_noFilesFound = link; }

 protected:
  // The shared links of the code, or null when the code is not one of them.
  IAction* SharedLinkFor(int code) const;
  // Runs the job's two operations behind the progress dialog and returns the batch's code.
  // Throws "Cannot resolve dependency" without IActionBatchFactory.
  static int RunJob(IDependencyResolver* resolver, IActionContext* context, EJobKind kind);
  // The success work both share: the record's file time from its local copy.
  static void TakeFileTime(CTessarinProjectInfo& record);

  IAction* m_fileRejected = nullptr;
  IAction* m_fileRejected2 = nullptr;
  IAction* m_fileRejected3 = nullptr;
  IAction* m_wrongRepositoryForProject = nullptr;
  IAction* m_wrongRepositoryForTemplate = nullptr;
  IAction* m_noFilesFound = nullptr;
};

// Replaces the working record's item with its local copy.
class COverwriteProjectAction : public CFileUploadAction {
 public:
  explicit COverwriteProjectAction(IDependencyResolver* resolver) : m_resolver(resolver) {}
  void SetSucceededAction(IAction* link) { m_succeeded = link; }
  void SetItemNotFoundAction(IAction* link) { m_itemNotFound = link; }
  void SetCheckedOutToAnotherUserAction(IAction* link) { m_checkedOutToAnotherUser = link; }
  void SetInvalidIdAction(IAction* link) { m_invalidId = link; }
  void SetNotAFileAction(IAction* link) { m_notAFile = link; }
  void Execute(IActionArgs* args) override;
  std::vector<IAction*> Links() const override {
    return {m_succeeded,
            m_itemNotFound,
            m_checkedOutToAnotherUser,
            m_invalidId,
            m_notAFile,
            m_fileRejected,
            m_fileRejected2,
            m_fileRejected3,
            m_wrongRepositoryForProject,
            m_wrongRepositoryForTemplate,
            m_noFilesFound,
            m_authorizationFailed,
            m_lostCommunication,
            m_serverError,
            m_unexpectedResult};
  }

 private:
  IAction* LinkFor(int code) const;

  IAction* m_succeeded = nullptr;
  IAction* m_itemNotFound = nullptr;
  IAction* m_checkedOutToAnotherUser = nullptr;
  IAction* m_invalidId = nullptr;
  IAction* m_notAFile = nullptr;
  IDependencyResolver* m_resolver;
};

// Sends the working record's local copy into the folder under "FOLDER_ID"; on success the
// record takes the new item's id.
class CUploadProjectAction : public CFileUploadAction {
 public:
  explicit CUploadProjectAction(IDependencyResolver* resolver) : m_resolver(resolver) {}
  void SetSucceededAction(IAction* link) { m_succeeded = link; }
  void SetNameExistsAction(IAction* link) { m_nameExists = link; }
  void SetFolderNotFoundAction(IAction* link) { m_folderNotFound = link; }
  void SetInvalidIdAction(IAction* link) { m_invalidId = link; }
  void SetNotAFolderAction(IAction* link) { m_notAFolder = link; }
  void SetUploadRefusedAction(IAction* link) { m_uploadRefused = link; }
  void Execute(IActionArgs* args) override;
  std::vector<IAction*> Links() const override {
    return {m_succeeded,
            m_nameExists,
            m_folderNotFound,
            m_invalidId,
            m_notAFolder,
            m_uploadRefused,
            m_fileRejected,
            m_fileRejected2,
            m_fileRejected3,
            m_wrongRepositoryForProject,
            m_wrongRepositoryForTemplate,
            m_noFilesFound,
            m_authorizationFailed,
            m_lostCommunication,
            m_serverError,
            m_unexpectedResult};
  }

 private:
  IAction* LinkFor(int code) const;

  IAction* m_succeeded = nullptr;
  IAction* m_nameExists = nullptr;
  IAction* m_folderNotFound = nullptr;
  IAction* m_invalidId = nullptr;
  IAction* m_notAFolder = nullptr;
  IAction* m_uploadRefused = nullptr;
  IDependencyResolver* m_resolver;
};

}  // namespace presenters
