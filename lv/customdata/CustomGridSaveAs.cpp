// The custom grid view's save-as: the items' tool file and the grid page.
#include "lv/customdata/CustomGridSaveAs.h"

#include "lv/customdata/CustomGridView.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/GridClipboard.h"
#include "lv/viewbase/MessageBox.h"
#include "platform/vcl/NxGrid.h"

namespace {

TCustomGridView::EGridRows RowsOf(bool selectionOnly) {
  return selectionOnly ? TCustomGridView::EGridRows::kSelected : TCustomGridView::EGridRows::kAll;
}

}  // namespace

// The private host base is built before CPageSaveAs, so *this can be handed on here. m_view is
// bound only after the CPageSaveAs constructor returns, so the host methods below work only from
// then on.
CCustomGridSaveAs::CCustomGridSaveAs(TCustomGridView& view)
    : CPageSaveAs(*this, kPageToolFile | kPageDefinitions | kPageText), m_view(view) {}

vcl::TComponent* CCustomGridSaveAs::SaveAsOwner() { return &m_view; }
bool CCustomGridSaveAs::HasSaveSelection() { return m_view.Grid()->SelectedCount() > 0; }
std::string CCustomGridSaveAs::SavedPage(bool selectionOnly) { return m_view.BuildGridHtml(RowsOf(selectionOnly)); }
std::u16string CCustomGridSaveAs::DefinitionsCategory() { return m_view.GetCategoryName(); }

// Takes the same row choice as SavedPage, so the tool file and the page cover the same rows, the
// items in row order.
std::string CCustomGridSaveAs::ToolContents(bool selectionOnly) {
  return WriteGridItems(m_view.DataDocument(), m_view.ExportedItems(RowsOf(selectionOnly)));
}
