#pragma once
// The actions that decide whether the open project must be saved, save it to its local
// copy, let the user choose a repository target, undo a half-done save or open, keep a
// corrupt project for support, write a recovery file, end the program after a failure
// that cannot be recovered, and mark a close as cancelled. Repository transfers are left
// to the repository and upload actions.

#include "presenters/workflows/Action.h"

class IProxyFactory;

namespace presenters {

class IDependencyResolver;

// Save as for "FORCE_SAVEAS", a read-only project or one never uploaded; else save.
class CSaveOrSaveAsAction : public IAction {
 public:
  void SetSaveAction(IAction* link) { m_save = link; }
  void SetSaveAsAction(IAction* link) { m_saveAs = link; }
  void Execute(IActionArgs* args) override;
  std::vector<IAction*> Links() const override { return {m_save, m_saveAs}; }

 private:
  IAction* m_save = nullptr;
  IAction* m_saveAs = nullptr;
};

// The repository save dialog. Without a repository proxy the run ends here. A target
// whose record cannot be made (no usable download folder) records 29504 with "Folder" and
// takes the cancel link: nothing is saved.
class CSaveDialogAction : public IAction {
 public:
  // Throws "Cannot resolve dependency" without IProxyFactory.
  explicit CSaveDialogAction(IDependencyResolver* resolver);
  void SetOverwriteAction(IAction* link) { m_overwrite = link; }
  void SetNewFileAction(IAction* link) { m_newFile = link; }
  void SetCancelAction(IAction* link) { m_cancel = link; }
  void Execute(IActionArgs* args) override;
  std::vector<IAction*> Links() const override { return {m_overwrite, m_newFile, m_cancel}; }

 private:
  IAction* m_overwrite = nullptr;
  IAction* m_newFile = nullptr;
  IAction* m_cancel = nullptr;
  IDependencyResolver* m_resolver;
  IProxyFactory* m_proxyFactory;  // not owned
};

// Saves the open project to the working record's local copy, unless "SKIP_SAVE_LOCALLY";
// the first save of a run keeps the earlier dirty state under "DIRTY_IN_MEMORY".
class CSaveLocallyAction : public CTwoWayAction {
 public:
  explicit CSaveLocallyAction(IDependencyResolver* resolver) : CTwoWayAction(resolver) {}
  void SetSucceededAction(IAction* link) { m_first = link; }
  void SetFailedAction(IAction* link) { m_second = link; }
  void Execute(IActionArgs* args) override;
};

// Dirty: changed in memory, or the current record was recovered.
class CProjectDirtyInMemoryAction : public CTwoWayAction {
 public:
  explicit CProjectDirtyInMemoryAction(IDependencyResolver* resolver) : CTwoWayAction(resolver) {}
  void SetDirtyAction(IAction* link) { m_first = link; }
  void SetCleanAction(IAction* link) { m_second = link; }
  void Execute(IActionArgs* args) override;
};

// Dirty: the local copy is newer than the record's file time (to eight decimal places).
class CProjectDirtyOnDiskAction : public IAction {
 public:
  void SetDirtyAction(IAction* link) { m_dirty = link; }
  void SetCleanAction(IAction* link) { m_clean = link; }
  void Execute(IActionArgs* args) override;
  std::vector<IAction*> Links() const override { return {m_dirty, m_clean}; }

 private:
  IAction* m_dirty = nullptr;
  IAction* m_clean = nullptr;
};

// Undoes a half-done save or open when the run has a new record: the open project goes
// back to the current record's local copy (saved there with its file time kept, or opened
// from it again when the failed open left no project), the dirty state before the run
// comes back, and the new record's folder is deleted (through the guarded helper).
class CRollbackAction : public CSingleLinkAction {
 public:
  explicit CRollbackAction(IDependencyResolver* resolver) : CSingleLinkAction(resolver) {}
  void Execute(IActionArgs* args) override;

 private:
  void RestoreCurrentProject(IActionArgs* args);
};

class CCopyCorruptFileAction : public CSingleLinkAction {
 public:
  explicit CCopyCorruptFileAction(IDependencyResolver* resolver) : CSingleLinkAction(resolver) {}
  void Execute(IActionArgs* args) override;
};

class CSaveRecoveryFileAction : public CSingleLinkAction {
 public:
  explicit CSaveRecoveryFileAction(IDependencyResolver* resolver) : CSingleLinkAction(resolver) {}
  void Execute(IActionArgs* args) override;
};

// Ends the program through the main window; the run ends here.
class CTerminateApplicationAction : public IAction {
 public:
  explicit CTerminateApplicationAction(IDependencyResolver* resolver) : m_resolver(resolver) {}
  void Execute(IActionArgs* args) override;
  std::vector<IAction*> Links() const override { return {}; }

 private:
  IDependencyResolver* m_resolver;
};

// Marks a close result as not closed (a plain result changes nothing).
class CCancelCloseProjectAction : public CSingleLinkAction {
 public:
  CCancelCloseProjectAction() : CSingleLinkAction(nullptr) {}  // resolves nothing
  void Execute(IActionArgs* args) override;
};

}  // namespace presenters
