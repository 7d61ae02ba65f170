#pragma once
// The "Project Data Tasks" pane beside the project data view: its page offers adding a
// custom field to the shown section, the help, and switching the section. The page's
// script reaches the pane as its external object ("addNew", "showHelp", "selectTab", any
// letter case). The help link's text comes from the view model and is written into the
// page's "help_text" element; without a view model the text stays as the page has it and
// the help does nothing. User-interface thread only; the view owns the pane.

#include <string>

#include "lv/viewbase/CommandTaskPane.h"
#include "lv/viewbase/TaskPane.h"
#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"

class TProjectView;
namespace presenters {
class IHelpTaskPane;
}

// {1449399C-2631-469F-A898-BF3006FEABD5}
inline constexpr GUID kProjectDataPaneId = {
    0x1449399C, 0x2631, 0x469F, {0xA8, 0x98, 0xBF, 0x30, 0x06, 0xFE, 0xAB, 0xD5}};

class CProjectVwTaskPane : public CCommandTaskPane, public CDispatchImpl<CProjectVwTaskPane> {
 public:
  explicit CProjectVwTaskPane(TProjectView* view) : m_view(view) {}

  void GetInfo(TaskPaneInfo* info) override;
  void GetPage(char* page) override;
  void OnDocumentComplete(IHTMLDocument2* document) override;

  void SetViewModel(presenters::IHelpTaskPane* viewModel) { m_viewModel = viewModel; }
  presenters::IHelpTaskPane* ViewModel() const { return m_viewModel; }

  // The script methods.
  void addNew();
  void showHelp();
  void selectTab(const std::u16string& section);
  static const CDispatchEntry<CProjectVwTaskPane>* DispatchTable();

 private:
  TProjectView* m_view;  // not owned
  platform::ComPtr<IHTMLDocument2> m_document;
  presenters::IHelpTaskPane* m_viewModel = nullptr;  // not owned
};
