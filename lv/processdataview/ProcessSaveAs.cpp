// The process data view's save-as: the data definitions and the shown grid's page.

#include "lv/processdataview/ProcessSaveAs.h"

#include <memory>
#include <string>

#include "lv/LvStrings.h"
#include "lv/processdataview/ProcessGridHtml.h"
#include "lv/processdataview/ProcessView.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/UIModule.h"
#include "platform/vcl/NxGrid.h"
#include "presenters/commands/Command.h"
#include "presenters/tools/ToolViewModel.h"

using namespace vcl;

// The host base is listed before CPageSaveAs in the class, so it is already constructed when *this
// is passed on. m_view is set after both bases, so the CPageSaveAs constructor must not call back
// into the host methods that use it.
CProcessSaveAs::CProcessSaveAs(TProcessView& view) : CPageSaveAs(*this, kPageDefinitions | kPageText), m_view(view) {}

std::string CProcessSaveAs::Page(presenters::ESaveAsSelectionType selection) const {
  return CProcessGridHtml(m_view).WriteGridHtml(selection == presenters::satSelection,
                                                LoadLvString(IDS_PROCESS_LAYOUT_TABLE), -1, /*plainText=*/true,
                                                m_view.GetActiveGrid());
}

vcl::TComponent* CProcessSaveAs::SaveAsOwner() { return &m_view; }

bool CProcessSaveAs::HasSaveSelection() {
  TNextGrid* grid = m_view.GetActiveGrid();
  // One selected row is enough to offer saving the selection, while the print range needs two.
  return grid && grid->SelectedCount() > 0;
}

std::string CProcessSaveAs::SavedPage(bool selectionOnly) {
  return Page(selectionOnly ? presenters::satSelection : presenters::satAll);
}

int CProcessSaveAs::PagePictureWidth() const { return kProcessPageWidth; }

std::u16string CProcessSaveAs::DefinitionsCategory() {
  const char16_t* type = m_view.GetItemTypeOfGrid(m_view.GetActiveGrid());
  return type ? type : u"";
}

// ---- The view's part ----

void TProcessView::InstallOutputs() {
  // The callback is a bare pointer and m_ownSaveAs keeps its object alive. On a repeated call the
  // callback is switched to the new object before the assignment lets go of the old one.
  auto saveAs = std::make_shared<CProcessSaveAs>(*this);
  SetSaveAsCallback(saveAs.get());
  m_ownSaveAs = std::move(saveAs);
  // The copy's page is the text after the byte order mark.
  CopyPageBuilder = [this](TNextGrid* grid) {
    const std::string page = CProcessGridHtml(*this).WriteGridHtml(
        /*selectedOnly=*/true, LoadLvString(IDS_PROCESS_LAYOUT_TABLE), -1, /*plainText=*/false, grid);
    // A UTF-8 byte order mark is three bytes long. The page must begin with it: without the mark
    // this would cut into the markup, and a page shorter than three bytes makes substr throw.
    return page.substr(3);
  };
}

void TProcessView::OnFileExport() {
  // Text still in a cell editor is committed first, so that the saved page holds it.
  OnCommitEdits(ECommitEdits::kEndEditing);
  // The order must match the tab numbers, because TabOfGrid's result is the index.
  static const unsigned kNames[kProcessTabCount] = {IDS_PROCESS_TAB_X, IDS_PROCESS_TAB_Y, IDS_PROCESS_TAB_PROCESS,
                                                    IDS_PROCESS_TAB_LEAN};
  TNextGrid* grid = GetActiveGrid();
  const int tab = TabOfGrid(grid);
  const char16_t* type = GetItemTypeOfGrid(grid);
  const std::u16string uiName = tab >= 0 ? LoadLvString(kNames[tab]) : u"";
  // uiName is a named local so that its text outlives the Execute call below.
  presenters::CCustomDataCommandArgs args(uiName.c_str(), type ? type : u"");
  presenters::ICommand* command = ViewModel() ? ViewModel()->GetSaveAsCommand() : nullptr;
  if (command) command->Execute(&args);
}
