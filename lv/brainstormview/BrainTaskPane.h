#pragma once
// The brainstorm view's tasks pane: links to the other panes, the layout dialog, the
// tool's properties and coach, help and the project's variable store. Its title names
// the kind of diagram ("Fishbone Tasks"). The coach's title goes into the page as text,
// never as markup. User-interface thread only.

#include <string>

#include "lv/viewbase/CommandTaskPane.h"
#include "lv/viewbase/TaskPane.h"
#include "platform/html/mshtml/MsHtml.h"

class TBrainstormView;
namespace presenters {
class IHelpTaskPane;
}

// {845BEA99-4ADD-475C-98F0-62B541C4B373}
inline constexpr GUID kBrainTasksPaneId = {
    0x845BEA99, 0x4ADD, 0x475C, {0x98, 0xF0, 0x62, 0xB5, 0x41, 0xC4, 0xB3, 0x73}};

class CBrainTaskPane : public CCommandTaskPane, public CDispatchImpl<CBrainTaskPane> {
 public:
  explicit CBrainTaskPane(TBrainstormView* view) : m_view(view) {}

  void GetInfo(TaskPaneInfo* info) override;
  void GetPage(char* page) override;
  // The help and coach links; the variable-store link only where the project shows
  // process maps ("\View\ProcessMap" is 1; a project without the key counts as 0).
  void OnDocumentComplete(IHTMLDocument2* document) override;
  void SetHelpViewModel(presenters::IHelpTaskPane* viewModel) { m_helpViewModel = viewModel; }

  // The script methods.
  void ShowProperties();
  void ShowBrainstormList();
  void ShowHelp();
  void ShowLayout();
  void ShowSummarySchedule();
  // The coach pane, the coach's own window, or the Coach page of the tool's properties
  // where a coach is added.
  void ShowCoach();
  void OpenVariableStore();
  static const CDispatchEntry<CBrainTaskPane>* DispatchTable();

 private:
  TBrainstormView* m_view;                               // not owned; outlives the pane
  presenters::IHelpTaskPane* m_helpViewModel = nullptr;  // not owned
};
