#pragma once
// The task list tool: the document that owns a project's tasks, numbers them from a
// counter stored with it ("AutoInc"), owns the catalog item of the type "task" and keeps
// every task it holds registered as a data item in the project's data store.
//
// A task that joins the collection is observed, given this document and, unless the
// document is being read, the next tag; with a store it enters the store's data items.
// A task that leaves the collection leaves the store too; a task destroyed directly
// leaves the collection. SetParent with a parent that has a store registers the tasks
// and the catalog item there (each once, however often it is called); a null parent keeps
// the registrations made before; a parent with another store takes the registrations
// over from the store kept before.
//
// A project opened from a file may set its task records aside (see TaskRecordScan.h): the
// document then holds their summaries, which lists of tasks read meanwhile, and reads the
// tasks themselves, as the file stores them, at the first use of them: GetTasks, the page,
// a save, or a reader of the store's task items. Until then the collection stays empty and
// its observers hear the tasks join when they are read; reading them changes nothing the
// user could save or undo.
//
// The document prints and exports as one HTML page: a bordered table of its tasks in
// collection order (priority, tool, tag, subject, assignee, planned start, due date,
// status, percent complete), the list fields by the names of their list entries and the
// dates in the user's short date form.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/document/Document.h"
#include "core/globaldata/RegisteredItems.h"
#include "core/model/ObjectCollection.h"
#include "core/tasks/CatalogTask.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskRecordScan.h"

using CTasks = CObjectCollection<CTask, CPersistDefaultObjectPolicy<CTask>>;

class CTaskDocument : public CPersist<CTaskDocument>,
                      public CObserver<CTasks>,
                      public CObserver<CTask>,
                      public CDocument,
                      public IMarkupSource {
  DECLARE_PERSIST_DERIVED_CLASS(CTaskDocument, CDocument)
 public:
  explicit CTaskDocument(CDocument* parent = nullptr);
  ~CTaskDocument() override;

  void SetParent(CDocument* parent) override;

  // Raises the counter and returns it: 1 for the first tag of a new document.
  virtual LONG GetNextTag() { return ++m_autoInc; }
  // Every task: those set aside are read first.
  CTasks* GetTasks() {
    LoadSetAsideTasks();
    return m_tasks;
  }
  // The collection as it stands, tasks set aside left out: for observers that follow it.
  CTasks* GetLoadedTasks() { return m_tasks; }
  // The summaries of the tasks set aside, in collection order; null once they are read.
  const std::vector<STaskSummary>* GetTaskSummaries() const { return m_setAside ? &m_setAside->summaries : nullptr; }
  // The task read for the summary of that index (reading the tasks set aside first); null
  // when there is none or it has left the collection since.
  CTask* TaskOfSummary(std::size_t index);
  // Takes the task records that the storage set aside at this load (a project's own task
  // document, read first); the collection read in their place is empty.
  void TakeSetAsideTasks(CPersistStorage* storage);
  // Reads the tasks set aside, if any; false when they could not be read whole.
  bool LoadSetAsideTasks();
  // Called when tasks set aside cannot be read after all (a fault the scan did not
  // foresee): the program says the file is damaged, as it does at an open, and keeps the
  // user from saving over it unawares. The tasks read up to the fault stay; a save that
  // was under way fails, leaving the file as it was.
  static std::function<void()>& DamagedTasksReport();
  // How many times a document read tasks set aside, in this process.
  static std::size_t SetAsideLoads();
  CCatalogTask* GetCatalogItem() const { return static_cast<CCatalogTask*>(m_registration.GetItem()); }

  // Kind 2 and 3 of the collection, data the task.
  void OnNotify(CTasks* tasks, int kind, std::intptr_t data) override;
  // Kind 1: a task destroyed while still in the collection leaves it.
  void OnNotify(CTask* task, int kind, std::intptr_t data) override;

  void OnPostLoad(CPersistStorage* storage);
  void OnPostSave(CPersistStorage* storage);

  // One part, ".html"; every part number gives the same page, made anew at each call.
  std::string GetMarkupType(unsigned int part) override;
  std::string GetMarkup(unsigned int part) override;
  unsigned int GetPartCount() override;

 private:
  bool ReadSetAside(CTaskRecordsSetAside& kept);
  // Offers the store the loader of the tasks set aside (or withdraws it when none are).
  void OfferSetAside();

  bool m_loading = false;
  std::unique_ptr<CTaskRecordsSetAside> m_setAside;
  // The tasks read for the summaries, in their order, with their serial numbers (a task
  // that left the collection no longer counts).
  std::vector<std::pair<CTask*, ULONG>> m_summaryTasks;
  LONG m_autoInc = 0;
  CTasks* m_tasks = nullptr;
  // The catalog item and the store; destroyed after the records, which leave the store first.
  CCatalogRegistration m_registration{[this] { return new CCatalogTask(this); }};
};
