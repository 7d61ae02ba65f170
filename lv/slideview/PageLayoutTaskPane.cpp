// The Insert Slide pane: its page, its script methods, and how the view shows it.
#include "lv/slideview/PageLayoutTaskPane.h"

#include "lv/LvStrings.h"
#include "lv/slideview/SlideListTaskPane.h"
#include "lv/slideview/SlideTaskPane.h"
#include "lv/slideview/SlideView.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/TaskPaneSupport.h"
#include "servicehub/ServiceGuids.h"

namespace {}  // namespace

// Maps the names the page's script calls to this pane's methods. The table is static, so the
// returned pointer stays valid after the call, and DispEnd closes it. A new script method needs an
// entry here as well as its declaration.
const CDispatchEntry<CPageLayoutTaskPane>* CPageLayoutTaskPane::DispatchTable() {
  using P = CPageLayoutTaskPane;
  static const CDispatchEntry<P> table[] = {
      DispEntry<&P::ShowHelp>(u"ShowHelp"),
      DispEntry<&P::LoadBlankPageLayout>(u"LoadBlankPageLayout"),
      DispEntry<&P::LoadTitlePageLayout>(u"LoadTitlePageLayout"),
      DispEntry<&P::LoadTitleOnlyPageLayout>(u"LoadTitleOnlyPageLayout"),
      DispEntry<&P::LoadTitleToolPageLayout>(u"LoadTitleToolPageLayout"),
      DispEntry<&P::LoadTitleTextPageLayout>(u"LoadTitleTextPageLayout"),
      DispEntry<&P::LoadTitleImagePageLayout>(u"LoadTitleImagePageLayout"),
      DispEntry<&P::LoadTitleTextImagePageLayout>(u"LoadTitleTextImagePageLayout"),
      DispEntry<&P::LoadToolPageLayout>(u"LoadToolPageLayout"),
      DispEntry<&P::LoadImagePageLayout>(u"LoadImagePageLayout"),
      DispEntry<&P::ShowPageList>(u"ShowPageList"),
      DispEnd<P>(),
  };
  return table;
}

void CPageLayoutTaskPane::GetInfo(TaskPaneInfo* info) {
  FillPaneInfo(info, LoadLvString(IDS_SLIDE_INSERT_PANE_TITLE).c_str(), kInsertSlidePaneId, tpfPageByLocation);
}

void CPageLayoutTaskPane::GetPage(char* page) { WritePanePage(page, "page_layout.htm"); }

void CPageLayoutTaskPane::OnDocumentComplete(IHTMLDocument2* document) { FillPaneHelpText(document, m_help); }

void CPageLayoutTaskPane::ShowHelp() { RunPaneHelp(m_help); }

// Each Load method passes its own fixed index, 0 to 8; LoadTitleTextPageLayout, for one, arrives
// here as 4.
void CPageLayoutTaskPane::Insert(int layout) { m_view->InsertLayoutSlide(layout, /*recordUndo=*/true); }

// Goes through the view's own click handler, which shows the slide list pane in the dock.
void CPageLayoutTaskPane::ShowPageList() { m_view->OnDisplayPresentationListClick(); }

// ---------------------------------------------------------------------------------------
// The view's side

void TSlideView::ShowPageLayoutPane() {
  if (ITaskPaneService* panes = TaskPanes()) panes->ShowPane(m_pageLayoutPane.get(), spOpenDock);
}

// Works as a toggle: a click while the layout pane is active brings back the slide tasks pane, any
// other click opens the layout pane.
void TSlideView::OnViewPageLayoutClick(vcl::TObject*) {
  if (!ShowTasksInsteadOf(m_pageLayoutPane.get())) ShowPageLayoutPane();
}

// False means the caller should show its own pane. Without a pane service it is false too, and
// ShowPageLayoutPane then does nothing either.
bool TSlideView::ShowTasksInsteadOf(ITaskPane* pane) {
  ITaskPaneService* panes = TaskPanes();
  if (!panes || panes->GetActivePane() != pane) return false;
  panes->ShowPane(m_slideTasksPane.get(), spOpenDock);
  return true;
}

void TSlideView::OnDisplayPresentationListClick() {
  if (ITaskPaneService* panes = TaskPanes()) panes->ShowPane(m_listPane.get(), spOpenDock);
}
