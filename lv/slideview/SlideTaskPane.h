#pragma once
// The Presentation Tasks pane, the presentation view's default pane: links to the Slide
// List and Insert Slide panes, the slide show, the tool's properties, help and the coach.
// The page's "coach_text" and "coach_blurb" offer to add a coach, or name the enabled
// coach's title as text; "help_text" takes the help view model's text. User-interface
// thread only.

#include "lv/viewbase/CommandTaskPane.h"
#include "lv/viewbase/TaskPane.h"
#include "platform/html/mshtml/MsHtml.h"

class TSlideView;
namespace presenters {
class IHelpTaskPane;
}

// {B258EF97-1544-4047-98C8-BA8232EC0BB5} is the pane's id (kPresentationTasksPaneId).
class CSlideTaskPane : public CCommandTaskPane, public CDispatchImpl<CSlideTaskPane> {
 public:
  explicit CSlideTaskPane(TSlideView* view) : m_view(view) {}

  void GetInfo(TaskPaneInfo* info) override;
  void GetPage(char* page) override;
  void OnDocumentComplete(IHTMLDocument2* document) override;
  void SetHelpViewModel(presenters::IHelpTaskPane* viewModel) { m_help = viewModel; }

  // The script methods.
  void ShowPresentationList();
  void ShowPageLayout();
  void ShowHelp();
  void DisplayFullScreen();
  void ShowSummarySchedule();
  void ShowCoach();
  static const CDispatchEntry<CSlideTaskPane>* DispatchTable();

 private:
  TSlideView* m_view;                           // not owned
  presenters::IHelpTaskPane* m_help = nullptr;  // not owned
};
