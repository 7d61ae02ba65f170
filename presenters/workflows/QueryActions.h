#pragma once
// The actions that put a notice or a question in front of the user during a run and take
// their link from the answer. Every question is modal; its callback is resolved when the
// action executes (the active-tool check resolves at construction), and the state lives
// on the stack until the link has returned.

#include <memory>

#include "presenters/dialogs/MessageBoxStates.h"
#include "presenters/workflows/Action.h"

namespace presenters {

class IDependencyResolver;
class IRelatedDocumentInfo;
class IViewCloseQueryCallback;

// A notice with one OK button; the code of the failure that led here stays.
class CConfirmAction : public CSingleLinkAction {
 public:
  CConfirmAction(IDependencyResolver* resolver, int messageId, EMessageBoxType type)
      : CSingleLinkAction(resolver), m_messageId(messageId), m_type(type) {}
  void Execute(IActionArgs* args) override;

 private:
  int m_messageId;
  EMessageBoxType m_type;
};

// The two questions with Save As and Discard: checked out by another user, and deleted.
class CQuerySaveAsAction : public IAction {
 public:
  void SetSaveAsAction(IAction* link) { m_saveAs = link; }
  void SetDiscardAction(IAction* link) { m_discard = link; }
  void Execute(IActionArgs* args) override;
  std::vector<IAction*> Links() const override { return {m_saveAs, m_discard}; }

 protected:
  enum class EQuestion { kCheckedOut, kItemDeleted };
  CQuerySaveAsAction(IDependencyResolver* resolver, EQuestion question) : m_resolver(resolver), m_question(question) {}

 private:
  IAction* m_saveAs = nullptr;
  IAction* m_discard = nullptr;
  IDependencyResolver* m_resolver;
  EQuestion m_question;
};

class CQueryAlreadyCheckedOutAction : public CQuerySaveAsAction {
 public:
  explicit CQueryAlreadyCheckedOutAction(IDependencyResolver* resolver)
      : CQuerySaveAsAction(resolver, EQuestion::kCheckedOut) {}
};

class CQueryItemDoesNotExistAction : public CQuerySaveAsAction {
 public:
  explicit CQueryItemDoesNotExistAction(IDependencyResolver* resolver)
      : CQuerySaveAsAction(resolver, EQuestion::kItemDeleted) {}
};

class CQueryDuplicateDataAction : public IAction {
 public:
  explicit CQueryDuplicateDataAction(IDependencyResolver* resolver) : m_resolver(resolver) {}
  void SetContinueAction(IAction* link) { m_continue = link; }
  void SetCancelAction(IAction* link) { m_cancel = link; }
  void Execute(IActionArgs* args) override;
  std::vector<IAction*> Links() const override { return {m_continue, m_cancel}; }

 private:
  IAction* m_continue = nullptr;
  IAction* m_cancel = nullptr;
  IDependencyResolver* m_resolver;
};

// Closing the box without a choice counts as Try Again.
class CQueryLostCommunicationAction : public IAction {
 public:
  explicit CQueryLostCommunicationAction(IDependencyResolver* resolver) : m_resolver(resolver) {}
  void SetTryAgainAction(IAction* link) { m_tryAgain = link; }
  void SetSaveRecoveryFileAction(IAction* link) { m_saveRecoveryFile = link; }
  void Execute(IActionArgs* args) override;
  std::vector<IAction*> Links() const override { return {m_tryAgain, m_saveRecoveryFile}; }

 private:
  IAction* m_tryAgain = nullptr;
  IAction* m_saveRecoveryFile = nullptr;
  IDependencyResolver* m_resolver;
};

// Yes marks the working record read-only; both answers record 0.
class CQueryOpenReadOnlyAction : public IAction {
 public:
  explicit CQueryOpenReadOnlyAction(IDependencyResolver* resolver) : m_resolver(resolver) {}
  void SetOpenReadOnlyAction(IAction* link) { m_openReadOnly = link; }
  void SetCancelAction(IAction* link) { m_cancel = link; }
  void Execute(IActionArgs* args) override;
  std::vector<IAction*> Links() const override { return {m_openReadOnly, m_cancel}; }

 private:
  IAction* m_openReadOnly = nullptr;
  IAction* m_cancel = nullptr;
  IDependencyResolver* m_resolver;
};

// No sets "SKIP_SAVE_LOCALLY"; an answer other than Yes, No or Cancel ends the run.
class CQuerySaveAction : public IAction {
 public:
  explicit CQuerySaveAction(IDependencyResolver* resolver) : m_resolver(resolver) {}
  void SetSaveAction(IAction* link) { m_save = link; }
  void SetDiscardAction(IAction* link) { m_discard = link; }
  void SetCancelAction(IAction* link) { m_cancel = link; }
  void Execute(IActionArgs* args) override;
  std::vector<IAction*> Links() const override { return {m_save, m_discard, m_cancel}; }

 private:
  IAction* m_save = nullptr;
  IAction* m_discard = nullptr;
  IAction* m_cancel = nullptr;
  IDependencyResolver* m_resolver;
};

// Asks only when a related document is open. The checker comes from the resolver or,
// when it has none, is the action's own.
class CRelatedDocumentCheckAction : public IAction {
 public:
  explicit CRelatedDocumentCheckAction(IDependencyResolver* resolver);
  ~CRelatedDocumentCheckAction() override;
  void SetContinueAction(IAction* link) { m_continue = link; }
  void SetCancelAction(IAction* link) { m_cancel = link; }
  void Execute(IActionArgs* args) override;
  std::vector<IAction*> Links() const override { return {m_continue, m_cancel}; }

 private:
  IAction* m_continue = nullptr;
  IAction* m_cancel = nullptr;
  IDependencyResolver* m_resolver;
  IRelatedDocumentInfo* m_checker;                     // borrowed, or m_ownChecker
  std::unique_ptr<IRelatedDocumentInfo> m_ownChecker;  // when the resolver has none
};

// Throws "Cannot resolve dependency" at construction without IViewCloseQueryCallback.
class CActiveToolCheckAction : public IAction {
 public:
  explicit CActiveToolCheckAction(IDependencyResolver* resolver);
  void SetCanCloseAction(IAction* link) { m_canClose = link; }
  void SetCannotCloseAction(IAction* link) { m_cannotClose = link; }
  void Execute(IActionArgs* args) override;
  std::vector<IAction*> Links() const override { return {m_canClose, m_cannotClose}; }

 private:
  IAction* m_canClose = nullptr;
  IAction* m_cannotClose = nullptr;
  IViewCloseQueryCallback* m_callback;  // not owned
};

}  // namespace presenters
