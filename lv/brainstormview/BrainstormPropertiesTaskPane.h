#pragma once
// The Comments/Priority pane: the comments and the priority of the one idea selected in
// the brainstorm diagram. While zero or several items, a connector or the title are
// selected, the page is disabled and shows a message. The view feeds the pane 250 ms after
// the last selection change; the pane reports edits through its events sink.
//
// Failure model: edits while no idea is current are ignored. The pane watches its current
// idea: when that idea is destroyed before the next selection update, the pane drops it at
// once and shows the selection message, so that a reload or an edit never reads a freed
// idea. Page functions the page lacks do nothing. User-interface thread only.

#include <string>

#include "core/brainstorm/Idea.h"
#include "core/model/Subject.h"
#include "lv/viewbase/CommandTaskPane.h"
#include "lv/viewbase/TaskPane.h"
#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"

namespace presenters {
class IHelpTaskPane;
}

// {B17BD938-52B1-431D-B06B-461B692B5D44}
inline constexpr GUID kBrainstormPropertiesPaneId = {
    0xB17BD938, 0x52B1, 0x431D, {0xB0, 0x6B, 0x46, 0x1B, 0x69, 0x2B, 0x5D, 0x44}};

class IBrainstormPropertiesTaskPaneEvents {
 public:
  virtual void OnCommentsChanged(CIdea* idea, const std::u16string& comments) = 0;
  virtual void OnPriorityChanged(CIdea* idea, int priority) = 0;

 protected:
  ~IBrainstormPropertiesTaskPaneEvents() = default;
};

// Forwards the pane's events to the view once the view is set.
template <class View>
class CBrainstormPropertiesTaskPaneEventsHelper : public IBrainstormPropertiesTaskPaneEvents {
 public:
  void SetView(View* view) { m_view = view; }
  void OnCommentsChanged(CIdea* idea, const std::u16string& comments) override {
    if (m_view) m_view->SetIdeaComments(idea, comments);
  }
  void OnPriorityChanged(CIdea* idea, int priority) override {
    if (m_view) m_view->SetIdeaPriority(idea, priority);
  }

 private:
  View* m_view = nullptr;  // not owned
};

class CBrainstormPropertiesTaskPane : public CDataTaskPane,
                                      public CDispatchImpl<CBrainstormPropertiesTaskPane>,
                                      private CObserver<CIdea> {
 public:
  explicit CBrainstormPropertiesTaskPane(IBrainstormPropertiesTaskPaneEvents* events) : m_events(events) {}
  ~CBrainstormPropertiesTaskPane() override;

  void GetInfo(TaskPaneInfo* info) override;
  void GetPage(char* page) override;
  void OnDocumentComplete(IHTMLDocument2* document) override;
  void SaveState(const char*) override;

  // The idea to show (null: none, with the message instead). The same idea again sends
  // nothing to the page.
  void SetIdea(CIdea* idea, const std::u16string& message);
  void SetHelpViewModel(presenters::IHelpTaskPane* viewModel) { m_helpViewModel = viewModel; }
  CIdea* CurrentIdea() const { return m_idea; }
  // The comments typed into the shown page go to the current idea now, the caret staying in
  // the box (a save or a recovery copy while the user types). Nothing while another pane
  // is shown: its page is not this pane's.
  void CommitTypedComments();
  const std::u16string& Message() const { return m_message; }

  // The script methods.
  void setPriority(int priority);
  void setComments(const std::u16string& text);
  void showHelp();
  static const CDispatchEntry<CBrainstormPropertiesTaskPane>* DispatchTable();

 private:
  void OnNotify(CIdea* subject, int kind, std::intptr_t data) override;
  void ShowIdea();
  void Watch(CIdea* idea);

  IBrainstormPropertiesTaskPaneEvents* m_events;  // not owned
  platform::ComPtr<IHTMLDocument2> m_document;
  CIdea* m_idea = nullptr;  // the document's; watched while current
  std::u16string m_message;
  presenters::IHelpTaskPane* m_helpViewModel = nullptr;  // not owned
};
