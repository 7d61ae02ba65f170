// The data page's save-as: the data item's tool file and the page.
#include "lv/customdata/CustomDataSaveAs.h"

#include <vector>

#include "core/globaldata/DataDocument.h"
#include "groundwork/HtmlExport.h"
#include "lv/customdata/CustomDataView.h"
#include "lv/htmlview/HtmlViewExport.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/GridClipboard.h"
#include "lv/viewbase/MessageBox.h"
#include "platform/base/Utf.h"
#include "platform/webctl/CppWebBrowser.h"

// CPageSaveAs receives this object as its host while m_view is still unbound, so a host call made
// inside that constructor would have no view to work on.
CCustomDataSaveAs::CCustomDataSaveAs(TCustomDataView& view)
    : CPageSaveAs(*this, kPageToolFile | kPageDefinitions), m_view(view) {}

vcl::TComponent* CCustomDataSaveAs::SaveAsOwner() { return &m_view; }
bool CCustomDataSaveAs::HasSaveSelection() { return m_view.HasSelection(); }

std::string CCustomDataSaveAs::PageHtml(presenters::ESaveAsSelectionType selection) const {
  std::string html;
  // A selection request with nothing selected falls through to the whole page.
  if (selection == presenters::satSelection && m_view.HasSelection())
    m_view.WriteSelectionToStream(html, TSelectionHead::kWithHead);
  else
    m_view.SaveDocumentToStream(html, /*terminate=*/false);
  return html;
}

std::string CCustomDataSaveAs::SavedPage(bool selectionOnly) {
  return PageHtml(selectionOnly ? presenters::satSelection : presenters::satAll);
}

bool CCustomDataSaveAs::WriteWebPage(const std::u16string& target, const std::string& page) {
  return WriteViewWebPage(m_view, m_view.DataDocument(), target, page);
}

bool CCustomDataSaveAs::WriteWebArchive(const std::u16string& target, const std::string& page) {
  return WriteViewWebArchive(m_view, m_view.DataDocument(), target, page);
}

// The stored name is used rather than GetDataItemName, which is empty when the catalog lacks the
// category.
std::u16string CCustomDataSaveAs::DefinitionsCategory() { return m_view.GetStoredDataItemName(); }

// The one data item the page shows, when the store has it.
std::string CCustomDataSaveAs::ToolContents(bool) {
  // The page shows one item, so the selection flag has nothing to narrow and is ignored. If the
  // lookup finds no item, the pointer stays null and WriteGridItems gets an empty list.
  CDataItem* item = nullptr;
  FindCategoryAndItem(m_view.GetStoredDataItemName().c_str(), m_view.Store(), nullptr, &item);
  std::vector<CDataItem*> items;
  if (item) items.push_back(item);
  return WriteGridItems(m_view.DataDocument(), items);
}
