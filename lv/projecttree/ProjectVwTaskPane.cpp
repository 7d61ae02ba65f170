/*
 * Connects the task pane's page to the project data view. Script calls arrive through the dispatch
 * table and are passed on to the view or, for the help, to the view model; both are borrowed
 * pointers. The help text is filled in once the page has loaded, from the view model set by then.
 */
#include "lv/projecttree/ProjectVwTaskPane.h"

#include "lv/LvStrings.h"
#include "lv/projecttree/ProjectVw.h"
#include "lv/viewbase/TaskPaneSupport.h"

const CDispatchEntry<CProjectVwTaskPane>* CProjectVwTaskPane::DispatchTable() {
  using P = CProjectVwTaskPane;
  static const CDispatchEntry<P> table[] = {
      DispEntry<&P::addNew>(u"addNew"),
      DispEntry<&P::showHelp>(u"showHelp"),
      DispEntry<&P::selectTab>(u"selectTab"),
      DispEnd<P>(),
  };
  return table;
}

void CProjectVwTaskPane::GetInfo(TaskPaneInfo* info) {
  if (!info) return;
  FillPaneInfo(info, LoadLvString(IDS_PROJVW_PANE_TITLE).c_str(), kProjectDataPaneId, tpfPageByLocation);
}

// The resource folder is used as it is spelt: file names on Linux are case-sensitive.
void CProjectVwTaskPane::GetPage(char* page) { WritePanePage(page, "projectvw_tasks.htm"); }

void CProjectVwTaskPane::OnDocumentComplete(IHTMLDocument2* document) {
  m_document = document;
  if (m_document) FillPaneHelpText(m_document.get(), m_viewModel);
}

void CProjectVwTaskPane::addNew() {
  // Null stands for the section the view is showing.
  if (m_view) m_view->AddNewField(nullptr);
}

void CProjectVwTaskPane::showHelp() { RunPaneHelp(m_viewModel); }

void CProjectVwTaskPane::selectTab(const std::u16string& section) {
  if (m_view) m_view->SelectSection(section.c_str());
}
