/*
 * Serves the task pane's page and carries its script calls to the view. OnDocumentComplete keeps
 * the loaded document and fills in the add text; the view calls UpdateBlurb again after a rebuild,
 * when the name may differ. Script calls arrive through DispatchTable: addNew goes back to the
 * view, showHelp to the source set with SetHelpSource.
 */
#include "lv/customdata/CustomDataVwTaskPane.h"

#include "groundwork/HtmlUtil.h"
#include "lv/LvStrings.h"
#include "lv/customdata/CustomDataView.h"
#include "lv/htmlview/HtmlViewUtils.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/TaskPaneSupport.h"
#include "platform/base/ComBSTR.h"
#include "webtext/io/HtmlUtil.h"

const CDispatchEntry<CCustomDataVwTaskPane>* CCustomDataVwTaskPane::DispatchTable() {
  using P = CCustomDataVwTaskPane;
  // Static because callers keep using the returned pointer after the call.
  static const CDispatchEntry<P> table[] = {
      DispEntry<&P::addNew>(u"addNew"),
      DispEntry<&P::showHelp>(u"showHelp"),
      DispEnd<P>(),
  };
  return table;
}

void CCustomDataVwTaskPane::GetInfo(TaskPaneInfo* info) {
  if (!info) return;
  FillPaneInfo(info, LoadLvString(IDS_DATAVIEW_PANE_TITLE).c_str(), kCustomDataPaneId, tpfPageByLocation);
}

void CCustomDataVwTaskPane::GetPage(char* page) { WritePanePage(page, "customdatavw_tasks.htm"); }

void CCustomDataVwTaskPane::OnDocumentComplete(IHTMLDocument2* document) {
  m_document = document;
  UpdateBlurb();
}

void CCustomDataVwTaskPane::UpdateBlurb() {
  if (!m_document || !m_view || !m_added) return;
  platform::ComPtr<IHTMLElement> blurb;
  FindElementByID(u"add_new_blurb", m_document.get(), ComOut(blurb));
  if (!blurb) return;
  // Only the name is escaped, before it is formatted in, so "A<B" shows as typed.
  const std::u16string name = groundwork::HtmlEscape(m_view->GetDataItemUIName().c_str(), /*spaces=*/true,
                                                     /*lineBreaks=*/true, /*dashes=*/false);
  blurb->put_innerHTML(ATL::CComBSTR(FormatStringResource(IDS_DATAVIEW_PANE_ADD_FIELD, {name}).c_str()));
}

void CCustomDataVwTaskPane::addNew() {
  if (m_view) m_view->AddNewField();
}

void CCustomDataVwTaskPane::showHelp() { RunPaneHelp(m_helpSource); }
