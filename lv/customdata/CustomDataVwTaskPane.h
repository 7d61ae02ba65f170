#pragma once
// The "Custom Data Tasks" pane beside the data page of a single-value category: its page
// offers adding a field to the shown category and the help, and shows the category's
// name in its add text (HTML-escaped: names come from project files). The page's script
// reaches the pane as its external object ("addNew", "showHelp", any letter case).
// Without a loaded page, while not added, or without the text element the text stays as
// it is. User-interface thread only; the view owns the pane.

#include <string>

#include "lv/viewbase/CommandTaskPane.h"
#include "lv/viewbase/TaskPane.h"
#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"

class TCustomDataView;
namespace presenters {
class IHelpTaskPane;
}

// {5B77D400-0454-418A-B841-948F6527EC3B}
inline constexpr GUID kCustomDataPaneId = {
    0x5B77D400, 0x0454, 0x418A, {0xB8, 0x41, 0x94, 0x8F, 0x65, 0x27, 0xEC, 0x3B}};

class CCustomDataVwTaskPane : public CCommandTaskPane, public CDispatchImpl<CCustomDataVwTaskPane> {
 public:
  explicit CCustomDataVwTaskPane(TCustomDataView* view) : m_view(view) {}

  void OnAdded() override { m_added = true; }
  void OnRemoved() override { m_added = false; }
  void GetInfo(TaskPaneInfo* info) override;
  void GetPage(char* page) override;
  void OnDocumentComplete(IHTMLDocument2* document) override;

  void SetHelpSource(presenters::IHelpTaskPane* source) { m_helpSource = source; }
  // The add text from the view's category name.
  void UpdateBlurb();

  // The script methods.
  void addNew();
  void showHelp();
  static const CDispatchEntry<CCustomDataVwTaskPane>* DispatchTable();

 private:
  TCustomDataView* m_view;  // not owned
  platform::ComPtr<IHTMLDocument2> m_document;
  presenters::IHelpTaskPane* m_helpSource = nullptr;  // not owned
  bool m_added = false;
};
