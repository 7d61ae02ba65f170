#pragma once
// The catalog item of the type "task": its fifteen properties, the item flags, new tasks,
// adding a task to its task document, the lists of "priority", "percentcomplete",
// "status", "assignedto" and "tool", and the checks of an edit: a subject is not empty, a
// planned start is not after the due date, an actual start is not after the completion
// date.
//
// A value of the "tool" list is the link that a task keeps, as one text: the braced object
// GUID of the tool's document, the braced GUID of the view class that shows it (or
// nothing), and a hint for that view, joined without separator.

#include <string>

#include "core/catalog/CatalogItem.h"

class CProjectDocument;
class CTaskDocument;

class CCatalogTask : public CCatalogItem {
 public:
  // The document may be null: then no task is added and "assignedto" and "tool" list
  // nothing.
  explicit CCatalogTask(CTaskDocument* document);
  ~CCatalogTask() override;

  std::u16string GetItemFlag(int flag) const override;
  // Appends a task item to the document's tasks; anything else is ignored.
  void AddItemToCollection(CDataItem* item) override;
  bool Validate(CDataItem* item, const char16_t* key, const char16_t* value, EValidateOption option) override;

  // The order of list names (numbers by value, other texts naturally, case ignored).
  static bool ListValueSort(const std::pair<std::u16string, std::u16string>& a,
                            const std::pair<std::u16string, std::u16string>& b);

  // The tool lists, found through the task document's parent, which must be a project;
  // without one they leave the kept list as it is and give empty lists.
  // The project-wide entries: "(None)", project data, the start page, team, tasks,
  // financial data, process map data and Y metrics. Built at the first call that finds the
  // project and kept from then on: names and GUIDs read then stay.
  void CreateFixedToolListValues();
  // One entry per document of each phase, in phase and then document order; the hint is
  // the document's name.
  CListValues GetRoadmapToolListValues();
  // One entry per user data category of the data document; the hint is its type key.
  CListValues GetCustomDataListValues();

 protected:
  // A new task, in no collection yet: the store's author as creator, the subject "Task".
  CDataItem* CreateNewItemImpl() override;
  CListValues GetListValuesImpl(const char16_t* key) override;

 private:
  CListValues GetAssigneeList();
  CListValues GetToolList();
  CProjectDocument* FindProject() const;

  CTaskDocument* m_document;
  CListValues m_fixedToolList;
};
