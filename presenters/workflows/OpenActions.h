#pragma once
// The actions at the ends of the open, new and close runs: make the record of the project
// about to be opened, open or close the project in the project service, hand the record
// to the application and add an opened project to the recent files. Until the record is
// committed the current record still names the project open before the run, so a
// rollback can restore it.

#include "presenters/workflows/Action.h"

namespace presenters {

class IDependencyResolver;

// Which record the run opens: a blank new project, or the item under "OPEN_PRROJECT_ID".
enum class ENewRecordKind { kRepositoryItem, kBlank };

// Makes the run's new record. Without "OPEN_PRROJECT_ID" (item kind) nothing is made and
// the next link runs. A record the factory cannot make (no usable download folder) is a
// failure: 29504 with the download folder under "Folder", and the failed link, so that no
// later action falls back on the open project's own copy.
class CCreateNewProjectInfoAction : public IAction {
 public:
  CCreateNewProjectInfoAction(IDependencyResolver* resolver, ENewRecordKind kind)
      : m_resolver(resolver), m_kind(kind) {}
  void SetNextAction(IAction* next) { m_next = next; }
  void SetFailedAction(IAction* failed) { m_failed = failed; }
  void Execute(IActionArgs* args) override;
  std::vector<IAction*> Links() const override { return {m_next, m_failed}; }

 private:
  IAction* m_next = nullptr;
  IAction* m_failed = nullptr;
  IDependencyResolver* m_resolver;
  ENewRecordKind m_kind;
};

// How the working record's local copy is opened: as it is, or as a new project from a
// downloaded template (stamped with the user and the time).
enum class EProjectOpenMode { kProject, kNewProject };

// 0 → succeeded, 29050 (a file of the other edition) → wrong edition, else failed.
class COpenProjectActionBase : public IAction {
 public:
  void SetSucceededAction(IAction* link) { m_succeeded = link; }
  void SetWrongEditionAction(IAction* link) { m_wrongEdition = link; }
  void SetFailedAction(IAction* link) { m_failed = link; }
  void Execute(IActionArgs* args) override;
  std::vector<IAction*> Links() const override { return {m_succeeded, m_wrongEdition, m_failed}; }

 protected:
  COpenProjectActionBase(IDependencyResolver* resolver, EProjectOpenMode kind) : m_resolver(resolver), m_kind(kind) {}

 private:
  IAction* m_succeeded = nullptr;
  IAction* m_wrongEdition = nullptr;
  IAction* m_failed = nullptr;
  IDependencyResolver* m_resolver;
  EProjectOpenMode m_kind;
};

class COpenProjectAction : public COpenProjectActionBase {
 public:
  explicit COpenProjectAction(IDependencyResolver* resolver)
      : COpenProjectActionBase(resolver, EProjectOpenMode::kProject) {}
};

class COpenNewProjectAction : public COpenProjectActionBase {
 public:
  explicit COpenNewProjectAction(IDependencyResolver* resolver)
      : COpenProjectActionBase(resolver, EProjectOpenMode::kNewProject) {}
};

// Closes the project in the project service; the outcome is not looked at.
class CCloseProjectServiceProjectAction : public CSingleLinkAction {
 public:
  explicit CCloseProjectServiceProjectAction(IDependencyResolver* resolver) : CSingleLinkAction(resolver) {}
  void Execute(IActionArgs* args) override;
};

// What the run announces: the record open now, or that no project is open.
enum class EProjectInfoUpdate { kAnnounce, kClear };

// kAnnounce commits the new record (when there is one) and hands the current record to
// IProjectStateHolder; kClear hands it null.
class CUpdateProjectInfoAction : public CSingleLinkAction {
 public:
  CUpdateProjectInfoAction(IDependencyResolver* resolver, EProjectInfoUpdate update)
      : CSingleLinkAction(resolver), m_update(update) {}
  void Execute(IActionArgs* args) override;

 private:
  EProjectInfoUpdate m_update;
};

// Puts the new record's item first in the recent files; nothing without a new record.
class CUpdateRecentFilesAction : public CSingleLinkAction {
 public:
  explicit CUpdateRecentFilesAction(IDependencyResolver* resolver) : CSingleLinkAction(resolver) {}
  void Execute(IActionArgs* args) override;
};

}  // namespace presenters
