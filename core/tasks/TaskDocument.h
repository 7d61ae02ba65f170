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
// The document prints and exports as one HTML page: a bordered table of its tasks in
// collection order (priority, tool, tag, subject, assignee, planned start, due date,
// status, percent complete), the list fields by the names of their list entries and the
// dates in the user's short date form.

#include <cstdint>
#include <string>

#include "core/document/Document.h"
#include "core/model/ObjectCollection.h"
#include "core/tasks/CatalogTask.h"
#include "core/tasks/Task.h"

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
  CTasks* GetTasks() { return m_tasks; }
  CCatalogTask* GetCatalogItem() const { return m_catalogItem; }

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
  bool m_loading = false;
  LONG m_autoInc = 0;
  CTasks* m_tasks = nullptr;
  CCatalogTask* m_catalogItem = nullptr;
  CDataStore* m_dataStore = nullptr;
};
