#pragma once
// The catalog item of the type "task": its fifteen properties, the item flags, new tasks,
// adding a task to its task document, the lists of "priority", "percentcomplete",
// "status" and "assignedto", and the checks of an edit: a subject is not empty, a planned
// start is not after the due date, an actual start is not after the completion date.

#include <string>

#include "core/catalog/CatalogItem.h"

class CTaskDocument;

class CCatalogTask : public CCatalogItem {
 public:
  // The document may be null: then no task is added and "assignedto" lists nothing.
  explicit CCatalogTask(CTaskDocument* document);
  ~CCatalogTask() override;

  std::u16string GetItemFlag(int flag) const override;
  // Appends a task item to the document's tasks; anything else is ignored.
  void AddItemToCollection(CDataItem* item) override;
  bool Validate(CDataItem* item, const char16_t* key, const char16_t* value, EValidateOption option) override;

  // The order of list names (numbers by value, other texts naturally, case ignored).
  static bool ListValueSort(const std::pair<std::u16string, std::u16string>& a,
                            const std::pair<std::u16string, std::u16string>& b);

 protected:
  // A new task, in no collection yet: the store's author as creator, the subject "Task".
  CDataItem* CreateNewItemImpl() override;
  CListValues GetListValuesImpl(const char16_t* key) override;

 private:
  CListValues GetAssigneeList();

  CTaskDocument* m_document;
};
