#pragma once
// The process data view's two HTML panes: "Process Tasks" with the view's commands and
// "Additional Data" with the long texts of the one selected row. The view owns both.
// User-interface thread only.

#include <string>

#include "lv/viewbase/CommandTaskPane.h"
#include "lv/viewbase/TaskPane.h"

class CDataItem;
class TProcessView;

class CProcessTaskPane : public CCommandTaskPane {
 public:
  explicit CProcessTaskPane(TProcessView* view) : m_view(view) {}
  void GetInfo(TaskPaneInfo* info) override;
  void GetPage(char* page) override;
  void OnDocumentComplete(IHTMLDocument2*) override {}
  // The item type of the shown tab ("xvariable", "yvariable", "activity").
  void SetItemType(const std::u16string& type) { m_itemType = type; }
  const std::u16string& ItemType() const { return m_itemType; }

 private:
  TProcessView* m_view;
  std::u16string m_itemType;
};

class CProcessCommentsTaskPane : public CCommandTaskPane {
 public:
  explicit CProcessCommentsTaskPane(TProcessView* view) : m_view(view) {}
  void GetInfo(TaskPaneInfo* info) override;
  void GetPage(char* page) override;
  void OnDocumentComplete(IHTMLDocument2*) override {}
  // The item whose texts the pane shows, or none with the message in its place.
  void SetItem(CDataItem* item, const std::u16string& message, bool force);
  // Stores the typed texts in the item before the selection or the data changes.
  void SaveStateIfShown() {}

 private:
  TProcessView* m_view;
  CDataItem* m_item = nullptr;
  std::u16string m_message;
};
