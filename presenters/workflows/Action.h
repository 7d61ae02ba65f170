#pragma once
// The engine of the server edition's workflows: a run is a chain of small actions, each of
// which does one step and then executes the link its outcome selects, one call inside the
// other, until an action executes no link. The sequences own the actions and wire the
// links once; links are borrowed. A null link raises "Cannot execute next action", a
// missing collaborator "Cannot resolve dependency"; both end the whole run.
//
// The run's context (CActionArgs) carries the result record, the record of the project
// open when the run started (current), the record of a project the run is opening (new)
// and named texts. The batch interfaces run long server jobs on a worker thread behind
// the progress dialog (ActionBatch.h).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dashlink/RepositoryResponses.h"
#include "presenters/commands/Delegate.h"
#include "presenters/workflows/ProjectInfo.h"

namespace presenters {

class CResultInfo;
class IActionArgs;

class IAction {
 public:
  virtual ~IAction() = default;
  // Does the step, then executes at most one link.
  virtual void Execute(IActionArgs* args) = 0;
  // Every link the action can take, null where one was never set: for checks of the wiring.
  virtual std::vector<IAction*> Links() const = 0;
};

// Executes the link with the run's context; "Cannot execute next action" when it is null.
void ExecuteLink(IAction* link, IActionArgs* args);

// The normal end of a run.
class CEndAction : public IAction {
 public:
  void Execute(IActionArgs*) override {}
  std::vector<IAction*> Links() const override { return {}; }
};

// A named entry or exit whose target is set later.
class CRelayAction : public IAction {
 public:
  void SetNextAction(IAction* next) { m_next = next; }
  void Execute(IActionArgs* args) override { ExecuteLink(m_next, args); }
  std::vector<IAction*> Links() const override { return {m_next}; }

 private:
  IAction* m_next = nullptr;  // not owned
};

// The keys of the run's named texts; flags hold kContextTrue.
inline constexpr char16_t kOpenProjectIdKey[] = u"OPEN_PRROJECT_ID";  // spelled so by every caller
inline constexpr char16_t kOpenTemplateIdKey[] = u"OPEN_TEMPLATE_ID";
inline constexpr char16_t kForceSaveAsKey[] = u"FORCE_SAVEAS";
inline constexpr char16_t kSkipSaveLocallyKey[] = u"SKIP_SAVE_LOCALLY";
inline constexpr char16_t kDirtyInMemoryKey[] = u"DIRTY_IN_MEMORY";
inline constexpr char16_t kFolderIdKey[] = u"FOLDER_ID";
inline constexpr char16_t kCheckInProjectIdKey[] = u"CHECK_IN_PROJECT_ID";
inline constexpr char16_t kContextTrue[] = u"true";
inline constexpr char16_t kContextFalse[] = u"false";

class IActionArgs {
 public:
  virtual CResultInfo* GetResultInfo() = 0;
  // The project open when the run started.
  virtual CTessarinProjectInfo* GetProjectInfo() = 0;
  // The project the run is opening or saving as; null until an action makes one.
  virtual CTessarinProjectInfo* GetNewProjectInfo() = 0;
  // Takes the record (null allowed); a new record held before goes, with its folder.
  virtual void SetNewProjectInfo(std::unique_ptr<CTessarinProjectInfo> record) = 0;
  // The new record becomes the current one; nothing without a new record.
  virtual void CommitNewProjectInfo() = 0;
  // Empty for a key never set; asking adds nothing.
  virtual std::u16string GetValue(const std::u16string& key) = 0;
  virtual void SetValue(const std::u16string& key, const std::u16string& value) = 0;
  // An empty value counts.
  virtual bool HasValue(const std::u16string& key) = 0;
  virtual ~IActionArgs() = default;
};

class IDependencyResolver;

// An action with one link that resolves its collaborators when it executes.
class CSingleLinkAction : public IAction {
 public:
  void SetNextAction(IAction* next) { m_next = next; }
  std::vector<IAction*> Links() const override { return {m_next}; }

 protected:
  explicit CSingleLinkAction(IDependencyResolver* resolver) : m_resolver(resolver) {}

  IAction* m_next = nullptr;
  IDependencyResolver* m_resolver;  // not owned
};

// An action with two links, of which its outcome selects one; it resolves its
// collaborators when it executes.
class CTwoWayAction : public IAction {
 public:
  std::vector<IAction*> Links() const override { return {m_first, m_second}; }

 protected:
  explicit CTwoWayAction(IDependencyResolver* resolver) : m_resolver(resolver) {}

  IAction* m_first = nullptr;
  IAction* m_second = nullptr;
  IDependencyResolver* m_resolver;  // not owned
};

// The record of the project the run works on: the new one when there is one.
CTessarinProjectInfo* WorkingRecord(IActionArgs* args);

class CActionArgs : public IActionArgs {
 public:
  // The result record is borrowed; the records are owned. The resolver (may be null)
  // gives the download folder below which a discarded new record's folder is deleted;
  // without it no folder is touched.
  CActionArgs(CResultInfo* result, std::unique_ptr<CTessarinProjectInfo> current,
              IDependencyResolver* resolver = nullptr);
  // Deletes both records and leaves their folders.
  ~CActionArgs() override = default;
  CActionArgs(const CActionArgs&) = delete;
  CActionArgs& operator=(const CActionArgs&) = delete;

  CResultInfo* GetResultInfo() override { return m_result; }
  CTessarinProjectInfo* GetProjectInfo() override { return m_current.get(); }
  CTessarinProjectInfo* GetNewProjectInfo() override { return m_new.get(); }
  void SetNewProjectInfo(std::unique_ptr<CTessarinProjectInfo> record) override;
  void CommitNewProjectInfo() override;
  std::u16string GetValue(const std::u16string& key) override;
  void SetValue(const std::u16string& key, const std::u16string& value) override { m_values[key] = value; }
  bool HasValue(const std::u16string& key) override { return m_values.count(key) > 0; }

 private:
  CResultInfo* m_result;  // not owned
  std::unique_ptr<CTessarinProjectInfo> m_current;
  std::unique_ptr<CTessarinProjectInfo> m_new;
  std::map<std::u16string, std::u16string> m_values;
  IDependencyResolver* m_resolver;  // not owned; may be null
};

// Deletes the record's own folder ("<download folder><record id>/" holding its local
// copy) through the guarded helper; nothing without settings or for a record whose local
// path lies elsewhere (or is empty).
void DeleteNewRecordFolder(IDependencyResolver* resolver, const CTessarinProjectInfo& record);

// The inputs and results of one server job; the job contexts derive from it.
class IActionContext {
 public:
  virtual ~IActionContext() = default;
};

using IJobDelegate = IDelegate<int, IActionContext*>;

// Delegates run in order on a worker thread; the first non-zero code stops the run.
class IActionBatch : public ICheckComplete {
 public:
  ~IActionBatch() override = default;
  bool IsComplete() override = 0;
  virtual void Start() = 0;
  // 0, or the code that stopped the run; read once IsComplete is true.
  virtual int GetResult() = 0;
  // Borrowed; the caller destroys it after the batch.
  virtual void AddDelegate(IJobDelegate* delegate) = 0;
};

class IActionBatchFactory {
 public:
  // A new batch bound to the (borrowed) context, the caller's.
  virtual std::unique_ptr<IActionBatch> CreateActionBatch(IActionContext* context) = 0;

 protected:
  ~IActionBatchFactory() = default;
};

class CActionBatchFactory : public IActionBatchFactory {
 public:
  std::unique_ptr<IActionBatch> CreateActionBatch(IActionContext* context) override;
};

}  // namespace presenters
