// The Comments/Priority pane.

#include "lv/brainstormview/BrainstormPropertiesTaskPane.h"

#include "lv/LvStrings.h"
#include "lv/brainstormview/BrainstormListTaskPane.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/TaskPaneSupport.h"
#include "lv/viewbase/ViewServices.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlUtil.h"

// Detaches from the current idea, which may outlive the pane and would otherwise notify a
// destroyed observer.
CBrainstormPropertiesTaskPane::~CBrainstormPropertiesTaskPane() { Watch(nullptr); }

// The page's script reaches the pane by these names, so they must match the calls in the page. The
// table is static, which keeps the returned pointer valid, and DispEnd has to stay last.
const CDispatchEntry<CBrainstormPropertiesTaskPane>* CBrainstormPropertiesTaskPane::DispatchTable() {
  using P = CBrainstormPropertiesTaskPane;
  static const CDispatchEntry<P> table[] = {
      DispEntry<&P::setPriority>(u"setPriority"),
      DispEntry<&P::setComments>(u"setComments"),
      DispEntry<&P::showHelp>(u"showHelp"),
      DispEnd<P>(),
  };
  return table;
}

void CBrainstormPropertiesTaskPane::GetInfo(TaskPaneInfo* info) {
  FillPaneInfo(info, u"Comments/Priority", kBrainstormPropertiesPaneId);
}

void CBrainstormPropertiesTaskPane::GetPage(char* page) { WritePanePage(page, "brainstorm_properties.htm"); }

// SetIdea may have run before the page was loaded, when ShowIdea does nothing. The document is
// stored first so that this call can bring the page up to the current idea and message.
void CBrainstormPropertiesTaskPane::OnDocumentComplete(IHTMLDocument2* document) {
  m_document = document;
  ShowIdea();
  FillPaneHelpText(document, m_helpViewModel);
}

void CBrainstormPropertiesTaskPane::SaveState(const char*) {
  if (m_document) HtmlExecScript(m_document.get(), u"savePaneState", nullptr);
}

void CBrainstormPropertiesTaskPane::CommitTypedComments() {
  ITaskPaneService* panes = TaskPanes();
  if (m_document && m_idea && panes && panes->GetActivePane() == this)
    HtmlExecScript(m_document.get(), u"savePaneState", nullptr);
}

// The comments go into the page as the field's value, never as markup.
void CBrainstormPropertiesTaskPane::ShowIdea() {
  if (!m_document) return;
  // With no idea the page gets enabled false, priority 0 and empty comments, so nothing of the
  // previous idea stays in the fields.
  webtext::ScopedVariant enabled, priority, comments(m_idea ? m_idea->GetComments() : u"");
  enabled.v.vt = VT_BOOL;
  enabled.v.boolVal = m_idea ? VARIANT_TRUE : VARIANT_FALSE;
  priority.v.vt = VT_I4;
  priority.v.lVal = m_idea ? m_idea->GetPriority() : 0;
  HtmlExecScript(m_document.get(), u"setData", nullptr, &enabled.v, &priority.v, &comments.v);
  webtext::ScopedVariant message(m_message.c_str());
  // Sent on every refresh, with or without an idea, so that a message from an earlier state is
  // replaced.
  HtmlExecScript(m_document.get(), u"setErrorMessage", nullptr, &message.v);
}

void CBrainstormPropertiesTaskPane::SetIdea(CIdea* idea, const std::u16string& message) {
  // Stored even when the idea is unchanged; the page receives it at the next ShowIdea.
  m_message = message;
  if (idea == m_idea) return;
  Watch(idea);
  ShowIdea();
}

// Keeps the pane attached to exactly the idea in m_idea: the old one is detached before the
// pointer changes, and null on either side is skipped.
void CBrainstormPropertiesTaskPane::Watch(CIdea* idea) {
  if (m_idea) static_cast<CSubject<CIdea>*>(m_idea)->Detach(this);
  m_idea = idea;
  if (m_idea) static_cast<CSubject<CIdea>*>(m_idea)->Attach(this);
}

// The destroying notice comes at once, before the idea is freed.
void CBrainstormPropertiesTaskPane::OnNotify(CIdea* subject, int kind, std::intptr_t) {
  // Other notices are ignored, so a change to the idea made elsewhere does not refresh the page.
  if (kind != kNotifyDestroying || subject != m_idea) return;
  // Cleared first so that SetIdea finds the idea unchanged, stores the message and returns without
  // calling Detach on an idea being destroyed. That early return also skips the page, hence the
  // explicit ShowIdea.
  m_idea = nullptr;
  SetIdea(nullptr, LoadLvString(IDS_BS_SELECT_SINGLE_SHAPE));
  ShowIdea();
}

// Called from the page's script; the edit goes through the events sink to the view, and the pane
// itself does not change the idea.
void CBrainstormPropertiesTaskPane::setPriority(int priority) {
  if (m_idea && m_events) m_events->OnPriorityChanged(m_idea, priority);
}

void CBrainstormPropertiesTaskPane::setComments(const std::u16string& text) {
  if (m_idea && m_events) m_events->OnCommentsChanged(m_idea, text);
}

void CBrainstormPropertiesTaskPane::showHelp() { RunPaneHelp(m_helpViewModel); }
