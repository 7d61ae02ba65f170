#pragma once
// The server edition's workflows as fixed graphs of actions, wired once when a sequence is
// built: close, close project, new project, open project, save as and save. A sequence
// owns every action it makes (embedded sequences too) and runs by executing its entry
// action. Save writes only the local copy; the repository item is overwritten when the
// project is closed or replaced, and the item of the project open before is checked in
// only after the project that replaces it has been opened.
//
// Every link of every action is set here, so a run never meets "Cannot execute next
// action"; Actions() lets a test walk them all.

#include <memory>
#include <vector>

#include "presenters/workflows/Action.h"

namespace presenters {

class CConfirmAction;
class CQueryLostCommunicationAction;
class CEndAction;
class CRollbackAction;
class IDependencyResolver;

// What every sequence shares: the resolver handed to each action and the actions owned.
class CSequence : public IAction {
 public:
  void Execute(IActionArgs* args) override { ExecuteLink(m_entry, args); }
  std::vector<IAction*> Links() const override { return {m_entry}; }
  // Every action made by this sequence, embedded sequences included (not their actions).
  const std::vector<std::unique_ptr<IAction>>& Actions() const { return m_actions; }

 protected:
  explicit CSequence(IDependencyResolver* resolver) : m_resolver(resolver) {}
  template <class T, class... Args>
  T* Make(Args&&... args) {
    auto action = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = action.get();
    m_actions.push_back(std::move(action));
    return raw;
  }
  // A notice with message-box type warning, unless told otherwise.
  CConfirmAction* MakeNotice(int messageId);

  IDependencyResolver* m_resolver;  // not owned
  IAction* m_entry = nullptr;
  CEndAction* m_end = nullptr;

 private:
  std::vector<std::unique_ptr<IAction>> m_actions;
};

class CSaveProjectAsSequence : public CSequence {
 public:
  explicit CSaveProjectAsSequence(IDependencyResolver* resolver);
  // The embedding sequence sets the targets of the cancel and done exits, and links its
  // own actions to the start, the corrupt-file exit and the give-up exit.
  CRelayAction* GetCancelExit() { return m_cancelExit; }
  CRelayAction* GetStart() { return m_start; }
  CRelayAction* GetDoneExit() { return m_doneExit; }
  CRelayAction* GetCorruptFileExit() { return m_corruptFileExit; }
  CRelayAction* GetGiveUpExit() { return m_giveUpExit; }

 private:
  // The notices (all 9028) after which the user chooses again in the save dialog.
  struct Notices {
    CConfirmAction* failed;
    CConfirmAction* itemGone;
    CConfirmAction* checkedOut;
  };
  CQueryLostCommunicationAction* LostConnection(IAction* retry);
  // Local save, check-out and overwrite of an existing item; the first action.
  IAction* MakeOverwriteBranch(IAction* path, const Notices& notices);
  // Local save, upload and check-out of a new item; the first action.
  IAction* MakeUploadBranch(IAction* path, const Notices& notices, IAction* nameExists, IAction* folderDeleted);
  // The friendly path, the check-in of the item open before, the recent files and the
  // record update, ending at the done exit; the first action.
  IAction* MakeFinish(const Notices& notices);
  // The corrupt-file and give-up exits.
  void WireExits();

  CRelayAction* m_cancelExit;
  CRelayAction* m_start;
  CRelayAction* m_doneExit;
  CRelayAction* m_corruptFileExit;
  CRelayAction* m_giveUpExit;
};

// Save: the local copy only; save as through the inherited chain.
class CSaveProjectSequence : public CSaveProjectAsSequence {
 public:
  explicit CSaveProjectSequence(IDependencyResolver* resolver);
};

// The close chain that every close, open and new run starts with; the derived sequences
// set the continue relay's target to their own chain.
class CCloseSequence : public CSequence {
 public:
  explicit CCloseSequence(IDependencyResolver* resolver);

 protected:
  CRelayAction* m_continue;
  CRelayAction* m_finished;
  CRelayAction* m_abort;

 private:
  // The overwrite of the closing project's item with every question that can follow it;
  // the overwrite.
  IAction* MakeOverwrite(IAction* setCheckInId, CSaveProjectAsSequence* saveAsA);
};

class CCloseProjectSequence : public CCloseSequence {
 public:
  explicit CCloseProjectSequence(IDependencyResolver* resolver);
};

// A new project from the template under "OPEN_TEMPLATE_ID".
class CNewProjectSequence : public CCloseSequence {
 public:
  explicit CNewProjectSequence(IDependencyResolver* resolver);
};

// The repository item under "OPEN_PRROJECT_ID".
class COpenProjectSequence : public CCloseSequence {
 public:
  explicit COpenProjectSequence(IDependencyResolver* resolver);
};

}  // namespace presenters
