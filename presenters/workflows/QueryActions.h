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
class CQuerySaveAsAction : public CTwoWayAction {
 public:
  void SetSaveAsAction(IAction* link) { m_first = link; }
  void SetDiscardAction(IAction* link) { m_second = link; }
  void Execute(IActionArgs* args) override;

 protected:
  enum class EQuestion { kCheckedOut, kItemDeleted };
  CQuerySaveAsAction(IDependencyResolver* resolver, EQuestion question)
      : CTwoWayAction(resolver), m_question(question) {}

 private:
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

class CQueryDuplicateDataAction : public CTwoWayAction {
 public:
  explicit CQueryDuplicateDataAction(IDependencyResolver* resolver) : CTwoWayAction(resolver) {}
  void SetContinueAction(IAction* link) { m_first = link; }
  void SetCancelAction(IAction* link) { m_second = link; }
  void Execute(IActionArgs* args) override;
};

// Closing the box without a choice counts as Try Again.
class CQueryLostCommunicationAction : public CTwoWayAction {
 public:
  explicit CQueryLostCommunicationAction(IDependencyResolver* resolver) : CTwoWayAction(resolver) {}
  void SetTryAgainAction(IAction* link) { m_first = link; }
  void SetSaveRecoveryFileAction(IAction* link) { m_second = link; }
  void Execute(IActionArgs* args) override;
};

// Yes marks the working record read-only; both answers record 0.
class CQueryOpenReadOnlyAction : public CTwoWayAction {
 public:
  explicit CQueryOpenReadOnlyAction(IDependencyResolver* resolver) : CTwoWayAction(resolver) {}
  void SetOpenReadOnlyAction(IAction* link) { m_first = link; }
  void SetCancelAction(IAction* link) { m_second = link; }
  void Execute(IActionArgs* args) override;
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
class CRelatedDocumentCheckAction : public CTwoWayAction {
 public:
  explicit CRelatedDocumentCheckAction(IDependencyResolver* resolver);
  ~CRelatedDocumentCheckAction() override;
  void SetContinueAction(IAction* link) { m_first = link; }
  void SetCancelAction(IAction* link) { m_second = link; }
  void Execute(IActionArgs* args) override;

 private:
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
