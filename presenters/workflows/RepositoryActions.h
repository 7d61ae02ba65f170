#pragma once
// The actions that make one request of the dashboard's repository each (check-out,
// check-in, download, the readable path of an item): the server's answer becomes a
// view-model code, recorded in the run's result record, and selects the link of that code.
// Every execution makes its own proxy and response, so a Try Again repeats the request.

#include <memory>
#include <string>

#include "presenters/workflows/Action.h"

class IRepositoryProxy;

namespace presenters {

class IDependencyResolver;
class ITessarinApplicationSettings;

// The four ends that every server request can reach.
class CServerAction : public IAction {
 public:
  void SetAuthorizationFailedAction(IAction* link) { m_authorizationFailed = link; }
  void SetLostCommunicationAction(IAction* link) { m_lostCommunication = link; }
  void SetServerErrorAction(IAction* link) { m_serverError = link; }
  void SetUnexpectedResultAction(IAction* link) { m_unexpectedResult = link; }

 protected:
  IAction* m_authorizationFailed = nullptr;
  IAction* m_lostCommunication = nullptr;
  IAction* m_serverError = nullptr;
  IAction* m_unexpectedResult = nullptr;
};

// What one request needs: the settings, the server address and a new repository proxy.
// Throws "Cannot resolve dependency" without the settings or the proxy factory.
struct RepositoryRequest {
  explicit RepositoryRequest(IDependencyResolver* resolver);
  ~RepositoryRequest();
  ITessarinApplicationSettings* settings;  // not owned
  std::u16string server;
  std::unique_ptr<IRepositoryProxy> proxy;  // null when the factory made none
};

// Records the code on the run's result record and executes the link.
void RecordAndExecute(IActionArgs* args, int code, IAction* link);

class CCheckOutAction : public CServerAction {
 public:
  explicit CCheckOutAction(IDependencyResolver* resolver) : m_resolver(resolver) {}
  void SetSucceededAction(IAction* link) { m_succeeded = link; }
  void SetItemNotFoundAction(IAction* link) { m_itemNotFound = link; }
  void SetAlreadyCheckedOutAction(IAction* link) { m_alreadyCheckedOut = link; }
  void SetCheckedOutToAnotherUserAction(IAction* link) { m_checkedOutToAnotherUser = link; }
  void SetInvalidDataAction(IAction* link) { m_invalidData = link; }
  void SetFolderAction(IAction* link) { m_folder = link; }
  void Execute(IActionArgs* args) override;
  std::vector<IAction*> Links() const override {
    return {m_succeeded,   m_itemNotFound,    m_alreadyCheckedOut,   m_checkedOutToAnotherUser,
            m_invalidData, m_folder,          m_authorizationFailed, m_lostCommunication,
            m_serverError, m_unexpectedResult};
  }

 private:
  IAction* LinkFor(int code) const;

  IAction* m_succeeded = nullptr;
  IAction* m_itemNotFound = nullptr;
  IAction* m_alreadyCheckedOut = nullptr;
  IAction* m_checkedOutToAnotherUser = nullptr;
  IAction* m_invalidData = nullptr;
  IAction* m_folder = nullptr;
  IDependencyResolver* m_resolver;
};

// Which item a check-in gives back.
enum class ECheckInMode { kContext, kRecord };

// kRecord checks in the current record's item (none when it is read-only); kContext the
// item under "CHECK_IN_PROJECT_ID". Without an item nothing is sent and 0 recorded.
class CCheckInAction : public CServerAction {
 public:
  CCheckInAction(IDependencyResolver* resolver, ECheckInMode mode) : m_resolver(resolver), m_mode(mode) {}
  void SetSucceededAction(IAction* link) { m_succeeded = link; }
  void SetInvalidDataAction(IAction* link) { m_invalidData = link; }
  void SetItemErrorAction(IAction* link) { m_itemError = link; }
  void SetCheckedOutToAnotherUserAction(IAction* link) { m_checkedOutToAnotherUser = link; }
  void Execute(IActionArgs* args) override;
  std::vector<IAction*> Links() const override {
    return {m_succeeded,           m_invalidData,       m_itemError,   m_checkedOutToAnotherUser,
            m_authorizationFailed, m_lostCommunication, m_serverError, m_unexpectedResult};
  }

 private:
  IAction* LinkFor(int code) const;
  std::u16string ItemId(IActionArgs* args) const;

  IAction* m_succeeded = nullptr;
  IAction* m_invalidData = nullptr;
  IAction* m_itemError = nullptr;
  IAction* m_checkedOutToAnotherUser = nullptr;
  IDependencyResolver* m_resolver;
  ECheckInMode m_mode;
};

// What a download fetches: the template under "OPEN_TEMPLATE_ID", or the working record's item.
enum class EDownloadMode { kProject, kTemplate };

// Downloads into the working record's local path behind the progress dialog.
class CDownloadFileAction : public CServerAction {
 public:
  CDownloadFileAction(IDependencyResolver* resolver, EDownloadMode mode) : m_resolver(resolver), m_mode(mode) {}
  void SetSucceededAction(IAction* link) { m_succeeded = link; }
  void SetItemNotFoundAction(IAction* link) { m_itemNotFound = link; }
  void SetFolderNotAccessibleAction(IAction* link) { m_folderNotAccessible = link; }
  void SetInvalidIdAction(IAction* link) { m_invalidId = link; }
  void SetInvalidResponseAction(IAction* link) { m_invalidResponse = link; }
  void Execute(IActionArgs* args) override;
  std::vector<IAction*> Links() const override {
    return {m_succeeded,           m_itemNotFound,      m_folderNotAccessible, m_invalidId,       m_invalidResponse,
            m_authorizationFailed, m_lostCommunication, m_serverError,         m_unexpectedResult};
  }

 private:
  IAction* LinkFor(int code) const;

  IAction* m_succeeded = nullptr;
  IAction* m_itemNotFound = nullptr;
  IAction* m_folderNotAccessible = nullptr;
  IAction* m_invalidId = nullptr;
  IAction* m_invalidResponse = nullptr;
  IDependencyResolver* m_resolver;
  EDownloadMode m_mode;
};

// Stores "Folder" for the folder-not-accessible message: the record's folder, or the
// download folder itself when the record's folder lies below it.
void ReportInaccessibleFolder(IActionArgs* args, ITessarinApplicationSettings* settings,
                              const CTessarinProjectInfo& record);

// Stores the download folder under "Folder": no record's folder could be made there.
void ReportDownloadFolder(IActionArgs* args, ITessarinApplicationSettings* settings);

// What the path action does with the readable path.
enum class EServerPathMode { kStoreInNewRecord, kCreateRecord };

// "Project Repository" followed by the item's path. kCreateRecord makes a new record for
// the item (a record the factory cannot make is a failure: 29504 with "Folder", the
// server-error link, and the earlier new record stays); kStoreInNewRecord sets the new
// record's server path (nothing without one).
class CGetFriendlyServerPathAction : public CServerAction {
 public:
  CGetFriendlyServerPathAction(IDependencyResolver* resolver, EServerPathMode mode)
      : m_resolver(resolver), m_mode(mode) {}
  void SetSucceededAction(IAction* link) { m_succeeded = link; }
  void SetItemNotFoundAction(IAction* link) { m_itemNotFound = link; }
  void SetInvalidIdAction(IAction* link) { m_invalidId = link; }
  void Execute(IActionArgs* args) override;
  std::vector<IAction*> Links() const override {
    return {m_succeeded,         m_itemNotFound, m_invalidId,       m_authorizationFailed,
            m_lostCommunication, m_serverError,  m_unexpectedResult};
  }

 private:
  IAction* LinkFor(int code) const;
  // The success work; false when the record could not be made.
  bool UsePath(IActionArgs* args, ITessarinApplicationSettings* settings, const std::u16string& serverPath);

  IAction* m_succeeded = nullptr;
  IAction* m_itemNotFound = nullptr;
  IAction* m_invalidId = nullptr;
  IDependencyResolver* m_resolver;
  EServerPathMode m_mode;
};

// Keeps the current record's item (unless read-only) under "CHECK_IN_PROJECT_ID".
class CSetCheckInIdAction : public CSingleLinkAction {
 public:
  CSetCheckInIdAction() : CSingleLinkAction(nullptr) {}  // resolves nothing
  void Execute(IActionArgs* args) override;
};

}  // namespace presenters
